// How fast the debugger interface builds its derived views with a disassembler that costs
// nothing: a 4 KiB disassembly block with labels, and the register groups of a 300-register
// memory map.
#include "project/memory/MemoryMap.h"
#include "testing/FakeDebugger.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    double best = 1e9;
    for (int round = 0; round < 20; ++round) {
        FakeDebugger d;
        d.labels = true;
        for (unsigned a = 0x4000; a < 0x5000; a += 64)
            d.symbols[a] = QStringLiteral("label_%1").arg(a, 0, 16);
        d.centerDisassemblyAt(0x4000 + 200);
        while (d.disassemblyEnd() - d.disassemblyStart() < 4096)
            d.extendDisassemblyRange(false);
        QStringList lines;
        const auto t0 = std::chrono::steady_clock::now();
        d.disassemblyLines(lines);
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::printf("disassembly block of 4 KiB: best %.2f ms (target 5 ms)\n", best);

    QString text = QStringLiteral("<!DOCTYPE Register_Definition_File><Root name=\"r\">");
    for (int g = 0; g < 30; ++g) {
        text += QStringLiteral("<MemorySegment name=\"S%1\"><RegisterGroup name=\"G%1\" start=\"0x%2\">")
                    .arg(g)
                    .arg(0x100 + g * 0x20, 0, 16);
        for (int r = 0; r < 10; ++r)
            text += QStringLiteral("<Register name=\"R%1_%2\" start=\"+%3\" size=\"2\"><BitField name=\"B\" start=\"0\" size=\"1\"/></Register>")
                        .arg(g)
                        .arg(r)
                        .arg(r * 2);
        text += QStringLiteral("</RegisterGroup></MemorySegment>");
    }
    text += QStringLiteral("</Root>");
    MemoryMap map;
    map.loadFromText(text);
    best = 1e9;
    for (int round = 0; round < 20; ++round) {
        FakeDebugger d;
        d.map = &map;
        const auto t0 = std::chrono::steady_clock::now();
        for (const QString &group : d.peripheralRegisterGroups())
            d.peripheralGroupRegisters(group);
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::printf("register groups of a 300-register map: best %.2f ms (target 10 ms)\n", best);
    return 0;
}
