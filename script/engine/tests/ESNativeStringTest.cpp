// The String natives as tables of scripts and their results.
#include "script/engine/tests/ESTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ESStringCases : public ::testing::TestWithParam<ESScriptCase> {};

TEST_P(ESStringCases, ResultText)
{
    ESTestContext context;
    EXPECT_EQ(scriptResult(context, GetParam().script), QString::fromUtf8(GetParam().expected));
}

const ESScriptCase stringCases[] = {
    {"'abc'.length", "3"},
    {"var s = new String('abc'); s.length = 7; s.length", "3"},
    {"String.prototype.length", "0"},
    {"'abc'.charAt(5) === ''", "true"},
    {"'abc'.charAt(1)", "b"},
    {"'abc'.charAt(-1) === ''", "true"},
    {"'abc'.charAt()", "a"},
    {"'abc'.charCodeAt(-1)", "NaN"},
    {"'abc'.charCodeAt(0)", "97"},
    {"'abc'.charCodeAt(3)", "NaN"},
    {"'abcabc'.indexOf('c', 3)", "5"},
    {"'abcabc'.lastIndexOf('a')", "3"},
    {"'abc'.indexOf('x')", "-1"},
    {"'abc'.indexOf('')", "0"},
    {"'abc'.indexOf('a', -5)", "0"},
    {"'abc'.indexOf('c', 10)", "-1"},
    {"'abcabc'.lastIndexOf('a', 2)", "0"},
    {"'abcabc'.lastIndexOf('c', 0)", "-1"},
    {"'abcabc'.lastIndexOf('a', -1)", "0"},
    {"'abcabc'.lastIndexOf('bc', NaN)", "4"},
    {"'abc'.lastIndexOf('')", "3"},
    {"'abcdef'.slice(-2)", "ef"},
    {"'abcdef'.slice(1, -1)", "bcde"},
    {"'abcdef'.slice(4, 1) === ''", "true"},
    {"'abcdef'.slice(-Infinity, Infinity)", "abcdef"},
    {"'abcdef'.substring(4, 1)", "bcd"},
    {"'abcdef'.substring(-3, 2)", "ab"},
    {"'abcdef'.substring(3)", "def"},
    {"'abcdef'.substring(NaN, 2)", "ab"},
    {"'a,,b'.split(',').length", "3"},
    {"'a,,b'.split(',').join('|')", "a||b"},
    {"'x'.split().length + ' ' + 'x'.split()[0]", "1 x"},
    {"'a,b,c'.split(',', 2).join('|')", "a|b"},
    {"'a,b,c'.split(',', 0).length", "0"},
    {"'abc'.split('').join('|')", "a|b|c"},
    {"''.split(',').length", "1"},
    {"'a--b'.split('--').length", "2"},
    {"'abcb'.replace('b', 'X')", "aXcb"},
    {"'abc'.replace('x', 'X')", "abc"},
    {"'abc'.replace('b', '[$&$`$\\'$$]')", "a[bac$]c"},
    {"'abc'.replace('b', function (m, i, s) { return m.toUpperCase() + i + s.length; })", "aB13c"},
    {"'abcb'.search('c')", "2"},
    {"'abcb'.search('x')", "-1"},
    {"var m = 'abcb'.match('b'); m.length + ' ' + m[0] + ' ' + m.index + ' ' + m.input", "1 b 1 abcb"},
    {"'abc'.match('x') === null", "true"},
    {"String()", "undefined"},
    {"String(undefined)", "undefined"},
    {"String(12)", "12"},
    {"String.fromCharCode(72, 105)", "Hi"},
    {"String.fromCharCode(65601)", "A"},
    {"String.fromCharCode().length", "0"},
    {"typeof new String('x')", "object"},
    {"new String('x').toString()", "x"},
    {"'x'.valueOf()", "x"},
    {"String.prototype.toString.call(1)", "throws TypeError: String.prototype.toString called on non-String object"},
    {"String.prototype.valueOf.call({})", "throws TypeError: String.prototype.valueOf called on non-String object"},
    {"'ab'.concat('c', 1, null)", "abc1null"},
    {"'AbC'.toLowerCase() + 'AbC'.toUpperCase()", "abcABC"},
    {"'AbC'.toLocaleLowerCase() + 'AbC'.toLocaleUpperCase()", "abcABC"},
    {"'  a b \\t\\n'.trim()", "a b"},
    {"'a'.localeCompare('b') < 0 && 'b'.localeCompare('a') > 0 && 'a'.localeCompare('a') == 0", "true"},
    {"String.prototype.charAt.call(123, 1)", "2"},
    {"var s = new String('ab'); s.x = 1; s.x + s.length", "3"},
    {"new String.fromCharCode(65)", "throws TypeError: new must be given a constructor object"},
};

INSTANTIATE_TEST_SUITE_P(Natives, ESStringCases, ::testing::ValuesIn(stringCases));

} // namespace
