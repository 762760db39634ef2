// Macro and loop expansion speed of has: many calls of a small macro with a local label,
// a counted repeat and a repeat over arguments, each timed on its own.
#include "core/MemoryArena.h"
#include "toolchain/assembler/Assembler.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void run(const char *what, const std::string &text, int expansions)
{
    MemoryArena arena;
    setCurrentArena(&arena);
    std::ostringstream messages;
    const auto start = std::chrono::steady_clock::now();
    {
        Assembler as(&messages);
        as.buildDirectiveTable();
        as.buildMnemonicTable();
        as.buildOperatorTable();
        as.assembleText(text, "bench.s");
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-8s %d expansions in %.3f s: %.0f expansions/s%s\n", what, expansions, s, expansions / s,
                messages.str().empty() ? "" : " (with messages)");
    setCurrentArena(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::string macro = "\t.CODE\nWAIT .MACRO reg, n\n\tmov #n, reg\nw?:\tdec reg\n\tjnz w?\n\t.ENDM\n";
    std::string calls = macro;
    calls.reserve(macro.size() + size_t(count) * 16);
    for (int i = 0; i < count; ++i)
        calls += "\tWAIT r15, 10\n";
    run("calls:", calls, count);
    run("rept:", "\t.CODE\n\t.REPT " + std::to_string(count) + "\n\tadd #1, r5\n\t.ENDR\n", count);
    std::string items = "\t.CODE\n\t.REPTI x";
    for (int i = 0; i < count; ++i)
        items += ", " + std::to_string(i & 0x7FFF);
    run("repti:", items + "\n\tmov #x, r5\n\t.ENDR\n", count);
    return 0;
}
