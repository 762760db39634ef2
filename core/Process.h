// The one way the suite runs other programs: an argument vector (never a shell), shell-like
// output redirections written in the list, and captured output handed back line by line.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <sys/types.h>
#include <vector>

// The command line as a user would type it, for logs and messages: words joined by one blank,
// a word with a blank enclosed in double quotes, a double quote preceded by a backslash. A
// program whose name begins with ".." is shown behind the working directory, where it is found.
std::string commandLineText(const std::vector<std::string> &args, const std::string &workingDirectory);

class Process {
public:
    // Results of Process::wait.
    enum WaitResult { WaitEnded = 0, WaitTimedOut = 1, WaitFailed = -1 };

    Process();
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;
    // Leaves a running child running; it is reaped in the background when it ends.
    virtual ~Process();

    // Starts args[0] with the other words as its arguments, in workingDirectory (empty: ours).
    // Returns -1 when nothing was started, otherwise with wait the child's exit code (128 plus
    // the signal number for a child ended by a signal), without it 0.
    int start(const std::vector<std::string> &args, bool wait, const std::string &workingDirectory,
              bool captureStdout, bool captureStderr);

    // Delivers what the child has written so far; false once it has ended (exitCode is then its
    // exit code) or when there is no child (exitCode -1). The object is then free for another start.
    bool isRunning(int &exitCode);

    // Waits at most that long for the child to end, delivering its output meanwhile.
    WaitResult wait(int milliseconds);

    // Ends the child at once; its exit code then reads as 128 + SIGKILL. 0 or the errno value.
    int kill();

    // A child runs, or is being started in the background.
    bool hasChild() const { return m_pid > 0 || m_starting; }

    // For the following starts: "NAME=value" entries that replace or add to this process's
    // environment, and "NAME" entries that remove a variable.
    void setEnvironmentChanges(std::vector<std::string> changes) { m_environmentChanges = std::move(changes); }
    // For the following starts: the child reads /dev/null instead of our standard input and
    // leads a session of its own without a controlling terminal, so neither it nor anything it
    // starts (ssh opens /dev/tty itself) can wait for a reply to a prompt.
    void setNoTerminal(bool noTerminal) { m_noTerminal = noTerminal; }
    // For the following starts: the child reads an empty standard input (end of file at once)
    // but stays in our session, so a terminal's interrupt still reaches it.
    void setEmptyInput(bool emptyInput) { m_emptyInput = emptyInput; }
    // For the following starts: the child reads this descriptor, from its current offset, as
    // its standard input (-1: back to the rules above). The caller keeps and closes it; a secret
    // handed over this way never shows in the child's argument vector.
    void setInputDescriptor(int fd) { m_inputFd = fd; }
    // For the following starts: every word goes to the child as it stands, also one ending in
    // '>', for argument lists that come from a user rather than from a command template.
    void setVerbatimArguments(bool verbatim) { m_verbatimArguments = verbatim; }
    // For the following starts that do not wait: the system starts the program on a thread of
    // this object's, and start returns at once. Otherwise the caller is held until the child
    // runs the program, which on a busy machine is the time a processor takes to come free:
    // a scheduler that keeps many children running would start them one after the other.
    // Until isRunning (or any other call) learns the outcome, processId() is 0; a start that
    // then fails ends as a start that started nothing (isRunning false, startError() set).
    void setBackgroundStart(bool background) { m_backgroundStart = background; }
    // Waits until a background start has started the child or failed.
    void awaitStart();
    // The errno value of the last start that started nothing, 0 after one that did.
    int startError() const { return m_startError; }
    pid_t processId() const { return m_pid; }
    // The descriptors that become readable when the running child writes (standard output,
    // standard error) or ends, or its background start fails (and, without captured streams,
    // is done); -1 where there is none. For a caller that waits for many.
    int outputDescriptor(int index) const { return m_streams[index].fd; }
    int endDescriptor() const;

protected:
    // One captured line without its line end, NUL-terminated.
    virtual void handleOutputLine(bool fromStdout, const char *line) = 0;
    // Captured bytes as they arrive. The base gathers them into lines for handleOutputLine; a
    // relay that must not wait for line ends takes them here instead.
    virtual void handleOutputData(bool fromStdout, const char *data, std::size_t size);
    // Called between polls while start waits for a child with captured output. The polls
    // themselves block until output arrives or the idle interval passes, so the base does nothing.
    virtual void idle();

private:
    struct Stream {
        int fd = -1;             // reading end of the capture pipe
        std::string pending;     // bytes not yet delivered as a line
    };

    struct BackgroundStart;
    class Starter;

    bool pollOnce(int timeoutMs);
    // Takes the outcome of a background start; without block, false while it is still going on.
    bool settleStart(bool block);
    // Makes the started child this object's; false, with the pipes closed, for a failed start.
    bool takeStart(const BackgroundStart &start);
    bool checkEnded(bool block);
    void readAvailable(int index);
    void splitLines(int index, bool atEnd);
    int finish();
    void closePipes();

    Stream m_streams[2];  // standard output, standard error
    pid_t m_pid = 0;
    int m_pidFd = -1;
    bool m_ended = false;
    bool m_busy = false;  // delivering lines, or inside a waiting start
    int m_exitCode = -1;
    std::vector<std::string> m_environmentChanges;
    bool m_noTerminal = false;
    bool m_emptyInput = false;
    int m_inputFd = -1;
    bool m_verbatimArguments = false;
    int m_startError = 0;
    bool m_backgroundStart = false;
    bool m_starting = false;
    std::unique_ptr<BackgroundStart> m_start;
    std::unique_ptr<Starter> m_starter;
};
