// The disassembly cache over the fake disassembler: ranges, source headers and context
// lines, labels, the line/address mapping, one target read per block, and walks that end
// at the top of the address space or meet a disassembler reporting no length.
#include "testing/FakeDebugger.h"

#include <gtest/gtest.h>

namespace {

QStringList sourceText(int count)
{
    QStringList lines;
    for (int k = 1; k <= count; ++k)
        lines << QStringLiteral("  line \t  %1  ").arg(k);
    return lines;
}

QStringList linesOf(FakeDebugger &d)
{
    QStringList lines;
    d.disassemblyLines(lines);
    return lines;
}

TEST(DisassemblyCache, RangesFromCentringAndExtending)
{
    FakeDebugger d;
    d.centerDisassemblyAt(0x0050);
    EXPECT_EQ(d.disassemblyStart(), 0x0000u);
    EXPECT_EQ(d.disassemblyEnd(), 0x0118u);

    d.centerDisassemblyAt(0x4400 + 200);
    ASSERT_EQ(d.disassemblyStart(), 0x4400u);
    EXPECT_EQ(d.extendDisassemblyRange(true), 0x4300u);
    EXPECT_EQ(d.extendDisassemblyRange(true), 0x4200u);

    d.centerDisassemblyAt(0xFFFFFFF0 - 200);
    ASSERT_EQ(d.disassemblyEnd(), 0xFFFFFFF0u);
    EXPECT_EQ(d.extendDisassemblyRange(false), 0xFFFFFFFFu);
}

TEST(DisassemblyCache, SourceHeaderAndContextLines)
{
    FakeDebugger d;
    d.source = true;
    d.sourceTexts[QStringLiteral("/src/main.c")] = sourceText(130);
    d.sourceLines[0x4400] = {QStringLiteral("/src/main.c"), 20};
    d.sourceLines[0x4402] = {QStringLiteral("/src/main.c"), 120};
    d.sourceLines[0x4404] = {QStringLiteral("/src/main.c"), 121};
    d.centerDisassemblyAt(0x4400);
    const QStringList lines = linesOf(d);
    const QString header116 = QStringLiteral("--- main.c -- 116 ") + QString(42, QLatin1Char('-'));
    const int at = lines.indexOf(header116);
    ASSERT_GE(at, 0) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(header116.size(), 60);
    const QStringList expected{header116,
                               QStringLiteral("line 116"), QStringLiteral("line 117"), QStringLiteral("line 118"),
                               QStringLiteral("line 119"), QStringLiteral("line 120"), QStringLiteral("    nop"),
                               // 121 follows 120 directly: no header.
                               QStringLiteral("line 121"), QStringLiteral("    nop")};
    EXPECT_EQ(lines.mid(at, expected.size()), expected);
    // The first source line of the file gets four lines of context before it.
    EXPECT_TRUE(lines.contains(QStringLiteral("--- main.c -- 16 ") + QString(43, QLatin1Char('-'))));
}

TEST(DisassemblyCache, HeaderAgainAfterMoreThanTenInstructions)
{
    FakeDebugger d;
    d.source = true;
    d.sourceTexts[QStringLiteral("/src/a.c")] = sourceText(10);
    d.sourceLines[0x4400] = {QStringLiteral("/src/a.c"), 1};
    d.sourceLines[0x4400 + 2 * 11] = {QStringLiteral("/src/a.c"), 2};
    d.sourceLines[0x4400 + 2 * 12] = {QStringLiteral("/src/a.c"), 3};
    d.centerDisassemblyAt(0x4400);
    const QStringList lines = linesOf(d);
    const int line2 = lines.indexOf(QStringLiteral("line 2"));
    ASSERT_GT(line2, 0);
    EXPECT_TRUE(lines[line2 - 1].startsWith(QStringLiteral("--- a.c -- 2 ")));
    const int line3 = lines.indexOf(QStringLiteral("line 3"));
    EXPECT_EQ(lines[line3 - 1], QStringLiteral("    nop"));
}

TEST(DisassemblyCache, CodeGoingBackToAnEarlierLineGetsAHeaderForThatLine)
{
    // A loop: its body (lines 11, 12), then its condition on line 10 again, then line 13.
    FakeDebugger d;
    d.source = true;
    d.sourceTexts[QStringLiteral("/src/a.c")] = sourceText(20);
    d.sourceLines[0x4400] = {QStringLiteral("/src/a.c"), 10};
    d.sourceLines[0x4402] = {QStringLiteral("/src/a.c"), 11};
    d.sourceLines[0x4404] = {QStringLiteral("/src/a.c"), 12};
    d.sourceLines[0x4406] = {QStringLiteral("/src/a.c"), 10};
    d.sourceLines[0x4408] = {QStringLiteral("/src/a.c"), 13};
    d.centerDisassemblyAt(0x4400);
    const QStringList lines = linesOf(d);
    auto header = [](int line) {
        QString text = QStringLiteral("--- a.c -- %1 ").arg(line) + QString(50, QLatin1Char('-'));
        text.truncate(60);
        return text;
    };
    const int at = lines.indexOf(QStringLiteral("line 12"));
    ASSERT_GE(at, 0) << lines.join(QLatin1Char('\n')).toStdString();
    const QStringList expected{QStringLiteral("line 12"), QStringLiteral("    nop"), header(10),
                               QStringLiteral("line 10"), QStringLiteral("    nop"), header(11),
                               QStringLiteral("line 11"), QStringLiteral("line 12"), QStringLiteral("line 13"),
                               QStringLiteral("    nop")};
    EXPECT_EQ(lines.mid(at, expected.size()), expected) << lines.join(QLatin1Char('\n')).toStdString();
}

TEST(DisassemblyCache, LabelsAndTargets)
{
    FakeDebugger d;
    d.labels = true;
    d.symbols[0x4400] = QStringLiteral("main");
    d.symbols[0x4500] = QStringLiteral("helper");
    d.instructions[0x4400] = {4, QStringLiteral("call #0x4500"), true, 0x4500};
    d.instructions[0x4404] = {2, QStringLiteral("jmp $"), true, 0x4404};
    d.centerDisassemblyAt(0x4400);
    const QStringList lines = linesOf(d);
    const int at = lines.indexOf(QStringLiteral("<main>"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at + 1], QStringLiteral("    call #0x4500 <helper>"));
    EXPECT_EQ(lines[at + 2], QStringLiteral("    jmp $"));

    // Line numbers count from 1; the label line has no address, the instruction's inside does.
    EXPECT_EQ(d.addressOfLine(at + 1), SymbolicDebuggerInterface::noAddress);
    EXPECT_EQ(d.addressOfLine(at + 2), 0x4400u);
    EXPECT_EQ(d.lineOfAddress(0x4402), at + 2);
    EXPECT_EQ(d.lineOfAddress(0x4404), at + 3);
}

TEST(DisassemblyCache, OneTargetReadPerBlock)
{
    FakeDebugger d;
    d.centerDisassemblyAt(0x4400);
    linesOf(d);
    ASSERT_EQ(d.codeReads.size(), 1u);
    EXPECT_EQ(d.codeReads[0], std::make_pair(0x4400u - 200, 400u));
    linesOf(d);
    d.centerDisassemblyAt(0x4410); // inside the cached block: same range, no read
    linesOf(d);
    EXPECT_EQ(d.lineOfAddress(0x4410), d.lineOfAddress(0x4410));
    EXPECT_EQ(d.codeReads.size(), 1u);

    d.extendDisassemblyRange(true);
    linesOf(d);
    EXPECT_EQ(d.codeReads.size(), 2u);

    // An address outside every block centres there and builds that block once.
    const int line = d.lineOfAddress(0x9000);
    EXPECT_GT(line, 0);
    EXPECT_EQ(d.codeReads.size(), 3u);
    EXPECT_EQ(d.lineOfAddress(0x9000), line);
    EXPECT_EQ(d.codeReads.size(), 3u);

    d.clearDisassemblyCache();
    EXPECT_EQ(d.addressOfLine(1), SymbolicDebuggerInterface::noAddress);
}

TEST(DisassemblyCache, WalksEndAtTheTopAndAlwaysAdvance)
{
    FakeDebugger d;
    // After the zero-length one the walk runs on odd addresses up to this one, whose end
    // would wrap to 1 in 32 bits.
    d.instructions[0xFFFFFFFD] = {4, QStringLiteral("long"), false, 0};
    d.instructions[0xFFFFFF40] = {0, QStringLiteral("zero"), false, 0};  // no progress reported
    d.centerDisassemblyAt(0xFFFFFFF0);
    const QStringList lines = linesOf(d);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), QStringLiteral("    long"));
    const int zero = lines.indexOf(QStringLiteral("    zero")) + 1;
    EXPECT_EQ(d.lineOfAddress(0xFFFFFF40), zero);
    EXPECT_EQ(d.addressOfLine(zero + 1), 0xFFFFFF41u);
}

TEST(DisassemblyCache, SuppliedBytesSpareTheTarget)
{
    FakeDebugger d;
    std::vector<std::uint8_t> bytes(0x1000, 0);
    d.setCodeBytes(0x4000, 0x1000, bytes.data());
    d.centerDisassemblyAt(0x4400);
    linesOf(d);
    EXPECT_TRUE(d.codeReads.empty());
}

TEST(DisassemblyCache, EmptyRangeLeavesTheListAlone)
{
    FakeDebugger d;
    QStringList lines{QStringLiteral("kept")};
    d.disassemblyLines(lines);
    EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});
}

// Code memory that cannot be read until the target allows it.
class SecuredTarget : public FakeDebugger {
public:
    bool secured = true;
    void readCodeBytes(unsigned address, unsigned length, std::uint8_t *buffer) override
    {
        if (secured)
            throw MemoryAccessException();
        FakeDebugger::readCodeBytes(address, length, buffer);
    }
};

TEST(DisassemblyCache, AFailedReadKeepsNeitherTheBlockNorTheBytes)
{
    SecuredTarget d;
    d.centerDisassemblyAt(0x4400);
    QStringList lines{QStringLiteral("kept")};
    EXPECT_THROW(d.disassemblyLines(lines), MemoryAccessException);
    EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});
    EXPECT_EQ(d.addressOfLine(1), SymbolicDebuggerInterface::noAddress);
    // Once readable, the same range is read and built.
    d.secured = false;
    d.disassemblyLines(lines);
    EXPECT_EQ(lines.size(), 200);
    EXPECT_EQ(d.codeReads.size(), 1u);
}

} // namespace
