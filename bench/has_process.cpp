// Whole-process speed of has (preprocessor, assembly, object file) against LLVM's MSP430
// assembler writing an ELF object, on the same generated sources: random base-set lines
// (every addressing mode, byte and word forms, jumps to recent labels) and many calls of a
// small macro with a local label, each in the assembler's own macro syntax. The two are
// alternated, best of the rounds, with each process's peak resident size.
//
// "bench_has_process [rounds] [lines] [calls]": 5 rounds, 200,000 lines, 100,000 calls by
// default. Pin it to one core to pair the two fairly: taskset -c 3 bench_has_process.
//
// Recorded on the shared 15-core machine under load (load average 20-35), pinned to one
// core, best of the rounds, seconds:
//                      every line cut into tokens        plain lines copied, recent names kept
//   200,000 lines      has 0.419  llvm-mc 0.659  1.57x    has 0.282  llvm-mc 0.600  2.13x
//   100,000 calls      has 0.974  llvm-mc 1.631  1.67x    has 0.690  llvm-mc 1.566  2.27x
// Peak memory: 74 MB against 74 MB on the lines, 142 MB against 115 MB on the calls. What is
// left of has's time is flat; the kernel's zeroing of the object model's fresh pages is the
// largest part (16 to 23 %).
//
// Later (load average 11-33 on 15 processors, every one busy), taskset -c 9, 9 rounds, four
// runs; best and median seconds, llvm-mc's over ours:
//                      has before             has after              llvm-mc          speed best / medians
//   200,000 lines      0.130                  0.096-0.106 / 0.099-0.139  0.257-0.277  2.23x -> 2.59-2.68x / 2.07-2.64x
//   100,000 calls      0.310                  0.210-0.233 / 0.224-0.288  0.608-0.642  2.45x -> 2.73-2.89x / 2.23-2.96x
// Peak memory 56 -> 43 MB on the lines, 106 -> 92 MB on the calls. Processor time of the build
// before and after alternated, medians of 11: lines 133 -> 107 ms (llvm-mc 285), calls 306 ->
// 224 ms (llvm-mc 643). What changed: has is one static program without Qt (a run of two
// lines 8.5 -> 2.8 ms of processor time); the preprocessed text is moved to the reader, a macro's
// expansion onto the source stack, and the object file written from the writer's pool and body
// instead of copied twice; expressions are parsed by precedence climbing; plain lines and file
// blocks without a carriage return or '?' are copied whole; a macro call's arguments are views
// of its text; recent names are known by two words; plain decimal numbers are read from the
// line. Instructions: lines 734 M -> 570 M, calls 1,503 M -> 1,241 M. The medians move with the
// machine's load (a run of a tenth of a second loses much to one preemption); the bests hold.
#include "BenchProcess.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Base-set lines both assemblers read alike, from a fixed seed: a label every eight lines
// and jumps back to one of the last few, so every jump stays in range.
std::string randomLines(int lines)
{
    static const char *const twoOperand[] = {"mov", "add", "addc", "sub", "subc", "cmp", "bit", "bic", "bis", "xor", "and"};
    static const char *const oneOperand[] = {"rrc", "rra", "push", "swpb", "sxt"};
    static const char *const emulated[] = {"clr", "inc", "dec", "tst", "inv", "rla", "incd", "decd"};
    static const char *const jumps[] = {"jmp", "jne", "jeq", "jc", "jnc", "jn", "jge", "jl"};
    std::mt19937 random(87);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    auto reg = [&] { return "r" + std::to_string(4 + pick(12)); };
    auto number = [&](bool byte) { return std::to_string(pick(byte ? 256 : 65536)); };
    auto source = [&](bool byte) {
        switch (pick(6)) {
        case 0: return reg();
        case 1: return "#" + number(byte);
        case 2: return std::to_string(pick(64) * 2) + "(" + reg() + ")";
        case 3: return "@" + reg();
        case 4: return "@" + reg() + "+";
        default: return "&0x" + std::to_string(200 + pick(300) * 2);
        }
    };
    auto destination = [&] {
        switch (pick(3)) {
        case 0: return reg();
        case 1: return std::to_string(pick(64) * 2) + "(" + reg() + ")";
        default: return "&0x" + std::to_string(200 + pick(300) * 2);
        }
    };
    std::string text;
    text.reserve(size_t(lines) * 22);
    for (int i = 0; i < lines; ++i) {
        if (i % 8 == 0) {
            text += "L" + std::to_string(i / 8) + ":\n";
            continue;
        }
        const int form = pick(10);
        if (form < 6) {
            // Nor an auto-increment source with a destination in memory.
            const bool byte = pick(3) == 0;
            const std::string from = source(byte);
            text += std::string("\t") + twoOperand[pick(11)] + (byte ? ".b " : " ") + from + ", " +
                    (from.back() == '+' ? reg() : destination());
        } else if (form == 6) {
            // LLVM's assembler takes only a register after push.
            const int op = pick(5);
            const bool byte = op < 3 && pick(3) == 0;
            text += std::string("\t") + oneOperand[op] + (byte ? ".b " : " ") + (op == 2 ? reg() : destination());
        } else if (form == 7) {
            const bool byte = pick(3) == 0;
            text += std::string("\t") + emulated[pick(8)] + (byte ? ".b " : " ") + destination();
        } else {
            text += std::string("\t") + jumps[pick(8)] + " L" + std::to_string(std::max(0, i / 8 - pick(4)));
        }
        text += '\n';
    }
    return text;
}

void write(const std::string &path, const std::string &text)
{
    std::ofstream(path) << text;
}

void compare(const char *what, int count, const std::string &hasSource, const std::string &mcSource,
             const std::string &mc, int rounds)
{
    std::vector<ProcessTiming> ours, theirs;
    for (int r = 0; r < rounds; ++r) {
        ours.push_back(timedProcess(suiteProgramPath("has"), {hasSource, "-o", hasSource + ".kxo"}, true));
        if (!mc.empty())
            theirs.push_back(timedProcess(mc, {"-triple=msp430", "-filetype=obj", "-o", mcSource + ".o", mcSource}, true));
    }
    const ProcessTiming o = bestOf(ours), om = medianOf(ours);
    std::printf("%-14s %7d  has %7.3f s (median %.3f) %8ld KB%s", what, count, o.seconds, om.seconds, o.peakKb,
                o.ok ? "" : " FAILED");
    if (!theirs.empty()) {
        const ProcessTiming t = bestOf(theirs), tm = medianOf(theirs);
        std::printf("   llvm-mc %7.3f s (median %.3f) %8ld KB%s   has %.2fx its speed (medians %.2fx)", t.seconds,
                    tm.seconds, t.peakKb, t.ok ? "" : " FAILED", t.seconds / o.seconds, tm.seconds / om.seconds);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int lines = argc > 2 ? std::atoi(argv[2]) : 200000;
    const int calls = argc > 3 ? std::atoi(argv[3]) : 100000;
    std::string mc = QStandardPaths::findExecutable(QStringLiteral("llvm-mc")).toStdString();
    if (mc.empty())
        mc = QStandardPaths::findExecutable(QStringLiteral("llvm-mc-14")).toStdString();
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString() + "/";

    const std::string body = randomLines(lines);
    write(base + "random.s43", "\t.CODE\n" + body);
    write(base + "random.s", "\t.text\n" + body);

    std::string hasCalls = "\t.CODE\nWAIT .MACRO reg, n\n\tmov #n, reg\nw?:\tdec reg\n\tjnz w?\n\t.ENDM\n";
    std::string mcCalls = "\t.text\n.macro WAIT reg, n\n\tmov #\\n, \\reg\nw\\@:\tdec \\reg\n\tjnz w\\@\n.endm\n";
    for (int i = 0; i < calls; ++i) {
        const std::string call = "\tWAIT r" + std::to_string(4 + i % 12) + ", " + std::to_string(i & 0xFF) + "\n";
        hasCalls += call;
        mcCalls += call;
    }
    write(base + "calls.s43", hasCalls);
    write(base + "calls.s", mcCalls);

    std::printf("best and median of %d alternated runs, whole processes; peak resident size of one process\n", rounds);
    if (mc.empty())
        std::printf("llvm-mc is not installed: no comparison\n");
    compare("random lines", lines, base + "random.s43", base + "random.s", mc, rounds);
    compare("macro calls", calls, base + "calls.s43", base + "calls.s", mc, rounds);
    return 0;
}
