// The Win32-style flavour's debugger poll with no event pending (goal: under 50 µs a call),
// on a traced program that spins without faulting, as the window's 1 ms timer calls it.
// Run by hand, pinned to one core (taskset -c N); needs gcc to build the spinning program.
#include "project/gui/host/W32Debugger.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("spin.c"));
    const QString program = dir.filePath(QStringLiteral("spin"));
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write("int main(void) { for (;;) ; }\n");
    file.close();
    if (QProcess::execute(QStringLiteral("gcc"), {QStringLiteral("-o"), program, source}) != 0) {
        std::printf("gcc could not build the program\n");
        return 1;
    }
    W32Debugger debugger;
    if (!debugger.startProcess(program)) {
        std::printf("the program did not start\n");
        return 1;
    }
    debugger.go();
    using Clock = std::chrono::steady_clock;
    std::vector<double> runs;
    for (int run = 0; run < 7; ++run) {
        constexpr int calls = 20000;
        bool stopped = false;
        const auto start = Clock::now();
        for (int i = 0; i < calls; ++i)
            stopped = debugger.poll() || stopped;
        runs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / calls);
        if (stopped)
            std::printf("unexpected stop\n");
    }
    std::sort(runs.begin(), runs.end());
    std::printf("poll, no event pending: median %.2f us, range %.2f to %.2f us (goal 50 us)\n", runs[runs.size() / 2],
                runs.front(), runs.back());
    debugger.stopProcess();
    return 0;
}
