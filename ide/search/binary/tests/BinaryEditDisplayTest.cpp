// The caret's width in each mode, focus and the caret, and the context menu's items, whose
// accelerator texts are cleared without taking the actions' own shortcuts away.
#include "BinaryEditTestSupport.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Columns of the caret's row in the hex pane that differ between the shot with and without it.
int caretColumns(BinaryEdit &e)
{
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&e, &in);
    // A handled key shows the caret steadily.
    QTest::keyClick(&e, Qt::Key_Right);
    QTest::keyClick(&e, Qt::Key_Left);
    const QImage with = e.grab().toImage();
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&e, &out);
    const QImage without = e.grab().toImage();
    const int y = e.contentsRect().top() + e.lineSpacing() / 2;
    int columns = 0;
    for (int x = e.contentsRect().left() + e.hexX() - 2; x < e.contentsRect().left() + e.hexX() + 3 * e.charWidth(); ++x)
        columns += with.pixel(x, y) != without.pixel(x, y);
    return columns;
}

TEST(BinaryEditDisplay, CaretIsHalfACharacterWideInInsertMode)
{
    ShownBinaryEdit e(QByteArray(32, '\0'));
    const int c = e->charWidth();
    BinaryEdit::setInsertMode(false);
    EXPECT_EQ(caretColumns(*e), c);
    BinaryEdit::setInsertMode(true);
    EXPECT_EQ(caretColumns(*e), c / 2);
    BinaryEdit::setInsertMode(false);
}

TEST(BinaryEditDisplay, FocusShowsTheEditorAndLeavingHidesTheCaret)
{
    ShownBinaryEdit e("abc");
    QSignalSpy focused(e.editor.get(), &BinaryEdit::editorFocused);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(e.editor.get(), &in);
    QApplication::sendEvent(e.editor.get(), &in);
    EXPECT_EQ(focused.count(), 1);
    e.key(Qt::Key_Right);
    EXPECT_TRUE(e->caretShown());
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(e.editor.get(), &out);
    EXPECT_FALSE(e->caretShown());
}

TEST(BinaryEditDisplay, ContextMenuOffersTheFiveItemsAndKeepsShortcuts)
{
    binaryEditTestApp();
    QWidget window;
    auto *readOnly = new QAction(QStringLiteral("Read Only"), &window);
    readOnly->setObjectName(QStringLiteral("EditToggleReadOnly"));
    readOnly->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    auto *findAction = new QAction(QStringLiteral("Find"), &window);
    findAction->setObjectName(QStringLiteral("EditFind"));
    findAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    auto *editor = new BinaryEdit(&window);
    editor->setData("xyz");
    window.resize(600, 300);
    editor->resize(600, 300);
    window.show();
    QStringList items;
    bool extendChecked = false;
    QTimer::singleShot(50, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *item : menu->actions()) {
            items << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
            if (item->objectName() == QLatin1String("edit-toggle-extend-file"))
                extendChecked = item->isChecked();
            if (!item->isSeparator())
                EXPECT_TRUE(item->shortcut().isEmpty());
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), editor->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(editor, &event);
    EXPECT_EQ(items, (QStringList{"EditToggleReadOnly", "edit-toggle-extend-file", "-", "EditFind",
                                  "edit-toggle-text-hex"}));
    EXPECT_TRUE(extendChecked);
    EXPECT_EQ(readOnly->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    EXPECT_EQ(findAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    EXPECT_EQ(editor->extendFileAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
}

} // namespace

// Control codes show as '.' in the text column, so a zero byte no longer looks like a '?' (the
// mark of a byte that could not be read) and none is left blank for want of a glyph.
TEST(BinaryEditDisplay, ControlBytesShowAsADotInTheTextColumn)
{
    const QByteArray bytes("A\x00.?\x1f\x7f\x85\xa0z", 9);
    ShownBinaryEdit e(bytes);
    ASSERT_FALSE(e->caretShown());
    const QImage shot = e->grab().toImage();
    const int c = e->charWidth();
    auto cell = [&](int k) {
        return shot.copy(e->contentsRect().left() + e->asciiX() + k * c, e->contentsRect().top(), c, e->lineSpacing());
    };
    const QImage dot = cell(2);
    const struct {
        int index;
        bool dot;
    } cases[] = {{0, false}, {1, true}, {3, false}, {4, true}, {5, true}, {6, true}, {7, false}, {8, false}};
    for (const auto &each : cases)
        EXPECT_EQ(cell(each.index) == dot, each.dot) << "byte " << each.index;
    EXPECT_NE(cell(1), cell(3));
}
