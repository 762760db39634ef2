// The editor's file operations end to end on real files: loading and saving every fixture
// byte for byte (checked with cmp), line-ending repair, backups, write protection, Save Copy
// As, Insert File, the lock test, the encoding question and a failure at each save step.
#include "BoxAnswerer.h"
#include "EditorTestApp.h"

#include "core/CheckedFile.h"
#include "core/FileOperations.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/core/CodeTextFile.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

namespace {

const QString fixtures = QStringLiteral(TARVEX_SOURCE_DIR "/ide/editor/core/tests/data/");

// An editor whose file dialogs answer from a list.
class ScriptedEdit : public CodeEdit {
public:
    QStringList fileAnswers;
    int dialogsShown = 0;

protected:
    QString askSaveFileName(const QString &) override { return nextAnswer(); }
    QString askOpenFileName() override { return nextAnswer(); }

private:
    QString nextAnswer()
    {
        ++dialogsShown;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
};

int replaceAlways(QWidget *, const QString &, const QString &, const QString &, int, int, int) { return MessageBoxYes; }

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

bool sameFiles(const QString &a, const QString &b)
{
    return QProcess::execute(QStringLiteral("cmp"), {a, b}) == 0;
}

class CodeEditFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        editorTestApp();
        warningBoxHook = replaceAlways;
        CodeEdit::setBackupDepth(0);
        editor = std::make_unique<ScriptedEdit>();
        editor->resize(400, 300);
    }
    void TearDown() override
    {
        CodeEdit::setFailingSaveStep(-1);
        CodeEdit::setBackupDepth(0);
        warningBoxHook = nullptr;
        editor.reset();
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString copyFixture(const char *name)
    {
        const QString target = path(QLatin1String(name));
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(fixtures + QLatin1String(name), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
    QTemporaryDir dir;
    std::unique_ptr<ScriptedEdit> editor;
};

TEST_F(CodeEditFileTest, EveryFixtureSavesBackByteForByte)
{
    const struct {
        const char *file;
        const char *encoding;
    } cases[] = {{"lf.c", ""},           {"crlf.c", ""},       {"cr.txt", ""},
                 {"utf8.txt", "UTF-8"},  {"utf8-bom.txt", ""}, {"utf16le.txt", ""},
                 {"utf16be.txt", ""},    {"latin1.txt", "ISO-8859-1"}, {"cp1251.txt", "CP 1251"},
                 {"nul.txt", ""}};
    for (const auto &c : cases) {
        editor = std::make_unique<ScriptedEdit>();
        editor->setEncodingName(QString::fromLatin1(c.encoding));
        const QString file = copyFixture(c.file);
        ASSERT_TRUE(editor->load(FilePath(file))) << c.file;
        EXPECT_FALSE(editor->isModified()) << c.file;
        EXPECT_EQ(editor->fileSize(), QFileInfo(file).size()) << c.file;
        // Touch the text so the save is a real one, then put it back.
        editor->insertText({0, 0}, QStringLiteral("x"), true);
        editor->undo();
        ASSERT_TRUE(editor->save()) << c.file;
        EXPECT_TRUE(sameFiles(file, fixtures + QLatin1String(c.file))) << c.file;
    }
}

TEST_F(CodeEditFileTest, LFFileLoadsCleanWithItsLineEnding)
{
    ASSERT_TRUE(editor->load(FilePath(copyFixture("lf.c"))));
    EXPECT_FALSE(editor->isModified());
    EXPECT_EQ(editor->lineEnding(), CodeTextFile::LF);
    EXPECT_EQ(editor->lineCount(), 5);
    EXPECT_TRUE(editor->hasFileName());
    EXPECT_TRUE(editor->hasExistingFile());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("lf.c"));
    editor->setLineEndingCRLF();
    EXPECT_FALSE(editor->isModified());
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(readBytes(path("lf.c")), QByteArray("int main(void)\r\n{\r\n    return 0;\r\n}\r\n"));
}

TEST_F(CodeEditFileTest, MixedLineEndingsAreRepairedAsCRLF)
{
    BoxAnswerer boxes({QStringLiteral("OK")});
    ASSERT_TRUE(editor->load(FilePath(copyFixture("mixed.txt"))));
    EXPECT_EQ(boxes.answered, 1);
    EXPECT_TRUE(boxes.seen.startsWith(QStringLiteral("Code Editor|"))) << boxes.seen.toStdString();
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Inconsistent line endings"))) << boxes.seen.toStdString();
    EXPECT_TRUE(editor->isModified());
    EXPECT_EQ(editor->lineEnding(), CodeTextFile::CRLF);
    ASSERT_TRUE(editor->save());
    EXPECT_FALSE(editor->isModified());
    EXPECT_EQ(readBytes(path("mixed.txt")), QByteArray("one\r\ntwo\r\nthree\r\n"));
}

TEST_F(CodeEditFileTest, MarkIsFoundAndWrittenOnce)
{
    const QString file = copyFixture("utf8-bom.txt");
    ASSERT_TRUE(editor->load(FilePath(file)));
    EXPECT_EQ(editor->encodingName(), QStringLiteral("UTF-8"));
    EXPECT_EQ(editor->byteOrderMark(), CodeTextFile::Utf8Mark);
    EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("Grüße – € 5"));
    ASSERT_TRUE(editor->save());
    ASSERT_TRUE(editor->load(FilePath(file)));
    ASSERT_TRUE(editor->save());
    EXPECT_TRUE(readBytes(file).startsWith("\xEF\xBB\xBFGr"));
}

TEST_F(CodeEditFileTest, TextWithoutTerminatorIsOneCRLFLine)
{
    writeBytes(path("one.txt"), "just text");
    ASSERT_TRUE(editor->load(FilePath(path("one.txt"))));
    EXPECT_EQ(editor->lineCount(), 1);
    EXPECT_EQ(editor->lineEnding(), CodeTextFile::CRLF);
    writeBytes(path("empty.txt"), "");
    ASSERT_TRUE(editor->load(FilePath(path("empty.txt"))));
    EXPECT_EQ(editor->lineCount(), 1);
}

TEST_F(CodeEditFileTest, UnreadableAndLockedFilesLeaveTheDocument)
{
    editor->setText(QStringLiteral("kept"));
    QSignalSpy messages(editor.get(), &CodeEdit::message);
    {
        BoxAnswerer boxes({QStringLiteral("OK")});
        EXPECT_FALSE(editor->load(FilePath(path("missing.c"))));
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Can't read file")));
    }
    const QString file = copyFixture("lf.c");
    QFile holder(file);
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    ASSERT_TRUE(lockFile(holder));
    {
        BoxAnswerer boxes({QStringLiteral("OK")});
        EXPECT_FALSE(editor->load(FilePath(file)));
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Can't lock file")));
    }
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0][0].toString(), QStringLiteral("Can't open %1 for reading").arg(path("missing.c")));
    EXPECT_EQ(messages[1][0].toString(), QStringLiteral("Can't lock %1 for reading").arg(file));
    EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("kept"));
    EXPECT_FALSE(editor->hasFileName());
}

TEST_F(CodeEditFileTest, FourSavesAtDepthThreeKeepThreeBackups)
{
    CodeEdit::setBackupDepth(3);
    const QString file = copyFixture("lf.c");
    ASSERT_TRUE(editor->load(FilePath(file)));
    for (int i = 0; i < 4; ++i) {
        editor->insertText({0, 0}, QString::number(i), true);
        ASSERT_TRUE(editor->save());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"lf.c", "lf.c.bak", "lf.c.bak.2", "lf.c.bak.3"}));
    EXPECT_TRUE(readBytes(file).startsWith("3210int"));
    EXPECT_TRUE(readBytes(file + ".bak").startsWith("210int"));
    EXPECT_TRUE(readBytes(file + ".bak.3").startsWith("0int"));
}

TEST_F(CodeEditFileTest, AFailedSaveKeepsTheFileAndTheChanges)
{
    CodeEdit::setBackupDepth(1);
    const QString file = copyFixture("lf.c");
    const QByteArray old = readBytes(file);
    ASSERT_TRUE(editor->load(FilePath(file)));
    editor->insertText({0, 0}, QStringLiteral("// new\n"), true);
    using namespace CodeTextFile;
    for (int step : {CreateTemporary, WriteBytes, SyncBytes, CopyPermissions, CloseTemporary, RenameOver}) {
        CodeEdit::setFailingSaveStep(step);
        QSignalSpy messages(editor.get(), &CodeEdit::message);
        BoxAnswerer boxes({QStringLiteral("OK")});
        EXPECT_FALSE(editor->save()) << step;
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Can't write file"))) << step;
        EXPECT_EQ(messages.size(), 1) << step;
        EXPECT_TRUE(editor->isModified()) << step;
        EXPECT_EQ(readBytes(file), old) << step;
    }
    CodeEdit::setFailingSaveStep(-1);
    ASSERT_TRUE(editor->save());
    EXPECT_FALSE(editor->isModified());
    EXPECT_TRUE(readBytes(file).startsWith("// new\n"));
}

TEST_F(CodeEditFileTest, WriteProtectedFileAsksHowToSave)
{
    const QString file = copyFixture("lf.c");
    ASSERT_TRUE(editor->load(FilePath(file)));
    editor->insertText({0, 0}, QStringLiteral("x"), true);
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
    editor->refreshReadOnly();
    EXPECT_EQ(editor->readOnlyMode(), Edit::ReadOnlyFile);
    {
        BoxAnswerer boxes({QStringLiteral("Cancel")});
        EXPECT_FALSE(editor->save());
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("File is write protected")));
        EXPECT_EQ(readBytes(file), readBytes(fixtures + "lf.c"));
    }
    {
        BoxAnswerer boxes({QStringLiteral("Save As")});
        editor->fileAnswers = {QString()};
        EXPECT_FALSE(editor->save());
        EXPECT_EQ(editor->dialogsShown, 1);
    }
    {
        BoxAnswerer boxes({QStringLiteral("Overwrite")});
        EXPECT_TRUE(editor->save());
        EXPECT_TRUE(QFileInfo(file).permissions() & QFile::WriteOwner);
        EXPECT_EQ(editor->readOnlyMode(), Edit::Writable);
        EXPECT_TRUE(readBytes(file).startsWith("xint"));
    }
}

TEST_F(CodeEditFileTest, SaveAsOntoAReadOnlyFileAsksAgain)
{
    writeBytes(path("locked.c"), "keep");
    ASSERT_TRUE(QFile::setPermissions(path("locked.c"), QFile::ReadOwner));
    editor->setText(QStringLiteral("text"));
    editor->fileAnswers = {path("locked.c"), path("new.c")};
    QSignalSpy renamed(editor.get(), &CodeEdit::renamed);
    BoxAnswerer boxes({QStringLiteral("OK")});
    ASSERT_TRUE(editor->saveAs());
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Write to read-only file")));
    EXPECT_EQ(editor->dialogsShown, 2);
    EXPECT_EQ(readBytes(path("locked.c")), "keep");
    EXPECT_EQ(readBytes(path("new.c")), "text");
    EXPECT_EQ(editor->fileName().path(), path("new.c"));
    EXPECT_EQ(renamed.size(), 1);
}

TEST_F(CodeEditFileTest, SaveCopyAsKeepsTheDocumentAsItWas)
{
    const QString file = copyFixture("lf.c");
    ASSERT_TRUE(editor->load(FilePath(file)));
    const QDateTime stamp = editor->fileTimeStamp();
    editor->insertText({0, 0}, QStringLiteral("x"), true);
    editor->fileAnswers = {path("copy.c")};
    ASSERT_TRUE(editor->saveCopyAs());
    EXPECT_TRUE(readBytes(path("copy.c")).startsWith("xint"));
    EXPECT_EQ(readBytes(file), readBytes(fixtures + "lf.c"));
    EXPECT_EQ(editor->fileName().path(), file);
    EXPECT_TRUE(editor->isModified());
    EXPECT_EQ(editor->fileTimeStamp(), stamp);
    EXPECT_EQ(editor->fileTimeStamp(), QFileInfo(file).lastModified());
}

TEST_F(CodeEditFileTest, UnencodableTextAsksBeforeAnythingIsWritten)
{
    writeBytes(path("l1.txt"), "abc");
    editor->setEncodingName(QStringLiteral("ISO-8859-1"));
    ASSERT_TRUE(editor->load(FilePath(path("l1.txt"))));
    editor->insertText({0, 3}, QStringLiteral(" €"), true);
    EXPECT_FALSE(editor->checkEncoding(false));
    {
        BoxAnswerer boxes({QStringLiteral("Cancel")});
        EXPECT_FALSE(editor->save());
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Possible loss when encoding document")));
        EXPECT_EQ(readBytes(path("l1.txt")), "abc");
    }
    BoxAnswerer boxes({QStringLiteral("Save")});
    EXPECT_TRUE(editor->save());
    EXPECT_EQ(readBytes(path("l1.txt")), "abc ?");
}

TEST_F(CodeEditFileTest, InsertFileAddsItsLinesAtTheCaret)
{
    writeBytes(path("part.txt"), "\n\nthird\r\nlast\n");
    editor->setText(QStringLiteral("AB"));
    editor->moveCaret({0, 1});
    QSignalSpy messages(editor.get(), &CodeEdit::message);
    editor->fileAnswers = {path("part.txt")};
    editor->insertFile();
    EXPECT_EQ(editor->buffer().allText(), QStringLiteral("A\n\nthird\nlastB"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0].toString(), QStringLiteral("Inserted from file '%1'").arg(path("part.txt")));
    editor->undo();
    EXPECT_EQ(editor->buffer().allText(), QStringLiteral("AB"));

    BoxAnswerer boxes({QStringLiteral("OK")});
    editor->fileAnswers = {path("none.txt")};
    editor->insertFile();
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Can't read file")));
    EXPECT_EQ(editor->buffer().allText(), QStringLiteral("AB"));
}

TEST_F(CodeEditFileTest, ToggleReadOnlyFlipsTheOwnerWriteBit)
{
    const QString file = copyFixture("lf.c");
    ASSERT_TRUE(editor->load(FilePath(file)));
    editor->toggleReadOnly();
    EXPECT_FALSE(QFileInfo(file).permissions() & QFile::WriteOwner);
    EXPECT_TRUE(QFileInfo(file).permissions() & QFile::ReadOwner);
    EXPECT_EQ(editor->readOnlyMode(), Edit::ReadOnlyFile);
    EXPECT_FALSE(editor->isEditable());
    editor->toggleReadOnly();
    EXPECT_EQ(editor->readOnlyMode(), Edit::Writable);
}

} // namespace
