// A native program run under the IDE's watch: started traced (the child asks to be traced
// before it executes the program), its events read without ever blocking, and stopped
// for good with its process reaped. Threads it makes are traced too. Only one thread, the
// one that started it, may read its events.
#pragma once

#include <QString>

#include <sys/types.h>

#include <vector>

class TracedProcess {
public:
    enum class Event { None, Stopped, Exited };

    TracedProcess() = default;
    TracedProcess(const TracedProcess &) = delete;
    TracedProcess &operator=(const TracedProcess &) = delete;
    // A process still running is killed and reaped.
    ~TracedProcess();

    // Runs the program with an argument vector of its path alone. False, with the system's
    // reason, when it cannot be executed (missing, not a native program, no permission).
    bool start(const QString &path, QString *reason = nullptr);
    // Runs the program on its own, untraced, and never waits for it.
    static bool startDetached(const QString &path, QString *reason = nullptr);

    // Reads the events pending, continuing thread creation, program loading and the signals
    // the program handles itself (passed on at once). Stops at the first fault signal:
    // SIGTRAP, SIGSEGV, SIGBUS, SIGILL or SIGFPE.
    Event poll();
    // Continues a stopped process, passing the stopping signal on except a trap.
    bool resume();
    // Kills and reaps the process; nothing when it has ended already.
    void kill();

    bool isRunning() const { return m_pid > 0; }
    bool isStopped() const { return m_stopped; }
    pid_t pid() const { return m_pid; }
    // The signal of the last stop, 0 before any.
    int stopSignal() const { return m_stopSignal; }
    // How the process ended: its exit code, or -signal when a signal ended it.
    int exitStatus() const { return m_exitStatus; }
    bool hasExited() const { return m_exited; }

    static bool isFaultSignal(int signal);

private:
    void ended(int status);
    void forget(pid_t thread);

    pid_t m_pid = -1;
    // Every traced thread, the main one first; threads made but not yet seen stopping are new.
    std::vector<pid_t> m_threads;
    std::vector<pid_t> m_newThreads;
    pid_t m_stopThread = -1;
    bool m_stopped = false;
    int m_stopSignal = 0;
    int m_exitStatus = 0;
    bool m_exited = false;
};
