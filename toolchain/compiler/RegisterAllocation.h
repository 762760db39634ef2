// Register groups for expression values: the allocation order from R15 down, eviction of
// R12-R15 before calls, and the pushes and pops of register sets for prologues and epilogues.
#pragma once

#include "toolchain/compiler/CodeGenContext.h"

// Gives node a free group below limit (16 = up to R15, 12 = below R12); on exhaustion reports
// 8009 and throws "compilation aborted".
void allocateRegisters(ExprTree *node, int limit, bool setOperand);
void assignRegisters(ExprTree *node, int first, int count, bool setOperand);
void releaseRegisters(ExprTree *node);
void evacuateRegisters(int first, int count, bool belowOnly);
void pushRegisterSet(unsigned mask, bool wide);
void popRegisterSet(unsigned mask, bool wide);
void pushRegisterRun(int first, int count, bool wide);
void popRegisterRun(int first, int count, bool wide);
// Empties the owner table (R0-R3 reserved), the used and the pinned sets.
void resetRegisterTables();
// Marks registers first..first+count-1 as holding variables (pinned, used, variable owner).
void pinRegisters(int first, int count);
bool registerFree(int reg);

// The spill area: values with no register left are stored in the frame and used from there.
// Every statement starts with an empty area; a spilled value's operand is rebuilt for the
// current stack displacement whenever it is asked for.
void beginSpillStatement();
// The first register of a free group of count registers below limit (highest first); 0: none.
int freeGroupBelow(int count, int limit);
void spillToFrame(ExprTree *node);
void refreshSpilledOperand(ExprTree *node, bool destination);
// Rebuilds the operands of every value spilled in this statement after the stack moved back
// (a call returned): whoever holds one uses it as it stands.
void refreshSpilledOperands();

// Brackets code that runs on some paths only (a conditional's condition and arms). Values held
// when it begins go to the spill area, the oldest first, until at least freeWanted registers
// are free; the rest stay in their registers until it ends. Returns what endConditionalCode
// restores.
int beginConditionalCode(int freeWanted);
void endConditionalCode(int previousMark);
