// What the symbol browser costs: filling it with 20,000 symbols grouped by section (goal under
// 500 ms) and the rebuild after one search keystroke (goal under 200 ms). Offscreen.
//
// Recorded on the shared 15-core machine with other builds running (load average 17-18,
// pinned with taskset -c 7, three runs of 10 fills and 20 keystrokes), every row with its
// class icon:
//   fill, 20,000 symbols   median 124-143 ms, worst 151-166 ms
//   search keystroke       median 70-86 ms, worst 145-158 ms
#include "debugger/ObjectFileInterface.h"
#include "debugger/SymbolInformation.h"
#include "debugger/gui/SymbolsWindow.h"
#include "ide/shell/DockHost.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

class ManySymbols : public ObjectFileInterface {
public:
    int next = 0;
    std::uint32_t codeSize() override { return 0; }
    std::uint32_t dataSize() override { return 0; }
    std::uint32_t constSize() override { return 0; }
    void rewindSymbols() override { next = 0; }
    SymbolInformation *nextSymbol() override
    {
        if (next >= 20000)
            return nullptr;
        const int i = next++;
        static const char *const sections[] = {"CODE", "IDATA0", "UDATA0", "CONST", "ISR"};
        const int kind = i % 2 ? SymbolInformation::Function : SymbolInformation::Variable;
        return new SymbolInformation(0x4400 + 4 * i, 2 + i % 30, 10 + i % 400, kind, i % 3 == 0,
                                     QStringLiteral("/src/module%1.c").arg(i % 50), QStringLiteral("symbol_%1").arg(i),
                                     QStringLiteral("int"), QLatin1String(sections[i % 5]));
    }
    void segments(std::vector<SegmentInformation *> &) override {}
    void sections(std::vector<SectionInformation *> &) override {}
    QString fileName() override { return QStringLiteral("big.kxx"); }
};

class Host : public QWidget, public DockHost {
public:
    ObjectFileInterface *program = nullptr;
    ObjectFileInterface *activeExecutableInterface() override { return program; }
};

double milliseconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

void report(const char *what, std::vector<double> figures, double goal)
{
    std::sort(figures.begin(), figures.end());
    std::printf("%s: median %.1f ms, worst %.1f ms, best %.1f ms (goal < %.0f ms)\n", what,
                figures[figures.size() / 2], figures.back(), figures.front(), goal);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ManySymbols program;
    Host host;
    host.program = &program;
    host.resize(600, 800);
    host.show();
    auto *window = new SymbolsWindow(QStringLiteral("S&ymbol Browser"), QPixmap(), QStringLiteral("SymbolBrowserWindow"),
                                     &host, QStringLiteral("$ide_symbols_window"), ShellContext());
    window->resize(580, 780);
    window->show();
    QApplication::processEvents();
    std::vector<double> fills, keys;
    for (int round = 0; round < 10; ++round) {
        auto t0 = std::chrono::steady_clock::now();
        window->update();
        QApplication::processEvents();
        fills.push_back(milliseconds(t0));
        // "symbol_1" matches 11,111 names, "symbol_12" 111: the first keystrokes cost most.
        QString typed;
        for (const char c : {'1', '2'}) {
            typed = QStringLiteral("symbol_") + QLatin1Char(c);
            t0 = std::chrono::steady_clock::now();
            window->searchBox()->lineEdit()->setText(typed);
            QApplication::processEvents();
            keys.push_back(milliseconds(t0));
        }
        window->searchBox()->lineEdit()->clear();
    }
    if (window->listView()->topLevelItemCount() != 5) {
        std::printf("the symbols are not grouped into their five sections\n");
        return 1;
    }
    report("symbol browser fill, 20,000 symbols", fills, 500);
    report("symbol browser search keystroke", keys, 200);
    return 0;
}
