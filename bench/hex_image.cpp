// Image converter benchmark: a full 1 MiB (20-bit) executable of two-byte items read and
// written in every image format by hex; prints the time of each conversion.
#include "objfile/VobjModule.h"
#include "objfile/VobjWriter.h"
#include "toolchain/utils/Hex.h"
#include "toolchain/utils/ObjectUtilities.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void writeImageModule(const std::string &path)
{
    auto *module = new VobjModule;
    MemoryArena *previous = setCurrentArena(module->arena());
    VobjSection *code = module->newSection(vobjIntern("CODE"));
    code->flags = uint32_t(VobjSectionKindCode) | uint32_t(SectionAttributeLoad);
    for (int32_t address = 0; address < 0x100000; address += 2) {
        auto *item = new VobjDefBytesInsn(new VobjConstExpr(address * 7), 2);
        item->address = address;
        code->appendInsn(item);
        item->encode();
    }
    VobjWriter writer(false);
    module->write(writer);
    writer.writeFile(path);
    setCurrentArena(previous);
    VobjModule::releaseData(module);
}

} // namespace

int main()
{
    char dir[] = "/tmp/bench_hexXXXXXX";
    if (!mkdtemp(dir))
        return 1;
    const std::string input = std::string(dir) + "/image.kxx";
    writeImageModule(input);
    int status = 0;
    for (const char *format : {"bin", "hex", "srec", "txt", "lst"}) {
        const std::string prefix = std::string(dir) + "/out";
        std::vector<std::string> args = {"hex", std::string("-F") + format, "-o", prefix, input};
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        const auto t0 = std::chrono::steady_clock::now();
        const int result = hexMain(int(argv.size()), argv.data());
        const auto t1 = std::chrono::steady_clock::now();
        std::printf("hex -F%-4s 1 MiB image: %.1f ms (target 500 ms), status %d\n", format,
                    std::chrono::duration<double, std::milli>(t1 - t0).count(), result);
        status |= result;
        std::remove((prefix + "." + format).c_str());
        std::remove((prefix + ".eep").c_str());
    }
    std::remove(input.c_str());
    rmdir(dir);
    return status;
}
