// A function made inside a with body keeps the with object on its scope chain: it reads and
// writes the object's properties, not the globals of the same name.
var x = 1, w = { x: 2 };
with (w) {
    var g = function () { return x; };
    var setX = function (v) { x = v; };
    var nested = function () { return function () { return x; }; };
}
print("read", g());
setX(5);
print("write", w.x, x);
print("nested", nested()());
w.x = 7;
print("live", g(), nested()());
function outer() {
    var o = { y: "from object" }, y = "local";
    with (o) { var f = function () { return y; }; }
    return f();
}
print("in function", outer());
var missing = { z: 1 };
with (missing) { var h = function () { return typeof x; }; }
print("falls through", h());
