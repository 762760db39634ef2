// Making and appending the compiler's MSP430 instructions: the one place that honours dry
// runs, records the stack displacement and rewrites immediates into cheaper forms.
#include "toolchain/compiler/InstructionEmission.h"

#include "objfile/MSP430InstructionSet.h"
#include "objfile/VobjMSP430Insn.h"
#include "objfile/VobjModule.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/ExpressionCodeGen.h"
#include "toolchain/compiler/RegisterAllocation.h"

#include <cstring>

namespace {

std::uint32_t base(const char *mnemonic)
{
    const MSP430Mnemonic *m = msp430FindMnemonic(mnemonic);
    return m ? m->base : 0;
}


bool dryRun(Compilation &comp)
{
    CodeGenContext &c = comp.codeGen;
    return !c.fragment && (!c.section || c.section == c.codeSection);
}

int opcodeBits(std::uint32_t word) { return int(msp430DoubleOpcode(word)); }

} // namespace

namespace Msp {
const std::uint32_t MOV = base("MOV"), ADD = base("ADD"), ADDC = base("ADDC"), SUB = base("SUB"),
                    SUBC = base("SUBC"), CMP = base("CMP"), DADD = base("DADD"), BIT = base("BIT"),
                    BIC = base("BIC"), BIS = base("BIS"), XOR = base("XOR"), AND = base("AND");
const std::uint32_t RRC = base("RRC"), SWPB = base("SWPB"), RRA = base("RRA"), SXT = base("SXT"),
                    PUSH = base("PUSH"), CALL = base("CALL"), RETI = MSP430Reti;
const std::uint32_t JNE = base("JNE"), JEQ = base("JEQ"), JNC = base("JNC"), JC = base("JC"),
                    JN = base("JN"), JGE = base("JGE"), JL = base("JL"), JMP = base("JMP");
// CALLA Rn is the single-operand group's word 0x1340 plus the register.
const std::uint32_t CALLA = MSP430CallaImmediate, CALLA_REG = MSP430CallaRegister, PUSHM_A = base("PUSHM.A"),
                    PUSHM_W = base("PUSHM.W"), POPM_A = base("POPM.A"), POPM_W = base("POPM.W"),
                    RLAM = base("RLAM.W"), RRAM = base("RRAM.W"), RRUM = base("RRUM.W");
} // namespace Msp

void appendInsn(Compilation &comp, VobjInsn *insn, int flags)
{
    CodeGenContext &c = comp.codeGen;
    if (flags)
        insn->extraWord = flags;
    if (c.section && c.section != c.codeSection) {
        c.section->appendInsn(insn);
        return;
    }
    if (!c.fragment)
        return;
    insn->stackOffset = c.stackDisplacement;
    c.fragment->appendInsn(insn);
    c.lastInsn = insn;
}

static void appendMsp(Compilation &comp, std::uint32_t word, VobjExpr *op1, VobjExpr *op2, int flags)
{
    if (dryRun(comp))
        return;
    appendInsn(comp, new VobjMSP430Insn(word, op1, op2, true, comp.codeGen.cpux ? VobjProcessorMode::MSP430X : VobjProcessorMode::MSP430),
               flags);
}

void emitInsn(Compilation &comp, std::uint32_t word, int flags) { appendMsp(comp, word, nullptr, nullptr, flags); }

void emitInsnWithOperand(Compilation &comp, std::uint32_t word, VobjExpr *expr, int flags)
{
    appendMsp(comp, word, expr, nullptr, flags);
}

bool pureConstant(VobjExpr *expr, std::int64_t *value)
{
    if (!expr)
        return false;
    if (auto *k = vobjCast<VobjConstExpr>(expr)) {
        *value = k->value;
        return true;
    }
    return false;
}

VobjExpr *addExpr(VobjExpr *expr, std::int64_t n)
{
    std::int64_t v;
    if (!expr)
        return newConstExpr(n);
    if (pureConstant(expr, &v))
        return newConstExpr(v + n);
    if (n == 0)
        return expr;
    if (auto *b = vobjCast<VobjBinaryExpr>(expr)) {
        std::int64_t k;
        if (b->code == VobjOpAdd && pureConstant(b->right, &k))
            return new VobjBinaryExpr(VobjOpAdd, b->left, newConstExpr(k + n));
    }
    return new VobjBinaryExpr(VobjOpAdd, expr, newConstExpr(n));
}

void emitTwoOperand(Compilation &comp, std::uint32_t word, VobjExpr *srcExpr, VobjExpr *dstExpr)
{
    std::int64_t value;
    const bool immediate = msp430SourceIs(word, MSP430ModeIncrement, MSP430PC);
    if (immediate && !msp430IsExtended(word) && !comp.codeGen.exactAccess && pureConstant(srcExpr, &value)) {
        const bool byte = (word & MSP430ByteBit) != 0;
        const std::uint32_t mask = byte ? 0xFF : 0xFFFF;
        const std::uint32_t v = std::uint32_t(value) & mask;
        const int op = opcodeBits(word);
        if (op == int(Msp::ADD) && (v == ((0u - 2u) & mask) || v == ((0u - 4u) & mask))) {
            word = msp430WithDoubleOpcode(word, Msp::SUB);
            srcExpr = newConstExpr((0u - v) & mask);
        } else if ((op == int(Msp::AND) && v == mask) || (op == int(Msp::BIS) && v == 0) ||
                   (op == int(Msp::XOR) && v == 0)) {
            return;
        } else if (op == int(Msp::AND) && !byte && v == 0xFF && msp430DestinationMode(word) == MSP430ModeRegister) {
            word |= MSP430ByteBit;
        } else if (op == int(Msp::AND) && !byte && msp430DestinationMode(word) == MSP430ModeIndexed &&
                   (v == 0xFF || v == 0xFF00)) {
            std::int64_t address = 0;
            const bool symbolic = !pureConstant(dstExpr, &address);
            if (symbolic || address > 511) {
                const std::uint32_t mov = Msp::MOV | MSP430ByteBit | SrcImmediate
                    | msp430DestinationFields(msp430DestinationMode(word), msp430DestinationRegister(word));
                appendMsp(comp, mov, newConstExpr(0), v == 0xFF ? addExpr(dstExpr, 1) : dstExpr, 0);
                return;
            }
        }
    }
    appendMsp(comp, word, srcExpr, dstExpr, 0);
}

void emitTwoOperandFromRecords(Compilation &comp, std::uint32_t word, const Operand &src, const Operand &dst)
{
    const Operand s = toSourceForm(src);
    const Operand d = toDestinationForm(dst);
    emitTwoOperand(comp, word | std::uint32_t(s.mode) | std::uint32_t(d.mode), s.expr, d.expr);
}

void emitSingleOperand(Compilation &comp, std::uint32_t word, const Operand &op, int flags)
{
    const Operand s = toSourceForm(op);
    appendMsp(comp, word | std::uint32_t(singleOperandMode(s)), s.expr, nullptr, flags);
}

VobjMarker *labelMarker(Compilation &comp, int n)
{
    if (VobjMarker *const *known = comp.codeGen.labels.find(n); known && *known)
        return *known;
    auto *marker = new VobjMarker();
    comp.codeGen.labels.set(n, marker);
    return marker;
}

// A dry run makes no marker for the labels it passes: each pass makes its markers afresh, and
// those of the dry passes were most of the markers a function's passes made.
void emitLabel(Compilation &comp, int n, int flags)
{
    if (dryRun(comp))
        return;
    appendInsn(comp, labelMarker(comp, n), flags);
}

void emitJump(Compilation &comp, std::uint32_t word, int n, int flags)
{
    if (dryRun(comp))
        return;
    appendMsp(comp, word, new VobjMarkerExpr(labelMarker(comp, n)), nullptr, flags);
    CodeGenContext &c = comp.codeGen;
    if (word == Msp::JMP && c.fragment && c.debugLevel < 2 &&
        (!c.section || c.section == c.codeSection))
        newCodeFragment(comp);
}

VobjFragment *newCodeFragment(Compilation &comp)
{
    CodeGenContext &c = comp.codeGen;
    c.fragment = new VobjFragment(c.codeSection);
    c.fragments.push_back(c.fragment);
    return c.fragment;
}

void emitData(Compilation &comp, int size, VobjExpr *expr)
{
    if (dryRun(comp))
        return;
    appendInsn(comp, new VobjDefBytesInsn(expr, size));
}

void adjustStack(Compilation &comp, int n, bool track)
{
    if (n < 0)
        emitTwoOperand(comp, Msp::SUB | SrcImmediate | DstRegister | MSP430SP, newConstExpr(-n), nullptr);
    else if (n > 0)
        emitTwoOperand(comp, Msp::ADD | SrcImmediate | DstRegister | MSP430SP, newConstExpr(n), nullptr);
    if (track)
        comp.codeGen.stackDisplacement += n;
}

VobjExpr *constantOperand(Compilation &comp, ExprTree *tree)
{
    if (generic(tree->op) == CNST) {
        if (opSuffix(tree->op) == SuffixF) {
            if (typeSize(tree) == 4) {
                const float f = float(tree->value.d);
                std::uint32_t bits;
                std::memcpy(&bits, &f, 4);
                return newConstExpr(bits);
            }
            return newConstExpr(tree->value.i);
        }
        return newConstExpr(tree->value.i);
    }
    if (generic(tree->op) == ADDRG && tree->symbol) {
        SymbolEntry *s = tree->symbol;
        if (s->alias)
            s = s->alias;
        CodeGenContext &c = comp.codeGen;
        if (c.code20 && isFunction(s->type) && c.thunkExpression)
            if (VobjExpr *thunk = c.thunkExpression(comp, s))
                return thunk;
        if (s->backEndExpression)
            return static_cast<VobjExpr *>(s->backEndExpression);
        if (s->storageClass == StorageAbsolute)
            return newConstExpr(s->address);
        return new VobjSymbolExpr(runtimeSymbol(comp, s->objectName ? s->objectName->text
                                                              : s->name->text));
    }
    dumpTree(comp, tree);
    return nullptr;
}

bool fitsWord(const ExprTree *tree)
{
    if (generic(tree->op) != CNST || opSuffix(tree->op) == SuffixF)
        return false;
    if (opSuffix(tree->op) == SuffixI)
        return tree->value.i >= -32768 && tree->value.i <= 32767;
    return tree->value.u <= 65535;
}

VobjSymbol *runtimeSymbol(Compilation &comp, const char *name)
{
    CodeGenContext &c = comp.codeGen;
    const VobjName interned = vobjIntern(name);
    auto found = c.runtimeSymbols.find(interned);
    if (found != c.runtimeSymbols.end())
        return found->second;
    VobjSymbol *symbol = c.module ? c.module->findSymbol(interned) : nullptr;
    if (!symbol) {
        symbol = new VobjSymbol(interned);
        if (c.module) {
            c.module->addSymbol(symbol);
            c.module->names[interned] = symbol;
            symbol->scope = c.module;
        }
    }
    c.runtimeSymbols[interned] = symbol;
    return symbol;
}

void emitBinaryOpSized(Compilation &comp, int n, int op, Operand src, Operand dst)
{
    std::uint32_t first = 0, next = 0;
    switch (op) {
    case ADD: first = Msp::ADD; next = Msp::ADDC; break;
    case SUB: first = Msp::SUB; next = Msp::SUBC; break;
    case BAND: first = next = Msp::AND; break;
    case BCOM: first = next = Msp::BIC; break;
    case BOR: first = next = Msp::BIS; break;
    case BXOR: first = next = Msp::XOR; break;
    default: return;
    }
    src = toSourceForm(src);
    dst = toDestinationForm(dst);
    std::int64_t value = 0;
    const bool constant = isImmediateOperand(src) && pureConstant(src.fullValue ? src.fullValue : src.expr, &value);
    if (n <= 2 && op == ADD && constant && std::int32_t(value) < 0) {
        const Operand neg = immediateOperand(-std::int64_t(std::int32_t(value)));
        emitTwoOperandFromRecords(comp, Msp::SUB | (n == 1 ? MSP430ByteBit : 0), neg, dst);
        return;
    }
    const int words = n <= 2 ? 1 : n / 2;
    for (int i = 0; i < words; ++i) {
        if (i > 0) {
            offsetOperand(src, 2);
            offsetOperand(dst, 2);
        }
        std::uint32_t word = i == 0 ? first : next;
        if (n == 1)
            word |= MSP430ByteBit;
        Operand s = src;
        std::int64_t w;
        if (op == BAND && isImmediateOperand(src) && pureConstant(src.expr, &w)) {
            const std::uint32_t mask = n == 1 ? 0xFF : 0xFFFF;
            const std::uint32_t complement = ~std::uint32_t(w) & mask;
            if (complement == 1 || complement == 2 || complement == 4 || complement == 8) {
                word = msp430WithDoubleOpcode(word, Msp::BIC);
                s = immediateOperand(std::int64_t(complement));
            }
        }
        emitTwoOperandFromRecords(comp, word, s, dst);
    }
}

void emitBinaryOp(Compilation &comp, ExprTree *tree, int op, Operand src, Operand dst)
{
    emitBinaryOpSized(comp, typeSize(tree), op, src, dst);
}

namespace {

void emitRegisterSelf(Compilation &comp, std::uint32_t word, int reg)
{
    emitInsn(comp, word | msp430SourceFields(MSP430ModeRegister, unsigned(reg)) | msp430DestinationFields(MSP430ModeRegister, unsigned(reg)));
}

void rotateMultiple(Compilation &comp, std::uint32_t base, int count, int reg)
{
    emitInsn(comp, base | msp430RotateFields(unsigned(count), unsigned(reg)));
}

void repeatedByteRotate(Compilation &comp, std::uint32_t word, int count)
{
    // RPT #count with an extension word: A/L 1 and B/W 1 select the byte operation.
    emitInsn(comp, MSP430ExtendedBase | MSP430AlBit | msp430RepeatCountBits(unsigned(count)) | word | MSP430ByteBit);
}

} // namespace

void shiftLeft(Compilation &comp, int n, int reg, int width)
{
    const std::uint32_t add = Msp::ADD | (width == 1 ? MSP430ByteBit : 0);
    if (comp.codeGen.cpux) {
        if (width == 1) {
            const std::uint32_t rla = Msp::ADD | msp430SourceFields(MSP430ModeRegister, unsigned(reg))
                | msp430DestinationFields(MSP430ModeRegister, unsigned(reg));
            for (; n >= 8; n -= 8)
                repeatedByteRotate(comp, rla, 8);
            if (n > 1) {
                repeatedByteRotate(comp, rla, n);
                n = 0;
            }
        } else {
            for (; n >= 4; n -= 4)
                rotateMultiple(comp, Msp::RLAM, 4, reg);
            if (n > 1) {
                rotateMultiple(comp, Msp::RLAM, n, reg);
                n = 0;
            }
        }
    }
    for (; n > 0; --n)
        emitRegisterSelf(comp, add, reg);
}

void shiftRightArithmetic(Compilation &comp, int n, int reg, int width)
{
    const std::uint32_t rra = Msp::RRA | (width == 1 ? MSP430ByteBit : 0) | std::uint32_t(reg);
    if (comp.codeGen.cpux) {
        if (width == 1) {
            for (; n >= 8; n -= 8)
                repeatedByteRotate(comp, Msp::RRA | msp430SingleFields(MSP430ModeRegister, unsigned(reg)), 8);
            if (n > 1) {
                repeatedByteRotate(comp, Msp::RRA | msp430SingleFields(MSP430ModeRegister, unsigned(reg)), n);
                n = 0;
            }
        } else {
            for (; n >= 4; n -= 4)
                rotateMultiple(comp, Msp::RRAM, 4, reg);
            if (n > 1) {
                rotateMultiple(comp, Msp::RRAM, n, reg);
                n = 0;
            }
        }
    }
    for (; n > 0; --n)
        emitInsn(comp, rra);
}

void shiftRightLogical(Compilation &comp, int n, int reg)
{
    if (!comp.codeGen.cpux)
        internalError(comp, nullptr, "logical shift without the MSP430X instruction set");
    for (; n >= 4; n -= 4)
        rotateMultiple(comp, Msp::RRUM, 4, reg);
    if (n >= 1)
        rotateMultiple(comp, Msp::RRUM, n, reg);
}

void emitBlockCopy(Compilation &comp, ExprTree *dst, ExprTree *src, int size, int alignment)
{
    // The loop works through addresses; a single byte is moved directly, as the object may be
    // a one-byte union that lives in a register.
    if (size > 8 || (alignment == 1 && size > 1)) {
        loadToScratch(comp, dst);
        loadToScratch(comp, src);
        ExprTree *counter = newTree(int(CNST) + int(SuffixI), comp.types.intType, nullptr, nullptr);
        allocateRegisters(comp, counter, 16, true);
        const int rd = holdInRegisters(comp, {dst, src, counter}), rs = cg(src).reg, rc = cg(counter).reg;
        const int label = newLabel(comp, 1);
        const bool bytes = alignment == 1 || (size & 1);
        emitTwoOperandFromRecords(comp, Msp::MOV, immediateOperand(bytes ? size : size / 2),
                                  registerDestination(rc));
        emitLabel(comp, label);
        const Operand from{int(msp430SourceFields(MSP430ModeIncrement, unsigned(rs))), nullptr, nullptr, 0, FormSource};
        emitTwoOperandFromRecords(comp, Msp::MOV | (bytes ? MSP430ByteBit : 0), from,
                                  indexedDestination(rd, newConstExpr(0)));
        emitTwoOperandFromRecords(comp, Msp::ADD, immediateOperand(bytes ? 1 : 2), registerDestination(rd));
        emitTwoOperandFromRecords(comp, Msp::SUB, immediateOperand(1), registerDestination(rc));
        emitJump(comp, Msp::JNE, label);
        releaseRegisters(comp, counter);
        releaseRegisters(comp, src);
        releaseRegisters(comp, dst);
        return;
    }
    addressOperand(comp, src);
    Operand to = addressOperand(comp, dst);
    // A call in the target's address moves the source's address out of the registers the call
    // uses: the source operand is read back from its node after that.
    Operand from = toSourceForm(cg(src).operand);
    emitMoveBytes(comp, from, to, size);
    releaseRegisters(comp, src);
    releaseRegisters(comp, dst);
}
