// The table is fixed and its paths are stored in place, because the handler may only read
// memory and make async-signal-safe calls: it walks the slots, removes what the ready ones name
// and raises the signal again under its default action.
#include "core/RemoveOnInterrupt.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/syscall.h>
#include <pthread.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// The signals that end a run: each removes the covered files first.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

sigset_t endingSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signalNumber : kEndingSignals)
        sigaddset(&set, signalNumber);
    return set;
}

enum SlotState : int { Free, Filling, Ready };

struct Slot {
    std::atomic<int> state{Free};
    bool directory = false;
    char path[4096];
};

// More than any program of the suite has open at once: each guards one output being written.
constexpr int SlotCount = 32;
Slot g_slots[SlotCount];
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs lock-free slot states");

// The files directly in a directory, read with the system call itself: the C library's
// directory stream allocates. Entries are read again from the start until none is left, since
// removing them while reading may skip some.
void emptyDirectory(const char *path)
{
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    alignas(8) char buffer[4096];
    for (int pass = 0; pass < 64; ++pass) {
        bool removed = false;
        ::lseek(fd, 0, SEEK_SET);
        long length;
        while ((length = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer)) > 0) {
            for (long at = 0; at < length;) {
                const auto *entry = reinterpret_cast<const struct dirent64 *>(buffer + at);
                at += entry->d_reclen;
                const char *name = entry->d_name;
                if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 && ::unlinkat(fd, name, 0) == 0)
                    removed = true;
            }
        }
        if (!removed)
            break;
    }
    ::close(fd);
}

void onTerminatingSignal(int signalNumber)
{
    RemoveOnInterrupt::removeCovered();
    // SA_RESETHAND has put the default action back: the run ends by the signal, as it would have.
    ::raise(signalNumber);
}

void installHandlers()
{
    for (int signalNumber : kEndingSignals) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0)
            continue;
        if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction action {};
        action.sa_handler = onTerminatingSignal;
        action.sa_mask = endingSignalSet();
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

} // namespace

namespace {

// Holds the break signals back while a file is made and covered.
class HeldBreaks {
public:
    HeldBreaks()
    {
        const sigset_t breaks = endingSignalSet();
        ::pthread_sigmask(SIG_BLOCK, &breaks, &m_previous);
    }
    ~HeldBreaks()
    {
        const int savedErrno = errno;
        ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
        errno = savedErrno;
    }
    HeldBreaks(const HeldBreaks &) = delete;
    HeldBreaks &operator=(const HeldBreaks &) = delete;

private:
    sigset_t m_previous;
};

} // namespace

RemoveOnInterrupt::RemoveOnInterrupt(std::string &pattern, int flags, int &fd)
{
    const HeldBreaks held;
    fd = ::mkostemp(pattern.data(), flags);
    if (fd >= 0) {
        const int savedErrno = errno;
        cover(pattern, false);
        errno = savedErrno;
    }
}

RemoveOnInterrupt::RemoveOnInterrupt(const std::string &path)
{
    cover(path, false);
}

std::unique_ptr<RemoveOnInterrupt> RemoveOnInterrupt::makeDirectory(std::string &pattern)
{
    const HeldBreaks held;
    if (!::mkdtemp(pattern.data()))
        return nullptr;
    std::unique_ptr<RemoveOnInterrupt> guard(new RemoveOnInterrupt());
    guard->cover(pattern, true);
    return guard;
}

void RemoveOnInterrupt::removeCovered()
{
    const int savedErrno = errno;
    // Files first, so the directories are empty by the time they go.
    for (const bool directories : {false, true})
        for (Slot &slot : g_slots) {
            if (slot.state.load(std::memory_order_acquire) != Ready || slot.directory != directories)
                continue;
            if (directories) {
                emptyDirectory(slot.path);
                ::rmdir(slot.path);
            } else {
                ::unlink(slot.path);
            }
        }
    errno = savedErrno;
}

void RemoveOnInterrupt::cover(const std::string &path, bool directory)
{
    static std::once_flag installed;
    std::call_once(installed, installHandlers);
    // The handler unlinks by name, and the program may change directory meanwhile.
    std::string absolute = path;
    if (path.empty() || path[0] != '/') {
        char directory[4096];
        if (!::getcwd(directory, sizeof directory))
            return;
        absolute = std::string(directory) + "/" + path;
    }
    if (absolute.size() >= sizeof(Slot::path))
        return;
    for (int i = 0; i < SlotCount; ++i) {
        int expected = Free;
        if (!g_slots[i].state.compare_exchange_strong(expected, Filling, std::memory_order_acquire))
            continue;
        std::memcpy(g_slots[i].path, absolute.c_str(), absolute.size() + 1);
        g_slots[i].directory = directory;
        g_slots[i].state.store(Ready, std::memory_order_release);
        m_slot = i;
        return;
    }
}

RemoveOnInterrupt::~RemoveOnInterrupt()
{
    if (m_slot >= 0)
        g_slots[m_slot].state.store(Free, std::memory_order_release);
}
