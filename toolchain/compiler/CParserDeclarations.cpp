// Declarations of mccomp: specifiers, declarators, struct/union layout with bit-fields,
// enums, the storage-class rules at each scope, sections, static initialisers and the unit.
#include "toolchain/compiler/CParser.h"

#include "core/NameTable.h"
#include "core/ToolDiagnostics.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/TargetInterface.h"

#include <climits>
#include <cstring>

namespace {

const char *text(const InternedName *n)
{
    return n ? n->text : "";
}

bool isStorageToken(int t)
{
    return tokenClass(t) == ClassStorage;
}

const InternedName *generatedName(Compilation &comp)
{
    return internDecimal(newLabel(comp, 1));
}

} // namespace

CParser::CParser(Compilation &compilation, CLexer &lexer)
    : m_compilation(compilation), m_lexer(lexer), m_target(&compilation.target)
{
    const CompilerSettings &c = m_compilation.settings;
    sections.isr = c.sectionNames[CompilerSettings::IsrSection];
    sections.code = c.sectionNames[CompilerSettings::CodeSection];
    sections.data = c.sectionNames[CompilerSettings::IdataSection];
    sections.zeroed = c.sectionNames[CompilerSettings::UdataSection];
    sections.constants = c.sectionNames[CompilerSettings::ConstSection];
    sections.vectors = c.sectionNames[CompilerSettings::VectorSection];
}
CParser::~CParser() = default;

void CParser::setDataTarget(Interface *target)
{
    m_target = target ? target : &m_compilation.target;
    m_selectedSection = nullptr;
}

// ---- specifiers ----

CType *CParser::parseSpecifiers(int *storage, bool *thread)
{
    const CTypeHandles &h = m_compilation.types;
    int cls = storage ? 0 : StorageAuto;
    const bool storageAllowed = storage != nullptr;
    CType *type = nullptr;
    int typeToken = 0, size = 0, sign = 0;
    bool isConst = false, isVolatile = false, isThread = false, packed = false;
    for (;;) {
        const int t = token();
        if (t == TokIdentifier) {
            if (type || typeToken || size || sign || !isTypedefName())
                break;
            type = findSymbol(m_lexer.value().name, m_compilation.scopes.identifiers)->type;
            typeToken = -1;
            next();
            continue;
        }
        switch (t) {
        case 1: case 2: case 3: case 5: case 9: case 8: {
            if (t == 8 && typeToken == 2) {
                typeToken = 10;
                next();
                continue;
            }
            if (type || typeToken)
                reportError(m_compilation, 2069, {tokenName(t)});
            else
                typeToken = t;
            next();
            continue;
        }
        case 4:
        case 16:
            if (t == 16 && size == 16)
                size = 28;
            else if (size)
                reportError(m_compilation, 2069, {tokenName(t)});
            else
                size = t;
            next();
            continue;
        case 80:
        case 6:
            if (sign)
                reportError(m_compilation, 2069, {tokenName(t)});
            sign = t;
            next();
            continue;
        case 11:
        case 12:
        case 15: {
            CType *s = t == 15 ? parseEnumSpecifier() : parseStructSpecifier(t, packed);
            if (type || typeToken)
                reportError(m_compilation, 2069, {tokenName(t)});
            else {
                type = s;
                typeToken = -1;
            }
            continue;
        }
        case 17: isConst = true; next(); continue;
        case 18: isVolatile = true; next(); continue;
        case 20: isThread = true; next(); continue;
        case TokPacked: packed = true; next(); continue;
        default:
            break;
        }
        if (isStorageToken(t)) {
            if (cls || !storageAllowed)
                reportError(m_compilation, 2069, {tokenName(t)});
            else if ((t == 67 || t == 78) && m_compilation.scopes.level < LevelParameters)
                reportError(m_compilation, 2069, {tokenName(t)}), cls = t;
            else
                cls = t;
            next();
            continue;
        }
        break;
    }
    if (packed && !(type && isStructOrUnion(type))) {
        if (type || typeToken)
            reportError(m_compilation, 2132, {typeToText(m_compilation, type ? type : h.intType)});
        else
            reportError(m_compilation, 2133);
    }
    if ((cls == 118 || cls == 119 || cls == 122) && !type && !typeToken && !size) {
        type = cls == 118 ? h.unsignedCharType : h.unsignedType;
        type = qualify(m_compilation, KindVolatile, type);
        typeToken = -1;
    }
    if (storage)
        *storage = cls;
    if (thread)
        *thread = isThread;
    const int tt = typeToken > 0 ? typeToken : (type ? -1 : 5);
    bool bad = false;
    if (size == 4 && tt != 5)
        bad = true;
    if (size == 28 && tt != 5)
        bad = true;
    if (size == 16 && tt != 5 && tt != 2 && tt != 10)
        bad = true;
    if (sign && tt != 5 && tt != 3)
        bad = true;
    if (bad)
        reportError(m_compilation, 2072);
    CType *result;
    if (bad)
        result = h.intType;
    else if (tt == 3 && sign)
        result = sign == 6 ? h.unsignedCharType : h.signedCharType;
    else if (size == 4)
        result = sign == 6 ? h.unsignedShortType : h.shortType;
    else if (size == 16 && tt == 2)
        result = h.longDoubleType;
    else if (size == 16 && tt == 10)
        result = h.longDoubleComplexType;
    else if (size == 16)
        result = sign == 6 ? h.unsignedLongType : h.longType;
    else if (size == 28)
        result = sign == 6 ? h.unsignedLongLongType : h.longLongType;
    else if (tt == 10)
        result = h.doubleComplexType;
    else if (tt == 5)
        result = sign == 6 ? h.unsignedType : h.intType;
    else if (tt == 3)
        result = h.charType;
    else if (tt == 1)
        result = h.floatType;
    else if (tt == 2)
        result = h.doubleType;
    else if (tt == 9)
        result = h.voidType;
    else if (tt == 8)
        result = h.floatComplexType;
    else
        result = type;
    if (isConst)
        result = qualify(m_compilation, KindConst, result);
    if (isVolatile)
        result = qualify(m_compilation, KindVolatile, result);
    if (isThread)
        result = qualify(m_compilation, KindThread, result);
    return result;
}

// ---- declarators ----

void CParser::leaveParameters()
{
    if (m_keptOldStyleNames && m_parameterScopes > 0)
        reportError(m_compilation, 2086);
    m_keptOldStyleNames = false;
    while (m_parameterScopes > 0) {
        leaveScope(m_compilation);
        --m_parameterScopes;
    }
}

std::vector<SymbolEntry *> CParser::parseParameters(DeclOp &node)
{
    const CTypeHandles &h = m_compilation.types;
    std::vector<SymbolEntry *> parameters;
    std::vector<CType *> types;
    node.oldStyle = false;
    if (token() == TokRightParen) {
        node.oldStyle = true;
    } else if (token() == TokIdentifier && !isTypedefName()) {
        node.oldStyle = true;
        for (;;) {
            if (token() != TokIdentifier) {
                reportError(m_compilation, 2015);
                break;
            }
            SymbolEntry *p = declareParameter(0, m_lexer.value().name, h.intType, m_lexer.place());
            p->defined = false;
            parameters.push_back(p);
            next();
            if (token() != TokComma)
                break;
            next();
        }
    } else {
        bool previousVoid = false;
        int position = 0;
        for (;;) {
            if (token() == TokEllipsis) {
                if (position == 0 || previousVoid)
                    reportError(m_compilation, 2084);
                next();
                types.push_back(h.voidType);
                SymbolEntry *marker = newSymbolEntry();
                marker->type = h.voidType;
                parameters.push_back(marker);
                break;
            }
            ++position;
            if (!isTypeStart() && token() != 78 && !isStorageToken(token()))
                reportError(m_compilation, 2085);
            int storage = 0;
            const SourcePosition place = m_lexer.place();
            CType *base = parseSpecifiers(&storage, nullptr);
            const InternedName *name = nullptr;
            CType *type = parseDeclarator(base, &name, nullptr, true);
            const bool isVoidType = isVoid(type) && !isQualifierKind(type->kind);
            if ((isVoidType && (name || position > 1 || token() == TokComma)) || previousVoid)
                reportError(m_compilation, 2084);
            if (isFunction(type) && !hasPrototype(type))
                reportWarning(m_compilation, 2070);
            previousVoid = isVoidType;
            if (!isVoidType) {
                if (!name)
                    name = internDecimal(position);
                SymbolEntry *p = declareParameter(storage, name, type, place);
                parameters.push_back(p);
                types.push_back(p->type);
            } else if (position == 1 && token() != TokComma) {
                types.push_back(nullptr);  // (void): an empty prototype
            }
            if (token() != TokComma)
                break;
            next();
        }
    }
    if (token() == TokRightParen) {
        next();
    } else {
        m_lexer.expect(TokRightParen);
        while (token() != TokEnd && token() != TokLeftBrace && token() != TokRightParen &&
               token() != 59)
            next();
        if (token() == TokRightParen)
            next();
    }
    if (!node.oldStyle) {
        std::size_t n = 0;
        for (CType *t : types)
            if (t)
                ++n;
        CType **array = static_cast<CType **>(frontEndAllocate((n + 1) * sizeof(CType *)));
        std::size_t i = 0;
        for (CType *t : types)
            if (t)
                array[i++] = t;
        if (n == 0)
            array[0] = nullptr;
        node.params = array;
    }
    return parameters;
}

void CParser::declaratorOps(std::vector<DeclOp> &ops, const InternedName **name,
                            std::vector<SymbolEntry *> *parameters, bool abstract,
                            bool &gotParams)
{
    if (!enter())
        return;
    std::vector<DeclOp> pointers, nested, suffixes;
    while (token() == 42) {
        // Each operator is a level of the type; types are walked recursively.
        if (pointers.size() > static_cast<std::size_t>(maxDepth)) {
            tooDeep();
            break;
        }
        next();
        pointers.push_back({KindPointer, 0, nullptr, false});
        while (token() == 17 || token() == 18 || token() == 19 || token() == 20) {
            pointers.push_back({token(), 0, nullptr, false});
            next();
        }
    }
    auto functionSuffix = [&]() {
        DeclOp node{KindFunction, 0, nullptr, false};
        int opened = 1;
        enterScope(m_compilation);
        if (m_compilation.scopes.level - 1 >= LevelParameters) {
            enterScope(m_compilation);
            opened = 2;
        }
        std::vector<SymbolEntry *> list = parseParameters(node);
        if (parameters && !gotParams) {
            gotParams = true;
            *parameters = list;
            m_parameterScopes += opened;
            m_keptOldStyleNames = node.oldStyle && !list.empty();
        } else {
            // Names without types only make sense in front of a body.
            if (node.oldStyle && !list.empty())
                reportError(m_compilation, 2086);
            for (int i = 0; i < opened; ++i)
                leaveScope(m_compilation);
        }
        suffixes.push_back(node);
    };
    if (token() == TokIdentifier && !(abstract && isTypedefName() && !name)) {
        if (name)
            *name = m_lexer.value().name;
        else
            reportError(m_compilation, 2082, {text(m_lexer.value().name)});
        next();
    } else if (token() == TokLeftParen) {
        next();
        const bool paramsFollow = abstract && (token() == 78 || isTypeStart() ||
                                               token() == TokRightParen);
        if (paramsFollow) {
            functionSuffix();
        } else {
            declaratorOps(nested, name, parameters, abstract, gotParams);
            m_lexer.expect(TokRightParen);
        }
    }
    for (;;) {
        if (suffixes.size() > static_cast<std::size_t>(maxDepth)) {
            tooDeep();
            break;
        }
        if (token() == TokLeftParen) {
            next();
            functionSuffix();
        } else if (token() == TokLeftBracket) {
            next();
            long count = 0;
            if (token() != TokRightBracket) {
                count = static_cast<long>(parseIntegerConstant(0, m_compilation.types.intType, 1));
                if (count <= 0) {
                    reportError(m_compilation, 2083, {count});
                    count = 1;
                }
            }
            m_lexer.expectSkipping(TokRightBracket, {ClassStatementStart, ClassEnd});
            suffixes.push_back({KindArray, count, nullptr, false});
        } else {
            break;
        }
    }
    for (const DeclOp &p : pointers)
        ops.push_back(p);
    for (auto it = suffixes.rbegin(); it != suffixes.rend(); ++it)
        ops.push_back(*it);
    for (const DeclOp &n : nested)
        ops.push_back(n);
    leave();
}

CType *CParser::parseDeclarator(CType *base, const InternedName **name,
                                std::vector<SymbolEntry *> *parameters, bool abstract)
{
    std::vector<DeclOp> ops;
    bool gotParams = false;
    if (name)
        *name = nullptr;
    const int scopesBefore = m_parameterScopes;
    declaratorOps(ops, name, parameters, abstract, gotParams);
    if (ops.size() > static_cast<std::size_t>(maxDepth)) {
        tooDeep();
        ops.clear();
    }
    if (!parameters || !gotParams) {
        while (m_parameterScopes > scopesBefore) {
            leaveScope(m_compilation);
            --m_parameterScopes;
        }
    }
    CType *type = base;
    for (const DeclOp &op : ops) {
        switch (op.kind) {
        case KindPointer:
            type = pointerTo(m_compilation, type);
            break;
        case KindFunction:
            if (isArray(type) || isFunction(type)) {
                reportError(m_compilation, 2061, {typeToText(m_compilation, type)});
                type = m_compilation.types.intType;
            }
            type = functionOf(m_compilation, type, op.params, op.oldStyle);
            break;
        case KindArray:
            if (isFunction(type)) {
                reportError(m_compilation, 2063, {typeToText(m_compilation, type)});
                type = m_compilation.types.intType;
            }
            if (static_cast<long long>(op.count) * type->size > INT_MAX) {
                reportError(m_compilation, 2100, {typeToText(m_compilation, type)});
                type = arrayOf(m_compilation, type, 1, 0);
            } else {
                type = arrayOf(m_compilation, type, op.count, 0);
            }
            break;
        default:
            type = qualify(m_compilation, op.kind, type);
            break;
        }
    }
    // Typedefs stack declarators on each other; the walkers over types recurse on the
    // result, so its depth is bounded like the declarator's own.
    int levels = 0;
    for (const CType *t = type; t && levels <= maxTypeDepth; t = t->base)
        ++levels;
    if (levels > maxTypeDepth) {
        tooDeep();
        type = m_compilation.types.intType;
    }
    return type;
}

CType *CParser::parseTypeName()
{
    CType *base = parseSpecifiers(nullptr, nullptr);
    CType *type = base;
    if (token() == TokLeftParen || token() == 42 || token() == TokLeftBracket)
        type = parseDeclarator(base, nullptr, nullptr, true);
    if (isFunction(type) && !hasPrototype(type))
        reportWarning(m_compilation, 2070);
    return type;
}

// ---- tags ----

SymbolEntry *CParser::makeTag(int kind, const InternedName *name)
{
    ScopeState &s = m_compilation.scopes;
    if (name) {
        SymbolEntry *old = findSymbol(name, s.types);
        if (old && (old->scope == s.level || (old->scope == LevelParameters && s.level == LevelLocal))) {
            if (old->type && old->type->kind == kind && !old->defined)
                return old;
            reportRedefinition(m_compilation, 2008, name->text, old->position);
        }
    } else {
        name = generatedName(m_compilation);
    }
    SymbolEntry *tag = addSymbol(m_compilation, name, s.types, s.level);
    tag->type = makeType(m_compilation, kind, nullptr, 0, kind == KindEnum ? m_compilation.types.intType->align : 1, tag);
    tag->generated = isGeneratedName(name);
    return tag;
}

CType *CParser::parseStructSpecifier(int kind, bool packed)
{
    next();
    const InternedName *name = nullptr;
    if (token() == TokIdentifier) {
        name = m_lexer.value().name;
        next();
    }
    if (token() == TokLeftBrace) {
        SymbolEntry *tag = makeTag(kind, name);
        tag->position = m_lexer.place();
        tag->defined = true;
        if (packed)
            tag->tagFlags |= TagPacked;
        next();
        if (!enter())
            return tag->type;
        if (isTypeStart())
            parseFields(tag->type, packed);
        else
            reportError(m_compilation, 2088, {tokenName(kind)});
        leave();
        m_lexer.expectSkipping(TokRightBrace, {ClassEnd});
        return tag->type;
    }
    if (name) {
        SymbolEntry *old = findSymbol(name, m_compilation.scopes.types);
        if (old && old->type && old->type->kind == kind &&
            !(token() == 59 && old->scope != m_compilation.scopes.level))
            return old->type;
        return makeTag(kind, name)->type;
    }
    reportError(m_compilation, 2089, {tokenName(kind)});
    return makeTag(kind, nullptr)->type;
}

void CParser::parseFields(CType *structType, bool packed)
{
    const CTypeHandles &h = m_compilation.types;
    std::vector<Field *> all;
    SymbolEntry *tag = structType->tag;
    while (isTypeStart()) {
        const char *start = m_lexer.scanPosition();
        CType *base = parseSpecifiers(nullptr, nullptr);
        for (;;) {
            const InternedName *name = nullptr;
            CType *type = base;
            if (token() != 58)
                type = parseDeclarator(base, &name, nullptr, false);
            if (packed) {
                const CType *u = unqualifiedConst(type);
                const bool ok = u->kind == KindSigned || u->kind == KindUnsigned ||
                                u->kind == KindFloat || u->kind == KindArray ||
                                u->kind == KindEnum || u->kind == KindPointer ||
                                (isStructOrUnion(u) && isPackedStruct(u));
                if (!ok)
                    reportError(m_compilation, 1027, {typeToText(m_compilation, type)});
            }
            if (isFunction(type) && !hasPrototype(type))
                reportWarning(m_compilation, 2070);
            Field *f = frontEndNew<Field>();
            f->type = type;
            if (token() == 58) {
                next();
                const CType *u = unqualifiedConst(type);
                if (u != h.intType && u != h.unsignedType) {
                    reportError(m_compilation, 2090, {typeToText(m_compilation, type)});
                    f->type = type = h.intType;
                }
                long width = static_cast<long>(parseIntegerConstant(0, h.intType, 1));
                if (width < 0 || width > 8L * type->size) {
                    reportError(m_compilation, 2091, {width});
                    width = 8L * type->size;
                }
                if (width == 0 && name) {
                    reportWarning(m_compilation, 2092);
                    name = nullptr;
                }
                f->width = static_cast<int>(width);
                f->position = 1;  // marks a bit-field until layout sets the real bit
            } else {
                if (isFunction(type)) {
                    reportError(m_compilation, 2093, {typeToText(m_compilation, type)});
                    f->type = h.intType;
                }
                if (!name)
                    reportError(m_compilation, 2071);
            }
            for (Field *o : all)
                if (name && o->name == name) {
                    reportError(m_compilation, 2062, {text(name)});
                    name = nullptr;
                }
            f->name = name ? name : generatedName(m_compilation);
            if (hasQualifier(f->type, KindConst))
                tag->tagFlags |= TagHasConst;
            if (hasQualifier(f->type, KindVolatile))
                tag->tagFlags |= TagHasVolatile;
            all.push_back(f);
            if (token() != TokComma)
                break;
            next();
        }
        m_lexer.expectSkipping(59, {ClassTypeSpecifier, ClassEnd});
        if (token() == TokRightBrace || token() == TokEnd)
            break;
        if (m_lexer.scanPosition() == start)
            next();  // a qualifier that starts no member: step over it
    }
    layoutFields(structType, packed, all);
}

void CParser::layoutFields(CType *st, bool packed, const std::vector<Field *> &all)
{
    const bool isUnion = st->kind == KindUnion;
    const CTypeHandles &h = m_compilation.types;
    long long align = packed ? 1 : m_compilation.target.structMetric.align;
    if (align < 1)
        align = 1;
    long long o = 0, size = 0;
    int b = 0, unit = 0, lastUnitOffset = 0;
    bool lastBitField = false, anyBitField = false, overflow = false;
    for (std::size_t i = 0; i < all.size(); ++i) {
        Field *f = all[i];
        const bool bit = f->position != 0;
        long long a = (packed && bit) ? 1 : (f->type->align > 0 ? f->type->align : 1);
        if (packed && !bit)
            a = 1;
        const int u = bit ? f->type->size : 0;
        if (isUnion) {
            o = 0;
            b = 0;
        } else if ((bit && u != unit) || !bit || b == 0 || 8 * u < b + f->width - 1) {
            o += (b + 6) / 8;
            b = 0;
            o = (o + a - 1) / a * a;
        }
        if (a > align)
            align = a;
        f->offset = static_cast<int>(o);
        if (bit) {
            anyBitField = true;
            if (b == 0) {
                b = 1;
                lastUnitOffset = static_cast<int>(o);
            }
            f->position = b;
            b += f->width;
            unit = u;
        } else {
            if (f->type->size == 0 && i + 1 < all.size())
                reportError(m_compilation, 2108, {typeToText(m_compilation, f->type), text(f->name)});
            o += f->type->size;
            unit = 0;
        }
        lastBitField = bit;
        if (o + (b + 6) / 8 > size)
            size = o + (b + 6) / 8;
        if (size > INT_MAX)
            overflow = true;
    }
    if (lastBitField && lastUnitOffset + unit > size)
        size = lastUnitOffset + unit;
    size = (size + align - 1) / align * align;
    if (anyBitField && !packed && size < h.intType->size)
        size = h.intType->size;
    if (overflow || size > INT_MAX) {
        reportError(m_compilation, 2100, {typeToText(m_compilation, st)});
        size = h.intType->size;
    }
    st->size = static_cast<int>(size);
    st->align = static_cast<int>(align);
    // Generated names take part in the layout only.
    Field *head = nullptr, **tail = &head;
    for (Field *f : all) {
        if (isGeneratedName(f->name))
            continue;
        *tail = f;
        tail = &f->next;
    }
    *tail = nullptr;
    st->tag->fields = head;
}

CType *CParser::parseEnumSpecifier()
{
    next();
    const CTypeHandles &h = m_compilation.types;
    CType *underlying = h.intType;
    const int t = token();
    if (t == 3 || t == 4 || t == 5 || t == 6 || t == 16 || t == 80) {
        if (m_compilation.settings.ansiWarnings > 0)
            reportWarning(m_compilation, 1025);
        int storage = 0;
        underlying = unqualified(parseSpecifiers(&storage, nullptr));
        if (storage)
            reportError(m_compilation, 2094, {tokenName(storage)});
        if (!isInteger(underlying))
            underlying = h.intType;
    }
    const InternedName *name = nullptr;
    if (token() == TokIdentifier) {
        name = m_lexer.value().name;
        next();
    }
    if (token() != TokLeftBrace) {
        if (name) {
            SymbolEntry *old = findSymbol(name, m_compilation.scopes.types);
            if (old && old->type && old->type->kind == KindEnum)
                return old->type;
            reportError(m_compilation, 2111, {text(name)});
        }
        SymbolEntry *tag = makeTag(KindEnum, name);
        tag->type->base = h.intType;
        tag->type->size = h.intType->size;
        tag->type->align = h.intType->align;
        return tag->type;
    }
    next();
    SymbolEntry *tag = makeTag(KindEnum, name);
    CType *et = tag->type;
    et->base = underlying;
    et->size = underlying->size;
    et->align = underlying->align;
    std::vector<SymbolEntry *> list;
    std::int64_t value = -1;
    bool first = true;
    if (token() != TokIdentifier)
        reportError(m_compilation, 2015);
    while (token() == TokIdentifier) {
        const InternedName *n = m_lexer.value().name;
        SymbolEntry *old = findSymbol(n, m_compilation.scopes.identifiers);
        if (old && old->scope == m_compilation.scopes.level)
            reportRedefinition(m_compilation, 2073, n->text, old->position);
        const SourcePosition place = m_lexer.place();
        next();
        if (token() == 61) {
            next();
            value = parseIntegerConstant(0, underlying, 0);
        } else {
            if (!first && static_cast<std::uint64_t>(value) == typeMaximum(m_compilation, underlying) &&
                (isUnsignedType(underlying) || value >= 0))
                reportError(m_compilation, 1008);
            value = reduceToType(underlying, static_cast<std::uint64_t>(value + 1));
        }
        first = false;
        SymbolEntry *e = addSymbol(m_compilation, n, m_compilation.scopes.identifiers, m_compilation.scopes.level);
        e->storageClass = StorageEnumConstant;
        e->type = et;
        e->value.i = value;
        e->position = place;
        list.push_back(e);
        if (token() != TokComma)
            break;
        next();
        if (token() == TokRightBrace)
            reportWarning(m_compilation, 2095);
    }
    m_lexer.expectSkipping(TokRightBrace, {ClassEnd});
    auto **array = static_cast<SymbolEntry **>(frontEndAllocate((list.size() + 1) * sizeof(SymbolEntry *)));
    for (std::size_t i = 0; i < list.size(); ++i)
        array[i] = list[i];
    tag->enumerators = array;
    tag->defined = true;
    return et;
}
