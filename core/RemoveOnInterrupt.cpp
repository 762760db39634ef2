// The table is fixed and its paths are stored in place, because the handler may only read
// memory and call async-signal-safe functions: it walks the slots, unlinks the ready ones and
// raises the signal again under its default action.
#include "core/RemoveOnInterrupt.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

enum SlotState : int { Free, Filling, Ready };

struct Slot {
    std::atomic<int> state{Free};
    char path[4096];
};

// More than any program of the suite has open at once: each guards one output being written.
constexpr int SlotCount = 32;
Slot g_slots[SlotCount];
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs lock-free slot states");

void onTerminatingSignal(int signalNumber)
{
    const int savedErrno = errno;
    for (Slot &slot : g_slots)
        if (slot.state.load(std::memory_order_acquire) == Ready)
            ::unlink(slot.path);
    errno = savedErrno;
    // SA_RESETHAND has put the default action back: the run ends by the signal, as it would have.
    ::raise(signalNumber);
}

void installHandlers()
{
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0)
            continue;
        if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction action {};
        action.sa_handler = onTerminatingSignal;
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGINT);
        sigaddset(&action.sa_mask, SIGTERM);
        sigaddset(&action.sa_mask, SIGHUP);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

} // namespace

RemoveOnInterrupt::RemoveOnInterrupt(std::string &pattern, int flags, int &fd)
{
    sigset_t breaks;
    sigset_t previous;
    sigemptyset(&breaks);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&breaks, signalNumber);
    ::pthread_sigmask(SIG_BLOCK, &breaks, &previous);
    fd = ::mkostemp(pattern.data(), flags);
    const int savedErrno = errno;
    if (fd >= 0)
        cover(pattern);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = savedErrno;
}

RemoveOnInterrupt::RemoveOnInterrupt(const std::string &path)
{
    cover(path);
}

void RemoveOnInterrupt::cover(const std::string &path)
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
