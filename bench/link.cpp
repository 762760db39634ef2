// Linker benchmark: a generated program of 2,000 modules and 20,000 public symbols linked
// in-process from the object model to a binary image; prints time and peak memory.
#include "core/ToolDiagnostics.h"
#include "objfile/VobjMSP430Insn.h"
#include "toolchain/linker/HMSP430Linker.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// Modules join the link as if read from the (empty) file named on the command line.
class BenchLinker : public HMSP430Linker {
public:
    void afterObjectsRead() override
    {
        for (VobjModule *module : made)
            modules.push_back(module);
    }
    std::vector<VobjModule *> made;
};

VobjModule *makeModule(int index, int modules, int perModule)
{
    auto *module = new VobjModule;
    MemoryArena *previous = setCurrentArena(module->arena());
    module->fileName = vobjIntern("m" + std::to_string(index) + ".kxo");
    VobjSection *code = module->newSection(vobjIntern("CODE"));
    code->flags = VobjSectionKindCode;
    for (int k = 0; k < perModule; ++k) {
        const int n = index * perModule + k;
        if (k > 0)
            code->newFragment();
        auto *marker = new VobjMarker;
        const std::string name = n == 0 ? "start" : "f" + std::to_string(n);
        marker->setName(vobjIntern(name));
        code->appendInsn(marker);
        auto *symbol = new VobjSymbol(vobjIntern(name));
        symbol->setScope(module);
        symbol->value = new VobjMarkerExpr(marker);
        module->addPublic(symbol);
        // Each function calls the next one, which lives in the next module or this one.
        if (n + 1 < modules * perModule) {
            auto *callee = new VobjSymbol(vobjIntern("f" + std::to_string(n + 1)));
            callee->setScope(module);
            code->appendInsn(new VobjMSP430Insn(0x12B0, new VobjSymbolExpr(callee), nullptr, true));
        }
        code->appendInsn(new VobjMSP430Insn(0x4130, nullptr, nullptr, true));
    }
    setCurrentArena(previous);
    return module;
}

} // namespace

int main()
{
    constexpr int modules = 2000;
    constexpr int perModule = 10;
    const std::string input = "/tmp/bench_link_empty.kxo";
    std::ofstream(input).close();
    const auto t0 = std::chrono::steady_clock::now();
    BenchLinker linker;
    for (int i = 0; i < modules; ++i)
        linker.made.push_back(makeModule(i, modules, perModule));
    const auto t1 = std::chrono::steady_clock::now();
    std::vector<std::string> args = {"mclink", input, "-o", "/tmp/bench_link.bin", "-Fbin", "-m1m",
                                     "-TCODE=4000-fffff"};
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    std::ostringstream errors;
    int status;
    {
        ToolDiagnostics diagnostics("mclink", errors);
        status = linker.run(int(argv.size()), argv.data());
    }
    const auto t2 = std::chrono::steady_clock::now();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    std::printf("modules %d, publics %d: build %.1f ms, link %.1f ms, status %d, peak RSS %ld KiB\n", modules,
                modules * perModule, ms(t0, t1), ms(t1, t2), status, usage.ru_maxrss);
    if (status != 0)
        std::cerr << errors.str();
    std::remove(input.c_str());
    std::remove("/tmp/bench_link.bin");
    return status;
}
