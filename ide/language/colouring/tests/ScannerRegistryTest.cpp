#include "ide/language/colouring/CodeEditAssemblyParser.h"
#include "ide/language/colouring/CodeEditDocGenParser.h"
#include "ide/language/colouring/CodeEditForthParser.h"
#include "ide/language/colouring/CodeEditMarkdownParser.h"
#include "ide/language/colouring/CodeEditPellexParser.h"
#include "ide/language/colouring/CodeEditSVFParser.h"
#include "ide/language/colouring/CodeEditVHDLParser.h"
#include "ide/language/colouring/CodeEditXMLParser.h"
#include "ide/language/colouring/CodeEditStandardParser.h"
#include "ide/language/colouring/CodeSyntaxChecker.h"
#include "ide/language/colouring/ScannerRegistry.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

TEST(ScannerRegistry, LooksUpLowerCasedExtensions)
{
    ScannerRegistry registry;
    registry.registerStandardScanners(true);
    CodeEditParser *c = registry.parserForFileName("/src/Main.C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(typeid(*c), typeid(CodeEditCParser));
    EXPECT_EQ(registry.parserForFileName("x.hpp"), c);
    EXPECT_EQ(registry.parserForTitle("&C/C++"), c);
    CodeEditParser *s = registry.parserForFileName("Main.S");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(typeid(*s), typeid(CodeEditAssemblyParser));
    EXPECT_EQ(registry.parserForFileName("x.s"), s);
    EXPECT_EQ(registry.parserForFileName("page.html"), nullptr);
    EXPECT_EQ(registry.parserForFileName("Makefile"), nullptr);
    CodeEditParser *js = registry.parserForFileName("a.JSE");
    ASSERT_NE(js, nullptr);
    EXPECT_EQ(typeid(*js), typeid(CodeEditJavaScriptParser));
    const QStringList titles = registry.titles();
    QStringList sorted = titles;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(titles, sorted);
    EXPECT_TRUE(titles.contains("STAP&L"));

    ScannerRegistry plain;
    plain.registerStandardScanners(false);
    EXPECT_EQ(plain.parserForFileName("x.stp"), nullptr);
}

TEST(ScannerRegistry, CreateParserByLanguageName)
{
    const auto js = createParser("js");
    const auto javascript = createParser("javascript");
    ASSERT_TRUE(js && javascript);
    EXPECT_EQ(typeid(*js), typeid(*javascript));
    const auto c = createParser("c");
    ASSERT_TRUE(c);
    EXPECT_EQ(typeid(*c), typeid(CodeEditCParser));
    const auto a = createParser("asm");
    ASSERT_TRUE(a);
    EXPECT_EQ(typeid(*a), typeid(CodeEditAssemblyParser));
    const auto xml = createParser("xml");
    ASSERT_TRUE(xml);
    EXPECT_EQ(typeid(*xml), typeid(CodeEditXMLParser));
    const auto basic = createParser("basic");
    const auto classic = createParser("classic-basic");
    ASSERT_TRUE(basic && classic);
    EXPECT_EQ(typeid(*basic), typeid(CodeEditPellexParser));
    EXPECT_EQ(typeid(*classic), typeid(CodeEditPellexParser));
    EXPECT_EQ(createParser("cpp"), nullptr);
    EXPECT_EQ(createParser("forth"), nullptr);
    EXPECT_EQ(createParser("C"), nullptr);
}

// Every row of the language table: the title and each extension give the row's scanner.
TEST(ScannerRegistry, LanguageTable)
{
    struct Row {
        const char *title;
        QStringList extensions;
        const std::type_info &type;
    };
    const Row rows[] = {
        {"&Java", {"java"}, typeid(CodeEditJavaParser)},
        {"JavaScri&pt", {"js", "jse"}, typeid(CodeEditJavaScriptParser)},
        {"&XML and HTML", {"xml", "xsl", "fo", "htm", "kxp", "kxs"}, typeid(CodeEditXMLParser)},
        {"&VHDL", {"vhd", "vhdl", "bsd", "bsdl"}, typeid(CodeEditVHDLParser)},
        {"&C/C++", {"c", "cpp", "cxx", "cc", "h", "hpp", "hxx"}, typeid(CodeEditCParser)},
        {"XC", {"xc"}, typeid(CodeEditXCParser)},
        {"&Forth", {"fth", "f", "fs"}, typeid(CodeEditForthParser)},
        {"Pellex", {"bas"}, typeid(CodeEditPellexParser)},
        {"Markdown", {"md"}, typeid(CodeEditMarkdownParser)},
        {"&Assembly Language", {"s43", "asm", "s", "S", "inc"}, typeid(CodeEditAssemblyParser)},
        {"&Batch File", {"bat"}, typeid(CodeEditBatchParser)},
        {"&DocGen", {"dg"}, typeid(CodeEditDocGenParser)},
        {"&SVF", {"svf"}, typeid(CodeEditSVFParser)},
        {"STAP&L", {"stp", "stapl", "jam"}, typeid(CodeEditSTAPLParser)},
    };
    ScannerRegistry registry;
    registry.registerStandardScanners(true);
    EXPECT_EQ(registry.titles().size(), 14);
    for (const Row &row : rows) {
        CodeEditParser *p = registry.parserForTitle(row.title);
        ASSERT_NE(p, nullptr) << row.title;
        EXPECT_EQ(typeid(*p), row.type) << row.title;
        for (const QString &e : row.extensions)
            EXPECT_EQ(registry.parserForFileName("name." + e.toUpper()), p) << e.toStdString();
    }
    ScannerRegistry plain;
    plain.registerStandardScanners(false);
    EXPECT_EQ(plain.titles().size(), 12);
    EXPECT_EQ(plain.parserForFileName("x.svf"), nullptr);
}

// XML files are coloured and checked by what is registered under xml; the checker is the only
// one of its registry.
TEST(ScannerRegistry, XmlCheckerBesideTheScanners)
{
    ScannerRegistry registry;
    registry.registerStandardScanners(false);
    CodeSyntaxChecker *checker = registry.syntaxCheckerForFileName("board.XML");
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(typeid(*checker), typeid(CodeSyntaxXMLChecker));
    EXPECT_EQ(registry.syntaxCheckerForTitle("&XML"), checker);
    for (const char *name : {"a.xsl", "a.fo", "a.htm", "app.kxp", "s.kxs"})
        EXPECT_EQ(registry.syntaxCheckerForFileName(name), checker) << name;
    EXPECT_EQ(registry.syntaxCheckerForFileName("a.c"), nullptr);
    EXPECT_EQ(registry.syntaxCheckerCount(), 1u);
    CodeEditParser *xml = registry.parserForFileName("board.xml");
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(typeid(*xml), typeid(CodeEditXMLParser));
}

// A later registration takes the extension over; both scanners stay registered.
TEST(ScannerRegistry, SecondRegistrationReplacesTheEntryAndKeepsBoth)
{
    ScannerRegistry registry;
    registry.registerStandardScanners(false);
    const std::size_t before = registry.parserCount();
    CodeEditParser *assembly = registry.parserForFileName("a.s");
    registry.registerFileTypeHandler({"S"}, "Other Assembly", std::make_unique<CodeEditCParser>());
    EXPECT_EQ(registry.parserCount(), before + 1);
    EXPECT_EQ(typeid(*registry.parserForFileName("a.s")), typeid(CodeEditCParser));
    EXPECT_EQ(registry.parserForFileName("a.asm"), assembly);
    EXPECT_EQ(registry.parserForTitle("&Assembly Language"), assembly);
    registry.registerSyntaxChecker({"xml"}, "&XML", std::make_unique<CodeSyntaxXMLChecker>());
    EXPECT_EQ(registry.syntaxCheckerCount(), 2u);
    EXPECT_NE(registry.syntaxCheckerForFileName("a.xml"), registry.syntaxCheckerForFileName("a.xsl"));
}

}  // namespace
