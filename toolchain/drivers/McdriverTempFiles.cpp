// Temporary files and the break handler share one record of names. The handler may interrupt
// the driver anywhere, so it only writes, unlinks and _exits, and every change to the record
// happens with the break signals blocked.
#include "toolchain/drivers/McdriverTempFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <new>
#include <unistd.h>

namespace {

// A plain array of C strings the handler can walk; it only grows, and a replaced array is
// left alone because the handler may have been reading it when it was replaced.
char **g_names = nullptr;
size_t g_count = 0;
size_t g_capacity = 0;
unsigned g_counter = 0;
bool g_verbose = false;
bool g_showOnly = false;

// Keeps SIGINT and SIGTERM out while the record changes.
class BreakBlocker {
public:
    BreakBlocker()
    {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        sigprocmask(SIG_BLOCK, &set, &m_old);
    }
    ~BreakBlocker() { sigprocmask(SIG_SETMASK, &m_old, nullptr); }
    BreakBlocker(const BreakBlocker &) = delete;
    BreakBlocker &operator=(const BreakBlocker &) = delete;

private:
    sigset_t m_old;
};

void record(const std::string &name)
{
    if (g_count == g_capacity) {
        const size_t capacity = g_capacity ? g_capacity * 2 : 16;
        auto **names = static_cast<char **>(std::malloc(capacity * sizeof(char *)));
        if (names == nullptr)
            throw std::bad_alloc();
        if (g_count > 0)
            std::memcpy(names, g_names, g_count * sizeof(char *));
        g_names = names;
        g_capacity = capacity;
    }
    char *copy = ::strdup(name.c_str());
    if (copy == nullptr)
        throw std::bad_alloc();
    g_names[g_count++] = copy;
}

std::string base36(unsigned value)
{
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36]);
        value /= 36;
    } while (value != 0);
    return digits;
}

void writeText(const char *text)
{
    size_t size = std::strlen(text);
    while (size > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, size);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            return;
        }
        text += n;
        size -= static_cast<size_t>(n);
    }
}

} // namespace

std::string mcdriverTempDirectory()
{
    std::string directory = "/tmp";
    for (const char *name : {"TMP", "TEMP", "TMPDIR"}) {
        const char *value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            directory = value;
            break;
        }
    }
    while (!directory.empty() && directory.back() == '/')
        directory.pop_back();
    return directory;
}

void setTempFileReporting(bool verbose, bool showOnly)
{
    BreakBlocker blocker;
    g_verbose = verbose;
    g_showOnly = showOnly;
}

std::string makeTempFileName(const std::string &directory, const char *suffix, bool create)
{
    const std::string stem = directory + "/mcdriver" + std::to_string(::getpid());
    // Names someone else holds are passed over; this many in a row means something is wrong.
    constexpr int maxAttempts = 1000;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        BreakBlocker blocker;  // a break between creating and recording would leave the file
        const std::string name = stem + base36(g_counter++) + suffix;
        if (create) {
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                return std::string();
            }
            ::close(fd);
        }
        record(name);
        return name;
    }
    errno = EEXIST;
    return std::string();
}

void removeTempFiles()
{
    BreakBlocker blocker;
    for (size_t i = 0; i < g_count; ++i) {
        if (g_verbose)
            std::cerr << "del " << g_names[i] << std::endl;
        if (!g_showOnly)
            ::unlink(g_names[i]);
        std::free(g_names[i]);
    }
    g_count = 0;
}

void onUserBreak(int)
{
    // Only async-signal-safe calls from here on.
    writeText("\nUSER BREAK\n");
    for (size_t i = 0; i < g_count; ++i) {
        if (g_verbose) {
            writeText("del ");
            writeText(g_names[i]);
            writeText("\n");
        }
        if (!g_showOnly)
            ::unlink(g_names[i]);
    }
    ::_exit(1);
}

void installUserBreakHandlers()
{
    for (int signalNumber : {SIGINT, SIGTERM}) {
        struct sigaction current;
        if (::sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = onUserBreak;
        sigemptyset(&action.sa_mask);
        // The other break signal waits while the first one is handled.
        sigaddset(&action.sa_mask, SIGINT);
        sigaddset(&action.sa_mask, SIGTERM);
        ::sigaction(signalNumber, &action, nullptr);
    }
}
