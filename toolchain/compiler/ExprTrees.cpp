// Typed expression trees: constants, values and addresses, identifiers and members, the
// usual arithmetic conversion, and castTree/narrowTree, which insert and trim conversions.
#include "toolchain/compiler/ExprTree.h"

#include "core/NameTable.h"
#include "core/ToolDiagnostics.h"
#include "toolchain/compiler/CLexer.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/TargetInterface.h"

namespace {

CType *valueType(CType *t)
{
    CType *u = unqualified(t);
    return u->kind == KindEnum ? u->base : u;
}

bool ansiWarnings(Compilation &comp)
{
    return comp.settings.ansiWarnings > 0;
}

SymbolEntry *threadPointerFunction(Compilation &comp)
{
    // Interned names are process-wide, so the handle is looked up once.
    static const InternedName *const name = internName("__ZTB_read_tp", 2);
    ScopeState &s = comp.scopes;
    SymbolEntry *f = findSymbol(name, s.globals);
    if (!f) {
        f = addSymbol(comp, name, s.globals, LevelGlobal);
        f->storageClass = StorageExtern;
        f->type = functionOf(comp, comp.types.unsignedType, nullptr, true);
        f->addressed = true;
        comp.target.nameSymbol(f);
    }
    return f;
}

// A conversion node, built through folding so constants convert at once.
ExprTree *convert(Compilation &comp, int genericCode, ExprTree *tree, CType *to)
{
    return foldTree(comp, makeOp(comp, genericCode, to), to, tree, nullptr);
}

int conversionFor(const CType *from)
{
    switch (from->kind) {
    case KindFloat: return CVF;
    case KindSigned: return CVI;
    case KindUnsigned: return CVU;
    case KindComplex: return CVZ;
    default: return CVP;
    }
}

} // namespace

std::int64_t reduceToType(CType *type, std::uint64_t value)
{
    const CType *u = valueType(type);
    const int size = u->size;
    if (size <= 0 || size >= 8 || u->kind == KindFloat)
        return static_cast<std::int64_t>(value);
    const int bits = 8 * size;
    const std::uint64_t mask = (1ULL << bits) - 1;
    value &= mask;
    if (u->kind == KindSigned && (value >> (bits - 1)) & 1)
        value |= ~mask;
    return static_cast<std::int64_t>(value);
}

ExprTree *constantTree(Compilation &comp, CType *type, ConstantValue value)
{
    CType *t = valueType(type);
    ExprTree *tree = newTree(makeOp(comp, CNST, t), t, nullptr, nullptr);
    tree->value = value;
    return tree;
}

ExprTree *integerConstant(Compilation &comp, CType *type, std::int64_t value)
{
    ConstantValue v{};
    v.i = reduceToType(type, static_cast<std::uint64_t>(value));
    return constantTree(comp, type, v);
}

ExprTree *floatingConstant(Compilation &comp, CType *type, double value)
{
    ConstantValue v{};
    v.d = value;
    return constantTree(comp, type, v);
}

ExprTree *pointerConstant(Compilation &comp, CType *type, std::uint64_t value)
{
    ConstantValue v{};
    const int size = unqualified(type)->size;
    v.u = size >= 8 ? value : value & ((1ULL << (8 * size)) - 1);
    return constantTree(comp, type, v);
}

bool isConstant(const ExprTree *tree)
{
    return tree && generic(tree->op) == CNST;
}

bool isAddressOp(int op)
{
    const int g = generic(op);
    return g == ADDRG || g == ADDRF || g == ADDRL;
}

bool isComparison(int op)
{
    const int g = generic(op);
    return g >= EQ && g <= NE;
}

ExprTree *retype(ExprTree *tree, CType *type)
{
    if (tree->type == type)
        return tree;
    ExprTree *copy = newTree(tree->op, type, tree->kids[0], tree->kids[1]);
    copy->value = tree->value;
    copy->symbol = tree->symbol;
    copy->field = tree->field;
    copy->hasCall = tree->hasCall;
    return copy;
}

ExprTree *rightmost(ExprTree *tree)
{
    while (tree && generic(tree->op) == RIGHT)
        tree = tree->kids[1] ? tree->kids[1] : tree->kids[0];
    return tree;
}

ExprTree *rvalueOf(Compilation &comp, ExprTree *tree)
{
    CType *t = unqualified(pointeeOf(comp, tree->type));
    return newTree(makeOp(comp, INDIR, t), t, tree, nullptr);
}

ExprTree *lvalueOf(Compilation &comp, ExprTree *tree)
{
    if (generic(tree->op) == INDIR) {
        if (isVoid(pointeeOf(comp, tree->kids[0]->type)))
            reportWarning(comp, 2056, {typeToText(comp, tree->type)});
        return tree->kids[0];
    }
    reportError(comp, 2055);
    return valueOf(comp, tree);
}

ExprTree *decay(Compilation &comp, ExprTree *tree)
{
    CType *u = unqualified(tree->type);
    if (u->kind == KindArray)
        return retype(tree, pointerTo(comp, u->base));
    if (u->kind == KindFunction)
        return retype(tree, pointerTo(comp, tree->type));
    return tree;
}

static bool isTruthValue(const ExprTree *tree)
{
    const int g = generic(tree->op);
    return isComparison(tree->op) || g == AND || g == OR || g == NOT;
}

ExprTree *valueOf(Compilation &comp, ExprTree *tree)
{
    if (isVoid(tree->type))
        return tree;
    if (isTruthValue(rightmost(tree))) {
        CType *i = comp.types.intType;
        return conditionalTree(comp, tree, integerConstant(comp, i, 1), integerConstant(comp, i, 0));
    }
    return tree;
}

bool isNarrowUnsignedField(Compilation &comp, const ExprTree *tree)
{
    if (!tree || !isUnsignedType(tree->type))
        return false;
    // The value of an assignment or increment of the field, or of a sequence ending in one,
    // is the field's value as well.
    const ExprTree *value = tree;
    while (value && generic(value->op) == RIGHT)
        value = value->kids[1] ? value->kids[1] : value->kids[0];
    if (value && generic(value->op) == ASGN)
        value = value->kids[0];
    return value && generic(value->op) == FIELD && value->field && value->type == tree->type &&
           value->field->width < 8 * comp.types.intType->size;
}

ExprTree *conditionOf(Compilation &comp, ExprTree *tree)
{
    if (isTruthValue(rightmost(tree)))
        return tree;
    return equalityTree(comp, NE, decay(comp, tree), integerConstant(comp, comp.types.intType, 0));
}

bool hasCall(const ExprTree *tree)
{
    if (!tree)
        return false;
    return tree->hasCall || hasCall(tree->kids[0]) || hasCall(tree->kids[1]);
}

bool isByteWidening(const ExprTree *tree, bool isSigned)
{
    return tree && generic(tree->op) == (isSigned ? CVI : CVU) && tree->type->size > 1 &&
           tree->kids[0] && tree->kids[0]->type->size == 1;
}

ExprTree *identifierTree(Compilation &comp, SymbolEntry *symbol)
{
    SymbolEntry *s = symbol;
    int op;
    if (s->storageClass == StorageExtern && s->scope > LevelGlobal && s->alias) {
        s = s->alias;
        op = ADDRG;
    } else if (s->scope <= LevelGlobal || s->storageClass == StorageStatic ||
               s->storageClass == StorageExtern || s->storageClass == StorageAbsolute) {
        op = ADDRG;
    } else if (s->scope == LevelParameters) {
        op = ADDRF;
    } else {
        op = ADDRL;
    }
    if (op == ADDRG && s->type && isFunction(s->type)) {
        ++comp.frontEnd.functionUses[s];
        ++comp.frontEnd.functionNameUses[s->name];
    }
    const float weight = comp.frontEnd.executionWeight;
    if (op == ADDRF && s->structArg) {
        s->references += weight;
        s->plainReferences += weight;
    } else {
        const float plain = weight != 0 ? 1.0f : 0.0f;
        s->references += comp.settings.optimisationLevel > 0 ? weight : plain;
        s->plainReferences += plain;
    }
    if (op == ADDRF && s->structArg) {
        CType *structType = isPointer(s->type) ? unqualified(s->type)->base : s->type;
        CType *p = pointerTo(comp, structType);
        CType *pp = pointerTo(comp, p);
        ExprTree *address = newTree(makeOp(comp, ADDRF, pp), pp, nullptr, nullptr);
        address->symbol = s;
        return rvalueOf(comp, rvalueOf(comp, address));
    }
    CType *t = s->type;
    const bool aggregateAddress = isArray(t) || isFunction(t);
    CType *addressType = aggregateAddress ? t : pointerTo(comp, t);
    // The address of an array or function is still a pointer value to the back end.
    ExprTree *address = newTree(makeOp(comp, op, pointerTo(comp, t)), addressType, nullptr, nullptr);
    address->symbol = s;
    if (op == ADDRG && hasQualifier(isArray(t) ? unqualified(t)->base : t, KindThread)) {
        CType *v = comp.types.voidPointerType;
        SymbolEntry *f = threadPointerFunction(comp);
        ExprTree *fn = newTree(makeOp(comp, ADDRG, f->type), f->type, nullptr, nullptr);
        fn->symbol = f;
        ExprTree *call = newTree(makeOp(comp, CALL, comp.types.unsignedType), comp.types.unsignedType, fn,
                                 nullptr);
        call->hasCall = true;
        ExprTree *sum = newTree(makeOp(comp, ADD, v), v, retype(address, v), call);
        address = aggregateAddress ? retype(sum, addressType) : castTree(comp, sum, addressType);
    }
    return aggregateAddress ? address : rvalueOf(comp, address);
}

ExprTree *memberTree(Compilation &comp, ExprTree *tree, const InternedName *name)
{
    CType *structType = tree->type;
    const bool viaPointer = isPointer(structType);
    if (viaPointer)
        structType = unqualified(structType)->base;
    else if (generic(tree->op) == INDIR && tree->kids[0] && isPointer(tree->kids[0]->type))
        structType = unqualified(tree->kids[0]->type)->base;  // the object's qualifiers
    Field *f = fieldOf(structType, name);
    if (!f) {
        reportError(comp, 2049, {name ? name->text : "", typeToText(comp, structType)});
        return rvalueOf(comp, retype(viaPointer ? tree : tree, pointerTo(comp, comp.types.intType)));
    }
    CType *memberType = f->type;
    for (int q : {int(KindConst), int(KindVolatile), int(KindRestrict), int(KindThread)})
        if (hasQualifier(structType, q) &&
            !hasQualifier(isArray(memberType) ? unqualified(memberType)->base : memberType, q))
            memberType = qualify(comp, q, memberType);
    ExprTree *base = viaPointer ? tree : addressOf(comp, tree);
    CType *addressType = isArray(memberType) ? memberType : pointerTo(comp, memberType);
    ExprTree *address =
        foldTree(comp, makeOp(comp, ADD, comp.types.voidPointerType), addressType, base,
                 integerConstant(comp, comp.types.pointerSignedType, f->offset));
    if (f->position > 0) {
        CType *unit = valueType(memberType);
        ExprTree *read = newTree(makeOp(comp, FIELD, unit), unit, rvalueOf(comp, address), nullptr);
        read->field = f;
        return read;
    }
    if (isArray(memberType))
        return address;
    return rvalueOf(comp, address);
}

CType *arithmeticResultType(Compilation &comp, CType *t1, CType *t2)
{
    const CTypeHandles &h = comp.types;
    t1 = valueType(t1);
    t2 = valueType(t2);
    auto either = [&](CType *t) { return t1 == t || t2 == t; };
    for (CType *t : {h.longDoubleComplexType, h.doubleComplexType, h.floatComplexType,
                     h.longDoubleType, h.doubleType, h.floatType, h.unsignedLongLongType,
                     h.longLongType, h.unsignedLongType})
        if (either(t))
            return t;
    if (either(h.longType) && either(h.unsignedType))
        return h.unsignedType->size < h.longType->size ? h.longType : h.unsignedLongType;
    if (either(h.longType))
        return h.longType;
    if (either(h.unsignedType))
        return h.unsignedType;
    if (either(h.unsignedShortType) && h.intType->size == h.shortType->size)
        return h.unsignedShortType;
    return h.intType;
}

ExprTree *castTree(Compilation &comp, ExprTree *tree, CType *type)
{
    tree = valueOf(comp, tree);
    const CTypeHandles &h = comp.types;
    CType *dst = valueType(type);
    // A narrow unsigned field is an int value, even though its declared type is the type of
    // the cast: converted to an integer type at least as wide as int, it is that int converted,
    // and no longer a field that promotes to int.
    if (isNarrowUnsignedField(comp, tree) && isInteger(dst) && dst->size >= h.intType->size &&
        dst != h.intType)
        tree = castTree(comp, tree, h.intType);
    if (tree->type == type)
        return tree;
    if (dst->kind == KindVoid)
        return retype(tree, type);
    // A narrow unsigned field promoted to int is never negative: widened further, it needs
    // no sign extension.
    if (generic(tree->op) == CVU && isNarrowUnsignedField(comp, tree->kids[0]) && isInteger(dst) &&
        dst->size > tree->type->size)
        tree = tree->kids[0];
    CType *src = valueType(tree->type);
    if (src->kind == KindArray || src->kind == KindFunction) {
        tree = decay(comp, tree);
        src = valueType(tree->type);
    }
    if (src->kind != dst->kind || src->size != dst->size) {
        if (src->kind == KindSigned && src->size < h.intType->size) {
            tree = convert(comp, CVI, tree, h.intType);
        } else if (src->kind == KindUnsigned && src->size < h.intType->size) {
            tree = convert(comp, CVU, tree, h.intType);
        } else if (src->kind == KindUnsigned && src->size < h.unsignedType->size) {
            tree = convert(comp, CVU, tree, h.unsignedType);
        } else if (src->kind == KindPointer && dst->kind != KindPointer) {
            if (ansiWarnings(comp) && isInteger(dst) && dst->size < src->size)
                reportWarning(comp, 2057, {typeToText(comp, tree->type), typeToText(comp, type)});
            tree = convert(comp, CVP, tree, h.pointerUnsignedType);
        }
    }
    CType *working = dst;
    if (dst->kind == KindSigned && dst->size < h.intType->size)
        working = h.intType;
    else if (dst->kind == KindUnsigned && dst->size < h.unsignedType->size)
        working = h.unsignedType;
    else if (dst->kind == KindPointer)
        working = h.pointerUnsignedType;
    CType *current = valueType(tree->type);
    if (current->kind != working->kind && current->kind != KindPointer &&
        (working->kind <= KindPointer || working->kind == KindComplex))
        tree = convert(comp, conversionFor(current), tree, working);
    current = valueType(tree->type);
    switch (current->kind) {
    case KindFloat:
    case KindSigned:
    case KindUnsigned:
    case KindComplex:
        if (current->kind != dst->kind || current->size != dst->size)
            tree = convert(comp, conversionFor(current), tree, dst);
        break;
    case KindPointer:
        if (dst->kind == KindPointer) {
            const bool f1 = isFunction(current->base), f2 = isFunction(dst->base);
            if (f1 || f2) {
                if (ansiWarnings(comp) && f1 != f2)
                    reportWarning(comp, 2044, {typeToText(comp, tree->type), typeToText(comp, type)});
                tree = convert(comp, CVP, tree, dst);
            }
        } else {
            tree = convert(comp, CVP, tree, dst);
        }
        break;
    default:
        break;
    }
    ExprTree *result = retype(tree, type);
    ExprTree *narrowed = narrowTree(comp, result, type);
    // Narrowing can reach an operand of the other signedness, as in (unsigned char) of a
    // signed char: its bits are right, but a later widening would extend it by the wrong sign.
    if (narrowed != result && isInteger(narrowed->type) &&
        valueType(narrowed->type)->kind != dst->kind)
        return result;
    // Narrowing can also end below the wanted width, as (long)(unsigned long long)(int)x
    // reaches the int: that value is extended the way the dropped widening would have.
    if (narrowed != result && isInteger(narrowed->type) &&
        valueType(narrowed->type)->size < dst->size)
        return retype(convert(comp, conversionFor(valueType(narrowed->type)), narrowed, dst), type);
    return narrowed;
}

namespace {

int treeSize(const ExprTree *t)
{
    return unqualifiedConst(t->type)->size;
}

ExprTree *narrowAndConvert(Compilation &comp, ExprTree *tree, CType *type)
{
    return castTree(comp, narrowTree(comp, tree, type), type);
}

// A narrowed shift would shift by the whole narrower width or more, which the narrower
// shift sequences do not define: (unsigned long)(x64 << 32) must stay a 64-bit shift.
bool countReachesWidth(const ExprTree *count, int bytes)
{
    return count && generic(count->op) == CNST && (count->value.i < 0 || count->value.i >= 8 * bytes);
}

ExprTree *rebuild(Compilation &comp, ExprTree *tree, CType *type, ExprTree *l, ExprTree *r)
{
    return foldTree(comp, makeOp(comp, generic(tree->op), type), type, l, r);
}

} // namespace

ExprTree *narrowTree(Compilation &comp, ExprTree *tree, CType *type)
{
    if (!comp.target.narrowsConversions || comp.diagnostics.errorCount() > 0)
        return tree;
    CType *t = valueType(type);
    if (t->kind != KindSigned && t->kind != KindUnsigned)
        return tree;
    const int n = t->size;
    const int g = generic(tree->op);
    const int resultKind = valueType(tree->type)->kind;
    const ExpressionContext &context = comp.frontEnd.context;
    switch (g) {
    case CNST:
        if ((context.cast || context.constant) && isInteger(tree->type))
            return integerConstant(comp, type, tree->value.i);
        return tree;
    case CVI:
    case CVU: {
        if (resultKind != KindSigned && resultKind != KindUnsigned)
            return tree;
        ExprTree *operand = tree->kids[0];
        const int s = treeSize(operand);
        const bool sameSign = (g == CVI) == (resultKind == KindSigned);
        if (sameSign) {
            if (n == s && valueType(operand->type)->kind == resultKind)
                return operand;
            if (n >= s)
                return tree;
        } else {
            const int c = treeSize(tree);
            if (n > c || !(n < c || s > n))
                return tree;
        }
        ExprTree *narrowed = narrowTree(comp, operand, type);
        return treeSize(narrowed) <= n ? narrowed : tree;
    }
    case NEG:
    case BCOM:
        if (treeSize(tree) <= n)
            return tree;
        return rebuild(comp, tree, type, narrowAndConvert(comp, tree->kids[0], type), nullptr);
    case LSH:
        if (treeSize(tree) <= n || countReachesWidth(tree->kids[1], n))
            return tree;
        return rebuild(comp, tree, type, narrowAndConvert(comp, tree->kids[0], type), tree->kids[1]);
    case RSH: {
        ExprTree *left = tree->kids[0];
        if (resultKind != KindUnsigned || treeSize(tree) <= n || countReachesWidth(tree->kids[1], n))
            return tree;
        if (generic(left->op) == CVU && treeSize(left->kids[0]) <= n)
            return rebuild(comp, tree, type, castTree(comp, left->kids[0], type), tree->kids[1]);
        if (generic(left->op) == CVI && treeSize(left->kids[0]) <= n) {
            CType *signedType = n == 1 ? comp.types.signedCharType
                                : n == comp.types.intType->size ? comp.types.intType
                                                              : comp.types.longType;
            ExprTree *shifted = rebuild(comp, tree, signedType, castTree(comp, left->kids[0], signedType),
                                        tree->kids[1]);
            return castTree(comp, shifted, type);
        }
        return tree;
    }
    case MUL:
        if (n == 1)
            return tree;
        [[fallthrough]];
    case ADD:
    case SUB:
    case BAND:
    case BOR:
    case BXOR:
        if (resultKind != KindSigned && resultKind != KindUnsigned)
            return tree;
        if (treeSize(tree) <= n)
            return tree;
        return rebuild(comp, tree, type, narrowAndConvert(comp, tree->kids[0], type),
                       narrowAndConvert(comp, tree->kids[1], type));
    case COND: {
        ExprTree *right = tree->kids[1];
        if (!right || !right->kids[0] || !right->kids[1] || treeSize(tree) <= n)
            return tree;
        ExprTree *a = narrowTree(comp, right->kids[0], type);
        ExprTree *b = narrowTree(comp, right->kids[1], type);
        if (a->type != type && b->type != type)
            return tree;
        a = castTree(comp, a, type);
        b = castTree(comp, b, type);
        ExprTree *pair = newTree(makeOp(comp, RIGHT, type), type, a, b);
        ExprTree *result = newTree(COND, type, tree->kids[0], pair);
        result->symbol = tree->symbol;
        return result;
    }
    default:
        return tree;
    }
}

ExprTree *offsetAddress(Compilation &comp, ExprTree *address, long offset, CType *type)
{
    SymbolEntry *base = address->symbol;
    if (base->storageClass == StorageTypedef) {
        reportError(comp, 2094, {tokenName(StorageTypedef)});
        return address;
    }
    SymbolEntry *q = newSymbolEntry();
    q->name = internDecimal(newLabel(comp, 1));
    q->storageClass = base->storageClass;
    q->scope = base->scope;
    q->position = base->position;
    q->temporary = base->temporary;
    q->generated = base->generated;
    q->addressed = base->addressed;
    q->computed = true;
    q->defined = true;
    q->references = q->plainReferences = 1;
    q->type = isArray(type) ? type : pointeeOf(comp, type);
    if (base->scope <= LevelGlobal || base->storageClass == StorageStatic ||
        base->storageClass == StorageExtern) {
        if (q->storageClass == StorageAuto)
            q->storageClass = StorageStatic;
        comp.target.defineOffsetSymbol(q, base, offset);
    } else {
        comp.frontEnd.functionAddresses.push_back({q, base, offset});
        comp.target.nameSymbol(q);
    }
    ExprTree *result = newTree(makeOp(comp, generic(address->op), type), type, nullptr, nullptr);
    result->symbol = q;
    return result;
}

ExprTree *keepEffects(Compilation &comp, CType *type, ExprTree *tree, std::int64_t value)
{
    ExprTree *constant = integerConstant(comp, type, value);
    // An operand that reads a volatile object is still read though its value is decided (a
    // comparison always true for the type's range, a product by 0): the program names that
    // access.
    if (tree && readsVolatile(tree))
        return newTree(makeOp(comp, RIGHT, constant->type), constant->type, tree, constant);
    ExprTree *effects = tree ? removeNoEffect(comp, tree) : nullptr;
    if (!effects)
        return constant;
    return newTree(makeOp(comp, RIGHT, constant->type), constant->type, effects, constant);
}
