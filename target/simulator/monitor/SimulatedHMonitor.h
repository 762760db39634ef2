// The processor-independent half of a simulator target: the run loop, breakpoint matching,
// error classes that stop a run, the instruction trace and per-address execution counts.
#pragma once

#include "target/HMonitor.h"
#include "target/TargetBreakpoint.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <set>
#include <vector>

class PropertyClass;

// The addresses that breakpoint conditions may hold at, as a byte map over the 1 MiB address
// space (one byte per `1 << shift` bytes: a single load tests an address), so that an access or a step looks at its conditions only
// where one can hold. A condition that covers too much (an outside range, a long range) is
// looked at everywhere instead.
class SimulatedAddressMarks {
public:
    explicit SimulatedAddressMarks(unsigned shift) : m_shift(shift) {}
    bool mayHold(uint32_t address) const
    {
        if (m_everywhere)
            return true;
        const uint32_t unit = (address & 0xFFFFF) >> m_shift;
        return !m_marked.empty() && m_map[unit] != 0;
    }
    // The map as mayHold reads it, for a loop that tests it itself: null when no address is
    // marked (and not everywhere).
    const uint8_t *markedMap() const { return m_marked.empty() ? nullptr : m_map.data(); }
    bool everywhere() const { return m_everywhere; }
    void clear();
    // Addresses [first, first + length), or with `outside` every address but those.
    void mark(uint32_t first, uint32_t length, bool outside);
    void markEverywhere() { m_everywhere = true; }

private:
    unsigned m_shift;
    std::vector<uint8_t> m_map;
    std::vector<uint32_t> m_marked; // units set, so that clear touches only those
    bool m_everywhere = false;
};

// What straight rounds keep up to date and read at every round, handed to a core that runs
// them as a chain of its own (runThreaded): the monitor's cycles and instruction count, held
// here while the chain runs and handed back to the monitor (home) wherever anyone else may
// look at them, the execution counts (of the whole 20-bit space, from 0), and when the next
// interrupt poll is due. The chain may hold the cycles and its rounds in registers, writing
// them here only where a hand-back can come (a poll, an access outside plain memory, its end):
// the instruction count is then the count its rounds end at less the rounds still to run.
struct StraightRun {
    uint64_t cycles;
    uint32_t instructionCount; // once roundsLeft is 0
    uint32_t *counts;
    uint64_t pollDue;
    uint64_t *cyclesHome;
    uint32_t *instructionCountHome;
    uint32_t roundsLeft = 0;

    void handBack() const
    {
        *cyclesHome = cycles;
        *instructionCountHome = instructionCount - roundsLeft;
    }
};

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
    // Host events (and with them a Stop command) are processed once per this many
    // instructions of a run: often enough for a prompt stop, rarely enough to cost nothing.
    static constexpr uint32_t eventInterval = 4096;

    SimulatedHMonitor(const QString &name, bool extendedErrorClasses, TargetInterfaceHelperFunctions *helpers);
    ~SimulatedHMonitor() override;

    void disconnect() override;
    bool isConnected() override { return m_connected; }
    bool isStopped() override { return m_stopped; }
    bool hasHalted() override { return m_halted; }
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
    void rewindExecutionCounts() override
    {
        settleExecutionCounts();
        m_countCursor = 0;
    }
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
    // The PC of the next instruction; the subclass may answer it without a virtual call.
    uint32_t nextPc();
    // Settings the run reads once rather than at every instruction; read again after each
    // round of host events, where the user may have changed them.
    virtual void readRunSettings() {}
    // The loop of go. A subclass whose operations are final instantiates runLoop with its own
    // type, so that each instruction costs no virtual call.
    virtual void runInstructions() { runLoop(*this); }
    template <class Core>
    void runLoop(Core &core);
    // Rounds of the loop for a core that can run an instruction on its own (straightStep),
    // while each round would do nothing but the instruction: no interrupt poll due, no host
    // events, no trace, no data or register conditions. True when the last instruction run
    // still needs the end of its round (it left the straight path, or an execute condition
    // may hold at the new PC); false when the next round is an ordinary one.
    template <class Core>
    bool runStraight(Core &core, uint32_t rounds);
    // Its rounds; WholeSpace when the execution counts cover the 20-bit space from 0, so that
    // the table's bounds are a constant; Marks when there are execute breakpoints to look for.
    template <bool WholeSpace, bool Marks, class Core>
    bool runStraightRounds(Core &core, uint32_t rounds);
    static constexpr uint32_t wholeCountSpace = 0x100000;
    // The end of a round: execute conditions at the new PC and errors that stop. True when the
    // run ends here.
    template <class Core>
    bool stopsAfterStep(Core &core);
    bool errorStops() const { return unsigned(m_errorCode) < 32 && (m_stopOnErrorMask >> m_errorCode & 1); }

    void recordError(int errorClass, uint32_t address)
    {
        m_errorCode = errorClass;
        m_errorAddress = address;
    }
    void checkDataAccess(uint32_t address, uint32_t size, uint32_t value, bool read)
    {
        if (!m_dataBreakpoints.empty() && m_dataMarks.mayHold(address))
            matchDataAccess(address, size, value, read);
    }
    void checkRegisterAccess(uint32_t reg, uint32_t value, bool read)
    {
        if (m_registerMarks && (reg >= 32 || (m_registerMarks >> reg & 1)))
            matchRegisterAccess(reg, value, read);
    }
    // Whether any data or register condition is set: a run may skip the checks without.
    bool hasDataConditions() const { return !m_dataBreakpoints.empty(); }
    bool hasRegisterConditions() const { return m_registerMarks != 0; }
    // Around the host's events a core that keeps state of its own hands it back and takes it
    // again (the host may read or change it there).
    void beforeEvents() {}
    void afterEvents() {}
    void allocateExecutionCounts(uint32_t base, uint32_t size);
    // The register set; HException while disconnected.
    TargetRegisterInterface &connectedRegisters();
    void freeExecutionCounts();
    // A core that keeps execution counts of its own while it runs (see foldHeldCounts) notes
    // it here; they are added to the table before anyone reads or changes the table.
    void noteCountsHeld() { m_countsHeld = true; }
    void settleExecutionCounts()
    {
        if (m_countsHeld) {
            m_countsHeld = false;
            foldHeldCounts(m_counts.get(), m_countBase, m_countSize);
        }
    }
    // Adds the counts the core holds to the table (of size addresses from base; null when
    // there is none) and forgets them.
    virtual void foldHeldCounts(uint32_t *, uint32_t, uint32_t) {}

    // Disconnect and reset asked for while a run is on the stack are only noted (and the run
    // stopped); the outermost run carries them out once the loop has returned, so the loop
    // never touches memory that a disconnect released.
    bool deferWhileRunning(bool disconnectRequest);

    bool m_stopped = false;
    // Set by the subclass, with stopped, when the processor has halted for good.
    bool m_halted = false;
    uint64_t m_cycles = 0;
    int m_errorCode = NoError;
    uint32_t m_errorAddress = 0;
    QString m_customErrorText;

private:
    void matchDataAccess(uint32_t address, uint32_t size, uint32_t value, bool read);
    void matchRegisterAccess(uint32_t reg, uint32_t value, bool read);
    void matchExecute(uint32_t pc);
    // Where the conditions of each kind can hold, after every change of the set.
    void markBreakpoints();
    // The host's events, then the settings a user may have changed there.
    void pumpEvents();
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
    // Execute conditions by word, data conditions by byte; register conditions as a mask of
    // register numbers (all bits when one names a number beyond 31).
    static constexpr unsigned executeMarkShift = 1; // instructions start on words
    SimulatedAddressMarks m_executeMarks{executeMarkShift};
    SimulatedAddressMarks m_dataMarks{0};
    uint32_t m_registerMarks = 0;
    // m_stopOnError as bits by class; "no error" (8) is never among them.
    uint32_t m_stopOnErrorMask = 0;
    std::deque<TraceEntry> m_trace;
    size_t m_traceCursor = 0;
    bool m_traceEnabled = false;
    int64_t m_runTraceLimit = -1; // "traceBufferSize" read once per run; -1 outside a run
    uint32_t m_countBase = 0;
    uint32_t m_countSize = 0;
    struct FreeCounts {
        void operator()(uint32_t *counts) const { std::free(counts); }
    };
    std::unique_ptr<uint32_t[], FreeCounts> m_counts;
    uint32_t m_countCursor = 0;
    bool m_countsHeld = false;
    std::set<int> m_stopOnError;
    QString m_errorText = QLatin1String("");
    uint32_t m_stopAddress = 0;
    uint32_t m_instructionCount = 0;
    int m_runDepth = 0;
    bool m_pendingDisconnect = false;
    bool m_pendingReset = false;
    PropertyClass *m_traceBufferSize;
};

// One instruction per round, as go describes it: interrupts, the host's events every
// eventInterval instructions, the step (with trace and execution counts), then execute
// conditions at the new PC and errors that stop. Everything that can end the run is a flag
// or a bit test here, so straight-line code costs the instruction and little else; a core
// with a straight path runs the rounds that need nothing else there.
template <class Core>
void SimulatedHMonitor::runLoop(Core &core)
{
    while (!m_stopped) {
        if constexpr (requires { core.straightStep(0u); }) {
            if (!m_traceEnabled && core.canRunStraight() && !m_executeMarks.everywhere() && m_hitBreakpoints.empty()
                && !errorStops()) {
                const uint32_t rounds = eventInterval - 1 - m_instructionCount % eventInterval;
                if (rounds != 0 && runStraight(core, rounds)) {
                    if (m_stopped || stopsAfterStep(core))
                        break;
                    continue;
                }
            }
        }
        core.serviceInterrupts();
        if (++m_instructionCount % eventInterval == 0) {
            core.beforeEvents();
            pumpEvents();
            core.afterEvents();
        }
        if (m_stopped)
            break;
        if (m_traceEnabled) {
            core.singleStep();
        } else {
            const uint32_t pc = core.nextPc();
            // The table is present exactly when its size is not 0.
            if (pc - m_countBase < m_countSize)
                ++m_counts[pc - m_countBase];
            m_cycles += uint64_t(core.executeInstruction());
        }
        if (m_stopped || stopsAfterStep(core))
            break;
    }
}

template <class Core>
bool SimulatedHMonitor::stopsAfterStep(Core &core)
{
    if (m_hitBreakpoints.empty()) {
        const uint32_t pc = core.nextPc();
        if (!m_executeBreakpoints.empty() && m_executeMarks.mayHold(pc))
            matchExecute(pc);
        if (m_hitBreakpoints.empty()) {
            if (!errorStops())
                return false;
            m_errorText = m_errorCode == MiscError ? m_customErrorText : errorClassName(m_errorCode);
            m_stopAddress = m_errorAddress;
        }
    }
    m_stopped = true;
    return true;
}

// What a round of runLoop does when nothing but the instruction happens in it. The monitor's own
// count and cycles are kept up to date at every instruction, as the step may hand control to a
// peripheral script that reads them. A poll that falls due and could do nothing but note its
// time (core.quietPoll) is taken here, without leaving the straight path.
template <class Core>
bool SimulatedHMonitor::runStraight(Core &core, uint32_t rounds)
{
    const bool whole = m_countBase == 0 && m_countSize == wholeCountSpace;
    if (m_executeBreakpoints.empty())
        return whole ? runStraightRounds<true, false>(core, rounds) : runStraightRounds<false, false>(core, rounds);
    return whole ? runStraightRounds<true, true>(core, rounds) : runStraightRounds<false, true>(core, rounds);
}

template <bool WholeSpace, bool Marks, class Core>
bool SimulatedHMonitor::runStraightRounds(Core &core, uint32_t rounds)
{
    const uint8_t *marks = Marks ? m_executeMarks.markedMap() : nullptr;
    uint64_t pollDue = core.pollDue();
    uint32_t *const counts = m_counts.get();
    const uint32_t countBase = m_countBase, countSize = m_countSize;
    // Only a step that leaves the straight path can put the CPU to sleep.
    if (core.asleep())
        return false;
    core.beginStraight();
    // Without execute conditions, and with the counts over the whole space, a core may chain
    // the rounds itself, each instruction's handler ending its round and going on to the next
    // instruction's.
    if constexpr (WholeSpace && !Marks && requires(StraightRun &run) { core.runThreaded(rounds, run); }) {
        StraightRun run{m_cycles, m_instructionCount, counts, pollDue, &m_cycles, &m_instructionCount};
        // Handed back however the chain ends, an exception from a peripheral script included.
        struct HandBack {
            const StraightRun &run;
            ~HandBack() { run.handBack(); }
        } handBack{run};
        return core.runThreaded(rounds, run);
    }
    // What the steps read of the core and never change, held here across them.
    const auto step = core.straightStepper();
    do {
        if (m_cycles >= pollDue) {
            if (!core.quietPoll())
                return false;
            pollDue = core.pollDue();
        }
        ++m_instructionCount;
        const uint32_t pc = core.nextPc();
        if (WholeSpace ? pc < wholeCountSpace : pc - countBase < countSize)
            ++counts[WholeSpace ? pc : pc - countBase];
        m_cycles += uint64_t(step(pc));
        if (core.leftStraightPath())
            return true;
        if constexpr (Marks) {
            if (marks[(core.nextPc() & 0xFFFFF) >> executeMarkShift])
                return true;
        }
    } while (--rounds != 0);
    return false;
}
