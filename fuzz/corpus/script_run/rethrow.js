// A throw from a catch part that has a finally part.
var nested = "";
try {
    try { throw 1; } catch (e) { nested += "inner" + e; throw e + 1; } finally { nested += "-fin"; }
} catch (e) { nested += "-outer" + e; }
print("nested", nested);
