// Recursive calls: fib(25) and smaller, SCALE times.
var SCALE = typeof SCALE == "undefined" ? 1 : SCALE;
function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
var n = SCALE >= 1 ? 25 : SCALE >= 0.1 ? 20 : 15;
print("fib", n, fib(n));
