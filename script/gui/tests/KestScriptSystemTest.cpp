// IDE script runs on the main window: the error box and its "Go To", the commands' states, the
// stop command on a runaway loop, nesting, the window's script objects (Kest, Debug, Build and
// the others) and the console.
#include "core/ApplicationPaths.h"
#include "core/HException.h"
#include "core/PunctuationProvider.h"
#include "ide/commands/KestAction.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "ide/shell/tests/ShellTestSupport.h"
#include "script/engine/ESContext.h"
#include "script/engine/ESNativeGlobal.h"
#include "script/gui/DebugScriptObjectClass.h"
#include "script/gui/JavaScriptConsole.h"
#include "script/gui/KestScriptSystem.h"
#include "script/gui/ScriptWindow.h"
#include "script/host/BuiltinScript.h"

#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct ScriptSystemFixture : MainWindowTest<TestKestWindow> {
    QTemporaryDir dir;
    KestScriptSystem *scripts = nullptr;

    TestKestWindow &window()
    {
        if (!window_) {
            TestKestWindow &w = make();
            window_ = &w;
            scripts = new KestScriptSystem(&w, [&w](ESContext *context) { w.installScriptClasses(context); });
            w.setScriptSystem(scripts);
            w.setDebugScriptClass(std::make_unique<DebugScriptObjectClass>([] { return nullptr; }));
            w.setDisplayEnabled(true);
            w.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        }
        return *window_;
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    static bool commandEnabled(const char *name)
    {
        KestAction *command = GUIBuilder::findCommand(QString::fromLatin1(name));
        return command && command->isEnabled();
    }
    TestKestWindow *window_ = nullptr;
};

TEST_F(ScriptSystemFixture, AnErrorAtALineOfAFileOffersGoToThatLine)
{
    sharedPunctuationProvider().setTypographic(1);
    TestKestWindow &w = window();
    const QString path = file(QStringLiteral("bad.js"), "var x = 1;\nthrow new Error('bad');\nx;\n");
    BoxAnswerer boxes({QStringLiteral("Go To")});
    w.runFile(FilePath(path));
    EXPECT_EQ(boxes.answered, 1);
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Script runtime error ") + QChar(0x2014) + QStringLiteral(" bad")))
        << boxes.seen.toStdString();
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("At line 2 of ") + path)) << boxes.seen.toStdString();
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Source line in error: throw new Error('bad');")))
        << boxes.seen.toStdString();
    QTest::qWait(50);
    auto *editor = qobject_cast<CodeEdit *>(QApplication::focusWidget());
    if (!editor)
        for (CodeEdit *open : w.findChildren<CodeEdit *>())
            if (open->fileName().path() == path)
                editor = open;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->fileName().path(), path);
    EXPECT_EQ(editor->caret().line, 1); // 0-based
    sharedPunctuationProvider().setTypographic(0);
}

TEST_F(ScriptSystemFixture, OtherFailuresAndResults)
{
    window();
    {
        BoxAnswerer boxes({QStringLiteral("OK")});
        EXPECT_FALSE(scripts->evaluate(QStringLiteral("throw 42"), false, QString()));
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("|Script runtime error|"))) << boxes.seen.toStdString();
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Uncaught exception: 42"))) << boxes.seen.toStdString();
        EXPECT_FALSE(boxes.seen.contains(QStringLiteral("Go To")));
    }
    EXPECT_EQ(scripts->evaluateToString(QStringLiteral("var o = {a: 1, b: 'x'}; o"), false, QString()),
              (QStringList{QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("b"), QStringLiteral("x")}));
    EXPECT_EQ(scripts->evaluateToString(QStringLiteral("5"), false, QString()), QStringList{QStringLiteral("5")});
    EXPECT_TRUE(scripts->evaluateToString(QStringLiteral("undefined"), false, QString()).isEmpty());
    // The engine's stack running out ends that script only, and tells where.
    {
        BoxAnswerer boxes({QStringLiteral("OK")});
        EXPECT_FALSE(scripts->evaluate(QStringLiteral("function r(n) {\n  return r(n + 1) + 1;\n}\nr(0);\n"), true,
                                       QStringLiteral("/p/deep.js")));
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Script Fatal Error"))) << boxes.seen.toStdString();
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("At line 2 of /p/deep.js"))) << boxes.seen.toStdString();
    }
    EXPECT_EQ(scripts->evaluateToString(QStringLiteral("2 + 2"), false, QString()), QStringList{QStringLiteral("4")});
}

TEST_F(ScriptSystemFixture, TheStopCommandEndsARunawayLoopWhileTheWindowAnswers)
{
    window();
    // As the window binds the command to the slot by name.
    ASSERT_TRUE(QObject::connect(GUIBuilder::findCommand(QStringLiteral("JavaScriptStopScript")), SIGNAL(activated()),
                                 scripts, SLOT(requestStop())));
    EXPECT_TRUE(scripts->inherits("KestScriptSystem"));
    EXPECT_TRUE(commandEnabled("ScriptRun"));
    EXPECT_FALSE(commandEnabled("JavaScriptStopScript"));
    int ticks = 0;
    bool stopEnabledWhileRunning = false;
    bool runDisabledWhileRunning = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        stopEnabledWhileRunning = commandEnabled("JavaScriptStopScript");
        runDisabledWhileRunning = !commandEnabled("ScriptRun");
        if (ticks == 5)
            GUIBuilder::findCommand(QStringLiteral("JavaScriptStopScript"))->activate();
        if (ticks == 500)
            scripts->requestStop(); // so a broken binding fails rather than hangs
    });
    ticker.start(10);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(scripts->evaluate(QStringLiteral("var n = 0; while (true) { ++n; }"), true, QString()));
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_GE(ticks, 5);
    EXPECT_LT(ticks, 500);
    EXPECT_TRUE(stopEnabledWhileRunning);
    EXPECT_TRUE(runDisabledWhileRunning);
    EXPECT_TRUE(commandEnabled("ScriptRun"));
    EXPECT_FALSE(commandEnabled("JavaScriptStopScript"));
}

TEST_F(ScriptSystemFixture, NestedScriptsStopAtTheFifthLevelAndSetErrorEndsEveryLevel)
{
    TestKestWindow &w = window();
    BuiltinScript *wscript = w.furniture().scriptClasses.builtinScriptClass.get();
    ASSERT_NE(wscript, nullptr);
    int deepest = 0;
    wscript->setEchoSink([&](const QString &text) {
        deepest = std::max(deepest, text.toInt());
        scripts->evaluate(QStringLiteral("WScript.Echo(%1)").arg(text.toInt() + 1), true, QString());
    });
    try {
        scripts->evaluate(QStringLiteral("WScript.Echo(1)"), true, QString());
        ADD_FAILURE() << "no recursion limit";
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "script recursion limit reached");
    }
    EXPECT_EQ(deepest, 4);
    EXPECT_FALSE(scripts->isRunning());
    EXPECT_TRUE(commandEnabled("ScriptRun"));
    EXPECT_FALSE(commandEnabled("JavaScriptStopScript"));

    // SetError two levels down ends both, and the run started from the editor reports it.
    wscript->setEchoSink([&](const QString &) {
        scripts->evaluate(QStringLiteral("Kest.SetError('x' + '\u00e9'); WScript.Echo('never')"), true, QString());
    });
    const QString path = file(QStringLiteral("nested.js"), "WScript.Echo('go');\n");
    BoxAnswerer boxes({QStringLiteral("OK")});
    w.runFile(FilePath(path));
    EXPECT_EQ(boxes.answered, 1);
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("|x\u00e9|"))) << boxes.seen.toStdString();
    EXPECT_FALSE(scripts->isRunning());
    EXPECT_EQ(scripts->context(), nullptr);
}

TEST_F(ScriptSystemFixture, TheHostObjectsAreGlobalAndNotListed)
{
    window();
    EXPECT_EQ(scripts->evaluateToString(
                  QStringLiteral("var t = []; var names = ['Kest', 'WScript', 'Script', 'Debug', 'TzSys', 'BinaryFile', "
                                 "'Build'];"
                                 "for (var i = 0; i < names.length; ++i) t.push(typeof this[names[i]]);"
                                 "var listed = ''; for (var k in this) for (var j = 0; j < names.length; ++j) if (k == names[j]) listed += k;"
                                 "t.join(',') + '/' + listed"),
                  false, QString()),
              QStringList{QStringLiteral("object,object,object,object,object,object,object/")});
    EXPECT_EQ(scripts->evaluateToString(QStringLiteral("WScript === Script"), false, QString()),
              QStringList{QStringLiteral("true")});
    // In the IDE only evaluate works; without a stopped program it is undefined.
    EXPECT_EQ(scripts->evaluateToString(QStringLiteral("typeof Debug.evaluate('global_int')"), false, QString()),
              QStringList{QStringLiteral("undefined")});
    BoxAnswerer boxes({QStringLiteral("OK")});
    EXPECT_FALSE(scripts->evaluate(QStringLiteral("Debug.go()"), false, QString()));
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Not supported"))) << boxes.seen.toStdString();
}

TEST_F(ScriptSystemFixture, LoadLooksInTheInstallationsBinThenItsRoot)
{
    window();
    QStringList directories;
    TestKestWindow &w = *window_;
    w.furniture().scriptClasses.builtinScriptClass->setEchoSink([&](const QString &) {
        directories = static_cast<ESNativeGlobal *>(scripts->context()->nativeClass(ESContext::GlobalClass))->loadDirectories();
    });
    EXPECT_TRUE(scripts->evaluate(QStringLiteral("WScript.Echo('')"), false, QString()));
    EXPECT_EQ(directories, (QStringList{installationDirectory() + QStringLiteral("/bin"), installationDirectory()}));
}

TEST_F(ScriptSystemFixture, DelayWaitsInSlicesThatTheStopCommandEnds)
{
    window();
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(scripts->evaluateToString(QStringLiteral("Kest.Delay(100)"), true, QString()),
              QStringList{QStringLiteral("100")});
    EXPECT_GE(elapsed.elapsed(), 100);
    EXPECT_LT(elapsed.elapsed(), 2000);
    elapsed.restart();
    EXPECT_EQ(scripts->evaluateToString(QStringLiteral("Kest.Delay(0); Kest.Delay(-5)"), true, QString()),
              QStringList{QStringLiteral("-5")});
    EXPECT_LT(elapsed.elapsed(), 50);
    // A long delay answers events and ends on the stop request.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (++ticks == 3)
            scripts->requestStop();
    });
    ticker.start(10);
    elapsed.restart();
    EXPECT_TRUE(scripts->evaluate(QStringLiteral("Kest.Delay(60000)"), true, QString()));
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_GE(ticks, 3);
}

struct ConsoleFixture : ScriptSystemFixture {
    ScriptWindow *console()
    {
        TestKestWindow &w = window();
        auto *scriptWindow = new ScriptWindow(QStringLiteral("&Script Console"), QPixmap(), QStringLiteral("ScriptWindow"),
                                              &w, QStringLiteral("$ide_script_console_window"), nullptr,
                                              [&w](ESContext *context) { w.installScriptClasses(context); });
        JavaScriptConsole *widget = scriptWindow->console();
        w.furniture().scriptClasses.builtinScriptClass->setEchoSink([widget](const QString &text) { widget->appendText(text); });
        return scriptWindow;
    }
    static void type(JavaScriptConsole *console, const QString &text)
    {
        console->setFocus();
        QTest::keyClicks(console, text);
        QTest::keyClick(console, Qt::Key_Return);
    }
};

TEST_F(ConsoleFixture, InputsShareAnInterpreterAndPrintTheirResultsAndErrors)
{
    ScriptWindow *scriptWindow = console();
    JavaScriptConsole *c = scriptWindow->console();
    EXPECT_EQ(scriptWindow->defaultDockSite(QStringLiteral("Standard")), QStringLiteral("DockBottom"));
    type(c, QStringLiteral("var a = 1"));
    type(c, QStringLiteral("a + 1"));
    type(c, QStringLiteral("undefined"));
    type(c, QStringLiteral("throw new Error('oops')"));
    type(c, QStringLiteral("a.b.c"));
    type(c, QStringLiteral("throw 7"));
    type(c, QStringLiteral("Kest.SetError('failed here')"));
    type(c, QStringLiteral("WScript.Echo('a'); WScript.Echo('b'); WScript.Echo('\\n'); WScript.Echo()"));
    type(c, QStringLiteral("(function r() { return r() + 1; })()"));
    type(c, QStringLiteral("a"));
    EXPECT_EQ(scriptWindow->transcript(),
              QStringLiteral(">var a = 1 | >a + 1 | 2 | >undefined | >throw new Error('oops') | oops | line 1 | "
                             ">a.b.c | can't convert undefined to an object | line 1 | >throw 7 | Uncaught exception: 7 | >Kest.SetError('failed here') | failed here | "
                             ">WScript.Echo('a'); WScript.Echo('b'); WScript.Echo('\\n'); WScript.Echo() | ab | "
                             "undefined | >(function r() { return r() + 1; })() | virtual machine stack too small | >a | "
                             "1 | >"))
        << scriptWindow->transcript().toStdString();
    // A target connection starts the next input on a fresh interpreter.
    c->deleteContext();
    EXPECT_EQ(c->context(), nullptr);
    type(c, QStringLiteral("typeof a"));
    EXPECT_TRUE(scriptWindow->transcript().endsWith(QStringLiteral(">typeof a | undefined | >")))
        << scriptWindow->transcript().toStdString();
}

TEST_F(ConsoleFixture, StopEndsALongInputAndTheConsoleGoesOn)
{
    ScriptWindow *scriptWindow = console();
    JavaScriptConsole *c = scriptWindow->console();
    bool evaluating = false;
    QTimer::singleShot(50, c, [&] {
        evaluating = c->isEvaluating();
        c->stop();
    });
    type(c, QStringLiteral("var n = 0; while (true) ++n; n"));
    EXPECT_TRUE(evaluating);
    EXPECT_FALSE(c->isEvaluating());
    type(c, QStringLiteral("n > 0"));
    EXPECT_TRUE(scriptWindow->transcript().endsWith(QStringLiteral(">n > 0 | true | >")))
        << scriptWindow->transcript().toStdString();
}

} // namespace

namespace {

// The texts of the context menu the console shows now.
QStringList menuTexts(JavaScriptConsole *console)
{
    QStringList texts;
    QTimer::singleShot(50, [&texts] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions())
                texts << (action->isSeparator() ? QStringLiteral("-") : action->text().remove(u'&'));
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), console->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(console, &event);
    return texts;
}

} // namespace

TEST_F(ConsoleFixture, TheMenuOffersStopWhileAnInputRunsAndTheHistoryOtherwise)
{
    ScriptWindow *scriptWindow = console();
    JavaScriptConsole *c = scriptWindow->console();
    scriptWindow->show();
    EXPECT_FALSE(menuTexts(c).contains(QStringLiteral("History")));
    type(c, QStringLiteral("1 + 1"));
    EXPECT_TRUE(menuTexts(c).contains(QStringLiteral("History"))) << menuTexts(c).join(u',').toStdString();
    QStringList whileRunning;
    QTimer::singleShot(30, c, [&] {
        whileRunning = menuTexts(c);
        c->stop();
    });
    type(c, QStringLiteral("while (true) {}"));
    EXPECT_TRUE(whileRunning.contains(QStringLiteral("Stop"))) << whileRunning.join(u',').toStdString();
    EXPECT_FALSE(whileRunning.contains(QStringLiteral("History")));
    EXPECT_FALSE(c->isEvaluating());
}
