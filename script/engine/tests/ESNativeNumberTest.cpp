// The Number and Math natives as tables of scripts and their results.
#include "script/engine/ESNativeNumber.h"
#include "script/engine/tests/ESTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>

namespace {

const ESScriptCase numberCases[] = {
    {"(255).toString(16)", "ff"},
    {"(255).toString()", "255"},
    {"(255).toString(undefined)", "255"},
    {"(255).toString(0)", "255"},
    {"(-255).toString(2)", "-11111111"},
    {"(35).toString(36)", "z"},
    {"(255).toString(1)", "throws RangeError: radix must be between 2 and 36"},
    {"(255).toString(37)", "throws RangeError: radix must be between 2 and 36"},
    {"(3.14159).toFixed(2)", "3.14"},
    {"(1).toFixed(21)", "throws RangeError: fraction digits should 0 through 20"},
    {"(1).toFixed(-1)", "throws RangeError: fraction digits should 0 through 20"},
    {"(1234.5678).toFixed(1)", "1234.6"},
    {"(1234.5678).toFixed()", "1235"},
    {"(0.000001).toFixed(20)", "0.00000100000000000000"},
    {"(-1.5).toFixed(3)", "-1.500"},
    {"(-0).toFixed(1)", "0.0"},
    {"(1e20).toFixed(2)", "100000000000000000000.00"},
    {"Number.MAX_VALUE.toFixed(0).length", "309"},
    {"(NaN).toFixed(2)", "NaN"},
    {"(1/0).toFixed(2)", "Infinity"},
    {"Number.prototype.toFixed.call(new String('2.5'), 1)", "2.5"},
    {"Number('12')", "12"},
    {"Number()", "NaN"},
    {"typeof new Number(1)", "object"},
    {"new Number(7).valueOf()", "7"},
    {"Number.prototype.valueOf()", "0"},
    {"Number.prototype.valueOf.call('1')", "throws TypeError: Number.prototype.valueOf called on non-Number object"},
    {"Number.prototype.toString.call('1')", "throws TypeError: Number.prototype.toString called on non-Number object"},
    {"Number.MAX_VALUE", "1.7976931348623157e+308"},
    {"Number.MIN_VALUE > 0", "true"},
    {"Number.MIN_VALUE / 2", "0"},
    {"Number.NEGATIVE_INFINITY + ' ' + Number.POSITIVE_INFINITY + ' ' + Number.NaN", "-Infinity Infinity NaN"},
    {"Number.MAX_VALUE = 1; Number.MAX_VALUE > 1", "true"},
    // Math.
    {"Math.max()", "-Infinity"},
    {"Math.min()", "Infinity"},
    {"Math.max(1.5, 1.7)", "1.7"},
    {"Math.max(1, NaN, 3)", "NaN"},
    {"Math.max(NaN, 1)", "NaN"},
    {"1 / Math.min(0, -0)", "-Infinity"},
    {"1 / Math.min(-0, 0)", "-Infinity"},
    {"1 / Math.max(-0, 0)", "Infinity"},
    {"1 / Math.max(0, -0)", "Infinity"},
    {"Math.max('3', 2)", "3"},
    {"1 / Math.round(-0.4)", "-Infinity"},
    {"1 / Math.round(-0)", "-Infinity"},
    {"Math.round(2.5)", "3"},
    {"Math.round(-2.5)", "-2"},
    {"Math.round(-2.6)", "-3"},
    {"Math.round(0.49999999999999994)", "0"},
    {"Math.round(4503599627370497)", "4503599627370497"},
    {"Math.round(NaN)", "NaN"},
    {"1 / Math.abs(-0)", "Infinity"},
    {"Math.abs(-3)", "3"},
    {"Math.abs('x')", "NaN"},
    {"Math.floor(-1.5) + ' ' + Math.ceil(-1.5)", "-2 -1"},
    {"Math.pow(2, 10)", "1024"},
    {"Math.pow(1, Infinity)", "NaN"},
    {"Math.pow(NaN, 0)", "1"},
    {"Math.sqrt(16)", "4"},
    {"Math.atan2(1, 1) * 4 == Math.PI", "true"},
    {"Math.exp(0) + Math.log(1) + Math.sin(0) + Math.cos(0) + Math.tan(0)", "2"},
    {"Math.acos(1) + Math.asin(0) + Math.atan(0)", "0"},
    {"Math.E == Math.exp(1)", "true"},
    {"Math.LN2 * Math.LOG2E", "1"},
    {"Math.SQRT2 * Math.SQRT1_2", "1.0000000000000002"},
    {"Object.prototype.toString.call(Math)", "[object Object]"},
    {"new Math.abs(1)", "throws TypeError: new must be given a constructor object"},
    {"Math()", "throws TypeError: not a function object"},
    {"var ok = true; for (var i = 0; i < 100000; i++) { var r = Math.random(); "
     "if (!(r >= 0 && r < 1) || r * 32768 != Math.floor(r * 32768)) ok = false; } ok",
     "true"},
};

INSTANTIATE_TEST_SUITE_P(Number, ESNativeCases, ::testing::ValuesIn(numberCases));

TEST(ESNativeNumber, FixedTextMatchesPrintfInTheCLocale)
{
    const double values[] = {0, 0.5, 1.5, 2.5, 1.005, 123.456, -987.654321, 1e-7, 1e15, 1e20, 1e21, 1.7976931348623157e308};
    for (double value : values) {
        for (int digits = 0; digits <= 20; digits += 4) {
            char buffer[400];
            std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
            EXPECT_EQ(fixedText(value, digits), QString::fromLatin1(buffer)) << value << " " << digits;
        }
    }
}

TEST(ESNativeNumber, NumberTextIgnoresTheUsersLocale)
{
    // A locale with a decimal comma, when the machine has one; the C library reads and
    // writes numbers by LC_NUMERIC.
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    ESTestContext context;
    EXPECT_EQ(scriptResult(context, "(1.5).toFixed(2) + ' ' + parseFloat('2.25') + ' ' + 0.5"),
              QStringLiteral("1.50 2.25 0.5"));
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!switched)
        GTEST_SKIP() << "no de_DE locale here; checked in the C locale only";
}

} // namespace
