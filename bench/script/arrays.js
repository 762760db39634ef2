// Array and string work: push, join, split and sort over 20 thousand elements.
var SCALE = typeof SCALE == "undefined" ? 1 : SCALE;
var count = 20000 * SCALE;
var a = [];
for (var i = 0; i < count; i++) a.push((i * 7919) % 100003);
var text = a.join(",");
var back = text.split(",");
var numbers = [];
for (var i = 0; i < back.length; i++) numbers.push(back[i] * 1);
numbers.sort(function (x, y) { return x - y; });
var words = back.slice(0, 5000 * SCALE);
words.sort();
print("arrays", count, text.length, back.length, numbers[0], numbers[numbers.length - 1], words[0], words[words.length - 1]);
