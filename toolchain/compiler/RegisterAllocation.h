// Register groups for expression values: the allocation order from R15 down, eviction of
// R12-R15 before calls, and the pushes and pops of register sets for prologues and epilogues.
#pragma once

class Compilation;

#include "toolchain/compiler/CodeGenContext.h"

// Gives node a free group below limit (16 = up to R15, 12 = below R12); on exhaustion reports
// 8009 and throws "compilation aborted".
void allocateRegisters(Compilation &comp, ExprTree *node, int limit, bool setOperand);
void assignRegisters(Compilation &comp, ExprTree *node, int first, int count, bool setOperand);
void releaseRegisters(Compilation &comp, ExprTree *node);
void evacuateRegisters(Compilation &comp, int first, int count, bool belowOnly);
void pushRegisterSet(Compilation &comp, unsigned mask, bool wide);
void popRegisterSet(Compilation &comp, unsigned mask, bool wide);
void pushRegisterRun(Compilation &comp, int first, int count, bool wide);
void popRegisterRun(Compilation &comp, int first, int count, bool wide);
// Empties the owner table (R0-R3 reserved), the used and the pinned sets.
void resetRegisterTables(Compilation &comp);
// Marks registers first..first+count-1 as holding variables (pinned, used, variable owner).
void pinRegisters(Compilation &comp, int first, int count);
bool registerFree(Compilation &comp, int reg);

// The spill area: values with no register left are stored in the frame and used from there.
// Every statement starts with an empty area; a spilled value's operand is rebuilt for the
// current stack displacement whenever it is asked for.
void beginSpillStatement(Compilation &comp);
// The first register of a free group of count registers below limit (highest first); 0: none.
int freeGroupBelow(Compilation &comp, int count, int limit);
void spillToFrame(Compilation &comp, ExprTree *node);
void refreshSpilledOperand(Compilation &comp, ExprTree *node, bool destination);
// Rebuilds the operands of every value spilled in this statement after the stack moved back
// (a call returned): whoever holds one uses it as it stands.
void refreshSpilledOperands(Compilation &comp);

// Brackets code that runs on some paths only (a conditional's condition and arms). Values held
// when it begins go to the spill area, the oldest first, until at least freeWanted registers
// are free; the rest stay in their registers until it ends. Returns what endConditionalCode
// restores. At least freeBelowScratch of the free registers are below R12: what the code
// holds that may not be spilled goes there when code within it moves R12-R15 down, and a group
// of groupBelowScratch of them in a row for a value worked out while R12-R15 are taken.
int beginConditionalCode(Compilation &comp, int freeWanted, int freeBelowScratch = 0, int groupBelowScratch = 0);
void endConditionalCode(Compilation &comp, int previousMark);
