// What the trace and execution count windows cost on a large recording: a page of 1,000 rows
// out of 1,000,000 trace entries (refresh and the first paint, which fills the address and
// symbol texts of the rows shown), from the start and from the end; and the profile of 64 K
// counted addresses over 512 functions. Goals: a page under 100 ms, the profile under 1 s.
// Usage: bench_trace_window [runs]
// Measured (10 runs each, pinned to one core, load average 10 to 14 on 15 cores): a page from
// the start 29-50 ms, from the end 33-55 ms; the profile 187-271 ms.
#include "debugger/gui/ExecutionCountWindow.h"
#include "debugger/gui/TraceWindow.h"
#include "ide/shell/DockHost.h"
#include "kit/ForwardBackBox.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "testing/FakeDebugger.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr unsigned entries = 1000000;
constexpr unsigned countedAddresses = 65536;

// Entries made on demand: samples with an exception pair every 50 entries.
class RecordingDebugger : public FakeDebugger {
public:
    void codeSymbolAt(unsigned address, QString &name, unsigned &symbolAddress) override
    {
        symbolAddress = address & ~0xFFu;
        name = QStringLiteral("function_%1").arg(symbolAddress >> 8);
    }
    bool isTraceEnabled() override { return true; }
    unsigned traceEntryCount(unsigned) override { return entries; }
    void startTraceRead(unsigned, unsigned skip) override { next = skip; }
    bool nextTraceEntry(unsigned, unsigned &address, std::uint64_t &timestamp, QString &text, int &kind,
                        unsigned &index) override
    {
        if (next >= entries)
            return false;
        index = next++;
        address = 0x4000 + (index * 2) % 0x8000;
        timestamp = 100 + std::uint64_t(index) * 3;
        kind = index % 50 == 10 ? 8 : index % 50 == 20 ? 16 : 1;
        text = kind == 1 ? QStringLiteral("3f40 MOV.W #0x1234, R15") : QStringLiteral("IRQ%1 vector").arg(index % 7);
        return true;
    }
    void rewindExecutionCounts() override { nextCount = 0; }
    bool nextExecutionCount(unsigned &address, unsigned &count, int, QString &text) override
    {
        if (nextCount >= countedAddresses)
            return false;
        address = 0x10000 + nextCount * 2;
        count = 1 + nextCount % 97;
        text = QStringLiteral("ADD.W R14, R15");
        ++nextCount;
        return true;
    }

private:
    unsigned next = 0;
    unsigned nextCount = 0;
};

class Host : public QWidget, public DockHost {
public:
    SymbolicDebuggerInterface *session = nullptr;
    SymbolicDebuggerInterface *currentDebugger() override { return session; }
    int ideState() const override { return Stopped; }
    bool isTargetConnected() const override { return true; }
};

template <class F>
double millis(F &&f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void report(const char *what, std::vector<double> times, double goal)
{
    std::sort(times.begin(), times.end());
    std::printf("%-40s min %8.2f ms  median %8.2f ms  max %8.2f ms  (goal < %.0f ms)\n", what, times.front(),
                times[times.size() / 2], times.back(), goal);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    RecordingDebugger debugger;
    Host host;
    host.session = &debugger;
    host.resize(1200, 800);
    auto *trace = new TraceWindow(QStringLiteral("Execution &Trace"), QPixmap(), QStringLiteral("ExecutionTraceWindow"),
                                  &host, QStringLiteral("$ide_trace_window"));
    trace->setGeometry(0, 0, 1200, 400);
    auto *counts = new ExecutionCountWindow(QStringLiteral("E&xecution Profile"), QPixmap(),
                                            QStringLiteral("ExecutionProfileWindow"), &host,
                                            QStringLiteral("$ide_execution_count_window"));
    counts->setGeometry(0, 400, 1200, 400);
    host.show();
    trace->show();
    counts->show();
    app.processEvents();

    for (const char *start : {"0", "-1000"}) {
        trace->startAtBox()->lineEdit()->setText(QLatin1String(start));
        std::vector<double> times;
        for (int i = 0; i < runs; ++i)
            times.push_back(millis([&] {
                trace->refresh();
                trace->listView()->viewport()->grab();
            }));
        if (trace->rowCount() != 1000)
            std::printf("unexpected: %d rows\n", trace->rowCount());
        report(start[0] == '0' ? "trace page of 1000 from the start" : "trace page of 1000 from the end", times, 100);
    }
    std::vector<double> times;
    for (int i = 0; i < std::max(1, runs / 2); ++i)
        times.push_back(millis([&] { counts->refresh(); }));
    report("profile of 64 K addresses", times, 1000);
    return 0;
}
