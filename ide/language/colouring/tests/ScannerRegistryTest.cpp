#include "ide/language/colouring/CodeEditAssemblyParser.h"
#include "ide/language/colouring/CodeEditStandardParser.h"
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
    EXPECT_EQ(createParser("cpp"), nullptr);
    EXPECT_EQ(createParser("C"), nullptr);
}

}  // namespace
