// Code colouring: spans per coloured run, the languages by file name, BASIC line numbers.
#include "DocGenTestSupport.h"

#include "ide/help/docgen/DocGenColour.h"
#include "ide/language/colouring/CodeEditParser.h"

#include <gtest/gtest.h>

using docgentest::withoutTags;

namespace {

// Writes each line as: marker, class code 12, the line; then marker 2 and "!".
class FixedScanner : public CodeEditParser {
public:
    char16_t *scanLine(const char16_t *line, char16_t *out, std::size_t capacity, int *) override
    {
        ScannerOutput o(out, capacity);
        o.mark(12);
        for (; *line; ++line)
            o.put(*line);
        o.attributeOn(AttributeMisspelt);
        o.mark(2);
        o.put('!');
        ++state_;
        return o.finish();
    }
};

TEST(DocGenColour, UnknownLanguageIsEscapedOnly)
{
    for (const char *language : {"plain", "verbatim", ""})
        EXPECT_EQ(highlightCode("a<b\n\\hdots \"x\"", language), "a&lt;b\n\\hdots &quot;x&quot;");
}

TEST(DocGenColour, EmptyTextGivesOneNewline)
{
    EXPECT_EQ(highlightCode("", "c"), "\n");
    EXPECT_EQ(highlightCode("", "xml"), "\n");
}

TEST(DocGenColour, EveryLineEndsWithNewline)
{
    const QString html = highlightCode("int a;\n/* b\n c */", "c");
    EXPECT_EQ(html.count('\n'), 3);
    EXPECT_EQ(withoutTags(html), "int a;\n/* b\n c */\n");
    // The comment's second line keeps the comment class through the carried state.
    EXPECT_TRUE(html.contains("<span class=\"zqk-code-comment\"> c */</span>")) << html.toStdString();
}

TEST(DocGenColour, BasicLineNumbersAreDropped)
{
    const QString html = highlightCode("10 PRINT X\n  20\t'\n30 '", "basic");
    EXPECT_EQ(withoutTags(html), "PRINT X\n\n\n");
    EXPECT_EQ(withoutTags(highlightCode("10 PRINT X", "classic-basic")), "10 PRINT X\n");
}

TEST(DocGenColour, ClassSpansAndUnnamedClass)
{
    FixedScanner scanner;
    EXPECT_EQ(colorizeLines("a<\nb", scanner, false),
              "<span>a&lt;</span><span class=\"zqk-code-comment\">!</span>\n"
              "<span>b</span><span class=\"zqk-code-comment\">!</span>\n");
}

TEST(DocGenColour, DotsInCode)
{
    EXPECT_EQ(withoutTags(highlightCode("a\\hdots b c\\vdots", "c")), "a&hellip; b c&#x205e;\n");
}

TEST(DocGenColour, ClassNames)
{
    const char *names[] = {"text", "literal", "comment", "keyword", "disassembly", "markup",
                           "control", "operator", "register", "function", "fixme", "attention",
                           "", "doc-keyword", "doc-argument", "doc-code", "attribute", ""};
    for (int code = 0; code < 18; ++code)
        EXPECT_EQ(codeClassName(code), names[code]) << code;
    EXPECT_EQ(codeClassName(-1), "");
}

TEST(DocGenColour, LanguageByExtension)
{
    const struct {
        const char *file;
        const char *language;
    } cases[] = {{"a.bas", "basic"}, {"a.xml", "xml"}, {"p.kxp", "xml"}, {"x.c", "c"},
                 {"x.cpp", "c"},     {"x.h", "c"},     {"x.hpp", "c"},   {"s.js", "javascript"},
                 {"t.txt", "plain"}, {"noext", "plain"}, {"dir.c/file", "plain"},
                 {"a.tar.c", "c"}};
    for (const auto &c : cases)
        EXPECT_EQ(guessCodeLanguage(c.file), c.language) << c.file;
}

}  // namespace
