// Loops, labels, switch and the completion of statements.
var total = 0;
for (var i = 0; i < 10; i++) {
    if (i % 3 == 0) continue;
    total += i;
}
print("for", total);
var n = 0;
while (true) {
    n++;
    if (n >= 7) break;
}
print("while", n);
var d = 0;
do { d += 2; } while (d < 9);
print("do", d);
var pairs = "";
outer: for (var a = 0; a < 4; a++) {
    for (var b = 0; b < 4; b++) {
        if (b > a) continue outer;
        if (a == 3) break outer;
        pairs += a + "" + b + " ";
    }
}
print("labels", pairs);
function kind(x) {
    var s = "";
    switch (x) {
    case 1: s += "one ";
    case 2: s += "two "; break;
    case "2": s += "string-two "; break;
    default: s += "other ";
    case 4: s += "four ";
    }
    return s;
}
print("switch", kind(1), kind(2), kind("2"), kind(4), kind(9));
var count = 0;
block: {
    count++;
    if (count) break block;
    count = 100;
}
print("block", count);
var k = 0;
for (;;) { if (++k > 5) break; }
print("forever", k);
