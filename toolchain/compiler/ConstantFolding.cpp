// foldTree, through which every operator node is built: constants are computed with the
// target's widths (exact overflow tests, no host undefined behaviour), and address
// arithmetic, identities and strength reductions are applied one level deep.
#include "toolchain/compiler/ExprTree.h"

#include "core/NameTable.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/TargetInterface.h"

#include <cmath>
#include <limits>

namespace {

using Int128 = __int128;

int makeOp(int genericCode, const CType *type)
{
    return (genericCode + operatorSuffix(type)) & 0x3FF;
}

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

std::int64_t signedMin(const CType *t) { return typeMinimum(t); }
std::int64_t signedMax(const CType *t) { return static_cast<std::int64_t>(typeMaximum(t)); }

bool constantContext() { return frontEnd().context.constant > 0; }
bool castContext() { return frontEnd().context.cast > 0; }
bool compoundContext() { return frontEnd().context.compound > 0; }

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

ExprTree *withEffects(CType *type, ExprTree *x, std::int64_t value)
{
    return keepEffects(type, x, value);
}

ExprTree *negated(ExprTree *c)
{
    return integerConstant(c->type, static_cast<std::int64_t>(0 - c->value.u));
}

std::string typeText(const CType *t) { return typeToText(t); }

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
ExprTree *signedResult(CType *type, Int128 exact)
{
    if (exact >= signedMin(type) && exact <= signedMax(type))
        return integerConstant(type, static_cast<std::int64_t>(exact));
    if (!constantContext())
        return nullptr;
    reportWarning(2002);
    return integerConstant(type, static_cast<std::int64_t>(static_cast<std::uint64_t>(exact)));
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

ExprTree *floatResult(int op, CType *type, ExprTree *l, ExprTree *r, bool ok, double value)
{
    if (ok)
        return floatingConstant(type, roundTo(type, value));
    if (constantContext()) {
        reportWarning(2002);
        return floatingConstant(type, roundTo(type, value));
    }
    return build(op, type, l, r);
}

ExprTree *conversion(int op, CType *type, ExprTree *l);
ExprTree *foldAddPointer(int op, CType *type, ExprTree *l, ExprTree *r);
ExprTree *foldComparison(int op, CType *type, ExprTree *l, ExprTree *r);

void warnConversion(const CType *from, const CType *to)
{
    if (!castContext() && !compoundContext())
        reportWarning(2004, {typeText(from), typeText(to)});
}

SymbolEntry *ldexpfSymbol()
{
    const InternedName *name = internName("ldexpf", 2);
    ScopeState &s = scopes();
    if (SymbolEntry *f = findSymbol(name, s.globals))
        return f;
    SymbolEntry *f = addSymbol(name, s.globals, LevelGlobal);
    CType **params = static_cast<CType **>(frontEndAllocate(3 * sizeof(CType *)));
    params[0] = types().floatType;
    params[1] = types().intType;
    f->type = functionOf(types().floatType, params, false);
    f->storageClass = StorageExtern;
    targetInterface().nameSymbol(f);
    return f;
}

ExprTree *conversion(int op, CType *type, ExprTree *l)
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
                const double max = floatMaximum(type);
                double result = d;
                if (std::fabs(d) > max) {
                    warnConversion(from, type);
                    result = d > 0 ? max : -max;
                }
                return floatingConstant(type, roundTo(type, result));
            }
            if (to == SuffixI || to == SuffixU) {
                const bool isSigned = to == SuffixI;
                const double lo = isSigned ? double(signedMin(type)) : 0.0;
                const double hi = isSigned ? double(signedMax(type)) : double(typeMaximum(type));
                if (std::isnan(d) || d < lo || d > hi)
                    warnConversion(from, type);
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
                return integerConstant(type, static_cast<std::int64_t>(bits));
            }
            if (to == SuffixZ) {
                ConstantValue z{};
                z.z[0] = d;
                return constantTree(type, z);
            }
            break;
        }
        case CVI:
        case CVU: {
            const bool fromSigned = g == CVI;
            if (to == SuffixF) {
                const double d = fromSigned ? double(v.i) : double(v.u);
                if (std::fabs(d) > floatMaximum(type))
                    warnConversion(from, type);
                return floatingConstant(type, roundTo(type, d));
            }
            if (to == SuffixZ) {
                ConstantValue z{};
                z.z[0] = fromSigned ? double(v.i) : double(v.u);
                return constantTree(type, z);
            }
            if (to == SuffixI) {
                const bool outside = fromSigned ? (v.i < signedMin(type) || v.i > signedMax(type))
                                                : v.u > static_cast<std::uint64_t>(signedMax(type));
                if (outside)
                    warnConversion(from, type);
                return integerConstant(type, v.i);
            }
            if (to == SuffixU) {
                if (!fromSigned && v.u > typeMaximum(type))
                    warnConversion(from, type);
                return integerConstant(type, v.i);
            }
            if (to == SuffixP) {
                if (v.u > typeMaximum(type))
                    warnConversion(from, type);
                return pointerConstant(type, v.u);
            }
            break;
        }
        case CVP:
            if (v.u > typeMaximum(type))
                warnConversion(from, type);
            if (to == SuffixU || to == SuffixI)
                return integerConstant(type, v.i);
            if (to == SuffixP)
                return pointerConstant(type, v.u);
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
            return build(makeOp(generic(l->op), type), type, inner, nullptr);
        if (size <= l->type->size && is(l, CVU, SuffixI) && inner)
            return build(makeOp(CVU, type), type, inner, nullptr);
    }
    if (g == CVI && to == SuffixU && is(l, ADD, SuffixI))
        return build(makeOp(ADD, type), type, foldTree(makeOp(CVI, type), type, l->kids[0], nullptr),
                     foldTree(makeOp(CVI, type), type, l->kids[1], nullptr));
    if (g == CVU && to == SuffixI) {
        if (is(l, ADD, SuffixU) && l->type->size == size)
            return build(makeOp(ADD, type), type,
                         foldTree(makeOp(CVU, type), type, l->kids[0], nullptr),
                         foldTree(makeOp(CVU, type), type, l->kids[1], nullptr));
        if (is(l, CVI, SuffixU) && l->type->size == size && inner && inner->type == type)
            return inner;
    }
    if (g == CVU && to == SuffixU && is(l, CVI, SuffixU) && l->type->size >= size && inner)
        return build(makeOp(CVI, type), type, inner, nullptr);
    return build(op, type, l, nullptr);
}

ExprTree *foldShift(int op, CType *type, ExprTree *l, ExprTree *r)
{
    const int g = generic(op);
    const int s = opSuffix(op);
    const int w = width(type);
    if (isIntConst(r)) {
        const std::int64_t count = r->value.i;
        if (count == 0)
            return l;
        if (count < 0 || count >= w) {
            reportWarning(2006, {typeText(type), static_cast<long long>(count)});
            return build(op, type, l, r);
        }
        if (isIntConst(l)) {
            if (g == LSH)
                return integerConstant(type, static_cast<std::int64_t>(l->value.u << count));
            if (s == SuffixI)
                return integerConstant(type, l->value.i >> count);
            return integerConstant(type,
                                   static_cast<std::int64_t>((l->value.u & widthMask(type)) >> count));
        }
    }
    if (s == SuffixI && is(l, g, SuffixI)) {
        ExprTree *a = l->kids[1];
        const bool tooFar = isIntConst(a) && isIntConst(r) && a->value.i + r->value.i >= w;
        if (!tooFar) {
            CType *countType = types().intType;
            ExprTree *sum = foldTree(makeOp(ADD, countType), countType, castTree(a, countType),
                                     castTree(r, countType));
            return foldTree(op, type, l->kids[0], sum);
        }
    }
    return build(op, type, l, r);
}

ExprTree *foldAddInteger(int op, CType *type, ExprTree *l, ExprTree *r)
{
    const bool isSigned = opSuffix(op) == SuffixI;
    if (isIntConst(l) && isIntConst(r)) {
        if (!isSigned)
            return integerConstant(type, static_cast<std::int64_t>(l->value.u + r->value.u));
        if (ExprTree *c = signedResult(type, Int128(l->value.i) + r->value.i))
            return c;
        return build(op, type, l, r);
    }
    if (isIntConst(l))
        std::swap(l, r);
    if (isIntConst(r) && r->value.u == 0)
        return l;
    if (sameTree(l, r))
        return foldTree(makeOp(LSH, type), type, l, integerConstant(types().intType, 1));
    if (isIntConst(r)) {
        ExprTree *address = stripSameSizeConversions(l);
        if (is(address, ADDRG))
            return castTree(offsetAddress(address, static_cast<long>(r->value.i), pointerTo(type)),
                            type);
    }
    if (is(l, generic(op), opSuffix(op)) && constantRight(l) && isIntConst(r)) {
        ExprTree *sum = foldTree(op, type, l->kids[1], r);
        if (isIntConst(sum))
            return sum->value.u == 0 ? l->kids[0] : build(op, type, l->kids[0], sum);
    }
    if (is(l, SUB, opSuffix(op)) && constantRight(l))
        return foldTree(op, type, foldTree(op, type, l->kids[0], r), negated(l->kids[1]));
    if (is(r, SUB, opSuffix(op)) && constantRight(r))
        return foldTree(op, type, foldTree(op, type, l, r->kids[0]), negated(r->kids[1]));
    if (is(l, generic(op), opSuffix(op)) && constantRight(l) && is(r, generic(op), opSuffix(op)) &&
        constantRight(r)) {
        ExprTree *sum = foldTree(op, type, l->kids[1], r->kids[1]);
        ExprTree *ab = build(op, type, l->kids[0], r->kids[0]);
        if (isIntConst(sum))
            return sum->value.u == 0 ? ab : build(op, type, ab, sum);
    }
    return build(op, type, l, r);
}

// Constants usable as byte offsets: signed within long, unsigned not above long's maximum.
bool inRange(const ExprTree *c)
{
    const CType *longType = types().longType;
    if (isConst(c, SuffixI))
        return c->value.i >= signedMin(longType) && c->value.i <= signedMax(longType);
    if (isConst(c, SuffixU))
        return c->value.u <= static_cast<std::uint64_t>(signedMax(longType));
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

ExprTree *foldAddPointer(int op, CType *type, ExprTree *l, ExprTree *r)
{
    if (isConst(l, SuffixP) && isIntConst(r))
        return pointerConstant(type, l->value.u + r->value.u);
    if (isConst(r, SuffixP) && isIntConst(l))
        return pointerConstant(type, r->value.u + l->value.u);
    if (isConst(l) && !isConst(r))
        std::swap(l, r);
    if (isIntConst(r) && r->value.u == 0)
        return retype(l, type);
    if (compoundContext())
        return build(op, type, l, r);
    const int addP = op;
    // 1
    if (isAddressOp(l->op) && inRange(r))
        return offsetAddress(l, static_cast<long>(r->value.i), type);
    // 2
    if (is(l, ADD, SuffixP) && l->kids[1] && isAddressOp(l->kids[1]->op) && inRange(r))
        return foldTree(addP, type, l->kids[0],
                        offsetAddress(l->kids[1], static_cast<long>(r->value.i), l->kids[1]->type));
    // 3
    if (matchingAddSub(l) && isAddressOp(r->op)) {
        ExprTree *inner = foldTree(makeOp(generic(l->op), r->type), r->type, r, l->kids[1]);
        return foldTree(addP, type, l->kids[0], inner);
    }
    // 4
    if (isAddressOp(l->op) && matchingAddSub(r)) {
        ExprTree *inner = foldTree(makeOp(generic(r->op), l->type), l->type, l, r->kids[1]);
        return foldTree(addP, type, inner, r->kids[0]);
    }
    // 5
    if (isAddressOp(l->op) && is(r, SUB, SuffixI) && isIntConst(r->kids[0])) {
        ExprTree *inner = foldTree(addP, l->type, l, r->kids[0]);
        return foldTree(addP, type, inner, foldTree(makeOp(NEG, r->type), r->type, r->kids[1], nullptr));
    }
    // 6
    if (is(l, ADD, SuffixP) && constantRight(l) && isIntConst(r)) {
        ExprTree *sum = foldTree(makeOp(ADD, r->type), r->type, castTree(l->kids[1], r->type), r);
        return foldTree(addP, type, l->kids[0], sum);
    }
    // 7
    if (is(l, ADD, SuffixI) && constantRight(l) && is(r, ADD, SuffixP) && constantRight(r)) {
        ExprTree *sum = foldTree(makeOp(ADD, l->type), l->type, l->kids[1],
                                 castTree(r->kids[1], l->type));
        return foldTree(addP, type, l->kids[0], foldTree(addP, r->type, r->kids[0], sum));
    }
    // 8
    if (is(r, ADD) && constantRight(r))
        return build(addP, type, foldTree(addP, type, l, r->kids[0]), r->kids[1]);
    // 9
    if (is(l, ADD) && constantRight(l))
        return build(addP, type, foldTree(addP, type, r, l->kids[0]), l->kids[1]);
    // 10
    if (is(l, ADD, SuffixP) && is(l->kids[0], ADDRG) && isIntConst(r))
        return foldTree(addP, type, foldTree(addP, l->kids[0]->type, l->kids[0], r), l->kids[1]);
    // 11
    if (is(r, SUB) && constantRight(r))
        return build(addP, type, foldTree(addP, type, l, r->kids[0]), negated(r->kids[1]));
    // 12
    if (is(l, SUB) && constantRight(l))
        return foldTree(addP, type, foldTree(addP, type, r, l->kids[0]), negated(l->kids[1]));
    return build(op, type, l, r);
}

ExprTree *foldSubtract(int op, CType *type, ExprTree *l, ExprTree *r)
{
    const int s = opSuffix(op);
    if (s == SuffixF) {
        if (isConst(l, SuffixF) && isConst(r, SuffixF))
            return floatResult(op, type, l, r, floatAddOk(l->value.d, -r->value.d, floatMaximum(type)),
                               l->value.d - r->value.d);
        return build(op, type, l, r);
    }
    if (s == SuffixP) {
        if (isConst(l, SuffixP) && isConst(r, SuffixP))
            return pointerConstant(type, l->value.u - r->value.u);
        if (isIntConst(r))
            return foldTree(makeOp(ADD, type), type, l,
                            integerConstant(types().intType, static_cast<std::int64_t>(0 - r->value.u)));
        if (isAddressOp(l->op) && is(r, ADD) && constantRight(r))
            return foldTree(op, type, foldTree(op, type, l, r->kids[1]), r->kids[0]);
        return build(op, type, l, r);
    }
    if (s != SuffixI && s != SuffixU)
        return build(op, type, l, r);
    if (isIntConst(r) && !isIntConst(l)) {
        ExprTree *address = stripSameSizeConversions(l);
        if (is(address, ADDRG))
            return castTree(
                offsetAddress(address, static_cast<long>(0 - r->value.u), pointerTo(type)), type);
    }
    if (s == SuffixU && is(l, CVP, SuffixU) && is(r, CVP, SuffixU) && is(l->kids[0], ADDRG) &&
        is(r->kids[0], ADDRG)) {
        SymbolEntry *difference = makeGenerated(StorageExtern, type, LevelGlobal);
        difference->differenceOf[0] = l->kids[0]->symbol;
        difference->differenceOf[1] = r->kids[0]->symbol;
        ExprTree *result = build(makeOp(ADDRG, type), type, nullptr, nullptr);
        result->symbol = difference;
        return result;
    }
    if (isIntConst(l) && isIntConst(r)) {
        if (s == SuffixU)
            return integerConstant(type, static_cast<std::int64_t>(l->value.u - r->value.u));
        if (ExprTree *c = signedResult(type, Int128(l->value.i) - r->value.i))
            return c;
        return build(op, type, l, r);
    }
    if (isIntConst(r) && r->value.u == 0)
        return l;
    if (s == SuffixI && is(l, ADD, SuffixI) && constantRight(l))
        return foldTree(makeOp(ADD, type), type, foldTree(op, type, l->kids[0], r), l->kids[1]);
    return build(op, type, l, r);
}

ExprTree *foldMultiply(int op, CType *type, ExprTree *l, ExprTree *r)
{
    const int s = opSuffix(op);
    if (isConst(l) && !isConst(r))
        std::swap(l, r);
    if (s == SuffixF) {
        if (isConst(l, SuffixF) && isConst(r, SuffixF))
            return floatResult(op, type, l, r, floatMulOk(l->value.d, r->value.d, floatMaximum(type)),
                               l->value.d * r->value.d);
        if (!constantContext() && unqualified(type)->size == 4 && isConst(r, SuffixF) &&
            (r->value.d == 2.0 || r->value.d == 4.0)) {
            SymbolEntry *f = ldexpfSymbol();
            ExprTree *fn = build(makeOp(ADDRG, f->type), f->type, nullptr, nullptr);
            fn->symbol = f;
            CType *i = types().intType;
            ExprTree *first = build(makeOp(ARG, l->type), l->type, l, nullptr);
            ExprTree *count = integerConstant(i, r->value.d == 2.0 ? 1 : 2);
            ExprTree *args = build(makeOp(ARG, i), i, count, first);
            return makeCall(fn, types().floatType, args, nullptr);
        }
        return build(op, type, l, r);
    }
    if (s != SuffixI && s != SuffixU)
        return build(op, type, l, r);
    if (isIntConst(l) && isIntConst(r)) {
        if (s == SuffixU)
            return integerConstant(type, static_cast<std::int64_t>(l->value.u * r->value.u));
        if (ExprTree *c = signedResult(type, Int128(l->value.i) * r->value.i))
            return c;
        return build(op, type, l, r);
    }
    if (!isIntConst(r))
        return build(op, type, l, r);
    const int add = makeOp(ADD, type), sub = makeOp(SUB, type);
    if (s == SuffixI && r->value.i == -1)
        return foldTree(makeOp(NEG, type), type, l, nullptr);
    if (is(l, ADD, s) && constantRight(l))
        return foldTree(add, type, foldTree(op, type, l->kids[0], r), foldTree(op, type, l->kids[1], r));
    if (is(l, SUB, s) && constantRight(l))
        return foldTree(sub, type, foldTree(op, type, l->kids[0], r), foldTree(op, type, l->kids[1], r));
    if (s == SuffixI && is(l, SUB, s) && isIntConst(l->kids[0]))
        return foldTree(sub, type, foldTree(op, type, l->kids[0], r), foldTree(op, type, l->kids[1], r));
    const int n = powerOfTwo(r);
    if (n > 0)
        return foldTree(makeOp(LSH, type), type, l, integerConstant(types().intType, n));
    if (n == 0)
        return l;
    return build(op, type, l, r);
}

ExprTree *foldDivide(int op, CType *type, ExprTree *l, ExprTree *r)
{
    const int g = generic(op);
    const int s = opSuffix(op);
    if (s == SuffixF) {
        if (g == DIV && isConst(l, SuffixF) && isConst(r, SuffixF))
            return floatResult(op, type, l, r, floatDivOk(l->value.d, r->value.d, floatMaximum(type)),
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
            return integerConstant(type, static_cast<std::int64_t>(g == DIV ? u / v : u % v));
        }
        if (l->value.i == signedMin(type) && r->value.i == -1)
            return build(op, type, l, r);
        return integerConstant(type, g == DIV ? l->value.i / r->value.i : l->value.i % r->value.i);
    }
    const int n = powerOfTwo(r);
    if (g == DIV) {
        if (n == 0)
            return l;
        if (s == SuffixU && n > 0)
            return foldTree(makeOp(RSH, type), type, l, integerConstant(types().intType, n));
        return build(op, type, l, r);
    }
    if (s == SuffixI && r->value.i == 1)
        return withEffects(type, l, 0);
    if (s == SuffixU && n > 0)
        return foldTree(makeOp(BAND, type), type, l,
                        integerConstant(type, static_cast<std::int64_t>((1ULL << n) - 1)));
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

ExprTree *foldBitwise(int op, CType *type, ExprTree *l, ExprTree *r)
{
    const int g = generic(op);
    const int s = opSuffix(op);
    if (s != SuffixI && s != SuffixU)
        return build(op, type, l, r);
    if (isIntConst(l) && isIntConst(r)) {
        const std::uint64_t a = l->value.u, b = r->value.u;
        const std::uint64_t v = g == BAND ? a & b : g == BOR ? a | b : a ^ b;
        return integerConstant(type, static_cast<std::int64_t>(v));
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
                reportWarning(2127, {operatorSpelling(op)});
                return withEffects(type, l, 0);
            }
            if (s == SuffixI && is(l, RSH, SuffixI) && isIntConst(l->kids[1]) && r->value.i > 0) {
                const int shift = static_cast<int>(l->kids[1]->value.i);
                const int bits = bitLength(m) + shift;
                if (bits <= width(type)) {
                    const CTypeHandles &h = types();
                    CType *narrow = nullptr;
                    for (CType *t : {h.unsignedCharType, h.unsignedType, h.unsignedLongType,
                                     h.unsignedLongLongType})
                        if (bits <= width(t)) {
                            narrow = t;
                            break;
                        }
                    if (narrow) {
                        ExprTree *x = castTree(l->kids[0], narrow);
                        ExprTree *shifted = foldTree(makeOp(RSH, narrow), narrow, x,
                                                     l->kids[1]);
                        ExprTree *masked = foldTree(makeOp(BAND, narrow), narrow, shifted,
                                                    integerConstant(narrow, static_cast<std::int64_t>(m)));
                        return castTree(masked, type);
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
        ExprTree *inner = foldTree(makeOp(g, narrow), narrow, keep, castTree(other, narrow));
        return foldTree(makeOp(CVU, type), type, inner, nullptr);
    }
    return build(op, type, l, r);
}

ExprTree *foldNegation(int op, CType *type, ExprTree *l)
{
    const int g = generic(op);
    const int s = opSuffix(op);
    if (g == NEG) {
        if (s == SuffixF) {
            if (isConst(l, SuffixF))
                return floatingConstant(type, -l->value.d);
            if (is(l, NEG, SuffixF))
                return l->kids[0];
        } else if (s == SuffixI) {
            if (isIntConst(l)) {
                if (l->value.i == signedMin(type)) {
                    if (!constantContext())
                        return build(op, type, l, nullptr);
                    reportWarning(2002);
                }
                return integerConstant(type, static_cast<std::int64_t>(0 - l->value.u));
            }
            if (is(l, NEG, SuffixI))
                return l->kids[0];
        } else if (s == SuffixU && isIntConst(l)) {
            return integerConstant(type, static_cast<std::int64_t>(0 - l->value.u));
        }
        return build(op, type, l, nullptr);
    }
    if (s == SuffixI || s == SuffixU) {
        if (isIntConst(l))
            return integerConstant(type, static_cast<std::int64_t>(~l->value.u));
        if (s == SuffixU && is(l, BCOM, SuffixU))
            return l->kids[0];
        if (is(l, COND) && l->kids[1] && isConst(l->kids[1]->kids[0], s) &&
            isConst(l->kids[1]->kids[1], s))
            return conditionalTree(l->kids[0],
                                   integerConstant(type, static_cast<std::int64_t>(~l->kids[1]->kids[0]->value.u)),
                                   integerConstant(type, static_cast<std::int64_t>(~l->kids[1]->kids[1]->value.u)));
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

ExprTree *fieldComparison(int op, CType *type, ExprTree *field, ExprTree *c)
{
    const int g = generic(op);
    const Field *f = field->field;
    const int w = f->width;
    const std::uint64_t mask = w >= 64 ? ~0ULL : (1ULL << w) - 1;
    if (opSuffix(op) == SuffixI) {
        const std::int64_t lo = -(std::int64_t(1) << (w - 1)), hi = (std::int64_t(1) << (w - 1)) - 1;
        if (c->value.i < lo || c->value.i > hi) {
            reportWarning(g == EQ ? 2127 : 2128, {operatorSpelling(op)});
            return withEffects(type, field, g == EQ ? 0 : 1);
        }
    } else if (c->value.u > mask) {
        reportWarning(2005);
        return withEffects(type, field, g == EQ ? 0 : 1);
    }
    ExprTree *unitRead = field->kids[0];
    if (!unitRead || generic(unitRead->op) != INDIR)
        return build(op, type, field, c);
    CType *unitType = unqualified(unitRead->type)->size > types().unsignedType->size
                          ? types().unsignedLongType
                          : types().unsignedType;
    ExprTree *unit = build(makeOp(INDIR, unitType), unitType, unitRead->kids[0], nullptr);
    const int shift = f->position - 1;
    ExprTree *masked = foldTree(makeOp(BAND, unitType), unitType, unit,
                                integerConstant(unitType, static_cast<std::int64_t>(mask << shift)));
    ExprTree *value = integerConstant(unitType, static_cast<std::int64_t>((c->value.u & mask) << shift));
    return foldTree(makeOp(g, unitType), type, masked, value);
}

ExprTree *foldComparison(int op, CType *type, ExprTree *l, ExprTree *r)
{
    const int g = generic(op);
    const int s = opSuffix(op);
    CType *i = types().intType;
    if (s == SuffixZ)
        return build(op, type, l, r);
    if (isConst(l) && isConst(r) && opSuffix(l->op) == opSuffix(r->op) &&
        (s == SuffixF || s == SuffixI || s == SuffixU)) {
        int a = 0, b = 0;  // -1, 0, 1 ordering
        if (s == SuffixF) {
            a = l->value.d < r->value.d ? -1 : l->value.d > r->value.d ? 1 : 0;
            if (std::isnan(l->value.d) || std::isnan(r->value.d))
                return integerConstant(i, g == NE ? 1 : 0);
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
        return integerConstant(i, truth ? 1 : 0);
    }
    if ((g == EQ || g == NE) && isConst(l) && !isConst(r))
        std::swap(l, r);
    if (s != SuffixI && s != SuffixU)
        return build(op, type, l, r);
    if ((g == EQ || g == NE) && is(l, FIELD) && l->field && isIntConst(r))
        return fieldComparison(op, type, l, r);
    // A narrow unsigned field promoted to int equals a constant exactly when the field itself
    // does: the comparison can still test the bits in place.
    if ((g == EQ || g == NE) && s == SuffixI && is(l, CVU) && is(l->kids[0], FIELD) &&
        l->kids[0]->field && isUnsignedType(l->kids[0]->type) &&
        l->kids[0]->type->size == l->type->size && isIntConst(r)) {
        CType *u = l->kids[0]->type;
        return fieldComparison(makeOp(g, u), type, l->kids[0], integerConstant(u, r->value.i));
    }
    if ((g == EQ || g == NE) && is(l, BAND) && isIntConst(l->kids[1]) && isIntConst(r)) {
        const std::uint64_t m = l->kids[1]->value.u & widthMask(l->type);
        const std::uint64_t c = r->value.u & widthMask(r->type);
        if ((c & ~m) != 0) {
            if (g == EQ) {
                reportWarning(2127, {operatorSpelling(op)});
                return withEffects(i, l, 0);
            }
            if (s == SuffixU) {
                reportWarning(2128, {operatorSpelling(op)});
                return withEffects(i, l, 1);
            }
        }
        if (powerOfTwo(l->kids[1]) >= 0 && c == m && c != 0)
            return foldTree(makeOp(inverseComparison(g), l->type), type, l,
                            integerConstant(r->type, 0));
        ExprTree *x = l->kids[0];
        if (s == SuffixI && is(x, CVU, SuffixI) && x->kids[0] && x->kids[0]->type->size == 1 &&
            r->value.i >= 0 && r->value.i <= 255) {
            CType *uc = types().unsignedCharType;
            ExprTree *a = x->kids[0];
            ExprTree *masked = foldTree(makeOp(BAND, uc), uc, castTree(a, a->type == uc ? uc : uc),
                                        integerConstant(uc, static_cast<std::int64_t>(m & 255)));
            return foldTree(makeOp(g, uc), type, masked, integerConstant(uc, r->value.i));
        }
        if (g == NE && r->value.u == 0 && is(x, BCOM) && powerOfTwo(l->kids[1]) >= 0) {
            ExprTree *masked = foldTree(l->op, l->type, x->kids[0], l->kids[1]);
            return foldTree(makeOp(EQ, l->type), type, masked, integerConstant(r->type, 0));
        }
    }
    if (g == NE && s == SuffixI && isIntConst(r) && r->value.u == 0 &&
        (is(l, CVI) || is(l, CVU)) && l->kids[0] && isInteger(l->kids[0]->type) &&
        l->kids[0]->type->size < l->type->size) {
        ExprTree *x = l->kids[0];
        return foldTree(makeOp(NE, x->type), type, x, integerConstant(x->type, 0));
    }
    if (s == SuffixU) {
        const bool rightZero = isIntConst(r) && r->value.u == 0;
        const bool leftZero = isIntConst(l) && l->value.u == 0;
        if (rightZero && g == GE) {
            reportWarning(2128, {operatorSpelling(op)});
            return withEffects(i, l, 1);
        }
        if (leftZero && g == GT) {
            reportWarning(2005);
            return withEffects(i, r, 0);
        }
        if (leftZero && g == LE) {
            reportWarning(2005);
            return withEffects(i, r, 1);
        }
        if (rightZero && g == LT) {
            reportWarning(2005);
            return withEffects(i, l, 0);
        }
        if (leftZero && g == GE)
            return foldTree(makeOp(EQ, r->type), type, r, l);
        if ((rightZero && g == GT) || (rightZero && g == LE))
            return foldTree(makeOp(g == GT ? NE : EQ, l->type), type, l, r);
        if (leftZero && g == LT)
            return foldTree(makeOp(NE, r->type), type, r, l);
        if (isIntConst(r) && r->value.u == 1 && g == LT)
            return foldTree(makeOp(EQ, l->type), type, l, integerConstant(r->type, 0));
    }
    return build(op, type, l, r);
}

ExprTree *foldCondition(int op, CType *type, ExprTree *cond, ExprTree *alternatives)
{
    if ((is(cond, NE, SuffixI) || is(cond, NE, SuffixU)) && isIntConst(cond->kids[1]) &&
        cond->kids[1]->value.u == 0 && is(cond->kids[0], BAND) &&
        powerOfTwo(cond->kids[0]->kids[1]) >= 0 && alternatives && is(alternatives, RIGHT) &&
        isIntConst(alternatives->kids[0]) && isIntConst(alternatives->kids[1]) &&
        alternatives->kids[1]->value.u == 0 && powerOfTwo(alternatives->kids[0]) >= 0 &&
        isInteger(type)) {
        const int j = powerOfTwo(alternatives->kids[0]);
        const CTypeHandles &h = types();
        CType *narrow = nullptr;
        for (CType *t : {h.unsignedCharType, h.unsignedType, h.unsignedShortType,
                         h.unsignedLongType, h.unsignedLongLongType})
            if (t->size == j / 8 + 1) {
                narrow = t;
                break;
            }
        if (narrow && narrow != type) {
            ExprTree *a = integerConstant(narrow, alternatives->kids[0]->value.i);
            ExprTree *b = integerConstant(narrow, 0);
            ExprTree *pair = build(makeOp(RIGHT, narrow), narrow, a, b);
            ExprTree *result = build(COND, narrow, cond, pair);
            return castTree(result, type);
        }
    }
    return build(op, type, cond, alternatives);
}

} // namespace

ExprTree *foldTree(int op, CType *type, ExprTree *l, ExprTree *r)
{
    int g = generic(op);
    if (opSuffix(op) == 0 && g != COND && g != AND && g != OR && g != NOT)
        op = makeOp(g, type);
    const int s = opSuffix(op);
    switch (g) {
    case CVF:
    case CVI:
    case CVU:
    case CVP:
        return conversion(op, type, l);
    case CVZ:
        return build(op, type, l, r);
    case NEG:
    case BCOM:
        if (s == SuffixZ)
            return build(op, type, l, nullptr);
        return foldNegation(op, type, l);
    case ADD:
        if (s == SuffixF) {
            if (isConst(l, SuffixF) && isConst(r, SuffixF))
                return floatResult(op, type, l, r,
                                   floatAddOk(l->value.d, r->value.d, floatMaximum(type)),
                                   l->value.d + r->value.d);
            if (isConst(l) && !isConst(r))
                std::swap(l, r);
            return build(op, type, l, r);
        }
        if (s == SuffixI || s == SuffixU)
            return foldAddInteger(op, type, l, r);
        if (s == SuffixP)
            return foldAddPointer(op, type, l, r);
        return build(op, type, l, r);
    case SUB:
        return foldSubtract(op, type, l, r);
    case MUL:
        return foldMultiply(op, type, l, r);
    case DIV:
    case MOD:
        return foldDivide(op, type, l, r);
    case LSH:
    case RSH:
        if (s == SuffixI || s == SuffixU)
            return foldShift(op, type, l, r);
        return build(op, type, l, r);
    case BAND:
    case BOR:
    case BXOR:
        return foldBitwise(op, type, l, r);
    case EQ:
    case NE:
    case LT:
    case LE:
    case GT:
    case GE:
        return foldComparison(op, type, l, r);
    case AND:
        if (isConst(l))
            return isNonZero(l) ? conditionOf(r) : l;
        return build(op, type, l, r);
    case OR:
        if (isConst(l))
            return isNonZero(l) ? integerConstant(types().intType, 1) : conditionOf(r);
        return build(op, type, l, r);
    case NOT:
        if (isConst(l))
            return integerConstant(types().intType, isNonZero(l) ? 0 : 1);
        // With a NaN operand a floating relation and its inverse are both false, so the
        // negation of a floating comparison stays a negation.
        if (isComparison(l->op) && opSuffix(l->op) != SuffixF)
            return build(inverseComparison(generic(l->op)) | opSuffix(l->op), l->type, l->kids[0],
                         l->kids[1]);
        return build(op, type, l, r);
    case COND:
        return foldCondition(op, type, l, r);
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
        dumpTree(tree);
        return tree;
    }
    }
}
