// A with statement over a string value looks names up in its String wrapper, whose length
// and methods are found as properties.
with ("abc") { print("primitive", length, charAt(2)); }
with (new String("abcd")) { print("wrapper", length, indexOf("c")); }
var s = "hello";
with (s) { print("variable", length, toUpperCase()); }
function measure(t) { with (t) { return length; } }
print("in function", measure("four"), measure(""));
