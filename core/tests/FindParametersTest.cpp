// The search record: its summary text, and the expression it becomes, compared with what
// Python's re finds for the same search written with non-greedy quantifiers.
#include "core/FindParameters.h"

#include "core/SearchPattern.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

using F = FindParameters;

TEST(FindParameters, DescribeListsTheOptionsInTheirOrder)
{
    const struct {
        quint32 flags;
        const char *text;
    } cases[] = {
        {0, ""},
        {F::Backwards | F::ReportStatus | F::WrapAround | F::FromPosition, ""},
        {F::MatchCase | F::Regexp, "match case, regexp"},
        {F::Regexp | F::WholeWord | F::MatchCase | F::Dependencies, "match case, whole word, regexp, dependencies"},
        {F::Dependencies, "dependencies"},
    };
    for (const auto &c : cases) {
        F p;
        p.flags = c.flags;
        EXPECT_EQ(p.describe(), QString::fromLatin1(c.text)) << c.flags;
    }
}

TEST(FindParameters, DefaultRecordIsEmpty)
{
    const F p;
    EXPECT_EQ(p.flags, 0u);
    EXPECT_EQ(p.context, 0);
    EXPECT_TRUE(p.findText.isNull() && p.replaceText.isNull() && p.fileTypes.isNull() && p.folder.isNull());
}

struct RegExpCase {
    const char *findText;
    quint32 flags;
    const char *subject;
    const char *python; // the same search for Python's re
};

// Each case: the first match of the record's expression in the subject, as start and length.
const RegExpCase regExpCases[] = {
    {"a.b", 0, "axb a.b", "a\\.b"},
    {"a.b", F::Regexp, "axb a.b", "a.b"},
    {"a+", F::Regexp, "aaa", "a+?"},
    {"<.*>", F::Regexp, "<a><b>", "<.*?>"},
    {"x{2,}", F::Regexp, "xxxxx", "x{2,}?"},
    {"f(x)", 0, "g f(x)", "f\\(x\\)"},
    {"a-b/c", 0, "a-b/c", "a-b/c"},
    {"ABC", 0, "xabc", "(?i)ABC"},
    {"ABC", F::MatchCase, "xabc ABC", "ABC"},
    {"(", F::Regexp, "(", "(?!)"}, // an invalid expression matches nothing
};

QStringList pythonMatches()
{
    QStringList args{QStringLiteral("-c"), QStringLiteral("import re, sys\n"
                                                          "for p, s in zip(sys.argv[1::2], sys.argv[2::2]):\n"
                                                          "    m = re.search(p, s)\n"
                                                          "    print('%d %d' % (m.start(), m.end() - m.start()) if m else '-1 0')\n")};
    for (const RegExpCase &c : regExpCases)
        args << QString::fromUtf8(c.python) << QString::fromUtf8(c.subject);
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), args);
    if (!python.waitForStarted() || !python.waitForFinished(30000))
        return {};
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(FindParameters, ToRegExpAgreesWithPython)
{
    const QStringList expected = pythonMatches();
    if (expected.isEmpty())
        GTEST_SKIP() << "python3 is not available";
    ASSERT_EQ(expected.size(), int(std::size(regExpCases)));
    for (int i = 0; i < expected.size(); ++i) {
        const RegExpCase &c = regExpCases[i];
        F p;
        p.findText = QString::fromUtf8(c.findText);
        p.flags = c.flags;
        SearchRegExp rx = p.toRegExp();
        const int at = rx.indexIn(QString::fromUtf8(c.subject), 0);
        const QString got = QStringLiteral("%1 %2").arg(at).arg(at < 0 ? 0 : rx.cap(0).size());
        EXPECT_EQ(got, expected[i]) << c.findText << " in " << c.subject;
    }
}

TEST(FindParameters, WholeWordIsTheSearchersRule)
{
    F p;
    p.findText = QStringLiteral("count");
    p.flags = F::WholeWord | F::MatchCase;
    EXPECT_FALSE(p.toRegExp().expression().pattern().contains(QLatin1String("\\b")));
    for (const auto &[text, found] : {std::pair<const char *, bool>{"count = 1", true},
                                      {"f(count)", true},
                                      {"counter", false},
                                      {"my_count", false}}) {
        SearchRegExp rx = p.toRegExp();
        QString matched;
        EXPECT_EQ(findSearchMatch(rx, QString::fromLatin1(text), 0, p, matched) >= 0, found) << text;
    }
}

} // namespace
