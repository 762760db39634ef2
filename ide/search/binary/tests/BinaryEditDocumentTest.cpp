// The editor's document: opening, the position text, the history of one record per byte
// checked against a plain byte model over random edits, saving with its warning and signals,
// and memory documents that have no file until Save As.
#include "BinaryEditTestSupport.h"

#include "ide/editor/core/CodeTextFile.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/search/binary/FileBinaryEdit.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(BinaryEditDocument, OpensFilesAndRefusesEmptyOnes)
{
    ShownBinaryEdit e(QByteArray(1, 'x'));
    EXPECT_EQ(e->objectName(), "$ide_binary_edit");
    EXPECT_EQ(e->fileName().path(), e.path);
    EXPECT_EQ(e->windowTitle(), "data.bin");
    EXPECT_EQ(e.bytes(), "x");
    const QString empty = writeBytes(e.dir.filePath("empty.bin"), QByteArray());
    EXPECT_FALSE(e->load(FilePath(empty)));
    EXPECT_EQ(e->fileName().path(), e.path);
    EXPECT_FALSE(e->load(FilePath(e.dir.filePath("missing.bin"))));
    EXPECT_EQ(e.bytes(), "x");
}

TEST(BinaryEditDocument, RefusesFilesOfFourGibibytes)
{
    ShownBinaryEdit e("ab");
    const QString huge = e.dir.filePath("huge.bin");
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A sparse file: no disk is used.
    if (!file.resize(0x100000000LL))
        GTEST_SKIP() << "no sparse files here";
    file.close();
    BoxAnswerer answer({"OK"});
    EXPECT_FALSE(e->load(FilePath(huge)));
    EXPECT_TRUE(answer.seen.contains("4 GiB")) << answer.seen.toStdString();
    EXPECT_EQ(e.bytes(), "ab");
}

TEST(BinaryEditDocument, PositionTextIsTheCursorInEightHexDigits)
{
    ShownBinaryEdit e(QByteArray(600, 'a'));
    EXPECT_EQ(e->statusText(), "At 00000000");
    e->findAddress(500);
    EXPECT_EQ(e->statusText(), "At 000001F4");
}

TEST(BinaryEditDocument, UndoRedoOfEveryRecordType)
{
    ShownBinaryEdit e("\x10\x20\x30");
    // Change
    e.type("5");
    EXPECT_EQ(e.bytes(), "\x50\x20\x30");
    ASSERT_EQ(e->undoRecords().size(), 1u);
    e->undo();
    EXPECT_EQ(e.bytes(), "\x10\x20\x30");
    EXPECT_EQ(e->cursor(), 0u);
    e->redo();
    EXPECT_EQ(e.bytes(), "\x50\x20\x30");
    // Delete
    e->findAddress(1);
    e.key(Qt::Key_Delete);
    EXPECT_EQ(e.bytes(), "\x50\x30");
    e->undo();
    EXPECT_EQ(e.bytes(), "\x50\x20\x30");
    e->redo();
    EXPECT_EQ(e.bytes(), "\x50\x30");
    // Insert
    BinaryEdit::setInsertMode(true);
    e.key(Qt::Key_Home);
    e.type("7");
    BinaryEdit::setInsertMode(false);
    EXPECT_EQ(e.bytes(), "\x70\x50\x30");
    e->undo();
    EXPECT_EQ(e.bytes(), "\x50\x30");
    e->redo();
    EXPECT_EQ(e.bytes(), "\x70\x50\x30");
    // Resize
    e->addUndo(BinaryEditAction::Resize, 4, 3, 5);
    e->buffer().resize(5);
    e->undo();
    EXPECT_EQ(e.bytes(), "\x70\x50\x30");
    EXPECT_EQ(e->cursor(), 2u);
    e->redo();
    EXPECT_EQ(e.bytes(), QByteArray("\x70\x50\x30\0\0", 5));
    EXPECT_EQ(e->cursor(), 4u);
}

TEST(BinaryEditDocument, TypingAfterUndoDropsRedoAndTogglesClearHistory)
{
    ShownBinaryEdit e("\x00\x00", "zeros.bin");
    e.type("12");
    e->undo();
    e.type("3");
    EXPECT_EQ(e->undoIndex(), 1);
    EXPECT_EQ(e->undoRecords().size(), 2u);
    const QByteArray before = e.bytes();
    e->redo();
    EXPECT_EQ(e.bytes(), before);
    e->toggleExtendFile();
    e->undo();
    e->redo();
    EXPECT_EQ(e.bytes(), before);
    EXPECT_EQ(e->undoIndex(), -1);
    e->toggleExtendFile();
    e.type("4");
    e->toggleReadOnly();
    EXPECT_TRUE(e->undoRecords().empty());
}

// Random keys against a byte model: after every step, and after undoing and redoing all of
// it, the buffer holds exactly the model's bytes.
TEST(BinaryEditDocument, RandomEditsUndoAndRedoMatchAByteModel)
{
    for (quint32 seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        ShownBinaryEdit e(QByteArray("0123456789abcdefghij"));
        QList<QByteArray> states{e.bytes()};
        for (int step = 0; step < 1500; ++step) {
            const int choice = random.bounded(10);
            const QByteArray before = e.bytes();
            if (choice == 0)
                BinaryEdit::setInsertMode(!BinaryEdit::insertMode());
            else if (choice == 1)
                e->toggleTextHex();
            else if (choice == 2)
                e.key(Qt::Key_Delete);
            else if (choice == 3)
                e.key(Qt::Key_Backspace);
            else if (choice == 4)
                e.key(random.bounded(2) ? Qt::Key_Left : Qt::Key_Right);
            else if (choice == 5)
                e->findAddress(random.bounded(e->buffer().size() + 2));
            else if (choice == 6)
                e->pasteBytes(QByteArray(random.bounded(1, 4), char(random.bounded(256))));
            else if (choice == 7 && !states.isEmpty() && e->undoIndex() >= 0) {
                e->undo();
                states.removeLast();
                ASSERT_EQ(e.bytes(), states.last()) << "undo at step " << step;
                continue;
            } else
                e.type(QString(QChar(char16_t(u"0123456789abcdefXYZ"[random.bounded(19)]))));
            // A step may append several records (a paste); the model keeps one state per record.
            const int added = e->undoIndex() + 1 - int(states.size() - 1);
            if (added < 0 || (added == 0 && e.bytes() != before))
                FAIL() << "history out of step at " << step;
            if (added > 0) {
                // Undo and redo each new record to know the intermediate states.
                QList<QByteArray> inner;
                for (int i = 0; i < added; ++i) {
                    inner.prepend(e.bytes());
                    e->undo();
                }
                ASSERT_EQ(e.bytes(), states.last()) << "undo of step " << step;
                for (int i = 0; i < added; ++i) {
                    e->redo();
                    ASSERT_EQ(e.bytes(), inner[i]) << "redo of step " << step;
                }
                states.append(inner);
            }
            ASSERT_EQ(int(states.size()) - 1, e->undoIndex() + 1);
        }
        while (e->undoIndex() >= 0)
            e->undo();
        EXPECT_EQ(e.bytes(), states.first());
        BinaryEdit::setInsertMode(false);
    }
}

TEST(BinaryEditDocument, SaveWritesTheBytesAndSignalsInOrder)
{
    ShownBinaryEdit e("ABCD");
    QSignalSpy finished(e.editor.get(), &BinaryEdit::finished);
    e.type("41");
    EXPECT_TRUE(e->isModified());
    ASSERT_TRUE(e->saveDocument());
    EXPECT_FALSE(e->isModified());
    EXPECT_TRUE(e->undoRecords().empty());
    const QString expected = writeBytes(e.dir.filePath("expected"), "ABCD");
    EXPECT_EQ(QProcess::execute(QStringLiteral("cmp"), {e.path, expected}), 0);
    EXPECT_GE(finished.count(), 1);

    QStringList order;
    QObject::connect(e.editor.get(), &BinaryEdit::saved, [&] { order << "saved"; });
    QObject::connect(e.editor.get(), &BinaryEdit::renamed, [&] { order << "renamed"; });
    QObject::connect(e.editor.get(), &BinaryEdit::finished, [&] { order << "finished"; });
    const QString other = e.dir.filePath("other.bin");
    ASSERT_TRUE(e->saveAs(FilePath(other)));
    EXPECT_EQ(order, (QStringList{"saved", "renamed", "finished"}));
    EXPECT_EQ(e->fileName().path(), other);
    EXPECT_EQ(e->windowTitle(), "other.bin");
}

TEST(BinaryEditDocument, FailedSaveWarnsAndLosesNothing)
{
    ShownBinaryEdit e("ABCD");
    e.type("5");
    static_cast<FileBinaryEdit &>(e->buffer()).setFailingSaveStep(CodeTextFile::WriteBytes);
    BoxAnswerer answer({"OK"});
    EXPECT_FALSE(e->saveDocument());
    EXPECT_TRUE(answer.seen.startsWith("Save Warning|")) << answer.seen.toStdString();
    EXPECT_TRUE(answer.seen.contains("|Can not save file!\nTry Save As.|"));
    EXPECT_TRUE(e->isModified());
    EXPECT_EQ(e->undoRecords().size(), 1u);
    EXPECT_EQ(readBytes(e.path), "ABCD");
    // Nothing was saved, so closing still asks.
    BoxAnswerer cancel({"Cancel"});
    EXPECT_FALSE(e->close(false));
    EXPECT_TRUE(e->isVisible());
}

TEST(BinaryEditDocument, MemoryDocumentHasNoFileUntilSaveAs)
{
    binaryEditTestApp();
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    BinaryEdit editor;
    editor.setDocumentName(QStringLiteral("Binary1.bin"));
    editor.setData(QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(editor.windowTitle(), "Binary1.bin");
    EXPECT_TRUE(editor.fileName().isEmpty());
    EXPECT_EQ(editor.buffer().size(), 3u);
    EXPECT_EQ(editor.cursor(), 0u);
    // Save asks for a name; cancelled, nothing is written anywhere.
    BoxAnswerer cancel({"Cancel"});
    EXPECT_FALSE(editor.saveDocument());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Binary1.bin")));
    const QString target = dir.filePath("saved.bin");
    ASSERT_TRUE(editor.saveAs(FilePath(target)));
    EXPECT_EQ(readBytes(target), QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(editor.windowTitle(), "saved.bin");
    QDir::setCurrent(before);
}

TEST(BinaryEditDocument, SaveWithoutANameWarns)
{
    binaryEditTestApp();
    BinaryEdit editor;
    editor.setData("ab");
    BoxAnswerer answer({"OK"});
    EXPECT_FALSE(editor.saveDocument());
    EXPECT_TRUE(answer.seen.startsWith("Save Warning|")) << answer.seen.toStdString();
    EXPECT_TRUE(answer.seen.contains("|Can not save file!\nTry Save As.|"));
}

} // namespace
