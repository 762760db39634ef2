// variablesgallery: the MSP430 main window debugging the debug demo on the simulator, stopped
// in leaf() one line after global_int changed, for watch-window.png (a structure open, the
// changed value in red, an error row and the entry row), locals-callstack.png (the locals of
// leaf() beside the call stack with parameters and frame sizes), quick-watch.png and
// immediate-window.png (a structure and an array printed under the ">" prompt). The shots go
// to $TARVEX_SCREENSHOT_DIR.
#include "testing/IdeSession.h"

#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/CallsWindow.h"
#include "debugger/gui/DebugImmediateWindow.h"
#include "debugger/gui/LocalsWindow.h"
#include "debugger/gui/QuickWatchDialog.h"
#include "debugger/gui/WatchWindow.h"
#include "ide/help/gui/ConsoleWidget.h"

#include <QPainter>

#include <cstdio>

namespace {

void setSetting(IdeSession &ide, const char *key, const QString &value)
{
    if (PropertyValue *setting = ide.settings().findSetting(QLatin1String(key)))
        setting->setValue(value);
}

bool save(const QPixmap &pixmap, const char *name)
{
    const QString dir = qEnvironmentVariable("TARVEX_SCREENSHOT_DIR", QStringLiteral("."));
    QDir().mkpath(dir);
    const bool saved = pixmap.save(dir + u'/' + QLatin1String(name) + QStringLiteral(".png"));
    if (!saved)
        std::fprintf(stderr, "variablesgallery: cannot save %s\n", name);
    return saved;
}

// Shows the dock window at a size of its own and lets it paint.
QPixmap grabWindow(KestrumWindow &window, QWidget *dock, const QSize &size)
{
    window.showWindow(dock, true);
    dock->resize(size);
    IdeSession::waitFor([] { return false; }, 300);
    return dock->grab();
}

int fail(const char *what)
{
    std::fprintf(stderr, "variablesgallery: %s\n", what);
    return 1;
}

} // namespace

int main()
{
    ideSessionApplication();
    DbgDemoBuild demo;
    if (!demo.built())
        return fail(qPrintable(demo.output()));
    IdeSession ide;
    setSetting(ide, "Environment/Debugger/Default Variable Display Mode", QStringLiteral("Decimal"));
    for (const char *key : {"Environment/Call Stack/Show Parameter Names", "Environment/Call Stack/Show Parameter Values",
                            "Environment/Call Stack/Show Stack Usage", "Environment/Call Stack/Show Stack Usage In Bytes",
                            "Environment/Call Stack/Show Cumulative Stack Usage",
                            "Environment/Call Stack/Show Cumulative Stack Usage In Bytes",
                            "Environment/Call Stack/Most Recent At Top", "Environment/Call Stack/Show Call Location",
                            "Environment/Variable Window/Show Type Column"})
        setSetting(ide, key, QStringLiteral("true"));
    KestrumWindow &window = ide.window();
    window.resize(1280, 800);
    if (!ide.open(demo.solution()) || !ide.connect())
        return fail("the solution did not open or the simulator did not connect");
    ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    auto stopped = [&] { return IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000); };
    if (!stopped())
        return fail("the session did not stop at main");
    SymbolicDebuggerInterface *debugger = window.currentDebugger();
    FilePath source;
    for (const QString &name : debugger->sourceFileNames(QString()))
        if (name.endsWith(QLatin1String("main.c")))
            source = FilePath(name);
    int leafLine = 0;
    QFile text(QFileInfo(demo.solution()).absolutePath() + QStringLiteral("/main.c"));
    if (text.open(QIODevice::ReadOnly | QIODevice::Text))
        for (int line = 1; !text.atEnd(); ++line)
            if (text.readLine().contains("leaf: first line"))
                leafLine = line;
    DebuggerBreakpoint *inLeaf =
        debugger->createSourceBreakpoint(QString(), source, leafLine, 0, true, false, QString(), QString());
    window.debugController().continueRun();
    if (!inLeaf || !stopped())
        return fail("the session did not stop in leaf");
    debugger->deleteBreakpoint(inLeaf);

    QList<WatchWindow *> watches = window.findChildren<WatchWindow *>(QStringLiteral("$ide_watch_window"));
    std::sort(watches.begin(), watches.end(), [](WatchWindow *a, WatchWindow *b) { return a->commandId() < b->commandId(); });
    WatchWindow *watch = watches.first();
    for (const char *expression : {"global_int", "global_record", "sum", "global_missing"})
        watch->addWatch(source, leafLine, QLatin1String(expression));
    // Two lines on global_int holds a + b: the stop refreshes the shown window and its row turns red.
    window.showWindow(watch, true);
    for (int step = 0; step < 2; ++step) {
        window.debugController().stepOver();
        if (!stopped())
            return fail("a step did not stop");
    }
    for (VariableViewItem *row : watch->variableView()->topRows())
        if (row->text(0) == QLatin1String("global_record")) {
            row->setExpanded(true);
            for (int i = 0; i < row->childCount(); ++i)
                row->child(i)->setExpanded(true);
        }
    save(grabWindow(window, watch, QSize(1040, 320)), "watch-window");

    auto *locals = window.findChild<LocalsWindow *>(QStringLiteral("$ide_locals_window"));
    auto *calls = window.findChild<CallsWindow *>(QStringLiteral("$ide_calls_window"));
    if (!locals || !calls)
        return fail("no locals or call stack window");
    window.showWindow(locals, false);
    locals->refresh();
    const QPixmap localsShot = grabWindow(window, locals, QSize(560, 240));
    window.showWindow(calls, false);
    calls->refresh();
    const QPixmap callsShot = grabWindow(window, calls, QSize(600, 240));
    QPixmap both(localsShot.width() + 6 + callsShot.width(), std::max(localsShot.height(), callsShot.height()));
    both.fill(window.palette().color(QPalette::Window));
    {
        QPainter painter(&both);
        painter.drawPixmap(0, 0, localsShot);
        painter.drawPixmap(localsShot.width() + 6, 0, callsShot);
    }
    save(both, "locals-callstack");

    {
        QuickWatchDialog dialog(&window, window.findChild<WatchWindow *>()->shellContext(), source.path(), leafLine);
        dialog.setExpression(QStringLiteral("global_record"));
        dialog.show();
        dialog.resize(420, 320);
        IdeSession::waitFor([] { return false; }, 300);
        save(dialog.grab(), "quick-watch");
    }

    auto *immediate = window.findChild<DebugImmediateWindow *>(QStringLiteral("$ide_immediate_window"));
    if (!immediate)
        return fail("no immediate window");
    window.showWindow(immediate, true);
    immediate->resize(620, 220);
    IdeSession::waitFor([] { return false; }, 200);
    for (const char *line : {"global_record", "global_array", "global_array[3] * 2"}) {
        immediate->console()->setInput(QLatin1String(line), int(qstrlen(line)));
        immediate->console()->submitInput();
    }
    save(grabWindow(window, immediate, QSize(620, 220)), "immediate-window");

    window.debugStopClicked();
    return 0;
}
