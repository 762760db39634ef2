// Line and block editing on the editor widget: the macro identifier and undo step of every
// command, read-only editors, Enter with kept and smart indentation, Tab and back-tab, indent
// and outdent, tabify, the deletions, joining, duplicating, transposing, sorting against
// Python's sorted(), and the repeat count.
#include "EditorCommandFixture.h"

#include "ide/editor/CodeEdit.h"
#include "ide/editor/core/CodeEditCommandId.h"
#include "ide/editor/core/KeystrokeMacro.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

using LinesFixture = EditorCommandFixture;

// Each command once, recording: the identifiers it leaves and the name of its one undo step.
TEST_F(LinesFixture, MacroIdentifiersAndUndoNames)
{
    struct Case {
        const char *slot;
        bool select;
        QList<int> ids;
        const char *undoName;
    } cases[] = {
        {"enter", false, {CmdEnter}, "Typing"},
        {"breakLine", false, {CmdBreakLine}, "Typing"},
        {"insertLineAbove", false, {CmdInsertLineAbove}, "Typing"},
        {"insertLineBelow", false, {CmdInsertLineBelow}, "Typing"},
        {"tab", false, {CmdTab}, "Typing"},
        {"tab", true, {CmdTab}, "Indent"},
        {"backtab", true, {CmdBacktab}, "Outdent"},
        {"lineIndent", false, {CmdLineIndent}, "Indent"},
        {"lineOutdent", false, {CmdLineOutdent}, "Outdent"},
        {"insertHardTab", false, {}, "Macro"},
        {"tabify", true, {}, "Tabify"},
        {"untabify", true, {}, "Untabify"},
        {"del", false, {CmdDeleteForward}, "Delete"},
        {"deleteForward", false, {CmdDeleteForward}, "Delete"},
        {"deleteBack", false, {CmdDeleteBack}, "Delete"},
        {"deleteWordLeft", false, {CmdDeleteWordLeft}, "Delete"},
        {"deleteWordRight", false, {CmdDeleteWordRight}, "Delete"},
        {"deleteWord", false, {CmdDeleteWord}, "Delete"},
        {"deleteLine", false, {CmdDeleteLine}, "Delete"},
        {"deleteStartOfLine", false, {CmdDeleteStartOfLine}, "Delete"},
        {"deleteEndOfLine", false, {CmdDeleteEndOfLine}, "Delete"},
        {"deleteSentence", false, {CmdDeleteSentence}, "Delete"},
        {"deleteTrailingWhitespace", false, {}, "Delete"},
        {"joinLines", false, {}, "Macro"},
        {"joinLinesWithoutSpace", false, {}, "Macro"},
        {"duplicateLine", false, {}, "Macro"},
        {"transposeLines", false, {CmdTransposeLines}, "Transpose Lines"},
        {"transposeWords", false, {CmdTransposeWords}, "Transpose Words"},
        {"sortAscending", true, {CmdSortAscending}, "Sort Ascending"},
        {"sortDescending", true, {CmdSortDescending}, "Sort Descending"},
    };
    for (const Case &c : cases) {
        lines({"    zeta beta \t", "\talpha gamma  ", "", "    delta"});
        editor->moveCaret({1, 7});
        if (c.select)
            editor->setSelection({0, 2}, {2, 0});
        record();
        run(c.slot);
        EXPECT_EQ(recorded(), c.ids) << c.slot;
        ASSERT_EQ(editor->undoNames().size(), 1) << c.slot;
        EXPECT_EQ(editor->undoNames().front(), QString::fromLatin1(c.undoName)) << c.slot;
        // Every command undoes in one step.
        editor->undo();
        EXPECT_EQ(text(), QStringList({"    zeta beta \t", "\talpha gamma  ", "", "    delta"})) << c.slot;
    }
}

TEST_F(LinesFixture, ReadOnlyEditorsChangeNothing)
{
    const QStringList original = {"b line \t", "a\tword here", "", "  c"};
    const char *commands[] = {"enter", "breakLine", "insertLineAbove", "insertLineBelow", "tab", "backtab",
                           "lineIndent", "lineOutdent", "insertHardTab", "tabify", "untabify", "del",
                           "deleteForward", "deleteBack", "deleteWordLeft", "deleteWordRight", "deleteWord",
                           "deleteLine", "deleteStartOfLine", "deleteEndOfLine", "deleteSentence",
                           "deleteTrailingWhitespace", "joinLines", "joinLinesWithoutSpace", "duplicateLine",
                           "transposeLines", "transposeWords", "sortAscending", "sortDescending"};
    for (bool select : {false, true}) {
        for (const char *slot : commands) {
            lines(original);
            editor->setReadOnlyMode(Edit::ReadOnlyDocument, true);
            editor->moveCaret({1, 3});
            if (select)
                editor->setSelection({0, 1}, {3, 1});
            run(slot);
            EXPECT_EQ(text(), original) << slot;
            EXPECT_TRUE(editor->undoNames().isEmpty()) << slot;
            editor->setReadOnlyMode(Edit::Writable, true);
        }
    }
}

TEST_F(LinesFixture, EnterKeepsTheIndentation)
{
    for (bool tabs : {false, true}) {
        editor->options().useTabs = tabs;
        lines({"    foobar"});
        editor->moveCaret({0, 7});
        run("enter");
        EXPECT_EQ(line(0), "    foo");
        EXPECT_EQ(line(1), tabs ? "\tbar" : "    bar");
        EXPECT_EQ(editor->caret(), CodeBufferPosition(1, tabs ? 1 : 4));
        // At the end of the line the indentation stays virtual until something is typed.
        run("lineEnd");
        run("enter");
        EXPECT_EQ(line(2), "");
        EXPECT_EQ(editor->toScreenPosition(editor->caret()).column, 4);
        type("x");
        EXPECT_EQ(line(2).trimmed(), "x");
        EXPECT_EQ(editor->toScreenPosition({2, int(line(2).size()) - 1}).column, 4);
    }
    // Inside the indentation the new line gets only as much as stood left of the caret, merged
    // with its own blanks.
    editor->options().useTabs = false;
    lines({"    foo"});
    editor->moveCaret({0, 2});
    run("enter");
    EXPECT_EQ(text(), QStringList({"  ", "    foo"}));
    // Without indentation mode nothing is added.
    editor->options().indentMode = 0;
    lines({"    foo"});
    editor->moveCaret({0, 7});
    run("enter");
    EXPECT_EQ(text(), QStringList({"    foo", ""}));
    EXPECT_EQ(editor->caret(), CodeBufferPosition(1, 0));
}

TEST_F(LinesFixture, EnterInOverwriteModeOnlyMoves)
{
    lines({"    one two", "x"});
    editor->setOverwriteMode(true);
    editor->moveCaret({0, 6});
    run("enter");
    EXPECT_EQ(text(), QStringList({"    one two", "x"}));
    EXPECT_EQ(editor->caret(), CodeBufferPosition(1, 4));
}

TEST_F(LinesFixture, BreakLineReturnsToTheBreak)
{
    lines({"  alpha beta"});
    editor->moveCaret({0, 7});
    run("breakLine");
    // The blank after the break joins the kept indentation.
    EXPECT_EQ(text(), QStringList({"  alpha", "   beta"}));
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 7));
    lines({"one", "two"});
    editor->moveCaret({1, 1});
    run("insertLineAbove");
    EXPECT_EQ(text(), QStringList({"one", "", "two"}));
    EXPECT_EQ(editor->caret().line, 1);
    run("insertLineBelow");
    EXPECT_EQ(text(), QStringList({"one", "", "", "two"}));
    EXPECT_EQ(editor->caret().line, 2);
}

// Smart indentation: the lines above, what is typed on the caret line, the brace switches.
TEST_F(LinesFixture, SmartIndentation)
{
    struct Case {
        QStringList above;
        const char *typed; // after Enter at the end of the last line; "" for Enter alone
        bool openBrace;
        bool closeBrace;
        const char *expected;
    } cases[] = {
        {{"int a;", "if (x)"}, "", false, false, "    "},
        {{"{", "    if (x)"}, "{", false, false, "    {"},
        {{"{", "    if (x)"}, "{", true, false, "        {"},
        {{"{", "    a;"}, "}", false, false, "}"},
        {{"{", "    a;"}, "}", false, true, "    }"},
        {{"if (x)", "    a;"}, "", false, false, "    "},
        {{"void f()", "{"}, "", false, false, "    "},
        {{"void f()", "{", "    g(); /* { */"}, "", false, false, "    "},
        {{"{", "    {", "        a;", "    }"}, "", false, false, "    "},
        {{"while (x)", "    // {", "    y = 1"}, "", false, false, "    "},
    };
    editor->options().indentMode = 2;
    for (const Case &c : cases) {
        editor->options().openBrace = c.openBrace;
        editor->options().closeBrace = c.closeBrace;
        lines(c.above);
        editor->moveCaret({int(c.above.size()) - 1, int(c.above.back().size())});
        run("enter");
        type(QString::fromLatin1(c.typed));
        EXPECT_EQ(line(int(c.above.size())), QString::fromLatin1(c.expected))
            << c.above.join(" | ").toStdString() << " + " << c.typed;
        EXPECT_EQ(editor->caret(), CodeBufferPosition(int(c.above.size()), int(qstrlen(c.expected))));
    }
}

TEST_F(LinesFixture, SmartIndentationLooksBackOnlySoFar)
{
    editor->options().indentMode = 2;
    // Forty keyword lines under an opening brace: each is one step; the brace counts only
    // while it lies within the look-back.
    QStringList above = {"{"};
    for (int i = 0; i < 40; ++i)
        above << "if (a)";
    for (int lookBack : {40, 41}) {
        editor->options().smartIndentLookBack = lookBack;
        lines(above);
        editor->moveCaret({40, 6});
        run("enter");
        EXPECT_EQ(line(41), QString((lookBack == 40 ? 40 : 41) * 4, ' ')) << lookBack;
    }
    // A brace typed after other text on its line leaves the line alone.
    lines({"{", "    a;"});
    editor->moveCaret({1, 6});
    run("enter");
    type("x}");
    EXPECT_EQ(line(2), "    x}");
}

TEST_F(LinesFixture, TabOnABlockSkipsPreprocessorLines)
{
    lines({"int a;", "#define X", "", "b();", "tail"});
    editor->setSelection({0, 2}, {3, 1});
    editor->moveCaret({3, 1});
    run("tab");
    EXPECT_EQ(text(), QStringList({"    int a;", "#define X", "", "    b();", "tail"}));
    EXPECT_EQ(editor->selection().anchor, CodeBufferPosition(0, 0));
    EXPECT_EQ(editor->selection().end, CodeBufferPosition(4, 0));
    EXPECT_EQ(editor->caret(), CodeBufferPosition(4, 0));
    run("backtab");
    EXPECT_EQ(text(), QStringList({"int a;", "#define X", "", "b();", "tail"}));
}

TEST_F(LinesFixture, TabAndBacktabAtTheCaret)
{
    lines({"abcde"});
    editor->moveCaret({0, 5});
    run("tab");
    EXPECT_EQ(line(0), "abcde   ");
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 8));
    lines({"abcdefg"});
    editor->moveCaret({0, 5});
    run("backtab");
    EXPECT_EQ(line(0), "abcdefg");
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 4));
    run("backtab");
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 0));
    run("backtab");
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 0));
    EXPECT_TRUE(editor->undoNames().isEmpty());
    // With tabs, the white space the step lands next to is rebuilt as tabs.
    editor->options().useTabs = true;
    lines({"  x"});
    run("tab");
    EXPECT_EQ(line(0), "\t  x");
    editor->moveCaret({0, 1});
    run("tab");
    EXPECT_EQ(line(0), "\t\t  x");
}

TEST_F(LinesFixture, IndentAndOutdentLines)
{
    lines({"  x", "\t\ty"});
    editor->moveCaret({0, 3});
    run("lineOutdent");
    EXPECT_EQ(line(0), "x");
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 0));
    EXPECT_EQ(editor->undoNames().front(), "Outdent");
    run("lineIndent");
    EXPECT_EQ(line(0), "    x");
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 4));
    editor->moveCaret({1, 2});
    run("lineOutdent");
    EXPECT_EQ(line(1), "    y");
    editor->options().useTabs = true;
    run("lineIndent");
    EXPECT_EQ(line(1), "\t\ty");
}

TEST_F(LinesFixture, TabifyAndUntabify)
{
    lines({"ab\tx", "ab      x", "\t  z"});
    editor->moveCaret({0, 3});
    editor->untabify(0, 0);
    EXPECT_EQ(line(0), "ab  x");
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 4));
    editor->tabify(1, 1);
    EXPECT_EQ(line(1), "ab\t\tx");
    editor->setSelection({1, 0}, {2, 1});
    run("untabify");
    EXPECT_EQ(text(), QStringList({"ab  x", "ab      x", "      z"}));
    EXPECT_FALSE(editor->hasSelection());
    run("undo");
    editor->moveCaret({2, 0});
    run("tabify");
    EXPECT_EQ(line(2), "\t  z");
}

TEST_F(LinesFixture, Deletions)
{
    lines({"one", "two", "three", "four"});
    editor->moveCaret({3, 0});
    run("deleteBack");
    EXPECT_EQ(text(), QStringList({"one", "two", "threefour"}));
    editor->moveCaret({0, 0});
    run("deleteBack");
    run("deleteWordLeft");
    EXPECT_EQ(text(), QStringList({"one", "two", "threefour"}));
    editor->moveCaret({2, 9});
    run("deleteForward");
    run("deleteWordRight");
    EXPECT_EQ(text(), QStringList({"one", "two", "threefour"}));
    lines({"alpha beta gamma"});
    editor->moveCaret({0, 8});
    run("deleteWord");
    EXPECT_EQ(line(0), "alpha  gamma");
    run("deleteEndOfLine");
    EXPECT_EQ(line(0), "alpha ");
    run("deleteStartOfLine");
    EXPECT_EQ(line(0), "");
    lines({"x  ", "y\t", "z"});
    editor->moveCaret({1, 2});
    run("deleteTrailingWhitespace");
    EXPECT_EQ(text(), QStringList({"x", "y", "z"}));
    EXPECT_EQ(editor->caret(), CodeBufferPosition(1, 1));
}

TEST_F(LinesFixture, DeleteSentenceTakesAParagraph)
{
    lines({"head", "", "  ", "first", "second", "", "after"});
    editor->moveCaret({1, 0});
    run("deleteSentence");
    EXPECT_EQ(text(), QStringList({"head", "", "after"}));
    lines({"para", "graph"});
    editor->moveCaret({0, 2});
    run("deleteSentence");
    EXPECT_EQ(text(), QStringList({"pa"}));
}

TEST_F(LinesFixture, RepeatCountMakesSeparateSteps)
{
    lines({"abcdef"});
    QSignalSpy messages(editor.get(), &CodeEdit::message);
    KeystrokeMacro::setState(KeystrokeMacro::Recording);
    run("setArgument3");
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front().front().toString(), "Argument: 3");
    run("deleteForward");
    EXPECT_EQ(line(0), "def");
    EXPECT_EQ(editor->undoNames(), QStringList({"Delete", "Delete", "Delete"}));
    ASSERT_EQ(KeystrokeMacro::entries().size(), 3);
    for (const KeystrokeMacroEntry &entry : KeystrokeMacro::entries())
        EXPECT_EQ(entry.command, CmdDeleteForward);
    // A second digit replaces the first; the count goes with the command that takes it.
    run("setArgument1");
    run("setArgument2");
    EXPECT_EQ(editor->repeatCount(), 2);
    run("deleteLine");
    EXPECT_EQ(editor->repeatCount(), 0);
}

TEST_F(LinesFixture, JoinLines)
{
    struct Case {
        const char *slot;
        QStringList before;
        QStringList after;
    } cases[] = {
        {"joinLines", {"a", "   b"}, {"a b"}},
        {"joinLines", {"a ", "   b"}, {"a b"}},
        {"joinLines", {"", "   b"}, {"b"}},
        {"joinLinesWithoutSpace", {"a", "   b"}, {"ab"}},
        {"joinLines", {"last"}, {"last"}},
    };
    for (const Case &c : cases) {
        lines(c.before);
        run(c.slot);
        EXPECT_EQ(text(), c.after) << c.slot << " " << c.before.join('|').toStdString();
    }
    lines({"a", "b", "c", "d"});
    editor->setSelection({0, 1}, {2, 0});
    run("joinLines");
    EXPECT_EQ(text(), QStringList({"a b", "c", "d"}));
    lines({"a", "b", "c", "d"});
    editor->setSelection({0, 1}, {2, 1});
    run("joinLines");
    EXPECT_EQ(text(), QStringList({"a b c", "d"}));
    EXPECT_EQ(editor->undoNames().size(), 1);
}

TEST_F(LinesFixture, DuplicateAndTranspose)
{
    lines({"one", "two"});
    editor->moveCaret({0, 2});
    run("duplicateLine");
    EXPECT_EQ(text(), QStringList({"one", "one", "two"}));
    EXPECT_EQ(editor->caret(), CodeBufferPosition(1, 2));
    lines({"first", "second", "third"});
    run("transposeLines");
    EXPECT_EQ(text(), QStringList({"second", "first", "third"}));
    editor->moveCaret({2, 0});
    run("transposeLines");
    EXPECT_EQ(text(), QStringList({"second", "third", "first"}));
    editor->moveCaret({1, 3});
    run("transposeLines");
    EXPECT_EQ(text(), QStringList({"third", "second", "first"}));
    lines({"foo bar"});
    editor->moveCaret({0, 7});
    run("transposeWords");
    EXPECT_EQ(line(0), "bar foo");
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 4));
    lines({"first", "x, second"});
    editor->moveCaret({1, 5});
    run("transposeWords");
    EXPECT_EQ(text(), QStringList({"first", "second, x"}));
    lines({"  ", "only"});
    editor->moveCaret({1, 2});
    run("transposeWords");
    EXPECT_EQ(text(), QStringList({"  ", "only"}));
}

// Python's sorted() compares code points; on these lines (no surrogates) that is code-unit order.
QStringList pythonSorted(const QStringList &items)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return {};
    QProcess p;
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import sys\nlines = sys.stdin.buffer.read().decode('utf-8').split('\\n')\n"
                                    "sys.stdout.buffer.write('\\n'.join(sorted(lines)).encode('utf-8'))")});
    if (!p.waitForStarted(60000))
        return {};
    p.write(items.join('\n').toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n');
}

TEST_F(LinesFixture, SortByCodeUnit)
{
    const QStringList items = {"b", "B", "a", "_x", "Zeta", "alpha", "ähnlich", "Alpha", "10", "9", " lead", "a b",
                               "ab", "é", "E"};
    const QStringList expected = pythonSorted(items);
    if (expected.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    lines(QStringList({"head"}) + items + QStringList({"tail"}));
    editor->setSelection({1, 0}, {int(items.size()) + 1, 0});
    run("sortAscending");
    EXPECT_EQ(text().mid(1, items.size()), expected);
    EXPECT_EQ(text().front(), "head");
    EXPECT_EQ(text().back(), "tail");
    EXPECT_EQ(editor->selection().anchor, CodeBufferPosition(1, 0));
    EXPECT_EQ(editor->selection().end, CodeBufferPosition(int(items.size()) + 1, 0));
    run("sortDescending");
    QStringList reversed = expected;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(text().mid(1, items.size()), reversed);
}

TEST_F(LinesFixture, SortRanges)
{
    for (CodeBufferPosition end : {CodeBufferPosition(5, 0), CodeBufferPosition(4, 3)}) {
        lines({"z", "y", "c", "b", "a", "x"});
        editor->setSelection({2, 0}, end);
        run("sortAscending");
        EXPECT_EQ(text(), QStringList({"z", "y", "a", "b", "c", "x"}));
    }
    lines({"b", "a", "c"});
    editor->setSelection({0, 0}, {2, 1});
    run("sortDescending");
    EXPECT_EQ(text(), QStringList({"c", "b", "a"}));
    EXPECT_EQ(editor->undoNames().front(), "Sort Descending");
    // Without a selection there is nothing to sort.
    lines({"b", "a"});
    run("sortAscending");
    EXPECT_EQ(text(), QStringList({"b", "a"}));
    EXPECT_TRUE(editor->undoNames().isEmpty());
}

TEST_F(LinesFixture, TabSizeLimits)
{
    editor->setTabSize(2);
    run("decreaseTabSize");
    EXPECT_EQ(editor->tabSize(), 2);
    editor->setTabSize(16);
    run("increaseTabSize");
    EXPECT_EQ(editor->tabSize(), 16);
    run("decreaseTabSize");
    EXPECT_EQ(editor->tabSize(), 15);
    editor->setTabSize(3);
    run("decreaseTabSize");
    EXPECT_EQ(editor->tabSize(), 2);
}

// The key handler reaches the commands: typed Return runs enter(), Tab runs tab().
TEST_F(LinesFixture, KeysReachTheCommands)
{
    lines({"    x"});
    editor->moveCaret({0, 5});
    editor->show();
    QTest::keyClick(editor.get(), Qt::Key_Return);
    QTest::keyClick(editor.get(), Qt::Key_Y);
    QTest::keyClick(editor.get(), Qt::Key_Tab);
    QTest::keyClick(editor.get(), Qt::Key_Z);
    EXPECT_EQ(text(), QStringList({"    x", "    y   z"}));
}

} // namespace
