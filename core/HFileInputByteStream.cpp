// Reads a whole file into a byte stream in one go, sized from the file itself.
#include "core/HFileInputByteStream.h"

#include "core/HException.h"

#include <cerrno>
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

} // namespace

// A linker opens thousands of small files: one open, one fstat and one read each, without a
// stdio buffer in between.
HFileInputByteStream::HFileInputByteStream(const std::string &path)
    : HByteStream(defaultGrowStep)
{
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    // A directory opens on Linux but is no file to read.
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || S_ISDIR(info.st_mode))
        throw HException("can't open file " + path);

    off_t length = info.st_size;
    if (!S_ISREG(info.st_mode)) {
        // Anything else is as long as seeking to its end says; a pipe cannot be read.
        length = ::lseek(file.get(), 0, SEEK_END);
        if (length < 0 || ::lseek(file.get(), 0, SEEK_SET) != 0)
            throw HException("can't read file " + path);
    }

    uint8_t *buffer = resetToSize(static_cast<size_t>(length));
    size_t done = 0;
    while (done < static_cast<size_t>(length)) {
        const ssize_t n = ::read(file.get(), buffer + done, static_cast<size_t>(length) - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw HException("can't read file " + path);
        done += static_cast<size_t>(n);
    }
}
