// The MSP430 flavour of the debugger engine: little-endian 16-bit int, 20-bit addresses, the
// MSP430 register set, the reset vector as default entry and the target's debug I/O preparation.
#pragma once

#include "debugger/engine/VobjDebugger.h"

#include <memory>

class MSP430DebuggerEvaluator;
class MSP430Registers;

class MSP430Debugger : public VobjDebugger {
public:
    MSP430Debugger(VobjProgramCache *cache, TargetInterface *target, TargetIOServer *ioServer);
    ~MSP430Debugger() override;

    // Every space is the target's program memory.
    TargetMemoryInterface *memoryInterface(const QString &space) override;
    QStringList memorySpaceNames() override;
    int addressSize() override { return 3; }
    int wordSize() override { return 2; }

    void unwindCallStack() override;
    uint32_t nextInstructionAddress(TargetRegisterInterface *registers, bool over, uint32_t rangeStart,
                                    uint32_t rangeLength) override;
    // Hands the control word to the target, which may refuse (no breakpoint left to use).
    void prepareDebugIO(uint32_t controlWordAddress) override;
    // The word at the reset vector.
    uint32_t defaultEntryAddress() override;
    // CALL and CALLA; RET, RETI and RETA.
    InstructionFlow instructionFlow(uint32_t address) override;
    // The word at SP (and the next one's low bits on a 20-bit core) after a CALL or CALLA.
    bool returnAddressOnStack(TargetRegisterInterface *registers, uint32_t &address) override;

    // ---- Registers, frames and values: the target's own register set for the innermost frame.
    QStringList registerNames() override;
    int registerIndex(const QString &name) override;
    QString registerName(int index) override;
    bool setProgramCounter(unsigned address) override;
    void callStackFromAddress(unsigned address) override;
    void callStackFromRegisters(const std::vector<std::uint64_t> &registers) override;
    bool frameSourceLocation(Frame *frame, QString &program, FilePath &file, QString &function, int &line,
                             unsigned &callAddress, unsigned &stackPointer) override;
    bool setNextStatement(const FilePath &file, int line) override;
    void setInterruptsEnabled(bool enabled) override;
    int interruptState() override;
    bool readValue(int kind, unsigned address, unsigned offset, int size, std::uint64_t &value) override;
    bool writeValue(int kind, unsigned address, unsigned offset, int size, std::uint64_t value,
                    std::uint64_t mask) override;
    // Memory as the target's memory interface tells it; a CPU register always holds a value.
    bool isNeverWritten(int kind, unsigned address, unsigned offset, int size) override;

    // ---- Stepping by line or instruction, and running to a frame's return address.
    void stepInto(bool byInstruction) override;
    void stepOver(bool byInstruction) override;
    void stepOut(Frame *frame) override;
    void step(bool byInstruction, bool over);

    // Expression breakpoints with an access type ("Read", "Write") or a condition become chains
    // of data-valued target breakpoints; plain code locations are the engine's.
    DebuggerBreakpoint *createExpressionBreakpoint(const EvaluationContext &context, const QString &expression,
                                                   const QString &trigger, int ignoreCount, bool useHardware,
                                                   bool temporary, const QString &action,
                                                   const QString &hardwareNumber) override;

    // ---- Expressions and variables through the debug expression evaluator.
    bool evaluate(const EvaluationContext &context, const QString &expression, ExpressionValue &value) override;
    // Evaluated without resolving: the location tells whether a register holds it.
    QString registerHolding(const EvaluationContext &context, const QString &expression) override;
    bool evaluateToText(const EvaluationContext &context, const QString &name, const QString &expression,
                        VariableListBuilder *builder) override;
    void assign(const EvaluationContext &context, const QString &expression, const QString &value) override;
    void frameGlobals(Frame *frame, VariableListBuilder *builder) override;
    void frameLocals(Frame *frame, VariableListBuilder *builder) override;
    void frameParameters(Frame *frame, VariableListBuilder *builder) override;

    // A word of data for every address until the instruction decoder takes over.
    QString disassembleInstruction(unsigned address, int &length, bool &hasTarget, unsigned &target) override;

    MSP430DebuggerEvaluator &evaluator();

private:
    friend class MSP430DebuggerEvaluator;

    bool isWideDevice();
    uint32_t ramEnd();
    // A stack word through a 256-byte window of target memory, read once per unwind.
    uint32_t stackWord(uint32_t address);
    Frame *evaluationFrame(const EvaluationContext &context);
    std::vector<std::uint64_t> targetRegisterValues();
    // Replaces the frame list by the frames found from a register set outward.
    void unwindFrom(std::vector<std::uint64_t> values);

    std::shared_ptr<QStringList> m_memorySpaceNames;
    std::unique_ptr<MSP430DebuggerEvaluator> m_evaluator;
    std::vector<uint8_t> m_stackWindow;
    uint32_t m_stackWindowStart = 0;
};
