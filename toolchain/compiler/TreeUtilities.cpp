// Operations on expression trees shared by the front end and the code generator: pruning
// unused values, comparing, addressing structure values, register needs, helper calls, dumps.
#include "toolchain/compiler/ExprTree.h"

#include "core/NameTable.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/TargetInterface.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace {

bool isConversion(int g)
{
    return g == CVF || g == CVI || g == CVP || g == CVU || g == CVZ;
}

bool isBinary(int g)
{
    return (g >= ADD && g <= NE) || g == MAX || g == MIN;
}

ExprTree *pair(Compilation &comp, ExprTree *a, ExprTree *b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return newTree(makeOp(comp, RIGHT, b->type), b->type, a, b);
}

SymbolEntry *helperSymbol(Compilation &comp, const char *name, CType *type)
{
    const InternedName *interned = internName(name, 2);
    ScopeState &s = comp.scopes;
    if (SymbolEntry *existing = findSymbol(interned, s.globals))
        return existing;
    SymbolEntry *f = addSymbol(comp, interned, s.globals, LevelGlobal);
    f->storageClass = StorageExtern;
    f->type = type;
    f->addressed = true;
    comp.target.nameSymbol(f);
    return f;
}

ExprTree *functionAddress(Compilation &comp, SymbolEntry *f)
{
    ExprTree *t = newTree(makeOp(comp, ADDRG, f->type), f->type, nullptr, nullptr);
    t->symbol = f;
    return t;
}

ExprTree *argumentList(Compilation &comp, ExprTree *first, ExprTree *second)
{
    ExprTree *a = newTree(makeOp(comp, ARG, first->type), first->type, first, nullptr);
    return newTree(makeOp(comp, ARG, second->type), second->type, second, a);
}

} // namespace

ExprTree *newTree(int op, CType *type, ExprTree *left, ExprTree *right)
{
    ExprTree *tree = treeNew<ExprTree>();
    tree->op = op;
    tree->type = type;
    tree->kids[0] = left;
    tree->kids[1] = right;
    const int below = std::max(left ? left->height : 0, right ? right->height : 0);
    tree->height = below + 1;
    constexpr unsigned maxSize = 0x7FFFFFFF;
    const unsigned kids = std::min(left ? unsigned(left->size) : 0u, maxSize) +
                          std::min(right ? unsigned(right->size) : 0u, maxSize);
    tree->size = std::min(kids + 1, maxSize);
    return tree;
}

namespace {

// A call, its arguments first or without any, of a function that only computes its value from
// them, whose arguments read no volatile object: unused, its value needs no call.
bool quietCall(Compilation &comp, const ExprTree *tree)
{
    const ExprTree *call = tree;
    if (generic(tree->op) == RIGHT) {
        call = tree->kids[1];
        if (!tree->kids[0] || generic(tree->kids[0]->op) != ARG || !call || generic(call->op) != CALL)
            return false;
        for (const ExprTree *a = tree->kids[0]; a; a = a->kids[1])
            if (generic(a->op) != ARG || readsVolatile(a->kids[0]))
                return false;
    } else if (call->kids[1]) {
        return false;
    }
    const ExprTree *function = call->kids[0];
    return function && generic(function->op) == ADDRG && function->symbol &&
           comp.frontEnd.quietFunctions.count(function->symbol);
}

// What the arguments of a call do besides giving their values, in the order they are listed.
ExprTree *argumentEffects(Compilation &comp, ExprTree *arguments)
{
    ExprTree *effects = nullptr;
    for (ExprTree *a = arguments; a; a = a->kids[1]) {
        ExprTree *effect = removeNoEffect(comp, a->kids[0]);
        if (!effect)
            continue;
        const bool calls = hasCall(effects) || hasCall(effect);
        effects = pair(comp, effects, effect);
        effects->hasCall = calls;
    }
    return effects;
}

} // namespace

ExprTree *removeNoEffect(Compilation &comp, ExprTree *tree)
{
    if (!tree)
        return nullptr;
    const int g = generic(tree->op);
    switch (g) {
    case ASGN:
    case CALL:
        return quietCall(comp, tree) ? nullptr : tree;
    case ARG:
    case RET:
    case CVZ:
        return tree;
    case CNST:
    case ADDRG:
    case ADDRF:
    case ADDRL:
        return comp.frontEnd.context.constant ? tree : nullptr;
    case INDIR: {
        const ExprTree *address = tree->kids[0];
        if (address && isPointer(address->type) &&
            hasQualifier(unqualified(address->type)->base, KindVolatile))
            reportWarning(comp, 2031, {typeToText(comp, tree->type)});
        else if (unqualified(tree->type)->size == 0 && !isVoid(tree->type))
            reportWarning(comp, 2030, {typeToText(comp, tree->type)});
        return removeNoEffect(comp, tree->kids[0]);
    }
    case AND:
    case OR: {
        ExprTree *right = removeNoEffect(comp, tree->kids[1]);
        if (!right)
            return removeNoEffect(comp, tree->kids[0]);
        if (right == tree->kids[1])
            return tree;
        ExprTree *copy = newTree(tree->op, tree->type, tree->kids[0], right);
        return copy;
    }
    case COND: {
        ExprTree *alternatives = tree->kids[1];
        ExprTree *a = alternatives ? removeNoEffect(comp, alternatives->kids[0]) : nullptr;
        ExprTree *b = alternatives ? removeNoEffect(comp, alternatives->kids[1]) : nullptr;
        if (!a && !b)
            return removeNoEffect(comp, tree->kids[0]);
        ExprTree *branches = newTree(alternatives->op, alternatives->type, a, b);
        ExprTree *copy = newTree(tree->op, tree->type, tree->kids[0], branches);
        copy->symbol = tree->symbol;
        return copy;
    }
    case RIGHT:
        if (tree->kids[0] && tree->kids[1] && generic(tree->kids[0]->op) == CALL &&
            isStructOrUnion(tree->kids[1]->type) && generic(tree->kids[1]->op) == INDIR)
            return tree->kids[0];
        // A call with its arguments stays whole unless it goes.
        if (tree->kids[0] && generic(tree->kids[0]->op) == ARG)
            return quietCall(comp, tree) ? argumentEffects(comp, tree->kids[0]) : tree;
        return pair(comp, removeNoEffect(comp, tree->kids[0]), removeNoEffect(comp, tree->kids[1]));
    default:
        if (isConversion(g) || g == NEG || g == BCOM || g == NOT || g == FIELD)
            return removeNoEffect(comp, tree->kids[0]);
        if (isBinary(g))
            return pair(comp, removeNoEffect(comp, tree->kids[0]), removeNoEffect(comp, tree->kids[1]));
        return tree;
    }
}

bool isVolatileAccess(const ExprTree *node)
{
    if (!node || generic(node->op) != INDIR)
        return false;
    if (node->type && hasQualifier(node->type, KindVolatile))
        return true;
    const ExprTree *address = node->kids[0];
    if (address && address->type && isPointer(address->type)) {
        const CType *pointee = unqualifiedConst(address->type)->base;
        if (pointee && hasQualifier(pointee, KindVolatile))
            return true;
    }
    const int g = address ? generic(address->op) : 0;
    return (g == ADDRG || g == ADDRF || g == ADDRL) && address->symbol && address->symbol->type &&
           hasQualifier(address->symbol->type, KindVolatile);
}

bool readsVolatile(const ExprTree *tree)
{
    if (!tree)
        return false;
    return isVolatileAccess(tree) || readsVolatile(tree->kids[0]) || readsVolatile(tree->kids[1]);
}

bool sameTree(const ExprTree *a, const ExprTree *b)
{
    if (!a || !b)
        return a == b;
    if (a->op != b->op)
        return false;
    const int g = generic(a->op);
    switch (g) {
    case ARG:
    case ASGN:
    case CALL:
    case RET:
        return false;
    case CNST:
        if (isFloating(a->type))
            return a->value.d == b->value.d;
        return a->value.u == b->value.u;
    case ADDRG:
    case ADDRF:
    case ADDRL:
        return a->symbol == b->symbol;
    default:
        if (g == FIELD && a->field != b->field)
            return false;
        return sameTree(a->kids[0], b->kids[0]) && sameTree(a->kids[1], b->kids[1]);
    }
}

ExprTree *stripSameSizeConversions(ExprTree *tree)
{
    for (;;) {
        if (!tree)
            return tree;
        const int g = generic(tree->op);
        const int s = opSuffix(tree->op);
        if ((g == CVI || g == CVP || g == CVU) && (s == SuffixI || s == SuffixU || s == SuffixP) &&
            tree->kids[0] && unqualified(tree->type)->size == unqualified(tree->kids[0]->type)->size) {
            tree = tree->kids[0];
            continue;
        }
        if (g == RIGHT && (!tree->kids[0] || !tree->kids[1])) {
            tree = tree->kids[0] ? tree->kids[0] : tree->kids[1];
            continue;
        }
        return tree;
    }
}

ExprTree *addressOf(Compilation &comp, ExprTree *root)
{
    ExprTree *p = root;
    for (;;) {
        if (!p)
            break;
        switch (generic(p->op)) {
        case ASGN:
            p = p->kids[1];
            continue;
        case RIGHT:
            p = p->kids[1] ? p->kids[1] : p->kids[0];
            continue;
        case COND: {
            SymbolEntry *temporary = p->symbol;
            p->symbol = nullptr;
            if (!temporary)
                break;
            ExprTree *address = identifierTree(comp, temporary);
            address = generic(address->op) == INDIR ? address->kids[0] : address;
            return newTree(makeOp(comp, RIGHT, address->type), address->type, root, address);
        }
        case INDIR:
            if (p == root)
                return p->kids[0];
            return newTree(makeOp(comp, RIGHT, p->kids[0]->type), p->kids[0]->type, root, p->kids[0]);
        default:
            break;
        }
        break;
    }
    reportError(comp, 2099);
    return root;
}

ExprTree *assignToTemporary(Compilation &comp, SymbolEntry *temporary, ExprTree *value)
{
    CType *type = temporary->type;
    if (isArray(type)) {
        ExprTree *address = identifierTree(comp, temporary);
        ExprTree *block = newTree(makeOp(comp, INDIR, unqualified(type)), unqualified(type), value, nullptr);
        return newTree(makeOp(comp, ASGN, unqualified(type)), unqualified(type), address, block);
    }
    temporary->type = unqualified(type);
    ExprTree *tree = initialiseTree(comp, identifierTree(comp, temporary), value);
    temporary->type = type;
    return tree;
}

int registerNeed(ExprTree *tree)
{
    if (!tree)
        return 0;
    if (tree->cachedNeed)
        return tree->cachedNeed - 1;
    const int g = generic(tree->op);
    int need;
    const int left = registerNeed(tree->kids[0]);
    const int right = registerNeed(tree->kids[1]);
    switch (g) {
    case CNST:
    case ADDRG:
        need = 0;
        break;
    case ADDRF:
    case ADDRL:
        need = 1;
        break;
    case INDIR: {
        const ExprTree *a = tree->kids[0];
        need = (a && (generic(a->op) == ADDRF || generic(a->op) == ADDRL) && a->symbol &&
                a->symbol->reg)
                   ? 0
                   : std::max(1, left);
        break;
    }
    case CALL:
        need = std::max({4, left, right});
        break;
    default:
        if (isConversion(g) || g == NEG || g == BCOM)
            need = std::max(left, unqualified(tree->type)->size / 2);
        else if (tree->kids[0] && tree->kids[1])
            need = left == right ? left + 1 : std::max(left, right);
        else
            need = tree->kids[0] ? left : right;
        break;
    }
    tree->cachedNeed = need + 1;
    return need;
}

ExprTree *callHelper(Compilation &comp, ExprTree *tree, const char *name)
{
    ExprTree *target = comp.target.rewriteTree(tree->kids[0]);
    ExprTree *value = tree->kids[1];
    if (isAddressOp(target->op) && target->symbol)
        target->symbol->addressed = true;
    CType *targetType = pointeeOf(comp, target->type);
    CType **params = static_cast<CType **>(frontEndAllocate(3 * sizeof(CType *)));
    params[0] = target->type;
    params[1] = value->type;
    SymbolEntry *f = helperSymbol(comp, name, functionOf(comp, targetType, params, false));
    ExprTree *call = newTree(makeOp(comp, CALL, tree->type), tree->type, functionAddress(comp, f), nullptr);
    call->hasCall = true;
    return newTree(makeOp(comp, RIGHT, tree->type), tree->type, argumentList(comp, target, value), call);
}

ExprTree *callHelperForOperator(Compilation &comp, ExprTree *tree, ExprTree *left, ExprTree *right,
                                const char *name, bool swap)
{
    MSP430Interface &target = comp.target;
    ExprTree *first = target.rewriteTree(swap ? right : left);
    ExprTree *second = target.rewriteTree(swap ? left : right);
    const int g = generic(tree->op);
    if ((g == ADD || g == MUL || g == EQ || g == NE || g == MAX || g == MIN) && second &&
        hasCall(second) && !hasCall(first))
        std::swap(first, second);
    SymbolEntry *f = helperSymbol(comp, name, functionOf(comp, tree->type, nullptr, true));
    ExprTree *call = newTree(makeOp(comp, CALL, tree->type), tree->type, functionAddress(comp, f), nullptr);
    call->hasCall = true;
    ExprTree *arguments = second ? argumentList(comp, first, second)
                                 : newTree(makeOp(comp, ARG, first->type), first->type, first, nullptr);
    return newTree(makeOp(comp, RIGHT, tree->type), tree->type, arguments, call);
}

ExprTree *callHelperForTree(Compilation &comp, ExprTree *tree, const char *name, bool swap)
{
    return callHelperForOperator(comp, tree, tree->kids[0], tree->kids[1], name, swap);
}

std::string operatorName(int op)
{
    static const char *const names[] = {
        nullptr, "CNST", "ARG",  "ASGN",  "INDIR", "?",   "?",   "CVF",  "CVZ",   "CVI",
        "CVP",   "CVU",  "NEG",  "CALL",  "?",     "RET", "ADDRG", "ADDRF", "ADDRL", "ADD",
        "SUB",   "LSH",  "MOD",  "RSH",   "BAND",  "BCOM", "BOR", "BXOR", "DIV",   "MUL",
        "EQ",    "GE",   "GT",   "LE",    "LT",    "NE",  "MAX", "MIN",  "AND",   "NOT",
        "OR",    "COND", "RIGHT", "FIELD"};
    static const char *const suffixes[] = {"0", "F", "D", "C", "S", "I", "U", "P", "Z", "V",
                                           "Y", "B", "12", "13", "14", "15"};
    const int index = opIndex(op);
    const int g = generic(op);
    if (g == AND || g == NOT || g == OR || g == COND || g == RIGHT || g == FIELD)
        return names[index];
    std::string text = index >= 1 && index <= 43 ? names[index] : std::to_string(index);
    text += suffixes[opSuffix(op)];
    if (op >> 10)
        text += std::to_string(op >> 10);
    return text;
}

std::string constantText(const CType *type, ConstantValue value)
{
    const CType *u = unqualifiedConst(type);
    switch (u->kind) {
    case KindFloat:
        return "(double value)";
    case KindComplex:
        return "(complex value)";
    case KindSigned:
    case KindUnsigned:
    case KindEnum: {
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(value.u));
        return buffer;
    }
    default:
        return std::to_string(value.i);
    }
}

namespace {

struct DumpState {
    explicit DumpState(Compilation &comp) : comp(comp) {}

    Compilation &comp;
    std::map<const ExprTree *, int> ids;
    std::set<const ExprTree *> printed;
    std::ostringstream out;

    int id(const ExprTree *t)
    {
        auto [it, inserted] = ids.emplace(t, static_cast<int>(ids.size()) + 1);
        return it->second;
    }

    void print(const ExprTree *t, int depth)
    {
        if (!t || printed.count(t))
            return;
        printed.insert(t);
        char number[8];
        std::snprintf(number, sizeof number, "%3d", id(t));
        out << number << ' ' << std::string(2 * depth, ' ') << operatorName(t->op) << ' '
            << typeToText(comp, t->type);
        for (const ExprTree *kid : t->kids)
            if (kid)
                out << " #" << id(kid);
        const int g = generic(t->op);
        if (g == FIELD && t->field) {
            const int low = t->field->position - 1;
            out << ' ' << (t->field->name ? t->field->name->text : "") << ' '
                << low + t->field->width - 1 << ".." << low;
        } else if (g == CNST) {
            out << ' ' << constantText(t->type, t->value);
        } else if (t->symbol) {
            const SymbolEntry *s = t->symbol;
            out << ' ' << (s->name ? s->name->text : "") << ' ';
            if (s->addressed) out << "/A";
            if (s->temporary) out << "/T";
            if (s->computed) out << "/C";
            if (s->generated) out << "/G";
            if (s->defined) out << "/D";
            if (s->reg) out << "/R";
        }
        out << '\n';
        for (const ExprTree *kid : t->kids)
            print(kid, depth + 1);
    }
};

} // namespace

std::string dumpTreeText(Compilation &comp, ExprTree *tree)
{
    DumpState state(comp);
    state.print(tree, 0);
    return state.out.str();
}

void dumpTree(Compilation &comp, ExprTree *tree)
{
    std::cout << dumpTreeText(comp, tree);
}
