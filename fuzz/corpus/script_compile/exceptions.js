// throw, try, catch and finally.
var log = "";
try { log += "a"; throw "x"; log += "b"; } catch (e) { log += "c" + e; } finally { log += "f"; }
print("basic", log);
function thrower(v) { throw v; }
try { thrower(42); } catch (e) { print("value", e); }
try { throw new Error("boom"); } catch (e) { print("error", e.message, e.name); }
try { undefinedName(); } catch (e) { print("reference-or-type", typeof e); }
function withFinally() {
    try { return "returned"; } finally { log = "finally-ran"; }
}
print("return-through-finally", withFinally(), log);
var steps = "";
for (var i = 0; i < 3; i++) {
    try {
        if (i == 1) continue;
        steps += i;
    } finally {
        steps += "f";
    }
}
print("continue-through-finally", steps);
function deep(n) { if (n == 0) throw "bottom"; return deep(n - 1); }
try { deep(50); } catch (e) { print("unwind", e); }
var o = { v: 1 };
try { with (o) { v = 2; throw "w"; } } catch (e) { print("with-unwind", e, o.v); }
