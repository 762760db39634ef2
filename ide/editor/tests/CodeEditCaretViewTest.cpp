// The caret commands on the widget: every command is a slot reachable by name, the page and
// go-to-line commands scroll the widget's own window, and the go-to-line question.
#include "EditorTestApp.h"

#include "ide/editor/CodeEdit.h"

#include <gtest/gtest.h>

#include <QInputDialog>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>

#include <memory>

namespace {

class CaretView : public testing::Test {
protected:
    void SetUp() override
    {
        editorTestApp();
        editor = std::make_unique<CodeEdit>();
        editor->resize(400, 10 * editor->lineHeight() + editor->horizontalBar()->sizeHint().height() + 4);
        editor->show();
        QStringList lines;
        for (int i = 0; i < 200; ++i)
            lines << QStringLiteral("line %1").arg(i);
        editor->setText(lines.join(QLatin1Char('\n')));
    }
    std::unique_ptr<CodeEdit> editor;
};

TEST_F(CaretView, EveryCommandIsASlot)
{
    const char *names[] = {
        "charLeft()", "charLeftExtend()", "charLeftNoWrap()", "charRight()", "charRightExtend()", "charRightNoWrap()",
        "wordLeft()", "wordLeftExtend()", "wordLeftEnd()", "wordLeftEndExtend()", "wordRight()", "wordRightExtend()",
        "wordRightEnd()", "wordRightEndExtend()", "lineUp()", "lineUpExtend()", "lineDown()", "lineDownExtend()",
        "lineUpChunk()", "lineDownChunk()", "pageUp()", "pageUpExtend()", "pageDown()", "pageDownExtend()",
        "documentStart()", "documentStartExtend()", "documentEnd()", "documentEndExtend()", "lineStart()",
        "lineStartFirstNonSpace()", "lineStartToggle()", "lineStartToggleExtend()", "lineEnd()", "lineEndExtend()",
        "lineNextEnd()", "textStart()", "topOfWindow()", "topOfWindowExtend()", "bottomOfWindow()",
        "bottomOfWindowExtend()", "downLine()", "scrollUp()", "scrollDown()", "scrollWindow(int)", "scrollTop()",
        "scrollMiddle()", "scrollBottom()", "selectAll()", "selectLine()", "selectWord()", "selectBlock()",
        "swapAnchors()", "limitCursor()", "matchDelimiter()", "matchDelimiterExtend()", "gotoLine(int,int)",
        "gotoLine(int)", "gotoLine(int,QString)", "gotoLine(int,int,QString)", "gotoLineAndSelect(int,QString)",
        "putCursorOn(QString)", "putCursorOn(int,int)", "gotoLine()",
    };
    for (const char *slot : names)
        EXPECT_GE(editor->metaObject()->indexOfSlot(slot), 0) << slot;
    ASSERT_TRUE(QMetaObject::invokeMethod(editor.get(), "documentEnd"));
    EXPECT_EQ(editor->caret(), CodeBufferPosition(199, 8));
}

TEST_F(CaretView, PageDownScrollsTheWidget)
{
    const int v = editor->visibleLines();
    ASSERT_GE(v, 5);
    editor->pageDown();
    EXPECT_EQ(editor->topLine(), v);
    EXPECT_EQ(editor->caret().line, v);
    EXPECT_EQ(editor->verticalBar()->value(), v);
    editor->scrollUp();
    EXPECT_EQ(editor->topLine(), v + 1);
    editor->gotoLine(150);
    EXPECT_TRUE(editor->isLineVisible(editor->caret()));
    EXPECT_EQ(editor->topLine(), 149 - v / 2);
}

TEST_F(CaretView, GotoLineAsksForTheLine)
{
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Go To Line"));
        EXPECT_EQ(dialog->labelText(), QStringLiteral("Enter line number"));
        EXPECT_EQ(dialog->intMaximum(), 201);
        dialog->setIntValue(500); // beyond the range: the dialog keeps it at the last line + 1
        dialog->accept();
    });
    editor->gotoLine();
    EXPECT_EQ(editor->caret(), CodeBufferPosition(199, 0));
}

}  // namespace

// An editor sent to a line before it has its size (opened to show an error) keeps that line in
// view once it grows, without blank space below the end while lines above are hidden.
TEST(CaretViewGrowing, AViewThatGrowsFillsFromAboveAndKeepsTheCaretInView)
{
    editorTestApp();
    struct Case {
        int lines;
        int line;
        int top;
    };
    // A short file is shown whole; in a long one the caret's line stays where it was.
    for (const Case c : {Case{13, 12, 0}, Case{200, 150, 149}, Case{200, 195, -1}}) {
        CodeEdit editor;
        editor.resize(400, editor.lineHeight() + editor.horizontalBar()->sizeHint().height() + 4);
        editor.show();
        QStringList text;
        for (int i = 0; i < c.lines; ++i)
            text << QStringLiteral("line %1").arg(i);
        editor.setText(text.join(QLatin1Char('\n')));
        editor.gotoLine(c.line);
        editor.resize(400, 25 * editor.lineHeight() + editor.horizontalBar()->sizeHint().height() + 4);
        const int v = editor.visibleLines();
        ASSERT_GE(v, 20);
        const int top = c.top >= 0 ? c.top : c.lines - v;
        EXPECT_EQ(editor.topLine(), top) << c.lines << " lines, line " << c.line;
        EXPECT_GE(c.line - 1, editor.topLine());
        EXPECT_LT(c.line - 1, editor.topLine() + v);
        EXPECT_EQ(editor.verticalBar()->value(), editor.topLine());
    }
}
