// reverse() moves holes as it moves elements: a hole lands where its mirror position is.
var h = [1, , 3, , 5, 6];
h.reverse();
print("holes", h.hasOwnProperty(0), h.hasOwnProperty(1), h.hasOwnProperty(2), h.hasOwnProperty(3),
      h.hasOwnProperty(4), h.hasOwnProperty(5));
print("values", h.join("|"), h.length);
var literal = [, "b", , "d"];
print("literal holes", literal.hasOwnProperty(0), literal.hasOwnProperty(1), literal.hasOwnProperty(2), literal.length);
var count = 0;
for (var k in [1, , 3]) count++;
print("enumerated", count);
var odd = [, 2, 3];
odd.reverse();
print("odd", odd.hasOwnProperty(0), odd.hasOwnProperty(2), odd.join("|"));
