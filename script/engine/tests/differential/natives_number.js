// Number and Math natives.
print("toString-radix", (255).toString(16), (255).toString(), (255).toString(undefined), (-255).toString(2), (35).toString(36), (0).toString(2));
try { (255).toString(1); } catch (e) { print("radix-bad", e.name); }
try { (255).toString(37); } catch (e) { print("radix-bad", e.name); }
print("toFixed", (3.14159).toFixed(2), (1234.5678).toFixed(1), (1234.5678).toFixed(), (0.000001).toFixed(20), (-1.5).toFixed(3));
print("toFixed-more", (1e20).toFixed(2), (123.456).toFixed(10), (-0.001).toFixed(2), (0).toFixed(3), (99.99).toFixed(1));
print("toFixed-special", (NaN).toFixed(2), (1 / 0).toFixed(2), (-1 / 0).toFixed(1));
try { (1).toFixed(-1); } catch (e) { print("toFixed-bad", e.name); }
print("number-ctor", Number("12"), typeof new Number(1), new Number(7).valueOf(), Number.prototype.valueOf(), Number(true), Number(null));
try { Number.prototype.valueOf.call("1"); } catch (e) { print("valueOf-bad", e.name); }
try { Number.prototype.toString.call("1"); } catch (e) { print("toString-bad", e.name); }
print("constants", Number.MAX_VALUE > 1e308, Number.MIN_VALUE > 0, Number.MIN_VALUE / 2, Number.NEGATIVE_INFINITY, Number.POSITIVE_INFINITY, Number.NaN);
Number.MAX_VALUE = 1;
print("readonly", Number.MAX_VALUE > 1);
print("max-min", Math.max(), Math.min(), Math.max(1, NaN, 3), Math.max(NaN, 1), Math.max("3", 2), Math.min(4, "2", 9));
print("zeros", 1 / Math.min(0, -0), 1 / Math.min(-0, 0), 1 / Math.max(-0, 0), 1 / Math.max(0, -0), 1 / Math.abs(-0));
print("round", Math.round(2.5), Math.round(-2.5), Math.round(-2.6), Math.round(0.49999999999999994), Math.round(NaN));
print("abs-floor-ceil", Math.abs(-3), Math.abs("x"), Math.floor(-1.5), Math.ceil(-1.5), Math.floor(3), Math.ceil(2.0001));
print("pow-sqrt", Math.pow(2, 10), Math.pow(1, Infinity), Math.pow(NaN, 0), Math.sqrt(16), Math.sqrt(-1), Math.pow(-8, 1 / 3));
print("trig", Math.sin(0), Math.cos(0), Math.tan(0), Math.atan2(0, 1), Math.acos(1), Math.asin(0), Math.atan(0), Math.exp(0), Math.log(1));
print("trig-fixed", Math.sin(1).toFixed(6), Math.cos(1).toFixed(6), Math.atan2(1, 2).toFixed(6), Math.exp(2).toFixed(6), Math.log(10).toFixed(6));
print("math-constants", Math.E.toFixed(10), Math.PI.toFixed(10), Math.LN2.toFixed(10), Math.LN10.toFixed(10), Math.LOG2E.toFixed(10), Math.LOG10E.toFixed(10), Math.SQRT2.toFixed(10), Math.SQRT1_2.toFixed(10));
var inRange = true;
for (var i = 0; i < 10000; i++) { var r = Math.random(); if (!(r >= 0 && r < 1)) inRange = false; }
print("random", inRange);
print("math-object", typeof Math);
// Integer literals and texts about the width a double holds exactly (15 digits and 2^53).
print("integers", 999999999999999, 1000000000000000, 123456789012345678, 9007199254740991, -9007199254740991, 4503599627370497);
print("integers-arith", 9007199254740991 + 1, 9007199254740991 + 2, 2 * 576460752303423488, -(2 * 4611686018427387904), 12345678901234 * 1000);
print("integers-forms", 5e0, 7., 10.0, 0, 1000000000000000128, String(100 * 100), (123456).toString(10), 1e21 - 1);
print("decimals", 0.1, 0.5, 1.0000001, 3.14159265358979, 123456.789012345, 0.00000000000001, 99999999999999.9, .25, 2.50, 1.005 * 1000);
