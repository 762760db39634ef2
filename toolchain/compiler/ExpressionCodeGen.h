// Expression trees into MSP430 code: the dispatcher the statement code calls, the operand
// rules, loads and moves, and the generators of stores, arithmetic, comparisons and calls.
#pragma once

class Compilation;

#include "toolchain/compiler/CodeGenContext.h"

#include <initializer_list>

// Generates node; keepValue false releases its registers afterwards. trueLabel/falseLabel
// (0 = none) make a condition jump when it holds / does not hold.
void genExpr(Compilation &comp, ExprTree *node, bool keepValue, int trueLabel, int falseLabel);

Operand &sourceOperand(Compilation &comp, ExprTree *node, bool asSource);
Operand &destOperand(Compilation &comp, ExprTree *node);
Operand &addressOperand(Compilation &comp, ExprTree *address);
void loadToRegister(Compilation &comp, ExprTree *node, bool privateCopy);
inline void loadToScratch(Compilation &comp, ExprTree *node) { loadToRegister(comp, node, true); }
void offsetOperand(Operand &op, int bytes);
void emitMoveBytes(Compilation &comp, Operand src, Operand dst, int size);
void emitRegisterMove(Compilation &comp, int from, int to, int count);
void moveToRegister(Compilation &comp, ExprTree *node, int r, bool claim);
void moveToRegisterGroup(Compilation &comp, ExprTree *node, int r);
void takeResult(Compilation &comp, ExprTree *node, ExprTree *from);
// Values a generator loaded into registers and goes on to use by their register numbers after
// evaluating something else: making room for that may have sent them to the spill area, from
// where they come back into registers of their own. Returns the first register of the first.
int holdInRegisters(Compilation &comp, std::initializer_list<ExprTree *> values);
bool isCallFree(Compilation &comp, const ExprTree *node);
bool isDirectOperand(const ExprTree *node);
bool isCompoundAssignment(ExprTree *asgn, ExprTree *&op);
ExprTree *narrowOperand(Compilation &comp, ExprTree *node);
ExprTree *lookThroughSameSize(ExprTree *node);
// Prints the tree and ends the compilation with a failure status.
[[noreturn]] void internalError(Compilation &comp, ExprTree *tree, const char *what);

// Stores, conversions and sequencing.
void genAssign(Compilation &comp, ExprTree *asgn, bool keepValue);
void genConversion(Compilation &comp, ExprTree *node);
void genSequence(Compilation &comp, ExprTree *node, bool keepValue, int trueLabel, int falseLabel);
void genConditional(Compilation &comp, ExprTree *node, bool keepValue);
void genAndJump(Compilation &comp, ExprTree *node, int trueLabel, int falseLabel);
void genOrJump(Compilation &comp, ExprTree *node, int trueLabel, int falseLabel);
void genBitFieldRead(Compilation &comp, ExprTree *node);
void genBitFieldAssign(Compilation &comp, ExprTree *asgn, bool keepValue);
// A rough count of the registers evaluating tree takes at its peak, counting each value as the
// group its size needs: operands evaluated one after the other share, both sides of an equal
// need add up.
int peakRegisters(ExprTree *tree);
// Checks a generated tree holds no registers any more ("THIS TREE NOT FREED").
void checkTreeFreed(Compilation &comp, ExprTree *tree);

// Arithmetic, bitwise and shift operators.
void genAdd(Compilation &comp, ExprTree *node);
void genSub(Compilation &comp, ExprTree *node);
void genBitwise(Compilation &comp, ExprTree *node);
void genComplement(Compilation &comp, ExprTree *node);
void genNegate(Compilation &comp, ExprTree *node);
void genShiftLeft(Compilation &comp, ExprTree *node, ExprTree *target, bool keepValue);
void genShiftRight(Compilation &comp, ExprTree *node, ExprTree *target, bool keepValue);
// A 64-bit shift by a constant count (0 to 63) done in line: whole words moved, a byte step and
// single places, where that takes at most kInLineShiftWords words. The run-time's routine
// takes about five words at the call (the count pushed, the call, the stack restored) and
// loops over the places, so a dozen words in line are still far faster.
constexpr int kInLineShiftWords = 12;
bool shiftsInLine(const ExprTree *node, bool cpux);
// The n of a signed division or remainder by 2^n that is done in line (a word, a pair or a
// 64-bit group shifted and masked with the sign's correction), else -1.
int signedPowerOfTwoDivisor(const ExprTree *node);
void genDivideByPowerOfTwo(Compilation &comp, ExprTree *node);
// A product the hardware multiplier computes in line, or one by a constant whose other
// operand is a value computed into a register (the others are calls by now).
void genMultiply(Compilation &comp, ExprTree *node);
// A word product by a constant whose other operand is computed, not read from memory, and
// which shifts and additions of that register do in a few cycles.
bool multipliesComputedByShifts(const ExprTree *node);

// Comparisons: relation is a generic operator EQ..NE.
void genCompare(Compilation &comp, ExprTree *node, int relation, int label);

// Calls.
void genCall(Compilation &comp, ExprTree *node, bool keepValue);
bool genArguments(Compilation &comp, ExprTree *structResultArg, ExprTree *argumentChain);
void pushValue(Compilation &comp, ExprTree *node);
void pushOperand(Compilation &comp, Operand op, int bytes);
void callByName(Compilation &comp, const char *name, bool asJump);
// First register of a result of the type: R15 (1-2 bytes), R14 (4), R12 (8).
int returnRegister(const CType *type);
