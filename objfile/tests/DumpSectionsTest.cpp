// The object listing's columns, section headers and interleaved source lines, checked on
// small modules against the lines an object lister prints.
#include "objfile/DumpSections.h"
#include "objfile/VobjMSP430Insn.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

std::string pad(size_t n)
{
    return std::string(n, ' ');
}

// Concatenates by appending (GCC 12 misreads long chains of operator+ on short strings).
template <class... Parts>
std::string join(const Parts &...parts)
{
    std::string text;
    (text.append(parts), ...);
    return text;
}

struct Line {
    std::string text;
    int32_t address;
    int32_t size;
};

class Collect : public DumpSections {
public:
    using DumpSections::DumpSections;
    std::vector<Line> lines;

protected:
    void emitLine(const std::string &text, int32_t address, int32_t size) override
    {
        lines.push_back({text, address, size});
    }
};

class DumpSectionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        module = new VobjModule;
        m_previous = setCurrentArena(module->arena());
    }
    void TearDown() override
    {
        setCurrentArena(m_previous);
        VobjModule::releaseData(module);
        for (const auto &path : files)
            std::remove(path.c_str());
    }
    std::string sourceFile(const std::string &content)
    {
        char path[] = "/tmp/dumpsrcXXXXXX";
        const int fd = mkstemp(path);
        close(fd);
        std::ofstream(path, std::ios::binary) << content;
        files.push_back(path);
        return path;
    }
    VobjInsn *placed(VobjInsn *item, int32_t address)
    {
        item->address = address;
        item->encode();
        return item;
    }
    VobjModule *module = nullptr;
    std::vector<std::string> files;

private:
    MemoryArena *m_previous = nullptr;
};

TEST_F(DumpSectionsTest, HeaderAndColumnsOfPlacedAndUnplacedItems)
{
    VobjSection *code = module->newSection(vobjIntern("CODE"));
    code->setKind(VobjSectionKindCode);
    code->appendInsn(placed(new VobjMSP430Insn(0x4035, newConstExpr(0x1234), nullptr, false), 0xF000));
    code->appendInsn(placed(new VobjDefBytesInsn(newConstExpr(0x78563412), 4), 0xF004));
    code->appendInsn(new VobjFillInsn(2, 0));
    VobjSection *bss = module->newSection(vobjIntern("UDATA"));
    bss->setKind(VobjSectionKindZeroData);
    VobjSection *other = module->newSection(vobjIntern("X"));
    other->setKind(5);
    Collect dump(false, true);
    dump.listModule(module, nullptr);
    std::vector<std::string> texts;
    for (const Line &line : dump.lines)
        texts.push_back(line.text);
    const std::vector<std::string> expected = {
        "",
        "CODE SECTION CODE [LOAD=YES]",
        "",
        join(pad(10), "0f000  35403412", pad(18), "MOV.W   #0x1234, R5"),
        join(pad(10), "0f004  12345678", pad(18), "DL      0x78563412"),
        join(pad(24 + 8), ".FILL   2, 0"),
        "",
        "BSS SECTION UDATA [LOAD=NO]",
        "",
        "SECTION X [LOAD=YES]",
    };
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(dump.lines[3].address, 0xF000);
    EXPECT_EQ(dump.lines[3].size, 4);
    EXPECT_EQ(dump.lines[5].address, -1);
}

TEST_F(DumpSectionsTest, WithoutAddressesANoBreakSpaceAndTabStandForThem)
{
    VobjSection *data = module->newSection(vobjIntern("DATA"));
    data->setKind(VobjSectionKindData);
    data->appendInsn(placed(new VobjDefBytesInsn(newConstExpr(65), 1), 0x200));
    Collect dump;
    dump.listSection(data, nullptr);
    std::string expected = pad(10);
    expected += "\xA0\t41";
    expected += pad(7 * 2 + 2 + 8);
    expected += "DB      0x41    // A";
    EXPECT_EQ(dump.lines.back().text, expected);
    EXPECT_EQ(dump.lines.back().address, -1);
}

TEST_F(DumpSectionsTest, LongItemsShowEightBytesAndContinuationRowsOnRequest)
{
    auto *fill = placed(new VobjFillInsn(10, 0xAB), 0x1000);
    Collect dump(false, true);
    dump.listItem(true, fill, nullptr, false);
    ASSERT_EQ(dump.lines.size(), 1u);
    EXPECT_EQ(dump.lines[0].text, join(pad(10), "01000  abababababababab", pad(2 + 8), ".FILL   10, 171"));
    dump.lines.clear();
    dump.listItem(true, fill, nullptr, true);
    ASSERT_EQ(dump.lines.size(), 2u);
    EXPECT_EQ(dump.lines[1].text, "1008  abab");
}

TEST_F(DumpSectionsTest, SourceLinesInterleaveWithEmptyLinesBetweenKinds)
{
    const std::string path = sourceFile("int a;\nint b;\nlast");
    VobjSection *code = module->newSection(vobjIntern("CODE"));
    code->setKind(VobjSectionKindCode);
    auto *file = new VobjFilename(vobjIntern(path));
    code->appendInsn(new VobjLocus(2, 53, file));
    code->appendInsn(placed(new VobjMSP430Insn(0x4303, nullptr, nullptr, false), 0xF000));
    code->appendInsn(new VobjLocus(3, 53, file));
    code->appendInsn(new VobjLocus(9, 53, file));
    SourceLine sources;
    Collect dump(true, true);
    dump.listSection(code, &sources);
    std::vector<std::string> texts;
    for (const Line &line : dump.lines)
        texts.push_back(line.text);
    const std::vector<std::string> expected = {
        "",
        "CODE SECTION CODE [LOAD=YES]",
        "",
        "",
        "     2: int b;",
        "",
        join(pad(10), "0f000  0343", pad(12 + 2 + 8), "NOP"),
        "",
        "     3: last",
        join("     9: File ", path, " line 9"),
    };
    EXPECT_EQ(texts, expected);
}

TEST_F(DumpSectionsTest, SourceFilesAreSplitAtLineFeedsAndSearchedInDirectories)
{
    const std::string path = sourceFile("one\r\ntwo\n");
    const std::string dir = path.substr(0, path.rfind('/'));
    const std::string base = path.substr(path.rfind('/') + 1);
    SourceLine sources({"/nonexistent", dir});
    const auto *lines = sources.lines(vobjIntern(base));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(*lines, (std::vector<std::string>{"one\r", "two", ""}));
    EXPECT_EQ(sources.lookup(vobjIntern("missing.c"), 0), "File missing.c line 0");
    EXPECT_EQ(sources.lines(vobjIntern("missing.c")), nullptr);
}

} // namespace
