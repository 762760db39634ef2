// A user's road through the binary editor in the IDE: a 600-byte file of a copy of HelloC is
// selected in the project explorer and opened with Tools > Open With > Binary Editor; bytes are
// typed in the hex and in the text column, one undo, Save, and the file holds what cmp expects;
// Go To 0x1F4 shows "At 000001F4" in the status bar; opening the file again activates the
// same editor and opening it as text is refused.
#include "testing/IdeSession.h"

#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/search/binary/BinaryEdit.h"
#include "ide/search/binary/BinaryEditDialogs.h"
#include "ide/search/binary/BinaryEditInterface.h"
#include "ide/shell/EditorController.h"
#include "kit/KestLabel.h"
#include "kit/SpinBox.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace {

// The copy of HelloC with a 600-byte data file in its project.
struct HelloCWithData {
    QTemporaryDir dir;
    QByteArray bytes;
    HelloCWithData()
    {
        const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/examples/helloc");
        for (const QString &name : QDir(source).entryList(QDir::Files))
            QFile::copy(source + u'/' + name, dir.filePath(name));
        QFile solution(dir.filePath("helloc.kxp"));
        solution.setPermissions(solution.permissions() | QFile::WriteOwner);
        solution.open(QIODevice::ReadOnly);
        QByteArray text = solution.readAll();
        solution.close();
        text.replace("<file file_name=\"main.c\" />", "<file file_name=\"main.c\" />\n    <file file_name=\"data.dat\" />");
        solution.open(QIODevice::WriteOnly | QIODevice::Truncate);
        solution.write(text);
        solution.close();
        for (int i = 0; i < 600; ++i)
            bytes.append(char(i * 7));
        QFile data(dir.filePath("data.dat"));
        data.open(QIODevice::WriteOnly);
        data.write(bytes);
    }
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
};

QList<BinaryEdit *> binaryEditors(QWidget *window) { return window->findChildren<BinaryEdit *>(); }

TEST(BinaryEditSession, OpenEditUndoSaveGoToAndReopen)
{
    IdeSession ide;
    HelloCWithData copy;
    KestrumWindow &window = ide.window();
    ASSERT_TRUE(ide.open(copy.path("helloc.kxp")));
    ProjectElement *project = window.activeProjectElement();
    ProjectElement *node = projectSystem()->findFileChild(project, QStringLiteral("data.dat"));
    ASSERT_NE(node, nullptr);
    window.setSelectedProjectItem(node);
    auto *tool = window.findChild<QAction *>(QStringLiteral("Tool.BinaryEditor"));
    ASSERT_NE(tool, nullptr);
    tool->trigger();
    ASSERT_TRUE(IdeSession::waitFor([&] { return binaryEditors(&window).size() == 1; }, 5000));
    BinaryEdit *editor = binaryEditors(&window).first();
    EXPECT_EQ(editor->fileName().path(), QFileInfo(copy.path("data.dat")).absoluteFilePath());
    EXPECT_EQ(editor->buffer().size(), 600u);
    BinaryEdit::setInsertMode(false);
    editor->setFocus();
    QApplication::setActiveWindow(&window);

    // Hex at 0: "ab" then "cd"; text at 0x10: "Hi"; one undo takes back the "i".
    QTest::keyClicks(editor, QStringLiteral("abcd"));
    editor->findAddress(0x10);
    QTest::keyClick(editor, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Hi"));
    EXPECT_EQ(editor->statusText(), "At 00000012");
    editor->undo();
    QByteArray expected = copy.bytes;
    expected[0] = char(0xAB);
    expected[1] = char(0xCD);
    expected[0x10] = 'H';
    EXPECT_EQ(editor->buffer().data(), expected);
    EXPECT_TRUE(editor->isModified());
    QTest::keyClick(editor, Qt::Key_T, Qt::ControlModifier);

    // Save by the slot name the main window's File > Save command forwards to.
    ASSERT_TRUE(QMetaObject::invokeMethod(editor, "save"));
    EXPECT_FALSE(editor->isModified());
    const QString expectedFile = copy.path("expected.dat");
    QFile out(expectedFile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(expected);
    out.close();
    EXPECT_EQ(QProcess::execute(QStringLiteral("cmp"), {copy.path("data.dat"), expectedFile}), 0);

    // Go To 0x1F4 through the editor's own Ctrl+G and its dialog.
    QTimer::singleShot(100, [&] {
        auto *dialog = qobject_cast<BinaryEditGotoDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->spinBox()->setValue(0x1F4);
        dialog->findChild<QPushButton *>(QStringLiteral("Go"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
    });
    QTest::keyClick(editor, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(editor->cursor(), 0x1F4u);
    EXPECT_EQ(editor->statusText(), "At 000001F4");
    IdeSession::waitFor([] { return false; }, 100);
    bool shown = false;
    for (TextIconLabel *label : window.findChildren<TextIconLabel *>())
        shown = shown || label->text(0).contains(QStringLiteral("At 000001F4"));
    EXPECT_TRUE(shown);

    // The same file again: the same editor, activated, its caret where it was; as text: refused.
    window.setSelectedProjectItem(node);
    ASSERT_TRUE(tool->isEnabled());
    tool->trigger();
    EXPECT_EQ(binaryEditors(&window).size(), 1);
    EXPECT_EQ(editor->cursor(), 0x1F4u);
    EXPECT_EQ(dynamic_cast<BinaryEdit *>(window.activeDocument()), editor);
    BoxAnswerer answer({"OK"});
    EXPECT_EQ(window.openTextFile(editor->fileName(), 0), nullptr);
    EXPECT_TRUE(answer.seen.contains(QStringLiteral("The file is open in another type of editor")))
        << answer.seen.toStdString();
    EXPECT_EQ(binaryEditors(&window).size(), 1);
}

TEST(BinaryEditSession, EmptyFileGivesNoEditorAndMemoryBytesHaveNoFile)
{
    IdeSession ide;
    HelloCWithData copy;
    KestrumWindow &window = ide.window();
    QFile(copy.path("empty.dat")).open(QIODevice::WriteOnly);
    EXPECT_EQ(window.openBinaryFile(FilePath(copy.path("empty.dat")), 0), nullptr);
    EXPECT_TRUE(binaryEditors(&window).isEmpty());
    Edit *memory = window.openBinaryData(QByteArray("\x12\x34", 2));
    ASSERT_NE(memory, nullptr);
    auto *editor = dynamic_cast<BinaryEdit *>(memory);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Binary1.bin");
    EXPECT_TRUE(editor->fileName().isEmpty());
    EXPECT_EQ(editor->buffer().data(), QByteArray("\x12\x34", 2));
    Edit *second = window.openBinaryData(QByteArray("\x01", 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(dynamic_cast<QWidget *>(second)->windowTitle(), "Binary2.bin");
}

} // namespace
