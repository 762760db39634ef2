// Where a function's arguments arrive, where its locals and saved registers sit on the stack,
// and which variables live in registers for the whole function.
#include "toolchain/compiler/FunctionCodeGen.h"

#include "objfile/VobjExpr.h"
#include "objfile/VobjModule.h"
#include "toolchain/compiler/BackEndModule.h"
#include "toolchain/compiler/CStatements.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/CodeGenContext.h"
#include "toolchain/compiler/ShortSort.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/RegisterAllocation.h"
#include "toolchain/compiler/TreeMarks.h"
#include "toolchain/compiler/TreeResults.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

void dropImageData(Compilation &comp, SymbolEntry *image);

bool isScalarParameterType(const CType *type)
{
    const CType *t = unqualifiedConst(type);
    return isScalar(t) || isEnum(t);
}

int registerCount(const CType *type)
{
    return std::max(unqualifiedConst(type)->size / 2, 1);
}

int evenSize(const CType *type)
{
    return (unqualifiedConst(type)->size + 1) & ~1;
}

bool usedInPlace(const FunctionState &f, const SymbolEntry *callee, int index)
{
    return f.argumentOffsets[size_t(index)] >= 0 && callee->reg == 0;
}

int parameterIndex(const FunctionState &f, const SymbolEntry *symbol)
{
    for (size_t i = 0; i < f.callees.size(); ++i)
        if (f.callees[i] == symbol)
            return int(i);
    return -1;
}

void setRegisterExpression(SymbolEntry *symbol)
{
    symbol->backEndExpression = new VobjRegisterExpr(symbol->reg);
}

bool holdsVolatile(const CType *type)
{
    for (const CType *t = type; t;) {
        if (hasQualifier(t, KindVolatile))
            return true;
        t = unqualifiedConst(t);
        if (isArray(t)) {
            t = t->base;
            continue;
        }
        return t->tag && (t->tag->tagFlags & TagHasVolatile);
    }
    return false;
}

// The constant image an initialised aggregate local is copied from at its declaration: the
// store is `local = *image`, image a generated constant of static storage.
SymbolEntry *initialiserImage(const ExprTree *store)
{
    if (!store || generic(store->op) != ASGN || !store->kids[0] || !store->kids[1])
        return nullptr;
    const ExprTree *value = store->kids[1];
    // The aggregate's value reads the image's value (an INDIR of an INDIR of its address).
    while (generic(value->op) == INDIR && value->kids[0] && generic(value->kids[0]->op) == INDIR)
        value = value->kids[0];
    if (generic(value->op) != INDIR || !value->kids[0] || generic(value->kids[0]->op) != ADDRG)
        return nullptr;
    SymbolEntry *image = value->kids[0]->symbol;
    if (!image || !image->generated || image->storageClass != StorageStatic || !image->backEndExpression)
        return nullptr;
    for (CType *t = image->type; t; t = unqualified(t)->base) {
        if (hasQualifier(t, KindConst))
            return image;
        if (!isArray(t))
            break;
    }
    return nullptr;
}

// Calls a function with every expression of a statement and those inside it.
template <class Function>
void forEachExpression(Stmt *statement, const Function &function)
{
    struct Each : Visitor {
        explicit Each(const Function &f) : function(f) {}
        void visit(ExprTree *tree) override { function(tree); }
        const Function &function;
    } each(function);
    if (statement)
        statement->visitExpressions(each);
}

// The items of an initialiser's image: those after its marker in the fragment that holds it;
// false when the image has no marker in the unit's module.
bool imageItems(const Compilation &comp, SymbolEntry *image, VobjList<VobjInsn *>::iterator &first,
                VobjList<VobjInsn *>::iterator &end)
{
    VobjSymbol *symbol = objectSymbolOf(image);
    auto *where = symbol ? vobjCast<VobjMarkerExpr>(symbol->value) : nullptr;
    if (!where || !comp.module.module)
        return false;
    for (VobjSection *section : comp.module.module->sections)
        for (VobjFragment *fragment : section->fragments) {
            auto &items = fragment->items;
            const auto marker = std::find(items.begin(), items.end(), static_cast<VobjInsn *>(where->marker));
            if (marker == items.end())
                continue;
            first = marker + 1;
            end = items.end();
            return true;
        }
    return false;
}

// The one value every element of an initialiser's image holds, when there is one: the image
// of an aggregate whose elements are numbers of the given size, all alike.
bool uniformImage(Compilation &comp, SymbolEntry *image, long elementSize, long objectSize, std::int64_t &value)
{
    VobjList<VobjInsn *>::iterator i, end;
    if (elementSize <= 0 || !imageItems(comp, image, i, end))
        return false;
    long bytes = 0;
    for (; i != end && bytes < objectSize; ++i) {
        auto *data = vobjCast<VobjDefBytesInsn>(*i);
        auto *number = data ? vobjCast<VobjConstExpr>(data->value()) : nullptr;
        if (!number || data->width != elementSize || (bytes > 0 && number->value != value))
            return false;
        value = number->value;
        bytes += data->width;
    }
    return bytes == objectSize;
}

// Aggregate locals (arrays, structures, unions) reached only at constant places, each place
// always at the same width: every such place becomes a scalar local of its own, so that an
// element nobody reads goes with its stores, one that only ever holds its initial number reads
// that number, and the others share room as any scalar does. The initialiser's copy becomes a
// store to each place that is used, of the image's number where the image holds one there.
// Left as they are: aggregates whose address is used otherwise, places that overlap or are
// reached at different widths, bit-fields, and aggregates that would not get smaller.
class SplitAggregates {
public:
    SplitAggregates(Compilation &comp, FunctionState &f) : m_comp(comp), m_function(f)
    {
        for (const OffsetAddress &a : comp.frontEnd.functionAddresses)
            m_offsets[a.symbol] = {a.base, a.offset};
    }

    // Whether the function has a local that could be split at all.
    static bool anyIn(const FunctionState &f)
    {
        return std::any_of(f.blockOf.begin(), f.blockOf.end(), [](const auto &local) { return splittable(local.first); });
    }

    void collect(Stmt *statement)
    {
        if (!statement)
            return;
        if (auto *s = stmtCast<ExprStmt>(statement)) {
            SymbolEntry *image = initialiserImage(s->expression);
            const ExprTree *target = image ? s->expression->kids[0] : nullptr;
            if (target && generic(target->op) == ADDRL && target->symbol && !m_offsets.count(target->symbol) &&
                s->expression->type == target->symbol->type) {
                Aggregate &aggregate = aggregateFor(target->symbol);
                if (aggregate.init && aggregate.init != s)
                    aggregate.escaped = true;
                aggregate.init = s;
                aggregate.image = image;
                walk(s->expression->kids[1]);
            } else {
                walk(s->expression);
            }
        } else if (auto *s = stmtCast<CompoundStmt>(statement)) {
            for (SymbolEntry *l : s->locals)
                m_declaredIn[l] = s;
            for (Stmt *&inner : s->statements)
                if (!fill(inner))
                    collect(inner);
        } else if (auto *s = stmtCast<IfStmt>(statement)) {
            walk(s->condition);
            collect(s->thenPart);
            collect(s->elsePart);
        } else if (auto *s = stmtCast<LoopStmt>(statement)) {
            if (auto *loop = stmtCast<ForStmt>(s)) {
                walk(loop->init);
                walk(loop->increment);
            }
            walk(s->condition);
            collect(s->body);
        } else if (auto *s = stmtCast<SwitchStmt>(statement)) {
            walk(s->expression);
            collect(s->body);
        } else if (auto *s = stmtCast<LabeledStmt>(statement)) {
            collect(s->statement);
        } else if (auto *s = stmtCast<ReturnStmt>(statement)) {
            walk(s->value);
        }
    }

    // The new scalar locals, to be placed like the others.
    std::vector<SymbolEntry *> apply()
    {
        std::vector<SymbolEntry *> added;
        for (SymbolEntry *symbol : m_aggregateOrder) {
            Aggregate &aggregate = m_aggregates.at(symbol);
            if (!worthSplitting(symbol, aggregate))
                continue;
            const auto declared = m_declaredIn.find(symbol);
            std::map<std::pair<long, long>, SymbolEntry *> parts;
            bool imageRead = false;
            for (const auto &[range, place] : aggregate.places) {
                std::int64_t number = 0;
                if (aggregate.init && !place.stored && !place.filled && !constantPlace(aggregate, range, place, number)) {
                    // Only ever read: the reads read the image in place.
                    ExprTree *image = imageAddress(aggregate, range.first, place.type);
                    for (ExprTree *access : place.accesses) {
                        access->kids[0]->symbol = image->symbol;
                        access->kids[0]->op = image->op;
                    }
                    imageRead = true;
                    continue;
                }
                SymbolEntry *part = makeGenerated(m_comp, StorageAuto, place.type, symbol->scope);
                part->defined = true;
                part->position = symbol->position;
                part->references = part->plainReferences = float(place.accesses.size());
                m_function.blockOf[part] = m_function.blockOf.at(symbol);
                if (declared != m_declaredIn.end())
                    declared->second->locals.push_back(part);
                parts[range] = part;
                added.push_back(part);
                for (ExprTree *access : place.accesses)
                    retarget(access, part);
            }
            if (aggregate.init)
                aggregate.init->expression = initialStores(aggregate, parts, imageRead);
            for (const Fill &f : aggregate.fills)
                *f.slot = new ExprStmt((*f.slot)->position, filledParts(f, parts));
            symbol->references = symbol->plainReferences = 0.0f;
        }
        return added;
    }

private:
    struct Place {
        CType *type = nullptr;
        int suffix = 0;
        bool read = false, stored = false, filled = false;
        std::vector<ExprTree *> accesses;
    };
    // A loop nest that stores one constant to every element of a range, as
    // for (i = 0; i < N; i++) for (j = 0; j < M; j++) a[i][j] = C;
    struct Loop {
        ExprTree *variable;  // its address
        long count;
    };
    struct Fill {
        Stmt **slot;
        long first, end, size;
        ExprTree *store;
        std::vector<Loop> loops;
    };
    struct Aggregate {
        bool escaped = false;
        std::vector<Fill> fills;
        ExprStmt *init = nullptr;
        SymbolEntry *image = nullptr;
        std::map<std::pair<long, long>, Place> places;  // (offset, size)
    };

    static bool splittable(const SymbolEntry *symbol)
    {
        const CType *t = unqualifiedConst(symbol->type);
        return (isArray(t) || isStructOrUnion(t)) && symbol->storageClass == StorageAuto && !holdsVolatile(symbol->type);
    }

    // The object an offset symbol lies in and the offset into it.
    SymbolEntry *objectOf(SymbolEntry *symbol, long &offset) const
    {
        offset = 0;
        for (int hops = 0; symbol && hops < 64; ++hops) {
            const auto base = m_offsets.find(symbol);
            if (base == m_offsets.end())
                return symbol;
            offset += base->second.second;
            symbol = base->second.first;
        }
        return nullptr;
    }

    Aggregate *aggregateOf(SymbolEntry *symbol, long &offset)
    {
        SymbolEntry *object = objectOf(symbol, offset);
        if (!object || !m_function.blockOf.count(object) || !splittable(object))
            return nullptr;
        return &aggregateFor(object);
    }

    // The aggregates are split in the order the walk first met them, so that the new locals and
    // the code that uses them do not depend on where the symbols happen to lie in memory.
    Aggregate &aggregateFor(SymbolEntry *symbol)
    {
        const auto [at, added] = m_aggregates.try_emplace(symbol);
        if (added)
            m_aggregateOrder.push_back(symbol);
        return at->second;
    }

    void walk(ExprTree *tree)
    {
        if (!tree || !m_seen.insert(tree).second)
            return;
        const int g = generic(tree->op);
        if (g == ADDRL) {
            long offset;
            if (Aggregate *aggregate = aggregateOf(tree->symbol, offset))
                aggregate->escaped = true;
            return;
        }
        ExprTree *address = tree->kids[0];
        if ((g == INDIR || g == ASGN) && address && generic(address->op) == ADDRL) {
            long offset;
            if (Aggregate *aggregate = aggregateOf(address->symbol, offset)) {
                access(*aggregate, tree, offset);
                walk(tree->kids[1]);
                return;
            }
        }
        walk(tree->kids[0]);
        walk(tree->kids[1]);
    }

    void access(Aggregate &aggregate, ExprTree *tree, long offset)
    {
        CType *type = tree->type;
        const CType *t = unqualifiedConst(type);
        if (!(isScalar(t) || isEnum(t)) || t->size <= 0 || hasQualifier(type, KindVolatile)) {
            aggregate.escaped = true;
            return;
        }
        Place &place = aggregate.places[{offset, long(t->size)}];
        if (place.type && place.suffix != opSuffix(tree->op))
            aggregate.escaped = true;
        if (!place.type) {
            place.type = unqualified(type);
            place.suffix = opSuffix(tree->op);
        }
        (generic(tree->op) == ASGN ? place.stored : place.read) = true;
        if (std::find(place.accesses.begin(), place.accesses.end(), tree) == place.accesses.end())
            place.accesses.push_back(tree);
    }

    // Its places apart, and smaller so: a place never read, or read but never stored after
    // the initialiser, is counted as the room it will not take.
    bool worthSplitting(SymbolEntry *symbol, Aggregate &aggregate) const
    {
        if (aggregate.escaped || aggregate.places.size() > 16 || !splittable(symbol) ||
            (aggregate.places.empty() && aggregate.fills.empty()))
            return false;
        const long size = unqualifiedConst(symbol->type)->size;
        for (const Fill &f : aggregate.fills) {
            if (f.first < 0 || f.end > size)
                return false;
            for (auto &[range, place] : aggregate.places)
                if (range.first < f.end && f.first < range.first + range.second) {
                    if ((range.first - f.first) % f.size || range.second != f.size ||
                        place.suffix != opSuffix(f.store->op))
                        return false;
                    place.filled = true;
                }
        }
        long end = -1, room = 0;
        for (const auto &[range, place] : aggregate.places) {
            if (range.first < 0 || range.first < end || range.first + range.second > size)
                return false;
            end = range.first + range.second;
            if (place.read && (place.stored || (aggregate.init != nullptr) == place.filled))
                room += (range.second + 1) & ~1L;
        }
        return room < evenSize(symbol->type);
    }

    // The loop nest in a statement that fills a range of an aggregate with one constant.
    bool fill(Stmt *&slot)
    {
        Fill f{&slot, 0, 0, 0, nullptr, {}};
        Stmt *statement = slot;
        while (auto *loop = stmtCast<ForStmt>(statement)) {
            Loop counted{nullptr, 0};
            if (!countingLoop(loop, counted))
                return false;
            for (const Loop &outer : f.loops)
                if (outer.variable->symbol == counted.variable->symbol)
                    return false;
            f.loops.push_back(counted);
            statement = loop->body;
            while (auto *block = stmtCast<CompoundStmt>(statement)) {
                if (!block->locals.empty() || block->statements.size() != 1)
                    return false;
                statement = block->statements[0];
            }
        }
        auto *e = stmtCast<ExprStmt>(statement);
        ExprTree *store = e ? e->expression : nullptr;
        if (f.loops.empty() || !store || generic(store->op) != ASGN || !store->kids[0] ||
            !ConstantObjectsLeaf(store->kids[1]))
            return false;
        const CType *t = unqualifiedConst(store->type);
        if (!(isScalar(t) || isEnum(t)) || hasQualifier(store->type, KindVolatile))
            return false;
        // The address: one local's address plus each loop's counter times its stride.
        ExprTree *base = nullptr;
        std::map<SymbolEntry *, long, SymbolOrder> strides;
        if (!addressTerms(store->kids[0], base, strides) || !base || strides.size() != f.loops.size())
            return false;
        std::vector<std::pair<long, long>> tiles;  // (stride, count)
        for (const Loop &loop : f.loops) {
            const auto stride = strides.find(loop.variable->symbol);
            if (stride == strides.end())
                return false;
            tiles.emplace_back(stride->second, loop.count);
        }
        std::sort(tiles.begin(), tiles.end());
        long covered = t->size;
        for (const auto &[stride, count] : tiles) {
            if (stride != covered)
                return false;
            covered = stride * count;
        }
        long offset;
        Aggregate *aggregate = aggregateOf(base->symbol, offset);
        if (!aggregate)
            return false;
        f.first = offset;
        f.end = offset + covered;
        f.size = t->size;
        f.store = store;
        aggregate->fills.push_back(f);
        return true;
    }

    static bool ConstantObjectsLeaf(const ExprTree *tree)
    {
        const int g = tree ? generic(tree->op) : 0;
        return (g == CNST && opSuffix(tree->op) != SuffixF) || (g == ADDRG && tree->symbol);
    }

    // The address of a counter: a local of the function or a static object, by name.
    static bool counterAddress(const ExprTree *tree)
    {
        return tree && tree->symbol && (generic(tree->op) == ADDRL || generic(tree->op) == ADDRG);
    }

    static bool readOf(const ExprTree *tree, const SymbolEntry *variable)
    {
        return tree && generic(tree->op) == INDIR && counterAddress(tree->kids[0]) && tree->kids[0]->symbol == variable;
    }

    // for (v = 0; v < N; v = v + 1), v an integer local of the function or an integer static
    // object that is not a part of another: the loop's store reaches the aggregate alone, which
    // nothing else can reach, so the counter holds N after it wherever it lives.
    bool countingLoop(const ForStmt *loop, Loop &counted) const
    {
        const ExprTree *init = loop->init, *test = loop->condition, *step = loop->increment;
        if (!init || !test || !step || generic(init->op) != ASGN || !counterAddress(init->kids[0]) ||
            !isConstantNode(init->kids[1]) || init->kids[1]->value.i != 0)
            return false;
        SymbolEntry *v = init->kids[0]->symbol;
        const CType *t = unqualifiedConst(v->type);
        if (!t || !isInteger(t) || m_offsets.count(v) || holdsVolatile(v->type) ||
            (generic(init->kids[0]->op) == ADDRL && !m_function.blockOf.count(v)) ||
            unqualifiedConst(init->type)->size != t->size)
            return false;
        // The counter reaches N without wrapping, or the loop would never end.
        const long reach = t->size >= 2 ? 4096 : isUnsignedType(t) ? 255 : 127;
        if (generic(test->op) != LT || !readOf(test->kids[0], v) || !isConstantNode(test->kids[1]) ||
            test->kids[1]->value.i <= 0 || test->kids[1]->value.i > reach)
            return false;
        if (generic(step->op) != ASGN || !counterAddress(step->kids[0]) ||
            step->kids[0]->symbol != v || !step->kids[1] || generic(step->kids[1]->op) != ADD ||
            !readOf(step->kids[1]->kids[0], v) || !isConstantNode(step->kids[1]->kids[1]) ||
            step->kids[1]->kids[1]->value.i != 1)
            return false;
        counted = {init->kids[0], long(test->kids[1]->value.i)};
        return true;
    }

    // base + v1 * stride1 + v2 * stride2 ..., each stride a constant (a shift or a product).
    bool addressTerms(ExprTree *address, ExprTree *&base, std::map<SymbolEntry *, long, SymbolOrder> &strides) const
    {
        const int g = generic(address->op);
        if (g == ADDRL) {
            if (base)
                return false;
            base = address;
            return true;
        }
        if (g != ADD || !address->kids[0] || !address->kids[1])
            return false;
        for (ExprTree *kid : address->kids) {
            if (isPointer(kid->type)) {
                if (!addressTerms(kid, base, strides))
                    return false;
                continue;
            }
            SymbolEntry *counter = nullptr;
            long stride = 0;
            if (!counterTerm(kid, counter, stride) || !strides.emplace(counter, stride).second)
                return false;
        }
        return true;
    }

    // One counter's read times a constant stride: the read itself, or such terms shifted,
    // multiplied by a constant, added or subtracted, as a product by a constant is spelled
    // once it is taken apart into shifts and adds (a[i][j] of a[3][5]). Those operators wrap
    // alike at a word, as an address does, so only conversions to a word may lie between,
    // and wider ones only on the read, which holds the counter's small value exactly.
    static bool counterTerm(const ExprTree *tree, SymbolEntry *&counter, long &stride)
    {
        auto conversion = [](const ExprTree *t) {
            return t && (generic(t->op) == CVI || generic(t->op) == CVU) && t->kids[0];
        };
        while (conversion(tree) && unqualifiedConst(tree->type)->size == 2)
            tree = tree->kids[0];
        const ExprTree *read = tree;
        while (conversion(read) && unqualifiedConst(read->type)->size >= 2)
            read = read->kids[0];
        if (read && generic(read->op) == INDIR && counterAddress(read->kids[0])) {
            if (counter && counter != read->kids[0]->symbol)
                return false;
            counter = read->kids[0]->symbol;
            stride = 1;
            return true;
        }
        const int g = tree ? generic(tree->op) : 0;
        long inner = 0, other = 0;
        if ((g == LSH || g == MUL) && isConstantNode(tree->kids[1])) {
            const long k = long(tree->kids[1]->value.i);
            if (k < 0 || k > 4096 || (g == LSH && k > 12) || !counterTerm(tree->kids[0], counter, inner))
                return false;
            stride = g == LSH ? inner << k : inner * k;
        } else if (g == ADD || g == SUB) {
            if (!counterTerm(tree->kids[0], counter, inner) || !counterTerm(tree->kids[1], counter, other))
                return false;
            stride = g == ADD ? inner + other : inner - other;
        } else {
            return false;
        }
        return stride > 0 && stride <= 65536;
    }

    // The stores a fill makes to the parts in its range, then its counters' final values.
    ExprTree *filledParts(const Fill &f, const std::map<std::pair<long, long>, SymbolEntry *> &parts)
    {
        ExprTree *stores = nullptr;
        auto then = [&](ExprTree *store) {
            stores = stores ? newTree(makeOp(m_comp, RIGHT, store->type), store->type, stores, store) : store;
        };
        const ExprTree *value = f.store->kids[1];
        for (const auto &[range, part] : parts) {
            if (range.first < f.first || range.first >= f.end)
                continue;
            CType *pointer = pointerTo(m_comp, part->type);
            ExprTree *target = newTree(makeOp(m_comp, ADDRL, pointer), pointer, nullptr, nullptr);
            target->symbol = part;
            ExprTree *number = newTree(value->op, value->type, nullptr, nullptr);
            number->value = value->value;
            number->symbol = value->symbol;
            then(newTree(makeOp(m_comp, ASGN, part->type), part->type, target, number));
        }
        for (const Loop &loop : f.loops) {
            CType *type = loop.variable->symbol->type;
            then(newTree(makeOp(m_comp, ASGN, type), type, loop.variable, integerConstant(m_comp, type, loop.count)));
        }
        return stores;
    }

    void retarget(ExprTree *access, SymbolEntry *part)
    {
        ExprTree *address = access->kids[0];
        address->symbol = part;
        address->op = makeOp(m_comp, ADDRL, address->type);
    }

    // The image's number at a place, when one item of its data holds exactly that place.
    bool imageNumber(SymbolEntry *image, long offset, long size, std::int64_t &value) const
    {
        VobjList<VobjInsn *>::iterator i, end;
        if (!imageItems(m_comp, image, i, end))
            return false;
        for (long at = 0; i != end && at <= offset; ++i) {
            auto *data = vobjCast<VobjDefBytesInsn>(*i);
            if (!data)
                return false;
            if (at == offset) {
                auto *number = vobjCast<VobjConstExpr>(data->value());
                if (!number || data->width != size)
                    return false;
                value = number->value;
                return true;
            }
            at += data->width;
        }
        return false;
    }

    // A place whose initial value is a number of the image.
    bool constantPlace(const Aggregate &aggregate, const std::pair<long, long> &range, const Place &place,
                       std::int64_t &number) const
    {
        const CType *t = unqualifiedConst(place.type);
        return (isInteger(t) || isEnum(t)) && imageNumber(aggregate.image, range.first, range.second, number);
    }

    // The address of a place of the image.
    ExprTree *imageAddress(const Aggregate &aggregate, long offset, CType *type)
    {
        CType *pointer = pointerTo(m_comp, type);
        ExprTree *base = newTree(makeOp(m_comp, ADDRG, pointer), pointer, nullptr, nullptr);
        base->symbol = aggregate.image;
        return offsetAddress(m_comp, base, offset, pointer);
    }

    // The initialiser as stores to the places that are used.
    ExprTree *initialStores(const Aggregate &aggregate, const std::map<std::pair<long, long>, SymbolEntry *> &parts,
                            bool imageRead)
    {
        ExprTree *stores = nullptr;
        for (const auto &[range, part] : parts) {
            CType *type = part->type;
            CType *pointer = pointerTo(m_comp, type);
            ExprTree *value;
            std::int64_t number = 0;
            if (constantPlace(aggregate, range, aggregate.places.at(range), number)) {
                value = integerConstant(m_comp, type, reduceToType(type, std::uint64_t(number)));
            } else {
                value = newTree(makeOp(m_comp, INDIR, type), type, imageAddress(aggregate, range.first, type), nullptr);
                imageRead = true;
            }
            ExprTree *target = newTree(makeOp(m_comp, ADDRL, pointer), pointer, nullptr, nullptr);
            target->symbol = part;
            ExprTree *store = newTree(makeOp(m_comp, ASGN, type), type, target, value);
            stores = stores ? newTree(makeOp(m_comp, RIGHT, type), type, stores, store) : store;
        }
        if (!imageRead)
            dropImageData(m_comp, aggregate.image);
        return stores;
    }

    Compilation &m_comp;
    FunctionState &m_function;
    std::map<SymbolEntry *, std::pair<SymbolEntry *, long>, SymbolOrder> m_offsets;
    std::map<SymbolEntry *, Aggregate, SymbolOrder> m_aggregates;
    std::vector<SymbolEntry *> m_aggregateOrder;
    std::map<SymbolEntry *, CompoundStmt *, SymbolOrder> m_declaredIn;
    std::set<const ExprTree *> m_seen;
};

// Locals to which only one constant is ever stored (a number or the address of a static
// object; anywhere in the local, for an array of scalars): every read that has a value reads
// that constant, the others would read an indeterminate value. Their reads read the constant,
// after which the local is unread and goes. Another value stored at a known place keeps the
// constant for the reads that are known to lie elsewhere; anything else keeps the local as is.
class ConstantObjects {
public:
    ConstantObjects(Compilation &comp, const FunctionState &f) : m_comp(comp), m_function(f)
    {
        for (const OffsetAddress &a : comp.frontEnd.functionAddresses)
            m_offsets[a.symbol] = {a.base, a.offset};
    }

    void collect(Stmt *statement)
    {
        forEachExpression(statement, [this](ExprTree *tree) { walk(tree, false); });
    }

    void apply()
    {
        for (auto &[symbol, uses] : m_uses) {
            if (m_escaped.count(symbol) || !m_function.blockOf.count(symbol) || holdsVolatile(symbol->type))
                continue;
            CType *elementType = symbol->type;
            while (isArray(unqualifiedConst(elementType)))
                elementType = unqualified(elementType)->base;
            const CType *element = unqualifiedConst(elementType);
            if (!(isScalar(element) || isEnum(element)) || isFloating(element))
                continue;
            const ExprTree *constant = nullptr;
            bool fits = true;
            std::vector<std::pair<long, long>> others;
            for (const Use &store : uses.stores) {
                const ExprTree *value = store.tree->kids[1];
                const long objectSize = unqualifiedConst(symbol->type)->size;
                std::int64_t repeated = 0;
                SymbolEntry *image = store.size == objectSize && store.known && store.offset == 0 && !isPointer(element)
                                         ? initialiserImage(store.tree)
                                         : nullptr;
                if (image && uniformImage(m_comp, image, element->size, objectSize, repeated))
                    value = integerConstant(m_comp, unqualified(elementType), repeated);
                if (!image && store.size != element->size) {
                    fits = false;
                } else if (image && generic(value->op) != CNST) {
                    fits = false;
                } else if (isConstantLeaf(value) && (!constant || sameLeaf(constant, value))) {
                    constant = value;
                } else if (store.known) {
                    others.emplace_back(store.offset, store.offset + store.size);
                } else {
                    fits = false;
                }
            }
            if (!fits || !constant)
                continue;
            for (const Use &read : uses.reads) {
                fits = fits && read.size == element->size && opSuffix(read.tree->op) == opSuffix(constant->op);
                for (const auto &[first, end] : others)
                    fits = fits && read.known && (read.offset + read.size <= first || end <= read.offset);
            }
            if (!fits)
                continue;
            for (const Use &read : uses.reads) {
                ExprTree *tree = read.tree;
                CType *type = tree->type;
                *tree = *constant;
                tree->type = type;
                tree->kids[0] = tree->kids[1] = nullptr;
                tree->targetNode = nullptr;
                tree->cachedNeed = 0;
            }
        }
    }

private:
    struct Use {
        ExprTree *tree;
        bool known;
        long offset;
        long size;
    };
    struct Uses {
        std::vector<Use> stores, reads;
    };

    static bool isConstantLeaf(const ExprTree *tree)
    {
        const int g = tree ? generic(tree->op) : 0;
        return (g == CNST && opSuffix(tree->op) != SuffixF) || (g == ADDRG && tree->symbol);
    }

    static bool sameLeaf(const ExprTree *a, const ExprTree *b)
    {
        if (a->op != b->op || unqualifiedConst(a->type)->size != unqualifiedConst(b->type)->size)
            return false;
        return generic(a->op) == ADDRG ? a->symbol == b->symbol : a->value.u == b->value.u;
    }

    // The local an access reaches and the place in it, when the place is known.
    SymbolEntry *place(const ExprTree *address, bool &known, long &offset) const
    {
        known = true;
        offset = 0;
        while (address) {
            const int g = generic(address->op);
            if (g == ADDRL) {
                SymbolEntry *symbol = address->symbol;
                for (int hops = 0; symbol && hops < 64; ++hops) {
                    const auto base = m_offsets.find(symbol);
                    if (base == m_offsets.end())
                        break;
                    offset += base->second.second;
                    symbol = base->second.first;
                }
                return symbol;
            }
            if (g != ADD && g != SUB)
                return nullptr;
            const ExprTree *next = nullptr, *index = nullptr;
            for (const ExprTree *kid : address->kids)
                if (kid && isPointer(kid->type))
                    next = next ? nullptr : kid;
                else
                    index = kid;
            if (!next)
                return nullptr;
            if (index && isConstantNode(index))
                offset += g == ADD ? long(index->value.i) : -long(index->value.i);
            else
                known = false;
            address = next;
        }
        return nullptr;
    }

    void walk(ExprTree *tree, bool access)
    {
        if (!tree || !m_seen.insert(tree, access))
            return;
        const int g = generic(tree->op);
        if (g == ADDRL) {
            if (!access)
                m_escaped.insert(objectOf(tree->symbol));
            return;
        }
        if ((g == ASGN || g == INDIR) && tree->kids[0]) {
            bool known;
            long offset;
            if (SymbolEntry *symbol = place(tree->kids[0], known, offset)) {
                auto &uses = m_uses[symbol];
                const Use use{tree, known, offset, long(unqualifiedConst(tree->type)->size)};
                if (g == ASGN)
                    uses.stores.push_back(use);
                else if (m_readSeen.insert(tree).second)
                    uses.reads.push_back(use);
                walkAccess(tree->kids[0]);
                walk(tree->kids[1], false);
                return;
            }
        }
        walk(tree->kids[0], false);
        walk(tree->kids[1], false);
    }

    // The index arithmetic of an access into a local.
    void walkAccess(ExprTree *address)
    {
        if (!address || generic(address->op) == ADDRL)
            return;
        for (ExprTree *kid : address->kids)
            if (kid && isPointer(kid->type))
                walkAccess(kid);
            else
                walk(kid, false);
    }

    SymbolEntry *objectOf(SymbolEntry *symbol) const
    {
        for (int hops = 0; symbol && hops < 64; ++hops) {
            const auto base = m_offsets.find(symbol);
            if (base == m_offsets.end())
                return symbol;
            symbol = base->second.first;
        }
        return symbol;
    }

    Compilation &m_comp;
    const FunctionState &m_function;
    std::map<SymbolEntry *, std::pair<SymbolEntry *, long>, SymbolOrder> m_offsets;
    std::map<SymbolEntry *, Uses, SymbolOrder> m_uses;
    std::set<SymbolEntry *, SymbolOrder> m_escaped;
    TreeMarks m_seen;
    std::set<const ExprTree *> m_readSeen;
};

// The locals whose stored values are never seen: a local is dead when nothing reads it but
// the values stored to dead locals, whose address goes nowhere but into such values, and
// which is not volatile. Its stores go (their other effects stay, and a store whose value
// is used leaves the value), and it takes no room. What a store is fed decides that: a read
// of a local, or its address, that reaches a stored value only through arithmetic keeps it
// only as long as that store's local is live; any other use (a call's argument, a condition,
// a store elsewhere, an address handed on) keeps it live for good.
class DeadLocals {
public:
    DeadLocals(Compilation &comp, const FunctionState &f) : m_comp(comp), m_function(f)
    {
        for (const OffsetAddress &a : comp.frontEnd.functionAddresses)
            m_bases[a.symbol] = a.base;
    }

    void collect(Stmt *statement)
    {
        forEachRoot(statement, [this](ExprTree *&tree, bool discarded) { walk(tree, discarded ? Discard : Value); });
    }

    // Rewrites every expression that holds a dead store; returns the images of the
    // initialisers that went with them.
    std::vector<SymbolEntry *> apply(Stmt *body)
    {
        std::vector<SymbolEntry *> images;
        settle();
        if (m_dead.empty())
            return images;
        for (ExprTree *store : m_stores)
            if (m_dead.count(storeTarget(store)))
                m_dropped.insert(store);
        for (const auto &[read, object] : m_unusedReads)
            if (m_dead.count(object))
                m_dropped.insert(read);
        if (m_dropped.empty())
            return images;
        forEachRoot(body, [this](ExprTree *&tree, bool discarded) {
            if (tree && holdsDrop(tree))
                tree = discarded ? effects(tree) : rewritten(tree);
        });
        // Whatever still names a dead local (a shape the rewrite does not know) gives it its
        // room back; its stores that went were dead all the same.
        std::set<SymbolEntry *, SymbolOrder> named;
        forEachRoot(body, [&](ExprTree *&tree, bool) { names(tree, named); });
        for (const ExprTree *store : m_dropped) {
            if (generic(store->op) != ASGN)
                continue;
            SymbolEntry *target = storeTarget(store);
            if (named.count(target))
                continue;
            if (SymbolEntry *image = initialiserImage(store))
                images.push_back(image);
        }
        for (SymbolEntry *symbol : m_dead)
            if (!named.count(symbol))
                symbol->references = symbol->plainReferences = 0.0f;
        return images;
    }

private:
    enum Mode { Discard, Value, Feed };

    template <class Function>
    void forEachRoot(Stmt *statement, const Function &function)
    {
        if (!statement)
            return;
        if (auto *s = stmtCast<ExprStmt>(statement)) {
            function(s->expression, true);
        } else if (auto *s = stmtCast<CompoundStmt>(statement)) {
            for (Stmt *inner : s->statements)
                forEachRoot(inner, function);
        } else if (auto *s = stmtCast<IfStmt>(statement)) {
            function(s->condition, false);
            forEachRoot(s->thenPart, function);
            forEachRoot(s->elsePart, function);
        } else if (auto *s = stmtCast<LoopStmt>(statement)) {
            if (auto *loop = stmtCast<ForStmt>(s)) {
                function(loop->init, true);
                function(loop->increment, true);
            }
            function(s->condition, false);
            forEachRoot(s->body, function);
        } else if (auto *s = stmtCast<SwitchStmt>(statement)) {
            function(s->expression, false);
            forEachRoot(s->body, function);
        } else if (auto *s = stmtCast<LabeledStmt>(statement)) {
            forEachRoot(s->statement, function);
        } else if (auto *s = stmtCast<ReturnStmt>(statement)) {
            function(s->value, false);
        }
    }

    // A constant offset into an object has a symbol of its own: the object is the one it names.
    SymbolEntry *objectOf(SymbolEntry *symbol) const
    {
        for (int hops = 0; symbol && hops < 64; ++hops) {
            const auto base = m_bases.find(symbol);
            if (base == m_bases.end())
                return symbol;
            symbol = base->second;
        }
        return symbol;
    }

    // The local an address lies in (its own address, a field's, an element's), or none.
    static SymbolEntry *addressedLocal(const ExprTree *address, bool *throughField = nullptr)
    {
        while (address) {
            const int g = generic(address->op);
            if (g == ADDRL)
                return address->symbol;
            if (g == FIELD) {
                if (throughField)
                    *throughField = true;
                address = address->kids[0];
            } else if (g == ADD || g == SUB) {
                const ExprTree *next = nullptr;
                for (const ExprTree *kid : address->kids)
                    if (kid && isPointer(kid->type))
                        next = next ? nullptr : kid;
                if (!next)
                    return nullptr;
                address = next;
            } else {
                return nullptr;
            }
        }
        return nullptr;
    }

    SymbolEntry *candidate(SymbolEntry *symbol) const
    {
        symbol = objectOf(symbol);
        if (!symbol || !m_function.blockOf.count(symbol) || holdsVolatile(symbol->type) ||
            (symbol->storageClass != StorageAuto && symbol->storageClass != StorageRegister))
            return nullptr;
        return symbol;
    }

    SymbolEntry *storeTarget(const ExprTree *store) const
    {
        return candidate(addressedLocal(store->kids[0]));
    }

    void live(SymbolEntry *symbol)
    {
        if (SymbolEntry *object = objectOf(symbol))
            m_live.insert(object);
    }

    // The index arithmetic of an address into a local: its values are used as any other.
    void walkAddress(ExprTree *address)
    {
        if (!address)
            return;
        const int g = generic(address->op);
        if (g == ADDRL)
            return;
        if (g == FIELD) {
            walkAddress(address->kids[0]);
            walk(address->kids[1], Value);
            return;
        }
        for (ExprTree *kid : address->kids)
            if (kid && isPointer(kid->type))
                walkAddress(kid);
            else
                walk(kid, Value);
    }

    static bool volatileRead(const ExprTree *tree)
    {
        const ExprTree *address = tree->kids[0];
        return hasQualifier(tree->type, KindVolatile) ||
               (address && isPointer(address->type) && hasQualifier(unqualified(address->type)->base, KindVolatile));
    }

    void walk(ExprTree *tree, Mode mode, SymbolEntry *fed = nullptr)
    {
        if (!tree || !m_seen.insert(tree, reinterpret_cast<std::uintptr_t>(fed) << 2 | std::uintptr_t(mode)))
            return;
        const int g = generic(tree->op);
        switch (g) {
        case ADDRL:
        case ADDRF:
            if (mode == Discard)
                return;
            if (mode == Feed)
                m_feeds[objectOf(tree->symbol)].insert(fed);
            else
                live(tree->symbol);
            return;
        case INDIR:
            if (SymbolEntry *read = addressedLocal(tree->kids[0])) {
                // A read whose value nobody uses is no use of the local.
                if (mode == Discard && !volatileRead(tree)) {
                    if (SymbolEntry *object = candidate(read))
                        m_unusedReads.emplace(tree, object);
                    else
                        live(read);
                    walkAddress(tree->kids[0]);
                    return;
                }
                if (mode == Feed && volatileRead(tree))
                    m_live.insert(fed);
                if (mode == Feed)
                    m_feeds[objectOf(read)].insert(fed);
                else
                    live(read);
                walkAddress(tree->kids[0]);
                return;
            }
            if (mode == Feed && volatileRead(tree))
                m_live.insert(fed);
            walk(tree->kids[0], Value);
            return;
        case ASGN: {
            bool throughField = false;
            SymbolEntry *target = candidate(addressedLocal(tree->kids[0], &throughField));
            if (!target) {
                walk(tree->kids[0], Value);
                walk(tree->kids[1], Value);
                return;
            }
            m_stores.insert(tree);
            walkAddress(tree->kids[0]);
            if (mode == Discard) {
                walk(tree->kids[1], Feed, target);
                return;
            }
            // A store whose value is used leaves that value in its place: not for a structure
            // (read back from its target) or a bit-field (its value is narrowed).
            if (throughField || !tree->kids[1] || tree->kids[1]->type != tree->type || isStructOrUnion(tree->type))
                m_live.insert(target);
            walk(tree->kids[1], Value);
            return;
        }
        case RIGHT:
            // Its arguments go where a call that only computes a value puts that value.
            if (valueCall(tree)) {
                for (ExprTree *argument = tree->kids[0]; argument; argument = argument->kids[1]) {
                    if (generic(argument->op) != ARG) {
                        walk(argument, Value);
                        break;
                    }
                    walk(argument->kids[0], mode, fed);
                }
                return;
            }
            walk(tree->kids[0], Discard);
            walk(tree->kids[1], mode, fed);
            return;
        case COND:
            walk(tree->kids[0], Value);
            if (ExprTree *alternatives = tree->kids[1]) {
                walk(alternatives->kids[0], mode == Discard ? Discard : Value);
                walk(alternatives->kids[1], mode == Discard ? Discard : Value);
            }
            return;
        default:
            break;
        }
        if (g == CALL || g == ARG || g == RET || g == AND || g == OR || g == CVZ || !(isArithmeticNode(g))) {
            walk(tree->kids[0], Value);
            walk(tree->kids[1], Value);
            return;
        }
        walk(tree->kids[0], mode, fed);
        walk(tree->kids[1], mode, fed);
    }

    // Nodes whose value is their operands' and that do nothing else.
    static bool isArithmeticNode(int g)
    {
        return g == CNST || g == ADDRG || g == CVF || g == CVI || g == CVP || g == CVU || g == NEG || g == BCOM ||
               g == NOT || g == FIELD || (g >= ADD && g <= NE) || g == MAX || g == MIN;
    }

    // A local is live if anything but dead stores uses it.
    void settle()
    {
        std::vector<SymbolEntry *> pending(m_live.begin(), m_live.end());
        std::map<SymbolEntry *, std::vector<SymbolEntry *>, SymbolOrder> feeders;
        for (const auto &[read, targets] : m_feeds)
            for (SymbolEntry *target : targets)
                feeders[target].push_back(read);
        while (!pending.empty()) {
            SymbolEntry *symbol = pending.back();
            pending.pop_back();
            for (SymbolEntry *read : feeders[symbol])
                if (m_live.insert(read).second)
                    pending.push_back(read);
        }
        for (ExprTree *store : m_stores)
            if (SymbolEntry *target = storeTarget(store); target && !m_live.count(target))
                m_dead.insert(target);
        for (const auto &[read, object] : m_unusedReads)
            if (!m_live.count(object))
                m_dead.insert(object);
    }

    bool holdsDrop(const ExprTree *tree)
    {
        if (!tree)
            return false;
        if (const bool *known = m_holdsDrop.find(tree))
            return *known;
        const bool result = m_dropped.count(tree) || holdsDrop(tree->kids[0]) || holdsDrop(tree->kids[1]);
        m_holdsDrop.set(tree, result);
        return result;
    }

    // A product, quotient, remainder or shift computed by the run-time's integer routine: a
    // value, as the operator it stands for.
    static bool integerRoutine(const ExprTree *tree)
    {
        if (generic(tree->op) != RIGHT || !tree->kids[1] || generic(tree->kids[1]->op) != CALL)
            return false;
        const ExprTree *callee = tree->kids[1]->kids[0];
        if (!callee || generic(callee->op) != ADDRG || !callee->symbol || !callee->symbol->name)
            return false;
        const std::string name(callee->symbol->name->text, size_t(callee->symbol->name->length));
        const size_t digits = name.rfind("__uint", 0) == 0 ? 6 : name.rfind("__int", 0) == 0 ? 5 : 0;
        if (!digits)
            return false;
        const size_t end = name.find('_', digits);
        if (end == digits || end == std::string::npos ||
            name.find_first_not_of("0123456789", digits) != end)
            return false;
        const std::string operation = name.substr(end);
        return operation == "_mul" || operation == "_div" || operation == "_mod" || operation == "_lsl" ||
               operation == "_lsr" || operation == "_asr";
    }

    // A call that computes a value from its arguments alone: the run-time's integer arithmetic,
    // or a function of the unit that does nothing else.
    bool valueCall(const ExprTree *tree) const
    {
        if (integerRoutine(tree))
            return true;
        if (generic(tree->op) != RIGHT || !tree->kids[0] || generic(tree->kids[0]->op) != ARG)
            return false;
        const ExprTree *callee = tree->kids[1]->kids[0];
        return callee && generic(callee->op) == ADDRG && m_comp.frontEnd.quietFunctions.count(callee->symbol);
    }

    // Nothing but values: no call (but of the run-time's integer arithmetic and functions that
    // only compute values), store or volatile access anywhere in it.
    bool pure(const ExprTree *tree)
    {
        if (!tree)
            return true;
        if (valueCall(tree)) {
            for (const ExprTree *argument = tree->kids[0]; argument; argument = argument->kids[1])
                if (generic(argument->op) != ARG || !pure(argument->kids[0]))
                    return false;
            return true;
        }
        const int g = generic(tree->op);
        if (g == ASGN || g == CALL || g == ARG || g == RET || g == CVZ || (g == INDIR && volatileRead(tree)))
            return false;
        return pure(tree->kids[0]) && pure(tree->kids[1]);
    }

    ExprTree *copyOf(const ExprTree *tree, ExprTree *left, ExprTree *right)
    {
        ExprTree *copy = newTree(tree->op, tree->type, left, right);
        copy->symbol = tree->symbol;
        copy->field = tree->field;
        copy->value = tree->value;
        copy->hasCall = tree->hasCall;
        return copy;
    }

    ExprTree *sequence(ExprTree *first, ExprTree *second)
    {
        if (!first)
            return second;
        if (!second)
            return first;
        ExprTree *pair = newTree(makeOp(m_comp, RIGHT, second->type), second->type, first, second);
        pair->hasCall = hasCall(first) || hasCall(second);
        return pair;
    }

    // What of a tree whose value nobody uses must still happen; none when nothing.
    ExprTree *effects(ExprTree *tree)
    {
        if (!tree)
            return nullptr;
        if (pure(tree))
            return nullptr;
        // A call that only computes a value goes, what its arguments do besides stays.
        if (valueCall(tree)) {
            bool arguments = true;
            for (const ExprTree *argument = tree->kids[0]; argument; argument = argument->kids[1])
                arguments = arguments && generic(argument->op) == ARG;
            if (arguments) {
                ExprTree *kept = nullptr;
                for (ExprTree *argument = tree->kids[0]; argument; argument = argument->kids[1])
                    kept = sequence(kept, effects(argument->kids[0]));
                return kept;
            }
        }
        const int g = generic(tree->op);
        // Arithmetic and reads around the calls in it go too: a read left there would still
        // name a dead local and keep its room.
        if (!holdsDrop(tree) && !(isArithmeticNode(g) || (g == INDIR && !volatileRead(tree))))
            return tree;
        switch (g) {
        case ASGN:
            if (m_dropped.count(tree))
                return sequence(effects(tree->kids[0]), effects(tree->kids[1]));
            return rewritten(tree);
        case INDIR:
            if (volatileRead(tree))
                return rewritten(tree);
            return effects(tree->kids[0]);
        case RIGHT:
            return sequence(effects(tree->kids[0]), effects(tree->kids[1]));
        case AND:
        case OR: {
            ExprTree *right = effects(tree->kids[1]);
            if (!right)
                return effects(tree->kids[0]);
            ExprTree *copy = copyOf(tree, rewritten(tree->kids[0]), right);
            copy->hasCall = hasCall(copy->kids[0]) || hasCall(right);
            return copy;
        }
        case COND: {
            ExprTree *alternatives = tree->kids[1];
            ExprTree *a = alternatives ? effects(alternatives->kids[0]) : nullptr;
            ExprTree *b = alternatives ? effects(alternatives->kids[1]) : nullptr;
            if (!a && !b)
                return effects(tree->kids[0]);
            ExprTree *branches = newTree(alternatives->op, alternatives->type, a, b);
            branches->hasCall = hasCall(a) || hasCall(b);
            ExprTree *copy = copyOf(tree, rewritten(tree->kids[0]), branches);
            copy->hasCall = hasCall(copy->kids[0]) || branches->hasCall;
            return copy;
        }
        default:
            if (isArithmeticNode(g))
                return sequence(effects(tree->kids[0]), effects(tree->kids[1]));
            return rewritten(tree);
        }
    }

    // The same value without the dead stores in it.
    ExprTree *rewritten(ExprTree *tree)
    {
        if (!tree || !holdsDrop(tree))
            return tree;
        if (ExprTree *const *done = m_rewritten.find(tree))
            return *done;
        ExprTree *result;
        const int g = generic(tree->op);
        if (g == ASGN && m_dropped.count(tree)) {
            result = sequence(effects(tree->kids[0]), rewritten(tree->kids[1]));
        } else if (g == RIGHT) {
            ExprTree *first = effects(tree->kids[0]);
            ExprTree *second = rewritten(tree->kids[1]);
            result = first || !second ? copyOf(tree, first, second) : second;
            if (first && second)
                result->hasCall = hasCall(first) || hasCall(second);
        } else if (g == COND && tree->kids[1]) {
            ExprTree *alternatives = tree->kids[1];
            ExprTree *branches = copyOf(alternatives, rewritten(alternatives->kids[0]), rewritten(alternatives->kids[1]));
            result = copyOf(tree, rewritten(tree->kids[0]), branches);
        } else {
            result = copyOf(tree, rewritten(tree->kids[0]), rewritten(tree->kids[1]));
        }
        m_rewritten.set(tree, result);
        return result;
    }

    void names(const ExprTree *tree, std::set<SymbolEntry *, SymbolOrder> &named)
    {
        if (!tree || !m_named.insert(tree))
            return;
        const int g = generic(tree->op);
        if (g == ADDRL || g == ADDRF) {
            if (SymbolEntry *object = objectOf(tree->symbol); m_dead.count(object))
                named.insert(object);
            return;
        }
        names(tree->kids[0], named);
        names(tree->kids[1], named);
    }

    Compilation &m_comp;
    const FunctionState &m_function;
    std::map<SymbolEntry *, SymbolEntry *, SymbolOrder> m_bases;
    TreeMarks m_seen;  // (tree, mode and the local fed)
    std::set<SymbolEntry *, SymbolOrder> m_live;
    std::map<SymbolEntry *, std::set<SymbolEntry *>, SymbolOrder> m_feeds;  // read -> the targets it feeds
    std::set<ExprTree *> m_stores;
    std::map<const ExprTree *, SymbolEntry *> m_unusedReads;
    std::set<SymbolEntry *, SymbolOrder> m_dead;
    std::set<const ExprTree *> m_dropped;
    TreeResults<bool> m_holdsDrop;
    TreeResults<ExprTree *> m_rewritten;
    TreeMarks m_named;
};

// The bytes of an image no statement copies any more: the label stays (it may be named in the
// object's debug records), the data goes.
void dropImageData(Compilation &comp, SymbolEntry *image)
{
    VobjSymbol *symbol = objectSymbolOf(image);
    auto *where = symbol ? vobjCast<VobjMarkerExpr>(symbol->value) : nullptr;
    if (!where || !comp.module.module)
        return;
    for (VobjSection *section : comp.module.module->sections)
        for (VobjFragment *fragment : section->fragments) {
            auto &items = fragment->items;
            const auto marker = std::find(items.begin(), items.end(), static_cast<VobjInsn *>(where->marker));
            if (marker == items.end())
                continue;
            // Only a fragment of the image's own: nothing after its data but more data and
            // the filling that rounds it up.
            for (auto i = marker + 1; i != items.end(); ++i)
                if (!vobjCast<VobjDefBytesInsn>(*i) && !vobjCast<VobjFillInsn>(*i))
                    return;
            items.erase(marker + 1, items.end());
            return;
        }
}

// Initialised aggregate locals that are only ever read: every access reads through an address
// built from the local, nothing stores to it, takes its address elsewhere or hands it on. Such
// a local reads its constant image in place instead of a copy in the frame, so it needs neither
// the copy nor the room. Reads alone cannot tell two activations' copies apart (recursion
// included); any other use of the address keeps the copy.
class ConstantLocals : public Visitor {
public:
    ConstantLocals(Compilation &comp, const FunctionState &f) : m_comp(comp), m_function(f)
    {
        for (const OffsetAddress &a : comp.frontEnd.functionAddresses)
            m_bases[a.symbol] = a.base;
    }

    void collect(Stmt *statement)
    {
        if (!statement)
            return;
        if (auto *s = stmtCast<ExprStmt>(statement)) {
            SymbolEntry *image = initialiserImage(s->expression);
            const ExprTree *target = image ? s->expression->kids[0] : nullptr;
            if (target && generic(target->op) == ADDRL && target->symbol && !m_bases.count(target->symbol)) {
                auto [entry, added] = m_inits.emplace(target->symbol, Init{s, image});
                if (!added && entry->second.statement != s)
                    m_escaped.insert(target->symbol);
                m_initTrees.insert(s->expression);
            }
        } else if (auto *s = stmtCast<CompoundStmt>(statement)) {
            for (Stmt *inner : s->statements)
                collect(inner);
        } else if (auto *s = stmtCast<IfStmt>(statement)) {
            collect(s->thenPart);
            collect(s->elsePart);
        } else if (auto *s = stmtCast<LoopStmt>(statement)) {
            collect(s->body);
        } else if (auto *s = stmtCast<SwitchStmt>(statement)) {
            collect(s->body);
        } else if (auto *s = stmtCast<LabeledStmt>(statement)) {
            collect(s->statement);
        }
    }

    // Whether any local has an initialiser's image to read in place: without one, what the
    // walk finds decides nothing.
    bool anyImage() const { return !m_inits.empty(); }

    void visit(ExprTree *tree) override
    {
        if (m_initTrees.count(tree) && ++m_initVisits[tree] == 1) {
            walk(tree->kids[1], Value);
            return;
        }
        walk(tree, Value);
    }

    void apply()
    {
        std::map<SymbolEntry *, SymbolEntry *, SymbolOrder> images;
        for (const auto &[symbol, init] : m_inits) {
            const CType *t = unqualifiedConst(symbol->type);
            if (m_escaped.count(symbol) || !m_function.blockOf.count(symbol) || symbol->storageClass != StorageAuto ||
                !(isArray(t) || isStructOrUnion(t)) || holdsVolatile(symbol->type) ||
                init.image->type->size != symbol->type->size || m_initVisits[init.statement->expression] != 1)
                continue;
            images[symbol] = init.image;
            init.statement->expression = nullptr;
            symbol->references = symbol->plainReferences = 0.0f;
        }
        if (images.empty())
            return;
        // Offsets into such a local become offsets into its image.
        for (OffsetAddress &a : m_comp.frontEnd.functionAddresses) {
            const auto image = images.find(a.base);
            if (image != images.end())
                a.base = image->second;
        }
        for (OffsetAddress &a : m_comp.frontEnd.functionAddresses)
            if (images.count(objectOf(a.symbol)))
                a.symbol->storageClass = StorageStatic;
        for (ExprTree *address : m_addresses) {
            SymbolEntry *symbol = address->symbol;
            const auto image = images.find(symbol);
            if (image != images.end())
                address->symbol = image->second;
            else if (!images.count(objectOf(symbol)))
                continue;
            address->op = ADDRG + opSuffix(address->op);
        }
    }

private:
    enum Mode { Value, Read, Store };

    struct Init {
        ExprStmt *statement;
        SymbolEntry *image;
    };

    // The object an offset symbol lies in, by the bases as the front end gave them.
    SymbolEntry *objectOf(SymbolEntry *symbol) const
    {
        for (int hops = 0; symbol && hops < 64; ++hops) {
            const auto base = m_bases.find(symbol);
            if (base == m_bases.end())
                return symbol;
            symbol = base->second;
        }
        return symbol;
    }

    void walk(ExprTree *tree, Mode mode)
    {
        if (!tree || !m_seen.insert(tree, mode))
            return;
        const int g = generic(tree->op);
        switch (g) {
        case ADDRL:
        case ADDRF:
            if (SymbolEntry *symbol = objectOf(tree->symbol)) {
                if (mode != Read)
                    m_escaped.insert(symbol);
                else if (g == ADDRL)
                    m_addresses.insert(tree);
            }
            return;
        case INDIR:
        case FIELD:
            walk(tree->kids[0], mode == Store ? Store : Read);
            walk(tree->kids[1], mode == Store ? Store : Value);
            return;
        case ASGN:
            walk(tree->kids[0], Store);
            walk(tree->kids[1], Value);
            return;
        case ADD:
        case SUB:
            if (mode == Read) {
                for (ExprTree *kid : tree->kids)
                    walk(kid, kid && isPointer(kid->type) ? Read : Value);
                return;
            }
            break;
        default:
            break;
        }
        walk(tree->kids[0], mode == Store ? Store : Value);
        walk(tree->kids[1], mode == Store ? Store : Value);
    }

    Compilation &m_comp;
    const FunctionState &m_function;
    std::map<SymbolEntry *, SymbolEntry *, SymbolOrder> m_bases;
    std::map<SymbolEntry *, Init, SymbolOrder> m_inits;
    std::set<const ExprTree *> m_initTrees;
    std::map<const ExprTree *, int> m_initVisits;
    TreeMarks m_seen;
    std::set<SymbolEntry *, SymbolOrder> m_escaped;
    std::set<ExprTree *> m_addresses;
};

// A parameter whose copy in the frame is followed like a local of the body's outermost block:
// a plain scalar nobody takes the address of. Its value is there from the entry on.
bool followedParameter(const FunctionState &f, const SymbolEntry *symbol)
{
    if (!symbol || symbol->addressed || symbol->structArg || holdsVolatile(symbol->type))
        return false;
    const CType *type = unqualifiedConst(symbol->type);
    if (!(isScalar(type) || isEnum(type)))
        return false;
    return std::find(f.callees.begin(), f.callees.end(), symbol) != f.callees.end();
}

// Which locals hold a value still to be read, at each statement: a graph of the ways control
// goes from one expression to the next (loops, jumps, switches and returns), and the values
// followed backwards along it. A store of a whole scalar at the root of an expression ends the
// value before it; every other mention reads. Any shape the graph does not know gives up, and
// the spans alone decide.
class Liveness {
public:
    Liveness(const std::map<SymbolEntry *, SymbolEntry *, SymbolOrder> &bases, const FunctionState &f,
             const std::unordered_map<const ExprTree *, int> &positions, const std::vector<SymbolEntry *> &locals,
             int count)
        : m_bases(bases), m_function(f), m_positions(positions), m_locals(locals), m_count(count),
          m_words((locals.size() + 63) / 64)
    {
        for (size_t i = 0; i < m_locals.size(); ++i)
            m_index[m_locals[i]] = i;
    }

    bool build(Stmt *body)
    {
        if (m_locals.empty())
            return false;
        const int exit = node(nullptr);
        statement(body, exit);
        for (auto &[from, label] : m_jumps) {
            const auto target = m_targets.find(label);
            if (target == m_targets.end())
                return false;
            m_nodes[size_t(from)].next.push_back(target->second);
        }
        return m_known;
    }

    void solve(std::map<SymbolEntry *, std::vector<bool>, SymbolOrder> &neededAt)
    {
        const size_t n = m_nodes.size();
        const size_t words = m_words;
        std::vector<std::uint64_t> in(n * words, 0);
        std::vector<std::uint64_t> out = in;
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t k = 0; k < n; ++k) {
                const Node &node = m_nodes[k];
                const std::uint64_t *reads = this->reads(k), *stores = this->stores(k);
                for (size_t w = 0; w < words; ++w) {
                    std::uint64_t o = 0;
                    for (int next : node.next)
                        o |= in[size_t(next) * words + w];
                    const std::uint64_t i = reads[w] | (o & ~stores[w]);
                    if (o != out[k * words + w] || i != in[k * words + w]) {
                        out[k * words + w] = o;
                        in[k * words + w] = i;
                        changed = true;
                    }
                }
            }
        }
        // Each local's statements, gathered a word of locals at a time.
        std::vector<std::vector<bool>> needed(m_locals.size(), std::vector<bool>(size_t(m_count), false));
        for (size_t k = 0; k < n; ++k) {
            const Node &node = m_nodes[k];
            if (node.position < 0)
                continue;
            const std::uint64_t *reads = this->reads(k), *stores = this->stores(k);
            for (size_t w = 0; w < words; ++w)
                for (std::uint64_t bits = in[k * words + w] | out[k * words + w] | reads[w] | stores[w]; bits;
                     bits &= bits - 1)
                    needed[w * 64 + size_t(__builtin_ctzll(bits))][size_t(node.position)] = true;
        }
        for (size_t l = 0; l < m_locals.size(); ++l)
            neededAt[m_locals[l]] = std::move(needed[l]);
        m_in = std::move(in);
    }

    // After solve: whether a local's value may still be read where control leaves a for loop.
    // True for anything the graph did not follow.
    bool liveAfter(const ForStmt *loop, SymbolEntry *symbol) const
    {
        const auto exit = m_loopExits.find(loop);
        const auto index = m_index.find(symbol);
        if (exit == m_loopExits.end() || index == m_index.end() || m_in.empty())
            return true;
        return (m_in[size_t(exit->second) * m_words + index->second / 64] >> (index->second % 64)) & 1;
    }

private:
    struct Node {
        int position = -1;
        std::vector<int> next;
    };

    // A node's bits: the locals it reads, then those it stores whole.
    std::uint64_t *reads(size_t k) { return m_bits.data() + 2 * k * m_words; }
    std::uint64_t *stores(size_t k) { return reads(k) + m_words; }
    const std::uint64_t *reads(size_t k) const { return m_bits.data() + 2 * k * m_words; }
    const std::uint64_t *stores(size_t k) const { return reads(k) + m_words; }

    int node(const ExprTree *tree)
    {
        const size_t k = m_nodes.size();
        m_nodes.emplace_back();
        m_bits.resize(m_bits.size() + 2 * m_words, 0);
        if (tree) {
            const auto position = m_positions.find(tree);
            if (position == m_positions.end() || position->second >= m_count)
                m_known = false;
            else
                m_nodes.back().position = position->second;
            m_visited.clear();
            m_ended.clear();
            endedBy(tree, k);
            mentions(tree, k);
        }
        return int(k);
    }

    SymbolEntry *local(SymbolEntry *symbol) const
    {
        for (int hops = 0; symbol && hops < 64; ++hops) {
            const auto base = m_bases.find(symbol);
            if (base == m_bases.end())
                break;
            symbol = base->second;
        }
        return symbol && (m_function.blockOf.count(symbol) || followedParameter(m_function, symbol)) ? symbol : nullptr;
    }

    void set(std::uint64_t *bits, SymbolEntry *symbol)
    {
        const auto index = m_index.find(symbol);
        if (index != m_index.end())
            bits[index->second / 64] |= std::uint64_t(1) << (index->second % 64);
    }

    // The local a statement's root stores whole, when it is a scalar named directly.
    SymbolEntry *wholeStore(const ExprTree *tree) const
    {
        if (generic(tree->op) != ASGN || !tree->kids[0] || generic(tree->kids[0]->op) != ADDRL || !tree->type)
            return nullptr;
        SymbolEntry *symbol = tree->kids[0]->symbol;
        if (!symbol || m_bases.count(symbol) || !m_function.blockOf.count(symbol) || holdsVolatile(symbol->type))
            return nullptr;
        const CType *type = unqualifiedConst(symbol->type);
        if (!(isScalar(type) || isEnum(type)) || unqualifiedConst(tree->type)->size != type->size)
            return nullptr;
        return symbol;
    }

    // The whole stores an expression always makes: its root's, those in the value it stores and
    // both sides of a comma there.
    void endedBy(const ExprTree *tree, size_t n)
    {
        if (!tree)
            return;
        const int g = generic(tree->op);
        if (g == RIGHT) {
            endedBy(tree->kids[0], n);
            endedBy(tree->kids[1], n);
        } else if (g == ASGN) {
            if (SymbolEntry *stored = wholeStore(tree)) {
                set(stores(n), stored);
                m_ended.insert(tree);
            }
            endedBy(tree->kids[1], n);
        }
    }

    void mentions(const ExprTree *tree, size_t n)
    {
        if (!tree || !m_visited.insert(tree))
            return;
        if (SymbolEntry *symbol = local(tree->symbol))
            set(reads(n), symbol);
        // Only the stored address is no read: the value, or another use of the same tree, may
        // still read the local.
        if (!m_ended.contains(tree))
            mentions(tree->kids[0], n);
        mentions(tree->kids[1], n);
    }

    int expression(const ExprTree *tree, int next)
    {
        if (!tree)
            return next;
        const int k = node(tree);
        m_nodes[size_t(k)].next.push_back(next);
        return k;
    }

    int statement(Stmt *s, int next)
    {
        if (!s)
            return next;
        if (auto *e = stmtCast<ExprStmt>(s))
            return expression(e->expression, next);
        if (auto *b = stmtCast<CompoundStmt>(s)) {
            for (auto inner = b->statements.rbegin(); inner != b->statements.rend(); ++inner)
                next = statement(*inner, next);
            return next;
        }
        if (auto *i = stmtCast<IfStmt>(s)) {
            const int thenPart = statement(i->thenPart, next);
            const int elsePart = statement(i->elsePart, next);
            const int test = node(i->condition);
            m_nodes[size_t(test)].next = {thenPart, elsePart};
            return test;
        }
        if (auto *w = stmtCast<WhileStmt>(s)) {
            const int test = node(w->condition);
            m_targets[w->breakLabel()] = next;
            m_targets[w->continueLabel()] = test;
            const int body = statement(w->body, test);
            m_nodes[size_t(test)].next = {body, next};
            return test;
        }
        if (auto *d = stmtCast<DoStmt>(s)) {
            const int test = node(d->condition);
            m_targets[d->breakLabel()] = next;
            m_targets[d->continueLabel()] = test;
            const int body = statement(d->body, test);
            m_nodes[size_t(test)].next = {body, next};
            return body;
        }
        if (auto *f = stmtCast<ForStmt>(s)) {
            const int test = node(f->condition);
            const int step = expression(f->increment, test);
            m_targets[f->breakLabel()] = next;
            m_targets[f->continueLabel()] = step;
            m_loopExits[f] = next;
            const int body = statement(f->body, step);
            m_nodes[size_t(test)].next = {body, next};
            return expression(f->init, test);
        }
        if (auto *w = stmtCast<SwitchStmt>(s)) {
            const int test = node(w->expression);
            m_targets[w->breakLabel()] = next;
            statement(w->body, next);
            for (const auto &[value, label] : w->cases)
                m_jumps.emplace_back(test, label);
            if (w->defaultLabel)
                m_jumps.emplace_back(test, w->defaultLabel);
            else
                m_nodes[size_t(test)].next.push_back(next);
            return test;
        }
        if (auto *l = stmtCast<LabeledStmt>(s)) {
            const int target = statement(l->statement, next);
            // A node of its own, so that a label on an empty statement still leads on.
            const int k = node(nullptr);
            m_nodes[size_t(k)].next.push_back(target);
            m_targets[l->label] = k;
            return k;
        }
        if (auto *g = stmtCast<GotoStmt>(s)) {
            const int k = node(nullptr);
            m_jumps.emplace_back(k, g->label);
            return k;
        }
        if (auto *r = stmtCast<ReturnStmt>(s))
            return expression(r->value, m_exit);
        m_known = false;
        return next;
    }

    const std::map<SymbolEntry *, SymbolEntry *, SymbolOrder> &m_bases;
    const FunctionState &m_function;
    const std::unordered_map<const ExprTree *, int> &m_positions;
    std::vector<SymbolEntry *> m_locals;
    std::map<SymbolEntry *, size_t, SymbolOrder> m_index;
    const int m_count;
    const size_t m_words;  // of bits for the locals, in each of a node's sets
    std::vector<Node> m_nodes;
    std::vector<std::uint64_t> m_bits;  // the nodes' sets, one after the other
    const int m_exit = 0;
    bool m_known = true;
    std::map<int, int> m_targets;
    std::vector<std::pair<int, int>> m_jumps;
    TreeMarks m_visited;
    TreeMarks m_ended;
    std::map<const ForStmt *, int> m_loopExits;
    std::vector<std::uint64_t> m_in;  // after solve: each node's locals still to be read
};

// Where in the body each local's value may be needed: the statements from its first mention
// to its last, widened over every loop (or backward jump) inside its block that it is mentioned
// in, as its value may go round. A local whose address is used otherwise than to reach it is needed for as long as
// its block runs. Statements are numbered in the order of the source.
class Lifetimes {
public:
    Lifetimes(Compilation &comp, FunctionState &f) : m_function(f)
    {
        for (const OffsetAddress &a : comp.frontEnd.functionAddresses)
            m_bases[a.symbol] = a.base;
    }

    void measure(Stmt *body)
    {
        statement(body);
        for (const auto &[at, label] : m_gotos) {
            const auto target = m_labels.find(label);
            if (target != m_labels.end() && target->second <= at)
                m_cycles.emplace_back(target->second, at);
        }
        // A temporary a pointer of the frame holds is reached only through that pointer, as
        // long as the pointer's value is only ever the address of an access: it is needed
        // where the pointer is. Otherwise its address is handed on.
        for (const auto &[temporary, pointers] : m_heldBy)
            for (SymbolEntry *pointer : pointers)
                if (m_leaked.count(pointer) || m_escaped.count(pointer))
                    m_escaped.insert(temporary);
        for (SymbolEntry *symbol : m_escaped) {
            const auto extent = m_extents.find(symbol);
            auto &span = m_spans[symbol];
            if (extent == m_extents.end())
                span = {0, m_position + 1};
            else
                span = {std::min(span.first, extent->second.first), std::max(span.second, extent->second.second)};
        }
        for (auto &[symbol, span] : m_spans) {
            // A block entered afresh on every round starts its locals afresh: a loop inside
            // the local's block carries its value round, one around the block does not.
            const auto extent = m_extents.find(symbol);
            for (bool widened = true; widened;) {
                widened = false;
                for (const auto &[first, last] : m_cycles)
                    if (first <= span.second && span.first <= last && (first < span.first || last > span.second) &&
                        (extent == m_extents.end() || extent->second.first < first || extent->second.second > last)) {
                        span = {std::min(span.first, first), std::max(span.second, last)};
                        widened = true;
                    }
            }
        }
        // A parameter's value arrives before the first statement.
        for (auto &[symbol, span] : m_spans)
            if (!m_function.blockOf.count(symbol))
                span.first = 0;
        std::set<SymbolEntry *, SymbolOrder> held;
        for (const auto &[temporary, pointers] : m_heldBy) {
            if (m_escaped.count(temporary))
                continue;
            auto &span = m_spans[temporary];
            for (SymbolEntry *pointer : pointers) {
                const auto reach = m_spans.find(pointer);
                if (reach != m_spans.end())
                    span = {std::min(span.first, reach->second.first), std::max(span.second, reach->second.second)};
            }
            held.insert(temporary);
        }
        m_function.lifetimes = m_spans;
        m_function.lifetimes[nullptr] = {0, m_position + 1};
        std::vector<SymbolEntry *> followed;
        for (const auto &[symbol, span] : m_spans)
            if (!m_escaped.count(symbol) && !held.count(symbol))
                followed.push_back(symbol);
        m_liveness.emplace(m_bases, m_function, m_positions, followed, m_position + 2);
        if (m_liveness->build(body))
            m_liveness->solve(m_function.neededAt);
        else
            m_liveness.reset();
    }

    // The values followed through the body, when its shape was known throughout.
    const Liveness *liveness() const { return m_liveness ? &*m_liveness : nullptr; }

private:
    SymbolEntry *local(SymbolEntry *symbol) const
    {
        for (int hops = 0; symbol && hops < 64; ++hops) {
            const auto base = m_bases.find(symbol);
            if (base == m_bases.end())
                break;
            symbol = base->second;
        }
        return symbol && (m_function.blockOf.count(symbol) || followedParameter(m_function, symbol)) ? symbol : nullptr;
    }

    void statement(Stmt *s)
    {
        if (!s)
            return;
        if (auto *e = stmtCast<ExprStmt>(s)) {
            expression(e->expression);
        } else if (auto *b = stmtCast<CompoundStmt>(s)) {
            const int first = ++m_position;
            for (Stmt *inner : b->statements)
                statement(inner);
            const int last = ++m_position;
            for (SymbolEntry *l : b->locals)
                m_extents[l] = {first, last};
        } else if (auto *i = stmtCast<IfStmt>(s)) {
            expression(i->condition);
            statement(i->thenPart);
            statement(i->elsePart);
        } else if (auto *l = stmtCast<LoopStmt>(s)) {
            auto *loop = stmtCast<ForStmt>(l);
            if (loop)
                expression(loop->init);
            const int first = ++m_position;
            expression(l->condition);
            statement(l->body);
            if (loop)
                expression(loop->increment);
            m_cycles.emplace_back(first, ++m_position);
        } else if (auto *w = stmtCast<SwitchStmt>(s)) {
            expression(w->expression);
            statement(w->body);
        } else if (auto *l = stmtCast<LabeledStmt>(s)) {
            m_labels[l->label] = ++m_position;
            statement(l->statement);
        } else if (auto *g = stmtCast<GotoStmt>(s)) {
            m_gotos.emplace_back(++m_position, g->label);
        } else if (auto *r = stmtCast<ReturnStmt>(s)) {
            expression(r->value);
        }
    }

    void expression(ExprTree *tree)
    {
        if (!tree)
            return;
        ++m_position;
        m_positions.emplace(tree, m_position);
        m_visited.clear();
        mention(tree);
    }

    // onChain: the tree is (part of) the address an access goes through, which reaches its
    // local without handing the address on.
    void mention(const ExprTree *tree, bool onChain = false)
    {
        if (!tree || !m_visited.insert(tree, onChain))
            return;
        const int g = generic(tree->op);
        if (SymbolEntry *symbol = local(tree->symbol)) {
            auto span = m_spans.try_emplace(symbol, m_position, m_position).first;
            span->second.first = std::min(span->second.first, m_position);
            span->second.second = std::max(span->second.second, m_position);
            if ((g == ADDRL || g == ADDRF) && !onChain)
                m_escaped.insert(symbol);
        }
        // A pointer of the frame read for anything but an access hands on what it holds.
        if (g == INDIR && !onChain && tree->kids[0] && generic(tree->kids[0]->op) == ADDRL)
            if (SymbolEntry *pointer = local(tree->kids[0]->symbol))
                m_leaked.insert(pointer);
        // A pointer of the frame given a structure temporary's address (a function taken in
        // line reaches its structure parameter, or puts its structure result, through one).
        if (g == ASGN && tree->kids[0] && generic(tree->kids[0]->op) == ADDRL && tree->kids[1])
            if (SymbolEntry *pointer = local(tree->kids[0]->symbol)) {
                const ExprTree *value = tree->kids[1];
                const ExprTree *address = generic(value->op) == RIGHT ? value->kids[1] : value;
                if (passedTemporary(address) && isPointer(unqualifiedConst(pointer->type))) {
                    if (SymbolEntry *temporary = local(address->symbol))
                        m_heldBy[temporary].push_back(pointer);
                    mention(tree->kids[0], true);
                    if (address != value)
                        mention(value->kids[0]);
                    mention(address, true);
                    return;
                }
            }
        if (g == INDIR || g == ASGN) {
            mention(tree->kids[0], true);
            mention(tree->kids[1]);
            return;
        }
        // A structure a call is handed or returns through a temporary of its own: the callee
        // reaches the temporary only while the call runs, so it is needed where it is named.
        if (g == ARG) {
            passedAddress(tree->kids[0]);
            mention(tree->kids[1]);
            return;
        }
        if (g == CALL) {
            mention(tree->kids[0]);
            passedAddress(tree->kids[1]);
            return;
        }
        if (onChain && g == FIELD) {
            mention(tree->kids[0], true);
            mention(tree->kids[1]);
            return;
        }
        if (onChain && (g == ADD || g == SUB)) {
            const bool one = !(tree->kids[0] && tree->kids[1] && isPointer(tree->kids[0]->type) &&
                               isPointer(tree->kids[1]->type));
            for (const ExprTree *kid : tree->kids)
                mention(kid, one && kid && isPointer(kid->type));
            return;
        }
        mention(tree->kids[0]);
        mention(tree->kids[1]);
    }

    // An argument or a structure result's address: a structure temporary's own address, or
    // the copy into one followed by its address, names the temporary without handing it on.
    void passedAddress(const ExprTree *tree)
    {
        if (tree && generic(tree->op) == RIGHT && passedTemporary(tree->kids[1])) {
            mention(tree->kids[0]);
            mention(tree->kids[1], true);
        } else {
            mention(tree, passedTemporary(tree));
        }
    }

    static bool passedTemporary(const ExprTree *tree)
    {
        return tree && generic(tree->op) == ADDRL && tree->symbol && tree->symbol->temporary &&
               isStructOrUnion(unqualifiedConst(tree->symbol->type));
    }

    FunctionState &m_function;
    std::map<SymbolEntry *, SymbolEntry *, SymbolOrder> m_bases;
    int m_position = 0;
    std::map<SymbolEntry *, std::pair<int, int>, SymbolOrder> m_spans;
    std::map<SymbolEntry *, std::pair<int, int>, SymbolOrder> m_extents;
    std::set<SymbolEntry *, SymbolOrder> m_escaped;
    std::map<SymbolEntry *, std::vector<SymbolEntry *>, SymbolOrder> m_heldBy; // structure temporaries
    std::set<SymbolEntry *, SymbolOrder> m_leaked;                              // pointers read otherwise
    std::vector<std::pair<int, int>> m_cycles;
    std::map<int, int> m_labels;
    std::vector<std::pair<int, int>> m_gotos;
    TreeMarks m_visited;
    std::unordered_map<const ExprTree *, int> m_positions;
    std::optional<Liveness> m_liveness;
};

// A local that for loops start afresh (each loop's first expression stores the whole local,
// from a value that does not read it) and whose value nobody reads after those loops, while
// elsewhere it is only ever given one constant: the loops' mentions go to a local of their own,
// and what is left reads that constant and goes. The loops' local shares room where its values
// are not needed together with others'. Left as they are: loops that can be entered otherwise
// than through their start (a label inside reached by a jump from outside, or a case of a
// switch outside) or left by a jump to anywhere but their own end, and trees the loops share
// with the rest of the body.
class LoopLocals {
public:
    LoopLocals(Compilation &comp, FunctionState &f) : m_comp(comp), m_function(f)
    {
        for (const OffsetAddress &a : comp.frontEnd.functionAddresses) {
            m_offsetSymbols.insert(a.symbol);
            m_bases.insert(a.base);
        }
    }

    // `liveness` follows the values through the body (none when its shape is not known): asked
    // only when some local may gain, as following them costs more than the rest together.
    template <class Measure>
    std::vector<SymbolEntry *> apply(Stmt *body, const Measure &liveness)
    {
        m_body = body;
        statement(body);
        if (!mayGain())
            return m_added;
        const Liveness *followed = liveness();
        if (!followed)
            return m_added;
        for (const auto &[symbol, loop] : m_found) {
            if (followed->liveAfter(loop, symbol))
                continue;
            auto &loops = m_loops[symbol];
            if (loops.empty())
                m_started.push_back(symbol);
            loops.push_back(loop);
        }
        for (SymbolEntry *symbol : m_started)
            split(symbol, m_loops.at(symbol));
        return m_added;
    }

private:
    struct Jumps {
        std::multiset<int> gotos;
        std::set<int> labels;  // labels, and loops' and switches' own ends and continue points
        std::set<int> cases;
    };

    static void jumps(Stmt *s, Jumps &j)
    {
        if (!s)
            return;
        if (auto *b = stmtCast<CompoundStmt>(s)) {
            for (Stmt *inner : b->statements)
                jumps(inner, j);
        } else if (auto *i = stmtCast<IfStmt>(s)) {
            jumps(i->thenPart, j);
            jumps(i->elsePart, j);
        } else if (auto *l = stmtCast<LoopStmt>(s)) {
            j.labels.insert(l->breakLabel());
            j.labels.insert(l->continueLabel());
            jumps(l->body, j);
        } else if (auto *w = stmtCast<SwitchStmt>(s)) {
            j.labels.insert(w->breakLabel());
            for (const auto &[value, label] : w->cases)
                j.cases.insert(label);
            if (w->defaultLabel)
                j.cases.insert(w->defaultLabel);
            jumps(w->body, j);
        } else if (auto *l = stmtCast<LabeledStmt>(s)) {
            j.labels.insert(l->label);
            jumps(l->statement, j);
        } else if (auto *g = stmtCast<GotoStmt>(s)) {
            j.gotos.insert(g->label);
        }
    }

    // The loop is entered only through its start and left only to its end (or by returning).
    bool closed(ForStmt *loop)
    {
        if (!m_allJumps) {
            m_allJumps.emplace();
            jumps(m_body, *m_allJumps);
        }
        Jumps inside;
        jumps(loop, inside);
        for (int label : inside.gotos)
            if (!inside.labels.count(label))
                return false;
        for (int label : inside.labels)
            if (m_allJumps->gotos.count(label) != inside.gotos.count(label) ||
                (m_allJumps->cases.count(label) && !inside.cases.count(label)))
                return false;
        return true;
    }

    // The expressions of a statement and those inside it; the loop skipped is left out.
    template <class F>
    static void roots(Stmt *s, const std::set<const Stmt *> &skipped, const F &f)
    {
        if (!s || skipped.count(s))
            return;
        if (auto *e = stmtCast<ExprStmt>(s)) {
            f(e->expression);
        } else if (auto *b = stmtCast<CompoundStmt>(s)) {
            for (Stmt *inner : b->statements)
                roots(inner, skipped, f);
        } else if (auto *i = stmtCast<IfStmt>(s)) {
            f(i->condition);
            roots(i->thenPart, skipped, f);
            roots(i->elsePart, skipped, f);
        } else if (auto *l = stmtCast<LoopStmt>(s)) {
            if (auto *loop = stmtCast<ForStmt>(l)) {
                f(loop->init);
                f(loop->increment);
            }
            f(l->condition);
            roots(l->body, skipped, f);
        } else if (auto *w = stmtCast<SwitchStmt>(s)) {
            f(w->expression);
            roots(w->body, skipped, f);
        } else if (auto *l = stmtCast<LabeledStmt>(s)) {
            roots(l->statement, skipped, f);
        } else if (auto *r = stmtCast<ReturnStmt>(s)) {
            f(r->value);
        }
    }

    static void nodes(ExprTree *tree, std::set<ExprTree *> &seen)
    {
        if (!tree || !seen.insert(tree).second)
            return;
        nodes(tree->kids[0], seen);
        nodes(tree->kids[1], seen);
    }

    static bool mentions(const ExprTree *tree, const SymbolEntry *symbol, TreeMarks &seen)
    {
        if (!tree || !seen.insert(tree))
            return false;
        return tree->symbol == symbol || mentions(tree->kids[0], symbol, seen) || mentions(tree->kids[1], symbol, seen);
    }

    // The local a loop's first expression starts afresh, when it may have one of its own.
    SymbolEntry *startedLocal(ForStmt *loop) const
    {
        const ExprTree *init = loop->init;
        if (!init || generic(init->op) != ASGN || !init->kids[0] || generic(init->kids[0]->op) != ADDRL || !init->type)
            return nullptr;
        SymbolEntry *symbol = init->kids[0]->symbol;
        if (!symbol || m_offsetSymbols.count(symbol) || m_bases.count(symbol) || !m_function.blockOf.count(symbol) ||
            holdsVolatile(symbol->type) || symbol->addressed || symbol->storageClass != StorageAuto)
            return nullptr;
        const CType *type = unqualifiedConst(symbol->type);
        if (!(isScalar(type) || isEnum(type)) || unqualifiedConst(init->type)->size != type->size)
            return nullptr;
        TreeMarks seen;
        if (mentions(init->kids[1], symbol, seen))
            return nullptr;
        return symbol;
    }

    static bool constantLeaf(const ExprTree *tree)
    {
        const int g = tree ? generic(tree->op) : 0;
        return (g == CNST && opSuffix(tree->op) != SuffixF) || (g == ADDRG && tree->symbol);
    }

    // Outside the loops the local is only ever stored whole, with one and the same constant.
    static bool oneConstantOutside(const std::set<ExprTree *> &outside, const SymbolEntry *symbol)
    {
        const ExprTree *constant = nullptr;
        const long size = unqualifiedConst(symbol->type)->size;
        for (const ExprTree *tree : outside) {
            if (generic(tree->op) != ASGN || !tree->kids[0] || tree->kids[0]->symbol != symbol)
                continue;
            const ExprTree *value = tree->kids[1];
            if (generic(tree->kids[0]->op) != ADDRL || unqualifiedConst(tree->type)->size != size || !constantLeaf(value))
                return false;
            if (constant && (constant->op != value->op || (generic(value->op) == ADDRG ? constant->symbol != value->symbol
                                                                                        : constant->value.u != value->value.u)))
                return false;
            constant = value;
        }
        return constant != nullptr;
    }

    // Whether splitting some local may come to anything, before the values are followed: the
    // loops a local's values do not outlive are some of those found for it, and the constant it
    // is given elsewhere lies outside them. With one loop found that one is all of them.
    bool mayGain() const
    {
        std::map<SymbolEntry *, std::vector<ForStmt *>, SymbolOrder> found;
        for (const auto &[symbol, loop] : m_found)
            found[symbol].push_back(loop);
        for (const auto &[symbol, loops] : found) {
            if (loops.size() > 1)
                return true;
            const std::set<const Stmt *> skipped(loops.begin(), loops.end());
            std::set<ExprTree *> outside;
            roots(m_body, skipped, [&](ExprTree *tree) { nodes(tree, outside); });
            if (oneConstantOutside(outside, symbol))
                return true;
        }
        return false;
    }

    void split(SymbolEntry *symbol, const std::vector<ForStmt *> &loops)
    {
        const std::set<const Stmt *> skipped(loops.begin(), loops.end());
        std::set<ExprTree *> inside, outside;
        for (ForStmt *loop : loops)
            roots(loop, {}, [&](ExprTree *tree) { nodes(tree, inside); });
        roots(m_body, skipped, [&](ExprTree *tree) { nodes(tree, outside); });
        if (!oneConstantOutside(outside, symbol))
            return;
        std::vector<ExprTree *> mentioned;
        long elsewhere = 0;
        for (ExprTree *tree : outside)
            if (tree->symbol == symbol)
                ++elsewhere;
        for (ExprTree *tree : inside) {
            if (outside.count(tree))
                return;
            if (tree->symbol == symbol)
                mentioned.push_back(tree);
        }
        SymbolEntry *own = makeGenerated(m_comp, StorageAuto, symbol->type, symbol->scope);
        own->defined = true;
        own->position = symbol->position;
        // The uses left outside are mostly the declaration's store, counted once; the loops'
        // carry the weight of the loops around them.
        const float left = float(elsewhere);
        own->references = std::max(symbol->references - left, 1.0f);
        own->plainReferences = std::max(symbol->plainReferences - left, 1.0f);
        symbol->references = std::min(symbol->references, left);
        symbol->plainReferences = std::min(symbol->plainReferences, left);
        for (ExprTree *tree : mentioned)
            tree->symbol = own;
        m_function.blockOf[own] = m_function.blockOf.at(symbol);
        m_declaredIn.at(symbol)->locals.push_back(own);
        m_added.push_back(own);
    }

    void statement(Stmt *s)
    {
        if (!s)
            return;
        if (auto *b = stmtCast<CompoundStmt>(s)) {
            for (SymbolEntry *l : b->locals)
                m_declaredIn[l] = b;
            for (Stmt *inner : b->statements)
                statement(inner);
        } else if (auto *i = stmtCast<IfStmt>(s)) {
            statement(i->thenPart);
            statement(i->elsePart);
        } else if (auto *l = stmtCast<LoopStmt>(s)) {
            auto *loop = stmtCast<ForStmt>(l);
            SymbolEntry *started = loop ? startedLocal(loop) : nullptr;
            if (started && m_declaredIn.count(started) && closed(loop))
                m_found.emplace_back(started, loop);
            statement(l->body);
        } else if (auto *w = stmtCast<SwitchStmt>(s)) {
            statement(w->body);
        } else if (auto *l = stmtCast<LabeledStmt>(s)) {
            statement(l->statement);
        }
    }

    Compilation &m_comp;
    FunctionState &m_function;
    Stmt *m_body = nullptr;
    std::set<SymbolEntry *, SymbolOrder> m_offsetSymbols, m_bases;
    std::map<SymbolEntry *, CompoundStmt *, SymbolOrder> m_declaredIn;
    std::optional<Jumps> m_allJumps;  // the body's, once a loop asks
    std::vector<std::pair<SymbolEntry *, ForStmt *>> m_found;  // loops that start a local, in order
    std::vector<SymbolEntry *> m_started;
    std::map<SymbolEntry *, std::vector<ForStmt *>, SymbolOrder> m_loops;
    std::vector<SymbolEntry *> m_added;
};

} // namespace

void measureLifetimes(Compilation &comp, FunctionState &f, Stmt *body)
{
    Lifetimes(comp, f).measure(body);
}

void dropUnreadLocals(Compilation &comp, FunctionState &f, Stmt *body, std::vector<SymbolEntry *> &scalars)
{
    if (SplitAggregates::anyIn(f)) {
        SplitAggregates aggregates(comp, f);
        aggregates.collect(body);
        for (SymbolEntry *part : aggregates.apply())
            scalars.push_back(part);
    }
    std::vector<SymbolEntry *> loopLocals;
    {
        // Measured here for the loops alone; measured again once the locals are final.
        const auto lifetimes = f.lifetimes;
        const auto neededAt = f.neededAt;
        std::optional<Lifetimes> measured;
        loopLocals = LoopLocals(comp, f).apply(body, [&] {
            measured.emplace(comp, f);
            measured->measure(body);
            return measured->liveness();
        });
        f.lifetimes = lifetimes;
        f.neededAt = neededAt;
    }
    scalars.insert(scalars.end(), loopLocals.begin(), loopLocals.end());
    ConstantObjects constants(comp, f);
    constants.collect(body);
    constants.apply();
    foldNumbers(comp, body);
    dropDeadBranches(comp, body);
    if (!loopLocals.empty()) {
        // A loop's local whose loops went with dead branches is named nowhere now.
        std::set<const SymbolEntry *, SymbolOrder> named;
        TreeMarks seen;
        forEachExpression(body, [&](ExprTree *tree) {
            std::vector<const ExprTree *> pending{tree};
            while (!pending.empty()) {
                const ExprTree *t = pending.back();
                pending.pop_back();
                if (!t || !seen.insert(t))
                    continue;
                named.insert(t->symbol);
                pending.push_back(t->kids[0]);
                pending.push_back(t->kids[1]);
            }
        });
        for (SymbolEntry *own : loopLocals)
            if (!named.count(own))
                own->references = own->plainReferences = 0.0f;
    }
    DeadLocals locals(comp, f);
    locals.collect(body);
    for (SymbolEntry *image : locals.apply(body))
        dropImageData(comp, image);
    ConstantLocals images(comp, f);
    images.collect(body);
    if (images.anyImage()) {
        body->visitExpressions(images);
        images.apply();
    }
}

bool isRegisterCapable(const SymbolEntry *symbol)
{
    // Every read and write of a volatile object must reach its memory.
    if (holdsVolatile(symbol->type))
        return false;
    const CType *t = unqualifiedConst(symbol->type);
    if (isScalar(t) || isEnum(t))
        return true;
    if (t->kind != KindUnion || t != symbol->type || !t->tag)
        return false;
    for (const Field *f = t->tag->fields; f; f = f->next)
        if (!f->type || !(isScalar(unqualifiedConst(f->type)) || isEnum(unqualifiedConst(f->type))))
            return false;
    return true;
}

void assignParameters(FunctionState &f)
{
    f.argumentOffsets.assign(f.callers.size(), -1);
    int counter = 16;
    int stackOffset = 0;
    for (size_t i = 0; i < f.callers.size(); ++i) {
        SymbolEntry *m = f.callers[i];
        SymbolEntry *l = f.callees[i];
        m->reg = 0;
        if (isScalarParameterType(m->type)) {
            const int k = registerCount(m->type);
            if (counter - k > 11) {
                m->reg = counter - k;
                counter -= k;
            }
        }
        if (m->reg == 0) {
            f.argumentOffsets[i] = stackOffset;
            stackOffset += evenSize(m->type);
        }
        // A leaf keeps a register argument where it arrived unless its address is taken.
        if (f.leaf && m->reg && !l->addressed && l->reg == 0 && isRegisterCapable(l) &&
            registerCount(l->type) <= registerCount(m->type)) {
            l->reg = m->reg;
            setRegisterExpression(l);
        }
    }
    f.namedStackBytes = stackOffset;
}

namespace {

// Each block's locals sit above those of the blocks it nests in; blocks side by side start at
// the same place, as only one of them is ever running. Returns the bytes the locals take.
int placeByBlocks(FunctionState &f, const std::vector<SymbolEntry *> &placed)
{
    std::vector<int> blockBytes(f.blockParents.size(), 0);
    for (SymbolEntry *symbol : placed) {
        const auto block = f.blockOf.find(symbol);
        if (block == f.blockOf.end())
            continue;
        symbol->frameOffset = blockBytes[size_t(block->second)];
        blockBytes[size_t(block->second)] += evenSize(symbol->type);
    }
    std::vector<int> blockBase(f.blockParents.size(), 0);
    int frameSize = 0;
    for (size_t b = 1; b < f.blockParents.size(); ++b) {
        const int parent = f.blockParents[b];
        if (parent > 0)
            blockBase[b] = blockBase[size_t(parent)] + blockBytes[size_t(parent)];
        frameSize = std::max(frameSize, blockBase[b] + blockBytes[b]);
    }
    for (SymbolEntry *symbol : placed) {
        const auto block = f.blockOf.find(symbol);
        if (block != f.blockOf.end())
            symbol->frameOffset += blockBase[size_t(block->second)];
    }
    return frameSize;
}

bool nests(const FunctionState &f, int inner, int outer)
{
    for (int b = inner; b > 0; b = f.blockParents[size_t(b)])
        if (b == outer)
            return true;
    return false;
}

bool neededTogether(const FunctionState &f, SymbolEntry *a, SymbolEntry *b)
{
    const auto first = f.neededAt.find(a);
    const auto second = f.neededAt.find(b);
    if (first == f.neededAt.end() || second == f.neededAt.end())
        return true;
    for (size_t k = 0; k < first->second.size() && k < second->second.size(); ++k)
        if (first->second[k] && second->second[k])
            return true;
    return false;
}

// Whether the values of two locals of nested blocks are never needed at once: their spans
// do not meet, or where they do, never both at one statement.
bool valuesApart(const FunctionState &f, SymbolEntry *a, SymbolEntry *b)
{
    const auto first = f.lifetimes.find(a);
    const auto second = f.lifetimes.find(b);
    if (first == f.lifetimes.end() || second == f.lifetimes.end())
        return false;
    return first->second.second < second->second.first || second->second.second < first->second.first ||
           !neededTogether(f, a, b);
}

// Two locals may share room when their blocks never run at once (blocks side by side) or
// when their values are never needed at once. Each local goes to the lowest place free of
// the rooms of the locals it may not share with, the largest first.
int placeByLifetimes(FunctionState &f, const std::vector<SymbolEntry *> &placed)
{
    std::vector<SymbolEntry *> locals;
    for (SymbolEntry *symbol : placed)
        if (f.blockOf.count(symbol) || f.lifetimes.count(symbol))
            locals.push_back(symbol);
    // Parameters kept in the frame belong to the body's outermost block.
    auto blockOf = [&f](SymbolEntry *symbol) {
        const auto block = f.blockOf.find(symbol);
        return block == f.blockOf.end() ? 1 : block->second;
    };
    stableSortShort(locals, [](const SymbolEntry *a, const SymbolEntry *b) { return evenSize(a->type) > evenSize(b->type); });
    const auto whole = f.lifetimes.at(nullptr);
    auto spanOf = [&](SymbolEntry *symbol) {
        const auto span = f.lifetimes.find(symbol);
        return span == f.lifetimes.end() ? whole : span->second;
    };
    int frameSize = 0;
    std::vector<SymbolEntry *> done;
    for (SymbolEntry *symbol : locals) {
        const int block = blockOf(symbol);
        const auto span = spanOf(symbol);
        std::vector<std::pair<int, int>> taken;
        for (SymbolEntry *other : done) {
            const int otherBlock = blockOf(other);
            const auto otherSpan = spanOf(other);
            if ((nests(f, block, otherBlock) || nests(f, otherBlock, block)) && span.first <= otherSpan.second &&
                otherSpan.first <= span.second && neededTogether(f, symbol, other))
                taken.emplace_back(other->frameOffset, other->frameOffset + evenSize(other->type));
        }
        std::sort(taken.begin(), taken.end());
        const int size = evenSize(symbol->type);
        int offset = 0;
        for (const auto &[first, end] : taken) {
            if (offset + size <= first)
                break;
            offset = std::max(offset, end);
        }
        symbol->frameOffset = offset;
        frameSize = std::max(frameSize, offset + size);
        done.push_back(symbol);
    }
    return frameSize;
}

} // namespace

void layoutFrame(Compilation &comp, FunctionState &f)
{
    CodeGenContext &c = comp.codeGen;
    std::vector<SymbolEntry *> placed;
    for (SymbolEntry *symbol : f.candidates) {
        if (symbol->reg != 0 || symbol->references == 0.0f)
            continue;
        const int index = parameterIndex(f, symbol);
        if (index >= 0 && usedInPlace(f, symbol, index))
            continue;
        placed.push_back(symbol);
    }
    int frameSize = f.lifetimes.empty() ? placeByBlocks(f, placed) : placeByLifetimes(f, placed);
    // The parameters kept in the frame and not followed go above the locals.
    for (SymbolEntry *symbol : placed)
        if (!f.blockOf.count(symbol) && (f.lifetimes.empty() || !f.lifetimes.count(symbol))) {
            symbol->frameOffset = frameSize;
            frameSize += evenSize(symbol->type);
        }
    c.spillReserved = std::max(c.spillReserved, c.spillNeeded);
    c.spillBase = frameSize;
    frameSize += c.spillReserved;
    c.localsSize = frameSize;
    if (f.monitor)
        frameSize += 2;
    if (!f.interrupt && !f.controlInterrupt)
        c.usedRegisters &= ~0xF000u;
    if (!f.controlInterrupt && !f.topLevel)
        for (int r = 4; r <= 15; ++r)
            if ((c.usedRegisters & ~f.unsavedMask) & (1u << r))
                frameSize += 2;
    c.frameSize = frameSize;
    c.argumentBase = frameSize + (c.code20 ? 4 : 2);
    for (size_t i = 0; i < f.callees.size(); ++i)
        if (usedInPlace(f, f.callees[i], int(i)))
            f.callees[i]->frameOffset = c.argumentBase + f.argumentOffsets[i];
}

void allocateRegisterVariables(Compilation &comp, FunctionState &f, int pass)
{
    CodeGenContext &c = comp.codeGen;
    int m = 0;
    for (int r = 4; r <= 11; ++r)
        if (!(c.usedRegisters & (1u << r)))
            ++m;
    if (pass == 0 && !f.leaf)
        m -= 4;
    if (c.regAllocLevel < 1 || (m <= 0 && comp.settings.optimisationLevel <= 0 && f.lifetimes.empty()))
        return;

    // Kept from pass to pass, as are the variables already held below.
    thread_local std::vector<SymbolEntry *> candidates;
    candidates.clear();
    for (SymbolEntry *s : f.candidates)
        if (!s->addressed && s->references != 0.0f && isRegisterCapable(s) && s->reg == 0 &&
            unqualifiedConst(s->type)->size <= 8)
            candidates.push_back(s);
    if (c.regAllocLevel >= 2)
        for (const auto &[global, count] : f.globalCounts)
            if (count >= 5 && !global->addressed && global->reg == 0)
                candidates.push_back(global);
    stableSortShort(candidates, [](const SymbolEntry *a, const SymbolEntry *b) { return a->references > b->references; });

    int top = f.leaf ? 15 : 11;
    auto pinned = [&](int r) { return (c.pinnedRegisters & (1u << r)) != 0; };
    while (top >= 4 && pinned(top))
        --top;
    // Locals of blocks side by side (two statements' blocks, or the bodies of two functions
    // taken into one caller) never hold values at once, nor do locals of nested blocks whose
    // values are needed at different times: they may share a register as they share frame
    // room. Only locals share; parameters and globals keep registers of their own. Without
    // the lifetimes (full debug information without the optimiser, which keeps every local
    // apart for the debugger) nothing shares.
    thread_local std::vector<SymbolEntry *> held;
    held.clear();
    if (comp.settings.optimisationLevel > 0 || !f.lifetimes.empty()) {
        for (SymbolEntry *s : f.candidates)
            if (s->reg != 0)
                held.push_back(s);
        for (const auto &[global, count] : f.globalCounts)
            if (global->reg != 0)
                held.push_back(global);
    }
    // The first registers from the top that already hold variables, each of them only ones
    // whose values are never needed with the local's; 0 when there are none.
    auto shared = [&](SymbolEntry *s, int k) {
        const auto block = f.blockOf.find(s);
        if (held.empty() || block == f.blockOf.end() || isGlobalSymbol(s))
            return 0;
        auto apart = [&](int r) {
            if (!pinned(r))
                return false;
            bool occupied = false;
            for (SymbolEntry *other : held) {
                const int otherCount = isGlobalSymbol(other) ? 1 : registerCount(other->type);
                if (r < other->reg || r >= other->reg + otherCount)
                    continue;
                occupied = true;
                const auto otherBlock = f.blockOf.find(other);
                if (isGlobalSymbol(other) || otherBlock == f.blockOf.end() ||
                    ((nests(f, block->second, otherBlock->second) || nests(f, otherBlock->second, block->second)) &&
                     !valuesApart(f, s, other)))
                    return false;
            }
            return occupied;
        };
        for (int first = 16 - k; first >= 4; --first) {
            bool free = true;
            for (int r = first; r < first + k && free; ++r)
                free = apart(r);
            if (free)
                return first;
        }
        return 0;
    };
    for (SymbolEntry *s : candidates) {
        const bool global = isGlobalSymbol(s);
        const int k = global ? 1 : registerCount(s->type);
        if (const int reg = shared(s, k)) {
            s->reg = reg;
            setRegisterExpression(s);
            held.push_back(s);
            continue;
        }
        if (m <= 0)
            continue;
        if (k > m)
            continue;
        while (top >= 4 && pinned(top))
            --top;
        const int first = top - k + 1;
        if (first < 4)
            continue;
        // A parameter that came on the stack and is read a few times only is read there: its
        // copy in R4-R11 would cost a load, a save and a restore a word, more than the longer
        // operands of those reads, and the saved words would be stack.
        const int index = global ? -1 : parameterIndex(f, s);
        if (index >= 0 && f.argumentOffsets[size_t(index)] >= 0 && top <= 11 && s->references <= 4.0f)
            continue;
        bool free = true;
        for (int r = first; r <= top; ++r)
            if (pinned(r) || (c.owners[r] && !isFixedOwner(c.owners[r])))
                free = false;
        if (!free)
            continue;
        s->reg = first;
        if (!global)
            setRegisterExpression(s);
        pinRegisters(comp, first, k);
        m -= k;
        top = first - 1;
        if (comp.settings.optimisationLevel > 0 || !f.lifetimes.empty())
            held.push_back(s);
    }
}
