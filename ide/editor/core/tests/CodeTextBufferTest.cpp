// The line buffer: the edge cases of insertion, removal and range text, lenient indices, the
// assertion form of reversed ranges, and how much an edit makes the scanner redo.
#include "ide/editor/core/CodeTextBuffer.h"

#include "ide/language/colouring/CodeEditParser.h"
#include "ide/language/colouring/ScannerRegistry.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

CodeTextBuffer &fill(CodeTextBuffer &b, const QStringList &lines)
{
    b.clear();
    for (const QString &l : lines)
        b.appendLine(l);
    return b;
}

QStringList linesOf(const CodeTextBuffer &b)
{
    QStringList out;
    for (int i = 0; i < b.lineCount(); ++i)
        out << b.lineText(i);
    return out;
}

// Collects the toolkit's warnings while alive.
class WarningCatcher {
public:
    WarningCatcher() { previous_ = qInstallMessageHandler(&WarningCatcher::handler); }
    ~WarningCatcher() { qInstallMessageHandler(previous_); }
    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &text) { messages() << text; }
    QtMessageHandler previous_;
};

TEST(CodeTextBuffer, EmptyBufferReadsLeniently)
{
    CodeTextBuffer b;
    EXPECT_EQ(b.lineCount(), 0);
    EXPECT_EQ(b.line(0), nullptr);
    EXPECT_EQ(b.firstLine(), nullptr);
    EXPECT_EQ(b.lineText(0), QString());
    EXPECT_EQ(b.lineAttributes(0), nullptr);
    b.setLineText(0, "first");
    ASSERT_EQ(b.lineCount(), 1);
    EXPECT_EQ(b.lineText(0), "first");
    b.setLineText(5, "ignored");
    EXPECT_EQ(b.lineCount(), 1);
    EXPECT_EQ(b.lineText(-1), QString());
}

struct InsertCase {
    const char *name;
    QStringList before;
    CodeBufferPosition at;
    QString text;
    QStringList after;
    CodeBufferPosition result;
};

class CodeTextBufferInsert : public testing::TestWithParam<InsertCase> {};

TEST_P(CodeTextBufferInsert, GivesLinesAndEnd)
{
    const InsertCase &c = GetParam();
    CodeTextBuffer b;
    fill(b, c.before);
    EXPECT_EQ(b.insertText(c.at, c.text), c.result);
    EXPECT_EQ(linesOf(b), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CodeTextBufferInsert,
    testing::Values(
        InsertCase{"CrLfAndLf", {""}, {0, 0}, QStringLiteral("a\r\nb\n"), {"a", "b", ""}, {2, 0}},
        InsertCase{"LoneCrStays", {""}, {0, 0}, QStringLiteral("x\ry"), {QStringLiteral("x\ry")}, {0, 3}},
        InsertCase{"PastLineEnd", {"abc"}, {0, 10}, "de", {"abcde"}, {0, 12}},
        InsertCase{"MiddleSplit", {"abcdef"}, {0, 2}, "1\n2\n3", {"ab1", "2", "3cdef"}, {2, 1}},
        InsertCase{"OnePastLast", {"a"}, {1, 0}, "x\ny", {"a", "x", "y"}, {2, 1}},
        InsertCase{"PlainInLine", {"ad"}, {0, 1}, "bc", {"abcd"}, {0, 3}}),
    [](const testing::TestParamInfo<InsertCase> &info) { return info.param.name; });

TEST(CodeTextBuffer, RemoveAcrossLinesKeepsFirstLineFlags)
{
    CodeTextBuffer b;
    fill(b, {"l0", "one", "two", "three", "four"});
    for (int i = 0; i < 5; ++i)
        b.lineAt(i)->setBookmark(i + 1);
    b.removeText({1, 2}, {3, 1});
    EXPECT_EQ(linesOf(b), (QStringList{"l0", "onhree", "four"}));
    EXPECT_EQ(b.lineAt(1)->bookmarkColour(), 2);
    EXPECT_EQ(b.lineAt(2)->bookmarkColour(), 5);
    EXPECT_EQ(b.lineAt(1)->scanState, -1);
}

TEST(CodeTextBuffer, RemovePastLastLineStopsAtTheEnd)
{
    CodeTextBuffer b;
    fill(b, {"abc", "def", "ghi"});
    b.removeText({1, 1}, {7, 0});
    EXPECT_EQ(linesOf(b), (QStringList{"abc", "d"}));
}

TEST(CodeTextBuffer, RangeTextJoinsWithLfOnly)
{
    CodeTextBuffer b;
    fill(b, {"abc", "def", "ghi"});
    EXPECT_EQ(b.text({0, 1}, {2, 2}), QStringLiteral("bc\ndef\ngh"));
    EXPECT_EQ(b.text({1, 1}, {1, 1}), QString());
    EXPECT_EQ(b.text({1, 1}, {1, 99}), QStringLiteral("ef"));
    EXPECT_EQ(b.text({0, 0}, {9, 0}), QStringLiteral("abc\ndef\nghi"));
    EXPECT_EQ(b.text({5, 0}, {6, 0}), QString());
}

TEST(CodeTextBuffer, ReversedRangeWarnsAndNothingIsLost)
{
    CodeTextBuffer b;
    fill(b, {"abc", "def", "ghi"});
    WarningCatcher::messages().clear();
    {
        WarningCatcher catcher;
        b.text({2, 2}, {0, 1});
        b.removeText({1, 2}, {1, 0});
    }
    ASSERT_EQ(WarningCatcher::messages().size(), 2);
    EXPECT_TRUE(WarningCatcher::messages()[0].startsWith("ASSERT: \"begin <= end\" in CodeTextBuffer.cpp ("))
        << WarningCatcher::messages()[0].toStdString();
    EXPECT_EQ(linesOf(b), (QStringList{"abc", "def", "ghi"}));
    WarningCatcher::messages().clear();
    {
        WarningCatcher catcher;
        EXPECT_EQ(b.orderedText({2, 2}, {0, 1}), QStringLiteral("bc\ndef\ngh"));
    }
    EXPECT_TRUE(WarningCatcher::messages().isEmpty());
}

TEST(CodeTextBuffer, LineCursorWalksAndResets)
{
    CodeTextBuffer b;
    fill(b, {"a", "b", "c"});
    EXPECT_EQ(b.firstLine()->text, "a");
    EXPECT_EQ(b.nextLine()->text, "b");
    EXPECT_EQ(b.nextLine()->text, "c");
    EXPECT_EQ(b.nextLine(), nullptr);
    EXPECT_EQ(b.nextLine(), nullptr);
    EXPECT_EQ(b.line(1)->text, "b");
    EXPECT_EQ(b.nextLine()->text, "c");
    EXPECT_EQ(b.line(7), nullptr);
    EXPECT_EQ(b.nextLine()->text, "b");
}

class ScanCounting : public testing::Test {
protected:
    void SetUp() override
    {
        parser = createParser("c");
        ASSERT_NE(parser, nullptr);
        for (int i = 0; i < 1000; ++i)
            buffer.appendLine(QStringLiteral("int x%1 = %1;").arg(i));
        buffer.setParser(parser.get());
        buffer.invalidateScanStates();
        buffer.updateScanStates();
        EXPECT_EQ(buffer.scanCount(), 1000);
        buffer.resetScanCount();
    }

    std::unique_ptr<CodeEditParser> parser;
    CodeTextBuffer buffer;
};

TEST_F(ScanCounting, OpeningAndClosingACommentRescansEveryLaterLineOnce)
{
    buffer.insertText({0, 0}, "/* ");
    buffer.updateScanStates();
    EXPECT_EQ(buffer.scanCount(), 1000);
    for (int i = 1; i < 1000; ++i)
        ASSERT_NE(buffer.lineAt(i)->scanState, 0) << i;
    buffer.resetScanCount();
    buffer.insertText({0, int(buffer.lineText(0).size())}, " */");
    buffer.updateScanStates();
    EXPECT_EQ(buffer.scanCount(), 1000);
    EXPECT_EQ(buffer.lineAt(999)->scanState, 0);
}

TEST_F(ScanCounting, AnEditThatKeepsTheEndStateRescansOneLine)
{
    buffer.insertText({0, 4}, "y");
    buffer.updateScanStates();
    EXPECT_EQ(buffer.scanCount(), 1);
    buffer.resetScanCount();
    // Further down the line above is scanned once more to learn the start state.
    buffer.insertText({500, 4}, "y");
    buffer.updateScanStates();
    EXPECT_EQ(buffer.scanCount(), 2);
    buffer.resetScanCount();
    buffer.updateScanStates();
    EXPECT_EQ(buffer.scanCount(), 0);
}

TEST_F(ScanCounting, InsertedAndRemovedLinesKeepStatesRight)
{
    buffer.insertText({10, 0}, "/*\n\n*/");
    buffer.removeText({600, 0}, {602, 0});
    buffer.insertText({900, 0}, "/*");
    buffer.updateScanStates();
    // A fresh full scan gives the same states as the incremental one.
    std::vector<int> incremental;
    for (int i = 0; i < buffer.lineCount(); ++i)
        incremental.push_back(buffer.lineAt(i)->scanState);
    buffer.invalidateScanStates();
    buffer.updateScanStates();
    for (int i = 0; i < buffer.lineCount(); ++i)
        ASSERT_EQ(buffer.lineAt(i)->scanState, incremental[std::size_t(i)]) << i;
    EXPECT_NE(buffer.lineAt(11)->scanState, 0);
    EXPECT_EQ(buffer.lineAt(13)->scanState, 0);
}

TEST_F(ScanCounting, LineAttributesCarryStyleMarkers)
{
    buffer.setLineText(0, "int a; // note");
    const char16_t *out = buffer.lineAttributes(0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(stripScannerMarkers(out), "int a; // note");
    bool sawComment = false;
    for (const ColouredCharacter &c : decodeScannerOutput(out))
        sawComment |= c.character == u'n' && c.colourClass == 2;
    EXPECT_TRUE(sawComment);
    buffer.setParser(nullptr);
    EXPECT_EQ(QString::fromUtf16(buffer.lineAttributes(0)), "int a; // note");
}

}  // namespace
