// Child processes on POSIX: posix_spawn with an argument vector, close-on-exec pipes read through
// poll, and a pidfd so that waiting for output and for the child's end is one blocking call.
#include "core/Process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <cstdint>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

// How long a waiting start blocks in poll before it calls idle() again; it returns at once
// when output arrives or the child ends, so this only bounds the idle hook's latency (a GUI
// stays responsive) against the cost of waking up while a tool is silent.
constexpr int kIdleIntervalMs = 50;
// Without a pidfd (a kernel or sandbox that refuses it) the end of the child is checked this often.
constexpr int kFallbackTickMs = 10;
// Bytes taken from one pipe per poll, so that a flooding child cannot starve the idle hook.
constexpr size_t kMaxReadPerPoll = 1 << 20;
constexpr size_t kChunkSize = 64 * 1024;
// A larger pipe lets a chatty tool run on while we are busy delivering lines; kept moderate
// because the kernel shrinks new pipes of a user whose pipes take too much memory in total.
constexpr size_t kPipeSize = 256 * 1024;
static_assert(kPipeSize <= kMaxReadPerPoll, "finish() takes the rest of a pipe in one read pass");

enum : unsigned { ToStdout = 1, ToStderr = 2, ToBoth = 3 };

struct RedirectionOperator {
    const char *word;
    unsigned streams;
    bool append;
};

constexpr RedirectionOperator kRedirectionOperators[] = {
    {">", ToStdout, false},  {"1>", ToStdout, false}, {">>", ToStdout, true},
    {"1>>", ToStdout, true}, {"2>", ToStderr, false}, {"2>>", ToStderr, true},
    {"&>", ToBoth, false},   {"&>>", ToBoth, true},
};

size_t firstRedirectionWord(const std::vector<std::string> &args)
{
    for (size_t i = 0; i < args.size(); ++i)
        if (!args[i].empty() && args[i].back() == '>')
            return i;
    return args.size();
}

// Redirection targets opened for one start; stdout and stderr may share one descriptor.
class Redirections {
public:
    ~Redirections() { closeAll(); }

    // Opens the files named in args[first..] relative to the working directory without
    // changing the process's own directory (other threads depend on it staying put).
    void open(const std::vector<std::string> &args, size_t first, const std::string &workingDirectory)
    {
        if (first >= args.size())
            return;  // no redirection: the directory need not be opened
        int dirFd = AT_FDCWD;
        if (!workingDirectory.empty())
            dirFd = ::open(workingDirectory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        for (size_t i = first; i + 1 < args.size(); i += 2) {
            const RedirectionOperator *op = nullptr;
            for (const auto &candidate : kRedirectionOperators)
                if (args[i] == candidate.word)
                    op = &candidate;
            if (!op)
                continue;
            const bool free = op->streams == ToBoth ? (fd[0] < 0 && fd[1] < 0)
                                                    : fd[op->streams == ToStdout ? 0 : 1] < 0;
            if (!free)
                continue;
            const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (op->append ? O_APPEND : O_TRUNC);
            const int file = ::openat(dirFd, args[i + 1].c_str(), flags, 0666);
            if (file < 0)
                continue;  // the stream stays where it was, as a shell-less start cannot report it
            if (op->streams & ToStdout)
                fd[0] = file;
            if (op->streams & ToStderr)
                fd[1] = file;
        }
        if (dirFd >= 0)
            ::close(dirFd);
    }

    // The descriptors now belong to someone else.
    void release() { fd[0] = fd[1] = -1; }

    void closeAll()
    {
        if (fd[0] >= 0)
            ::close(fd[0]);
        if (fd[1] >= 0 && fd[1] != fd[0])
            ::close(fd[1]);
        fd[0] = fd[1] = -1;
    }

    int fd[2] = {-1, -1};
};

// Marks the object busy for a scope, restored also when a line handler throws.
class BusyScope {
public:
    explicit BusyScope(bool &flag) : m_flag(flag), m_old(flag) { flag = true; }
    ~BusyScope() { m_flag = m_old; }

private:
    bool &m_flag;
    bool m_old;
};

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

int exitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

std::string currentDirectory()
{
    std::string dir(256, '\0');
    while (!::getcwd(dir.data(), dir.size())) {
        if (errno != ERANGE)
            return {};
        dir.resize(dir.size() * 2);
    }
    dir.resize(std::strlen(dir.c_str()));
    return dir;
}

// The environment of a child: ours with the changes applied (later changes win).
std::vector<std::string> changedEnvironment(const std::vector<std::string> &changes)
{
    auto nameOf = [](const std::string &entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> result;
    for (char **entry = environ; entry && *entry; ++entry) {
        const std::string text(*entry);
        const std::string name = nameOf(text);
        bool changed = false;
        for (const std::string &change : changes)
            changed = changed || nameOf(change) == name;
        if (!changed)
            result.push_back(text);
    }
    for (size_t i = 0; i < changes.size(); ++i) {
        bool overridden = false;
        for (size_t j = i + 1; j < changes.size(); ++j)
            overridden = overridden || nameOf(changes[j]) == nameOf(changes[i]);
        if (!overridden && changes[i].find('=') != std::string::npos)
            result.push_back(changes[i]);
    }
    return result;
}

bool beginsWithDotDot(const std::string &s)
{
    return s.size() >= 2 && s[0] == '.' && s[1] == '.';
}

// Whether the system would find the program and the directory: the likely reasons for a start
// to fail. A bare name is looked for along our PATH unless the child is given its own.
bool likelyToStart(const std::string &program, bool searchPath, const std::string &workingDirectory,
                   const std::vector<std::string> &environmentChanges)
{
    if (program.empty() || (!workingDirectory.empty() && ::access(workingDirectory.c_str(), X_OK) != 0))
        return false;
    if (!searchPath)
        return ::access(program.c_str(), X_OK) == 0;
    for (const std::string &change : environmentChanges)
        if (change.rfind("PATH=", 0) == 0 || change == "PATH")
            return false;
    const char *path = std::getenv("PATH");
    std::string directories = path ? path : "/bin:/usr/bin";
    for (size_t from = 0; from <= directories.size();) {
        size_t end = directories.find(':', from);
        if (end == std::string::npos)
            end = directories.size();
        const std::string directory = end > from ? directories.substr(from, end - from) : std::string(".");
        if (::access((directory + '/' + program).c_str(), X_OK) == 0)
            return true;
        from = end + 1;
    }
    return false;
}

} // namespace

// Everything one posix_spawn call reads, owned, so that it can run on another thread.
struct Process::BackgroundStart {
    void setEnvironment(std::vector<std::string> entries)
    {
        environment = std::move(entries);
        hasEnvironment = true;
    }

    void run()
    {
        std::vector<char *> argv;
        for (auto &w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        char **envp = environ;
        std::vector<char *> environmentPointers;
        if (hasEnvironment) {
            for (auto &entry : environment)
                environmentPointers.push_back(entry.data());
            environmentPointers.push_back(nullptr);
            envp = environmentPointers.data();
        }
        error = searchPath ? posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), envp)
                           : posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }

    void closeChildEnds()
    {
        for (int &fd : closeAfter)
            closeFd(fd);
    }

    std::string program;
    bool searchPath = false;
    std::vector<std::string> words;
    std::vector<std::string> environment;
    bool hasEnvironment = false;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    // The pipes' writing ends and the redirection files, which only the child keeps.
    std::vector<int> closeAfter;
    pid_t pid = 0;
    int error = 0;
};

// The thread that starts one object's children in the background, one at a time; made with
// the first such start and kept, since making a thread costs the caller more than handing a
// start to one that waits.
class Process::Starter {
public:
    // Null when the system has no descriptor or thread to spare: starts then run in the caller.
    static std::unique_ptr<Starter> make()
    {
        auto starter = std::unique_ptr<Starter>(new Starter);
        starter->m_doneFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (starter->m_doneFd < 0)
            return nullptr;
        try {
            starter->m_thread = std::thread([s = starter.get()] { s->loop(); });
        } catch (const std::system_error &) {
            return nullptr;
        }
        return starter;
    }

    // No start may be under way.
    ~Starter()
    {
        if (m_thread.joinable()) {
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_stop = true;
            }
            m_wake.notify_one();
            m_thread.join();
        }
        closeFd(m_doneFd);
    }

    // Readable from the end of a start until finished() takes it.
    int doneDescriptor() const { return m_doneFd; }

    void submit(BackgroundStart *job)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_job = job;
            m_done = false;
        }
        m_wake.notify_one();
    }

    // True once the submitted start is done (at once with block); the job is the caller's again.
    bool finished(bool block)
    {
        std::uint64_t count = 0;
        for (;;) {
            if (::read(m_doneFd, &count, sizeof count) == sizeof count)
                break;
            if (errno == EINTR)
                continue;
            if (!block)
                return false;  // EAGAIN: still starting
            pollfd done{m_doneFd, POLLIN, 0};
            ::poll(&done, 1, -1);
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_job = nullptr;
        return m_done;
    }

private:
    Starter() = default;

    void loop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || (m_job && !m_done); });
            if (m_stop)
                return;
            BackgroundStart *job = m_job;
            lock.unlock();
            job->run();
            // The child's ends of the pipes are closed after the outcome is told: a start that
            // failed wakes a caller waiting on the pipes only once it can be learnt. The job
            // is the caller's as soon as it is told.
            BackgroundStart ends;
            ends.closeAfter = std::move(job->closeAfter);
            lock.lock();
            m_done = true;
            const std::uint64_t one = 1;
            while (::write(m_doneFd, &one, sizeof one) < 0 && errno == EINTR) {
            }
            lock.unlock();
            ends.closeChildEnds();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    BackgroundStart *m_job = nullptr;
    bool m_done = false;
    bool m_stop = false;
    int m_doneFd = -1;
    std::thread m_thread;
};

std::string commandLineText(const std::vector<std::string> &args, const std::string &workingDirectory)
{
    std::string text;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string word = args[i];
        if (i == 0 && beginsWithDotDot(word) && !workingDirectory.empty())
            word = workingDirectory + '/' + word;
        if (i > 0)
            text += ' ';
        const bool quote = word.find(' ') != std::string::npos;
        if (quote)
            text += '"';
        for (char c : word) {
            if (c == '"')
                text += '\\';
            text += c;
        }
        if (quote)
            text += '"';
    }
    return text;
}

Process::Process() = default;

Process::~Process()
{
    settleStart(true);
    m_starter.reset();
    closePipes();
    closeFd(m_pidFd);
    if (m_pid > 0 && !checkEnded(false)) {
        // The child outlives this object by design; someone must still collect its exit status
        // or it stays a zombie for the rest of our run.
        const pid_t pid = m_pid;
        try {
            std::thread([pid] {
                int status;
                while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        } catch (const std::system_error &) {
            // No thread to spare: the child stays a zombie, which is harmless until we exit.
        }
    }
}

void Process::idle() {}

int Process::start(const std::vector<std::string> &args, bool wait, const std::string &workingDirectory,
                   bool captureStdout, bool captureStderr)
{
    if (m_pid > 0 || m_starting)
        return -1;  // one child at a time
    m_startError = EINVAL;

    const size_t redirectionStart = m_verbatimArguments ? args.size() : firstRedirectionWord(args);
    // Checked before any file is opened: a lone "> file" must not empty the file for nothing.
    if (redirectionStart == 0)
        return -1;

    Redirections redirections;
    if (!m_verbatimArguments)
        redirections.open(args, redirectionStart, workingDirectory);

    std::vector<std::string> words(args.begin(), args.begin() + redirectionStart);
    if (beginsWithDotDot(words[0]) && !workingDirectory.empty())
        words[0] = workingDirectory + '/' + words[0];

    // The child changes to the working directory before exec, so a relative program path must be
    // made absolute here to keep meaning what it means to the caller.
    std::string program = words[0];
    const bool hasSlash = program.find('/') != std::string::npos;
    if (hasSlash && program[0] != '/')
        program = currentDirectory() + '/' + program;

    int pipes[2][2] = {{-1, -1}, {-1, -1}};
    const bool capture[2] = {captureStdout && redirections.fd[0] < 0,
                             captureStderr && redirections.fd[1] < 0};
    auto closeAllPipes = [&pipes] {
        for (auto &p : pipes) {
            closeFd(p[0]);
            closeFd(p[1]);
        }
    };
    for (int i = 0; i < 2; ++i) {
        if (!capture[i])
            continue;
        if (::pipe2(pipes[i], O_CLOEXEC) < 0) {
            m_startError = errno;
            closeAllPipes();
            return -1;
        }
        // The reading end alone: the child writes to a blocking pipe, as to any other. A new
        // pipe's end carries no other status flag, so none need be read first.
        ::fcntl(pipes[i][0], F_SETFL, O_NONBLOCK);
        ::fcntl(pipes[i][0], F_SETPIPE_SZ, static_cast<int>(kPipeSize));
    }

    auto spawn = std::make_unique<BackgroundStart>();
    posix_spawn_file_actions_t &actions = spawn->actions;
    posix_spawn_file_actions_init(&actions);
    if (!workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    if (m_inputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, m_inputFd, 0);
    else if (m_noTerminal || m_emptyInput)
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    for (int i = 0; i < 2; ++i) {
        const int source = redirections.fd[i] >= 0 ? redirections.fd[i] : pipes[i][1];
        if (source >= 0)
            posix_spawn_file_actions_adddup2(&actions, source, i + 1);
    }

    // A caller that ignores SIGPIPE or blocks signals must not pass that on to the tools.
    posix_spawnattr_t &attributes = spawn->attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, pipeSignal;
    sigemptyset(&none);
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF
                                              | (m_noTerminal ? POSIX_SPAWN_SETSID : 0));

    spawn->program = std::move(program);
    spawn->searchPath = !hasSlash;
    spawn->words = std::move(words);
    // A descriptor handed in for the input stays the caller's, who may close it on return. A
    // program or directory that is plainly not there is found out here, so that such a start
    // fails at once, as any start in the caller does.
    const bool wanted = !wait && m_backgroundStart && m_inputFd < 0
        && likelyToStart(spawn->program, spawn->searchPath, workingDirectory, m_environmentChanges);
    if (wanted && !m_starter)
        m_starter = Starter::make();
    const bool background = wanted && m_starter;
    // A start on another thread reads a copy of the environment: this one may change meanwhile.
    if (background || !m_environmentChanges.empty())
        spawn->setEnvironment(changedEnvironment(m_environmentChanges));
    // The child holds its own copies of the redirection files and pipe ends, open until it ends.
    for (int i = 0; i < 2; ++i) {
        spawn->closeAfter.push_back(pipes[i][1]);
        pipes[i][1] = -1;
    }
    spawn->closeAfter.push_back(redirections.fd[0]);
    if (redirections.fd[1] != redirections.fd[0])
        spawn->closeAfter.push_back(redirections.fd[1]);
    redirections.release();
    for (int i = 0; i < 2; ++i) {
        m_streams[i].fd = pipes[i][0];
        m_streams[i].pending.clear();
    }
    m_startError = 0;
    if (background) {
        m_start = std::move(spawn);
        m_starting = true;
        m_starter->submit(m_start.get());
        return 0;
    }

    spawn->run();
    spawn->closeChildEnds();
    if (!takeStart(*spawn))
        return -1;

    if (!wait)
        return 0;
    if (m_streams[0].fd < 0 && m_streams[1].fd < 0) {
        checkEnded(true);
        return finish();
    }
    {
        BusyScope busy(m_busy);
        while (!pollOnce(kIdleIntervalMs))
            idle();
    }
    return finish();
}

bool Process::isRunning(int &exitCode)
{
    if (m_starting && !settleStart(false))
        return true;
    if (m_pid <= 0) {
        exitCode = -1;
        return false;
    }
    // Called from a line handler or the idle hook of this very object (a GUI processing events
    // there): the outer call still owns the buffers and the child, and will collect it.
    if (m_busy)
        return true;
    for (int i = 0; i < 2; ++i)
        readAvailable(i);
    if (!checkEnded(false))
        return true;
    exitCode = finish();
    return false;
}

Process::WaitResult Process::wait(int milliseconds)
{
    settleStart(true);
    if (m_pid <= 0)
        return WaitFailed;
    if (m_busy)
        return WaitTimedOut;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    for (;;) {
        int timeout = -1;
        if (milliseconds >= 0) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (checkEnded(false))
                return WaitEnded;
            if (left <= 0)
                return WaitTimedOut;
            timeout = static_cast<int>(std::min<long long>(left, 1 << 30));
        }
        if (pollOnce(timeout))
            return WaitEnded;
    }
}

int Process::kill()
{
    settleStart(true);
    if (m_pid <= 0)
        return ESRCH;
    if (m_ended)
        return 0;
    return ::kill(m_pid, SIGKILL) == 0 ? 0 : errno;
}

int Process::endDescriptor() const
{
    if (!m_starting)
        return m_pidFd;
    // The captured streams say when the child ends, or its start failed; waking when a start
    // succeeds would cost a wake-up per start for nothing.
    return m_streams[0].fd >= 0 || m_streams[1].fd >= 0 ? -1 : m_starter->doneDescriptor();
}

void Process::awaitStart()
{
    settleStart(true);
}

bool Process::settleStart(bool block)
{
    if (!m_starting)
        return true;
    if (!m_starter->finished(block))
        return false;
    const std::unique_ptr<BackgroundStart> start = std::move(m_start);
    m_starting = false;
    takeStart(*start);
    return true;
}

bool Process::takeStart(const BackgroundStart &start)
{
    if (start.error != 0) {
        m_startError = start.error;
        closePipes();
        return false;
    }
    m_startError = 0;
    m_pid = start.pid;
    m_ended = false;
    m_exitCode = -1;
    // Called directly: this C library's header declares the wrapper without C linkage.
    m_pidFd = static_cast<int>(::syscall(SYS_pidfd_open, start.pid, 0));
    return true;
}

// Blocks until output arrives, the child ends or the timeout passes (-1: no limit); true once
// the child has ended.
bool Process::pollOnce(int timeoutMs)
{
    pollfd fds[3];
    int streamOf[3];
    nfds_t count = 0;
    for (int i = 0; i < 2; ++i) {
        if (m_streams[i].fd >= 0) {
            fds[count] = {m_streams[i].fd, POLLIN, 0};
            streamOf[count++] = i;
        }
    }
    if (m_pidFd >= 0) {
        fds[count] = {m_pidFd, POLLIN, 0};
        streamOf[count++] = -1;
    } else if (timeoutMs < 0 || timeoutMs > kFallbackTickMs) {
        timeoutMs = kFallbackTickMs;
    }
    const int ready = ::poll(fds, count, timeoutMs);
    if (ready > 0) {
        for (nfds_t k = 0; k < count; ++k)
            if (streamOf[k] >= 0 && fds[k].revents != 0)
                readAvailable(streamOf[k]);
    }
    return checkEnded(false);
}

bool Process::checkEnded(bool block)
{
    if (m_ended || m_pid <= 0)
        return true;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(m_pid, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0)
        return false;
    // ECHILD means someone else collected the child: it has ended, its code is unknown.
    m_exitCode = r == m_pid ? exitCodeOf(status) : -1;
    m_ended = true;
    return true;
}

void Process::readAvailable(int index)
{
    Stream &stream = m_streams[index];
    char chunk[kChunkSize];
    size_t total = 0;
    while (stream.fd >= 0 && total < kMaxReadPerPoll) {
        const ssize_t n = ::read(stream.fd, chunk, sizeof chunk);
        if (n > 0) {
            {
                BusyScope busy(m_busy);
                handleOutputData(index == 0, chunk, static_cast<size_t>(n));
            }
            total += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            break;
        } else {
            closeFd(stream.fd);  // end of file, or an error that ends the stream just the same
        }
    }
}

void Process::handleOutputData(bool fromStdout, const char *data, std::size_t size)
{
    const int index = fromStdout ? 0 : 1;
    m_streams[index].pending.append(data, size);
    splitLines(index, false);
}

// Lines end at LF, CR LF or a lone CR (progress output). A CR at the very end of what has
// arrived is held back until the next byte shows whether an LF belongs to it.
void Process::splitLines(int index, bool atEnd)
{
    BusyScope busy(m_busy);
    std::string &buffer = m_streams[index].pending;
    char *data = buffer.data();
    const size_t size = buffer.size();
    char *const end = data + size;
    // The next LF and the next CR are each searched again only once passed, so text with
    // only one kind of line end is scanned once.
    auto next = [&](char c, size_t from) { return static_cast<char *>(std::memchr(data + from, c, size - from)); };
    char *nextLf = next('\n', 0);
    char *nextCr = next('\r', 0);
    size_t lineStart = 0;
    for (;;) {
        if (nextLf && nextLf < data + lineStart)
            nextLf = next('\n', lineStart);
        if (nextCr && nextCr < data + lineStart)
            nextCr = next('\r', lineStart);
        char *lineEnd = nextCr && (!nextLf || nextCr < nextLf) ? nextCr : nextLf;
        if (!lineEnd)
            break;
        const bool cr = *lineEnd == '\r';
        if (cr && lineEnd + 1 == end && !atEnd)
            break;
        *lineEnd = '\0';
        handleOutputLine(index == 0, data + lineStart);
        if (cr && lineEnd + 1 < end && lineEnd[1] == '\n')
            ++lineEnd;
        lineStart = static_cast<size_t>(lineEnd + 1 - data);
    }
    if (atEnd && lineStart < size) {
        // A last line without a line end: often the final words of a tool that crashed.
        handleOutputLine(index == 0, buffer.c_str() + lineStart);
        lineStart = size;
    }
    buffer.erase(0, lineStart);
}

// Collects the ended child: the rest of its output, then its exit code. The object is idle after.
int Process::finish()
{
    // Everything the child wrote is waiting in the pipe (at most its capacity, below the read
    // limit); what a grandchild still holding the pipe writes later is not waited for.
    for (int i = 0; i < 2; ++i)
        readAvailable(i);
    for (int i = 0; i < 2; ++i)
        splitLines(i, true);
    closePipes();
    closeFd(m_pidFd);
    m_pid = 0;
    m_ended = false;
    const int code = m_exitCode;
    m_exitCode = -1;
    return code;
}

void Process::closePipes()
{
    for (auto &stream : m_streams) {
        closeFd(stream.fd);
        stream.pending.clear();
        stream.pending.shrink_to_fit();
    }
}
