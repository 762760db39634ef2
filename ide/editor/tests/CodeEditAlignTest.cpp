// Alignment, columnize and column tidy on the editor widget: the examples of each command,
// ranges ending in column 0 or inside the last line, the document's end, macro playback of
// columnize, and editors without a selection or that may not be changed.
#include "EditorCommandFixture.h"

#include "ide/editor/CodeEdit.h"
#include "ide/editor/core/CodeEditCommandId.h"
#include "ide/editor/core/KeystrokeMacro.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class AlignFixture : public EditorCommandFixture {
protected:
    void selectAllLines() { editor->setSelection({0, 0}, {editor->lineCount() - 1, 1}); }
};

TEST_F(AlignFixture, AlignLeft)
{
    lines({"        a", "    b", "      c"});
    selectAllLines();
    run("alignLeft");
    EXPECT_EQ(text(), QStringList({"    a", "    b", "    c"}));
    EXPECT_EQ(editor->undoNames(), QStringList({"Align"}));
    EXPECT_EQ(editor->caret().column, 0);
    EXPECT_EQ(editor->selection().anchor, CodeBufferPosition(0, 0));
    lines({"        a", "", "      c"});
    selectAllLines();
    run("alignLeft");
    EXPECT_EQ(text(), QStringList({"a", "", "c"}));
    // Indentation with tabs counts by screen columns and is rebuilt by the tab option.
    editor->options().useTabs = true;
    lines({"\t\tx", "      y"});
    selectAllLines();
    run("alignLeft");
    EXPECT_EQ(text(), QStringList({"\t  x", "\t  y"}));
}

TEST_F(AlignFixture, AlignRightAndCenter)
{
    lines({"a", "abc"});
    selectAllLines();
    run("alignRight");
    EXPECT_EQ(text(), QStringList({"  a", "abc"}));
    lines({"\tab", "x"});
    selectAllLines();
    run("alignRight");
    EXPECT_EQ(text(), QStringList({"    ab", "     x"}));
    lines({"0123456789", "abcd", ""});
    selectAllLines();
    run("center");
    EXPECT_EQ(text(), QStringList({"0123456789", "   abcd", "     "}));
    EXPECT_EQ(editor->undoNames(), QStringList({"Align"}));
    lines({"  0123456789", "abcd"});
    selectAllLines();
    run("center");
    EXPECT_EQ(text(), QStringList({" 0123456789", "    abcd"}));
}

TEST_F(AlignFixture, Columnize)
{
    lines({"int a = 1;", "long bb = 22;", "tail"});
    editor->setSelection({0, 0}, {2, 0});
    KeystrokeMacro::setState(KeystrokeMacro::Recording);
    run("columnize");
    KeystrokeMacro::setState(KeystrokeMacro::Off);
    EXPECT_EQ(text(), QStringList({"int  a  = 1;  ", "long bb = 22; ", "tail"}));
    EXPECT_EQ(editor->undoNames(), QStringList({"Sort Ascending"}));
    EXPECT_EQ(editor->selection().anchor, CodeBufferPosition(0, 0));
    EXPECT_EQ(editor->selection().end, CodeBufferPosition(2, 0));
    ASSERT_EQ(KeystrokeMacro::entries().size(), 1);
    EXPECT_EQ(KeystrokeMacro::entries().front().command, CmdColumnize);
    // Playback columnizes again; it does not sort.
    lines({"zz y", "a bbb"});
    editor->setSelection({0, 0}, {1, 2});
    editor->playKeystrokeMacro();
    EXPECT_EQ(text(), QStringList({"zz y   ", "a  bbb "}));
}

TEST_F(AlignFixture, ColumnTidy)
{
    lines({"    x = 1; // one", "    longname = 2; // two", "", "    s = \"hello  world\";"});
    editor->setSelection({0, 0}, {3, 2});
    run("columnTidy");
    EXPECT_EQ(text(), QStringList({"    x        = 1;             // one",
                                   "    longname = 2;             // two",
                                   "    ",
                                   "    s        = \"hello world\";"}));
    EXPECT_FALSE(editor->hasSelection());
    EXPECT_EQ(editor->undoNames(), QStringList({"Macro"}));
    // A comment straight after a cell stays with it.
    lines({"t=3;// tight", "uu = 4;"});
    selectAllLines();
    run("columnTidy");
    EXPECT_EQ(text(), QStringList({"t=3;// tight", "uu           = 4;"}));
}

// Column 0 of the next line and a column inside the last line name the same lines; at the
// document's end the line count stays.
TEST_F(AlignFixture, RangesReplaceExactlyTheirLines)
{
    for (const char *slot : {"columnize", "columnTidy"}) {
        QStringList results;
        for (CodeBufferPosition end : {CodeBufferPosition(3, 0), CodeBufferPosition(2, 3)}) {
            lines({"head  x", "a b", "ccc d", "tail  y"});
            editor->setSelection({1, 1}, end);
            run(slot);
            results << text().join('|');
            EXPECT_EQ(text().front(), "head  x") << slot;
            EXPECT_EQ(text().back(), "tail  y") << slot;
            EXPECT_EQ(text().size(), 4) << slot;
        }
        EXPECT_EQ(results[0], results[1]) << slot;
        lines({"a b", "ccc d"});
        editor->setSelection({0, 0}, {1, 2});
        run(slot);
        EXPECT_EQ(text().size(), 2) << slot;
        editor->undo();
        EXPECT_EQ(text(), QStringList({"a b", "ccc d"})) << slot;
    }
}

TEST_F(AlignFixture, NothingWithoutASelectionOrOnAReadOnlyEditor)
{
    const QStringList original = {"  a b", "\tccc d"};
    for (bool readOnly : {false, true}) {
        for (const char *slot : {"alignLeft", "alignRight", "center", "columnize", "columnTidy"}) {
            lines(original);
            if (readOnly) {
                editor->setReadOnlyMode(Edit::ReadOnlyDocument, true);
                selectAllLines();
            }
            run(slot);
            EXPECT_EQ(text(), original) << slot;
            EXPECT_TRUE(editor->undoNames().isEmpty()) << slot;
            editor->setReadOnlyMode(Edit::Writable, true);
        }
    }
}

} // namespace
