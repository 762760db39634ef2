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
