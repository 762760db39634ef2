// Replace-or-write-in-place output, so that naming a device as output never replaces the device.
#include "core/SaveFile.h"

#include "core/FileOperations.h"
#include "core/OutputFile.h"
#include "core/OutputTemporary.h"
#include "core/RemoveOnInterrupt.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lines of text go out a buffer at a time rather than in a system call each.
constexpr std::size_t kBufferSize = std::size_t(16) << 10;

std::string systemError(int error)
{
    return std::strerror(error);
}

} // namespace

OutputSaveFile::OutputSaveFile(const QString &path) : OutputSaveFile(QFile::encodeName(path).toStdString()) {}

OutputSaveFile::OutputSaveFile(const std::string &path) : m_path(path)
{
    // The target as it stands: a link that leads somewhere is followed to what it names.
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    m_direct = exists && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
    m_target = path;
    struct stat link;
    if (exists && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char *resolved = ::realpath(path.c_str(), nullptr)) {
            m_target = resolved;
            std::free(resolved);
        }
    }
}

OutputSaveFile::~OutputSaveFile()
{
    if (!m_direct)
        dropTemporary();
    else
        close();
}

bool OutputSaveFile::open()
{
    if (m_direct) {
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (m_fd < 0) {
            m_fileError = systemError(errno);
            return false;
        }
        return true;
    }
    struct stat st;
    if (::stat(m_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        m_error = systemError(EISDIR);
        return false;
    }
    removeStaleOutputTemporaries(m_target);
    std::string pattern = outputTemporaryPattern(m_target);
    int fd = -1;
    m_guard = std::make_unique<RemoveOnInterrupt>(pattern, O_CLOEXEC, fd);
    if (fd < 0) {
        m_error = systemError(errno);
        m_guard.reset();
        return false;
    }
    m_temporary = pattern;
    m_fd = fd;
    return true;
}

int64_t OutputSaveFile::write(const char *data, int64_t size)
{
    if (m_fd < 0 || size < 0)
        return -1;
    if (m_buffer.size() + std::size_t(size) > kBufferSize && !flush())
        return -1;
    if (std::size_t(size) >= kBufferSize) {
        if (const int error = writeAllBytes(m_fd, data, std::size_t(size))) {
            m_fileError = systemError(error);
            return -1;
        }
        return size;
    }
    m_buffer.insert(m_buffer.end(), data, data + size);
    return size;
}

bool OutputSaveFile::flush()
{
    std::size_t done = 0;
    if (const int error = writeAllBytes(m_fd, m_buffer.data(), m_buffer.size(), &done)) {
        m_fileError = systemError(error);
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(done));
        return false;
    }
    m_buffer.clear();
    return true;
}

bool OutputSaveFile::close()
{
    if (m_fd < 0)
        return true;
    bool ok = flush();
    if (::close(m_fd) != 0 && ok) {
        m_fileError = systemError(errno);
        ok = false;
    }
    m_fd = -1;
    m_buffer.clear();
    return ok;
}

bool OutputSaveFile::commit()
{
    if (m_direct)
        return m_fd >= 0 && close();
    if (m_temporary.empty() || m_fd < 0)
        return false;
    bool ok = flush();
    // An existing file keeps its permissions; a new one gets what the user's umask allows.
    struct stat st;
    const mode_t mode = ::stat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode)
        ? st.st_mode & 07777
        : 0666 & ~mode_t(currentUmask());
    ok = ok && ::fchmod(m_fd, mode) == 0 && ::fsync(m_fd) == 0;
    ok = close() && ok;
    if (ok && std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        m_error = systemError(errno);
        ok = false;
    }
    if (ok)
        m_temporary.clear();
    dropTemporary();
    return ok;
}

void OutputSaveFile::cancelWriting()
{
    if (m_direct) {
        close();
        return;
    }
    dropTemporary();
}

std::string OutputSaveFile::errorText() const
{
    if (!m_error.empty())
        return m_error;
    return m_fileError.empty() ? std::string("Unknown error") : m_fileError;
}

void OutputSaveFile::dropTemporary()
{
    if (m_fd >= 0) {
        // What is still buffered is of no use to a file about to go.
        m_buffer.clear();
        close();
    }
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
    m_guard.reset();
}
