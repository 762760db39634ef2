// What a frame buffer refresh costs: a 1280x1024 frame (5 MiB of target words, 1,310,720
// dumpEntry calls) read from a debugger that computes its words, stored into the image and
// shown as a pixmap (goal under 300 ms). Offscreen.
//
// Recorded on the shared 15-core machine with other builds running (load average 15-18,
// pinned with taskset -c 7, six runs of 20 refreshes):
//   1280x1024 refresh   median 3.1-4.8 ms, p95 7.4-10.7 ms
#include "debugger/DebuggerTypes.h"
#include "debugger/gui/FrameBufferWindow.h"
#include "ide/shell/DockHost.h"
#include "kit/KestLineEdit.h"
#include "testing/FakeDebugger.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

class PatternDebugger : public FakeDebugger {
public:
    unsigned generation = 0;
    unsigned memoryBlockSizeAt(const QString &, unsigned) override { return 0x1000000; }
    void readMemoryElements(const QString &, unsigned address, unsigned bytes, unsigned elementSize, bool,
                            MemoryDump *dump) override
    {
        unsigned count = bytes / elementSize;
        dump->beginDump(address, 8, elementSize, count);
        for (unsigned i = 0; i < count; ++i)
            dump->dumpEntry(address + i * elementSize, (i * 2654435761u + generation) & 0xFFFFFF);
    }
};

class Host : public QWidget, public DockHost {
public:
    SymbolicDebuggerInterface *session = nullptr;
    SymbolicDebuggerInterface *currentDebugger() override { return session; }
    int ideState() const override { return Stopped; }
    bool isTargetConnected() const override { return true; }
    int selectedFrameIndex() const override { return -1; }
};

double milliseconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    PatternDebugger debugger;
    Host host;
    host.session = &debugger;
    host.resize(1400, 1200);
    host.show();
    auto *window = new FrameBufferWindow(QStringLiteral("Fra&me Buffer"), QPixmap(), QStringLiteral("FrameBufferWindow"),
                                         &host, QStringLiteral("$ide_frame_buffer_window"));
    window->resize(1350, 1150);
    window->show();
    // An empty address is address 0, which needs no evaluation.
    window->setAddressText(QString());
    window->widthField()->setText(QStringLiteral("1280"));
    window->heightField()->setText(QStringLiteral("1024"));
    window->evaluate();
    QApplication::processEvents();
    if (!window->image() || window->image()->size() != QSize(1280, 1024)) {
        std::printf("no 1280x1024 frame\n");
        return 1;
    }
    std::vector<double> figures;
    for (int round = 0; round < 20; ++round) {
        debugger.generation = unsigned(round);
        const auto t0 = std::chrono::steady_clock::now();
        window->refresh();
        figures.push_back(milliseconds(t0));
    }
    // The last refresh really read its words: pixel 1 of row 1 holds element 1281 of round 19.
    const unsigned expected = 0xFF000000u | ((1281u * 2654435761u + 19u) & 0xFFFFFF);
    if (window->image()->pixel(1, 1) != expected) {
        std::printf("the frame does not hold the words read\n");
        return 1;
    }
    std::sort(figures.begin(), figures.end());
    std::printf("frame buffer 1280x1024 refresh: median %.1f ms, p95 %.1f ms, best %.1f ms (goal < 300 ms)\n",
                figures[figures.size() / 2], figures[std::min(figures.size() - 1, figures.size() * 95 / 100)],
                figures.front());
    return 0;
}
