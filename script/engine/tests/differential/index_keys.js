// Array index keys above 99 as texts: for-in names, concatenations long enough to be left
// pending, names spelled later in compiled code, and keys dropped and made again.
var a = [];
for (var i = 0; i < 3000; i++) a.push(i * 3);
var names = "", pending = [];
for (var k in a) {
    if (k > 2995 || k == 100 || k == 999) {
        names += k + ":" + typeof k + ":" + k.length + ":" + (k + 1) + ":" + k * 2 + " ";
        // Long enough to be left pending, with the key as its last part.
        pending.push("a key of an array index, well past the length that is made at once: " + k);
    }
}
print("names", names);
print("pending", pending.length, pending[0].length, pending[5].slice(-6), pending[2].indexOf("2996"), pending.join("|").length);
var long = "";
for (var j = 0; j < 3000; j += 499) long = long + j + "-";
print("long", long.length, long);
var o = {};
o[12345] = "number";
print("spelled", eval("o['12345'] + o[12345] + o[\"1234\" + 5]"), o["012345"]);
var b = [];
b[12345] = "late";
for (var n in b) print("hole", n, n.length, n == 12345, n === "12345", b[n]);
var c = a.slice(2990);
c.reverse();
print("slice", c.length, c[0], c[9], c.join("").length);
var pieces = "x--y----z--".split("--");
print("pieces", pieces.length, pieces.join("|"), "aaaa".split("aa").length, "abab".split("ab", 1).length);
var big = [];
for (var r = 0; r < 2000; r++) big.push(r % 7);
var parts = big.join(";").split(";");
print("parts", parts.length, parts[1500], parts[1999], parts.slice(300, 306).join("") + "");
for (var round = 0; round < 3; round++) {
    var t = [];
    for (var q = 0; q < 5000; q++) t[q] = q;
    var seen = 0;
    for (var m in t) if (m.length == 4 && m.charAt(0) == "4") seen++;
    print("round", round, t[4999], seen);
}
