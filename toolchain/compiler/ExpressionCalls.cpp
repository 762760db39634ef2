// Calls from the caller's side: where each argument goes, keeping live values out of the
// registers a call may change, the call itself with 16- or 20-bit code addresses, and cleanup.
#include "toolchain/compiler/ExpressionCodeGen.h"

#include "objfile/MSP430InstructionSet.h"
#include "objfile/VobjExpr.h"
#include "objfile/VobjMSP430Insn.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/InstructionEmission.h"
#include "toolchain/compiler/RegisterAllocation.h"

#include <algorithm>
#include <vector>

namespace {


bool passedInRegisters(const ExprTree *arg)
{
    if (arg->value.i == 1)  // matches the "..." of a prototype
        return false;
    const CType *t = unqualifiedConst(arg->kids[0]->type);
    return isScalar(t) || isEnum(t);
}

// A && or || evaluated for its effects alone keeps its jumps, and a short circuit first moves
// whatever waits in R12-R15 elsewhere: the arguments placed there before it would stay behind.
bool containsCallOrConditional(Compilation &comp, const ExprTree *t)
{
    if (!t)
        return false;
    const int g = generic(t->op);
    if (g == COND || g == AND || g == OR || !isCallFree(comp, t))
        return true;
    return containsCallOrConditional(comp, t->kids[0]) || containsCallOrConditional(comp, t->kids[1]);
}

// An argument whose evaluation calls nothing and changes nothing (no store, no volatile
// access): like the register arguments free of calls, it may be evaluated after the arguments
// that call. It reads only what is at hand after a call as before it (constants, globals,
// locals in the frame, register variables), so that no value has to wait through the call
// for it: a parameter still in its argument register or a value computed earlier would.
bool pushableAfterCalls(Compilation &comp, const ExprTree *t, int depth = 0)
{
    if (!t)
        return true;
    if (depth > 100)
        return false;
    if (t->targetNode) {
        const CodeGenNode &n = cg(const_cast<ExprTree *>(t));
        if (n.reg || n.operand.form)
            return false;
    }
    const int g = generic(t->op);
    if (g == CALL || g == ARG || g == ASGN || g == COND || g == AND || g == OR || t->hasCall ||
        isVolatileAccess(t))
        return false;
    if (g == ADDRF)
        return t->symbol && t->symbol->reg != 0;
    return pushableAfterCalls(comp, t->kids[0], depth + 1) && pushableAfterCalls(comp, t->kids[1], depth + 1);
}

const ExprTree *calleeAddress(const ExprTree *callee)
{
    while (callee && generic(callee->op) == RIGHT)
        callee = callee->kids[1] ? callee->kids[1] : callee->kids[0];
    return callee;
}

} // namespace

int returnRegister(const CType *type)
{
    const int size = type ? unqualifiedConst(type)->size : 0;
    return size >= 8 ? 12 : size >= 4 ? 14 : 15;
}

void pushOperand(Compilation &comp, Operand op, int bytes)
{
    op = toSourceForm(op);
    if (op.mode == SrcTopOfStack)
        op = Operand{SrcStack, newConstExpr(0), nullptr, 0, FormSource};
    const int words = bytes / 2;
    if (op.mode == SrcStack) {
        // SP moves with every push, so the same index reaches the next lower word each time.
        VobjExpr *index = addExpr(op.expr, bytes - 2 + 2);
        for (int i = 0; i < words; ++i) {
            emitInsnWithOperand(comp, Msp::PUSH | msp430SingleFields(MSP430ModeIndexed, MSP430SP), index);
            comp.codeGen.stackDisplacement -= 2;
        }
        return;
    }
    offsetOperand(op, bytes - 2);
    for (int i = 0; i < words; ++i) {
        if (i)
            offsetOperand(op, -2);
        emitSingleOperand(comp, Msp::PUSH, op);
        comp.codeGen.stackDisplacement -= 2;
    }
}

void pushValue(Compilation &comp, ExprTree *node)
{
    const int size = typeSize(node);
    if (generic(node->op) == ADDRG && !(node->targetNode && cg(node).reg)) {
        pushOperand(comp, immediateOperand(constantOperand(comp, node)), 2);
        return;
    }
    if (size == 1 && generic(node->op) != CNST)
        loadToRegister(comp, node, false);
    const Operand op = sourceOperand(comp, node, false);
    pushOperand(comp, op, size < 2 ? 2 : (size + 1) & ~1);
    releaseRegisters(comp, node);
}

void callByName(Compilation &comp, const char *name, bool asJump)
{
    VobjExpr *target = new VobjSymbolExpr(runtimeSymbol(comp, name));
    if (asJump) {
        emitInsnWithOperand(comp, Msp::JMP, target);
        return;
    }
    if (comp.codeGen.code20)
        emitInsnWithOperand(comp, Msp::CALLA, target, FlagCallWithStackArgs);
    else
        emitInsnWithOperand(comp, Msp::CALL | msp430SingleFields(MSP430ModeIncrement, MSP430PC), target, FlagCallWithStackArgs);
}

bool genArguments(Compilation &comp, ExprTree *structResultArg, ExprTree *argumentChain)
{
    std::vector<ExprTree *> args;
    for (ExprTree *a = argumentChain; a; a = a->kids[1])
        args.insert(args.begin(), a);
    if (structResultArg)
        args.insert(args.begin(), structResultArg);
    std::vector<int> first(args.size(), 0);
    int limit = 16;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!passedInRegisters(args[i]))
            continue;
        const int k = groupSize(typeSize(args[i]->kids[0]));
        if (limit - k > 11) {
            first[i] = limit - k;
            limit -= k;
        }
    }
    // Values still in argument registers (none after the evacuation before a call) move away.
    for (size_t i = 0; i < args.size(); ++i) {
        if (!first[i])
            continue;
        const int count = groupSize(typeSize(args[i]->kids[0]));
        for (int r = first[i]; r < first[i] + count; ++r) {
            ExprTree *owner = comp.codeGen.owners[r];
            if (owner && !isFixedOwner(owner)) {
                evacuateRegisters(comp, first[i], count, true);
                break;
            }
        }
    }
    // The register arguments with calls or conditionals, and whether any of them calls.
    std::vector<size_t> complex;
    bool registerArgumentCalls = false;
    for (size_t i = 0; i < args.size(); ++i)
        if (first[i] && containsCallOrConditional(comp, args[i]->kids[0])) {
            complex.push_back(i);
            registerArgumentCalls = registerArgumentCalls || !isCallFree(comp, args[i]->kids[0]);
        }
    // The stack arguments go in last to first. When register arguments call, the first stack
    // arguments (from the lowest address up) that call nothing and change nothing go in after
    // those calls have returned, so the calls run on a shallower stack. Each is evaluated then
    // beside what the register arguments hold: one that would not find the registers it needs
    // free would send a value to the spill area, which deepens the whole frame instead.
    size_t pushedLater = 0;
    if (registerArgumentCalls) {
        const CodeGenContext &c = comp.codeGen;
        // Free registers the function changes already, so that none has to be saved for it.
        int room = 0;
        for (int r = 4; r < 16; ++r)
            if (!c.owners[r] && (r >= 12 || ((c.usedRegisters >> r) & 1)))
                ++room;
        for (size_t j : complex)
            room -= groupSize(typeSize(args[j]->kids[0]));
        for (size_t i = 0; i < args.size(); ++i) {
            if (first[i])
                continue;
            ExprTree *e = args[i]->kids[0];
            const int need = typeSize(e) >= 2 && isDirectOperand(e) ? 0 : peakRegisters(e);
            if (!pushableAfterCalls(comp, e) || need > room)
                break;
            pushedLater = i + 1;
        }
    }
    bool pushed = false;
    for (size_t i = args.size(); i-- > pushedLater;) {
        if (first[i])
            continue;
        pushValue(comp, args[i]->kids[0]);
        pushed = true;
    }
    // Arguments with calls or conditionals first, last to first, parked below R12.
    for (size_t j = complex.size(); j-- > 0;) {
        ExprTree *e = args[complex[j]]->kids[0];
        genExpr(comp, e, true, 0, 0);
        if (j == 0) {
            moveToRegisterGroup(comp, e, first[complex[j]]);
            assignRegisters(comp, e, first[complex[j]], groupSize(typeSize(e)), true);
        } else {
            if (const int reg = freeGroupBelow(comp, groupSize(typeSize(e)), 12)) {
                moveToRegister(comp, e, reg, true);
            } else {
                // No register is left to park it in: it waits in the spill area.
                loadToRegister(comp, e, false);
                spillToFrame(comp, e);
            }
        }
    }
    // The later stack arguments go in now, beside what the register arguments computed. Where
    // registers run short all the same, the first of those may go to the spill area for them:
    // it comes back into its registers afterwards.
    for (size_t i = pushedLater; i-- > 0;) {
        if (first[i])
            continue;
        pushValue(comp, args[i]->kids[0]);
        pushed = true;
    }
    if (pushedLater && !complex.empty()) {
        ExprTree *e = args[complex[0]]->kids[0];
        const int r = first[complex[0]];
        if (cg(e).reg != r) {
            moveToRegisterGroup(comp, e, r);
            assignRegisters(comp, e, r, groupSize(typeSize(e)), true);
        }
    }
    const bool outerPlacing = comp.codeGen.placingArguments;
    comp.codeGen.placingArguments = true;
    for (size_t j = 1; j < complex.size(); ++j) {
        ExprTree *e = args[complex[j]]->kids[0];
        moveToRegister(comp, e, first[complex[j]], true);
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if (!first[i] || containsCallOrConditional(comp, args[i]->kids[0]))
            continue;
        ExprTree *e = args[i]->kids[0];
        moveToRegisterGroup(comp, e, first[i]);
        assignRegisters(comp, e, first[i], groupSize(typeSize(e)), true);
    }
    comp.codeGen.placingArguments = outerPlacing;
    comp.codeGen.placedArguments = 0;
    for (size_t i = 0; i < args.size(); ++i)
        if (first[i])
            for (int r = first[i]; r < first[i] + groupSize(typeSize(args[i]->kids[0])); ++r)
                comp.codeGen.placedArguments |= 1u << r;
    return pushed;
}

void restoreArgumentRegisters(Compilation &comp, ExprTree *list)
{
    for (ExprTree *a = list; a && generic(a->op) == ARG; a = a->kids[1])
        releaseRegisters(comp, a->kids[0]);
    for (ExprTree *a = list; a && generic(a->op) == ARG; a = a->kids[1]) {
        ExprTree *e = a->kids[0];
        if (!e->targetNode)
            continue;
        CodeGenNode &n = cg(e);
        if (!n.savedOwner || !n.reg)
            continue;
        evacuateRegisters(comp, n.reg, n.savedCount, false);
        for (int r = n.reg + n.savedCount - 1; r >= n.reg; --r) {
            comp.codeGen.owners[r] = nullptr;
            emitInsn(comp, MSP430Ret | std::uint32_t(r));
        }
        assignRegisters(comp, n.savedOwner, n.reg, n.savedCount, false);
        n.savedOwner = nullptr;
    }
}

void genCall(Compilation &comp, ExprTree *node, bool keepValue)
{
    CodeGenContext &c = comp.codeGen;
    ExprTree *arguments = c.pendingArguments;
    c.pendingArguments = nullptr;
    ExprTree *callee = node->kids[0];
    const ExprTree *target = calleeAddress(callee);
    if (target && generic(target->op) == ADDRG && target->symbol && c.isIntrinsicName &&
        c.genIntrinsic && c.isIntrinsicName(comp, target->symbol->name->text)) {
        c.genIntrinsic(comp, node, arguments, keepValue);
        return;
    }
    const int noted = c.stackDisplacement;
    ExprTree *hidden = nullptr;
    if (opSuffix(node->op) == SuffixB && node->kids[1]) {
        hidden = newTree(int(ARG) + int(SuffixP), node->kids[1]->type, node->kids[1], nullptr);
    }
    const bool direct = target && generic(target->op) == ADDRG && target == callee;
    auto buildCallee = [&]() {
        if (direct)
            sourceOperand(comp, callee, false);
        else
            loadToScratch(comp, callee);  // a register survives the argument pushes unchanged
    };
    c.callees.push_back(callee);
    if (arguments || hidden) {
        buildCallee();
        evacuateRegisters(comp, 12, 4, true);
    } else {
        evacuateRegisters(comp, 12, 4, true);
        buildCallee();
    }
    // What is still in registers now waits for this call (all but the callee's address).
    const size_t waitingMark = c.waiting.size();
    for (int r = 4; r < 16; ++r) {
        ExprTree *owner = c.owners[r];
        if (owner && !isFixedOwner(owner) && owner != callee &&
            std::find(c.waiting.begin(), c.waiting.end(), owner) == c.waiting.end())
            c.waiting.push_back(owner);
    }
    const bool pushed = genArguments(comp, hidden, arguments);
    const int flags = pushed ? FlagCallWithStackArgs : FlagCallNoStackArgs;
    if (direct && target->symbol)
        c.callDepths.push_back({target->symbol->alias ? target->symbol->alias : target->symbol, -c.stackDisplacement});
    if (c.code20) {
        if (direct && !(cg(callee).reg)) {
            const SymbolEntry *s = target->symbol->alias ? target->symbol->alias : target->symbol;
            VobjExpr *own = s->backEndExpression ? static_cast<VobjExpr *>(s->backEndExpression)
                                                 : constantOperand(comp, callee);
            emitInsnWithOperand(comp, Msp::CALLA, own, flags);
        } else {
            // A function pointer holds the address of the function's thunk, which branches
            // on to the function wherever it lies.
            const int reg = operandRegister(cg(callee).operand);
            emitInsn(comp, msp430CallaOpcode(MSP430ModeRegister, unsigned(reg), false), flags);
        }
    } else {
        emitSingleOperand(comp, Msp::CALL, cg(callee).operand, flags);
    }
    if (c.fragment && c.lastInsn)
        c.callArguments[c.lastInsn] = c.placedArguments;
    c.waiting.resize(waitingMark);
    c.callees.pop_back();
    releaseRegisters(comp, callee);
    restoreArgumentRegisters(comp, arguments);
    if (hidden)
        releaseRegisters(comp, hidden->kids[0]);
    adjustStack(comp, noted - c.stackDisplacement, true);
    refreshSpilledOperands(comp);
    if (opSuffix(node->op) == SuffixB)
        return;
    const int size = typeSize(node);
    if (size == 0)
        return;
    assignRegisters(comp, node, returnRegister(node->type), groupSize(size), true);
    if (!keepValue)
        releaseRegisters(comp, node);
}
