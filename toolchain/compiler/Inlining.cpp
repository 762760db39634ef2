// Calls of small static functions taken in line. The function's return value is kept, as it
// was read, in the unit's records (the function's own trees go once its code is written);
// each call copies it with the parameters' reads replaced by the arguments themselves, where
// that evaluates every argument as the call would. A call whose arguments would need locals
// of their own stays a call: those locals would take frame room for the whole statement.
#include "toolchain/compiler/Inlining.h"

#include "toolchain/compiler/CParser.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/CodeGenContext.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/TreeMarks.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A value worth copying into every call: at most this many nodes, and out of line at most
// this many bytes besides the return and the saved registers (a call costs four, and the
// callee's frame and return address on the stack).
constexpr unsigned maxInlineNodes = 24;
constexpr int maxInlineBytes = 16;

bool inlineScalar(const CType *t)
{
    const CType *u = unqualifiedConst(t);
    return isInteger(u) || isPointer(u) || isEnum(u);
}

// The parameter a tree reads (INDIR of its address), or null.
const SymbolEntry *parameterRead(const ExprTree *t)
{
    if (!t || generic(t->op) != INDIR || !t->kids[0] || generic(t->kids[0]->op) != ADDRF)
        return nullptr;
    return t->kids[0]->symbol;
}

// How the body uses one parameter: reads counted along every path (a shared read counts at
// each place it is used), whether one is where the body may not evaluate it, and whether the
// parameter is used otherwise than read (stored to, incremented).
struct ParameterUse {
    int reads = 0;
    bool conditional = false;
    bool written = false;
};

void measureParameterUse(const ExprTree *t, const SymbolEntry *p, bool conditional, ParameterUse &use, int depth = 0)
{
    if (!t || depth > 200)
        return;
    if (parameterRead(t) == p) {
        ++use.reads;
        use.conditional = use.conditional || conditional;
        return;
    }
    const int g = generic(t->op);
    if (g == ADDRF && t->symbol == p) {
        use.written = true;
        return;
    }
    const bool second = conditional || g == AND || g == OR || g == COND;
    measureParameterUse(t->kids[0], p, conditional, use, depth + 1);
    measureParameterUse(t->kids[1], p, second, use, depth + 1);
}

// Evaluating the tree changes nothing and reads nothing that may change under it.
bool effectFree(const ExprTree *t, int depth = 0)
{
    if (!t)
        return true;
    if (depth > 200)
        return false;
    const int g = generic(t->op);
    if (g == ASGN || g == CALL || g == ARG || t->hasCall || isVolatileAccess(t))
        return false;
    return effectFree(t->kids[0], depth + 1) && effectFree(t->kids[1], depth + 1);
}

// The body reads its parameters and numbers only (no object another argument may change).
bool readsOnlyParameters(const ExprTree *t, int depth = 0)
{
    if (!t)
        return true;
    if (depth > 200)
        return false;
    if (parameterRead(t))
        return true;
    const int g = generic(t->op);
    if (g == INDIR || g == ASGN || isAddressOp(t->op))
        return false;
    return readsOnlyParameters(t->kids[0], depth + 1) && readsOnlyParameters(t->kids[1], depth + 1);
}

// A copy of a tree, shared subtrees shared again, in the unit's arena or the current
// function's, with each parameter's reads replaced by its argument.
class TreeCopy {
public:
    TreeCopy(Compilation &comp, bool unitArena) : m_comp(comp), m_unit(unitArena) {}

    // Parameters read as the argument itself, already converted to the parameter's type.
    std::map<const SymbolEntry *, ExprTree *, SymbolOrder> substitutes;

    ExprTree *copy(const ExprTree *t)
    {
        if (!t)
            return nullptr;
        if (const auto found = m_done.find(t); found != m_done.end())
            return found->second;
        // Each read gets an argument of its own: the code generator takes a node used in
        // two places for one value it may keep in a register between them.
        if (const SymbolEntry *p = parameterRead(t))
            if (const auto s = substitutes.find(p); s != substitutes.end()) {
                std::map<const ExprTree *, ExprTree *> within;
                return m_done[t] = fresh(s->second, within);
            }
        ExprTree *left = copy(t->kids[0]);
        ExprTree *right = copy(t->kids[1]);
        ExprTree *n = m_unit ? frontEndNew<ExprTree>() : newTree(t->op, t->type, left, right);
        n->op = t->op;
        n->type = t->type;
        n->kids[0] = left;
        n->kids[1] = right;
        n->hasCall = t->hasCall;
        if (m_unit) {
            // newTree measures the copies in a function's arena, whose kids may be arguments.
            n->size = t->size;
            n->height = t->height;
        }
        n->value = t->value;
        n->symbol = t->symbol;
        n->field = t->field;
        n->targetNode = nullptr;
        n->cachedNeed = 0;
        m_done[t] = n;
        return n;
    }

private:
    static ExprTree *fresh(const ExprTree *t, std::map<const ExprTree *, ExprTree *> &within)
    {
        if (!t)
            return nullptr;
        if (const auto found = within.find(t); found != within.end())
            return found->second;
        ExprTree *n = newTree(t->op, t->type, fresh(t->kids[0], within), fresh(t->kids[1], within));
        n->hasCall = t->hasCall;
        n->value = t->value;
        n->symbol = t->symbol;
        n->field = t->field;
        return within[t] = n;
    }

    Compilation &m_comp;
    bool m_unit;
    std::map<const ExprTree *, ExprTree *> m_done;
};

// What a value taken in line may hold: no calls (nor the intrinsics that look like them),
// no locals of the function, no parameter whose address is taken, no structure temporaries.
bool inlineableValue(const ExprTree *t, const std::vector<SymbolEntry *> &parameters, int depth = 0)
{
    if (!t)
        return true;
    if (depth > 64)
        return false;
    const int g = generic(t->op);
    if (g == CALL || g == ARG || g == ADDRL || t->hasCall)
        return false;
    if (g == COND && t->symbol)
        return false;
    if (g == ADDRF && std::find(parameters.begin(), parameters.end(), t->symbol) == parameters.end())
        return false;
    return inlineableValue(t->kids[0], parameters, depth + 1) && inlineableValue(t->kids[1], parameters, depth + 1);
}

// Whether evaluating an argument may call (a call, or an operator the target calls a routine
// for) or branch: a call evaluates such arguments first, last to first.
bool argumentCallsOrBranches(const ExprTree *t, int depth = 0)
{
    if (!t || depth > 200)
        return t != nullptr;
    const int g = generic(t->op);
    if (g == CALL || g == COND || g == AND || g == OR || t->hasCall)
        return true;
    if ((g == MUL || g == DIV || g == MOD) && !(isConstantNode(t->kids[0]) && isConstantNode(t->kids[1])))
        return true;
    if ((g == LSH || g == RSH) && !isConstantNode(t->kids[1]))
        return true;
    return argumentCallsOrBranches(t->kids[0], depth + 1) || argumentCallsOrBranches(t->kids[1], depth + 1);
}

// The order a call evaluates its arguments in: those it pushes, last to first; of those
// in registers, the ones that call or branch, last to first; then the rest, first to last.
std::vector<size_t> argumentOrder(const std::vector<ExprTree *> &args)
{
    std::vector<size_t> stacked, complex, simple;
    int limit = 16;
    for (size_t i = 0; i < args.size(); ++i) {
        const int k = groupSize(unqualifiedConst(args[i]->type)->size);
        if (limit - k > 11) {
            limit -= k;
            (argumentCallsOrBranches(args[i]) ? complex : simple).push_back(i);
        } else {
            stacked.push_back(i);
        }
    }
    std::vector<size_t> order(stacked.rbegin(), stacked.rend());
    order.insert(order.end(), complex.rbegin(), complex.rend());
    order.insert(order.end(), simple.begin(), simple.end());
    return order;
}

} // namespace

void rememberReturnValue(Compilation &comp, ExprTree *value)
{
    FrontEndState &f = comp.frontEnd;
    f.returnSnapshot = nullptr;
    f.returnsSeen += 1;
    if (comp.settings.optimisationLevel <= 0 || !value || value->size > maxInlineNodes)
        return;
    TreeCopy copy(comp, true);
    f.returnSnapshot = copy.copy(value);
}

namespace {

void noteQuietFunction(Compilation &comp, const FunctionDefinition &d)
{
    const FunctionAttributes &a = d.attributes;
    if (!d.function || d.function->storageClass != StorageStatic || a.monitor || a.interrupt ||
        a.controlInterrupt || a.topLevel || !d.body || d.body->statements.size() != 1 || !d.body->locals.empty() ||
        !d.body->statics.empty())
        return;
    const CType *type = unqualified(d.function->type);
    if (type->kind != KindFunction || !inlineScalar(type->base) || d.bodyParameters.size() != d.callerParameters.size())
        return;
    for (const SymbolEntry *p : d.bodyParameters)
        if (!p || p->structArg || !inlineScalar(p->type) || hasQualifier(p->type, KindVolatile))
            return;
    const auto *ret = stmtCast<const ReturnStmt>(d.body->statements.front());
    if (ret && ret->value && effectFree(ret->value))
        comp.frontEnd.quietFunctions.insert(d.function);
}

} // namespace

void noteInlineBody(Compilation &comp, const FunctionDefinition *definition)
{
    FrontEndState &f = comp.frontEnd;
    if (comp.settings.optimisationLevel > 0 && definition)
        noteQuietFunction(comp, *definition);
    ExprTree *value = f.returnSnapshot;
    const int returns = f.returnsSeen;
    f.returnSnapshot = nullptr;
    f.returnsSeen = 0;
    if (comp.settings.optimisationLevel <= 0 || !value || returns != 1 || !definition)
        return;
    const FunctionDefinition &d = *definition;
    SymbolEntry *function = d.function;
    const FunctionAttributes &a = d.attributes;
    if (!function || function->storageClass != StorageStatic || a.monitor || a.interrupt ||
        a.controlInterrupt || a.topLevel || !a.vectors.empty() || !a.section.empty())
        return;
    CType *type = unqualified(function->type);
    if (type->kind != KindFunction || !type->params || isVariadic(comp, type) || !inlineScalar(type->base))
        return;
    if (comp.outputSections && function->name &&
        comp.outputSections->aliases.count(std::string(function->name->text, size_t(function->name->length))))
        return;
    const CompoundStmt *body = d.body;
    if (!body || body->statements.size() != 1 || !body->locals.empty() || !body->statics.empty())
        return;
    const auto *ret = stmtCast<const ReturnStmt>(body->statements.front());
    if (!ret || !ret->value)
        return;
    if (d.bodyParameters.size() != d.callerParameters.size())
        return;
    for (const SymbolEntry *p : d.bodyParameters)
        if (!p || p->addressed || p->structArg || !inlineScalar(p->type))
            return;
    if (!inlineableValue(value, d.bodyParameters))
        return;
    f.inlineBodies[function] = InlineBody{value, d.bodyParameters};
}

void noteGeneratedSize(Compilation &comp, const SymbolEntry *function, long bytes, int savingBytes)
{
    const auto found = comp.frontEnd.inlineBodies.find(function);
    if (found != comp.frontEnd.inlineBodies.end())
        found->second.bodyBytes = int(std::max(0L, bytes - 2 - savingBytes));
}

ExprTree *inlineCall(Compilation &comp, ExprTree *function, ExprTree *arguments, int count)
{
    if (comp.settings.optimisationLevel <= 0 || !function || generic(function->op) != ADDRG || !function->symbol)
        return nullptr;
    FrontEndState &f = comp.frontEnd;
    const auto found = f.inlineBodies.find(function->symbol);
    if (found == f.inlineBodies.end() || !f.localTemporary)
        return nullptr;
    InlineBody &body = found->second;
    // A copy costs its body's code at every call, where the call costs its own four bytes.
    if (body.bodyBytes < 0 || body.bodyBytes > maxInlineBytes)
        return nullptr;
    if (size_t(count) != body.parameters.size())
        return nullptr;
    std::vector<ExprTree *> args;
    for (ExprTree *a = arguments; a; a = a->kids[1]) {
        if (generic(a->op) != ARG || a->value.i != 0 || !a->kids[0])
            return nullptr;
        args.insert(args.begin(), a->kids[0]);
    }
    if (args.size() != body.parameters.size())
        return nullptr;

    const std::vector<size_t> order = argumentOrder(args);

    TreeCopy copy(comp, false);
    std::vector<ExprTree *> stores(args.size(), nullptr);
    // An argument that needs no local of its own is read where the body reads the parameter:
    // a number or a small value that nothing changes while the body runs (a body that changes
    // nothing), or, once per call, an argument read exactly once where the body always
    // evaluates it, when the body reads nothing but its parameters and no other argument has
    // effects, so every effect keeps its place.
    const bool quietBody = effectFree(body.value);
    const bool ownReads = quietBody && readsOnlyParameters(body.value);
    bool movedOne = false;
    int impure = 0;
    for (ExprTree *a : args)
        impure += effectFree(a) ? 0 : 1;
    for (size_t i = 0; i < args.size(); ++i) {
        SymbolEntry *parameter = body.parameters[i];
        ParameterUse use;
        measureParameterUse(body.value, parameter, false, use);
        ExprTree *converted = args[i];
        if (!use.written && quietBody) {
            const bool small = effectFree(converted) && converted->size <= 3;
            const bool once = use.reads == 1 && !use.conditional && ownReads && !movedOne && impure <= 1;
            if (small || once || use.reads == 0) {
                converted = castTree(comp, converted, unqualified(parameter->type));
                if (use.reads == 0) {
                    // Evaluated for its effects alone, where the call would have evaluated it.
                    if (!effectFree(converted))
                        stores[i] = converted;
                    continue;
                }
                if (!small)
                    movedOne = true;
                copy.substitutes[parameter] = converted;
                continue;
            }
        }
        // Held in a local of its own, the argument would take room in the caller's frame for
        // the whole statement: more stack than the call it saves. The call stays.
        return nullptr;
    }
    ExprTree *value = copy.copy(body.value);
    for (auto i = order.rbegin(); i != order.rend(); ++i)
        if (stores[*i])
            value = newTree(makeOp(comp, RIGHT, value->type), value->type, stores[*i], value);
    ++body.copies;
    // The type a call's value has.
    CType *r = unqualified(unqualified(function->symbol->type)->base);
    if (r->kind == KindEnum)
        r = r->base;
    return value->type == r ? value : castTree(comp, value, r);
}

bool usedOnlyInCopies(const Compilation &comp, const SymbolEntry *function)
{
    const FrontEndState &f = comp.frontEnd;
    const auto found = f.inlineBodies.find(function);
    if (found == f.inlineBodies.end() || !function->name)
        return false;
    // Every naming of the function, by its symbol or by a declaration of the same name, went
    // into a copy: nothing refers to its code.
    const int copies = found->second.copies;
    const auto uses = f.functionUses.find(function);
    const auto names = f.functionNameUses.find(static_cast<const void *>(function->name));
    return (uses == f.functionUses.end() ? 0 : uses->second) == copies &&
           (names == f.functionNameUses.end() ? 0 : names->second) == copies;
}

namespace {

// A function called once, from anywhere in the unit, is generated inside its caller. The
// statement that makes the call gets a block in front of it: the parameters, now locals of
// that block, take the arguments in the order the call would evaluate them, the body follows
// with its returns as stores to a result local and jumps to the block's end, and the statement
// reads the result where it made the call; a structure or union result has no local of its own,
// the returns copying it to the address the call would have passed. The call may sit anywhere its statement evaluates it
// once and unconditionally: a comma's left side with effects is evaluated first, before the
// arguments. A call in the second operand of && or || or in a branch of ?: has the operator
// go in front as statements that make the call where it would; one in a loop's test stays a
// call. A parameter that is passed a number or an address and only read is that constant in
// the body. The body's statements, symbols and trees move into the caller
// (the function has no other use), so its warnings stay as they were, at its own lines.
class CalledOnce {
public:
    CalledOnce(Compilation &comp, const std::vector<FunctionDefinition *> &functions,
               std::vector<std::unique_ptr<Stmt>> &statements)
        : m_comp(comp), m_statements(statements)
    {
        for (FunctionDefinition *d : functions)
            if (eligible(*d))
                m_candidates[d->function] = d;
    }

    bool any() const { return !m_candidates.empty(); }

    std::set<const SymbolEntry *, SymbolOrder> run(const std::vector<FunctionDefinition *> &functions)
    {
        if (m_candidates.empty())
            return {};
        // Uses of the locals built here count as those of the statement they stand in.
        const float savedWeight = m_comp.frontEnd.executionWeight;
        m_comp.frontEnd.executionWeight = 1.0f;
        for (FunctionDefinition *d : functions) {
            if (m_taken.count(d->function) || !d->body)
                continue;
            m_root = d;
            for (Stmt *&s : d->body->statements)
                statement(s);
        }
        m_comp.frontEnd.executionWeight = savedWeight;
        return m_taken;
    }

private:
    struct Site {
        ExprTree *node = nullptr;           // RIGHT(arguments, CALL) or a CALL without any
        FunctionDefinition *callee = nullptr;
        std::vector<ExprTree *> arguments;  // first to last
        std::vector<ExprTree *> hoisted;    // commas whose left side goes in front, outer first
        bool leftOfComma = false;           // the call is the left side of the comma it is in
        // Where the call is in the second operand of && or || or in a branch of ?:, the
        // operator itself (`node`), which goes in front of the statement as statements.
        bool conditional = false;
        FunctionDefinition *conditionalCallee = nullptr;
        // The callee returns a structure or union: its first argument is the address the
        // result goes to, and the call's value is read from there by the node above it.
        bool structResult = false;
    };

    template <class T, class... A> T *make(A &&...args)
    {
        auto *s = new T(std::forward<A>(args)...);
        m_statements.emplace_back(s);
        return s;
    }

    bool eligible(const FunctionDefinition &d) const
    {

        SymbolEntry *function = d.function;
        const FunctionAttributes &a = d.attributes;
        if (!function || !d.body || function->storageClass != StorageStatic || a.monitor || a.interrupt ||
            a.controlInterrupt || a.topLevel || !a.vectors.empty() || !a.section.empty() || d.callsSetjmp ||
            d.oldStyle)
            return false;
        const FrontEndState &f = m_comp.frontEnd;
        auto count = [](const auto &map, const auto *key) {
            const auto found = map.find(key);
            return found == map.end() ? 0 : found->second;
        };
        if (count(f.functionUses, function) != 1 || count(f.functionCalls, function) != 1 ||
            count(f.functionNameUses, static_cast<const void *>(function->name)) != 1)
            return false;
        if (m_comp.outputSections && function->name &&
            m_comp.outputSections->aliases.count(std::string(function->name->text, size_t(function->name->length))))
            return false;
        CType *type = unqualified(function->type);
        if (type->kind != KindFunction || !hasPrototype(type) || isVariadic(m_comp, type))
            return false;
        const CType *r = unqualifiedConst(type->base);
        // A structure or union result comes through the hidden pointer the parameters start
        // with, which the body stores through like any pointer. A complex result stays a call:
        // its value is built in registers and temporaries the body does not see as one object.
        const bool structResult = isStructOrUnion(r) && r->size > 0;
        if (!structResult && (isStructOrUnion(r) || isComplex(r) || (!isVoid(r) && !isScalar(r) && !isEnum(r))))
            return false;
        if (d.bodyParameters.size() != d.callerParameters.size() || (structResult && d.bodyParameters.empty()))
            return false;
        // A structure parameter is already the address of the copy its caller makes.
        for (const SymbolEntry *p : d.bodyParameters)
            if (!p || !p->type || !(isScalar(unqualifiedConst(p->type)) || isEnum(unqualifiedConst(p->type))))
                return false;
        return true;
    }

    // The call a node makes of a function taken in line here, with its arguments, or null.
    FunctionDefinition *calleeOf(ExprTree *t, std::vector<ExprTree *> &arguments) const
    {
        ExprTree *call = t;
        ExprTree *chain = nullptr;
        if (generic(t->op) == RIGHT && t->kids[0] && generic(t->kids[0]->op) == ARG && t->kids[1] &&
            generic(t->kids[1]->op) == CALL) {
            chain = t->kids[0];
            call = t->kids[1];
        }
        if (generic(call->op) != CALL || !call->kids[0] || generic(call->kids[0]->op) != ADDRG)
            return nullptr;
        // A structure result's address: the temporary the call's value is read from, or the
        // object an assignment of the call's value sends it to.
        ExprTree *resultAddress = call->kids[1];
        if (resultAddress && (!isAddressOp(resultAddress->op) || !resultAddress->symbol || resultAddress->kids[0] ||
                              resultAddress->kids[1]))
            return nullptr;
        const auto found = m_candidates.find(call->kids[0]->symbol);
        if (found == m_candidates.end() || m_taken.count(found->first) || found->second == m_root ||
            found->second->codeSection != m_root->codeSection)
            return nullptr;
        if (m_comp.settings.calledOnceApart.count({nameOf(found->first), nameOf(m_root->function)}))
            return nullptr;
        arguments.clear();
        for (ExprTree *a = chain; a; a = a->kids[1]) {
            if (generic(a->op) != ARG || a->value.i != 0 || !a->kids[0])
                return nullptr;
            arguments.insert(arguments.begin(), a->kids[0]);
        }
        const CType *r = unqualifiedConst(unqualifiedConst(found->first->type)->base);
        if (isStructOrUnion(r) != (resultAddress != nullptr))
            return nullptr;
        if (resultAddress)
            arguments.insert(arguments.begin(), resultAddress);
        if (arguments.size() != found->second->bodyParameters.size())
            return nullptr;
        return found->second;
    }

    static std::string nameOf(const SymbolEntry *function)
    {
        return function->name ? std::string(function->name->text, size_t(function->name->length)) : std::string();
    }

    static const ExprTree *call(const ExprTree *callNode)
    {
        return generic(callNode->op) == RIGHT ? callNode->kids[1] : callNode;
    }

    static bool isCallNode(const ExprTree *t)
    {
        return generic(t->op) == CALL || (generic(t->op) == RIGHT && t->kids[0] && generic(t->kids[0]->op) == ARG &&
                                          t->kids[1] && generic(t->kids[1]->op) == CALL);
    }

    // The first call the tree evaluates once and unconditionally of a function taken in line.
    bool find(ExprTree *t, Site &site, TreeMarks &seen, const ExprTree *parent, int depth)
    {
        if (!t || depth > 1200 || !seen.insert(t))
            return false;
        const int g = generic(t->op);
        if (isCallNode(t)) {
            if (FunctionDefinition *callee = calleeOf(t, site.arguments)) {
                site.node = t;
                site.callee = callee;
                site.leftOfComma = parent && generic(parent->op) == RIGHT && parent->kids[0] == t;
                site.structResult = generic(call(t)->op) == CALL && call(t)->kids[1];
                return true;
            }
            // Another call: its arguments are evaluated before it, its callee's address too.
            return g == RIGHT && find(t->kids[0], site, seen, t, depth + 1);
        }
        switch (g) {
        case AND:
        case OR:
        case COND: {
            if (find(t->kids[0], site, seen, t, depth + 1))
                return true;
            if (!t->kids[1] || (g == COND && (t->symbol || generic(t->kids[1]->op) != RIGHT)))
                return false;
            // A call the operator may not evaluate: the operator's evaluation becomes
            // statements that make the call only where the operator would.
            Site inner;
            for (ExprTree *operand : g == COND ? std::vector<ExprTree *>{t->kids[1]->kids[0], t->kids[1]->kids[1]}
                                               : std::vector<ExprTree *>{t->kids[1]})
                if (find(operand, inner, seen, t, depth + 1) && !inner.structResult && convertsPlainly(inner)) {
                    site.node = t;
                    site.callee = inner.callee;
                    site.conditionalCallee = inner.callee;
                    site.arguments.clear();
                    site.conditional = true;
                    site.leftOfComma = parent && generic(parent->op) == RIGHT && parent->kids[0] == t;
                    return true;
                }
            return false;
        }
        case RIGHT: {
            if (find(t->kids[0], site, seen, t, depth + 1))
                return true;
            if (!t->kids[1])
                return false;
            const bool quiet = effectFree(t->kids[0]);
            if (!quiet)
                site.hoisted.push_back(t);
            if (find(t->kids[1], site, seen, t, depth + 1))
                return true;
            if (!quiet)
                site.hoisted.pop_back();
            return false;
        }
        default:
            return find(t->kids[0], site, seen, t, depth + 1) || find(t->kids[1], site, seen, t, depth + 1);
        }
    }

    // The tree with the call replaced by the result's read and each hoisted comma by its right
    // side; the nodes above them are copied, each once, so shared subtrees stay shared.
    class Rebuild {
    public:
        Rebuild(const Site &site, ExprTree *replacement) : m_site(site), m_replacement(replacement) {}

        ExprTree *operator()(ExprTree *t) { return rebuild(t); }
        bool failed = false;

    private:
        bool above(ExprTree *t)
        {
            if (!t)
                return false;
            if (t == m_site.node)
                return true;
            if (const auto found = m_above.find(t); found != m_above.end())
                return found->second;
            m_above[t] = false;
            const bool result = above(t->kids[0]) || above(t->kids[1]);
            return m_above[t] = result;
        }

        ExprTree *rebuild(ExprTree *t)
        {
            if (!t)
                return nullptr;
            if (t == m_site.node)
                return m_replacement;
            if (const auto found = m_copies.find(t); found != m_copies.end())
                return found->second;
            if (!above(t))
                return t;
            if (std::find(m_site.hoisted.begin(), m_site.hoisted.end(), t) != m_site.hoisted.end())
                return m_copies[t] = rebuild(t->kids[1]);
            ExprTree *left = rebuild(t->kids[0]);
            ExprTree *right = rebuild(t->kids[1]);
            if (generic(t->op) == RIGHT && !left && t->kids[0])
                return m_copies[t] = right;
            // What is left of a structure result's read, as in the address a call's value is
            // passed on by, is a read of the result object the comma need not make.
            if (m_site.structResult && generic(t->op) == RIGHT && left != t->kids[0] && right && effectFree(left))
                return m_copies[t] = right;
            if ((!left && t->kids[0]) || (!right && t->kids[1]))
                failed = true;
            ExprTree *n = newTree(t->op, t->type, left, right);
            n->hasCall = t->hasCall && (generic(t->op) == CALL || hasCall(left) || hasCall(right));
            n->value = t->value;
            n->symbol = t->symbol;
            n->field = t->field;
            return m_copies[t] = n;
        }

        const Site &m_site;
        ExprTree *m_replacement;
        std::map<const ExprTree *, bool> m_above;
        std::map<const ExprTree *, ExprTree *> m_copies;
    };

    // The operator nodes of a tree (leaves may be shared freely: they read or name, once).
    static void innerNodes(const ExprTree *t, TreeMarks &nodes)
    {
        if (!t || (!t->kids[0] && !t->kids[1]) || !nodes.insert(t))
            return;
        innerNodes(t->kids[0], nodes);
        innerNodes(t->kids[1], nodes);
    }

    static bool shares(const ExprTree *t, const TreeMarks &nodes, TreeMarks &seen)
    {
        if (!t || (!t->kids[0] && !t->kids[1]) || !seen.insert(t))
            return false;
        return nodes.contains(t) || shares(t->kids[0], nodes, seen) || shares(t->kids[1], nodes, seen);
    }

    // Whether a value converts to the type with integer conversions alone (or none): the
    // stores built here need no run-time routine and give no diagnostic.
    bool plainConversion(const CType *from, const CType *to) const
    {
        from = unqualifiedConst(from);
        to = unqualifiedConst(to);
        if (sameType(m_comp, from, to, false))
            return true;
        auto integral = [](const CType *t) { return isInteger(t) || isEnum(t) || isPointer(t); };
        return integral(from) && integral(to);
    }

    ExprTree *store(SymbolEntry *local, ExprTree *value)
    {
        CType *type = unqualified(local->type);
        if (!sameType(m_comp, unqualified(value->type), type, false))
            value = castTree(m_comp, value, type);
        ExprTree *read = identifierTree(m_comp, local);
        ExprTree *address = generic(read->op) == INDIR ? read->kids[0] : read;
        return newTree(makeOp(m_comp, ASGN, type), type, address, value);
    }

    // The parameter's uses in the body: its reads, and whether it is used otherwise (stored
    // to, incremented, its address taken).
    class ParameterReads : public Visitor {
    public:
        explicit ParameterReads(const SymbolEntry *parameter) : m_parameter(parameter) {}
        std::vector<ExprTree *> reads;
        bool otherUse = false;

        void visit(ExprTree *t) override
        {
            if (!t || !m_seen.insert(t))
                return;
            if (generic(t->op) == INDIR && t->kids[0] && generic(t->kids[0]->op) == ADDRF &&
                t->kids[0]->symbol == m_parameter) {
                reads.push_back(t);
                return;
            }
            if ((generic(t->op) == ADDRF || generic(t->op) == ADDRL) && t->symbol == m_parameter)
                otherUse = true;
            visit(t->kids[0]);
            visit(t->kids[1]);
        }

    private:
        const SymbolEntry *m_parameter;
        TreeMarks m_seen;
    };

    // A parameter the body only reads, given a number or an address the unit knows, is that
    // constant wherever it is read: no local, no store, and the code works on the constant.
    bool substituteConstant(FunctionDefinition &callee, SymbolEntry *parameter, ExprTree *argument,
                            bool resultAddress = false)
    {
        if (m_comp.settings.debugLevel >= 2 || parameter->addressed || hasQualifier(parameter->type, KindVolatile))
            return false;
        CType *type = unqualified(parameter->type);
        if (!inlineScalar(type))
            return false;
        ExprTree *value = argument;
        if (!sameType(m_comp, unqualified(value->type), type, false))
            value = castTree(m_comp, value, type);
        // The caller's own objects may be named in the body too once it is part of the caller;
        // the result's address is one of them, and only the returns store through it.
        if (!value || value->kids[0] || value->kids[1] ||
            !(isConstantNode(value) || (generic(value->op) == ADDRG && value->symbol) ||
              (resultAddress && isAddressOp(value->op) && value->symbol)))
            return false;
        ParameterReads uses(parameter);
        callee.body->visitExpressions(uses);
        if (uses.otherUse)
            return false;
        for (ExprTree *read : uses.reads) {
            if (read->type != value->type && !sameType(m_comp, read->type, value->type, false))
                return false;
        }
        for (ExprTree *read : uses.reads) {
            read->op = value->op;
            read->type = value->type;
            read->kids[0] = read->kids[1] = nullptr;
            read->hasCall = false;
            read->size = value->size;
            read->height = value->height;
            read->value = value->value;
            read->symbol = value->symbol;
            read->field = nullptr;
            read->targetNode = nullptr;
            read->cachedNeed = 0;
        }
        return true;
    }

    // The body's returns become stores to the result and jumps to the end; a return that is
    // the last thing the body does goes on to the end without one.
    void rewriteReturns(Stmt *&slot, SymbolEntry *result, int end, bool last)
    {
        Stmt *s = slot;
        if (!s)
            return;
        if (auto *c = stmtCast<CompoundStmt>(s)) {
            for (size_t i = 0; i < c->statements.size(); ++i)
                rewriteReturns(c->statements[i], result, end, last && i + 1 == c->statements.size());
        } else if (auto *i = stmtCast<IfStmt>(s)) {
            rewriteReturns(i->thenPart, result, end, last);
            rewriteReturns(i->elsePart, result, end, last);
        } else if (auto *l = stmtCast<LoopStmt>(s)) {
            rewriteReturns(l->body, result, end, false);
        } else if (auto *w = stmtCast<SwitchStmt>(s)) {
            rewriteReturns(w->body, result, end, false);
        } else if (auto *l = stmtCast<LabeledStmt>(s)) {
            rewriteReturns(l->statement, result, end, last);
        } else if (auto *r = stmtCast<ReturnStmt>(s)) {
            auto *block = make<CompoundStmt>(r->position);
            block->closingBrace = r->position;
            if (r->value && result)
                block->statements.push_back(make<ExprStmt>(r->position, store(result, r->value)));
            else if (r->value)
                block->statements.push_back(make<ExprStmt>(r->position, r->value));
            if (!last)
                block->statements.push_back(make<GotoStmt>(r->position, end));
            slot = block;
        }
    }

    // The arguments and the result of the site's call convert with integer conversions alone.
    bool convertsPlainly(const Site &site) const
    {
        const FunctionDefinition &callee = *site.callee;
        for (size_t i = 0; i < site.arguments.size(); ++i)
            if (!plainConversion(site.arguments[i]->type, callee.bodyParameters[i]->type))
                return false;
        CType *resultType = unqualified(site.node->type);
        const CType *declared = unqualifiedConst(unqualifiedConst(callee.function->type)->base);
        return isVoid(resultType) || plainConversion(declared, resultType);
    }

    // The commas to go in front may share no computed value with what stays nor with each
    // other, nor with what else moves (`moved`, filled with those commas' nodes too).
    bool movesApart(const Site &site, ExprTree *rest, TreeMarks &moved) const
    {
        for (ExprTree *comma : site.hoisted) {
            TreeMarks seenLeft;
            if (shares(comma->kids[0], moved, seenLeft))
                return false;
            innerNodes(comma->kids[0], moved);
        }
        TreeMarks seenRest;
        return !shares(rest, moved, seenRest);
    }

    // An operator whose second operand or branch makes the call goes in front of its statement
    // as statements, its value in a local the statement reads: `a && b` as
    // r = 0; if (a) if (b) r = 1;, `a || b` as r = 1; if (a) ; else if (b) ; else r = 0;,
    // `a ? b : c` as if (a) r = b; else r = c. The call, now in a statement that evaluates it
    // unconditionally, is taken in when those statements are looked through.
    bool spliceOperator(Stmt *&slot, ExprTree *&expression, bool valueUnused, bool condition, const Site &site)
    {
        ExprTree *op = site.node;
        const int g = generic(op->op);
        CType *resultType = unqualified(op->type);
        const bool voidResult = isVoid(resultType);
        if (voidResult && (g != COND || (op != expression && !site.leftOfComma)))
            return false;
        SymbolEntry *result = nullptr;
        if (!voidResult) {
            result = makeGenerated(m_comp, StorageAuto, resultType, LevelLocal);
            result->defined = true;
        }
        Rebuild rebuild(site, result ? identifierTree(m_comp, result) : nullptr);
        ExprTree *rest = rebuild(expression);
        if (rebuild.failed)
            return false;
        TreeMarks moved;
        innerNodes(op, moved);
        if (!movesApart(site, rest, moved))
            return false;

        Stmt *original = slot;
        const SourcePosition &at = original->position;
        auto *block = make<CompoundStmt>(at);
        block->closingBrace = at;
        block->level = m_root->body->level;
        for (ExprTree *comma : site.hoisted)
            block->statements.push_back(make<ExprStmt>(at, comma->kids[0]));
        if (result)
            block->locals.push_back(result);
        auto set = [&](long value) -> Stmt * {
            return make<ExprStmt>(at, store(result, integerConstant(m_comp, m_comp.types.intType, value)));
        };
        auto evaluate = [&](ExprTree *value) -> Stmt * {
            return make<ExprStmt>(at, result ? store(result, value) : value);
        };
        auto nothing = [&]() -> Stmt * {
            auto *empty = make<CompoundStmt>(at);
            empty->closingBrace = at;
            empty->level = block->level;
            return empty;
        };
        if (g == AND) {
            block->statements.push_back(set(0));
            block->statements.push_back(make<IfStmt>(at, op->kids[0], make<IfStmt>(at, op->kids[1], set(1), nullptr), nullptr));
        } else if (g == OR) {
            block->statements.push_back(set(1));
            block->statements.push_back(
                make<IfStmt>(at, op->kids[0], nothing(), make<IfStmt>(at, op->kids[1], nothing(), set(0))));
        } else {
            block->statements.push_back(
                make<IfStmt>(at, op->kids[0], evaluate(op->kids[1]->kids[0]), evaluate(op->kids[1]->kids[1])));
        }
        m_comp.frontEnd.calledOnceConditionally.insert(nameOf(site.conditionalCallee->function));
        // An if's condition stays a truth value.
        expression = condition && rest ? conditionOf(m_comp, rest) : rest;
        if (!(valueUnused && (!rest || effectFree(rest))))
            block->statements.push_back(original);
        slot = block;
        for (Stmt *&s : block->statements)
            statement(s);
        return true;
    }

    // Takes in line the first call of the statement's expression that can be; true when it did
    // (the statement, now inside the new block, has been looked through again there).
    bool splice(Stmt *&slot, ExprTree *&expression, bool valueUnused, bool condition = false)
    {
        if (!expression)
            return false;
        Site site;
        TreeMarks seen;
        if (!find(expression, site, seen, nullptr, 0))
            return false;
        if (site.conditional)
            return spliceOperator(slot, expression, valueUnused, condition, site);
        FunctionDefinition &callee = *site.callee;
        CType *resultType = unqualified(site.node->type);
        const bool voidResult = isVoid(resultType);
        if (voidResult && site.node != expression && !site.leftOfComma)
            return false;
        if (site.structResult && site.node != expression && !site.leftOfComma)
            return false;
        if (!convertsPlainly(site))
            return false;
        // A structure result needs no local of its own: the returns copy it to where the call
        // would have had the callee put it.
        SymbolEntry *result = nullptr;
        if (!voidResult && !site.structResult) {
            result = makeGenerated(m_comp, StorageAuto, resultType, LevelLocal);
            result->defined = true;
        }
        Rebuild rebuild(site, result ? identifierTree(m_comp, result) : nullptr);
        ExprTree *rest = rebuild(expression);
        if (rebuild.failed)
            return false;
        // What moves in front of the statement may share no computed value with what stays
        // (a postfix increment's old value, say) nor with each other.
        TreeMarks moved;
        for (ExprTree *a : site.arguments)
            innerNodes(a, moved);
        if (!movesApart(site, rest, moved))
            return false;

        m_taken.insert(callee.function);
        m_comp.frontEnd.calledOnceInto[nameOf(callee.function)] = nameOf(m_root->function);
        Stmt *original = slot;
        auto *block = make<CompoundStmt>(original->position);
        block->closingBrace = original->position;
        block->level = callee.body->level;
        for (ExprTree *comma : site.hoisted)
            block->statements.push_back(make<ExprStmt>(original->position, comma->kids[0]));
        std::vector<bool> constant(site.arguments.size(), false);
        for (size_t i = 0; i < site.arguments.size(); ++i)
            constant[i] = substituteConstant(callee, callee.bodyParameters[i], site.arguments[i], site.structResult && i == 0);
        for (size_t i = 0; i < callee.bodyParameters.size(); ++i) {
            SymbolEntry *p = callee.bodyParameters[i];
            p->scope = LevelLocal;
            if (p->storageClass != StorageRegister)
                p->storageClass = StorageAuto;
            if (!constant[i])
                block->locals.push_back(p);
        }
        for (size_t i : argumentOrder(site.arguments))
            if (!constant[i])
                block->statements.push_back(
                    make<ExprStmt>(original->position, store(callee.bodyParameters[i], site.arguments[i])));
        if (result)
            block->locals.push_back(result);
        const int end = newLabel(m_comp, 1);
        Stmt *body = callee.body;
        rewriteReturns(body, result, end, true);
        block->statements.push_back(body);
        block->statements.push_back(make<LabeledStmt>(callee.body->closingBrace, end, nullptr));
        expression = rest;
        // A statement that only made the call and kept nothing of its value goes with it.
        if (!(valueUnused && (!rest || effectFree(rest))))
            block->statements.push_back(original);
        slot = block;
        for (Stmt *&s : block->statements)
            statement(s);
        return true;
    }

    void statement(Stmt *&slot)
    {
        Stmt *s = slot;
        if (!s)
            return;
        if (auto *c = stmtCast<CompoundStmt>(s)) {
            for (size_t i = 0; i < c->statements.size(); ++i)
                statement(c->statements[i]);
        } else if (auto *e = stmtCast<ExprStmt>(s)) {
            splice(slot, e->expression, true);
        } else if (auto *i = stmtCast<IfStmt>(s)) {
            if (splice(slot, i->condition, false, true))
                return;
            statement(i->thenPart);
            statement(i->elsePart);
        } else if (auto *f = stmtCast<ForStmt>(s)) {
            if (splice(slot, f->init, false))
                return;
            statement(f->body);
        } else if (auto *l = stmtCast<LoopStmt>(s)) {
            statement(l->body);
        } else if (auto *w = stmtCast<SwitchStmt>(s)) {
            if (splice(slot, w->expression, false))
                return;
            statement(w->body);
        } else if (auto *l = stmtCast<LabeledStmt>(s)) {
            statement(l->statement);
        } else if (auto *r = stmtCast<ReturnStmt>(s)) {
            splice(slot, r->value, false);
        }
    }

    Compilation &m_comp;
    std::vector<std::unique_ptr<Stmt>> &m_statements;
    std::map<const SymbolEntry *, FunctionDefinition *, SymbolOrder> m_candidates;
    std::set<const SymbolEntry *, SymbolOrder> m_taken;
    const FunctionDefinition *m_root = nullptr;
};

} // namespace

std::set<const SymbolEntry *, SymbolOrder> inlineCalledOnce(Compilation &comp, const std::vector<FunctionDefinition *> &functions,
                                               std::vector<std::unique_ptr<Stmt>> &statements, bool *candidates)
{
    if (candidates)
        *candidates = false;
    if (comp.settings.optimisationLevel <= 0)
        return {};
    CalledOnce calledOnce(comp, functions, statements);
    if (candidates)
        *candidates = calledOnce.any();
    if (!comp.settings.inlineCalledOnce)
        return {};
    return calledOnce.run(functions);
}

std::string calledOnceHolder(const std::map<std::string, std::string> &into, std::string function)
{
    // Bounded by the map's size, so a cycle (which the taking in never makes) cannot hang it.
    for (size_t steps = 0; steps <= into.size(); ++steps) {
        const auto outer = into.find(function);
        if (outer == into.end())
            break;
        function = outer->second;
    }
    return function;
}
