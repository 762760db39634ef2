// Caret, scrolling and selection commands on a plain core: one table row per command and
// case (text, caret and selection before, the command, caret and selection after), then the
// window arithmetic of the page and scroll commands and the keystroke-macro identifiers.
#include "ide/editor/core/CodeEditCommandId.h"
#include "ide/editor/core/CodeEditCore.h"
#include "ide/editor/core/KeystrokeMacro.h"
#include "ide/language/colouring/CodeEditParser.h"
#include "ide/language/colouring/ScannerRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

void PrintTo(const CodeBufferPosition &p, std::ostream *os) { *os << '(' << p.line << ", " << p.column << ')'; }

namespace {

using P = CodeBufferPosition;

class CaretCore : public CodeEditCore {
public:
    explicit CaretCore(const QString &text)
    {
        for (const QString &line : text.split(QLatin1Char('\n')))
            buffer().appendLine(line);
        setPlainView(0, 5, 4);
    }
    int top() const { return viewTopLine(); }
    int beeps = 0;
    QString highlight;

protected:
    void beep() override { ++beeps; }
    void setSearchHighlight(const QString &text) override { highlight = text; }
};

struct CaretCase {
    const char *name;
    const char *text;
    P caret;
    std::function<void(CodeEditCore &)> command;
    P expected;
    // Selection before (anchor, end) and after; null anchors mean none.
    P selAnchor = {};
    P selEnd = {};
    P wantAnchor = {};
    P wantEnd = {};
    bool virtualSpace = false;
};

void PrintTo(const CaretCase &c, std::ostream *os) { *os << c.name; }

class CaretCommands : public testing::TestWithParam<CaretCase> {};

TEST_P(CaretCommands, MoveAndSelect)
{
    const CaretCase &c = GetParam();
    CaretCore core(QString::fromUtf8(c.text));
    core.setVirtualSpace(c.virtualSpace);
    core.moveCaret(c.caret);
    if (!c.selAnchor.isNull())
        core.setSelection(c.selAnchor, c.selEnd);
    std::unique_ptr<CodeEditParser> parser = createParser(QStringLiteral("c"));
    core.buffer().setParser(parser.get());
    c.command(core);
    EXPECT_EQ(core.caret(), c.expected);
    EXPECT_EQ(core.selection().anchor, c.wantAnchor);
    EXPECT_EQ(core.selection().end, c.wantEnd);
    core.buffer().setParser(nullptr);
}

#define CMD(f) [](CodeEditCore &e) { e.f; }

const CaretCase kCases[] = {
    {"charLeftWrapsToPreviousLineEnd", "abc\ndef", {1, 0}, CMD(charLeft()), {0, 3}},
    {"charLeftAtDocumentStart", "abc", {0, 0}, CMD(charLeft()), {0, 0}},
    {"charLeftCollapsesToSelectionStart", "abcdef", {0, 4}, CMD(charLeft()), {0, 1}, {0, 4}, {0, 1}},
    {"charLeftRepeatCount", "abcdef", {0, 5}, [](CodeEditCore &e) { e.setRepeatCount(3); e.charLeft(); }, {0, 2}},
    {"charLeftExtend", "abc", {0, 2}, CMD(charLeftExtend()), {0, 1}, {}, {}, {0, 2}, {0, 1}},
    {"charLeftExtendWraps", "ab\ncd", {1, 0}, CMD(charLeftExtend()), {0, 2}, {}, {}, {1, 0}, {0, 2}},
    {"charLeftNoWrapStopsAtColumn0", "abc\ndef", {1, 0}, CMD(charLeftNoWrap()), {1, 0}},
    {"charRightWrapsToNextLine", "abc\ndef", {0, 3}, CMD(charRight()), {1, 0}},
    {"charRightAtDocumentEnd", "abc\ndef", {1, 3}, CMD(charRight()), {1, 3}},
    {"charRightIntoVirtualSpace", "abc\ndef", {1, 3}, CMD(charRight()), {1, 4}, {}, {}, {}, {}, true},
    {"charRightCollapsesToSelectionEnd", "abcdef", {0, 1}, CMD(charRight()), {0, 4}, {0, 4}, {0, 1}},
    {"charRightRepeatCount", "abcdef", {0, 0}, [](CodeEditCore &e) { e.setRepeatCount(4); e.charRight(); }, {0, 4}},
    {"charRightExtendWraps", "ab\ncd", {0, 2}, CMD(charRightExtend()), {1, 0}, {}, {}, {0, 2}, {1, 0}},
    {"charRightNoWrap", "abc\ndef", {0, 3}, CMD(charRightNoWrap()), {0, 3}},
    {"wordRightStopsAtPlus", "a + b", {0, 0}, CMD(wordRight()), {0, 2}},
    {"wordRightThenAtB", "a + b", {0, 2}, CMD(wordRight()), {0, 4}},
    {"wordRightWrapsPastIndent", "foo\n  bar", {0, 3}, CMD(wordRight()), {1, 2}},
    {"wordRightAtDocumentEnd", "foo", {0, 3}, CMD(wordRight()), {0, 3}},
    {"wordRightEndIsWordRight", "a + b", {0, 0}, CMD(wordRightEnd()), {0, 2}},
    {"wordRightExtend", "ab cd", {0, 0}, CMD(wordRightExtend()), {0, 3}, {}, {}, {0, 0}, {0, 3}},
    {"wordRightEndExtend", "ab cd", {0, 0}, CMD(wordRightEndExtend()), {0, 3}, {}, {}, {0, 0}, {0, 3}},
    {"wordLeftAfterBar", "foo(bar)", {0, 8}, CMD(wordLeft()), {0, 7}},
    {"wordLeftStartOfBar", "foo(bar)", {0, 7}, CMD(wordLeft()), {0, 4}},
    {"wordLeftAfterFoo", "foo(bar)", {0, 4}, CMD(wordLeft()), {0, 3}},
    {"wordLeftToColumn0", "foo(bar)", {0, 3}, CMD(wordLeft()), {0, 0}},
    {"wordLeftFromColumn0UsesPreviousLine", "ab cd\nx", {1, 0}, CMD(wordLeft()), {0, 3}},
    {"wordLeftAtDocumentStart", "ab", {0, 0}, CMD(wordLeft()), {0, 0}},
    {"wordLeftExtend", "ab cd", {0, 5}, CMD(wordLeftExtend()), {0, 3}, {}, {}, {0, 5}, {0, 3}},
    {"wordLeftEndOnLastCharacterOfFoo", "foo bar", {0, 7}, CMD(wordLeftEnd()), {0, 2}},
    {"wordLeftEndOverPunctuation", "ab ;;", {0, 5}, CMD(wordLeftEnd()), {0, 1}},
    {"wordLeftEndExtend", "foo bar", {0, 7}, CMD(wordLeftEndExtend()), {0, 2}, {}, {}, {0, 7}, {0, 2}},
    {"lineDownKeepsWantedColumn", "0123456789AB\nabc\n0123456789AB", {0, 10},
     [](CodeEditCore &e) { e.moveCaretTo({0, 10}); e.lineDown(); e.lineDown(); }, {2, 10}},
    {"lineDownAcrossShortLine", "0123456789AB\nabc", {0, 10},
     [](CodeEditCore &e) { e.moveCaretTo({0, 10}); e.lineDown(); }, {1, 3}},
    {"lineDownOnLastLine", "abc\ndef", {1, 1}, CMD(lineDown()), {1, 1}},
    {"lineUpOnFirstLine", "abc\ndef", {0, 1}, CMD(lineUp()), {0, 1}},
    {"lineUpFromSelectionStart", "abcd\nabcd\nabcd", {2, 1}, CMD(lineUp()), {0, 2}, {1, 2}, {2, 1}},
    {"lineDownFromSelectionEnd", "abcd\nabcd\nabcd", {0, 3}, CMD(lineDown()), {2, 1}, {0, 3}, {1, 1}},
    {"lineUpThroughTab", "\tx\n12345678", {1, 5}, [](CodeEditCore &e) { e.moveCaretTo({1, 5}); e.lineUp(); }, {0, 2}},
    {"lineUpExtend", "abc\ndef", {1, 2}, CMD(lineUpExtend()), {0, 2}, {}, {}, {1, 2}, {0, 2}},
    {"lineDownExtend", "abc\ndef", {0, 2}, CMD(lineDownExtend()), {1, 2}, {}, {}, {0, 2}, {1, 2}},
    {"lineUpChunk", "0\n1\n2\n3\n4\n5\n6\n7", {7, 0}, CMD(lineUpChunk()), {2, 0}},
    {"lineDownChunk", "0\n1\n2\n3\n4\n5\n6\n7", {1, 0}, CMD(lineDownChunk()), {6, 0}},
    {"lineDownChunkStopsAtLastLine", "0\n1\n2", {1, 0}, CMD(lineDownChunk()), {2, 0}},
    {"lineDownIntoVirtualLines", "ab\ncd", {1, 1}, CMD(lineDown()), {2, 1}, {}, {}, {}, {}, true},
    {"documentStart", "abc\ndef", {1, 2}, CMD(documentStart()), {0, 0}},
    {"documentStartExtend", "abc\ndef", {1, 2}, CMD(documentStartExtend()), {0, 0}, {}, {}, {1, 2}, {0, 0}},
    {"documentEnd", "abc\ndefg", {0, 1}, CMD(documentEnd()), {1, 4}},
    {"documentEndExtend", "abc\ndefg", {0, 1}, CMD(documentEndExtend()), {1, 4}, {}, {}, {0, 1}, {1, 4}},
    {"lineStartDropsSelection", "  abc", {0, 4}, CMD(lineStart()), {0, 0}, {0, 2}, {0, 4}},
    {"lineStartFirstNonSpace", "   abc", {0, 0}, CMD(lineStartFirstNonSpace()), {0, 3}},
    {"lineStartFirstNonSpaceBlankLine", "    ", {0, 0}, CMD(lineStartFirstNonSpace()), {0, 4}},
    {"lineStartToggleToText", "   abc", {0, 5}, CMD(lineStartToggle()), {0, 3}},
    {"lineStartToggleToColumn0", "   abc", {0, 3}, CMD(lineStartToggle()), {0, 0}},
    {"lineStartToggleBlank", "   ", {0, 2}, CMD(lineStartToggle()), {0, 0}},
    {"lineStartToggleExtend", "  ab", {0, 4}, CMD(lineStartToggleExtend()), {0, 2}, {}, {}, {0, 4}, {0, 2}},
    {"lineEnd", "abc\ndef", {0, 1}, CMD(lineEnd()), {0, 3}},
    {"lineEndExtend", "abc", {0, 1}, CMD(lineEndExtend()), {0, 3}, {}, {}, {0, 1}, {0, 3}},
    {"lineNextEndOnText", "abc\n  def\n", {0, 1}, CMD(lineNextEnd()), {1, 5}},
    {"lineNextEndOnBlank", "abc\n   \nx", {0, 1}, CMD(lineNextEnd()), {1, 0}},
    {"textStart", "\t x", {0, 3}, CMD(textStart()), {0, 2}},
    {"textStartBlank", "  ", {0, 2}, CMD(textStart()), {0, 0}},
    {"limitCursor", "abc", {0, 9}, CMD(limitCursor()), {0, 3}, {}, {}, {}, {}, true},
    {"limitCursorInside", "abc", {0, 2}, CMD(limitCursor()), {0, 2}},
    {"selectAll", "abc\nde", {0, 1}, CMD(selectAll()), {1, 2}, {}, {}, {0, 0}, {1, 2}},
    {"selectLine", "abc\nde\nf", {1, 1}, CMD(selectLine()), {2, 0}, {}, {}, {1, 0}, {2, 0}},
    {"selectLineOnLastLine", "abc\nde", {1, 1}, CMD(selectLine()), {1, 2}, {}, {}, {1, 0}, {2, 0}},
    {"selectWordIdentifier", "foo_1 + bar", {0, 2}, CMD(selectWord()), {0, 5}, {}, {}, {0, 0}, {0, 5}},
    {"selectWordOperator", "foo_1 + bar", {0, 6}, CMD(selectWord()), {0, 7}, {}, {}, {0, 6}, {0, 7}},
    {"selectWordSkipsBlanks", "ab    cd", {0, 3}, CMD(selectWord()), {0, 8}, {}, {}, {0, 6}, {0, 8}},
    {"selectWordTrailingBlanks", "ab   ", {0, 4}, CMD(selectWord()), {0, 2}, {}, {}, {0, 0}, {0, 2}},
    {"selectWordBlankLine", "   ", {0, 1}, CMD(selectWord()), {0, 1}, {0, 0}, {0, 1}},
    {"selectBlockEnclosingBraces", "{\n a { b }\n c\n}", {2, 1}, CMD(selectBlock()), {3, 1}, {}, {}, {0, 0}, {3, 1}},
    {"selectBlockInner", "{\n a { b }\n}", {1, 6}, CMD(selectBlock()), {1, 8}, {}, {}, {1, 3}, {1, 8}},
    {"selectBlockOutsideKeepsSelection", "ab\n{ }", {0, 2}, CMD(selectBlock()), {0, 2}, {0, 0}, {0, 2}, {0, 0}, {0, 2}},
    {"swapAnchors", "abcdef", {0, 4}, CMD(swapAnchors()), {0, 1}, {0, 1}, {0, 4}, {0, 4}, {0, 1}},
    {"swapAnchorsWithoutSelection", "abcdef", {0, 4}, CMD(swapAnchors()), {0, 4}},
    {"matchDelimiterEquallyNearTakesOpening", "f(a)", {0, 2}, CMD(matchDelimiter()), {0, 4}},
    {"matchDelimiterOnClosingBrace", "{\n x\n}", {2, 0}, CMD(matchDelimiter()), {0, 0}},
    {"matchDelimiterOnOpeningBrace", "{\n (x)\n}", {0, 0}, CMD(matchDelimiter()), {2, 1}},
    {"matchDelimiterNested", "((a)(b))", {0, 0}, CMD(matchDelimiter()), {0, 8}},
    {"matchDelimiterDropsSelection", "f(a)", {0, 2}, CMD(matchDelimiter()), {0, 4}, {0, 0}, {0, 2}},
    {"matchDelimiterExtend", "f(a)", {0, 2}, CMD(matchDelimiterExtend()), {0, 4}, {}, {}, {0, 1}, {0, 4}},
    {"matchDelimiterUnmatched", "f(a", {0, 2}, CMD(matchDelimiter()), {0, 2}},
    {"matchDelimiterNone", "abc", {0, 1}, CMD(matchDelimiter()), {0, 1}},
    {"gotoLine", "a\n  b\nc", {0, 0}, CMD(gotoLine(2)), {1, 2}},
    {"gotoLinePastEnd", "a\nb\n  c", {0, 0}, CMD(gotoLine(40)), {2, 2}},
    {"gotoLineColumn", "abc\ndefg", {0, 0}, CMD(gotoLine(2, 3)), {1, 2}},
    {"gotoLineDropsSelection", "abc\ndefg", {0, 2}, CMD(gotoLine(2, 1)), {1, 0}, {0, 0}, {0, 2}},
    {"gotoLineText", "x\nint bar;\n", {0, 0}, CMD(gotoLine(2, QStringLiteral("bar"))), {1, 4}},
    {"gotoLineTextOnNextLine", "x\ny\n  bar", {0, 0}, CMD(gotoLine(2, QStringLiteral("bar"))), {2, 2}},
    {"gotoLineTextMissing", "x\n  y\nz", {0, 0}, CMD(gotoLine(2, QStringLiteral("q"))), {1, 2}},
    {"gotoLineColumnText", "x\nabcdef", {0, 0}, CMD(gotoLine(2, 3, QStringLiteral("d"))), {1, 3}},
    {"gotoLineAndSelect", "x\nint bar;", {0, 0}, CMD(gotoLineAndSelect(2, QStringLiteral("bar"))), {1, 7}, {}, {},
     {1, 4}, {1, 7}},
    {"putCursorOnCaretLine", "ab\nx = foo;", {1, 0}, CMD(putCursorOn(QStringLiteral("foo"))), {1, 4}},
    {"putCursorOnLineAbove", "foo\nx", {1, 1}, CMD(putCursorOn(QStringLiteral("foo"))), {0, 0}},
    {"putCursorOnMissing", "foo\nx", {1, 1}, CMD(putCursorOn(QStringLiteral("bar"))), {1, 1}},
    {"putCursorOnColumn", "abcdef", {0, 0}, CMD(putCursorOn(2, 3)), {0, 2}, {0, 0}, {0, 1}},
};

INSTANTIATE_TEST_SUITE_P(Table, CaretCommands, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CaretCase> &info) { return std::string(info.param.name); });

QString numberedLines(int n)
{
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("L%1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

TEST(CaretWindow, PageUpAndDownMoveWindowAndCaret)
{
    CaretCore core(numberedLines(40));
    core.setPlainView(10, 5, 4);
    core.moveCaret({12, 1});
    core.pageUp();
    EXPECT_EQ(core.top(), 5);
    EXPECT_EQ(core.caret(), P(7, 1));
    core.pageDown();
    EXPECT_EQ(core.top(), 10);
    EXPECT_EQ(core.caret(), P(12, 1));
    core.pageUpExtend();
    EXPECT_EQ(core.selection().anchor, P(12, 1));
    EXPECT_EQ(core.selection().end, P(7, 1));
    core.pageDownExtend();
    EXPECT_EQ(core.selection().end, P(12, 1));
}

TEST(CaretWindow, PageDownNearTheEnd)
{
    CaretCore plain(numberedLines(20));
    plain.setPlainView(15, 5, 4);
    plain.moveCaret({18, 0});
    plain.pageDown();
    EXPECT_EQ(plain.caret(), P(19, 0));

    CaretCore virtualSpace(numberedLines(20));
    virtualSpace.setVirtualSpace(true);
    virtualSpace.setPlainView(15, 5, 4);
    virtualSpace.moveCaret({18, 0});
    virtualSpace.pageDown();
    // At most visible lines - 2 past the last line.
    EXPECT_EQ(virtualSpace.caret(), P(23, 0));
}

TEST(CaretWindow, WindowCommands)
{
    CaretCore core(numberedLines(40));
    core.setPlainView(10, 5, 4);
    core.moveCaret({12, 0});
    core.topOfWindow();
    EXPECT_EQ(core.caret(), P(10, 0));
    core.bottomOfWindowExtend();
    EXPECT_EQ(core.caret(), P(14, 0));
    EXPECT_EQ(core.selection().anchor, P(10, 0));
    core.scrollUp();
    EXPECT_EQ(core.top(), 11);
    core.scrollDown();
    core.scrollDown();
    EXPECT_EQ(core.top(), 9);
    EXPECT_EQ(core.caret(), P(14, 0)); // scrolling leaves the caret alone
    core.scrollWindow(7);
    EXPECT_EQ(core.top(), 16);
    core.scrollTop();
    EXPECT_EQ(core.top(), 14);
    core.scrollMiddle();
    EXPECT_EQ(core.top(), 12);
    core.scrollBottom();
    EXPECT_EQ(core.top(), 10);
}

TEST(CaretWindow, MovesScrollJustEnoughAndFarJumpsCentre)
{
    CaretCore core(numberedLines(100));
    core.setPlainView(0, 10, 4);
    core.moveCaret({9, 0});
    core.lineDown();
    EXPECT_EQ(core.top(), 1);
    core.documentStart();
    EXPECT_EQ(core.top(), 0);
    core.gotoLine(50);
    EXPECT_EQ(core.caret(), P(49, 0));
    EXPECT_EQ(core.top(), 44);
    // A near line below scrolls just enough even for go-to-line.
    core.gotoLine(56);
    EXPECT_EQ(core.top(), 46);
    core.documentEnd();
    EXPECT_EQ(core.top(), 90);
}

TEST(CaretWindow, TestCaretVisibleTestOnlyDoesNotScroll)
{
    CaretCore core(numberedLines(50));
    core.setPlainView(10, 5, 4);
    EXPECT_FALSE(core.testCaretVisible({12, 0}));
    EXPECT_TRUE(core.testCaretVisible({30, 0}));
    EXPECT_EQ(core.top(), 10);
    EXPECT_TRUE(core.testCaretVisible({30, 0}, false, false));
    EXPECT_EQ(core.top(), 26);
}

TEST(CaretWindow, DownLineMakesTheCaretTheWantedPosition)
{
    CaretCore core(QStringLiteral("0123456789\nab\n0123456789"));
    core.moveCaretTo({0, 8});
    core.lineDown();
    EXPECT_EQ(core.wantedPosition(), P(1, 8));
    core.downLine();
    EXPECT_EQ(core.wantedPosition(), P(1, 2));
    core.lineDown();
    EXPECT_EQ(core.caret(), P(2, 2));
}

TEST(CaretWindow, MatchDelimiterWithoutParserBeeps)
{
    CaretCore core(QStringLiteral("f(a)"));
    core.moveCaret({0, 2});
    core.matchDelimiter();
    EXPECT_EQ(core.beeps, 1);
    EXPECT_EQ(core.caret(), P(0, 2));
}

TEST(CaretWindow, GotoLineTextSetsTheSearchHighlight)
{
    CaretCore core(QStringLiteral("a\nint bar;"));
    core.gotoLine(2, QStringLiteral("bar"));
    EXPECT_EQ(core.highlight, QStringLiteral("bar"));
    core.highlight.clear();
    core.putCursorOn(QStringLiteral(";"));
    EXPECT_TRUE(core.highlight.isEmpty()); // only texts starting with a letter or digit
    core.putCursorOn(0, 3);
    EXPECT_EQ(core.highlight, QStringLiteral("int"));
}

TEST(CaretWindow, RepeatCountMessages)
{
    class Messages : public CaretCore {
    public:
        using CaretCore::CaretCore;
        QStringList messages;

    protected:
        void notifyMessage(const QString &text) override { messages << text; }
    } core(QStringLiteral("abc"));
    core.setRepeatCount(12);
    EXPECT_EQ(core.messages, QStringList{QStringLiteral("Argument: 12")});
    EXPECT_EQ(core.takeRepeatCount(), 12);
    EXPECT_EQ(core.takeRepeatCount(), 1);
}

class MacroRecording : public testing::Test {
protected:
    void SetUp() override
    {
        KeystrokeMacro::clear();
        KeystrokeMacro::setState(KeystrokeMacro::Recording);
    }
    void TearDown() override
    {
        KeystrokeMacro::setState(KeystrokeMacro::Off);
        KeystrokeMacro::clear();
    }
    static QList<int> commands()
    {
        QList<int> ids;
        for (const KeystrokeMacroEntry &e : KeystrokeMacro::entries())
            ids << e.command;
        return ids;
    }
};

TEST_F(MacroRecording, CommandsRecordTheirIdentifiers)
{
    CaretCore core(QStringLiteral("abc def\nxyz\n"));
    core.setRepeatCount(2);
    core.charRight();
    core.charRightNoWrap();
    core.wordLeftEnd();
    core.lineNextEnd();
    core.lineStart(); // records nothing
    core.matchDelimiter();
    EXPECT_EQ(commands(), (QList<int>{CmdCharRight, CmdCharRight, CmdCharRight, CmdWordLeftEnd, CmdLineNextEnd,
                                      CmdMatchDelimiter}));
    EXPECT_STREQ(commandSlotSignature(CmdLineNextEnd), "lineNextEnd()");
}

TEST_F(MacroRecording, PausedRecordsNothing)
{
    CaretCore core(QStringLiteral("abc"));
    KeystrokeMacro::setState(KeystrokeMacro::Paused);
    core.charRight();
    KeystrokeMacro::appendText(QStringLiteral("x"));
    EXPECT_TRUE(KeystrokeMacro::entries().isEmpty());
}

TEST_F(MacroRecording, UndoAllRecordsOnce)
{
    CaretCore core{QString()};
    core.typeText(QStringLiteral("a"));
    core.typeText(QStringLiteral(" "));
    KeystrokeMacro::clear();
    core.undoAll();
    EXPECT_EQ(commands(), QList<int>{CmdUndoAll});
}

}  // namespace
