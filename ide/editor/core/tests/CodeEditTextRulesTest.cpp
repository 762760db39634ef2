// The text rules of the line, transformation and layout commands on plain strings: white-space
// widths and runs, retabbing against coreutils expand/unexpand, comment stripping and keywords,
// camel and split case, string and comment forms, cells and columns.
#include "ide/editor/core/CodeEditTextRules.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

namespace {

using namespace CodeEditText;

TEST(TextRules, WhitespaceWidthsAndRuns)
{
    EXPECT_EQ(leadingWhitespaceWidth(QStringLiteral("\t x"), 0, 4), 5);
    EXPECT_EQ(leadingWhitespaceWidth(QStringLiteral("\t x"), 2, 4), 3);
    EXPECT_EQ(leadingWhitespaceWidth(QStringLiteral("x  "), 0, 4), 0);
    struct Case {
        bool tabs;
        int width;
        int start;
        const char *expected;
    } cases[] = {
        {true, 4, 0, "\t"},        {true, 6, 0, "\t  "},    {true, 3, 5, "\t"},
        {true, 2, 1, "  "},         {true, 11, 2, "\t\t\t "}, {false, 6, 3, "      "},
        {true, 0, 0, ""},           {true, -2, 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(whitespaceText(c.tabs, 4, c.width, c.start), QString::fromLatin1(c.expected))
            << c.width << " from " << c.start;
    EXPECT_EQ(firstNonWhitespace(QStringLiteral(" \tx")), 2);
    EXPECT_EQ(firstNonWhitespace(QStringLiteral("  ")), 2);
    EXPECT_TRUE(isBlank(QStringLiteral(" \t ")));
    EXPECT_FALSE(isBlank(QStringLiteral(" ; ")));
    EXPECT_EQ(screenWidth(QStringLiteral("ab\tx"), 4, 4), 5);
}

TEST(TextRules, RetabExamples)
{
    EXPECT_EQ(retab(QStringLiteral("ab\tx"), false, 4), QStringLiteral("ab  x"));
    EXPECT_EQ(retab(QStringLiteral("ab      x"), true, 4), QStringLiteral("ab\t\tx"));
    EXPECT_EQ(retab(QStringLiteral("no runs"), true, 4), QStringLiteral("no runs"));
    EXPECT_EQ(retab(QStringLiteral("x\t"), false, 4), QStringLiteral("x   "));
    EXPECT_EQ(retab(QString(), true, 4), QString());
}

// coreutils runs the same tab stops: expand always agrees with untabify; unexpand -a agrees with
// tabify except that it leaves a lone blank before a tab stop, so the fixtures avoid that case.
QString runFilter(const QString &program, const QStringList &arguments, const QString &input)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForStarted(60000))
        return QStringLiteral("<no %1>").arg(program);
    p.write(input.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(TextRules, RetabMatchesExpandAndUnexpand)
{
    if (QStandardPaths::findExecutable(QStringLiteral("expand")).isEmpty())
        GTEST_SKIP() << "coreutils expand is not installed";
    const QStringList fixture = {
        QStringLiteral("ab      x"),        QStringLiteral("\t\tfoo  bar"), QStringLiteral("int  x;\t// c"),
        QStringLiteral("    if (a)\tb;"),   QStringLiteral("x\t y  \tz"),   QStringLiteral("        deep"),
        QStringLiteral("a\tbb\tccc\tdddd\te"), QStringLiteral("   \t  mixed   run"),
    };
    for (int tab : {2, 4, 8}) {
        const QString input = fixture.join('\n') + '\n';
        const QStringList expanded =
            runFilter(QStringLiteral("expand"), {QStringLiteral("-t"), QString::number(tab)}, input).split('\n');
        const QStringList unexpanded =
            runFilter(QStringLiteral("unexpand"), {QStringLiteral("-a"), QStringLiteral("-t"), QString::number(tab)},
                      input)
                .split('\n');
        ASSERT_GE(expanded.size(), fixture.size());
        ASSERT_GE(unexpanded.size(), fixture.size());
        for (int i = 0; i < fixture.size(); ++i) {
            EXPECT_EQ(retab(fixture[i], false, tab), expanded[i]) << "tab " << tab << " line " << i;
            EXPECT_EQ(retab(fixture[i], true, tab), unexpanded[i]) << "tab " << tab << " line " << i;
            // Either way the text keeps its place on the screen.
            EXPECT_EQ(retab(retab(fixture[i], true, tab), false, tab), expanded[i]);
        }
    }
}

TEST(TextRules, StripComments)
{
    struct Case {
        const char *text;
        bool inBefore;
        const char *expected;
        bool inAfter;
    } cases[] = {
        {"a; // b {", false, "a; ", false},
        {"x /* c */ y", false, "x  y", false},
        {"x /* open", false, "x ", true},
        {"still */ z {", true, " z {", false},
        {"all comment", true, "", true},
        {"/* a */ b /* c */ d", false, " b  d", false},
        {"\"/* not a string */\"", false, "\"\"", false},
    };
    for (const Case &c : cases) {
        bool in = c.inBefore;
        EXPECT_EQ(stripComments(QString::fromLatin1(c.text), in), QString::fromLatin1(c.expected)) << c.text;
        EXPECT_EQ(in, c.inAfter) << c.text;
    }
}

TEST(TextRules, ContainsKeyword)
{
    struct Case {
        const char *text;
        const char *keyword;
        bool expected;
    } cases[] = {
        {"if (x)", "if", true},   {"if(x)", "if", false},        {"    else", "else", true},
        {"elsewhere", "else", false}, {"x = gif ;", "if", false}, {"do", "do", true},
        {"\twhile (1)", "while", true}, {"", "for", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(containsKeyword(QString::fromLatin1(c.text), QString::fromLatin1(c.keyword)), c.expected)
            << c.text << " / " << c.keyword;
}

TEST(TextRules, CamelAndSplitCase)
{
    const std::pair<const char *, const char *> camel[] = {
        {"foo_bar", "fooBar"}, {"foo__bar", "foo_Bar"}, {"_foo", "Foo"}, {"foo_1", "foo1"},
        {"foo_", "foo_"},      {"a_b_c", "aBC"},        {"", ""},
    };
    for (const auto &[in, out] : camel)
        EXPECT_EQ(camelCase(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    const std::pair<const char *, const char *> split[] = {
        {"fooBar", "foo_bar"}, {"FooBar", "Foo_bar"}, {"myXMLParser", "my_xMLParser"},
        {"foo1Bar", "foo1Bar"}, {"already_split", "already_split"}, {"ABC", "ABC"},
    };
    for (const auto &[in, out] : split)
        EXPECT_EQ(splitCase(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(TextRules, StringAndCommentForms)
{
    EXPECT_EQ(makeString(QStringLiteral("a\\b\nc\"d\te\r")), QStringLiteral("\"a\\\\b\\nc\\\"d\te\r\""));
    EXPECT_EQ(makeComment(QStringLiteral("x */ y")), QStringLiteral("/*x ** y*/"));
    EXPECT_EQ(makeComment(QString()), QStringLiteral("/**/"));
}

TEST(TextRules, SplitCells)
{
    struct Case {
        const char *text;
        QStringList cells;
    } cases[] = {
        {"  x = 1; // one", {"x", "=", "1;", "// one"}},
        {"s = \"hello  world\";", {"s", "=", "\"hello world\";"}},
        {"c = '\\'' ;", {"c", "=", "'\\''", ";"}},
        {"e = \"a\\\" b\" x", {"e", "=", "\"a\\\" b\"", "x"}},
        {"x=1;// tight", {"x=1;// tight"}},
        {"u = \"open to end", {"u", "=", "\"open to end"}},
        {"   ", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitCells(QString::fromLatin1(c.text)), c.cells) << c.text;
}

TEST(TextRules, ColumnizeAndTidy)
{
    EXPECT_EQ(columnize({QStringLiteral("int a = 1;"), QStringLiteral("long bb = 22;")}),
              QStringLiteral("int  a  = 1;  \nlong bb = 22; \n"));
    EXPECT_EQ(columnize({QStringLiteral("  a\tb  c"), QString()}), QStringLiteral("a\tb c \n\n"));
    EXPECT_EQ(columnTidy({QStringLiteral("    x = 1; // one"), QStringLiteral("  longname = 2; // two"),
                          QStringLiteral("   ")}),
              QStringLiteral("  x        = 1; // one\n  longname = 2; // two\n  \n"));
    EXPECT_EQ(columnTidy({QStringLiteral("p(\"a b\", 1);"), QStringLiteral("qq(2);")}),
              QStringLiteral("p(\"a b\", 1);\nqq(2);\n"));
    EXPECT_EQ(columnTidy({QString(), QString()}), QStringLiteral("\n\n"));
}

} // namespace
