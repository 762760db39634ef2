#include "ide/language/colouring/CodeEditMarkdownParser.h"
#include "ide/language/colouring/CodeEditXMLParser.h"
#include "ide/language/colouring/tests/ScannerTestSupport.h"

#include <gtest/gtest.h>

namespace {

class XMLParserWords : public ScannerWordTable<CodeEditXMLParser> {};

TEST_P(XMLParserWords, Classes) { check(); }

INSTANTIATE_TEST_SUITE_P(
    Table, XMLParserWords,
    testing::Values(
        WordClassCase{"<a href=\"x\">text</a>", 0, "<", 3, 0},
        WordClassCase{"<a href=\"x\">text</a>", 0, "a", 5, 0},
        WordClassCase{"<a href=\"x\">text</a>", 0, "href", 16, 0},
        WordClassCase{"<a href=\"x\">text</a>", 0, "=", 4, 0},
        WordClassCase{"<a href=\"x\">text</a>", 0, "\"", 4, 0},
        WordClassCase{"<a href=\"x\">text</a>", 0, "x", 1, 0},
        WordClassCase{"<a href=\"x\">text</a>", 0, "text", 0, 0},
        WordClassCase{"<a href=\"x\">text</a>", 0, "</", 3, 0},
        WordClassCase{"<b>bold</b>", 0, "b>", -1, 0},
        WordClassCase{"<b>bold</b>", 0, ">", 3, 0},
        // A tag whose attributes go on in the next line.
        WordClassCase{"<item name=\"a\"", 0, "name", 16, 2},
        WordClassCase{"  size=\"3\"/>", 2, "size", 16, 0},
        WordClassCase{"  size=\"3\"/>", 2, "/>", 3, 0},
        WordClassCase{"<item", 0, "item", 5, 2},
        WordClassCase{"<pre a='1'>", 0, "'1'", 16, 0},
        // Comments over three lines.
        WordClassCase{"x <!-- one", 0, "!", 3, 1},
        WordClassCase{"x <!-- one", 0, "-- one", 2, 1},
        WordClassCase{"two", 1, "two", 2, 1},
        WordClassCase{"three --> y", 1, "three --", 2, 0},
        WordClassCase{"three --> y", 1, ">", 3, 0},
        WordClassCase{"three --> y", 1, "y", 0, 0},
        // A value over two lines.
        WordClassCase{"<a v=\"one", 0, "one", 1, 4},
        WordClassCase{"two\" w", 4, "two", 1, 2},
        WordClassCase{"two\" w", 4, " w", 16, 2},
        // Entities.
        WordClassCase{"a &amp; b", 0, "&amp;", 5, 0},
        WordClassCase{"a &amp; b", 0, " b", 0, 0},
        WordClassCase{"a & b <c>", 0, "& b <c>", 5, 0},
        WordClassCase{"text <", 0, "<", 3, 0}));

TEST(XMLParser, LineStartMarkerAndBrackets)
{
    CodeEditXMLParser xml;
    EXPECT_EQ(xml.bracketPattern(), "\\<\\>");
    const ScanResult empty = scan(xml, "", 2);
    EXPECT_EQ(empty.raw, (std::vector<char16_t>{0xFDD0, 16, 0}));
    EXPECT_EQ(empty.state, 2);
    EXPECT_EQ(scan(xml, "", 1).raw, (std::vector<char16_t>{0xFDD0, 2, 0}));
}

// Every '=' and quote of a tag sits between two markers: the worst case of all scanners.
TEST(XMLParser, AttributeHeavyTagStaysWithinFiveUnitsPerCharacter)
{
    CodeEditXMLParser xml;
    QString line = "<t";
    for (int i = 0; i < 200; ++i)
        line += " =\"\"";
    line += "/>";
    const ScanResult r = scan(xml, line);
    EXPECT_EQ(r.text, line);
    EXPECT_LE(r.raw.size(), scannerOutputCapacity(static_cast<std::size_t>(line.size())));
    const QString quotes(100, '"');
    const ScanResult q = scan(xml, quotes, 2);
    EXPECT_EQ(q.text, quotes);
    EXPECT_LE(q.raw.size(), scannerOutputCapacity(static_cast<std::size_t>(quotes.size())));
}

TEST(MarkdownParser, HeadingsBulletsAndEmphasis)
{
    CodeEditMarkdownParser md;
    const ScanResult heading = scan(md, "## Title text");
    EXPECT_EQ(heading.wordClass("##"), 4);
    EXPECT_EQ(heading.wordClass(" Title text"), 3);

    const ScanResult bullet = scan(md, "* item");
    EXPECT_EQ(bullet.wordClass("* "), 3);
    EXPECT_EQ(bullet.wordClass("item"), 2);

    // Bold from the opening pair on; the closing pair, followed by a space, adds italic.
    const ScanResult bold = scan(md, "a **b c** d");
    EXPECT_EQ(bold.classAt("a"), 2);
    EXPECT_EQ(bold.wordClass("**b c** d"), 4);
    EXPECT_EQ(bold.attributesAt("**"), 0);
    EXPECT_EQ(bold.attributesAt("b"), AttributeBold);
    const int closing = static_cast<int>(bold.text.indexOf("**", 3));
    EXPECT_EQ(bold.attributes.at(static_cast<std::size_t>(closing)), AttributeBold);
    EXPECT_EQ(bold.attributes.at(static_cast<std::size_t>(closing + 1)), AttributeBold | AttributeItalic);
    EXPECT_EQ(bold.attributesAt(" d"), AttributeBold | AttributeItalic);

    const ScanResult italic = scan(md, "an *emphasis");
    EXPECT_EQ(italic.attributesAt("*"), 0);
    EXPECT_EQ(italic.attributesAt("emphasis"), AttributeItalic);
    EXPECT_EQ(italic.wordClass("*emphasis"), 4);

    const ScanResult product = scan(md, "2 * 3");
    EXPECT_EQ(product.wordClass("2 * 3"), 2);
    EXPECT_EQ(product.attributesAt("3"), 0);
    EXPECT_EQ(scan(md, "").raw, (std::vector<char16_t>{0xFDD0, 2, 0}));
    EXPECT_EQ(md.bracketPattern(), "\\{\\}\\[\\]\\(\\)");
}

}  // namespace
