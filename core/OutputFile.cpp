// Whole-file output of the tools: written aside and renamed, except into special files,
// which are written in place.
#include "core/OutputFile.h"

#include "core/OutputTemporary.h"
#include "core/RemoveOnInterrupt.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

int writeAllBytes(int fd, const unsigned char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        data += n;
        size -= std::size_t(n);
    }
    return 0;
}

// The kernel copies between files where it can; into a pipe or a device, or where the
// file systems refuse, the bytes go through a buffer.
int copyFromFile(int fd, int from, std::size_t size)
{
    off_t offset = 0;
    bool direct = true;
    std::vector<unsigned char> buffer;
    while (size > 0) {
        if (direct) {
            const ssize_t n = ::copy_file_range(from, &offset, fd, nullptr, size, 0);
            if (n > 0) {
                size -= std::size_t(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0 || (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP
                           && errno != EBADF && errno != EPERM))
                return n == 0 ? EIO : errno;
            direct = false;
            buffer.resize(std::size_t(1) << 20);
        }
        const ssize_t n = ::pread(from, buffer.data(), std::min(size, buffer.size()), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        if (const int error = writeAllBytes(fd, buffer.data(), std::size_t(n)))
            return error;
        offset += n;
        size -= std::size_t(n);
    }
    return 0;
}

int writeAllPieces(int fd, const std::vector<OutputPiece> &pieces)
{
    for (const OutputPiece &piece : pieces) {
        const int error = piece.fd >= 0
            ? copyFromFile(fd, piece.fd, piece.size)
            : writeAllBytes(fd, static_cast<const unsigned char *>(piece.data), piece.size);
        if (error)
            return error;
    }
    return 0;
}

} // namespace

int writeOutputFile(const std::string &path, const void *data, std::size_t size, bool *opened)
{
    return writeOutputFile(path, std::vector<OutputPiece>{{data, size}}, opened);
}

int writeOutputFile(const std::string &path, const std::vector<OutputPiece> &pieces, bool *opened)
{
    if (opened)
        *opened = false;
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        if (opened)
            *opened = true;
        int error = writeAllPieces(fd, pieces);
        if (::close(fd) != 0 && !error)
            error = errno;
        return error;
    }
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    removeStaleOutputTemporaries(path);
    std::string temp = outputTemporaryPattern(path);
    int fd = -1;
    const RemoveOnInterrupt guard(temp, O_CLOEXEC, fd);
    if (fd < 0)
        return errno;
    if (opened)
        *opened = true;
    int error = writeAllPieces(fd, pieces);
    if (!error && ::fchmod(fd, mode) != 0)
        error = errno;
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && std::rename(temp.c_str(), path.c_str()) != 0)
        error = errno;
    if (error)
        ::unlink(temp.c_str());
    return error;
}

bool isSameRegularFile(const std::string &a, const std::string &b)
{
    struct stat first;
    struct stat second;
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0)
        return false;
    return S_ISREG(first.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string inputOverwrittenBy(const std::string &output, const std::vector<std::string> &inputs)
{
    for (const std::string &input : inputs)
        if (isSameRegularFile(output, input))
            return input;
    return std::string();
}
