// The find engine over the buffer: wrapping and its end, upward searches, replace all inside a
// range (checked against Python's re.sub as an independent oracle), matching lines and the
// incremental count.
#include "core/FindParameters.h"
#include "core/SearchPattern.h"
#include "ide/editor/core/CodeEditCore.h"
#include "ide/editor/core/CodeEditSearch.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

namespace {

class Document : public CodeEditCore {
public:
    explicit Document(const QString &text)
    {
        for (const QString &line : text.split(QLatin1Char('\n')))
            buffer_.appendLine(line);
    }
    QString text() const { return buffer_.allText(); }
};

TEST(CodeEditSearchTest, ForwardAndUpwardWithWrapping)
{
    Document doc("ab\nxx ab\nab");
    SearchRegExp expression = buildSearchRegExp("ab", false, true);
    const struct {
        CodeBufferPosition start;
        quint32 flags;
        bool found;
        CodeBufferPosition begin;
        bool wrapped;
    } cases[] = {
        {{0, 1}, 0, true, {1, 3}, false},
        {{1, 4}, 0, true, {2, 0}, false},
        {{2, 1}, 0, false, {}, false},
        {{2, 1}, FindParameters::WrapAround, true, {0, 0}, true},
        {{1, 2}, FindParameters::Backwards, true, {0, 0}, false},
        {{0, -1}, FindParameters::Backwards, false, {}, false},
        {{0, -1}, FindParameters::Backwards | FindParameters::WrapAround, true, {2, 0}, true},
        {{9, 0}, FindParameters::WrapAround, true, {0, 0}, true},
    };
    for (const auto &c : cases) {
        const CodeSearchResult r = searchBuffer(doc.buffer(), c.start, expression, c.flags);
        EXPECT_EQ(r.found, c.found) << c.start.line << ":" << c.start.column;
        if (c.found) {
            EXPECT_EQ(r.begin, c.begin) << c.start.line << ":" << c.start.column;
        }
        EXPECT_EQ(r.wrapped, c.wrapped) << c.start.line << ":" << c.start.column;
    }
}

TEST(CodeEditSearchTest, AWrappedSearchStopsAfterOneRound)
{
    Document doc("one\ntwo\nthree");
    for (const auto start : {CodeBufferPosition{1, 1}, CodeBufferPosition{3, 0}}) {
        for (quint32 up : {0u, quint32(FindParameters::Backwards)}) {
            SearchRegExp expression = buildSearchRegExp("zzz", false, false);
            const CodeSearchResult r = searchBuffer(doc.buffer(), start, expression, FindParameters::WrapAround | up);
            EXPECT_FALSE(r.found);
            EXPECT_TRUE(r.exhausted);
        }
    }
}

TEST(CodeEditSearchTest, ReplaceAllStaysInsideTheRange)
{
    Document doc("foo foo foo\nfoo foo\nfoo");
    SearchRegExp expression = buildSearchRegExp("foo", false, true);
    EXPECT_EQ(replaceAllInRange(doc, {0, 4}, {1, 5}, expression, "X", false, false), 3);
    EXPECT_EQ(doc.text(), QStringLiteral("foo X X\nX foo\nfoo"));
    // A replacement holding a line break goes on after the break.
    Document broken("a;b;c");
    SearchRegExp semicolon = buildSearchRegExp(";", false, true);
    EXPECT_EQ(replaceAllInRange(broken, {0, 0}, broken.buffer().endPosition(), semicolon, ";\n", false, false), 2);
    EXPECT_EQ(broken.text(), QStringLiteral("a;\nb;\nc"));
}

TEST(CodeEditSearchTest, MatchingLinesAndCounts)
{
    Document doc("Foo foo\nbar\nfoo x\nxfoo");
    SearchRegExp expression = buildSearchRegExp("foo", false, true);
    EXPECT_EQ(matchingLines(doc.buffer(), {0, 0}, doc.buffer().endPosition(), expression, false),
              (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(matchingLines(doc.buffer(), {0, 0}, doc.buffer().endPosition(), expression, true),
              (std::vector<int>{0, 2}));
    EXPECT_EQ(matchingLines(doc.buffer(), {0, 0}, {2, 2}, expression, false), (std::vector<int>{0}));
    int before = -1;
    EXPECT_EQ(countOccurrences(doc.buffer(), "FOO", {2, 0}, &before), 4);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(countOccurrences(doc.buffer(), QString(), {0, 0}, &before), 0);
}

// Our quantifiers are minimal; Python's lazy forms say the same, so re.sub is an oracle.
TEST(CodeEditSearchTest, ReplaceAllAgreesWithPythonRe)
{
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        GTEST_SKIP() << "no python3";
    const struct {
        const char *ours, *python, *replacement, *pythonReplacement, *text;
    } cases[] = {
        {"(ab)c", "(ab)c", "x\\1", "x\\1", "abc abcabc"},
        {"[0-9]+", "[0-9]+?", "<\\0>", "<\\g<0>>", "r12 = 345;"},
        {"(\\w+)\\s*=\\s*(\\w+);", "(\\w+?)\\s*?=\\s*?(\\w+?);", "\\2 = \\1;", "\\2 = \\1;", "a = b; cd=ef; x =y;"},
        {"a.*b", "a.*?b", "[\\0]", "[\\g<0>]", "axxbyyb ab"},
        {"colou?r", "colou??r", "hue", "hue", "color colour colouur"},
    };
    // One interpreter for every case: arguments in threes, answers separated by NULs.
    QStringList arguments{"-c", "import re,sys\n"
                                "a = sys.argv[1:]\n"
                                "sys.stdout.write('\\0'.join(re.sub(a[i], a[i + 1], a[i + 2]) for i in range(0, len(a), 3)))"};
    for (const auto &c : cases)
        arguments << c.python << c.pythonReplacement << c.text;
    QProcess process;
    process.start(python, arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    const QStringList expected = QString::fromUtf8(process.readAllStandardOutput()).split(QChar(0));
    ASSERT_EQ(expected.size(), qsizetype(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        Document doc(QString::fromUtf8(c.text));
        SearchRegExp expression = buildSearchRegExp(c.ours, true, true);
        replaceAllInRange(doc, {0, 0}, doc.buffer().endPosition(), expression, c.replacement, true, false);
        EXPECT_EQ(doc.text(), expected[qsizetype(i)]) << c.ours;
    }
}

} // namespace
