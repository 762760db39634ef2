// Function bodies of mccomp: the definition's checks and parameter views, blocks with their
// declarations, and the statement parser with its loop stack, labels and case maps.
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

bool startsStatement(int t)
{
    const int c = tokenClass(t);
    return c == ClassStatementStart || c == ClassExpressionStart;
}

bool holdsLabel(const Stmt *s)
{
    if (!s)
        return false;
    if (dynamic_cast<const LabeledStmt *>(s))
        return true;
    if (auto *c = dynamic_cast<const CompoundStmt *>(s)) {
        for (const Stmt *x : c->statements)
            if (holdsLabel(x))
                return true;
        return false;
    }
    if (auto *i = dynamic_cast<const IfStmt *>(s))
        return holdsLabel(i->thenPart) || holdsLabel(i->elsePart);
    if (auto *l = dynamic_cast<const LoopStmt *>(s))
        return holdsLabel(l->body);
    if (auto *w = dynamic_cast<const SwitchStmt *>(s))
        return holdsLabel(w->body);
    return false;
}

} // namespace

SymbolEntry *CParser::labelFor(const InternedName *name, const SourcePosition &position)
{
    ScopeState &s = scopes();
    SymbolEntry *label = findSymbol(name, m_labels);
    if (!label) {
        label = addSymbol(name, m_labels, LevelLabels);
        label->value.i = newLabel(1);
        label->position = position;
        s.labels = m_labels;
    }
    return label;
}

SwitchStmt *CParser::innermostSwitch() const
{
    for (auto it = m_loopStack.rbegin(); it != m_loopStack.rend(); ++it)
        if (auto *s = dynamic_cast<SwitchStmt *>(*it))
            return s;
    return nullptr;
}

ExprTree *CParser::parseCondition(int closing)
{
    ExprTree *e = parseExpression(0);
    m_lexer.expectSkipping(closing, {ClassStatementStart, ClassExpressionStart, TokRightBrace});
    if (isFunction(e->type))
        reportWarning(2007);
    return conditionOf(e);
}

Stmt *CParser::buildReturn(ExprTree *value, const SourcePosition &position)
{
    CType *returnType = returnTypeOf(m_function->type);
    value = decay(value);
    if (generic(value->op) == INDIR && isStructOrUnion(value->type)) {
        // stays an object: copied through the hidden result pointer below
    }
    CType *type = assignableType(returnType, value);
    if (!type) {
        reportError(2012, {typeToText(value->type), typeToText(returnType)});
        return make<ReturnStmt>(position, nullptr);
    }
    if (m_returnPointer) {
        ExprTree *target = rvalueOf(identifierTree(m_returnPointer));
        ExprTree *assign = initialiseTree(target, value);
        return make<ReturnStmt>(position, targetInterface().rewriteTree(assign));
    }
    value = castTree(value, type);
    if (isPointer(returnType)) {
        // An address of a parameter or local does not outlive the call.
        const ExprTree *t = value;
        while (t) {
            const int g = generic(t->op);
            if (g == ADDRF || g == ADDRL) {
                reportWarning(2013);
                break;
            }
            if (g == ARG || g == INDIR || g == CALL)
                break;
            if (g == ASGN || g == RIGHT) {
                t = t->kids[1] ? t->kids[1] : t->kids[0];
                continue;
            }
            if (g == COND && t->kids[1]) {
                t = t->kids[1];
                continue;
            }
            t = t->kids[1] ? t->kids[1] : t->kids[0];
        }
    }
    value = narrowTree(value, returnType);
    return make<ReturnStmt>(position, targetInterface().rewriteTree(value));
}

Stmt *CParser::parseStatement(int depth)
{
    if (!enter())
        return nullptr;
    const float savedWeight = frontEnd().executionWeight;
    Stmt *result = nullptr;
    const SourcePosition place = m_lexer.place();
    const CTypeHandles &h = types();
    auto expectSemicolon = [this] {
        m_lexer.expectSkipping(59, {ClassStatementStart, ClassExpressionStart, TokRightBrace});
    };
    auto statementAfter = [&](int label) -> Stmt * {
        Stmt *s = token() == TokRightBrace ? nullptr : parseStatement(depth);
        return make<LabeledStmt>(place, label, s);
    };
    const int t = token();
    if (t == TokIdentifier && m_labels) {
        const char *p = m_lexer.scanPosition();
        while (p < m_lexer.textEnd() && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
        if (p < m_lexer.textEnd() && *p == ':' && !(p + 1 < m_lexer.textEnd() && p[1] == ':')) {
            const InternedName *name = m_lexer.value().name;
            SymbolEntry *label = labelFor(name, place);
            if (label->defined)
                reportRedefinition(2008, text(name), label->position);
            label->defined = true;
            label->position = place;
            next();
            next();
            result = statementAfter(static_cast<int>(label->value.i));
            frontEnd().executionWeight = savedWeight;
            leave();
            return result;
        }
    }
    switch (t) {
    case 59:
        next();
        break;
    case TokLeftBrace:
        result = parseCompound(depth + 1);
        break;
    case 68:
    case 70: {
        next();
        Stmt *target = nullptr;
        for (auto it = m_loopStack.rbegin(); it != m_loopStack.rend(); ++it)
            if ((t == 68 ? (*it)->breakLabel() : (*it)->continueLabel()) != 0) {
                target = *it;
                break;
            }
        if (!target)
            reportError(t == 68 ? 2014 : 2017);
        else
            result = make<GotoStmt>(place, t == 68 ? target->breakLabel() : target->continueLabel());
        expectSemicolon();
        break;
    }
    case 69: {
        const int label = newLabel(1);
        SwitchStmt *sw = innermostSwitch();
        if (!sw)
            reportError(2018);
        while (token() == 69) {
            next();
            ++frontEnd().context.constant;
            ExprTree *v = parseConditional();
            --frontEnd().context.constant;
            if (generic(v->op) != CNST || !isInteger(v->type)) {
                reportError(2022);
            } else if (sw) {
                ++frontEnd().context.constant;
                ExprTree *c = castTree(v, sw->expression->type);
                --frontEnd().context.constant;
                std::int64_t value = generic(c->op) == CNST ? c->value.i : v->value.i;
                const ExprTree *e = sw->expression;
                bool narrowDropped = false;
                for (bool isSigned : {true, false})
                    if (isByteWidening(e, isSigned)) {
                        const std::int64_t lo = isSigned ? -128 : 0, hi = isSigned ? 127 : 255;
                        if (v->value.i < lo || v->value.i > hi) {
                            reportWarning(2019, {static_cast<long long>(v->value.i)});
                            narrowDropped = true;
                        }
                    }
                if (!narrowDropped) {
                    const auto key = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
                    if (sw->cases.count(key))
                        reportError(2020, {static_cast<long long>(key)});
                    else
                        sw->cases[key] = label;
                }
            }
            m_lexer.expectSkipping(58, {ClassStatementStart, ClassExpressionStart, TokRightBrace});
        }
        result = statementAfter(label);
        break;
    }
    case 71: {
        SwitchStmt *sw = innermostSwitch();
        bool bad = false;
        if (!sw) {
            reportError(2023);
            bad = true;
        } else if (sw->defaultLabel) {
            reportError(2024);
            bad = true;
        }
        next();
        m_lexer.expectSkipping(58, {ClassStatementStart, ClassExpressionStart, TokRightBrace});
        if (bad) {
            if (token() != TokRightBrace)
                parseStatement(depth);
        } else {
            sw->defaultLabel = newLabel(1);
            result = statementAfter(sw->defaultLabel);
        }
        break;
    }
    case 77: {
        next();
        m_lexer.expect(TokLeftParen);
        const SourcePosition conditionPlace = m_lexer.place();
        ExprTree *c = parseCondition(TokRightParen);
        frontEnd().executionWeight /= 2;
        Stmt *thenPart = parseStatement(depth + 1);
        Stmt *elsePart = nullptr;
        if (token() == 73) {
            next();
            elsePart = parseStatement(depth + 1);
        }
        if (generic(c->op) == CNST && isInteger(c->type)) {
            Stmt *kept = c->value.i != 0 ? thenPart : elsePart;
            Stmt *dead = c->value.i != 0 ? elsePart : thenPart;
            if (!holdsLabel(dead)) {
                result = kept;
                break;
            }
            // A label in the dead branch can still be reached: keep the branch and jump round.
        }
        result = make<IfStmt>(conditionPlace, targetInterface().rewriteTree(c), thenPart, elsePart);
        break;
    }
    case 84: {
        next();
        auto *w = make<WhileStmt>(place, newLabel(3));
        m_loopStack.push_back(w);
        frontEnd().executionWeight *= 10;
        m_lexer.expect(TokLeftParen);
        w->position = m_lexer.place();
        w->condition = targetInterface().rewriteTree(parseCondition(TokRightParen));
        w->body = parseStatement(depth + 1);
        m_loopStack.pop_back();
        result = w;
        break;
    }
    case 72: {
        next();
        auto *d = make<DoStmt>(place, newLabel(3));
        m_loopStack.push_back(d);
        frontEnd().executionWeight *= 10;
        d->body = parseStatement(depth + 1);
        m_lexer.expect(84);
        m_lexer.expect(TokLeftParen);
        d->position = m_lexer.place();
        d->condition = targetInterface().rewriteTree(parseCondition(TokRightParen));
        m_loopStack.pop_back();
        result = d;
        expectSemicolon();
        break;
    }
    case 75: {
        next();
        m_lexer.expect(TokLeftParen);
        auto *f = make<ForStmt>(place, newLabel(3));
        f->initPosition = m_lexer.place();
        if (tokenClass(token()) == ClassExpressionStart)
            f->init = parseExpressionStatement(59);
        else
            m_lexer.expect(59);
        frontEnd().executionWeight *= 10;
        f->conditionPosition = m_lexer.place();
        if (token() != 59)
            f->condition = parseCondition(59);
        else
            next();
        f->incrementPosition = m_lexer.place();
        if (token() != TokRightParen)
            f->increment = parseExpressionStatement(TokRightParen);
        else
            next();
        m_loopStack.push_back(f);
        f->body = parseStatement(depth + 1);
        m_loopStack.pop_back();
        if (f->increment && f->incrementPosition.line == f->initPosition.line)
            if (auto *block = dynamic_cast<CompoundStmt *>(f->body))
                f->incrementPosition = block->closingBrace;
        MSP430Interface &target = targetInterface();
        if (f->init)
            f->init = target.rewriteTree(f->init);
        if (f->condition)
            f->condition = target.rewriteTree(f->condition);
        if (f->increment)
            f->increment = target.rewriteTree(f->increment);
        result = f;
        break;
    }
    case 82: {
        next();
        auto *sw = make<SwitchStmt>(place, newLabel(1));
        m_lexer.expect(TokLeftParen);
        ExprTree *e = parseExpression(TokRightParen);
        if (!isInteger(e->type) || isEnum(e->type)) {
            if (isEnum(e->type)) {
                e = retype(e, unqualified(e->type)->base);
            } else {
                reportError(2010, {typeToText(e->type)});
                e = isScalar(e->type) ? castTree(e, h.intType) : integerConstant(h.intType, 0);
            }
        }
        e = castTree(e, promoteType(unqualified(e->type)));
        sw->expression = e;
        frontEnd().executionWeight /= 10;
        m_loopStack.push_back(sw);
        sw->body = parseStatement(depth + 1);
        if (sw->cases.empty())
            reportWarningAt(place, 2011);
        m_loopStack.pop_back();
        sw->expression = targetInterface().rewriteTree(sw->expression);
        result = sw;
        break;
    }
    case 76: {
        next();
        if (token() != TokIdentifier) {
            reportError(2015);
        } else {
            SymbolEntry *label = labelFor(m_lexer.value().name, m_lexer.place());
            label->references += 1;
            result = make<GotoStmt>(m_lexer.place(), static_cast<int>(label->value.i));
            next();
        }
        expectSemicolon();
        break;
    }
    case 79: {
        next();
        const SourcePosition valuePlace = m_lexer.place();
        CType *returnType = m_function ? returnTypeOf(m_function->type) : h.intType;
        if (token() == 59) {
            if (!isVoid(returnType))
                reportError(2026);
            result = make<ReturnStmt>(valuePlace, nullptr);
        } else if (isVoid(returnType)) {
            reportError(2025);
            parseExpression(0);
            result = make<ReturnStmt>(valuePlace, nullptr);
        } else {
            result = buildReturn(parseExpression(0), valuePlace);
        }
        expectSemicolon();
        break;
    }
    default:
        if (tokenClass(t) == ClassExpressionStart) {
            ExprTree *e = parseExpressionStatement(0);
            result = make<ExprStmt>(place, e ? targetInterface().rewriteTree(e) : nullptr);
            expectSemicolon();
        } else {
            reportError(2027);
            if (token() != TokEnd)
                next();
            expectSemicolon();
        }
        break;
    }
    const int after = token();
    if (!startsStatement(after) && after != TokRightBrace && after != TokEnd &&
        !isTypeStart() && after != 73) {
        reportError(2028);
        m_lexer.skipTo(TokRightBrace, {ClassStatementStart, ClassExpressionStart});
    }
    frontEnd().executionWeight = savedWeight;
    leave();
    return result;
}

CompoundStmt *CParser::parseCompound(int depth)
{
    auto *block = make<CompoundStmt>(m_lexer.place());
    if (!enter())
        return block;
    CompoundStmt *outer = m_block;
    m_block = block;
    const bool nested = depth > 0;
    enterScope();
    m_lexer.expect(TokLeftBrace);
    std::vector<SymbolEntry *> savedLocals, savedStatics;
    savedLocals.swap(m_blockLocals);
    savedStatics.swap(m_blockStatics);
    for (;;) {
        if (tokenClass(token()) == ClassStorage || tokenClass(token()) == ClassTypeSpecifier ||
            token() == TokPacked) {
            parseDeclaration(ScopeLocal);
            continue;
        }
        if (isTypedefName()) {
            const char *p = m_lexer.scanPosition();
            while (p < m_lexer.textEnd() && (*p == ' ' || *p == '\t' || *p == '\n'))
                ++p;
            if (p >= m_lexer.textEnd() || *p != ':') {
                parseDeclaration(ScopeLocal);
                continue;
            }
        }
        break;
    }
    block->locals = m_blockLocals;
    block->statics = m_blockStatics;
    while (startsStatement(token()) || (isTypeStart() && token() != TokEnd)) {
        if (isTypeStart() && !isTypedefName()) {
            // Declarations after statements are not this dialect: report and recover.
            reportError(2027);
            parseDeclaration(ScopeLocal);
            continue;
        }
        if (Stmt *s = parseStatement(depth))
            block->statements.push_back(s);
        if (token() == TokEnd)
            break;
    }
    // The statements may have added locals of their own (an update's address holder).
    block->locals = m_blockLocals;
    block->level = scopes().level;
    block->closingBrace = m_lexer.place();
    m_blockLocals.swap(savedLocals);
    m_blockStatics.swap(savedStatics);
    m_block = outer;
    if (nested) {
        leaveScope();
        m_lexer.expect(TokRightBrace);
    }
    leave();
    return block;
}

void CParser::defineFunction(int storage, const InternedName *name, CType *type,
                             std::vector<SymbolEntry *> parameters,
                             const SourcePosition &position, bool oldStyle)
{
    const CTypeHandles &h = types();
    m_keptOldStyleNames = false;  // the identifier list has its body
    FunctionDefinition def{};
    FunctionAttributes &attr = def.attributes;
    if (token() == TokEllipsis) {
        next();
        if (token() == TokString) {
            attr.section = m_lexer.value().string;
            next();
        } else {
            reportError(2000, {m_lexer.describeToken(), tokenName(TokString)});
        }
    }
    if (m_pendingInterrupt) {
        (m_pendingInterrupt == 117 ? attr.interrupt : attr.controlInterrupt) = true;
        if (vectorPending >= 0)
            attr.vectors.push_back(static_cast<unsigned>(vectorPending));
    } else if (token() == 115 || token() == 116) {
        (token() == 115 ? attr.topLevel : attr.monitor) = true;
        next();
    } else if (token() == 117 || token() == 120) {
        if (vectorPending >= 0)
            attr.vectors.push_back(static_cast<unsigned>(vectorPending));
        (token() == 117 ? attr.interrupt : attr.controlInterrupt) = true;
        next();
        if (token() == TokLeftBracket) {
            next();
            for (;;) {
                attr.vectors.push_back(static_cast<unsigned>(
                    parseIntegerConstant(0, h.unsignedType, 0)));
                if (token() != TokComma)
                    break;
                next();
            }
            m_lexer.expectSkipping(TokRightBracket, {ClassStatementStart, ClassEnd});
        }
    }
    CType *returnType = returnTypeOf(type);
    if (isStructOrUnion(returnType) && returnType->size == 0)
        reportError(2096, {typeToText(returnType)});
    if (!parameters.empty() && !parameters.back()->name)
        parameters.pop_back();  // the "..." marker
    std::vector<SymbolEntry *> callers;
    // Callers of an old-style definition pass every argument promoted (float as double,
    // an enum as its underlying type); a prototype only widens the small integers.
    auto promotedCopy = [oldStyle](SymbolEntry *p) {
        SymbolEntry *c = frontEndNew<SymbolEntry>();
        *c = *p;
        const bool promoted = isInteger(p->type) ||
                              (oldStyle && (isArithmetic(p->type) || isEnum(p->type)));
        c->type = promoted ? promoteType(unqualified(p->type)) : p->type;
        c->storageClass = StorageAuto;
        return c;
    };
    if (oldStyle) {
        reportWarningAt(position, 2102, {text(name)});
        enterScope();
        const int declaredStart = scopes().level;
        while (tokenClass(token()) == ClassTypeSpecifier || tokenClass(token()) == ClassStorage ||
               isTypedefName() || token() == TokPacked)
            parseDeclaration(ScopeParameter);
        // Declarations of the list's names replace its entries.
        ScopeTable *table = scopes().identifiers;
        if (table && table->level == declaredStart) {
            for (SymbolEntry *d = table->all; d; d = d->up) {
                if (d->scope != declaredStart)
                    continue;
                bool found = false;
                for (SymbolEntry *&p : parameters)
                    if (p->name == d->name) {
                        // Declared in a scope of its own, it is still a parameter: the body
                        // finds it in the caller's frame, not among the locals.
                        d->scope = p->scope;
                        p = d;
                        found = true;
                    }
                if (!found)
                    reportError(2101, {text(d->name)});
            }
        }
        for (SymbolEntry *p : parameters) {
            p->defined = true;
            callers.push_back(promotedCopy(p));
        }
        SymbolEntry *proto = findSymbol(name, scopes().globals);
        if (proto && proto->scope == LevelGlobal && hasPrototype(proto->type)) {
            CType **pp = unqualified(proto->type)->params;
            std::size_t i = 0;
            bool ok = true;
            for (; pp && pp[i] && i < callers.size(); ++i) {
                CType *want = unqualified(pp[i]);
                if (isEnum(want)) {
                    if (!isEnum(parameters[i]->type) && compilerSettings().ansiWarnings > 0)
                        reportWarning(2044, {typeToText(parameters[i]->type), typeToText(want)});
                    want = want->base;
                }
                if (!sameType(callers[i]->type, want, true))
                    ok = false;
            }
            if (!ok || i != callers.size() || (pp && pp[i]))
                reportError(2103, {text(name)});
        } else {
            reportWarningAt(position, 2051, {text(name)});
            auto **list = static_cast<CType **>(frontEndAllocate((callers.size() + 1) * sizeof(CType *)));
            for (std::size_t i = 0; i < callers.size(); ++i)
                list[i] = callers[i]->type;
            type = functionOf(returnType, list, true);
        }
    } else {
        int index = 0;
        for (SymbolEntry *p : parameters) {
            ++index;
            if (isGeneratedName(p->name))
                reportError(2104, {index, text(name)});
            callers.push_back(promotedCopy(p));
        }
    }
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i]->type->size == 0) {
            reportError(2105, {text(parameters[i]->name), typeToText(parameters[i]->type)});
            parameters[i]->type = callers[i]->type = h.intType;
        }
    if (std::strcmp(text(name), "main") == 0 && storage != StorageStatic) {
        attr.topLevel = true;
        if (oldStyle)
            reportWarning(2106);
    }
    SymbolEntry *previous = findSymbol(name, scopes().globals);
    if (previous && m_definedFunctions.count(previous))
        reportRedefinition(2008, text(name), previous->position);
    // The parameter scopes stay open while the function's symbol is declared at file scope.
    const int savedLevel = scopes().level;
    ScopeTable *savedIdentifiers = scopes().identifiers;
    scopes().level = LevelGlobal;
    scopes().identifiers = scopes().globals;
    SymbolEntry *function = declareGlobal(storage, name, type, position);
    scopes().identifiers = savedIdentifiers;
    scopes().level = savedLevel;
    m_definedFunctions.insert(function);
    m_function = function;
    function->defined = true;
    m_functionLocals.clear();
    m_labels = makeTable(nullptr, LevelLabels);
    m_errorsAtFunctionStart = diagnosticsSink().errorCount();
    m_returnPointer = nullptr;
    if (isStructOrUnion(returnType)) {
        m_returnPointer = makeGenerated(StorageAuto, pointerTo(returnType), LevelParameters);
    }
    frontEnd().executionWeight = 1.0f;
    frontEnd().functionCallsSetjmp = false;
    // Marked before the body: its references to a structure parameter go through the address
    // the caller passes.
    for (std::size_t i = 0; i < parameters.size() && i < callers.size(); ++i)
        if (isStructOrUnion(parameters[i]->type))
            parameters[i]->structArg = callers[i]->structArg = true;
    // A float parameter of an old-style definition arrives as the double its caller promoted
    // it to: the caller's value lands in a parameter of that type, and the body's float is a
    // local set from it on entry.
    std::vector<Stmt *> entryConversions;
    std::vector<SymbolEntry *> convertedParameters;
    if (oldStyle)
        for (std::size_t i = 0; i < parameters.size() && i < callers.size(); ++i) {
            SymbolEntry *declared = parameters[i];
            if (!isFloating(declared->type) ||
                sameType(unqualified(declared->type), callers[i]->type, false))
                continue;
            SymbolEntry *incoming = makeGenerated(StorageAuto, callers[i]->type, LevelParameters);
            incoming->defined = true;
            parameters[i] = incoming;
            declared->scope = LevelLocal;
            if (declared->storageClass != StorageRegister)
                declared->storageClass = StorageAuto;
            ExprTree *assign = removeNoEffect(assignToTemporary(declared, identifierTree(incoming)));
            if (assign)
                entryConversions.push_back(
                    make<ExprStmt>(declared->position, targetInterface().rewriteTree(assign)));
            convertedParameters.push_back(declared);
            m_functionLocals.push_back(declared);
        }
    frontEnd().localTemporary = [this](CType *type) { return localTemporary(type); };
    CompoundStmt *body = parseCompound(0);
    frontEnd().localTemporary = nullptr;
    body->statements.insert(body->statements.begin(), entryConversions.begin(), entryConversions.end());
    for (SymbolEntry *declared : convertedParameters) {
        if (declared->storageClass == StorageRegister)
            body->locals.insert(body->locals.begin(), declared);
        else
            body->locals.push_back(declared);
    }
    if (m_returnPointer) {
        parameters.insert(parameters.begin(), m_returnPointer);
        // The caller's view is a symbol of its own: the back end gives each view its place.
        callers.insert(callers.begin(), makeGenerated(StorageAuto, m_returnPointer->type, LevelParameters));
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        SymbolEntry *p = parameters[i];
        if (p != m_returnPointer && isStructOrUnion(p->type)) {
            reportNote(2119, {typeToText(p->type), text(p->name)});
            p->type = callers[i]->type = pointerTo(p->type);
            p->structArg = callers[i]->structArg = true;
        }
        if (compilerSettings().debugLevel >= 2 && p->storageClass == StorageRegister)
            p->storageClass = StorageAuto;
    }
    if (compilerSettings().debugLevel > 0)
        m_target->setDebugType(function);
    def.codeSection = !attr.section.empty() ? sections.sectionFor(attr.section, 0)
                      : (attr.interrupt || attr.controlInterrupt) ? sections.sectionFor(sections.isr, 1)
                                                                  : sections.sectionFor(sections.code, 1);
    for (SymbolEntry *l = m_labels->all; l; l = l->up)
        if (!l->defined)
            reportErrorAt(l->position, 2110, {text(l->name)});
    frontEnd().executionWeight = 0.0f;
    if (diagnosticsSink().errorCount() == 0) {
        if (frontEnd().functionCallsSetjmp)
            for (SymbolEntry *l : m_functionLocals)
                if (hasQualifier(l->type, KindVolatile))
                    l->addressed = true;
        def.function = function;
        def.callerParameters = callers;
        def.bodyParameters = parameters;
        def.body = body;
        m_functions.push_back(def);
        if (onFunction) {
            onFunction(m_functions.back());
            m_selectedSection = nullptr;  // the code generator selected the code section
        }
    }
    leaveScope();  // the body's outermost scope
    if (oldStyle)
        leaveScope();
    leaveParameters();
    vectorPending = -1;
    m_lexer.expect(TokRightBrace);
    m_function = nullptr;
    m_returnPointer = nullptr;
    m_labels = nullptr;
    scopes().labels = nullptr;
}
