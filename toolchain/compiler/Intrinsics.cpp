// Calls of names made intrinsic by the pragma become inline MSP430 code: status-register and
// register access, stack control, exact delays, byte, word and bit moves, and BCD arithmetic.
#include "core/ToolDiagnostics.h"
#include "objfile/VobjMSP430Insn.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/ExpressionCodeGen.h"
#include "toolchain/compiler/FunctionCodeGen.h"
#include "toolchain/compiler/InstructionEmission.h"
#include "toolchain/compiler/RegisterAllocation.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

void genIntrinsic(Compilation &comp, ExprTree *call, ExprTree *arguments, bool keepValue);

namespace {


bool isIntegerConstant(const ExprTree *t)
{
    return t && generic(t->op) == CNST && (opSuffix(t->op) == SuffixI || opSuffix(t->op) == SuffixU);
}

std::uint64_t maskFor(int size)
{
    return size >= 8 ? ~0ULL : (1ULL << (8 * size)) - 1;
}

// A register group of the given size that no tree holds: for counters and scratch values.
ExprTree *scratchGroup(Compilation &comp, int size)
{
    const CTypeHandles &h = comp.types;
    CType *type = size >= 8 ? h.unsignedLongLongType : size >= 4 ? h.unsignedLongType : h.unsignedType;
    ExprTree *t = newTree(int(CNST) + int(SuffixU), type, nullptr, nullptr);
    allocateRegisters(comp, t, 16, true);
    return t;
}

void mov(Compilation &comp, int from, int to)
{
    emitTwoOperandFromRecords(comp, Msp::MOV, registerOperand(from), registerDestination(to));
}

void movImmediate(Compilation &comp, std::int64_t value, int to, int flags = 0)
{
    if (flags) {
        // Delay sequences carry their attribute on every instruction.
        emitTwoOperandFromRecords(comp, Msp::MOV, immediateOperand(value), registerDestination(to));
        if (comp.codeGen.lastInsn && comp.codeGen.fragment)
            comp.codeGen.lastInsn->extraWord = flags;
        return;
    }
    emitTwoOperandFromRecords(comp, Msp::MOV, immediateOperand(value), registerDestination(to));
}

void immediateTo(Compilation &comp, std::uint32_t word, std::int64_t value, int reg, int flags = 0)
{
    emitTwoOperandFromRecords(comp, word, immediateOperand(value), registerDestination(reg));
    if (flags && comp.codeGen.lastInsn && comp.codeGen.fragment)
        comp.codeGen.lastInsn->extraWord = flags;
}

void flagLast(Compilation &comp, int flags)
{
    if (comp.codeGen.lastInsn && comp.codeGen.fragment)
        comp.codeGen.lastInsn->extraWord = flags;
}

// The call's value is a constant: an immediate operand, no instruction.
void foldedResult(ExprTree *call, std::uint64_t value, bool keepValue)
{
    if (!keepValue)
        return;
    cg(call).operand = immediateOperand(std::int64_t(value & maskFor(typeSize(call))));
}

void keepResult(Compilation &comp, ExprTree *call, ExprTree *from, bool keepValue)
{
    if (keepValue)
        takeResult(comp, call, from);
    else
        releaseRegisters(comp, from);
}

int wordsOf(int size)
{
    return std::max(size / 2, 1);
}

void delayCycles(Compilation &comp, std::int64_t n)
{
    const int flags = FlagDelaySequence;
    while (n > 7) {
        if (n / 3 > 65536) {
            n -= 4;
            ExprTree *pair = scratchGroup(comp, 4);
            const int r = cg(pair).reg;
            std::int64_t lowCount = (n % 196611) / 3;
            std::int64_t highCount = n / 196611 + 1;
            if (lowCount == 0)
                highCount += 1;
            movImmediate(comp, lowCount, r, flags);
            movImmediate(comp, highCount, r + 1, flags);
            const int loop = newLabel(comp, 1);
            emitLabel(comp, loop);
            immediateTo(comp, Msp::SUB, 1, r, flags);
            emitJump(comp, Msp::JNE, loop, flags);
            immediateTo(comp, Msp::SUB, 1, r + 1, flags);
            emitJump(comp, Msp::JNE, loop, flags);
            releaseRegisters(comp, pair);
            n %= 3;
        } else {
            ExprTree *counter = scratchGroup(comp, 2);
            const int r = cg(counter).reg;
            const std::int64_t c = (n - 2) / 3;
            movImmediate(comp, c, r, flags);
            const int loop = newLabel(comp, 1);
            emitLabel(comp, loop);
            immediateTo(comp, Msp::SUB, 1, r, flags);
            emitJump(comp, Msp::JNE, loop, flags);
            releaseRegisters(comp, counter);
            n = (c == 2 || c == 4 || c == 8) ? n - 1 - 3 * c : n - 2 - 3 * c;
        }
    }
    for (std::int64_t i = 0; i < n / 2; ++i) {
        const int next = newLabel(comp, 1);
        emitJump(comp, Msp::JMP, next, flags);
        emitLabel(comp, next);
    }
    if (n % 2) {
        emitTwoOperandFromRecords(comp, Msp::MOV, immediateOperand(std::int64_t(0)), registerDestination(3));
        flagLast(comp, flags);
    }
}

void reportIllegal(Compilation &comp, int number, const std::string &name)
{
    reportError(comp, number, {name.c_str()});
}

} // namespace

void genIntrinsic(Compilation &comp, ExprTree *call, ExprTree *argumentChain, bool keepValue)
{
    CodeGenContext &c = comp.codeGen;
    const std::string name = [&] {
        ExprTree *f = call->kids[0];
        while (f && generic(f->op) == RIGHT && f->kids[1])
            f = f->kids[1];
        return f && f->symbol && f->symbol->name ? std::string(f->symbol->name->text, size_t(f->symbol->name->length))
                                                 : std::string();
    }();
    std::vector<ExprTree *> args;
    for (ExprTree *a = argumentChain; a; a = a->kids[1])
        args.insert(args.begin(), a->kids[0]);
    auto arg = [&](size_t i) -> ExprTree * { return i < args.size() ? args[i] : nullptr; };
    ExprTree *a = arg(0);
    const int resultSize = typeSize(call);
    const int argSize = a ? typeSize(a) : 0;
    auto needConstant = [&](ExprTree *t) {
        if (isIntegerConstant(t))
            return true;
        reportIllegal(comp, 8006, name);
        return false;
    };

    if (name == "__va_base") {
        std::int64_t n = needConstant(a) ? a->value.i : 0;
        if (keepValue) {
            allocateRegisters(comp, call, 16, true);
            const int r = cg(call).reg;
            mov(comp, 1, r);
            // The variable arguments of a variadic function follow the named ones that came
            // on the stack, whichever named one is last: a 64-bit one that found no registers
            // may come before a last one that did.
            const bool variadic = c.function && isVariadic(comp, unqualified(c.function->type));
            const std::int64_t k = c.argumentBase - c.frameSize - c.stackDisplacement + n +
                                   (variadic ? comp.function.namedStackBytes : 0);
            immediateTo(comp, Msp::ADD, k, r);
        }
        return;
    }
    if (name == "__delay_cycles") {
        if (needConstant(a))
            delayCycles(comp, a->value.i);
        return;
    }
    if (name == "__push_short" || name == "__push_long") {
        if (a)
            pushValue(comp, a);
        c.stackDisplacement += name == "__push_short" ? 2 : 4;
        return;
    }
    if (name == "__get_register" || name == "__set_register") {
        bool valid = isIntegerConstant(a);
        if (!valid)
            reportIllegal(comp, 8006, name);
        else if (a->value.u > 15 || a->value.u == 3) {
            reportIllegal(comp, 8010, name);
            valid = false;
        }
        const int s = valid ? int(a->value.u) : 0;
        if (name == "__get_register") {
            if (!valid) {
                if (a) {
                    loadToScratch(comp, a);
                    keepResult(comp, call, a, keepValue);
                }
                return;
            }
            if (keepValue) {
                allocateRegisters(comp, call, 16, true);
                mov(comp, s, cg(call).reg);
            }
            return;
        }
        ExprTree *v = arg(1);
        if (!valid || !v)
            return;
        loadToScratch(comp, v);
        mov(comp, cg(v).reg, s);
        keepResult(comp, call, v, keepValue);
        return;
    }
    if (name == "__insert_opcode") {
        needConstant(a);
        emitData(comp, 2, newConstExpr(isIntegerConstant(a) ? a->value.i & 0xFFFF : 0));
        return;
    }
    if (name == "__adjust_stack") {
        if (needConstant(a))
            adjustStack(comp, int(a->value.i), true);
        return;
    }
    if (name == "__bis_SR_register" || name == "__bic_SR_register" || name == "__bis_SR_register_on_exit" ||
        name == "__bic_SR_register_on_exit") {
        const bool onExit = name.ends_with("_on_exit");
        const bool set = name.starts_with("__bis");
        if (onExit && !c.interrupt)
            reportIllegal(comp, 8007, name);
        const int k = -c.stackDisplacement;
        const Operand where = onExit ? Operand{DstStack, newConstExpr(k), nullptr, 0, FormDestination}
                                     : registerDestination(2);
        if (keepValue) {
            allocateRegisters(comp, call, 16, true);
            emitMoveBytes(comp, toSourceForm(where), registerDestination(cg(call).reg), 2);
        }
        if (a) {
            const Operand &mask = sourceOperand(comp, a, true);
            emitTwoOperandFromRecords(comp, set ? Msp::BIS : Msp::BIC, mask, where);
            releaseRegisters(comp, a);
        }
        return;
    }
    // A name without inline code is reported; a result register keeps the code generator going.
    auto noCode = [&] {
        comp.diagnostics.error() << "intrinsic function '" << name << "' has no inline code" << '\n';
        for (ExprTree *argument : args)
            genExpr(comp, argument, false, 0, 0);
        if (keepValue && resultSize > 0)
            allocateRegisters(comp, call, 16, true);
    };
    if (!a) {
        noCode();
        return;
    }
    if (name == "__swap_bytes" || name == "__swap_nibbles" || name == "__swap_words" ||
        name == "__swap_long_bytes") {
        if (isIntegerConstant(a)) {
            const std::uint64_t v = a->value.u;
            std::uint64_t r = 0;
            if (name == "__swap_bytes")
                r = ((v & 0xFF) << 8) | ((v >> 8) & 0xFF);
            else if (name == "__swap_nibbles")
                r = ((v << 4) & 0xFF) | ((v >> 4) & 0xF);
            else if (name == "__swap_words")
                r = ((v & 0xFFFF) << 16) | ((v >> 16) & 0xFFFF);
            else
                r = ((v & 0xFF) << 24) | ((v & 0xFF00) << 8) | ((v >> 8) & 0xFF00) | ((v >> 24) & 0xFF);
            foldedResult(call, r, keepValue);
            return;
        }
        if (name == "__swap_bytes" || name == "__swap_nibbles") {
            loadToScratch(comp, a);
            const int r = cg(a).reg;
            if (name == "__swap_bytes") {
                emitSingleOperand(comp, Msp::SWPB, registerOperand(r));
            } else {
                for (int i = 0; i < 4; ++i)
                    emitTwoOperandFromRecords(comp, Msp::ADD | MSP430ByteBit, registerOperand(r), registerDestination(r));
                immediateTo(comp, Msp::ADDC | MSP430ByteBit, 0, r);
            }
            keepResult(comp, call, a, keepValue);
            return;
        }
        Operand src = sourceOperand(comp, a, false);
        allocateRegisters(comp, call, 16, true);
        const int r = cg(call).reg;
        Operand low = src;
        emitMoveBytes(comp, low, registerDestination(r + 1), 2);
        Operand high = src;
        offsetOperand(high, 2);
        emitMoveBytes(comp, high, registerDestination(r), 2);
        releaseRegisters(comp, a);
        if (name == "__swap_long_bytes") {
            emitSingleOperand(comp, Msp::SWPB, registerOperand(r + 1));
            emitSingleOperand(comp, Msp::SWPB, registerOperand(r));
        }
        if (!keepValue)
            releaseRegisters(comp, call);
        return;
    }
    if (name == "_H32" || name == "_L32" || name == "_H16" || name == "_HH16" || name == "_L16" || name == "_LL16") {
        const int firstWord = name == "_H32" ? 2 : name == "_H16" ? 1 : name == "_HH16" ? 3 : 0;
        if (isIntegerConstant(a)) {
            foldedResult(call, a->value.u >> (16 * firstWord), keepValue);
            return;
        }
        Operand src = sourceOperand(comp, a, false);
        allocateRegisters(comp, call, 16, true);
        const int r = cg(call).reg;
        for (int w = 0; w < wordsOf(resultSize); ++w) {
            Operand part = src;
            offsetOperand(part, 2 * (firstWord + w));
            emitMoveBytes(comp, part, registerDestination(r + w), 2);
        }
        releaseRegisters(comp, a);
        if (!keepValue)
            releaseRegisters(comp, call);
        return;
    }
    if (name.starts_with("__bit_reverse_") || name.starts_with("__bit_count_leading_zeros_")) {
        loadToScratch(comp, a);
        const int ra = cg(a).reg;
        const int words = wordsOf(argSize);
        if (name.starts_with("__bit_reverse_")) {
            ExprTree *counter = scratchGroup(comp, 2);
            const int rc = cg(counter).reg;
            allocateRegisters(comp, call, 16, true);
            const int rr = cg(call).reg;
            movImmediate(comp, argSize == 1 ? 8 : 16, rc);
            const int loop = newLabel(comp, 1);
            emitLabel(comp, loop);
            const std::uint32_t b = argSize == 1 ? MSP430ByteBit : 0;
            for (int w = 0; w < words; ++w) {
                emitTwoOperandFromRecords(comp, Msp::ADD | b, registerOperand(ra + w), registerDestination(ra + w));
                emitSingleOperand(comp, Msp::RRC | b, registerOperand(rr + words - 1 - w));
            }
            immediateTo(comp, Msp::SUB, 1, rc);
            emitJump(comp, Msp::JNE, loop);
            releaseRegisters(comp, counter);
        } else {
            allocateRegisters(comp, call, 16, true);
            const int rr = cg(call).reg;
            movImmediate(comp, 0, rr);
            const int l1 = newLabel(comp, 2);
            emitInsn(comp, 0xD312);  // SETC
            emitJump(comp, Msp::JMP, l1 + 1);
            emitLabel(comp, l1);
            immediateTo(comp, Msp::ADD, 1, rr);
            emitLabel(comp, l1 + 1);
            if (argSize == 1)
                emitTwoOperandFromRecords(comp, Msp::ADDC | MSP430ByteBit, registerOperand(ra), registerDestination(ra));
            else
                for (int w = 0; w < words; ++w)
                    emitTwoOperandFromRecords(comp, Msp::ADDC, registerOperand(ra + w), registerDestination(ra + w));
            emitJump(comp, Msp::JNC, l1);
        }
        releaseRegisters(comp, a);
        if (!keepValue)
            releaseRegisters(comp, call);
        return;
    }
    if (name.starts_with("__bcd_add_") || name.starts_with("__bcd_subtract_") || name.starts_with("__bcd_negate_")) {
        ExprTree *b = arg(1);
        const int words = wordsOf(argSize);
        auto complement = [&](int reg) {
            for (int w = 0; w < words; ++w)
                immediateTo(comp, w == 0 ? Msp::ADD : Msp::ADDC, 0x6666, reg + w);
            for (int w = 0; w < words; ++w)
                immediateTo(comp, Msp::XOR, -1, reg + w);
            emitInsn(comp, 0xD312);  // SETC
        };
        if (name.starts_with("__bcd_negate_")) {
            loadToScratch(comp, a);
            const int r = cg(a).reg;
            complement(r);
            for (int w = 0; w < words; ++w)
                immediateTo(comp, Msp::DADD, 0, r + w);
            keepResult(comp, call, a, keepValue);
            return;
        }
        if (!b)
            return;
        if (name.starts_with("__bcd_add_")) {
            ExprTree *x = registerNeed(b) > registerNeed(a) ? b : a;
            ExprTree *y = x == a ? b : a;
            loadToScratch(comp, x);
            Operand src = sourceOperand(comp, y, false);
            emitInsn(comp, 0xC312);  // CLRC
            for (int w = 0; w < words; ++w) {
                Operand part = src;
                offsetOperand(part, 2 * w);
                emitTwoOperandFromRecords(comp, Msp::DADD, part, registerDestination(cg(x).reg + w));
            }
            releaseRegisters(comp, y);
            keepResult(comp, call, x, keepValue);
            return;
        }
        loadToScratch(comp, b);
        complement(cg(b).reg);
        Operand src = sourceOperand(comp, a, false);
        for (int w = 0; w < words; ++w) {
            Operand part = src;
            offsetOperand(part, 2 * w);
            emitTwoOperandFromRecords(comp, Msp::DADD, part, registerDestination(cg(b).reg + w));
        }
        releaseRegisters(comp, a);
        keepResult(comp, call, b, keepValue);
        return;
    }
    noCode();
}
