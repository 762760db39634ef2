// String natives.
var w = new String("abc");
w.length = 7;
print("length", "abc".length, w.length, String.prototype.length, "".length);
print("charAt", "abc".charAt(5) === "", "abc".charAt(1), "abc".charAt(-1) === "", "abc".charAt());
print("charCodeAt", "abc".charCodeAt(-1), "abc".charCodeAt(0), "abc".charCodeAt(3), "abc".charCodeAt());
print("indexOf", "abcabc".indexOf("c", 3), "abc".indexOf("x"), "abc".indexOf(""), "abc".indexOf("a", -5), "abc".indexOf("c", 10));
print("lastIndexOf", "abcabc".lastIndexOf("a"), "abcabc".lastIndexOf("a", 2), "abcabc".lastIndexOf("c", 0));
print("slice", "abcdef".slice(-2), "abcdef".slice(1, -1), "abcdef".slice(-Infinity, Infinity), "abcdef".slice(2));
print("substring", "abcdef".substring(4, 1), "abcdef".substring(-3, 2), "abcdef".substring(3), "abcdef".substring(NaN, 2), "abcdef".substring(10, 4));
print("split", "a,,b".split(",").length, "a,,b".split(",").join("|"), "x".split().length, "x".split()[0], "a,b,c".split(",", 2).join("|"), "a,b,c".split(",", 0).length);
print("split-odd", "abc".split("").join("|"), "".split(",").length, "a--b".split("--").length, ",a,".split(",").length, "ab".split("ab").length);
print("replace", "abcb".replace("b", "X"), "abc".replace("x", "X"), "abc".replace("b", "[$&$`$'$$]"));
print("replace-fn", "abc".replace("b", function (m, i, s) { return m.toUpperCase() + i + s.length; }));
print("search", "abcb".search("c"), "abcb".search("x"));
var m = "abcb".match("b");
print("match", m.length, m[0], m.index, m.input, "abc".match("x") === null);
print("string-ctor", String(undefined), String(12), String(null), String(true), String([1, 2]));
print("fromCharCode", String.fromCharCode(72, 105), String.fromCharCode().length);
print("wrappers", typeof new String("x"), new String("x").toString(), "x".valueOf(), new String("ab") + "c");
try { String.prototype.toString.call(1); } catch (e) { print("toString-bad", e.name); }
try { String.prototype.valueOf.call({}); } catch (e) { print("valueOf-bad", e.name); }
print("concat", "ab".concat("c", 1, null), "".concat());
print("case", "AbC".toLowerCase(), "AbC".toUpperCase(), "AbC".toLocaleLowerCase(), "AbC".toLocaleUpperCase());
print("trim", "[" + "  a b \t\n".trim() + "]", "[" + "".trim() + "]");
print("localeCompare", "a".localeCompare("b") < 0, "b".localeCompare("a") > 0, "a".localeCompare("a"));
print("generic", String.prototype.charAt.call(123, 1), String.prototype.indexOf.call(12345, "34"));
var ws = new String("ab");
ws.x = 1;
print("wrapper-props", ws.x, ws.length);
var built = "";
for (var i = 0; i < 26; i++) built += String.fromCharCode(97 + i);
print("built", built, built.length, built.toUpperCase().substring(20));
