// Object, Boolean and Function natives.
var ts = Object.prototype.toString;
print("toString", ts.call([]), ts.call({}), ts.call(function () {}), ts.call(new Date(0)));
print("toString-wrappers", ts.call(new Number(1)), ts.call(new String("s")), ts.call(new Boolean(true)), ts.call(new Error("x")));
print("object-ctor", typeof new Object(5), new Object(5) + 1, typeof Object(null), typeof Object(), typeof Object("s"));
var o = {};
print("object-identity", new Object(o) === o, Object(o) === o, o.valueOf() === o);
print("own", ({ a: 1 }).hasOwnProperty("a"), ({ a: 1 }).hasOwnProperty("toString"), [1].hasOwnProperty(0));
function F() { this.own = 1; }
F.prototype.inherited = 2;
var f = new F();
print("proto", F.prototype.isPrototypeOf(f), Object.prototype.isPrototypeOf(f), f.isPrototypeOf(F.prototype), Object.prototype.isPrototypeOf(5));
print("enumerable", f.propertyIsEnumerable("own"), f.propertyIsEnumerable("inherited"), [].propertyIsEnumerable("length"), Object.prototype.propertyIsEnumerable("toString"));
print("boolean", Boolean(0), Boolean("x"), Boolean(), Boolean(null), Boolean({}), Boolean(""), Boolean(NaN));
print("boolean-wrapper", typeof new Boolean(false), new Boolean(false) ? "truthy" : "falsy", new Boolean(1).toString(), true.toString(), false.valueOf());
print("boolean-proto", Boolean.prototype.valueOf(), String(Boolean.prototype));
var add = Function("a", "b", "return a + b");
print("function-ctor", add(2, 3), Function("a", "b", "return a + b")(2, 3), new Function("a, b", "return a * b")(4, 5));
print("function-empty", typeof Function()(), typeof new Function(), Function("return 7")(), add.length);
function who(a, b) { return this.k + a + b; }
print("call", who.call({ k: 1 }, 2, 3), who.apply({ k: 10 }, [20, 30]), who.call({ k: "s" }, 1, 2));
function count() { return arguments.length; }
print("apply-args", count.apply(null), count.apply(null, []), count.apply(null, [1, 2, 3]), count.call(null, 1));
function selfType() { return typeof this; }
print("apply-math", Math.max.apply(null, [1, 7, 3]), Math.min.apply(Math, [4, 2, 9]));
function tail() { return Array.prototype.slice.call(arguments, 1).join("-"); }
print("slice-arguments", tail(1, 2, 3, 4));
var bound = { n: 5, get: function () { return this.n; } };
print("method-call", bound.get.call({ n: 6 }), bound.get());
print("constructor-links", Object.prototype.constructor === Object, Function.prototype.constructor === Function, F.prototype.constructor === F);
print("lengths", Object.length, Function.length, Boolean.length);
