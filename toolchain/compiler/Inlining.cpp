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

#include <algorithm>
#include <map>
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
    std::map<const SymbolEntry *, ExprTree *> substitutes;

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

void noteInlineBody(Compilation &comp, const FunctionDefinition *definition)
{
    FrontEndState &f = comp.frontEnd;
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
    const auto *ret = dynamic_cast<const ReturnStmt *>(body->statements.front());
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
    const InlineBody &body = found->second;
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

    // The order a call evaluates its arguments in: those it pushes, last to first; of those
    // in registers, the ones that call or branch, last to first; then the rest, first to last.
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
    // The type a call's value has.
    CType *r = unqualified(unqualified(function->symbol->type)->base);
    if (r->kind == KindEnum)
        r = r->base;
    return value->type == r ? value : castTree(comp, value, r);
}
