// Link-time optimiser benchmark: a generated program with a CODE section of about 64 KiB,
// full of repeated sequences, jumps and calls, linked at -O0, -Ox and -Oxx; prints time and size.
#include "core/ToolDiagnostics.h"
#include "objfile/VobjMSP430Insn.h"
#include "toolchain/linker/HMSP430Linker.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

class BenchLinker : public HMSP430Linker {
public:
    void afterObjectsRead() override { modules.push_back(made); }
    VobjModule *made = nullptr;
};

VobjModule *makeProgram(int functions, unsigned seed)
{
    std::mt19937 random(seed);
    auto *module = new VobjModule;
    MemoryArena *previous = setCurrentArena(module->arena());
    module->fileName = vobjIntern("program.kxo");
    VobjSection *code = module->newSection(vobjIntern("CODE"));
    code->flags = VobjSectionKindCode;
    std::vector<VobjSymbol *> symbols;
    for (int f = 0; f < functions; ++f) {
        auto *symbol = new VobjSymbol(vobjIntern(f == 0 ? "start" : "f" + std::to_string(f)));
        symbol->setScope(module);
        module->addPublic(symbol);
        symbols.push_back(symbol);
    }
    // Sequences that recur across functions, as compiled code does.
    const uint32_t pool[6][3] = {{0x4C0D, 0x5E0D, 0x4D0F}, {0x521D, 0x4D82, 0x531D}, {0x4A0B, 0xF03B, 0x5B0C},
                                 {0x4F0E, 0x5E0E, 0x8C0E}, {0x421C, 0x5C0C, 0x4C82}, {0x4B0A, 0xE03A, 0x5A0D}};
    for (int f = 0; f < functions; ++f) {
        auto *entry = new VobjMarker;
        code->appendInsn(entry);
        symbols[size_t(f)]->value = new VobjMarkerExpr(entry);
        auto *skip = new VobjMarker;
        const int blocks = 3 + int(random() % 4);
        for (int b = 0; b < blocks; ++b) {
            const auto &sequence = pool[random() % 6];
            for (uint32_t word : sequence) {
                const bool source = (word & 0x30) == 0x10 || (word & 0x30) == 0x30;
                const bool destination = (word & 0x80) != 0;
                code->appendInsn(new VobjMSP430Insn(word, source ? new VobjConstExpr(0x200 + 2 * (random() % 16)) : nullptr,
                                                    destination ? new VobjConstExpr(0x220) : nullptr, true));
            }
            if (b == 1)
                code->appendInsn(new VobjMSP430Insn(0x2400, new VobjMarkerExpr(skip), nullptr, true));
            if (f + 1 < functions && random() % 3 == 0) {
                const int callee = f + 1 + int(random() % std::min(functions - f - 1, 40));
                auto *call = new VobjMSP430Insn(0x12B0, new VobjSymbolExpr(symbols[size_t(callee)]), nullptr, true);
                call->extraWord = 3;
                code->appendInsn(call);
            }
        }
        code->appendInsn(skip);
        code->appendInsn(new VobjMSP430Insn(0x4130, nullptr, nullptr, true));
    }
    setCurrentArena(previous);
    return module;
}

void measure(const char *label, int functions, std::vector<std::string> options)
{
    std::ostringstream sink;
    ToolDiagnostics diagnostics("mclink", sink);
    BenchLinker linker;
    linker.setOutputStream(&sink);
    linker.made = makeProgram(functions, 12345);
    std::vector<std::string> args = {"mclink", "program.kxo", "-l-", "-TCODE=0x4000-0xFFDF", "-Fbin", "-o",
                                     "/dev/null"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    // The empty stand-in for the object file named on the command line.
    std::FILE *empty = std::fopen("program.kxo", "wb");
    if (empty)
        std::fclose(empty);
    const auto begin = std::chrono::steady_clock::now();
    const std::clock_t cpuBegin = std::clock();
    const int status = linker.run(int(argv.size()), argv.data());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const double cpu = double(std::clock() - cpuBegin) / CLOCKS_PER_SEC;
    VobjSection *code = linker.outputModule()->findSectionInfo(vobjIntern("CODE"));
    const int32_t size = code ? sectionContentEnd(code) - sectionContentStart(code) : 0;
    std::printf("%-6s status %d  CODE %6d bytes  %.2f s (%.2f s processor time)\n", label, status, size, seconds, cpu);
    if (status != 0)
        std::printf("%s\n", sink.str().c_str());
    std::remove("program.kxo");
}

} // namespace

int main()
{
    const int functions = 1300;
    measure("-O0", functions, {});
    measure("-Ox", functions, {"-Ox"});
    measure("-Oxx", functions, {"-Oxx"});
    measure("-Oxc", functions, {"-Ox", "-Oxc"});
    measure("-Obl", functions, {"-Ox", "-Obl"});
    return 0;
}
