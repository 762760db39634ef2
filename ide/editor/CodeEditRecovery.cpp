// Recovery copies of unsaved documents. While a document is modified a single-shot timer
// writes its text to a copy under the user data directory; the copy is held open and locked
// so that a second IDE never offers or overwrites it, and is deleted only when the document
// is clean again (saved, undone back to the file, or discarded). Every write goes through a
// locked temporary file renamed over the copy, so a crash mid-write leaves the previous copy.
#include "ide/editor/CodeEditRecovery.h"

#include "core/FileOperations.h"
#include "core/FilePath.h"
#include "core/Formatting.h"
#include "core/ProductIdentity.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/CodeEditShared.h"
#include "kit/KestMessageBox.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace {

int integerSetting(int id, int fallback)
{
    bool ok = false;
    const int n = environmentSettingText(id, "").toInt(&ok);
    return ok ? n : fallback;
}

// The directory's text as Latin-1 names the copy's folder; text beyond Latin-1 would lose
// characters in that form and let two directories share a folder, so it is hashed as UTF-8.
QString directoryHash(const QString &directory)
{
    for (const QChar c : directory)
        if (c.unicode() > 0xff) {
            const QByteArray utf8 = directory.toUtf8();
            return md5Hex(QString::fromLatin1(utf8));
        }
    return md5Hex(directory);
}

// A copy's folder, then the backups folder above it, when they are empty. Never further: the
// user data directory and what holds it are not ours to remove.
void removeEmptyFolders(const QString &folder)
{
    QDir().rmdir(folder);
    QDir().rmdir(QFileInfo(folder).path());
}

} // namespace

QString autoRecoveryDirectory() { return userSettingsDirectory() + QLatin1String("/backups"); }

QString recoveryFilePath(const FilePath &path, const QString &backupsDirectory)
{
    QString name = path.fileName();
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    const QString directory = path.isEmpty() ? QString() : path.dirPath(false);
    if (directory.isEmpty() || QDir::isRelativePath(directory))
        return backupsDirectory + QLatin1String("/unsaved/") + name;
    return backupsDirectory + QLatin1Char('/') + directoryHash(directory) + QLatin1Char('/') + name;
}

int pruneRecoveryFiles(const QString &backupsDirectory, int keepDays, const QDateTime &now)
{
    if (keepDays <= 0)
        return 0;
    const QDate oldestKept = now.date().addDays(-keepDays);
    int deleted = 0;
    const QStringList subdirectories =
        QDir(backupsDirectory).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString &name : subdirectories) {
        const QString subdirectory = backupsDirectory + QLatin1Char('/') + name;
        bool deletedHere = false;
        const QFileInfoList files = QDir(subdirectory).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo &file : files) {
            if (file.lastModified().date() < oldestKept && removeFile(file.filePath())) {
                ++deleted;
                deletedHere = true;
            }
        }
        if (deletedHere)
            removeEmptyFolders(subdirectory);
    }
    return deleted;
}

int pruneRecoveryFiles()
{
    return pruneRecoveryFiles(autoRecoveryDirectory(), integerSetting(EnvironmentSettings::TextEditorAutoRecoveryKeepTime, 7));
}

void CodeEdit::setRecoveryMinuteLength(int milliseconds) { CodeEditShared::of().minuteLength = std::max(1, milliseconds); }

void CodeEdit::restartRecoveryTimer()
{
    const int minutes = integerSetting(EnvironmentSettings::TextEditorAutoRecoveryBackupTime, 1);
    if (minutes <= 0)
        return;
    recoveryTimer_->start(int(std::min<qint64>(qint64(minutes) * shared_->minuteLength, INT_MAX)));
}

QString CodeEdit::recoveryFileName() const { return recoveryFile_ ? recoveryPath_ : QString(); }

QByteArray CodeEdit::recoveryBytes() const
{
    const int count = buffer_.lineCount();
    qsizetype total = 0;
    for (int i = 0; i < count; ++i)
        total += buffer_.lineAt(i)->text.size() + 1;
    QString text;
    text.reserve(total);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += buffer_.lineAt(i)->text;
    }
    return text.toUtf8();
}

void CodeEdit::notifyModifiedChanged(bool modified)
{
    if (modified) {
        restartRecoveryTimer();
        return;
    }
    closeRecoveryFile(true);
    hasRecoveryPoint_ = false;
    recoveryTimer_->stop();
}

bool CodeEdit::openRecoveryFile(const QString &path, bool create)
{
    if (create)
        makeDirectoryPath(QFileInfo(path).path());
    auto file = std::make_unique<QFile>(path);
    if (!create && !file->exists())
        return false;
    if (!file->open(QIODevice::ReadWrite))
        return false;
    // Another IDE holds this copy and keeps writing it; it is neither ours to offer nor to replace.
    if (!lockFile(*file))
        return false;
    recoveryFile_ = std::move(file);
    recoveryPath_ = path;
    return true;
}

void CodeEdit::closeRecoveryFile(bool remove)
{
    if (!recoveryFile_)
        return;
    // Deleted while still locked, so no other process can take the copy in between.
    if (remove) {
        QFile::remove(recoveryPath_);
        removeEmptyFolders(QFileInfo(recoveryPath_).path());
    }
    recoveryFile_.reset();
    recoveryPath_.clear();
}

bool CodeEdit::writeRecoveryFile()
{
    const QByteArray bytes = recoveryBytes();
    // The new text goes to a temporary file that is locked before it takes the copy's name, so
    // the name never stands for an unlocked file, and a crash leaves either copy whole.
    auto temporary = std::make_unique<QTemporaryFile>(recoveryPath_ + QLatin1String(".XXXXXX"));
    temporary->setAutoRemove(true);
    if (!temporary->open() || !lockFile(*temporary))
        return false;
    if (temporary->write(bytes) != bytes.size() || !temporary->flush() || ::fdatasync(temporary->handle()) != 0)
        return false;
    if (::rename(QFile::encodeName(temporary->fileName()).constData(), QFile::encodeName(recoveryPath_).constData())
        != 0)
        return false;
    temporary->setAutoRemove(false);
    recoveryFile_ = std::move(temporary);
    return true;
}

void CodeEdit::autoRecoveryTimeout()
{
    if (!recoveryFile_ && isModified())
        openRecoveryFile(recoveryFilePath(filePath_), true);
    if (recoveryFile_) {
        const quint64 newest = newestTransactionSerial();
        if (!hasRecoveryPoint_ || recoveryPoint_ != newest) {
            if (writeRecoveryFile()) {
                recoveryPoint_ = newest;
                hasRecoveryPoint_ = true;
            }
        }
    }
    if (isModified())
        restartRecoveryTimer();
}

void CodeEdit::offerRecovery()
{
    const QString path = recoveryFilePath(filePath_);
    if (!openRecoveryFile(path, false))
        return;
    const int answer = KestMessageBox::ask(
        KestMessageBox::Warning, this, productTitle(), QStringLiteral("Recover File"),
        QStringLiteral("An unsaved version of ") + filePath_.path()
            + QStringLiteral(" from another session has been found.\n\nDo you want to recover this file or discard "
                             "the changes?"),
        int(KestDialog::Recover) | int(KestDialog::DefaultButton), int(KestDialog::Discard));
    if (answer == KestDialog::Discard) {
        closeRecoveryFile(true);
        return;
    }
    if (answer != KestDialog::Recover) {
        closeRecoveryFile(false);
        return;
    }
    recoveryFile_->seek(0);
    QByteArray bytes = recoveryFile_->readAll();
    if (recoveryFile_->error() != QFileDevice::NoError) {
        closeRecoveryFile(false);
        return;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // A write-protected file is still recovered: the text is the user's, and saving it meets
    // the write-protection question as any other change would.
    const int mode = readOnlyMode_;
    readOnlyMode_ = Writable;
    replaceAllText(QString::fromUtf8(bytes), true);
    readOnlyMode_ = mode;
    recoveryPoint_ = newestTransactionSerial();
    hasRecoveryPoint_ = true;
    // Nothing changed (the copy held the file's text): the copy has nothing left to keep.
    if (!isModified())
        closeRecoveryFile(true);
}

// The unsaved-file table.
const UnsavedFile *collectUnsavedFiles(CodeEdit *editor, unsigned *count)
{
    *count = 0;
    if (!editor || !editor->isModified())
        return nullptr;
    auto text = [](CodeEdit *e) {
        QByteArray bytes;
        const CodeTextBuffer &buffer = e->buffer();
        for (int i = 0; i < buffer.lineCount(); ++i) {
            bytes += buffer.lineAt(i)->text.toUtf8();
            bytes += '\n';
        }
        return bytes;
    };
    std::unique_ptr<CodeEditShared::UnsavedTable> &table = CodeEditShared::of().unsaved;
    if (!table) {
        table = std::make_unique<CodeEditShared::UnsavedTable>();
        std::vector<CodeEdit *> included{editor};
        for (CodeEdit *other : CodeEdit::editors())
            if (other != editor && other->includedInCodeCompletion() && other->isModified())
                included.push_back(other);
        for (CodeEdit *e : included) {
            table->names.push_back(e->fileName().path().toUtf8());
            table->contents.push_back(text(e));
        }
    } else {
        table->contents[0] = text(editor);
    }
    // QByteArray keeps a NUL after its data, so the pointers are C strings.
    table->entries.clear();
    for (std::size_t i = 0; i < table->names.size(); ++i)
        table->entries.push_back({table->names[i].constData(), table->contents[i].constData(),
                                      static_cast<unsigned long>(table->contents[i].size())});
    *count = unsigned(table->entries.size());
    return table->entries.data();
}

void freeUnsavedFiles() { CodeEditShared::of().unsaved.reset(); }
