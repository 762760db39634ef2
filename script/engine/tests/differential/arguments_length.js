// arguments.length is the number of arguments passed, whatever the declared parameters.
function g(a, b, c) { return arguments.length; }
print("fewer", g(1), g());
print("equal", g(1, 2, 3));
print("more", g(1, 2, 3, 4, 5));
function h(a, b) { var n = 0; for (var i = 0; i < arguments.length; i++) n++; return n + ":" + typeof b; }
print("loop", h(1), h(1, 2, 3));
function none() { return arguments.length; }
print("none", none(), none("x"));
