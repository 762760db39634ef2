// A program that ends in a function expression completes with that function.
print("anonymous", typeof eval("(function () {})"));
print("named", typeof eval("(function n() {})"));
print("called", eval("(function (a) { return a + 1; })")(41));
print("after statements", typeof eval("var q = 1; (function () { return q; })"));
