// The Win32-style flavour's debugger: it runs the project's program as a traced native
// process and says whether it has stopped on a fault; it evaluates plain numbers. Every other
// question gets the host GCC debugger's neutral answer.
#pragma once

#include "project/gui/host/GDBDebugger.h"
#include "project/gui/host/TracedProcess.h"

class W32Debugger : public GDBDebugger {
public:
    W32Debugger();
    ~W32Debugger() override;

    // Starts the program traced; false with the system's reason when it cannot run.
    bool startProcess(const QString &path, QString *reason = nullptr);
    // Ends the debugged process: it is killed and reaped, so none is left behind.
    void stopProcess();
    // The debugged process has ended (by itself or by a signal) since it was started.
    bool processEnded() const { return m_process.hasExited() && !m_process.isRunning(); }
    const TracedProcess &process() const { return m_process; }

    int frameCount() override { return 0; }
    Frame *frame(int) override { return nullptr; }
    unsigned addressOfSourceLine(const QString &, const FilePath &, int) override { return 0; }
    int sourceLineOfAddress(unsigned, QString &, FilePath &) override { return 0; }
    int interruptState() override { return 0; }
    // Continues a stopped process, passing its fault on (a trap is a breakpoint and is not).
    void go() override;
    // Reads the events pending without waiting; true while the process stands stopped.
    bool poll() override;
    bool isStopped() const { return m_stopped; }
    // The text as an unsigned number in C's notation ("0x1F", "017", "31"), read up to the
    // first character that does not fit; nothing read is 0.
    bool evaluate(const EvaluationContext &context, const QString &expression, ExpressionValue &value) override;
    unsigned memoryBlockSizeAt(const QString &, unsigned) override { return noAddress; }

private:
    TracedProcess m_process;
    bool m_stopped = false;
};

class W32KestrumDebugger : public W32Debugger {
public:
    explicit W32KestrumDebugger(HostDebuggerCallbacks callbacks) : m_callbacks(std::move(callbacks)) {}

    void reportError(const QString &message) override;
    FilePath locateSourceFile(const FilePath &file) override;

private:
    HostDebuggerCallbacks m_callbacks;
};
