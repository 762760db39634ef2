// The tools' and the builder's text and image outputs: a regular file is replaced only when
// everything was written, and a special file named as output (/dev/null, a pipe) is written in place.
#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

// QSaveFile renames its temporary over the target, which would replace a device node such as
// /dev/null with a regular file when running as root; such targets are opened directly instead.
class OutputSaveFile {
public:
    explicit OutputSaveFile(const QString &path);
    OutputSaveFile(const OutputSaveFile &) = delete;
    OutputSaveFile &operator=(const OutputSaveFile &) = delete;

    bool open(QIODevice::OpenMode mode);
    qint64 write(const QByteArray &data) { return device().write(data); }
    qint64 write(const char *data, qint64 size) { return device().write(data, size); }
    // Replaces the regular file (or finishes the special one); false when anything failed.
    bool commit();
    // Drops what was written; the old regular file stays.
    void cancelWriting();
    QString errorString() const;

private:
    QFileDevice &device() { return m_direct ? static_cast<QFileDevice &>(m_plain) : m_save; }

    QSaveFile m_save;
    QFile m_plain;
    bool m_direct;
};
