#include "ide/language/colouring/CodeEditDocGenParser.h"
#include "ide/language/colouring/CodeEditStandardParser.h"
#include "ide/language/colouring/tests/ScannerTestSupport.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

class DocGenWords : public ScannerWordTable<CodeEditDocGenParser> {};

TEST_P(DocGenWords, Classes) { check(); }

INSTANTIATE_TEST_SUITE_P(
    Table, DocGenWords,
    testing::Values(
        // Review tags: backslash 13, the word 10, the rest 13.
        WordClassCase{"\\fixme check this", 0, "\\", 13, 0},
        WordClassCase{"\\fixme check this", 0, "fixme", 10, 0},
        WordClassCase{"\\fixme check this", 0, " check this", 13, 0},
        WordClassCase{"\\review{later} text", 0, "{later}", 13, 0},
        WordClassCase{"\\review{later} text", 0, " text", 2, 0},
        WordClassCase{"% a comment line", 0, "% a comment line", 13, 0},
        WordClassCase{"text % not a comment", 0, "% not", 2, 0},
        WordClassCase{"@(set x) after", 0, "@(set x)", 6, 0},
        WordClassCase{"@define all", 0, "@define all", 6, 0},
        // Argument commands.
        WordClassCase{"a \\b bold word", 0, "\\b", 13, 0},
        WordClassCase{"a \\b bold word", 0, "bold", 14, 0},
        WordClassCase{"a \\b bold word", 0, " word", 2, 0},
        WordClassCase{"see \\ref target.x", 0, "target", 1, 0},
        WordClassCase{"\\file /usr/lib x", 0, "/usr/lib", 14, 0},
        WordClassCase{"\\i{two words} x", 0, "two words", 14, 0},
        WordClassCase{"\\i{two words} x", 0, "}", 13, 0},
        WordClassCase{"\\ref{page the title}", 0, "page", 1, 0},
        WordClassCase{"\\ref{page the title}", 0, " the title", 14, 0},
        WordClassCase{"\\item{first} one", 0, "first", 14, 0},
        // Headings.
        WordClassCase{"\\section Getting started", 0, " Getting started", 14, 0},
        WordClassCase{"\\include other.dg", 0, " other.dg", 1, 0},
        WordClassCase{"\\h1{id} Heading \\b x", 0, "id", 14, 0},
        WordClassCase{"\\h1{id} Heading \\b x", 0, " Heading ", 14, 0},
        WordClassCase{"\\Section Not a heading", 0, " Not a heading", 2, 0},
        WordClassCase{"\\\\ escaped", 0, "\\\\", 13, 0},
        // Entities, tags and table rows.
        WordClassCase{"a &lt; b", 0, "&lt;", 5, 0},
        WordClassCase{"a &lt; b", 0, " b", 2, 0},
        WordClassCase{"an & to the end", 0, "& to the end", 5, 0},
        WordClassCase{"<br> x", 0, "<br>", 5, 0},
        WordClassCase{"|| a | b", 0, "|", 13, 0},
        WordClassCase{"||- rule */", 0, "||-", 13, 0},
        WordClassCase{"||- rule */", 0, " rule */", 1, 0},
        // Code blocks without a language are class 15.
        WordClassCase{"\\code", 0, "code", 13, 4},
        WordClassCase{"int x;", 4, "int x;", 15, 4},
        WordClassCase{"\\endcode", 4, "\\endcode", 13, 0},
        WordClassCase{"\\code{cpp}", 0, "cpp", 14, 4},
        WordClassCase{"int x;", 4, "int x;", 15, 4}));

TEST(DocGenParser, ReturnsNullAndAcceptsANullLine)
{
    CodeEditDocGenParser docgen;
    std::vector<char16_t> out(10, 0xBEEF);
    docgen.setState(4);
    EXPECT_EQ(docgen.scanLine(nullptr, out.data(), out.size(), nullptr), nullptr);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(docgen.state(), 4);
}

TEST(DocGenParser, CodeBlockOfANamedLanguage)
{
    CodeEditDocGenParser docgen;
    ScanResult open = scan(docgen, "\\code{c}");
    EXPECT_EQ(open.state, 4);
    EXPECT_EQ(open.wordClass("c", 5), 14);
    ASSERT_NE(docgen.codeScanner(), nullptr);
    EXPECT_EQ(typeid(*docgen.codeScanner()), typeid(CodeEditCParser));

    ScanResult line = scan(docgen, "int x = foo(1); /* open", 4);
    EXPECT_EQ(line.wordClass("int"), 3);
    EXPECT_EQ(line.wordClass("foo"), 9);
    EXPECT_EQ(line.state, 4);
    // The C scanner keeps its own state: the comment goes on.
    EXPECT_EQ(scan(docgen, "still comment */ int", 4).wordClass("still"), 2);
    // Text before \endcode hands the whole line to the C scanner.
    EXPECT_EQ(scan(docgen, "x; \\endcode", 4).state, 4);
    const ScanResult end = scan(docgen, "\\endcode", 4);
    EXPECT_EQ(end.state, 0);
    EXPECT_EQ(end.wordClass("\\endcode"), 13);
    EXPECT_EQ(scan(docgen, "int word", 0).wordClass("int word"), 2);

    // An unknown language leaves no scanner: the block is class 15.
    scan(docgen, "\\code{cobol}");
    EXPECT_EQ(docgen.codeScanner(), nullptr);
    EXPECT_EQ(scan(docgen, "MOVE A", 4).wordClass("MOVE A"), 15);
}

TEST(DocGenParser, TitleBand)
{
    CodeEditDocGenParser docgen;
    const ScanResult title = scan(docgen, "\\title The manual");
    ASSERT_GE(title.raw.size(), 2u);
    EXPECT_EQ(title.raw[0], 0xFDD0);
    EXPECT_EQ(title.raw[1], 0x081B);
    EXPECT_EQ(title.wordClass(" The manual"), 14);
    EXPECT_EQ(title.attributesAt("The") & AttributeBold, 0);
    const ScanResult later = scan(docgen, "x \\title y");
    EXPECT_NE(later.raw[1], 0x081B);
    EXPECT_EQ(scan(docgen, "\\section S").attributesAt("S"), AttributeBold);
}

// The "/*!" comments of the C-like scanner are DocGen markup.
class DocumentationComment : public testing::Test {
protected:
    CodeEditCParser c;
};

TEST_F(DocumentationComment, CommandsButNoReviewTags)
{
    const ScanResult r = scan(c, "/*! \\fixme and \\b bold */ int x;");
    EXPECT_EQ(r.wordClass("/*!"), 2);
    EXPECT_EQ(r.wordClass("fixme"), 13);
    EXPECT_EQ(r.wordClass("bold"), 14);
    EXPECT_EQ(r.wordClass("int"), 3);
    EXPECT_EQ(r.state, 0);
    EXPECT_EQ(scan(c, "/*! open \\section Intro */ int y;").state, 0);
}

TEST_F(DocumentationComment, TableRuleSwallowsTheCommentEnd)
{
    const ScanResult r = scan(c, "||- a row */ int x;", 3);
    EXPECT_EQ(r.state, 3);
    EXPECT_EQ(r.wordClass(" a row */ int x;"), 1);
    EXPECT_EQ(scan(c, "\\*/ x", 3).state, 0);
}

TEST_F(DocumentationComment, CodeBlocksKeepStateFour)
{
    const ScanResult open = scan(c, "/*! example: \\code");
    EXPECT_EQ(open.state, 4);
    const ScanResult body = scan(c, "  call(x);", 4);
    EXPECT_EQ(body.state, 4);
    EXPECT_EQ(body.wordClass("call(x);"), 15);
    const ScanResult end = scan(c, "\\endcode more */ int z;", 4);
    EXPECT_EQ(end.state, 0);
    EXPECT_EQ(end.wordClass("more"), 2);
    EXPECT_EQ(end.wordClass("int"), 3);
    EXPECT_EQ(scan(c, "", 4).state, 4);
}

}  // namespace
