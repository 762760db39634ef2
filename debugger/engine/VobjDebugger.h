// The debugger engine over programs in the suite's own executable format: the list of loaded
// programs and their symbols, start, run, stop and poll of an HMonitor target, the turning of
// target stops into debugger stops, and the program's debug I/O channel.
#pragma once

#include "debugger/engine/KestrumDebugger.h"
#include "debugger/engine/VobjBreakpoints.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <unordered_map>
#include <vector>

class HMonitor;
class TargetRegisterInterface;
class VobjDebugProgram;
class VobjObjectFileInterface;
class VobjProgramCache;
class VobjSymbol;

// A frame of the engine's call stack: its registers and the address it executes.
class VobjFrame : public Frame {
public:
    explicit VobjFrame(std::vector<std::uint64_t> registers) { m_registers = std::move(registers); }
    const std::vector<std::uint64_t> &registers() const { return m_registers; }
};

class VobjDebugger : public KestrumDebugger, public VobjBreakpoints {
public:
    VobjDebugger(bool bigEndian, int intSize, VobjProgramCache *cache, TargetInterface *target,
                 TargetIOServer *ioServer);
    // Releases the programs and object-file interfaces still held; breakpoints are deleted
    // by resetSession, which the session control calls first.
    ~VobjDebugger() override;

    // ---- Program list and symbols.
    void loadSymbols(const QString &fileName, int flags) override;
    void unloadSymbols(const QString &fileName) override;
    QStringList loadedFileNames() override;
    ObjectFileInterface *objectFileInterface(const QString &program) override;
    QStringList globalSymbolNames(const QString &program, bool functions) override;
    void codeSymbolAt(unsigned address, QString &name, unsigned &symbolAddress) override;
    void dataSymbolAt(unsigned address, QString &name, unsigned &symbolAddress) override;
    bool symbolNameAt(unsigned address, QString &name) override;
    bool constantValue(unsigned address, bool word, unsigned &value) override;
    unsigned addressBefore(unsigned address, unsigned n) override;
    unsigned addressAfter(unsigned address, unsigned n) override;
    void readCodeBytes(unsigned address, unsigned length, std::uint8_t *buffer) override;
    QString addressText(unsigned address) override;
    QString dataAddressText(unsigned address) override;

    // ---- Source and address maps.
    QStringList sourceFileNames(const QString &program) override;
    void linesWithCode(const QString &program, const QString &file, QList<int> &lines) override;
    unsigned addressOfSourceLine(const QString &program, const FilePath &file, int line) override;
    int sourceLineOfAddress(unsigned address, QString &program, FilePath &file) override;
    bool sourceLineAt(unsigned address, FilePath &file, int &line) override;

    // ---- Breakpoints.
    QStringList breakpointAccessTypeNames() override;
    QStringList breakpointActionNames() override;
    QStringList hardwareTriggerList(const QString &program) override;
    DebuggerBreakpoint *createExpressionBreakpoint(const EvaluationContext &context, const QString &expression,
                                                   const QString &trigger, int ignoreCount, bool useHardware,
                                                   bool temporary, const QString &action,
                                                   const QString &hardwareNumber) override;
    DebuggerBreakpoint *createSourceBreakpoint(const QString &program, const FilePath &file, int line,
                                               int ignoreCount, bool useHardware, bool temporary,
                                               const QString &action, const QString &hardwareNumber) override;
    void deleteBreakpoint(DebuggerBreakpoint *breakpoint) override;
    bool hasCodeAtLine(const QString &program, const FilePath &file, int line,
                       DebuggerBreakpoint *&existing) override;
    QList<DebuggerBreakpoint *> breakpointAddressMap() override;
    HMonitor *monitor() override;
    bool isCodeAddress(uint32_t address) override;

    // ---- Execution.
    void resetSession(int reason) override;
    void startExecution(const QString &entry, bool stayStopped) override;
    void attach() override;
    void go() override;
    void breakExecution() override;
    bool poll() override;
    QString stopReason() override;
    void setupDebugIO() override;

    // ---- Variables.
    // A pointed-to object is not laid out as a list here, so the variable view offers no List.
    bool supportsListDisplay() override { return false; }

    // ---- Frames.
    int frameCount() override { return int(m_frames.size()); }
    Frame *frame(int index) override;
    void refreshCallStack() override;

    // ---- Forwards to the target.
    void clearExecutionCounts() override;
    void executionCountMode(int mode) override;
    bool supportsExecutionCounts() override;
    void rewindExecutionCounts() override;
    bool nextExecutionCount(unsigned &address, unsigned &count, int flags, QString &disassembly) override;
    void clearTrace() override;
    // Entries of functions whose names match one of the patterns ('*' and '?' as wildcards),
    // or with include false those of every other function; no patterns show every entry.
    void setTraceFilter(const QStringList &patterns, bool include) override;
    void setTraceEnabled(bool enabled) override;
    bool isTraceEnabled() override;
    unsigned traceEntryCount(unsigned kinds) override;
    void startTraceRead(unsigned kinds, unsigned skip) override;
    bool nextTraceEntry(unsigned kinds, unsigned &address, std::uint64_t &timestamp, QString &disassembly, int &kind,
                        unsigned &index) override;
    QStringList exceptionGroups() override;
    QStringList exceptionsOfGroup(const QString &group) override;
    bool isExceptionEnabled(const QString &name) override;
    void setExceptionEnabled(const QString &name, bool enabled) override;

    // ---- What the processor flavour supplies.
    virtual void unwindCallStack() = 0;
    virtual uint32_t nextInstructionAddress(TargetRegisterInterface *registers, bool over, uint32_t rangeStart,
                                            uint32_t rangeLength) = 0;
    virtual void prepareDebugIO(uint32_t controlWordAddress) = 0;
    virtual bool debugIORequiresStop() { return true; }
    virtual uint32_t defaultEntryAddress() = 0;
    // What the instruction of the program image at an address does to the flow of control: the
    // trace marks a function's entry after a call and its exit after a return.
    enum class InstructionFlow { Other, Call, Return };
    virtual InstructionFlow instructionFlow(uint32_t) { return InstructionFlow::Other; }

    // ---- Lookups of the loaded programs.
    // The program whose image holds the address, else the first; null when none is loaded.
    VobjDebugProgram *programAt(uint32_t address) const;
    // The first defined value of the name among the loaded programs.
    bool symbolValue(const QString &name, uint32_t &value) const;
    // Where a C function (a symbol with a function type) has built its frame and moved its
    // parameters home, so their locations hold: the place a source-level stop at a function
    // means. False for a name that is no such function.
    bool functionBodyAddress(const QString &name, uint32_t &address) const;
    // The symbol covering an address and its value (-1 when undefined).
    bool symbolAddress(uint32_t address, QString &name, int64_t &value) const;
    const std::vector<VobjDebugProgram *> &programs() const { return m_programs; }
    bool isDebugIOEnabled() const { return m_debugIOEnabled; }
    bool isStopped() const { return m_stopped; }
    // A source path as the toolchain records it in line information: every backslash turned
    // into '/', the case kept (file names are case-sensitive).
    static QString sourceComparisonForm(const QString &path);
    // The disassembly text of the program image's instruction at the address, else empty.
    QString disassemblyText(uint32_t address);

protected:
    // Serves one pending request; false when the control word holds none.
    bool serviceDebugIO(int &code);
    // A target stop that the engine has not yet accepted.
    void handleStop();
    // What a line step that has left its line does next: stop, go on with its stop moved to
    // `next` (its range may change), or give way to a free run.
    enum class StepOn { Stop, MoveStop, Drop };
    StepOn continueStep(VobjBreakpoint *step, TargetRegisterInterface *registers, uint32_t pc, uint32_t &next);
    // The start and length of the line whose code starts at the address; false without one.
    bool lineStartAt(uint32_t address, uint32_t &start, uint32_t &length) const;
    // The return address a call has just pushed, when the stack's top word is one; the
    // processor flavour reads its stack.
    virtual bool returnAddressOnStack(TargetRegisterInterface *, uint32_t &) { return false; }
    VobjBreakpoint *addCodeBreakpoint(uint32_t address, bool temporary, bool hardware, int ignoreCount, int trigger,
                                      const QString &action);
    void removeTemporaryBreakpoint();
    void clearFrames();
    int actionIndex(const QString &action);

    std::vector<VobjFrame *> m_frames;
    VobjSymbol *m_lastSymbol = nullptr;
    std::vector<VobjDebugProgram *> m_programs; // most recently loaded first
    bool m_stopped = false;
    QString m_evaluationFile;
    int m_evaluationLine = 0;
    VobjFrame *m_evaluationFrame = nullptr;
    bool m_debugIOEnabled = false;
    uint32_t m_commWordAddress = 0;
    uint32_t m_controlWordAddress = 0;
    uint32_t m_enableWordAddress = 0;
    unsigned m_traceReadIndex = 0;

private:
    // The target records executed instructions; the engine adds, from the program's symbols,
    // an entry (kind 8) where a function is entered by a call or from outside it, and an exit
    // (kind 16) after each of its returns, stamped with the cycles when the return completed.
    struct TraceRecord {
        uint32_t address;
        std::uint64_t timestamp;
        int kind;
        int function; // in m_traceFunctions, -1 outside every function
    };
    struct TraceSite {
        InstructionFlow flow;
        bool functionStart;
        int function;
    };
    // Reads the target's trace into m_traceRecords; a long one reports its progress to the host.
    void collectTrace(bool reportProgress);
    TraceSite traceSite(uint32_t address);
    bool traceShows(const TraceRecord &record, unsigned kinds) const;
    std::vector<TraceRecord> m_traceRecords;
    size_t m_traceCursor = 0;
    std::uint64_t m_traceCollectedCycles = 0;
    bool m_collectingTrace = false;
    std::unordered_map<uint32_t, TraceSite> m_traceSites;
    QStringList m_traceFunctions;
    // Per function of m_traceFunctions: whether the symbol filter lets its entries through.
    std::vector<bool> m_traceFunctionShown;
    QStringList m_traceFilter;
    bool m_traceFilterInclude = true;

protected:
    std::vector<VobjObjectFileInterface *> m_objectFiles; // owned
    VobjProgramCache *m_cache;
    VobjBreakpoint *m_hardwareStepRange = nullptr;        // owned
    bool m_bigEndian;
    int m_intSize;
};
