// foldTree, through which every operator node is built: constants are computed with the
// target's widths (exact overflow tests, no host undefined behaviour), and address
// arithmetic, identities and strength reductions are applied one level deep.
#include "toolchain/compiler/ExprTree.h"

#include "core/NameTable.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/TargetInterface.h"

#include <cmath>
#include <limits>

namespace {

// The object an address symbol points into and the bytes from its start: offset symbols
// (an element, a member) lead back to the object they were made from.
struct AddressInObject {
    const SymbolEntry *object = nullptr;
    long offset = 0;
};

AddressInObject objectOf(const SymbolEntry *s)
{
    AddressInObject place;
    for (int steps = 0; s && steps < 1000; ++steps) {
        if (s->alias) {
            s = s->alias;
        } else if (s->offsetBase) {
            place.offset += s->offset;
            s = s->offsetBase;
        } else {
            place.object = s;
            break;
        }
    }
    return place;
}

using Int128 = __int128;

ExprTree *build(int op, CType *type, ExprTree *l, ExprTree *r)
{
    return newTree(op, type, l, r);
}

bool isConst(const ExprTree *t, int suffix = 0)
{
    return t && generic(t->op) == CNST && (suffix == 0 || opSuffix(t->op) == suffix);
}

bool isIntConst(const ExprTree *t)
{
    return isConst(t, SuffixI) || isConst(t, SuffixU);
}

bool is(const ExprTree *t, int genericCode, int suffix = 0)
{
    return t && generic(t->op) == genericCode && (suffix == 0 || opSuffix(t->op) == suffix);
}

bool constantRight(const ExprTree *t)
{
    return t && isIntConst(t->kids[1]);
}

int width(const CType *t)
{
    return 8 * unqualifiedConst(t)->size;
}

std::uint64_t widthMask(const CType *t)
{
    const int w = width(t);
    return w >= 64 ? ~0ULL : (1ULL << w) - 1;
}

std::int64_t signedMin(Compilation &comp, const CType *t) { return typeMinimum(comp, t); }
std::int64_t signedMax(Compilation &comp, const CType *t) { return static_cast<std::int64_t>(typeMaximum(comp, t)); }

bool constantContext(Compilation &comp) { return comp.frontEnd.context.constant > 0; }
bool castContext(Compilation &comp) { return comp.frontEnd.context.cast > 0; }
bool compoundContext(Compilation &comp) { return comp.frontEnd.context.compound > 0; }

bool isNonZero(const ExprTree *c)
{
    return isFloating(c->type) ? c->value.d != 0 : c->value.u != 0;
}

// A power of two (2^0 included) as its exponent, or -1.
int powerOfTwo(const ExprTree *c)
{
    if (!isIntConst(c))
        return -1;
    const std::uint64_t v = c->value.u & widthMask(c->type);
    if (v == 0 || (v & (v - 1)) != 0)
        return -1;
    if (opSuffix(c->op) == SuffixI && c->value.i < 0)
        return -1;
    int n = 0;
    while ((v >> n) != 1)
        ++n;
    return n;
}

ExprTree *withEffects(Compilation &comp, CType *type, ExprTree *x, std::int64_t value)
{
    return keepEffects(comp, type, x, value);
}

ExprTree *negated(Compilation &comp, ExprTree *c)
{
    return integerConstant(comp, c->type, static_cast<std::int64_t>(0 - c->value.u));
}

std::string typeText(Compilation &comp, const CType *t) { return typeToText(comp, t); }

float toSingle(double d)
{
    if (std::isnan(d) || std::isinf(d))
        return static_cast<float>(d);
    const double m = std::numeric_limits<float>::max();
    return static_cast<float>(d > m ? m : d < -m ? -m : d);
}

double roundTo(CType *type, double d)
{
    return unqualified(type)->size == 4 ? static_cast<double>(toSingle(d)) : d;
}

// Integer result of an exact operation: folded when it fits, or with 2002 in a constant
// expression; otherwise left to run time (null).
ExprTree *signedResult(Compilation &comp, CType *type, Int128 exact)
{
    if (exact >= signedMin(comp, type) && exact <= signedMax(comp, type))
        return integerConstant(comp, type, static_cast<std::int64_t>(exact));
    if (!constantContext(comp))
        return nullptr;
    reportWarning(comp, 2002);
    return integerConstant(comp, type, static_cast<std::int64_t>(static_cast<std::uint64_t>(exact)));
}

bool floatAddOk(double u, double v, double max)
{
    if (u == 0 || v == 0 || (u < 0) != (v < 0))
        return true;
    return u < 0 ? u >= -max - v : u <= max - v;
}

bool floatMulOk(double u, double v, double max)
{
    if (std::fabs(u) <= 1 || std::fabs(v) <= 1)
        return true;
    return std::fabs(u) <= max / std::fabs(v);
}

bool floatDivOk(double u, double v, double max)
{
    u = std::fabs(u);
    v = std::fabs(v);
    return v != 0 && !(v < 1 && u > max * v);
}

ExprTree *floatResult(Compilation &comp, int op, CType *type, ExprTree *l, ExprTree *r, bool ok, double value)
{
    if (ok)
        return floatingConstant(comp, type, roundTo(type, value));
    if (constantContext(comp)) {
        reportWarning(comp, 2002);
        return floatingConstant(comp, type, roundTo(type, value));
    }
    return build(op, type, l, r);
}

ExprTree *conversion(Compilation &comp, int op, CType *type, ExprTree *l);
ExprTree *foldAddPointer(Compilation &comp, int op, CType *type, ExprTree *l, ExprTree *r);
ExprTree *foldComparison(Compilation &comp, int op, CType *type, ExprTree *l, ExprTree *r);

void warnConversion(Compilation &comp, const CType *from, const CType *to)
{
    if (!castContext(comp) && !compoundContext(comp))
        reportWarning(comp, 2004, {typeText(comp, from), typeText(comp, to)});
}

SymbolEntry *ldexpfSymbol(Compilation &comp)
{
    const InternedName *name = internName("ldexpf", 2);
    ScopeState &s = comp.scopes;
    if (SymbolEntry *f = findSymbol(name, s.globals))
        return f;
    SymbolEntry *f = addSymbol(comp, name, s.globals, LevelGlobal);
    CType **params = static_cast<CType **>(frontEndAllocate(3 * sizeof(CType *)));
    params[0] = comp.types.floatType;
    params[1] = comp.types.intType;
    f->type = functionOf(comp, comp.types.floatType, params, false);
    f->storageClass = StorageExtern;
    comp.target.nameSymbol(f);
    return f;
}

ExprTree *conversion(Compilation &comp, int op, CType *type, ExprTree *l)
{
    const int g = generic(op);
    const int to = opSuffix(op);
    CType *from = l->type;
    if (isConst(l)) {
        const ConstantValue v = l->value;
        switch (g) {
        case CVF: {
            const double d = v.d;
            if (to == SuffixF) {
                const double max = floatMaximum(comp, type);
                double result = d;
                if (std::fabs(d) > max) {
                    warnConversion(comp, from, type);
                    result = d > 0 ? max : -max;
                }
                return floatingConstant(comp, type, roundTo(type, result));
            }
            if (to == SuffixI || to == SuffixU) {
                const bool isSigned = to == SuffixI;
                const double lo = isSigned ? double(signedMin(comp, type)) : 0.0;
                const double hi = isSigned ? double(signedMax(comp, type)) : double(typeMaximum(comp, type));
                if (std::isnan(d) || d < lo || d > hi)
                    warnConversion(comp, from, type);
                std::uint64_t bits;
                const double t = std::trunc(d);
                if (std::isnan(t))
                    bits = 0;
                else if (t >= 18446744073709551616.0)
                    bits = ~0ULL;
                else if (t >= 9223372036854775808.0)
                    bits = static_cast<std::uint64_t>(t);
                else if (t < -9223372036854775808.0)
                    bits = 1ULL << 63;
                else
                    bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(t));
                return integerConstant(comp, type, static_cast<std::int64_t>(bits));
            }
            if (to == SuffixZ) {
                ConstantValue z{};
                z.z[0] = d;
                return constantTree(comp, type, z);
            }
            break;
        }
        case CVI:
        case CVU: {
            const bool fromSigned = g == CVI;
            if (to == SuffixF) {
                const double d = fromSigned ? double(v.i) : double(v.u);
                if (std::fabs(d) > floatMaximum(comp, type))
                    warnConversion(comp, from, type);
                return floatingConstant(comp, type, roundTo(type, d));
            }
            if (to == SuffixZ) {
                ConstantValue z{};
                z.z[0] = fromSigned ? double(v.i) : double(v.u);
                return constantTree(comp, type, z);
            }
            if (to == SuffixI) {
                const bool outside = fromSigned ? (v.i < signedMin(comp, type) || v.i > signedMax(comp, type))
                                                : v.u > static_cast<std::uint64_t>(signedMax(comp, type));
                if (outside)
                    warnConversion(comp, from, type);
                return integerConstant(comp, type, v.i);
            }
            if (to == SuffixU) {
                if (!fromSigned && v.u > typeMaximum(comp, type))
                    warnConversion(comp, from, type);
                return integerConstant(comp, type, v.i);
            }
            if (to == SuffixP) {
                if (v.u > typeMaximum(comp, type))
                    warnConversion(comp, from, type);
                return pointerConstant(comp, type, v.u);
            }
            break;
        }
        case CVP:
            if (v.u > typeMaximum(comp, type))
                warnConversion(comp, from, type);
            if (to == SuffixU || to == SuffixI)
                return integerConstant(comp, type, v.i);
            if (to == SuffixP)
                return pointerConstant(comp, type, v.u);
            break;
        default:
            break;
        }
        return build(op, type, l, nullptr);
    }
    const int size = unqualified(type)->size;
    ExprTree *inner = l->kids[0];
    if (g == CVI && to == SuffixI) {
        if (size > l->type->size && (is(l, CVI, SuffixI) || is(l, CVU, SuffixI)) && inner &&
            inner->type->size < l->type->size)
            return build(makeOp(comp, generic(l->op), type), type, inner, nullptr);
        if (size <= l->type->size && is(l, CVU, SuffixI) && inner)
            return build(makeOp(comp, CVU, type), type, inner, nullptr);
    }
    if (g == CVI && to == SuffixU && is(l, ADD, SuffixI))
        return build(makeOp(comp, ADD, type), type, foldTree(comp, makeOp(comp, CVI, type), type, l->kids[0], nullptr),
                     foldTree(comp, makeOp(comp, CVI, type), type, l->kids[1], nullptr));
    if (g == CVU && to == SuffixI) {
        if (is(l, ADD, SuffixU) && l->type->size == size)
            return build(makeOp(comp, ADD, type), type,
                         foldTree(comp, makeOp(comp, CVU, type), type, l->kids[0], nullptr),
                         foldTree(comp, makeOp(comp, CVU, type), type, l->kids[1], nullptr));
        if (is(l, CVI, SuffixU) && l->type->size == size && inner && inner->type == type)
            return inner;
    }
    if (g == CVU && to == SuffixU && is(l, CVI, SuffixU) && l->type->size >= size && inner)
        return build(makeOp(comp, CVI, type), type, inner, nullptr);
    return build(op, type, l, nullptr);
}

ExprTree *foldShift(Compilation &comp, int op, CType *type, ExprTree *l, ExprTree *r)
{
    const int g = generic(op);
    const int s = opSuffix(op);
    const int w = width(type);
    if (isIntConst(r)) {
        const std::int64_t count = r->value.i;
        if (count == 0)
            return l;
        if (count < 0 || count >= w) {
            reportWarning(comp, 2006, {typeText(comp, type), static_cast<long long>(count)});
            return build(op, type, l, r);
        }
        if (isIntConst(l)) {
            if (g == LSH)
                return integerConstant(comp, type, static_cast<std::int64_t>(l->value.u << count));
            if (s == SuffixI)
                return integerConstant(comp, type, l->value.i >> count);
            return integerConstant(comp, type,
                                   static_cast<std::int64_t>((l->value.u & widthMask(type)) >> count));
        }
    }
    if (s == SuffixI && is(l, g, SuffixI)) {
        ExprTree *a = l->kids[1];
        const bool tooFar = isIntConst(a) && isIntConst(r) && a->value.i + r->value.i >= w;
        if (!tooFar) {
            CType *countType = comp.types.intType;
            ExprTree *sum = foldTree(comp, makeOp(comp, ADD, countType), countType, castTree(comp, a, countType),
                                     castTree(comp, r, countType));
            return foldTree(comp, op, type, l->kids[0], sum);
        }
    }
    return build(op, type, l, r);
}

ExprTree *foldAddInteger(Compilation &comp, int op, CType *type, ExprTree *l, ExprTree *r)
{
    const bool isSigned = opSuffix(op) == SuffixI;
    if (isIntConst(l) && isIntConst(r)) {
        if (!isSigned)
            return integerConstant(comp, type, static_cast<std::int64_t>(l->value.u + r->value.u));
        if (ExprTree *c = signedResult(comp, type, Int128(l->value.i) + r->value.i))
            return c;
        return build(op, type, l, r);
    }
    if (isIntConst(l))
        std::swap(l, r);
    if (isIntConst(r) && r->value.u == 0)
        return l;
    if (sameTree(l, r) && !readsVolatile(l))
        return foldTree(comp, makeOp(comp, LSH, type), type, l, integerConstant(comp, comp.types.intType, 1));
    if (isIntConst(r)) {
        ExprTree *address = stripSameSizeConversions(l);
        if (is(address, ADDRG))
            return castTree(comp, offsetAddress(comp, address, static_cast<long>(r->value.i), pointerTo(comp, type)),
                            type);
    }
    if (is(l, generic(op), opSuffix(op)) && constantRight(l) && isIntConst(r)) {
        ExprTree *sum = foldTree(comp, op, type, l->kids[1], r);
        if (isIntConst(sum))
            return sum->value.u == 0 ? l->kids[0] : build(op, type, l->kids[0], sum);
    }
    if (is(l, SUB, opSuffix(op)) && constantRight(l))
        return foldTree(comp, op, type, foldTree(comp, op, type, l->kids[0], r), negated(comp, l->kids[1]));
    if (is(r, SUB, opSuffix(op)) && constantRight(r))
        return foldTree(comp, op, type, foldTree(comp, op, type, l, r->kids[0]), negated(comp, r->kids[1]));
    if (is(l, generic(op), opSuffix(op)) && constantRight(l) && is(r, generic(op), opSuffix(op)) &&
        constantRight(r)) {
        ExprTree *sum = foldTree(comp, op, type, l->kids[1], r->kids[1]);
        ExprTree *ab = build(op, type, l->kids[0], r->kids[0]);
        if (isIntConst(sum))
            return sum->value.u == 0 ? ab : build(op, type, ab, sum);
    }
    return build(op, type, l, r);
}

// Constants usable as byte offsets: signed within long, unsigned not above long's maximum.
bool inRange(Compilation &comp, const ExprTree *c)
{
    const CType *longType = comp.types.longType;
    if (isConst(c, SuffixI))
        return c->value.i >= signedMin(comp, longType) && c->value.i <= signedMax(comp, longType);
    if (isConst(c, SuffixU))
        return c->value.u <= static_cast<std::uint64_t>(signedMax(comp, longType));
    return false;
}

bool matchingAddSub(const ExprTree *t)
{
    if (!t || !(is(t, ADD) || is(t, SUB)))
        return false;
    const int s = opSuffix(t->op);
    return (s == SuffixI && isConst(t->kids[1], SuffixI)) ||
           (s == SuffixU && isConst(t->kids[1], SuffixU));
}

ExprTree *foldAddPointer(Compilation &comp, int op, CType *type, ExprTree *l, ExprTree *r)
{
    if (isConst(l, SuffixP) && isIntConst(r))
        return pointerConstant(comp, type, l->value.u + r->value.u);
    if (isConst(r, SuffixP) && isIntConst(l))
        return pointerConstant(comp, type, r->value.u + l->value.u);
    if (isConst(l) && !isConst(r))
        std::swap(l, r);
    if (isIntConst(r) && r->value.u == 0)
        return retype(l, type);
    if (compoundContext(comp))
        return build(op, type, l, r);
    const int addP = op;
    // 1
    if (isAddressOp(l->op) && inRange(comp, r))
        return offsetAddress(comp, l, static_cast<long>(r->value.i), type);
    // 2
    if (is(l, ADD, SuffixP) && l->kids[1] && isAddressOp(l->kids[1]->op) && inRange(comp, r))
        return foldTree(comp, addP, type, l->kids[0],
                        offsetAddress(comp, l->kids[1], static_cast<long>(r->value.i), l->kids[1]->type));
    // 3
    if (matchingAddSub(l) && isAddressOp(r->op)) {
        ExprTree *inner = foldTree(comp, makeOp(comp, generic(l->op), r->type), r->type, r, l->kids[1]);
        return foldTree(comp, addP, type, l->kids[0], inner);
    }
    // 4
    if (isAddressOp(l->op) && matchingAddSub(r)) {
        ExprTree *inner = foldTree(comp, makeOp(comp, generic(r->op), l->type), l->type, l, r->kids[1]);
        return foldTree(comp, addP, type, inner, r->kids[0]);
    }
    // 5
    if (isAddressOp(l->op) && is(r, SUB, SuffixI) && isIntConst(r->kids[0])) {
        ExprTree *inner = foldTree(comp, addP, l->type, l, r->kids[0]);
        return foldTree(comp, addP, type, inner, foldTree(comp, makeOp(comp, NEG, r->type), r->type, r->kids[1], nullptr));
    }
    // 6
    if (is(l, ADD, SuffixP) && constantRight(l) && isIntConst(r)) {
        ExprTree *sum = foldTree(comp, makeOp(comp, ADD, r->type), r->type, castTree(comp, l->kids[1], r->type), r);
        return foldTree(comp, addP, type, l->kids[0], sum);
    }
    // 7
    if (is(l, ADD, SuffixI) && constantRight(l) && is(r, ADD, SuffixP) && constantRight(r)) {
        ExprTree *sum = foldTree(comp, makeOp(comp, ADD, l->type), l->type, l->kids[1],
                                 castTree(comp, r->kids[1], l->type));
        return foldTree(comp, addP, type, l->kids[0], foldTree(comp, addP, r->type, r->kids[0], sum));
    }
    // 8
    if (is(r, ADD) && constantRight(r))
        return build(addP, type, foldTree(comp, addP, type, l, r->kids[0]), r->kids[1]);
    // 9
    if (is(l, ADD) && constantRight(l))
        return build(addP, type, foldTree(comp, addP, type, r, l->kids[0]), l->kids[1]);
    // 10
    if (is(l, ADD, SuffixP) && is(l->kids[0], ADDRG) && isIntConst(r))
        return foldTree(comp, addP, type, foldTree(comp, addP, l->kids[0]->type, l->kids[0], r), l->kids[1]);
    // 11
    if (is(r, SUB) && constantRight(r))
        return build(addP, type, foldTree(comp, addP, type, l, r->kids[0]), negated(comp, r->kids[1]));
    // 12
    if (is(l, SUB) && constantRight(l))
        return foldTree(comp, addP, type, foldTree(comp, addP, type, r, l->kids[0]), negated(comp, l->kids[1]));
    return build(op, type, l, r);
}

ExprTree *foldSubtract(Compilation &comp, int op, CType *type, ExprTree *l, ExprTree *r)
{
    const int s = opSuffix(op);
    if (s == SuffixF) {
        if (isConst(l, SuffixF) && isConst(r, SuffixF))
            return floatResult(comp, op, type, l, r, floatAddOk(l->value.d, -r->value.d, floatMaximum(comp, type)),
                               l->value.d - r->value.d);
        return build(op, type, l, r);
    }
    if (s == SuffixP) {
        if (isConst(l, SuffixP) && isConst(r, SuffixP))
            return pointerConstant(comp, type, l->value.u - r->value.u);
        if (isIntConst(r))
            return foldTree(comp, makeOp(comp, ADD, type), type, l,
                            integerConstant(comp, comp.types.intType, static_cast<std::int64_t>(0 - r->value.u)));
        if (isAddressOp(l->op) && is(r, ADD) && constantRight(r))
            return foldTree(comp, op, type, foldTree(comp, op, type, l, r->kids[1]), r->kids[0]);
        return build(op, type, l, r);
    }
    if (s != SuffixI && s != SuffixU)
        return build(op, type, l, r);
    if (isIntConst(r) && !isIntConst(l)) {
        ExprTree *address = stripSameSizeConversions(l);
        if (is(address, ADDRG))
            return castTree(comp, 
                offsetAddress(comp, address, static_cast<long>(0 - r->value.u), pointerTo(comp, type)), type);
    }
    if (s == SuffixU && is(l, CVP, SuffixU) && is(r, CVP, SuffixU) && is(l->kids[0], ADDRG) &&
        is(r->kids[0], ADDRG)) {
        // Two addresses in one object are a constant distance apart; addresses in different
        // objects are a difference the linker computes.
        const AddressInObject a = objectOf(l->kids[0]->symbol), b = objectOf(r->kids[0]->symbol);
        if (a.object && a.object == b.object)
            return integerConstant(comp, type, static_cast<std::int64_t>(a.offset - b.offset));
        SymbolEntry *difference = makeGenerated(comp, StorageExtern, type, LevelGlobal);
        comp.target.defineDifferenceSymbol(difference, l->kids[0]->symbol, r->kids[0]->symbol);
        ExprTree *result = build(makeOp(comp, ADDRG, type), type, nullptr, nullptr);
        result->symbol = difference;
        return result;
    }
    if (isIntConst(l) && isIntConst(r)) {
        if (s == SuffixU)
            return integerConstant(comp, type, static_cast<std::int64_t>(l->value.u - r->value.u));
        if (ExprTree *c = signedResult(comp, type, Int128(l->value.i) - r->value.i))
            return c;
        return build(op, type, l, r);
    }
    if (isIntConst(r) && r->value.u == 0)
        return l;
    if (s == SuffixI && is(l, ADD, SuffixI) && constantRight(l))
        return foldTree(comp, makeOp(comp, ADD, type), type, foldTree(comp, op, type, l->kids[0], r), l->kids[1]);
    return build(op, type, l, r);
}

ExprTree *foldMultiply(Compilation &comp, int op, CType *type, ExprTree *l, ExprTree *r)
{
    const int s = opSuffix(op);
    if (isConst(l) && !isConst(r))
        std::swap(l, r);
    if (s == SuffixF) {
        if (isConst(l, SuffixF) && isConst(r, SuffixF))
            return floatResult(comp, op, type, l, r, floatMulOk(l->value.d, r->value.d, floatMaximum(comp, type)),
                               l->value.d * r->value.d);
        if (!constantContext(comp) && unqualified(type)->size == 4 && isConst(r, SuffixF) &&
            (r->value.d == 2.0 || r->value.d == 4.0)) {
            SymbolEntry *f = ldexpfSymbol(comp);
            ExprTree *fn = build(makeOp(comp, ADDRG, f->type), f->type, nullptr, nullptr);
            fn->symbol = f;
            CType *i = comp.types.intType;
            ExprTree *first = build(makeOp(comp, ARG, l->type), l->type, l, nullptr);
            ExprTree *count = integerConstant(comp, i, r->value.d == 2.0 ? 1 : 2);
            ExprTree *args = build(makeOp(comp, ARG, i), i, count, first);
            return makeCall(comp, fn, comp.types.floatType, args, nullptr);
        }
        return build(op, type, l, r);
    }
    if (s != SuffixI && s != SuffixU)
        return build(op, type, l, r);
    if (isIntConst(l) && isIntConst(r)) {
        if (s == SuffixU)
            return integerConstant(comp, type, static_cast<std::int64_t>(l->value.u * r->value.u));
        if (ExprTree *c = signedResult(comp, type, Int128(l->value.i) * r->value.i))
            return c;
        return build(op, type, l, r);
    }
    if (!isIntConst(r))
        return build(op, type, l, r);
    const int add = makeOp(comp, ADD, type), sub = makeOp(comp, SUB, type);
    if (s == SuffixI && r->value.i == -1)
        return foldTree(comp, makeOp(comp, NEG, type), type, l, nullptr);
    if (is(l, ADD, s) && constantRight(l))
        return foldTree(comp, add, type, foldTree(comp, op, type, l->kids[0], r), foldTree(comp, op, type, l->kids[1], r));
    if (is(l, SUB, s) && constantRight(l))
        return foldTree(comp, sub, type, foldTree(comp, op, type, l->kids[0], r), foldTree(comp, op, type, l->kids[1], r));
    if (s == SuffixI && is(l, SUB, s) && isIntConst(l->kids[0]))
        return foldTree(comp, sub, type, foldTree(comp, op, type, l->kids[0], r), foldTree(comp, op, type, l->kids[1], r));
    const int n = powerOfTwo(r);
    if (n > 0)
        return foldTree(comp, makeOp(comp, LSH, type), type, l, integerConstant(comp, comp.types.intType, n));
    if (n == 0)
        return l;
    return build(op, type, l, r);
}

ExprTree *foldDivide(Compilation &comp, int op, CType *type, ExprTree *l, ExprTree *r)
{
    const int g = generic(op);
    const int s = opSuffix(op);
    if (s == SuffixF) {
        if (g == DIV && isConst(l, SuffixF) && isConst(r, SuffixF))
            return floatResult(comp, op, type, l, r, floatDivOk(l->value.d, r->value.d, floatMaximum(comp, type)),
                               l->value.d / r->value.d);
        return build(op, type, l, r);
    }
    if ((s != SuffixI && s != SuffixU) || !isIntConst(r))
        return build(op, type, l, r);
    if (r->value.u == 0)
        return build(op, type, l, r);
    if (isIntConst(l)) {
        if (s == SuffixU) {
            const std::uint64_t u = l->value.u & widthMask(type), v = r->value.u & widthMask(type);
            return integerConstant(comp, type, static_cast<std::int64_t>(g == DIV ? u / v : u % v));
        }
        if (l->value.i == signedMin(comp, type) && r->value.i == -1)
            return build(op, type, l, r);
        return integerConstant(comp, type, g == DIV ? l->value.i / r->value.i : l->value.i % r->value.i);
    }
    const int n = powerOfTwo(r);
    if (g == DIV) {
        if (n == 0)
            return l;
        if (s == SuffixU && n > 0)
            return foldTree(comp, makeOp(comp, RSH, type), type, l, integerConstant(comp, comp.types.intType, n));
        return build(op, type, l, r);
    }
    if (s == SuffixI && r->value.i == 1)
        return withEffects(comp, type, l, 0);
    if (s == SuffixU && n > 0)
        return foldTree(comp, makeOp(comp, BAND, type), type, l,
                        integerConstant(comp, type, static_cast<std::int64_t>((1ULL << n) - 1)));
    return build(op, type, l, r);
}

int bitLength(std::uint64_t v)
{
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

ExprTree *foldBitwise(Compilation &comp, int op, CType *type, ExprTree *l, ExprTree *r)
{
    const int g = generic(op);
    const int s = opSuffix(op);
    if (s != SuffixI && s != SuffixU)
        return build(op, type, l, r);
    if (isIntConst(l) && isIntConst(r)) {
        const std::uint64_t a = l->value.u, b = r->value.u;
        const std::uint64_t v = g == BAND ? a & b : g == BOR ? a | b : a ^ b;
        return integerConstant(comp, type, static_cast<std::int64_t>(v));
    }
    if (isIntConst(l))
        std::swap(l, r);
    if (g == BAND) {
        if (isIntConst(r)) {
            const std::uint64_t m = r->value.u & widthMask(type);
            if (m == widthMask(type))
                return l;
            const bool narrowZeroExtended =
                (s == SuffixI ? is(l, CVU, SuffixI) : is(l, CVU, SuffixU)) && l->kids[0] &&
                l->kids[0]->type->size < unqualified(type)->size &&
                (m & widthMask(l->kids[0]->type)) == 0;
            if (m == 0 || narrowZeroExtended) {
                reportWarning(comp, 2127, {operatorSpelling(op)});
                return withEffects(comp, type, l, 0);
            }
            if (s == SuffixI && is(l, RSH, SuffixI) && isIntConst(l->kids[1]) && r->value.i > 0) {
                const int shift = static_cast<int>(l->kids[1]->value.i);
                const int bits = bitLength(m) + shift;
                if (bits <= width(type)) {
                    const CTypeHandles &h = comp.types;
                    CType *narrow = nullptr;
                    for (CType *t : {h.unsignedCharType, h.unsignedType, h.unsignedLongType,
                                     h.unsignedLongLongType})
                        if (bits <= width(t)) {
                            narrow = t;
                            break;
                        }
                    if (narrow) {
                        ExprTree *x = castTree(comp, l->kids[0], narrow);
                        ExprTree *shifted = foldTree(comp, makeOp(comp, RSH, narrow), narrow, x,
                                                     l->kids[1]);
                        ExprTree *masked = foldTree(comp, makeOp(comp, BAND, narrow), narrow, shifted,
                                                    integerConstant(comp, narrow, static_cast<std::int64_t>(m)));
                        return castTree(comp, masked, type);
                    }
                }
            }
        }
    } else if (isIntConst(r) && (r->value.u & widthMask(type)) == 0) {
        return l;
    }
    // Two zero-extended operands combine in their own width and are extended once. Both must be
    // narrower than the result: a conversion that truncates a wider value is a CVU too. AND can
    // work in the narrower width (the other's upper bits meet zeros), OR needs the wider.
    if (s == SuffixI && (g == BAND || g == BOR) && is(l, CVU, SuffixI) && is(r, CVU, SuffixI) &&
        l->kids[0] && r->kids[0] && l->kids[0]->type->size < unqualified(type)->size &&
        r->kids[0]->type->size < unqualified(type)->size) {
        const bool leftNarrower = l->kids[0]->type->size <= r->kids[0]->type->size;
        ExprTree *keep = (g == BAND) == leftNarrower ? l->kids[0] : r->kids[0];
        ExprTree *other = keep == l->kids[0] ? r->kids[0] : l->kids[0];
        CType *narrow = keep->type;
        ExprTree *inner = foldTree(comp, makeOp(comp, g, narrow), narrow, keep, castTree(comp, other, narrow));
        return foldTree(comp, makeOp(comp, CVU, type), type, inner, nullptr);
    }
    return build(op, type, l, r);
}

ExprTree *foldNegation(Compilation &comp, int op, CType *type, ExprTree *l)
{
    const int g = generic(op);
    const int s = opSuffix(op);
    if (g == NEG) {
        if (s == SuffixF) {
            if (isConst(l, SuffixF))
                return floatingConstant(comp, type, -l->value.d);
            if (is(l, NEG, SuffixF))
                return l->kids[0];
        } else if (s == SuffixI) {
            if (isIntConst(l)) {
                if (l->value.i == signedMin(comp, type)) {
                    if (!constantContext(comp))
                        return build(op, type, l, nullptr);
                    reportWarning(comp, 2002);
                }
                return integerConstant(comp, type, static_cast<std::int64_t>(0 - l->value.u));
            }
            if (is(l, NEG, SuffixI))
                return l->kids[0];
        } else if (s == SuffixU && isIntConst(l)) {
            return integerConstant(comp, type, static_cast<std::int64_t>(0 - l->value.u));
        }
        return build(op, type, l, nullptr);
    }
    if (s == SuffixI || s == SuffixU) {
        if (isIntConst(l))
            return integerConstant(comp, type, static_cast<std::int64_t>(~l->value.u));
        if (s == SuffixU && is(l, BCOM, SuffixU))
            return l->kids[0];
        if (is(l, COND) && l->kids[1] && isConst(l->kids[1]->kids[0], s) &&
            isConst(l->kids[1]->kids[1], s))
            return conditionalTree(comp, l->kids[0],
                                   integerConstant(comp, type, static_cast<std::int64_t>(~l->kids[1]->kids[0]->value.u)),
                                   integerConstant(comp, type, static_cast<std::int64_t>(~l->kids[1]->kids[1]->value.u)));
    }
    return build(op, type, l, nullptr);
}

int inverseComparison(int g)
{
    switch (g) {
    case EQ: return NE;
    case NE: return EQ;
    case LT: return GE;
    case GE: return LT;
    case GT: return LE;
    default: return GT;  // LE
    }
}

ExprTree *fieldComparison(Compilation &comp, int op, CType *type, ExprTree *field, ExprTree *c)
{
    const int g = generic(op);
    const Field *f = field->field;
    const int w = f->width;
    const std::uint64_t mask = w >= 64 ? ~0ULL : (1ULL << w) - 1;
    if (opSuffix(op) == SuffixI) {
        const std::int64_t lo = -(std::int64_t(1) << (w - 1)), hi = (std::int64_t(1) << (w - 1)) - 1;
        if (c->value.i < lo || c->value.i > hi) {
            reportWarning(comp, g == EQ ? 2127 : 2128, {operatorSpelling(op)});
            return withEffects(comp, type, field, g == EQ ? 0 : 1);
        }
    } else if (c->value.u > mask) {
        reportWarning(comp, 2005);
        return withEffects(comp, type, field, g == EQ ? 0 : 1);
    }
    ExprTree *unitRead = field->kids[0];
    if (!unitRead || generic(unitRead->op) != INDIR)
        return build(op, type, field, c);
    CType *unitType = unqualified(unitRead->type)->size > comp.types.unsignedType->size
                          ? comp.types.unsignedLongType
                          : comp.types.unsignedType;
    ExprTree *unit = build(makeOp(comp, INDIR, unitType), unitType, unitRead->kids[0], nullptr);
    const int shift = f->position - 1;
    ExprTree *masked = foldTree(comp, makeOp(comp, BAND, unitType), unitType, unit,
                                integerConstant(comp, unitType, static_cast<std::int64_t>(mask << shift)));
    ExprTree *value = integerConstant(comp, unitType, static_cast<std::int64_t>((c->value.u & mask) << shift));
    return foldTree(comp, makeOp(comp, g, unitType), type, masked, value);
}

ExprTree *foldComparison(Compilation &comp, int op, CType *type, ExprTree *l, ExprTree *r)
{
    const int g = generic(op);
    const int s = opSuffix(op);
    CType *i = comp.types.intType;
    if (s == SuffixZ)
        return build(op, type, l, r);
    if (isConst(l) && isConst(r) && opSuffix(l->op) == opSuffix(r->op) &&
        (s == SuffixF || s == SuffixI || s == SuffixU)) {
        int a = 0, b = 0;  // -1, 0, 1 ordering
        if (s == SuffixF) {
            a = l->value.d < r->value.d ? -1 : l->value.d > r->value.d ? 1 : 0;
            if (std::isnan(l->value.d) || std::isnan(r->value.d))
                return integerConstant(comp, i, g == NE ? 1 : 0);
        } else if (s == SuffixI) {
            a = l->value.i < r->value.i ? -1 : l->value.i > r->value.i ? 1 : 0;
        } else {
            a = l->value.u < r->value.u ? -1 : l->value.u > r->value.u ? 1 : 0;
        }
        bool truth = false;
        switch (g) {
        case EQ: truth = a == b; break;
        case NE: truth = a != b; break;
        case LT: truth = a < b; break;
        case LE: truth = a <= b; break;
        case GT: truth = a > b; break;
        default: truth = a >= b; break;
        }
        return integerConstant(comp, i, truth ? 1 : 0);
    }
    if ((g == EQ || g == NE) && isConst(l) && !isConst(r))
        std::swap(l, r);
    if (s != SuffixI && s != SuffixU)
        return build(op, type, l, r);
    if ((g == EQ || g == NE) && is(l, FIELD) && l->field && isIntConst(r))
        return fieldComparison(comp, op, type, l, r);
    // A narrow unsigned field promoted to int equals a constant exactly when the field itself
    // does: the comparison can still test the bits in place.
    if ((g == EQ || g == NE) && s == SuffixI && is(l, CVU) && is(l->kids[0], FIELD) &&
        l->kids[0]->field && isUnsignedType(l->kids[0]->type) &&
        l->kids[0]->type->size == l->type->size && isIntConst(r)) {
        CType *u = l->kids[0]->type;
        return fieldComparison(comp, makeOp(comp, g, u), type, l->kids[0], integerConstant(comp, u, r->value.i));
    }
    if ((g == EQ || g == NE) && is(l, BAND) && isIntConst(l->kids[1]) && isIntConst(r)) {
        const std::uint64_t m = l->kids[1]->value.u & widthMask(l->type);
        const std::uint64_t c = r->value.u & widthMask(r->type);
        if ((c & ~m) != 0) {
            if (g == EQ) {
                reportWarning(comp, 2127, {operatorSpelling(op)});
                return withEffects(comp, i, l, 0);
            }
            if (s == SuffixU) {
                reportWarning(comp, 2128, {operatorSpelling(op)});
                return withEffects(comp, i, l, 1);
            }
        }
        if (powerOfTwo(l->kids[1]) >= 0 && c == m && c != 0)
            return foldTree(comp, makeOp(comp, inverseComparison(g), l->type), type, l,
                            integerConstant(comp, r->type, 0));
        ExprTree *x = l->kids[0];
        if (s == SuffixI && is(x, CVU, SuffixI) && x->kids[0] && x->kids[0]->type->size == 1 &&
            r->value.i >= 0 && r->value.i <= 255) {
            CType *uc = comp.types.unsignedCharType;
            ExprTree *a = x->kids[0];
            ExprTree *masked = foldTree(comp, makeOp(comp, BAND, uc), uc, castTree(comp, a, a->type == uc ? uc : uc),
                                        integerConstant(comp, uc, static_cast<std::int64_t>(m & 255)));
            return foldTree(comp, makeOp(comp, g, uc), type, masked, integerConstant(comp, uc, r->value.i));
        }
        if (g == NE && r->value.u == 0 && is(x, BCOM) && powerOfTwo(l->kids[1]) >= 0) {
            ExprTree *masked = foldTree(comp, l->op, l->type, x->kids[0], l->kids[1]);
            return foldTree(comp, makeOp(comp, EQ, l->type), type, masked, integerConstant(comp, r->type, 0));
        }
    }
    if (g == NE && s == SuffixI && isIntConst(r) && r->value.u == 0 &&
        (is(l, CVI) || is(l, CVU)) && l->kids[0] && isInteger(l->kids[0]->type) &&
        l->kids[0]->type->size < l->type->size) {
        ExprTree *x = l->kids[0];
        return foldTree(comp, makeOp(comp, NE, x->type), type, x, integerConstant(comp, x->type, 0));
    }
    if (s == SuffixU) {
        const bool rightZero = isIntConst(r) && r->value.u == 0;
        const bool leftZero = isIntConst(l) && l->value.u == 0;
        if (rightZero && g == GE) {
            reportWarning(comp, 2128, {operatorSpelling(op)});
            return withEffects(comp, i, l, 1);
        }
        if (leftZero && g == GT) {
            reportWarning(comp, 2005);
            return withEffects(comp, i, r, 0);
        }
        if (leftZero && g == LE) {
            reportWarning(comp, 2005);
            return withEffects(comp, i, r, 1);
        }
        if (rightZero && g == LT) {
            reportWarning(comp, 2005);
            return withEffects(comp, i, l, 0);
        }
        if (leftZero && g == GE)
            return foldTree(comp, makeOp(comp, EQ, r->type), type, r, l);
        if ((rightZero && g == GT) || (rightZero && g == LE))
            return foldTree(comp, makeOp(comp, g == GT ? NE : EQ, l->type), type, l, r);
        if (leftZero && g == LT)
            return foldTree(comp, makeOp(comp, NE, r->type), type, r, l);
        if (isIntConst(r) && r->value.u == 1 && g == LT)
            return foldTree(comp, makeOp(comp, EQ, l->type), type, l, integerConstant(comp, r->type, 0));
    }
    return build(op, type, l, r);
}

ExprTree *foldCondition(Compilation &comp, int op, CType *type, ExprTree *cond, ExprTree *alternatives)
{
    if ((is(cond, NE, SuffixI) || is(cond, NE, SuffixU)) && isIntConst(cond->kids[1]) &&
        cond->kids[1]->value.u == 0 && is(cond->kids[0], BAND) &&
        powerOfTwo(cond->kids[0]->kids[1]) >= 0 && alternatives && is(alternatives, RIGHT) &&
        isIntConst(alternatives->kids[0]) && isIntConst(alternatives->kids[1]) &&
        alternatives->kids[1]->value.u == 0 && powerOfTwo(alternatives->kids[0]) >= 0 &&
        isInteger(type)) {
        const int j = powerOfTwo(alternatives->kids[0]);
        const CTypeHandles &h = comp.types;
        CType *narrow = nullptr;
        for (CType *t : {h.unsignedCharType, h.unsignedType, h.unsignedShortType,
                         h.unsignedLongType, h.unsignedLongLongType})
            if (t->size == j / 8 + 1) {
                narrow = t;
                break;
            }
        if (narrow && narrow != type) {
            ExprTree *a = integerConstant(comp, narrow, alternatives->kids[0]->value.i);
            ExprTree *b = integerConstant(comp, narrow, 0);
            ExprTree *pair = build(makeOp(comp, RIGHT, narrow), narrow, a, b);
            ExprTree *result = build(COND, narrow, cond, pair);
            return castTree(comp, result, type);
        }
    }
    return build(op, type, cond, alternatives);
}

} // namespace

ExprTree *foldTree(Compilation &comp, int op, CType *type, ExprTree *l, ExprTree *r)
{
    int g = generic(op);
    if (opSuffix(op) == 0 && g != COND && g != AND && g != OR && g != NOT)
        op = makeOp(comp, g, type);
    const int s = opSuffix(op);
    switch (g) {
    case CVF:
    case CVI:
    case CVU:
    case CVP:
        return conversion(comp, op, type, l);
    case CVZ:
        return build(op, type, l, r);
    case NEG:
    case BCOM:
        if (s == SuffixZ)
            return build(op, type, l, nullptr);
        return foldNegation(comp, op, type, l);
    case ADD:
        if (s == SuffixF) {
            if (isConst(l, SuffixF) && isConst(r, SuffixF))
                return floatResult(comp, op, type, l, r,
                                   floatAddOk(l->value.d, r->value.d, floatMaximum(comp, type)),
                                   l->value.d + r->value.d);
            if (isConst(l) && !isConst(r))
                std::swap(l, r);
            return build(op, type, l, r);
        }
        if (s == SuffixI || s == SuffixU)
            return foldAddInteger(comp, op, type, l, r);
        if (s == SuffixP)
            return foldAddPointer(comp, op, type, l, r);
        return build(op, type, l, r);
    case SUB:
        return foldSubtract(comp, op, type, l, r);
    case MUL:
        return foldMultiply(comp, op, type, l, r);
    case DIV:
    case MOD:
        return foldDivide(comp, op, type, l, r);
    case LSH:
    case RSH:
        if (s == SuffixI || s == SuffixU)
            return foldShift(comp, op, type, l, r);
        return build(op, type, l, r);
    case BAND:
    case BOR:
    case BXOR:
        return foldBitwise(comp, op, type, l, r);
    case EQ:
    case NE:
    case LT:
    case LE:
    case GT:
    case GE:
        return foldComparison(comp, op, type, l, r);
    case AND:
        if (isConst(l))
            return isNonZero(l) ? conditionOf(comp, r) : l;
        return build(op, type, l, r);
    case OR:
        if (isConst(l))
            return isNonZero(l) ? integerConstant(comp, comp.types.intType, 1) : conditionOf(comp, r);
        return build(op, type, l, r);
    case NOT:
        if (isConst(l))
            return integerConstant(comp, comp.types.intType, isNonZero(l) ? 0 : 1);
        // With a NaN operand a floating relation and its inverse are both false, so the
        // negation of a floating comparison stays a negation.
        if (isComparison(l->op) && opSuffix(l->op) != SuffixF)
            return build(inverseComparison(generic(l->op)) | opSuffix(l->op), l->type, l->kids[0],
                         l->kids[1]);
        return build(op, type, l, r);
    case COND:
        return foldCondition(comp, op, type, l, r);
    case MAX:
    case MIN:
    case ASGN:
    case INDIR:
    case CALL:
    case ARG:
    case RET:
    case ADDRG:
    case ADDRF:
    case ADDRL:
    case RIGHT:
    case FIELD:
    case CNST:
        return build(op, type, l, r);
    default: {
        ExprTree *tree = build(op, type, l, r);
        dumpTree(comp, tree);
        return tree;
    }
    }
}
