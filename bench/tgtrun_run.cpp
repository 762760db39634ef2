// Simulated instructions per second of a whole tgtrun process (start-up, download, run, exit)
// on a 150 M-instruction loop image, beside mspdebug's simulator on the same Intel hex file,
// the two alternated; tgtrun also with 100 breakpoints that never match and with -serve, and the
// loop's MSP430X twin beside its base-set one on a 20-bit device.
//
// Recorded on the shared 8-core build machine under heavy load (load average 31-36), best of
// 3 (before) and of 5 (after), seconds, M instructions/s and speed against mspdebug:
//                            one step per instruction     instructions decoded ahead
//   tgtrun                   5.67 s   26 M/s   2.11x      1.17 s  128 M/s  7.59x
//   tgtrun, 100 breakpoints  5.71 s   26 M/s   2.09x      1.26 s  119 M/s  7.06x
//   tgtrun -serve            5.27 s   28 M/s   2.27x      1.21 s  124 M/s  7.35x
//   mspdebug -n sim          12.0 s   13 M/s              8.9 s   17 M/s
// The same loop on a 20-bit device (MSP430F5335, from flash), in base-set instructions and in
// MSP430X ones after extension words (MOVX.A, ADDX.A, XORX.A, SUBX.A): before the extended
// forms were decoded ahead the MSP430X loop ran at 0.27x its twin's speed, after at 0.87x to
// 0.96x (load average 15-18, pinned to one core, 1 and 3 alternated runs).
// Host instructions per simulated instruction (callgrind; tgtrun on 4 M instructions less
// tgtrun on a few thousand): 267 before, 79 after; 282 and 85 with the 100 breakpoints; 267
// and 79 with -serve.
#include "BenchHex.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t origin = 0x4400;
constexpr long long rounds = 37500;
// R4 = rounds of 1000 x (ADD R5,R6; XOR R6,R7; DEC R5; JNZ); then R15 = 0 and the halt: DINT,
// BIS #0xF0,SR (asleep with interrupts off) and a jump back to the BIS.
const std::vector<uint16_t> loop = {0x4034, uint16_t(rounds), 0x4035, 1000, 0x5506, 0xE607, 0x8315, 0x23FC,
                                    0x8314, 0x23F8, 0x430F, 0xC232, 0xD032, 0x00F0, 0x3FFD};
// MOV #rounds,R4, the rounds, CLR R15 and DINT: everything before the BIS.
constexpr long long instructions = 1 + rounds * (1 + 4 * 1000 + 2) + 2;
constexpr uint32_t haltAddress = origin + 2 * 12;

// The same loop in MSP430X instructions, each after an extension word (MOVX.A, ADDX.A, XORX.A,
// SUBX.A #1), and the base-set loop beside it, both on a 20-bit device, from its flash.
constexpr uint32_t flashOrigin = 0x8000;
const std::vector<uint16_t> extendedLoop = {
    0x1800, 0x4074, uint16_t(rounds), // MOVX.A #rounds,R4
    0x1800, 0x4075, 1000,             // MOVX.A #1000,R5
    0x1800, 0x5546,                   // ADDX.A R5,R6
    0x1800, 0xE647,                   // XORX.A R6,R7
    0x1800, 0x8355,                   // SUBX.A #1,R5
    0x23F9,                           // JNZ to the ADDX.A
    0x1800, 0x8354,                   // SUBX.A #1,R4
    0x23F3,                           // JNZ to the MOVX.A #1000
    0x430F, 0xC232, 0xD032, 0x00F0, 0x3FFD};

// Wall time of one whole process, in seconds; negative when it failed.
double timed(const QString &program, const QStringList &arguments, const QString &directory)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

struct Runner {
    const char *name;
    QString program;
    QStringList arguments;
    std::vector<double> seconds;
};

} // namespace

// "bench_tgtrun_run [rounds]": each runner that many times (3 by default), alternated.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    const QString hex = dir.filePath(QStringLiteral("loop.hex"));
    writeBenchHex(hex, loop, origin);
    const QString baseHex = dir.filePath(QStringLiteral("base.hex"));
    writeBenchHex(baseHex, loop, flashOrigin);
    const QString extendedHex = dir.filePath(QStringLiteral("extended.hex"));
    writeBenchHex(extendedHex, extendedLoop, flashOrigin);
    const QString tgtrun = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/tgtrun");
    const QStringList common = {QStringLiteral("-quiet"), QStringLiteral("-D"), QStringLiteral("Target=MSP430F149"),
                                QStringLiteral("-target"), QStringLiteral("sim")};
    const QStringList x = {QStringLiteral("-quiet"), QStringLiteral("-D"), QStringLiteral("Target=MSP430F5335"),
                           QStringLiteral("-target"), QStringLiteral("sim")};
    QStringList breakpoints{QStringLiteral("-debug")};
    for (int i = 0; i < 100; ++i)
        breakpoints << QStringLiteral("-break") << QStringLiteral("0x%1").arg(0x8000 + 2 * i, 0, 16);

    std::vector<Runner> runners = {
        {"tgtrun", tgtrun, common + QStringList{hex}, {}},
        {"tgtrun, 100 breakpoints", tgtrun, common + breakpoints + QStringList{hex}, {}},
        {"tgtrun -serve", tgtrun, common + QStringList{hex, QStringLiteral("-serve")}, {}},
        {"tgtrun F5335, base set", tgtrun, x + QStringList{baseHex}, {}},
        {"tgtrun F5335, MSP430X", tgtrun, x + QStringList{extendedHex}, {}},
    };
    const QString mspdebug = QStandardPaths::findExecutable(QStringLiteral("mspdebug"));
    if (!mspdebug.isEmpty())
        runners.push_back({"mspdebug -n sim", mspdebug,
                           {QStringLiteral("-n"), QStringLiteral("-q"), QStringLiteral("sim"), QStringLiteral("prog ") + hex,
                            QStringLiteral("setbreak 0x%1").arg(haltAddress, 0, 16), QStringLiteral("reset"),
                            QStringLiteral("run")},
                           {}});
    for (int round = 0; round < repeats; ++round)
        for (Runner &runner : runners)
            runner.seconds.push_back(timed(runner.program, runner.arguments, dir.path()));

    std::printf("%lld instructions per run, best of %d alternated runs, whole processes\n\n", instructions, repeats);
    std::printf("%-26s %10s %10s %12s\n", "runner", "seconds", "M/s", "vs mspdebug");
    double oracle = 0;
    if (!mspdebug.isEmpty())
        oracle = *std::min_element(runners.back().seconds.begin(), runners.back().seconds.end());
    for (const Runner &runner : runners) {
        const double best = *std::min_element(runner.seconds.begin(), runner.seconds.end());
        if (best < 0) {
            std::printf("%-26s %10s\n", runner.name, "failed");
            continue;
        }
        std::printf("%-26s %10.3f %10.1f", runner.name, best, double(instructions) / best / 1e6);
        if (oracle > 0)
            std::printf(" %11.2fx", oracle / best);
        std::printf("\n");
    }
    auto best = [&](const char *name) {
        for (const Runner &runner : runners)
            if (std::string_view(runner.name) == name)
                return *std::min_element(runner.seconds.begin(), runner.seconds.end());
        return -1.0;
    };
    const double base = best("tgtrun F5335, base set"), extended = best("tgtrun F5335, MSP430X");
    if (base > 0 && extended > 0)
        std::printf("\nMSP430X loop at %.2fx the speed of its base-set twin\n", base / extended);
    if (mspdebug.isEmpty())
        std::printf("mspdebug is not installed: no comparison\n");
    return 0;
}
