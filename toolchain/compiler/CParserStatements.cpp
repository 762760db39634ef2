// Function bodies of mccomp: the definition's checks and parameter views, blocks with their
// declarations, and the statement parser with its loop stack, labels and case maps.
#include "toolchain/compiler/CParser.h"

#include "core/NameTable.h"
#include "core/ToolDiagnostics.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/Inlining.h"
#include "toolchain/compiler/TargetInterface.h"

#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>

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
    if (stmtCast<const LabeledStmt>(s))
        return true;
    if (auto *c = stmtCast<const CompoundStmt>(s)) {
        for (const Stmt *x : c->statements)
            if (holdsLabel(x))
                return true;
        return false;
    }
    if (auto *i = stmtCast<const IfStmt>(s))
        return holdsLabel(i->thenPart) || holdsLabel(i->elsePart);
    if (auto *l = stmtCast<const LoopStmt>(s))
        return holdsLabel(l->body);
    if (auto *w = stmtCast<const SwitchStmt>(s))
        return holdsLabel(w->body);
    return false;
}

} // namespace

SymbolEntry *CParser::labelFor(const InternedName *name, const SourcePosition &position)
{
    ScopeState &s = m_compilation.scopes;
    SymbolEntry *label = findSymbol(name, m_labels);
    if (!label) {
        label = addSymbol(m_compilation, name, m_labels, LevelLabels);
        label->value.i = newLabel(m_compilation, 1);
        label->position = position;
        s.labels = m_labels;
    }
    return label;
}

SwitchStmt *CParser::innermostSwitch() const
{
    for (auto it = m_loopStack.rbegin(); it != m_loopStack.rend(); ++it)
        if (auto *s = stmtCast<SwitchStmt>(*it))
            return s;
    return nullptr;
}

ExprTree *CParser::parseCondition(int closing)
{
    ExprTree *e = parseExpression(0);
    m_lexer.expectSkipping(closing, {ClassStatementStart, ClassExpressionStart, TokRightBrace});
    if (isFunction(e->type))
        reportWarning(m_compilation, 2007);
    return conditionOf(m_compilation, e);
}

Stmt *CParser::buildReturn(ExprTree *value, const SourcePosition &position)
{
    CType *returnType = returnTypeOf(m_compilation, m_function->type);
    value = decay(m_compilation, value);
    if (generic(value->op) == INDIR && isStructOrUnion(value->type)) {
        // stays an object: copied through the hidden result pointer below
    }
    CType *type = assignableType(m_compilation, returnType, value);
    if (!type) {
        reportError(m_compilation, 2012, {typeToText(m_compilation, value->type), typeToText(m_compilation, returnType)});
        return make<ReturnStmt>(position, nullptr);
    }
    if (m_returnPointer) {
        ExprTree *target = rvalueOf(m_compilation, identifierTree(m_compilation, m_returnPointer));
        ExprTree *assign = initialiseTree(m_compilation, target, value);
        return make<ReturnStmt>(position, m_compilation.target.rewriteTree(assign));
    }
    value = castTree(m_compilation, value, type);
    if (isPointer(returnType)) {
        // An address of a parameter or local does not outlive the call.
        const ExprTree *t = value;
        while (t) {
            const int g = generic(t->op);
            if (g == ADDRF || g == ADDRL) {
                reportWarning(m_compilation, 2013);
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
    value = narrowTree(m_compilation, value, returnType);
    rememberReturnValue(m_compilation, value);
    return make<ReturnStmt>(position, m_compilation.target.rewriteTree(value));
}

Stmt *CParser::parseStatement(int depth)
{
    if (!enter())
        return nullptr;
    const float savedWeight = m_compilation.frontEnd.executionWeight;
    Stmt *result = nullptr;
    const SourcePosition place = m_lexer.place();
    const CTypeHandles &h = m_compilation.types;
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
                reportRedefinition(m_compilation, 2008, text(name), label->position);
            label->defined = true;
            label->position = place;
            next();
            next();
            result = statementAfter(static_cast<int>(label->value.i));
            m_compilation.frontEnd.executionWeight = savedWeight;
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
            reportError(m_compilation, t == 68 ? 2014 : 2017);
        else
            result = make<GotoStmt>(place, t == 68 ? target->breakLabel() : target->continueLabel());
        expectSemicolon();
        break;
    }
    case 69: {
        const int label = newLabel(m_compilation, 1);
        SwitchStmt *sw = innermostSwitch();
        if (!sw)
            reportError(m_compilation, 2018);
        while (token() == 69) {
            next();
            ++m_compilation.frontEnd.context.constant;
            ExprTree *v = parseConditional();
            --m_compilation.frontEnd.context.constant;
            if (generic(v->op) != CNST || !isInteger(v->type)) {
                reportError(m_compilation, 2022);
            } else if (sw) {
                ++m_compilation.frontEnd.context.constant;
                ExprTree *c = castTree(m_compilation, v, sw->expression->type);
                --m_compilation.frontEnd.context.constant;
                std::int64_t value = generic(c->op) == CNST ? c->value.i : v->value.i;
                const ExprTree *e = sw->expression;
                bool narrowDropped = false;
                for (bool isSigned : {true, false})
                    if (isByteWidening(e, isSigned)) {
                        const std::int64_t lo = isSigned ? -128 : 0, hi = isSigned ? 127 : 255;
                        if (v->value.i < lo || v->value.i > hi) {
                            reportWarning(m_compilation, 2019, {static_cast<long long>(v->value.i)});
                            narrowDropped = true;
                        }
                    }
                if (!narrowDropped) {
                    const auto key = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
                    if (sw->cases.count(key))
                        reportError(m_compilation, 2020, {static_cast<long long>(key)});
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
            reportError(m_compilation, 2023);
            bad = true;
        } else if (sw->defaultLabel) {
            reportError(m_compilation, 2024);
            bad = true;
        }
        next();
        m_lexer.expectSkipping(58, {ClassStatementStart, ClassExpressionStart, TokRightBrace});
        if (bad) {
            if (token() != TokRightBrace)
                parseStatement(depth);
        } else {
            sw->defaultLabel = newLabel(m_compilation, 1);
            result = statementAfter(sw->defaultLabel);
        }
        break;
    }
    case 77: {
        next();
        m_lexer.expect(TokLeftParen);
        const SourcePosition conditionPlace = m_lexer.place();
        ExprTree *c = parseCondition(TokRightParen);
        m_compilation.frontEnd.executionWeight /= 2;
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
        result = make<IfStmt>(conditionPlace, m_compilation.target.rewriteTree(c), thenPart, elsePart);
        break;
    }
    case 84: {
        next();
        auto *w = make<WhileStmt>(place, newLabel(m_compilation, 3));
        m_loopStack.push_back(w);
        m_compilation.frontEnd.executionWeight *= 10;
        m_lexer.expect(TokLeftParen);
        w->position = m_lexer.place();
        w->condition = m_compilation.target.rewriteTree(parseCondition(TokRightParen));
        w->body = parseStatement(depth + 1);
        m_loopStack.pop_back();
        result = w;
        break;
    }
    case 72: {
        next();
        auto *d = make<DoStmt>(place, newLabel(m_compilation, 3));
        m_loopStack.push_back(d);
        m_compilation.frontEnd.executionWeight *= 10;
        d->body = parseStatement(depth + 1);
        m_lexer.expect(84);
        m_lexer.expect(TokLeftParen);
        d->position = m_lexer.place();
        d->condition = m_compilation.target.rewriteTree(parseCondition(TokRightParen));
        m_loopStack.pop_back();
        result = d;
        expectSemicolon();
        break;
    }
    case 75: {
        next();
        m_lexer.expect(TokLeftParen);
        auto *f = make<ForStmt>(place, newLabel(m_compilation, 3));
        f->initPosition = m_lexer.place();
        if (tokenClass(token()) == ClassExpressionStart)
            f->init = parseExpressionStatement(59);
        else
            m_lexer.expect(59);
        m_compilation.frontEnd.executionWeight *= 10;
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
            if (auto *block = stmtCast<CompoundStmt>(f->body))
                f->incrementPosition = block->closingBrace;
        MSP430Interface &target = m_compilation.target;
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
        auto *sw = make<SwitchStmt>(place, newLabel(m_compilation, 1));
        m_lexer.expect(TokLeftParen);
        ExprTree *e = parseExpression(TokRightParen);
        if (!isInteger(e->type) || isEnum(e->type)) {
            if (isEnum(e->type)) {
                e = retype(e, unqualified(e->type)->base);
            } else {
                reportError(m_compilation, 2010, {typeToText(m_compilation, e->type)});
                e = isScalar(e->type) ? castTree(m_compilation, e, h.intType) : integerConstant(m_compilation, h.intType, 0);
            }
        }
        e = castTree(m_compilation, e, promoteType(m_compilation, unqualified(e->type)));
        sw->expression = e;
        m_compilation.frontEnd.executionWeight /= 10;
        m_loopStack.push_back(sw);
        sw->body = parseStatement(depth + 1);
        if (sw->cases.empty())
            reportWarningAt(m_compilation, place, 2011);
        m_loopStack.pop_back();
        sw->expression = m_compilation.target.rewriteTree(sw->expression);
        result = sw;
        break;
    }
    case 76: {
        next();
        if (token() != TokIdentifier) {
            reportError(m_compilation, 2015);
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
        CType *returnType = m_function ? returnTypeOf(m_compilation, m_function->type) : h.intType;
        if (token() == 59) {
            if (!isVoid(returnType))
                reportError(m_compilation, 2026);
            result = make<ReturnStmt>(valuePlace, nullptr);
        } else if (isVoid(returnType)) {
            reportError(m_compilation, 2025);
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
            result = make<ExprStmt>(place, e ? m_compilation.target.rewriteTree(e) : nullptr);
            expectSemicolon();
        } else {
            reportError(m_compilation, 2027);
            if (token() != TokEnd)
                next();
            expectSemicolon();
        }
        break;
    }
    const int after = token();
    if (!startsStatement(after) && after != TokRightBrace && after != TokEnd &&
        !isTypeStart() && after != 73) {
        reportError(m_compilation, 2028);
        m_lexer.skipTo(TokRightBrace, {ClassStatementStart, ClassExpressionStart});
    }
    m_compilation.frontEnd.executionWeight = savedWeight;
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
    enterScope(m_compilation);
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
            reportError(m_compilation, 2027);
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
    block->level = m_compilation.scopes.level;
    block->closingBrace = m_lexer.place();
    m_blockLocals.swap(savedLocals);
    m_blockStatics.swap(savedStatics);
    m_block = outer;
    if (nested) {
        leaveScope(m_compilation);
        m_lexer.expect(TokRightBrace);
    }
    leave();
    return block;
}

bool CParser::deferringFunctions() const
{
    return m_compilation.settings.optimisationLevel > 0;
}

void CParser::generateDeferredFunctions()
{
    if (m_deferred.empty() || !onFunction)
        return;
    std::vector<FunctionDefinition *> deferred;
    for (size_t i : m_deferred)
        deferred.push_back(&m_functions[i]);
    m_deferred.clear();
    const std::set<const SymbolEntry *, SymbolOrder> taken =
        inlineCalledOnce(m_compilation, deferred, m_statements, &m_calledOnceCandidates);
    // A body taken into another is done with the code of the one that holds it in the end.
    std::map<std::string, std::vector<int>> heldTrees;
    const std::map<std::string, std::string> &into = m_compilation.frontEnd.calledOnceInto;
    const auto nameOf = [](const SymbolEntry *function) {
        return function->name ? std::string(function->name->text, size_t(function->name->length)) : std::string();
    };
    for (const FunctionDefinition *d : deferred) {
        if (!taken.count(d->function))
            continue;
        heldTrees[calledOnceHolder(into, nameOf(d->function))].push_back(d->bodyTrees);
    }
    for (FunctionDefinition *d : deferred) {
        if (!taken.count(d->function)) {
            {
                FunctionTrees trees;
                onFunction(*d);
                m_selectedSection = nullptr;  // the code generator selected the code section
            }
            m_bodyTrees.bodyDone(d->bodyTrees);
            if (const auto held = heldTrees.find(nameOf(d->function)); held != heldTrees.end()) {
                for (int run : held->second)
                    m_bodyTrees.bodyDone(run);
                heldTrees.erase(held);
            }
        }
        d->body = nullptr;
    }
    for (const auto &[holder, runs] : heldTrees)
        for (int run : runs)
            m_bodyTrees.bodyDone(run);
    m_statements.clear();
}

void CParser::defineFunction(int storage, const InternedName *name, CType *type,
                             std::vector<SymbolEntry *> parameters,
                             const SourcePosition &position, bool oldStyle)
{
    const CTypeHandles &h = m_compilation.types;
    m_keptOldStyleNames = false;  // the identifier list has its body
    FunctionDefinition def{};
    FunctionAttributes &attr = def.attributes;
    if (token() == TokEllipsis) {
        next();
        if (token() == TokString) {
            attr.section = m_lexer.value().string;
            next();
        } else {
            reportError(m_compilation, 2000, {m_lexer.describeToken(), tokenName(TokString)});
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
    // The processor fetches a vector as a word: at an odd offset it would take half of one
    // vector and half of the next.
    for (unsigned vector : attr.vectors)
        if (vector & 1)
            reportError(m_compilation, 8013, {static_cast<long>(vector)});
    CType *returnType = returnTypeOf(m_compilation, type);
    if (isStructOrUnion(returnType) && returnType->size == 0)
        reportError(m_compilation, 2096, {typeToText(m_compilation, returnType)});
    if (!parameters.empty() && !parameters.back()->name)
        parameters.pop_back();  // the "..." marker
    std::vector<SymbolEntry *> callers;
    // Callers of an old-style definition pass every argument promoted (float as double,
    // an enum as its underlying type); a prototype only widens the small integers.
    auto promotedCopy = [this, oldStyle](SymbolEntry *p) {
        SymbolEntry *c = newSymbolEntry();
        const std::uint64_t serial = c->serial;
        *c = *p;
        c->serial = serial;
        const bool promoted = isInteger(p->type) ||
                              (oldStyle && (isArithmetic(p->type) || isEnum(p->type)));
        c->type = promoted ? promoteType(m_compilation, unqualified(p->type)) : p->type;
        c->storageClass = StorageAuto;
        return c;
    };
    if (oldStyle) {
        reportWarningAt(m_compilation, position, 2102, {text(name)});
        enterScope(m_compilation);
        const int declaredStart = m_compilation.scopes.level;
        while (tokenClass(token()) == ClassTypeSpecifier || tokenClass(token()) == ClassStorage ||
               isTypedefName() || token() == TokPacked)
            parseDeclaration(ScopeParameter);
        // Declarations of the list's names replace its entries.
        ScopeTable *table = m_compilation.scopes.identifiers;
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
                    reportError(m_compilation, 2101, {text(d->name)});
            }
        }
        for (SymbolEntry *p : parameters) {
            p->defined = true;
            callers.push_back(promotedCopy(p));
        }
        SymbolEntry *proto = findSymbol(name, m_compilation.scopes.globals);
        if (proto && proto->scope == LevelGlobal && hasPrototype(proto->type)) {
            CType **pp = unqualified(proto->type)->params;
            std::size_t i = 0;
            bool ok = true;
            for (; pp && pp[i] && i < callers.size(); ++i) {
                CType *want = unqualified(pp[i]);
                if (isEnum(want)) {
                    if (!isEnum(parameters[i]->type) && m_compilation.settings.ansiWarnings > 0)
                        reportWarning(m_compilation, 2044, {typeToText(m_compilation, parameters[i]->type), typeToText(m_compilation, want)});
                    want = want->base;
                }
                if (!sameType(m_compilation, callers[i]->type, want, true))
                    ok = false;
            }
            if (!ok || i != callers.size() || (pp && pp[i]))
                reportError(m_compilation, 2103, {text(name)});
        } else {
            reportWarningAt(m_compilation, position, 2051, {text(name)});
            auto **list = static_cast<CType **>(frontEndAllocate((callers.size() + 1) * sizeof(CType *)));
            for (std::size_t i = 0; i < callers.size(); ++i)
                list[i] = callers[i]->type;
            type = functionOf(m_compilation, returnType, list, true);
        }
    } else {
        int index = 0;
        for (SymbolEntry *p : parameters) {
            ++index;
            if (isGeneratedName(p->name))
                reportError(m_compilation, 2104, {index, text(name)});
            callers.push_back(promotedCopy(p));
        }
    }
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i]->type->size == 0) {
            reportError(m_compilation, 2105, {text(parameters[i]->name), typeToText(m_compilation, parameters[i]->type)});
            parameters[i]->type = callers[i]->type = h.intType;
        }
    if (std::strcmp(text(name), "main") == 0 && storage != StorageStatic) {
        attr.topLevel = true;
        if (oldStyle)
            reportWarning(m_compilation, 2106);
    }
    SymbolEntry *previous = findSymbol(name, m_compilation.scopes.globals);
    if (previous && m_definedFunctions.count(previous))
        reportRedefinition(m_compilation, 2008, text(name), previous->position);
    // The parameter scopes stay open while the function's symbol is declared at file scope.
    const int savedLevel = m_compilation.scopes.level;
    ScopeTable *savedIdentifiers = m_compilation.scopes.identifiers;
    m_compilation.scopes.level = LevelGlobal;
    m_compilation.scopes.identifiers = m_compilation.scopes.globals;
    SymbolEntry *function = declareGlobal(storage, name, type, position);
    m_compilation.scopes.identifiers = savedIdentifiers;
    m_compilation.scopes.level = savedLevel;
    m_definedFunctions.insert(function);
    m_function = function;
    function->defined = true;
    m_functionLocals.clear();
    m_labels = makeTable(nullptr, LevelLabels);
    m_errorsAtFunctionStart = m_compilation.diagnostics.errorCount();
    m_returnPointer = nullptr;
    if (isStructOrUnion(returnType)) {
        m_returnPointer = makeGenerated(m_compilation, StorageAuto, pointerTo(m_compilation, returnType), LevelParameters);
    }
    m_compilation.frontEnd.executionWeight = 1.0f;
    m_compilation.frontEnd.functionCallsSetjmp = false;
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
                sameType(m_compilation, unqualified(declared->type), callers[i]->type, false))
                continue;
            SymbolEntry *incoming = makeGenerated(m_compilation, StorageAuto, callers[i]->type, LevelParameters);
            incoming->defined = true;
            parameters[i] = incoming;
            declared->scope = LevelLocal;
            if (declared->storageClass != StorageRegister)
                declared->storageClass = StorageAuto;
            ExprTree *assign = removeNoEffect(m_compilation, assignToTemporary(m_compilation, declared, identifierTree(m_compilation, incoming)));
            if (assign)
                entryConversions.push_back(
                    make<ExprStmt>(declared->position, m_compilation.target.rewriteTree(assign)));
            convertedParameters.push_back(declared);
            m_functionLocals.push_back(declared);
        }
    // With a code generator behind the parser, the body lives until its code is written.
    // The optimiser writes the code at the end of the unit, when every call is known: the
    // trees wait in a run of BodyTrees until then.
    std::optional<FunctionTrees> trees;
    if (onFunction && !deferringFunctions())
        trees.emplace();
    struct BodyScope {
        BodyTrees *trees;
        int run;
        explicit BodyScope(BodyTrees *bodyTrees) : trees(bodyTrees), run(bodyTrees ? bodyTrees->beginBody() : -1) {}
        BodyScope(const BodyScope &) = delete;
        BodyScope &operator=(const BodyScope &) = delete;
        void end()
        {
            if (trees)
                trees->endBody();
            trees = nullptr;
        }
        ~BodyScope() { end(); }
    } bodyScope(onFunction && deferringFunctions() ? &m_bodyTrees : nullptr);
    m_compilation.frontEnd.localTemporary = [this](CType *type) { return localTemporary(type); };
    CompoundStmt *body = parseCompound(0);
    m_compilation.frontEnd.localTemporary = nullptr;
    bodyScope.end();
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
        callers.insert(callers.begin(), makeGenerated(m_compilation, StorageAuto, m_returnPointer->type, LevelParameters));
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        SymbolEntry *p = parameters[i];
        if (p != m_returnPointer && isStructOrUnion(p->type)) {
            reportNote(m_compilation, 2119, {typeToText(m_compilation, p->type), text(p->name)});
            p->type = callers[i]->type = pointerTo(m_compilation, p->type);
            p->structArg = callers[i]->structArg = true;
        }
        if (m_compilation.settings.debugLevel >= 2 && p->storageClass == StorageRegister)
            p->storageClass = StorageAuto;
    }
    if (m_compilation.settings.debugLevel > 0)
        m_target->setDebugType(function);
    def.codeSection = !attr.section.empty() ? sections.sectionFor(attr.section, 0)
                      : (attr.interrupt || attr.controlInterrupt) ? sections.sectionFor(sections.isr, 1)
                                                                  : sections.sectionFor(sections.code, 1);
    for (SymbolEntry *l = m_labels->all; l; l = l->up)
        if (!l->defined)
            reportErrorAt(m_compilation, l->position, 2110, {text(l->name)});
    m_compilation.frontEnd.executionWeight = 0.0f;
    if (m_compilation.diagnostics.errorCount() == 0) {
        if (m_compilation.frontEnd.functionCallsSetjmp)
            for (SymbolEntry *l : m_functionLocals)
                if (hasQualifier(l->type, KindVolatile))
                    l->addressed = true;
        def.function = function;
        def.callerParameters = callers;
        def.bodyParameters = parameters;
        def.body = body;
        def.callsSetjmp = m_compilation.frontEnd.functionCallsSetjmp;
        def.oldStyle = oldStyle;
        def.bodyTrees = bodyScope.run;
        m_functions.push_back(def);
        noteInlineBody(m_compilation, &m_functions.back());
        // A function callers take in line is written at once: its size decides where they may.
        if (onFunction && deferringFunctions() && !m_compilation.frontEnd.inlineBodies.count(function)) {
            m_deferred.push_back(m_functions.size() - 1);
        } else if (onFunction) {
            onFunction(m_functions.back());
            m_selectedSection = nullptr;  // the code generator selected the code section
            m_functions.back().body = nullptr;
        }
    } else {
        noteInlineBody(m_compilation, nullptr);
    }
    if (onFunction && !deferringFunctions())
        m_statements.clear();
    leaveScope(m_compilation);  // the body's outermost scope
    if (oldStyle)
        leaveScope(m_compilation);
    leaveParameters();
    vectorPending = -1;
    m_lexer.expect(TokRightBrace);
    m_function = nullptr;
    m_returnPointer = nullptr;
    m_labels = nullptr;
    m_compilation.scopes.labels = nullptr;
}
