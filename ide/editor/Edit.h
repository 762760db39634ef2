// The document interface the main window uses for every open document, whatever widget shows
// it: file name, size, modified and read-only state, the close prompt, the status text and
// which commands are enabled.
#pragma once

#include "core/FilePath.h"

#include <QDateTime>
#include <QString>

class QWidget;

class Edit {
public:
    // How far a document may be changed: not read-only, a write-protected file, or a
    // document that is read-only in itself.
    enum ReadOnlyMode { Writable = 0, ReadOnlyFile = 1, ReadOnlyDocument = 2 };

    Edit() = default;
    virtual ~Edit();

    virtual qint64 fileSize() const { return -1; }
    virtual int lineCount() const { return -1; }
    virtual FilePath fileName() const { return filePath_; }
    // A document that is read-only in itself changes mode only when forced.
    virtual void setReadOnlyMode(int mode, bool force = false)
    {
        if (force || readOnlyMode_ != ReadOnlyDocument)
            readOnlyMode_ = mode;
    }
    virtual void refreshReadOnly() {}
    virtual bool load(const FilePath & /*path*/) { return false; }
    virtual bool isModified() const = 0;
    virtual bool isReadOnly() const { return readOnlyMode_ != Writable; }
    virtual void markClean() = 0;
    virtual bool isEditable() const { return !isReadOnly(); }
    virtual QString statusText() const { return QString(); }
    virtual bool saveDocument() { return false; }
    // 1 the document may close, 0 it may close unsaved, -1 it stays open.
    virtual int queryClose();
    virtual bool closeDocument() { return true; }
    virtual void setCaption(const QString & /*caption*/) {}
    virtual bool commandEnabled(int code) const;

    // The file's modification time as last seen (loaded, saved, or a change the user kept);
    // the main window compares it with the file's to find changes made outside the IDE.
    virtual QDateTime seenModificationTime() const { return seenTime_; }
    virtual void setSeenModificationTime(const QDateTime &time) { seenTime_ = time; }

    int readOnlyMode() const { return readOnlyMode_; }
    void setFilePath(const FilePath &path) { filePath_ = path; }

protected:
    // The window the close prompt stands over.
    virtual QWidget *promptParent() const { return nullptr; }

    FilePath filePath_;
    int readOnlyMode_ = Writable;
    QDateTime seenTime_;
};
