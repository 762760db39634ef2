// The tools' and the builder's text and image outputs: a regular file is replaced only when
// everything was written, and a special file named as output (/dev/null, a pipe) is written in place.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RemoveOnInterrupt;

// A regular target is written to a temporary beside it (named by outputTemporaryPattern, and
// removed on a break) and renamed over it by commit; a device node such as /dev/null is opened
// directly, since renaming over it would replace the node itself. A link is followed: what it
// points at is replaced.
// The file itself is written without Qt, so a program that needs nothing else of Qt (the
// linker) writes through it without loading the library; the QString forms are for the rest.
class OutputSaveFile {
public:
    // The path in the file system's encoding.
    explicit OutputSaveFile(const std::string &path);
    explicit OutputSaveFile(const QString &path);
    ~OutputSaveFile();
    OutputSaveFile(const OutputSaveFile &) = delete;
    OutputSaveFile &operator=(const OutputSaveFile &) = delete;

    // Opened for writing (the mode's other flags change nothing on this platform).
    bool open();
    bool open(QIODevice::OpenMode) { return open(); }
    // The count written (kept in a buffer until it is full or the file is committed), or -1.
    int64_t write(const char *data, int64_t size);
    int64_t write(const QByteArray &data) { return write(data.constData(), data.size()); }
    // Replaces the regular file (or finishes the special one); false when anything failed.
    bool commit();
    // Drops what was written; the old regular file stays.
    void cancelWriting();
    // Why the last step failed, as the system words it; "Unknown error" when it gave no reason.
    std::string errorText() const;
    QString errorString() const { return QString::fromLocal8Bit(errorText()); }

private:
    bool flush();
    // Closes the descriptor, with what the buffer holds written first; false when either failed.
    bool close();
    void dropTemporary();

    std::string m_path;
    int m_fd = -1;
    std::vector<char> m_buffer;
    bool m_direct;
    std::string m_target;
    std::string m_temporary;
    std::unique_ptr<RemoveOnInterrupt> m_guard;
    // Set by a failed step of the file itself; m_error by the steps around it.
    std::string m_fileError;
    std::string m_error;
};
