// The state mccomp's MSP430 code generator shares while it turns one function into code:
// operands in the machine's own mode bits, the fields each tree node carries, and the context.
#pragma once

#include "objfile/MSP430InstructionSet.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/TreeResults.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class Compilation;
class Stmt;
class VobjExpr;
class VobjFragment;
class VobjInsn;
class VobjMarker;
class VobjModule;
class VobjScope;
class VobjSection;
class VobjSymbol;
struct CType;
struct ExprTree;
struct SymbolEntry;

// How a value (or, for an address node, the location it designates) is reached. The mode
// holds the addressing bits where an instruction word has them: in source form the register
// in bits 8-11 and As in bits 4-5, in destination form the register in bits 0-3 and Ad in bit 7.
struct Operand {
    int mode = 0;
    VobjExpr *expr = nullptr;       // extension-word value: index, absolute address, immediate
    VobjExpr *fullValue = nullptr;  // immediates: the whole constant the words are taken from
    int offset = 0;                 // immediates: bytes advanced so far
    int form = 0;                   // OperandForm
};

enum OperandForm { FormNone = 0, FormSource = 1, FormDestination = 2 };

// Source-form modes; add msp430SourceFields(0, register) for the register-based ones.
enum SourceMode : int {
    SrcRegister = int(msp430SourceFields(MSP430ModeRegister, 0)),
    SrcIndexed = int(msp430SourceFields(MSP430ModeIndexed, 0)),
    SrcIndirect = int(msp430SourceFields(MSP430ModeIndirect, 0)),
    SrcIncrement = int(msp430SourceFields(MSP430ModeIncrement, 0)),
    SrcImmediate = int(msp430SourceFields(MSP430ModeIncrement, MSP430PC)),
    SrcAbsolute = int(msp430SourceFields(MSP430ModeIndexed, MSP430SR)),
    SrcStack = int(msp430SourceFields(MSP430ModeIndexed, MSP430SP)),
    SrcTopOfStack = int(msp430SourceFields(MSP430ModeIndirect, MSP430SP)),
};
// Destination-form modes; add the register for the register-based ones.
enum DestinationMode : int {
    DstRegister = int(msp430DestinationFields(MSP430ModeRegister, 0)),
    DstIndexed = int(msp430DestinationFields(MSP430ModeIndexed, 0)),
    DstAbsolute = int(msp430DestinationFields(MSP430ModeIndexed, MSP430SR)),
    DstStack = int(msp430DestinationFields(MSP430ModeIndexed, MSP430SP)),
};

inline Operand registerOperand(int reg)
{
    return Operand{int(msp430SourceFields(MSP430ModeRegister, unsigned(reg))), nullptr, nullptr, 0, FormSource};
}
inline Operand registerDestination(int reg) { return Operand{reg, nullptr, nullptr, 0, FormDestination}; }
Operand immediateOperand(std::int64_t value);
Operand immediateOperand(VobjExpr *value);
Operand absoluteDestination(VobjExpr *address);
Operand indexedDestination(int reg, VobjExpr *index);
// Queries on either form.
bool isRegisterOperand(const Operand &op);
int operandRegister(const Operand &op);  // -1 for immediate and absolute
bool isImmediateOperand(const Operand &op);
bool isIndexedOperand(const Operand &op);  // x(Rn), including x(SP) and &x
bool isMemoryOperand(const Operand &op);
// Form changes.
Operand toSourceForm(const Operand &op);
Operand toDestinationForm(const Operand &op);
int singleOperandMode(const Operand &op);  // format II field: register in bits 0-3, As kept

// The back end's fields of a tree node.
struct CodeGenNode {
    int reg;            // first register of the value's group; 0 = not in registers
    int regCount;
    Operand operand;
    ExprTree *savedOwner;  // argument passing: the value that held the argument's registers
    int savedCount;
    // A value moved out of registers into the spill area: 1 + its byte offset there (0 = none),
    // and the statement it was spilled in (the operand is only valid within that statement).
    int spillSlot;
    int spillEpoch;
    int age;  // when the value took its registers (older values are spilled first)
};
CodeGenNode *newCodeGenNode();
// Made on first use; asked for at nearly every node the generator passes, so in line.
inline CodeGenNode &cg(ExprTree *tree)
{
    if (!tree->targetNode)
        tree->targetNode = newCodeGenNode();
    return *static_cast<CodeGenNode *>(tree->targetNode);
}
inline int groupSize(int bytes) { return bytes >= 8 ? 4 : bytes >= 4 ? 2 : 1; }
inline int typeSize(const ExprTree *tree)
{
    return tree && tree->type ? unqualifiedConst(tree->type)->size : 0;
}

// Owners that are not tree nodes.
ExprTree *reservedOwner();
ExprTree *variableOwner();
ExprTree *busyOwner();
bool isFixedOwner(const ExprTree *owner);

struct CodeGenContext {
    // Target settings, filled from the back-end options.
    bool cpux = false;
    bool code20 = false;  // 20-bit code addresses
    // The instructions being emitted reach a volatile object: each stays as the program wrote
    // it, at its width, even where its immediate makes it change nothing.
    bool exactAccess = false;
    int debugLevel = 0;
    int regAllocLevel = 1;

    VobjModule *module = nullptr;
    VobjSection *codeSection = nullptr;  // the function's
    VobjSection *section = nullptr;      // current; data goes here while it is not codeSection
    VobjFragment *fragment = nullptr;    // current code fragment; null in a dry run
    std::vector<VobjFragment *> fragments;
    VobjInsn *lastInsn = nullptr;
    // The status word's restore ending the last product on the hardware multiplier, while it is
    // still the last instruction: a product right after it joins its hold-off.
    VobjInsn *multiplierRelease = nullptr;
    TreeResults<VobjMarker *, int> labels;  // each label's marker, made at its first use

    SymbolEntry *function = nullptr;
    bool interrupt = false;  // the function is an interrupt handler
    Stmt *currentStatement = nullptr, *lastStatement = nullptr;
    int returnLabel = 0;
    int stackDisplacement = 0;  // bytes pushed since entry, negative
    int frameSize = 0, localsSize = 0, argumentBase = 0;
    // The spill area at the top of the locals: values that find no register are stored there.
    // Words in use during the current statement, the most any statement needed, the bytes the
    // frame holds for it and where it starts; the epoch counts statements.
    std::vector<bool> spillWords;
    int spillNeeded = 0, spillReserved = 0, spillBase = 0, spillEpoch = 1;
    // The addresses the calls being generated call through: they stay in their registers.
    std::vector<ExprTree *> callees;
    // The direct calls of the pass being generated, with the stack bytes below the function's
    // return address at each.
    std::vector<std::pair<const SymbolEntry *, int>> callDepths;
    // Values held in registers across the calls being generated, outermost call first: none
    // of them is used before its call returns, so they may go to the spill area.
    std::vector<ExprTree *> waiting;
    std::vector<ExprTree *> spilled;  // in the current statement
    // Set while a call's arguments are put in their registers: those must stay there.
    bool placingArguments = false;
    // The registers the last call's arguments were placed in (bits 12-15), and for each call
    // of the function's code those its callee reads: no other register reaches it.
    unsigned placedArguments = 0;
    std::map<const VobjInsn *, unsigned> callArguments;
    int allocationClock = 0;
    // The allocation clock where the innermost conditional code began (0: none): values that
    // took their registers before it stay in them until it ends, as a spill or a move on one
    // path would leave them somewhere else on the other.
    int conditionalMark = 0;

    ExprTree *owners[16] = {};
    unsigned usedRegisters = 0;    // bit n = Rn
    unsigned pinnedRegisters = 0;
    VobjScope *debugScope = nullptr;
    std::vector<SymbolEntry *> locals;

    // The thunk a function pointer refers to with 20-bit code addresses; null keeps the
    // function's own symbol.
    VobjExpr *(*thunkExpression)(Compilation &comp, SymbolEntry *function) = nullptr;
    // Whether a name was made intrinsic; null: none is.
    bool (*isIntrinsicName)(Compilation &comp, const char *name) = nullptr;
    // Generates a call of an intrinsic (arguments: the ARG chain, last argument outermost);
    // null: intrinsics are called like functions.
    void (*genIntrinsic)(Compilation &comp, ExprTree *call, ExprTree *arguments, bool keepValue) = nullptr;
    // The ARG chain of the CALL being generated (RIGHT(ARG..., CALL) hands it over).
    ExprTree *pendingArguments = nullptr;
    // A run-time routine named by the helper rewriting, on first use.
    std::map<const void *, VobjSymbol *> runtimeSymbols;
    // The argument registers (bits 12-15) each static function of the unit generated so far
    // reads, by its symbol: a call of it leaves the others out of what it reads.
    std::map<const VobjSymbol *, unsigned> argumentRegisters;
    // Those of them whose every return leaves a byte in R15 (its high byte clear).
    std::set<const VobjSymbol *> byteResults;
};

// Per-function reset of labels, registers and emission state (settings and module stay).
void resetFunctionState(Compilation &comp);

// A variable's place: registers (its own, shared) or x(SP) at its current stack offset.
bool inRegisters(const SymbolEntry *symbol);
bool isGlobalSymbol(const SymbolEntry *symbol);  // file scope, static or extern
int currentStackOffset(Compilation &comp, const SymbolEntry *symbol);
