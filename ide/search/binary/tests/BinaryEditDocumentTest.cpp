// The editor's document: opening, the position text, the history of one record per byte
// checked against a plain byte model over random edits, saving with its warning and signals,
// and memory documents that have no file until Save As.
#include "BinaryEditTestSupport.h"

#include "ide/editor/core/CodeTextFile.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/search/binary/FileBinaryEdit.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The document is modified exactly while its bytes differ from the saved ones as far as the
// history knows: undoing back to the loaded or saved state leaves it unmodified, redo modifies
// it again, and once a new edit drops the way back the saved state is out of reach.
TEST(BinaryEditDocument, UndoingBackToTheSavedBytesLeavesTheDocumentUnmodified)
{
    ShownBinaryEdit e("\x10\x20\x30");
    EXPECT_FALSE(e->isModified());
    e.type("5");
    EXPECT_TRUE(e->isModified());
    e->undo();
    EXPECT_FALSE(e->isModified()) << "back at the loaded bytes";
    e->redo();
    EXPECT_TRUE(e->isModified());
    e->undo();

    // Saved after two edits: undoing one modifies, redoing it is the saved state again.
    e.type("67");
    ASSERT_TRUE(e->saveDocument());
    EXPECT_FALSE(e->isModified());
    e->findAddress(2);
    e.type("8");
    EXPECT_TRUE(e->isModified());
    e->undo();
    EXPECT_FALSE(e->isModified()) << "back at the saved bytes";

    // markClean marks the current point; a new edit after undoing past it drops the way back.
    e.type("9");
    e->markClean();
    e->undo();
    EXPECT_TRUE(e->isModified());
    e.type("a");
    e->undo();
    EXPECT_TRUE(e->isModified()) << "the bytes marked clean can no longer be reached";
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

// The same kind of run against bytes worked out apart from the editor: each key's effect is
// predicted from the caret and the modes before it (an insert, an overwrite of one nibble or
// byte, a removal, or nothing), one model state per record, and undo and redo walk the
// model's own states. Movement keys and jumps must leave the bytes alone.
TEST(BinaryEditDocument, RandomEditsFollowAPlainByteModel)
{
    for (quint32 seed : {3u, 11u, 99u, 4096u, 65537u}) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        ShownBinaryEdit e(QByteArray("\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\xBB\xCC\xDD\xEE\xFF"
                                     "0123456789abcdef",
                                     32));
        std::vector<QByteArray> done{e.bytes()};
        std::vector<QByteArray> undone;
        auto record = [&](const QByteArray &next) {
            done.push_back(next);
            undone.clear();
        };
        const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,   Qt::Key_Down,
                                 Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown};
        const QString typed = QStringLiteral("0123456789abcdefACFxz~\u00e9\u0394");
        for (int step = 0; step < 3000; ++step) {
            const QByteArray model = done.back();
            const quint32 at = e->cursor();
            const quint32 size = quint32(model.size());
            const bool growable = !e->buffer().isFixedSize();
            const bool inserting = BinaryEdit::insertMode() && growable;
            const int choice = random.bounded(20);
            if (choice == 0) {
                BinaryEdit::setInsertMode(!BinaryEdit::insertMode());
            } else if (choice == 1) {
                e->toggleTextHex();
            } else if (choice == 2 && random.bounded(8) == 0) {
                // The history starts again with the other mode.
                e->toggleExtendFile();
                done = {model};
                undone.clear();
            } else if (choice == 3) {
                e.key(Qt::Key_Delete);
                if (at < size) {
                    QByteArray next = model;
                    if (growable)
                        next.remove(at, 1);
                    else
                        next[at] = 0;
                    record(next);
                }
            } else if (choice == 4) {
                e.key(Qt::Key_Backspace);
                if (at > 0 && at - 1 < size) {
                    QByteArray next = model;
                    if (growable)
                        next.remove(at - 1, 1);
                    else
                        next[at - 1] = 0;
                    record(next);
                }
            } else if (choice <= 7) {
                const Qt::Key key = moves[random.bounded(int(std::size(moves)))];
                e.key(key, random.bounded(3) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
            } else if (choice == 8) {
                e->findAddress(random.bounded(size + 3));
            } else if (choice == 9) {
                e->selectAll();
            } else if (choice == 10) {
                QByteArray pasted;
                for (int i = random.bounded(1, 5); i > 0; --i)
                    pasted.append(char(random.bounded(256)));
                e->pasteBytes(pasted);
                QByteArray next = model;
                for (qsizetype i = 0; i < pasted.size(); ++i) {
                    if (growable)
                        next.insert(at + i, pasted[i]);
                    else if (at + i < size)
                        next[at + i] = pasted[i];
                    else
                        break;
                    record(next);
                }
            } else if (choice == 11) {
                e->undo();
                if (done.size() > 1) {
                    undone.push_back(done.back());
                    done.pop_back();
                }
            } else if (choice == 12) {
                e->redo();
                if (!undone.empty()) {
                    done.push_back(undone.back());
                    undone.pop_back();
                }
            } else {
                const bool high = e->highNibble();
                const QChar c = typed.at(random.bounded(int(typed.size())));
                // Keys as a keyboard sends them: the text may be a character no byte holds.
                const int code = c.unicode() < 0x80 ? c.toUpper().unicode() : int(Qt::Key_unknown);
                QTest::sendKeyEvent(QTest::Click, e.editor.get(), Qt::Key(code), QString(c), Qt::NoModifier);
                QByteArray next = model;
                const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
                if (e->textMode()) {
                    // A byte holds no character above 0xFF: those keys are dropped.
                    if (c.unicode() <= 0xFF) {
                        if (at >= size || inserting) {
                            if (growable) {
                                next.insert(at, char(c.unicode()));
                                record(next);
                            }
                        } else {
                            next[at] = char(c.unicode());
                            record(next);
                        }
                    }
                } else if (digit >= 0) {
                    if (high && (at >= size || inserting)) {
                        if (growable) {
                            next.insert(at, char(digit << 4));
                            record(next);
                        }
                    } else if (high) {
                        next[at] = char((digit << 4) | (quint8(model[at]) & 15));
                        record(next);
                    } else if (at < size) {
                        next[at] = char((quint8(model[at]) & 0xF0) | digit);
                        record(next);
                    }
                }
            }
            ASSERT_EQ(e.bytes(), done.back()) << "step " << step << ", choice " << choice << ", caret " << at;
            ASSERT_EQ(e->undoIndex() + 1, int(done.size()) - 1) << "step " << step;
            ASSERT_EQ(e->canRedo(), !undone.empty()) << "step " << step;
            // The caret stands on a byte, or just after the last one of a growable buffer.
            const quint32 now = e->buffer().size();
            ASSERT_LE(e->cursor(), e->buffer().isFixedSize() && now ? now - 1 : now) << "step " << step;
        }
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

// Save As through the file dialog: an existing file the user may not write is refused with
// the read-only warning, nothing is saved and the answer is false; a new name saves there.
TEST(BinaryEditDocument, SaveAsDialogRefusesReadOnlyFilesAndSavesNewNames)
{
    ShownBinaryEdit e("ABCD");
    e.type("5");
    const QString locked = writeBytes(e.dir.filePath("locked.bin"), "lock");
    ::chmod(QFile::encodeName(locked).constData(), 0444);
    // The super-user may write any file: then there is no read-only file to refuse.
    const bool enforced = ::access(QFile::encodeName(locked).constData(), W_OK) != 0;
    const QString fresh = e.dir.filePath("fresh.bin");
    QStringList names{locked, fresh};
    if (!enforced)
        names.removeFirst();
    QString seen;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && !names.isEmpty()) {
            // As typed: a dialog whose name field has the focus leaves selectFile's name out.
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(field, nullptr);
            field->setText(names.takeFirst());
            static_cast<QDialog *>(dialog)->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen += box->windowTitle() + u'|' + box->text() + u'|';
            box->button(QMessageBox::Cancel)->click();
        }
    });
    driver.start(20);
    if (enforced) {
        EXPECT_FALSE(e->saveAs());
        EXPECT_EQ(seen, "locked.bin read-only|" + locked +
                            "\n\nThis file exists and is read-only. Please use a different filename.\n|");
        EXPECT_EQ(readBytes(locked), "lock");
        EXPECT_TRUE(e->isModified());
        EXPECT_EQ(e->fileName().path(), e.path);
    }
    EXPECT_TRUE(e->saveAs());
    const QString expected = writeBytes(e.dir.filePath("expected"), "QBCD");
    EXPECT_EQ(QProcess::execute(QStringLiteral("cmp"), {fresh, expected}), 0);
    EXPECT_EQ(e->fileName().path(), fresh);
    EXPECT_FALSE(e->isModified());
    EXPECT_TRUE(e->undoRecords().empty());
    EXPECT_EQ(readBytes(e.path), "ABCD");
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
