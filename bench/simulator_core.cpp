// Simulated instructions per second of the MSP430 execution core on a tight arithmetic loop
// and a memory-copy loop, side by side with mspdebug's simulator on the same image.
#include "BenchCore.h"
#include "BenchHex.h"
#include "target/simulator/MSP430Step.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

struct Program {
    const char *name;
    std::vector<uint16_t> words; // at 0x4400, ending in a jump to itself
    long long instructions;
};

const Program programs[] = {
    // R4 = 5000 rounds of 1000 x (ADD R5,R6; XOR R6,R7; DEC R5; JNZ).
    {"arithmetic loop",
     {0x4034, 5000, 0x4035, 1000, 0x5506, 0xE607, 0x8315, 0x23FC, 0x8314, 0x23F8, 0x3FFF},
     1 + 5000LL * (1 + 4 * 1000 + 2)},
    // R4 = 10000 rounds of copying 512 words (MOV @R5+,0(R6); INCD R6; DEC R7; JNZ).
    {"memory copy loop",
     {0x4034, 10000, 0x4035, 0x2000, 0x4036, 0x3000, 0x4037, 512, 0x45B6, 0x0000, 0x5326, 0x8317, 0x23FB, 0x8314,
      0x23F3, 0x3FFF},
     1 + 10000LL * (3 + 4 * 512 + 2)},
};

template <typename Step>
double measure(const Program &p, Step step)
{
    BenchCore core;
    uint32_t address = 0x4400;
    for (uint16_t w : p.words) {
        core.memory[address] = uint8_t(w);
        core.memory[address + 1] = uint8_t(w >> 8);
        address += 2;
    }
    core.registers[0] = 0x4400;
    const uint32_t end = address - 2;
    QElapsedTimer timer;
    timer.start();
    long long count = 0;
    while (core.registers[0] != end) {
        step(core);
        ++count;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (count != p.instructions)
        std::printf("  (ran %lld instructions, expected %lld)\n", count, p.instructions);
    return double(count) / seconds;
}

// Wall time of mspdebug running the image to the parking jump, less its start-up time.
double mspdebugRate(const QString &mspdebug, const Program &p)
{
    QTemporaryDir dir;
    auto run = [&](const std::vector<uint16_t> &words) {
        const QString hex = dir.filePath(QStringLiteral("p.hex"));
        writeBenchHex(hex, words, 0x4400);
        const uint32_t end = 0x4400 + 2 * uint32_t(words.size() - 1);
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(mspdebug, {"-n", "-q", "sim", "prog " + hex, QStringLiteral("setbreak 0x%1").arg(end, 0, 16),
                                 "reset", "run"});
        process.waitForFinished(600000);
        return double(timer.nsecsElapsed()) / 1e9;
    };
    std::vector<uint16_t> empty = {0x3FFF};
    const double startup = run(empty);
    const double total = run(p.words);
    return double(p.instructions) / std::max(total - startup, 1e-6);
}

} // namespace

// "bench_simulator_core core" leaves mspdebug out, for counting the core's host instructions;
// "bench_simulator_core direct" runs the direct step alone, for counting that path's.
int main(int argc, char **argv)
{
    const bool directOnly = argc > 1 && QByteArray(argv[1]) == "direct";
    const bool coreOnly = directOnly || (argc > 1 && QByteArray(argv[1]) == "core");
    const QString mspdebug = coreOnly ? QString() : QStandardPaths::findExecutable(QStringLiteral("mspdebug"));
    std::printf("%-18s %16s %16s %16s\n", "program", "virtual (M/s)", "direct (M/s)", "mspdebug (M/s)");
    for (const Program &p : programs) {
        const double virtualRate = directOnly ? 0 : measure(p, [](BenchCore &core) { static_cast<MSP430InstructionSetSimulator &>(core).execute(); });
        const double directRate = measure(p, [](BenchCore &core) { msp430ExecuteStep(core); });
        const double oracle = mspdebug.isEmpty() ? 0 : mspdebugRate(mspdebug, p);
        std::printf("%-18s %16.1f %16.1f %16.1f\n", p.name, virtualRate / 1e6, directRate / 1e6, oracle / 1e6);
    }
    if (mspdebug.isEmpty())
        std::printf("mspdebug is not installed: no comparison\n");
    return 0;
}
