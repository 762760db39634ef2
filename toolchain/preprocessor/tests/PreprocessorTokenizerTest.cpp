// The tokenizer seen through the preprocessed text: trigraphs, splices, numbers, comments,
// strings, the ';' rule of the two modes, line ends and the messages at the end of a file.
#include "PpTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct TokenCase {
    const char *name;
    const char *source;
    const char *expected;  // body of the output
};

class TokenizerCase : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerCase, ProducesText)
{
    PpScratch scratch;
    const PpResult r = scratch.text(GetParam().source);
    EXPECT_EQ(r.errors, 0) << r.diagnostics;
    EXPECT_EQ(body(r.output), GetParam().expected);
}

// A macro named _000 or b shows where a token boundary lies: only a whole name expands.
const TokenCase tokenCases[] = {
    {"Trigraphs", "a?\?=b ?\?( ?\?) ?\?< ?\?> ?\?' ?\?! ?\?- ?\?\?=\n", "a#b [ ] { } ^ | ~ ?#\n"},
    {"UnknownTrigraphStays", "a ?\?x\n", "a ?\?x\n"},
    {"SpliceJoinsName", "x\\\ny\n", "xy\n"},
    {"SpliceInsideOperator", "a +\\\n= b\n", "a += b\n"},
    {"TrigraphSplice", "x?\?/\ny\n", "xy\n"},
    {"UnderscoreEndsNumber", "#define _000 NAME\n1_000\n", "1 NAME\n"},
    {"ExponentSignStaysInNumber", "#define e5 NO\n1e+5 1E-5\n", "1e+5 1E-5\n"},
    {"HexFloatSplitsAtMinus", "#define p NO\n0x1.8p-3\n", "0x1.8p-3\n"},
    {"DotDigitIsNumber", "#define x NO\n.5x\n", ".5x\n"},
    {"CommentIsOneBlank", "a/**/b\n", "a b\n"},
    {"LineComment", "a // b c\nd\n", "a \nd\n"},  // the comment leaves its blank
    {"WhiteSpaceRunIsOneCharacter", "a   \tb\n", "a\tb\n"},
    {"SemicolonIsTokenInC", "x; y\n", "x; y\n"},
    {"DigraphHash", "%:define X 1\nX\n", "1\n"},
    {"WideString", "#define L NO\nL\"w\" L'c'\n", "L\"w\" L'c'\n"},
    {"StringKeepsComment", "\"a /* b */ c\" '\\''\n", "\"a /* b */ c\" '\\''\n"},
    {"EscapedQuoteInString", "\"a\\\"b\" c\n", "\"a\\\"b\" c\n"},
    {"TwoDotsAreOneToken", "a..b ...\n", "a..b ...\n"},
    {"PunctuatorsLongestMatch", "a<<=b>>=c->d...e##f%=g\n", "a<<=b>>=c->d...e##f%=g\n"},
    // Lines with nothing to expand come out as they stand but for their runs of blanks.
    {"PlainLineKeepsEachRunsLastBlank", "\t mov  r5,\t\tr6 \t\n", " mov r5,\tr6\t\n"},
    {"PlainLineOfSingleBlanksStands", "\tmov r5, 2(r6) \n", "\tmov r5, 2(r6) \n"},
    {"BlankRunsAfterNameAndNumber", "\tmov  #4 \t, r5\n", "\tmov #4\t, r5\n"},
    {"NameAfterHexNumber", "#define _g NAME\n0x1f_g @r4+ &0x200\n", "0x1f NAME @r4+ &0x200\n"},
    {"NameAfterPunctuator", "#define b NAME\nmov.b #4, 2(b)\n", "mov. NAME #4, 2(NAME)\n"},
    {"HashAfterBlanksIsDirective", "  #define X 1\n\tX\n", "1\n"},
};

INSTANTIATE_TEST_SUITE_P(Tokens, TokenizerCase, ::testing::ValuesIn(tokenCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PreprocessorTokenizer, PlainAndSkippedLinesKeepTheirLineEnds)
{
    PpScratch scratch;
    const PpResult r = scratch.text("a  b\n \t\n#if 0\nmov r5, r6\n#endif\nc\n");
    EXPECT_EQ(r.output, "#line 1 \"t.c\"\na b\n\t\n\n\n\nc\n");
}

TEST(PreprocessorTokenizer, SpliceCountsBothLinesAndMarksTheOutput)
{
    PpScratch scratch;
    const PpResult r = scratch.text("x\\\ny\nz\n");
    EXPECT_EQ(r.output, "#line 1 \"t.c\"\nxy\n#line 3 \"t.c\"\nz\n");
}

TEST(PreprocessorTokenizer, CommentOverLinesKeepsLineNumbers)
{
    PpScratch scratch;
    const PpResult r = scratch.text("a /* 1\n2\n3 */ b\nc\n");
    EXPECT_EQ(r.output, "#line 1 \"t.c\"\na b\n#line 4 \"t.c\"\nc\n");
}

TEST(PreprocessorTokenizer, CarriageReturnsNeverReachTheOutput)
{
    PpScratch scratch;
    const PpResult r = scratch.text("#define X 1 \\\r\n + 2\r\nint a = X;\r\nb\rc\r\n");
    EXPECT_EQ(r.errors, 0) << r.diagnostics;
    EXPECT_EQ(r.output.find('\r'), std::string::npos);
    EXPECT_EQ(body(r.output), "int a = 1 + 2;\nb c\n");
}

TEST(PreprocessorTokenizer, AssemblerModeSemicolonStartsComment)
{
    PpScratch scratch;
    const PpResult r = scratch.text("x; y\nmov r5 ; comment\n", {}, false);
    EXPECT_EQ(body(r.output), "x \nmov r5 \n");
}

TEST(PreprocessorTokenizer, AssemblerModeHasNoStandardMacros)
{
    PpScratch scratch;
    EXPECT_EQ(body(scratch.text("__STDC__ __LINE__\n", {}, false).output), "__STDC__ 1\n");
    EXPECT_EQ(body(scratch.text("__STDC__ __STDC_VERSION__ __STDC_HOSTED__\n").output),
              "1 199409 0\n");
}

TEST(PreprocessorTokenizer, MissingFinalNewLineWarnsAndIsSupplied)
{
    PpScratch scratch;
    const PpResult r = scratch.text("a b");
    EXPECT_EQ(r.output, "#line 1 \"t.c\"\na b\n");
    EXPECT_EQ(r.diagnostics, "t.c(1): warning W1023: no newline at end of file\n");
    EXPECT_EQ(r.warnings, 1);

    const PpResult comment = scratch.text("a // c");
    EXPECT_EQ(body(comment.output), "a \n");
    EXPECT_EQ(comment.warnings, 1);
}

TEST(PreprocessorTokenizer, EndOfFileInsideComment)
{
    PpScratch scratch;
    const PpResult r = scratch.text("a /* never closed\n");
    EXPECT_EQ(body(r.output), "a\n");
    EXPECT_NE(r.diagnostics.find("warning W1023: end of file inside comment"), std::string::npos)
        << r.diagnostics;
}

TEST(PreprocessorTokenizer, UnterminatedStringIsReportedAndTheNextLineRead)
{
    PpScratch scratch;
    const PpResult r = scratch.text("a \"abc\nnext\n");
    EXPECT_EQ(r.errors, 1);
    EXPECT_EQ(r.diagnostics, "t.c(1): error E1023: unterminated string or character constant\n");
    EXPECT_EQ(body(r.output), "a \"abc\nnext\n");
}

TEST(PreprocessorTokenizer, EndOfFileInStringIsFatal)
{
    PpScratch scratch;
    const PpResult r = scratch.text("a \"abc\\");
    EXPECT_EQ(r.status, 10);
    EXPECT_NE(r.diagnostics.find("t.c(1): fatal: end of file in string or character constant"),
              std::string::npos)
        << r.diagnostics;
}

// Block boundaries must not change how a file reads: a trigraph, a CR LF pair, a splice and
// a long comment straddle the 32768-byte reads at every offset near a boundary.
TEST(PreprocessorTokenizer, BlockBoundariesAreInvisible)
{
    for (int shift = 0; shift < 6; ++shift) {
        std::string source;
        std::string expected;
        const std::string filler(32768 - 3 + shift, ' ');
        source = "a" + filler + "?\?=\r\nb\\\ncd /* " + std::string(70000, '*') + " */ e\n";
        expected = "a #\nbcd e\n";
        PpScratch scratch;
        const PpResult r = scratch.text(source);
        EXPECT_EQ(r.errors, 0) << r.diagnostics;
        EXPECT_EQ(body(r.output), expected) << "shift " << shift;
    }
}

TEST(PreprocessorTokenizer, CommentLongerThanTheBufferIsDropped)
{
    // The tokens before the comment stay valid while the buffer makes room for the rest.
    std::string comment;
    for (int i = 0; i < 20000; ++i)
        comment += "comment text of line " + std::to_string(i) + "\n";
    PpScratch scratch;
    const PpResult r = scratch.text("before1 before2 /* " + comment + " */ after\nnext\n");
    EXPECT_EQ(r.status, 0) << r.diagnostics;
    EXPECT_EQ(body(r.output), "before1 before2 after\nnext\n");
    EXPECT_NE(r.output.find("#line 20002 \"t.c\"\nnext"), std::string::npos);
}

TEST(PreprocessorTokenizer, LargeFileWithManyLinesStreams)
{
    std::string source;
    for (int i = 0; i < 40000; ++i)
        source += "int v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    PpScratch scratch;
    const PpResult r = scratch.text(source);
    EXPECT_EQ(r.errors, 0);
    EXPECT_EQ(body(r.output), source);
}

TEST(PreprocessorTokenizer, LogicalLineLongerThanTheBufferOverflows)
{
    // One line spliced across 300000 bytes cannot fit the 262144-byte buffer.
    std::string source;
    for (int i = 0; i < 30000; ++i)
        source += "abcdefg \\\n";
    source += "\n";
    PpScratch scratch;
    const PpResult r = scratch.text(source);
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.diagnostics.find("fatal error: input buffer overflow"), std::string::npos);
}

} // namespace
