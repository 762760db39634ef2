// The binary editor's buffer over a file: the whole file in memory, written back through the
// editors' one atomic replacement (a temporary file renamed over the old one, with backups), so
// a failed save leaves the file and the modified state as they were.
#pragma once

#include "ide/search/binary/BinaryEditInterface.h"

class FileBinaryEdit : public BinaryEditInterface {
public:
    // An empty path gives an empty, writable, growable buffer. A file that may not be written
    // opens read-only and of fixed size; an existing file is read whole.
    explicit FileBinaryEdit(const FilePath &path);

    // The largest file the editor takes: addresses are 32-bit.
    static constexpr qint64 maximumSize = 0xFFFFFFFFLL;
    // Writable in the access(2) sense; a missing file when its folder is.
    static bool isWritablePath(const QString &path);

    // Backups the saves keep, as the code editor's depth setting says.
    void setBackupDepth(int depth) { m_backupDepth = depth; }
    // The save step the tests make fail (the code editor's step numbers); -1 none.
    void setFailingSaveStep(int step) { m_failingStep = step; }
    // Whether the file was read whole (a missing file reads as empty).
    bool readFailed() const { return m_readFailed; }

    quint32 size() const override { return quint32(m_data.size()); }
    bool read(quint32 address, quint8 &value) const override;
    bool write(quint32 address, quint8 value) override;
    bool insert(quint32 address, quint8 value) override;
    bool insertBytes(quint32 address, const QByteArray &bytes) override;
    bool remove(quint32 address) override;
    bool resize(quint32 count) override;

    bool isReadOnly() const override { return m_readOnly; }
    bool toggleReadOnly() override;
    void setReadOnly(bool readOnly) override;
    bool isFixedSize() const override { return m_fixedSize; }
    bool setFixedSize(bool fixed) override;

    bool isModified() const override { return m_modified; }
    void clearModified() override;
    bool isChanged(quint32 address) const override;

    FilePath fileName() const override { return m_path; }
    void setFileName(const FilePath &path) override { m_path = path; }
    bool save() override;
    bool saveAs(const FilePath &path) override;

    void setData(const QByteArray &bytes) override;
    const QByteArray &data() const override { return m_data; }

    quint32 count(quint8 value) const override;
    qint64 find(quint8 value, quint32 from) const override;

private:
    bool writeFile(const QString &path);
    // The change marks exist from the first change on, one per byte.
    void markChanged(quint32 address, quint32 length);
    void changed() { m_modified = true; }

    QByteArray m_data;
    QByteArray m_marks;
    FilePath m_path;
    bool m_readOnly = false;
    bool m_fixedSize = false;
    bool m_modified = false;
    bool m_readFailed = false;
    int m_backupDepth = 0;
    int m_failingStep = -1;
};
