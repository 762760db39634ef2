// Whole files read a batch at a time through io_uring: for every file of a batch a linked
// open (into a slot of the ring's own file table), check and read, one system call for the
// batch. Whatever the ring leaves in doubt is read again the plain way, which alone decides
// what a file holds and how its failure is told.
#include "core/HFileBatchReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

#ifdef TARVEX_HAVE_LIBURING
#include <liburing.h>
#endif

#ifdef TARVEX_HAVE_LIBURING

namespace {

// 32 files a batch take the system calls' cost down to a sliver (64 and more were slower
// here); a slot holds a file of the size an object of a few functions has, and a larger one
// is read again the plain way.
constexpr unsigned batchFiles = 32;
constexpr unsigned slotBytes = 16 * 1024;
// A batch's opens, checks and reads, and the closes of the batch before.
constexpr unsigned ringEntries = 4 * batchFiles;

enum Tag : uint64_t { ReadTag = 1, OtherTag = 2 };

} // namespace

struct HFileBatchReader::Ring {
    io_uring ring{};
    bool ready = false;
    std::unique_ptr<uint8_t[]> buffer;
    // The paths [first, first + count) of the list are in the batch; result[i] is the read's
    // result for first + i, or -1 where that file goes the plain way.
    size_t first = 0;
    unsigned count = 0;
    int result[batchFiles];
    // The batches use the two halves of the file table in turn, so the closes of one batch go
    // out with the opens of the next.
    unsigned half = 0;
    unsigned toClose = 0;
    long pageBytes = 4096;

    ~Ring()
    {
        if (ready)
            io_uring_queue_exit(&ring);
    }

    bool start()
    {
        // Fewer wake-ups when only this thread submits; older kernels take the plain setup.
        const unsigned flagSets[] = {IORING_SETUP_SUBMIT_ALL | IORING_SETUP_SINGLE_ISSUER | IORING_SETUP_DEFER_TASKRUN,
                                     IORING_SETUP_SUBMIT_ALL, 0};
        for (const unsigned flags : flagSets)
            if (io_uring_queue_init(ringEntries, &ring, flags) == 0) {
                ready = true;
                break;
            }
        if (!ready)
            return false;
        // Opening into the ring's file table needs a sparse table; without one the plain way is
        // as good.
        if (io_uring_register_files_sparse(&ring, 2 * batchFiles) != 0)
            return false;
        buffer.reset(new uint8_t[size_t(batchFiles) * slotBytes]);
        const long page = sysconf(_SC_PAGESIZE);
        if (page > 0)
            pageBytes = page;
        return true;
    }

    // Reads paths[from, ...) into the buffer; false when the ring itself failed.
    bool fill(const std::vector<std::string> &paths, size_t from)
    {
        first = from;
        count = unsigned(std::min<size_t>(batchFiles, paths.size() - from));
        const unsigned previous = half * batchFiles;
        half ^= 1;
        const unsigned base = half * batchFiles;
        unsigned entries = 0;
        for (unsigned i = 0; i < toClose; ++i) {
            io_uring_sqe *sqe = io_uring_get_sqe(&ring);
            io_uring_prep_close_direct(sqe, previous + i);
            sqe->user_data = OtherTag;
            ++entries;
        }
        toClose = count;
        for (unsigned i = 0; i < count; ++i) {
            result[i] = -1;
            // Without blocking: a named pipe that waits for a writer is not waited on here, and
            // the plain way meets it as it always has.
            io_uring_sqe *sqe = io_uring_get_sqe(&ring);
            io_uring_prep_openat_direct(sqe, AT_FDCWD, paths[from + i].c_str(), O_RDONLY | O_NONBLOCK, 0, base + i);
            sqe->flags |= IOSQE_IO_LINK;
            sqe->user_data = OtherTag;
            // A read through the ring ignores the position of what has none, where pread
            // refuses it: advice, which a pipe refuses, keeps a pipe's bytes from being read.
            sqe = io_uring_get_sqe(&ring);
            io_uring_prep_fadvise(sqe, int(base + i), 0, 0, POSIX_FADV_NORMAL);
            sqe->flags |= IOSQE_FIXED_FILE | IOSQE_IO_LINK;
            sqe->user_data = OtherTag;
            sqe = io_uring_get_sqe(&ring);
            io_uring_prep_read(sqe, int(base + i), buffer.get() + size_t(i) * slotBytes, slotBytes, 0);
            sqe->flags |= IOSQE_FIXED_FILE;
            // The ring would wait for a terminal's input, whatever the open said: a read that
            // does not wait fails there, and the plain way refuses the terminal.
            sqe->rw_flags = RWF_NOWAIT;
            sqe->user_data = ReadTag | (uint64_t(i) << 8);
            entries += 3;
        }
        int submitted;
        do
            submitted = io_uring_submit_and_wait(&ring, entries);
        while (submitted == -EINTR);
        // Every request that went out is waited for, whatever happened, so that none writes
        // into the buffer after the ring is given up.
        const unsigned expected = submitted > 0 ? unsigned(submitted) : 0;
        for (unsigned seen = 0; seen < expected; ++seen) {
            io_uring_cqe *cqe = nullptr;
            int waited;
            do
                waited = io_uring_wait_cqe(&ring, &cqe);
            while (waited == -EINTR);
            if (waited != 0)
                return false;
            if ((cqe->user_data & 0xff) == ReadTag)
                result[cqe->user_data >> 8] = cqe->res;
            io_uring_cqe_seen(&ring, cqe);
        }
        return expected == entries;
    }

    // The bytes of paths[first + i] when the ring's read holds the whole file for certain.
    bool take(unsigned i, HFileReader::Bytes *bytes) const
    {
        const int n = result[i];
        // A read that fills the slot may have left bytes behind. One that ends on a page
        // boundary may have stopped at a page not yet in memory (a read that does not wait
        // takes only what is there), and one of a file not in memory at all failed outright.
        if (n < 0 || unsigned(n) >= slotBytes || (n > 0 && n % pageBytes == 0))
            return false;
        const uint8_t *begin = buffer.get() + size_t(i) * slotBytes;
        *bytes = {begin, begin + n};
        return true;
    }
};

#else

struct HFileBatchReader::Ring {};

#endif

HFileBatchReader::HFileBatchReader(const std::vector<std::string> &paths, Way way) : m_paths(paths)
{
#ifdef TARVEX_HAVE_LIBURING
    // A file or two is read sooner than a ring is set up.
    if (way == Way::Ring && paths.size() > 2) {
        m_ring = std::make_unique<Ring>();
        if (!m_ring->start())
            m_ring.reset();
    }
#else
    (void)way;
#endif
}

HFileBatchReader::~HFileBatchReader() = default;

HFileReader::Bytes HFileBatchReader::next()
{
    const size_t index = m_next++;
    if (index >= m_paths.size())
        return m_plain.read(m_paths.at(index));
#ifdef TARVEX_HAVE_LIBURING
    if (m_ring) {
        Ring &ring = *m_ring;
        if (index >= ring.first + ring.count && !ring.fill(m_paths, index))
            m_ring.reset(); // the kernel refused the ring's requests: the plain way from here on
        HFileReader::Bytes bytes;
        if (m_ring && ring.take(unsigned(index - ring.first), &bytes))
            return bytes;
    }
#endif
    return m_plain.read(m_paths.at(index));
}
