// What the link-time optimiser knows about MSP430 instructions: control flow, jump reversal
// and reach, new instructions, classification and stack-operand correction.
#pragma once

#include "toolchain/linker/HOptimizer.h"

class HMSP430Linker;

class MSP430Optimizer : public HOptimizer {
public:
    explicit MSP430Optimizer(HMSP430Linker *linker);

    void run(VobjModule *module) override;

    bool isUnconditionalTransfer(VobjInsn *insn) override;
    bool isBranch(VobjInsn *insn) override;
    bool isCall(VobjInsn *insn) override;
    bool isReturn(VobjInsn *insn) override;
    bool isReversibleDirectJump(VobjInsn *insn) override;
    bool isJump(VobjInsn *insn) override;
    bool isUnconditionalJump(VobjInsn *insn) override;
    bool neverFallsThrough(VobjInsn *insn) override;
    void adjustStackOperands(VobjInsn *insn, int32_t &flags) override;
    void reverseJump(VobjInsn *insn) override;
    int jumpSize(int64_t from, int64_t to) override;
    VobjInsn *makeReturn() override;
    VobjInsn *makeCall(VobjExpr *target) override;
    VobjInsn *makeJump(VobjExpr *target) override;
    VobjInsn *makeInsn(uint32_t word, VobjExpr *target) override;
    void classify(VobjInsn *insn) override;
    bool matchForFactoring(VobjInsn *a, VobjInsn *b) override;
    bool matchForMerging(VobjInsn *a, VobjInsn *b) override;
    bool movableIntoSubroutine(VobjInsn *insn) override;
    uint32_t opcodeOf(VobjInsn *insn) override;
    int peepholes(Items &items) override;

    // SP named as a register operand: such an instruction cannot run one call deeper.
    static bool usesStackPointer(uint32_t w);

private:
    HMSP430Linker *m_msp430Linker;
};
