// Operators on integers, booleans and strings.
print("arith", 7 + 5, 7 - 12, 6 * 7, 84 / 2, 17 % 5, -17 % 5);
print("bits", 12 & 10, 12 | 10, 12 ^ 10, ~12, 1 << 10, -256 >> 4, -256 >>> 28);
print("compare", 1 < 2, 2 <= 1, 3 > 2, 3 >= 4, "a" < "b", "abc" < "abd");
print("equality", 1 == "1", 1 === "1", 0 == false, null == undefined, null === undefined, "x" != "y", 2 !== 2);
print("logic", true && "yes", false || "no", !0, !"", !!"x");
print("strings", "con" + "cat", "n" + 1 + 2, 1 + 2 + "n", "5" * "4", "10" - 3);
print("typeof", typeof 1, typeof "s", typeof true, typeof undefined, typeof null, typeof {}, typeof print);
var x = 5;
x += 3; x -= 1; x *= 2; x %= 5; x <<= 3; x >>= 1; x |= 1; x &= 13; x ^= 6;
print("compound", x);
var y = 1;
var post = y++, pre = ++y, postd = y--, pred = --y;
print("incdec", post, pre, postd, pred, y);
var o = { n: 1, s: "7" };
o.n++; ++o.n; o["n"] += 10; o.s++;
print("property-incdec", o.n, o.s, o.n--, o.n);
var order = "";
function f() { order += "f"; return 2; }
function g() { order += "g"; return 1; }
print("gt-order", f() > g(), f() >= g(), order);
print("conditional", 1 ? "a" : "b", 0 ? "a" : "b");
print("comma", (1, 2, 3));
print("void", void 0, typeof void "x");
var del = { a: 1, b: 2 };
delete del.a;
print("delete", typeof del.a, del.b);
print("hex", 0x10, 0xff, 0);
print("unary", -"3", +"4", -(-5));
