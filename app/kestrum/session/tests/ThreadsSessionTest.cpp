// The threads window on the simulator: the threads demo's project names a threads script that
// reads the program's task records through Debug.evaluate; the window lists them, and choosing
// one rebuilds the call stack from its saved program counter and stack pointer.
#include "testing/IdeSession.h"

#include "core/ExpressionValue.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/CallsWindow.h"
#include "debugger/gui/ThreadsWindow.h"
#include "kit/KestListView.h"

#include <gtest/gtest.h>

namespace {

DbgDemoBuild &threadsDemo()
{
    static DbgDemoBuild build(QStringLiteral("threadsdemo"), QStringLiteral("threadsdemo.kxp"), QStringLiteral("ThreadsDemo.kxx"));
    return build;
}

int threadsDemoLine(const char *mark)
{
    QFile source(QFileInfo(threadsDemo().solution()).absolutePath() + QStringLiteral("/main.c"));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (int line = 1; !source.atEnd(); ++line)
        if (source.readLine().contains(mark))
            return line;
    return 0;
}

} // namespace

TEST(ThreadsSession, TheTaskRecordsAreListedAndATaskShowsItsCallStack)
{
    ASSERT_TRUE(threadsDemo().built()) << threadsDemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(threadsDemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &w = ide.window();
    QStringList boxes = ide.dismissingBoxes([&] { w.debugStartActiveClicked(); });
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_TRUE(IdeSession::waitFor([&] { return w.ideState() == KestWindow::Stopped; }, 30000));
    SymbolicDebuggerInterface *debugger = w.currentDebugger();
    ASSERT_NE(debugger, nullptr);
    FilePath source;
    for (const QString &name : debugger->sourceFileNames(QString()))
        if (name.endsWith(QLatin1String("main.c")))
            source = FilePath(name);
    DebuggerBreakpoint *made = debugger->createSourceBreakpoint(QString(), source, threadsDemoLine("threads: tasks made"), 0,
                                                                true, false, QString(), QString());
    ASSERT_NE(made, nullptr);
    boxes = ide.dismissingBoxes([&] {
        w.debugController().continueRun();
        IdeSession::waitFor([&] { return w.ideState() == KestWindow::Stopped; }, 30000);
    });
    ASSERT_EQ(w.ideState(), KestWindow::Stopped);
    debugger->deleteBreakpoint(made);

    auto *threads = w.findChild<ThreadsWindow *>(QStringLiteral("$ide_threads_window"));
    ASSERT_NE(threads, nullptr);
    EXPECT_TRUE(threads->scriptPath().endsWith(QLatin1String("/threads.js"))) << threads->scriptPath().toStdString();
    boxes = ide.dismissingBoxes([&] { threads->refresh(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(threads->columnsText(), QStringLiteral("Id | Priority | State"));
    EXPECT_EQ(threads->rowsText(), QStringLiteral("10 | 3 | runnable; 11 | 1 | wait; 12 | 2 | executing"));
    EXPECT_TRUE(threads->reloadAction()->isEnabled());

    // The second task waits in poll_uart: its call stack starts there.
    auto *calls = w.findChild<CallsWindow *>(QStringLiteral("$ide_calls_window"));
    ASSERT_NE(calls, nullptr);
    threads->listView()->setCurrentItem(threads->listView()->topLevelItem(1));
    boxes = ide.dismissingBoxes([&] { threads->switchToThread(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(threads->selectedThread(), threads->listView()->topLevelItem(1));
    calls->refresh();
    const QString frames = calls->rowsText();
    EXPECT_TRUE(frames.startsWith(QStringLiteral("_poll_uart("))) << frames.toStdString();
    // The debugger's thread questions are the script's answers for the chosen task.
    ExpressionValue record;
    EvaluationContext innermost;
    innermost.frame = debugger->frame(0);
    ASSERT_TRUE(debugger->evaluate(innermost, QStringLiteral("&tasks[1]"), record));
    EXPECT_EQ(debugger->threadLocalStorage(), unsigned(record.toUInt64()));
    ExpressionValue pc;
    ASSERT_TRUE(debugger->evaluate(innermost, QStringLiteral("tasks[1].saved_pc"), pc));
    EXPECT_EQ(debugger->threadsScriptName(unsigned(pc.toUInt64())), QStringLiteral("task 11"));
    EXPECT_EQ(debugger->threadsScriptName(0x1), QString());
    // The next refresh forgets the chosen task.
    threads->refresh();
    EXPECT_EQ(threads->selectedThread(), nullptr);
    w.debugStopClicked();
}
