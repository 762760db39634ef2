// The compiler end to end: script text through ESContext::evaluate, results and error
// messages as tables.
#include "ESTestSupport.h"

#include "script/engine/ESCompiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The completion value as text, or "SyntaxError: message" / "Error: message" for a throw.
QString run(ESContext &context, const QString &source)
{
    const ESEvalResult result = context.evaluate(QStringLiteral("t.js"), source);
    if (result.kind == ESEvalResult::Exception) {
        ESObject *error = result.value.objectOrNull();
        if (!error)
            return QStringLiteral("throw ") + context.toString(result.value);
        const QString name = context.toString(context.getProperty(error, esAtoms().name));
        return name + QStringLiteral(": ") + errorMessage(context, result.value);
    }
    return context.toString(result.value);
}

QString run(const char *source)
{
    ESTestContext context;
    return run(context, QString::fromUtf8(source));
}

struct Case {
    const char *source;
    const char *expected;
};

void checkTable(const std::vector<Case> &cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(run(c.source).toStdString(), c.expected) << "source: " << c.source;
}

} // namespace

TEST(ESCompiler, Lexer)
{
    checkTable({
        {"'\\x41' + '\\101'", "AA"},
        {"'\\400' == ' 0'", "true"},
        {"'\\x80' == '\\200'", "true"},
        {"'\\x4'", "SyntaxError: malformed hex escape sequence"},
        {"'\\u004'", "SyntaxError: malformed hex escape sequence"},
        {"'\\u0041\\q\\v'", "Aqv"},
        {"'a\\\nb'", "a\nb"},
        {"x = 1; \xc3\xa9", "SyntaxError: unknown character '\xc3\xa9'"},
        {"'\xc3\xa9' // \xc3\xa9", "\xc3\xa9"},
        {"010", "8"},
        {"0x1F", "31"},
        {".5", "0.5"},
        {"5.", "5"},
        {"1.5e3", "1500"},
        {"08", "SyntaxError: expected ; found a number"},
        {"0x", "NaN"},
        {"var e1 = 7; 0e1", "SyntaxError: expected ; found an identifier"},
        {"1 /* unterminated", "1"},
        {"'abc", "SyntaxError: end of file in string constant"},
        {"'ab\ncd'", "SyntaxError: newline in string constant"},
        {"'ab\\", "SyntaxError: end of file in string constant"},
        {"1 // comment", "1"},
        {"a = 1\nb = 2\na + b", "3"},
        {"a = 1\rb = 2\ra + b", "3"},
        {"x = 5; x /= 2; x", "2.5"},
        {"x = 1; x <<= 3; x >>= 1; x >>>= 1; x", "2"},
    });
}

TEST(ESCompiler, LoneCarriageReturnKeepsTheLine)
{
    ESTestContext context;
    const ESEvalResult result = context.evaluate(QStringLiteral("t.js"), QStringLiteral("x = 1\r\r\n\ny = )"));
    ASSERT_EQ(result.kind, ESEvalResult::Exception);
    EXPECT_EQ(context.toString(context.getProperty(result.value.object(), esAtoms().lineNumber)), QStringLiteral("3"));
}

TEST(ESCompiler, NumberLiteralsIgnoreTheLocale)
{
    const char *old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    for (const char *name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C"}) {
        if (!std::setlocale(LC_ALL, name))
            continue;
        EXPECT_EQ(run("1.5 * 2 + 0.25").toStdString(), "3.25") << name;
    }
    std::setlocale(LC_ALL, saved.c_str());
}

// Literals of every width about the 15 digits the lexer converts itself, read bit for bit as
// the C library's strtod reads them (in the C locale).
TEST(ESCompiler, DecimalLiteralsRoundAsStrtod)
{
    ESTestContext context;
    uint64_t state = 0x9E3779B97F4A7C15u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 3000; ++i) {
        const int digits = 1 + int(next() % 18);
        std::string literal;
        for (int d = 0; d < digits; ++d)
            literal.push_back(char('0' + next() % 10));
        literal.erase(0, std::min(literal.find_first_not_of('0'), literal.size() - 1)); // no octal
        const std::size_t point = next() % (literal.size() + 2);
        if (point <= literal.size())
            literal.insert(point, ".");
        if (literal == ".")
            continue;
        const ESEvalResult result = context.evaluate(QString(), QString::fromStdString(literal));
        ASSERT_EQ(result.kind, ESEvalResult::Normal) << literal;
        const double expected = std::strtod(literal.c_str(), nullptr);
        EXPECT_EQ(std::memcmp(&result.value.number, &expected, sizeof expected), 0)
            << literal << ": " << result.value.number << " not " << expected;
    }
}

TEST(ESCompiler, Expressions)
{
    checkTable({
        {"class", "SyntaxError: expected an expression, found class"},
        {"x = class", "SyntaxError: expected an expression, found class"},
        {"1 = 2", "SyntaxError: not lsh?"},
        {"f() = 2", "SyntaxError: not lsh?"},
        {"delete 1", "SyntaxError: not lsh?"},
        {"[,].length", "2"},
        {"[].length", "0"},
        {"[1,,2].length", "3"},
        {"[1,].length", "2"},
        {"[1 2]", "SyntaxError: ']' or ',' expected, found a number"},
        {"o = {a: 1}; o.a + o['a'] + o[\"a\"]", "3"},
        {"o = {1: 'one'}; o[1] + o['1']", "oneone"},
        {"o = {a: 1, 'b': 2, 3: 3,}; o.a + o.b + o[3]", "6"},
        {"o = {true: 1}", "SyntaxError: number, string, or identifier expected in object initialiser"},
        {"(1 + 2) * 3 - 4 / 2 % 3", "7"},
        {"7 & 3 | 8 ^ 1", "11"},
        {"1 < 2 && 2 <= 2 && 3 > 2 && 3 >= 3 && !(1 > 2)", "true"},
        {"0 || 'x'", "x"},
        {"0 && 'x'", "0"},
        {"true ? 'a' : 'b'", "a"},
        {"x = 1, x + 1", "2"},
        {"-'3' + +'4'", "1"},
        {"~5", "-6"},
        {"typeof x + typeof 1 + typeof 's' + typeof null + typeof {} + typeof function(){}",
         "undefinednumberstringobjectobjectfunction"},
        {"void 0", "undefined"},
        {"x = 1; void x++; x", "2"},
        {"x = 2; x *= 3; x += 1; x -= 2; x %= 3; x", "2"},
        {"o = {a: 5}; o.a -= 2; o['a'] *= 3; o.a", "9"},
        {"o = {a: 5}; o.a <<= 2; o.a", "20"},
        {"o = {}; o.a = o.b = 3; o.a + o.b", "6"},
        {"o = {a: 1}; delete o.a; typeof o.a", "undefined"},
        {"o = {a: 1}; delete o['a']", "true"},
        {"function F(a) { this.a = a; } new F(3).a", "3"},
        {"function F() { this.a = 4; } o = new F; o.a", "4"},
        {"a = 1; b = 2; a === b", "false"},
        {"1 === 1 && '1' !== 1", "true"},
        {"null == undefined", "true"},
        {"x = 0/0; x < 1 || x >= 1", "false"},
    });
}

TEST(ESCompiler, GreaterThanEvaluatesLeftFirst)
{
    checkTable({
        {"s = ''; function f() { s += 'f'; return 1; } function g() { s += 'g'; return 2; } f() > g(); s", "fg"},
        {"s = ''; function f() { s += 'f'; return 1; } function g() { s += 'g'; return 2; } f() >= g(); s", "fg"},
        {"function f() { return 3; } function g() { return 2; } f() > g()", "true"},
        {"x = 1; x > (x = 5)", "false"},
    });
}

TEST(ESCompiler, PropertyIncrements)
{
    checkTable({
        {"o = {x: 1}; o.x++", "1"},
        {"o = {x: 1}; o.x++; o.x", "2"},
        {"o = {x: 1}; ++o.x", "2"},
        {"o = {x: '5'}; o.x++; o.x", "6"},
        {"o = {x: '5'}; ++o.x", "6"},
        {"o = {x: 0.1}; o.x++; o.x", "1.1"},
        {"o = {x: 3}; k = 'x'; o[k]--", "3"},
        {"o = {x: 3}; k = 'x'; o[k]--; o[k]", "2"},
        {"o = {x: 3}; --o['x']", "2"},
        {"x = 10; o = {x: 1}; o.x++; x", "10"},
        {"i = 0; a = [5, 6]; a[i++]++; a[0] + ',' + a[1] + ',' + i", "6,6,1"},
        {"function f() { var o = {n: 1}; var r = o.n++; return r + o.n; } f()", "3"},
    });
}

TEST(ESCompiler, ComputedCallees)
{
    checkTable({
        {"(function (x) { return x * 2; })(21)", "42"},
        {"function f() { return function (y) { return y + 1; }; } f()(1)", "2"},
        {"var self = this; (function () { return this === self; })()", "true"},
        {"x = 3; (1, 2)()", "TypeError: not a function object"},
    });
}

TEST(ESCompiler, Statements)
{
    checkTable({
        {"i = 0; for (;;) { i++; break; } i", "1"},
        {"s = 0; for (i = 0; i < 5; i++) s += i; s", "10"},
        {"s = 0; for (var i = 0; i < 5; i++) { if (i == 2) continue; s += i; } s", "8"},
        {"n = 0; outer: for (i = 0; i < 3; i++) { for (j = 0; j < 3; j++) { if (j == 1) continue outer; n++; } } n + ',' + i",
         "3,3"},
        {"n = 0; outer: for (i = 0; i < 3; i++) { for (j = 0; j < 3; j++) { if (j == 1) break outer; n++; } } n + ',' + i",
         "1,0"},
        {"x = 0; do { x++; } while (x < 3); x", "3"},
        {"x = 0; n = 0; do { x++; if (x < 5) continue; n++; } while (x < 5); n", "1"},
        {"do x++; while (x < 3)", "SyntaxError: expected { found an identifier"},
        {"x = 0; while (x < 10) x += 3; x", "12"},
        {"x = 0; while (true) { if (++x > 4) break; } x", "5"},
        {"return 1", "SyntaxError: return not in a function"},
        {"function f(a, a) { return a; } f(1, 2)", "2"},
        {"if (1) { 5 }", "undefined"},
        {"{ 1; 2 }", "2"},
        {"3; ;", "3"},
        {"", "undefined"},
        {"var x = 4", "undefined"},
        {"function f() {}", "undefined"},
        {"x = 1; if (x) 'a'; else 'b'", "undefined"},
        {"s = ''; o = {a: 1, b: 2}; for (k in o) s += k; s", "ab"},
        {"s = ''; o = {a: 1, b: 2, c: 3}; for (var k in o) { if (k == 'b') continue; s += k; } s", "ac"},
        {"o = {a: 1}; for (var a, b in o) ;", "SyntaxError: too many variables in for-in expression"},
        {"s = ''; switch (2) { case 1: s += 'a'; case 2: s += 'b'; case 3: s += 'c'; break; default: s += 'd'; } s", "bc"},
        {"s = ''; switch (9) { case 1: s += 'a'; default: s += 'd'; case 3: s += 'c'; } s", "dc"},
        {"s = ''; switch ('1') { case 1: s += 'num'; break; case '1': s += 'str'; } s", "str"},
        {"switch (1) { default: 1; default: 2; }", "SyntaxError: default case already defined"},
        {"switch (1) { x: 1; }", "SyntaxError: expected 'case' or 'default' but found 'an identifier'"},
        {"switch (1) { case 1: ", "SyntaxError: expected } found end of input"},
        {"for (;;) { break x; }", "SyntaxError: can't find label x"},
        {"x: { continue x; }", "SyntaxError: labeled 'continue' doesn't mark a loop"},
        {"x: { break x; 1 } 2", "2"},
        {"s = 0; x: { s = 1; break x; s = 2; } s", "1"},
        {"break", "SyntaxError: 'break' not in a 'for' or 'while' loop"},
        {"continue; 5", "5"},
        {"o = {a: 1}; with (o) { a = 2; } o.a", "2"},
        {"o = {a: 1}; n = 0; for (i = 0; i < 3; i++) { with (o) { if (i == 1) continue; n += a; } } n", "2"},
        {"function f() { return 1\n+ 2 } f()", "3"},
        {"function f() { return\n1 } f()", "undefined"},
        {"x = 1\n++x\nx", "2"},
        {"x = 1 y = 2", "SyntaxError: expected ; found an identifier"},
        {"if (1) { x = 1", "SyntaxError: expected } found end of input"},
        {"f = function g() { return 1; }; g()", "1"},
        {"f(); function f() { return 7; } f()", "7"},
    });
}

TEST(ESCompiler, ThrowAndTry)
{
    checkTable({
        {"throw 'x'", "throw x"},
        {"throw new Error('boom')", "Error: boom"},
        {"s = ''; try { s += 'a'; throw 1; s += 'b'; } catch (e) { s += 'c' + e; } s", "ac1"},
        {"s = ''; try { s += 'a'; } catch (e) { s += 'c'; } finally { s += 'f'; } s", "af"},
        {"s = ''; try { try { throw 2; } finally { s += 'f'; } } catch (e) { s += e; } s", "f2"},
        {"s = ''; try { try { throw 2; } catch (e) { throw e + 1; } finally { s += 'f'; } } catch (e) { s += e; } s",
         "f3"},
        {"function f() { try { return 'r'; } finally { s += 'f'; } } s = ''; f() + s", "rf"},
        {"s = ''; for (i = 0; i < 2; i++) { try { if (i == 0) continue; s += i; } finally { s += 'f'; } } s", "f1f"},
        {"s = ''; while (true) { try { break; } finally { s += 'f'; } } s", "f"},
        {"function f() { undefinedFunction(); } s = ''; try { f(); } catch (e) { s = e.name; } s", "TypeError"},
        {"try { x = 1; }", "SyntaxError: 'catch' or 'finally' clause expected after 'try'"},
        {"function g() { s += 'g'; return 1; } s = ''; try { throw g(); } catch (e) { s += e; } s", "g1"},
        {"o = {a: 1}; try { with (o) { throw 1; } } catch (e) { a = 5; } o.a + ',' + a", "1,5"},
        {"o = {a: 1}; x: with (o) { break x; } a = 7; o.a + ',' + a", "1,7"},
        {"s = ''; x: try { s += 't'; break x; } finally { s += 'f'; } s", "tf"},
    });
}

TEST(ESCompiler, UncaughtThrowTellsWhere)
{
    // The throw's own line, also where no semicolon ends it and the next token is lines below.
    const struct {
        const char *source;
        const char *sourceLine;
    } cases[] = {
        {"x = 1;\nthrow new Error('here');\n", "throw new Error('here');"},
        {"x = 1;\nthrow new Error('here')\n\n\ny = 2;\n", "throw new Error('here')"},
        {"x = 1;\nthrow new Error('here')", "throw new Error('here')"},
        {"x = 1;\nthrow new Error(\n'here');\n", "throw new Error("},
        {"x = 1;\nif (x) throw new Error('here')\nelse y = 2;\n", "if (x) throw new Error('here')"},
    };
    for (const auto &c : cases) {
        ESTestContext context;
        const ESEvalResult result = context.evaluate(QStringLiteral("w.js"), QString::fromUtf8(c.source));
        ASSERT_EQ(result.kind, ESEvalResult::Exception) << c.source;
        ESObject *error = result.value.object();
        EXPECT_EQ(context.toString(context.getProperty(error, esAtoms().lineNumber)), QStringLiteral("2")) << c.source;
        EXPECT_EQ(context.toString(context.getProperty(error, esAtoms().fileName)), QStringLiteral("w.js"));
        EXPECT_EQ(context.toString(context.getProperty(error, esAtoms().sourceLine)), QString::fromUtf8(c.sourceLine))
            << c.source;
    }
}

TEST(ESCompiler, FunctionsAndScopes)
{
    checkTable({
        {"function mk() { var c = 0; return function () { return ++c; }; } f = mk(); f(); f()", "2"},
        {"function f() { return arguments.length; } f(1, 2, 3)", "3"},
        {"function f() { return arguments[1]; } f(1, 'b')", "b"},
        {"function f() { return typeof arguments; } f()", "object"},
        {"function f(n) { return n <= 1 ? 1 : n * f(n - 1); } f(10)", "3628800"},
        {"function f() { y = 5; } f(); y", "5"},
        {"function f() { var y = 5; } f(); typeof y", "undefined"},
        {"function f(a) { a++; return a; } f(1)", "2"},
        {"function f() { var i = 0; i++; ++i; i--; return i; } f()", "1"},
        {"function o() { var v = 1; function i() { v++; return v; } i(); return v; } o()", "2"},
        {"function f(a) { with ({b: 2}) { return a + b; } } f(1)", "3"},
        {"function f() { return this; } f() == this", "true"},
        {"function f() { return 1 } f.length + f.prototype.constructor.length", "0"},
        {"function f(a, b) {} f.length", "2"},
    });
}

// A function literal and the Function constructor read their parameters the same way: each
// row is one list, run through both.
TEST(ESCompiler, ParameterLists)
{
    struct List {
        const char *parameters;
        const char *call;
        const char *literalResult;
        const char *constructorResult;
    };
    const List lists[] = {
        {"", "()", "7", "7"},
        {"a, a", "(1, 2)", "2", "2"},
        {"a, b, a", "(1, 2, 3)", "3", "3"},
        {"a,", "(1)", "SyntaxError: expected an identifier found )",
         "SyntaxError: expected an identifier found end of input"},
        {"a b", "(1)", "SyntaxError: expected ) found an identifier",
         "SyntaxError: expected end of input found an identifier"},
        {"1", "(1)", "SyntaxError: expected an identifier found a number",
         "SyntaxError: expected an identifier found a number"},
    };
    for (const List &l : lists) {
        const QString body = QStringLiteral("return arguments.length == 0 ? 7 : a;");
        const QString parameters = QString::fromUtf8(l.parameters);
        const QString literal = QStringLiteral("function f(%1) { %2 } f%3").arg(parameters, body, QString::fromUtf8(l.call));
        const QString constructed = QStringLiteral("Function('%1', '%2')%3").arg(parameters, body, QString::fromUtf8(l.call));
        ESTestContext context;
        EXPECT_EQ(run(context, literal).toStdString(), l.literalResult) << "source: " << qPrintable(literal);
        EXPECT_EQ(run(context, constructed).toStdString(), l.constructorResult) << "source: " << qPrintable(constructed);
    }
}

TEST(ESCompiler, NestingIsBounded)
{
    for (const char *open : {"(", "[", "{", "!", "-", "function f() {"}) {
        QString source;
        for (int i = 0; i < 100000; ++i)
            source += QString::fromLatin1(open);
        const std::string result = run(source.toLatin1().constData()).toStdString();
        EXPECT_EQ(result.rfind("SyntaxError", 0), 0u) << open << " " << result;
    }
    QString chain = QStringLiteral("1");
    for (int i = 0; i < 100000; ++i)
        chain += QStringLiteral("+1");
    EXPECT_EQ(run(chain.toLatin1().constData()), QStringLiteral("SyntaxError: program too deeply nested"));
    QString moderate = QStringLiteral("x = ");
    for (int i = 0; i < 200; ++i)
        moderate += QStringLiteral("(");
    moderate += QStringLiteral("1");
    for (int i = 0; i < 200; ++i)
        moderate += QStringLiteral(")");
    EXPECT_EQ(run(moderate.toLatin1().constData()), QStringLiteral("1"));
}

TEST(ESCompiler, LongArrayLiteralsAreBuiltInChunks)
{
    QString source = QStringLiteral("a = [");
    for (int i = 0; i < 5000; ++i)
        source += QString::number(i) + QLatin1Char(',');
    source += QStringLiteral("5000]; a.length + ',' + a[0] + ',' + a[300] + ',' + a[5000]");
    EXPECT_EQ(run(source.toLatin1().constData()), QStringLiteral("5001,0,300,5000"));
}

TEST(ESCompiler, FailedCompileRegistersNothingAndLeavesTheContextUsable)
{
    ESTestContext context;
    EXPECT_EQ(run(context, QStringLiteral("function f() { return 1; } f()")), QStringLiteral("1"));
    const int blocks = context.codeBlockCount();
    const int depth = context.stackIndex();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(run(context, QStringLiteral("function g() { return 2; } function h() {} )")),
                  QStringLiteral("SyntaxError: expected an expression, found )"));
    }
    EXPECT_EQ(context.codeBlockCount(), blocks);
    EXPECT_EQ(context.stackIndex(), depth);
    EXPECT_EQ(run(context, QStringLiteral("f() + 1")), QStringLiteral("2"));
}

TEST(ESCompiler, SyntaxErrorsCarryTheLine)
{
    ESTestContext context;
    const ESEvalResult result = context.evaluate(QStringLiteral("t.js"), QStringLiteral("x = 1;\ny = 2;\nz = );"));
    ASSERT_EQ(result.kind, ESEvalResult::Exception);
    EXPECT_EQ(context.toString(context.getProperty(result.value.object(), esAtoms().lineNumber)), QStringLiteral("3"));
}

TEST(ESCompiler, CompileFunction)
{
    ESTestContext context;
    ESCompiler compiler(&context);
    ESObject *function = compiler.compileFunction(QStringLiteral("a, b"), QStringLiteral("return a * b + arguments.length;"));
    ASSERT_NE(function, nullptr);
    ESValue arguments[2] = {ESValue::fromNumber(6), ESValue::fromNumber(7)};
    ESValue result;
    context.callWithArguments(function, context.globalObject(), 2, arguments, result);
    EXPECT_EQ(result.number, 44);
    EXPECT_EQ(context.toString(context.getProperty(function, esAtoms().length)), QStringLiteral("2"));
}
