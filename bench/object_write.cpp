// Speed of the object-file writer on a generated module of about 10 MB (placed MSP430
// instructions, data, labels and source positions, as the linker writes executables):
// run by hand as build/bench/bench_object_write [megabytes].
#include "core/HException.h"
#include "objfile/VobjMSP430Insn.h"
#include "objfile/VobjMSP430Reader.h"
#include "objfile/VobjWriter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

VobjModule *makeModule(size_t megabytes)
{
    auto *module = new VobjModule;
    MemoryArena *previous = setCurrentArena(module->arena());
    auto *file = new VobjFilename(vobjIntern("main.c"));
    // About 35 bytes of file per item (address, stack offset, operands, opcode, bytes).
    const size_t items = (megabytes << 20) / 35;
    int32_t address = 0x4000;
    VobjSection *section = nullptr;
    VobjMarker *label = nullptr;
    for (size_t i = 0; i < items; ++i) {
        if (i % 50000 == 0) {
            section = module->newSection(vobjIntern("CODE" + std::to_string(i / 50000)));
            section->setKind(VobjSectionKindCode);
        }
        VobjInsn *item;
        if (i % 64 == 0) {
            auto *symbol = new VobjSymbol(vobjIntern("f" + std::to_string(i)));
            label = new VobjMarker();
            label->setName(symbol->storedName());
            symbol->value = new VobjMarkerExpr(label);
            symbol->setScope(module);
            module->addSymbol(symbol);
            module->addPublic(symbol);
            item = label;
        } else if (i % 16 == 0) {
            item = new VobjLocus(int32_t(i / 16), 53, file);
        } else if (i % 8 == 0) {
            item = new VobjDefBytesInsn(newConstExpr(int64_t(i & 0xFFFF)), 2);
        } else if (i % 5 == 0) {
            item = new VobjMSP430Insn(0x3C00, new VobjMarkerExpr(label), nullptr, false);
        } else {
            item = new VobjMSP430Insn(0x4035, newConstExpr(int64_t(i & 0xFFFF)), nullptr, false);
        }
        item->address = address;
        item->stackOffset = -2 * int32_t((i / 64) % 3);
        item->encode();
        address += item->size();
        section->appendInsn(item);
    }
    setCurrentArena(previous);
    return module;
}

} // namespace

int main(int argc, char **argv)
{
    const size_t megabytes = argc > 1 ? size_t(std::atol(argv[1])) : 10;
    try {
        VobjModule *module = makeModule(megabytes);
        auto start = std::chrono::steady_clock::now();
        VobjWriter writer(false);
        module->write(writer);
        const HByteStream &bytes = writer.finish();
        const double writeTime = seconds(start);

        char path[] = "/tmp/bench_object_writeXXXXXX";
        close(mkstemp(path));
        start = std::chrono::steady_clock::now();
        VobjWriter fileWriter(false);
        VobjModule *again = makeModule(megabytes);
        const auto buildEnd = std::chrono::steady_clock::now();
        again->write(fileWriter);
        fileWriter.writeFile(path);
        const double fileTime = seconds(buildEnd);
        std::remove(path);

        start = std::chrono::steady_clock::now();
        VobjMSP430Reader reader(bytes, false);
        VobjModule *copy = reader.read();
        const double readTime = seconds(start);

        std::printf("module of %zu MB: %zu bytes (pool %zu) written in %.3f s (%.1f MB/s); "
                    "with the file %.3f s; read back in %.3f s\n",
            megabytes, bytes.size(), writer.poolSize(), writeTime, double(bytes.size()) / (1 << 20) / writeTime,
            fileTime, readTime);
        VobjModule::releaseData(copy);
        VobjModule::releaseData(again);
        VobjModule::releaseData(module);
    } catch (const HException &e) {
        std::fprintf(stderr, "bench_object_write: %s\n", e.message().c_str());
        return 1;
    }
    return 0;
}
