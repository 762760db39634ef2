// The editor's document and its file: loading with the lock test, saving (write protection,
// encoding check, backups, atomic replacement), Save As and Save Copy As, Insert File, the
// line-ending and read-only commands, and closing with the save question.
#include "ide/editor/CodeEdit.h"

#include "core/CheckedFile.h"
#include "core/FileOperations.h"
#include "core/ProductIdentity.h"
#include "ide/editor/CodeEditShared.h"
#include "ide/editor/core/CodeEditAction.h"
#include "ide/editor/core/CodeTextFile.h"
#include "kit/KestMessageBox.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextCodec>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Button codes of the message boxes, as plain numbers so they combine with the flags.
constexpr int OkButton = KestDialog::Ok;
constexpr int CancelButton = KestDialog::Cancel;
constexpr int OverwriteButton = KestDialog::Overwrite;
constexpr int SaveAsButton = KestDialog::SaveAs;
constexpr int SaveButton = KestDialog::Save;
constexpr int DefaultFlag = KestDialog::DefaultButton;
constexpr int EscapeFlag = KestDialog::EscapeButton;

QString defaultCodecSetting()
{
    if (EnvironmentSettings *settings = environmentSettings())
        if (PropertyValue *value = settings->findSetting(QStringLiteral("Text Editor/Default Codec")))
            return value->value();
    return QStringLiteral("Default");
}

// Writable for the user: the system lets us, and the owner-write bit is set (root may write
// anything, yet a file its owner protected still counts as protected).
bool isWritableFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    return ::stat(name.constData(), &st) == 0 && (st.st_mode & S_IWUSR) && ::access(name.constData(), W_OK) == 0;
}

// The codec a save writes with: the document's, else the default setting's, else the locale's.
QTextCodec *savingCodec(const QString &encodingName)
{
    QString name = encodingName;
    if (name.isEmpty() || name == QLatin1String("Default"))
        name = defaultCodecSetting();
    return CodeTextFile::codecOrLocale(name);
}

} // namespace

int CodeEdit::backupDepth() { return CodeEditShared::of().backupDepth; }
void CodeEdit::setBackupDepth(int depth) { CodeEditShared::of().backupDepth = std::clamp(depth, 0, 9); }
void CodeEdit::setLocationRecorder(LocationRecorder recorder) { CodeEditShared::of().locationRecorder = recorder; }
void CodeEdit::setFailingSaveStep(int step) { CodeEditShared::of().failingSaveStep = step; }

bool CodeEdit::hasExistingFile() const { return hasFileName_ && QFileInfo::exists(filePath_.path()); }

bool CodeEdit::canModify() const
{
    if (readOnlyMode_ == Writable)
        return true;
    if (readOnlyMode_ == ReadOnlyDocument)
        return false;
    // A listener may make the file writable, for instance by checking it out.
    emit const_cast<CodeEdit *>(this)->readOnlyFileEdit();
    return options_.editReadOnly || readOnlyMode_ == Writable;
}

void CodeEdit::reportFileError(const QString &heading, const QString &text)
{
    emit message(text);
    KestMessageBox::ask(KestMessageBox::Critical, QApplication::activeWindow(), productTitle(), heading, text,
                        OkButton | DefaultFlag | EscapeFlag);
}

void CodeEdit::setFileName(const FilePath &path, bool named)
{
    filePath_ = path;
    linkedPath_ = path;
    hasFileName_ = named;
    setParser(nullptr);
    setCaption(path.fileName());
}

void CodeEdit::refreshReadOnly()
{
    if (hasFileName_ && QFileInfo::exists(filePath_.path()))
        setReadOnlyMode(isWritableFile(filePath_.path()) ? Writable : ReadOnlyFile);
}

bool CodeEdit::load(const FilePath &path)
{
    QFile file(path.path());
    if (QFileInfo(path.path()).isDir() || !file.open(QIODevice::ReadOnly)) {
        reportFileError(QStringLiteral("Can't read file"), QStringLiteral("Can't open %1 for reading").arg(path.path()));
        return false;
    }
    // Only a test: another process holding the file locked is busy writing it.
    if (!lockFile(file)) {
        reportFileError(QStringLiteral("Can't lock file"), QStringLiteral("Can't lock %1 for reading").arg(path.path()));
        return false;
    }
    unlockFile(file);
    // Read before anything changes, so a failing read leaves the document as it was.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reportFileError(QStringLiteral("Can't read file"), QStringLiteral("Can't open %1 for reading").arg(path.path()));
        return false;
    }
    file.close();

    setFileName(path, true);
    fileTimeStamp_ = QFileInfo(path.path()).lastModified();
    setReadOnlyMode(isWritableFile(path.path()) ? Writable : ReadOnlyFile, true);

    selection_.clear();
    buffer_.clear();
    clearUndoHistory();
    const CodeTextFile::DecodedText decoded = CodeTextFile::decodeText(bytes, encodingName_, defaultCodecSetting());
    byteOrderMark_ = decoded.byteOrderMark;
    for (const QString &line : decoded.lines)
        buffer_.appendLine(line);
    caret_ = {0, 0};
    topLine_ = 0;
    leftColumn_ = 0;
    {
        const QSignalBlocker vertical(vScroll_);
        const QSignalBlocker horizontal(hScroll_);
        vScroll_->setValue(0);
        hScroll_->setValue(0);
    }
    markClean();
    if (decoded.inconsistent) {
        KestMessageBox::ask(KestMessageBox::Warning, nullptr, QStringLiteral("Code Editor"),
                            QStringLiteral("Inconsistent line endings"),
                            QStringLiteral("This file %1 has inconsistent line endings; all line endings have been "
                                           "changed to native line endings")
                                .arg(path.filePath()),
                            OkButton | DefaultFlag | EscapeFlag);
        setForcedModified(true);
        modificationChanged();
    }
    lineEnding_ = decoded.lineEnding;
    fileSize_ = bytes.size();
    linesChanged();
    offerRecovery();
    afterLoadOrSave();
    update();
    emit finished();
    return true;
}

void CodeEdit::reloadWithEncoding(const QString &name)
{
    encodingName_ = name.isEmpty() ? QStringLiteral("Default") : name;
    load(filePath_);
}

bool CodeEdit::checkEncoding(bool ask)
{
    if (CodeTextFile::firstUnencodableLine(buffer_, savingCodec(encodingName_)) < 0)
        return true;
    if (!ask)
        return false;
    const int answer = KestMessageBox::ask(
        KestMessageBox::Warning, this, productTitle(), QStringLiteral("Possible loss when encoding document"),
        QStringLiteral("This document contains characters that cannot be represented using the encoding '%1'.\n\n"
                       "Do you want to save the document anyway?")
            .arg(encodingName_),
        SaveButton, CancelButton | DefaultFlag | EscapeFlag);
    return answer == SaveButton;
}

bool CodeEdit::writeTo(const FilePath &path, int depth)
{
    const QByteArray bytes =
        CodeTextFile::encodeLines(buffer_, savingCodec(encodingName_), byteOrderMark_, lineEnding_);
    QString reason;
    int step = 0;
    if (!CodeTextFile::replaceFile(path.path(), bytes, depth, &reason, &step, shared_->failingSaveStep)) {
        const QString text = step == CodeTextFile::CreateTemporary
                                 ? QStringLiteral("Can't open %1 for writing").arg(path.path())
                                 : QStringLiteral("Can't write %1").arg(path.path());
        reportFileError(QStringLiteral("Can't write file"), text + QStringLiteral(": ") + reason);
        return false;
    }
    fileSize_ = bytes.size();
    return true;
}

bool CodeEdit::finishSave(const FilePath &path, bool rename)
{
    if (rename)
        setFileName(path, true);
    fileTimeStamp_ = QFileInfo(filePath_.path()).lastModified();
    markClean();
    setReadOnlyMode(Writable, true);
    afterLoadOrSave();
    update();
    emit saved(this);
    if (rename)
        emit renamed(this);
    emit finished();
    return true;
}

bool CodeEdit::save()
{
    if (!hasFileName_)
        return saveAs();
    if (!checkEncoding(true))
        return false;
    while (QFileInfo::exists(filePath_.path()) && !isWritableFile(filePath_.path())) {
        const int answer = KestMessageBox::ask(
            KestMessageBox::Warning, this, productTitle(), QStringLiteral("File is write protected"),
            QStringLiteral("The file ") + filePath_.path()
                + QStringLiteral(" cannot be saved because it is write-protected.\n\nYou can either save the file in "
                                 "a different location, or you can attempt to\nremove the write-protection and "
                                 "overwrite the file in its current location."),
            SaveAsButton | DefaultFlag, OverwriteButton,
            CancelButton | EscapeFlag);
        if (answer == OverwriteButton)
            toggleReadOnly();
        else if (answer == SaveAsButton)
            return saveAs();
        else
            return false;
    }
    if (!writeTo(filePath_, shared_->backupDepth))
        return false;
    return finishSave(filePath_, false);
}

bool CodeEdit::askWritableSaveAsName(FilePath &path)
{
    for (;;) {
        const QString name = askSaveFileName(hasFileName_ ? filePath_.path() : QString());
        if (name.isEmpty())
            return false;
        if (QFileInfo::exists(name) && !isWritableFile(name)) {
            const int answer = KestMessageBox::ask(
                KestMessageBox::Warning, this, productTitle(), QStringLiteral("Write to read-only file"),
                name + QStringLiteral("\n\nThis file exists and is read-only. Please use a different filename."),
                OkButton | DefaultFlag, CancelButton | EscapeFlag);
            if (answer == OkButton)
                continue;
            return false;
        }
        path = FilePath(name);
        return true;
    }
}

bool CodeEdit::saveAs()
{
    FilePath path;
    if (!checkEncoding(true) || !askWritableSaveAsName(path))
        return false;
    return saveAsFile(path);
}

bool CodeEdit::saveAsFile(const FilePath &path)
{
    if (!confirmFileWrite(path.path(), QIODevice::WriteOnly))
        return false;
    if (!writeTo(path, shared_->backupDepth))
        return false;
    return finishSave(path, true);
}

bool CodeEdit::saveCopyAs()
{
    FilePath path;
    if (!checkEncoding(true) || !askWritableSaveAsName(path))
        return false;
    return saveCopyTo(path);
}

bool CodeEdit::saveCopyTo(const FilePath &path)
{
    if (!confirmFileWrite(path.path(), QIODevice::WriteOnly))
        return false;
    // The document stays tied to its own file: its size is that file's, not the copy's.
    const qint64 size = fileSize_;
    if (!writeTo(path, 0))
        return false;
    fileSize_ = size;
    update();
    emit saved(this);
    emit renamed(this);
    emit finished();
    return true;
}

bool CodeEdit::saveAndClose() { return save() && close(); }

bool CodeEdit::close(bool alsoDelete)
{
    const int answer = queryClose();
    if (answer < 0)
        return false;
    // The changes were discarded on purpose: nothing is left to recover.
    if (answer == 0)
        markClean();
    if (shared_->locationRecorder && hasFileName_)
        shared_->locationRecorder(filePath_, caret_);
    const bool closed = QWidget::close();
    if (closed && alsoDelete)
        deleteLater();
    return closed;
}

void CodeEdit::insertFile()
{
    if (!canModify())
        return;
    const QString name = askOpenFileName();
    if (name.isEmpty())
        return;
    QFile file(name);
    if (QFileInfo(name).isDir() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        reportFileError(QStringLiteral("Can't read file"), QStringLiteral("Can't open %1 for reading").arg(name));
        return;
    }
    QString text = QTextCodec::codecForLocale()->toUnicode(file.readAll());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    beginTransaction(CodeEditTransaction::Paste);
    if (hasSelection()) {
        const CodeBufferPosition begin = selection_.begin();
        deleteText(begin, selection_.finish(), true);
        moveCaret(begin);
        selection_.clear();
    }
    if (!text.isEmpty())
        insertText(caret_, text, true);
    endEditOperation(RepaintAll);
    if (!text.isEmpty() && editDepth() == 0)
        emit message(QStringLiteral("Inserted from file '") + name + QLatin1Char('\''));
}

void CodeEdit::toggleReadOnly()
{
    if (!hasExistingFile())
        return;
    setFileWritable(filePath_.path(), !isWritableFile(filePath_.path()));
    refreshReadOnly();
    emit finished();
}

void CodeEdit::setLines(const QStringList &lines)
{
    buffer_.clear();
    for (const QString &line : lines)
        buffer_.appendLine(line);
    if (buffer_.lineCount() == 0)
        buffer_.appendLine(QString());
    linesChanged();
    update();
}

QString CodeEdit::askSaveFileName(const QString &start)
{
    // confirmFileWrite asks about replacing, so the dialog does not ask first.
    return QFileDialog::getSaveFileName(this, QString(), start, QString(), nullptr, QFileDialog::DontConfirmOverwrite);
}

QString CodeEdit::askOpenFileName() { return QFileDialog::getOpenFileName(this); }
