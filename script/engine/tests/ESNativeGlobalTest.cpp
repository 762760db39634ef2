// The global functions (eval, parseInt, parseFloat, isNaN, isFinite, load) and the Error
// natives, as tables of scripts and the text of their results.
#include "script/engine/ESNativeGlobal.h"
#include "script/engine/tests/ESTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST_P(ESNativeCases, ResultText)
{
    ESTestContext context;
    EXPECT_EQ(scriptResult(context, GetParam().script), QString::fromUtf8(GetParam().expected));
}

const ESScriptCase globalCases[] = {
    {"eval('1+2')", "3"},
    {"eval(5)", "5"},
    {"eval(new String('2*3'))", "6"},
    {"typeof eval('throw')", "undefined"},
    {"typeof eval('null.x')", "undefined"},
    {"var g = 1; eval('g = g + 41'); g", "42"},
    {"eval('var fromEval = 7'); fromEval", "7"},
    {"function f() { var local = 5; return eval('local + 1'); } f()", "6"},
    {"function f(a) { eval('a = a * 2'); return a; } f(21)", "42"},
    {"function f() { return eval('this.k'); } var o = {k: 3, f: f}; o.f()", "3"},
    {"var shadow = 'global'; function f() { var shadow = 'local'; return eval('shadow'); } f()", "local"},
    {"var seen = 'global'; function f() { var seen = 'local'; return eval('eval(\"seen\")'); } f()", "local"},
    {"new eval('1')", "throws TypeError: new must be given a constructor object"},
    {"isNaN('abc')", "true"},
    {"isNaN('12')", "false"},
    {"isNaN()", "true"},
    {"isFinite('12')", "true"},
    {"isFinite(1/0)", "false"},
    {"isFinite(NaN)", "false"},
    {"NaN != NaN", "true"},
    {"Infinity", "Infinity"},
    {"typeof undefined", "undefined"},
    // parseInt as the language defines it: sign, 0x prefix, radix 2..36, longest digit prefix.
    {"parseInt('42px')", "42"},
    {"parseInt('  -17')", "-17"},
    {"parseInt('0x1F')", "31"},
    {"parseInt('0x1F', 16)", "31"},
    {"parseInt('0x1F', 10)", "0"},
    {"parseInt('ff', 16)", "255"},
    {"parseInt('z', 36)", "35"},
    {"parseInt('101', 2)", "5"},
    {"parseInt('12', 1)", "NaN"},
    {"parseInt('12', 37)", "NaN"},
    {"parseInt('08')", "8"},
    {"parseInt('')", "NaN"},
    {"parseInt('-')", "NaN"},
    {"parseInt(12.9)", "12"},
    {"parseInt('123456789012345678901234567890')", "1.2345678901234568e+29"},
    // parseFloat: the longest prefix that is a decimal literal.
    {"parseFloat('3.25abc')", "3.25"},
    {"parseFloat('  -.5')", "-0.5"},
    {"parseFloat('1e3x')", "1000"},
    {"parseFloat('1e')", "1"},
    {"parseFloat('5.')", "5"},
    {"parseFloat('.')", "NaN"},
    {"parseFloat('-Infinityx')", "-Infinity"},
    {"parseFloat('0x10')", "0"},
    {"parseFloat('abc')", "NaN"},
    {"parseFloat('1e400')", "Infinity"},
    {"parseFloat('1e-400')", "0"},
    // Errors.
    {"new RangeError('x').message", "x"},
    {"new RangeError('x').name", "RangeError"},
    {"new RangeError('x').hasOwnProperty('name')", "false"},
    {"new TypeError().message === ''", "true"},
    {"Error(7).message === 7", "true"},
    {"Object.prototype.toString.call(new SyntaxError('s'))", "[object Error]"},
    {"String(new Error('boom'))", "Error: boom"},
    {"String(new TypeError())", "TypeError"},
    {"new EvalError('e').toString()", "EvalError: e"},
    {"var e = new Error('m'); e.name = 'Mine'; e.toString()", "Mine: m"},
    {"delete EvalError.prototype.name", "false"},
    {"delete RangeError.prototype.name", "true"},
};

INSTANTIATE_TEST_SUITE_P(Global, ESNativeCases, ::testing::ValuesIn(globalCases));

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(ESNativeGlobal, LoadSearchesTheDirectoriesInOrder)
{
    QTemporaryDir first, second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    writeFile(second.filePath(QStringLiteral("lib.js")), "var loaded = 'second';\n");
    writeFile(second.filePath(QStringLiteral("both.js")), "var both = 'second';\n");
    writeFile(first.filePath(QStringLiteral("both.js")), "var both = 'first';\n");
    ESTestContext context;
    auto *global = static_cast<ESNativeGlobal *>(context.nativeClass(ESContext::GlobalClass));
    global->setLoadDirectory(first.path());
    global->setLoadDirectory(second.path());
    EXPECT_EQ(scriptResult(context, "load('lib.js') + ' ' + loaded"), QStringLiteral("true second"));
    EXPECT_EQ(scriptResult(context, "load('both.js') + ' ' + both"), QStringLiteral("true first"));
    EXPECT_EQ(scriptResult(context, "load('missing.js')"), QStringLiteral("false"));
    ESEvalResult result;
    ASSERT_TRUE(global->loadFromPath(&context, QStringLiteral("lib.js"), result));
    EXPECT_EQ(result.kind, ESEvalResult::Normal);
    EXPECT_EQ(context.fileName(), second.filePath(QStringLiteral("lib.js")));
}

TEST(ESNativeGlobal, AnErrorInALoadedFileReachesTheCallerWithItsPosition)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bad.js"));
    writeFile(path, "var ok = 1;\nundefinedFunction();\n");
    ESTestContext context;
    static_cast<ESNativeGlobal *>(context.nativeClass(ESContext::GlobalClass))->setLoadDirectory(dir.path());
    const ESEvalResult result = context.evaluate(QStringLiteral("main.js"), QStringLiteral("var a = 1;\nload('bad.js');\n"));
    ASSERT_EQ(result.kind, ESEvalResult::Exception);
    ESObject *error = result.value.objectOrNull();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(context.toString(context.getProperty(error, esAtoms().fileName)), path);
    EXPECT_EQ(context.toString(context.getProperty(error, esAtoms().lineNumber)), QStringLiteral("2"));
    EXPECT_EQ(scriptResult(context, "load('bad.js') ? 'no' : 'no'").left(7), QStringLiteral("throws "));
}

TEST(ESNativeGlobal, TheCallersErrorsStillNameItsFileAfterEvalAndLoad)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("fine.js")), "var fine = 1;\n");
    ESTestContext context;
    static_cast<ESNativeGlobal *>(context.nativeClass(ESContext::GlobalClass))->setLoadDirectory(dir.path());
    const ESEvalResult result = context.evaluate(
        QStringLiteral("main.js"), QStringLiteral("load('fine.js');\neval('1');\nnull.x;\n"));
    ASSERT_EQ(result.kind, ESEvalResult::Exception);
    ESObject *error = result.value.objectOrNull();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(context.toString(context.getProperty(error, esAtoms().fileName)), QStringLiteral("main.js"));
    EXPECT_EQ(context.toString(context.getProperty(error, esAtoms().sourceLine)), QStringLiteral("null.x;"));
}

TEST(ESNativeGlobal, ScriptFilesAreReadAsUtf8WithLatin1ForInvalidBytes)
{
    struct Case {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("caf\xc3\xa9"), QStringLiteral("caf\u00e9")},
        {QByteArray("\xef\xbb\xbf" "abc"), QStringLiteral("abc")},
        {QByteArray("\xff\xfe" "a\0b\0", 6), QStringLiteral("ab")},
        {QByteArray("caf\xe9"), QStringLiteral("caf\u00e9")},
        {QByteArray(""), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeScriptText(c.bytes), c.text) << c.bytes.toHex().constData();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("u.js")), "\xef\xbb\xbfvar word = 'gr\xc3\xbc\xc3\x9f';\n");
    ESTestContext context;
    static_cast<ESNativeGlobal *>(context.nativeClass(ESContext::GlobalClass))->setLoadDirectory(dir.path());
    EXPECT_EQ(scriptResult(context, "load('u.js'); word.length"), QStringLiteral("4"));
}

} // namespace
