// Reads a whole file into a byte stream in one go, sized from the file itself.
#include "core/HFileInputByteStream.h"

#include "core/HException.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The descriptor is closed however the read ends.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

int openOrThrow(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw HException("can't open file " + path);
    return fd;
}

// How many bytes of the open file are read: a regular file's size, and for anything else as
// far as seeking to its end says (a pipe cannot be read).
size_t lengthOf(int fd, const std::string &path, bool *regular)
{
    struct stat info;
    // A directory opens on Linux but is no file to read.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))
        throw HException("can't open file " + path);
    *regular = S_ISREG(info.st_mode);
    if (*regular)
        return static_cast<size_t>(info.st_size);
    const off_t length = ::lseek(fd, 0, SEEK_END);
    if (length < 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        throw HException("can't read file " + path);
    return static_cast<size_t>(length);
}

// Reads the bytes from done up to length from the file position; a file that ends first
// cannot be read.
void readRest(int fd, uint8_t *buffer, size_t done, size_t length, const std::string &path)
{
    while (done < length) {
        const ssize_t n = ::read(fd, buffer + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw HException("can't read file " + path);
        done += static_cast<size_t>(n);
    }
}

} // namespace

// A linker opens thousands of small files: one open, one fstat and one read each, without a
// stdio buffer in between.
HFileInputByteStream::HFileInputByteStream(const std::string &path)
    : HByteStream(defaultGrowStep)
{
    const FileDescriptor file(openOrThrow(path));
    bool regular = false;
    const size_t length = lengthOf(file.get(), path, &regular);
    readRest(file.get(), resetToSize(length), 0, length, path);
}

uint8_t *HFileReader::reserve(size_t size, size_t keep)
{
    if (size > m_capacity) {
        const size_t capacity = std::max(size, 2 * m_capacity);
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[capacity]);
        if (keep > 0)
            std::memcpy(buffer.get(), m_buffer.get(), keep);
        m_buffer = std::move(buffer);
        m_capacity = capacity;
    }
    return m_buffer.get();
}

// Most inputs are smaller than the buffer: a read from the start that does not fill it has
// the whole of a regular file, so open, pread and close do the work of open, fstat, read and
// close. pread refuses what has no positions (a pipe, a terminal) and a directory, and those,
// like a file that fills the buffer, take the stream's way.
HFileReader::Bytes HFileReader::read(const std::string &path)
{
    const FileDescriptor file(openOrThrow(path));
    uint8_t *buffer = reserve(64 * 1024, 0);
    ssize_t n;
    do
        n = ::pread(file.get(), buffer, m_capacity, 0);
    while (n < 0 && errno == EINTR);
    if (n >= 0 && static_cast<size_t>(n) < m_capacity)
        return {buffer, buffer + n};
    if (n < 0 && errno == EISDIR)
        throw HException("can't open file " + path);

    bool regular = false;
    const size_t length = lengthOf(file.get(), path, &regular);
    if (regular && n > 0) {
        // The first bytes are there; the rest follows them (pread left the position at 0).
        const size_t have = std::min(static_cast<size_t>(n), length);
        buffer = reserve(length, have);
        if (::lseek(file.get(), static_cast<off_t>(have), SEEK_SET) != static_cast<off_t>(have))
            throw HException("can't read file " + path);
        readRest(file.get(), buffer, have, length, path);
    } else {
        buffer = reserve(length, 0);
        readRest(file.get(), buffer, 0, length, path);
    }
    return {buffer, buffer + length};
}
