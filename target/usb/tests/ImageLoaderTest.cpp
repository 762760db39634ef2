// The image loader and routine calls against a fake adapter that parses the four adapter
// commands byte by byte and keeps the download region as memory.
#include "StandInImages.h"

#include "core/HDataLink.h"
#include "core/HException.h"
#include "target/usb/ELFHDataLinkDLC.h"
#include "target/usb/ElfFile.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstring>

namespace {

uint32_t le32(const QByteArray &b, qsizetype at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uint8_t(b[at + i]);
    return v;
}

QByteArray le32(uint32_t v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char(v >> (8 * i)));
    return b;
}

struct Call {
    uint32_t address;
    uint32_t args[4];
};

// The adapter side: each write is one complete message, as the loader sends them.
class LoaderImageAdapter final : public HDataLink {
public:
    uint32_t start = 0x20000000;
    uint32_t size = 0x30000;
    QByteArray memory = QByteArray(0x30000, '\xAA');
    QList<QByteArray> messages;
    QList<uint32_t> pokedAddresses;
    QList<Call> calls;
    uint32_t result = 0x12345678;
    int pokeAnswer = 1;
    int replyShortBy = 0;
    QByteArray pending;

    int write(const void *buffer, int count) override
    {
        const QByteArray m(static_cast<const char *>(buffer), count);
        messages.append(m);
        switch (uint8_t(m[0])) {
        case 11:
            pending += le32(start) + le32(size);
            break;
        case 12: {
            const uint32_t address = le32(m, 1);
            const uint32_t length = le32(m, 5);
            EXPECT_EQ(qsizetype(length) + 9, m.size());
            pokedAddresses.append(address);
            memory.replace(address - start, length, m.mid(9));
            pending += char(pokeAnswer);
            break;
        }
        case 13:
            EXPECT_EQ(m.size(), 9);
            pending += QByteArray(1, '\1') + memory.mid(le32(m, 1) - start, le32(m, 5));
            break;
        case 14:
            EXPECT_EQ(m.size(), 21);
            calls.append(Call{le32(m, 1), {le32(m, 5), le32(m, 9), le32(m, 13), le32(m, 17)}});
            pending += le32(result);
            break;
        case 15: {
            const bool noReply = m[1] == 1;
            const uint32_t writeAddress = le32(m, 2);
            const uint32_t writeLength = le32(m, 6);
            EXPECT_EQ(qsizetype(writeLength) + 38, m.size());
            if (writeLength)
                memory.replace(writeAddress - start, writeLength, m.mid(38));
            calls.append(Call{le32(m, 10), {le32(m, 14), le32(m, 18), le32(m, 22), le32(m, 26)}});
            const uint32_t readAddress = le32(m, 30);
            const uint32_t readLength = le32(m, 34);
            if (!noReply)
                pending += QByteArray(1, '\1') + le32(result) + QByteArray(1, '\0') + memory.mid(readAddress - start, readLength);
            break;
        }
        default:
            ADD_FAILURE() << "unknown command " << int(uint8_t(m[0]));
        }
        return count;
    }
    int read(void *buffer, int count) override
    {
        reads.append(count);
        const int n = int(std::min<qsizetype>(count, pending.size() - replyShortBy));
        std::memcpy(buffer, pending.constData(), size_t(std::max(n, 0)));
        pending.remove(0, std::max(n, 0));
        return n;
    }
    QList<int> reads;
};

std::string loaderMessageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const HException &e) {
        return e.message();
    }
    return "(no exception)";
}

class ImageLoader : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("clang-14")).isEmpty())
            GTEST_SKIP() << "clang-14 and ld.lld build the stand-in image";
        const QString path = buildImage(dir, QStringLiteral("armv7a-none-eabi"));
        ASSERT_FALSE(path.isEmpty());
        image = contents(path);
        model.load(image);
    }
    std::unique_ptr<ELFHDataLinkDLC> load(LoaderImageAdapter &adapter, const QByteArray &bytes)
    {
        return std::make_unique<ELFHDataLinkDLC>(adapter, uint32_t(bytes.size()), reinterpret_cast<const uint8_t *>(bytes.constData()));
    }
    uint32_t endOf(const char *name) const
    {
        const ElfSection *s = model.findSection(name);
        return s->address + s->size;
    }
    QTemporaryDir dir;
    QByteArray image;
    ElfFile model{true, false};
};

} // namespace

TEST_F(ImageLoader, PokesSectionsAndZeroFillsBss)
{
    LoaderImageAdapter adapter;
    auto dlc = load(adapter, image);
    EXPECT_EQ(adapter.messages[0], QByteArray(1, '\x0B'));
    QList<uint32_t> expected;
    for (const char *name : {".text", ".rodata", ".data", ".bss"})
        expected.append(model.findSection(name)->address);
    EXPECT_EQ(adapter.pokedAddresses, expected);
    for (const char *name : {".text", ".rodata", ".data"}) {
        const ElfSection *s = model.findSection(name);
        EXPECT_EQ(adapter.memory.mid(s->address - adapter.start, s->size), QByteArray(reinterpret_cast<const char *>(s->data), s->size)) << name;
    }
    const ElfSection *bss = model.findSection(".bss");
    EXPECT_EQ(adapter.memory.mid(bss->address - adapter.start, bss->size), QByteArray(qsizetype(bss->size), '\0'));
    EXPECT_EQ(dlc->regionStart(), 0x20000000u);
    EXPECT_EQ(dlc->regionSize(), 0x30000u);

    // Without .bss no zero fill is sent.
    QByteArray noBss = image;
    noBss.replace(noBss.indexOf(QByteArray(".bss", 5)), 5, QByteArray(".bsz", 5));
    LoaderImageAdapter second;
    load(second, noBss);
    EXPECT_EQ(second.pokedAddresses.size(), 3);
}

TEST_F(ImageLoader, RegionBounds)
{
    // The last section ending exactly at the region end is accepted.
    LoaderImageAdapter exact;
    exact.size = endOf(".bss") - exact.start;
    EXPECT_NO_THROW(load(exact, image));

    // .data one byte past the end: refused before any .data byte is sent.
    LoaderImageAdapter over;
    over.size = endOf(".data") - over.start - 1;
    EXPECT_EQ(loaderMessageOf([&] { load(over, image); }), "section won't fit in DLC region");
    EXPECT_EQ(over.pokedAddresses.size(), 2);

    // A region starting one byte after .text's start.
    LoaderImageAdapter before;
    before.start = model.findSection(".text")->address + 1;
    EXPECT_EQ(loaderMessageOf([&] { load(before, image); }), "section won't fit in DLC region");
    EXPECT_TRUE(before.pokedAddresses.isEmpty());

    // A region near the top of the address space must not let a section wrap around.
    QByteArray high = image;
    const uint32_t sectionHeaders = le32(image, 32);
    for (size_t i = 0; i < model.sections().size(); ++i) {
        if (model.sections()[i]->name() == ".text")
            high.replace(sectionHeaders + qsizetype(i) * 40 + 12, 4, le32(0xFFFFFFF0));
    }
    LoaderImageAdapter top;
    top.start = 0xFFFFFF00;
    top.size = 0xFF;
    EXPECT_EQ(loaderMessageOf([&] { load(top, high); }), "section won't fit in DLC region");
    EXPECT_TRUE(top.pokedAddresses.isEmpty());

    LoaderImageAdapter refused;
    refused.pokeAnswer = 0;
    EXPECT_EQ(loaderMessageOf([&] { load(refused, image); }), "HDataLinkDLC::poke failed");
}

TEST_F(ImageLoader, RoutineCalls)
{
    LoaderImageAdapter adapter;
    auto dlc = load(adapter, image);
    adapter.messages.clear();
    adapter.reads.clear();

    // Thumb routines are called with bit 0 set, ARM routines unchanged.
    EXPECT_EQ(dlc->callFunction("connect", 1, 2, 3, 4), 0x12345678u);
    EXPECT_EQ(adapter.calls.back().address, 0x20000001u);
    EXPECT_EQ(adapter.calls.back().args[3], 4u);
    EXPECT_EQ(adapter.messages.back().size(), 21);
    dlc->callFunction("armroutine", 0, 0, 0, 0);
    EXPECT_EQ(adapter.calls.back().address, model.findSymbol("armroutine")->value());

    const uint32_t buffer = model.findSymbol("buffer")->value();
    const QByteArray input("\x01\x02\x03\x04\x05", 5);
    dlc->callFunctionWithInput("buffer", 5, input.constData(), 8, "connect", 9, 0, 0, 0);
    EXPECT_EQ(adapter.memory.mid(buffer + 8 - adapter.start, 5), input);
    EXPECT_EQ(adapter.messages.back().size(), 43);
    EXPECT_EQ(adapter.calls.back().args[0], 9u);
    dlc->callFunctionWithInput("buffer", 0, nullptr, 0, "connect", 0, 0, 0, 0);
    EXPECT_EQ(adapter.messages.back().size(), 38);

    char out[5] = {};
    EXPECT_EQ(dlc->callFunctionWithOutput("connect", 0, 0, 0, 0, "buffer", 5, out, 8), 0x12345678u);
    EXPECT_EQ(QByteArray(out, 5), input);
    EXPECT_EQ(adapter.reads.back(), 11);
    EXPECT_EQ(dlc->callFunctionWithOutput("connect", 0, 0, 0, 0, "buffer", 0, nullptr, 0), 0x12345678u);
    EXPECT_EQ(adapter.reads.back(), 6);
    EXPECT_EQ(adapter.messages.back().size(), 38);

    EXPECT_EQ(loaderMessageOf([&] { dlc->callFunction("nothing", 0, 0, 0, 0); }), "symbol not found");
    EXPECT_EQ(loaderMessageOf([&] { dlc->callFunction("$t.0", 0, 0, 0, 0); }), "symbol not found");
    EXPECT_EQ(loaderMessageOf([&] { dlc->callFunctionWithOutput("nothing", 0, 0, 0, 0, "buffer", 1, out, 0); }), "call symbol not found");
    EXPECT_EQ(loaderMessageOf([&] { dlc->callFunctionWithOutput("connect", 0, 0, 0, 0, "nothing", 1, out, 0); }), "read symbol not found");
    EXPECT_EQ(loaderMessageOf([&] { dlc->callFunctionWithInput("nothing", 1, out, 0, "connect", 0, 0, 0, 0); }), "write symbol not found");
    EXPECT_EQ(loaderMessageOf([&] { dlc->callFunctionWithInput("buffer", 1, out, 0, "nothing", 0, 0, 0, 0); }), "call symbol not found");

    char back[5] = {};
    EXPECT_EQ(dlc->readSymbol("buffer", 5, back, 8), 1);
    EXPECT_EQ(QByteArray(back, 5), input);
    EXPECT_EQ(adapter.messages.back().size(), 9);
    EXPECT_EQ(loaderMessageOf([&] { dlc->readSymbol("nothing", 1, back, 0); }), "symbol not found");

    // The raw buffered call asks for a reply exactly when an output is wanted.
    uint32_t result = 0;
    uint8_t extra = 0xEE;
    writeCallRead(adapter, 0, 0, nullptr, nullptr, 0x101, 0, 0, 0, 0, &result, 0, 0, nullptr, &extra);
    EXPECT_EQ(adapter.messages.back()[1], '\0');
    EXPECT_EQ(adapter.reads.back(), 6);
    EXPECT_EQ(result, 0x12345678u);
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(adapter.calls.back().address, 0x101u);
    const auto readsBefore = adapter.reads.size();
    writeCallRead(adapter, 0, 0, nullptr, nullptr, 0x101, 0, 0, 0, 0, nullptr, 0, 0, nullptr, nullptr);
    EXPECT_EQ(adapter.messages.back()[1], '\1');
    EXPECT_EQ(adapter.reads.size(), readsBefore);
    const DownloadRegion region = queryDownloadRegion(adapter);
    EXPECT_TRUE(region.valid);
    EXPECT_EQ(region.size, 0x30000u);

    adapter.replyShortBy = 1;
    EXPECT_EQ(loaderMessageOf([&] { dlc->callFunction("connect", 0, 0, 0, 0); }), "read timed out");
}
