// What a single step costs in the IDE with every debugger window open, on the simulator: the
// MSP430 window debugging a loop built by projmake, with the breakpoints, disassembly, call
// stack, locals and autos windows, two watch windows of 20 expressions each, a memory window
// showing 64 KiB (as much of it as the device maps in one block) and a registers window with
// the CPU group and two peripheral groups. Over 200 steps: the time from the step's command to
// the stopped state with every window refreshed, and the refresh of the windows on their own
// (each asked once more at the stop), beside 100 steps with those windows hidden. Goal: the
// refresh under 20 ms (median), p95 recorded.
//
// Recorded on the shared 15-core machine with other builds running (load average 10-13, pinned
// with taskset -c 6, three runs; the MSP430F149's largest block is its 61,184 bytes of flash,
// so the memory window shows those of the 64 KiB asked for; five of the nine windows visible,
// the others tabbed behind them):
//   step to stopped, the nine windows hidden   median 18.4-20.0 ms, p95 22.3-23.9 ms
//   step to stopped, the windows refreshed     median 27.4-32.0 ms, p95 36.7-38.6 ms
//     (the stop's refresh of the windows: the difference, 8-13 ms at the median)
//   refresh of the seven display windows       median 1.6-1.9 ms, p95 2.3-2.4 ms
// Most of a step is the wait loop's polling of the simulator (every 5-20 ms).
#include "testing/IdeSession.h"

#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/AutosWindow.h"
#include "debugger/gui/BreakpointWindow.h"
#include "debugger/gui/CallsWindow.h"
#include "debugger/gui/DisassemblyWindow.h"
#include "debugger/gui/LocalsWindow.h"
#include "debugger/gui/MemoryWindow.h"
#include "debugger/gui/MemoryWindowView.h"
#include "debugger/gui/RegistersWindow.h"
#include "debugger/gui/WatchWindow.h"
#include "kit/KestDialog.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char loopSource[] = R"(int counter;
int table[16];
long total;
int step(int value)
{
    int doubled = value * 2;
    total += doubled;
    return doubled;
}
int main(void)
{
    unsigned i = 0;
    for (;;) {
        counter = counter + 1;
        table[i & 15] = step(counter);
        i = i + 1;
    }
    return 0;
}
)";

struct Demo {
    QTemporaryDir dir;
    bool built = false;
    QString solution() const { return dir.filePath(QStringLiteral("dbgdemo.kxp")); }
};

void buildLoop(Demo &demo)
{
    const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/testing/fixtures/dbgdemo");
    for (const QString &name : QDir(source).entryList(QDir::Files))
        QFile::copy(source + u'/' + name, demo.dir.filePath(name));
    QFile main(demo.dir.filePath(QStringLiteral("main.c")));
    main.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    main.open(QIODevice::WriteOnly | QIODevice::Truncate);
    main.write(loopSource);
    main.close();
    QProcess projmake;
    projmake.setWorkingDirectory(demo.dir.path());
    projmake.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/projmake"),
                   {QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-kestdir"),
                    QStringLiteral(TARVEX_ROOT_DIR), QStringLiteral("-rootuserdir"),
                    demo.dir.filePath(QStringLiteral("home")), QStringLiteral("dbgdemo.kxp")});
    demo.built = projmake.waitForFinished(300000) && projmake.exitCode() == 0;
    if (!demo.built)
        std::fprintf(stderr, "%s\n", projmake.readAll().constData());
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

template <class T>
QList<T *> inOrder(KestrumWindow &window, const char *name)
{
    QList<T *> all = window.findChildren<T *>(QLatin1String(name));
    std::sort(all.begin(), all.end(), [](T *a, T *b) { return a->commandId() < b->commandId(); });
    return all;
}

} // namespace

int main(int, char **)
{
    ideSessionApplication();
    Demo demo;
    buildLoop(demo);
    if (!demo.built)
        return 1;
    IdeSession ide;
    KestrumWindow &window = ide.window();
    window.resize(1600, 1000);
    if (!ide.open(demo.solution()) || !ide.connect())
        return 1;
    ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    auto stopped = [&] { return IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000); };
    if (!stopped())
        return 1;
    SymbolicDebuggerInterface *debugger = window.currentDebugger();

    QList<QWidget *> open;
    auto show = [&](QWidget *w) {
        if (!w)
            return;
        window.showWindow(w);
        open << w;
    };
    show(window.findChild<BreakpointWindow *>(QStringLiteral("$ide_breakpoint_window")));
    show(window.findChild<DisassemblyWindow *>(QStringLiteral("$ide_disassembly_window")));
    show(window.findChild<CallsWindow *>(QStringLiteral("$ide_calls_window")));
    show(window.findChild<LocalsWindow *>(QStringLiteral("$ide_locals_window")));
    show(window.findChild<AutosWindow *>(QStringLiteral("$ide_autos_window")));
    const QList<WatchWindow *> watches = inOrder<WatchWindow>(window, "$ide_watch_window");
    const char *expressions[] = {"counter", "table", "total", "table[0]", "table[1]", "table[2]", "table[3]",
                                 "table[4]", "table[5]", "table[6]", "table[7]", "table[8]", "table[9]",
                                 "table[10]", "table[11]", "table[12]", "table[13]", "table[14]", "table[15]",
                                 "counter * 2"};
    for (int w = 0; w < 2; ++w) {
        for (const char *expression : expressions)
            watches[w]->addWatch(FilePath(), 0, QLatin1String(expression));
        show(watches[w]);
    }
    MemoryWindow *memory = inOrder<MemoryWindow>(window, "$ide_memory_window").first();
    show(memory);
    memory->setDataSize(2);
    {
        // "Are you sure" for more than 4,096 bytes: yes.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                box->done(KestDialog::Yes);
        });
        answer.start(20);
        // From the start of the flash, the largest block of the MSP430F149.
        memory->update(QStringLiteral("0x1100"), QStringLiteral("65536"));
    }
    RegistersWindow *registers = inOrder<RegistersWindow>(window, "$ide_register_window").first();
    show(registers);
    registers->refresh();
    const QStringList peripherals = debugger->peripheralRegisterGroups();
    for (const char *group : {"Timer_A3", "Port1"})
        if (peripherals.contains(QLatin1String(group)))
            registers->showAllRegisters(QLatin1String(group));
    int visible = 0;
    for (QWidget *w : open)
        visible += w->isVisible() ? 1 : 0;
    std::printf("windows open %lld (visible %d); memory window: %llu bytes from 0x%X, %d cells\n",
                (long long)open.size(), visible, (unsigned long long)memory->displaySize(), memory->startAddress(),
                memory->view()->usedCount());

    // The same steps with the nine windows hidden: what a step costs without them.
    std::vector<double> bare;
    for (QWidget *w : open)
        window.hideWindow(w);
    for (int i = 0; i < 100; ++i) {
        QElapsedTimer timer;
        timer.start();
        window.debugController().stepInto();
        if (!stopped())
            return 1;
        bare.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    for (QWidget *w : open)
        window.showWindow(w);

    std::vector<double> steps, refreshes;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer timer;
        timer.start();
        window.debugController().stepInto();
        if (!stopped())
            return 1;
        steps.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        for (QWidget *w : open)
            if (auto *display = qobject_cast<DisplayWindow *>(w))
                display->refresh();
        refreshes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("step to stopped, the windows hidden: median %.1f ms, p95 %.1f ms (%zu steps)\n",
                percentile(bare, 0.5), percentile(bare, 0.95), bare.size());
    std::printf("step to stopped, windows refreshed: median %.1f ms, p95 %.1f ms (%zu steps)\n",
                percentile(steps, 0.5), percentile(steps, 0.95), steps.size());
    std::printf("refresh of the open display windows: median %.1f ms, p95 %.1f ms (goal 20 ms)\n",
                percentile(refreshes, 0.5), percentile(refreshes, 0.95));
    window.debugStopClicked();
    return 0;
}
