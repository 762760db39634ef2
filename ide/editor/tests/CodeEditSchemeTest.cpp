// Colour schemes: the stored form of the built-in schemes, round trips, short and damaged
// stored values, and the scheme an empty setting stands for.
#include "ide/editor/CodeEditScheme.h"
#include "ide/editor/tests/EditorTestApp.h"

#include <gtest/gtest.h>

namespace {

TEST(CodeEditScheme, StandardSchemeStoredForm)
{
    const QStringList stored = schemeToStrings(builtInSchemes().front());
    ASSERT_EQ(stored.size(), 27);
    EXPECT_EQ(stored[0], "Tarvex Standard");
    EXPECT_EQ(stored[1], "0,Automatic,Automatic");
    EXPECT_EQ(stored[2], "0,#c00000,Automatic");
    EXPECT_EQ(stored[3], "2,#008000,Automatic");
    EXPECT_EQ(stored[4], "1,#000080,Automatic");
    EXPECT_EQ(stored[11], "0,#ffffff,#ff0000");
    EXPECT_EQ(stored[19], "0,#ffeb9c,Automatic");
    EXPECT_EQ(stored[26], "0,#ffffe7,Automatic");
}

TEST(CodeEditScheme, BuiltInsHaveOurOwnNamesAndRoundTrip)
{
    const std::vector<CodeEditScheme> &schemes = builtInSchemes();
    ASSERT_EQ(schemes.size(), 8u);
    EXPECT_EQ(schemes[1].name, "Tarvex Dark");
    EXPECT_EQ(schemes[2].name, "Tarvex High Contrast");
    for (const CodeEditScheme &s : schemes) {
        EXPECT_FALSE(s.name.isEmpty());
        EXPECT_EQ(schemeFromStrings(schemeToStrings(s)), s) << s.name.toStdString();
    }
    EXPECT_EQ(schemes[1].styles[CodeEditScheme::Background].foreground, QColor("#1a1a1a"));
}

TEST(CodeEditScheme, AllAutomaticRoundTrips)
{
    CodeEditScheme s;
    s.name = "Plain";
    s.styles[3].fontFlags = 7;
    const QStringList stored = schemeToStrings(s);
    EXPECT_EQ(stored[5], "0,Automatic,Automatic");
    EXPECT_EQ(stored[4], "7,Automatic,Automatic");
    EXPECT_EQ(schemeFromStrings(stored), s);
}

TEST(CodeEditScheme, ShortValueTakesTheRestFromStandard)
{
    const QStringList stored{"Mine", "1,#010203,Automatic", "0,Automatic,#ffffff", "0,Automatic,Automatic",
                             "4,#000000,Automatic", "0,#123456,Automatic"};
    const CodeEditScheme s = schemeFromStrings(stored);
    const CodeEditScheme &standard = builtInSchemes().front();
    EXPECT_EQ(s.name, "Mine");
    EXPECT_EQ(s.styles[0].foreground, QColor(1, 2, 3));
    EXPECT_EQ(s.styles[0].fontFlags, 1);
    EXPECT_EQ(s.styles[4].foreground, QColor(0x12, 0x34, 0x56));
    for (int i = 5; i < CodeEditScheme::StyleCount; ++i)
        EXPECT_EQ(s.styles[std::size_t(i)], standard.styles[std::size_t(i)]) << i;
}

TEST(CodeEditScheme, DamagedPartsAreAutomaticAndZero)
{
    QStringList stored = schemeToStrings(builtInSchemes().front());
    stored[1] = "bold,#zzzzzz,";
    stored[2] = "3";
    const CodeEditScheme s = schemeFromStrings(stored);
    EXPECT_EQ(s.styles[0].fontFlags, 0);
    EXPECT_FALSE(s.styles[0].foreground.isValid());
    EXPECT_FALSE(s.styles[0].background.isValid());
    EXPECT_EQ(s.styles[1].fontFlags, 3);
    EXPECT_FALSE(s.styles[1].foreground.isValid());
}

TEST(CodeEditScheme, EmptyValues)
{
    const CodeEditScheme fresh = schemeFromStrings({});
    EXPECT_TRUE(fresh.name.isEmpty());
    EXPECT_FALSE(fresh.styles[1].foreground.isValid());
    // The current scheme is the application's.
    editorTestApp();
    applyStoredScheme({});
    EXPECT_EQ(currentScheme(), builtInSchemes().front());
    applyStoredScheme(schemeToStrings(builtInSchemes()[1]));
    EXPECT_EQ(currentScheme().name, "Tarvex Dark");
    applyStoredScheme({});
}

TEST(CodeEditScheme, ColourNames)
{
    EXPECT_EQ(nameFromColor(QColor()), "Automatic");
    EXPECT_EQ(nameFromColor(QColor(255, 235, 156)), "#ffeb9c");
    EXPECT_EQ(styleLabel(15), "DocGen Code/Verbatim");
    EXPECT_EQ(styleLabel(25), "Cursor Line Highlight");
}

}  // namespace
