// How many instructions a second the MSP430 disassembler turns into lines (target 100,000 a
// second for the disassembly, trace and execution-count views), over a mix of every format.
#include "debugger/MSP430Disassembler.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

class Words : public MSP430CodeReader {
public:
    std::vector<uint16_t> words;
    uint16_t readCodeWord(uint32_t address) override { return words[(address / 2) % words.size()]; }
};

} // namespace

int main()
{
    Words memory;
    std::mt19937 random(1);
    memory.words.resize(1 << 16);
    for (uint16_t &w : memory.words)
        w = uint16_t(random());
    double best = 1e9;
    long count = 0;
    for (int round = 0; round < 5; ++round) {
        count = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (uint32_t address = 0; address < 2 * memory.words.size();) {
            const MSP430Instruction insn = MSP430Disassembler::disassemble(address, memory);
            address += uint32_t(insn.length);
            ++count;
        }
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    std::printf("MSP430 disassembly: %.0f instructions/s (target 100000)\n", double(count) / best);
    return 0;
}
