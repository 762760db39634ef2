// Type records, their hash table and the basic types; the rules for qualifiers, arrays,
// functions, compatibility, composites and the C text of a type in diagnostics.
#include "toolchain/compiler/CTypes.h"

#include "core/NameTable.h"
#include "toolchain/compiler/CLexer.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/TargetInterface.h"

#include <cmath>
#include <cstdint>
#include <iostream>

namespace {

unsigned hashIndex(int kind, const CType *base, const SymbolEntry *tag, int size)
{
    std::uint64_t h = static_cast<std::uint64_t>(kind) * 0x9E3779B97F4A7C15u;
    h ^= (reinterpret_cast<std::uintptr_t>(base) >> 3) * 0xC2B2AE3D27D4EB4Fu;
    h ^= (reinterpret_cast<std::uintptr_t>(tag) >> 3) * 0x165667B19E3779F9u;
    h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(size)) * 0x27D4EB2F165667C5u;
    return static_cast<unsigned>(h >> 50);  // 16384 chains
}

// The extension qualifiers have no entry of their own in the token-name table, whose slot
// for code & 127 names an unrelated operator; they print as their own words instead.
std::string kindText(int kind)
{
    switch (kind) {
    case KindCodeSpace: return "__code";
    case KindUnaligned: return "__unaligned";
    case KindPacked: return "__packed";
    default: return tokenName(kind & 127);
    }
}

void fillLimits(SymbolEntry *symbol, int kind, int size)
{
    TypeLimits &l = symbol->limits;
    if (kind == KindSigned) {
        const std::uint64_t all = size >= 8 ? ~0ULL : (1ULL << (8 * size)) - 1;
        l.maximum.u = all >> 1;
        l.minimum.i = -1 - l.maximum.i;
    } else if (kind == KindUnsigned) {
        l.maximum.u = size >= 8 ? ~0ULL : (1ULL << (8 * size)) - 1;
        l.minimum.i = 0;
    } else if (kind == KindFloat) {
        if (size == 4) {
            l.maximum.d = 3.4028234663852886e38;
            l.epsilon.d = std::ldexp(1.0, -23);
        } else {
            l.maximum.d = 1.7976931348623157e308;
            l.epsilon.d = std::ldexp(1.0, -52);
        }
        l.infinity.d = l.maximum.d * l.maximum.d;
        l.minimum.d = -l.maximum.d;
    }
}

CType *makeBasicType(Compilation &comp, int kind, const char *name, const TypeMetric &metric)
{
    ScopeState &s = comp.scopes;
    SymbolEntry *symbol = addSymbol(comp, internName(name, 2), s.types, LevelGlobal);
    symbol->storageClass = StorageTypedef;
    symbol->outOfLine = metric.outOfLine != 0;
    CType *t = makeType(comp, kind, nullptr, metric.size, metric.align, symbol);
    symbol->type = t;
    fillLimits(symbol, kind, metric.size);
    return t;
}

CType *sizedInteger(Compilation &comp, CType *const *candidates, int kind, const TypeMetric &metric)
{
    for (int i = 0; i < 4; ++i)
        if (candidates[i]->size == metric.size && candidates[i]->align == metric.align)
            return candidates[i];
    return makeBasicType(comp, kind, kind == KindUnsigned ? "unsigned pointer-sized int" : "pointer-sized int",
                         metric);
}

const SymbolEntry *limitSymbol(Compilation &comp, const CType *t)
{
    t = unqualifiedConst(t);
    if (t->kind == KindEnum)
        t = t->base;
    if (t->kind == KindPointer || t->kind == KindFunction || t->kind == KindArray)
        return comp.types.pointerLimits;
    return t->tag;
}

} // namespace

CType *makeType(Compilation &comp, int kind, CType *base, int size, int align, SymbolEntry *tag)
{
    const unsigned h = hashIndex(kind, base, tag, size);
    const bool lookUp = kind != KindFunction && !(kind == KindArray && size <= 0);
    if (lookUp)
        for (CType *t = comp.typeHash[h]; t; t = t->hashNext)
            if (t->kind == kind && t->base == base && t->size == size && t->align == align &&
                t->tag == tag)
                return t;
    CType *t = frontEndNew<CType>();
    t->kind = kind;
    t->base = base;
    t->size = size;
    t->align = align;
    t->tag = tag;
    // A type no lookup can return (a function's, an array's without a size) stays out of the
    // chains unless its tag must be seen when a scope's types go: each function's type would
    // otherwise lengthen the chain that every later type of the same hash walks.
    t->hashNext = nullptr;
    if (lookUp || tag) {
        t->hashNext = comp.typeHash[h];
        comp.typeHash[h] = t;
    }
    if (tag && tag->scope > comp.scopes.highestTagLevel)
        comp.scopes.highestTagLevel = tag->scope;
    return t;
}

void resetTypes(Compilation &comp)
{
    for (CType *&chain : comp.typeHash)
        chain = nullptr;
    comp.typesInitialised = false;
    comp.types = CTypeHandles();
}

void initTypes(Compilation &comp)
{
    if (comp.typesInitialised)
        return;
    comp.typesInitialised = true;
    const Interface &m = comp.target;
    CTypeHandles &h = comp.types;
    h.charType = makeBasicType(comp, m.unsignedChar ? KindUnsigned : KindSigned, "char", m.charMetric);
    h.doubleType = makeBasicType(comp, KindFloat, "double", m.doubleMetric);
    h.floatType = makeBasicType(comp, KindFloat, "float", m.floatMetric);
    h.intType = makeBasicType(comp, KindSigned, "int", m.intMetric);
    h.longDoubleType = makeBasicType(comp, KindFloat, "long double", m.longDoubleMetric);
    h.longType = makeBasicType(comp, KindSigned, "long int", m.longMetric);
    h.longLongType = makeBasicType(comp, KindSigned, "long long int", m.longLongMetric);
    h.shortType = makeBasicType(comp, KindSigned, "short", m.shortMetric);
    h.signedCharType = makeBasicType(comp, KindSigned, "signed char", m.charMetric);
    h.unsignedCharType = makeBasicType(comp, KindUnsigned, "unsigned char", m.charMetric);
    h.unsignedLongType = makeBasicType(comp, KindUnsigned, "unsigned long", m.longMetric);
    h.unsignedShortType = makeBasicType(comp, KindUnsigned, "unsigned short", m.shortMetric);
    h.unsignedType = makeBasicType(comp, KindUnsigned, "unsigned int", m.intMetric);
    h.unsignedLongLongType = makeBasicType(comp, KindUnsigned, "unsigned long long", m.longLongMetric);
    h.floatComplexType = makeBasicType(comp, KindComplex, "float complex", m.floatComplexMetric);
    h.doubleComplexType = makeBasicType(comp, KindComplex, "double complex", m.doubleComplexMetric);
    h.longDoubleComplexType =
        makeBasicType(comp, KindComplex, "long double complex", m.longDoubleComplexMetric);
    h.voidType = makeBasicType(comp, KindVoid, "void", TypeMetric{0, 1, 0});
    SymbolEntry *pointer = addSymbol(comp, internName("T*", 2), comp.scopes.types, LevelGlobal);
    pointer->outOfLine = m.pointerMetric.outOfLine != 0;
    pointer->limits.minimum.i = 0;
    pointer->limits.maximum.u =
        m.pointerMetric.size >= 8 ? ~0ULL : (1ULL << (8 * m.pointerMetric.size)) - 1;
    h.pointerLimits = pointer;
    h.voidPointerType = pointerTo(comp, h.voidType);
    h.functionPointerType = pointerTo(comp, functionOf(comp, h.voidType, nullptr, true));
    h.charPointerType = pointerTo(comp, h.charType);
    h.wideCharType = h.unsignedShortType;
    h.sizeType = h.unsignedType;
    CType *const unsignedCandidates[] = {h.unsignedShortType, h.unsignedType, h.unsignedLongType,
                                         h.unsignedLongLongType};
    CType *const signedCandidates[] = {h.shortType, h.intType, h.longType, h.longLongType};
    h.pointerUnsignedType = sizedInteger(comp, unsignedCandidates, KindUnsigned, m.pointerMetric);
    h.pointerSignedType = sizedInteger(comp, signedCandidates, KindSigned, m.pointerMetric);
}

CType *pointerTo(Compilation &comp, CType *t)
{
    const TypeMetric &m = comp.target.pointerMetric;
    return makeType(comp, KindPointer, t, m.size, m.align, nullptr);
}

CType *pointeeOf(Compilation &comp, CType *t)
{
    CType *u = unqualified(t);
    if (u->kind != KindPointer) {
        reportError(comp, 2058);
        return t;
    }
    CType *p = u->base;
    if (unqualified(p)->kind == KindEnum)
        return unqualified(p)->base;
    return p;
}

CType *arrayOf(Compilation &comp, CType *t, long count, int align)
{
    if (isFunction(t)) {
        reportError(comp, 2063, {typeToText(comp, t)});
        t = comp.types.intType;
        align = 0;
    } else if (isArray(t) && t->size == 0) {
        reportError(comp, 2064);
    } else if (isVoid(t)) {
        reportError(comp, 2063, {typeToText(comp, t)});
    }
    if (t->size != 0 && count > 2147483647L / t->size) {
        reportError(comp, 2065, {typeToText(comp, t), count});
        count = 1;
    }
    if (count < 0)
        count = 0;
    return makeType(comp, KindArray, t, static_cast<int>(count * t->size), align ? align : t->align,
                    nullptr);
}

CType *arrayToPointer(Compilation &comp, CType *t)
{
    CType *u = unqualified(t);
    if (u->kind == KindArray)
        return pointerTo(comp, u->base);
    reportError(comp, 2059);
    return pointerTo(comp, t);
}

CType *functionOf(Compilation &comp, CType *result, CType **params, bool oldStyle)
{
    if (isArray(result) || isFunction(result))
        reportError(comp, 2061, {typeToText(comp, result)});
    CType *t = makeType(comp, KindFunction, result, 0, 0, nullptr);
    t->params = params;
    t->oldStyle = oldStyle ? 1 : 0;
    return t;
}

CType *returnTypeOf(Compilation &comp, CType *t)
{
    CType *u = unqualified(t);
    if (u->kind == KindFunction)
        return u->base;
    reportError(comp, 2060);
    return comp.types.intType;
}

CType *qualify(Compilation &comp, int q, CType *t)
{
    if (t->kind == KindArray) {
        CType *element = hasQualifier(t->base, q) ? t->base : qualify(comp, q, t->base);
        return makeType(comp, KindArray, element, t->size, t->align, nullptr);
    }
    if (t->kind == KindFunction) {
        reportWarning(comp, 2066);
        return t;
    }
    if (hasQualifier(t, q)) {
        reportError(comp, 2067, {kindText(q), typeToText(comp, t)});
        return t;
    }
    if (q == KindUnaligned && t->size == 1 && t->align == 1)
        return t;
    return makeType(comp, q, t, t->size, q == KindPacked ? 1 : t->align, nullptr);
}

bool hasQualifier(const CType *t, int q)
{
    for (; t && isQualifierKind(t->kind); t = t->base)
        if (t->kind == q)
            return true;
    return false;
}

CType *promoteType(Compilation &comp, CType *t)
{
    CType *u = unqualified(t);
    const CTypeHandles &h = comp.types;
    switch (u->kind) {
    case KindEnum:
        return u->base;
    case KindSigned:
        return u->size < h.intType->size ? h.intType : u;
    case KindUnsigned:
        if (u->size < h.intType->size)
            return h.intType;
        return u->size < h.unsignedType->size ? h.unsignedType : u;
    case KindFloat:
        return u->size < h.doubleType->size ? h.doubleType : u;
    case KindComplex:
        return u->size < h.doubleComplexType->size ? h.doubleComplexType : u;
    default:
        return u;
    }
}

int operatorSuffix(Compilation &comp, const CType *t)
{
    switch (t->kind) {
    case KindFloat:
    case KindSigned:
    case KindUnsigned:
    case KindComplex:
    case KindVoid:
        return t->kind + 1024 * t->size;
    case KindPointer:
        return KindPointer + 1024 * comp.types.voidPointerType->size;
    case KindFunction:
        return KindPointer + 1024 * comp.types.functionPointerType->size;
    case KindArray:
    case KindStruct:
    case KindUnion:
        return KindStruct;
    case KindEnum:
    case KindConst:
    case KindVolatile:
    case KindRestrict:
    case KindThread:
    case KindCodeSpace:
    case KindUnaligned:
    case KindPacked:  // a packed member reads like any other of its type
        return operatorSuffix(comp, t->base);
    default:
        return KindSigned;
    }
}

bool sameType(Compilation &comp, const CType *t1, const CType *t2, bool fuzzyArrays)
{
    if (t1 == t2)
        return true;
    if (!t1 || !t2)
        return false;
    // An enumerated type is compatible with its integer type (and two enumerated types are
    // still distinct from each other).
    if (t1->kind == KindEnum && isInteger(t2))
        return t1->base == t2;
    if (t2->kind == KindEnum && isInteger(t1))
        return t2->base == t1;
    if (t1->kind != t2->kind)
        return false;
    switch (t1->kind) {
    case KindPointer:
    case KindConst:
    case KindVolatile:
    case KindRestrict:
        return sameType(comp, t1->base, t2->base, true);
    case KindFunction: {
        if (!sameType(comp, t1->base, t2->base, true))
            return false;
        if (t1->params == t2->params)
            return true;
        if (t1->params && t2->params) {
            CType **p1 = t1->params, **p2 = t2->params;
            for (; *p1 && *p2; ++p1, ++p2)
                if (!sameType(comp, unqualifiedConst(*p1), unqualifiedConst(*p2), true))
                    return false;
            return !*p1 && !*p2;
        }
        const CType *proto = t1->params ? t1 : t2;
        if (isVariadic(comp, proto))
            return false;
        for (CType **p = proto->params; *p; ++p) {
            CType *param = unqualified(*p);
            if (param->kind == KindEnum)
                param = param->base;
            if (promoteType(comp, param) != param)
                return false;
        }
        return true;
    }
    case KindArray:
        if (!sameType(comp, t1->base, t2->base, true))
            return false;
        return t1->size == t2->size || (fuzzyArrays && (t1->size == 0 || t2->size == 0));
    default:
        return false;
    }
}

CType *compositeType(Compilation &comp, CType *t1, CType *t2)
{
    if (t1 == t2)
        return t1;
    switch (t1->kind) {
    case KindPointer:
        return pointerTo(comp, compositeType(comp, t1->base, t2->base));
    case KindFunction: {
        CType *result = compositeType(comp, t1->base, t2->base);
        if (t1->params && t2->params) {
            int n = 0;
            while (t1->params[n] && t2->params[n])
                ++n;
            CType **params =
                static_cast<CType **>(frontEndAllocate(sizeof(CType *) * (n + 1)));
            for (int i = 0; i < n; ++i) {
                CType *p = compositeType(comp, unqualified(t1->params[i]), unqualified(t2->params[i]));
                for (int q : {int(KindConst), int(KindRestrict), int(KindVolatile)})
                    if ((hasQualifier(t1->params[i], q) || hasQualifier(t2->params[i], q)) &&
                        !hasQualifier(p, q))
                        p = qualify(comp, q, p);
                params[i] = p;
            }
            return functionOf(comp, result, params, false);
        }
        if (t1->params || t2->params) {
            const CType *side = t1->params ? t1 : t2;
            return functionOf(comp, result, side->params, side->oldStyle != 0);
        }
        return functionOf(comp, result, nullptr, true);
    }
    case KindArray: {
        CType *element = compositeType(comp, t1->base, t2->base);
        const CType *sized = t1->size ? t1 : t2->size ? t2 : nullptr;
        if (!sized)
            return makeType(comp, KindArray, element, 0, t1->align, nullptr);
        const long count = t1->base->size ? sized->size / sized->base->size : 0;
        return makeType(comp, KindArray, element, static_cast<int>(count * element->size),
                        sized->align, nullptr);
    }
    case KindConst:
    case KindVolatile:
    case KindRestrict:
        return qualify(comp, t1->kind, compositeType(comp, t1->base, t2->base));
    default:
        return t1;
    }
}

void removeTypes(Compilation &comp, int level)
{
    ScopeState &s = comp.scopes;
    if (s.highestTagLevel < level)
        return;
    s.highestTagLevel = 0;
    for (CType *&chain : comp.typeHash) {
        for (CType **link = &chain; *link;) {
            CType *t = *link;
            if (t->kind != KindFunction && t->tag && t->tag->scope >= level) {
                *link = t->hashNext;
                continue;
            }
            if (t->tag && t->tag->scope > s.highestTagLevel)
                s.highestTagLevel = t->tag->scope;
            link = &t->hashNext;
        }
    }
}

std::string typeToText(Compilation &comp, const CType *t, const std::string &inner)
{
    auto withInner = [&](std::string text) { return inner.empty() ? text : text + " " + inner; };
    if (!t)
        return withInner("void");
    if (isQualifierKind(t->kind)) {
        const CType *u = unqualifiedConst(t);
        if (u->kind == KindPointer)
            return typeToText(comp, t->base, withInner(kindText(t->kind)));
        std::string text = typeToText(comp, u, inner);
        for (const CType *q = t; q != u; q = q->base)
            text = kindText(q->kind) + " " + text;
        return text;
    }
    switch (t->kind) {
    case KindStruct:
    case KindUnion:
    case KindEnum:
    case KindFunction:
    case KindArray:
    case KindPointer:
        if (t->kind != KindPointer || !isChar(t->base))
            if (SymbolEntry *name = typedefNameOf(comp, t))
                return withInner(name->name->text);
        break;
    default:
        break;
    }
    switch (t->kind) {
    case KindPointer: {
        const int pk = unqualifiedConst(t->base)->kind;
        return typeToText(comp, t->base, pk == KindArray || pk == KindFunction ? "(*" + inner + ")"
                                                                          : "*" + inner);
    }
    case KindStruct:
    case KindUnion:
    case KindEnum:
        return withInner(kindText(t->kind) + " " + (t->tag ? t->tag->name->text : ""));
    case KindFunction: {
        std::string text = inner;
        if (!t->params) {
            text += "()";
        } else if (!t->params[0]) {
            text += "(void)";
        } else {
            text += "(";
            for (CType **p = t->params; *p; ++p) {
                if (p != t->params)
                    text += ", ";
                text += (*p == comp.types.voidType && !p[1] && p != t->params) ? std::string("...")
                                                                              : typeToText(comp, *p);
            }
            text += ")";
        }
        return typeToText(comp, t->base, text);
    }
    case KindArray:
        if (t->base->size > 0)
            return typeToText(comp, t->base, inner + "[" + std::to_string(t->size / t->base->size) + "]");
        return typeToText(comp, t->base, inner + "[]");
    default:
        return withInner(t->tag ? t->tag->name->text : "?");
    }
}

void printType(Compilation &comp, const CType *t)
{
    std::cout << typeToText(comp, t) << '\n';
}

bool isInteger(const CType *t)
{
    const int k = unqualifiedConst(t)->kind;
    return k == KindSigned || k == KindUnsigned;
}
bool isArithmetic(const CType *t)
{
    const int k = unqualifiedConst(t)->kind;
    return k <= KindUnsigned || k == KindComplex;
}
bool isScalar(const CType *t)
{
    const int k = unqualifiedConst(t)->kind;
    return k <= KindPointer || k == KindEnum;
}
bool isRealArithmetic(const CType *t) { return unqualifiedConst(t)->kind < KindPointer; }
bool isFloating(const CType *t) { return unqualifiedConst(t)->kind == KindFloat; }
bool isPointer(const CType *t) { return unqualifiedConst(t)->kind == KindPointer; }
bool isFunction(const CType *t) { return unqualifiedConst(t)->kind == KindFunction; }
bool isArray(const CType *t) { return unqualifiedConst(t)->kind == KindArray; }
bool isStructOrUnion(const CType *t)
{
    const int k = unqualifiedConst(t)->kind;
    return k == KindStruct || k == KindUnion;
}
bool isEnum(const CType *t) { return unqualifiedConst(t)->kind == KindEnum; }
bool isComplex(const CType *t) { return unqualifiedConst(t)->kind == KindComplex; }
bool isPackedStruct(const CType *t)
{
    const CType *u = unqualifiedConst(t);
    return isStructOrUnion(u) && u->tag && (u->tag->tagFlags & TagPacked);
}
bool isChar(const CType *t)
{
    const CType *u = unqualifiedConst(t);
    return (u->kind == KindSigned || u->kind == KindUnsigned) && u->size == 1;
}
bool isVoid(const CType *t) { return unqualifiedConst(t)->kind == KindVoid; }
bool isVoidPointer(const CType *t)
{
    const CType *u = unqualifiedConst(t);
    return u->kind == KindPointer && isVoid(u->base);
}
bool isUnsignedType(const CType *t)
{
    const CType *u = unqualifiedConst(t);
    if (u->kind == KindEnum)
        u = u->base;
    return u->kind == KindUnsigned || u->kind == KindPointer;
}
bool isVariadic(Compilation &comp, const CType *t)
{
    const CType *u = unqualifiedConst(t);
    if (u->kind != KindFunction || !u->params || !u->params[0] || !u->params[1])
        return false;
    CType **p = u->params;
    while (p[1])
        ++p;
    return *p == comp.types.voidType;
}
bool hasPrototype(const CType *t)
{
    for (;;) {
        t = unqualifiedConst(t);
        if (t->kind == KindPointer || t->kind == KindArray) {
            t = t->base;
            continue;
        }
        return t->kind != KindFunction || t->params;
    }
}
Field *fieldOf(const CType *t, const InternedName *name)
{
    const CType *u = unqualifiedConst(t);
    if (!isStructOrUnion(u) || !u->tag)
        return nullptr;
    for (Field *f = u->tag->fields; f; f = f->next)
        if (f->name == name)
            return f;
    return nullptr;
}

std::int64_t typeMinimum(Compilation &comp, const CType *t)
{
    const SymbolEntry *s = limitSymbol(comp, t);
    return s ? s->limits.minimum.i : 0;
}
std::uint64_t typeMaximum(Compilation &comp, const CType *t)
{
    const SymbolEntry *s = limitSymbol(comp, t);
    return s ? s->limits.maximum.u : 0;
}
double floatMaximum(Compilation &comp, const CType *t)
{
    const SymbolEntry *s = limitSymbol(comp, t);
    if (isFloating(t))
        return s->limits.maximum.d;
    return isUnsignedType(t) ? double(s->limits.maximum.u) : double(s->limits.maximum.i);
}
