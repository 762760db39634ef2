// The global functions and the Error natives.
print("eval", eval("1+2"), eval(5), typeof eval("var evalVar = 3"), evalVar, eval("evalVar * 2"));
var caught = "none";
try { eval("throw 1"); } catch (e) { caught = "caught"; }
print("parseInt", parseInt("42px"), parseInt("  -17"), parseInt("0x1F"), parseInt("ff", 16));
print("parseInt-radix", parseInt("z", 36), parseInt("101", 2), parseInt("12", 1), parseInt("12", 37), parseInt("08"));
print("parseInt-odd", parseInt(""), parseInt("-"), parseInt(12.9), parseInt("0x"), parseInt("1e3"), parseInt("  +9 "));
print("parseFloat", parseFloat("3.25abc").toFixed(2), parseFloat("  -.5").toFixed(1), parseFloat("1e3x"), parseFloat("1e"));
print("parseFloat-odd", parseFloat("5."), parseFloat("."), parseFloat("-Infinityx"), parseFloat("0x10"), parseFloat("abc"));
print("isNaN", isNaN("abc"), isNaN("12"), isNaN(), isNaN(NaN), isNaN(null));
print("isFinite", isFinite("12"), isFinite(1 / 0), isFinite(NaN), isFinite(-1e308 * 10), isFinite(null));
print("constants", NaN != NaN, Infinity, -Infinity, typeof undefined);
var kinds = [Error, EvalError, RangeError, ReferenceError, SyntaxError, TypeError];
for (var i = 0; i < kinds.length; i++) {
    var e = new kinds[i]("m" + i);
    print("error", e.name, e.message, Object.prototype.toString.call(e));
}
print("error-default", Error(7).message, Error("x").name);
var thrownName = "";
try { var nothing = null.x; } catch (e) { thrownName = e.name; }
print("thrown", thrownName);
try { new Array(-1); } catch (e) { thrownName = e.name; }
print("thrown", thrownName);
try { (1).toFixed(-1); } catch (e) { thrownName = e.name; }
print("thrown", thrownName);
try { Boolean.prototype.valueOf.call(1); } catch (e) { thrownName = e.name; }
print("thrown", thrownName);
try { Function("a", "return a +"); } catch (e) { thrownName = e.name; }
print("thrown", thrownName);
