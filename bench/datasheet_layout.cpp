// Speed of the register datasheet's layout: 2,000 registers of 8, 16 and 32 bits with named
// fields, reserved runs and names too wide for their bits, laid out with the pane's own fonts
// as a memory map's preview is (goal: at most 100 ms), and the map read from its XML text
// before it. Run by hand after a build, offscreen (QT_QPA_PLATFORM=offscreen).
#include "ide/language/gui/DatasheetPane.h"
#include "ide/language/gui/RegisterDatasheet.h"

#include <QApplication>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    constexpr int kRegisters = 2000;
    QString text = QStringLiteral("<!DOCTYPE Board_Memory_Definition_File>\n<Root name=\"BENCH\">\n");
    for (int group = 0; group < kRegisters / 20; ++group) {
        text += QStringLiteral("  <RegisterGroup name=\"G%1\" start=\"0x%2\">\n").arg(group).arg(group * 64, 0, 16);
        for (int r = 0; r < 20; ++r) {
            const int size = 1 << (r % 3);
            text += QStringLiteral("    <Register name=\"G%1R%2CTL\" start=\"+0x%3\" size=\"%4\"%5>\n")
                        .arg(group).arg(r).arg(r * 2, 0, 16).arg(size)
                        .arg(r % 4 == 0 ? QStringLiteral(" access=\"ReadOnly\"") : QString());
            for (int bit = 0; bit < size * 8; bit += 3)
                if (bit % 9 != 6)
                    text += QStringLiteral("      <BitField name=\"%1\" start=\"%2\" size=\"%3\"/>\n")
                                .arg(bit % 2 ? QStringLiteral("F%1").arg(bit) : QStringLiteral("LONGFIELDNAME%1").arg(bit))
                                .arg(bit).arg(bit % 2 ? 1 : 2);
            text += QStringLiteral("    </Register>\n");
        }
        text += QStringLiteral("  </RegisterGroup>\n");
    }
    text += QStringLiteral("</Root>\n");

    DatasheetPane pane;
    double bestRead = 1e9, bestLayout = 1e9;
    std::size_t diagrams = 0;
    int height = 0;
    for (int run = 0; run < 7; ++run) {
        auto start = std::chrono::steady_clock::now();
        const std::vector<DatasheetNode> nodes = readMemoryMap(text);
        bestRead = std::min(bestRead, msSince(start));
        start = std::chrono::steady_clock::now();
        pane.setMemoryMap(nodes);
        bestLayout = std::min(bestLayout, msSince(start));
        diagrams = pane.diagrams().size();
        height = pane.contentsSize().height();
    }
    std::printf("Datasheet: %zu registers (%lld characters of XML), %d pixels high; best of 7: layout %.2f ms "
                "(goal <= 100 ms), reading the XML %.2f ms\n",
                diagrams, static_cast<long long>(text.size()), height, bestLayout, bestRead);
    return diagrams == std::size_t(kRegisters) ? 0 : 1;
}
