// The elements of arguments that stand for named parameters are those parameters: writing
// either side changes the other. Extra arguments and missing parameters are not joined.
function setArgument(x) { arguments[0] = 99; return x; }
print("argument to parameter", setArgument(1));
function setParameter(x) { x = 42; return arguments[0]; }
print("parameter to argument", setParameter(1));
function both(a, b) { b = "b"; arguments[0] = "a"; return a + b + arguments[1]; }
print("two", both(1, 2));
function missing(a, b) { b = 5; return arguments[1]; }
print("missing", typeof missing(1));
function extra(a) { arguments[1] = 7; return arguments[1] + a; }
print("extra", extra(1, 2));
function count(a) { a++; return arguments[0]; }
print("increment", count(10));
