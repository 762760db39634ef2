#include "project/gui/host/TracedProcess.h"

#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool contains(const std::vector<pid_t> &threads, pid_t thread)
{
    return std::find(threads.begin(), threads.end(), thread) != threads.end();
}

void erase(std::vector<pid_t> &threads, pid_t thread)
{
    threads.erase(std::remove(threads.begin(), threads.end(), thread), threads.end());
}

bool continueThread(pid_t thread, int signal)
{
    return ::ptrace(PTRACE_CONT, thread, nullptr, reinterpret_cast<void *>(static_cast<long>(signal))) == 0;
}

// Waits for the thread, retrying when a signal interrupts the wait.
pid_t waitFor(pid_t thread, int *status, int flags)
{
    pid_t got;
    do
        got = ::waitpid(thread, status, flags);
    while (got < 0 && errno == EINTR);
    return got;
}

} // namespace

TracedProcess::~TracedProcess() { kill(); }

bool TracedProcess::isFaultSignal(int signal)
{
    return signal == SIGTRAP || signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE;
}

bool TracedProcess::start(const QString &path, QString *reason)
{
    kill();
    m_exited = false;
    m_exitStatus = 0;
    m_stopSignal = 0;
    // Everything the child needs is made before the fork: after it only calls that are safe
    // between fork and exec run there.
    const QByteArray program = QFile::encodeName(path);
    char *const arguments[] = {const_cast<char *>(program.constData()), nullptr};
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        if (reason)
            *reason = systemReason(errno);
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        if (reason)
            *reason = systemReason(error);
        return false;
    }
    if (child == 0) {
        ::close(report[0]);
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::execv(program.constData(), arguments);
        // Only a failed exec comes here: the parent learns why through the pipe, which a
        // successful exec closes.
        const int error = errno;
        [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    int error = 0;
    ssize_t got;
    do
        got = ::read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    int status = 0;
    if (got > 0) {
        waitFor(child, &status, 0);
        if (reason)
            *reason = systemReason(error);
        return false;
    }
    // The exec stops the child with a trap before its first instruction: the options are set
    // there, and the program goes on.
    if (waitFor(child, &status, __WALL) != child || !WIFSTOPPED(status)) {
        if (reason)
            *reason = QStringLiteral("the program ended before it started");
        return false;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
             reinterpret_cast<void *>(long(PTRACE_O_EXITKILL | PTRACE_O_TRACECLONE | PTRACE_O_TRACEEXEC)));
    m_pid = child;
    m_threads = {child};
    m_newThreads.clear();
    m_stopped = false;
    if (!continueThread(child, 0)) {
        const int failure = errno;
        kill();
        if (reason)
            *reason = systemReason(failure);
        return false;
    }
    return true;
}

bool TracedProcess::startDetached(const QString &path, QString *reason)
{
    QProcess process;
    process.setProgram(path);
    process.setArguments({});
    // The program outlives this call on its own: the IDE neither waits for it nor leaves a
    // zombie behind.
    if (process.startDetached())
        return true;
    if (reason)
        *reason = process.errorString();
    return false;
}

TracedProcess::Event TracedProcess::poll()
{
    if (m_pid <= 0)
        return Event::None;
    if (m_stopped)
        return Event::Stopped;
    // A bounded number of events per call: a program raising signals without end still
    // leaves the caller its turn.
    int budget = 256;
    for (std::size_t i = 0; i < m_threads.size() && budget > 0; --budget) {
        const pid_t thread = m_threads[i];
        int status = 0;
        const pid_t got = waitFor(thread, &status, __WALL | WNOHANG);
        if (got == 0) {
            ++i;
            continue;
        }
        if (got < 0 || WIFEXITED(status) || WIFSIGNALED(status)) {
            if (thread == m_pid) {
                ended(got < 0 ? 0 : status);
                return Event::Exited;
            }
            forget(thread);
            continue;
        }
        if (!WIFSTOPPED(status)) {
            ++i;
            continue;
        }
        const int signal = WSTOPSIG(status);
        const int event = status >> 16;
        if (event == PTRACE_EVENT_CLONE) {
            unsigned long made = 0;
            if (::ptrace(PTRACE_GETEVENTMSG, thread, nullptr, &made) == 0 && !contains(m_threads, pid_t(made))) {
                m_threads.push_back(pid_t(made));
                m_newThreads.push_back(pid_t(made));
            }
            continueThread(thread, 0);
            continue;
        }
        if (event != 0) {
            continueThread(thread, 0);
            continue;
        }
        if (signal == SIGSTOP && contains(m_newThreads, thread)) {
            // A new thread's first stop belongs to the tracing, not to the program.
            erase(m_newThreads, thread);
            continueThread(thread, 0);
            continue;
        }
        if (isFaultSignal(signal)) {
            m_stopped = true;
            m_stopThread = thread;
            m_stopSignal = signal;
            return Event::Stopped;
        }
        // Not a fault: the program's own handling (or the signal's default) runs.
        continueThread(thread, signal);
    }
    return Event::None;
}

bool TracedProcess::resume()
{
    if (!m_stopped || m_pid <= 0)
        return false;
    m_stopped = false;
    return continueThread(m_stopThread, m_stopSignal == SIGTRAP ? 0 : m_stopSignal);
}

void TracedProcess::kill()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    // The other threads first: the main thread's end is reported only after theirs.
    for (pid_t thread : m_threads)
        if (thread != m_pid)
            waitFor(thread, &status, __WALL);
    for (;;) {
        const pid_t got = waitFor(m_pid, &status, __WALL);
        if (got < 0 || WIFEXITED(status) || WIFSIGNALED(status))
            break;
    }
    ended(status);
}

void TracedProcess::ended(int status)
{
    m_exited = true;
    m_exitStatus = WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
    // Threads whose end was not read yet are reaped now, so none is left behind.
    for (pid_t thread : m_threads)
        if (thread != m_pid) {
            int ignored = 0;
            waitFor(thread, &ignored, __WALL | WNOHANG);
        }
    m_pid = -1;
    m_threads.clear();
    m_newThreads.clear();
    m_stopped = false;
    m_stopThread = -1;
}

void TracedProcess::forget(pid_t thread)
{
    erase(m_threads, thread);
    erase(m_newThreads, thread);
}
