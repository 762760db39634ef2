// The Object, Boolean and Function natives as tables of scripts and their results.
#include "script/engine/tests/ESTestSupport.h"

#include <gtest/gtest.h>

namespace {

const ESScriptCase objectCases[] = {
    {"Object.prototype.toString.call([])", "[object Array]"},
    {"Object.prototype.toString.call(this)", "[object global]"},
    {"Object.prototype.toString.call(function () {})", "[object Function]"},
    {"({}).toString()", "[object Object]"},
    {"({}).toLocaleString()", "[object Object]"},
    {"typeof new Object(5)", "object"},
    {"Object.prototype.toString.call(new Object(5))", "[object Number]"},
    {"new Object(5) + 1", "6"},
    {"var o = {}; new Object(o) === o", "true"},
    {"var o = Object(null); typeof o + ' ' + (o.x === undefined)", "object true"},
    {"typeof Object()", "object"},
    {"typeof Object('s')", "object"},
    {"new Object('ab').valueOf()", "ab"},
    {"var o = {}; o.valueOf() === o", "true"},
    {"({a: 1}).hasOwnProperty('a')", "true"},
    {"({a: 1}).hasOwnProperty('toString')", "false"},
    {"var o = {}; o[3] = 1; o.hasOwnProperty(3)", "true"},
    {"Object.prototype.isPrototypeOf({})", "true"},
    {"Object.prototype.isPrototypeOf(Object.prototype)", "false"},
    {"Object.prototype.isPrototypeOf(5)", "false"},
    {"function F() {} var f = new F(); F.prototype.isPrototypeOf(f)", "true"},
    {"({a: 1}).propertyIsEnumerable('a')", "true"},
    {"({a: 1}).propertyIsEnumerable('b')", "false"},
    {"Object.prototype.propertyIsEnumerable('toString')", "false"},
    {"[].propertyIsEnumerable('length')", "false"},
    {"Object.prototype.constructor === Object", "true"},
    {"Object.length", "1"},
    {"new Object.prototype.toString()", "throws TypeError: new must be given a constructor object"},
    // Boolean.
    {"Boolean(0) + ' ' + Boolean('x') + ' ' + Boolean()", "false true false"},
    {"typeof new Boolean(false)", "object"},
    {"new Boolean(false) ? 'object is true' : 'no'", "object is true"},
    {"new Boolean(1).toString()", "true"},
    {"true.toString()", "true"},
    {"false.valueOf() === false", "true"},
    {"Boolean.prototype.valueOf()", "false"},
    {"Boolean.prototype.valueOf.call(1)", "throws TypeError: Boolean.prototype.toString called on non-Boolean object"},
    {"Boolean.prototype.toString.call('x')", "throws TypeError: Boolean.prototype.toString called on non-Boolean object"},
    // Function.
    {"var f = Function('a', 'b', 'return a + b'); f(2, 3)", "5"},
    {"Function('a', 'b', 'return a + b')(2, 3)", "5"},
    {"new Function('a, b', 'return a * b')(4, 5)", "20"},
    {"Function('', 'x', 'return x')(9)", "9"},
    {"Function('', 'x', 'return x').length", "1"},
    {"typeof Function()()", "undefined"},
    {"typeof new Function()", "function"},
    {"Function('return this')() === this", "true"},
    {"Function('a', 'return a +')", "throws SyntaxError: expected an expression, found end of input"},
    {"Function.prototype.toString()", "<<function>>"},
    {"(function () {}).toString()", "<<function>>"},
    {"function f(a, b) { return this.k + a + b; } f.call({k: 1}, 2, 3)", "6"},
    {"function f(a, b) { return this.k + a + b; } f.apply({k: 10}, [20, 30])", "60"},
    {"function f() { return arguments.length; } f.apply(null)", "0"},
    {"function f() { return this; } f.call(null) === this", "true"},
    {"function f() { return typeof this; } f.call(5)", "object"},
    {"function g() { return Array.prototype.slice.call(arguments, 1).length; } g(1, 2, 3)", "2"},
    {"function f(a) { return a; } f.apply(null, 5)", "throws TypeError: second argument to Function.prototype.apply must be an array"},
    {"Function.prototype.call.call(5)", "throws TypeError: not a function object"},
    {"Math.max.apply(null, [1, 7, 3])", "7"},
};

INSTANTIATE_TEST_SUITE_P(Object, ESNativeCases, ::testing::ValuesIn(objectCases));

} // namespace
