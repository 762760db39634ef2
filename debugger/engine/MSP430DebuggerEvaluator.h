// The debug expression evaluator bound to the MSP430 engine: target memory, the registers of the
// frame being evaluated in, and the symbols and types of the loaded programs at its PC.
#pragma once

#include "core/Lexer.h"
#include "debugger/VobjExpressionEvaluator.h"

#include <QList>

class Expression;
class Frame;
class MSP430Debugger;
class VobjDebugProgram;
struct TargetBreakpoint;

// The lexer is made before the evaluator that reads with it.
struct MSP430EvaluatorLexer {
    CStyleLexer ownLexer;
};

class MSP430DebuggerEvaluator : private MSP430EvaluatorLexer, public VobjExpressionEvaluator {
public:
    explicit MSP430DebuggerEvaluator(MSP430Debugger *debugger);

    // The frame whose registers and scope the next evaluations use; the innermost frame's
    // registers may be written.
    void setFrame(Frame *frame, bool innermost);
    // The source file (comparison form, empty for none) and line whose scope names are looked
    // up first.
    void setSourcePosition(const QString &file, int line);

    void readMemorySpace3(uint32_t address, int length, uint8_t *buffer) override;
    void writeMemorySpace3(uint32_t address, int length, const uint8_t *buffer) override;
    void readMemorySpace2(uint32_t address, int length, uint8_t *buffer) override;
    void writeMemorySpace2(uint32_t address, int length, const uint8_t *buffer) override;
    void readMemorySpace1(uint32_t address, int length, uint8_t *buffer) override;
    void writeMemorySpace1(uint32_t address, int length, const uint8_t *buffer) override;
    void readMemorySpace0(uint32_t address, int length, uint8_t *buffer) override;
    void writeMemorySpace0(uint32_t address, int length, const uint8_t *buffer) override;
    void readRegisterBytes(int number, int length, uint8_t *buffer) override;
    void writeRegisterBytes(int number, int length, const uint8_t *buffer) override;
    int registerNumber(const QString &name) override;
    QString nameOfRegister(int number) override;
    VobjSymbol *findSymbol(const QByteArray &name) override;
    VobjType *lookupType(const QByteArray &name) override;
    // How far the stack pointer at the frame's PC lies below where it was at function entry,
    // the base of the compiler's stack locations.
    uint32_t frameBaseOffset() override;
    uint64_t registerValue(int number) override;
    // Thread-local data lies at the base the debugger's host gives for the current thread.
    uint32_t threadLocalBase() override;

private:
    VobjSymbol *symbolOfSource(VobjDebugProgram *program, const QString &name) const;

    MSP430Debugger *m_debugger;
    QString m_file;
    int m_line = 0;
    Frame *m_frame = nullptr;
    bool m_innermost = true;
};
