// The Debug object's table: 31 methods with their numbers, lengths and help texts, each call
// reaching the host's class with its number.
#include "script/engine/ESContext.h"
#include "script/host/DebugObjectHelp.h"
#include "script/host/ScriptRunner.h"

#include <gtest/gtest.h>

namespace {

class RecordingDebug : public ESClass {
public:
    RecordingDebug() : ESClass(QStringLiteral("debug")) {}
    void call(ESContext *, ESObject *function, ESObject *, int argumentCount, ESValue *arguments) override
    {
        calls.push_back({function->nativeMethodId, argumentCount});
        arguments[0] = ESValue::fromNumber(function->nativeMethodId);
    }
    std::vector<std::pair<int, int>> calls;
};

TEST(DebugObjectHelp, DefinesTheMethodsWithTheirNumbersLengthsAndHelp)
{
    RecordingDebug debug;
    ScriptRunner runner([&](ESContext &context) { installDebugObjectHelp(&context, &debug); });
    const struct {
        const char *name;
        int id;
        int length;
    } methods[] = {
        {"breakexpr", 0, 1},      {"breakline", 1, 2},       {"breaknow", 3, 0},        {"deletebreak", 4, 1},
        {"showbreak", 5, 1},      {"showexceptions", 6, 1},  {"enableexception", 7, 1}, {"stepinto", 8, 0},
        {"stepover", 9, 0},       {"go", 10, 0},             {"stepout", 11, 0},        {"evaluate", 12, 1},
        {"print", 14, 1},         {"printregisters", 15, 0}, {"printlocals", 16, 1},    {"printglobals", 17, 1},
        {"wait", 18, 1},          {"stopped", 19, 0},        {"quit", 20, 0},           {"where", 21, 0},
        {"locate", 22, 0},        {"locatepc", 23, 1},       {"locateregisters", 24, 0}, {"disassembly", 25, 0},
        {"source", 26, 0},        {"getfilename", 27, 0},    {"getlinenumber", 28, 0},  {"setprintradix", 29, 1},
        {"setprintarray", 30, 1}, {"setprintstring", 31, 1}, {"echo", 32, 1},
    };
    ASSERT_EQ(std::size(methods), 31u);
    for (const auto &method : methods) {
        SCOPED_TRACE(method.name);
        const QString name = QLatin1String(method.name);
        EXPECT_EQ(runner.evaluateToString(QStringLiteral("Debug.") + name + QStringLiteral("(1, 2)"), QString()),
                  QStringList{QString::number(method.id)});
        EXPECT_EQ(runner.evaluateToString(QStringLiteral("Debug.") + name + QStringLiteral(".length"), QString()),
                  QStringList{QString::number(method.length)});
    }
    // The arguments the call passed, padded up to the method's length.
    EXPECT_EQ(debug.calls.front(), std::make_pair(0, 2));
    debug.calls.clear();
    runner.runScript(QStringLiteral("Debug.print('x'); Debug.print('x', 'd'); Debug.go()"), QString());
    EXPECT_EQ(debug.calls, (std::vector<std::pair<int, int>>{{14, 1}, {14, 2}, {10, 0}}));

    const QStringList help = runner.evaluateToString(
        QStringLiteral("[Debug.breakexpr.help, Debug.getlinenumber.help, Debug.echo.help].join('|')"), QString());
    EXPECT_EQ(help, QStringList{QStringLiteral(
                        "<b>Debug.breakexpr(expression, count, hardware)</b> set a breakpoint on <i>expression</i>, "
                        "with optional ignore <i>count</i> and use <i>hardware</i> parameters. Return the, none zero, "
                        "allocated breakpoint number.|<b>Debug.getlineumber()</b> return located linenumber.|"
                        "<b>Debug.echo(s)</b> display string.")});
    // The table is all there is: no method numbered 2 or 13, nothing enumerable.
    EXPECT_EQ(runner.evaluateToString(QStringLiteral("var n = 0; for (var k in Debug) ++n; n"), QString()),
              QStringList{QStringLiteral("0")});
}

} // namespace
