// The breakpoint window's pass over its rows after every stop: 200 source-line rows in four
// groups, set in a scripted debugger, then setAllBreakpoints again and again as after each stop
// (goal under 5 ms of the window's own work a pass); run by hand, offscreen.
#include "debugger/gui/BreakpointWindow.h"
#include "ide/shell/DockHost.h"
#include "kit/KitHost.h"
#include "testing/FakeDebugger.h"

#include <QApplication>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

class StoppedHost : public QWidget, public DockHost, public KitHost {
public:
    explicit StoppedHost(SymbolicDebuggerInterface *debugger) : debugger(debugger) {}
    SymbolicDebuggerInterface *currentDebugger() override { return debugger; }
    int ideState() const override { return Stopped; }
    QString currentPerspective() const override { return QStringLiteral("Debug"); }
    QIcon windowIcon() const override { return {}; }
    bool externalBrowserShowURL(const QString &) override { return false; }
    SymbolicDebuggerInterface *debugger;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FakeDebugger debugger;
    const int rows = 200;
    for (int i = 0; i < rows; ++i)
        debugger.sourceLines[0xc000u + unsigned(i) * 4] = {QStringLiteral("/p/file%1.c").arg(i % 10), i + 1};
    StoppedHost host(&debugger);
    auto *layout = new QVBoxLayout(&host);
    auto *window = new BreakpointWindow(QStringLiteral("&Breakpoints"), QPixmap(), QStringLiteral("BreakpointsWindow"),
                                        &host, QStringLiteral("$ide_breakpoint_window"));
    layout->addWidget(window);
    host.show();
    for (int i = 0; i < rows; ++i) {
        if (i % 50 == 0)
            window->setActiveGroup(window->createGroup(QStringLiteral("Group %1").arg(i / 50)));
        window->setBreakpoint(FilePath(QStringLiteral("/p/file%1.c").arg(i % 10)), i + 1, int(BreakpointEnabled));
    }
    const int set = window->applyAllBreakpoints();
    std::vector<double> times;
    for (int pass = 0; pass < 200; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        window->setAllBreakpoints();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("setAllBreakpoints, %d rows (%d set): median %.3f ms, best %.3f ms, worst %.3f ms (goal < 5 ms)\n", rows,
                set, times[times.size() / 2], times.front(), times.back());
    return set == rows ? 0 : 1;
}
