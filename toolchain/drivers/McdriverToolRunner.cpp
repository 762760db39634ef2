// The runner behind every translator mcdriver starts: posix_spawn with an argument vector,
// three pipes, and a poll loop that drains both output pipes and watches the child's end.
#include "toolchain/drivers/McdriverToolRunner.h"

#include "core/ToolDiagnostics.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Output is passed on in pieces of at most this size, as soon as it arrives: never held back
// for a line end, so a tool's progress shows while it runs.
constexpr size_t kRelayChunk = 127;
// Without a pidfd the child's end is checked at least this often.
constexpr int kEndCheckMs = 100;

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

void writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;  // our own output is gone; keep draining the child regardless
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// Relays what the pipe holds now; false once it has reached its end (or failed). The pieces
// are gathered and written once the pipe runs dry (or the gathering buffer fills), so nothing
// waits for more output, but a fast tool doesn't cost one write per piece.
bool relayAvailable(int fd, int target)
{
    constexpr size_t gatherSize = 512 * kRelayChunk;
    static thread_local char gathered[gatherSize];
    size_t used = 0;
    for (;;) {
        if (gatherSize - used < kRelayChunk) {
            writeAll(target, gathered, used);
            used = 0;
        }
        const ssize_t n = ::read(fd, gathered + used, kRelayChunk);
        if (n > 0) {
            used += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        writeAll(target, gathered, used);
        return n < 0 && errno == EAGAIN;
    }
}

const char *programName()
{
    ToolDiagnostics *diagnostics = ToolDiagnostics::current();
    return diagnostics ? diagnostics->programName().c_str() : "mcdriver";
}

int exitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

std::string mcdriverCommandLine(const std::vector<std::string> &args)
{
    std::string line;
    for (const std::string &arg : args) {
        if (!line.empty())
            line += ' ';
        if (arg.find(' ') != std::string::npos)
            line += '"' + arg + '"';
        else
            line += arg;
    }
    return line;
}

void printSystemError(int errorNumber)
{
    std::cerr << programName() << ": " << std::strerror(errorNumber) << std::endl;
}

int runTool(const std::vector<std::string> &args, const McdriverRunFlags &flags)
{
    if (args.empty())
        return 0;
    if (flags.verbose)
        std::cerr << mcdriverCommandLine(args) << std::endl;
    if (flags.showOnly)
        return 0;
    std::cout.flush();
    std::fflush(stdout);

    // [0] the child's standard output, [1] its standard error, [2] its standard input.
    int pipes[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    auto closeAll = [&pipes] {
        for (auto &p : pipes) {
            closeFd(p[0]);
            closeFd(p[1]);
        }
    };
    for (auto &p : pipes) {
        if (::pipe2(p, O_CLOEXEC) < 0) {
            const int error = errno;
            closeAll();
            printSystemError(error);
            return -1;
        }
    }
    for (int i = 0; i < 2; ++i)
        ::fcntl(pipes[i][0], F_SETFL, ::fcntl(pipes[i][0], F_GETFL) | O_NONBLOCK);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipes[2][0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipes[0][1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipes[1][1], STDERR_FILENO);
    // The tools get the usual signal defaults whatever the driver itself has set up.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> words(args);
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // A word with a '/' is run as it stands; a bare name ("javac") is looked up on PATH.
    const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    closeFd(pipes[0][1]);
    closeFd(pipes[1][1]);
    closeFd(pipes[2][0]);
    if (error != 0) {
        closeAll();
        printSystemError(error);
        return -1;
    }

    // Called directly: this C library declares the wrapper without C linkage.
    int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    const int targets[2] = {STDOUT_FILENO, STDERR_FILENO};
    bool open[2] = {true, true};
    int status = 0;
    for (;;) {
        pollfd fds[3];
        nfds_t count = 0;
        int index[3];
        for (int i = 0; i < 2; ++i) {
            if (open[i]) {
                fds[count] = {pipes[i][0], POLLIN, 0};
                index[count++] = i;
            }
        }
        if (pidFd >= 0) {
            fds[count] = {pidFd, POLLIN, 0};
            index[count++] = 2;
        }
        const int ready = ::poll(fds, count, pidFd >= 0 ? -1 : kEndCheckMs);
        if (ready < 0 && errno != EINTR) {
            // Nothing left to wait with: collect the child, then take what it wrote.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            for (int i = 0; i < 2; ++i) {
                if (open[i])
                    relayAvailable(pipes[i][0], targets[i]);
            }
            break;
        }
        for (nfds_t k = 0; k < count && ready > 0; ++k) {
            if (index[k] < 2 && fds[k].revents != 0)
                open[index[k]] = relayAvailable(pipes[index[k]][0], targets[index[k]]);
        }
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid || (ended < 0 && errno != EINTR)) {
            // What the tool wrote just before its end is still in the pipes. Whatever holds
            // them open beyond that (a process the tool left behind) is not waited for.
            for (int i = 0; i < 2; ++i) {
                if (open[i])
                    relayAvailable(pipes[i][0], targets[i]);
            }
            if (ended < 0)
                status = -1;
            break;
        }
    }
    closeFd(pidFd);
    closeAll();
    return status == -1 ? -1 : exitCodeOf(status);
}
