// What a declaration means where it stands: storage classes and linkage at file, block and
// parameter scope, placement with '@' and sfr names, static initialisers, and the unit's end.
#include "toolchain/compiler/CParser.h"

#include "core/NameTable.h"
#include "core/ToolDiagnostics.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/TargetInterface.h"

#include <cstring>

namespace {

const char *text(const InternedName *n)
{
    return n ? n->text : "";
}

CType *innermost(CType *t)
{
    while (isArray(t) && unqualified(t)->base)
        t = unqualified(t)->base;
    return t;
}

bool carriesThreadQualifier(CType *t)
{
    return hasQualifier(innermost(t), KindThread);
}

const char *sectionText(const std::string &name)
{
    return internStdString(name, 2)->text;
}

bool isFunctionStart(int t)
{
    return t == TokLeftBrace || tokenClass(t) == ClassTypeSpecifier || t == TokPacked ||
           (tokenClass(t) == ClassStorage && t != StorageTypedef) || t == 115 || t == 116 ||
           t == 117 || t == 120 || t == TokEllipsis;
}

} // namespace

std::string CParser::defaultSectionFor(CType *type, bool initialised)
{
    CType *inner = innermost(type);
    if (hasQualifier(inner, KindThread))
        return sections.sectionFor("THREAD", 7);
    if (initialised) {
        if (hasQualifier(inner, KindConst))
            return compilerSettings().writableConstants ? sections.sectionFor(sections.data, 2)
                                                        : sections.sectionFor(sections.constants, 4);
        return sections.sectionFor(sections.data, 2);
    }
    if (hasQualifier(type, KindConst))
        return sections.sectionFor(sections.constants, 4);
    return sections.sectionFor(sections.zeroed, 3);
}

void CParser::defineGlobal(SymbolEntry *symbol, const std::string &section)
{
    const char *name = sectionText(section);
    symbol->section = const_cast<char *>(name);
    Interface &target = *m_target;
    if (m_selectedSection != name) {  // interned: equal names are the same pointer
        target.selectSection(name);
        m_selectedSection = name;
    }
    if (symbol->storageClass != StorageStatic)
        target.exportSymbol(symbol);
    target.placeGlobal(symbol);
    symbol->defined = true;
}

void CParser::initialiseGlobal(SymbolEntry *symbol, bool force)
{
    if (!force && token() != 61)
        return;
    if (token() == 61)
        next();
    std::string section = symbol->section ? static_cast<const char *>(symbol->section)
                                          : defaultSectionFor(symbol->type, true);
    defineGlobal(symbol, section);
    CType *type = emitInitialiser(symbol->type, 0);
    if (type && type != symbol->type && isArray(symbol->type) && symbol->type->size == 0)
        symbol->type = type;
    if (symbol->storageClass == StorageExtern)
        symbol->storageClass = StorageAuto;
}

SymbolEntry *CParser::declareGlobal(int storage, const InternedName *name, CType *type,
                                    const SourcePosition &position)
{
    ScopeState &s = scopes();
    if (storage == 0)
        storage = StorageAuto;
    else if (storage != StorageExtern && storage != StorageStatic) {
        reportError(2074, {tokenName(storage), text(name)});
        storage = StorageAuto;
    }
    SymbolEntry *symbol = findSymbol(name, s.globals);
    if (symbol && symbol->scope == LevelGlobal && symbol->storageClass != StorageEnumConstant) {
        if (symbol->storageClass == StorageTypedef || !sameType(symbol->type, type, true)) {
            reportRedefinition(2073, text(name), symbol->position);
        } else {
            type = compositeType(symbol->type, type);
            if (!isFunction(type) && symbol->defined && token() == 61 &&
                symbol->storageClass != StorageAbsolute)
                reportRedefinition(2008, text(name), symbol->position);
        }
        const int old = symbol->storageClass;
        if ((old == StorageExtern && storage == StorageStatic && !isFunction(type)) ||
            (old == StorageStatic && storage == StorageAuto && !isFunction(type)) ||
            (old == StorageAuto && storage == StorageStatic))
            reportRedefinition(2078, text(name), symbol->position);
        if (old == StorageExtern)
            symbol->storageClass = storage;
    } else if ((symbol = findSymbol(name, s.externals)) != nullptr) {
        if (storage == StorageStatic || !sameType(symbol->type, type, true)) {
            reportWarning(2052, {text(name)});
            reportWarningAt(symbol->position, 2009, {text(name)});
        }
        moveSymbol(name, s.externals, s.globals);
        symbol->storageClass = storage;
    } else {
        symbol = addSymbol(name, s.globals, LevelGlobal);
        symbol->storageClass = storage;
        symbol->type = type;
        targetInterface().nameSymbol(symbol);
    }
    symbol->type = type;
    symbol->position = position;
    if (token() == TokEllipsis) {  // '@'
        next();
        if (isFunction(type)) {
            reportError(2080, {text(name)});
            parseConstantExpression(0);
        } else if (token() == TokString) {
            const std::string section(m_lexer.value().string);
            symbol->section = const_cast<char *>(sectionText(sections.sectionFor(section, 2)));
            symbol->defaultSection = const_cast<char *>(sectionText(sections.sectionFor(section, 3)));
            next();
        } else {
            symbol->address = static_cast<std::uint32_t>(parseAddressConstant());
            symbol->storageClass = StorageAbsolute;
            symbol->defined = true;
            targetInterface().nameSymbol(symbol);
        }
    }
    if (token() == 61) {
        if (isFunction(type)) {
            reportError(2080, {text(name)});
            next();
            parseAssignment(0);
        } else if (symbol->storageClass == StorageAbsolute) {
            reportError(2080, {text(name)});
            next();
            parseAssignment(0);
        } else {
            initialiseGlobal(symbol, false);
            if (compilerSettings().debugLevel > 0)
                m_target->setDebugType(symbol);
        }
    } else if (!symbol->defaultSection) {
        symbol->defaultSection = const_cast<char *>(sectionText(defaultSectionFor(type, false)));
    }
    return symbol;
}

SymbolEntry *CParser::declareParameter(int storage, const InternedName *name, CType *type,
                                       const SourcePosition &position)
{
    if (isFunction(type))
        type = pointerTo(type);
    else if (isArray(type))
        type = pointerTo(unqualified(type)->base);
    const bool unnamed = !name || isGeneratedName(name);
    if (storage == 0 || storage == StorageAuto) {
        storage = StorageAuto;
    } else if (storage == StorageRegister) {
        if (hasQualifier(type, KindVolatile) || isStructOrUnion(type)) {
            if (unnamed)
                reportError(2077);
            else
                reportError(2076, {text(name)});
            storage = StorageAuto;
        }
    } else {
        if (unnamed)
            reportError(2075, {tokenName(storage)});
        else
            reportError(2074, {tokenName(storage), text(name)});
        storage = StorageAuto;
    }
    ScopeState &s = scopes();
    SymbolEntry *symbol = findSymbol(name, s.identifiers);
    if (symbol && symbol->scope == s.level) {
        reportRedefinition(2079, text(name), symbol->position);
    } else {
        symbol = addSymbol(name, s.identifiers, s.level);
    }
    symbol->storageClass = storage;
    symbol->type = type;
    symbol->position = position;
    symbol->defined = true;
    if (token() == 61) {
        reportError(2087, {text(name)});
        next();
        parseAssignment(0);
    }
    return symbol;
}

SymbolEntry *CParser::declareLocal(int storage, const InternedName *name, CType *type,
                                   const SourcePosition &position)
{
    ScopeState &s = scopes();
    if (storage == 0)
        storage = isFunction(type) ? StorageExtern : StorageAuto;
    if (isFunction(type) && storage != StorageExtern) {
        reportError(2074, {tokenName(storage), text(name)});
        storage = StorageExtern;
    }
    if (storage == StorageRegister &&
        (hasQualifier(type, KindVolatile) || isStructOrUnion(type) || isArray(type))) {
        reportWarning(2076, {text(name)});
        storage = StorageAuto;
    }
    SymbolEntry *old = findSymbol(name, s.identifiers);
    if (old && (old->scope == s.level || (old->scope == LevelParameters && s.level == LevelLocal))) {
        if (old->storageClass == StorageExtern && storage == StorageExtern &&
            sameType(old->type, type, true))
            type = compositeType(old->type, type);
        else
            reportRedefinition(2073, text(name), old->position);
    }
    if (storage == StorageAuto && carriesThreadQualifier(type))
        reportError(2130, {typeToText(type)});
    SymbolEntry *symbol = addSymbol(name, s.identifiers, s.level);
    symbol->storageClass = storage;
    symbol->type = type;
    symbol->position = position;
    switch (storage) {
    case StorageAuto:
        m_blockLocals.push_back(symbol);
        m_functionLocals.push_back(symbol);
        symbol->defined = true;
        if (isArray(type))
            symbol->addressed = true;
        break;
    case StorageRegister:
        m_blockLocals.insert(m_blockLocals.begin(), symbol);
        m_functionLocals.insert(m_functionLocals.begin(), symbol);
        symbol->defined = true;
        break;
    case StorageExtern: {
        SymbolEntry *global = findSymbol(name, s.globals);
        if (!global || global->scope != LevelGlobal)
            global = findSymbol(name, s.externals);
        if (!global) {
            global = addSymbol(name, s.externals, LevelGlobal);
            global->storageClass = StorageExtern;
            global->type = type;
            global->position = position;
            targetInterface().nameSymbol(global);
        } else if (!sameType(global->type, type, true)) {
            reportRedefinition(2107, text(name), global->position);
        }
        symbol->alias = global;
        break;
    }
    case StorageStatic:
        targetInterface().nameSymbol(symbol);
        if (token() == 61) {
            initialiseGlobal(symbol, false);
        } else if (type->size < 1) {
            reportError(2096, {typeToText(type)});
        } else {
            defineGlobal(symbol, carriesThreadQualifier(type) ? sections.sectionFor("THREAD", 7)
                                                              : sections.sectionFor(sections.zeroed, 3));
            m_target->emitZeroFill(type->size);
        }
        m_blockStatics.push_back(symbol);
        break;
    default:
        break;
    }
    if (token() == 61) {
        const SourcePosition place = m_lexer.place();
        next();
        if (storage == StorageExtern) {
            reportError(2109, {text(name)});
            parseAssignment(0);
        } else {
            ExprTree *value;
            const CType *u = unqualifiedConst(type);
            const bool scalar = u->kind <= KindPointer || u->kind == KindEnum;
            if (scalar || (isStructOrUnion(type) && token() != TokLeftBrace)) {
                const bool braced = scalar && token() == TokLeftBrace;
                if (braced)
                    next();
                value = parseAssignment(0);
                if (braced) {
                    if (token() == TokComma)
                        next();
                    m_lexer.expectSkipping(TokRightBrace, {ClassStatementStart, ClassEnd});
                }
            } else {
                CType *imageType = type;
                if (isArray(type)) {
                    CType *element = unqualified(type)->base;
                    if (!hasQualifier(element, KindConst))
                        imageType = arrayOf(qualify(KindConst, element),
                                            element->size ? type->size / element->size : 0, 0);
                } else if (!hasQualifier(type, KindConst)) {
                    imageType = qualify(KindConst, type);
                }
                SymbolEntry *image = makeGenerated(StorageStatic, imageType, LevelGlobal);
                initialiseGlobal(image, true);
                if (isArray(type) && type->size == 0 && image->type->size > 0) {
                    symbol->type = type = arrayOf(unqualified(type)->base,
                                                  image->type->size / unqualified(type)->base->size, 0);
                }
                value = identifierTree(image);
                if (isArray(value->type))
                    value = rvalueOf(retype(value, pointerTo(type)));
            }
            ExprTree *assign = removeNoEffect(assignToTemporary(symbol, value));
            if (m_block && assign)
                m_block->statements.push_back(
                    make<ExprStmt>(place, targetInterface().rewriteTree(assign)));
            symbol->references = 1.0f;
        }
    }
    // The initialiser may have completed an unsized array.
    if (!isFunction(symbol->type) && symbol->defined && symbol->type->size < 1)
        reportError(2108, {typeToText(symbol->type), text(name)});
    return symbol;
}

void CParser::declareSfr(CType *type)
{
    if (token() != TokIdentifier) {
        reportError(2015);
        return;
    }
    const InternedName *name = m_lexer.value().name;
    const SourcePosition place = m_lexer.place();
    next();
    std::uint32_t address = 32;
    if (token() == 61) {
        next();
        address = static_cast<std::uint32_t>(parseIntegerConstant(0, types().unsignedType, 32));
    } else {
        reportError(2121);
    }
    ScopeState &s = scopes();
    SymbolEntry *old = findSymbol(name, s.identifiers);
    if (old) {
        reportRedefinition(2073, text(name), old->position);
        return;
    }
    SymbolEntry *symbol = addSymbol(name, s.globals, LevelGlobal);
    symbol->type = type;
    symbol->storageClass = StorageAbsolute;
    symbol->address = address;
    symbol->position = place;
    symbol->defined = true;
    targetInterface().nameSymbol(symbol);
}

void CParser::parseDeclaration(int scope)
{
    int storage = 0;
    bool thread = false;
    const SourcePosition start = m_lexer.place();
    const char *startText = m_lexer.scanPosition();
    CType *base = parseSpecifiers(&storage, &thread);
    if (storage == 118 || storage == 119 || storage == 122) {
        declareSfr(base);
    } else if (token() == TokIdentifier || token() == TokLeftParen || token() == 42 ||
               token() == TokLeftBracket) {
        bool firstDeclarator = true;
        for (;;) {
            const InternedName *name = nullptr;
            const SourcePosition place = m_lexer.place();
            std::vector<SymbolEntry *> parameters;
            CType *type;
            if (scope == ScopeGlobal && firstDeclarator) {
                type = parseDeclarator(base, &name, &parameters, false);
                // A typedef name after an identifier list starts the parameters' declarations.
                const bool startsBody =
                    isFunctionStart(token()) || (m_keptOldStyleNames && isTypedefName());
                if (name && isFunction(type) && startsBody && m_parameterScopes > 0) {
                    if (storage == StorageTypedef) {
                        reportError(2069, {tokenName(StorageTypedef)});
                        storage = StorageExtern;
                    }
                    defineFunction(storage, name, type, parameters, place,
                                   unqualified(type)->oldStyle != 0);
                    return;
                }
                leaveParameters();
            } else {
                type = parseDeclarator(base, &name, nullptr, false);
            }
            if (scope == ScopeGlobal && thread && !hasQualifier(type, KindThread))
                type = isArray(type) ? type : qualify(KindThread, type);
            firstDeclarator = false;
            if (isFunction(type) && !hasPrototype(type))
                reportWarning(2070);
            if (!name) {
                reportError(2071);
            } else if (storage == StorageTypedef) {
                ScopeState &s = scopes();
                SymbolEntry *old = findSymbol(name, s.identifiers);
                if (old && old->scope == s.level)
                    reportRedefinition(2073, text(name), old->position);
                SymbolEntry *t = addSymbol(name, s.identifiers, s.level);
                t->storageClass = StorageTypedef;
                t->type = type;
                t->position = place;
            } else if (scope == ScopeGlobal) {
                declareGlobal(storage, name, type, place);
            } else if (scope == ScopeLocal) {
                declareLocal(storage, name, type, place);
            } else {
                declareParameter(storage, name, type, place);
            }
            if (token() != TokComma)
                break;
            next();
        }
    } else {
        const CType *u = unqualifiedConst(base);
        const bool tagged = u->kind == KindEnum ||
                            (isStructOrUnion(u) && u->tag && !u->tag->generated);
        if (!tagged)
            reportErrorAt(start, 2068);
    }
    if (token() == 59) {
        next();
    } else {
        m_lexer.expect(59);
        m_lexer.skipTo(59, {ClassTypeSpecifier, ClassStorage, ClassStatementStart, ClassEnd});
        if (token() == 59)
            next();
    }
    // A token that starts a declaration but belongs to none ("restrict" alone) would be
    // met again by the caller's loop: it is stepped over.
    if (m_lexer.scanPosition() == startText)
        next();
}

void CParser::parseTranslationUnit()
{
    scopes().level = LevelGlobal;
    next();
    while (token() != TokEnd) {
        m_pendingInterrupt = 0;
        if (token() == 117 || token() == 120) {
            m_pendingInterrupt = token();
            next();
        }
        const int t = token();
        const int cls = tokenClass(t);
        if (cls != ClassTypeSpecifier && cls != ClassStorage && t != TokIdentifier &&
            t != TokLeftParen && t != 42 && t != TokPacked) {
            if (t == 59)
                reportError(2069, {tokenName(t)});
            else
                reportError(2001);
            next();
            continue;
        }
        parseDeclaration(ScopeGlobal);
    }
}

namespace {

struct FinishContext {
    CParser *parser;
    int pass;
};

} // namespace

void CParser::finishTranslationUnit()
{
    if (diagnosticsSink().errorCount() > 0)
        return;
    Interface &target = *m_target;
    ScopeState &s = scopes();
    for (SymbolEntry *e = s.externals->all; e; e = e->up)
        target.importSymbol(e);
    std::vector<SymbolEntry *> globals;
    for (SymbolEntry *g = s.globals->all; g; g = g->up)
        if (g->scope == LevelGlobal)
            globals.push_back(g);
    for (auto it = globals.rbegin(); it != globals.rend(); ++it) {
        SymbolEntry *g = *it;
        if (g->storageClass == StorageAbsolute || g->storageClass == StorageTypedef ||
            g->storageClass == StorageEnumConstant || g->defined)
            continue;
        if (g->storageClass == StorageExtern) {
            target.importSymbol(g);
        } else if (isFunction(g->type)) {
            if (g->storageClass == StorageAuto)
                target.importSymbol(g);
        } else {
            if (isArray(g->type) && g->type->size == 0)
                g->type = arrayOf(unqualified(g->type)->base, 1, 0);
            if (g->type->size < 1) {
                reportErrorAt(g->position, 2108, {typeToText(g->type), text(g->name)});
                continue;
            }
            std::string section = hasQualifier(innermost(g->type), KindThread)
                                      ? sections.sectionFor("THREAD", 7)
                                  : g->defaultSection ? static_cast<const char *>(g->defaultSection)
                                                      : defaultSectionFor(g->type, false);
            defineGlobal(g, section);
            target.emitZeroFill(g->type->size);
            if (compilerSettings().debugLevel > 0)
                target.setDebugType(g);
        }
    }
    for (SymbolEntry *g : globals)
        if (isFunction(g->type) && g->storageClass == StorageStatic && !g->defined &&
            g->references > 0)
            reportErrorAt(g->position, 2113, {text(g->name)});
    // The memory copies of literals, in the order the source first used them.
    std::vector<SymbolEntry *> constants;
    for (SymbolEntry *c = s.constants->all; c; c = c->up)
        constants.push_back(c);
    for (auto it = constants.rbegin(); it != constants.rend(); ++it) {
        SymbolEntry *c = *it;
        SymbolEntry *l = c->literalSymbol;
        if (!l || !isArray(c->type))
            continue;
        CType *element = unqualified(c->type)->base;
        std::string section = hasQualifier(element, KindThread) ? sections.sectionFor("THREAD", 7)
                              : compilerSettings().writableConstants && !hasQualifier(element, KindCodeSpace)
                                  ? sections.sectionFor(sections.data, 2)
                                  : sections.sectionFor(sections.constants, 4);
        l->storageClass = StorageStatic;
        defineGlobal(l, section);
        const char *bytes = reinterpret_cast<const char *>(static_cast<std::uintptr_t>(c->value.u));
        if (element->size > 1) {
            for (int i = 0; i + element->size <= c->type->size; i += element->size) {
                std::uint64_t v = 0;
                std::memcpy(&v, bytes + i, static_cast<std::size_t>(element->size));
                target.emitConstantData(operatorSuffix(element), element->size, v);
            }
        } else {
            target.emitStringData(c->type->size, bytes);
        }
    }
}
