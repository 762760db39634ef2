// The function code generator: the body is generated in passes until the registers it
// needs are known, then once more for real with prologue, epilogue, return and vectors.
#include "toolchain/compiler/FunctionCodeGen.h"

#include "core/ToolDiagnostics.h"
#include "objfile/VobjMSP430Insn.h"
#include "objfile/VobjModule.h"
#include "objfile/VobjType.h"
#include "toolchain/compiler/BackEndModule.h"
#include "toolchain/compiler/CParser.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CStatements.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/ExpressionCodeGen.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/Inlining.h"
#include "toolchain/compiler/InstructionEmission.h"
#include "toolchain/compiler/LoopIndices.h"
#include "toolchain/compiler/RedundantCode.h"
#include "toolchain/compiler/RegisterAllocation.h"
#include "toolchain/compiler/ShortSort.h"
#include "toolchain/compiler/TailCalls.h"
#include "toolchain/compiler/TargetInterface.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <utility>

void genIntrinsic(Compilation &comp, ExprTree *call, ExprTree *arguments, bool keepValue);

namespace {



bool intrinsicName(Compilation &comp, const char *name)
{
    return comp.target.isIntrinsic(name);
}

VobjExpr *functionThunk(Compilation &comp, SymbolEntry *function)
{
    return thunkSymbolExpr(comp, function);
}

// Every block's automatic locals, the register ones first, and the block each is declared in.
void collectLocals(FunctionState &f, Stmt *statement, int block, std::vector<SymbolEntry *> &registers,
                   std::vector<SymbolEntry *> &others)
{
    if (!statement)
        return;
    if (auto *s = stmtCast<CompoundStmt>(statement)) {
        const int inner = int(f.blockParents.size());
        f.blockParents.push_back(block);
        for (SymbolEntry *l : s->locals) {
            if (l->storageClass == StorageRegister)
                registers.push_back(l);
            else if (l->storageClass == StorageAuto)
                others.push_back(l);
            else
                continue;
            f.blockOf[l] = inner;
        }
        for (Stmt *statementInBlock : s->statements)
            collectLocals(f, statementInBlock, inner, registers, others);
    } else if (auto *s = stmtCast<IfStmt>(statement)) {
        collectLocals(f, s->thenPart, block, registers, others);
        collectLocals(f, s->elsePart, block, registers, others);
    } else if (auto *s = stmtCast<LoopStmt>(statement)) {
        collectLocals(f, s->body, block, registers, others);
    } else if (auto *s = stmtCast<SwitchStmt>(statement)) {
        collectLocals(f, s->body, block, registers, others);
    } else if (auto *s = stmtCast<LabeledStmt>(statement)) {
        collectLocals(f, s->statement, block, registers, others);
    }
}

void applyDeferredAddresses(Compilation &comp)
{
    for (const OffsetAddress &a : comp.frontEnd.functionAddresses)
        comp.target.defineOffsetSymbol(a.symbol, a.base, a.offset);
}

Operand stackSlot(int offset, bool destination)
{
    if (destination)
        return Operand{DstStack, newConstExpr(offset), nullptr, 0, FormDestination};
    return Operand{SrcStack, newConstExpr(offset), nullptr, 0, FormSource};
}

void copyParameters(Compilation &comp)
{
    CodeGenContext &c = comp.codeGen;
    FunctionState &f = comp.function;
    for (size_t i = 0; i < f.callers.size(); ++i) {
        SymbolEntry *m = f.callers[i];
        SymbolEntry *l = f.callees[i];
        if (l->references == 0.0f)
            continue;
        const int size = unqualifiedConst(l->type)->size;
        if (m->reg && l->reg) {
            if (m->reg != l->reg)
                emitRegisterMove(comp, m->reg, l->reg, std::max(size / 2, 1));
        } else if (m->reg) {
            emitMoveBytes(comp, registerOperand(m->reg), stackSlot(l->frameOffset - c.frameSize - c.stackDisplacement, true),
                          size);
        } else if (l->reg) {
            const int incoming = c.argumentBase + f.argumentOffsets[i] - c.frameSize - c.stackDisplacement;
            emitMoveBytes(comp, stackSlot(incoming, false), registerDestination(l->reg), size);
        }
    }
    for (const auto &[global, count] : f.globalCounts)
        if (global->reg)
            emitTwoOperand(comp, Msp::MOV | SrcImmediate | msp430DestinationFields(MSP430ModeRegister, unsigned(global->reg)),
                           static_cast<VobjExpr *>(global->backEndExpression), nullptr);
}

// The saves or restores just emitted, from the fragment's item at before on.
void noteSaveCode(Compilation &comp, size_t before)
{
    VobjFragment *fragment = comp.codeGen.fragment;
    if (!fragment)
        return;
    for (size_t i = before; i < fragment->items.size(); ++i)
        comp.function.saveCode.push_back(fragment->items[i]);
}

void prologue(Compilation &comp)
{
    CodeGenContext &c = comp.codeGen;
    FunctionState &f = comp.function;
    c.stackDisplacement = 0;
    if (f.monitor) {
        emitInsn(comp, 0x1202);  // PUSH SR
        emitInsn(comp, 0xC232);  // DINT
        c.stackDisplacement -= 2;
    }
    f.savedMask = 0;
    if (f.controlInterrupt) {
        callByName(comp, "_ctl_enter_isr", false);
    } else if (!f.topLevel) {
        f.savedMask = c.usedRegisters & 0xFFF0u & ~f.unsavedMask;
        const size_t before = c.fragment ? c.fragment->items.size() : 0;
        pushRegisterSet(comp, f.savedMask, false);
        noteSaveCode(comp, before);
    }
    f.saveDepth = c.stackDisplacement;
    adjustStack(comp, -c.localsSize, true);
    copyParameters(comp);
}

void epilogue(Compilation &comp)
{
    CodeGenContext &c = comp.codeGen;
    FunctionState &f = comp.function;
    if (f.controlInterrupt)
        c.stackDisplacement += c.localsSize;
    else
        adjustStack(comp, c.localsSize, true);
    if (!f.interrupt && !f.controlInterrupt)
        c.usedRegisters &= ~0xF000u;
    if (f.monitor && !f.controlInterrupt)
        c.stackDisplacement += 2;
    if (!f.topLevel && !f.controlInterrupt) {
        const size_t before = c.fragment ? c.fragment->items.size() : 0;
        popRegisterSet(comp, c.usedRegisters & 0xFFF0u & ~f.unsavedMask, false);
        noteSaveCode(comp, before);
    }
}

void returnSequence(Compilation &comp)
{
    CodeGenContext &c = comp.codeGen;
    FunctionState &f = comp.function;
    if (f.interrupt) {
        emitInsn(comp, Msp::RETI);
    } else if (f.controlInterrupt) {
        adjustStack(comp, c.localsSize, false);
        callByName(comp, "_ctl_exit_isr", true);
    } else if (f.monitor) {
        if (c.code20) {
            emitInsn(comp, 0x4132);  // POP SR
            emitInsn(comp, 0x0110);  // RETA
        } else {
            emitInsn(comp, Msp::RETI);
        }
    } else {
        emitInsn(comp, c.code20 ? 0x0110 : 0x4130);  // RETA or RET
    }
}

VobjSection *sectionWithKind(Compilation &comp, const std::string &name, std::uint32_t kind)
{
    VobjSection *section = sectionNamed(comp, name.c_str());
    if (section->sectionKind() == 0)
        section->setKind(kind);
    return section;
}

// The function's symbol in the module, defined by its entry marker.
VobjSymbol *defineFunctionSymbol(Compilation &comp, SymbolEntry *function, VobjMarker *entry)
{
    BackEndModule &b = comp.module;
    VobjSymbol *symbol = objectSymbolOf(function);
    if (!symbol)
        return nullptr;
    entry->symbol = symbol;
    entry->setName(symbol->storedName());
    symbol->value = new VobjMarkerExpr(entry);
    if (!b.module->findSymbol(symbol->storedName())) {
        b.module->names[symbol->storedName()] = symbol;
        symbol->scope = b.module;
    }
    b.module->addSymbol(symbol);
    return symbol;
}

// The thunk's fragment comes back, for a function whose code may yet go.
VobjFragment *emitThunk(Compilation &comp, SymbolEntry *function)
{
    VobjSection *isr = sectionWithKind(comp, comp.settings.sectionNames[CompilerSettings::IsrSection],
                                       VobjSectionKindCode);
    auto *fragment = isr->newFragment();
    auto *marker = new VobjMarker;
    VobjSymbol *thunk = thunkSymbol(comp, function);
    marker->symbol = thunk;
    marker->setName(thunk->storedName());
    thunk->value = new VobjMarkerExpr(marker);
    fragment->appendInsn(marker);
    // The cell is a branch to the function (MOVA #function,PC, four bytes), so a 16-bit
    // pointer to it can be called with CALLA and still reach code above 64K.
    auto *address = static_cast<VobjExpr *>(function->backEndExpression);
    fragment->appendInsn(new VobjMSP430Insn(0x0080, address ? address : newConstExpr(0), nullptr, false));
    fragment->appendInsn(new VobjBreakInsn);
    isr->newFragment();
    return fragment;
}

void emitVectors(Compilation &comp, const FunctionDefinition &d)
{
    if (!comp.function.interrupt && !comp.function.controlInterrupt)
        return;
    if (d.attributes.vectors.empty())
        return;
    // Nothing calls a handler: the vector is its only reference, so the section is kept like
    // the assembler's vectors (the same kind, so both may fill one vector table).
    VobjSection *vectors = sectionWithKind(comp, comp.settings.sectionNames[CompilerSettings::VectorSection],
                                           VobjSectionKindCode);
    vectors->flags |= VobjSectionKeep;
    auto *address = static_cast<VobjExpr *>(d.function->backEndExpression);
    for (unsigned offset : d.attributes.vectors) {
        vectors->appendInsn(new VobjOriginInsn(int32_t(offset)));
        vectors->appendInsn(new VobjDefBytesInsn(address ? address : newConstExpr(0), 2));
    }
}

void finishFragments(Compilation &comp, VobjSection *section)
{
    CodeGenContext &c = comp.codeGen;
    bool first = true;
    for (VobjFragment *fragment : c.fragments) {
        if (first) {
            VobjList<VobjInsn *> items(fragment->items);
            fragment->items.clear();
            appendInstructions(section, items);
            first = false;
        } else {
            for (VobjInsn *item : fragment->items)
                item->fragment = fragment;
            section->appendFragment(fragment);
        }
    }
    c.fragments.clear();
    c.fragment = nullptr;
}

// Where a local lives for the debugger: its register, or its offset from the stack pointer at
// function entry.
VobjExpr *debugLocation(Compilation &comp, const SymbolEntry *l)
{
    if (l->reg)
        return new VobjRegisterExpr(l->reg);
    return new VobjBinaryExpr(VobjOpPair, comp.module.stackRegister, newConstExpr(l->frameOffset - comp.codeGen.frameSize));
}

bool isDebugNamed(const SymbolEntry *l)
{
    return l->name && !isGeneratedName(l->name);
}

VobjSymbol *addDebugLocal(Compilation &comp, VobjScope *scope, SymbolEntry *l, VobjExpr *location)
{
    auto *symbol = new VobjSymbol(l->name);
    symbol->value = location;
    symbol->type = debugType(comp, l->type);
    scope->names[l->name] = symbol;
    symbol->scope = scope;
    appendInsn(comp, new VobjLocalInsn(new VobjSymbolExpr(symbol)));
    return symbol;
}

// Full debug information: each used parameter gets a symbol in the function's scope whose
// value is its register, or R1 plus its offset from the stack pointer at entry; the block
// locals go to the scopes of their blocks. The symbols come back in parameter order.
std::vector<VobjSymbol *> emitDebugRecords(Compilation &comp, VobjScope *scope)
{
    CodeGenContext &c = comp.codeGen;
    std::vector<VobjSymbol *> parameters;
    if (!scope || c.debugLevel < 2)
        return parameters;
    for (SymbolEntry *p : comp.function.callees)
        if (p->references > 0.0f && isDebugNamed(p))
            parameters.push_back(addDebugLocal(comp, scope, p, debugLocation(comp, p)));
    return parameters;
}

void forgetGlobalRegisters(Compilation &comp)
{
    for (const auto &[global, count] : comp.function.globalCounts) {
        global->references = global->plainReferences = 1.0f;
        global->reg = 0;
    }
}

long codeBytes(const Compilation &comp)
{
    long bytes = 0;
    for (VobjFragment *fragment : comp.codeGen.fragments)
        for (VobjInsn *item : fragment->items)
            bytes += std::max(item->size(), 0);
    return bytes;
}

// Where a trial generation of the function starts, to go back to for the next: the code
// generator's state, the function's and its symbols' places. The tables the passes fill for
// the whole unit are not copied, as they grow with every function generated: the run-time
// routines imported stay imported, and of what the static functions read and return only
// this function's own entry, the one a pass sets, is put back. Nor is what the function's passes
// only read, made before its first trial: its parameters, candidates, globals, blocks and
// lifetimes; nor the labels' markers, which every pass forgets before it numbers its first.
class TrialStart {
public:
    TrialStart(Compilation &comp, FunctionState &f) : m_comp(comp), m_function(f)
    {
        CodeGenContext &c = comp.codeGen;
        UnitTables tables = takeUnitTables(c);
        TreeResults<VobjMarker *, int> labels = std::exchange(c.labels, {});
        std::vector<SymbolEntry *> locals = std::exchange(c.locals, {});
        m_context = c;
        c.labels = std::move(labels);
        c.locals = std::move(locals);
        putUnitTables(c, std::move(tables));
        FunctionTables own = takeFunctionTables(f);
        m_state = f;
        putFunctionTables(f, std::move(own));
        m_symbols.reserve(f.candidates.size() + f.globalCounts.size());
        for (SymbolEntry *s : f.candidates)
            m_symbols.push_back({s, s->reg, s->backEndExpression, s->frameOffset, s->references});
        for (const auto &[global, count] : f.globalCounts)
            m_symbols.push_back({global, global->reg, global->backEndExpression, global->frameOffset, global->references});
        m_self = c.function ? objectSymbolOf(c.function) : nullptr;
        if (m_self) {
            const auto found = c.argumentRegisters.find(m_self);
            m_selfArguments = found != c.argumentRegisters.end() ? std::optional<unsigned>(found->second) : std::nullopt;
            m_selfByteResult = c.byteResults.count(m_self) != 0;
        }
    }

    // The uses the symbols are ranked by when this start is gone back to.
    void setReferences(const std::vector<std::pair<SymbolEntry *, float>> &references)
    {
        for (const auto &[symbol, uses] : references)
            for (Saved &saved : m_symbols)
                if (saved.symbol == symbol)
                    saved.references = uses;
    }

    void restore()
    {
        CodeGenContext &c = m_comp.codeGen;
        UnitTables tables = takeUnitTables(c);
        TreeResults<VobjMarker *, int> labels = std::exchange(c.labels, {});
        std::vector<SymbolEntry *> locals = std::exchange(c.locals, {});
        c = m_context;
        c.labels = std::move(labels);
        c.locals = std::move(locals);
        putUnitTables(c, std::move(tables));
        if (m_self) {
            if (m_selfArguments)
                c.argumentRegisters[m_self] = *m_selfArguments;
            else
                c.argumentRegisters.erase(m_self);
            if (m_selfByteResult)
                c.byteResults.insert(m_self);
            else
                c.byteResults.erase(m_self);
        }
        FunctionTables own = takeFunctionTables(m_function);
        m_function = m_state;
        putFunctionTables(m_function, std::move(own));
        for (const Saved &saved : m_symbols) {
            saved.symbol->reg = saved.reg;
            saved.symbol->backEndExpression = saved.expression;
            saved.symbol->frameOffset = saved.frameOffset;
            saved.symbol->references = saved.references;
        }
    }

private:
    struct Saved {
        SymbolEntry *symbol;
        int reg;
        void *expression;
        int frameOffset;
        float references;
    };
    struct UnitTables {
        std::map<const void *, VobjSymbol *> runtimeSymbols;
        std::map<const VobjSymbol *, unsigned> argumentRegisters;
        std::set<const VobjSymbol *> byteResults;
    };

    struct FunctionTables {
        std::map<SymbolEntry *, int, SymbolOrder> blockOf;
        std::map<SymbolEntry *, std::pair<int, int>, SymbolOrder> lifetimes;
        std::map<SymbolEntry *, std::vector<bool>, SymbolOrder> neededAt;
        std::vector<SymbolEntry *> callers, callees, candidates;
        std::vector<int> argumentOffsets, blockParents;
        std::map<SymbolEntry *, int, SymbolOrder> globalCounts;
    };

    static FunctionTables takeFunctionTables(FunctionState &f)
    {
        return {std::exchange(f.blockOf, {}),       std::exchange(f.lifetimes, {}),  std::exchange(f.neededAt, {}),
                std::exchange(f.callers, {}),       std::exchange(f.callees, {}),    std::exchange(f.candidates, {}),
                std::exchange(f.argumentOffsets, {}), std::exchange(f.blockParents, {}),
                std::exchange(f.globalCounts, {})};
    }
    static void putFunctionTables(FunctionState &f, FunctionTables &&tables)
    {
        f.blockOf = std::move(tables.blockOf);
        f.lifetimes = std::move(tables.lifetimes);
        f.neededAt = std::move(tables.neededAt);
        f.callers = std::move(tables.callers);
        f.callees = std::move(tables.callees);
        f.candidates = std::move(tables.candidates);
        f.argumentOffsets = std::move(tables.argumentOffsets);
        f.blockParents = std::move(tables.blockParents);
        f.globalCounts = std::move(tables.globalCounts);
    }

    static UnitTables takeUnitTables(CodeGenContext &c)
    {
        return {std::move(c.runtimeSymbols), std::move(c.argumentRegisters), std::move(c.byteResults)};
    }
    static void putUnitTables(CodeGenContext &c, UnitTables &&tables)
    {
        c.runtimeSymbols = std::move(tables.runtimeSymbols);
        c.argumentRegisters = std::move(tables.argumentRegisters);
        c.byteResults = std::move(tables.byteResults);
    }

    Compilation &m_comp;
    FunctionState &m_function;
    CodeGenContext m_context;
    FunctionState m_state;
    std::vector<Saved> m_symbols;
    const VobjSymbol *m_self = nullptr;
    std::optional<unsigned> m_selfArguments;
    bool m_selfByteResult = false;
};

// The end of one way of generating the function (a ranking of the registers, loop pointers or
// not), for a trial that settles on an earlier way after trying another: generated again from
// the start that way had, the function would come out as it did, so its code and the state it
// left are taken back instead, with the labels the generation would have numbered again
// counted off, so that every name numbered after them stays as it was. Not with full debug
// information: every pass names its parameters and blocks in the function's scope afresh.
class WayEnd {
public:
    static bool kept(const Compilation &comp) { return comp.codeGen.debugLevel < 2; }

    WayEnd(Compilation &comp, FunctionState &f, const std::optional<TrialStart> &passStart, int pass,
           int passStartNumber, int labelsNumbered)
        : m_comp(comp), m_state(comp, f), m_passStart(passStart), m_pass(pass), m_passStartNumber(passStartNumber),
          m_labels(labelsNumbered), m_lineFile(comp.module.lineFile), m_lineFileName(comp.module.lineFileName),
          m_line(comp.module.line)
    {
    }

    void restore(std::optional<TrialStart> &passStart, int &pass, int &passStartNumber)
    {
        m_state.restore();
        passStart.reset();
        if (m_passStart)
            passStart.emplace(*m_passStart);
        pass = m_pass;
        passStartNumber = m_passStartNumber;
        m_comp.scopes.labelCounter += m_labels;
        m_comp.module.lineFile = m_lineFile;
        m_comp.module.lineFileName = m_lineFileName;
        m_comp.module.line = m_line;
    }

private:
    Compilation &m_comp;
    TrialStart m_state;
    std::optional<TrialStart> m_passStart;
    int m_pass, m_passStartNumber, m_labels;
    VobjFilename *m_lineFile;
    const char *m_lineFileName;
    long m_line;
};

// Where the loop over a function's passes stands, as a way's end keeps it.
struct PassPlace {
    std::optional<TrialStart> &passStart;
    int &pass;
    int &passStartNumber;
    int &wayLabels;  // the label counter where the current way began
};

// -O ranks the register candidates by uses weighted by the loops around them. Where that
// ranks them otherwise than plain uses do, the function is generated both ways and the
// smaller kept (the weighted one when they tie), so the optimiser never costs bytes.
class RankingTrial {
public:
    enum Stage { Single, Plain, Weighted, PlainAgain };

    RankingTrial(const RankingTrial &) = delete;
    RankingTrial &operator=(const RankingTrial &) = delete;
    ~RankingTrial()
    {
        m_passStarts.clear();
        if (spareStarts().capacity() < m_passStarts.capacity())
            spareStarts().swap(m_passStarts);
    }

    RankingTrial(Compilation &comp, FunctionState &f) : m_comp(comp), m_function(f)
    {
        if (comp.settings.optimisationLevel <= 0 || !ranksDiffer())
            return;
        m_start.emplace(comp, f);
        m_stage = Plain;
        for (SymbolEntry *s : f.candidates)
            m_weighted.emplace_back(s, s->references);
        usePlainRanking();
    }

    // Around each pass's allocation of the register variables: the plain way keeps where each
    // of its passes started and what it allocated, for the weighted way to be matched against.
    void beforeAllocation()
    {
        if (m_stage == Plain && WayEnd::kept(m_comp)) {
            // Reserved for every pass there may be, so no start is copied as the list grows; the
            // room is handed from function to function.
            if (m_passStarts.capacity() < 10) {
                m_passStarts.swap(spareStarts());
                m_passStarts.reserve(10);
            }
            m_passStarts.emplace_back(m_comp, m_function);
        }
    }
    void afterAllocation()
    {
        if (m_stage == Plain && WayEnd::kept(m_comp))
            m_allocations.push_back(allocation());
    }

    // At the end of a generated pass: true when the function is to be generated again, from
    // the state it started from. The plain way, when it wins, is taken back as it ended.
    bool again(PassPlace place)
    {
        const long size = codeBytes(m_comp);
        if (m_stage == Plain) {
            m_plainSize = size;
            if (WayEnd::kept(m_comp))
                m_plainEnd.emplace(m_comp, m_function, place.passStart, place.pass, place.passStartNumber,
                               m_comp.scopes.labelCounter - place.wayLabels);
            m_stage = Weighted;
            m_start->restore();
            if (!m_plainEnd || !weightedAllocatesAlike())
                return true;
            // Each pass of the weighted way would start where the plain one's did and allocate
            // the same registers: beyond that, a pass reads of the uses only whether there are
            // any, so the weighted way comes out as the plain one did, with the weighted uses.
            m_plainEnd->restore(place.passStart, place.pass, place.passStartNumber);
            for (const auto &[symbol, uses] : m_weighted)
                symbol->references = uses;
            if (place.passStart)
                place.passStart->setReferences(m_weighted);
            return false;
        }
        if (m_stage == Weighted && size > m_plainSize) {
            m_stage = PlainAgain;
            if (m_plainEnd) {
                m_plainEnd->restore(place.passStart, place.pass, place.passStartNumber);
                return false;
            }
            m_start->restore();
            usePlainRanking();
            return true;
        }
        return false;
    }

private:
    struct Allocation {
        std::vector<int> registers;
        unsigned pinned = 0, used = 0;
        bool operator==(const Allocation &) const = default;
    };

    Allocation allocation() const
    {
        Allocation a;
        for (const SymbolEntry *s : m_function.candidates)
            a.registers.push_back(s->reg);
        for (const auto &[global, count] : m_function.globalCounts)
            a.registers.push_back(global->reg);
        a.pinned = m_comp.codeGen.pinnedRegisters;
        a.used = m_comp.codeGen.usedRegisters;
        return a;
    }

    // From the start of the weighted way (the state is put back as it was after).
    bool weightedAllocatesAlike()
    {
        for (const auto &[symbol, uses] : m_weighted)
            if ((uses == 0.0f) != (symbol->plainReferences == 0.0f) || (uses > 0.0f) != (symbol->plainReferences > 0.0f))
                return false;
        bool alike = m_passStarts.size() == m_allocations.size();
        for (size_t pass = 0; alike && pass < m_passStarts.size(); ++pass) {
            m_passStarts[pass].restore();
            for (const auto &[symbol, uses] : m_weighted)
                symbol->references = uses;
            allocateRegisterVariables(m_comp, m_function, int(pass));
            alike = allocation() == m_allocations[pass];
        }
        m_start->restore();
        return alike;
    }

    static std::vector<TrialStart> &spareStarts()
    {
        thread_local std::vector<TrialStart> spare;
        return spare;
    }

    bool ranksDiffer() const
    {
        std::vector<SymbolEntry *> weighted, plain;
        for (SymbolEntry *s : m_function.candidates)
            if (!s->addressed && isRegisterCapable(s) && (s->references != 0.0f || s->plainReferences != 0.0f))
                weighted.push_back(s);
        plain = weighted;
        stableSortShort(weighted, [](const SymbolEntry *a, const SymbolEntry *b) { return a->references > b->references; });
        stableSortShort(plain,
                        [](const SymbolEntry *a, const SymbolEntry *b) { return a->plainReferences > b->plainReferences; });
        for (size_t i = 0; i < weighted.size(); ++i)
            if (weighted[i] != plain[i] || (weighted[i]->references == 0.0f) != (weighted[i]->plainReferences == 0.0f))
                return true;
        return false;
    }

    void usePlainRanking()
    {
        for (SymbolEntry *s : m_function.candidates)
            s->references = s->plainReferences;
    }

    Compilation &m_comp;
    FunctionState &m_function;
    Stage m_stage = Single;
    std::optional<TrialStart> m_start;
    std::optional<WayEnd> m_plainEnd;
    long m_plainSize = 0;
    std::vector<std::pair<SymbolEntry *, float>> m_weighted;  // each candidate's weighted uses
    std::vector<TrialStart> m_passStarts;
    std::vector<Allocation> m_allocations;
};

// -O steps loop indices in pointers of their own only where the function comes out no bigger
// for it: it is generated without them first, then with them, and without again where that
// was smaller. Each way ranks its registers afresh.
class IndexPointerTrial {
public:
    enum Stage { Single, Without, With, WithoutAgain };

    IndexPointerTrial(Compilation &comp, FunctionState &f, LoopIndexPointers &pointers)
        : m_comp(comp), m_pointers(pointers)
    {
        if (!pointers.applied())
            return;
        m_start.emplace(comp, f);
        m_stage = Without;
        pointers.undo();
    }

    // The way without them, when it wins, is taken back as it ended.
    bool again(FunctionState &f, PassPlace place)
    {
        if (m_stage == Without) {
            m_withoutSize = codeBytes(m_comp);
            if (WayEnd::kept(m_comp))
                m_withoutEnd.emplace(m_comp, f, place.passStart, place.pass, place.passStartNumber,
                                 m_comp.scopes.labelCounter - place.wayLabels);
            m_stage = With;
            m_start->restore();
            m_pointers.redo();
            return true;
        }
        if (m_stage == With && codeBytes(m_comp) > m_withoutSize) {
            m_stage = WithoutAgain;
            if (m_withoutEnd) {
                m_pointers.undo();
                m_withoutEnd->restore(place.passStart, place.pass, place.passStartNumber);
                return false;
            }
            m_start->restore();
            m_pointers.undo();
            return true;
        }
        return false;
    }

private:
    Compilation &m_comp;
    LoopIndexPointers &m_pointers;
    Stage m_stage = Single;
    std::optional<TrialStart> m_start;
    std::optional<WayEnd> m_withoutEnd;
    long m_withoutSize = 0;
};

} // namespace


void setOutputSections(Compilation &comp, const OutputSections *sections)
{
    comp.outputSections = sections;
}

VobjScope *openDebugBlock(Compilation &comp, CompoundStmt *block)
{
    CodeGenContext &c = comp.codeGen;
    if (c.debugLevel < 2 || !c.fragment || !c.debugScope)
        return nullptr;
    auto *begin = new VobjMarker;
    auto *scope = new VobjScope(VobjScopeBlock, new VobjMarkerExpr(begin), new VobjMarkerExpr(new VobjMarker));
    comp.function.blockScopes.emplace_back(scope, c.debugScope);
    appendInsn(comp, begin);
    for (SymbolEntry *l : block->locals)
        if (l->references > 0.0f && isDebugNamed(l) &&
            (l->storageClass == StorageAuto || l->storageClass == StorageRegister))
            addDebugLocal(comp, scope, l, debugLocation(comp, l));
    // A static local is a module symbol of another name: the block knows it by its C name.
    for (SymbolEntry *l : block->statics)
        if (VobjSymbol *object = isDebugNamed(l) ? objectSymbolOf(l) : nullptr)
            addDebugLocal(comp, scope, l, new VobjSymbolExpr(object));
    c.debugScope = scope;
    return scope;
}

void closeDebugBlock(Compilation &comp, VobjScope *scope)
{
    if (!scope)
        return;
    appendInsn(comp, scope->end->marker);
    for (const auto &[block, parent] : comp.function.blockScopes)
        if (block == scope)
            comp.codeGen.debugScope = parent;
}

void generateFunction(Compilation &comp, const FunctionDefinition &d)
{
    CodeGenContext &c = comp.codeGen;
    BackEndModule &b = comp.module;
    const BackEndSettings &settings = comp.target.settings();
    if (!b.module)
        return;
    comp.function = FunctionState();
    FunctionState &f = comp.function;
    f.monitor = d.attributes.monitor;
    f.interrupt = d.attributes.interrupt;
    c.interrupt = f.interrupt;
    f.controlInterrupt = d.attributes.controlInterrupt;
    f.topLevel = d.attributes.topLevel;
    f.leaf = !d.body->containsCall(comp.target);
    f.body = d.body;

    c.cpux = settings.cpux;
    c.code20 = settings.uses20BitCodeAddresses();
    c.debugLevel = comp.settings.debugLevel;
    c.regAllocLevel = c.code20 ? std::min(settings.registerLevel, 1) : settings.registerLevel;
    c.thunkExpression = &functionThunk;
    c.isIntrinsicName = &intrinsicName;
    c.genIntrinsic = &genIntrinsic;

    VobjSection *previousSection = b.section;
    VobjSection *codeSection = sectionWithKind(comp, d.codeSection, VobjSectionKindCode);
    SymbolEntry *function = d.function;
    VobjFragment *thunk = c.code20 ? emitThunk(comp, function) : nullptr;
    selectLibraries(comp, settings);

    GlobalVisitor visitor(comp.target);
    d.body->visitExpressions(visitor);
    for (const auto &[global, count] : visitor.counts) {
        global->references = global->plainReferences = float(count);
        global->reg = 0;
    }

    resetFunctionState(comp);
    resetRegisterTables(comp);
    c.function = function;
    c.codeSection = c.section = codeSection;
    f.globalCounts = visitor.counts;
    f.callers = d.callerParameters;
    f.callees = d.bodyParameters;
    f.callers.resize(std::min(f.callers.size(), f.callees.size()));
    f.callees.resize(f.callers.size());
    std::vector<SymbolEntry *> registers, others;
    f.blockParents.push_back(-1);
    collectLocals(f, d.body, 0, registers, others);
    // Full debug information without the optimiser keeps every local for the debugger to show.
    if (comp.settings.optimisationLevel > 0 || c.debugLevel < 2) {
        dropUnreadLocals(comp, f, d.body, others);
        measureLifetimes(comp, f, d.body);
    }
    std::reverse(registers.begin(), registers.end());
    f.candidates = registers;
    f.candidates.insert(f.candidates.end(), others.begin(), others.end());
    std::optional<LoopIndexPointers> indexPointers;
    if (comp.settings.optimisationLevel > 0) {
        indexPointers.emplace(comp, d.body);
        for (SymbolEntry *p : indexPointers->pointers()) {
            f.candidates.push_back(p);
            f.blockOf[p] = 1;  // the body's outermost block
        }
    }
    for (SymbolEntry *p : f.callees) {
        p->reg = 0;
        f.candidates.push_back(p);
    }
    c.locals = f.candidates;
    for (SymbolEntry *l : f.candidates)
        if (l->reg == 0)
            l->backEndExpression = nullptr;

    auto *entry = new VobjMarker;
    assignParameters(f);
    layoutFrame(comp, f);
    VobjSymbol *symbol = defineFunctionSymbol(comp, function, entry);
    // A function with external linkage is public (the declaration parser exports data only).
    if (function->storageClass != StorageStatic)
        comp.target.exportSymbol(function);
    if (comp.outputSections && function->scope == LevelGlobal && function->name) {
        const auto alias = comp.outputSections->aliases.find(std::string(function->name->text, size_t(function->name->length)));
        if (alias != comp.outputSections->aliases.end() && !alias->second.empty() && symbol) {
            auto *aliasSymbol = new VobjSymbol(vobjIntern("_" + alias->second));
            aliasSymbol->value = new VobjSymbolExpr(symbol);
            b.module->addSymbol(aliasSymbol);
            b.module->addPublic(aliasSymbol);
        }
    }
    VobjMarker *endMarker = c.debugLevel > 0 ? new VobjMarker : nullptr;
    VobjScope *scope = nullptr;
    if (endMarker) {
        scope = new VobjScope(VobjScopeFunction, new VobjMarkerExpr(entry), new VobjMarkerExpr(endMarker));
        scope->functionSymbol = symbol;
    }
    if (symbol && c.debugLevel > 0) {
        auto *type = new VobjFunctionType;
        type->setName(vobjIntern(typeToText(comp, function->type, "(*)")));
        symbol->type = type;
    }

    for (SymbolEntry *p : f.callees)
        if (p->reg)
            pinRegisters(comp, p->reg, std::max(unqualifiedConst(p->type)->size / 2, 1));
    applyDeferredAddresses(comp);

    // The label pass: which statement ends the body.
    c.stackDisplacement = 0;
    adjustStack(comp, -c.frameSize, true);
    c.currentStatement = nullptr;
    genStatement(comp, d.body);
    c.lastStatement = c.currentStatement;

    ToolDiagnostics &diagnostics = comp.diagnostics;
    std::optional<IndexPointerTrial> indexTrial;
    if (indexPointers)
        indexTrial.emplace(comp, f, *indexPointers);
    std::optional<RankingTrial> ranking;
    ranking.emplace(comp, f);
    // Callee-saved registers whose values fit in free call-clobbered ones, or in other saved
    // ones, are left unsaved: found on the function as generated, then checked again on it generated without their
    // saves, which are put back when that check fails. Not for handlers (they save what they
    // use of R12-R15 too), 20-bit code, nor full debug information (it names the registers).
    enum class Unsaving { Untried, Trying, Done };
    Unsaving unsaving = f.interrupt || f.controlInterrupt || f.monitor || f.topLevel || c.code20 || c.debugLevel >= 2
        ? Unsaving::Done
        : Unsaving::Untried;
    std::optional<TrialStart> passStart;
    // The ranking and loop-pointer trials choose the code first; the passes that generate it
    // again without saves keep their choice. A function never tried for unsaved registers
    // (main, handlers, full debug information) still has its trials.
    bool regeneratingUnsaved = false;
    int passStartNumber = 0;
    int indexWayLabels = comp.scopes.labelCounter;
    int rankingWayLabels = indexWayLabels;
    for (int pass = 0;; ++pass) {
        if (pass == 10) {
            reportErrorAt(comp, function->position, 8009);
            break;
        }
        if (diagnostics.errorCount() > 0)
            break;
        // A pass that emits starts where the function can be generated again without saves.
        if (unsaving == Unsaving::Untried && c.fragment) {
            passStart.emplace(comp, f);
            passStartNumber = pass;
        }
        ranking->beforeAllocation();
        allocateRegisterVariables(comp, f, pass);
        ranking->afterAllocation();
        if (!f.interrupt && !f.controlInterrupt)
            c.usedRegisters &= ~0xF000u;
        layoutFrame(comp, f);
        applyDeferredAddresses(comp);
        b.line = -1;
        b.lineFileName = nullptr;
        c.labels.clear();
        c.returnLabel = 0;
        c.lastInsn = nullptr;
        c.multiplierRelease = nullptr;

        appendInsn(comp, new VobjAlignInsn(2));
        emitLineInfo(comp, function->position);
        appendInsn(comp, entry);
        f.blockScopes.clear();
        f.saveCode.clear();
        const std::vector<VobjSymbol *> parameters = emitDebugRecords(comp, scope);
        c.callDepths.clear();
        prologue(comp);
        c.debugScope = scope;
        genStatement(comp, d.body);
        c.debugScope = nullptr;
        if (c.returnLabel)
            emitLabel(comp, c.returnLabel);
        epilogue(comp);

        // A pass that spilled more than its frame holds was laid out too small: again.
        if (c.stackDisplacement != 0 || c.spillNeeded > c.spillReserved) {
            c.fragments.clear();
            c.fragment = nullptr;
            continue;
        }
        if (!c.fragment) {
            c.fragment = new VobjFragment(codeSection);
            c.fragments.push_back(c.fragment);
            continue;
        }
        returnSequence(comp);
        if (comp.settings.optimisationLevel > 0)
            removeRedundantCode(comp);
        if (!regeneratingUnsaved && ranking->again({passStart, pass, passStartNumber, rankingWayLabels})) {
            rankingWayLabels = comp.scopes.labelCounter;
            pass = -1;
            continue;
        }
        if (!regeneratingUnsaved && indexTrial && indexTrial->again(f, {passStart, pass, passStartNumber, indexWayLabels})) {
            ranking.emplace(comp, f);
            indexWayLabels = rankingWayLabels = comp.scopes.labelCounter;
            pass = -1;
            continue;
        }
        if (unsaving != Unsaving::Done) {
            std::array<int, 16> renames{};
            const unsigned wanted = unsaving == Unsaving::Untried ? f.savedMask : f.unsavedMask;
            const unsigned found = planUnsavedRegisters(comp, f.saveCode, wanted, f.savedMask, renames);
            if (unsaving == Unsaving::Trying && found == f.unsavedMask) {
                renameRegisters(comp, f.saveCode, renames);
                unsaving = Unsaving::Done;
            } else if (unsaving == Unsaving::Untried && found == 0) {
                unsaving = Unsaving::Done;
            } else {
                // Again from the start of the pass that emitted, into a fresh fragment.
                passStart->restore();
                f.unsavedMask = unsaving == Unsaving::Untried ? found : 0;
                unsaving = unsaving == Unsaving::Untried ? Unsaving::Trying : Unsaving::Done;
                regeneratingUnsaved = true;
                c.fragment = new VobjFragment(codeSection);
                c.fragments = {c.fragment};
                pass = passStartNumber - 1;
                continue;
            }
        }
        branchToTailCalls(comp);
        // What saving the registers costs at entry and exit: a push and a pop each, or at
        // least one PUSHM and one POPM.
        const int savedCount = __builtin_popcount(f.savedMask);
        noteGeneratedSize(comp, function, codeBytes(comp), c.cpux ? std::min(savedCount, 1) * 4 : savedCount * 4);
        if (symbol && c.debugLevel > 0) {
            auto *type = static_cast<VobjFunctionType *>(symbol->type);
            type->attributes[1] = f.saveDepth;
            type->attributes[2] = int32_t(f.savedMask);
        }
        if (endMarker) {
            appendInsn(comp, endMarker);
            scope->setParent(b.debugScope);
            for (const auto &[block, parent] : f.blockScopes)
                block->setParent(parent);
            auto *type = vobjCast<VobjFunctionType>(symbol ? symbol->type : nullptr);
            for (VobjSymbol *parameter : parameters)
                if (type)
                    type->addParameter(parameter);
        }
        BackEndModule::FunctionStack &stack = b.stacks[function];
        stack.own = -f.saveDepth + c.localsSize;
        stack.bytes = codeBytes(comp);
        stack.calls = c.callDepths;
        emitVectors(comp, d);
        VobjFragment *first = codeSection->currentFragment;
        const size_t firstItem = first ? first->items.size() : 0;
        const size_t fragmentsBefore = codeSection->fragments.size();
        finishFragments(comp, codeSection);
        // The end of the function: its closing brace's line record, then a fresh fragment.
        for (VobjInsn *item : lineInfoItems(comp, d.body->closingBrace))
            codeSection->appendInsn(item);
        // Written before any call of it is read, the code of a function callers take in line
        // may turn out to be needed by none of them. Line records in force after it may have
        // begun in it.
        if (comp.frontEnd.inlineBodies.count(function) && c.debugLevel < 2) {
            BackEndModule::FunctionCode &code = b.copiedFunctionCode[function];
            code.section = codeSection;
            code.debugScope = scope;
            code.thunk = thunk;
            code.first = first;
            code.firstItem = firstItem;
            code.firstCount = first ? first->items.size() - firstItem : 0;
            code.fragments.assign(codeSection->fragments.begin() + long(fragmentsBefore), codeSection->fragments.end());
        }
        codeSection->newFragment();
        break;
    }
    c.fragments.clear();
    c.fragment = nullptr;
    forgetGlobalRegisters(comp);
    resetFunctionState(comp);
    resetRegisterTables(comp);
    c.codeSection = nullptr;
    c.section = b.section = previousSection;
}
