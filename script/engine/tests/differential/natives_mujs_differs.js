// Natives where node and duktape agree with this engine and mujs 1.3.2 does not.
var holey = [1];
holey[3] = 4;
var hc = holey.concat([5]);
print("concat-holes", hc.length, hc.hasOwnProperty(1), hc.join());
try { [1, 2].sort(5); } catch (e) { print("sort-bad", typeof e); }
var n = new Date(NaN);
n.setFullYear(2000);
print("setFullYear-on-nan", n.getTime());
print("parseInt-radix-16", parseInt("0x1F", 16));
print("round-negative-zero", 1 / Math.round(-0.4));
try { new Math.abs(1); } catch (e) { print("math-new", e.name); }
var kinds = [Error, EvalError, RangeError, ReferenceError, SyntaxError, TypeError];
for (var i = 0; i < kinds.length; i++) {
    var e = new kinds[i]("m" + i);
    print("error-text", String(e), e.toString());
}
print("error-default", new Error().message === "", String(new TypeError()));
var custom = new Error("base");
custom.name = "Custom";
print("custom", String(custom));
print("own-length", [1].hasOwnProperty("length"));
function selfType() { return typeof this; }
print("this-conversion", selfType.call(5), selfType.call("s"), selfType.call(null) == "object");
print("lengths", Number.length, String.length);
print("lastIndexOf", "abcabc".lastIndexOf("a", -1), "abcabc".lastIndexOf("bc", NaN), "abc".lastIndexOf(""));
print("slice-empty", "abcdef".slice(4, 1) === "");
