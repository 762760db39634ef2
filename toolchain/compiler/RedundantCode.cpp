// The optimiser's last look at a generated function. The tree walker computes each
// expression where it stands, so an index used by three statements is built three times and a
// value is often built in a scratch register only to be moved to its variable's. Here the
// function's instructions are read as register transfers: a value numbering along the code
// (through labels whose every jump is seen before them) finds runs that rebuild a value a
// register still holds, and a liveness over the whole function tells which temporaries and
// flags nobody reads. Memory is never numbered: a load may be of a volatile location.
#include "toolchain/compiler/RedundantCode.h"

#include "core/HException.h"
#include "objfile/MSP430InstructionSet.h"
#include "objfile/VobjMSP430Insn.h"
#include "objfile/VobjModule.h"
#include "toolchain/compiler/BackEndModule.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/FunctionCodeGen.h"
#include "toolchain/compiler/InstructionEmission.h"
#include "toolchain/compiler/TreeMarks.h"
#include "toolchain/compiler/TreeResults.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <map>
#include <vector>

namespace {

constexpr unsigned kFlagsBit = 1u << 16;
constexpr unsigned kEverything = 0x1FFFFu;
constexpr int kWindow = 12;

bool isWorkRegister(int r) { return r >= 4 && r <= 15; }

// The items a rewrite looks at, never more than the window: kept in place, as the rewrites
// are tried at nearly every instruction of every pass.
class WindowItems {
public:
    void push_back(size_t item) { m_items[m_size++] = item; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    size_t back() const { return m_items[m_size - 1]; }
    size_t operator[](size_t i) const { return m_items[i]; }
    const size_t *begin() const { return m_items.data(); }
    const size_t *end() const { return m_items.data() + m_size; }

private:
    std::array<size_t, kWindow> m_items{};
    size_t m_size = 0;
};

enum class RcKind { Transparent, Label, Instruction, Barrier };

// What one item of the function does, as far as this pass needs to know.
struct RcItem {
    const VobjSymbol *callee = nullptr; // a direct call's
    VobjInsn *item = nullptr;
    VobjMSP430Insn *insn = nullptr;
    VobjFragment *fragment = nullptr;
    RcKind kind = RcKind::Barrier;
    unsigned uses = 0, defs = 0;
    bool fallsThrough = true;
    bool unknownTransfer = false; // control may go where this pass cannot see
    bool returns = false;         // RET or RETI: the caller reads no flag
    bool plainReturn = false;     // RET or RETA: nor the argument registers but the result's
    int target = -1;              // a direct jump's label
    bool conditional = false;
    bool readsMemory = false, writesMemory = false;
    bool fixed = false;
    // A register operation: its result is a function of registers and constants only.
    bool pure = false;
    int dest = -1;  // the register a pure operation writes
    bool deleted = false;
    unsigned liveOut = 0;
};

// A source operand (or the operand of a single-operand instruction) in its mode bits.
struct RcSource {
    bool isRegister = false, isConstant = false, memory = false, increments = false, strange = false;
    int reg = -1;
    int64_t value = 0;
};

RcSource readSource(unsigned mode, unsigned reg, VobjExpr *expr, bool byte)
{
    RcSource s;
    int32_t cg = 0;
    if (msp430ConstantValue(reg, mode, &cg)) {
        s.isConstant = true;
        s.value = byte ? (cg & 0xFF) : (cg & 0xFFFF);
        return s;
    }
    if (reg == MSP430PC && mode == MSP430ModeIncrement) { // immediate
        int64_t v = 0;
        if (pureConstant(expr, &v)) {
            s.isConstant = true;
            s.value = byte ? (v & 0xFF) : (v & 0xFFFF);
        }
        return s; // a symbolic immediate: neither a register nor memory
    }
    if (mode == MSP430ModeIndexed && (reg == MSP430PC || reg == MSP430SR)) {
        s.memory = true; // symbolic or absolute
        return s;
    }
    if (reg == MSP430PC || reg == MSP430SR || reg == MSP430CG) {
        s.strange = true;
        return s;
    }
    s.reg = int(reg);
    if (mode == MSP430ModeRegister) {
        s.isRegister = true;
        return s;
    }
    s.memory = true;
    s.increments = mode == MSP430ModeIncrement;
    return s;
}

void makeBarrier(RcItem &d)
{
    d.kind = RcKind::Barrier;
    d.uses = d.returns ? kEverything & ~kFlagsBit : kEverything;
    d.defs = 0;
    d.pure = false;
}

// What decoding needs to know of the unit: its run-time routines, whose calls read every
// register, and the argument registers its static functions read.
struct RcCallees {
    std::set<VobjSymbol *> runtime;
    const std::map<const VobjSymbol *, unsigned> *arguments = nullptr;
};

// callees null: every call reads every register.
void decodeInstruction(RcItem &d, const RcCallees *callees = nullptr)
{
    VobjMSP430Insn *m = d.insn;
    const uint32_t word = m->opcodeWord();
    d.kind = RcKind::Instruction;
    d.uses = d.defs = 0;
    d.fallsThrough = true;
    d.unknownTransfer = d.conditional = d.readsMemory = d.writesMemory = d.pure = false;
    d.dest = -1;
    d.returns = word == MSP430Ret || word == MSP430Reti || word == 0x0110; // RET, RETI, RETA
    d.plainReturn = word == MSP430Ret || word == 0x0110;
    d.fixed = m->extraWord != 0;
    if (m->isExtended() || word > 0xFFFF) {
        makeBarrier(d);
        d.fallsThrough = !msp430EndsControlFlow(word);
        d.unknownTransfer = !d.fallsThrough;
        return;
    }
    const bool byte = msp430IsByte(word);
    if (m->isJump()) {
        const bool always = msp430ConditionIndex(uint16_t(word)) == 7;
        d.conditional = !always;
        d.fallsThrough = !always;
        if (!always)
            d.uses |= kFlagsBit;
        if (!vobjCast<VobjMarkerExpr>(m->operand1()))
            d.unknownTransfer = true;
        return;
    }
    if (m->isDoubleOperand()) {
        const MSP430DoubleOperation *op = msp430DoubleOperation(uint16_t(word));
        const RcSource s = readSource(msp430SourceMode(word), msp430SourceRegister(word), m->operand1(), byte);
        if (s.strange) {
            makeBarrier(d);
            return;
        }
        if (s.reg >= 0)
            d.uses |= 1u << s.reg;
        if (s.increments)
            d.defs |= 1u << s.reg;
        d.readsMemory = s.memory;
        const unsigned rd = msp430DestinationRegister(word);
        const bool isMove = (word & 0xF000) == Msp::MOV;
        if (msp430DestinationMode(word) == MSP430ModeRegister) {
            if (rd == MSP430PC) {
                makeBarrier(d);
                d.fallsThrough = !msp430EndsControlFlow(word);
                d.unknownTransfer = true;
                return;
            }
            if (rd == MSP430SR || rd == MSP430CG) {
                makeBarrier(d); // status bits (interrupts, low power) or a constant register
                return;
            }
            if (op->writesResult)
                d.defs |= 1u << rd;
            if (!isMove)
                d.uses |= 1u << rd;
            if (op->writesResult && isWorkRegister(int(rd)) && !s.memory && !s.increments && !op->carryIn
                && (s.isRegister || s.isConstant) && (!s.isRegister || isWorkRegister(s.reg))) {
                d.pure = true;
                d.dest = int(rd);
            }
        } else {
            if (rd == MSP430CG) {
                makeBarrier(d);
                return;
            }
            if (rd != MSP430PC && rd != MSP430SR)
                d.uses |= 1u << rd;
            if (op->writesResult)
                d.writesMemory = true;
            if (!isMove)
                d.readsMemory = true;
        }
        if (op->flags != MSP430Flags::None)
            d.defs |= kFlagsBit;
        if (op->carryIn)
            d.uses |= kFlagsBit;
        return;
    }
    if (m->isSingleOperand() && (word & 0xFFFF) < 0x1400) {
        const MSP430SingleOperation &op = msp430SingleOperation(uint16_t(word));
        const unsigned mode = (word >> 4) & 3, reg = word & 0xF;
        switch (op.kind) {
        case MSP430SingleKind::RotateCarry:
        case MSP430SingleKind::Swap:
        case MSP430SingleKind::RotateArithmetic:
        case MSP430SingleKind::SignExtend: {
            const RcSource s = readSource(mode, reg, m->operand1(), byte);
            if (s.strange || s.isConstant || (mode == MSP430ModeIncrement && reg == MSP430PC)) {
                makeBarrier(d);
                return;
            }
            if (op.kind != MSP430SingleKind::Swap)
                d.defs |= kFlagsBit;
            if (op.kind == MSP430SingleKind::RotateCarry)
                d.uses |= kFlagsBit;
            if (s.isRegister) {
                if (!isWorkRegister(s.reg)) {
                    makeBarrier(d);
                    return;
                }
                d.uses |= 1u << s.reg;
                d.defs |= 1u << s.reg;
                if (op.kind != MSP430SingleKind::RotateCarry) {
                    d.pure = true;
                    d.dest = s.reg;
                }
            } else {
                if (s.reg >= 0)
                    d.uses |= 1u << s.reg;
                if (s.increments)
                    d.defs |= 1u << s.reg;
                d.readsMemory = d.writesMemory = true;
            }
            return;
        }
        case MSP430SingleKind::Push: {
            const RcSource s = readSource(mode, reg, m->operand1(), byte);
            if (s.strange) {
                makeBarrier(d);
                return;
            }
            if (s.reg >= 0)
                d.uses |= 1u << s.reg;
            if (s.increments)
                d.defs |= 1u << s.reg;
            d.uses |= 1u << MSP430SP;
            d.defs |= 1u << MSP430SP;
            d.readsMemory = s.memory;
            d.writesMemory = true;
            return;
        }
        default: // calls (a run-time routine may read any register), RETI and the rest
            makeBarrier(d);
            if (op.kind == MSP430SingleKind::Call && callees && mode == MSP430ModeIncrement && reg == MSP430PC
                && (m->extraWord == FlagCallNoStackArgs || m->extraWord == FlagCallWithStackArgs)) {
                // A C function's call (not a run-time routine's, which may take its operands
                // anywhere): the arguments in R12-R15 (those a static function of the unit
                // reads, when it is known) and on the stack, R12-R15 and the flags changed,
                // R4-R11 kept.
                auto *callee = vobjCast<VobjSymbolExpr>(m->operand1());
                if (callee && !callees->runtime.count(callee->symbol)) {
                    d.callee = callee->symbol;
                    unsigned arguments = 0xF000u;
                    if (callees->arguments) {
                        const auto known = callees->arguments->find(callee->symbol);
                        if (known != callees->arguments->end())
                            arguments = known->second;
                    }
                    d.uses = arguments | 1u << MSP430SP;
                    d.defs = 0xF000u | kFlagsBit;
                }
            }
            if (op.kind == MSP430SingleKind::Reti || op.kind == MSP430SingleKind::None) {
                d.fallsThrough = op.kind != MSP430SingleKind::Reti;
                d.unknownTransfer = true;
            }
            return;
        }
    }
    makeBarrier(d);
    d.fallsThrough = !msp430EndsControlFlow(word);
    d.unknownTransfer = !d.fallsThrough;
}

// Value numbers: equal numbers are equal values. Only register operations are numbered.
// Kept from function to function and emptied by clear: the pass runs after every pass that
// emits, and a hashed map allocated a node for every operation numbered.
class RcValues {
public:
    void clear()
    {
        m_values.clear();
        m_count = 0;
        ++m_generation;
    }
    int fresh(bool byte = false)
    {
        m_values.push_back({byte, false, 0});
        return int(m_values.size()) - 1;
    }
    // The first of count fresh numbers in a row, none of them a byte.
    int freshNumbers(int count)
    {
        const size_t first = m_values.size();
        m_values.resize(first + size_t(count)); // value-initialised: no byte, no constant
        return int(first);
    }
    int constant(int64_t v)
    {
        const int n = lookup(-1, int(v & 0xFFFF), 0);
        if ((v & 0xFFFF) < 0x100)
            m_values[size_t(n)].byte = true;
        return n;
    }
    int operation(int code, int a, int b, bool byteResult)
    {
        const int n = lookup(code, a, b);
        if (byteResult)
            m_values[size_t(n)].byte = true;
        return n;
    }
    int lowByte(int v)
    {
        if (isByte(v))
            return v;
        return operation(0x200, v, 0, true);
    }
    bool isByte(int v) const { return v >= 0 && m_values[size_t(v)].byte; }
    // The constant a number stands for, if it is one.
    bool constantOf(int v, int64_t *value) const
    {
        if (v < 0 || size_t(v) >= m_values.size() || !m_values[size_t(v)].isConstant)
            return false;
        *value = m_values[size_t(v)].constant;
        return true;
    }

private:
    struct Key {
        int code, a, b;
        bool operator==(const Key &) const = default;
    };
    struct Value {
        bool byte;
        bool isConstant;
        int64_t constant;
    };
    struct Slot {
        Key key;
        int number;
        std::uint64_t generation;  // 0: never filled
    };

    static size_t hashOf(const Key &k)
    {
        return (size_t(unsigned(k.code)) * 0x9E3779B97F4A7C15ull) ^ (size_t(unsigned(k.a)) * 0xC2B2AE3D27D4EB4Full)
            ^ (size_t(unsigned(k.b)) * 0x165667B19E3779F9ull);
    }

    int lookup(int code, int a, int b)
    {
        const Key key{code, a, b};
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        const size_t mask = m_slots.size() - 1;
        for (size_t i = (hashOf(key) >> 17) & mask;; i = (i + 1) & mask) {
            Slot &slot = m_slots[i];
            if (slot.generation != m_generation) {
                const int n = fresh();
                slot = {key, n, m_generation};
                ++m_count;
                if (code == -1)
                    m_values[size_t(n)].isConstant = true, m_values[size_t(n)].constant = a;
                return n;
            }
            if (slot.key == key)
                return slot.number;
        }
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() ? m_slots.size() * 2 : 256, Slot{{}, 0, 0});
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (const Slot &slot : old)
            if (slot.generation == m_generation)
                for (size_t i = (hashOf(slot.key) >> 17) & mask;; i = (i + 1) & mask)
                    if (m_slots[i].generation != m_generation) {
                        m_slots[i] = slot;
                        break;
                    }
    }

    std::vector<Value> m_values;  // by number
    std::vector<Slot> m_slots;    // the numbered operations of this generation
    size_t m_count = 0;
    std::uint64_t m_generation = 1;
};

// Registers R0-R15, then what the flags hold: the number of a comparison's operands.
constexpr size_t kFlagsSlot = 16;
using RcState = std::array<int, 17>;

bool containsVolatile(CType *t, int depth = 0)
{
    if (!t || depth > 16 || hasQualifier(t, KindVolatile))
        return true;
    CType *u = unqualified(t);
    if (u->kind == KindArray)
        return containsVolatile(u->base, depth + 1);
    if (u->kind == KindStruct || u->kind == KindUnion) {
        if (!u->tag)
            return true;
        for (Field *f = u->tag->fields; f; f = f->next)
            if (containsVolatile(f->type, depth + 1))
                return true;
    }
    return false;
}

// Whether every byte of an object of the type is const (its elements', for an array) and none
// volatile.
bool constantObjectType(CType *t)
{
    CType *element = t;
    for (int depth = 0; element && depth < 16 && !hasQualifier(element, KindConst); ++depth) {
        CType *u = unqualified(element);
        if (u->kind != KindArray)
            return false;
        element = u->base;
    }
    return element && hasQualifier(element, KindConst) && !containsVolatile(t);
}

// Whether an address is in memory nothing writes: the code, or one of the static constant
// objects.
bool readOnlyAddress(VobjExpr *expr, const std::set<const VobjSymbol *> &constants)
{
    if (auto *b = vobjCast<VobjBinaryExpr>(expr)) {
        int64_t k = 0;
        if (b->code == VobjOpAdd)
            return (pureConstant(b->right, &k) && readOnlyAddress(b->left, constants))
                || (pureConstant(b->left, &k) && readOnlyAddress(b->right, constants));
        return b->code == VobjOpSub && pureConstant(b->right, &k) && readOnlyAddress(b->left, constants);
    }
    if (auto *symbol = vobjCast<VobjSymbolExpr>(expr))
        return symbol->symbol && constants.count(symbol->symbol);
    if (auto *m = vobjCast<VobjMarkerExpr>(expr)) {
        const VobjSection *section = m->marker && m->marker->fragment ? m->marker->fragment->section : nullptr;
        return section && (section->sectionKind() == VobjSectionKindCode || section->sectionKind() == VobjSectionKindConst);
    }
    return false;
}

// The pass's tables, kept from function to function: it runs after every pass that emits, and
// made afresh each time (past the sizes the allocator keeps at hand) they cost more than their use.
struct RcScratch {
    std::vector<RcItem> items;
    std::vector<unsigned> liveIn;
    std::vector<bool> knownJoin;
    std::vector<RcState> joins;
    std::vector<bool> joined;
    RcValues values;
    TreeResults<int> labelIndex;
    std::vector<bool> other;
    std::vector<unsigned char> readBack; // labels a later jump's liveness has read
    std::vector<int> jumps;
    std::vector<VobjMarker *> markers;
};

class RedundantCodePass {
public:
    RedundantCodePass(Compilation &comp, RcScratch &scratch)
        : m_comp(comp), m_scratch(scratch), m_items(scratch.items), m_liveIn(scratch.liveIn),
          m_knownJoin(scratch.knownJoin), m_joins(scratch.joins), m_joined(scratch.joined), m_values(scratch.values)
    {
        m_items.clear();
        m_values.clear();
        for (const auto &[key, symbol] : comp.codeGen.runtimeSymbols)
            m_callees.runtime.insert(symbol);
        m_callees.arguments = &comp.codeGen.argumentRegisters;
        // The static constant objects the function reads: their memory never changes.
        for (const auto &[global, count] : comp.function.globalCounts)
            if (global->storageClass == StorageStatic && constantObjectType(global->type))
                if (const VobjSymbol *symbol = objectSymbolOf(global))
                    m_constants.insert(symbol);
    }

    // Whether it changed the code.
    bool run()
    {
        CodeGenContext &c = m_comp.codeGen;
        size_t count = 0;
        for (VobjFragment *fragment : c.fragments)
            count += fragment->items.size();
        m_items.reserve(count);
        for (VobjFragment *fragment : c.fragments)
            for (VobjInsn *item : fragment->items) {
                RcItem d;
                d.item = item;
                d.fragment = fragment;
                m_items.push_back(d);
            }
        decode();
        // After a return the caller reads the saved registers and the result's (R15, R14-R15
        // or R12-R15 by its size), not the other argument registers.
        CType *type = c.function && c.function->type ? unqualified(c.function->type) : nullptr;
        if (type && type->kind == KindFunction && type->base) {
            CType *result = unqualified(type->base);
            const int kind = result->kind, bytes = result->size;
            const bool scalar = kind == KindSigned || kind == KindUnsigned || kind == KindPointer || kind == KindEnum
                || kind == KindFloat;
            const unsigned results = kind == KindVoid ? 0u
                : !scalar || bytes > 4                 ? 0xF000u
                : bytes <= 2                           ? 0x8000u
                                                       : 0xC000u;
            m_returnLive = (kEverything & ~kFlagsBit & ~0xF000u) | results;
        }
        bool changed = false;
        for (int round = 0; round < 4; ++round) {
            computeLiveness();
            if (!scan())
                break;
            changed = true;
        }
        // What a later call of this function reads: the argument registers live at its entry
        // (after a change the last liveness may hold more, never less). Only for a static
        // function: another unit's definition of a public one could read more.
        if (c.function && c.function->storageClass == StorageStatic && !m_liveIn.empty())
            if (const VobjSymbol *self = objectSymbolOf(c.function)) {
                c.argumentRegisters[self] = m_liveIn[0] & 0xF000u;
                bool returns = false;
                for (const RcItem &d : m_items)
                    returns = returns || (!d.deleted && d.plainReturn);
                if (returns && m_byteResult && (m_returnLive & 0xF000u) == 0x8000u)
                    c.byteResults.insert(self);
                else
                    c.byteResults.erase(self);
            }
        if (!changed)
            return false;
        for (VobjFragment *fragment : c.fragments)
            fragment->items.clear();
        for (RcItem &d : m_items)
            if (!d.deleted)
                d.fragment->items.push_back(d.item);
        c.lastInsn = nullptr;
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
            if (!it->deleted && it->fragment == c.fragment) {
                c.lastInsn = it->item;
                break;
            }
        return true;
    }

private:
    void decode()
    {
        TreeResults<int> &labelIndex = m_scratch.labelIndex;
        labelIndex.clear();
        for (size_t i = 0; i < m_items.size(); ++i) {
            RcItem &d = m_items[i];
            VobjInsn *item = d.item;
            if (item->objectClass() == VobjClass::Marker) {
                d.kind = RcKind::Label;
                d.uses = d.defs = 0;
                labelIndex.set(static_cast<VobjMarker *>(item), int(i));
            } else if (item->isMarker() || vobjCast<VobjAlignInsn>(item) || vobjCast<VobjResetLocusInsn>(item)) {
                d.kind = RcKind::Transparent;
            } else if ((d.insn = vobjMSP430Insn(item))) {
                decodeInstruction(d, &m_callees);
            } else {
                makeBarrier(d);
            }
        }
        // A label is a join this pass can follow when nothing but direct jumps seen before it
        // leads there (besides the code falling into it).
        m_knownJoin.assign(m_items.size(), false);
        std::vector<bool> &other = m_scratch.other;
        other.assign(m_items.size(), false);
        std::vector<int> &jumps = m_scratch.jumps;
        jumps.assign(m_items.size(), 0);
        std::vector<VobjMarker *> &markers = m_scratch.markers;
        for (size_t i = 0; i < m_items.size(); ++i) {
            RcItem &d = m_items[i];
            markers.clear();
            for (VobjExpr *operand : d.item->operands)
                collectMarkers(operand, markers);
            for (VobjMarker *marker : markers) {
                const int *const label = labelIndex.find(marker);
                if (!label)
                    continue;
                const bool direct = d.insn && d.insn->isJump() && !d.unknownTransfer && d.insn->operand1()
                    && vobjCast<VobjMarkerExpr>(d.insn->operand1())->marker == marker;
                if (direct) {
                    d.target = *label;
                    if (*label > int(i))
                        ++jumps[size_t(*label)];
                    else
                        other[size_t(*label)] = true;
                } else {
                    other[size_t(*label)] = true;
                }
            }
            if (d.insn && d.insn->isJump() && d.target < 0)
                d.unknownTransfer = true;
        }
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].kind == RcKind::Label)
                m_knownJoin[i] = !other[i] && jumps[i] > 0 && !static_cast<VobjMarker *>(m_items[i].item)->symbol;
    }

    // Backwards from the end, again only while a label some later jump goes back to changed
    // after that jump read it: every other item's sets are final once its successors' are, so
    // the sweeps end at the same sets as sweeping until nothing changes.
    void computeLiveness()
    {
        const size_t n = m_items.size();
        std::vector<unsigned> &liveIn = m_liveIn;
        liveIn.assign(n, 0);
        std::vector<unsigned char> &readBack = m_scratch.readBack;
        readBack.assign(n, 0);
        for (bool stale = true; stale;) {
            stale = false;
            unsigned next = kEverything; // past the end
            for (size_t k = n; k-- > 0;) {
                RcItem &d = m_items[k];
                if (d.deleted) {
                    if (next != liveIn[k] && readBack[k])
                        stale = true;
                    liveIn[k] = next;
                    continue;
                }
                unsigned out = 0;
                if (d.fallsThrough)
                    out |= next;
                if (d.target >= 0) {
                    out |= liveIn[size_t(d.target)];
                    if (size_t(d.target) < k)
                        readBack[size_t(d.target)] = 1;
                }
                if (d.unknownTransfer)
                    out = d.plainReturn ? m_returnLive : d.returns ? kEverything & ~kFlagsBit : kEverything;
                if (d.kind == RcKind::Barrier && !d.fallsThrough && !d.unknownTransfer)
                    out = kEverything;
                const unsigned in = (d.plainReturn ? m_returnLive : d.uses) | (out & ~d.defs);
                if (in != liveIn[k] && readBack[k])
                    stale = true;
                liveIn[k] = in;
                d.liveOut = out;
                next = in;
            }
        }
    }

    RcState freshState()
    {
        RcState s;
        const int first = m_values.freshNumbers(int(s.size()));
        for (size_t r = 0; r < s.size(); ++r)
            s[r] = first + int(r);
        return s;
    }

    void meet(RcState &into, const RcState &from)
    {
        for (size_t r = 0; r < into.size(); ++r)
            if (into[r] != from[r])
                into[r] = m_values.fresh(m_values.isByte(into[r]) && m_values.isByte(from[r]));
    }

    // The value a pure operation leaves in its register.
    int valueOf(const RcItem &d, const RcState &s)
    {
        const uint32_t word = d.insn->opcodeWord();
        const bool byte = msp430IsByte(word);
        const int old = s[size_t(d.dest)];
        if (d.insn->isSingleOperand()) {
            const int code = 0x100 | int(msp430SingleOperation(uint16_t(word)).kind) << 1 | (byte ? 1 : 0);
            return m_values.operation(code, old, 0, byte);
        }
        const RcSource src = readSource(msp430SourceMode(word), msp430SourceRegister(word), d.insn->operand1(), byte);
        const int sv = src.isConstant ? m_values.constant(src.value) : s[size_t(src.reg)];
        const uint32_t op = word & 0xF000;
        if (op == Msp::MOV)
            return byte ? m_values.lowByte(sv) : sv;
        int64_t a = 0, b = 0;
        if (m_values.constantOf(old, &a) && m_values.constantOf(sv, &b)) {
            const int64_t mask = byte ? 0xFF : 0xFFFF;
            int64_t r = 0;
            bool folded = true;
            if (op == Msp::ADD)
                r = a + b;
            else if (op == Msp::SUB)
                r = a - b;
            else if (op == Msp::AND)
                r = a & b;
            else if (op == Msp::XOR)
                r = a ^ b;
            else if (op == Msp::BIS)
                r = a | b;
            else if (op == Msp::BIC)
                r = a & ~b;
            else
                folded = false;
            if (folded)
                return m_values.constant(r & mask);
        }
        int left = old, right = sv;
        const bool commutes = op == Msp::ADD || op == Msp::AND || op == Msp::XOR || op == Msp::BIS;
        if (commutes && right < left)
            std::swap(left, right);
        return m_values.operation(int(op >> 12) | (byte ? 0x10 : 0), left, right, byte);
    }

    // The number of an operand a comparison reads: a register's value, a constant, or a word
    // of memory nothing writes at an address numbered alike; -1 for anything else.
    int operandNumber(unsigned mode, unsigned reg, VobjExpr *expr, bool byte, const RcState &s)
    {
        const RcSource src = readSource(mode, reg, expr, byte);
        if (src.isConstant)
            return m_values.constant(src.value);
        if (src.isRegister)
            return isWorkRegister(src.reg) ? s[size_t(src.reg)] : -1;
        if (!src.memory || src.increments || mode != MSP430ModeIndexed || !readOnlyAddress(expr, m_constants))
            return -1;
        const auto known = m_addresses.emplace(expr->text(), int(m_addresses.size()));
        const int base = src.reg >= 0 ? (isWorkRegister(src.reg) ? s[size_t(src.reg)] : -1) : 0;
        return base < 0 ? -1 : m_values.operation(0x500 | (byte ? 1 : 0), known.first->second, base, false);
    }

    // What the flags hold after CMP or BIT: equal numbers, equal flags.
    int comparisonNumber(const RcItem &d, const RcState &s)
    {
        if (!d.insn || d.fixed || !d.insn->isDoubleOperand())
            return -1;
        const uint32_t w = d.insn->opcodeWord(), op = w & 0xF000;
        if (op != Msp::CMP && op != Msp::BIT)
            return -1;
        const bool byte = msp430IsByte(w);
        const int a = operandNumber(msp430SourceMode(w), msp430SourceRegister(w), d.insn->operand1(), byte, s);
        const unsigned dm = msp430DestinationMode(w), dr = msp430DestinationRegister(w);
        const int b = dm == MSP430ModeRegister ? operandNumber(MSP430ModeRegister, dr, nullptr, byte, s)
                                               : operandNumber(MSP430ModeIndexed, dr, d.insn->operand2(), byte, s);
        if (a < 0 || b < 0)
            return -1;
        return m_values.operation(0x600 | int(op >> 12) << 1 | (byte ? 1 : 0), a, b, false);
    }

    // comparison: comparisonNumber(d, s), which the caller has at hand; value: valueOf(d, s)
    // where the caller has it (-1 where not).
    void step(const RcItem &d, RcState &s, int comparison, int value)
    {
        if (d.kind == RcKind::Barrier) {
            s = freshState();
            // A static function of the unit that returns a byte leaves R15's high byte clear.
            if (d.callee && m_comp.codeGen.byteResults.count(d.callee))
                s[15] = m_values.fresh(true);
            return;
        }
        // A byte operation into a register clears the register's high byte.
        const uint32_t w = d.insn ? d.insn->opcodeWord() : 0;
        const bool byteIntoRegister = d.insn && msp430IsByte(w)
            && ((d.insn->isDoubleOperand() && msp430DestinationMode(w) == MSP430ModeRegister)
                || (d.insn->isSingleOperand() && ((w >> 4) & 3) == MSP430ModeRegister));
        if (d.pure)
            s[size_t(d.dest)] = value >= 0 ? value : valueOf(d, s);
        else
            for (unsigned defs = d.defs & 0xFFFFu; defs; defs &= defs - 1) {
                const int r = __builtin_ctz(defs);
                s[size_t(r)] = m_values.fresh(byteIntoRegister && d.insn->isDoubleOperand()
                                              && int(msp430DestinationRegister(w)) == r);
            }
        if (d.defs & kFlagsBit)
            s[kFlagsSlot] = comparison >= 0 ? comparison : m_values.fresh();
    }

    // CMP or BIT of what the flags already hold the comparison of.
    bool dropComparison(size_t i, int comparison, const RcState &s)
    {
        if (comparison < 0 || comparison != s[kFlagsSlot])
            return false;
        m_items[i].deleted = true;
        return true;
    }

    size_t nextLive(size_t k) const
    {
        while (k < m_items.size() && (m_items[k].deleted || m_items[k].kind == RcKind::Transparent))
            ++k;
        return k;
    }

    // A run from i that writes only i's register, ending where the register holds what it
    // held before (the run is dropped) or what another register holds (one move instead).
    bool dropRecomputation(size_t i, RcState &s)
    {
        const RcItem &first = m_items[i];
        if (first.fixed)
            return false;
        const int reg = first.dest;
        RcState sim = s;
        bool setsFlags = false;
        int count = 0;
        WindowItems run;
        for (size_t j = i; j < m_items.size() && count < kWindow; j = nextLive(j + 1), ++count) {
            const RcItem &d = m_items[j];
            if (d.kind != RcKind::Instruction || !d.pure || d.fixed || d.dest != reg)
                return false;
            sim[size_t(reg)] = valueOf(d, sim);
            if (j == i)
                m_firstValue = {i, sim[size_t(reg)]};
            setsFlags = setsFlags || (d.defs & kFlagsBit);
            run.push_back(j);
            if (setsFlags && (d.liveOut & kFlagsBit))
                continue;
            if (sim[size_t(reg)] == s[size_t(reg)]) {
                for (size_t k : run)
                    m_items[k].deleted = true;
                return true;
            }
            if (run.size() < 2)
                continue;
            for (int x = 4; x < 16; ++x) {
                if (x == reg || s[size_t(x)] != sim[size_t(reg)])
                    continue;
                const uint32_t word = Msp::MOV | msp430SourceFields(MSP430ModeRegister, unsigned(x)) | unsigned(reg);
                auto *move = new VobjMSP430Insn(word, nullptr, nullptr, true,
                                                m_comp.codeGen.cpux ? VobjProcessorMode::MSP430X : VobjProcessorMode::MSP430);
                move->stackOffset = first.item->stackOffset;
                move->locus = first.item->locus;
                for (size_t k = 1; k < run.size(); ++k)
                    m_items[run[k]].deleted = true;
                RcItem &replaced = m_items[i];
                replaced.item = move;
                replaced.insn = move;
                decodeInstruction(replaced);
                s[size_t(reg)] = s[size_t(x)];
                return true;
            }
        }
        return false;
    }

    static uint32_t renamed(uint32_t word, bool single, unsigned from, unsigned to)
    {
        if (single)
            return (word & 0xF) == from ? (word & ~0xFu) | to : word;
        if (msp430SourceRegister(word) == from)
            word = (word & ~0xF00u) | to << 8;
        if (msp430DestinationRegister(word) == from)
            word = (word & ~0xFu) | to;
        return word;
    }

    // MOV Rt,Rd with Rt dead after it: the run that built Rt's value builds it in Rd instead.
    bool coalesceCopy(size_t k, RcState &s)
    {
        const RcItem &copy = m_items[k];
        if (copy.fixed || !copy.insn || !copy.insn->isDoubleOperand() || (copy.insn->opcodeWord() & 0xF000) != Msp::MOV)
            return false;
        const uint32_t word = copy.insn->opcodeWord();
        if (msp430SourceMode(word) != MSP430ModeRegister)
            return false;
        const int rt = int(msp430SourceRegister(word)), rd = copy.dest;
        if (!isWorkRegister(rt) || rt == rd || (copy.liveOut & (1u << rt)))
            return false;
        if (msp430IsByte(word) && !m_values.isByte(s[size_t(rt)]))
            return false;
        const unsigned tBit = 1u << rt, dBit = 1u << rd;
        WindowItems run;
        for (size_t p = k; p-- > 0 && run.size() < size_t(kWindow);) {
            const RcItem &d = m_items[p];
            if (d.deleted || d.kind == RcKind::Transparent)
                continue;
            // The run's first instruction may read Rd: it does so before Rd takes the value.
            const bool starts = (d.defs & tBit) && !(d.uses & tBit);
            if (d.kind != RcKind::Instruction || d.fixed || d.writesMemory || d.unknownTransfer || d.target >= 0
                || d.conditional || !d.fallsThrough || (d.defs & dBit) || (!starts && (d.uses & dBit)))
                return false;
            if ((d.uses | d.defs) & tBit)
                run.push_back(p);
            if (starts) {
                for (size_t q : run) {
                    RcItem &r = m_items[q];
                    r.insn->setOpcodeWord(renamed(r.insn->opcodeWord(), r.insn->isSingleOperand(), unsigned(rt), unsigned(rd)));
                    decodeInstruction(r);
                }
                m_items[k].deleted = true;
                s[size_t(rd)] = s[size_t(rt)];
                s[size_t(rt)] = m_values.fresh();
                return true;
            }
        }
        return false;
    }

    // The live item before k in the same straight run, or none at a label or the start.
    int previousInstruction(size_t k) const
    {
        for (size_t p = k; p-- > 0;) {
            const RcItem &d = m_items[p];
            if (d.deleted || d.kind == RcKind::Transparent)
                continue;
            return d.kind == RcKind::Instruction ? int(p) : -1;
        }
        return -1;
    }

    static bool isRegisterMove(const RcItem &d, bool byte)
    {
        if (!d.pure || d.fixed || !d.insn->isDoubleOperand())
            return false;
        const uint32_t w = d.insn->opcodeWord();
        return (w & 0xF000) == Msp::MOV && msp430IsByte(w) == byte && msp430SourceMode(w) == MSP430ModeRegister
            && isWorkRegister(int(msp430SourceRegister(w)));
    }

    // MOV Rs,Rt then MOV.B Rt,Rt: one MOV.B Rs,Rt.
    bool narrowMove(size_t i)
    {
        RcItem &d = m_items[i];
        if (!isRegisterMove(d, false))
            return false;
        const size_t j = nextLive(i + 1);
        if (j >= m_items.size())
            return false;
        RcItem &next = m_items[j];
        if (!isRegisterMove(next, true) || next.dest != d.dest || int(msp430SourceRegister(next.insn->opcodeWord())) != d.dest)
            return false;
        d.insn->setOpcodeWord(d.insn->opcodeWord() | MSP430ByteBit);
        decodeInstruction(d);
        next.deleted = true;
        return true;
    }

    // OP Ra,Rb; MOV Rb,Rc with a commutative OP and Ra dead after it: OP Rb,Ra; MOV Ra,Rc, so
    // that the run building Ra can build Rc instead.
    bool swapIntoCopy(size_t k, RcState &s)
    {
        RcItem &copy = m_items[k];
        if (!isRegisterMove(copy, false))
            return false;
        const int p = previousInstruction(k);
        if (p < 0)
            return false;
        RcItem &op = m_items[size_t(p)];
        if (!op.pure || op.fixed || !op.insn->isDoubleOperand())
            return false;
        const uint32_t w = op.insn->opcodeWord(), kind = w & 0xF000;
        if (msp430IsByte(w) || msp430SourceMode(w) != MSP430ModeRegister
            || !(kind == Msp::ADD || kind == Msp::XOR || kind == Msp::AND || kind == Msp::BIS))
            return false;
        const int ra = int(msp430SourceRegister(w)), rb = op.dest;
        const uint32_t cw = copy.insn->opcodeWord();
        if (!isWorkRegister(ra) || ra == rb || int(msp430SourceRegister(cw)) != rb || (op.liveOut & (1u << ra))
            || (copy.liveOut & (1u << rb)))
            return false;
        op.insn->setOpcodeWord((w & ~0xF0Fu) | unsigned(rb) << 8 | unsigned(ra));
        decodeInstruction(op);
        copy.insn->setOpcodeWord((cw & ~0xF00u) | unsigned(ra) << 8);
        decodeInstruction(copy);
        const RcState before = s;
        s[size_t(ra)] = s[size_t(rb)];
        s[size_t(rb)] = m_values.fresh();
        if (copy.dest == ra) {
            copy.deleted = true; // the operation now leaves its result where the copy took it
            return true;
        }
        if (coalesceCopy(k, s))
            return true;
        op.insn->setOpcodeWord(w);
        decodeInstruction(op);
        copy.insn->setOpcodeWord(cw);
        decodeInstruction(copy);
        s = before;
        return false;
    }

    // A pure operation whose register and flags nobody reads.
    bool dropDeadDefinition(size_t i)
    {
        RcItem &d = m_items[i];
        if (!d.pure || d.fixed || (d.liveOut & (1u << d.dest)) || ((d.defs & kFlagsBit) && (d.liveOut & kFlagsBit)))
            return false;
        d.deleted = true;
        return true;
    }

    // MOV Rs,Rt: the reads of Rt that follow, while Rs still holds the value, read Rs instead,
    // when Rt is dead after the last of them.
    bool propagateCopy(size_t i)
    {
        RcItem &copy = m_items[i];
        // MOV.B Rs,Rt: only byte operations that read Rt as their source can read Rs instead.
        const bool byteCopy = isRegisterMove(copy, true);
        if (!byteCopy && !isRegisterMove(copy, false))
            return false;
        const int rs = int(msp430SourceRegister(copy.insn->opcodeWord())), rt = copy.dest;
        if (rs == rt)
            return false;
        const unsigned sBit = 1u << rs, tBit = 1u << rt;
        WindowItems readers;
        bool done = !(copy.liveOut & tBit);
        size_t j = i;
        for (int count = 0; !done && count < kWindow; ++count) {
            j = nextLive(j + 1);
            if (j >= m_items.size())
                return false;
            const RcItem &d = m_items[j];
            if (d.kind != RcKind::Instruction || d.fixed || d.unknownTransfer)
                return false;
            if (d.uses & tBit) {
                if (d.defs & tBit)
                    return false; // reads and writes Rt: its operand cannot change alone
                if (byteCopy) {
                    const uint32_t w = d.insn->opcodeWord();
                    if (!d.insn->isDoubleOperand() || !msp430IsByte(w) || msp430SourceMode(w) != MSP430ModeRegister
                        || int(msp430SourceRegister(w)) != rt || int(msp430DestinationRegister(w)) == rt)
                        return false;
                }
                readers.push_back(j);
            }
            if (d.defs & tBit) {
                done = true; // a new value: the copy's ends here
                break;
            }
            if (d.target >= 0 && (m_liveIn[size_t(d.target)] & tBit))
                return false;
            if (!(d.liveOut & tBit)) {
                done = true;
                break;
            }
            if (d.defs & sBit)
                return false; // Rs changes while Rt is still wanted
        }
        if (!done)
            return false; // Rt is still wanted past the runs this pass looks at
        for (size_t q : readers) {
            RcItem &r = m_items[q];
            r.insn->setOpcodeWord(renamed(r.insn->opcodeWord(), r.insn->isSingleOperand(), unsigned(rt), unsigned(rs)));
            decodeInstruction(r);
        }
        copy.deleted = true;
        // Rs is now read up to the last reader: the liveness there is out of date this round.
        if (!readers.empty())
            m_staleUntil = std::max(m_staleUntil, readers.back());
        return true;
    }

    bool scan()
    {
        bool changed = false;
        m_staleUntil = 0;
        m_byteResult = true;
        const size_t n = m_items.size();
        // Each join's state is read only once it is joined: only the flags start afresh.
        if (m_joins.size() < n)
            m_joins.resize(n);
        std::vector<RcState> &joins = m_joins;
        std::vector<bool> &joined = m_joined;
        joined.assign(n, false);
        RcState s = freshState();
        bool reachable = true;
        for (size_t i = 0; i < n; ++i) {
            RcItem &d = m_items[i];
            if (d.deleted || d.kind == RcKind::Transparent)
                continue;
            if (d.kind == RcKind::Label) {
                if (!m_knownJoin[i]) {
                    s = freshState();
                } else if (joined[i]) {
                    if (reachable)
                        meet(s, joins[i]);
                    else
                        s = joins[i];
                } else if (!reachable) {
                    s = freshState();
                }
                reachable = true;
                continue;
            }
            m_firstValue.first = SIZE_MAX;
            // Only what needs no liveness, where a copy's propagation has made it out of date.
            const bool liveKnown = !(m_staleUntil > 0 && i <= m_staleUntil);
            const int comparison = comparisonNumber(d, s);
            if (dropComparison(i, comparison, s)) {
                changed = true;
                continue;
            }
            if (liveKnown && d.pure && dropDeadDefinition(i)) {
                changed = true;
                continue;
            }
            if (d.pure && narrowMove(i))
                changed = true;
            if (liveKnown && d.pure && dropRecomputation(i, s)) {
                changed = true;
                continue; // the run is gone (or one move); the state is what it left
            }
            if (liveKnown && d.pure && coalesceCopy(i, s)) {
                changed = true;
                continue;
            }
            if (liveKnown && d.pure && swapIntoCopy(i, s)) {
                changed = true;
                continue;
            }
            if (liveKnown && d.pure && propagateCopy(i)) {
                changed = true;
                continue;
            }
            if (d.plainReturn)
                m_byteResult = m_byteResult && m_values.isByte(s[15]);
            // What the attempt to drop a run from here found this item to leave: the rewrites
            // tried since changed neither the item nor the state, or they would have gone on.
            step(d, s, comparison, m_firstValue.first == i ? m_firstValue.second : -1);
            if (d.target >= 0 && m_knownJoin[size_t(d.target)] && size_t(d.target) > i) {
                const size_t t = size_t(d.target);
                if (joined[t])
                    meet(joins[t], s);
                else
                    joins[t] = s, joined[t] = true;
            }
            reachable = d.fallsThrough;
        }
        return changed;
    }

    Compilation &m_comp;
    RcScratch &m_scratch;
    unsigned m_returnLive = kEverything & ~kFlagsBit;
    std::vector<RcItem> &m_items;
    std::vector<unsigned> &m_liveIn;
    RcCallees m_callees;
    std::map<std::string, int> m_addresses;
    std::set<const VobjSymbol *> m_constants;
    size_t m_staleUntil = 0; // items up to here have liveness that changes made out of date
    std::pair<size_t, int> m_firstValue{SIZE_MAX, -1}; // the item a run was tried from, its value
    bool m_byteResult = true; // every return of the last scan had a byte in R15
    std::vector<bool> &m_knownJoin;
    std::vector<RcState> &m_joins;  // a scan's states at the joins, kept from scan to scan
    std::vector<bool> &m_joined;
    RcValues &m_values;
};

} // namespace

void collectMarkers(VobjExpr *expr, std::vector<VobjMarker *> &out)
{
    if (!expr)
        return;
    if (auto *m = vobjCast<VobjMarkerExpr>(expr))
        out.push_back(m->marker);
    else if (auto *b = vobjCast<VobjBinaryExpr>(expr)) {
        collectMarkers(b->left, out);
        collectMarkers(b->right, out);
    }
}

namespace {

// With MCCOMP_CHECK_KEPT set (read once, at the first function optimised), every outcome given
// again is checked against the pass run afresh: a kept outcome that is not the pass's would be
// wrong code nobody sees.
bool checkKeptOutcomes()
{
    static const bool check = [] {
        const char *value = std::getenv("MCCOMP_CHECK_KEPT");
        return value && *value;
    }();
    return check;
}

// The pass's outcome kept by everything it reads of a function's code and of the unit: the
// same code comes again in a trial's compile of the functions it leaves as they were, and in
// functions written alike. The code is read with its labels as their places in it and its
// symbols in the order they first appear, each with what the pass asks of it (a run-time
// routine's, the argument registers a static function reads, whether it returns a byte,
// whether it is a constant object), and the texts of the read-only addresses comparisons read
// as the order they first appear in: equal records, equal decisions.
class RcMemo {
public:
    // Reads the function's code and what the pass asks of the unit into the record. For the
    // plan of unsaved registers (saveCode given): also which items save and restore registers
    // and the registers each call's arguments were placed in.
    void read(Compilation &comp, const std::vector<VobjInsn *> *saveCode = nullptr)
    {
        const CodeGenContext &c = comp.codeGen;
        m_key.clear();
        m_items.clear();
        m_fragments.clear();
        m_words.clear();
        m_labels.clear();
        m_symbols.clear();
        m_texts.clear();
        m_runtime.clear();
        m_constants.clear();
        m_saveCode.clear();
        if (saveCode)
            for (VobjInsn *item : *saveCode)
                m_saveCode.insert(item);
        for (const auto &[key, symbol] : c.runtimeSymbols)
            m_runtime.insert(symbol);
        for (const auto &[global, count] : comp.function.globalCounts)
            if (global->storageClass == StorageStatic && constantObjectType(global->type))
                if (const VobjSymbol *symbol = objectSymbolOf(global))
                    m_constants.insert(symbol);
        size_t count = 0;
        for (VobjFragment *fragment : c.fragments)
            count += fragment->items.size();
        m_items.reserve(count);
        m_fragments.reserve(count);
        m_key.reserve(8 * count + 4);
        for (VobjFragment *fragment : c.fragments)
            for (VobjInsn *item : fragment->items) {
                if (item->objectClass() == VobjClass::Marker)
                    m_labels.set(static_cast<VobjMarker *>(item), int(m_items.size()));
                m_items.push_back(item);
                m_fragments.push_back(fragment);
            }
        CType *type = c.function && c.function->type ? unqualified(c.function->type) : nullptr;
        if (type && type->kind == KindFunction && type->base) {
            CType *result = unqualified(type->base);
            put(1u + unsigned(result->kind));
            put(unsigned(result->size));
        } else {
            put(0);
        }
        put((c.function && c.function->storageClass == StorageStatic ? 1u : 0u)
            | (c.function && objectSymbolOf(c.function) ? 2u : 0u) | (c.cpux ? 4u : 0u));
        for (VobjInsn *item : m_items) {
            VobjMSP430Insn *insn = nullptr;
            if (item->objectClass() == VobjClass::Marker) {
                put(static_cast<VobjMarker *>(item)->symbol ? 1u : 2u);
            } else if (item->isMarker() || vobjCast<VobjAlignInsn>(item) || vobjCast<VobjResetLocusInsn>(item)) {
                put(3);
            } else if ((insn = vobjMSP430Insn(item))) {
                put(4);
                put(insn->opcodeWord());
                put(unsigned(insn->extraWord));
            } else {
                put(5);
            }
            if (saveCode) {
                // Only a call the generator flagged has its arguments' registers noted.
                const bool flagged = insn && (insn->extraWord == FlagCallNoStackArgs || insn->extraWord == FlagCallWithStackArgs);
                const auto placed = flagged ? c.callArguments.find(item) : c.callArguments.end();
                put(m_saveCode.contains(item) ? 1u : 0u);
                put(placed != c.callArguments.end() ? placed->second + 1u : 0u);
            }
            for (VobjExpr *operand : item->operands) {
                if (operand)
                    expression(comp, operand);
                else
                    put(0);
            }
            // What the flags hold after a comparison may be a word of read-only memory, known
            // by its address's text.
            const uint32_t w = insn ? insn->opcodeWord() : 0;
            if (insn && insn->isDoubleOperand() && ((w & 0xF000) == Msp::CMP || (w & 0xF000) == Msp::BIT))
                for (VobjExpr *operand : item->operands)
                    put(operand && readOnlyAddress(operand, m_constants) ? textNumber(operand->text()) : 0u);
        }
    }

    struct Outcome;

    // Whether each outcome given again is to be checked: a copy of the setting, so that a hit
    // asks one flag.
    const bool check = checkKeptOutcomes();

    // The outcome recorded for the same record, if there is one. When there is none, notes the
    // instructions' words for the record of the pass's outcome.
    const Outcome *kept()
    {
        const auto found = m_outcomes.find(hashOf(m_key));
        if (found == m_outcomes.end() || found->second.key != m_key) {
            for (VobjInsn *item : m_items) {
                VobjMSP430Insn *insn = vobjMSP430Insn(item);
                m_words.push_back(insn ? insn->opcodeWord() : 0);
            }
            return nullptr;
        }
        return &found->second;
    }

    // Gives the function read last the outcome kept for its record.
    void replay(Compilation &comp, const Outcome &o)
    {
        CodeGenContext &c = comp.codeGen;
        for (const auto &[index, word] : o.words)
            static_cast<VobjMSP430Insn *>(m_items[index])->setOpcodeWord(word);
        for (const auto &[index, word] : o.moves) {
            VobjInsn *original = m_items[index];
            auto *move = new VobjMSP430Insn(word, nullptr, nullptr, true,
                                            c.cpux ? VobjProcessorMode::MSP430X : VobjProcessorMode::MSP430);
            move->stackOffset = original->stackOffset;
            move->locus = original->locus;
            m_items[index] = move;
        }
        if (o.sets)
            if (const VobjSymbol *self = objectSymbolOf(c.function)) {
                c.argumentRegisters[self] = o.arguments;
                if (o.byteResult)
                    c.byteResults.insert(self);
                else
                    c.byteResults.erase(self);
            }
        if (!o.changed)
            return;
        for (VobjFragment *fragment : c.fragments)
            fragment->items.clear();
        size_t next = 0;
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (next < o.deleted.size() && o.deleted[next] == i) {
                ++next;
                continue;
            }
            m_fragments[i]->items.push_back(m_items[i]);
        }
        c.lastInsn = nullptr;
        next = o.deleted.size();
        for (size_t i = m_items.size(); i-- > 0;) {
            if (next > 0 && o.deleted[next - 1] == i) {
                --next;
                continue;
            }
            if (m_fragments[i] == c.fragment) {
                c.lastInsn = m_items[i];
                break;
            }
        }
    }

    // The plan of unsaved registers recorded for the function read last with the same
    // candidates and saved registers, if there is one.
    bool replayPlan(unsigned candidates, unsigned saved, std::array<int, 16> &to, unsigned &planned)
    {
        put(candidates);
        put(saved);
        const auto found = m_outcomes.find(hashOf(m_key));
        if (found == m_outcomes.end() || found->second.key != m_key)
            return false;
        to = found->second.to;
        planned = found->second.planned;
        return true;
    }

    void recordPlan(const std::array<int, 16> &to, unsigned planned)
    {
        if (m_kept + m_key.size() > kRoom)
            return;
        const auto [at, added] = m_outcomes.try_emplace(hashOf(m_key));
        if (!added)
            return;
        at->second.key = m_key;
        at->second.to = to;
        at->second.planned = planned;
        m_kept += m_key.size();
    }

    // Keeps what the pass made of the function read last, while the records stay within their room.
    void record(Compilation &comp, const std::vector<RcItem> &items, bool changed)
    {
        if (m_kept + m_key.size() > kRoom || items.size() != m_items.size())
            return;
        const CodeGenContext &c = comp.codeGen;
        Outcome o;
        o.changed = changed;
        for (size_t i = 0; i < items.size(); ++i) {
            const RcItem &d = items[i];
            if (d.deleted)
                o.deleted.push_back(uint32_t(i));
            if (d.item != m_items[i])
                o.moves.emplace_back(uint32_t(i), d.insn->opcodeWord());
            if (auto *insn = vobjMSP430Insn(m_items[i]); insn && insn->opcodeWord() != m_words[i])
                o.words.emplace_back(uint32_t(i), insn->opcodeWord());
        }
        if (c.function && c.function->storageClass == StorageStatic && !items.empty())
            if (const VobjSymbol *self = objectSymbolOf(c.function)) {
                const auto arguments = c.argumentRegisters.find(self);
                o.sets = arguments != c.argumentRegisters.end();
                o.arguments = o.sets ? arguments->second : 0;
                o.byteResult = c.byteResults.count(self) != 0;
            }
        const auto [at, added] = m_outcomes.try_emplace(hashOf(m_key));
        if (!added)
            return; // another record with the same hash keeps its place
        o.key = m_key;
        m_kept += m_key.size();
        at->second = std::move(o);
    }

    struct Outcome {
        std::vector<uint32_t> key;
        bool changed = false;
        bool sets = false, byteResult = false;
        unsigned arguments = 0;
        std::vector<uint32_t> deleted;
        std::vector<std::pair<uint32_t, uint32_t>> words, moves;
        std::array<int, 16> to{};  // a plan of unsaved registers
        unsigned planned = 0;
    };

private:
    // Words of records kept at most (4 bytes each): the code of a unit's distinct functions.
    static constexpr size_t kRoom = size_t(1) << 21;

    void put(unsigned word) { m_key.push_back(word); }

    static std::uint64_t hashOf(const std::vector<uint32_t> &key)
    {
        return std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char *>(key.data()), key.size() * sizeof(uint32_t)));
    }

    unsigned textNumber(const std::string &text)
    {
        const auto at = std::find(m_texts.begin(), m_texts.end(), text);
        if (at != m_texts.end())
            return unsigned(at - m_texts.begin()) + 1;
        m_texts.push_back(text);
        return unsigned(m_texts.size());
    }

    void expression(Compilation &comp, VobjExpr *expr)
    {
        if (!expr) {
            put(0);
        } else if (auto *k = vobjCast<VobjConstExpr>(expr)) {
            put(1);
            put(uint32_t(uint64_t(k->value)));
            put(uint32_t(uint64_t(k->value) >> 32));
        } else if (auto *b = vobjCast<VobjBinaryExpr>(expr)) {
            put(2);
            put(unsigned(b->code));
            expression(comp, b->left);
            expression(comp, b->right);
        } else if (auto *symbol = vobjCast<VobjSymbolExpr>(expr)) {
            const CodeGenContext &c = comp.codeGen;
            const int *const seen = m_symbols.find(symbol->symbol);
            const int number = seen ? *seen : int(m_symbols.size());
            if (!seen)
                m_symbols.set(symbol->symbol, number);
            const auto arguments = c.argumentRegisters.find(symbol->symbol);
            put(3);
            put(unsigned(number));
            put((m_runtime.count(symbol->symbol) ? 1u : 0u) | (c.byteResults.count(symbol->symbol) ? 2u : 0u)
                | (m_constants.count(symbol->symbol) ? 4u : 0u) | (arguments != c.argumentRegisters.end() ? 8u : 0u));
            put(arguments != c.argumentRegisters.end() ? arguments->second : 0u);
        } else if (auto *m = vobjCast<VobjMarkerExpr>(expr)) {
            const int *const label = m->marker ? m_labels.find(m->marker) : nullptr;
            const VobjSection *section = m->marker && m->marker->fragment ? m->marker->fragment->section : nullptr;
            put(4);
            put(label ? unsigned(*label) : ~0u);
            put(section && (section->sectionKind() == VobjSectionKindCode || section->sectionKind() == VobjSectionKindConst)
                    ? 1u : 0u);
        } else if (auto *r = vobjCast<VobjRegisterExpr>(expr)) {
            put(5);
            put(unsigned(r->registerNumber));
        } else {
            put(6);
            put(unsigned(expr->objectClass()));
        }
    }

    std::vector<uint32_t> m_key;
    std::vector<VobjInsn *> m_items;          // the function's, in order
    std::vector<VobjFragment *> m_fragments;  // each item's
    std::vector<uint32_t> m_words;            // each instruction's word as read
    TreeResults<int> m_labels, m_symbols;
    std::vector<std::string> m_texts;
    std::set<const VobjSymbol *> m_runtime, m_constants;
    TreeMarks m_saveCode;
    std::unordered_map<std::uint64_t, Outcome> m_outcomes;
    size_t m_kept = 0;
};

[[noreturn]] void keptOutcomeDiffers(const Compilation &comp, const char *what)
{
    const SymbolEntry *function = comp.codeGen.function;
    const std::string name = function && function->name
        ? std::string(function->name->text, size_t(function->name->length)) : std::string("?");
    std::fflush(stdout);
    throw HException("internal error: the " + std::string(what) + " kept for code read alike differs from the one made afresh for function '" + name + "'");
}

// What the pass leaves of a function: the items of each fragment with their words, the last
// item of the current fragment, and what it notes of a static function for later calls.
class FunctionCode {
public:
    explicit FunctionCode(const Compilation &comp)
    {
        const CodeGenContext &c = comp.codeGen;
        for (VobjFragment *fragment : c.fragments) {
            m_items.push_back(fragment->items);
            for (VobjInsn *item : fragment->items) {
                const VobjMSP430Insn *insn = vobjMSP430Insn(item);
                m_words.push_back(insn ? insn->opcodeWord() : 0);
                if (item == c.lastInsn)
                    m_last = int(m_words.size()) - 1;
            }
        }
        m_lastItem = c.lastInsn;
        m_self = c.function ? objectSymbolOf(c.function) : nullptr;
        if (m_self) {
            const auto arguments = c.argumentRegisters.find(m_self);
            m_hasArguments = arguments != c.argumentRegisters.end();
            m_arguments = m_hasArguments ? arguments->second : 0;
            m_byteResult = c.byteResults.count(m_self) != 0;
        }
    }

    // Puts the function back as it was taken.
    void restore(Compilation &comp) const
    {
        CodeGenContext &c = comp.codeGen;
        size_t word = 0;
        for (size_t f = 0; f < c.fragments.size(); ++f) {
            c.fragments[f]->items = m_items[f];
            for (VobjInsn *item : m_items[f])
                if (VobjMSP430Insn *insn = vobjMSP430Insn(item))
                    insn->setOpcodeWord(m_words[word++]);
                else
                    ++word;
        }
        c.lastInsn = m_lastItem;
        if (m_self) {
            if (m_hasArguments)
                c.argumentRegisters[m_self] = m_arguments;
            else
                c.argumentRegisters.erase(m_self);
            if (m_byteResult)
                c.byteResults.insert(m_self);
            else
                c.byteResults.erase(m_self);
        }
    }

    // The same code: each item the same (or, one the pass made, alike: an instruction with the
    // same word, stack offset, source line and no operands) with the same word, in the same
    // place, and the same notes.
    bool sameAs(const FunctionCode &other, const FunctionCode &before) const
    {
        if (m_items.size() != other.m_items.size() || m_words != other.m_words || m_last != other.m_last
            || m_hasArguments != other.m_hasArguments || m_arguments != other.m_arguments
            || m_byteResult != other.m_byteResult)
            return false;
        std::set<const VobjInsn *> original;
        for (const auto &items : before.m_items)
            original.insert(items.begin(), items.end());
        for (size_t f = 0; f < m_items.size(); ++f) {
            if (m_items[f].size() != other.m_items[f].size())
                return false;
            for (size_t i = 0; i < m_items[f].size(); ++i) {
                VobjInsn *a = m_items[f][i], *b = other.m_items[f][i];
                if (a == b)
                    continue;
                if (original.count(a) || original.count(b) || !vobjMSP430Insn(a) || !vobjMSP430Insn(b)
                    || a->stackOffset != b->stackOffset || a->locus != b->locus || a->extraWord != b->extraWord
                    || a->operands[0] || a->operands[1] || b->operands[0] || b->operands[1])
                    return false;
            }
        }
        return true;
    }

private:
    std::vector<VobjList<VobjInsn *>> m_items;  // by fragment
    std::vector<uint32_t> m_words;              // each item's, in order
    int m_last = -1;                            // the last item's place among them
    VobjInsn *m_lastItem = nullptr;
    const VobjSymbol *m_self = nullptr;
    bool m_hasArguments = false, m_byteResult = false;
    unsigned m_arguments = 0;
};

} // namespace

void removeRedundantCode(Compilation &comp)
{
    if (comp.codeGen.fragments.empty())
        return;
    thread_local RcScratch scratch;
    thread_local RcMemo memo;
    memo.read(comp);
    if (const RcMemo::Outcome *kept = memo.kept()) {
        if (!memo.check) {
            memo.replay(comp, *kept);
            return;
        }
        const FunctionCode before(comp);
        memo.replay(comp, *kept);
        const FunctionCode replayed(comp);
        before.restore(comp);
        RedundantCodePass(comp, scratch).run();
        if (!FunctionCode(comp).sameAs(replayed, before))
            keptOutcomeDiffers(comp, "redundant code's outcome");
        return;
    }
    RedundantCodePass pass(comp, scratch);
    const bool changed = pass.run();
    memo.record(comp, scratch.items, changed);
}

namespace {

// The registers a field names, R4-R15 only: the others are never renamed.
unsigned namedRegisters(uint32_t word)
{
    unsigned mask = 0;
    auto note = [&](unsigned reg) {
        if (reg >= 4)
            mask |= 1u << reg;
    };
    if (msp430IsDoubleOperand(word)) {
        note(msp430SourceRegister(word));
        note(msp430DestinationRegister(word));
    } else if (msp430IsSingleOperand(word) && (word & 0xFFFF) < 0x1400) {
        note(word & 0xF);
    }
    return mask;
}

uint32_t renamedWord(uint32_t word, const std::array<int, 16> &to)
{
    auto rename = [&](unsigned reg) { return to[reg] >= 0 ? unsigned(to[reg]) : reg; };
    if (msp430IsDoubleOperand(word))
        return (word & ~0x0F0Fu) | rename(msp430SourceRegister(word)) << 8 | rename(msp430DestinationRegister(word));
    if (msp430IsSingleOperand(word) && (word & 0xFFFF) < 0x1400)
        return (word & ~0xFu) | rename(word & 0xF);
    return word;
}

// A word copy from one register to another: MOV.W Rs,Rd.
bool wordCopy(uint32_t word, int &from, int &into)
{
    if (!msp430IsDoubleOperand(word) || (word & 0xF000) != Msp::MOV || msp430IsByte(word) ||
        msp430SourceMode(word) != MSP430ModeRegister || msp430DestinationMode(word) != MSP430ModeRegister)
        return false;
    from = int(msp430SourceRegister(word));
    into = int(msp430DestinationRegister(word));
    return true;
}

// The registers the caller reads after a return: the result's (R15, R14-R15 or R12-R15).
unsigned resultRegisters(const Compilation &comp)
{
    const CodeGenContext &c = comp.codeGen;
    CType *type = c.function && c.function->type ? unqualified(c.function->type) : nullptr;
    if (!type || type->kind != KindFunction || !type->base)
        return 0xF000u;
    CType *result = unqualified(type->base);
    const int kind = result->kind, bytes = result->size;
    const bool scalar = kind == KindSigned || kind == KindUnsigned || kind == KindPointer || kind == KindEnum
        || kind == KindFloat;
    return kind == KindVoid ? 0u : !scalar || bytes > 4 ? 0xF000u : bytes <= 2 ? 0x8000u : 0xC000u;
}

// The function's code read as register transfers for renaming: every call (a C function's or a
// run-time routine's, both take their operands in R12-R15 and on the stack and keep R4-R11)
// counts as reading the registers its arguments were placed in (all of R12-R15 where those
// are not known) and as changing none, so whatever a register holds across a call stays live;
// a value of R4-R11 that is live across a call is never renamed.
class SaveRenaming {
public:
    struct Scratch;

    SaveRenaming(Compilation &comp, const std::vector<VobjInsn *> &saveCode, Scratch &scratch)
        : m_comp(comp), m_labels(scratch.labels), m_items(scratch.items), m_liveIn(scratch.liveIn),
          m_copies(scratch.copies)
    {
        for (VobjInsn *item : saveCode)
            m_saveCode.insert(item);
        m_items.clear();
        m_labels.clear();
    }

    bool decode()
    {
        const CodeGenContext &c = m_comp.codeGen;
        const unsigned results = resultRegisters(m_comp);
        TreeResults<int> &labels = m_labels;
        for (VobjFragment *fragment : c.fragments)
            for (VobjInsn *item : fragment->items) {
                Item d;
                d.item = item;
                if (m_saveCode.contains(item)) {
                    d.transparent = true;
                } else if (item->objectClass() == VobjClass::Marker) {
                    d.transparent = true;
                    labels.set(static_cast<VobjMarker *>(item), int(m_items.size()));
                } else if (item->isMarker() || vobjCast<VobjAlignInsn>(item) || vobjCast<VobjResetLocusInsn>(item)) {
                    d.transparent = true;
                } else if ((d.insn = vobjMSP430Insn(item))) {
                    if (!decodeItem(d, results))
                        return false;
                } else {
                    return false;
                }
                m_items.push_back(d);
            }
        for (Item &d : m_items) {
            if (!d.insn || !d.insn->isJump())
                continue;
            auto *marker = vobjCast<VobjMarkerExpr>(d.insn->operand1());
            const int *const found = marker ? labels.find(marker->marker) : nullptr;
            if (!found)
                return false;
            d.target = *found;
        }
        return !m_items.empty();
    }

    // Each register takes the name of one it is copied from or to; the first such copy is
    // tried first. Where that leaves some unrenamed (a value built in saved registers and
    // handed to R12-R15 at the end, its words taken from other argument registers on the
    // way), the last copies are tried first instead, and the plan that renames more is kept.
    // Where the first renames none, neither can the last: each register is offered the same
    // names in another order, and the items never change. The items are left as the order
    // tried last renamed them.
    unsigned plan(unsigned candidates, unsigned targets, std::array<int, 16> &to)
    {
        std::vector<Masks> original;
        const unsigned first = planInOrder(candidates, targets, to, false, &original);
        if (first == candidates || first == 0)
            return first;
        for (size_t i = 0; i < m_items.size(); ++i) {
            m_items[i].uses = original[i].uses;
            m_items[i].defs = original[i].defs;
            m_items[i].named = original[i].named;
        }
        std::array<int, 16> latest{};
        const unsigned last = planInOrder(candidates, targets, latest, true, nullptr);
        if (__builtin_popcount(last) > __builtin_popcount(first)) {
            to = latest;
            return last;
        }
        return first;
    }

private:
    // What a renaming changes of an item.
    struct Masks {
        unsigned uses, defs, named;
    };

    // The masks the items had are kept in original, where given, before the first renaming.
    unsigned planInOrder(unsigned candidates, unsigned targets, std::array<int, 16> &to, bool latestCopies,
                         std::vector<Masks> *original)
    {
        to.fill(-1);
        unsigned renamed = 0, kept = 0;
        // The liveness, the registers live across calls and the word copies follow from the
        // items and the names given so far alone: found again only after a renaming.
        bool live = false;
        unsigned acrossCalls = 0;
        // First into R12-R15, which need no save; then the rest into the saved registers.
        for (int sweep = 0; sweep < 2; ++sweep) {
            for (int k = 11; k >= 4; --k) {
                const unsigned bit = 1u << k;
                if (!(candidates & bit) || (m_fixed & bit) || (kept & bit) || (renamed & bit))
                    continue;
                if (!live) {
                    computeLiveness();
                    acrossCalls = 0;
                    for (const Item &d : m_items)
                        if (d.call)
                            acrossCalls |= d.liveOut | d.named;
                    findCopies(to);
                }
                live = true;
                if (m_liveIn.front() & bit)
                    continue;
                const bool acrossCall = (acrossCalls & bit) != 0;
                // A call changes R12-R15 but keeps the saved registers.
                const unsigned choices = sweep == 0 ? (acrossCall ? 0u : 0xF000u) : targets & ~renamed & ~bit & 0x0FF0u;
                const int j = partner(k, choices, latestCopies);
                if (j < 0)
                    continue;
                if (j < 12)
                    kept |= 1u << j;
                to[size_t(k)] = j;
                renamed |= bit;
                live = false;
                if (original && original->empty()) {
                    original->reserve(m_items.size());
                    for (const Item &d : m_items)
                        original->push_back({d.uses, d.defs, d.named});
                }
                const unsigned into = 1u << j;
                for (Item &d : m_items) {
                    auto move = [&](unsigned &mask) {
                        if (mask & bit)
                            mask = (mask & ~bit) | into;
                    };
                    move(d.uses);
                    move(d.defs);
                    move(d.named);
                }
            }
        }
        return renamed;
    }

    struct Item : RcItem {
        bool transparent = false;
        bool call = false;
        unsigned named = 0;
    };

    bool decodeItem(Item &d, unsigned results)
    {
        const uint32_t word = d.insn->opcodeWord();
        if (d.insn->isExtended() || word > 0xFFFF)
            return false;
        decodeInstruction(d, nullptr);
        d.named = namedRegisters(word);
        const bool flaggedCall = d.insn->isSingleOperand() && (word & 0xFFFF) < 0x1400 &&
            msp430SingleOperation(uint16_t(word)).kind == MSP430SingleKind::Call &&
            (d.insn->extraWord == FlagCallNoStackArgs || d.insn->extraWord == FlagCallWithStackArgs);
        if (flaggedCall) {
            const auto placed = m_comp.codeGen.callArguments.find(d.item);
            const unsigned arguments = placed != m_comp.codeGen.callArguments.end() ? placed->second : 0xF000u;
            d.call = true;
            d.kind = RcKind::Instruction;
            d.uses = arguments | d.named | 1u << MSP430SP;
            d.defs = kFlagsBit;
            d.fallsThrough = true;
            d.unknownTransfer = false;
            return true;
        }
        if (d.plainReturn && word == MSP430Ret) {
            d.uses = results;
            d.defs = 0;
            d.fallsThrough = false;
            return true;
        }
        // Setting or clearing carry, zero or negative (CLRC, SETC and the like) changes the
        // flags alone; the status register's other bits stay barriers.
        if (d.insn->isDoubleOperand() && ((word & 0xF000) == Msp::BIC || (word & 0xF000) == Msp::BIS) &&
            msp430DestinationMode(word) == MSP430ModeRegister && msp430DestinationRegister(word) == MSP430SR) {
            const RcSource s = readSource(msp430SourceMode(word), msp430SourceRegister(word), d.insn->operand1(),
                                          msp430IsByte(word));
            if (s.isConstant && (s.value == 1 || s.value == 2 || s.value == 4)) {
                d.kind = RcKind::Instruction;
                d.uses = d.defs = kFlagsBit;
                d.fallsThrough = true;
                d.unknownTransfer = false;
                return true;
            }
        }
        if (d.kind == RcKind::Barrier || (d.unknownTransfer && !d.insn->isJump()))
            return false;
        // An instruction that must stay as it was written keeps its registers.
        if (d.insn->extraWord != 0)
            m_fixed |= d.named;
        return true;
    }

    void computeLiveness()
    {
        const size_t n = m_items.size();
        m_liveIn.assign(n, 0);
        for (bool changed = true; changed;) {
            changed = false;
            unsigned next = 0;
            for (size_t k = n; k-- > 0;) {
                Item &d = m_items[k];
                unsigned out = 0;
                if (d.transparent || d.fallsThrough)
                    out |= next;
                if (d.target >= 0)
                    out |= m_liveIn[size_t(d.target)];
                const unsigned in = d.transparent ? out : d.uses | (out & ~d.defs);
                if (in != m_liveIn[k] || out != d.liveOut) {
                    m_liveIn[k] = in;
                    d.liveOut = out;
                    changed = true;
                }
                next = in;
            }
        }
    }

    // The items' word copies (from, into) under the names given so far, and what the plan asks
    // of them: the registers each register is copied from or to, in the order of their first
    // copy from the start and from the end, and the registers live where each is written.
    void findCopies(const std::array<int, 16> &to)
    {
        m_written.fill(0);
        for (CopyOrder &order : m_firstCopies)
            order.count = 0;
        for (CopyOrder &order : m_lastCopies)
            order.count = 0;
        m_copies.clear();
        for (const Item &d : m_items) {
            if (d.transparent)
                continue;
            int from = -1, into = -1;
            const bool copy = wordCopy(renamedWord(d.insn->opcodeWord(), to), from, into);
            if (copy)
                m_copies.push_back({from, into, true});
            for (unsigned defs = d.defs & 0xFFFFu; defs; defs &= defs - 1) {
                const int r = __builtin_ctz(defs);
                // A word copy leaves its source with the value its destination takes.
                m_written[size_t(r)] |= d.liveOut & 0xFFFFu & ~(copy && into == r ? 1u << from : 0u);
            }
        }
        auto note = [](CopyOrder &order, int other) {
            if (!(order.seen & (1u << other))) {
                order.seen |= 1u << other;
                order.registers[order.count++] = std::int8_t(other);
            }
        };
        for (CopyOrder &order : m_firstCopies)
            order.seen = 0;
        for (CopyOrder &order : m_lastCopies)
            order.seen = 0;
        for (const WordCopy &c : m_copies) {
            note(m_firstCopies[size_t(c.from)], c.into);
            if (c.into != c.from)
                note(m_firstCopies[size_t(c.into)], c.from);
        }
        for (auto c = m_copies.rbegin(); c != m_copies.rend(); ++c) {
            note(m_lastCopies[size_t(c->from)], c->into);
            if (c->into != c->from)
                note(m_lastCopies[size_t(c->into)], c->from);
        }
    }

    // Whether a value of one register is ever written while the other holds a value still to be
    // read (a word copy of one into the other leaves both with the same value).
    bool interferes(int k, int j) const
    {
        return ((m_written[size_t(k)] >> j) & 1u) || ((m_written[size_t(j)] >> k) & 1u);
    }

    // The register of choices to take k's name: one it is copied from or to first, then R12-R15
    // (which need no save), then the saved ones.
    int partner(int k, unsigned choices, bool latestCopies) const
    {
        std::array<int, 16> order;
        size_t count = 0;
        unsigned ordered = 0;
        auto offer = [&](int j) {
            if ((choices & (1u << j)) && !(ordered & (1u << j))) {
                ordered |= 1u << j;
                order[count++] = j;
            }
        };
        const CopyOrder &copies = (latestCopies ? m_lastCopies : m_firstCopies)[size_t(k)];
        for (int i = 0; i < copies.count; ++i)
            offer(copies.registers[size_t(i)]);
        for (int j = 15; j >= 4; --j)
            offer(j);
        for (size_t i = 0; i < count; ++i)
            if (!(m_fixed & (1u << order[i])) && !interferes(k, order[i]))
                return order[i];
        return -1;
    }

    struct WordCopy {
        int from = -1, into = -1;
        bool is = false;
    };

    // The registers one register is copied from or to, each once.
    struct CopyOrder {
        std::array<std::int8_t, 16> registers{};
        int count = 0;
        unsigned seen = 0;
    };

public:
    // The items, their liveness and copies, and the labels' places, kept from function to
    // function: the plan is made for every function generated.
    struct Scratch {
        std::vector<Item> items;
        std::vector<unsigned> liveIn;
        std::vector<WordCopy> copies;
        TreeResults<int> labels;
    };

private:
    Compilation &m_comp;
    TreeMarks m_saveCode;
    TreeResults<int> &m_labels;
    std::vector<Item> &m_items;
    std::vector<unsigned> &m_liveIn;
    std::vector<WordCopy> &m_copies;  // the word copies in the order of the code
    std::array<unsigned, 16> m_written{}; // by register: those live where it is written
    std::array<CopyOrder, 16> m_firstCopies{}, m_lastCopies{};
    unsigned m_fixed = 0;
};

} // namespace

unsigned planUnsavedRegisters(Compilation &comp, const std::vector<VobjInsn *> &saveCode, unsigned candidates,
                              unsigned saved, std::array<int, 16> &to)
{
    to.fill(-1);
    if (!(candidates & 0x0FF0u))
        return 0;
    // The plan depends on the code and these alone: kept for code read alike, as redundant
    // code's outcome is.
    thread_local RcMemo memo;
    memo.read(comp, &saveCode);
    unsigned planned = 0;
    const bool kept = memo.replayPlan(candidates, saved, to, planned);
    if (kept && !memo.check)
        return planned;
    thread_local SaveRenaming::Scratch scratch;
    SaveRenaming renaming(comp, saveCode, scratch);
    std::array<int, 16> made;
    made.fill(-1);
    const unsigned madePlanned = renaming.decode() ? renaming.plan(candidates & 0x0FF0u, saved, made) : 0;
    if (kept) {
        if (made != to || madePlanned != planned)
            keptOutcomeDiffers(comp, "plan of unsaved registers");
        return planned;
    }
    to = made;
    memo.recordPlan(to, madePlanned);
    return madePlanned;
}

void renameRegisters(Compilation &comp, const std::vector<VobjInsn *> &saveCode, const std::array<int, 16> &to)
{
    CodeGenContext &c = comp.codeGen;
    TreeMarks untouched;
    for (VobjInsn *item : saveCode)
        untouched.insert(item);
    for (VobjFragment *fragment : c.fragments) {
        VobjList<VobjInsn *> kept;
        for (VobjInsn *item : fragment->items) {
            VobjMSP430Insn *insn = untouched.contains(item) ? nullptr : vobjMSP430Insn(item);
            if (insn && !insn->isExtended() && insn->opcodeWord() <= 0xFFFF) {
                const uint32_t word = insn->opcodeWord(), renamed = renamedWord(word, to);
                int from = -1, into = -1;
                if (renamed != word && wordCopy(renamed, from, into) && from == into)
                    continue;
                insn->setOpcodeWord(renamed);
            }
            kept.push_back(item);
        }
        fragment->items = std::move(kept);
    }
    c.lastInsn = c.fragment && !c.fragment->items.empty() ? c.fragment->items.back() : nullptr;
}
