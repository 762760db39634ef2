// Whole-file output of the tools: written aside and renamed, except into special files,
// which are written in place.
#include "core/OutputFile.h"

#include "core/OutputTemporary.h"
#include "core/ReplacedFileRelease.h"
#include "core/RemoveOnInterrupt.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

int writeAllBytes(int fd, const void *data, std::size_t size, std::size_t *written)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    std::size_t done = 0;
    int error = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += std::size_t(n);
    }
    if (written)
        *written = done;
    return error;
}

namespace {

// The writes of one output. Into the file that replaces a target, the writeback of each
// megabyte is started as soon as it is written, so the disk takes the file while the rest is
// written and the fsync after it waits for the last part and the journal, not for the whole
// file (the fsync of a 44 MB executable 16-24 ms -> 1-9 ms; of 2.5 MB 2.5 ms -> 1.5 ms with the
// starts). Only a hint: a failure is the fsync's to tell.
class PieceWriter {
public:
    PieceWriter(int fd, bool startWriteback) : m_fd(fd), m_startWriteback(startWriteback) {}

    int put(const void *data, std::size_t size)
    {
        if (!m_startWriteback)
            return writeAllBytes(m_fd, data, size);
        const auto *bytes = static_cast<const unsigned char *>(data);
        while (size > 0) {
            const std::size_t n = std::min(size, step - std::size_t(m_written - m_started));
            if (const int error = writeAllBytes(m_fd, bytes, n))
                return error;
            bytes += n;
            size -= n;
            m_written += off_t(n);
            if (m_written - m_started == off_t(step)) {
                (void)::sync_file_range(m_fd, m_started, off_t(step), SYNC_FILE_RANGE_WRITE);
                m_started = m_written;
            }
        }
        return 0;
    }

private:
    static constexpr std::size_t step = std::size_t(1) << 20;
    int m_fd;
    bool m_startWriteback;
    off_t m_written = 0;
    off_t m_started = 0;
};

// The bytes of another file (the writers' spill files, just written and still in the page
// cache) come through a buffer rather than the kernel's file-to-file copy: on ext4 that copy
// goes page by page through a pipe and took half as long again as reading into a buffer and
// writing it (a 42 MB executable: 25-33 ms against 15-22 ms of system calls). A quarter of a
// megabyte is as quick as a whole one and adds no peak memory.
int copyFromFile(PieceWriter &out, int from, off_t offset, std::size_t size, std::vector<unsigned char> &buffer)
{
    if (buffer.empty() && size > 0)
        buffer.resize(std::size_t(1) << 18);
    while (size > 0) {
        const ssize_t n = ::pread(from, buffer.data(), std::min(size, buffer.size()), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        if (const int error = out.put(buffer.data(), std::size_t(n)))
            return error;
        offset += n;
        size -= std::size_t(n);
    }
    return 0;
}

int writeAllPieces(int fd, const std::vector<OutputPiece> &pieces, bool startWriteback = false)
{
    PieceWriter out(fd, startWriteback);
    std::vector<unsigned char> buffer;
    for (const OutputPiece &piece : pieces) {
        const int error = piece.fd >= 0
            ? copyFromFile(out, piece.fd, piece.offset, piece.size, buffer)
            : out.put(piece.data, piece.size);
        if (error)
            return error;
    }
    return 0;
}

// The mode a replacing file takes and its bytes on the disk: 0 or the errno of the step that
// failed.
int syncWithMode(int fd, mode_t mode)
{
    if (::fchmod(fd, mode) != 0)
        return errno;
    if (::fsync(fd) != 0)
        return errno;
    return 0;
}

// The body of a replacing write: every piece, the mode the target keeps or is given, and the
// bytes on the disk before the rename puts them in the target's place.
int writeBodyToDisk(int fd, const std::vector<OutputPiece> &pieces, mode_t mode)
{
    if (const int error = writeAllPieces(fd, pieces, true))
        return error;
    return syncWithMode(fd, mode);
}

// The output is written to a file without a name in the target's directory and is given the
// temporary's name only for the rename into place, so a run killed while it writes (SIGKILL, a
// power cut) leaves nothing for a later run to find, except when it is killed between the link
// and the rename. The break signals are held back from the link to the rename, so a break
// cannot leave the name, and the name is recorded on the target for the next run to find.
// -1 where the file system or /proc cannot do this; the caller then writes a named temporary.
int openUnnamedBeside(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::faccessat(AT_FDCWD, self.c_str(), F_OK, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The mode a replacing file takes: the target's own, or for a new one 0666 less the umask.
mode_t replacingMode(const std::string &path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The end of an unnamed file's replacing write, after an `error` of its writing and its sync
// (or none): the name, the rename. Closes fd.
int nameAndReplace(int fd, const std::string &path, int error)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    std::string temp = outputTemporaryPattern(path);
    bool linked = false;
    bool recorded = false;
    sigset_t breaks;
    sigset_t previous;
    sigemptyset(&breaks);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaddset(&breaks, signal);
    ::pthread_sigmask(SIG_BLOCK, &breaks, &previous);
    if (!error) {
        // The X's of the pattern become the descriptor's number and a count: names no other
        // writer of this process holds at the same moment, since the descriptor is open.
        static std::atomic<unsigned> counter = 0;
        const std::size_t xs = temp.size() - 6;
        char suffix[7];
        for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
            std::snprintf(suffix, sizeof suffix, "%03u%03u", unsigned(fd) % 1000, (counter++) % 1000);
            temp.replace(xs, 6, suffix);
            // Recorded on the target before the name exists, so a kill from here to the rename
            // leaves a record of it (of a name never made, at worst) rather than none.
            recorded = recordNamedTemporary(path, temp) || recorded;
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0)
                linked = true;
            else if (errno != EEXIST)
                break;
        }
        if (!linked)
            error = errno;
    }
    if (::close(fd) != 0 && !error)
        error = errno;
    const int replaced = error ? -1 : holdReplacedFile(path);
    if (!error && std::rename(temp.c_str(), path.c_str()) != 0)
        error = errno;
    if (error && linked)
        ::unlink(temp.c_str());
    // After a rename the record went with the file it replaced.
    if (error && recorded)
        clearNamedTemporaryRecord(path);
    releaseReplacedFile(replaced);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return error;
}

// ENOTSUP, before anything is written, where no unnamed file can be made.
int writeUnnamedThenRename(const std::string &path, const std::vector<OutputPiece> &pieces, mode_t mode, bool *opened)
{
    const int fd = openUnnamedBeside(path);
    if (fd < 0)
        return ENOTSUP;
    if (opened)
        *opened = true;
    return nameAndReplace(fd, path, writeBodyToDisk(fd, pieces, mode));
}

// The file a write of `path` replaces: a symbolic link to a regular file stays, and the file
// it leads to is replaced in its own directory (/dev/stdout with the output sent to a file is
// that file, not a link in /dev to be renamed over). Any other path is replaced as it is.
std::string replacedFile(const std::string &path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char *resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    std::string file = resolved;
    std::free(resolved);
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? file : path;
}

// A run killed between the link and the rename leaves a named temporary, which it recorded on
// the target. Only where the target holds no such record is the directory read for the earlier
// runs' temporaries: in a directory of 100,000 files that read alone takes some 50 ms of the
// kernel's time, more than writing a large executable. True when the directory was read.
bool removeKilledRunsTemporaries(const std::string &path)
{
    if (removeRecordedStaleTemporary(path))
        return false;
    removeStaleOutputTemporaries(path);
    return true;
}

} // namespace

int writeOutputFile(const std::string &path, const void *data, std::size_t size, bool *opened)
{
    return writeOutputFile(path, std::vector<OutputPiece>{{data, size}}, opened);
}

int writeOutputFile(const std::string &named, const std::vector<OutputPiece> &pieces, bool *opened)
{
    if (opened)
        *opened = false;
    const std::string path = replacedFile(named);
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
    const mode_t mode = replacingMode(path);
    const bool scanned = removeKilledRunsTemporaries(path);
    if (const int error = writeUnnamedThenRename(path, pieces, mode, opened); error != ENOTSUP)
        return error;
    // The named temporary below lives as long as the writing, and records nothing.
    if (!scanned)
        removeStaleOutputTemporaries(path);
    std::string temp = outputTemporaryPattern(path);
    int fd = -1;
    const RemoveOnInterrupt guard(temp, O_CLOEXEC, fd);
    if (fd < 0)
        return errno;
    if (opened)
        *opened = true;
    int error = writeBodyToDisk(fd, pieces, mode);
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && std::rename(temp.c_str(), path.c_str()) != 0)
        error = errno;
    if (error)
        ::unlink(temp.c_str());
    return error;
}

ReplacingOutput::~ReplacingOutput()
{
    if (m_flusher.joinable())
        m_flusher.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ReplacingOutput::open(const std::string &named)
{
    const std::string path = replacedFile(named);
    struct stat st;
    if (m_fd >= 0 || (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)))
        return false;
    m_fd = openUnnamedBeside(path);
    if (m_fd < 0)
        return false;
    m_path = path;
    removeKilledRunsTemporaries(path);
    return true;
}

int ReplacingOutput::writeAt(const void *data, std::size_t size, off_t offset)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::pwrite(m_fd, bytes + done, size - done, offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += std::size_t(n);
    }
    // A run that these bytes continue grows; otherwise they start a run in place of the one
    // written to longest ago, whose writeback starts now.
    Run *run = &m_runs[0];
    if (m_runs[1].end == offset || (m_runs[0].end != offset && m_runs[1].end < m_runs[0].end))
        run = &m_runs[1];
    if (run->end != offset) {
        startWriteback(*run);
        run->start = offset;
    }
    run->end = offset + off_t(size);
    if (run->end - run->start >= off_t(1) << 20)
        startWriteback(*run);
    return 0;
}

// Only a hint, as in PieceWriter: a failure is the sync's to tell. Writeback only moves the
// bytes to the disk's cache, and emptying that cache is most of what a sync waits for here
// (4-5 ms of a 2.5 MB file's, however early its bytes went out); so whenever no flush is under
// way, one starts in the background for what has gone out, and the sync at the end is left
// mostly the last part's.
void ReplacingOutput::startWriteback(Run &run)
{
    if (run.end > run.start) {
        (void)::sync_file_range(m_fd, run.start, run.end - run.start, SYNC_FILE_RANGE_WRITE);
        if (!m_flushing.load(std::memory_order_acquire)) {
            if (m_flusher.joinable())
                m_flusher.join();
            m_flushing.store(true, std::memory_order_release);
            const int fd = m_fd;
            m_flusher = std::thread([this, fd] {
                (void)::fdatasync(fd);
                m_flushing.store(false, std::memory_order_release);
            });
        }
    }
    run.start = run.end;
}

int ReplacingOutput::commit()
{
    if (m_fd < 0)
        return EBADF;
    const int fd = m_fd;
    m_fd = -1;
    // The sync runs beside a flush still under way, which must end before the file is closed.
    const int error = syncWithMode(fd, replacingMode(m_path));
    if (m_flusher.joinable())
        m_flusher.join();
    return nameAndReplace(fd, m_path, error);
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
