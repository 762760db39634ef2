// The narrow layer through which mccomp's code generator makes and appends MSP430
// instructions: dry runs, labels and jumps, data, immediate peepholes, multi-word operations.
#pragma once

class Compilation;

#include "toolchain/compiler/CodeGenContext.h"

#include <cstdint>

// Opcode words of the instructions the generator emits, read from the instruction-set table.
namespace Msp {
extern const std::uint32_t MOV, ADD, ADDC, SUB, SUBC, CMP, DADD, BIT, BIC, BIS, XOR, AND;
extern const std::uint32_t RRC, SWPB, RRA, SXT, PUSH, CALL, RETI;
extern const std::uint32_t JNE, JEQ, JNC, JC, JN, JGE, JL, JMP;
extern const std::uint32_t CALLA, CALLA_REG, PUSHM_A, PUSHM_W, POPM_A, POPM_W, RLAM, RRAM, RRUM;
}

// Instruction flags.
enum InsnFlags { FlagCallWithStackArgs = 2, FlagCallNoStackArgs = 3, FlagDelaySequence = 4 };

// Appends an item to the current code fragment (dropped in a dry run), or to the current
// section's fragment when the front end switched away from the code section.
void appendInsn(Compilation &comp, VobjInsn *insn, int flags = 0);
void emitInsn(Compilation &comp, std::uint32_t word, int flags = 0);
void emitInsnWithOperand(Compilation &comp, std::uint32_t word, VobjExpr *expr, int flags = 0);
void emitTwoOperand(Compilation &comp, std::uint32_t word, VobjExpr *srcExpr, VobjExpr *dstExpr);
void emitTwoOperandFromRecords(Compilation &comp, std::uint32_t word, const Operand &src, const Operand &dst);
// One-operand instruction (format II) on an operand of either form.
void emitSingleOperand(Compilation &comp, std::uint32_t word, const Operand &op, int flags = 0);
VobjMarker *labelMarker(Compilation &comp, int n);
void emitLabel(Compilation &comp, int n, int flags = 0);
void emitJump(Compilation &comp, std::uint32_t word, int n, int flags = 0);
void emitData(Compilation &comp, int size, VobjExpr *expr);
// Starts a new code fragment of the function and makes it current.
VobjFragment *newCodeFragment(Compilation &comp);
void adjustStack(Compilation &comp, int n, bool track);
void restoreArgumentRegisters(Compilation &comp, ExprTree *list);
VobjExpr *constantOperand(Compilation &comp, ExprTree *tree);
bool fitsWord(const ExprTree *tree);
// The module's symbol of a run-time routine (imported), made on first use.
VobjSymbol *runtimeSymbol(Compilation &comp, const char *name);
VobjExpr *addExpr(VobjExpr *expr, std::int64_t n);
// The value of a pure constant expression (no symbol part).
bool pureConstant(VobjExpr *expr, std::int64_t *value);

// op is a generic tree operator: ADD, SUB, BAND, BCOM (as BIC), BOR or BXOR.
void emitBinaryOp(Compilation &comp, ExprTree *tree, int op, Operand src, Operand dst);
void emitBinaryOpSized(Compilation &comp, int size, int op, Operand src, Operand dst);
void shiftLeft(Compilation &comp, int n, int reg, int width);
void shiftRightArithmetic(Compilation &comp, int n, int reg, int width);
void shiftRightLogical(Compilation &comp, int n, int reg);
void emitBlockCopy(Compilation &comp, ExprTree *dst, ExprTree *src, int size, int alignment);
