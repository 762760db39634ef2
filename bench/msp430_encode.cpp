// Speed of building, relaxing and encoding MSP430 instructions: the linker lays out and
// relaxes every instruction of a program repeatedly, so this bounds its inner loop.
#include "core/MemoryArena.h"
#include "objfile/VobjMSP430Insn.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    MemoryArena arena;
    setCurrentArena(&arena);
    constexpr int functions = 100;
    constexpr int perFunction = 1000;

    const auto buildStart = std::chrono::steady_clock::now();
    // One item list per function, as the linker holds one fragment per function.
    std::vector<VobjList<VobjInsn *>> fragments(functions);
    uint32_t seed = 1;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    int built = 0;
    for (auto &items : fragments) {
        std::vector<VobjMarker *> labels;
        for (int i = 0; i < 20; ++i)
            labels.push_back(new VobjMarker);
        for (int i = 0; i < perFunction; ++i) {
            const uint32_t r = next() % 100;
            VobjInsn *insn;
            if (r < 50) // MOV #k,Rn: about a third become constant-generator forms
                insn = new VobjMSP430Insn(0x4030 | (4 + r % 12), newConstExpr(int64_t(next() % 12)), nullptr, true);
            else if (r < 70) // ADD x(Rn),&addr
                insn = new VobjMSP430Insn(0x5592, newConstExpr(2), newConstExpr(0x200), true);
            else if (r < 90) // jumps to nearby labels (a label every 50 instructions)
                insn = new VobjMSP430Insn(0x2000 | (r % 8) << 10,
                                          new VobjMarkerExpr(labels[(i / 50 + next() % 4 + 19) % 20]), nullptr, true);
            else if (r < 92) // far jumps: relaxed into longer sequences
                insn = new VobjMSP430Insn(0x2000 | (r % 8) << 10, newConstExpr(0x8000), nullptr, true);
            else
                insn = new VobjMSP430Insn(0x1005 | (r % 3) << 7, nullptr, nullptr, true);
            items.push_back(insn);
            if (i % 50 == 25)
                items.push_back(labels[(i / 50) % 20]);
            ++built;
        }
    }
    const double buildSeconds = secondsSince(buildStart);

    const auto relaxStart = std::chrono::steady_clock::now();
    int passes = 0;
    int relaxed = 0;
    for (bool changed = true; changed; ++passes) {
        int32_t address = 0x10000;
        for (auto &items : fragments)
            for (VobjInsn *item : items) {
                item->setAddress(address);
                address += item->size();
            }
        changed = false;
        for (auto &items : fragments)
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i]->relax(items, i, VobjProcessorMode::MSP430)) {
                    changed = true;
                    ++relaxed;
                }
    }
    const double relaxSeconds = secondsSince(relaxStart);

    const auto encodeStart = std::chrono::steady_clock::now();
    size_t bytes = 0;
    for (auto &items : fragments)
        for (VobjInsn *item : items) {
            item->clearBytes();
            item->encode();
            bytes += size_t(item->byteCount);
        }
    const double encodeSeconds = secondsSince(encodeStart);

    std::printf("%d instructions built in %.1f ms\n", built, buildSeconds * 1e3);
    std::printf("relaxed to a fixed point in %d passes (%d relaxations) in %.1f ms\n", passes, relaxed,
                relaxSeconds * 1e3);
    std::printf("encoded %zu bytes in %.1f ms\n", bytes, encodeSeconds * 1e3);
    std::printf("relax + encode: %.1f ms (target < 200 ms)\n", (relaxSeconds + encodeSeconds) * 1e3);
    setCurrentArena(nullptr);
    return 0;
}
