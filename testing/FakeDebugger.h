// A scriptable debugger for the tests of everything that talks to the debugger interface:
// tests fill its tables (instructions, symbols, source lines, frames, answers) and read back
// what it was asked.
#pragma once

#include "core/ExpressionValue.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/VariableListBuilder.h"

#include <QMap>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// Every operation a debugger must provide, over any base: the bare interface for most tests,
// or the host-answer base when a test exercises the host's side.
template <class Base>
class FakeDebuggerCore : public Base {
public:
    static constexpr unsigned noAddress = SymbolicDebuggerInterface::noAddress;

    struct Instruction {
        int length = 2;
        QString text;
        bool hasTarget = false;
        unsigned target = 0;
    };

    // ---- Script: what the fake answers.
    std::map<unsigned, Instruction> instructions; // others: a 2-byte "nop"
    std::map<unsigned, QString> symbols;          // symbolNameAt, exact addresses
    std::map<unsigned, std::pair<QString, int>> sourceLines; // sourceLineAt, exact addresses
    int addressBytes = 3;
    QStringList registers{QStringLiteral("PC"), QStringLiteral("SP"), QStringLiteral("SR"), QStringLiteral("CG"),
                          QStringLiteral("R4"), QStringLiteral("R5"), QStringLiteral("R6"), QStringLiteral("R7")};
    std::vector<std::unique_ptr<Frame>> frames;
    std::function<bool(const EvaluationContext &, const QString &, const QString &, VariableListBuilder *)> evaluator;

    // ---- Record: what the fake was asked.
    std::vector<std::pair<unsigned, unsigned>> codeReads; // (address, length) per readCodeBytes
    QStringList errors;

    int frameCount() override { return int(frames.size()); }
    Frame *frame(int index) override
    {
        return index >= 0 && index < int(frames.size()) ? frames[std::size_t(index)].get() : nullptr;
    }
    void codeSymbolAt(unsigned, QString &, unsigned &symbolAddress) override { symbolAddress = noAddress; }
    void dataSymbolAt(unsigned, QString &, unsigned &) override {}
    bool setProgramCounter(unsigned) override { return false; }
    void callStackFromAddress(unsigned) override {}
    void callStackFromRegisters(const std::vector<std::uint64_t> &) override {}
    void refreshCallStack() override {}
    bool frameSourceLocation(Frame *frame, QString &, FilePath &, QString &, int &, unsigned &callAddress,
                             unsigned &stackPointer) override
    {
        if (!frame)
            return false;
        callAddress = unsigned(frame->registerValue(0));
        stackPointer = unsigned(frame->registerValue(1));
        return true;
    }
    bool setNextStatement(const FilePath &, int) override { return false; }
    QStringList loadedFileNames() override { return {}; }
    QStringList sourceFileNames(const QString &) override { return {}; }
    void linesWithCode(const QString &, const QString &, QList<int> &) override {}
    QStringList globalSymbolNames(const QString &, bool) override { return {}; }
    ObjectFileInterface *objectFileInterface(const QString &) override { return nullptr; }
    DebuggerBreakpoint *createExpressionBreakpoint(const EvaluationContext &, const QString &expression,
                                                   const QString &, int ignoreCount, bool, bool, const QString &,
                                                   const QString &) override
    {
        bool ok = false;
        const unsigned address = expression.toUInt(&ok, 0);
        if (!ok)
            throw DebuggerBreakpointFailure(QStringLiteral("Invalid expression"));
        return keep(new DebuggerBreakpoint(address, 1, ignoreCount));
    }
    DebuggerBreakpoint *createSourceBreakpoint(const QString &, const FilePath &file, int line, int ignoreCount,
                                               bool, bool, const QString &, const QString &) override
    {
        for (const auto &[address, where] : sourceLines) {
            if (where.first == file.path() && where.second == line)
                return keep(new DebuggerBreakpoint(address, 1, ignoreCount));
        }
        throw DebuggerBreakpointFailure(QStringLiteral("No code for breakpoint"));
    }
    void deleteBreakpoint(DebuggerBreakpoint *breakpoint) override
    {
        if (!breakpoint)
            m_breakpoints.clear();
        std::erase_if(m_breakpoints, [&](const auto &kept) { return kept.get() == breakpoint; });
    }
    bool hasCodeAtLine(const QString &, const FilePath &, int, DebuggerBreakpoint *&existing) override
    {
        existing = nullptr;
        return false;
    }
    int addressSize() override { return addressBytes; }
    QString addressText(unsigned address) override
    {
        return QStringLiteral("0x%1").arg(address, 2 * addressBytes, 16, QLatin1Char('0'));
    }
    QString dataAddressText(unsigned address) override { return addressText(address); }
    unsigned addressOfSourceLine(const QString &, const FilePath &file, int line) override
    {
        for (const auto &[address, where] : sourceLines) {
            if (where.first == file.path() && where.second == line)
                return address;
        }
        return noAddress;
    }
    int sourceLineOfAddress(unsigned address, QString &, FilePath &file) override
    {
        auto it = sourceLines.find(address);
        if (it == sourceLines.end())
            return -1;
        file = FilePath(it->second.first);
        return it->second.second;
    }
    QList<DebuggerBreakpoint *> breakpointAddressMap() override { return {}; }
    QString stopReason() override { return QString(); }
    void setInterruptsEnabled(bool) override {}
    int interruptState() override { return 0; }
    void startExecution(const QString &, bool) override {}
    void go() override {}
    void breakExecution() override {}
    void stepInto(bool) override {}
    void stepOver(bool) override {}
    void stepOut(Frame *) override {}
    bool poll() override { return true; }
    void frameGlobals(Frame *, VariableListBuilder *) override {}
    void frameLocals(Frame *, VariableListBuilder *) override {}
    void frameParameters(Frame *, VariableListBuilder *) override {}
    int registerIndex(const QString &name) override
    {
        const int index = registers.indexOf(name);
        if (index >= 0)
            return index;
        for (int i = 0; i < 3; ++i) {
            if (name == QStringLiteral("R%1").arg(i))
                return i;
        }
        return -1;
    }
    QString registerName(int index) override { return registers.value(index); }
    bool readValue(int, unsigned, unsigned, int, std::uint64_t &) override { return false; }
    bool writeValue(int, unsigned, unsigned, int, std::uint64_t, std::uint64_t) override { return false; }
    bool evaluate(const EvaluationContext &, const QString &, ExpressionValue &) override { return false; }
    bool evaluateToText(const EvaluationContext &context, const QString &name, const QString &expression,
                        VariableListBuilder *builder) override
    {
        if (!evaluator)
            return false;
        builder->setContext(context);
        return evaluator(context, name, expression, builder);
    }
    void assign(const EvaluationContext &, const QString &, const QString &) override {}
    QStringList memorySpaceNames() override { return {}; }
    unsigned memoryBlockSizeAt(const QString &, unsigned) override { return 0; }
    void readMemoryElements(const QString &, unsigned, unsigned, unsigned, bool, MemoryDump *) override
    {
        throw MemoryAccessException();
    }
    void writeMemory(const QString &, unsigned, unsigned, const std::uint8_t *) override {}
    void writeMemoryValue(const QString &, unsigned, unsigned, int, bool) override {}
    unsigned readMemory(const QString &, unsigned, unsigned, std::uint8_t *) override { return 0; }
    void loadSymbols(const QString &, int) override {}
    void unloadSymbols(const QString &) override {}
    QStringList exceptionGroups() override { return {}; }
    QStringList exceptionsOfGroup(const QString &) override { return {}; }
    bool isExceptionEnabled(const QString &) override { return false; }
    void setExceptionEnabled(const QString &, bool) override {}
    QStringList registerNames() override { return registers; }
    bool constantValue(unsigned, bool, unsigned &) override { return false; }
    QString disassembleInstruction(unsigned address, int &length, bool &hasTarget, unsigned &target) override
    {
        auto it = instructions.find(address);
        const Instruction instruction = it != instructions.end() ? it->second : Instruction{2, QStringLiteral("nop")};
        length = instruction.length;
        hasTarget = instruction.hasTarget;
        target = instruction.target;
        return instruction.text;
    }
    void readCodeBytes(unsigned address, unsigned length, std::uint8_t *) override
    {
        codeReads.emplace_back(address, length);
    }
    bool sourceLineAt(unsigned address, FilePath &file, int &line) override
    {
        auto it = sourceLines.find(address);
        if (it == sourceLines.end())
            return false;
        file = FilePath(it->second.first);
        line = it->second.second;
        return true;
    }
    bool symbolNameAt(unsigned address, QString &name) override
    {
        auto it = symbols.find(address);
        if (it == symbols.end())
            return false;
        name = it->second;
        return true;
    }
    void reportError(const QString &message) override { errors.append(message); }
    FilePath locateSourceFile(const FilePath &file) override { return file; }

    std::size_t breakpointCount() const { return m_breakpoints.size(); }

private:
    DebuggerBreakpoint *keep(DebuggerBreakpoint *breakpoint)
    {
        m_breakpoints.emplace_back(breakpoint);
        return breakpoint;
    }
    std::vector<std::unique_ptr<DebuggerBreakpoint>> m_breakpoints;
};

class FakeDebugger : public FakeDebuggerCore<SymbolicDebuggerInterface> {
public:
    QMap<QString, QStringList> sourceTexts; // file path -> lines from 1
    bool labels = false;
    bool source = false;
    XMLDocument *cpuDescription = nullptr;  // handed out by slot 119, not owned
    MemoryMap *map = nullptr;               // handed out by slot 122, not owned
    std::function<bool(const XMLElement *)> applies = [](const XMLElement *) { return true; };
    int cpuDescriptionRequests = 0;
    int memoryMapRequests = 0;
    std::vector<XMLDocument *> releasedDescriptions;
    std::vector<MemoryMap *> releasedMaps;

    bool showLabelsInDisassembly() override { return labels; }
    bool showSourceInDisassembly() override { return source; }
    QString sourceLineText(const FilePath &file, int line) override
    {
        return sourceTexts.value(file.path()).value(line - 1);
    }
    int maximumBacktraceCalls() override { return 100; }
    XMLDocument *cpuRegisterDescription() override
    {
        ++cpuDescriptionRequests;
        return cpuDescription;
    }
    void releaseCpuRegisterDescription(XMLDocument *document) override { releasedDescriptions.push_back(document); }
    bool elementApplies(const XMLElement *element) override { return applies(element); }
    MemoryMap *memoryMap() override
    {
        ++memoryMapRequests;
        return map;
    }
    void releaseMemoryMap(MemoryMap *released) override { releasedMaps.push_back(released); }

};
