// Object and array literals, property access and enumeration.
var o = { a: 1, "b": 2, 3: "three" };
print("literal", o.a, o["b"], o[3], o["3"]);
o.c = o.a + o.b;
o["d"] = "dee";
// Index-like keys come first in some engines: the enumerated object has none.
var e = { a: 1, b: 2 };
e.c = 3;
e["d"] = 4;
var keys = "";
for (var k in e) keys += k + " ";
print("for-in", keys);
var arr = [10, 20, 30];
print("array", arr.length, arr[0], arr[2], arr[5]);
arr[1] = 21;
print("array-store", arr[1]);
var nested = { inner: { list: [1, [2, 3]] } };
print("nested", nested.inner.list[1][0], nested.inner.list[1][1]);
var count = 0;
for (var key in { x: 1, y: 2, z: 3 }) count++;
print("count", count);
function Animal(name) { this.name = name; }
Animal.prototype.speak = function () { return this.name + " speaks"; };
var dog = new Animal("rex");
print("prototype", dog.speak(), dog.constructor == Animal);
var m = {};
m.x = m.y = 4;
print("chain-assign", m.x, m.y);
var calls = { f: function (v) { return v + 1; } };
print("method", calls.f(1), calls["f"](2));
var big = [];
for (var i = 0; i < 50; i++) big[i] = i * i;
print("filled", big[49]);
var w = { p: 1, q: 2 };
with (w) { p = q + 10; }
print("with", w.p);
