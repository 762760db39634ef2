// The host GCC flavour's debugger: the flavour builds and checks host programs but never
// debugs them, so every question of the debugger windows gets the neutral answer (no frame,
// no symbol, no memory, never stopped) and the windows open empty. The settings and source
// lines come from the host answers it derives from; what needs the main window reaches it
// through the callbacks the window hands over.
#pragma once

#include "debugger/KestWindowDebuggerHelperFunctions.h"

#include <functional>

// What a host flavour's debugger asks of its main window.
struct HostDebuggerCallbacks {
    // Shows the text in the main window's error dialog.
    std::function<void(const QString &)> reportError;
    // The file where the user keeps a source the program names; the name itself when unknown.
    std::function<FilePath(const FilePath &)> locateSourceFile;
};

class GDBDebugger : public KestWindowDebuggerHelperFunctions {
public:
    GDBDebugger();
    ~GDBDebugger() override;

    int frameCount() override { return 0; }
    Frame *frame(int) override { return nullptr; }
    void clearDisassemblyCache() override {}
    void disassemblyLines(QStringList &) override {}
    unsigned extendDisassemblyRange(bool) override { return 0; }
    int lineOfAddress(unsigned) override { return -1; }
    unsigned addressOfLine(int) override { return noAddress; }
    bool sourceLocationRange(unsigned, FilePath &, int &, unsigned &) override { return false; }
    void codeSymbolAt(unsigned, QString &name, unsigned &symbolAddress) override;
    void dataSymbolAt(unsigned, QString &name, unsigned &symbolAddress) override;
    void centerDisassemblyAt(unsigned) override {}
    bool setProgramCounter(unsigned) override { return false; }
    void callStackFromAddress(unsigned) override {}
    void callStackFromRegisters(const std::vector<std::uint64_t> &) override {}
    void refreshCallStack() override {}
    bool frameSourceLocation(Frame *, QString &, FilePath &, QString &, int &, unsigned &, unsigned &) override
    {
        return false;
    }
    bool setNextStatement(const FilePath &, int) override { return false; }
    QStringList loadedFileNames() override { return {}; }
    QStringList sourceFileNames(const QString &) override { return {}; }
    void linesWithCode(const QString &, const QString &, QList<int> &) override {}
    QStringList globalSymbolNames(const QString &, bool) override { return {}; }
    ObjectFileInterface *objectFileInterface(const QString &) override { return nullptr; }
    DebuggerBreakpoint *createExpressionBreakpoint(const EvaluationContext &, const QString &, const QString &, int,
                                                   bool, bool, const QString &, const QString &) override
    {
        return nullptr;
    }
    DebuggerBreakpoint *createSourceBreakpoint(const QString &, const FilePath &, int, int, bool, bool,
                                               const QString &, const QString &) override
    {
        return nullptr;
    }
    void deleteBreakpoint(DebuggerBreakpoint *) override {}
    bool hasCodeAtLine(const QString &, const FilePath &, int, DebuggerBreakpoint *&existing) override;
    int addressSize() override { return 4; }
    QString addressText(unsigned) override { return {}; }
    QString dataAddressText(unsigned) override { return {}; }
    unsigned addressOfSourceLine(const QString &, const FilePath &, int) override { return noAddress; }
    int sourceLineOfAddress(unsigned, QString &, FilePath &) override { return -1; }
    QList<DebuggerBreakpoint *> breakpointAddressMap() override { return {}; }
    QString stopReason() override { return {}; }
    // The host runs the program with interrupts as it has them; nothing here switches them.
    bool supportsInterruptControl() override { return false; }
    void setInterruptsEnabled(bool) override {}
    int interruptState() override { return 1; }
    void startExecution(const QString &, bool) override {}
    void go() override {}
    void breakExecution() override {}
    void stepInto(bool) override {}
    void stepOver(bool) override {}
    void stepOut(Frame *) override {}
    // Never stopped: nothing runs under this debugger.
    bool poll() override { return false; }
    void frameGlobals(Frame *, VariableListBuilder *) override {}
    void frameLocals(Frame *, VariableListBuilder *) override {}
    void frameParameters(Frame *, VariableListBuilder *) override {}
    int registerIndex(const QString &) override { return -1; }
    QString registerName(int) override { return {}; }
    bool readValue(int, unsigned, unsigned, int, std::uint64_t &) override { return false; }
    bool writeValue(int, unsigned, unsigned, int, std::uint64_t, std::uint64_t) override { return false; }
    // No value.
    bool evaluate(const EvaluationContext &, const QString &, ExpressionValue &) override { return false; }
    bool evaluateToText(const EvaluationContext &, const QString &, const QString &, VariableListBuilder *) override
    {
        return false;
    }
    void assign(const EvaluationContext &, const QString &, const QString &) override {}
    QStringList memorySpaceNames() override { return {}; }
    unsigned memoryBlockSizeAt(const QString &, unsigned) override { return 0; }
    void readMemoryElements(const QString &, unsigned, unsigned, unsigned, bool, MemoryDump *) override {}
    void writeMemory(const QString &, unsigned, unsigned, const std::uint8_t *) override {}
    void writeMemoryValue(const QString &, unsigned, unsigned, int, bool) override {}
    unsigned readMemory(const QString &, unsigned, unsigned, std::uint8_t *) override { return 0; }
    void loadSymbols(const QString &, int) override {}
    void unloadSymbols(const QString &) override {}
    QStringList exceptionGroups() override { return {}; }
    QStringList exceptionsOfGroup(const QString &) override { return {}; }
    bool isExceptionEnabled(const QString &) override { return false; }
    void setExceptionEnabled(const QString &, bool) override {}
    QStringList registerNames() override { return {}; }
    bool constantValue(unsigned, bool, unsigned &) override { return false; }
    QString disassembleInstruction(unsigned, int &length, bool &hasTarget, unsigned &target) override;
    void readCodeBytes(unsigned, unsigned, std::uint8_t *) override {}
    bool sourceLineAt(unsigned, FilePath &, int &) override { return false; }
    bool symbolNameAt(unsigned, QString &) override { return false; }

    // The host block: no host query, a display limit of 256 both ways.
    bool hostFlag() override { return false; }
    int hostLimit1() override { return 256; }
    int hostLimit2() override { return 256; }
    // Without a window there is nobody to tell and nowhere else to look.
    void reportError(const QString &) override {}
    FilePath locateSourceFile(const FilePath &file) override { return file; }
};

// The flavour window's debugger: errors and source lookups go to the window.
class GDBKestrumDebugger : public GDBDebugger {
public:
    explicit GDBKestrumDebugger(HostDebuggerCallbacks callbacks) : m_callbacks(std::move(callbacks)) {}

    void reportError(const QString &message) override;
    FilePath locateSourceFile(const FilePath &file) override;

private:
    HostDebuggerCallbacks m_callbacks;
};
