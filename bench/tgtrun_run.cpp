// Simulated instructions per second of a whole tgtrun process (start-up, download, run, exit)
// on a 150 M-instruction loop image and on a C workload of 61 M instructions, each beside
// mspdebug's simulator on the same Intel hex file, all alternated; tgtrun also with 100
// breakpoints that never match and with -serve, the loop's MSP430X twin beside its base-set one
// on a 20-bit device, and there the C workload built for the MSP430X (-mcpux -m1m) beside its
// base-set build.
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
// Quiet interrupt polls taken on the straight path, instruction words in one load, the counts
// of the whole space without bounds loaded, ADD/SUB/CMP flags from the host's operation and
// plain memory by address in a table: host instructions per simulated instruction (callgrind,
// 10 M less 4 k for the loop, 199 C rounds) 81 to 63 on the loop, 85 to 63 on the C workload.
// Paired on one core of the 15-core machine (taskset -c 12, load average 18-30, best of 3,
// alternated), seconds and speed against mspdebug:
//                      before               after               mspdebug
//   loop               1.863 s   8.76x      1.592 s  10.25x     16.31 s
//   C workload         1.081 s   7.36x      0.738 s  10.78x      7.95 s
// and this benchmark after, on the same core (load average 12-22): loop 1.455 s, 11.25x;
// C workload 0.695 s, 11.30x.
// The address instructions (MOVA, ADDA, SUBA, CMPA) with handlers of their own, the extended
// handlers' re-decoding out of line, the straight loop's fixed pointers held in registers:
// host instructions per simulated instruction (callgrind, 10 M less 10 M at F5335) 63.1 to
// 60.1 on the base-set loop, 74.1 to 65.1 on its MSP430X twin. This benchmark, pinned to one
// core of the loaded machine (load average 45-55), one round before and best of 3 after:
// loop 193 to 244 M/s (8.43x to 10.23x mspdebug), MSP430X loop 0.75x to 0.93x its twin; the
// C workload 184 M/s, 8.59x (it did not build before: the device maps were not built with
// the benchmark), its MSP430X build (-mcpux -m1m) at 0.99x its base-set build.
// Straight rounds as a chain of handlers, each jumping to the next instruction's own rather
// than returning to the loop, this build beside the one before it in the same 7 alternated
// rounds on one core (taskset -c 14, load average 29-43 with every core busy), medians of wall
// and of processor time, M instructions/s and speed against mspdebug:
//                      before                       after
//   loop               183 M/s (8.82x), cpu 183     190 M/s (9.13x), cpu 191
//   C workload         145 M/s (7.46x), cpu 145     160 M/s (8.26x), cpu 163
// Host instructions per simulated instruction did not fall (callgrind: 362 M before, 389 M
// after on 150 rounds of the C workload): the gain is the dispatch, one indirect jump per
// handler, and no call and return per instruction.
// Code written while running seen where it is written (a page that holds decoded instructions
// drops the entries of the word written) rather than by a compare at every fetch; the chain's
// cycles and counts held by value, the path left noticed from the poll it then falls due for,
// the PC's bounds tested in a chain's first round only, the registers a handler writes marked
// changed once, as it is decoded; ADD, SUB and CMP (base set, MSP430X and address forms) with
// the host's own flags: host instructions per simulated instruction (callgrind, 4 M less 4 k
// instructions) 64.1 to 43.9 on the loop, 65.0 to 46.1 on the C workload, 71.8 to 42.9 on the
// MSP430X loop, 46.7 on the mixed loop against 46.3 on its twin. This benchmark with the build
// before as the second tgtrun, 7 alternated rounds on one core (taskset -c 14) of the loaded
// machine (load average 25-34), best wall time, M instructions/s and speed against mspdebug:
//                      before               after
//   loop               186 M/s (9.28x)      280 M/s (13.94x)
//   C workload         157 M/s (8.57x)      209 M/s (11.40x)
// MSP430X loop at 1.00x its twin's speed, the mixed one at 0.87x (0.99x in median processor
// time, alternated by hand), the MSP430X C workload at 1.02x its base-set build.
// The chained rounds of double-operand instructions with their handler inlined even where it
// is long (MOV between two indexed operands called it each round), C, Z and N of ADD, SUB and
// CMP from a table by the host's flags in AH: host instructions per simulated instruction
// (callgrind, 150 rounds less 1 of the C workload) 46.2 to 45.2. This benchmark with the build
// before as the second tgtrun, 5 alternated rounds on one core (taskset -c 13) while the whole
// test suite ran on the other cores (load average 28-33), processor time, M instructions/s and
// speed against mspdebug (wall times waited for the core: medians 2-4x the best):
//                      before               after
//   loop               291 M/s (14.49x)     295 M/s (14.68x)
//   C workload         204 M/s (10.97x)     201 M/s (10.78x)
// and 3 rounds after the suite (load average 30), best wall time: loop 275 M/s (13.44x) before,
// 269 M/s (13.14x) after; C workload 203 M/s (10.87x) before, 204 M/s (10.90x) after. The 2 %
// fewer host instructions are lost in the noise; the C workload's 250 M/s is not reached.
// The chain's cycles and rounds held in registers (written to the run only where a hand-back
// can come), its run kept in the core, the execution counts in the decoded entries (added to
// the table before anyone reads or changes it), double-operand rounds with memory operands in
// plain memory run without a call or a stack frame, the flags of ADD, SUB and CMP (V too) in
// one load, the PC stepped past an instruction without a mask: host instructions per
// simulated instruction (callgrind, 150 rounds less 1 of the C workload) 45.2 to 32.3. This
// benchmark with the build before as the second tgtrun, 7 alternated rounds on one core
// (taskset -c 14, load average 17-23), median wall time, M instructions/s and speed against
// mspdebug (median processor time: loop 299 and 357 M/s, C workload 225 and 300 M/s):
//                      before               after
//   loop               299 M/s (12.94x)     357 M/s (15.48x)
//   C workload         204 M/s (10.26x)     300 M/s (15.11x)
// MSP430X loop at 1.03x its twin's speed, the mixed one at 1.08x, the MSP430X C workload at
// 0.97x the instructions a second of its base-set build.
// With PUSH and CALL as rounds of plain memory too, the same 7 rounds on another core (taskset
// -c 4, load average 23-29), medians: loop 282 to 328 M/s (13.65x to 15.90x), C workload 207 to
// 275 M/s (10.86x to 14.39x); the mixed loop at 1.06x its twin, the MSP430X C workload at 0.94x.
#include "BenchCore.h"
#include "BenchHex.h"
#include "target/simulator/MSP430Step.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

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

// MSP430X instructions mixed among base-set ones as compiled code has them, two ADDX.A in a
// row and an ADDA between ADD and XOR, beside its base-set twin (the same loop with ADD in their
// places), both on the 20-bit device: R4 = rounds of 1000 x (ADD R5,R6; ADDX.A R6,R7; ADDX.A
// R7,R8; ADDA R5,R9; XOR R6,R10; DEC R5; JNZ), then the halt as above.
constexpr long long mixedRounds = 21400;
constexpr long long mixedInstructions = 1 + mixedRounds * (1 + 7 * 1000 + 2) + 2;
const std::vector<uint16_t> mixedLoop = {0x4034, uint16_t(mixedRounds), 0x4035, 1000, 0x5506, 0x1800, 0x5647,
                                         0x1800, 0x5748, 0x05E9, 0xE60A, 0x8315, 0x23F7, 0x8314, 0x23F3,
                                         0x430F, 0xC232, 0xD032, 0x00F0, 0x3FFD};
const std::vector<uint16_t> mixedTwin = {0x4034, uint16_t(mixedRounds), 0x4035, 1000, 0x5506, 0x5607, 0x5708,
                                         0x5509, 0xE60A, 0x8315, 0x23F9, 0x8314, 0x23F5,
                                         0x430F, 0xC232, 0xD032, 0x00F0, 0x3FFD};

// A C workload as firmware runs it: a pseudo-random fill, an insertion sort, a CRC over the
// sorted words, a sieve, a string scan and 32-bit sums, in rounds; its status is a checksum.
// Built by the suite's own driver for the MSP430F149 (software multiply, no debug I/O served).
constexpr int workloadRounds = 1500;
const char workloadSource[] = R"(#define WORDS 64
#define SIEVE 512

static unsigned int data[WORDS];
static unsigned char composite[SIEVE];
static const char text[] = "The quick brown fox jumps over the lazy dog, 0123456789 times.";
static unsigned int state = 0xACE1;

static unsigned int nextRandom(void)
{
    state ^= state << 7;
    state ^= state >> 9;
    state ^= state << 8;
    return state;
}

static void fill(void)
{
    int i;
    for (i = 0; i < WORDS; ++i)
        data[i] = nextRandom();
}

static void sort(void)
{
    int i, j;
    for (i = 1; i < WORDS; ++i) {
        unsigned int v = data[i];
        j = i - 1;
        while (j >= 0 && data[j] > v) {
            data[j + 1] = data[j];
            --j;
        }
        data[j + 1] = v;
    }
}

static unsigned int crc16(const unsigned char *p, int n)
{
    unsigned int crc = 0xFFFF;
    int b;
    while (n--) {
        crc ^= (unsigned int)*p++ << 8;
        for (b = 0; b < 8; ++b)
            crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
    }
    return crc;
}

static int primes(void)
{
    int count = 0, i, j;
    for (i = 0; i < SIEVE; ++i)
        composite[i] = 0;
    for (i = 2; i < SIEVE; ++i) {
        if (composite[i])
            continue;
        ++count;
        for (j = i + i; j < SIEVE; j += i)
            composite[j] = 1;
    }
    return count;
}

static int letters(const char *s)
{
    int n = 0;
    for (; *s; ++s)
        if ((*s >= 'a' && *s <= 'z') || (*s >= 'A' && *s <= 'Z'))
            ++n;
    return n;
}

static long total(void)
{
    long sum = 0;
    int i;
    for (i = 0; i < WORDS; ++i)
        sum += data[i];
    return sum;
}

int main(void)
{
    unsigned int check = 0;
    int round;
    for (round = 0; round < ROUNDS; ++round) {
        fill();
        sort();
        check += crc16((const unsigned char *)data, sizeof data);
        check += primes();
        check += letters(text);
        check += (unsigned int)(total() >> 3);
    }
    return check & 0x7F;
}
)";

struct Workload {
    QString hex;
    uint32_t terminate = 0; // where exit ends the program: mspdebug's breakpoint
    long long instructions = 0;
    int status = 0;
};

// Builds the workload for a device as an Intel hex image (its name from stem), takes the address
// of ___terminate from the link map the driver prints, and counts the instructions up to it on
// the bare execution core (with the status the program leaves in R15). Empty hex when any of it
// fails.
Workload buildWorkload(const QTemporaryDir &dir, const QString &stem, const QString &device, bool extendedCpu,
                       const QStringList &options = {})
{
    Workload w;
    QFile source(dir.filePath(QStringLiteral("work.c")));
    if (!source.open(QIODevice::WriteOnly))
        return w;
    source.write(workloadSource);
    source.close();
    const QString hex = dir.filePath(stem + QStringLiteral(".hex"));
    QProcess driver;
    driver.setWorkingDirectory(dir.path());
    driver.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/mcdriver"),
                 QStringList{QStringLiteral("-mmcu=") + device, QStringLiteral("-DROUNDS=%1").arg(workloadRounds)} + options +
                     QStringList{QStringLiteral("-M"), QStringLiteral("-Fhex"), QStringLiteral("-o"), hex, source.fileName()});
    if (!driver.waitForFinished(120000) || driver.exitStatus() != QProcess::NormalExit || driver.exitCode() != 0) {
        std::fprintf(stderr, "mcdriver failed: %s\n", driver.readAll().constData());
        return w;
    }
    static const QRegularExpression terminate(QStringLiteral("^\\s*([0-9a-fA-F]+)\\s+CODE\\s+___terminate\\s*$"),
                                              QRegularExpression::MultilineOption);
    const QRegularExpressionMatch found = terminate.match(QString::fromLocal8Bit(driver.readAllStandardOutput()));
    if (!found.hasMatch()) {
        std::fprintf(stderr, "the link map names no ___terminate\n");
        return w;
    }
    w.terminate = found.captured(1).toUInt(nullptr, 16);

    BenchCore core;
    core.setExtendedCpu(extendedCpu);
    if (!readBenchHex(hex, core.memory)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(hex));
        return w;
    }
    core.registers[0] = core.memory[0xFFFE] | uint32_t(core.memory[0xFFFF]) << 8;
    for (long long limit = 4000000000LL; core.registers[0] != w.terminate; ++w.instructions) {
        if (w.instructions == limit || msp430ExecuteStep(core) == 0) {
            std::fprintf(stderr, "the workload does not reach ___terminate on the bare core\n");
            return w;
        }
    }
    w.status = int(core.registers[15] & 0xFF);
    w.hex = hex;
    return w;
}

// Wall time of one whole process, in seconds, and the processor time it took (user and system,
// from the children's usage: on a shared machine a pinned process waits for its core, and the
// wall time counts the waiting); negative when it failed or its exit status was not the one
// expected.
struct Timing {
    double wall;
    double processor;
};
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
Timing timed(const QString &program, const QStringList &arguments, const QString &directory, int status)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    const double before = processorSeconds();
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != status) {
        std::fprintf(stderr, "%s failed (status %d): %s\n", qPrintable(program), process.exitCode(),
                     process.readAllStandardError().constData());
        return {-1, -1};
    }
    const double wall = double(timer.nsecsElapsed()) / 1e9;
    return {wall, processorSeconds() - before};
}

struct Runner {
    const char *name;
    QString program;
    QStringList arguments;
    long long instructions;
    // The runner this one is measured against (mspdebug on the same program); none for -1.
    int peer = -1;
    int status = 0;
    std::vector<double> seconds;
    std::vector<double> processor;
};

QStringList mspdebugArguments(const QString &hex, uint32_t stop)
{
    return {QStringLiteral("-n"), QStringLiteral("-q"), QStringLiteral("sim"), QStringLiteral("prog ") + hex,
            QStringLiteral("setbreak 0x%1").arg(stop, 0, 16), QStringLiteral("reset"), QStringLiteral("run")};
}

} // namespace

// "bench_tgtrun_run [rounds [tgtrun]]": each runner that many times (3 by default), alternated;
// with a second tgtrun (another build of it), that one too on the loop and the C workload, so
// two builds are measured side by side in the same rounds.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QString other = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTemporaryDir dir;
    const QString hex = dir.filePath(QStringLiteral("loop.hex"));
    writeBenchHex(hex, loop, origin);
    const QString baseHex = dir.filePath(QStringLiteral("base.hex"));
    writeBenchHex(baseHex, loop, flashOrigin);
    const QString extendedHex = dir.filePath(QStringLiteral("extended.hex"));
    writeBenchHex(extendedHex, extendedLoop, flashOrigin);
    const QString mixedHex = dir.filePath(QStringLiteral("mixed.hex"));
    writeBenchHex(mixedHex, mixedLoop, flashOrigin);
    const QString twinHex = dir.filePath(QStringLiteral("twin.hex"));
    writeBenchHex(twinHex, mixedTwin, flashOrigin);
    const QString tgtrun = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/tgtrun");
    const QStringList common = {QStringLiteral("-quiet"), QStringLiteral("-D"), QStringLiteral("Target=MSP430F149"),
                                QStringLiteral("-target"), QStringLiteral("sim")};
    const QStringList x = {QStringLiteral("-quiet"), QStringLiteral("-D"), QStringLiteral("Target=MSP430F5335"),
                           QStringLiteral("-target"), QStringLiteral("sim")};
    QStringList breakpoints{QStringLiteral("-debug")};
    for (int i = 0; i < 100; ++i)
        breakpoints << QStringLiteral("-break") << QStringLiteral("0x%1").arg(0x8000 + 2 * i, 0, 16);

    if (!QFileInfo(tgtrun).isExecutable()) {
        std::printf("%s is missing: build the suite first (tools/build)\n", qPrintable(tgtrun));
        return 1;
    }
    const Workload workload = buildWorkload(dir, QStringLiteral("work"), QStringLiteral("MSP430F149"), false);
    // The same workload on the 20-bit device, in base-set code and as the compiler writes it for
    // the MSP430X with 20-bit code addresses.
    const Workload baseWorkload = buildWorkload(dir, QStringLiteral("work-base"), QStringLiteral("MSP430F5335"), true);
    const Workload extendedWorkload = buildWorkload(dir, QStringLiteral("work-x"), QStringLiteral("MSP430F5335"), true,
                                                    {QStringLiteral("-mcpux"), QStringLiteral("-m1m")});
    const QString mspdebug = QStandardPaths::findExecutable(QStringLiteral("mspdebug"));
    std::vector<Runner> runners = {
        {"tgtrun", tgtrun, common + QStringList{hex}, instructions},
        {"tgtrun, 100 breakpoints", tgtrun, common + breakpoints + QStringList{hex}, instructions},
        {"tgtrun -serve", tgtrun, common + QStringList{hex, QStringLiteral("-serve")}, instructions},
        {"tgtrun F5335, base set", tgtrun, x + QStringList{baseHex}, instructions},
        {"tgtrun F5335, MSP430X", tgtrun, x + QStringList{extendedHex}, instructions},
        {"tgtrun F5335, mixed twin", tgtrun, x + QStringList{twinHex}, mixedInstructions},
        {"tgtrun F5335, mixed MSP430X", tgtrun, x + QStringList{mixedHex}, mixedInstructions},
    };
    // The first three run the loop on the device mspdebug simulates.
    int loopPeer = -1;
    if (!mspdebug.isEmpty()) {
        runners.push_back({"mspdebug -n sim", mspdebug, mspdebugArguments(hex, haltAddress), instructions});
        loopPeer = int(runners.size()) - 1;
        for (int i = 0; i < 3; ++i)
            runners[size_t(i)].peer = loopPeer;
    }
    if (!workload.hex.isEmpty()) {
        const int peer = mspdebug.isEmpty() ? -1 : int(runners.size()) + 1;
        runners.push_back({"tgtrun, C workload", tgtrun, common + QStringList{workload.hex}, workload.instructions, peer,
                           workload.status});
        if (!mspdebug.isEmpty())
            runners.push_back({"mspdebug -n sim, C workload", mspdebug, mspdebugArguments(workload.hex, workload.terminate),
                               workload.instructions});
    }
    if (!other.isEmpty()) {
        int workloadPeer = -1;
        for (size_t i = 0; i < runners.size(); ++i)
            if (std::string_view(runners[i].name) == "mspdebug -n sim, C workload")
                workloadPeer = int(i);
        runners.push_back({"other tgtrun", other, common + QStringList{hex}, instructions, loopPeer});
        if (!workload.hex.isEmpty())
            runners.push_back({"other tgtrun, C workload", other, common + QStringList{workload.hex}, workload.instructions,
                               workloadPeer, workload.status});
    }
    if (!baseWorkload.hex.isEmpty() && !extendedWorkload.hex.isEmpty()) {
        runners.push_back({"tgtrun F5335, C base set", tgtrun, x + QStringList{baseWorkload.hex}, baseWorkload.instructions, -1,
                           baseWorkload.status});
        runners.push_back({"tgtrun F5335, C MSP430X", tgtrun, x + QStringList{extendedWorkload.hex},
                           extendedWorkload.instructions, -1, extendedWorkload.status});
    }
    for (int round = 0; round < repeats; ++round)
        for (Runner &runner : runners) {
            const Timing t = timed(runner.program, runner.arguments, dir.path(), runner.status);
            runner.seconds.push_back(t.wall);
            runner.processor.push_back(t.processor);
        }

    std::printf("loop: %lld instructions per run", instructions);
    if (!workload.hex.isEmpty())
        std::printf("; C workload: %lld instructions per run (%d rounds, status %d)", workload.instructions, workloadRounds,
                    workload.status);
    std::printf("\nbest and median of %d alternated runs, whole processes: wall time, and the processor time the\n"
                "process took (what counts on a loaded machine, where a pinned process waits for its core)\n\n",
                repeats);
    std::printf("%-28s %8s %7s %8s | %8s %7s %8s | %8s %7s %8s\n", "", "best s", "M/s", "vs msp", "median s", "M/s",
                "vs msp", "cpu s", "M/s", "vs msp");
    auto bestOf = [](const Runner &runner) { return *std::min_element(runner.seconds.begin(), runner.seconds.end()); };
    // A failed run counts as the slowest.
    auto medianOf = [](std::vector<double> sorted) {
        for (double &s : sorted)
            if (s < 0)
                s = 1e9;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    };
    for (const Runner &runner : runners) {
        const double best = bestOf(runner);
        if (best < 0) {
            std::printf("%-28s %8s\n", runner.name, "failed");
            continue;
        }
        const Runner *peer = runner.peer >= 0 && bestOf(runners[size_t(runner.peer)]) > 0 ? &runners[size_t(runner.peer)] : nullptr;
        const auto column = [&](double seconds, double peerSeconds, const char *end) {
            std::printf(" %8.3f %7.1f", seconds, double(runner.instructions) / seconds / 1e6);
            if (peer)
                std::printf(" %7.2fx%s", peerSeconds / seconds, end);
            else
                std::printf(" %8s%s", "", end);
        };
        std::printf("%-28s", runner.name);
        column(best, peer ? bestOf(*peer) : 0, " |");
        column(medianOf(runner.seconds), peer ? medianOf(peer->seconds) : 0, " |");
        column(medianOf(runner.processor), peer ? medianOf(peer->processor) : 0, "\n");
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
    const double twin = best("tgtrun F5335, mixed twin"), mixed = best("tgtrun F5335, mixed MSP430X");
    if (twin > 0 && mixed > 0)
        std::printf("MSP430X instructions among base-set ones at %.2fx the speed of their base-set twin\n", twin / mixed);
    // The two builds of the workload run different instructions: their speeds are compared in
    // instructions a second.
    const double baseC = best("tgtrun F5335, C base set"), extendedC = best("tgtrun F5335, C MSP430X");
    if (baseC > 0 && extendedC > 0)
        std::printf("MSP430X C workload (%lld instructions against %lld) at %.2fx the instructions a second of its base-set "
                    "build\n",
                    extendedWorkload.instructions, baseWorkload.instructions,
                    (double(extendedWorkload.instructions) / extendedC) / (double(baseWorkload.instructions) / baseC));
    if (mspdebug.isEmpty())
        std::printf("mspdebug is not installed: no comparison\n");
    return 0;
}
