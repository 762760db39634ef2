// How fast a large device description loads as a memory map: a generated file of 300
// register groups, 5,000 registers and 20,000 bit fields, read with the preprocessor and
// given its addresses; then the freshness check the project system makes on every reuse.
#include "project/memory/MemoryMap.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

std::string generate()
{
    std::string text = "<!DOCTYPE Board_Memory_Definition_File>\n<Root name=\"bench\">\n";
    int reg = 0;
    for (int g = 0; g < 300; ++g) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "  <MemorySegment name=\"Seg%d\" start=\"0x%x\" size=\"0x100\">\n"
                      "    <RegisterGroup name=\"Group%d\" start=\"0x%x\" size=\"0x40\">\n",
                      g, 0x10000 + g * 0x100, g, 0x10000 + g * 0x100);
        text += line;
        const int count = g < 200 ? 17 : 16; // 200 * 17 + 100 * 16 = 5,000
        for (int r = 0; r < count; ++r, ++reg) {
            std::snprintf(line, sizeof line,
                          "      <Register name=\"R%d\" start=\"+0x%x\" size=\"2\" access=\"ReadWrite\""
                          " description=\"register %d\">\n",
                          reg, r * 2, reg);
            text += line;
            for (int b = 0; b < 4; ++b) {
                std::snprintf(line, sizeof line,
                              "        <BitField name=\"F%d\" start=\"%d\" size=\"%d\" description=\"field\"/>\n",
                              b, b * 4, 4);
                text += line;
            }
            text += "      </Register>\n";
        }
        text += "    </RegisterGroup>\n  </MemorySegment>\n";
    }
    text += "</Root>\n";
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("device.xml"));
    const std::string text = generate();
    if (std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        MemoryMap map;
        const auto t0 = std::chrono::steady_clock::now();
        if (!map.load(path, QStringLiteral("FAMILY=bench"), true)) {
            std::fprintf(stderr, "load failed: %s\n", map.errorText());
            return 1;
        }
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    MemoryMap map;
    map.load(path, QString(), true);
    const auto t0 = std::chrono::steady_clock::now();
    int fresh = 0;
    for (int i = 0; i < 100000; ++i)
        fresh += map.isUpToDate();
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("memory map: %zu bytes, 300 groups, 5000 registers, 20000 bit fields\n", text.size());
    std::printf("load with preprocessing: best %.1f ms (target 200 ms)\n", best);
    std::printf("isUpToDate: %.2f us per call (%d fresh)\n",
                std::chrono::duration<double, std::micro>(t1 - t0).count() / 100000, fresh);
    return 0;
}
