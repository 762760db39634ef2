// The processor-independent half of a simulator target: the run loop, breakpoint matching,
// error classes that stop a run, the instruction trace and per-address execution counts.
#pragma once

#include "target/HMonitor.h"
#include "target/TargetBreakpoint.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <vector>

class PropertyClass;

class SimulatedHMonitor : public HMonitor {
public:
    // Error classes the subclass records; 8 means none.
    enum ErrorClass {
        UnsupportedOpcode = 0,
        ReadOutsideMemory = 1,
        WriteOutsideMemory = 2,
        FetchOutsideMemory = 3,
        UninitialisedRead = 4,
        MiscError = 5,
        UnalignedWordRead = 6,
        UnalignedWordWrite = 7,
        NoError = 8,
    };
    static constexpr unsigned capabilityBits = 0x2BF;
    // Host events are processed once per this many instructions of a run.
    static constexpr uint32_t eventInterval = 300;

    SimulatedHMonitor(const QString &name, bool extendedErrorClasses, TargetInterfaceHelperFunctions *helpers);
    ~SimulatedHMonitor() override;

    void disconnect() override;
    bool isConnected() override { return m_connected; }
    bool isStopped() override { return m_stopped; }
    uint64_t cycleCount() override { return m_connected ? m_cycles : 0; }
    void reset(bool halt, bool forDownload) override;
    void go() override;
    void goFrom(bool setPC, uint32_t pc) override;
    void singleStep() override;
    void stop() override { m_stopped = true; }
    void clearBreakpoints(bool all) override;
    void setConnected(bool connected) override { m_connected = connected; }
    void startAt(bool setPC, uint32_t pc, bool stayStopped) override;

    int errorClassCount() override { return m_extendedErrorClasses ? 8 : 6; }
    QString errorClassName(int errorClass) override;
    bool isStopOnErrorEnabled(const QString &name) override;
    void setStopOnError(const QString &name, bool enabled) override;
    QString lastStopReason(uint32_t &address) override;
    bool setBreakpoint(TargetBreakpoint *breakpoint) override;
    bool clearBreakpoint(TargetBreakpoint *breakpoint) override;
    void copyHitBreakpoints(std::set<TargetBreakpoint *> &hit) override { hit = m_hitBreakpoints; }
    bool supportsTrace() override { return true; }
    int accessTypeCount() override { return 4; }
    QString accessTypeName(int index) override;
    int defaultDataAccessType() override { return 2; }
    int actionTypeCount() override { return 2; }
    QString actionTypeName(int index) override;
    void setTraceEnabled(bool enabled) override { m_traceEnabled = enabled; }
    bool isTraceEnabled() override { return m_traceEnabled; }
    void clearTrace() override { m_trace.clear(); }
    void startTraceRead() override { m_traceCursor = 0; }
    bool nextTraceEntry(uint32_t &address, uint32_t &value, uint64_t &cycles) override;
    bool supportsExecutionCounts() override { return true; }
    void clearExecutionCounts() override;
    void rewindExecutionCounts() override { m_countCursor = 0; }
    bool nextExecutionCount(uint32_t &address, uint32_t &count, uint32_t &zero) override;

    // The class number of an error class name: exact names of classes 0-4, 6 and 7; any
    // other text is class 5.
    static int errorClassOf(const QString &name);
    // True while a run loop is on the stack.
    bool isRunning() const { return m_runDepth > 0; }
    uint32_t instructionCount() const { return m_instructionCount; }

protected:
    virtual void resetCore();
    void markConnected() { m_connected = true; }
    virtual void initialiseMemory() = 0;
    virtual void serviceInterrupts() = 0;
    virtual int executeInstruction() = 0;

    void recordError(int errorClass, uint32_t address)
    {
        m_errorCode = errorClass;
        m_errorAddress = address;
    }
    void checkDataAccess(uint32_t address, uint32_t size, uint32_t value, bool read)
    {
        if (!m_dataBreakpoints.empty())
            matchDataAccess(address, size, value, read);
    }
    void checkRegisterAccess(uint32_t reg, uint32_t value, bool read)
    {
        if (!m_registerBreakpoints.empty())
            matchRegisterAccess(reg, value, read);
    }
    void allocateExecutionCounts(uint32_t base, uint32_t size);
    // The register set; HException while disconnected.
    TargetRegisterInterface &connectedRegisters();
    void freeExecutionCounts();

    // Disconnect and reset asked for while a run is on the stack are only noted (and the run
    // stopped); the outermost run carries them out once the loop has returned, so the loop
    // never touches memory that a disconnect released.
    bool deferWhileRunning(bool disconnectRequest);

    bool m_stopped = false;
    uint64_t m_cycles = 0;
    uint32_t m_lastPc = 0;
    int m_errorCode = NoError;
    uint32_t m_errorAddress = 0;
    QString m_customErrorText;

private:
    void matchDataAccess(uint32_t address, uint32_t size, uint32_t value, bool read);
    void matchRegisterAccess(uint32_t reg, uint32_t value, bool read);
    void matchExecute(uint32_t pc);
    void recordHit(TargetBreakpoint *breakpoint, uint32_t address, uint32_t value);
    void appendTrace(uint32_t address, uint32_t value);
    uint32_t traceLimit();
    void finishRun();
    // Sorts the conditions by what they watch, so that an access scans only its own kind.
    void classifyBreakpoints();

    struct TraceEntry {
        uint32_t address;
        uint32_t value;
        uint64_t cycles;
    };

    bool m_extendedErrorClasses;
    bool m_connected = false;
    std::set<TargetBreakpoint *> m_breakpoints;
    std::set<TargetBreakpoint *> m_hitBreakpoints;
    // m_breakpoints by kind, in the same order; rebuilt when the set changes and at each run.
    std::vector<TargetBreakpoint *> m_executeBreakpoints;
    std::vector<TargetBreakpoint *> m_dataBreakpoints;
    std::vector<TargetBreakpoint *> m_registerBreakpoints;
    std::deque<TraceEntry> m_trace;
    size_t m_traceCursor = 0;
    bool m_traceEnabled = false;
    int64_t m_runTraceLimit = -1; // "traceBufferSize" read once per run; -1 outside a run
    uint32_t m_countBase = 0;
    uint32_t m_countSize = 0;
    std::unique_ptr<uint32_t[]> m_counts;
    uint32_t m_countCursor = 0;
    std::set<int> m_stopOnError;
    QString m_errorText = QLatin1String("");
    uint32_t m_stopAddress = 0;
    uint32_t m_instructionCount = 0;
    int m_runDepth = 0;
    bool m_pendingDisconnect = false;
    bool m_pendingReset = false;
    PropertyClass *m_traceBufferSize;
};
