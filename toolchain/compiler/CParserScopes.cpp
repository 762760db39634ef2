// What a declaration means where it stands: storage classes and linkage at file, block and
// parameter scope, placement with '@' and sfr names, static initialisers, and the unit's end.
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
            return m_compilation.settings.writableConstants ? sections.sectionFor(sections.data, 2)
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
    ScopeState &s = m_compilation.scopes;
    if (storage == 0)
        storage = StorageAuto;
    else if (storage != StorageExtern && storage != StorageStatic) {
        reportError(m_compilation, 2074, {tokenName(storage), text(name)});
        storage = StorageAuto;
    }
    SymbolEntry *symbol = findSymbol(name, s.globals);
    if (symbol && symbol->scope == LevelGlobal && symbol->storageClass != StorageEnumConstant) {
        if (symbol->storageClass == StorageTypedef || !sameType(m_compilation, symbol->type, type, true)) {
            if (symbol->storageClass == StorageTypedef)
                noteTypedefRetyped(m_compilation);
            reportRedefinition(m_compilation, 2073, text(name), symbol->position);
        } else {
            type = compositeType(m_compilation, symbol->type, type);
            if (!isFunction(type) && symbol->defined && token() == 61 &&
                symbol->storageClass != StorageAbsolute)
                reportRedefinition(m_compilation, 2008, text(name), symbol->position);
        }
        const int old = symbol->storageClass;
        if ((old == StorageExtern && storage == StorageStatic && !isFunction(type)) ||
            (old == StorageStatic && storage == StorageAuto && !isFunction(type)) ||
            (old == StorageAuto && storage == StorageStatic))
            reportRedefinition(m_compilation, 2078, text(name), symbol->position);
        if (old == StorageExtern)
            symbol->storageClass = storage;
    } else if ((symbol = findSymbol(name, s.externals)) != nullptr) {
        if (storage == StorageStatic || !sameType(m_compilation, symbol->type, type, true)) {
            reportWarning(m_compilation, 2052, {text(name)});
            reportWarningAt(m_compilation, symbol->position, 2009, {text(name)});
        }
        moveSymbol(name, s.externals, s.globals);
        symbol->storageClass = storage;
    } else {
        symbol = addSymbol(m_compilation, name, s.globals, LevelGlobal);
        symbol->storageClass = storage;
        symbol->type = type;
        m_compilation.target.nameSymbol(symbol);
    }
    symbol->type = type;
    symbol->position = position;
    if (token() == TokEllipsis) {  // '@'
        next();
        if (isFunction(type)) {
            reportError(m_compilation, 2080, {text(name)});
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
            m_compilation.target.nameSymbol(symbol);
        }
    }
    if (token() == 61) {
        if (isFunction(type)) {
            reportError(m_compilation, 2080, {text(name)});
            next();
            parseAssignment(0);
        } else if (symbol->storageClass == StorageAbsolute) {
            reportError(m_compilation, 2080, {text(name)});
            next();
            parseAssignment(0);
        } else {
            initialiseGlobal(symbol, false);
            if (m_compilation.settings.debugLevel > 0)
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
        type = pointerTo(m_compilation, type);
    else if (isArray(type))
        type = pointerTo(m_compilation, unqualified(type)->base);
    const bool unnamed = !name || isGeneratedName(name);
    if (storage == 0 || storage == StorageAuto) {
        storage = StorageAuto;
    } else if (storage == StorageRegister) {
        if (hasQualifier(type, KindVolatile) || isStructOrUnion(type)) {
            if (unnamed)
                reportError(m_compilation, 2077);
            else
                reportError(m_compilation, 2076, {text(name)});
            storage = StorageAuto;
        }
    } else {
        if (unnamed)
            reportError(m_compilation, 2075, {tokenName(storage)});
        else
            reportError(m_compilation, 2074, {tokenName(storage), text(name)});
        storage = StorageAuto;
    }
    ScopeState &s = m_compilation.scopes;
    SymbolEntry *symbol = findSymbol(name, s.identifiers);
    if (symbol && symbol->scope == s.level) {
        reportRedefinition(m_compilation, 2079, text(name), symbol->position);
    } else {
        symbol = addSymbol(m_compilation, name, s.identifiers, s.level);
    }
    symbol->storageClass = storage;
    symbol->type = type;
    symbol->position = position;
    symbol->defined = true;
    if (token() == 61) {
        reportError(m_compilation, 2087, {text(name)});
        next();
        parseAssignment(0);
    }
    return symbol;
}

SymbolEntry *CParser::declareLocal(int storage, const InternedName *name, CType *type,
                                   const SourcePosition &position)
{
    ScopeState &s = m_compilation.scopes;
    if (storage == 0)
        storage = isFunction(type) ? StorageExtern : StorageAuto;
    if (isFunction(type) && storage != StorageExtern) {
        reportError(m_compilation, 2074, {tokenName(storage), text(name)});
        storage = StorageExtern;
    }
    if (storage == StorageRegister &&
        (hasQualifier(type, KindVolatile) || isStructOrUnion(type) || isArray(type))) {
        reportWarning(m_compilation, 2076, {text(name)});
        storage = StorageAuto;
    }
    SymbolEntry *old = findSymbol(name, s.identifiers);
    if (old && (old->scope == s.level || (old->scope == LevelParameters && s.level == LevelLocal))) {
        if (old->storageClass == StorageExtern && storage == StorageExtern &&
            sameType(m_compilation, old->type, type, true))
            type = compositeType(m_compilation, old->type, type);
        else
            reportRedefinition(m_compilation, 2073, text(name), old->position);
    }
    if (storage == StorageAuto && carriesThreadQualifier(type))
        reportError(m_compilation, 2130, {typeToText(m_compilation, type)});
    SymbolEntry *symbol = addSymbol(m_compilation, name, s.identifiers, s.level);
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
            global = addSymbol(m_compilation, name, s.externals, LevelGlobal);
            global->storageClass = StorageExtern;
            global->type = type;
            global->position = position;
            m_compilation.target.nameSymbol(global);
        } else if (!sameType(m_compilation, global->type, type, true)) {
            reportRedefinition(m_compilation, 2107, text(name), global->position);
        }
        symbol->alias = global;
        break;
    }
    case StorageStatic:
        m_compilation.target.nameSymbol(symbol);
        if (token() == 61) {
            initialiseGlobal(symbol, false);
        } else if (type->size < 1) {
            reportError(m_compilation, 2096, {typeToText(m_compilation, type)});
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
            reportError(m_compilation, 2109, {text(name)});
            parseAssignment(0);
        } else {
            ExprTree *value;
            std::vector<DeferredValue> deferred;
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
                        imageType = arrayOf(m_compilation, qualify(m_compilation, KindConst, element),
                                            element->size ? type->size / element->size : 0, 0);
                } else if (!hasQualifier(type, KindConst)) {
                    imageType = qualify(m_compilation, KindConst, type);
                }
                SymbolEntry *image = makeGenerated(m_compilation, StorageStatic, imageType, LevelGlobal);
                std::vector<DeferredValue> *outer = m_deferredValues;
                const int outerOffset = m_initialiserOffset;
                m_deferredValues = &deferred;
                m_initialiserOffset = 0;
                initialiseGlobal(image, true);
                m_deferredValues = outer;
                m_initialiserOffset = outerOffset;
                if (isArray(type) && type->size == 0 && image->type->size > 0) {
                    symbol->type = type = arrayOf(m_compilation, unqualified(type)->base,
                                                  image->type->size / unqualified(type)->base->size, 0);
                }
                value = identifierTree(m_compilation, image);
                if (isArray(value->type))
                    value = rvalueOf(m_compilation, retype(value, pointerTo(m_compilation, type)));
            }
            ExprTree *assign = removeNoEffect(m_compilation, assignToTemporary(m_compilation, symbol, value));
            if (m_block && assign)
                m_block->statements.push_back(
                    make<ExprStmt>(place, m_compilation.target.rewriteTree(assign)));
            storeDeferredValues(symbol, deferred, place);
            symbol->references = symbol->plainReferences = 1.0f;
        }
    }
    // The initialiser may have completed an unsized array.
    if (!isFunction(symbol->type) && symbol->defined && symbol->type->size < 1)
        reportError(m_compilation, 2108, {typeToText(m_compilation, symbol->type), text(name)});
    return symbol;
}

void CParser::declareSfr(CType *type)
{
    if (token() != TokIdentifier) {
        reportError(m_compilation, 2015);
        return;
    }
    const InternedName *name = m_lexer.value().name;
    const SourcePosition place = m_lexer.place();
    next();
    std::uint32_t address = 32;
    if (token() == 61) {
        next();
        address = static_cast<std::uint32_t>(parseIntegerConstant(0, m_compilation.types.unsignedType, 32));
    } else {
        reportError(m_compilation, 2121);
    }
    ScopeState &s = m_compilation.scopes;
    SymbolEntry *old = findSymbol(name, s.identifiers);
    if (old) {
        reportRedefinition(m_compilation, 2073, text(name), old->position);
        return;
    }
    SymbolEntry *symbol = addSymbol(m_compilation, name, s.globals, LevelGlobal);
    symbol->type = type;
    symbol->storageClass = StorageAbsolute;
    symbol->address = address;
    symbol->position = place;
    symbol->defined = true;
    m_compilation.target.nameSymbol(symbol);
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
                        reportError(m_compilation, 2069, {tokenName(StorageTypedef)});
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
                type = isArray(type) ? type : qualify(m_compilation, KindThread, type);
            firstDeclarator = false;
            if (isFunction(type) && !hasPrototype(type))
                reportWarning(m_compilation, 2070);
            if (!name) {
                reportError(m_compilation, 2071);
            } else if (storage == StorageTypedef) {
                ScopeState &s = m_compilation.scopes;
                SymbolEntry *old = findSymbol(name, s.identifiers);
                if (old && old->scope == s.level)
                    reportRedefinition(m_compilation, 2073, text(name), old->position);
                SymbolEntry *t = addTypedefName(m_compilation, name, s.identifiers, s.level, type);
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
            reportErrorAt(m_compilation, start, 2068);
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
    m_compilation.scopes.level = LevelGlobal;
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
                reportError(m_compilation, 2069, {tokenName(t)});
            else
                reportError(m_compilation, 2001);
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
    if (m_compilation.diagnostics.errorCount() > 0)
        return;
    generateDeferredFunctions();
    Interface &target = *m_target;
    ScopeState &s = m_compilation.scopes;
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
                g->type = arrayOf(m_compilation, unqualified(g->type)->base, 1, 0);
            if (g->type->size < 1) {
                reportErrorAt(m_compilation, g->position, 2108, {typeToText(m_compilation, g->type), text(g->name)});
                continue;
            }
            std::string section = hasQualifier(innermost(g->type), KindThread)
                                      ? sections.sectionFor("THREAD", 7)
                                  : g->defaultSection ? static_cast<const char *>(g->defaultSection)
                                                      : defaultSectionFor(g->type, false);
            defineGlobal(g, section);
            target.emitZeroFill(g->type->size);
            if (m_compilation.settings.debugLevel > 0)
                target.setDebugType(g);
        }
    }
    for (SymbolEntry *g : globals)
        if (isFunction(g->type) && g->storageClass == StorageStatic && !g->defined &&
            g->references > 0)
            reportErrorAt(m_compilation, g->position, 2113, {text(g->name)});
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
                              : m_compilation.settings.writableConstants && !hasQualifier(element, KindCodeSpace)
                                  ? sections.sectionFor(sections.data, 2)
                                  : sections.sectionFor(sections.constants, 4);
        l->storageClass = StorageStatic;
        defineGlobal(l, section);
        const char *bytes = reinterpret_cast<const char *>(static_cast<std::uintptr_t>(c->value.u));
        if (element->size > 1) {
            for (int i = 0; i + element->size <= c->type->size; i += element->size) {
                std::uint64_t v = 0;
                std::memcpy(&v, bytes + i, static_cast<std::size_t>(element->size));
                target.emitConstantData(operatorSuffix(m_compilation, element), element->size, v);
            }
        } else {
            target.emitStringData(c->type->size, bytes);
        }
    }
}
