// Speed and memory of the object reader on a generated executable, and of the model's
// bump allocation: run by hand as build/bench/bench_objreader [megabytes].
#include "core/HException.h"
#include "objfile/VobjCodes.h"
#include "objfile/VobjReader.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Builder {
    std::vector<uint8_t> pool;
    std::vector<uint8_t> body;

    void num(int64_t value)
    {
        const auto v = uint64_t(value);
        if (v <= 7) {
            body.push_back(uint8_t(v));
            return;
        }
        int n = 0;
        while (n < 8 && (v >> (8 * n)) != 0)
            ++n;
        body.push_back(VobjLitX);
        body.push_back(uint8_t(n));
        for (int i = n - 1; i >= 0; --i)
            body.push_back(uint8_t(v >> (8 * i)));
    }
    void code(int c) { body.push_back(uint8_t(c)); }
    void str(const std::string &text)
    {
        num(int64_t(pool.size()));
        num(int64_t(text.size()));
        code(VobjMkString);
        pool.insert(pool.end(), text.begin(), text.end());
    }
};

// An executable as the linker writes one: a module, then code sections of placed items,
// each with its address, bytes and now and then a label and a source position.
std::vector<uint8_t> makeExecutable(size_t megabytes)
{
    Builder b;
    for (int c : std::initializer_list<int>{VobjNull, VobjNull, VobjNull, VobjScopeModuleCode, VobjDup, 0, VobjMkAlias, VobjDrop, VobjEndOfInfo})
        b.code(c);
    int alias = 1;
    int marker = 0;
    uint32_t address = 0x4000;
    const size_t target = megabytes << 20;
    for (int section = 0; b.body.size() + b.pool.size() < target; ++section) {
        b.str("text" + std::to_string(section));
        b.code(VobjMkSection);
        b.num(alias);
        b.code(VobjMkAlias);
        b.num(alias++);
        b.code(VobjAlias);
        b.code(VobjSelectSection);
        b.str("src" + std::to_string(section) + ".c");
        b.code(VobjMkFilename);
        const int file = alias++;
        b.num(file);
        b.code(VobjMkAlias);
        for (int i = 0; i < 20000; ++i) {
            b.num(address);
            b.code(VobjSetPc);
            if (i % 16 == 0) {
                b.code(VobjNull);
                b.num(marker);
                b.code(VobjMarkerDef);
                b.str("f" + std::to_string(marker));
                b.code(VobjMkSymbol);
                b.num(marker++);
                b.code(VobjMarkerRef);
                b.code(VobjSymbolDef);
            }
            if (i % 4 == 0) {
                b.num(file);
                b.code(VobjAlias);
                b.num(i);
                b.code(VobjLocusCode);
            }
            b.num(0x4000 + i);
            b.num(2);
            b.code(VobjDefBytes);
            const char bytes[2] = {char(i), char(0x40 + (i >> 8))};
            b.str(std::string(bytes, 2));
            b.code(VobjSetBytes);
            address += 2;
        }
    }
    Builder head;
    head.num(int64_t(b.pool.size()));
    head.code(VobjStringPool);
    std::vector<uint8_t> file = head.body;
    file.insert(file.end(), b.pool.begin(), b.pool.end());
    file.insert(file.end(), b.body.begin(), b.body.end());
    return file;
}

// Resident memory now, in kB: the module stays alive, so the growth is what it holds.
long residentKb()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void readOnce(size_t megabytes)
{
    const std::vector<uint8_t> file = makeExecutable(megabytes);
    const long rssBefore = residentKb();
    const auto start = std::chrono::steady_clock::now();
    VobjReader reader(file.data(), file.data() + file.size(), true);
    VobjModule *module = reader.read();
    const double ms = msSince(start);
    const long rssAfter = residentKb();
    size_t items = 0;
    for (VobjSection *s : module->sections)
        for (VobjFragment *f : s->fragments)
            items += f->items.size();
    const double mb = double(file.size()) / (1 << 20);
    std::printf("read %.1f MB executable (%zu sections, %zu items, %zu symbols): %.1f ms, %.1f MB/s, "
                "memory held %.1f MB (%.1f x the file)\n",
                mb, module->sections.size(), items, module->symbols.size(), ms, mb / (ms / 1000),
                double(rssAfter - rssBefore) / 1024, double(rssAfter - rssBefore) / 1024 / mb);
    VobjModule::releaseData(module);
}

void allocateAndRelease()
{
    auto *module = new VobjModule();
    MemoryArena *previous = setCurrentArena(module->arena());
    const auto start = std::chrono::steady_clock::now();
    VobjName name = vobjIntern("s");
    for (int i = 0; i < 1000000; ++i) {
        auto *symbol = new VobjSymbol(name);
        symbol->value = new VobjBinaryExpr(VobjOpAdd, new VobjSymbolExpr(symbol), new VobjConstExpr(i));
    }
    const double allocMs = msSince(start);
    setCurrentArena(previous);
    const auto releaseStart = std::chrono::steady_clock::now();
    VobjModule::releaseData(module);
    std::printf("1M symbol+expression allocations: %.1f ms; releaseData: %.1f ms\n", allocMs, msSince(releaseStart));
}

} // namespace

int main(int argc, char **argv)
{
    try {
        readOnce(argc > 1 ? size_t(std::atoi(argv[1])) : 50);
        readOnce(5);
        allocateAndRelease();
    } catch (const HException &e) {
        std::fprintf(stderr, "%s\n", e.message().c_str());
        return 1;
    }
    return 0;
}
