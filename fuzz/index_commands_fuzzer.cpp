// Fuzz target of the index server's command decoding: any block (fixed fields and data area, the
// block ending where the input ends) is performed as a command, against canned answers or, with
// bit 0 of the first byte, against libclang itself with one small unit, so that forged unit
// handles and cursors reach the binding's tables. No crash, no read or write past the block.
#include "FuzzInput.h"
#include "ide/language/ClangDLL.h"
#include "ide/language/IndexBlock.h"
#include "ide/language/IndexCommands.h"
#include "ide/language/tests/FakeClang.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const char kFileName[] = "/fuzz/unit.c";
const char kSource[] = "#define N 10\n"
                       "typedef int counter_t;\n"
                       "struct point { int x, y; };\n"
                       "int add(int a, int b);\n"
                       "static int helper(int v) { return v * N; }\n"
                       "#if 0\nint skipped;\n#endif\n"
                       "int main(void) { counter_t c = add(1, 2); return helper(c); }\n";

// libclang on one file held in memory: whatever file names and arguments a command carries, only
// that file is parsed, so the fuzzer never makes libclang read the disk.
class OneFileClang : public ClangDLL {
public:
    OneFileClang() : ClangDLL(defaultClangLibraryPath()) {}

    uint32_t parseTranslationUnit(uint32_t unit, const ClangUnsavedFile *, int, const QStringList &, bool detailed,
                                  bool skip) override
    {
        const ClangUnsavedFile file{kFileName, kSource, sizeof kSource - 1};
        const uint32_t result =
            ClangDLL::parseTranslationUnit(unit, &file, 1, {QString::fromLatin1(kFileName)}, detailed, skip);
        // A fresh parse (for 0 or for a handle that names nothing) belongs to the caller, who here
        // never gives it back: a few are kept for the other commands to find, no more.
        if (result != unit && liveUnitCount() > 3) {
            disposeTranslationUnit(result);
            return 0;
        }
        return result;
    }
    void startCodeCompletion(uint32_t unit, const QString &, int line, int column, const ClangUnsavedFile *, int,
                             const QString &prefix, bool acceptAll, bool macros) override
    {
        const ClangUnsavedFile file{kFileName, kSource, sizeof kSource - 1};
        ClangDLL::startCodeCompletion(unit, QString::fromLatin1(kFileName), line % 12, column % 60, &file, 1, prefix,
                                      acceptAll, macros);
    }
};

OneFileClang &realClang()
{
    static OneFileClang clang;
    static bool parsed = false;
    if (!parsed) {
        clang.parseTranslationUnit(0, nullptr, 0, {}, true, false);
        parsed = true;
    }
    return clang;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const unsigned options = takeOptionByte(data, size);
    // Exactly the input's size (at least the fixed fields), so an overrun leaves the allocation.
    const size_t blockSize = size < IndexField::Data ? IndexField::Data : size;
    std::unique_ptr<unsigned char[]> block(new unsigned char[blockSize]());
    if (size)
        std::memcpy(block.get(), data, size);
    if (options & 1) {
        OneFileClang &clang = realClang();
        IndexCommandServer server(clang, block.get(), blockSize, clang.hasIndex() ? 1 : 0);
        // Command 2 would dispose the one index for every later input.
        if (IndexBlock(block.get(), blockSize).word(IndexField::Command) != IndexDisposeIndex)
            server.perform();
    } else {
        FakeClang fake;
        fake.recordCount = static_cast<int>(options >> 1) * 40;
        IndexCommandServer server(fake, block.get(), blockSize, 1);
        server.perform();
    }
    return 0;
}
