// Numbers, character constants, operators and word operators: each case is a .DL operand
// whose value is read back from the data bytes, or the message it must give.
#include "AssemblerTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct ValueCase {
    const char *operand;
    uint32_t value;
};

class OperandValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(OperandValue, EvaluatesTo)
{
    AssembledText result = assembleText(std::string("\t.DATA\n\t.DL\t") + GetParam().operand + "\n");
    ASSERT_EQ(result.messages(), "") << GetParam().operand;
    const std::vector<uint8_t> &b = result.sections["IDATA0"];
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(uint32_t(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24), GetParam().value) << GetParam().operand;
}

const ValueCase valueCases[] = {
    {"0FFH", 255}, {"0x1F", 31}, {"$1F", 31}, {"1FH", 31}, {"31", 31}, {"101B", 5}, {"0B101", 5},
    {"17Q", 15}, {"17O", 15}, {"0Q17", 15}, {"12D", 12}, {"10UL", 10}, {"0B1H", 177}, {"'A'", 65},
    {"'\\x41'", 65}, {"'\\0101'", 65}, {"'\\n'", 10}, {"(\"AB\")", 0x4142}, {"1+2*3", 7}, {"1-2-3", 0xFFFFFFFC},
    {"1<<2+1", 8}, {"2 == 2 & 0", 0}, {"HIGH 0x1234", 0x12}, {"LOW 0x1234", 0x34}, {">0x1234", 0x12},
    {"<0x1234", 0x34}, {"UHALF 0x12345678", 0x1234}, {"LWORD 0x12345678", 0x5678}, {"HIGH 0x1234+1", 0x13},
    {"~0", 0xFFFFFFFF}, {"-1", 0xFFFFFFFF}, {"!5", 0}, {"7 .AND. 3", 3}, {"7 and 12", 4}, {"6 SHR 1", 3},
    {"1 .LT. 2", 1}, {"5 % 3", 2}, {"(1+2)*3", 9}, {"3 <> 4", 1}, {"1 || 0", 1},
    // Every level against its neighbours, loosest and tightest first, and left to right
    // within one (the values C gives the same expressions).
    {"1 | 2 ^ 3 & 6 == 6", 3}, {"10 - 4 - 3 * 2 / 3 % 4", 4}, {"1 || 0 && 0", 1}, {"0 && 1 || 1", 1},
    {"2 < 3 == 1", 1}, {"1 << 2 < 5", 1}, {"8 >> 1 >> 1", 2}, {"1 + 2 << 1 + 1", 12}, {"5 - 3 + 1", 3},
    {"007", 7}, {"4294967297", 1}, {"12+3", 15}, {"12H", 18},
    {"100 / 10 / 5", 2}, {"7 & 3 | 8 ^ 12", 7}, {"2 * (3 + 4) - 1 .AND. 15", 13},
};

INSTANTIATE_TEST_SUITE_P(Table, OperandValue, ::testing::ValuesIn(valueCases));

struct MessageCase {
    const char *source;
    const char *message;
};

class SourceMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(SourceMessage, Reports)
{
    AssembledText result = assembleText(std::string("\t.DATA\n") + GetParam().source + "\n");
    EXPECT_NE(result.messages().find(GetParam().message), std::string::npos)
        << GetParam().source << " gave:\n" << result.messages();
}

const MessageCase messageCases[] = {
    {"\t.DB 1 ? 2", "bad character '?'"},
    {"\t.DB 19Q", "badly-formed numeric literal"},
    {"\t.DB 10_", "badly-formed numeric literal"},
    {"\t.DB 1.5E3", "`F' or `D' required to type floating-point constant"},
    {"\t.DB '\\1'", "unsupported escape sequence \\1"},
    {"\t.DB \"ab", "string not closed at end of line"},
    {"\t.DB 1 /* open", "multi-line comment not closed at end of file"},
    {"\t.DB 1234567890123456789012345678901234567890123456789012345678901234567890"
     "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "numeric literal too long; maximum 127 characters"},
    {"\t.DB", "expression required"},
    {"\t.DB )", "expression expected"},
    {"\t.DB r5", "register is illegal in an expression"},
    {"\t.DB SIZEOF 5", "SIZEOF requires a typed expression or section name"},
    {"\t.DB STARTOF NOSUCH", "unknown section NOSUCH"},
    {"x\t.DV WORD[0]", "arrays must have strictly positive size"},
    {"x\t.LABEL NOTYPE", "type NOTYPE not defined"},
    {"\t.SET 1", "label needed for .SET"},
    {"\t.EQU 5", "label name needed for .EQU"},
    {"\t.EQU A 5", "'=' expected"},
    {"N\t.SET ext", "absolute constant required for .SET (cause: undefined symbol ext)"},
    {"\t.UNDEF 5", "label needed for .UNDEF"},
    {"\t.SECT FOO", "string expected after .SECT"},
    {"\t.RSEG 5", "identifier expected after .RSEG"},
    {"L:\t.CODE", ".CODE must not have a label"},
    {"\t.EXPORT 5", "identifier expected"},
};

INSTANTIATE_TEST_SUITE_P(Table, SourceMessage, ::testing::ValuesIn(messageCases));

TEST(Lexer, LongLinesStayOneStatement)
{
    // A line far beyond the old 1022-character limit is one statement, not two.
    std::string line = "\t.DB 1";
    while (line.size() < 3000)
        line += ", 1";
    AssembledText result = assembleText("\t.DATA\n" + line + "\n");
    EXPECT_EQ(result.messages(), "");
    EXPECT_EQ(result.sections["IDATA0"].size(), (line.size() - 6) / 3 + 1);
}

TEST(Lexer, NamesAreKeptToTheirLongestLength)
{
    // A name of the longest length is whole, also with dots and digits after its first run; one
    // character more is reported, and the name is cut to the longest length.
    const std::string longest(1023, 'n');
    const struct {
        std::string definition, use, message;
    } cases[] = {
        {longest, longest, ""},
        {std::string(1020, 'a') + "9_x", std::string(1020, 'a') + "9_x", ""},
        {longest + "n", longest, "identifier longer than 1023 characters"},
        {"short", "short", ""},
    };
    for (const auto &c : cases) {
        AssembledText result = assembleText("\t.DATA\n" + c.definition + "\t.DB 7\n\t.DW " + c.use + "\n");
        if (c.message.empty())
            EXPECT_EQ(result.messages(), "") << c.definition.size();
        else
            EXPECT_NE(result.messages().find(c.message), std::string::npos) << result.messages();
        EXPECT_EQ(result.sections["IDATA0"], (std::vector<uint8_t>{7, 0, 0})) << c.definition.size();
    }
}

TEST(Lexer, NamesAlikeAtTheirEndsStayApart)
{
    // Pairs of one length that differ only inside, where a name's first and last bytes do not
    // reach (the lexer remembers recent names by those), each read right after the other.
    const std::pair<std::string, std::string> pairs[] = {
        {"aXc", "aYc"},
        {"abXdef", "abYdef"},
        {"abcdefgXhijklmno", "abcdefgYhijklmno"},
        {"abcdefghXijklmnop", "abcdefghYijklmnop"},
        {"abcdefghijXklmnopqrstuvwxyz", "abcdefghijYklmnopqrstuvwxyz"},
    };
    for (const auto &[one, other] : pairs) {
        AssembledText result = assembleText("\t.DATA\n" + one + "\t.EQU 1\n" + other + "\t.EQU 2\n\t.DB " + one + ", " +
                                            other + ", " + one + "\n");
        EXPECT_EQ(result.messages(), "") << one;
        EXPECT_EQ(result.sections["IDATA0"], (std::vector<uint8_t>{1, 2, 1})) << one;
    }
}

TEST(Lexer, FloatingConstantsAreTypedByTheirLetter)
{
    std::ostringstream out;
    SourceReader reader(&out);
    reader.pushText("1.5F 2.5D3 x.y x .EQ. y\n", "f.s", 0);
    EXPECT_EQ(reader.nextToken(LexSkipWhiteSpace), TokFloatF);
    EXPECT_DOUBLE_EQ(reader.tokenReal(), 1.5);
    EXPECT_EQ(reader.nextToken(LexSkipWhiteSpace), TokFloatD);
    EXPECT_DOUBLE_EQ(reader.tokenReal(), 2500.0);
    const int expected[] = {TokIdentifier, TokFieldDot, TokIdentifier, TokIdentifier, TokIdentifier, TokIdentifier};
    for (int kind : expected)
        EXPECT_EQ(reader.nextToken(LexSkipWhiteSpace), kind);
    EXPECT_EQ(out.str(), "");
}

TEST(Statements, SetMakesANewSymbolThatEarlierUsesDoNotSee)
{
    AssembledText result = assembleText("N = 1\n\t.DATA\n\t.DB N\nN = N+1\n\t.DB N\n");
    EXPECT_EQ(result.messages(), "");
    EXPECT_EQ(hexBytes(result.sections["IDATA0"]), "01 02");
}

TEST(Statements, EndStopsTheInputAndExportedLabelsArePublic)
{
    AssembledText result = assembleText("\t.CODE\nentry:: nop\n\t.END\n\tfoo\n");
    EXPECT_EQ(result.messages(), "");
    EXPECT_EQ(result.as->currentModule->publics.size(), 1u);
    EXPECT_TRUE(result.as->endSeen);
}

TEST(Statements, ItemsCarryTheNoOptimiseBitsUntilOpt)
{
    AssembledText result = assembleText("\t.CODE\n\tnop\n\t.OPT\n\tnop\n");
    const auto &items = result.as->currentModule->findSectionInfo(vobjIntern("CODE"))->fragments[0]->items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->extraWord & 12, 12);
    EXPECT_EQ(items[1]->extraWord & 12, 0);
}

} // namespace
