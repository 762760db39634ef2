// MSP430 instruction knowledge of the optimiser, read from the shared instruction-set table,
// and the MSP430 peepholes.
#include "toolchain/linker/MSP430Optimizer.h"

#include "core/HException.h"
#include "objfile/MSP430InstructionSet.h"
#include "objfile/VobjMSP430Insn.h"
#include "toolchain/linker/HMSP430Linker.h"

namespace {

// The opcode word of an MSP430 instruction, or none for other items.
bool wordOf(VobjInsn *item, uint32_t *word)
{
    auto *insn = vobjMSP430Insn(item);
    if (!insn)
        return false;
    *word = insn->opcodeWord();
    return true;
}

bool isPlainWord(uint32_t w)
{
    return !msp430IsExtended(w) && w <= 0xFFFF;
}

// MOV(.B) @SP+,Rn, the pop into a register.
bool isPop(uint32_t w)
{
    return msp430DoubleOpcode(w) == MSP430Mov && msp430SourceIs(w, MSP430ModeIncrement, MSP430SP)
        && msp430DestinationMode(w) == MSP430ModeRegister;
}

// PC read as a value (register or indirect mode): the value depends on where the code is.
bool readsProgramCounter(uint32_t w)
{
    if (w >= 0x4000)
        return msp430SourceRegister(w) == MSP430PC && (msp430SourceMode(w) == 0 || msp430SourceMode(w) == 2);
    if (w >= 0x1000 && w < 0x1800)
        return msp430DestinationRegister(w) == MSP430PC && msp430SourceMode(w) != MSP430ModeIndexed
            && msp430SourceMode(w) != MSP430ModeIncrement;
    return false;
}

VobjExpr *plusTwo(VobjExpr *offset)
{
    return new VobjBinaryExpr(VobjOpAdd, offset ? offset : new VobjConstExpr(0), new VobjConstExpr(2));
}

} // namespace

MSP430Optimizer::MSP430Optimizer(HMSP430Linker *linker) : HOptimizer(linker), m_msp430Linker(linker)
{
    firstReturnOpcode = MSP430Ret;
    secondReturnOpcode = MSP430Reti;
}

void MSP430Optimizer::run(VobjModule *module)
{
    // The MSP430X core's instructions are outside what the passes know.
    if (m_msp430Linker->cpuxSelected)
        return;
    HOptimizer::run(module);
}

uint32_t MSP430Optimizer::opcodeOf(VobjInsn *insn)
{
    uint32_t w = 0;
    wordOf(insn, &w);
    return w;
}

bool MSP430Optimizer::isUnconditionalTransfer(VobjInsn *insn)
{
    uint32_t w;
    return wordOf(insn, &w) && !isFixed(insn) && msp430EndsControlFlow(w);
}

bool MSP430Optimizer::neverFallsThrough(VobjInsn *insn)
{
    uint32_t w;
    if (!wordOf(insn, &w) || !isPlainWord(w))
        return false;
    if (!isFixed(insn))
        return msp430EndsControlFlow(w);
    // Of the fixed ones only those whose target is plain: a computed ADD or SUB into PC may
    // land on whatever follows it.
    return w == MSP430Ret || w == MSP430Reti || (msp430IsJump(w) && (w & 0xFC00) == MSP430Jmp)
        || (msp430NamesPcDestination(w) && msp430DoubleOpcode(w) == MSP430Mov);
}

bool MSP430Optimizer::isBranch(VobjInsn *insn)
{
    uint32_t w;
    if (!wordOf(insn, &w) || isFixed(insn))
        return false;
    return w == MSP430Ret || w == MSP430Reti || isJump(insn) || msp430NamesPcDestination(w)
        || msp430EndsControlFlow(w);
}

bool MSP430Optimizer::isCall(VobjInsn *insn)
{
    uint32_t w;
    return wordOf(insn, &w) && w == MSP430CallImmediate;
}

bool MSP430Optimizer::isReturn(VobjInsn *insn)
{
    uint32_t w;
    return wordOf(insn, &w) && (w == MSP430Ret || w == MSP430Reta);
}

bool MSP430Optimizer::isJump(VobjInsn *insn)
{
    uint32_t w;
    return wordOf(insn, &w) && !isFixed(insn) && isPlainWord(w) && msp430IsJump(w);
}

bool MSP430Optimizer::isUnconditionalJump(VobjInsn *insn)
{
    return isJump(insn) && msp430ConditionIndex(uint16_t(opcodeOf(insn))) == msp430ConditionIndex(MSP430Jmp);
}

bool MSP430Optimizer::isReversibleDirectJump(VobjInsn *insn)
{
    if (!isJump(insn))
        return false;
    const unsigned index = msp430ConditionIndex(uint16_t(opcodeOf(insn)));
    if (index > 7)
        throw HException("bad insn in isReversibleDirectJump");
    return msp430Condition(index).inverse >= 0;
}

void MSP430Optimizer::reverseJump(VobjInsn *insn)
{
    if (!isReversibleDirectJump(insn))
        throw HException("problem in reverseJump: not a reversible jump #1");
    const int8_t inverse = msp430Condition(msp430ConditionIndex(uint16_t(opcodeOf(insn)))).inverse;
    if (inverse < 0)
        throw HException("problem in reverseJump: not a reversible jump #2");
    vobjMSP430Insn(insn)->setOpcodeWord(msp430Condition(unsigned(inverse)).opcode);
}

int MSP430Optimizer::jumpSize(int64_t from, int64_t to)
{
    return uint64_t(to - from + 1022) <= 2043 ? 2 : 4;
}

VobjInsn *MSP430Optimizer::makeReturn()
{
    return makeInsn(MSP430Ret, nullptr);
}

VobjInsn *MSP430Optimizer::makeCall(VobjExpr *target)
{
    return makeInsn(MSP430CallImmediate, target);
}

VobjInsn *MSP430Optimizer::makeJump(VobjExpr *target)
{
    return makeInsn(MSP430Jmp, target);
}

VobjInsn *MSP430Optimizer::makeInsn(uint32_t word, VobjExpr *target)
{
    auto *insn = new VobjMSP430Insn(word, target, nullptr, true, m_msp430Linker->processorMode());
    insn->extraWord = 0;
    adopt(insn);
    return insn;
}

bool MSP430Optimizer::usesStackPointer(uint32_t w)
{
    if (w >= 0x4000)
        return msp430SourceIs(w, MSP430ModeRegister, MSP430SP) || msp430DestinationIs(w, MSP430ModeRegister, MSP430SP);
    return w < 0x1800 && msp430SingleIs(w, MSP430ModeRegister, MSP430SP);
}

bool MSP430Optimizer::movableIntoSubroutine(VobjInsn *insn)
{
    uint32_t w;
    if (!wordOf(insn, &w) || !isPlainWord(w))
        return false;
    if (usesStackPointer(w) || readsProgramCounter(w))
        return false;
    // @SP+ moves the stack pointer, which one call deeper points at the return address.
    if (w >= 0x4000)
        return !msp430SourceIs(w, MSP430ModeIncrement, MSP430SP);
    if (w >= 0x1000 && w < 0x1800)
        return !msp430SingleIs(w, MSP430ModeIncrement, MSP430SP);
    return true;
}

void MSP430Optimizer::classify(VobjInsn *insn)
{
    uint32_t w;
    if (!wordOf(insn, &w))
        return;
    int32_t flags = insn->extraWord & ~(OptimizerMergeable | OptimizerFactorable);
    // Extended and address-word instructions carry 20-bit operands and stack words the
    // rules below do not describe; they take part in no merged or factored sequence.
    // Neither do fixed ones: code assembled without .OPT and timed sequences must stay
    // exactly where and as they were written, so no copy of them is moved or replaced.
    if (isPlainWord(w) && w >= 0x1000 && !isFixed(insn)) {
        const bool writesPc = w >= 0x4000 && msp430DestinationIs(w, MSP430ModeRegister, MSP430PC);
        bool factorable;
        if (msp430IsPushOrCall(w))
            factorable = (insn->extraWord & OptimizerCallMayJump) != 0;
        else
            factorable = !(w == MSP430Ret || w == MSP430Reti || isPop(w)
                           || (w >= 0x1400 && w <= 0x17FF) || msp430IsJump(w) || writesPc);
        factorable = factorable && movableIntoSubroutine(insn);
        const bool mergeable =
            !(w == MSP430Ret || w == MSP430Reti || msp430IsJump(w) || writesPc || readsProgramCounter(w));
        if (factorable)
            flags |= OptimizerFactorable;
        if (mergeable)
            flags |= OptimizerMergeable;
    }
    insn->extraWord = flags;
}

// Both sides must carry the attribute: equal words can still differ in being fixed.
bool MSP430Optimizer::matchForFactoring(VobjInsn *a, VobjInsn *b)
{
    return opcodeOf(a) == opcodeOf(b) && (a->extraWord & b->extraWord & OptimizerFactorable) && a->size() == b->size()
        && operandsEqual(a->operands[0], b->operands[0]) && operandsEqual(a->operands[1], b->operands[1]);
}

bool MSP430Optimizer::matchForMerging(VobjInsn *a, VobjInsn *b)
{
    return opcodeOf(a) == opcodeOf(b) && (a->extraWord & b->extraWord & OptimizerMergeable) && a->size() == b->size()
        && operandsEqual(a->operands[0], b->operands[0]) && operandsEqual(a->operands[1], b->operands[1]);
}

void MSP430Optimizer::adjustStackOperands(VobjInsn *item, int32_t &flags)
{
    auto *insn = vobjMSP430Insn(item);
    if (!insn)
        return;
    uint32_t w = insn->opcodeWord();
    bool adjusted = false;
    if (w >= 0x4000 && isPlainWord(w)) {
        if (msp430SourceIs(w, MSP430ModeIndexed, MSP430SP)) {
            insn->operands[0] = plusTwo(insn->operands[0]);
            adjusted = true;
        } else if (msp430SourceIs(w, MSP430ModeIndirect, MSP430SP)) {
            w = (w & ~msp430SourceFields(MSP430ModeIncrement, 0)) | msp430SourceFields(MSP430ModeIndexed, 0);
            insn->operands[0] = new VobjConstExpr(2);
            adjusted = true;
        }
        if (msp430DestinationIs(w, MSP430ModeIndexed, MSP430SP)) {
            insn->operands[1] = plusTwo(insn->operands[1]);
            adjusted = true;
        }
    } else if (w >= 0x1000 && w <= 0x17FF) {
        if (msp430SingleIs(w, MSP430ModeIndexed, MSP430SP)) {
            insn->operands[0] = plusTwo(insn->operands[0]);
            adjusted = true;
        } else if (msp430SingleIs(w, MSP430ModeIndirect, MSP430SP)) {
            w = (w & ~msp430SingleFields(MSP430ModeIncrement, 0)) | msp430SingleFields(MSP430ModeIndexed, 0);
            insn->operands[0] = new VobjConstExpr(2);
            adjusted = true;
        }
    }
    insn->setOpcodeWord(w);
    if (adjusted)
        flags &= ~OptimizerCallMayJump;
}

int MSP430Optimizer::peepholes(Items &items)
{
    int changes = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        auto *x = vobjMSP430Insn(items[i]);
        if (!x || isFixed(x))
            continue;
        const uint32_t w = x->opcodeWord();
        const bool mayJump = (x->extraWord & OptimizerCallMayJump) != 0;
        const bool call = w == MSP430CallImmediate || (w & 0xFFC0) == MSP430Call;
        if (!(call && mayJump) && w != MSP430PopSr)
            continue;
        if (i + 1 >= items.size())
            break;
        auto *next = vobjMSP430Insn(items[i + 1]);
        if (!next || next->opcodeWord() != MSP430Ret)
            continue;
        if (w == MSP430CallImmediate) {
            x->setOpcodeWord(MSP430Jmp);
            x->extraWord = 0;
            classify(x);
            ++changes;
        } else if (call) {
            x->setOpcodeWord(MSP430Mov + msp430SourceFields(msp430SourceMode(w), msp430DestinationRegister(w)));
            x->extraWord = 0;
            classify(x);
            ++changes;
            // What follows the return up to the next label or data is unreachable.
            while (i + 1 < items.size() && vobjMSP430Insn(items[i + 1])) {
                items.erase(items.begin() + std::ptrdiff_t(i + 1));
                ++changes;
            }
            break;
        } else {
            x->setOpcodeWord(MSP430Reti);
            x->extraWord = 0;
            classify(x);
            ++changes;
        }
    }
    return changes;
}
