// The code-generator half of the script compiler: resolves names and turns the parser's tree into
// code blocks, nested functions first, and drives a whole compilation.
#include "script/engine/ESCompilation.h"

#include <cmath>

using namespace ESOp;

namespace ESCompile {
namespace {

ESOpcode compoundOpcode(int kind)
{
    switch (kind) {
    case TAndAssign: return BITAND;
    case TOrAssign: return BITOR;
    case TXorAssign: return BITXOR;
    case TShlAssign: return SHL;
    case TShrAssign: return SHR;
    case TUshrAssign: return USHR;
    case TAddAssign: return ADD;
    case TSubAssign: return SUB;
    case TMulAssign: return MUL;
    case TDivAssign: return DIV;
    default: return MOD;
    }
}

bool isConstant(const Node *n)
{
    return n->kind == TNumber || n->kind == TString || n->kind == TTrue || n->kind == TFalse || n->kind == TNull;
}

int hiddenCounter = 0;

} // namespace

// ---------------------------------------------------------------------------------------------
// Names

void Compilation::declareVariable(ESAtom *atom, uint32_t flags)
{
    ESCodeBlock *block = currentBlock();
    QHash<ESAtom *, int> &names = m_function ? m_function->names : m_topNames;
    if (names.contains(atom))
        return;
    names.insert(atom, int(block->variables.size()));
    block->declare(atom, flags);
    if (!m_function)
        globalSlot(atom);
}

int Compilation::globalSlot(ESAtom *atom)
{
    ESObject *global = m_context->globalObject();
    if (!m_globalsIndexed) {
        m_globalsIndexed = true;
        for (std::size_t i = 0; i < global->properties.size(); ++i) {
            ESAtom *a = global->properties[i].atom;
            if (a && !m_globalSlots.contains(a))
                m_globalSlots.insert(a, int(i));
        }
    }
    const auto found = m_globalSlots.constFind(atom);
    if (found != m_globalSlots.constEnd()) {
        const int slot = found.value();
        if (std::size_t(slot) < global->properties.size() && global->properties[std::size_t(slot)].atom == atom)
            return slot;
    }
    if (ESProperty *own = global->findOwn(atom)) {
        const int slot = int(own - global->properties.data());
        m_globalSlots.insert(atom, slot);
        return slot;
    }
    global->properties.push_back(ESProperty{atom, 0, ESValue()});
    const int slot = int(global->properties.size() - 1);
    m_globalSlots.insert(atom, slot);
    return slot;
}

ESAtom *Compilation::hiddenName()
{
    return internAtom(QStringLiteral("CG%1").arg(hiddenCounter++));
}

void Compilation::markActivation(FunctionInfo *from)
{
    for (FunctionInfo *f = from; f; f = f->parent)
        f->block->needsActivation = true;
}

Resolution Compilation::resolve(ESAtom *atom)
{
    if (m_function && atom == esAtoms().arguments) {
        if (!m_function->names.contains(atom)) {
            m_function->names.insert(atom, int(m_function->block->variables.size()));
            m_function->block->declare(atom, DontEnum);
        }
        const int index = m_function->names.value(atom);
        if (!(m_function->block->variables[std::size_t(index)].flags & Parameter) && !m_function->usesArguments) {
            m_function->usesArguments = true;
            markActivation(m_function);
        }
    }
    // Text a function hands to eval reads the function's variables by name, so they must
    // live in its activation.
    if (m_function && atom == esAtoms().eval)
        markActivation(m_function);
    if (m_withDepth > 0) {
        markActivation(m_function);
        return {NameKind::ByName, atom->index};
    }
    if (m_function) {
        const auto found = m_function->names.constFind(atom);
        if (found != m_function->names.constEnd()) {
            const int index = found.value();
            const ESProperty &entry = m_function->block->variables[std::size_t(index)];
            if (entry.flags & Parameter)
                return {NameKind::Argument, index};
            return {NameKind::Local, index - m_function->block->parameterCount};
        }
        bool throughWith = m_function->inWith;
        for (FunctionInfo *outer = m_function->parent; outer; outer = outer->parent) {
            if (outer->names.contains(atom)) {
                markActivation(m_function);
                return {NameKind::ByName, atom->index};
            }
            throughWith = throughWith || outer->inWith;
        }
        if (throughWith)
            return {NameKind::ByName, atom->index};
    }
    // Top-level text compiled while a function runs is eval'd text: its names are found
    // through the running function's scope chain first.
    if (!m_function && m_evalCode && m_context->scopeHead())
        return {NameKind::ByName, atom->index};
    return {NameKind::Global, globalSlot(atom)};
}

// ---------------------------------------------------------------------------------------------
// Code generation: expressions

void Compilation::generateNumber(double value, int line)
{
    if (value == 0 && !std::signbit(value))
        op(NUM_0, line);
    else if (value == 1)
        op(NUM_1, line);
    else if (value == 2)
        op(NUM_2, line);
    else if (value == 3)
        op(NUM_3, line);
    else if (value == 4)
        op(NUM_4, line);
    else if (value == -1)
        op(NUM_M1, line);
    else
        op(NUM, currentBlock()->addNumber(value), line);
}

void Compilation::generateLoad(ESAtom *atom, int line)
{
    const Resolution r = resolve(atom);
    const bool activation = m_function && m_function->block->needsActivation;
    switch (r.kind) {
    case NameKind::Global: op(GETG, r.slot, line); break;
    case NameKind::Argument: op(activation ? GETAM : GETA, r.slot, line); break;
    case NameKind::Local: op(activation ? GETLM : GETL, r.slot, line); break;
    case NameKind::ByName: op(GETW, r.slot, line); break;
    }
}

void Compilation::generateStoreName(ESAtom *atom, int line)
{
    const Resolution r = resolve(atom);
    const bool activation = m_function && m_function->block->needsActivation;
    switch (r.kind) {
    case NameKind::Global: op(PUTG, r.slot, line); break;
    case NameKind::Argument: op(activation ? PUTAM : PUTA, r.slot, line); break;
    case NameKind::Local: op(activation ? PUTLM : PUTL, r.slot, line); break;
    case NameKind::ByName: op(PUTW, r.slot, line); break;
    }
}

void Compilation::generateStore(Node *target, int line)
{
    switch (target->kind) {
    case TIdentifier:
        generateStoreName(target->atom, line);
        break;
    case NMember:
        generateExpression(target->a, true);
        op(PUTF, target->atom->index, line);
        break;
    case NIndex:
        generateExpression(target->a, true);
        generateExpression(target->b, true);
        op(PUTX, line);
        break;
    default:
        fail(QStringLiteral("not lsh?"));
    }
}

void Compilation::generateClosure(FunctionInfo *f, int line)
{
    // The operand is the function's ordinal until the blocks are registered.
    ESCodeBlock *block = currentBlock();
    op(CLOSURE, f->ordinal, line);
    block->nestedBlocks.pop_back();
    if (m_function)
        m_function->closureSites.push_back(block->length - 2);
    else
        m_topSites.push_back(block->length - 2);
}

void Compilation::generateCall(Node *n)
{
    for (Node *argument : n->list)
        generateExpression(argument, true);
    const int count = int(n->list.size());
    Node *callee = n->a;
    const int line = n->line;
    switch (callee->kind) {
    case TIdentifier: {
        const Resolution r = resolve(callee->atom);
        const bool activation = m_function && m_function->block->needsActivation;
        switch (r.kind) {
        case NameKind::Global: op(CALLG, r.slot, count, line); break;
        case NameKind::Argument: op(activation ? CALLAM : CALLA, r.slot, count, line); break;
        case NameKind::Local: op(activation ? CALLLM : CALLL, r.slot, count, line); break;
        case NameKind::ByName: op(CALLW, r.slot, count, line); break;
        }
        break;
    }
    case NMember:
        generateExpression(callee->a, true);
        op(CALLF, callee->atom->index, count, line);
        break;
    case NIndex:
        generateExpression(callee->a, true);
        generateExpression(callee->b, true);
        op(CALLX, count, line);
        break;
    default:
        generateExpression(callee, true);
        op(CALLV, count, line);
        break;
    }
}

void Compilation::generateIncrement(Node *n, bool want)
{
    const bool increment = n->kind == TInc || n->kind == NPostInc;
    const bool prefix = n->kind == TInc || n->kind == TDec;
    Node *target = n->a;
    const int line = n->line;
    if (target->kind == TIdentifier) {
        const Resolution r = resolve(target->atom);
        const bool activation = m_function && m_function->block->needsActivation;
        if (r.kind == NameKind::ByName) {
            op(STR, target->atom->index, line);
            op(increment ? (prefix ? PREINCX : POSTINCX) : (prefix ? PREDECX : POSTDECX), line);
            if (!want)
                op(DROP, line);
            return;
        }
        ESOpcode code;
        switch (r.kind) {
        case NameKind::Global: code = increment ? INCG : DECG; break;
        case NameKind::Argument: code = activation ? (increment ? INCM : DECAM) : (increment ? INCA : DECA); break;
        default: code = activation ? (increment ? INCLM : DECLM) : (increment ? INCL : DECL); break;
        }
        if (want && !prefix)
            generateLoad(target->atom, line);
        op(code, r.slot, line);
        if (want && prefix)
            generateLoad(target->atom, line);
        return;
    }
    if (target->kind != NMember && target->kind != NIndex)
        fail(QStringLiteral("not lsh?"));
    if (prefix || !want) {
        // current - (-1): the subtraction converts the old value to a number, as ++ must.
        op(increment ? NUM_M1 : NUM_1, line);
        generateExpression(target->a, true);
        if (target->kind == NMember)
            op(STR, target->atom->index, line);
        else
            generateExpression(target->b, true);
        op(SUBX, line);
        if (!want)
            op(DROP, line);
        return;
    }
    // A postfix value needs the old number: object and key go to hidden variables so each
    // is evaluated once.
    ESAtom *objectName = hiddenName();
    ESAtom *keyName = hiddenName();
    ESAtom *oldName = hiddenName();
    for (ESAtom *a : {objectName, keyName, oldName})
        declareVariable(a, DontDelete | DontEnum);
    generateExpression(target->a, true);
    generateStoreName(objectName, line);
    if (target->kind == NMember)
        op(STR, target->atom->index, line);
    else
        generateExpression(target->b, true);
    generateStoreName(keyName, line);
    generateLoad(objectName, line);
    generateLoad(keyName, line);
    op(GETX, line);
    op(POS, line);
    op(DUP, line);
    generateStoreName(oldName, line);
    op(NUM_1, line);
    op(increment ? ADD : SUB, line);
    generateLoad(objectName, line);
    generateLoad(keyName, line);
    op(PUTX, line);
    generateLoad(oldName, line);
}

void Compilation::generateComparison(Node *n, bool want)
{
    // a > b is b < a, with a still evaluated first.
    const ESOpcode code = n->kind == '>' ? LT : LE;
    const int line = n->line;
    if (isConstant(n->a) || isConstant(n->b) || (!n->a->effects && !n->b->effects)) {
        generateExpression(n->b, true);
        generateExpression(n->a, true);
    } else {
        ESAtom *left = hiddenName();
        declareVariable(left, DontDelete | DontEnum);
        generateExpression(n->a, true);
        generateStoreName(left, line);
        generateExpression(n->b, true);
        generateLoad(left, line);
    }
    op(code, line);
    if (!want)
        op(DROP, line);
}

void Compilation::generateExpression(Node *n, bool want)
{
    if (!want && !n->effects)
        return;
    const int line = n->line;
    switch (n->kind) {
    case TNumber: generateNumber(n->number, line); break;
    case TString: op(STR, n->atom->index, line); break;
    case TIdentifier: generateLoad(n->atom, line); break;
    case TThis: op(THIS, line); break;
    case TTrue: op(TRUE_, line); break;
    case TFalse: op(FALSE_, line); break;
    case TNull: op(NULL_, line); break;
    case NElision: op(UNDEFINED, line); break;
    case NMember:
        generateExpression(n->a, true);
        op(GETF, n->atom->index, line);
        break;
    case NIndex:
        generateExpression(n->a, true);
        generateExpression(n->b, true);
        op(GETX, line);
        break;
    case '+': case '-': case '*': case '/': case '%': case '&': case '|': case '^': case TShl: case TShr: case TUshr:
    case TEq: case TNe: case '<': case TLe: case TIdentity: case TNotIdentity: {
        generateExpression(n->a, true);
        generateExpression(n->b, true);
        ESOpcode code;
        switch (n->kind) {
        case '+': code = ADD; break;
        case '-': code = SUB; break;
        case '*': code = MUL; break;
        case '/': code = DIV; break;
        case '%': code = MOD; break;
        case '&': code = BITAND; break;
        case '|': code = BITOR; break;
        case '^': code = BITXOR; break;
        case TShl: code = SHL; break;
        case TShr: code = SHR; break;
        case TUshr: code = USHR; break;
        case TEq: code = EQ; break;
        case TNe: code = NE; break;
        case '<': code = LT; break;
        case TLe: code = LE; break;
        case TIdentity: code = IDENTITY; break;
        default: code = NIDENTITY; break;
        }
        op(code, line);
        break;
    }
    case '>': case TGe:
        generateComparison(n, want);
        return;
    case '!': case '~': case TTypeof:
        generateExpression(n->a, want);
        if (want)
            op(n->kind == '!' ? LOGNOT : n->kind == '~' ? BITNOT : TYPEOF, line);
        return;
    case NNeg:
        generateExpression(n->a, true);
        op(NEG, line);
        break;
    case NPos:
        generateExpression(n->a, true);
        op(POS, line);
        break;
    case TVoid:
        if (!n->a->effects) {
            op(UNDEFINED, line);
            break;
        }
        generateExpression(n->a, want);
        if (want)
            op(VOID, line);
        return;
    case NComma:
        generateExpression(n->a, false);
        generateExpression(n->b, want);
        return;
    case NConditional: {
        int otherwise = ESCodeBlock::emptyLabel;
        int end = ESCodeBlock::emptyLabel;
        generateExpression(n->a, true);
        jump(JF, otherwise, line);
        generateExpression(n->b, want);
        jump(J, end, line);
        place(otherwise);
        generateExpression(n->c, want);
        place(end);
        return;
    }
    case TAndAnd: case TOrOr: {
        int end = ESCodeBlock::emptyLabel;
        generateExpression(n->a, true);
        jump(n->kind == TAndAnd ? LOGAND : LOGOR, end, line);
        generateExpression(n->b, true);
        place(end);
        break;
    }
    case '=': {
        Node *target = n->a;
        if (target->kind != TIdentifier && target->kind != NMember && target->kind != NIndex)
            fail(QStringLiteral("not lsh?"));
        generateExpression(n->b, true);
        if (want)
            op(DUP, line);
        generateStore(target, line);
        return;
    }
    case TAndAssign: case TOrAssign: case TXorAssign: case TShlAssign: case TShrAssign: case TUshrAssign:
    case TAddAssign: case TSubAssign: case TMulAssign: case TDivAssign: case TModAssign: {
        Node *target = n->a;
        const ESOpcode code = compoundOpcode(n->kind);
        if (target->kind == TIdentifier) {
            generateLoad(target->atom, line);
            generateExpression(n->b, true);
            op(code, line);
            if (want)
                op(DUP, line);
            generateStoreName(target->atom, line);
            return;
        }
        if (target->kind != NMember && target->kind != NIndex)
            fail(QStringLiteral("not lsh?"));
        generateExpression(n->b, true);
        generateExpression(target->a, true);
        if (target->kind == NMember)
            op(STR, target->atom->index, line);
        else
            generateExpression(target->b, true);
        op(ESOpcode(code + 1), line);
        break;
    }
    case TInc: case TDec: case NPostInc: case NPostDec:
        generateIncrement(n, want);
        return;
    case TDelete: {
        Node *target = n->a;
        if (target->kind == TIdentifier) {
            const Resolution r = resolve(target->atom);
            if (r.kind == NameKind::ByName) {
                op(DELETEW, target->atom->index, line);
            } else {
                if (!want)
                    return;
                op(FALSE_, line);
            }
        } else if (target->kind == NMember) {
            generateExpression(target->a, true);
            op(STR, target->atom->index, line);
            op(DELETEX, line);
        } else if (target->kind == NIndex) {
            generateExpression(target->a, true);
            generateExpression(target->b, true);
            op(DELETEX, line);
        } else {
            fail(QStringLiteral("not lsh?"));
        }
        break;
    }
    case NCall:
        generateCall(n);
        break;
    case TNew:
        if (n->list.empty() && n->b == nullptr) {
            generateExpression(n->a, true);
            op(NEW, line);
        } else {
            for (Node *argument : n->list)
                generateExpression(argument, true);
            generateExpression(n->a, true);
            op(NEWA, int(n->list.size()), line);
        }
        break;
    case TFunction:
        generateClosure(n->function, line);
        break;
    case NArray: {
        // Long literals go out in chunks so the value stack never holds more than a chunk.
        constexpr std::size_t chunk = 256;
        const std::size_t count = n->list.size();
        // An elision is a hole, not an undefined element: MKARRAY fills every slot, so the
        // holes are deleted again (the length stays).
        const auto deleteHoles = [&](std::size_t end) {
            for (std::size_t i = 0; i < end; ++i) {
                if (n->list[i]->kind != NElision)
                    continue;
                op(DUP, line);
                generateNumber(double(i), line);
                op(DELETEX, line);
                op(DROP, line);
            }
        };
        if (count <= chunk) {
            for (Node *element : n->list)
                generateExpression(element, true);
            op(MKARRAY, int(count), line);
            deleteHoles(count);
            break;
        }
        for (std::size_t i = 0; i < chunk; ++i)
            generateExpression(n->list[i], true);
        op(MKARRAY, int(chunk), line);
        deleteHoles(chunk);
        ESAtom *array = hiddenName();
        declareVariable(array, DontDelete | DontEnum);
        generateStoreName(array, line);
        for (std::size_t i = chunk; i < count; ++i) {
            if (n->list[i]->kind == NElision)
                continue;
            generateExpression(n->list[i], true);
            generateLoad(array, line);
            generateNumber(double(i), line);
            op(PUTX, line);
        }
        generateNumber(double(count), line);
        generateLoad(array, line);
        op(PUTF, esAtoms().length->index, line);
        generateLoad(array, line);
        break;
    }
    case NObject:
        op(NEWOBJ, line);
        for (Node *property : n->list) {
            generateExpression(property->a, true);
            op(INITF, property->atom->index, line);
        }
        break;
    default:
        fail(QStringLiteral("compiler error: unknown node %1").arg(n->kind));
    }
    if (!want)
        op(DROP, line);
}

// ---------------------------------------------------------------------------------------------
// Code generation: statements

void Compilation::leaveFrames(std::size_t target, int line)
{
    // Leaving with bodies and try regions on the way out; a finally part runs on the way.
    for (std::size_t i = m_frames.size(); i-- > target;) {
        if (m_frames[i].isWith) {
            op(ENDWITH, line);
        } else if (m_frames[i].inRegion) {
            op(ENDTRY, line);
            if (Node *body = m_frames[i].finallyBody) {
                // The finally part runs outside its own region, and a jump inside it does
                // not run it again.
                m_frames[i].inRegion = false;
                m_frames[i].finallyBody = nullptr;
                generateStatement(body, false);
                m_frames[i].finallyBody = body;
                m_frames[i].inRegion = true;
            }
        }
    }
}

void Compilation::generateList(Node *n, bool want)
{
    for (Node *f : n->functions)
        generateExpression(f, false);
    const std::size_t count = n->list.size();
    for (std::size_t i = 0; i < count; ++i)
        generateStatement(n->list[i], want && i + 1 == count);
    if (want && count == 0)
        op(UNDEFINED, n->line);
}

void Compilation::generateStatement(Node *n, bool want)
{
    if (!n) {
        if (want)
            op(UNDEFINED, m_line);
        return;
    }
    const int line = n->line;
    if (n->kind == NLabel) {
        m_pendingLabels.push_back(n->atom);
        if (!n->a)
            m_pendingLabels.clear();
        generateStatement(n->a, want);
        return;
    }
    Frame frame;
    frame.node = n;
    frame.labels = std::move(m_pendingLabels);
    m_pendingLabels.clear();
    m_frames.push_back(std::move(frame));
    const std::size_t index = m_frames.size() - 1;
    auto self = [&]() -> Frame & { return m_frames[index]; };
    bool valueLeft = false;
    switch (n->kind) {
    case NList:
        generateList(n, want);
        valueLeft = true;
        break;
    case TVar:
        for (Node *name : n->list) {
            if (name->a) {
                generateExpression(name->a, true);
                generateStoreName(name->atom, name->line);
            }
        }
        break;
    case TIf: {
        int otherwise = ESCodeBlock::emptyLabel;
        generateExpression(n->a, true);
        jump(JF, otherwise, line);
        generateStatement(n->b, false);
        if (n->c) {
            int end = ESCodeBlock::emptyLabel;
            jump(J, end, line);
            place(otherwise);
            generateStatement(n->c, false);
            place(end);
        } else {
            place(otherwise);
        }
        break;
    }
    case TWhile: {
        self().loop = self().breakable = true;
        const int top = here();
        self().continueTarget = top;
        generateExpression(n->a, true);
        jump(JF, self().breakChain, line);
        generateStatement(n->b, false);
        op(J, top, line);
        break;
    }
    case NDo: {
        self().loop = self().breakable = true;
        const int top = here();
        generateStatement(n->b, false);
        place(self().continueChain);
        generateExpression(n->a, true);
        op(JT, top, line);
        break;
    }
    case TFor: {
        self().loop = self().breakable = true;
        if (n->a) {
            if (n->a->kind == TVar)
                generateStatement(n->a, false);
            else
                generateExpression(n->a, false);
        }
        int test = ESCodeBlock::emptyLabel;
        jump(J, test, line);
        const int top = here();
        generateStatement(n->d, false);
        place(self().continueChain);
        if (n->c)
            generateExpression(n->c, false);
        place(test);
        if (!n->b) {
            op(J, top, line);
        } else if (n->b->kind == '<') {
            generateExpression(n->b->a, true);
            generateExpression(n->b->b, true);
            op(JLT, top, line);
        } else {
            generateExpression(n->b, true);
            op(JT, top, line);
        }
        break;
    }
    case NForIn: {
        self().loop = self().breakable = true;
        Node *target = n->a;
        if (target->kind == TIdentifier && target->a) {
            generateExpression(target->a, true);
            generateStoreName(target->atom, line);
        }
        if (target->kind != TIdentifier && target->kind != NMember && target->kind != NIndex)
            fail(QStringLiteral("not lsh?"));
        ESAtom *hidden = hiddenName();
        declareVariable(hidden, DontDelete | DontEnum);
        generateExpression(n->b, true);
        op(ENUM, line);
        generateStoreName(hidden, line);
        int test = ESCodeBlock::emptyLabel;
        jump(J, test, line);
        const int top = here();
        generateStore(target, line);
        generateStatement(n->c, false);
        place(self().continueChain);
        place(test);
        generateLoad(hidden, line);
        op(NEXT, top, line);
        break;
    }
    case TSwitch: {
        self().breakable = true;
        generateExpression(n->a, true);
        std::vector<int> labels(n->list.size(), ESCodeBlock::emptyLabel);
        int defaultLabel = ESCodeBlock::emptyLabel;
        Node *defaultClause = nullptr;
        for (std::size_t i = 0; i < n->list.size(); ++i) {
            Node *clause = n->list[i];
            if (clause->kind == TDefault) {
                defaultClause = clause;
                continue;
            }
            op(DUP, clause->line);
            generateExpression(clause->a, true);
            op(IDENTITY, clause->line);
            jump(JT_DROP, labels[i], clause->line);
        }
        op(DROP, line);
        jump(J, defaultClause ? defaultLabel : self().breakChain, line);
        for (std::size_t i = 0; i < n->list.size(); ++i) {
            Node *clause = n->list[i];
            if (clause == defaultClause)
                place(defaultLabel);
            else
                place(labels[i]);
            generateStatement(clause->b, false);
        }
        break;
    }
    case TWith:
        generateExpression(n->a, true);
        op(WITH, line);
        self().isWith = true;
        ++m_withDepth;
        generateStatement(n->b, false);
        --m_withDepth;
        self().isWith = false;
        op(ENDWITH, line);
        break;
    case TReturn:
        if (n->a)
            generateExpression(n->a, true);
        leaveFrames(0, line);
        op(n->a ? RET : RETU, line);
        break;
    case TBreak: case TContinue: {
        const bool isBreak = n->kind == TBreak;
        std::size_t target = m_frames.size();
        for (std::size_t i = index; i-- > 0;) {
            const Frame &candidate = m_frames[i];
            if (n->atom) {
                bool has = false;
                for (ESAtom *label : candidate.labels)
                    has = has || label == n->atom;
                if (!has)
                    continue;
                if (!isBreak && !candidate.loop)
                    fail(QStringLiteral("labeled 'continue' doesn't mark a loop"));
                target = i;
                break;
            }
            if (isBreak ? candidate.breakable : candidate.loop) {
                target = i;
                break;
            }
        }
        if (target == m_frames.size()) {
            if (n->atom)
                fail(QStringLiteral("can't find label ") + n->atom->text);
            if (isBreak)
                fail(QStringLiteral("'break' not in a 'for' or 'while' loop"));
            break;
        }
        // A break that leaves a labelled with or try leaves its scope or region as well.
        const bool leaveGoal = isBreak && (m_frames[target].isWith || m_frames[target].inRegion);
        leaveFrames(leaveGoal ? target : target + 1, line);
        Frame &goal = m_frames[target];
        if (isBreak)
            jump(J, goal.breakChain, line);
        else if (goal.continueTarget >= 0)
            op(J, goal.continueTarget, line);
        else
            jump(J, goal.continueChain, line);
        break;
    }
    case NThrow:
        generateExpression(n->a, true);
        op(THROW, line);
        break;
    case NTry: {
        int handler = ESCodeBlock::emptyLabel;
        int end = ESCodeBlock::emptyLabel;
        jump(TRY, handler, line);
        self().inRegion = true;
        self().finallyBody = n->c;
        generateStatement(n->a, false);
        self().inRegion = false;
        op(ENDTRY, line);
        if (n->atom) {
            int finallyLabel = ESCodeBlock::emptyLabel;
            jump(J, n->c ? finallyLabel : end, line);
            place(handler);
            int rethrow = ESCodeBlock::emptyLabel;
            if (n->c) {
                jump(TRY, rethrow, line);
                self().inRegion = true;
            }
            // The parameter lives in a scope of its own for the clause, which names inside
            // it reach as they reach a with object's properties.
            op(CATCHSCOPE, n->atom->index, line);
            Frame clause;
            clause.node = n;
            clause.isWith = true;
            m_frames.push_back(std::move(clause));
            ++m_withDepth;
            generateStatement(n->b, false);
            --m_withDepth;
            m_frames.pop_back();
            op(ENDWITH, line);
            if (n->c) {
                self().inRegion = false;
                op(ENDTRY, line);
                self().finallyBody = nullptr;
                place(finallyLabel);
                generateStatement(n->c, false);
                jump(J, end, line);
                place(rethrow);
                generateStatement(n->c, false);
                op(THROW, line);
            }
        } else {
            self().finallyBody = nullptr;
            generateStatement(n->c, false);
            jump(J, end, line);
            place(handler);
            generateStatement(n->c, false);
            op(THROW, line);
        }
        place(end);
        break;
    }
    default:
        generateExpression(n, want);
        valueLeft = true;
        break;
    }
    place(m_frames[index].breakChain);
    m_frames.pop_back();
    if (want && !valueLeft)
        op(UNDEFINED, line);
}

void Compilation::generateFunctionBody(FunctionInfo *f)
{
    if (f->usesArguments) {
        op(ARGUMENTS, f->body->line);
        generateStoreName(esAtoms().arguments, f->body->line);
    }
    generateStatement(f->body, false);
    op(RETU, m_line);
}

// ---------------------------------------------------------------------------------------------
// The passes of a compilation: parse the whole text, generate the functions innermost first,
// then the top level, then register the blocks.

void Compilation::generateFunctions()
{
    for (FunctionInfo *f : m_pending) {
        m_function = f;
        m_frames.clear();
        m_withDepth = 0;
        const bool hadActivation = f->block->needsActivation;
        generateFunctionBody(f);
        if (f->block->needsActivation != hadActivation || f->usesArguments) {
            // Second pass: the slots now live in an activation object.
            ESCodeBlock *block = f->block.get();
            block->length = 0;
            block->nestedBlocks.clear();
            f->closureSites.clear();
            m_frames.clear();
            generateFunctionBody(f);
        }
    }
    m_function = nullptr;
    m_frames.clear();
}

void Compilation::registerFunctions()
{
    // Every block gets its registry index, then the CLOSURE operands are patched to it.
    for (auto &f : m_functions)
        f->registryIndex = m_context->registerCodeBlock(std::move(f->block));
    auto patch = [&](ESCodeBlock *block, const std::vector<int> &sites) {
        block->nestedBlocks.clear();
        for (int position : sites) {
            const int ordinal = block->operandAt(position);
            const int index = m_functions[std::size_t(ordinal)]->registryIndex;
            if (index > 65535)
                throw ESCompileError{QStringLiteral("compiler error: operand too large")};
            block->code[position] = uint8_t(index >> 8);
            block->code[position + 1] = uint8_t(index);
            block->nestedBlocks.push_back(index);
        }
    };
    for (auto &f : m_functions)
        patch(m_context->codeBlock(f->registryIndex), f->closureSites);
    if (m_top)
        patch(m_top.get(), m_topSites);
}

std::unique_ptr<ESCodeBlock> Compilation::compileProgram()
{
    m_top = std::make_unique<ESCodeBlock>();
    m_function = nullptr;
    Node *program = parseProgram();
    generateFunctions();
    m_function = nullptr;
    m_frames.clear();
    generateStatement(program, true);
    op(RET, m_line);
    registerFunctions();
    return std::move(m_top);
}

ESObject *Compilation::compileFunction(const QString &parameters, const QString &body)
{
    auto info = std::make_unique<FunctionInfo>();
    FunctionInfo *f = info.get();
    f->block = std::make_unique<ESCodeBlock>();
    f->ordinal = 0;
    m_functions.push_back(std::move(info));
    m_function = f;
    setSource(parameters);
    parseParameters(f, TEnd);
    setSource(body);
    m_functionDepth = 1;
    f->body = parseProgram();
    m_functionDepth = 0;
    m_pending.push_back(f);
    generateFunctions();
    registerFunctions();
    m_context->setCurrentLine(0);
    ESCodeBlock *block = m_context->codeBlock(f->registryIndex);
    auto *closure = m_context->newClosure(block->parameterCount);
    closure->localCount = block->localCount;
    closure->codeBlock = block;
    closure->scope = nullptr;
    ESObject *function = m_context->newFunctionObject(m_context->functionPrototype(), closure, closure,
                                                      m_context->nativeClass(ESContext::FunctionClass));
    function->value = ESValue::fromAtom(internAtom(QStringLiteral("anonymous")));
    m_context->putProperty(function, ReadOnly | DontEnum | DontDelete, esAtoms().length,
                           ESValue::fromNumber(block->parameterCount));
    ESObject *prototype = m_context->newPlainObject();
    m_context->putProperty(function, DontEnum, esAtoms().prototype, ESValue::fromObject(prototype));
    m_context->putProperty(prototype, DontEnum, esAtoms().constructor, ESValue::fromObject(function));
    return function;
}

} // namespace ESCompile

ESCodeBlock *ESCompiler::compile()
{
    ESCompile::Compilation compiler(m_context, m_source);
    // The flag covers this compile only, not texts the eval'd code itself evaluates.
    compiler.setEvalCode(m_context->compilingEvalCode());
    m_context->setCompilingEvalCode(false);
    return compiler.compileProgram().release();
}

ESObject *ESCompiler::compileFunction(const QString &parameters, const QString &body)
{
    ESCompile::Compilation compiler(m_context, QString());
    return compiler.compileFunction(parameters, body);
}
