// Compile speed of mccomp on generated C: one 2,000-line function and a 50,000-line unit,
// with peak memory, beside clang's MSP430 compiler on the same sources in the same run.
#include "BenchProcess.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Straight-line statements with branches and loops over locals, globals and an array.
std::string statements(int lines, int seed)
{
    static const char *const forms[] = {
        "    x = a[i & 7] + y * 3;\n",
        "    if (x > y) y = x - 1; else y += 2;\n",
        "    for (i = 0; i < 4; i++) g += a[i] ^ x;\n",
        "    z = (long)x << 3 | (z & 0xFF00L);\n",
        "    switch (x & 3) { case 0: y++; break; case 1: y--; break; default: g = y; }\n",
        "    while (y > 100) y -= 7;\n",
        "    a[(x + %d) & 7] = (char)(y - g);\n",
    };
    std::string text;
    char buffer[128];
    for (int i = 0; i < lines; ++i) {
        std::snprintf(buffer, sizeof buffer, forms[(i + seed) % 7], i);
        text += buffer;
    }
    return text;
}

std::string function(const std::string &name, int lines, int seed)
{
    return "int " + name + "(int x, int y)\n{\n    int i;\n    long z = 0;\n    char a[8];\n" +
           "    for (i = 0; i < 8; i++) a[i] = (char)i;\n" + statements(lines, seed) +
           "    return x + y + (int)z + a[3];\n}\n";
}

std::string header()
{
    return "int g;\n";
}

int countLines(const std::string &text)
{
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

void measure(const char *label, const std::string &source, const QTemporaryDir &dir)
{
    const std::string file = dir.filePath(QStringLiteral("%1.c").arg(label)).toStdString();
    std::ofstream(file) << source;
    const int lines = countLines(source);
    const ProcessTiming ours = timedProcess(suiteProgramPath("mccomp"), {file, "-o", file + ".kxo"});
    std::printf("%-10s %6d lines  mccomp: %s %.3f s, %.0f lines/s, peak %ld KB\n", label, lines,
                ours.ok ? "ok" : "FAILED", ours.seconds, lines / ours.seconds, ours.peakKb);
    const QString clang = QStandardPaths::findExecutable(QStringLiteral("clang-14"));
    if (clang.isEmpty()) {
        std::printf("%-10s clang-14 not found\n", label);
        return;
    }
    const ProcessTiming theirs = timedProcess(clang.toStdString(), {"--target=msp430", "-Os", "-w", "-c", file, "-o", file + ".o"});
    std::printf("%-10s %6d lines  clang-14 -Os: %s %.3f s, %.0f lines/s, peak %ld KB (mccomp %.1fx its speed)\n",
                label, lines, theirs.ok ? "ok" : "FAILED", theirs.seconds, lines / theirs.seconds, theirs.peakKb,
                theirs.seconds / ours.seconds);
}

} // namespace

int main()
{
    QTemporaryDir dir;
    measure("function", header() + function("big", 2000, 0), dir);
    std::string unit = header();
    for (int i = 0; countLines(unit) < 50000; ++i)
        unit += function("f" + std::to_string(i), 40, i);
    measure("unit", unit, dir);
    return 0;
}
