// The plain and typographic forms, and that composites follow a subclass's overrides, which
// the build engine's builders rely on.
#include "core/PunctuationProvider.h"

#include <gtest/gtest.h>

namespace {

struct Forms {
    int typographic;
    QString singleQuotedName;
    QString doubleQuotedName;
    QString joined;
    QString emptyQuoted;
};

class PunctuationForms : public ::testing::TestWithParam<Forms> {};

TEST_P(PunctuationForms, QuoteJoinAndEmptyText)
{
    const Forms &f = GetParam();
    const PunctuationProvider p(f.typographic);
    EXPECT_EQ(p.singleQuoted("main.c"), f.singleQuotedName);
    EXPECT_EQ(p.quoted("main.c"), f.singleQuotedName) << "quoted uses single quotes";
    EXPECT_EQ(p.doubleQuoted("main.c"), f.doubleQuotedName);
    EXPECT_EQ(p.joinWithDash("0x1100", "0x10FF"), f.joined);
    EXPECT_EQ(p.quoted(QString()), f.emptyQuoted);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PunctuationForms,
    ::testing::Values(
        Forms{0, "'main.c'", "\"main.c\"", "0x1100--0x10FF", "''"},
        Forms{1, QString::fromUtf8("\u2018main.c\u2019"), QString::fromUtf8("\u201Cmain.c\u201D"),
              QString::fromUtf8("0x1100\u20140x10FF"), QString::fromUtf8("\u2018\u2019")},
        // Any non-zero flag selects the typographic forms.
        Forms{-5, QString::fromUtf8("\u2018main.c\u2019"), QString::fromUtf8("\u201Cmain.c\u201D"),
              QString::fromUtf8("0x1100\u20140x10FF"), QString::fromUtf8("\u2018\u2019")}));

TEST(PunctuationProvider, FormsFollowTheFlagAtEachCall)
{
    PunctuationProvider p;
    EXPECT_EQ(p.dash(), "--");
    p.setTypographic(1);
    EXPECT_EQ(p.dash(), QString(QChar(0x2014)));
    p.setTypographic(0);
    EXPECT_EQ(p.openDoubleQuote(), "\"");
}

class AngleQuotes : public PunctuationProvider {
public:
    QString openSingleQuote() const override { return "<"; }
    QString closeSingleQuote() const override { return ">"; }
    QString dash() const override { return " - "; }
};

class BracketSingles : public PunctuationProvider {
public:
    QString singleQuoted(const QString &text) const override { return "[" + text + "]"; }
};

TEST(PunctuationProvider, CompositesCallTheFormsVirtually)
{
    AngleQuotes angles;
    const PunctuationProvider &base = angles;
    EXPECT_EQ(base.quoted("x"), "<x>");
    EXPECT_EQ(base.singleQuoted("x"), "<x>");
    EXPECT_EQ(base.joinWithDash("a", "b"), "a - b");
    EXPECT_EQ(base.doubleQuoted("x"), "\"x\"");

    BracketSingles brackets;
    EXPECT_EQ(static_cast<const PunctuationProvider &>(brackets).quoted("x"), "[x]");
}

TEST(PunctuationProvider, SharedProviderIsOneObject)
{
    EXPECT_EQ(&sharedPunctuationProvider(), &sharedPunctuationProvider());
}

} // namespace
