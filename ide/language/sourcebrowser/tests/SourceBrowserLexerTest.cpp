#include "ide/language/sourcebrowser/SourceBrowserLexer.h"
#include "ide/language/sourcebrowser/SourceBrowserSymbols.h"
#include "ide/language/sourcebrowser/tests/SourceBrowserTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Lines : public SourceBrowserLineIterator {
public:
    explicit Lines(const QString &text) : lines_(text.split('\n')) {}
    bool readLine(QString &line) override
    {
        if (next_ >= lines_.size())
            return false;
        line = lines_.at(next_++);
        return true;
    }

private:
    QStringList lines_;
    qsizetype next_ = 0;
};

struct Lexed {
    std::vector<int> codes;
    QStringList events;
    QString documentation;
    QString comment;
    SourceBrowserFileStats stats;
};

Lexed lex(const QString &text, SourceBrowserDatabase *database = nullptr,
          const QStringList &markers = {})
{
    Lines lines(text);
    RecordingSink sink;
    Lexed out;
    SourceBrowserLexer lexer(lines, sink, database, out.stats, markers);
    for (int code; (code = lexer.nextToken()) != 0;)
        out.codes.push_back(code);
    EXPECT_EQ(lexer.nextToken(), 0);
    out.events = sink.events;
    out.documentation = lexer.documentation();
    out.comment = lexer.commentText();
    return out;
}

struct TokenCase {
    const char *text;
    std::vector<int> codes;
};

class LexerTokens : public testing::TestWithParam<TokenCase> {};

TEST_P(LexerTokens, Codes)
{
    EXPECT_EQ(lex(QString::fromUtf8(GetParam().text)).codes, GetParam().codes) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LexerTokens,
    testing::Values(
        TokenCase{"x = a/b;", {277, 61, 277, 47, 277, 59}},
        TokenCase{"std::string s;", {277, 278, 277, 277, 59}},
        TokenCase{"L'a' L\"s\" Lx", {279, 280, 277}},
        TokenCase{"\"a\\\";\";", {280, 59}},
        TokenCase{"inline static int f();", {265, 277, 277, 40, 41, 59}},
        TokenCase{"class public signals protected private const volatile register union",
                  {256, 258, 258, 259, 260, 261, 262, 263, 264}},
        TokenCase{"static virtual enum typedef friend struct using operator template throw namespace",
                  {265, 266, 267, 268, 269, 270, 271, 272, 273, 274, 275}},
        TokenCase{"extern f(...) a.b c:d ::", {257, 277, 40, 276, 41, 277, 46, 277, 277, 58, 277, 278}},
        TokenCase{"0x1FUL 1.5 '\\x41' '\\101'", {279, 279, 46, 279, 279, 279}},
        TokenCase{"Q_OBJECT slots inline x $ @ # % ` | \\", {277}},
        TokenCase{"a /* c */ b // d\ne", {277, 277, 277}},
        TokenCase{"\"open\nx", {280, 277}},
        TokenCase{"int_$x y\xc3\xa9", {277, 277}}));

TEST(SourceBrowserLexer, DirectivesAndMacros)
{
    SourceBrowserDatabase db;
    const Lexed r = lex("/* doc */\n#define FOO(a) \\\n  ((a) + 1)\n  #define BAR 2\nint x;\n#endif", &db);
    EXPECT_EQ(r.codes, (std::vector<int>{277, 277, 59}));
    EXPECT_EQ(r.events, (QStringList{"directive(#define FOO(a) \\,1)", "directive(  #define BAR 2,3)",
                                     "directive(#endif,5)"}));
    ASSERT_NE(db.findMacro("FOO"), nullptr);
    EXPECT_EQ(db.findMacro("FOO")->value, "#define FOO(a) \\\n   ((a) + 1)");
    EXPECT_EQ(db.findMacro("FOO")->comment, " doc ");
    EXPECT_EQ(db.findMacro("BAR"), nullptr);
    EXPECT_EQ(r.stats.directiveLines, 4);
}

TEST(SourceBrowserLexer, DocumentationRegionsAndMarkers)
{
    const Lexed r = lex("/*!! Intro */\n/*! \\region Timer setup */\nint a;\n/*! \\endregion */\n"
                        "// FIXME: later\n// fixme no\n//  TODO(x)\n/* held */",
                        nullptr, {"FIXME", "TODO"});
    EXPECT_EQ(r.documentation, "Intro ");
    EXPECT_EQ(r.events, (QStringList{"directive(#region Timer setup,1)", "directive(#endregion,3)",
                                     "marker(FIXME,4)", "marker(TODO,6)"}));
    EXPECT_EQ(r.comment, " held ");
}

}  // namespace
