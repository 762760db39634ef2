// Functions, closures, recursion, arguments and this.
function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
print("fib", fib(20));
function counter() {
    var c = 0;
    return function (step) { c += step; return c; };
}
var c1 = counter(), c2 = counter();
c1(1); c1(2); c2(10);
print("closures", c1(0), c2(0));
function sum() {
    var s = 0;
    for (var i = 0; i < arguments.length; i++) s += arguments[i];
    return s;
}
print("arguments", sum(), sum(1), sum(1, 2, 3, 4));
function Point(x, y) { this.x = x; this.y = y; }
Point.prototype.norm1 = function () { return (this.x < 0 ? -this.x : this.x) + (this.y < 0 ? -this.y : this.y); };
var p = new Point(3, -4);
print("constructor", p.x, p.y, p.norm1());
print("iife", (function (a, b) { return a * b; })(6, 7));
function adder(a) { return function (b) { return a + b; }; }
print("curry", adder(2)(40));
function twice(f, x) { return f(f(x)); }
print("higher", twice(function (v) { return v * 3; }, 5));
function hoisted() { return inner(); function inner() { return "inner"; } }
print("hoisting", hoisted());
function dup(a, a) { return a; }
print("duplicate-params", dup(1, 2));
var depth = 0;
function recurse(n) { depth++; return n == 0 ? 0 : 1 + recurse(n - 1); }
print("recursion", recurse(40), depth);
function shadow(x) { var y = x * 2; { var y = y + 1; } return y; }
print("var-scope", shadow(5));
