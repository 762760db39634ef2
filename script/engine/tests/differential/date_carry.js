// The Date constructor carries a month or day outside its range into the next field.
// Kept as this engine defines them (node, duktape and mujs differ, so not printed here): the
// setters setMonth, setDate and setFullYear given a day the month does not have give NaN
// rather than rolling over (d.setMonth(1, 30) in March is NaN).
function show(d) { return d.getFullYear() + "-" + (d.getMonth() + 1) + "-" + d.getDate(); }
print("month 12", show(new Date(2020, 12, 1)));
print("day 0", show(new Date(2020, 0, 0)));
print("February 30", show(new Date(2020, 1, 30)));
print("month -1", show(new Date(2020, -1, 15)));
print("month 25", show(new Date(2020, 25, 1)));
print("day 400", show(new Date(2019, 0, 400)));
var lengths = [];
for (var m = 0; m < 12; m++) lengths.push(new Date(2023, m + 1, 0).getDate());
print("days in months", lengths.join(","));
print("leap February", new Date(2024, 2, 0).getDate(), new Date(1900, 2, 0).getDate(), new Date(2000, 2, 0).getDate());
print("with time", show(new Date(2020, 11, 31, 24)), new Date(2020, 0, 32, 1, 2, 3).getHours());
