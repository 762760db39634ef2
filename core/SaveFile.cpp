// Replace-or-write-in-place output, so that naming a device as output never replaces the device.
#include "core/SaveFile.h"

#include "core/FileOperations.h"
#include "core/OutputTemporary.h"
#include "core/RemoveOnInterrupt.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OutputSaveFile::OutputSaveFile(const QString &path) : m_path(path)
{
    const QFileInfo info(path);
    m_direct = info.exists() && !info.isFile() && !info.isDir();
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
    m_target = QFile::encodeName(target).toStdString();
}

OutputSaveFile::~OutputSaveFile()
{
    if (!m_direct)
        dropTemporary();
}

bool OutputSaveFile::open(QIODevice::OpenMode mode)
{
    if (m_direct) {
        m_file.setFileName(m_path);
        return m_file.open(mode);
    }
    if (QFileInfo(m_path).isDir()) {
        m_error = QStringLiteral("is a directory");
        return false;
    }
    removeStaleOutputTemporaries(m_target);
    std::string pattern = outputTemporaryPattern(m_target);
    int fd = -1;
    m_guard = std::make_unique<RemoveOnInterrupt>(pattern, O_CLOEXEC, fd);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        m_guard.reset();
        return false;
    }
    m_temporary = pattern;
    if (!m_file.open(fd, mode | QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        dropTemporary();
        return false;
    }
    return true;
}

bool OutputSaveFile::commit()
{
    if (m_direct) {
        const bool ok = m_file.flush() && m_file.error() == QFileDevice::NoError;
        m_file.close();
        return ok && m_file.error() == QFileDevice::NoError;
    }
    if (m_temporary.empty())
        return false;
    bool ok = m_file.flush() && m_file.error() == QFileDevice::NoError;
    const int fd = m_file.handle();
    // An existing file keeps its permissions; a new one gets what the user's umask allows.
    struct stat st;
    const mode_t mode = ::stat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode)
        ? st.st_mode & 07777
        : 0666 & ~mode_t(currentUmask());
    ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    m_file.close();
    ok = ok && m_file.error() == QFileDevice::NoError;
    if (ok && std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        ok = false;
    }
    if (ok)
        m_temporary.clear();
    dropTemporary();
    return ok;
}

void OutputSaveFile::cancelWriting()
{
    m_file.close();
    if (!m_direct)
        dropTemporary();
}

QString OutputSaveFile::errorString() const
{
    return m_error.isEmpty() ? m_file.errorString() : m_error;
}

void OutputSaveFile::dropTemporary()
{
    if (m_file.isOpen())
        m_file.close();
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
    m_guard.reset();
}
