// The lexer's token boundaries, where the rule order decides them, and its substitution stack
// and error text.
#include "core/Lexer.h"
#include "core/ParserException.h"

#include <gtest/gtest.h>

namespace {

// Each token as kind:text, white space never among them.
QString tokens(Lexer &lexer, const QString &text)
{
    QStringList list;
    lexer.setText(text);
    while (lexer.tokenKind() != 0) {
        list << QStringLiteral("%1:%2").arg(lexer.tokenKind()).arg(lexer.tokenString());
        lexer.advance();
    }
    return list.join(u' ');
}

struct TokenCase {
    const char *input;
    const char *expected;
};

class CStyleTokens : public testing::TestWithParam<TokenCase> {};

TEST_P(CStyleTokens, SplitAsTheRuleOrderSays)
{
    CStyleLexer lexer;
    EXPECT_EQ(tokens(lexer, QString::fromUtf8(GetParam().input)),
              QString::fromUtf8(GetParam().expected))
        << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(Lexer, CStyleTokens, testing::Values(
    TokenCase{"", ""},
    TokenCase{" \t\n ", ""},
    TokenCase{"a>>=b", "8:a 51:>>= 8:b"},
    TokenCase{"a>>>b", "8:a 32:>>> 8:b"},
    TokenCase{"a>>>=b", "8:a 53:>>>= 8:b"},
    TokenCase{"1.5", "6:1.5"},
    TokenCase{"1.", "3:1 19:."},
    TokenCase{".5", "19:. 3:5"},
    TokenCase{"0x", "4:0x"},
    TokenCase{"0x1Fu", "4:0x1Fu"},
    TokenCase{"0b2", "5:0b 3:2"},
    TokenCase{"12UL", "3:12UL"},
    TokenCase{"12uL", "3:12u 8:L"},
    TokenCase{"@", "9:@"},
    TokenCase{"@r15+@SP", "9:@r15 28:+ 9:@SP"},
    TokenCase{"\"a b\"+\"x\ny\"", "7:\"a b\" 28:+ 7:\"x\ny\""},
    TokenCase{"p->q.r", "8:p 20:-> 8:q 19:. 8:r"},
    TokenCase{"a::b:c", "8:a 12::: 8:b 11:: 8:c"},
    TokenCase{"x++ - --y", "8:x 21:++ 29:- 22:-- 8:y"},
    TokenCase{"!a != b", "24:! 8:a 38:!= 8:b"},
    TokenCase{"a&&b&c&=d", "8:a 42:&& 8:b 39:& 8:c 54:&= 8:d"},
    TokenCase{"a||b|c|=d", "8:a 43:|| 8:b 41:| 8:c 56:|= 8:d"},
    TokenCase{"a<<=b<=c<d", "8:a 52:<<= 8:b 34:<= 8:c 33:< 8:d"},
    TokenCase{"a^=b^c==d", "8:a 55:^= 8:b 40:^ 8:c 37:== 8:d"},
    TokenCase{"$x_1 = ~y, z", "8:$x_1 45:= 23:~ 8:y 57:, 8:z"},
    TokenCase{"{s[1];}", "17:{ 8:s 15:[ 3:1 16:] 10:; 18:}"}));

TEST(Lexer, PrecedenceComesFromTheRule)
{
    CStyleLexer lexer;
    const struct {
        const char *text;
        int precedence;
    } cases[] = {{",", -4}, {"+=", -3}, {"=", -2}, {"||", 0}, {"&&", 1}, {"|", 2}, {"^", 3},
                 {"&", 4},  {"!=", 5},  {"<=", 6}, {">>", 7}, {"-", 8},  {"%", 9},  {"x", 10}};
    for (const auto &c : cases) {
        lexer.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(lexer.tokenPrecedence(), c.precedence) << c.text;
    }
}

TEST(Lexer, ReadsNumberTokens)
{
    CStyleLexer lexer;
    lexer.setText(QStringLiteral("0x1Fu"));
    EXPECT_EQ(lexer.tokenInteger(), 31);
    lexer.setText(QStringLiteral("010"));
    EXPECT_EQ(lexer.tokenInteger(), 8);
    lexer.setText(QStringLiteral("0b101"));
    EXPECT_EQ(lexer.tokenInteger(), 5);
    lexer.setText(QStringLiteral("2.25"));
    EXPECT_EQ(lexer.tokenFloat(), 2.25);
}

TEST(Lexer, UnrecognisedTokenReportsTheRestOfTheText)
{
    CStyleLexer lexer;
    const struct {
        const char *text;
        const char *message;
    } cases[] = {{"a # b", "unrecognised token: # b"},
                 {"#", "unrecognised token: #"},
                 {"a ? b : c", "unrecognised token: ? b : c"},
                 {"\"open", "unrecognised token: \"open"}};
    for (const auto &c : cases) {
        try {
            tokens(lexer, QString::fromLatin1(c.text));
            ADD_FAILURE() << "no exception for " << c.text;
        } catch (const ParserException &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
}

TEST(Lexer, EndOfInputStaysCurrentAndPositionIsBehindTheToken)
{
    CStyleLexer lexer;
    lexer.setText(QStringLiteral("ab  +"));
    EXPECT_EQ(lexer.position(), 2);
    lexer.advance();
    EXPECT_EQ(lexer.tokenKind(), CStyleLexer::Plus);
    EXPECT_EQ(lexer.position(), 5);
    lexer.advance();
    lexer.advance();
    EXPECT_EQ(lexer.tokenKind(), 0);
    EXPECT_EQ(lexer.tokenPrecedence(), 10);
}

TEST(Lexer, SavedStateReturnsToAnEarlierToken)
{
    CStyleLexer lexer;
    lexer.setText(QStringLiteral("a b c"));
    const Lexer::State state = lexer.saveState();
    lexer.advance();
    lexer.advance();
    EXPECT_TRUE(lexer.tokenIs("c"));
    lexer.restoreState(state);
    EXPECT_TRUE(lexer.tokenIs("a"));
    lexer.advance();
    EXPECT_TRUE(lexer.tokenIs("b"));
}

// Substitutes identifiers by texts, which may hold further substituted identifiers.
class MacroLexer : public CStyleLexer {
public:
    QByteArray substitute(const QByteArray &identifier) override
    {
        if (identifier == "TWO")
            return "1 + ONE";
        if (identifier == "ONE")
            return "1";
        if (identifier == "NOTHING")
            return "";
        return QByteArray();
    }
};

TEST(Lexer, SubstitutionTextsAreReadInPlace)
{
    MacroLexer lexer;
    EXPECT_EQ(tokens(lexer, QStringLiteral("TWO*x")), QStringLiteral("3:1 28:+ 3:1 25:* 8:x"));
    EXPECT_EQ(tokens(lexer, QStringLiteral("a NOTHING b")), QStringLiteral("8:a 8:b"));
}

TEST(Lexer, ManyTokensScanInOnePass)
{
    CStyleLexer lexer;
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("x%1 += 0x%1 ;").arg(i);
    lexer.setText(text);
    int count = 0;
    while (lexer.tokenKind() != 0) {
        ++count;
        lexer.advance();
    }
    EXPECT_EQ(count, 4 * 20000);
}

} // namespace

namespace {

TEST(Lexer, UnpairedSurrogatesAreReplacedNotHandedToTheEngine)
{
    CStyleLexer lexer;
    QString text = QStringLiteral("\"a?\" x");
    text[2] = QChar(0xD800);
    lexer.setText(text);
    EXPECT_EQ(lexer.tokenKind(), CStyleLexer::StringToken);
    EXPECT_EQ(lexer.tokenString(), QStringLiteral("\"a\uFFFD\""));
    lexer.advance();
    EXPECT_TRUE(lexer.tokenIs("x"));
}

} // namespace

namespace {

// Rules that the direct matcher leaves to the regular-expression engine take part in the same
// first-match order, and a rule that matches nothing never makes a token.
TEST(Lexer, EngineRulesAndEmptyMatches)
{
    Lexer lexer;
    lexer.addRule(QStringLiteral("\\s+"), 2, 10);
    lexer.addRule(QStringLiteral("q*"), 5, 10);
    lexer.addRule(QStringLiteral("(ab)+"), 3, 10);
    lexer.addRule(QStringLiteral("[a-z]+"), 8, 10);
    lexer.addRule(QStringLiteral("\u00e4|\u00f6"), 4, 10);
    EXPECT_EQ(tokens(lexer, QStringLiteral("ababc abx qq \u00f6")),
              QStringLiteral("3:abab 8:c 3:ab 8:x 5:qq 4:\u00f6"));
}

} // namespace
