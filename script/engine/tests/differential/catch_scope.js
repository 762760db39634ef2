// Each catch clause has a scope of its own holding its parameter: the parameter hides a
// variable of the same name only inside the clause and is gone after it.
var e = "outer";
try { throw 1; } catch (e) { e = 2; print("inside", e); }
print("after", e);
try { throw 2; } catch (zz) {}
print("gone", typeof zz);
function local() {
    var e = "local";
    try { throw 3; } catch (e) { print("caught", e); }
    return e;
}
print("function local", local());
try { throw "a1"; } catch (a) {
    try { throw "a2"; } catch (a) { print("inner", a); }
    print("outer clause", a);
}
function closure() {
    try { throw "kept"; } catch (err) { return function () { return err; }; }
}
print("closure", closure()());
function withFinally() {
    var log = "";
    try { throw "x"; } catch (p) { log += p; } finally { log += typeof p; }
    return log;
}
print("finally", withFinally());
for (var i = 0; i < 3; i++) {
    try { throw i; } catch (k) { if (k == 1) continue; print("loop", k); }
}
function returns() { try { throw 9; } catch (r) { return r * 2; } }
print("return", returns(), typeof r);
