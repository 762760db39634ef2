// Staging, committing and rolling back the files of one package installation.
#include "ide/packages/PackageInstallTransaction.h"

#include "core/FileOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A new hidden file beside `target`, created exclusively; empty when it cannot be made.
QByteArray createBeside(const QByteArray &target, int &fd)
{
    const int slash = target.lastIndexOf('/');
    QByteArray pattern = target.left(slash + 1) + "." + target.mid(slash + 1) + ".XXXXXX";
    fd = ::mkstemp(pattern.data());
    return fd < 0 ? QByteArray() : pattern;
}

bool writeAll(int fd, const char *bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        length -= std::size_t(n);
    }
    return true;
}

} // namespace

PackageInstallTransaction::~PackageInstallTransaction()
{
    if (!m_done)
        rollback();
}

void PackageInstallTransaction::createParentDirectories(const QString &path)
{
    QStringList missing;
    QString directory = QFileInfo(path).absolutePath();
    while (!QFileInfo::exists(directory) && !QFileInfo(directory).isSymLink()) {
        missing.prepend(directory);
        const QString parent = QFileInfo(directory).absolutePath();
        if (parent == directory)
            break;
        directory = parent;
    }
    for (const QString &dir : std::as_const(missing)) {
        if (!QDir().mkdir(dir))
            return;
        m_createdDirectories.append(dir);
    }
}

bool PackageInstallTransaction::stage(const QString &path, const QByteArray &data, bool readOnly, std::int64_t time)
{
    return stage(
        path, [&data](const ChunkWriter &write) { write(data.constData(), data.size()); }, readOnly, time);
}

bool PackageInstallTransaction::stage(const QString &path, const std::function<void(const ChunkWriter &)> &produce,
                                      bool readOnly, std::int64_t time)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat st;
    if (::lstat(target.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return false;
    int fd;
    const QByteArray temp = createBeside(target, fd);
    if (temp.isEmpty())
        return false;
    m_staged.push_back({temp, target, QByteArray(), false});
    bool ok = true;
    try {
        produce([fd, &ok](const char *bytes, std::int64_t length) {
            ok = ok && writeAll(fd, bytes, std::size_t(length));
        });
    } catch (...) {
        ::close(fd);
        throw;
    }
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(time);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    const mode_t mode = (readOnly ? 0444 : 0666) & ~mode_t(currentUmask());
    ok = ok && ::fchmod(fd, mode | (readOnly ? 0 : S_IWUSR)) == 0;
    ok = ok && ::futimens(fd, times) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

bool PackageInstallTransaction::commit()
{
    for (Staged &file : m_staged) {
        struct stat st;
        if (::lstat(file.target.constData(), &st) == 0) {
            int fd;
            file.backup = createBeside(file.target, fd);
            if (file.backup.isEmpty()) {
                rollback();
                return false;
            }
            ::close(fd);
            if (::rename(file.target.constData(), file.backup.constData()) != 0) {
                ::unlink(file.backup.constData());
                file.backup.clear();
                rollback();
                return false;
            }
        }
        if (::rename(file.temp.constData(), file.target.constData()) != 0) {
            rollback();
            return false;
        }
        file.placed = true;
    }
    for (const Staged &file : m_staged)
        if (!file.backup.isEmpty())
            ::unlink(file.backup.constData());
    m_staged.clear();
    m_done = true;
    return true;
}

void PackageInstallTransaction::rollback()
{
    for (auto it = m_staged.rbegin(); it != m_staged.rend(); ++it) {
        if (it->placed)
            ::unlink(it->target.constData());
        else
            ::unlink(it->temp.constData());
        if (!it->backup.isEmpty())
            ::rename(it->backup.constData(), it->target.constData());
    }
    m_staged.clear();
    for (auto it = m_createdDirectories.crbegin(); it != m_createdDirectories.crend(); ++it)
        ::rmdir(QFile::encodeName(*it).constData());
    m_createdDirectories.clear();
    m_done = true;
}
