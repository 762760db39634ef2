// Code quality beside clang: programs of the kinds embedded benchmarks use (bench/codequality),
// each built by the suite (plain, mccomp -O, and mccomp -O linked with -O -Oxx) and by clang-14
// at -Os and -Oz, every image run on the suite's instruction-set simulator, which counts the
// cycles of each instruction. The table gives each build's program code and the cycles of main,
// with the ratios of the suite's best build to clang -Os; every build must return the same
// checksum from main. "bench_code_quality [program...]" runs only the programs named.
//
// Sizes and cycles do not depend on the machine's load (the core counts cycles, no clock is
// read). Recorded with the compiler that keeps -O no bigger than plain, -O -Oxx against clang
// -Os: binsearch 1.04 size / 1.33 cycles, cover 4.79 / 1.33, fibcall 0.80 / 0.93, kernels
// 1.17 / 0.69, lcdnum 1.84 / 1.39, modulo 0.60 / 0.43, nested 0.71 / 1.18, ns 0.95 / 26.4;
// geometric means 1.17 size, 1.46 cycles. With products by constants built from shifts and
// additions: kernels 1.16 / 0.33, nested 0.66 / 0.36, ns 1.02 / 2.45, the rest unchanged;
// geometric means 1.17 size, 0.85 cycles. With rotations by one place as two instructions:
// binsearch 0.99 / 1.29, lcdnum 1.78 / 1.33, ns 0.95 / 2.45; geometric means 1.14 size, 0.85
// cycles. With a switch whose cases only return constants read from a table of its results:
// lcdnum 0.95 / 1.24; geometric means 1.06 size, 0.84 cycles. ns still recomputes its whole
// four-dimensional index in the innermost loop, where clang keeps the outer loops' part of it.
// With cases of the same statement and break sharing one copy: cover 3.07 / 1.21; geometric
// means 1.00 size, 0.83 cycles. cover's size counts its jump tables (360 bytes), which clang's
// .text leaves out (its .rodata holds 340). Since then clang's count takes in the unnamed tables
// of its .rodata (jump tables, switch results), as ours takes in those in the code. With values a
// register still holds not built again and temporaries built in the register they are copied to:
// binsearch 0.85 / 1.13, cover 1.09 / 1.31, kernels 1.01 / 0.37, lcdnum 0.77 / 1.16, ns 0.93 /
// 2.54; geometric means 0.82 size, 0.84 cycles. With copies propagated, comparisons the flags
// still hold not made again, calls of the unit's static functions reading only their argument
// registers and returning bytes known as such: binsearch 0.82 / 1.05, lcdnum 0.72 / 1.09;
// geometric means 0.80 size, 0.82 cycles. With a switch on a counting loop's counter dispatched
// without its range check: cover 1.03 / 1.05 (-O alone 10,370 cycles against clang's 10,971: the
// link-time factoring of its shift case into a subroutine called in the loop costs the rest);
// geometric means 0.80 size, 0.80 cycles.
// .text leaves out (its .rodata holds 340).
// With factoring kept out of loops shorter than 256 bytes (a call and return on every pass),
// -O -Oxx cycles against -O: binsearch 1.81 -> 1.00, cover 1.09 -> 1.00, modulo 1.05 -> 0.99,
// kernels 1.02 -> 1.01, the rest unchanged (lcdnum 0.95, nested 0.94); -O -Oxx against clang
// -Os: binsearch 0.99 / 1.29, cover 3.07 / 1.21, ns 0.82 / 0.92; geometric means 0.97 size,
// 0.73 cycles.
// The wild_ programs are written as programs in the wild write them (a midpoint (lo + hi) / 2,
// a recursive factorial, complex products in structures, remainders in a loop). With signed
// quotients and remainders by powers of two shifted and masked, and the 16-bit product routine
// ending when the smaller factor has no bit left, -Oxx cycles against clang -Os: wild_binsearch
// 4.47 -> 0.58, wild_factorial 3.00 -> 1.03, wild_complex 1.96 -> 1.16, wild_modulo 0.71 ->
// 0.64, kernels 405,244 -> 381,521 cycles; geometric means over all 12 programs 0.95 -> 0.69
// cycles, 0.77 -> 0.78 size. wild_rounds, a cipher-like loop of two dozen alike statements:
// factoring took -Oxx to 514 bytes and 196,114 cycles against 712 and 103,954 without the
// link-time passes (+89 %); with its calls in a loop bounded over all its passes (one per 320
// bytes of the loop) and a subroutine called in a loop not factored again, 702 bytes and
// 107,794 cycles (+3.7 %).
//
// The multiplier columns: mccomp -O -mmpy linked with -O -Oxx and the 16-bit multiplier's
// run-time, against clang -Os -mhwmult=16bit (its two routines in hwmul16.s), both run with the
// 16-bit multiplier at 0x0130. With products in line and small constant factors shifted and
// added, cycles against clang: kernels 0.87, nested 0.46, ns 2.50 (ns: clang walks the index
// with the loops, mccomp still multiplies it out in the innermost loop), the programs without
// products as in the software columns; geometric mean 1.00 cycles, 1.17 size. With products
// one right after the other sharing one hold-off of interrupts: wild_complex 328 -> 304 bytes,
// 27,407 -> 24,719 cycles (1.40 -> 1.26 against clang); geometric mean over the 13 programs
// 0.86 -> 0.85 cycles. Still well above clang's cycles: wild_rounds 1.60 (its state array lives
// in the frame, where clang keeps the eight words in registers), wild_complex 1.16 without the
// multiplier (the structures in the frame, and the constant factors of w read from a copy of
// it, so all six products of the loop are calls, clang's loop has four), wild_factorial 1.26 with the
// multiplier (clang turns the recursion into a loop).
#include "target/simulator/MSP430HardwareMultiplier.h"
#include "target/simulator/MSP430InstructionSetSimulator.h"
#include "BenchHex.h"
#include "BenchLink.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// This file lives in <source>/bench.
std::string sourceRoot()
{
    std::string path = __FILE__;
    path = path.substr(0, path.rfind('/'));
    return path.substr(0, path.rfind('/'));
}

// An image to run: where it starts, where main is and the register main's result comes back in.
struct Image {
    QString hex;
    uint32_t start = 0, main = 0;
    int resultRegister = 15;
};

struct Run {
    bool ok = false;
    long long cycles = 0; // from main's first instruction to its return
    uint16_t result = 0;
    std::string problem;
};

constexpr long long kStepLimit = 200000000;

// The core over a flat 1 MiB, with the 16-bit hardware multiplier at 0x0130 for the builds
// that use it (every build sees the same memory otherwise).
class CodeCore final : public MSP430InstructionSetSimulator {
public:
    explicit CodeCore(bool multiplier) : memory(0x100000), m_hasMultiplier(multiplier) { setExtendedCpu(false); }
    uint32_t readRegister(int n) override { return registers[n]; }
    void writeRegister(int n, uint32_t v) override { registers[n] = v & 0xFFFFF; }
    uint32_t readByte(uint32_t a) override
    {
        a &= 0xFFFFF;
        return inMultiplier(a) ? (a & 1 ? 0 : m_multiplier.read(a - kMultiplierBase) & 0xFF) : memory[a];
    }
    void writeByte(uint32_t a, uint32_t v) override
    {
        a &= 0xFFFFF;
        if (inMultiplier(a)) {
            if (!(a & 1))
                m_multiplier.write(a - kMultiplierBase, v & 0xFF);
            return;
        }
        memory[a] = uint8_t(v);
    }
    uint32_t readWord(uint32_t a) override
    {
        a &= 0xFFFFE;
        if (inMultiplier(a))
            return m_multiplier.read(a - kMultiplierBase) & 0xFFFF;
        return memory[a] | memory[a + 1] << 8;
    }
    void writeWord(uint32_t a, uint32_t v) override
    {
        a &= 0xFFFFE;
        if (inMultiplier(a)) {
            m_multiplier.write(a - kMultiplierBase, v & 0xFFFF);
            return;
        }
        memory[a] = uint8_t(v);
        memory[a + 1] = uint8_t(v >> 8);
    }
    uint32_t registers[16] = {};
    std::vector<uint8_t> memory;

private:
    static constexpr uint32_t kMultiplierBase = 0x130;
    bool inMultiplier(uint32_t a) const
    {
        return m_hasMultiplier && a >= kMultiplierBase && a < kMultiplierBase + m_multiplier.blockSize();
    }
    MSP430HardwareMultiplier m_multiplier{false};
    bool m_hasMultiplier;
};

// Runs the image from its start until main returns to its caller; cycles are counted only while
// main runs, so that the start-ups (which differ in what they copy and clear) stay out.
Run simulate(const Image &image, bool multiplier)
{
    Run run;
    CodeCore core(multiplier);
    if (!readBenchHex(image.hex, core.memory)) {
        run.problem = "cannot read " + image.hex.toStdString();
        return run;
    }
    core.registers[0] = image.start;
    bool inMain = false;
    uint32_t returnPc = 0, returnSp = 0;
    for (long long step = 0; step < kStepLimit; ++step) {
        const uint32_t pc = core.registers[0];
        if (!inMain && pc == image.main) {
            inMain = true;
            returnSp = core.registers[1] + 2;
            returnPc = core.readWord(core.registers[1]);
        } else if (inMain && pc == returnPc && core.registers[1] == returnSp) {
            run.ok = true;
            run.result = uint16_t(core.registers[image.resultRegister]);
            return run;
        }
        const int cycles = core.execute();
        if (cycles == 0) {
            run.problem = QStringLiteral("an instruction the core does not execute at 0x%1").arg(pc, 4, 16).toStdString();
            return run;
        }
        if (inMain)
            run.cycles += cycles;
        if (core.registers[2] & 0x10) {
            run.problem = inMain ? "the program stopped inside main" : "the program stopped before main";
            return run;
        }
    }
    run.problem = "main did not return";
    return run;
}

// A symbol's address in the linker's map ("    8096 CODE       _main").
bool mapSymbol(const QString &map, const QString &name, uint32_t *address)
{
    QFile file(map);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QRegularExpression line("^\\s*([0-9a-fA-F]+)\\s+\\S*\\s+" + QRegularExpression::escape(name) + "\\s*$",
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromLatin1(file.readAll()));
    if (!match.hasMatch())
        return false;
    *address = match.captured(1).toUInt(nullptr, 16);
    return true;
}

struct Build {
    long size = -1;
    Run run;
};

struct Tools {
    QString clang, lld, objcopy, nm, size;
    bool complete() const { return !clang.isEmpty() && !lld.isEmpty() && !objcopy.isEmpty() && !nm.isEmpty() && !size.isEmpty(); }
};

QString findTool(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// The suite's build: compiled with or without -O, linked with or without -O -Oxx.
Build suiteBuild(const QString &source, const QDir &dir, const QString &tag, bool compileOptimised, bool linkOptimised,
                 bool multiplier = false)
{
    Build build;
    const QString object = dir.filePath(tag + ".kxo"), hex = dir.filePath(tag + ".hex"), map = dir.filePath(tag + ".map");
    QStringList args = {"-w", source, "-o", object};
    if (compileOptimised)
        args.prepend("-O");
    if (multiplier)
        args.prepend("-mmpy");
    std::string errors;
    if (!benchRunTool(QString::fromStdString(benchBuildRoot() + "/bin/mccomp"), args, &errors)) {
        build.run.problem = "mccomp: " + errors;
        return build;
    }
    const BenchCodeSize size = benchLinkedCode(object.toStdString(), hex.toStdString(), linkOptimised, &errors,
                                               {"-Fhex", "-M" + map.toStdString()},
                                               multiplier ? "_hw16_double" : "_soft_double");
    if (size.program < 0) {
        build.run.problem = "mclink: " + errors;
        return build;
    }
    build.size = size.program;
    Image image;
    image.hex = hex;
    image.resultRegister = 15;
    if (!mapSymbol(map, "start", &image.start) || !mapSymbol(map, "_main", &image.main)) {
        build.run.problem = "no start or _main in the map";
        return build;
    }
    build.run = simulate(image, multiplier);
    return build;
}

// The start-up, run-time routines and 64-bit bridges of the clang cross-check, built once.
QStringList clangSupport(const Tools &tools, const QDir &dir, std::string *problem)
{
    const QString support = QString::fromStdString(sourceRoot() + "/toolchain/compiler/tests/data/clang");
    QStringList objects;
    for (const char *name : {"start.s", "clangrt.c", "helpers64.s", "hwmul16.s"}) {
        const QString source = support + "/" + QLatin1String(name);
        const QString object = dir.filePath(QLatin1String(name) + QStringLiteral(".o"));
        QStringList flags = {"--target=msp430"};
        if (source.endsWith(".c"))
            flags << "-O2" << "-ffreestanding" << "-fwrapv";
        if (!benchRunTool(tools.clang, flags + QStringList{"-c", source, "-o", object}, problem))
            return {};
        objects << object;
    }
    return objects;
}

Build clangBuild(const Tools &tools, const QStringList &support, const QString &source, const QDir &dir,
                 const char *level, bool multiplier = false)
{
    Build build;
    const QString tag = QString::fromLatin1(level).mid(1) + (multiplier ? "_hw" : "");
    const QString object = dir.filePath(tag + ".o"), elf = dir.filePath(tag + ".elf"), hex = dir.filePath(tag + ".hex");
    std::string errors;
    QStringList flags = {"--target=msp430", QLatin1String(level), "-funsigned-char", "-ffreestanding", "-w"};
    if (multiplier)
        flags << "-mhwmult=16bit";
    if (!benchRunTool(tools.clang, flags + QStringList{"-c", source, "-o", object}, &errors)) {
        build.run.problem = "clang: " + errors;
        return build;
    }
    const QString script = QString::fromStdString(sourceRoot() + "/toolchain/compiler/tests/data/clang/link.ld");
    QStringList linkArgs = {"-T", script, support[0], object, support[1], support[2]};
    if (multiplier)
        linkArgs << support[3];
    if (!benchRunTool(tools.lld, linkArgs + QStringList{"-o", elf}, &errors)
        || !benchRunTool(tools.objcopy, {"-O", "ihex", elf, hex}, &errors)) {
        build.run.problem = "link: " + errors;
        return build;
    }
    QProcess sizes;
    sizes.start(tools.size, {"-A", object});
    sizes.waitForFinished(60000);
    build.size = 0;
    long rodata = 0;
    for (const QByteArray &line : sizes.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields[0].startsWith(".text"))
            build.size += fields[1].toLong();
        else if (fields.size() >= 2 && fields[0].startsWith(".rodata"))
            rodata += fields[1].toLong();
    }
    // The tables clang makes for the code (jump tables, switch results) sit in .rodata with no
    // symbol of their own, where mccomp puts its tables in the code: they count as code on both
    // sides. The program's own constant objects (named) count on neither.
    QProcess objects;
    objects.start(tools.nm, {"-S", "--defined-only", object});
    objects.waitForFinished(60000);
    long named = 0;
    for (const QByteArray &line : objects.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 4 && (fields[2] == "r" || fields[2] == "R"))
            named += fields[1].toLong(nullptr, 16);
    }
    build.size += std::max(0L, rodata - named);
    QProcess nm;
    nm.start(tools.nm, {elf});
    nm.waitForFinished(60000);
    Image image;
    image.hex = hex;
    image.resultRegister = 12;
    bool haveStart = false, haveMain = false;
    for (const QByteArray &line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 3)
            continue;
        if (fields[2] == "_start")
            haveStart = true, image.start = fields[0].toUInt(nullptr, 16);
        else if (fields[2] == "main")
            haveMain = true, image.main = fields[0].toUInt(nullptr, 16);
    }
    if (!haveStart || !haveMain) {
        build.run.problem = "no _start or main in clang's image";
        return build;
    }
    build.run = simulate(image, multiplier);
    return build;
}

std::string cell(long long value)
{
    return value < 0 ? std::string("-") : std::to_string(value);
}

std::string ratio(double a, double b)
{
    if (a <= 0 || b <= 0)
        return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", a / b);
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    Tools tools;
    tools.clang = findTool({"clang-14", "clang"});
    tools.lld = findTool({"ld.lld-14", "ld.lld"});
    tools.objcopy = findTool({"llvm-objcopy-14", "llvm-objcopy"});
    tools.nm = findTool({"llvm-nm-14", "llvm-nm"});
    tools.size = findTool({"llvm-size-14", "llvm-size"});
    QTemporaryDir temporary;
    if (!temporary.isValid())
        return 1;
    const QDir dir(temporary.path());
    std::string problem;
    const QStringList support = tools.complete() ? clangSupport(tools, dir, &problem) : QStringList();
    if (support.isEmpty())
        std::printf("(no clang builds: %s)\n\n", tools.complete() ? problem.c_str() : "clang-14 or the LLVM tools are missing");

    const QString programs = QString::fromStdString(sourceRoot() + "/bench/codequality");
    QStringList files = QDir(programs).entryList({"*.c"}, QDir::Files, QDir::Name);
    if (argc > 1) { // only the programs named
        QStringList chosen;
        for (int i = 1; i < argc; ++i)
            if (files.contains(QLatin1String(argv[i]) + ".c"))
                chosen << QLatin1String(argv[i]) + ".c";
        files = chosen;
    }

    std::printf("Program code in bytes (the program's own items in the linked CODE section, its tables with\n"
                "it; clang: .text of its object and the unnamed tables in .rodata its code reads) and cycles\n"
                "of main on the suite's simulator (MSP430 core).\n"
                "plain: mccomp, linked plain; -O: mccomp -O; -Oxx: mccomp -O linked with -O -Oxx; ratio: -Oxx\n"
                "against clang -Os; all with software multiplication. mpy: mccomp -O -mmpy linked with -O -Oxx\n"
                "and the 16-bit multiplier's run-time; Os-hw: clang -Os -mhwmult=16bit; hw: mpy against Os-hw.\n"
                "The multiplier builds run with the 16-bit hardware multiplier at 0x0130.\n\n");
    std::printf("%-10s %6s %6s %6s %6s %6s %6s %6s %6s %5s   %9s %9s %9s %9s %9s %6s %9s %9s %5s  %s\n", "program",
                "plain", "-O", "-Oxx", "Os", "Oz", "ratio", "mpy", "Os-hw", "hw", "plain", "-O", "-Oxx", "Os", "Oz",
                "ratio", "mpy", "Os-hw", "hw", "checksum");
    constexpr int kBuilds = 7;
    const char *kinds[kBuilds] = {"plain", "-O", "-O -Oxx", "clang -Os", "clang -Oz", "-O -mmpy -Oxx",
                                  "clang -Os -mhwmult=16bit"};
    const bool isClang[kBuilds] = {false, false, false, true, true, false, true};
    double logSize = 0, logCycles = 0, logHwSize = 0, logHwCycles = 0;
    int measured = 0, measuredHw = 0;
    bool allAgree = true;
    for (const QString &file : files) {
        const QString source = programs + "/" + file;
        const QString name = file.chopped(2);
        QDir work(dir.filePath(name));
        dir.mkpath(name);
        Build builds[kBuilds] = {suiteBuild(source, work, "plain", false, false), suiteBuild(source, work, "O", true, false),
                                 suiteBuild(source, work, "Oxx", true, true)};
        builds[5] = suiteBuild(source, work, "Oxx_mpy", true, true, true);
        if (!support.isEmpty()) {
            builds[3] = clangBuild(tools, support, source, work, "-Os");
            builds[4] = clangBuild(tools, support, source, work, "-Oz");
            builds[6] = clangBuild(tools, support, source, work, "-Os", true);
        }
        std::string agreement = "same";
        int reference = -1;
        for (int i = 0; i < kBuilds; ++i) {
            if (!builds[i].run.ok) {
                if (!isClang[i] || !support.isEmpty()) {
                    agreement = std::string(kinds[i]) + ": " + builds[i].run.problem;
                    allAgree = false;
                }
                continue;
            }
            if (reference < 0)
                reference = i;
            else if (builds[i].run.result != builds[reference].run.result) {
                agreement = QStringLiteral("%1 returns 0x%2, %3 0x%4")
                                .arg(QLatin1String(kinds[i]))
                                .arg(builds[i].run.result, 4, 16, QLatin1Char('0'))
                                .arg(QLatin1String(kinds[reference]))
                                .arg(builds[reference].run.result, 4, 16, QLatin1Char('0'))
                                .toStdString();
                allAgree = false;
            }
        }
        if (agreement == "same" && reference >= 0)
            agreement = QStringLiteral("0x%1").arg(builds[reference].run.result, 4, 16, QLatin1Char('0')).toStdString();
        auto cycles = [&](int i) { return builds[i].run.ok ? builds[i].run.cycles : -1LL; };
        auto size = [&](int i) { return double(builds[i].size); };
        std::printf("%-10s %6s %6s %6s %6s %6s %6s %6s %6s %5s   %9s %9s %9s %9s %9s %6s %9s %9s %5s  %s\n",
                    qPrintable(name), cell(builds[0].size).c_str(), cell(builds[1].size).c_str(),
                    cell(builds[2].size).c_str(), cell(builds[3].size).c_str(), cell(builds[4].size).c_str(),
                    ratio(size(2), size(3)).c_str(), cell(builds[5].size).c_str(), cell(builds[6].size).c_str(),
                    ratio(size(5), size(6)).c_str(), cell(cycles(0)).c_str(), cell(cycles(1)).c_str(),
                    cell(cycles(2)).c_str(), cell(cycles(3)).c_str(), cell(cycles(4)).c_str(),
                    ratio(double(cycles(2)), double(cycles(3))).c_str(), cell(cycles(5)).c_str(),
                    cell(cycles(6)).c_str(), ratio(double(cycles(5)), double(cycles(6))).c_str(), agreement.c_str());
        if (builds[2].size > 0 && builds[3].size > 0 && cycles(2) > 0 && cycles(3) > 0) {
            logSize += std::log(size(2) / size(3));
            logCycles += std::log(double(cycles(2)) / double(cycles(3)));
            ++measured;
        }
        if (builds[5].size > 0 && builds[6].size > 0 && cycles(5) > 0 && cycles(6) > 0) {
            logHwSize += std::log(size(5) / size(6));
            logHwCycles += std::log(double(cycles(5)) / double(cycles(6)));
            ++measuredHw;
        }
        if (builds[1].size > builds[0].size)
            std::printf("%-10s -O is bigger than plain\n", "");
    }
    if (measured > 0)
        std::printf("\nGeometric means of -Oxx against clang -Os over %d programs: size %.2f, cycles %.2f\n", measured,
                    std::exp(logSize / measured), std::exp(logCycles / measured));
    if (measuredHw > 0)
        std::printf("With the 16-bit multiplier, mpy against clang -Os -mhwmult=16bit over %d programs: size %.2f, "
                    "cycles %.2f\n",
                    measuredHw, std::exp(logHwSize / measuredHw), std::exp(logHwCycles / measuredHw));
    return allAgree ? 0 : 2;
}
