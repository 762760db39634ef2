// Type records, their hash table and the basic types; the rules for qualifiers, arrays,
// functions, compatibility, composites and the C text of a type in diagnostics.
#include "toolchain/compiler/CTypes.h"

#include "core/NameTable.h"
#include "toolchain/compiler/CLexer.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/TargetInterface.h"

#include <cmath>
#include <cstdint>
#include <iostream>

namespace {

CType *g_hash[128];
bool g_typesInitialised = false;
CTypeHandles g_handles;

unsigned hashIndex(int kind, const CType *base)
{
    return (static_cast<unsigned>(kind) ^ static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(base) >> 3)) & 127;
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

CType *makeBasicType(int kind, const char *name, const TypeMetric &metric)
{
    ScopeState &s = scopes();
    SymbolEntry *symbol = addSymbol(internName(name, 2), s.types, LevelGlobal);
    symbol->storageClass = StorageTypedef;
    symbol->outOfLine = metric.outOfLine != 0;
    CType *t = makeType(kind, nullptr, metric.size, metric.align, symbol);
    symbol->type = t;
    fillLimits(symbol, kind, metric.size);
    return t;
}

CType *sizedInteger(CType *const *candidates, int kind, const TypeMetric &metric)
{
    for (int i = 0; i < 4; ++i)
        if (candidates[i]->size == metric.size && candidates[i]->align == metric.align)
            return candidates[i];
    return makeBasicType(kind, kind == KindUnsigned ? "unsigned pointer-sized int" : "pointer-sized int",
                         metric);
}

const SymbolEntry *limitSymbol(const CType *t)
{
    t = unqualifiedConst(t);
    if (t->kind == KindEnum)
        t = t->base;
    if (t->kind == KindPointer || t->kind == KindFunction || t->kind == KindArray)
        return g_handles.pointerLimits;
    return t->tag;
}

} // namespace

CTypeHandles &types()
{
    return g_handles;
}

CType *makeType(int kind, CType *base, int size, int align, SymbolEntry *tag)
{
    const unsigned h = hashIndex(kind, base);
    const bool lookUp = kind != KindFunction && !(kind == KindArray && size <= 0);
    if (lookUp)
        for (CType *t = g_hash[h]; t; t = t->hashNext)
            if (t->kind == kind && t->base == base && t->size == size && t->align == align &&
                t->tag == tag)
                return t;
    CType *t = frontEndNew<CType>();
    t->kind = kind;
    t->base = base;
    t->size = size;
    t->align = align;
    t->tag = tag;
    t->hashNext = g_hash[h];
    g_hash[h] = t;
    if (tag && tag->scope > scopes().highestTagLevel)
        scopes().highestTagLevel = tag->scope;
    return t;
}

void resetTypes()
{
    for (CType *&chain : g_hash)
        chain = nullptr;
    g_typesInitialised = false;
    g_handles = CTypeHandles();
}

void initTypes()
{
    if (g_typesInitialised)
        return;
    g_typesInitialised = true;
    const Interface &m = targetInterface();
    CTypeHandles &h = g_handles;
    h.charType = makeBasicType(m.unsignedChar ? KindUnsigned : KindSigned, "char", m.charMetric);
    h.doubleType = makeBasicType(KindFloat, "double", m.doubleMetric);
    h.floatType = makeBasicType(KindFloat, "float", m.floatMetric);
    h.intType = makeBasicType(KindSigned, "int", m.intMetric);
    h.longDoubleType = makeBasicType(KindFloat, "long double", m.longDoubleMetric);
    h.longType = makeBasicType(KindSigned, "long int", m.longMetric);
    h.longLongType = makeBasicType(KindSigned, "long long int", m.longLongMetric);
    h.shortType = makeBasicType(KindSigned, "short", m.shortMetric);
    h.signedCharType = makeBasicType(KindSigned, "signed char", m.charMetric);
    h.unsignedCharType = makeBasicType(KindUnsigned, "unsigned char", m.charMetric);
    h.unsignedLongType = makeBasicType(KindUnsigned, "unsigned long", m.longMetric);
    h.unsignedShortType = makeBasicType(KindUnsigned, "unsigned short", m.shortMetric);
    h.unsignedType = makeBasicType(KindUnsigned, "unsigned int", m.intMetric);
    h.unsignedLongLongType = makeBasicType(KindUnsigned, "unsigned long long", m.longLongMetric);
    h.floatComplexType = makeBasicType(KindComplex, "float complex", m.floatComplexMetric);
    h.doubleComplexType = makeBasicType(KindComplex, "double complex", m.doubleComplexMetric);
    h.longDoubleComplexType =
        makeBasicType(KindComplex, "long double complex", m.longDoubleComplexMetric);
    h.voidType = makeBasicType(KindVoid, "void", TypeMetric{0, 1, 0});
    SymbolEntry *pointer = addSymbol(internName("T*", 2), scopes().types, LevelGlobal);
    pointer->outOfLine = m.pointerMetric.outOfLine != 0;
    pointer->limits.minimum.i = 0;
    pointer->limits.maximum.u =
        m.pointerMetric.size >= 8 ? ~0ULL : (1ULL << (8 * m.pointerMetric.size)) - 1;
    h.pointerLimits = pointer;
    h.voidPointerType = pointerTo(h.voidType);
    h.functionPointerType = pointerTo(functionOf(h.voidType, nullptr, true));
    h.charPointerType = pointerTo(h.charType);
    h.wideCharType = h.unsignedShortType;
    h.sizeType = h.unsignedType;
    CType *const unsignedCandidates[] = {h.unsignedShortType, h.unsignedType, h.unsignedLongType,
                                         h.unsignedLongLongType};
    CType *const signedCandidates[] = {h.shortType, h.intType, h.longType, h.longLongType};
    h.pointerUnsignedType = sizedInteger(unsignedCandidates, KindUnsigned, m.pointerMetric);
    h.pointerSignedType = sizedInteger(signedCandidates, KindSigned, m.pointerMetric);
}

CType *pointerTo(CType *t)
{
    const TypeMetric &m = targetInterface().pointerMetric;
    return makeType(KindPointer, t, m.size, m.align, nullptr);
}

CType *pointeeOf(CType *t)
{
    CType *u = unqualified(t);
    if (u->kind != KindPointer) {
        reportError(2058);
        return t;
    }
    CType *p = u->base;
    if (unqualified(p)->kind == KindEnum)
        return unqualified(p)->base;
    return p;
}

CType *arrayOf(CType *t, long count, int align)
{
    if (isFunction(t)) {
        reportError(2063, {typeToText(t)});
        t = g_handles.intType;
        align = 0;
    } else if (isArray(t) && t->size == 0) {
        reportError(2064);
    } else if (isVoid(t)) {
        reportError(2063, {typeToText(t)});
    }
    if (t->size != 0 && count > 2147483647L / t->size) {
        reportError(2065, {typeToText(t), count});
        count = 1;
    }
    if (count < 0)
        count = 0;
    return makeType(KindArray, t, static_cast<int>(count * t->size), align ? align : t->align,
                    nullptr);
}

CType *arrayToPointer(CType *t)
{
    CType *u = unqualified(t);
    if (u->kind == KindArray)
        return pointerTo(u->base);
    reportError(2059);
    return pointerTo(t);
}

CType *functionOf(CType *result, CType **params, bool oldStyle)
{
    if (isArray(result) || isFunction(result))
        reportError(2061, {typeToText(result)});
    CType *t = makeType(KindFunction, result, 0, 0, nullptr);
    t->params = params;
    t->oldStyle = oldStyle ? 1 : 0;
    return t;
}

CType *returnTypeOf(CType *t)
{
    CType *u = unqualified(t);
    if (u->kind == KindFunction)
        return u->base;
    reportError(2060);
    return g_handles.intType;
}

CType *qualify(int q, CType *t)
{
    if (t->kind == KindArray) {
        CType *element = hasQualifier(t->base, q) ? t->base : qualify(q, t->base);
        return makeType(KindArray, element, t->size, t->align, nullptr);
    }
    if (t->kind == KindFunction) {
        reportWarning(2066);
        return t;
    }
    if (hasQualifier(t, q)) {
        reportError(2067, {kindText(q), typeToText(t)});
        return t;
    }
    if (q == KindUnaligned && t->size == 1 && t->align == 1)
        return t;
    return makeType(q, t, t->size, q == KindPacked ? 1 : t->align, nullptr);
}

bool hasQualifier(const CType *t, int q)
{
    for (; t && isQualifierKind(t->kind); t = t->base)
        if (t->kind == q)
            return true;
    return false;
}

CType *unqualified(CType *t)
{
    while (t && isQualifierKind(t->kind))
        t = t->base;
    return t;
}

const CType *unqualifiedConst(const CType *t)
{
    while (t && isQualifierKind(t->kind))
        t = t->base;
    return t;
}

CType *promoteType(CType *t)
{
    CType *u = unqualified(t);
    const CTypeHandles &h = g_handles;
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

int operatorSuffix(const CType *t)
{
    switch (t->kind) {
    case KindFloat:
    case KindSigned:
    case KindUnsigned:
    case KindComplex:
    case KindVoid:
        return t->kind + 1024 * t->size;
    case KindPointer:
        return KindPointer + 1024 * g_handles.voidPointerType->size;
    case KindFunction:
        return KindPointer + 1024 * g_handles.functionPointerType->size;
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
        return operatorSuffix(t->base);
    default:
        return KindSigned;
    }
}

bool sameType(const CType *t1, const CType *t2, bool fuzzyArrays)
{
    if (t1 == t2)
        return true;
    if (!t1 || !t2 || t1->kind != t2->kind)
        return false;
    switch (t1->kind) {
    case KindPointer:
    case KindConst:
    case KindVolatile:
    case KindRestrict:
        return sameType(t1->base, t2->base, true);
    case KindFunction: {
        if (!sameType(t1->base, t2->base, true))
            return false;
        if (t1->params == t2->params)
            return true;
        if (t1->params && t2->params) {
            CType **p1 = t1->params, **p2 = t2->params;
            for (; *p1 && *p2; ++p1, ++p2)
                if (!sameType(unqualifiedConst(*p1), unqualifiedConst(*p2), true))
                    return false;
            return !*p1 && !*p2;
        }
        const CType *proto = t1->params ? t1 : t2;
        if (isVariadic(proto))
            return false;
        for (CType **p = proto->params; *p; ++p) {
            CType *param = unqualified(*p);
            if (param->kind == KindEnum)
                param = param->base;
            if (promoteType(param) != param)
                return false;
        }
        return true;
    }
    case KindArray:
        if (!sameType(t1->base, t2->base, true))
            return false;
        return t1->size == t2->size || (fuzzyArrays && (t1->size == 0 || t2->size == 0));
    default:
        return false;
    }
}

CType *compositeType(CType *t1, CType *t2)
{
    if (t1 == t2)
        return t1;
    switch (t1->kind) {
    case KindPointer:
        return pointerTo(compositeType(t1->base, t2->base));
    case KindFunction: {
        CType *result = compositeType(t1->base, t2->base);
        if (t1->params && t2->params) {
            int n = 0;
            while (t1->params[n] && t2->params[n])
                ++n;
            CType **params =
                static_cast<CType **>(frontEndAllocate(sizeof(CType *) * (n + 1)));
            for (int i = 0; i < n; ++i) {
                CType *p = compositeType(unqualified(t1->params[i]), unqualified(t2->params[i]));
                for (int q : {int(KindConst), int(KindRestrict), int(KindVolatile)})
                    if ((hasQualifier(t1->params[i], q) || hasQualifier(t2->params[i], q)) &&
                        !hasQualifier(p, q))
                        p = qualify(q, p);
                params[i] = p;
            }
            return functionOf(result, params, false);
        }
        if (t1->params || t2->params) {
            const CType *side = t1->params ? t1 : t2;
            return functionOf(result, side->params, side->oldStyle != 0);
        }
        return functionOf(result, nullptr, true);
    }
    case KindArray: {
        CType *element = compositeType(t1->base, t2->base);
        const CType *sized = t1->size ? t1 : t2->size ? t2 : nullptr;
        if (!sized)
            return makeType(KindArray, element, 0, t1->align, nullptr);
        const long count = t1->base->size ? sized->size / sized->base->size : 0;
        return makeType(KindArray, element, static_cast<int>(count * element->size),
                        sized->align, nullptr);
    }
    case KindConst:
    case KindVolatile:
    case KindRestrict:
        return qualify(t1->kind, compositeType(t1->base, t2->base));
    default:
        return t1;
    }
}

void removeTypes(int level)
{
    ScopeState &s = scopes();
    if (s.highestTagLevel < level)
        return;
    s.highestTagLevel = 0;
    for (CType *&chain : g_hash) {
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

std::string typeToText(const CType *t, const std::string &inner)
{
    auto withInner = [&](std::string text) { return inner.empty() ? text : text + " " + inner; };
    if (!t)
        return withInner("void");
    if (isQualifierKind(t->kind)) {
        const CType *u = unqualifiedConst(t);
        if (u->kind == KindPointer)
            return typeToText(t->base, withInner(kindText(t->kind)));
        std::string text = typeToText(u, inner);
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
            if (SymbolEntry *name = typedefNameOf(t))
                return withInner(name->name->text);
        break;
    default:
        break;
    }
    switch (t->kind) {
    case KindPointer: {
        const int pk = unqualifiedConst(t->base)->kind;
        return typeToText(t->base, pk == KindArray || pk == KindFunction ? "(*" + inner + ")"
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
                text += (*p == g_handles.voidType && !p[1] && p != t->params) ? std::string("...")
                                                                              : typeToText(*p);
            }
            text += ")";
        }
        return typeToText(t->base, text);
    }
    case KindArray:
        if (t->base->size > 0)
            return typeToText(t->base, inner + "[" + std::to_string(t->size / t->base->size) + "]");
        return typeToText(t->base, inner + "[]");
    default:
        return withInner(t->tag ? t->tag->name->text : "?");
    }
}

void printType(const CType *t)
{
    std::cout << typeToText(t) << '\n';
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
bool isVariadic(const CType *t)
{
    const CType *u = unqualifiedConst(t);
    if (u->kind != KindFunction || !u->params || !u->params[0] || !u->params[1])
        return false;
    CType **p = u->params;
    while (p[1])
        ++p;
    return *p == g_handles.voidType;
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

std::int64_t typeMinimum(const CType *t)
{
    const SymbolEntry *s = limitSymbol(t);
    return s ? s->limits.minimum.i : 0;
}
std::uint64_t typeMaximum(const CType *t)
{
    const SymbolEntry *s = limitSymbol(t);
    return s ? s->limits.maximum.u : 0;
}
double floatMaximum(const CType *t)
{
    const SymbolEntry *s = limitSymbol(t);
    if (isFloating(t))
        return s->limits.maximum.d;
    return isUnsignedType(t) ? double(s->limits.maximum.u) : double(s->limits.maximum.i);
}
