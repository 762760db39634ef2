// Constructor calls: 200 thousand objects made with new, each with three properties.
var SCALE = typeof SCALE == "undefined" ? 1 : SCALE;
function Point(x, y) { this.x = x; this.y = y; this.tag = "p"; }
Point.prototype.length2 = function () { return this.x * this.x + this.y * this.y; };
var count = 200000 * SCALE;
var total = 0;
for (var i = 0; i < count; i++) {
    var p = new Point(i % 100, i % 7);
    total += p.length2();
}
print("constructors", count, total);
