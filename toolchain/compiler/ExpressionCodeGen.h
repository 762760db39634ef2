// Expression trees into MSP430 code: the dispatcher the statement code calls, the operand
// rules, loads and moves, and the generators of stores, arithmetic, comparisons and calls.
#pragma once

#include "toolchain/compiler/CodeGenContext.h"

#include <initializer_list>

// Generates node; keepValue false releases its registers afterwards. trueLabel/falseLabel
// (0 = none) make a condition jump when it holds / does not hold.
void genExpr(ExprTree *node, bool keepValue, int trueLabel, int falseLabel);

Operand &sourceOperand(ExprTree *node, bool asSource);
Operand &destOperand(ExprTree *node);
Operand &addressOperand(ExprTree *address);
void loadToRegister(ExprTree *node, bool privateCopy);
inline void loadToScratch(ExprTree *node) { loadToRegister(node, true); }
void offsetOperand(Operand &op, int bytes);
void emitMoveBytes(Operand src, Operand dst, int size);
void emitRegisterMove(int from, int to, int count);
void moveToRegister(ExprTree *node, int r, bool claim);
void moveToRegisterGroup(ExprTree *node, int r);
void takeResult(ExprTree *node, ExprTree *from);
// Values a generator loaded into registers and goes on to use by their register numbers after
// evaluating something else: making room for that may have sent them to the spill area, from
// where they come back into registers of their own. Returns the first register of the first.
int holdInRegisters(std::initializer_list<ExprTree *> values);
bool isCallFree(const ExprTree *node);
bool isDirectOperand(const ExprTree *node);
bool isCompoundAssignment(ExprTree *asgn, ExprTree *&op);
ExprTree *narrowOperand(ExprTree *node);
ExprTree *lookThroughSameSize(ExprTree *node);
// Prints the tree and ends the compilation with a failure status.
[[noreturn]] void internalError(ExprTree *tree, const char *what);

// Stores, conversions and sequencing.
void genAssign(ExprTree *asgn, bool keepValue);
void genConversion(ExprTree *node);
void genSequence(ExprTree *node, bool keepValue, int trueLabel, int falseLabel);
void genConditional(ExprTree *node, bool keepValue);
void genAndJump(ExprTree *node, int trueLabel, int falseLabel);
void genOrJump(ExprTree *node, int trueLabel, int falseLabel);
void genBitFieldRead(ExprTree *node);
void genBitFieldAssign(ExprTree *asgn, bool keepValue);
// Checks a generated tree holds no registers any more ("THIS TREE NOT FREED").
void checkTreeFreed(ExprTree *tree);

// Arithmetic, bitwise and shift operators.
void genAdd(ExprTree *node);
void genSub(ExprTree *node);
void genBitwise(ExprTree *node);
void genComplement(ExprTree *node);
void genNegate(ExprTree *node);
void genShiftLeft(ExprTree *node, ExprTree *target, bool keepValue);
void genShiftRight(ExprTree *node, ExprTree *target, bool keepValue);

// Comparisons: relation is a generic operator EQ..NE.
void genCompare(ExprTree *node, int relation, int label);

// Calls.
void genCall(ExprTree *node, bool keepValue);
bool genArguments(ExprTree *structResultArg, ExprTree *argumentChain);
void pushValue(ExprTree *node);
void pushOperand(Operand op, int bytes);
void callByName(const char *name, bool asJump);
// First register of a result of the type: R15 (1-2 bytes), R14 (4), R12 (8).
int returnRegister(const CType *type);
