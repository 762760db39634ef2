// A loop of integer and floating arithmetic: 3 million iterations at full scale.
var SCALE = typeof SCALE == "undefined" ? 1 : SCALE;
var count = 3000000 * SCALE;
var sum = 0, x = 1;
for (var i = 0; i < count; i++) {
    sum = (sum + i * 3) % 1000003;
    x = x * 1.0000001 + 0.5 - 0.5;
}
print("arithmetic", count, sum, x.toFixed(3));
