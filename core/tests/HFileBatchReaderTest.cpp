// Files read in batches, through io_uring and the plain way: file after file what one
// HFileReader reads, or its failure, whatever each path names.
#include "core/HException.h"
#include "core/HFileBatchReader.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <memory>
#include <stdlib.h>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class HFileBatchReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/batch-reader-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

std::string filledBytes(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 131 + i / 977 + seed);
    return bytes;
}

std::string readResult(const HFileReader::Bytes &bytes)
{
    return "bytes:" + std::string(reinterpret_cast<const char *>(bytes.begin), size_t(bytes.end - bytes.begin));
}

// Every path's result from one HFileReader, or the message it failed with.
std::vector<std::string> plainResults(const std::vector<std::string> &paths)
{
    std::vector<std::string> results;
    HFileReader plain;
    for (const std::string &path : paths) {
        try {
            results.push_back(readResult(plain.read(path)));
        } catch (const HException &e) {
            results.push_back("error:" + e.message());
        }
    }
    return results;
}

// Every path's result from a batch reader of the way given, or the message it failed with.
std::vector<std::string> batchResults(const std::vector<std::string> &paths, HFileBatchReader::Way way, bool *ring)
{
    std::vector<std::string> results;
    HFileBatchReader reader(paths, way);
    for (size_t i = 0; i < paths.size(); ++i) {
        try {
            results.push_back(readResult(reader.next()));
        } catch (const HException &e) {
            results.push_back("error:" + e.message());
        }
    }
    *ring = reader.throughRing();
    return results;
}

// Leaves only the first page of the file in memory (a read that does not wait stops short of
// the second); false where the file system keeps every page (a tmpfs).
bool firstPageOnly(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    ::fsync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    // No read-ahead: the one byte brings in one page.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    char first;
    bool only = ::pread(fd, &first, 1, 0) == 1;
    const long page = ::sysconf(_SC_PAGESIZE);
    void *mapped = ::mmap(nullptr, size_t(2 * page), PROT_READ, MAP_SHARED, fd, 0);
    unsigned char resident[2] = {};
    only = only && mapped != MAP_FAILED && ::mincore(mapped, size_t(2 * page), resident) == 0 && !(resident[1] & 1);
    if (mapped != MAP_FAILED)
        ::munmap(mapped, size_t(2 * page));
    ::close(fd);
    return only;
}

// Whether this kernel lets a process set up an io_uring at all.
bool ringsOffered()
{
    std::ifstream disabled("/proc/sys/kernel/io_uring_disabled");
    int value = 0;
    return !(disabled >> value) || value == 0;
}

} // namespace

// Some 150 paths, more than two batches: files of every size around the ring's slot and the
// page size, empty ones, a file whose second page is not in memory, and between them what is
// no regular file (a missing file, a directory, /dev/null, a pipe that holds bytes, a
// terminal that has none). Each way reads what the plain reader reads, or fails with its
// message, and a failure leaves the reader at the next path.
TEST_F(HFileBatchReaderTest, ReadsWhatThePlainReaderReadsThroughEveryBatch)
{
    const std::vector<size_t> sizes = {1009, 0, 4095, 4096, 4097, 8192, 12000, 16383, 16384, 16385, 65536, 200000, 3};
    std::vector<std::string> paths;
    for (unsigned i = 0; i < 140; ++i) {
        paths.push_back(dir + "/m" + std::to_string(i) + ".kxo");
        std::ofstream(paths.back(), std::ios::binary) << filledBytes(sizes[i % sizes.size()], i);
    }
    // A file of three pages of which only the first is in memory when it is read.
    const std::string partly = dir + "/partly.kxo";
    std::ofstream(partly, std::ios::binary) << filledBytes(12000, 7);
    paths.insert(paths.begin() + 70, partly);

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ASSERT_EQ(::write(pipeEnds[1], "abc", 3), 3);
    const std::string pipePath = "/proc/self/fd/" + std::to_string(pipeEnds[0]);
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const std::string terminalPath = ::ptsname(terminal);
    const std::vector<std::string> odd = {dir + "/missing.kxo", dir, "/dev/null", pipePath, terminalPath};
    for (size_t i = 0; i < odd.size(); ++i) {
        paths.insert(paths.begin() + 1 + 13 * i, odd[i]);       // early in the first batch
        paths.insert(paths.begin() + 63 + 2 * i, odd[i]);       // across a batch's end
        paths.insert(paths.begin() + long(paths.size()), odd[i]); // in the last, short batch
    }

    const std::vector<std::string> expected = plainResults(paths);
    ASSERT_EQ(expected[1], "error:can't open file " + dir + "/missing.kxo");
    EXPECT_EQ(expected[1 + 13 * 3], "error:can't read file " + pipePath);
    EXPECT_EQ(expected[1 + 13 * 4], "error:can't read file " + terminalPath);

    for (const HFileBatchReader::Way way : {HFileBatchReader::Way::Ring, HFileBatchReader::Way::Plain}) {
        if (!firstPageOnly(partly))
            std::printf("note: %s stays in memory whole here\n", partly.c_str());
        bool ring = false;
        const std::vector<std::string> results = batchResults(paths, way, &ring);
        ASSERT_EQ(results.size(), expected.size());
        for (size_t i = 0; i < paths.size(); ++i)
            EXPECT_EQ(results[i], expected[i]) << paths[i] << (way == HFileBatchReader::Way::Ring ? " ring" : " plain");
#ifdef TARVEX_HAVE_LIBURING
        EXPECT_EQ(ring, way == HFileBatchReader::Way::Ring && ringsOffered());
#else
        EXPECT_FALSE(ring);
#endif
    }
    // The pipe's bytes are still there: neither way took them.
    char left[4] = {};
    ASSERT_EQ(::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK), 0);
    EXPECT_EQ(::read(pipeEnds[0], left, sizeof left), 3);
    ::close(terminal);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

// A list of one or two files is read the plain way, and so is a list past its end.
TEST_F(HFileBatchReaderTest, ShortListsAndReadsPastTheEnd)
{
    const std::vector<std::string> paths = {dir + "/a.kxo", dir + "/b.kxo"};
    std::ofstream(paths[0], std::ios::binary) << "first";
    std::ofstream(paths[1], std::ios::binary) << "";
    HFileBatchReader reader(paths);
    EXPECT_FALSE(reader.throughRing());
    EXPECT_EQ(readResult(reader.next()), "bytes:first");
    EXPECT_EQ(readResult(reader.next()), "bytes:");
    EXPECT_THROW(reader.next(), std::out_of_range);
}

namespace {

// Makes the system call fail with ENOSYS in this process from now on, as a kernel without
// io_uring (or a sandbox that forbids it) answers.
bool refuseSystemCall(long number)
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(number), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

} // namespace

// Where the kernel refuses the ring, when it is set up or at the first batch, every file is
// read the plain way, with the same bytes and failures. Each case runs in a child process,
// whose system calls it restricts.
TEST_F(HFileBatchReaderTest, ReadsThePlainWayWhereTheKernelRefusesTheRing)
{
    std::vector<std::string> paths;
    for (unsigned i = 0; i < 40; ++i) {
        paths.push_back(dir + "/m" + std::to_string(i) + ".kxo");
        std::ofstream(paths.back(), std::ios::binary) << filledBytes(500 + 97 * i, i);
    }
    paths.insert(paths.begin() + 5, dir + "/missing.kxo");
    const std::vector<std::string> expected = plainResults(paths);
    for (const long refused : {long(__NR_io_uring_setup), long(__NR_io_uring_enter)}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Refusing the setup comes before the reader, refusing the batches after it.
            std::unique_ptr<HFileBatchReader> reader;
            if (refused == __NR_io_uring_enter)
                reader = std::make_unique<HFileBatchReader>(paths);
            if (!refuseSystemCall(refused))
                ::_exit(3);
            if (!reader)
                reader = std::make_unique<HFileBatchReader>(paths);
            for (size_t i = 0; i < paths.size(); ++i) {
                std::string result;
                try {
                    result = readResult(reader->next());
                } catch (const HException &e) {
                    result = "error:" + e.message();
                }
                if (result != expected[i])
                    ::_exit(1);
            }
            ::_exit(reader->throughRing() ? 2 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // 1: a file read otherwise than the plain way; 2: the ring still in use; 3: no filter.
        EXPECT_EQ(WEXITSTATUS(status), 0) << (refused == __NR_io_uring_setup ? "setup refused" : "batches refused");
    }
}
