// MSP430 and MSP430X instructions as items of the object model: the constant-generator
// rewrites, the encoding, sizes and jump relaxation the assembler and linker rely on.
#pragma once

#include "objfile/MSP430InstructionSet.h"
#include "objfile/VobjInsn.h"

// A constant expression in the current arena.
VobjExpr *newConstExpr(int64_t value);

class VobjMSP430Insn : public VobjProcessorInsn {
public:
    // With optimise, immediates the constant generators of the mode can make are rewritten
    // into them and PUSH @SP becomes PUSH 0(SP).
    VobjMSP430Insn(uint32_t opcodeWord, VobjExpr *operand1, VobjExpr *operand2, bool optimise,
                   VobjProcessorMode mode = VobjProcessorMode::MSP430);
    // MSP430 is the only processor, so every processor instruction is one of these.
    static bool classOf(VobjClass c) { return c == VobjClass::ProcessorInsn; }

    uint32_t opcodeWord() const { return uint32_t(opcode); }
    uint16_t instructionWord() const { return uint16_t(opcode); }
    void setOpcodeWord(uint32_t word) { opcode = int32_t(word); }
    VobjExpr *operand1() const { return operands[0]; }
    VobjExpr *operand2() const { return operands[1]; }
    // Asked of every item on every layout pass, so they stay inline.
    bool isExtended() const { return msp430IsExtended(opcodeWord()); }
    bool isDoubleOperand() const { return msp430IsDoubleOperand(opcodeWord()); }
    bool isSingleOperand() const { return msp430IsSingleOperand(opcodeWord()); }
    bool isJump() const { return msp430IsJump(opcodeWord()); }

    std::string text() override;
    std::string addressText() override;
    int32_t size() override;
    int32_t maxSize() override;
    bool relax(VobjList<VobjInsn *> &items, size_t &position, VobjProcessorMode mode) override;
    void encode() override;

private:
    void rewriteConstants(VobjProcessorMode mode);
    // The jump's word offset to its target, before masking.
    int64_t jumpOffset();
    // Operand value to encode: the low 32 bits of its value, 0 when absent.
    static int32_t operandValue(VobjExpr *operand);
};

// The MSP430 instruction an item is, or null for any other item.
inline VobjMSP430Insn *vobjMSP430Insn(VobjInsn *item)
{
    return vobjCast<VobjMSP430Insn>(item);
}
