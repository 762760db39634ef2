// Writing, copying, removing and locking files on POSIX descriptors. Replaced files always
// go through a temporary file in their own directory and a rename, and links are never followed.
#include "core/FileOperations.h"

#include "core/Checksums.h"
#include "core/FilePath.h"
#include "core/OutputTemporary.h"
#include "core/RemoveOnInterrupt.h"

#include <QByteArray>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <cerrno>
#include <memory>
#include <string>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QString resolveIn(const QString &directory, const QString &file)
{
    if (QDir::isAbsolutePath(file) || directory.isEmpty())
        return file;
    return directory + '/' + file;
}

bool writeAll(int fd, const char *bytes, std::size_t length)
{
    while (length > 0) {
        ssize_t n = ::write(fd, bytes, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += n;
        length -= std::size_t(n);
    }
    return true;
}

// A new version of a file, written beside it and renamed over it on commit; destroyed
// without commit it leaves the old file as it was.
class ReplacementFile {
public:
    explicit ReplacementFile(const QString &path, OutputBatch *batch = nullptr) : m_batch(batch)
    {
        // Replace what a link points at, not the link itself.
        QFileInfo info(path);
        m_target = encoded(info.isSymLink() ? info.canonicalFilePath() : path);
        if (m_target.isEmpty())
            return;
        struct stat st;
        m_exists = ::stat(m_target.constData(), &st) == 0;
        if (m_exists) {
            if (!S_ISREG(st.st_mode) || ::access(m_target.constData(), W_OK) != 0)
                return;
            m_existingMode = st.st_mode & 07777;
        }
        if (m_batch)
            m_batch->removeStale(m_target.toStdString());
        else
            removeStaleOutputTemporaries(m_target.toStdString());
        std::string temp = outputTemporaryPattern(m_target.toStdString());
        m_guard = std::make_unique<RemoveOnInterrupt>(temp, O_CLOEXEC, m_fd);
        m_temp = QByteArray::fromStdString(temp);
        m_created = m_fd >= 0;
    }
    ~ReplacementFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_created && !m_committed)
            ::unlink(m_temp.constData());
    }
    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;

    int fd() const { return m_fd; }
    bool existed() const { return m_exists; }
    mode_t existingMode() const { return m_existingMode; }

    bool commit(mode_t mode, const struct timespec *times)
    {
        if (m_fd < 0)
            return false;
        bool ok = ::fchmod(m_fd, mode) == 0;
        if (ok && times)
            ok = ::futimens(m_fd, times) == 0;
        ok = ok && (m_batch || ::fsync(m_fd) == 0);
        ok = (::close(m_fd) == 0) && ok;
        m_fd = -1;
        if (ok && ::rename(m_temp.constData(), m_target.constData()) == 0)
            m_committed = true;
        return m_committed;
    }

private:
    QByteArray m_target;
    QByteArray m_temp;
    int m_fd = -1;
    bool m_exists = false;
    bool m_created = false;
    bool m_committed = false;
    mode_t m_existingMode = 0;
    OutputBatch *m_batch = nullptr;
    std::unique_ptr<RemoveOnInterrupt> m_guard;
};

struct timespec secondsToTimespec(std::int64_t seconds)
{
    struct timespec t;
    t.tv_sec = time_t(seconds);
    t.tv_nsec = 0;
    return t;
}

enum class EntryKind { Skip, File, Directory, DirectoryLink };

EntryKind entryKind(const QFileInfo &entry)
{
    if (entry.isSymLink())
        return entry.isDir() ? EntryKind::DirectoryLink : EntryKind::File;
    if (entry.isDir())
        return EntryKind::Directory;
    if (entry.isFile())
        return EntryKind::File;
    return EntryKind::Skip;
}

// Hidden and system entries are deliberately not listed: they are neither copied nor removed.
QFileInfoList listDirectory(const QString &path)
{
    QDir dir(path);
    return dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot,
                             QDir::Name | QDir::IgnoreCase);
}

} // namespace

FILE *openFile(const QString &path, const char *mode)
{
    return std::fopen(encoded(path).constData(), mode);
}

int openFileDescriptor(const QString &path, int flags, int permission)
{
    return ::open(encoded(path).constData(), flags, permission);
}

std::int64_t fileModificationTime(const QString &path)
{
    struct stat st;
    if (::stat(encoded(path).constData(), &st) != 0)
        return 0;
    return std::int64_t(st.st_mtime);
}

bool writeFileContents(const QString &path, const QByteArray &data, bool readOnly, std::int64_t time)
{
    return writeFileData(path, data.size(), data.constData(), readOnly, time);
}

bool writeFileData(const QString &path, std::int64_t length, const void *bytes, bool readOnly,
                   std::int64_t time)
{
    if (length < 0 || (length > 0 && !bytes))
        return false;
    ReplacementFile file(path);
    if (file.fd() < 0)
        return false;
    if (!writeAll(file.fd(), static_cast<const char *>(bytes), std::size_t(length)))
        return false;
    mode_t mode = file.existed() ? file.existingMode() : (0600 & ~mode_t(currentUmask()));
    if (readOnly)
        mode &= ~mode_t(S_IWUSR);
    struct timespec times[2] = {secondsToTimespec(time), secondsToTimespec(time)};
    return file.commit(mode, times);
}

bool fileCrc32(const FilePath &path, quint32 &value)
{
    return fileCrc32(path, value, {});
}

bool fileCrc32(const FilePath &path, quint32 &value, const std::function<void(qint64 bytesRead)> &progress)
{
    int fd = ::open(encoded(path.path()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Whole files are read once from start to end (manifests, installed packages).
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    constexpr std::size_t bufferSize = 128 * 1024;
    auto buffer = std::make_unique<char[]>(bufferSize);
    quint32 crc = 0;
    qint64 total = 0;
    for (;;) {
        ssize_t n = ::read(fd, buffer.get(), bufferSize);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        crc = crc32(buffer.get(), std::size_t(n), crc);
        total += n;
        if (progress)
            progress(total);
    }
    ::close(fd);
    value = crc;
    return true;
}

bool setFileWritable(const QString &path, bool writable)
{
    QByteArray name = encoded(path);
    struct stat st;
    if (::stat(name.constData(), &st) != 0)
        return false;
    mode_t mode = st.st_mode & 07777;
    mode = writable ? (mode | S_IWUSR) : (mode & ~mode_t(S_IWUSR));
    return ::chmod(name.constData(), mode) == 0;
}

bool setFileWritableIn(const QString &directory, const QString &file, bool writable)
{
    return setFileWritable(resolveIn(directory, file), writable);
}

int currentUmask()
{
    // Reading the mask by setting it would race with the other threads creating files;
    // the kernel reports it without changing it. Read without Qt: the linker asks it and
    // needs nothing else of Qt.
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        std::string status;
        char chunk[4096];
        ssize_t n;
        while ((n = ::read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0)
                status.append(chunk, std::size_t(n));
        ::close(fd);
        for (std::size_t at = 0; at < status.size();) {
            std::size_t end = status.find('\n', at);
            if (end == std::string::npos)
                end = status.size();
            if (status.compare(at, 6, "Umask:") == 0) {
                // The octal digits after the label and its blanks, the whole rest of the line.
                std::size_t from = at + 6, to = end;
                while (from < to && std::isspace(static_cast<unsigned char>(status[from])))
                    ++from;
                while (to > from && std::isspace(static_cast<unsigned char>(status[to - 1])))
                    --to;
                int mask = 0;
                bool ok = from < to && to - from <= 8;
                for (std::size_t i = from; ok && i < to; ++i) {
                    ok = status[i] >= '0' && status[i] <= '7';
                    mask = mask * 8 + (status[i] - '0');
                }
                if (ok)
                    return mask;
            }
            at = end + 1;
        }
    }
    mode_t mask = ::umask(0);
    ::umask(mask);
    return int(mask);
}

int copyFileContents(const QString &source, const QString &destination, char *buffer,
                     std::size_t bufferSize, OutputBatch *batch)
{
    if (!buffer || bufferSize == 0)
        return 0;
    int in = ::open(encoded(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return 0;
    struct stat st;
    if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(in);
        return 0;
    }
    ReplacementFile out(destination, batch);
    if (out.fd() < 0) {
        ::close(in);
        return 0;
    }
    for (;;) {
        ssize_t n = ::read(in, buffer, bufferSize);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (n > 0 && !writeAll(out.fd(), buffer, std::size_t(n)))) {
            ::close(in);
            return 0;
        }
        if (n == 0)
            break;
    }
    ::close(in);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    mode_t mode = (st.st_mode & 07777) & ~mode_t(currentUmask());
    return out.commit(mode, times) ? 1 : 0;
}

bool copyFile(const QString &source, const QString &destination, bool createDirectory)
{
    QFileInfo sourceInfo(source);
    if (!sourceInfo.exists())
        return false;
    if (createDirectory)
        makeDirectoryPath(QFileInfo(destination).path());
    QString target = destination;
    if (QFileInfo(destination).isDir())
        target = destination + '/' + sourceInfo.fileName();
    constexpr std::size_t bufferSize = 128 * 1024;
    auto buffer = std::make_unique<char[]>(bufferSize);
    return copyFileContents(QDir::cleanPath(source), QDir::cleanPath(target), buffer.get(),
                            bufferSize) == 1;
}

bool copyDirectoryTree(const QString &source, const QString &destination)
{
    QFileInfo sourceInfo(source);
    QFileInfo destinationInfo(destination);
    if (!sourceInfo.isDir() || !destinationInfo.isDir())
        return false;
    const QFileInfoList entries = listDirectory(source);
    for (const QFileInfo &entry : entries) {
        QString entryPath = source + '/' + entry.fileName();
        QString target = destination + '/' + entry.fileName();
        switch (entryKind(entry)) {
        case EntryKind::Directory: {
            QFileInfo targetInfo(target);
            if (!targetInfo.exists() && !QDir(destination).mkdir(entry.fileName()))
                return false;
            targetInfo.refresh();
            if (!targetInfo.isDir())
                return false;
            if (!copyDirectoryTree(entryPath, target))
                return false;
            break;
        }
        case EntryKind::DirectoryLink: {
            // Following it could leave the tree or loop forever; the copy keeps the link.
            QByteArray link = encoded(entryPath);
            char buffer[4096];
            ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer - 1);
            if (n < 0)
                return false;
            buffer[n] = 0;
            if (::symlink(buffer, encoded(target).constData()) != 0)
                return false;
            break;
        }
        case EntryKind::File:
            if (!copyFile(entryPath, destination, false))
                return false;
            break;
        case EntryKind::Skip:
            break;
        }
    }
    return true;
}

bool makeDirectoryPath(const QDir &dir)
{
    if (dir.exists())
        return true;
    if (dir.isRoot())
        return false;
    QString absolute = dir.absolutePath();
    int slash = absolute.lastIndexOf('/');
    QDir parent(slash > 0 ? absolute.left(slash) : QStringLiteral("/"));
    if (!parent.exists() && parent.absolutePath() != absolute)
        makeDirectoryPath(parent);
    // Another process may have made it in between; that is success too.
    return QDir().mkdir(absolute) || QFileInfo(absolute).isDir();
}

bool makeDirectoryPath(const QString &path)
{
    return makeDirectoryPath(QDir(path));
}

QDir parentDirectory(const QDir &dir)
{
    QString absolute = dir.absolutePath();
    int slash = absolute.lastIndexOf('/');
    return QDir(slash > 0 ? absolute.left(slash) : QStringLiteral("/"));
}

bool removeFile(const QString &path)
{
    return ::unlink(encoded(path).constData()) == 0;
}

bool removeFileIn(const QString &directory, const QString &file)
{
    return removeFile(resolveIn(directory, file));
}

bool removeDirectory(const QString &path)
{
    return ::rmdir(encoded(QDir::cleanPath(path)).constData()) == 0;
}

bool removeDirectoryContents(const QString &path)
{
    const QFileInfoList entries = listDirectory(path);
    for (const QFileInfo &entry : entries) {
        QString entryPath = path + '/' + entry.fileName();
        if (entryKind(entry) == EntryKind::Directory)
            removeTree(entryPath);
        else
            removeFile(entryPath);
    }
    return true;
}

bool removeTree(const QString &path)
{
    // A link named as the tree goes alone: listing through it would empty what it points at.
    // "link/" would resolve the link, so the name is examined without its trailing slashes.
    QString name = path;
    while (name.size() > 1 && name.endsWith(QLatin1Char('/')))
        name.chop(1);
    struct stat st;
    if (::lstat(encoded(name).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return removeFile(name);
    removeDirectoryContents(name);
    return removeDirectory(name);
}

bool removeEmptyDirectories(const QString &path)
{
    QDir dir(path);
    if (!dir.exists())
        return true;
    for (;;) {
        if (!listDirectory(dir.absolutePath()).isEmpty())
            break;
        if (!removeDirectory(dir.absolutePath()) || dir.isRoot())
            break;
        dir = parentDirectory(dir);
        if (!dir.exists())
            break;
    }
    return true;
}

bool lockFile(QFile &file)
{
    // flock locks belong to the open file, so two openers in one process exclude each other
    // too, and closing some other descriptor of the file does not drop the lock.
    int fd = file.handle();
    if (fd < 0)
        return false;
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool unlockFile(QFile &file)
{
    int fd = file.handle();
    if (fd < 0)
        return false;
    return ::flock(fd, LOCK_UN) == 0;
}

void updateNewestTime(const QString &path, QDateTime &newest)
{
    const QFileInfo info(path);
    if (!info.exists())
        return;
    const QDateTime modified = info.lastModified();
    if (!newest.isValid() || modified > newest)
        newest = modified;
}
