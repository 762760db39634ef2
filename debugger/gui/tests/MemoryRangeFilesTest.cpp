// The memory window's ranges in image files: the menu entries and when they are enabled, the
// file names the save dialog's answer becomes, the displayed range and the selection written in
// each format (read back by objcopy), read-only and unwritable files, unreadable memory, loading
// raw and addressed images, a malformed file, and the export to binary editors.
#include "MemoryTestSupport.h"

#include "debugger/gui/MemoryWindow.h"
#include "debugger/gui/MemoryWindowView.h"
#include "kit/KestDialog.h"
#include "kit/KestPopupMenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The image as a flat binary from its lowest address, through GNU objcopy.
QByteArray throughObjcopy(const QString &path, const char *format)
{
    const QString out = path + QStringLiteral(".flat");
    QProcess objcopy;
    objcopy.start(QStringLiteral("objcopy"), {QStringLiteral("-I"), QString::fromLatin1(format), QStringLiteral("-O"),
                                              QStringLiteral("binary"), path, out});
    if (!objcopy.waitForFinished(20000) || objcopy.exitCode() != 0)
        return QByteArray("objcopy failed: ") + objcopy.readAllStandardError();
    return fileBytes(out);
}

// The window with its file dialog answered by the test.
class AnsweredMemoryWindow : public MemoryWindow {
public:
    using MemoryWindow::MemoryWindow;
    QString chosen;
    QStringList asked; // "save srec", "load bin", ...

protected:
    QString chooseFile(const QByteArray &extension, bool save) override
    {
        asked << (save ? QStringLiteral("save ") : QStringLiteral("load ")) + QString::fromLatin1(extension);
        return chosen;
    }
};

class MemoryRangeFilesTest : public MemoryWindowTestBase {
protected:
    MemoryRangeFilesTest()
    {
        memory.frames.push_back(std::make_unique<Frame>());
        for (unsigned a = 0; a < 0x100; ++a)
            memory.bytes[0x200 + a] = std::uint8_t(a ^ 0x5A);
        window->resize(900, 500);
        window->show();
        memoryWindow = new AnsweredMemoryWindow(QStringLiteral("Memory &1"), QPixmap(), QStringLiteral("Memory1Window"),
                                        window.get(), QStringLiteral("$ide_memory_window"));
        memoryWindow->resize(800, 300);
        memoryWindow->show();
        QApplication::processEvents();
        view = memoryWindow->view();
    }
    QByteArray target(unsigned first, unsigned count) const
    {
        QByteArray bytes;
        for (unsigned i = 0; i < count; ++i)
            bytes += char(memory.byteAt(first + i));
        return bytes;
    }
    // Answers every message box with its first button, keeping what it showed.
    void answerBoxes()
    {
        boxes.clear();
        delete poll;
        poll = new QTimer(memoryWindow);
        QObject::connect(poll, &QTimer::timeout, poll, [this] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!box)
                return;
            QStringList lines;
            for (QLabel *label : box->findChildren<QLabel *>())
                if (!label->text().isEmpty())
                    lines << label->text();
            boxes << lines.join(u'|');
            box->done(KestDialog::Ok);
        });
        poll->start(20);
    }
    // The file the next dialog answers (empty: cancelled).
    void answerDialogs(const QString &path)
    {
        memoryWindow->chosen = path;
        answerBoxes();
    }
    void showRange(unsigned address, unsigned bytes) { memoryWindow->update(address, bytes); }

    QTemporaryDir dir;
    AnsweredMemoryWindow *memoryWindow = nullptr;
    MemoryWindowView *view = nullptr;
    QStringList boxes;
    QPointer<QTimer> poll;
};

TEST_F(MemoryRangeFilesTest, TheMenuHoldsTheFiveFormatsThriceAndEnablesThemByConnectionAndSelection)
{
    KestPopupMenu *menu = memoryWindow->contextMenu();
    QStringList titles;
    QMap<QString, QStringList> entries;
    for (QAction *item : menu->actions()) {
        if (item->menu()) {
            titles << item->text();
            for (QAction *inner : item->menu()->actions())
                entries[item->text()] << inner->text();
        }
    }
    const QStringList formats = {"&Binary File", "&Motorola S-Record File", "&Intel Hex File (.hex)",
                                 "&TI Hex File (.txt)", "&Hex File (.lst)"};
    EXPECT_EQ(titles, (QStringList{"Add&ress Order", "Auto &Refresh", "Sa&ve As", "Save Se&lection As", "&Load From"}));
    for (const char *title : {"Sa&ve As", "Save Se&lection As", "&Load From"})
        EXPECT_EQ(entries.value(QString::fromLatin1(title)), formats) << title;

    const auto enabled = [&](const char *name) { return memoryWindow->action(QString::fromLatin1(name))->isEnabled(); };
    const auto popUp = [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), memoryWindow->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(memoryWindow, &event);
        menu->hide();
    };
    showRange(0x200, 32);
    popUp();
    EXPECT_TRUE(enabled("MemoryExportToBinaryEditor"));
    EXPECT_TRUE(enabled("MemorySaveAs.srec"));
    EXPECT_TRUE(enabled("MemoryLoadFrom.lst"));
    EXPECT_FALSE(enabled("MemorySaveSelectionAs.bin")) << "no selection";
    QTest::mouseClick(view, Qt::LeftButton, {}, view->pixelOf(view->dataColumn(1), 0) + QPoint(2, 2));
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, view->pixelOf(view->dataColumn(3), 0) + QPoint(2, 2));
    popUp();
    EXPECT_TRUE(enabled("MemorySaveSelectionAs.bin"));
    window->connected = false;
    popUp();
    EXPECT_FALSE(enabled("MemoryExportToBinaryEditor"));
    EXPECT_FALSE(enabled("MemorySaveAs.bin"));
    EXPECT_FALSE(enabled("MemoryLoadFrom.hex"));
    EXPECT_FALSE(enabled("MemorySaveSelectionAs.bin"));
}

TEST_F(MemoryRangeFilesTest, ANameWithoutADotGetsTheFormatsExtensionAndObjcopyReadsEachFormatBack)
{
    showRange(0x210, 40);
    // A plain name in a folder whose name has a dot: only the file's own name counts.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("images.d")));
    answerDialogs(dir.filePath(QStringLiteral("images.d/range")));
    memoryWindow->saveToSRecord();
    EXPECT_EQ(memoryWindow->asked, QStringList{"save srec"});
    const QString srec = dir.filePath(QStringLiteral("images.d/range.srec"));
    ASSERT_TRUE(QFile::exists(srec));
    EXPECT_EQ(throughObjcopy(srec, "srec"), target(0x210, 40));
    EXPECT_EQ(memory.blockReads.last(), qMakePair(0x210u, 40u));

    // Another extension is kept, and the file is written in the entry's format all the same.
    answerDialogs(dir.filePath(QStringLiteral("range.dat")));
    memoryWindow->saveToIntelHex();
    EXPECT_EQ(throughObjcopy(dir.filePath(QStringLiteral("range.dat")), "ihex"), target(0x210, 40));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("range.dat.hex"))));

    answerDialogs(dir.filePath(QStringLiteral("raw")));
    memoryWindow->saveToBinary();
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("raw.bin"))), target(0x210, 40));
    EXPECT_TRUE(window->errors.isEmpty()) << window->errors.join(u'\n').toStdString();
}

TEST_F(MemoryRangeFilesTest, ABackwardsWordSelectionSavesFromItsLowerEndThroughItsLastByte)
{
    memoryWindow->setDataSize(2);
    memoryWindow->setColumnsText(QStringLiteral("8"));
    view->setColumns(8);
    showRange(0x200, 32);
    // The anchor on the element at 0x20E, the end on the one at 0x200.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->pixelOf(view->dataColumn(7), 0) + QPoint(2, 2));
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, view->pixelOf(view->dataColumn(0), 0) + QPoint(2, 2));
    ASSERT_TRUE(view->hasSelection());
    EXPECT_EQ(view->elementSize(), 2u);
    EXPECT_EQ(view->selectionFirst(), 0x200u);
    EXPECT_EQ(view->selectionLast(), 0x20Fu);
    answerDialogs(dir.filePath(QStringLiteral("words.bin")));
    memoryWindow->saveSelectionToBinary();
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("words.bin"))), target(0x200, 16));
    answerDialogs(dir.filePath(QStringLiteral("words.txt")));
    memoryWindow->saveSelectionToTIHex();
    EXPECT_TRUE(fileBytes(dir.filePath(QStringLiteral("words.txt"))).startsWith("@0200"));
}

TEST_F(MemoryRangeFilesTest, ReadOnlyUnwritableAndUnreadableTargetsWriteNothingAndSaySo)
{
    showRange(0x200, 16);
    const QString locked = dir.filePath(QStringLiteral("locked.srec"));
    writeFile(locked, "old");
    QFile::setPermissions(locked, QFile::ReadOwner);
    // The super-user may write any file: there the question never comes.
    if (!QFileInfo(locked).isWritable()) {
        answerDialogs(locked);
        memoryWindow->saveToSRecord();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].contains(QStringLiteral("locked.srec read-only"))) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(locked + QStringLiteral("\n\nThis file exists and is not writable. Please use "
                                                              "a different filename.")));
        EXPECT_EQ(fileBytes(locked), QByteArray("old"));
        EXPECT_TRUE(memory.blockReads.isEmpty()) << "nothing read for a file that cannot take it";
    }

    // A folder that does not exist, in both kinds of writer.
    for (const char *name : {"missing/range.bin", "missing/range.hex"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        answerDialogs(path);
        if (path.endsWith(QLatin1String(".bin")))
            memoryWindow->saveToBinary();
        else
            memoryWindow->saveToIntelHex();
        ASSERT_FALSE(window->errors.isEmpty()) << name;
        EXPECT_EQ(window->errors.last(), QStringLiteral("Cannot write ") + path);
    }

    // Memory that cannot be read leaves an existing file as it was.
    const QString kept = dir.filePath(QStringLiteral("kept.bin"));
    writeFile(kept, "kept");
    memory.failReads = true;
    answerDialogs(kept);
    memoryWindow->saveToBinary();
    EXPECT_EQ(window->errors.last(), QStringLiteral("Memory secured or not readable"));
    EXPECT_EQ(fileBytes(kept), QByteArray("kept"));
    // A cancelled dialog reads nothing.
    memory.failReads = false;
    memory.blockReads.clear();
    answerDialogs(QString());
    memoryWindow->saveToBinary();
    memory.blockWrites.clear();
    memoryWindow->loadFromBinary();
    EXPECT_TRUE(memory.blockReads.isEmpty());
    EXPECT_TRUE(memory.blockWrites.isEmpty());
}

TEST_F(MemoryRangeFilesTest, TheDialogsAreTheToolkitsWithTheFormatsFilter)
{
    // The plain window asks through the real dialogs; each is cancelled here.
    auto *plain = new MemoryWindow(QStringLiteral("Memory &2"), QPixmap(), QStringLiteral("Memory2Window"),
                                   window.get(), QStringLiteral("$ide_memory_window"));
    plain->update(0x200u, 16u);
    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            seen << dialog->objectName() + QLatin1Char(' ') + dialog->nameFilters().join(u';') +
                        (dialog->acceptMode() == QFileDialog::AcceptSave ? QStringLiteral(" save") : QString());
            dialog->reject();
        }
    });
    poll.start(20);
    memory.blockReads.clear();
    plain->saveToHex();
    plain->loadFromTIHex();
    EXPECT_EQ(seen, (QStringList{"saveAs file dialogChoose a file *.lst save", "load file dialogChoose a file *.txt"}));
    EXPECT_TRUE(memory.blockReads.isEmpty());
    EXPECT_TRUE(memory.blockWrites.isEmpty());
}

TEST_F(MemoryRangeFilesTest, RawBinaryLoadsAtTheStartAddressAndAddressedImagesAtTheirOwn)
{
    showRange(0x280, 16);
    const QString raw = dir.filePath(QStringLiteral("patch.bin"));
    writeFile(raw, QByteArray("\x11\x22\x33", 3));
    answerDialogs(raw);
    memoryWindow->loadFromBinary();
    EXPECT_EQ(memoryWindow->asked, QStringList{"load bin"});
    EXPECT_EQ(target(0x280, 3), QByteArray("\x11\x22\x33", 3));
    // The window reads the loaded bytes back at once.
    EXPECT_TRUE(view->cellsText().startsWith(QStringLiteral("0280: 11* 22* 33* "))) << view->cellsText().toStdString();

    // An Intel hex record for 0x0300, whatever the window shows.
    const QString hex = dir.filePath(QStringLiteral("patch.hex"));
    writeFile(hex, ":0203000001FFFB\n:00000001FF\n");
    answerDialogs(hex);
    memoryWindow->loadFromIntelHex();
    EXPECT_EQ(memory.blockWrites.last(), qMakePair(0x300u, 2u));
    EXPECT_EQ(target(0x300, 2), QByteArray("\x01\xFF", 2));
    EXPECT_TRUE(window->errors.isEmpty()) << window->errors.join(u'\n').toStdString();

    // A saved range loads back byte for byte in every addressed format, and raw binary at the
    // window's address.
    const QByteArray before = target(0x200, 48);
    showRange(0x200, 48);
    // Plain functions, not pointers to members: GCC 12's sanitizers misreport calls through a
    // member pointer taken from a table.
    using Operation = void (*)(MemoryWindow *);
    const QList<std::pair<Operation, Operation>> formats = {
        {[](MemoryWindow *w) { w->saveToSRecord(); }, [](MemoryWindow *w) { w->loadFromSRecord(); }},
        {[](MemoryWindow *w) { w->saveToIntelHex(); }, [](MemoryWindow *w) { w->loadFromIntelHex(); }},
        {[](MemoryWindow *w) { w->saveToTIHex(); }, [](MemoryWindow *w) { w->loadFromTIHex(); }},
        {[](MemoryWindow *w) { w->saveToHex(); }, [](MemoryWindow *w) { w->loadFromHex(); }},
        {[](MemoryWindow *w) { w->saveToBinary(); }, [](MemoryWindow *w) { w->loadFromBinary(); }},
    };
    int number = 0;
    for (const auto &[save, load] : formats) {
        const QString path = dir.filePath(QStringLiteral("round%1.img").arg(++number));
        answerDialogs(path);
        save(memoryWindow);
        for (unsigned a = 0x200; a < 0x230; ++a)
            memory.bytes[a] = 0;
        load(memoryWindow);
        EXPECT_EQ(target(0x200, 48), before) << number;
    }
    EXPECT_TRUE(window->errors.isEmpty()) << window->errors.join(u'\n').toStdString();
}

TEST_F(MemoryRangeFilesTest, AMalformedImageIsShownAndWritesNothing)
{
    showRange(0x200, 16);
    const QString bad = dir.filePath(QStringLiteral("bad.hex"));
    writeFile(bad, ":0203000001FF00\n:00000001FF\n");
    answerDialogs(bad);
    memoryWindow->loadFromIntelHex();
    ASSERT_EQ(window->errors.size(), 1);
    EXPECT_TRUE(window->errors[0].contains(QStringLiteral("checksum"))) << window->errors[0].toStdString();
    const QString notRecords = dir.filePath(QStringLiteral("bad.srec"));
    writeFile(notRecords, "hello\n");
    answerDialogs(notRecords);
    memoryWindow->loadFromSRecord();
    ASSERT_EQ(window->errors.size(), 2);
    EXPECT_TRUE(memory.blockWrites.isEmpty());
    // Memory the target refuses to take.
    writeFile(dir.filePath(QStringLiteral("ok.bin")), "x");
    memory.failWrites = true;
    answerDialogs(dir.filePath(QStringLiteral("ok.bin")));
    memoryWindow->loadFromBinary();
    EXPECT_EQ(window->errors.last(), QStringLiteral("Memory secured or not readable"));
}

TEST_F(MemoryRangeFilesTest, ExportHandsTheDisplayedRangeToANewBinaryEditor)
{
    showRange(0x220, 24);
    memoryWindow->exportToBinary();
    showRange(0x240, 4);
    memoryWindow->exportToBinary();
    EXPECT_EQ(window->binaryDocuments, (QList<QByteArray>{target(0x220, 24), target(0x240, 4)}));
    memory.failReads = true;
    memoryWindow->exportToBinary();
    EXPECT_EQ(window->binaryDocuments.size(), 2);
}

} // namespace
