// The direct matcher must give exactly the regular-expression engine's match wherever it accepts
// a pattern; it is compared with the engine on random texts over the token rules' characters.
#include "core/Lexer.h"
#include "core/LexerPattern.h"

#include <gtest/gtest.h>

#include <random>

namespace {

int engineMatch(const QRegularExpression &pattern, const QString &text, int position)
{
    const QRegularExpressionMatch match = pattern.match(
        text, position, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    return match.hasMatch() ? int(match.capturedLength(0)) : -1;
}

void expectSameAsEngine(const QString &patternText)
{
    const QRegularExpression engine(patternText);
    ASSERT_TRUE(engine.isValid()) << patternText.toStdString();
    const std::optional<LexerPattern> direct = LexerPattern::compile(patternText);
    ASSERT_TRUE(direct.has_value()) << patternText.toStdString();

    // Characters that the rules treat specially, plus a non-ASCII letter and a surrogate pair.
    const QString alphabet = QStringLiteral("0129xbAFfULul.\"a_$@ \t\n+-<>=|&^*/%!~[](){};:,?#\u00e4");
    std::mt19937 random(12345);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = int(random() % 9);
        for (int i = 0; i < length; ++i) {
            if (random() % 40 == 0)
                text += QString::fromUcs4(U"\U0001F600");
            else
                text += alphabet.at(qsizetype(random() % alphabet.size()));
        }
        const int position = text.isEmpty() ? 0 : int(random() % 2);
        if (position > text.size() || (position == 1 && text.at(0).isHighSurrogate()))
            continue;
        const int expected = engineMatch(engine, text, position);
        if (expected == 0)
            continue; // empty matches are never tokens
        if (direct->matchAt(text, position) != expected || (expected > 0 && position < text.size() &&
                                                            !direct->canStartWith(text.at(position)))) {
            ADD_FAILURE() << "pattern " << patternText.toStdString() << " on \""
                          << text.toStdString() << "\" at " << position << ": engine " << expected
                          << ", direct " << direct->matchAt(text, position);
            return;
        }
    }
}

TEST(LexerPattern, EveryExpressionRuleMatchesAsTheEngineDoes)
{
    CStyleLexer lexer;
    for (const LexerRule &rule : lexer.rules()) {
        if (rule.pattern.isValid())
            expectSameAsEngine(rule.pattern.pattern());
    }
}

TEST(LexerPattern, OtherSimplePatternsMatchAsTheEngineDoes)
{
    for (const char *pattern : {"[^\\-a-cx]+x", "\\w+\\.?", "a?b*c+", "x[a\\]]*", "[-+]?\\d+", "[a-]"})
        expectSameAsEngine(QString::fromLatin1(pattern));
}

TEST(LexerPattern, LeavesOtherPatternsToTheEngine)
{
    for (const char *pattern : {"", "?", "a*a", "\\d+\\d", "a?ab", "(ab)", "a|b", "x{2}", "a*?",
                                "a++", ".", "^a", "[^a]+b", "[]a]", "[[:alpha:]]", "\\bx", "[b-a]", "\\"})
        EXPECT_FALSE(LexerPattern::compile(QString::fromLatin1(pattern)).has_value()) << pattern;
}

} // namespace
