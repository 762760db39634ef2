// Edit operations and undo: typing merges by undo mode, the save point, undo-all messages,
// line-count reports, nested brackets and the names of undo steps.
#include "ide/editor/core/CodeEditAction.h"
#include "ide/editor/core/CodeEditCore.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

class RecordingEditor : public CodeEditCore {
public:
    RecordingEditor() { buffer().appendLine(QString()); }

    QString text() const { return buffer().allText(); }
    void type(const QString &keys)
    {
        for (QChar c : keys)
            typeText(QString(c));
    }

    QStringList messages;
    QList<QPair<int, int>> lineChanges;
    int finished = 0;
    bool readOnly = false;

protected:
    bool canModify() const override { return !readOnly; }
    void notifyMessage(const QString &text) override { messages << text; }
    void notifyLinesChanged(int line, int count) override { lineChanges.append({line, count}); }
    void notifyFinished() override { ++finished; }
};

class UndoModes : public testing::Test {};

TEST_F(UndoModes, TypingStepsPerMode)
{
    struct Case {
        int mode;
        int steps;
    } cases[] = {{0, 7}, {1, 2}, {2, 1}};
    for (const Case &c : cases) {
        RecordingEditor e;
        e.setUndoMode(c.mode);
        e.type("abc def");
        EXPECT_EQ(e.text(), "abc def");
        EXPECT_EQ(int(e.undoList().size()), c.steps) << "mode " << c.mode;
        e.undo();
        if (c.mode == 1) {
            EXPECT_EQ(e.text(), "abc");
        }
        e.undoAll();
        EXPECT_EQ(e.text(), QString());
    }
}

TEST_F(UndoModes, MovingTheCaretAwayEndsTheRun)
{
    RecordingEditor e;
    e.setUndoMode(2);
    e.type("abc");
    e.beginEdit();
    e.moveCaret({0, 1});
    e.endEdit();
    e.type("x");
    EXPECT_EQ(e.text(), "axbc");
    EXPECT_EQ(e.undoList().size(), 2u);
    // A movement that ends where typing left off does not split the run.
    e.beginEdit();
    e.moveCaret({0, 0});
    e.moveCaret({0, 2});
    e.endEdit();
    e.type("y");
    EXPECT_EQ(e.undoList().size(), 2u);
}

TEST_F(UndoModes, DocumentsThatShareModesFollowEachOther)
{
    CodeEditModes window;
    RecordingEditor first, second, alone;
    first.shareModes(window);
    second.shareModes(window);
    first.setUndoMode(0);
    second.setOverwriteMode(true);
    EXPECT_EQ(second.undoMode(), 0);
    EXPECT_TRUE(first.overwriteMode());
    // A document of its own keeps the defaults.
    EXPECT_EQ(alone.undoMode(), 1);
    EXPECT_FALSE(alone.overwriteMode());
    second.type("ab");
    EXPECT_EQ(second.undoList().size(), 2u);
    alone.type("ab");
    EXPECT_EQ(alone.undoList().size(), 1u);
    // Serials are the document's own: each starts at 1.
    EXPECT_EQ(alone.newestTransactionSerial(), 1u);
    EXPECT_EQ(second.newestTransactionSerial(), 2u);
}

TEST_F(UndoModes, TypingAfterUndoNeverMergesAndEmptiesRedo)
{
    RecordingEditor e;
    e.type("ab");
    e.type(" ");
    e.undo();
    EXPECT_TRUE(e.canRedo());
    e.type("c");
    EXPECT_FALSE(e.canRedo());
    EXPECT_EQ(e.undoList().size(), 2u);
    EXPECT_EQ(e.text(), "abc");
}

TEST(CodeEditCore, SavePoint)
{
    RecordingEditor e;
    e.type("abc");
    e.markClean();
    EXPECT_FALSE(e.isModified());
    e.type("d");
    EXPECT_EQ(e.undoList().size(), 2u);  // a saved state is never extended
    EXPECT_TRUE(e.isModified());
    e.undo();
    EXPECT_FALSE(e.isModified());
    e.redo();
    EXPECT_TRUE(e.isModified());
    e.undo();
    e.undo();  // past the save point
    EXPECT_TRUE(e.isModified());
    e.type("abc");
    EXPECT_EQ(e.text(), "abc");
    EXPECT_TRUE(e.isModified());
    e.undoAll();
    e.redoAll();
    EXPECT_TRUE(e.isModified());
}

TEST(CodeEditCore, UndoAllAndRedoAllReportCounts)
{
    RecordingEditor e;
    e.undoAll();
    for (int i = 0; i < 3; ++i) {
        e.beginTransaction(CodeEditTransaction::Paste);
        e.insertText(e.caret(), "x\n", true);
        e.endEdit();
    }
    e.undoAll();
    e.redoAll();
    EXPECT_EQ(e.messages, (QStringList{"Undone 0 actions", "Undone 3 actions", "Redone 3 actions"}));
    EXPECT_EQ(e.text(), "x\nx\nx\n");
}

TEST(CodeEditCore, LineCountReportsFollowUndoAndRedo)
{
    RecordingEditor e;
    e.insertText({0, 0}, "a\nb\nc\nd", true);
    e.undo();
    e.redo();
    const QList<QPair<int, int>> expected{{1, 3}, {2, -3}, {1, 3}};
    EXPECT_EQ(e.lineChanges, expected);
}

TEST(CodeEditCore, ReadOnlyChangesNothing)
{
    RecordingEditor e;
    e.type("ab");
    e.readOnly = true;
    e.type("c");
    e.insertText({0, 0}, "z", true);
    e.deleteText({0, 0}, {0, 1}, true);
    e.undo();
    e.undoAll();
    EXPECT_EQ(e.text(), "ab");
    EXPECT_TRUE(e.messages.isEmpty());
}

TEST(CodeEditCore, VirtualSpaceIsFilledAndUndoneExactly)
{
    RecordingEditor e;
    e.insertText({2, 3}, "x", true);
    EXPECT_EQ(e.text(), "\n\n   x");
    EXPECT_EQ(e.caret(), CodeBufferPosition(2, 4));
    e.undo();
    EXPECT_EQ(e.text(), QString());
    e.redo();
    EXPECT_EQ(e.text(), "\n\n   x");
}

TEST(CodeEditCore, NestedBracketsFileOnceAndApplyInnerFlags)
{
    RecordingEditor e;
    e.insertText({0, 0}, "hello", true);
    e.setSelection({0, 0}, {0, 2});
    const int before = e.finished;
    e.beginEdit();
    e.beginEdit();
    e.insertText({0, 5}, "!", true);
    e.endEditOperation(CodeEditCore::ClearSelection);
    EXPECT_FALSE(e.hasSelection());
    EXPECT_EQ(e.undoList().size(), 1u);
    e.endEdit();
    EXPECT_EQ(e.undoList().size(), 2u);
    EXPECT_EQ(e.finished, before + 1);
    // An operation that changes nothing files nothing and keeps the modified state.
    e.markClean();
    e.beginEdit();
    e.moveCaret({0, 1});
    e.endEdit();
    EXPECT_EQ(e.undoList().size(), 2u);
    EXPECT_FALSE(e.isModified());
}

TEST(CodeEditCore, ReplaceActionsRoundTrip)
{
    RecordingEditor e;
    e.insertText({0, 0}, "one two three", true);
    e.replaceText({0, 4}, "two", "2", true);
    EXPECT_EQ(e.text(), "one 2 three");
    EXPECT_EQ(e.caret(), CodeBufferPosition(0, 5));
    e.replaceAllText("new\ntext", true);
    EXPECT_EQ(e.text(), "new\ntext");
    e.undo();
    EXPECT_EQ(e.text(), "one 2 three");
    e.undo();
    EXPECT_EQ(e.text(), "one two three");
    e.redoAll();
    EXPECT_EQ(e.text(), "new\ntext");
}

TEST(CodeEditAction, Descriptions)
{
    EXPECT_EQ(CodeEditInsertAction("abcdefghijkl", {0, 0}, {0, 12}).description(),
              QStringLiteral("Insert \"abcdefghij...\""));
    EXPECT_EQ(CodeEditDeleteAction("abc", {0, 0}, {0, 3}).description(), QStringLiteral("Delete \"abc\""));
    EXPECT_EQ(CodeEditReplaceAction("0123456789", "x", {0, 0}).description(),
              QStringLiteral("Replace \"0123456789\""));
    EXPECT_EQ(abbreviate("abcdef", 3), "abc...");
    EXPECT_EQ(abbreviate("abcdefghijklmn", -1), "abcdefghij...");
}

TEST(CodeEditAction, KindNames)
{
    const QStringList names{"Macro", "Cut", "Paste", "Delete", "Move", "Copy", "Indent", "Outdent",
                            "Typing", "Typing", "Make Uppercase", "Make Lowercase", "Switch Case",
                            "Comment", "Uncomment", "Sort Ascending", "Sort Descending",
                            "Transpose Lines", "Transpose Words", "Template Expansion", "Tabify",
                            "Untabify", "Align", "Macro"};
    for (int kind = 0; kind < 24; ++kind)
        EXPECT_EQ(transactionKindName(kind), names[kind]) << kind;
    EXPECT_EQ(transactionKindName(24), "Macro");
    EXPECT_EQ(transactionKindName(-1), "Macro");
    RecordingEditor e;
    e.beginTransaction(CodeEditTransaction::Cut);
    e.insertText({0, 0}, "x", true);
    e.endEdit();
    e.type("y");
    EXPECT_EQ(e.undoNames(), (QStringList{"Typing", "Cut"}));
    e.undo();
    EXPECT_EQ(e.redoNames(), (QStringList{"Typing"}));
}

}  // namespace
