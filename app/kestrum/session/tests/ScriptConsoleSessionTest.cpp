// The script console in a debug session on the simulator: Debug.evaluate reads the stopped
// debug demo as its debugger evaluates it, a structure as an object with one property per
// member, and the other Debug methods are not supported in the IDE.
#include "testing/IdeSession.h"

#include "core/ExpressionValue.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "script/gui/ScriptWindow.h"

#include <gtest/gtest.h>

namespace {

DbgDemoBuild &consoleDemo()
{
    static DbgDemoBuild build;
    return build;
}

class ConsoleInSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(consoleDemo().built()) << consoleDemo().output().toStdString();
        ide = std::make_unique<IdeSession>();
        ASSERT_TRUE(ide->open(consoleDemo().solution()));
        ASSERT_TRUE(ide->connect()) << ide->lastBoxes.join(u'\n').toStdString();
        KestrumWindow &w = ide->window();
        const QStringList boxes = ide->dismissingBoxes([&] { w.debugStartActiveClicked(); });
        ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        ASSERT_TRUE(IdeSession::waitFor([&] { return w.ideState() == KestWindow::Stopped; }, 30000));
        debugger = w.currentDebugger();
        ASSERT_NE(debugger, nullptr);
        scripts = w.findChild<ScriptWindow *>(QStringLiteral("$ide_script_console_window"));
        ASSERT_NE(scripts, nullptr);
    }
    void TearDown() override
    {
        if (ide && ide->window().ideState() != KestWindow::Idle)
            ide->window().debugStopClicked();
        ide.reset();
    }
    // What the console printed for the input.
    QString run(const QString &input)
    {
        const int before = scripts->console()->lineCount();
        scripts->submit(input);
        QStringList printed;
        for (int line = before - 1; line < scripts->console()->lineCount() - 1; ++line)
            printed << scripts->console()->lineText(line);
        return printed.join(u'|');
    }
    QString engineValue(const QString &expression)
    {
        ExpressionValue value;
        EvaluationContext context;
        context.frame = debugger->frame(0);
        debugger->evaluate(context, expression, value);
        return value.toString(10);
    }

    std::unique_ptr<IdeSession> ide;
    SymbolicDebuggerInterface *debugger = nullptr;
    ScriptWindow *scripts = nullptr;
};

} // namespace

TEST_F(ConsoleInSession, DebugEvaluateReadsTheStoppedProgram)
{
    EXPECT_EQ(run(QStringLiteral("Debug.evaluate('global_int')")),
              QStringLiteral(">Debug.evaluate('global_int')|") + engineValue(QStringLiteral("global_int")));
    EXPECT_EQ(run(QStringLiteral("typeof Debug.evaluate('global_int')")),
              QStringLiteral(">typeof Debug.evaluate('global_int')|number"));
    // One property per member, nested structures as objects; "length" counts the members and
    // is not listed.
    const QString members = run(QStringLiteral(
        "var r = Debug.evaluate('global_record'); var k = []; for (var n in r) k.push(n); k.join(',') + '/' + r.length"));
    const QString expectedX = engineValue(QStringLiteral("global_record.point.x"));
    EXPECT_TRUE(members.endsWith(QStringLiteral("/5"))) << members.toStdString();
    EXPECT_TRUE(members.contains(QStringLiteral("point"))) << members.toStdString();
    EXPECT_EQ(run(QStringLiteral("r.point.x")), QStringLiteral(">r.point.x|") + expectedX);
    // A name the program lacks is undefined, and the script goes on.
    EXPECT_EQ(run(QStringLiteral("typeof Debug.evaluate('no_such_name') + '!'")),
              QStringLiteral(">typeof Debug.evaluate('no_such_name') + '!'|undefined!"));
    EXPECT_EQ(run(QStringLiteral("Debug.go()")), QStringLiteral(">Debug.go()|Not supported|line 1"));
    EXPECT_EQ(ide->window().ideState(), KestWindow::Stopped);
}
