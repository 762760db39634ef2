// The one abstraction every debugger implements and every debugger window, the debug
// commands and the target loader call. The order of the operations is part of the contract:
// debuggers add their own after the last one here.
#pragma once

#include "core/FilePath.h"
#include "debugger/DebuggerTypes.h"
#include "debugger/RegisterDescription.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class AddressMap;
class ExpressionValue;
class MemoryMap;
class ObjectFileInterface;
class VariableListBuilder;
class XMLDocument;
class XMLElement;

class SymbolicDebuggerInterface {
public:
    static constexpr unsigned noAddress = 0xFFFFFFFFu;

    SymbolicDebuggerInterface();
    SymbolicDebuggerInterface(const SymbolicDebuggerInterface &) = delete;
    SymbolicDebuggerInterface &operator=(const SymbolicDebuggerInterface &) = delete;

    virtual ~SymbolicDebuggerInterface();                                            // 0
    virtual int frameCount() = 0;                                                     // 1
    // Index 0 is the innermost frame; -1 or an index past the end gives null.
    virtual Frame *frame(int index) = 0;                                              // 2
    virtual QStringList disassemblyModes();                                           // 3
    virtual void setDisassemblyMode(const QString &name);                             // 4
    virtual QString disassemblyMode();                                                // 5
    virtual void clearDisassemblyCache();                                             // 6
    // Lines of the current range; unchanged when nothing can be disassembled.
    virtual void disassemblyLines(QStringList &lines);                                // 7
    virtual unsigned extendDisassemblyRange(bool upwards);                            // 8
    // Line numbers count from 1; -1 for none.
    virtual int lineOfAddress(unsigned address);                                      // 9
    virtual unsigned addressOfLine(int line);                                         // 10
    virtual bool sourceLocationRange(unsigned address, FilePath &file, int &line, unsigned &lineAddress); // 11
    virtual void codeSymbolAt(unsigned address, QString &name, unsigned &symbolAddress) = 0;           // 12
    virtual void dataSymbolAt(unsigned address, QString &name, unsigned &symbolAddress) = 0;           // 13
    virtual void centerDisassemblyAt(unsigned address);                               // 14
    virtual bool setProgramCounter(unsigned address) = 0;                             // 15
    virtual void callStackFromAddress(unsigned address) = 0;                          // 16
    virtual void callStackFromRegisters(const std::vector<std::uint64_t> &registers) = 0; // 17
    virtual void refreshCallStack() = 0;                                              // 18
    virtual bool frameSourceLocation(Frame *frame, QString &program, FilePath &file, QString &function,
                                     int &line, unsigned &callAddress, unsigned &stackPointer) = 0; // 19
    virtual bool setNextStatement(const FilePath &file, int line) = 0;                // 20
    virtual QStringList loadedFileNames() = 0;                                        // 21
    virtual QStringList sourceFileNames(const QString &program) = 0;                  // 22
    virtual void linesWithCode(const QString &program, const QString &file, QList<int> &lines) = 0; // 23
    virtual QStringList globalSymbolNames(const QString &program, bool functions) = 0; // 24
    virtual ObjectFileInterface *objectFileInterface(const QString &program) = 0;     // 25
    virtual void resetSession(int reason);                                            // 26
    virtual QString executeLabel();                                                   // 27
    virtual QStringList breakpointAccessTypeNames();                                  // 28
    virtual QStringList breakpointActionNames();                                      // 29
    virtual QStringList hardwareTriggerList(const QString &program);                  // 30
    // Both throw DebuggerBreakpointFailure; null when the target refused the breakpoint.
    virtual DebuggerBreakpoint *createExpressionBreakpoint(const EvaluationContext &context,
                                                           const QString &expression, const QString &trigger,
                                                           int ignoreCount, bool useHardware, bool temporary,
                                                           const QString &action,
                                                           const QString &hardwareNumber) = 0; // 31
    virtual DebuggerBreakpoint *createSourceBreakpoint(const QString &program, const FilePath &file, int line,
                                                       int ignoreCount, bool useHardware, bool temporary,
                                                       const QString &action,
                                                       const QString &hardwareNumber) = 0;     // 32
    // Null removes every breakpoint.
    virtual void deleteBreakpoint(DebuggerBreakpoint *breakpoint) = 0;                // 33
    virtual bool hasCodeAtLine(const QString &program, const FilePath &file, int line,
                               DebuggerBreakpoint *&existing) = 0;                   // 34
    virtual int addressSize() = 0;                                                    // 35
    virtual int wordSize();                                                           // 36
    virtual QString programCounterName();                                             // 37
    virtual QString stackPointerName();                                               // 38
    virtual QString addressText(unsigned address) = 0;                                // 39
    virtual QString dataAddressText(unsigned address) = 0;                            // 40
    virtual unsigned addressOfSourceLine(const QString &program, const FilePath &file, int line) = 0; // 41
    virtual int sourceLineOfAddress(unsigned address, QString &program, FilePath &file) = 0;          // 42
    // The breakpoints that caused the last stop, the first one to be marked first.
    virtual QList<DebuggerBreakpoint *> breakpointAddressMap() = 0;                   // 43
    virtual QString stopReason() = 0;                                                 // 44
    virtual QStringList traceSourceNames();                                           // 45
    virtual void setTraceSource(const QString &name);                                 // 46
    virtual QString traceSource();                                                    // 47
    virtual void setTraceFilter(const QStringList &patterns, bool include);           // 48
    virtual void clearExecutionCounts();                                              // 49
    virtual void executionCountMode(int mode);                                        // 50
    virtual bool supportsExecutionCounts();                                           // 51
    virtual void rewindExecutionCounts();                                             // 52
    virtual bool nextExecutionCount(unsigned &address, unsigned &count, int flags, QString &disassembly); // 53
    virtual void clearTrace();                                                        // 54
    virtual void setTraceEnabled(bool enabled);                                       // 55
    virtual bool isTraceEnabled();                                                    // 56
    virtual unsigned traceEntryCount(unsigned kinds);                                 // 57
    virtual void startTraceRead(unsigned kinds, unsigned skip);                       // 58
    virtual bool nextTraceEntry(unsigned kinds, unsigned &address, std::uint64_t &timestamp, QString &disassembly,
                                int &kind, unsigned &index);                          // 59
    // Whether the program's interrupt enable can be read and switched (the two below).
    virtual bool supportsInterruptControl();                                          // 60
    virtual void setInterruptsEnabled(bool enabled) = 0;                              // 61
    virtual int interruptState() = 0;                                                 // 62
    virtual void startExecution(const QString &entry, bool run) = 0;                  // 63
    virtual void attach();                                                            // 64
    virtual void go() = 0;                                                            // 65
    virtual void breakExecution() = 0;                                                // 66
    virtual void stepInto(bool byInstruction) = 0;                                    // 67
    virtual void stepOver(bool byInstruction) = 0;                                    // 68
    virtual void stepOut(Frame *frame) = 0;                                           // 69
    virtual bool poll() = 0;                                                          // 70
    virtual bool supportsListDisplay();                                               // 71
    virtual void frameGlobals(Frame *frame, VariableListBuilder *builder) = 0;        // 72
    virtual void frameLocals(Frame *frame, VariableListBuilder *builder) = 0;         // 73
    virtual void frameParameters(Frame *frame, VariableListBuilder *builder) = 0;     // 74
    // -1 for an unknown name; "R0", "R1", "R2" are accepted too.
    virtual int registerIndex(const QString &name) = 0;                               // 75
    virtual QString registerName(int index) = 0;                                      // 76
    // For the debugger's own evaluator: kind of location (memory, register, constant), its
    // address or number, an offset, the size in bytes, and the value.
    virtual bool readValue(int kind, unsigned address, unsigned offset, int size, std::uint64_t &value) = 0; // 77
    virtual bool writeValue(int kind, unsigned address, unsigned offset, int size, std::uint64_t value,
                            std::uint64_t mask) = 0;                                  // 78
    // May throw ParserException.
    virtual bool evaluate(const EvaluationContext &context, const QString &expression, ExpressionValue &value) = 0; // 79
    virtual bool evaluateToText(const EvaluationContext &context, const QString &name, const QString &expression,
                                VariableListBuilder *builder) = 0;                    // 80
    virtual void assign(const EvaluationContext &context, const QString &expression, const QString &value) = 0; // 81
    virtual QStringList memorySpaceNames() = 0;                                       // 82
    virtual unsigned memoryBlockSizeAt(const QString &space, unsigned address) = 0;   // 83
    // Throws MemoryAccessException when the memory cannot be read.
    virtual void readMemoryElements(const QString &space, unsigned address, unsigned bytes, unsigned elementSize,
                                    bool accessByWidth, MemoryDump *dump) = 0;        // 84
    virtual void writeMemory(const QString &space, unsigned address, unsigned length,
                             const std::uint8_t *bytes) = 0;                          // 85
    virtual void writeMemoryValue(const QString &space, unsigned address, unsigned value, int size,
                                  bool accessByWidth) = 0;                            // 86
    virtual unsigned readMemory(const QString &space, unsigned address, unsigned length,
                                std::uint8_t *buffer) = 0;                            // 87
    virtual void loadSymbols(const QString &fileName, int flags) = 0;                 // 88
    virtual void unloadSymbols(const QString &fileName) = 0;                          // 89
    virtual QStringList exceptionGroups() = 0;                                        // 90
    virtual QStringList exceptionsOfGroup(const QString &group) = 0;                  // 91
    virtual bool isExceptionEnabled(const QString &name) = 0;                         // 92
    virtual void setExceptionEnabled(const QString &name, bool enabled) = 0;          // 93
    virtual QStringList registerNames() = 0;                                          // 94
    virtual bool constantValue(unsigned address, bool word, unsigned &value) = 0;     // 95
    virtual QStringList cpuRegisterGroups();                                          // 96
    virtual void cpuRegisterGroupFlags(const QString &group, bool &defaultVisible, bool &defaultOpen); // 97
    virtual const RegisterList *cpuGroupRegisters(const QString &group);              // 98
    virtual QStringList peripheralRegisterGroups();                                   // 99
    virtual void peripheralRegisterGroupFlags(const QString &group, bool &defaultVisible, bool &defaultOpen); // 100
    virtual const RegisterList *peripheralGroupRegisters(const QString &group);       // 101
    // Length at least 1; bytes that are no instruction still give a text.
    virtual QString disassembleInstruction(unsigned address, int &length, bool &hasTarget, unsigned &target) = 0; // 102
    virtual unsigned addressBefore(unsigned address, unsigned n);                     // 103
    virtual unsigned addressAfter(unsigned address, unsigned n);                      // 104
    // Fills the disassembly byte buffer from target memory.
    virtual void readCodeBytes(unsigned address, unsigned length, std::uint8_t *buffer) = 0; // 105
    virtual bool sourceLineAt(unsigned address, FilePath &file, int &line) = 0;       // 106
    virtual bool symbolNameAt(unsigned address, QString &name) = 0;                   // 107
    virtual void setupDebugIO();                                                      // 108
    virtual bool hostFlag();                                                          // 109
    virtual bool showLabelsInDisassembly() = 0;                                       // 110
    virtual bool showSourceInDisassembly() = 0;                                       // 111
    virtual int hostLimit1();                                                         // 112
    virtual int hostLimit2();                                                         // 113
    virtual bool stepUsingHardwareStep();                                             // 114
    virtual void reportError(const QString &message) = 0;                             // 115
    virtual FilePath locateSourceFile(const FilePath &file) = 0;                      // 116
    virtual QString sourceLineText(const FilePath &file, int line) = 0;               // 117
    virtual int maximumBacktraceCalls() = 0;                                          // 118
    virtual XMLDocument *cpuRegisterDescription();                                    // 119
    virtual void releaseCpuRegisterDescription(XMLDocument *document);                // 120
    virtual bool elementApplies(const XMLElement *element);                           // 121
    virtual MemoryMap *memoryMap();                                                   // 122
    virtual void releaseMemoryMap(MemoryMap *map);                                    // 123
    virtual unsigned threadLocalStorage();                                            // 124
    virtual QString threadsScriptName(unsigned address);                              // 125
    virtual void reserved126(int, int, int);                                          // 126
    virtual void reserved127(int, int, int);                                          // 127
    virtual void reserved128(int, int, int);                                          // 128
    virtual int reserved129(int);                                                     // 129
    // The register that holds what the expression names (a variable the compiler keeps in a
    // register), empty when it lives in memory. May throw ParserException.
    virtual QString registerHolding(const EvaluationContext &context, const QString &expression);
    // True when the location (kind, address and offset as readValue takes them) was never
    // written since the target's reset and the target has no reset value for it, so what
    // readValue answers is no value of the program's. False wherever the target cannot tell.
    virtual bool isNeverWritten(int kind, unsigned address, unsigned offset, int size);
    // The register of a value's location; empty for a value in memory or without a location.
    static QString registerOfLocation(const ExpressionValue &value);

    // Keeps the breakpoint and clears its set flag; resetSession forgets it.
    void setStartupCompletionBreakpoint(DebuggerBreakpoint *breakpoint);
    void setInitialBreakpoint(DebuggerBreakpoint *breakpoint);
    DebuggerBreakpoint *startupCompletionBreakpoint() const { return m_startupCompletionBreakpoint; }
    DebuggerBreakpoint *initialBreakpoint() const { return m_initialBreakpoint; }
    // At an accepted stop: deletes the start breakpoints that were hit (setting up debug I/O
    // at the startup-completion point); true when that point alone was hit, so that the
    // session goes on without showing the stop.
    bool checkStartBreakpoints();
    // Keeps the buffer when it already covers the range, else copies the bytes.
    void setCodeBytes(unsigned address, unsigned length, const std::uint8_t *bytes);

    unsigned disassemblyStart() const { return m_rangeStart; }
    unsigned disassemblyEnd() const { return m_rangeEnd; }

protected:
    // The bytes last read for disassembly: a debugger's disassembler reads from here when the
    // instruction lies inside, and from the target otherwise.
    unsigned codeBytesStart() const { return m_codeStart; }
    const std::vector<std::uint8_t> &codeBytes() const { return m_codeBytes; }

private:
    struct DisassemblyBlock;

    DisassemblyBlock *findBlock(unsigned start, unsigned end);
    DisassemblyBlock *findBlockContaining(unsigned address);
    DisassemblyBlock *buildBlock();
    void dropRegisterDescriptions();
    void buildCpuGroups();
    void buildPeripheralGroups();
    RegisterList *buildCpuRegisters(RegisterGroup &group);
    RegisterList *buildPeripheralRegisters(RegisterGroup &group);

    unsigned m_codeStart = 0;
    std::vector<std::uint8_t> m_codeBytes;
    bool m_haveCodeBytes = false;
    unsigned m_rangeStart = 0;
    unsigned m_rangeEnd = 0;
    QString m_disassemblyMode;
    std::vector<std::unique_ptr<DisassemblyBlock>> m_blocks; // newest first

    XMLDocument *m_cpuDescription = nullptr;
    std::vector<RegisterGroup> m_cpuGroups;
    QStringList m_cpuGroupNames;
    bool m_cpuGroupsBuilt = false;
    MemoryMap *m_memoryMap = nullptr;
    std::vector<RegisterGroup> m_peripheralGroups;
    QStringList m_peripheralGroupNames;
    bool m_peripheralGroupsBuilt = false;

    DebuggerBreakpoint *m_startupCompletionBreakpoint = nullptr;
    DebuggerBreakpoint *m_initialBreakpoint = nullptr;
};
