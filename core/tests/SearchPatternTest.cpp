// Search patterns: literal escaping, whole words, minimal matching, both directions and
// back references, compared with what Python's re gives for the forward cases.
#include "core/SearchPattern.h"

#include "core/FindParameters.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(SearchPattern, EscapeRegExpEscapesExactlyTheSpecialCharacters)
{
    EXPECT_EQ(escapeRegExp(QStringLiteral("\\{}[]():?^$.+*,|")),
              QStringLiteral("\\\\\\{\\}\\[\\]\\(\\)\\:\\?\\^\\$\\.\\+\\*\\,\\|"));
    EXPECT_EQ(escapeRegExp(QStringLiteral("a-b/c#d e")), QStringLiteral("a-b/c#d e"));
    SearchRegExp literal = buildSearchRegExp(QStringLiteral("f(x) + a[1]"), false, true);
    QString matched;
    EXPECT_EQ(findPatternMatch(literal, QStringLiteral("y = f(x) + a[1];"), 0, true, false, matched), 4);
    EXPECT_EQ(matched, "f(x) + a[1]");
}

struct FindCase {
    const char *name;
    const char *pattern;
    quint32 flags;
    const char *text;
    int start;
    int expected;
    const char *matched;
};

class FindSearchMatch : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindSearchMatch, FindsTheExpectedMatch)
{
    const FindCase &c = GetParam();
    FindParameters options;
    options.flags = c.flags;
    SearchRegExp rx = makeSearchRegExp(QString::fromUtf8(c.pattern), options);
    QString matched = QStringLiteral("untouched");
    EXPECT_EQ(findSearchMatch(rx, QString::fromUtf8(c.text), c.start, options, matched), c.expected);
    EXPECT_EQ(matched, c.expected < 0 ? QStringLiteral("untouched") : QString::fromUtf8(c.matched));
}

using F = FindParameters;
const FindCase findCases[] = {
    {"WholeWordSkipsInsideWord", "cat", F::WholeWord, "concat cat", 0, 7, "cat"},
    {"PlainFindsInsideWord", "cat", 0, "concat cat", 0, 3, "cat"},
    {"WholeWordBackwards", "cat", F::WholeWord | F::Backwards, "cat concat", 9, 0, "cat"},
    {"WholeWordAtEnd", "cat", F::WholeWord, "cat_x cat", 0, 6, "cat"},
    {"NonAsciiNeighbourIsNoWordChar", "cat", F::WholeWord, "\u00e9cat", 0, 1, "cat"},
    {"CaseInsensitiveByDefault", "CAT", 0, "a cat", 0, 2, "cat"},
    {"MatchCase", "CAT", F::MatchCase, "a cat CAT", 0, 6, "CAT"},
    {"EmptyMatchesAreStepped", "x*", F::Regexp, "abc", 0, -1, ""},
    {"EmptyAlternativeSkipped", "b|", F::Regexp, "aab", 0, 2, "b"},
    {"MinimalMatching", "a.*b", F::Regexp, "aXbYb", 0, 0, "aXb"},
    {"MinimalPlus", "<.+>", F::Regexp, "<a><b>", 0, 0, "<a>"},
    {"BackwardsFromZeroWithoutMatch", "b", F::Backwards, "abc", 0, -1, ""},
    {"BackwardsFindsNearestStart", "aa", F::Backwards | F::Regexp, "aaa", 2, 1, "aa"},
    {"BackwardsMatchMayExtendPastStart", "bcd", F::Backwards, "abcde", 1, 1, "bcd"},
    {"StartMinusOne", "a", 0, "a", -1, -1, ""},
    {"StartPastEnd", "a", 0, "a", 5, -1, ""},
    {"InvalidExpression", "(", F::Regexp, "(", 0, -1, ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, FindSearchMatch, ::testing::ValuesIn(findCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SearchPattern, ExpandBackReferencesInOnePass)
{
    SearchRegExp rx = buildSearchRegExp(QStringLiteral("(\\w+)=(\\S+)$"), true, true);
    QString matched;
    ASSERT_EQ(findPatternMatch(rx, QStringLiteral("key=\\2x"), 0, true, false, matched), 0);
    struct Case {
        const char *replacement;
        const char *expanded;
    };
    const Case cases[] = {
        {"\\2: \\1", "\\2x: key"},         // text inserted from capture 2 is not expanded again
        {"\\10", "key0"},                  // capture 1, then the digit 0
        {"\\x\\n\\", "\\x\\n\\"},          // anything but a digit stays as written
        {"[\\0]", "[key=\\2x]"},
        {"\\9", ""},                       // a group that does not exist is empty
        {"\\\\1", "\\key"},
    };
    for (const Case &c : cases) {
        QString replacement = QString::fromUtf8(c.replacement);
        expandBackReferences(rx, replacement);
        EXPECT_EQ(replacement, QString::fromUtf8(c.expanded)) << c.replacement;
    }
}

TEST(SearchPattern, IdentifierCharacters)
{
    for (char c : std::string("AZaz09_"))
        EXPECT_TRUE(isIdentifierChar(c)) << c;
    for (char c : std::string(" -.$@[`{\x7f\x80\xff"))
        EXPECT_FALSE(isIdentifierChar(c)) << int(c);
}

TEST(SearchPattern, ForwardAndBackwardSearchOverLargeText)
{
    QString text(1 << 20, QChar('a'));
    text += QStringLiteral(" needle ");
    text += QString(1 << 20, QChar('b'));
    SearchRegExp rx = buildSearchRegExp(QStringLiteral("needle"), false, true);
    QString matched;
    EXPECT_EQ(findPatternMatch(rx, text, 0, true, true, matched), (1 << 20) + 1);
    EXPECT_EQ(findPatternMatch(rx, text, int(text.size()), false, true, matched), (1 << 20) + 1);
}

} // namespace

// The windowed search must give exactly what a search over the whole text gives; a tiny
// window makes every text here span many windows.
extern int searchPatternWindow;

namespace {

TEST(SearchPattern, WindowedSearchAgreesWithWholeTextSearch)
{
    const int savedWindow = searchPatternWindow;
    searchPatternWindow = 4;
    const char *patterns[] = {"a", "ab", "a+", "a*", "b|", "a.*b", "\\bab\\b", "a$", "^a", "(?=ab)a",
                              "(?<=b)a", "a\\s+b", "[ab]{2,}", "c*?", "ab*c", "(a|b)\\1", "\\w+ \\w+"};
    std::srand(12345);
    for (int round = 0; round < 40; ++round) {
        QString text;
        const char alphabet[] = "aab c_\n";
        int length = 10 + std::rand() % 50;
        for (int i = 0; i < length; ++i)
            text += QChar(alphabet[std::rand() % 7]);
        for (const char *pattern : patterns) {
            SearchRegExp rx(QString::fromLatin1(pattern), true);
            const QRegularExpression &whole = rx.expression();
            for (int from = 0; from <= text.size(); ++from) {
                QRegularExpressionMatch forward = whole.match(text, from);
                int expectedForward = forward.hasMatch() ? int(forward.capturedStart(0)) : -1;
                int expectedBackward = -1;
                QString backwardText;
                for (int p = from; p >= 0 && expectedBackward < 0; --p) {
                    QRegularExpressionMatch m = whole.match(text, p, QRegularExpression::NormalMatch,
                                                            QRegularExpression::AnchorAtOffsetMatchOption);
                    if (m.hasMatch())
                        expectedBackward = p, backwardText = m.captured(0);
                }
                EXPECT_EQ(rx.indexIn(text, from), expectedForward) << pattern << " in " << text.toStdString() << " from " << from;
                if (expectedForward >= 0) {
                    EXPECT_EQ(rx.cap(0), forward.captured(0)) << pattern;
                }
                EXPECT_EQ(rx.lastIndexIn(text, from), expectedBackward) << pattern << " in " << text.toStdString() << " from " << from;
                if (expectedBackward >= 0) {
                    EXPECT_EQ(rx.cap(0), backwardText) << pattern;
                }
            }
        }
    }
    searchPatternWindow = savedWindow;
}

} // namespace
