// The typing of C's operators: operand checks with their diagnostics, the implicit
// conversions, pointer arithmetic scaling, assignment compatibility, ?: and call arguments.
#include "toolchain/compiler/ExprTree.h"

#include "core/NameTable.h"
#include "toolchain/compiler/CLexer.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/Inlining.h"

#include <cstring>

namespace {

// In a compound assignment the operator node is built without folding.
ExprTree *node(Compilation &comp, int genericCode, CType *operandType, CType *type, ExprTree *l, ExprTree *r)
{
    const int op = makeOp(comp, genericCode, operandType);
    if (comp.frontEnd.context.compound > 0)
        return newTree(op, type, l, r);
    return foldTree(comp, op, type, l, r);
}

ExprTree *prepare(Compilation &comp, ExprTree *tree)
{
    tree = decay(comp, valueOf(comp, tree));
    // Every value of an unsigned bit-field narrower than int is an int value: it promotes to int.
    if (isNarrowUnsignedField(comp, tree))
        return castTree(comp, tree, comp.types.intType);
    return tree;
}

CType *plain(CType *t)
{
    CType *u = unqualified(t);
    return u->kind == KindEnum ? u->base : u;
}

bool isObjectPointer(const CType *t)
{
    return isPointer(t) && !isFunction(unqualifiedConst(t)->base);
}

CType *pointeeType(const CType *t)
{
    return unqualifiedConst(t)->base;
}

bool compatiblePointees(Compilation &comp, const CType *a, const CType *b)
{
    return sameType(comp, unqualifiedConst(pointeeType(a)), unqualifiedConst(pointeeType(b)), true);
}

bool carriesUnalignedOrPacked(const CType *t)
{
    return hasQualifier(t, KindUnaligned) || hasQualifier(t, KindPacked);
}

bool subtractablePointers(Compilation &comp, const CType *a, const CType *b)
{
    if (!isObjectPointer(a) || !isObjectPointer(b) || !compatiblePointees(comp, a, b))
        return false;
    const CType *pa = pointeeType(a), *pb = pointeeType(b);
    return hasQualifier(pa, KindCodeSpace) == hasQualifier(pb, KindCodeSpace) &&
           carriesUnalignedOrPacked(pa) == carriesUnalignedOrPacked(pb);
}

bool isNullConstant(const ExprTree *t)
{
    return t && generic(t->op) == CNST && (isInteger(t->type) || isPointer(t->type)) &&
           t->value.u == 0;
}

ExprTree *operandError(Compilation &comp, int op, ExprTree *l, ExprTree *r)
{
    reportOperandTypes(comp, op, l, r);
    CType *i = comp.types.intType;
    return newTree(makeOp(comp, generic(op), i), i, l, r);
}

void usualConversion(Compilation &comp, ExprTree *&l, ExprTree *&r, CType *&type)
{
    type = arithmeticResultType(comp, l->type, r->type);
    l = castTree(comp, l, type);
    r = castTree(comp, r, type);
}

// The integer operand of pointer arithmetic, scaled and converted to the pointer-sized type.
ExprTree *scaledOffset(Compilation &comp, ExprTree *pointer, ExprTree *integer, bool &ok)
{
    CType *element = pointeeType(pointer->type);
    const int size = unqualified(element)->size;
    ok = true;
    if (size == 0) {
        reportError(comp, 2096, {typeToText(comp, element)});
        ok = false;
    }
    integer = castTree(comp, integer, promoteType(comp, integer->type));
    const bool isUnsigned = isUnsignedType(integer->type);
    if (size > 1)
        integer = multiplyTree(comp, MUL, integer, integerConstant(comp, comp.types.intType, size));
    return castTree(comp, integer, isUnsigned ? comp.types.pointerUnsignedType : comp.types.pointerSignedType);
}

std::string functionText(const ExprTree *function)
{
    const ExprTree *f = function;
    while (f && generic(f->op) == INDIR)
        f = f->kids[0];
    if (f && isAddressOp(f->op) && f->symbol && f->symbol->name)
        return std::string("'") + f->symbol->name->text + "'";
    return std::string();
}

} // namespace

const char *operatorSpelling(int op)
{
    switch (generic(op)) {
    case ASGN: return "=";
    case INDIR: return "*";
    case NEG: return "-";
    case ADD: return "+";
    case SUB: return "-";
    case LSH: return "<<";
    case MOD: return "%";
    case RSH: return ">>";
    case BAND: return "&";
    case BCOM: return "~";
    case BOR: return "|";
    case BXOR: return "^";
    case DIV: return "/";
    case MUL: return "*";
    case EQ: return "==";
    case GE: return ">=";
    case GT: return ">";
    case LE: return "<=";
    case LT: return "<";
    case NE: return "!=";
    case AND: return "&&";
    case NOT: return "!";
    case OR: return "||";
    case COND: return "?:";
    case MIN: return "<?";
    case MAX: return ">?";
    default: return "";
    }
}

void reportOperandTypes(Compilation &comp, int op, const ExprTree *left, const ExprTree *right)
{
    if (right)
        reportError(comp, 2117, {operatorSpelling(op), typeToText(comp, left->type), typeToText(comp, right->type)});
    else
        reportError(comp, 2118, {operatorSpelling(op), typeToText(comp, left->type)});
}

ExprTree *addTree(Compilation &comp, int op, ExprTree *l, ExprTree *r)
{
    l = prepare(comp, l);
    r = prepare(comp, r);
    if (isArithmetic(l->type) && isArithmetic(r->type)) {
        CType *type;
        usualConversion(comp, l, r, type);
        return node(comp, ADD, type, type, l, r);
    }
    if (isInteger(l->type) && isPointer(r->type))
        std::swap(l, r);
    if (isObjectPointer(l->type) && isInteger(r->type)) {
        bool ok;
        r = scaledOffset(comp, l, r, ok);
        CType *type = unqualified(l->type);
        return node(comp, ADD, type, type, l, r);
    }
    return operandError(comp, op, l, r);
}

ExprTree *subtractTree(Compilation &comp, int op, ExprTree *l, ExprTree *r)
{
    l = prepare(comp, l);
    r = prepare(comp, r);
    if (isArithmetic(l->type) && isArithmetic(r->type)) {
        CType *type;
        usualConversion(comp, l, r, type);
        return node(comp, SUB, type, type, l, r);
    }
    if (isObjectPointer(l->type) && isInteger(r->type)) {
        bool ok;
        r = scaledOffset(comp, l, r, ok);
        CType *type = unqualified(l->type);
        return node(comp, SUB, type, type, l, r);
    }
    if (subtractablePointers(comp, l->type, r->type)) {
        const CTypeHandles &h = comp.types;
        const int size = unqualified(pointeeType(l->type))->size;
        if (size == 0) {
            reportError(comp, 2096, {typeToText(comp, pointeeType(l->type))});
            return operandError(comp, op, l, r);
        }
        CType *u = h.pointerUnsignedType;
        ExprTree *difference = node(comp, SUB, u, u, castTree(comp, l, u), castTree(comp, r, u));
        CType *result = h.intType->size == h.voidPointerType->size ? h.intType : h.longType;
        difference = castTree(comp, difference, result);
        return node(comp, DIV, result, result, difference, integerConstant(comp, result, size));
    }
    return operandError(comp, op, l, r);
}

ExprTree *multiplyTree(Compilation &comp, int op, ExprTree *l, ExprTree *r)
{
    l = prepare(comp, l);
    r = prepare(comp, r);
    if (!isArithmetic(l->type) || !isArithmetic(r->type))
        return operandError(comp, op, l, r);
    CType *type;
    usualConversion(comp, l, r, type);
    return node(comp, generic(op), type, type, l, r);
}

ExprTree *bitwiseTree(Compilation &comp, int op, ExprTree *l, ExprTree *r)
{
    const bool comparisonOperand = isComparison(rightmost(l)->op) || isComparison(rightmost(r)->op);
    l = prepare(comp, l);
    r = prepare(comp, r);
    if (!isInteger(l->type) || !isInteger(r->type))
        return operandError(comp, op, l, r);
    const int g = generic(op);
    if (comparisonOperand && g == BAND)
        reportWarning(comp, 2122);
    else if (comparisonOperand && g == BOR)
        reportWarning(comp, 2123);
    CType *type;
    usualConversion(comp, l, r, type);
    return node(comp, g, type, type, l, r);
}

ExprTree *shiftTree(Compilation &comp, int op, ExprTree *l, ExprTree *r)
{
    l = prepare(comp, l);
    r = prepare(comp, r);
    if (!isInteger(l->type) || !isInteger(r->type))
        return operandError(comp, op, l, r);
    CType *type = promoteType(comp, l->type);
    l = castTree(comp, l, type);
    r = castTree(comp, r, comp.types.intType);
    return node(comp, generic(op), type, type, l, r);
}

namespace {

bool constantIn(const ExprTree *c, std::int64_t lo, std::uint64_t hi)
{
    if (!isConstant(c) || !isInteger(c->type))
        return false;
    if (isUnsignedType(c->type))
        return c->value.u <= hi && (lo <= 0 || c->value.u >= static_cast<std::uint64_t>(lo));
    return c->value.i >= lo && (c->value.i < 0 || static_cast<std::uint64_t>(c->value.i) <= hi);
}

CType *comparisonType(Compilation &comp, ExprTree *l, ExprTree *r)
{
    const CTypeHandles &h = comp.types;
    CType *lt = l->type, *rt = r->type;
    const bool charUnsigned = unqualified(h.charType)->kind == KindUnsigned;
    if (lt == h.charType && rt == h.charType)
        return h.charType;
    if (lt == rt && (lt == h.unsignedCharType || lt == h.signedCharType))
        return lt;
    CType *sameAsChar = charUnsigned ? h.unsignedCharType : h.signedCharType;
    if ((lt == h.charType && rt == sameAsChar) || (lt == sameAsChar && rt == h.charType))
        return sameAsChar;
    if (lt == h.unsignedCharType && constantIn(r, 0, 255))
        return h.unsignedCharType;
    if (lt == h.charType && charUnsigned && constantIn(r, 0, 255))
        return h.charType;
    // A negative signed char compares unlike its constant when the usual conversion is
    // unsigned, so the byte comparison is kept to signed ones.
    const bool usualSigned = arithmeticResultType(comp, lt, rt)->kind == KindSigned;
    if (lt == h.signedCharType && usualSigned && constantIn(r, -128, 127))
        return h.signedCharType;
    if ((lt == h.unsignedShortType || lt == h.unsignedType) && constantIn(r, 0, typeMaximum(comp, lt)))
        return lt;
    if (rt == h.unsignedCharType && constantIn(l, 0, 255))
        return h.unsignedCharType;
    if (rt == h.signedCharType && usualSigned && constantIn(l, -128, 127))
        return h.signedCharType;
    return arithmeticResultType(comp, lt, rt);
}

} // namespace

ExprTree *compareTree(Compilation &comp, int op, ExprTree *l, ExprTree *r)
{
    l = prepare(comp, l);
    r = prepare(comp, r);
    const int g = generic(op);
    CType *i = comp.types.intType;
    if (isArithmetic(l->type) && isArithmetic(r->type) &&
        (isComplex(l->type) || isComplex(r->type))) {
        if (g != EQ && g != NE)
            return operandError(comp, op, l, r);
        CType *type;
        usualConversion(comp, l, r, type);
        return node(comp, g, type, i, l, r);
    }
    if (subtractablePointers(comp, l->type, r->type)) {
        CType *u = comp.types.pointerUnsignedType;
        return node(comp, g, u, i, castTree(comp, l, u), castTree(comp, r, u));
    }
    if (!isRealArithmetic(l->type) || !isRealArithmetic(r->type))
        return operandError(comp, op, l, r);
    if (g == LT && isInteger(l->type) && isConstant(r) && isInteger(r->type)) {
        const bool negative = !isUnsignedType(r->type) && r->value.i < 0;
        // A signed left operand compared as unsigned turns its negative values into large ones.
        const bool keepsOrder = isUnsignedType(l->type) ||
                                !isUnsignedType(arithmeticResultType(comp, l->type, r->type));
        if (!negative && keepsOrder && r->value.u > typeMaximum(comp, l->type)) {
            reportWarning(comp, 2128, {operatorSpelling(op)});
            return keepEffects(comp, i, l, 1);
        }
    }
    CType *type = comparisonType(comp, l, r);
    return node(comp, g, type, i, castTree(comp, l, type), castTree(comp, r, type));
}

ExprTree *equalityTree(Compilation &comp, int op, ExprTree *l, ExprTree *r)
{
    l = prepare(comp, l);
    r = prepare(comp, r);
    const bool lp = isPointer(l->type), rp = isPointer(r->type);
    bool pointers = false;
    if ((lp && isNullConstant(r)) || (rp && isNullConstant(l)))
        pointers = true;
    else if ((isObjectPointer(l->type) && isVoidPointer(r->type)) ||
             (isObjectPointer(r->type) && isVoidPointer(l->type)))
        pointers = true;
    else if (lp && rp && compatiblePointees(comp, l->type, r->type) &&
             hasQualifier(pointeeType(l->type), KindCodeSpace) ==
                 hasQualifier(pointeeType(r->type), KindCodeSpace) &&
             hasQualifier(pointeeType(l->type), KindUnaligned) ==
                 hasQualifier(pointeeType(r->type), KindUnaligned))
        pointers = true;
    if (pointers) {
        CType *u = comp.types.pointerUnsignedType;
        return node(comp, generic(op), u, comp.types.intType, castTree(comp, l, u), castTree(comp, r, u));
    }
    return compareTree(comp, op, l, r);
}

ExprTree *logicalTree(Compilation &comp, int op, ExprTree *l, ExprTree *r)
{
    l = decay(comp, l);
    r = decay(comp, r);
    if (!isScalar(l->type) || !isScalar(r->type))
        return operandError(comp, op, l, r);
    return foldTree(comp, generic(op), comp.types.intType, conditionOf(comp, l), conditionOf(comp, r));
}

ExprTree *minMaxTree(Compilation &comp, int op, ExprTree *l, ExprTree *r)
{
    l = prepare(comp, l);
    r = prepare(comp, r);
    if (!isRealArithmetic(l->type) || !isRealArithmetic(r->type))
        return operandError(comp, op, l, r);
    CType *type;
    usualConversion(comp, l, r, type);
    return node(comp, generic(op), type, type, l, r);
}

ExprTree *unaryTree(Compilation &comp, int op, ExprTree *operand)
{
    const int g = generic(op);
    operand = g == NOT ? decay(comp, operand) : prepare(comp, operand);
    CType *t = operand->type;
    if (g == NOT) {
        if (!isScalar(t)) {
            reportOperandTypes(comp, op, operand, nullptr);
            return newTree(NOT, comp.types.intType, operand, nullptr);
        }
        return foldTree(comp, NOT, comp.types.intType, conditionOf(comp, operand), nullptr);
    }
    const bool ok = g == BCOM ? isInteger(t) : isArithmetic(t);
    if (!ok) {
        reportOperandTypes(comp, op, operand, nullptr);
        CType *i = comp.types.intType;
        return newTree(makeOp(comp, g == ADD ? NEG : g, i), i, operand, nullptr);
    }
    CType *type = promoteType(comp, t);
    operand = castTree(comp, operand, type);
    if (g == ADD)
        return operand;
    return foldTree(comp, makeOp(comp, g, type), type, operand, nullptr);
}

CType *assignableType(Compilation &comp, CType *target, ExprTree *value)
{
    CType *t = plain(target);
    CType *v = plain(value->type);
    if (t->size == 0 || (v->size == 0 && v->kind != KindFunction))
        return nullptr;
    if (isArithmetic(t) && isArithmetic(v))
        return t;
    if (isStructOrUnion(t))
        return t == v ? t : nullptr;
    if (t->kind == KindPointer && isNullConstant(value))
        return t;
    if (t->kind != KindPointer || v->kind != KindPointer)
        return nullptr;
    CType *tp = t->base, *vp = v->base;
    if (isVoid(tp) || isVoid(vp)) {
        const bool keeps = (!hasQualifier(vp, KindConst) || hasQualifier(tp, KindConst)) &&
                           (!hasQualifier(vp, KindVolatile) || hasQualifier(tp, KindVolatile));
        if (keeps)
            return t;
    }
    const bool compatible = sameType(comp, unqualified(tp), unqualified(vp), true) || isVoid(tp) ||
                            isVoid(vp);
    if (hasQualifier(tp, KindCodeSpace) != hasQualifier(vp, KindCodeSpace) ||
        (carriesUnalignedOrPacked(tp) != carriesUnalignedOrPacked(vp) && unqualified(tp)->size != 1) ||
        !compatible)
        reportWarning(comp, 2125, {typeToText(comp, vp), typeToText(comp, tp)});
    for (int q : {int(KindConst), int(KindVolatile), int(KindRestrict)})
        if (hasQualifier(vp, q) && !hasQualifier(tp, q)) {
            reportWarning(comp, 2124, {typeToText(comp, value->type), typeToText(comp, target)});
            break;
        }
    if (comp.settings.ansiWarnings > 0) {
        const CTypeHandles &h = comp.types;
        const bool enumInt = (isEnum(tp) && unqualified(vp) == h.intType) ||
                             (isEnum(vp) && unqualified(tp) == h.intType);
        if (enumInt)
            reportWarning(comp, 2044, {typeToText(comp, value->type), typeToText(comp, target)});
    }
    return t;
}

namespace {

// The CALL inside a call value built by makeCall for a structure result, or null. The value
// must be the call's own result: a sequence whose call result was dropped, as in (f(), *p),
// has the same shape but another value. The result must still go to the call's own
// temporary: once an assignment y = f() has sent it to y, the same shape is y's value, and
// sending the result elsewhere instead would leave y unstored.
ExprTree *structureCall(ExprTree *value)
{
    if (!value || generic(value->op) != RIGHT || !value->kids[0])
        return nullptr;
    ExprTree *call = value->kids[0];
    if (generic(call->op) == RIGHT && call->kids[1])
        call = call->kids[1];
    if (generic(call->op) != CALL || !call->kids[1])
        return nullptr;
    if (!isAddressOp(call->kids[1]->op) || !call->kids[1]->symbol || !call->kids[1]->symbol->temporary)
        return nullptr;
    const ExprTree *result = value->kids[1];
    if (!result || generic(result->op) != INDIR || !sameTree(result->kids[0], call->kids[1]))
        return nullptr;
    return call;
}

ExprTree *storeTree(Compilation &comp, ExprTree *target, ExprTree *value, bool initialising);

// An address the code generator can compute a second time: a variable's, a constant one, or
// that held in a pointer variable, plus a constant. Not that held in a volatile pointer: each
// read of one is an access of its own, so the code generator reads it once and could not read
// the stored value back through it.
bool plainAddress(const ExprTree *address)
{
    if (!address)
        return false;
    switch (generic(address->op)) {
    case ADDRG: case ADDRF: case ADDRL: case CNST:
        return true;
    case INDIR: {
        const ExprTree *where = address->kids[0];
        return where && (generic(where->op) == ADDRG || generic(where->op) == ADDRF ||
                         generic(where->op) == ADDRL) &&
               !hasQualifier(address->type, KindVolatile) && !hasQualifier(where->type, KindVolatile) &&
               !(isPointer(where->type) && pointeeType(where->type) &&
                 hasQualifier(pointeeType(where->type), KindVolatile));
    }
    case ADD: case SUB:
        return address->kids[1] && generic(address->kids[1]->op) == CNST && plainAddress(address->kids[0]);
    default:
        return false;
    }
}

// A structure assignment whose value is used: the value is read back from the target, so a
// target address with a call, a side effect or a product in it (a product may become a call)
// is computed once into a pointer of the frame, and the store goes through that pointer.
ExprTree *targetComputedOnce(Compilation &comp, ExprTree *assignment)
{
    if (generic(assignment->op) == RIGHT && assignment->kids[1]) {
        // (a, y = z): the sequence's value is the assignment's.
        assignment->kids[1] = targetComputedOnce(comp, assignment->kids[1]);
        return assignment;
    }
    if (generic(assignment->op) != ASGN)
        return assignment;
    ExprTree *address = assignment->kids[0];
    if (plainAddress(address) || !comp.frontEnd.localTemporary || !isPointer(address->type))
        return assignment;
    SymbolEntry *pointer = comp.frontEnd.localTemporary(unqualified(address->type));
    if (!pointer)
        return assignment;
    ExprTree *hold = storeTree(comp, identifierTree(comp, pointer), address, true);
    ExprTree *store = newTree(assignment->op, assignment->type, identifierTree(comp, pointer),
                              assignment->kids[1]);
    return newTree(makeOp(comp, RIGHT, assignment->type), assignment->type, hold, store);
}

ExprTree *storeTree(Compilation &comp, ExprTree *target, ExprTree *value, bool initialising)
{
    value = prepare(comp, value);
    if (isStructOrUnion(value->type))
        value = targetComputedOnce(comp, value);
    CType *type = assignableType(comp, target->type, value);
    if (!type) {
        reportError(comp, 2117, {"=", typeToText(comp, target->type), typeToText(comp, value->type)});
        if (isVoid(value->type))
            value = retype(value, comp.types.intType);
        type = unqualified(value->type);
    } else {
        value = castTree(comp, value, type);
    }
    ExprTree *address = target;
    CType *object;
    if (generic(target->op) == FIELD) {
        object = target->field ? target->field->type : target->type;
        if (target->kids[0] && target->kids[0]->kids[0] && isPointer(target->kids[0]->kids[0]->type))
            object = pointeeType(target->kids[0]->kids[0]->type);
    } else {
        address = lvalueOf(comp, target);
        object = isPointer(address->type) ? pointeeType(address->type) : address->type;
    }
    const CType *u = unqualifiedConst(object);
    if (!initialising && (hasQualifier(object, KindConst) ||
                          (isStructOrUnion(u) && u->tag && (u->tag->tagFlags & TagHasConst))))
        reportError(comp, 2116);
    if (isStructOrUnion(type) && isAddressOp(address->op)) {
        if (ExprTree *call = structureCall(value)) {
            // The callee stores the result through this address: a small union that could
            // live in registers must stay in memory.
            if (address->symbol)
                address->symbol->addressed = true;
            ExprTree *redirected = newTree(call->op, call->type, call->kids[0], address);
            redirected->hasCall = true;
            ExprTree *sequence = value->kids[0] == call
                                     ? redirected
                                     : newTree(value->kids[0]->op, value->kids[0]->type,
                                               value->kids[0]->kids[0], redirected);
            return newTree(makeOp(comp, RIGHT, type), type, sequence, rvalueOf(comp, address));
        }
    }
    return newTree(makeOp(comp, ASGN, type), type, address, value);
}

} // namespace

ExprTree *assignTree(Compilation &comp, int, ExprTree *target, ExprTree *value)
{
    return storeTree(comp, target, value, false);
}

ExprTree *initialiseTree(Compilation &comp, ExprTree *target, ExprTree *value)
{
    return storeTree(comp, target, value, true);
}

ExprTree *conditionalTree(Compilation &comp, ExprTree *cond, ExprTree *a, ExprTree *b)
{
    a = prepare(comp, a);
    b = prepare(comp, b);
    CType *type = nullptr;
    if (isArithmetic(a->type) && isArithmetic(b->type)) {
        type = arithmeticResultType(comp, a->type, b->type);
    } else if (sameType(comp, a->type, b->type, true)) {
        type = unqualified(a->type);
    } else if (isPointer(a->type) && isNullConstant(b)) {
        type = unqualified(a->type);
    } else if (isPointer(b->type) && isNullConstant(a)) {
        type = unqualified(b->type);
    } else if ((isObjectPointer(a->type) && isVoidPointer(b->type)) ||
               (isObjectPointer(b->type) && isVoidPointer(a->type))) {
        type = comp.types.voidPointerType;
    } else if (isPointer(a->type) && isPointer(b->type) && compatiblePointees(comp, a->type, b->type)) {
        type = unqualified(a->type);
    } else {
        reportError(comp, 2117, {"?:", typeToText(comp, a->type), typeToText(comp, b->type)});
        return integerConstant(comp, comp.types.intType, 0);
    }
    if (isPointer(type) && isPointer(a->type) && isPointer(b->type)) {
        CType *pointee = pointeeType(type);
        for (int q : {int(KindConst), int(KindVolatile), int(KindRestrict), int(KindCodeSpace),
                      int(KindUnaligned)})
            if ((hasQualifier(pointeeType(a->type), q) || hasQualifier(pointeeType(b->type), q)) &&
                !hasQualifier(pointee, q))
                pointee = qualify(comp, q, pointee);
        type = pointerTo(comp, pointee);
    }
    if (isConstant(cond) && (isArithmetic(cond->type) || isPointer(cond->type))) {
        const bool truth = isFloating(cond->type) ? cond->value.d != 0 : cond->value.u != 0;
        return castTree(comp, truth ? a : b, type);
    }
    ExprTree *condition = conditionOf(comp, cond);
    if (isStructOrUnion(type)) {
        SymbolEntry *temporary = newTemporary(comp, type);
        ExprTree *first = assignToTemporary(comp, temporary, a);
        ExprTree *second = assignToTemporary(comp, temporary, b);
        ExprTree *pair = newTree(makeOp(comp, RIGHT, type), type, first, second);
        ExprTree *result = newTree(COND, type, condition, pair);
        result->symbol = temporary;
        return result;
    }
    ExprTree *pair = newTree(makeOp(comp, RIGHT, type), type, castTree(comp, a, type), castTree(comp, b, type));
    return foldTree(comp, COND, type, condition, pair);
}

CallBuilder::CallBuilder(Compilation &compilation, ExprTree *function, CType *functionType)
    : m_compilation(compilation), m_function(function), m_type(unqualified(functionType))
{
    if (isPointer(m_type))
        m_type = unqualified(m_type->base);
    m_returnType = m_type->kind == KindFunction ? m_type->base : m_compilation.types.intType;
    m_nextParam = m_type->kind == KindFunction ? m_type->params : nullptr;
    CType *r = unqualified(m_returnType);
    if (isStructOrUnion(r) || isComplex(r)) {
        if (r->size == 0)
            reportError(m_compilation, 2096, {typeToText(m_compilation, m_returnType)});
        else
            m_temporary = newTemporary(m_compilation, r, true);
    }
}

void CallBuilder::addArgument(ExprTree *argument)
{
    ++m_count;
    argument = prepare(m_compilation, argument);
    const std::string name = functionText(m_function);
    const bool prototyped = m_type->kind == KindFunction && m_type->params;
    CType *param = m_nextParam ? *m_nextParam : nullptr;
    const bool ellipsis = param == m_compilation.types.voidType && !m_nextParam[1];
    bool variable = false;
    if (prototyped && param && !ellipsis) {
        ++m_nextParam;
        if (CType *type = assignableType(m_compilation, param, argument))
            argument = castTree(m_compilation, argument, type);
        else
            reportError(m_compilation, 2114, {m_count, name, typeToText(m_compilation, argument->type), typeToText(m_compilation, param)});
    } else {
        if (prototyped && !ellipsis && !m_tooMany) {
            reportError(m_compilation, 2097, {name});
            m_tooMany = true;
        }
        variable = prototyped;
        if (isArray(argument->type) || unqualified(argument->type)->size == 0)
            reportError(m_compilation, 2115, {typeToText(m_compilation, argument->type), m_count, name});
        else if (isPointer(argument->type))
            argument = castTree(m_compilation, argument, m_compilation.types.voidPointerType);
        else
            argument = castTree(m_compilation, argument, promoteType(m_compilation, argument->type));
    }
    if (isStructOrUnion(argument->type) && unqualified(argument->type)->size > 0) {
        CType *structType = unqualified(argument->type);
        if (structureCall(argument)) {
            argument = addressOf(m_compilation, argument);
        } else {
            SymbolEntry *temporary = newTemporary(m_compilation, structType, true);
            ExprTree *copy = assignToTemporary(m_compilation, temporary, argument);
            ExprTree *address = identifierTree(m_compilation, temporary);
            if (generic(address->op) == INDIR)
                address = address->kids[0];
            argument = newTree(makeOp(m_compilation, RIGHT, address->type), address->type, copy, address);
        }
    }
    ExprTree *arg = newTree(makeOp(m_compilation, ARG, argument->type), argument->type, argument, m_arguments);
    arg->value.i = variable ? 1 : 0;
    m_arguments = arg;
}

ExprTree *CallBuilder::finish()
{
    if (m_type->kind == KindFunction && m_type->params && m_nextParam && *m_nextParam &&
        !(*m_nextParam == m_compilation.types.voidType && !m_nextParam[1]))
        reportError(m_compilation, 2098, {functionText(m_function)});
    else if (!m_tooMany && !m_temporary)
        if (ExprTree *inlined = inlineCall(m_compilation, m_function, m_arguments, m_count))
            return inlined;
    return makeCall(m_compilation, m_function, m_returnType, m_arguments, m_temporary);
}

ExprTree *makeCall(Compilation &comp, ExprTree *function, CType *returnType, ExprTree *arguments,
                   SymbolEntry *temporary)
{
    const ExprTree *callee = function;
    if (callee && generic(callee->op) == ADDRG && callee->symbol && callee->symbol->name &&
        std::strcmp(callee->symbol->name->text, "setjmp") == 0)
        comp.frontEnd.functionCallsSetjmp = true;
    if (callee && generic(callee->op) == ADDRG && callee->symbol)
        ++comp.frontEnd.functionCalls[callee->symbol];
    CType *r = unqualified(returnType);
    if (r->kind == KindEnum)
        r = r->base;
    if (temporary) {
        ExprTree *address = identifierTree(comp, temporary);
        if (generic(address->op) == INDIR)
            address = address->kids[0];
        ExprTree *call = newTree(makeOp(comp, CALL, r), r, function, address);
        call->hasCall = true;
        if (arguments)
            call = newTree(makeOp(comp, RIGHT, r), r, arguments, call);
        return newTree(makeOp(comp, RIGHT, r), r, call, rvalueOf(comp, address));
    }
    CType *callType = r;
    if (isInteger(r) && r->size < comp.types.intType->size)
        callType = promoteType(comp, r);
    ExprTree *call = newTree(makeOp(comp, CALL, callType), callType, function, nullptr);
    call->hasCall = true;
    if (arguments)
        call = newTree(makeOp(comp, RIGHT, callType), callType, arguments, call);
    if (callType != returnType && (isPointer(returnType) || isInteger(returnType)))
        return castTree(comp, call, r);
    return call;
}

ExprTree *callTree(Compilation &comp, ExprTree *function, CType *functionType, CLexer &lexer,
                   const std::function<ExprTree *()> &readAssignment)
{
    CallBuilder call(comp, function, functionType);
    if (lexer.token() != TokRightParen) {
        for (;;) {
            call.addArgument(readAssignment());
            if (lexer.token() != TokComma)
                break;
            lexer.nextToken();
        }
    }
    lexer.expect(TokRightParen);
    return call.finish();
}
