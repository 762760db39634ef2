// The tools' and the builder's text and image outputs: a regular file is replaced only when
// everything was written, and a special file named as output (/dev/null, a pipe) is written in place.
#pragma once

#include <QFile>
#include <QString>

#include <memory>
#include <string>

class RemoveOnInterrupt;

// A regular target is written to a temporary beside it (named by outputTemporaryPattern, and
// removed on a break) and renamed over it by commit; a device node such as /dev/null is opened
// directly, since renaming over it would replace the node itself. A link is followed: what it
// points at is replaced.
class OutputSaveFile {
public:
    explicit OutputSaveFile(const QString &path);
    ~OutputSaveFile();
    OutputSaveFile(const OutputSaveFile &) = delete;
    OutputSaveFile &operator=(const OutputSaveFile &) = delete;

    bool open(QIODevice::OpenMode mode);
    qint64 write(const QByteArray &data) { return m_file.write(data); }
    qint64 write(const char *data, qint64 size) { return m_file.write(data, size); }
    // Replaces the regular file (or finishes the special one); false when anything failed.
    bool commit();
    // Drops what was written; the old regular file stays.
    void cancelWriting();
    QString errorString() const;

private:
    void dropTemporary();

    QString m_path;
    QFile m_file;
    bool m_direct;
    std::string m_target;
    std::string m_temporary;
    std::unique_ptr<RemoveOnInterrupt> m_guard;
    QString m_error;
};
