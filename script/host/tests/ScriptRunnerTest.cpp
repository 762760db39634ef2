// The run of one script as every host does it: results, failure texts, the stop request and
// the nesting limit.
#include "core/HException.h"
#include "script/engine/ESContext.h"
#include "script/host/BuiltinScript.h"
#include "script/host/ScriptRunner.h"

#include <gtest/gtest.h>

namespace {

class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest()
        : runner([this](ESContext &context) { wscript.installWScriptObject(&context); },
                 [this](const ScriptFailure &failure) { failures.push_back(failure); })
    {
    }

    BuiltinScript wscript;
    ScriptRunner runner;
    std::vector<ScriptFailure> failures;
};

TEST_F(ScriptRunnerTest, ResultsAreTextsOrAnObjectsPairs)
{
    EXPECT_EQ(runner.evaluateToString(QStringLiteral("var o = {}; o.a = 1; o.b = 'x'; o"), QString()),
              (QStringList{QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("b"), QStringLiteral("x")}));
    EXPECT_EQ(runner.evaluateToString(QStringLiteral("5"), QString()), QStringList{QStringLiteral("5")});
    EXPECT_TRUE(runner.evaluateToString(QStringLiteral("undefined"), QString()).isEmpty());
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(runner.context(), nullptr);
}

TEST_F(ScriptRunnerTest, AnErrorTellsWhereItWasThrown)
{
    EXPECT_FALSE(runner.runScript(QStringLiteral("var x = 1;\nthrow new Error('bad');\n"), QStringLiteral("/p/s.js")));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].text, QStringLiteral("Script runtime error - bad"));
    EXPECT_EQ(failures[0].message, QStringLiteral("bad"));
    EXPECT_EQ(failures[0].line, 2);
    EXPECT_TRUE(failures[0].detail.startsWith(QStringLiteral("At line 2 of /p/s.js"))) << failures[0].detail.toStdString();
}

TEST_F(ScriptRunnerTest, OtherThrownValuesAreUncaughtExceptions)
{
    EXPECT_FALSE(runner.runScript(QStringLiteral("throw 42"), QString()));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].text, QStringLiteral("Script runtime error"));
    EXPECT_EQ(failures[0].detail, QStringLiteral("Uncaught exception: 42"));
}

// The stack running out ends this script only, with the place where it ran out; the next
// script runs as usual.
TEST_F(ScriptRunnerTest, TheStackRunningOutEndsOnlyTheScriptAndTellsWhere)
{
    EXPECT_FALSE(runner.runScript(QStringLiteral("function r(n) {\n  return r(n + 1) + 1;\n}\nr(0);\n"),
                                  QStringLiteral("/p/deep.js")));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].text, QStringLiteral("Script Fatal Error"));
    EXPECT_EQ(failures[0].message, QStringLiteral("virtual machine stack too small"));
    EXPECT_EQ(failures[0].line, 2);
    EXPECT_EQ(failures[0].fileName, QStringLiteral("/p/deep.js"));
    EXPECT_EQ(failures[0].detail, QStringLiteral("virtual machine stack too small\n\nAt line 2 of /p/deep.js\n\n"
                                                 "Source line in error:   return r(n + 1) + 1;"));
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(runner.evaluateToString(QStringLiteral("2 + 2"), QString()), QStringList{QStringLiteral("4")});
}

TEST_F(ScriptRunnerTest, AStopRequestEndsTheRunNormally)
{
    wscript.setEchoSink([this](const QString &) { runner.requestStop(); });
    EXPECT_TRUE(runner.runScript(QStringLiteral("WScript.Echo('stop'); while (true) {}"), QString()));
    EXPECT_TRUE(failures.empty());
    // The next outermost script starts without the request.
    EXPECT_EQ(runner.evaluateToString(QStringLiteral("1 + 1"), QString()), QStringList{QStringLiteral("2")});
}

TEST_F(ScriptRunnerTest, AStopRequestActsBeforeTheNextStatement)
{
    // The runner's interpreter asks its poll only now and then: a request made between two
    // polls must still end the script at once, in a function as at the top level.
    QStringList echoes;
    wscript.setEchoSink([&](const QString &text) {
        echoes << text;
        if (text == QLatin1String("stop"))
            runner.requestStop();
    });
    for (const char *source : {"WScript.Echo('stop'); WScript.Echo('after'); while (true) {}",
                               "function f() { WScript.Echo('stop'); WScript.Echo('in f'); } f(); WScript.Echo('after');"}) {
        echoes.clear();
        EXPECT_TRUE(runner.runScript(QString::fromLatin1(source), QString(), nullptr, true)) << source;
        EXPECT_EQ(echoes, QStringList{QStringLiteral("stop")}) << source;
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(ScriptRunnerTest, NestedScriptsShareTheInterpreterUpToFourDeep)
{
    int deepest = 0;
    wscript.setEchoSink([&](const QString &text) {
        deepest = std::max(deepest, text.toInt());
        runner.runScript(QStringLiteral("WScript.Echo(%1)").arg(text.toInt() + 1), QString());
    });
    try {
        runner.runScript(QStringLiteral("var shared = 1; WScript.Echo(1)"), QString());
        FAIL() << "no recursion limit";
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "script recursion limit reached");
    }
    EXPECT_EQ(deepest, 4);
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(runner.context(), nullptr);
    // A nested script sees the outer one's variables.
    wscript.setEchoSink([&](const QString &) {
        EXPECT_EQ(runner.evaluateToString(QStringLiteral("shared"), QString()), QStringList{QStringLiteral("7")});
    });
    EXPECT_TRUE(runner.runScript(QStringLiteral("var shared = 7; WScript.Echo('')"), QString()));
}

} // namespace
