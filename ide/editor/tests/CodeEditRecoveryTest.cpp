// Recovery copies on real files: where they lie (md5sum as the oracle for the folder name),
// when they are written, kept and deleted, the lock that keeps a second IDE (a real second
// process holding flock) away, the Recover and Discard answers, the start-up pruning by age
// (ages forged with touch -d), and the unsaved-file table of the language services.
#include "BoxAnswerer.h"
#include "EditorTestApp.h"

#include "core/FileOperations.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/CodeEditRecovery.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>

#include <sys/stat.h>

namespace {

QByteArray readRecoveryBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeRecoveryBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QString md5sumOf(const QString &text)
{
    QProcess p;
    p.start(QStringLiteral("md5sum"));
    p.waitForStarted();
    p.write(text.toLatin1());
    p.closeWriteChannel();
    p.waitForFinished();
    return QString::fromLatin1(p.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
}

ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// An editor that takes part in code completion, as a C editor of the IDE does.
class CompletingEdit : public CodeEdit {
public:
    bool includedInCodeCompletion() const override { return true; }
};

class CodeEditRecoveryTest : public testing::Test {
protected:
    void SetUp() override
    {
        editorTestApp();
        ASSERT_TRUE(home.isValid() && work.isValid());
        setRootUserDirectory(home.path());
        CodeEdit::setRecoveryMinuteLength(60000);
        editor = std::make_unique<CodeEdit>();
        file = work.filePath(QStringLiteral("main.c"));
        writeRecoveryBytes(file, "int a;\nint b;\n");
    }
    void TearDown() override
    {
        editor.reset();
        freeUnsavedFiles();
        CodeEdit::setRecoveryMinuteLength(60000);
        setRootUserDirectory(QString());
    }
    QString copyPath() const { return recoveryFilePath(FilePath(file)); }
    // Loads the file, changes it and lets the timer's expiry write the copy.
    void editAndExpire(const QString &typed = QStringLiteral("x"))
    {
        ASSERT_TRUE(editor->load(FilePath(file)));
        editor->typeText(typed);
        ASSERT_TRUE(editor->isModified());
        editor->autoRecoveryTimeout();
    }

    QTemporaryDir home;
    QTemporaryDir work;
    QString file;
    std::unique_ptr<CodeEdit> editor;
};

TEST_F(CodeEditRecoveryTest, CopyPathIsTheDirectoryDigestOrUnsaved)
{
    const QString backups = home.path() + QStringLiteral("/backups");
    EXPECT_EQ(autoRecoveryDirectory(), userSettingsDirectory() + QStringLiteral("/backups"));
    const struct {
        QString path;
        QString expected;
    } cases[] = {
        {QStringLiteral("/src/one/main.c"), md5sumOf(QStringLiteral("/src/one")) + QStringLiteral("/main.c")},
        {QStringLiteral("/src/two/main.c"), md5sumOf(QStringLiteral("/src/two")) + QStringLiteral("/main.c")},
        {QStringLiteral("/main.c"), md5sumOf(QStringLiteral("/")) + QStringLiteral("/main.c")},
        {QStringLiteral("Untitled1"), QStringLiteral("unsaved/Untitled1")},
        {QStringLiteral("sub/notes.txt"), QStringLiteral("unsaved/notes.txt")},
        {QString(), QStringLiteral("unsaved/Untitled")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recoveryFilePath(FilePath(c.path), backups), backups + QLatin1Char('/') + c.expected)
            << c.path.toStdString();
    // Two directories whose names differ only beyond Latin-1 keep two folders.
    EXPECT_NE(recoveryFilePath(FilePath(QStringLiteral("/src/\u0416/a.c")), backups),
              recoveryFilePath(FilePath(QStringLiteral("/src/\u0417/a.c")), backups));
}

TEST_F(CodeEditRecoveryTest, FirstChangeStartsASingleShotTimerOfTheBackupTime)
{
    ASSERT_TRUE(editor->load(FilePath(file)));
    EXPECT_FALSE(editor->recoveryTimer()->isActive());
    editor->typeText(QStringLiteral("x"));
    ASSERT_TRUE(editor->recoveryTimer()->isActive());
    EXPECT_TRUE(editor->recoveryTimer()->isSingleShot());
    EXPECT_EQ(editor->recoveryTimer()->interval(), 60000);
    // Clean again stops it.
    editor->undo();
    EXPECT_FALSE(editor->isModified());
    EXPECT_FALSE(editor->recoveryTimer()->isActive());
    EXPECT_FALSE(QFileInfo::exists(copyPath()));
}

TEST_F(CodeEditRecoveryTest, TimerExpiryWritesTheCopyInUtf8)
{
    CodeEdit::setRecoveryMinuteLength(30);
    ASSERT_TRUE(editor->load(FilePath(file)));
    editor->typeText(QStringLiteral("Grüße \u20ac \u0416 "));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(copyPath()); }, 20000));
    EXPECT_EQ(readRecoveryBytes(copyPath()), QByteArray("Grüße € Ж int a;\nint b;\n"));
    EXPECT_EQ(editor->recoveryFileName(), copyPath());
    // The timer goes on while the document stays modified.
    EXPECT_TRUE(editor->recoveryTimer()->isActive());
    EXPECT_EQ(QFileInfo(copyPath()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

TEST_F(CodeEditRecoveryTest, CopyIsRewrittenOnlyAfterAChange)
{
    editAndExpire();
    const ino_t first = inodeOf(copyPath());
    ASSERT_NE(first, ino_t(0));
    editor->autoRecoveryTimeout();
    EXPECT_EQ(inodeOf(copyPath()), first) << "rewritten without a change";
    // A shorter text replaces a longer one completely.
    editor->selectAll();
    editor->typeText(QStringLiteral("z"));
    editor->autoRecoveryTimeout();
    EXPECT_NE(inodeOf(copyPath()), first);
    EXPECT_EQ(readRecoveryBytes(copyPath()), QByteArray("z"));
    // Nothing but the copy is left beside it.
    EXPECT_EQ(QDir(QFileInfo(copyPath()).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(CodeEditRecoveryTest, CleanAgainDeletesTheCopyAndItsFolder)
{
    const struct {
        const char *how;
        std::function<void(CodeEdit &)> clean;
    } cases[] = {
        {"undo", [](CodeEdit &e) { e.undo(); }},
        {"save", [](CodeEdit &e) { ASSERT_TRUE(e.save()); }},
        {"markClean", [](CodeEdit &e) { e.markClean(); }},
    };
    for (const auto &c : cases) {
        editor = std::make_unique<CodeEdit>();
        writeRecoveryBytes(file, "int a;\nint b;\n");
        editAndExpire();
        ASSERT_TRUE(QFileInfo::exists(copyPath())) << c.how;
        c.clean(*editor);
        EXPECT_FALSE(QFileInfo::exists(copyPath())) << c.how;
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(copyPath()).path())) << c.how;
        EXPECT_TRUE(QFileInfo::exists(home.path())) << c.how;
        EXPECT_TRUE(editor->recoveryFileName().isEmpty()) << c.how;
    }
}

TEST_F(CodeEditRecoveryTest, KilledEditorLeavesTheCopyAndRecoverIsOneUndoStep)
{
    editAndExpire(QStringLiteral("/* typed */ "));
    editor.reset(); // an editor gone without saving, as after a crash
    ASSERT_TRUE(QFileInfo::exists(copyPath()));

    editor = std::make_unique<CodeEdit>();
    BoxAnswerer boxes({QStringLiteral("Recover")});
    ASSERT_TRUE(editor->load(FilePath(file)));
    EXPECT_EQ(boxes.answered, 1);
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Recover File"))) << boxes.seen.toStdString();
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("An unsaved version of ") + file
                                    + QStringLiteral(" from another session has been found.")))
        << boxes.seen.toStdString();
    EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("/* typed */ int a;"));
    EXPECT_TRUE(editor->isModified());
    EXPECT_EQ(editor->recoveryFileName(), copyPath());
    EXPECT_TRUE(editor->recoveryTimer()->isActive());
    // The copy now belongs to this editor: a further expiry without changes leaves it alone.
    const ino_t held = inodeOf(copyPath());
    editor->autoRecoveryTimeout();
    EXPECT_EQ(inodeOf(copyPath()), held);
    editor->undo();
    EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("int a;"));
    EXPECT_FALSE(editor->isModified());
    EXPECT_FALSE(QFileInfo::exists(copyPath()));
}

TEST_F(CodeEditRecoveryTest, DiscardDeletesAndClosingTheBoxKeeps)
{
    writeRecoveryBytes(copyPath(), "recovered");
    {
        BoxAnswerer boxes({QStringLiteral("no such button")});
        ASSERT_TRUE(editor->load(FilePath(file)));
        EXPECT_EQ(boxes.answered, 1);
    }
    EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("int a;"));
    EXPECT_EQ(readRecoveryBytes(copyPath()), QByteArray("recovered"));
    EXPECT_TRUE(editor->recoveryFileName().isEmpty());
    {
        BoxAnswerer boxes({QStringLiteral("Discard")});
        ASSERT_TRUE(editor->load(FilePath(file)));
        EXPECT_EQ(boxes.answered, 1);
    }
    EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("int a;"));
    EXPECT_FALSE(editor->isModified());
    EXPECT_FALSE(QFileInfo::exists(copyPath()));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(copyPath()).path()));
}

TEST_F(CodeEditRecoveryTest, CopyLockedByAnotherProcessIsNeitherOfferedNorWritten)
{
    writeRecoveryBytes(copyPath(), "theirs");
    // A second IDE holding the copy: flock(1) takes the same kind of lock the editors take.
    QProcess holder;
    holder.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                        QStringLiteral("exec 9<>\"$0\"; flock -x 9; echo locked; exec sleep 60"),
                                        copyPath()});
    ASSERT_TRUE(holder.waitForReadyRead(20000));
    {
        BoxAnswerer boxes({QStringLiteral("Recover")});
        ASSERT_TRUE(editor->load(FilePath(file)));
        QTest::qWait(100);
        EXPECT_EQ(boxes.answered, 0);
    }
    EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("int a;"));
    editor->typeText(QStringLiteral("mine"));
    editor->autoRecoveryTimeout();
    EXPECT_EQ(readRecoveryBytes(copyPath()), QByteArray("theirs"));
    EXPECT_TRUE(editor->recoveryFileName().isEmpty());
    editor->undo();
    EXPECT_EQ(readRecoveryBytes(copyPath()), QByteArray("theirs"));
    holder.kill();
    holder.waitForFinished();
}

TEST_F(CodeEditRecoveryTest, BackupTimeZeroWritesNothingButStillOffers)
{
    EnvironmentSettings settings;
    settings.setSaveEnabled(false);
    settings.defineSettings();
    settings.setting(EnvironmentSettings::TextEditorAutoRecoveryBackupTime)->setValue(QStringLiteral("0"));
    ASSERT_TRUE(editor->load(FilePath(file)));
    editor->typeText(QStringLiteral("x"));
    EXPECT_FALSE(editor->recoveryTimer()->isActive());
    editor->markClean();
    writeRecoveryBytes(copyPath(), "left behind");
    BoxAnswerer boxes({QStringLiteral("Recover")});
    ASSERT_TRUE(editor->load(FilePath(file)));
    EXPECT_EQ(boxes.answered, 1);
    EXPECT_EQ(editor->buffer().lineText(0), QStringLiteral("left behind"));
}

TEST_F(CodeEditRecoveryTest, UntitledDocumentsAndSameNamesElsewhereKeepApart)
{
    editor->typeText(QStringLiteral("scratch"));
    editor->autoRecoveryTimeout();
    EXPECT_EQ(editor->recoveryFileName(), autoRecoveryDirectory() + QStringLiteral("/unsaved/Untitled"));
    EXPECT_EQ(readRecoveryBytes(editor->recoveryFileName()), QByteArray("scratch"));

    QTemporaryDir other;
    const QString second = other.filePath(QStringLiteral("main.c"));
    writeRecoveryBytes(second, "other\n");
    auto editor2 = std::make_unique<CodeEdit>();
    ASSERT_TRUE(editor2->load(FilePath(second)));
    editor2->typeText(QStringLiteral("2"));
    editor2->autoRecoveryTimeout();
    editAndExpire(QStringLiteral("1"));
    EXPECT_NE(QFileInfo(editor->recoveryFileName()).path(), QFileInfo(editor2->recoveryFileName()).path());
    EXPECT_EQ(readRecoveryBytes(copyPath()), QByteArray("1int a;\nint b;\n"));
    EXPECT_EQ(readRecoveryBytes(editor2->recoveryFileName()), QByteArray("2other\n"));
}

TEST_F(CodeEditRecoveryTest, PruningDeletesCopiesOlderThanTheKeepTime)
{
    const QString backups = autoRecoveryDirectory();
    const struct {
        const char *path;
        const char *age;
        bool kept;
    } cases[] = {
        {"/aaaa/old.c", "4 days ago", false}, {"/aaaa/recent.c", "3 days ago", true},
        {"/bbbb/old.c", "10 days ago", false}, {"/stray.c", "30 days ago", true},
        {"/cccc/today.c", "now", true},
    };
    for (const auto &c : cases) {
        const QString path = backups + QLatin1String(c.path);
        writeRecoveryBytes(path, "x");
        ASSERT_EQ(QProcess::execute(QStringLiteral("touch"), {QStringLiteral("-d"), QLatin1String(c.age), path}), 0);
    }
    EXPECT_EQ(pruneRecoveryFiles(backups, 0), 0);
    EXPECT_EQ(pruneRecoveryFiles(backups, 3), 2);
    for (const auto &c : cases)
        EXPECT_EQ(QFileInfo::exists(backups + QLatin1String(c.path)), c.kept) << c.path;
    EXPECT_FALSE(QFileInfo::exists(backups + QStringLiteral("/bbbb")));
    EXPECT_TRUE(QFileInfo::exists(backups + QStringLiteral("/aaaa")));
    // The start-up form reads the keep time from the settings.
    EnvironmentSettings settings;
    settings.setSaveEnabled(false);
    settings.defineSettings();
    settings.setting(EnvironmentSettings::TextEditorAutoRecoveryKeepTime)->setValue(QStringLiteral("2"));
    EXPECT_EQ(pruneBackups(), 1);
    EXPECT_FALSE(QFileInfo::exists(backups + QStringLiteral("/aaaa")));
}

TEST_F(CodeEditRecoveryTest, UnsavedFileTableListsTheAskerFirstInUtf8)
{
    unsigned count = 99;
    EXPECT_EQ(collectUnsavedFiles(nullptr, &count), nullptr);
    EXPECT_EQ(count, 0u);
    CompletingEdit asker, second, third, clean;
    CodeEdit plain; // modified, but not one the language services read
    ASSERT_TRUE(asker.load(FilePath(file)));
    EXPECT_EQ(collectUnsavedFiles(&asker, &count), nullptr);
    EXPECT_EQ(count, 0u);
    asker.typeText(QStringLiteral("\u0416"));
    second.setFileName(FilePath(QStringLiteral("/w/second.c")), true);
    second.typeText(QStringLiteral("two"));
    third.setFileName(FilePath(QStringLiteral("/w/\u00fcber.c")), true);
    third.typeText(QStringLiteral("three"));
    plain.typeText(QStringLiteral("plain"));
    const UnsavedFile *table = collectUnsavedFiles(&asker, &count);
    ASSERT_EQ(count, 3u);
    EXPECT_STREQ(table[0].fileName, file.toUtf8().constData());
    EXPECT_STREQ(table[0].contents, "\xD0\x96int a;\nint b;\n\n");
    EXPECT_EQ(table[0].length, std::strlen(table[0].contents));
    EXPECT_STREQ(table[1].contents, "two\n");
    EXPECT_STREQ(table[2].fileName, "/w/\xC3\xBC" "ber.c");
    // A second collection refreshes the asker's contents only.
    asker.typeText(QStringLiteral("!"));
    second.typeText(QStringLiteral("?"));
    table = collectUnsavedFiles(&asker, &count);
    ASSERT_EQ(count, 3u);
    EXPECT_STREQ(table[0].contents, "\xD0\x96!int a;\nint b;\n\n");
    EXPECT_STREQ(table[1].contents, "two\n");
    freeUnsavedFiles();
    table = collectUnsavedFiles(&asker, &count);
    EXPECT_STREQ(table[1].contents, "two?\n");
}

} // namespace
