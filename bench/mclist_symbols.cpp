// Lister benchmark: a module of 100,000 symbols (every tenth public) listed by mclist with
// its symbol and public views into a file; prints the time of the listing.
#include "objfile/VobjModule.h"
#include "objfile/VobjWriter.h"
#include "toolchain/utils/Mclist.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main()
{
    char dir[] = "/tmp/bench_mclistXXXXXX";
    if (!mkdtemp(dir))
        return 1;
    const std::string input = std::string(dir) + "/symbols.kxo";
    const std::string output = std::string(dir) + "/listing.txt";
    constexpr int symbols = 100000;
    {
        auto *module = new VobjModule;
        MemoryArena *previous = setCurrentArena(module->arena());
        for (int i = 0; i < symbols; ++i) {
            auto *symbol = new VobjSymbol(vobjIntern("symbol_" + std::to_string(i)));
            symbol->value = new VobjConstExpr(i);
            symbol->setScope(module);
            module->addSymbol(symbol);
            if (i % 10 == 0)
                module->addPublic(symbol);
        }
        VobjWriter writer(false);
        module->write(writer);
        writer.writeFile(input);
        setCurrentArena(previous);
        VobjModule::releaseData(module);
    }
    int status = 0;
    for (const char *view : {"-s", "-P", "-b"}) {
        std::vector<std::string> args = {"mclist", view, "-o", output, input};
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        const auto t0 = std::chrono::steady_clock::now();
        const int result = mclistMain(int(argv.size()), argv.data());
        const auto t1 = std::chrono::steady_clock::now();
        std::printf("mclist %s on %d symbols: %.1f ms (target 1000 ms), status %d\n", view, symbols,
                    std::chrono::duration<double, std::milli>(t1 - t0).count(), result);
        status |= result;
    }
    std::remove(input.c_str());
    std::remove(output.c_str());
    rmdir(dir);
    return status;
}
