// What the memory and registers windows cost on the screen: a full repaint of the memory view
// showing 64 rows of 16 byte cells (goal under 10 ms), scrolling a 64 KiB view in hexadecimal
// words with its text column by a page and repainting it (goal under 16 ms), a dump of 4,096
// cells into the view (goal under 2 ms), and a registers-window switch over 100 peripheral
// groups of 15 registers each, every one listed (the group chooser rebuilt and the listed
// registers, open rows and radixes restored; goal under 300 ms). Offscreen, over a debugger
// that answers from a table.
//
// Recorded on the shared 15-core machine with other builds running (load average 13-15, pinned
// with taskset -c 5, three runs):
//   full repaint of 64x16 byte cells               median 5.8-9.0 ms, p95 7.1-10.4 ms
//   dump of 4,096 cells                            median 0.009-0.013 ms
//   64 KiB in words, a page scrolled and repainted median 5.2-7.4 ms, p95 8.2-9.1 ms (41 lines a page)
//   registers switch, 100 groups, 1,500 registers  median 50-73 ms, p95 58-74 ms
#include "debugger/DebuggerTypes.h"
#include "debugger/RegisterDescription.h"
#include "debugger/gui/MemoryWindowView.h"
#include "debugger/gui/RegistersWindow.h"
#include "ide/shell/DockHost.h"
#include "testing/FakeDebugger.h"

#include <QApplication>
#include <QPainter>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace {

class GroupsDebugger : public FakeDebugger {
public:
    std::map<QString, RegisterList> groups;
    QStringList order;
    int generation = 0;

    QStringList cpuRegisterGroups() override { return {}; }
    QStringList peripheralRegisterGroups() override { return order; }
    void peripheralRegisterGroupFlags(const QString &, bool &visible, bool &open) override
    {
        visible = true;
        open = true;
    }
    const RegisterList *peripheralGroupRegisters(const QString &group) override
    {
        const auto found = groups.find(group);
        return found == groups.end() ? nullptr : &found->second;
    }
    bool readValue(int, unsigned address, unsigned, int, std::uint64_t &value) override
    {
        value = (address * 7 + unsigned(generation)) & 0xFFFF;
        return true;
    }
    int wordSize() override { return 2; }
};

class Host : public QWidget, public DockHost {
public:
    SymbolicDebuggerInterface *session = nullptr;
    SymbolicDebuggerInterface *currentDebugger() override { return session; }
    int ideState() const override { return Stopped; }
    bool isTargetConnected() const override { return true; }
    int selectedFrameIndex() const override { return 0; }
};

double milliseconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

struct Figures {
    std::vector<double> values;
    void add(double ms) { values.push_back(ms); }
    double median()
    {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    }
    double p95()
    {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[std::min(values.size() - 1, values.size() * 95 / 100)];
    }
};

// Fills the view with `count` cells of `size` bytes from `start`, as a dump of the window does.
void dump(MemoryWindowView &view, unsigned start, unsigned size, unsigned count, int columns, unsigned seed)
{
    view.beginUpdate();
    view.prepareCells(start, 4, size, count, columns);
    for (unsigned i = 0; i < count; ++i)
        view.storeCell(start + i * size, (i * 2654435761u + seed) & (size == 1 ? 0xFF : 0xFFFF));
    view.endUpdate();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    // A full repaint: 64 lines of 16 hexadecimal bytes with their text, into the widget's picture.
    Figures repaint;
    Figures dumps;
    {
        MemoryWindowView view;
        view.show();
        unsigned count = 64 * 16;
        dump(view, 0x200, 1, count, 16, 0);
        const int lineHeight = view.lineSpacing();
        view.resize(view.pixelOf(view.lineWidth() + 4, 0).x() + 20, lineHeight * 64 + 24);
        QApplication::processEvents();
        for (int round = 0; round < 50; ++round) {
            dump(view, 0x200, 1, count, 16, unsigned(round));
            const auto t0 = std::chrono::steady_clock::now();
            view.repaint();
            repaint.add(milliseconds(t0));
        }
        for (int round = 0; round < 50; ++round) {
            unsigned cells = 4096;
            const auto t0 = std::chrono::steady_clock::now();
            dump(view, 0x1000, 1, cells, 16, unsigned(round));
            dumps.add(milliseconds(t0));
        }
        std::printf("memory view: %d cells dumped\n", view.usedCount());
    }

    // A page of a 64 KiB view in hexadecimal words with the text column: scroll and repaint.
    Figures page;
    {
        MemoryWindowView view;
        view.resize(900, 600);
        view.show();
        dump(view, 0, 2, 32768, 16, 7);
        QApplication::processEvents();
        const int topBefore = view.topRow();
        for (int round = 0; round < 100; ++round) {
            const auto t0 = std::chrono::steady_clock::now();
            if (round % 50 < 25)
                view.pageDown();
            else
                view.pageUp();
            view.repaint();
            page.add(milliseconds(t0));
            if (round == 0 && view.topRow() == topBefore)
                std::printf("memory view: a page down did not scroll\n");
        }
        std::printf("memory view: %d rows of %d words, %d lines a page\n", view.rowCount(), view.columns(),
                    view.visibleLines());
    }

    // The registers window switched with 100 groups of 15 registers, all listed, each with
    // three bit fields.
    Figures switching;
    {
        GroupsDebugger d;
        d.frames.push_back(std::make_unique<Frame>());
        for (int g = 0; g < 100; ++g) {
            const QString name = QStringLiteral("PERIPH%1").arg(g);
            RegisterList registers;
            for (int r = 0; r < 15; ++r) {
                RegisterDescription reg;
                reg.name = QStringLiteral("P%1R%2").arg(g).arg(r);
                reg.address = 0x100 + unsigned(g * 32 + r * 2);
                reg.size = 2;
                for (int f = 0; f < 3; ++f) {
                    BitFieldDescription field;
                    field.name = QStringLiteral("F%1").arg(f);
                    field.start = f * 4;
                    field.size = 4;
                    reg.bitFields.push_back(field);
                }
                registers.push_back(std::move(reg));
            }
            d.groups[name] = std::move(registers);
            d.order << name;
        }
        Host host;
        host.session = &d;
        host.resize(800, 600);
        RegistersWindow window(QStringLiteral("Registers &1"), QPixmap(), QStringLiteral("Registers1Window"), &host,
                               QStringLiteral("registers"));
        window.resize(500, 700);
        window.show();
        window.start(nullptr, QString());
        window.refresh();
        QApplication::processEvents();
        for (int round = 0; round < 10; ++round) {
            ++d.generation;
            const auto t0 = std::chrono::steady_clock::now();
            window.switched(nullptr, QString());
            window.refresh();
            QApplication::processEvents();
            switching.add(milliseconds(t0));
        }
        int listed = 0;
        for (const QString &path : window.currentState()->visibleNodes)
            listed += path.count(QLatin1Char('/')) == 1 ? 1 : 0;
        std::printf("registers window: %d registers listed in %d groups\n", listed, int(d.order.size()));
    }

    std::printf("memory view, full repaint of 64x16 byte cells: median %.2f ms, p95 %.2f ms (goal 10 ms)\n",
                repaint.median(), repaint.p95());
    std::printf("memory view, dump of 4,096 cells: median %.3f ms, p95 %.3f ms (goal 2 ms)\n", dumps.median(),
                dumps.p95());
    std::printf("memory view, 64 KiB in words, a page scrolled and repainted: median %.2f ms, p95 %.2f ms (goal 16 ms)\n",
                page.median(), page.p95());
    std::printf("registers window, switch with 100 groups and 1,500 registers: median %.1f ms, p95 %.1f ms (goal 300 ms)\n",
                switching.median(), switching.p95());
    return 0;
}
