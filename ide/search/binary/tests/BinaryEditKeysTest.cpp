// Typing hex digits and characters in both modes, the movement keys at the edges (moving
// never changes the bytes), pasting through the format chooser, read-only buffers, the mouse
// and what the dump paints.
#include "BinaryEditTestSupport.h"

#include "ide/editor/tests/BoxAnswerer.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QPoint hexPoint(const BinaryEdit &e, int column, int row, int digit)
{
    const QPoint origin = e.contentsRect().topLeft();
    return origin + QPoint(e.hexX() + 3 * e.charWidth() * column + digit * e.charWidth() + e.charWidth() / 2,
                           row * e.lineSpacing() + e.lineSpacing() / 2);
}

QPoint asciiPoint(const BinaryEdit &e, int column, int row)
{
    const QPoint origin = e.contentsRect().topLeft();
    return origin + QPoint(e.asciiX() + e.charWidth() * column + e.charWidth() / 2,
                           row * e.lineSpacing() + e.lineSpacing() / 2);
}

TEST(BinaryEditKeys, OverwriteTypesOneNibbleAtATime)
{
    ShownBinaryEdit e("\x5A\x00", "five.bin");
    e.type("3");
    EXPECT_EQ(quint8(e.bytes()[0]), 0x3A);
    EXPECT_FALSE(e->highNibble());
    e.type("c");
    EXPECT_EQ(quint8(e.bytes()[0]), 0x3C);
    EXPECT_EQ(e->cursor(), 1u);
    EXPECT_TRUE(e->highNibble());
    ASSERT_EQ(e->undoRecords().size(), 2u);
    EXPECT_EQ(e->undoRecords()[0].type, BinaryEditAction::Change);
    EXPECT_EQ(e->undoRecords()[1].type, BinaryEditAction::Change);
    // Not a hex digit: nothing changes.
    e.type("g");
    EXPECT_EQ(e->undoRecords().size(), 2u);
}

TEST(BinaryEditKeys, InsertModeInsertsANewByte)
{
    ShownBinaryEdit e("\xFF");
    e.key(Qt::Key_Insert);
    ASSERT_TRUE(BinaryEdit::insertMode());
    e.type("41");
    EXPECT_EQ(e.bytes(), "\x41\xFF");
    EXPECT_EQ(e->undoRecords()[0].type, BinaryEditAction::Insert);
    // A fixed size types over instead.
    e->toggleExtendFile();
    e->findAddress(0);
    e.type("7");
    EXPECT_EQ(e.bytes(), "\x71\xFF");
    e.key(Qt::Key_Insert);
    EXPECT_FALSE(BinaryEdit::insertMode());
}

TEST(BinaryEditKeys, TextPaneWritesCharactersAndAppendsOnlyWhenTyping)
{
    ShownBinaryEdit e("abc");
    e.key(Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(e->textMode());
    e.key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(e->cursor(), 2u);
    e.type("A");
    EXPECT_EQ(e.bytes(), "abA");
    // The caret stands after the last byte without growing the buffer...
    EXPECT_EQ(e->cursor(), 3u);
    EXPECT_EQ(e.bytes().size(), 3);
    // ...and typing there appends.
    e.type("Z");
    EXPECT_EQ(e.bytes(), "abAZ");
    // A character above 0xFF has no byte.
    QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)));
    QApplication::sendEvent(e.editor.get(), &euro);
    EXPECT_EQ(e.bytes(), "abAZ");
    // In a fixed-size buffer the caret stops on the last byte.
    e->toggleExtendFile();
    EXPECT_EQ(e->cursor(), 3u);
    e.type("q");
    EXPECT_EQ(e.bytes(), "abAq");
    EXPECT_EQ(e->cursor(), 3u);
}

TEST(BinaryEditKeys, HexTypingAtTheEndAppends)
{
    ShownBinaryEdit e("\x11");
    e.type("22");
    EXPECT_EQ(e.bytes(), "\x22");
    EXPECT_EQ(e->cursor(), 1u);
    e.type("3");
    EXPECT_EQ(e.bytes(), "\x22\x30");
    e.type("4");
    EXPECT_EQ(e.bytes(), "\x22\x34");
}

TEST(BinaryEditKeys, MovingNeverChangesTheBytes)
{
    ShownBinaryEdit e(QByteArray(21, 'x'));
    struct Move {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        quint32 from, to;
    };
    const Move moves[] = {
        {"word left at 2", Qt::Key_Left, Qt::ControlModifier, 2, 2},
        {"word right near the end", Qt::Key_Right, Qt::ControlModifier, 19, 21},
        {"sector down", Qt::Key_PageDown, Qt::ControlModifier, 3, 21},
        {"line down on the last line", Qt::Key_Down, Qt::NoModifier, 17, 17},
        {"line end on the last line", Qt::Key_End, Qt::NoModifier, 16, 21},
        {"document end", Qt::Key_End, Qt::ControlModifier, 0, 20},
        {"line up", Qt::Key_Up, Qt::NoModifier, 18, 2},
        {"home", Qt::Key_Home, Qt::NoModifier, 18, 16},
        {"page up near the start", Qt::Key_PageUp, Qt::NoModifier, 5, 5},
    };
    for (const Move &move : moves) {
        SCOPED_TRACE(move.name);
        e->findAddress(move.from);
        e.key(move.key, move.modifiers);
        EXPECT_EQ(e->cursor(), move.to);
        EXPECT_EQ(e->anchor(), e->cursor());
        EXPECT_EQ(e.bytes(), QByteArray(21, 'x'));
        EXPECT_FALSE(e->isModified());
    }
    e->selectAll();
    EXPECT_EQ(e->selectionStart(), 0u);
    EXPECT_EQ(e->selectionEnd(), 21u);
    EXPECT_EQ(e.bytes().size(), 21);
    EXPECT_FALSE(e->isModified());
    EXPECT_TRUE(e->undoRecords().empty());
}

TEST(BinaryEditKeys, ShiftExtendsTheSelection)
{
    ShownBinaryEdit e(QByteArray(64, 'x'));
    e->findAddress(4);
    e.key(Qt::Key_Right, Qt::ShiftModifier);
    e.key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(e->anchor(), 4u);
    EXPECT_EQ(e->cursor(), 21u);
    e.key(Qt::Key_Left);
    EXPECT_EQ(e->anchor(), e->cursor());
}

// Each page and sector key with Shift selects what the same key without it moves across:
// the anchor stays where the caret was, the caret goes where the plain key takes it.
TEST(BinaryEditKeys, ShiftPageAndSectorKeysSelectWhatThePlainKeyCrosses)
{
    ShownBinaryEdit e(QByteArray(4096, 's'));
    ASSERT_GT(e->visibleLines(), 3);
    struct Move {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        quint32 from;
    };
    const Move moves[] = {
        {"page down", Qt::Key_PageDown, Qt::NoModifier, 2 * 16 + 5},
        {"page down near the end", Qt::Key_PageDown, Qt::NoModifier, 4090},
        {"page up", Qt::Key_PageUp, Qt::NoModifier, 1000},
        {"page up near the start", Qt::Key_PageUp, Qt::NoModifier, 5},
        {"sector down", Qt::Key_PageDown, Qt::ControlModifier, 100},
        {"sector down near the end", Qt::Key_PageDown, Qt::ControlModifier, 4000},
        {"sector up", Qt::Key_PageUp, Qt::ControlModifier, 700},
    };
    for (const Move &move : moves) {
        SCOPED_TRACE(move.name);
        // Both runs start from the same window.
        e->setTopLine(0);
        e->findAddress(move.from);
        e.key(move.key, move.modifiers);
        const quint32 plainTo = e->cursor();
        const quint32 plainTop = e->topAddress();
        e->setTopLine(0);
        e->findAddress(move.from);
        e.key(move.key, move.modifiers | Qt::ShiftModifier);
        EXPECT_EQ(e->anchor(), move.from);
        EXPECT_EQ(e->cursor(), plainTo);
        EXPECT_EQ(e->topAddress(), plainTop);
        EXPECT_EQ(e->selectionStart(), qMin(move.from, plainTo));
        EXPECT_EQ(e->selectionEnd(), qMax(move.from, plainTo));
    }
    // The moves that go somewhere do select something, and a second Shift+PageDown grows the
    // same selection.
    e->findAddress(40);
    e.key(Qt::Key_PageDown, Qt::ShiftModifier);
    const quint32 once = e->cursor();
    EXPECT_GT(once, 40u);
    e.key(Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(e->anchor(), 40u);
    EXPECT_EQ(e->cursor(), once + quint32(e->visibleLines()) * 16);
    e.key(Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(e->anchor(), 40u);
    EXPECT_EQ(e->cursor(), once + quint32(e->visibleLines()) * 16 - 256);
    EXPECT_EQ(e.bytes(), QByteArray(4096, 's'));
    EXPECT_FALSE(e->isModified());
}

TEST(BinaryEditKeys, PageDownKeepsTheCaretRow)
{
    ShownBinaryEdit e(QByteArray(4096, 'p'));
    const int lines = e->visibleLines();
    ASSERT_GT(lines, 3);
    e->findAddress(2 * 16 + 5);
    const quint32 row = (e->cursor() - e->topAddress()) / 16;
    e.key(Qt::Key_PageDown);
    EXPECT_EQ(e->cursor(), quint32(2 * 16 + 5 + lines * 16));
    EXPECT_EQ((e->cursor() - e->topAddress()) / 16, row);
    e->scrollDown();
    e->setTopLine(0);
    e->scrollDown();
    EXPECT_EQ(e->topAddress(), 0u);
}

TEST(BinaryEditKeys, DeleteAndBackspace)
{
    ShownBinaryEdit e("abcd");
    e.key(Qt::Key_End, Qt::ControlModifier);
    e.key(Qt::Key_Delete);
    EXPECT_EQ(e.bytes(), "abc");
    EXPECT_EQ(e->cursor(), 2u);
    e.key(Qt::Key_Backspace);
    EXPECT_EQ(e.bytes(), "ac");
    EXPECT_EQ(e->cursor(), 1u);
    e->findAddress(0);
    e.key(Qt::Key_Backspace);
    EXPECT_EQ(e.bytes(), "ac");
    e->toggleExtendFile();
    e.key(Qt::Key_Delete);
    EXPECT_EQ(e.bytes(), QByteArray("\0c", 2));
    EXPECT_EQ(e->cursor(), 1u);
}

TEST(BinaryEditKeys, PasteInsertsTheChosenFormatInOneStep)
{
    ShownBinaryEdit e("0123456789ABCDEF");
    auto *data = new QMimeData;
    data->setData(QStringLiteral("application/octet-stream"), QByteArray("\x01\x02\x03\x04", 4));
    QApplication::clipboard()->setMimeData(data);
    e->findAddress(8);
    {
        BoxAnswerer answer({"OK"});
        e.key(Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(e.bytes(), QByteArray("01234567\x01\x02\x03\x04" "89ABCDEF"));
    EXPECT_EQ(e->cursor(), 12u);
    ASSERT_EQ(e->undoRecords().size(), 4u);
    for (const BinaryEditAction &record : e->undoRecords())
        EXPECT_EQ(record.type, BinaryEditAction::Insert);
    e->undo();
    EXPECT_EQ(e.bytes(), QByteArray("01234567\x01\x02\x03" "89ABCDEF"));
    for (int i = 0; i < 3; ++i)
        e->undo();
    EXPECT_EQ(e.bytes(), "0123456789ABCDEF");
    // Closing the chooser pastes nothing.
    {
        BoxAnswerer close({"<no such button>"});
        e->paste();
    }
    EXPECT_EQ(e.bytes(), "0123456789ABCDEF");
}

TEST(BinaryEditKeys, ReadOnlyChangesNothingButMoves)
{
    ShownBinaryEdit e("abcd");
    e->toggleReadOnly();
    e.type("12");
    e->toggleTextHex();
    e.type("zz");
    e->pasteBytes("xy");
    e.key(Qt::Key_Delete);
    EXPECT_EQ(e.bytes(), "abcd");
    e.key(Qt::Key_Right);
    e.key(Qt::Key_Right);
    EXPECT_EQ(e->cursor(), 1u);
}

TEST(BinaryEditKeys, BookmarksJumpAroundWithoutGrowing)
{
    ShownBinaryEdit e(QByteArray(0x50, 'b'));
    e->findAddress(0x40);
    e->bookmarkToggle();
    e->findAddress(0x10);
    e->bookmarkToggle();
    e->findAddress(0x40);
    e->bookmarkNext();
    EXPECT_EQ(e->cursor(), 0x10u);
    e->bookmarkPrev();
    EXPECT_EQ(e->cursor(), 0x40u);
    e->findAddress(0x4F);
    e->bookmarkToggle();
    for (int i = 0; i < 8; ++i)
        e.key(Qt::Key_Backspace);
    e->bookmarkLast();
    EXPECT_EQ(e->cursor(), e->buffer().size() - 1);
    e->bookmarkClearAll();
    EXPECT_TRUE(e->bookmarks().isEmpty());
}

TEST(BinaryEditKeys, MouseChoosesByteNibbleAndPane)
{
    ShownBinaryEdit e(QByteArray(64, 'm'));
    QTest::mouseClick(e.editor.get(), Qt::LeftButton, Qt::NoModifier, hexPoint(*e, 3, 1, 2));
    EXPECT_EQ(e->cursor(), 19u);
    EXPECT_FALSE(e->highNibble());
    QTest::mouseClick(e.editor.get(), Qt::LeftButton, Qt::NoModifier, hexPoint(*e, 5, 0, 0));
    EXPECT_EQ(e->cursor(), 5u);
    EXPECT_TRUE(e->highNibble());
    EXPECT_FALSE(e->textMode());
    QTest::mouseClick(e.editor.get(), Qt::LeftButton, Qt::ShiftModifier, asciiPoint(*e, 2, 2));
    EXPECT_EQ(e->anchor(), 5u);
    EXPECT_EQ(e->cursor(), 34u);
    EXPECT_TRUE(e->textMode());
}

TEST(BinaryEditKeys, PaintsSelectionBookmarksAndChanges)
{
    ShownBinaryEdit e(QByteArray(0x30, '\0'));
    e->setSelection(0x12, 0x25);
    const QImage shot = e->grab().toImage();
    const QPoint origin = e->contentsRect().topLeft();
    const int c = e->charWidth(), s = e->lineSpacing();
    const QColor midlight = e->palette().color(QPalette::Midlight);
    auto at = [&](int x, int row) { return QColor(shot.pixel(origin + QPoint(x, row * s + 1))); };
    // The grab may round a channel by one.
    auto near = [](const QColor &a, const QColor &b) {
        return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
    };
    // Line 0x10 from its third byte, line 0x20 up to its fifth, nothing before or after.
    EXPECT_TRUE(near(at(e->hexX() + 6 * c + 1, 1), midlight));
    EXPECT_FALSE(near(at(e->hexX() + 3 * c + 1, 1), midlight));
    EXPECT_TRUE(near(at(e->hexX() + 12 * c - 1, 2), midlight));
    EXPECT_FALSE(near(at(e->hexX() + 16 * c, 2), midlight));
    // A bookmark is backed in cyan; a changed byte is drawn in red.
    e->findAddress(0);
    e->bookmarkToggle();
    e->findAddress(0x21);
    e.type("f");
    const QImage after = e->grab().toImage();
    EXPECT_TRUE(near(QColor(after.pixel(origin + QPoint(e->hexX() + 1, 1))), QColor(Qt::cyan)));
    bool red = false;
    for (int x = e->hexX() + 3 * c; x < e->hexX() + 5 * c && !red; ++x)
        for (int y = 2 * s; y < 3 * s && !red; ++y)
            red = QColor(after.pixel(origin + QPoint(x, y))).red() > 200
                  && QColor(after.pixel(origin + QPoint(x, y))).green() < 80;
    EXPECT_TRUE(red);
}

TEST(BinaryEditKeys, LargeFileEditsSaveAndCompare)
{
    QByteArray bytes(16 * 1024 * 1024, '\0');
    for (int i = 0; i < bytes.size(); i += 4096)
        bytes[i] = char(i >> 12);
    ShownBinaryEdit e(bytes, "large.bin");
    ASSERT_EQ(e->buffer().size(), quint32(bytes.size()));
    e.key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(e->cursor(), quint32(bytes.size() - 1));
    // Control+End leaves the caret on the low digit; Left goes to the high one.
    EXPECT_FALSE(e->highNibble());
    e.key(Qt::Key_Left);
    e.type("ab");
    e->findAddress(0x800000);
    e.type("cd");
    ASSERT_TRUE(e->saveDocument());
    bytes[bytes.size() - 1] = char(0xAB);
    bytes[0x800000] = char(0xCD);
    const QString expected = writeBytes(e.dir.filePath("expected.bin"), bytes);
    EXPECT_EQ(QProcess::execute(QStringLiteral("cmp"), {e.path, expected}), 0);
}

} // namespace
