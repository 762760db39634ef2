// What the MSP430 cannot do in a few instructions becomes a call of a run-time routine: the
// test for such nodes and the rewriting of every statement expression before code generation.
#include "core/HException.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/ExpressionCodeGen.h"
#include "toolchain/compiler/TargetInterface.h"

#include <cstdio>
#include <string>
#include <unordered_map>

namespace {

// A signed product or quotient of constants that overflows stays unfolded in the front end;
// at run time it would wrap, so it folds here to the wrapped value the helper would give.
ExprTree *wrappedConstant(Compilation &comp, ExprTree *tree)
{
    const ConstantValue a = tree->kids[0]->value, b = tree->kids[1]->value;
    const bool isUnsigned = opSuffix(tree->op) == SuffixU;
    std::uint64_t value = 0;
    switch (generic(tree->op)) {
    case MUL:
        value = a.u * b.u;
        break;
    case DIV:
        value = isUnsigned ? a.u / b.u : b.i == -1 ? 0 - a.u : std::uint64_t(a.i / b.i);
        break;
    default:
        value = isUnsigned ? a.u % b.u : b.i == -1 ? 0 : std::uint64_t(a.i % b.i);
        break;
    }
    return integerConstant(comp, tree->type, static_cast<std::int64_t>(value));
}

int opWith(Compilation &comp, int genericCode, const CType *type)
{
    return (genericCode + operatorSuffix(comp, type)) & 0x3FF;
}

bool isAddressLeaf(const ExprTree *t)
{
    const int g = t ? generic(t->op) : 0;
    return g == ADDRG || g == ADDRF || g == ADDRL;
}

bool isSizePreservingConversion(const ExprTree *t)
{
    const int g = generic(t->op);
    return (g == CVI || g == CVU || g == CVP) && t->kids[0] && t->kids[0]->type && t->type &&
           t->kids[0]->type->size == t->type->size;
}

ExprTree *lookThroughConversions(ExprTree *t)
{
    while (t && (isSizePreservingConversion(t) || (generic(t->op) == RIGHT && !t->kids[0] && t->kids[1])))
        t = generic(t->op) == RIGHT ? t->kids[1] : t->kids[0];
    return t;
}

// x = x op y: the op node, or null.
ExprTree *compoundOperator(ExprTree *asgn)
{
    ExprTree *op = lookThroughConversions(asgn->kids[1]);
    if (!op)
        return nullptr;
    const int g = generic(op->op);
    if (!((g >= ADD && g <= DIV) || g == MUL) || g == BCOM || !op->kids[0] || !op->kids[1])
        return nullptr;
    ExprTree *left = lookThroughConversions(op->kids[0]);
    if (!left || generic(left->op) != INDIR || !sameTree(left->kids[0], asgn->kids[0]))
        return nullptr;
    return op;
}

std::string format(const char *pattern, int first, int second = 0)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, first, second);
    return buffer;
}

[[noreturn]] void noRoutine(Compilation &comp, ExprTree *tree)
{
    dumpTree(comp, tree);
    throw HException("internal error: no run-time routine for " + operatorName(tree->op));
}

bool isWidening(const ExprTree *t, int half)
{
    const int g = generic(t->op);
    return (g == CVI || g == CVU) && t->kids[0] && t->kids[0]->type && t->kids[0]->type->size == half;
}

bool constantFits(const ExprTree *t, int half)
{
    if (generic(t->op) != CNST || !isInteger(t->type))
        return false;
    if (isUnsignedType(t->type))
        return half == 2 ? t->value.u <= 0xFFFF : t->value.u <= 0xFFFFFFFFULL;
    return half == 2 ? t->value.i >= -32768 && t->value.i <= 32767
                     : t->value.i >= -2147483648LL && t->value.i <= 2147483647LL;
}

// A constant in a product of halves is taken as a half of the product's kind: beside a word
// widened with its sign it must be a signed half (40000 is none), beside one widened with zeros
// an unsigned half (-3 is none).
bool constantIsHalf(const ExprTree *t, int half, bool asSigned)
{
    const bool negative = !isUnsignedType(t->type) && t->value.i < 0;
    const std::uint64_t magnitude = negative ? 0 - t->value.u : t->value.u;
    const std::uint64_t top = half == 2 ? 0xFFFF : 0xFFFFFFFFULL;
    if (!asSigned)
        return !negative && t->value.u <= top;
    return negative ? magnitude <= top / 2 + 1 : magnitude <= top / 2;
}

// Whether a product of size bytes is one of two operands of half the size, widened (or
// constants that fit); *isSigned: the halves are signed.
bool isProductOfHalves(const ExprTree *tree, int *isSigned)
{
    const int size = tree->type ? tree->type->size : 0;
    if (size != 8 && size != 4)
        return false;
    const ExprTree *l = tree->kids[0], *r = tree->kids[1];
    const int half = size / 2;
    const bool lOk = isWidening(l, half) || constantFits(l, half);
    const bool rOk = isWidening(r, half) || constantFits(r, half);
    const bool anyConstant = generic(l->op) == CNST || generic(r->op) == CNST;
    const bool sameKind = generic(l->op) == generic(r->op);
    if (!(lOk && rOk && (sameKind || anyConstant)))
        return false;
    const bool signedProduct = generic(l->op) == CVI || generic(r->op) == CVI;
    if ((generic(l->op) == CNST && !constantIsHalf(l, half, signedProduct)) ||
        (generic(r->op) == CNST && !constantIsHalf(r, half, signedProduct)))
        return false;
    *isSigned = signedProduct;
    return true;
}

// With the hardware multiplier, products of 16-bit words (and 32-bit products of two widened
// words) are computed in line on it; the others stay calls.
bool multipliesInLine(const BackEndSettings &settings, const ExprTree *tree)
{
    if (!settings.hardwareMultiplier || !tree || generic(tree->op) != MUL || !tree->type || !tree->kids[0] ||
        !tree->kids[1])
        return false;
    const int suffix = opSuffix(tree->op);
    if (suffix != SuffixI && suffix != SuffixU)
        return false;
    int isSigned = 0;
    return tree->type->size == 2 || (tree->type->size == 4 && isProductOfHalves(tree, &isSigned));
}

// The operand of a widened product at half the size: the widening removed, or the constant
// made narrow with its own signedness.
ExprTree *narrowedOperand(Compilation &comp, ExprTree *t, int half)
{
    if (generic(t->op) != CNST)
        return t->kids[0];
    const CTypeHandles &h = comp.types;
    CType *type = half == 2 ? (isUnsignedType(t->type) ? h.unsignedType : h.intType)
                            : (isUnsignedType(t->type) ? h.unsignedLongType : h.longType);
    return integerConstant(comp, type, t->value.i);
}

// A variable read that can be repeated: the same value each time, no effect, one instruction.
bool isRereadableVariable(const ExprTree *t)
{
    if (!t || generic(t->op) != INDIR || !t->kids[0] || !t->type || t->type->size != 2 ||
        hasQualifier(t->type, KindVolatile))
        return false;
    const ExprTree *a = t->kids[0];
    const int g = generic(a->op);
    if ((g != ADDRL && g != ADDRF && g != ADDRG) || !a->symbol || !a->symbol->type ||
        hasQualifier(a->symbol->type, KindVolatile))
        return false;
    return !readsVolatile(t);
}

ExprTree *copyVariableRead(const ExprTree *t)
{
    ExprTree *address = newTree(t->kids[0]->op, t->kids[0]->type, nullptr, nullptr);
    *address = *t->kids[0];
    ExprTree *read = newTree(t->op, t->type, address, nullptr);
    read->value = t->value;
    return read;
}

// Words of a left shift by n of a register (a byte swap covers eight places, -mcpux's
// multiple rotation four).
int shiftWords(int n, bool cpux)
{
    if (cpux)
        return (n + 3) / 4;
    return n >= 8 ? 2 + (n - 8) : n;
}

// A 16-bit product by a constant as shifts and additions, Horner's way over the constant's
// signed digits (no two neighbouring digits non-zero: the fewest additions); null where that
// would cost more than the run-time routine. A call costs about six words and clobbers four
// registers.
ExprTree *multiplyByShifts(Compilation &comp, ExprTree *tree, ExprTree *x, std::uint64_t constant)
{
    const bool cpux = comp.target.settings().cpux;
    std::uint32_t value = std::uint32_t(constant & 0xFFFF);
    struct Digit {
        int position;
        bool negative;
    };
    Digit digits[17];
    int count = 0;
    for (int position = 0; value != 0 && position < 16; ++position, value >>= 1) {
        if (!(value & 1))
            continue;
        const bool negative = (value & 3) == 3;
        digits[count++] = {position, negative};
        value = negative ? value + 1 : value - 1;
    }
    if (count == 0)
        return nullptr;
    // Register allocation comes later: a local counts as held in a register, a global as not.
    const int operandWords = generic(x->kids[0]->op) == ADDRG ? 2 : 1;
    int words = operandWords + (digits[count - 1].negative ? 2 : 0) + (count - 1) * operandWords;
    for (int i = count - 1; i > 0; --i)
        words += shiftWords(digits[i].position - digits[i - 1].position, cpux);
    words += shiftWords(digits[0].position, cpux);
    // The software routine loops over the bits, so even a dozen words are much faster; the
    // multiplier's registers take about seven words and a dozen cycles.
    if (words > (comp.target.settings().hardwareMultiplier ? 8 : 12))
        return nullptr;
    CType *type = tree->type;
    CType *intType = comp.types.intType;
    const int add = opWith(comp, ADD, type), sub = opWith(comp, SUB, type), shift = opWith(comp, LSH, type);
    ExprTree *result = copyVariableRead(x);
    if (digits[count - 1].negative)
        result = newTree(opWith(comp, NEG, type), type, result, nullptr);
    for (int i = count - 1; i >= 0; --i) {
        const int gap = i > 0 ? digits[i].position - digits[i - 1].position : digits[0].position;
        if (i < count - 1)
            result = newTree(digits[i].negative ? sub : add, type, result, copyVariableRead(x));
        if (gap > 0 && i > 0)
            result = newTree(shift, type, result, integerConstant(comp, intType, gap));
    }
    if (digits[0].position > 0)
        result = newTree(shift, type, result, integerConstant(comp, intType, digits[0].position));
    return result;
}

ExprTree *rewriteMultiply(Compilation &comp, ExprTree *tree)
{
    const int size = tree->type->size;
    ExprTree *l = tree->kids[0], *r = tree->kids[1];
    if (size == 2 && (opSuffix(tree->op) == SuffixI || opSuffix(tree->op) == SuffixU)) {
        ExprTree *constant = generic(r->op) == CNST ? r : generic(l->op) == CNST ? l : nullptr;
        ExprTree *x = constant == r ? l : r;
        if (constant && isRereadableVariable(x))
            if (ExprTree *shifts = multiplyByShifts(comp, tree, x, constant->value.u))
                return shifts;
    }
    int isSigned = 0;
    if (isProductOfHalves(tree, &isSigned)) {
        const int half = size / 2;
        const std::string name = format(isSigned ? (half == 2 ? "__int%d_mul_16x16" : "__int%d_mul_32x32")
                                                 : (half == 2 ? "__uint%d_mul_16x16" : "__uint%d_mul_32x32"),
                                        size * 8);
        return callHelperForOperator(comp, tree, narrowedOperand(comp, l, half), narrowedOperand(comp, r, half),
                                     name.c_str(), false);
    }
    return callHelperForTree(comp, tree, format("__int%d_mul", size * 8).c_str(), false);
}

ExprTree *compareWithZero(Compilation &comp, int g, ExprTree *call)
{
    CType *i = comp.types.intType;
    return newTree(opWith(comp, g, i), i, call, integerConstant(comp, i, 0));
}

ExprTree *rewriteNode(Compilation &comp, ExprTree *tree)
{
    const int g = generic(tree->op);
    const int suffix = opSuffix(tree->op);
    const bool isFloat = suffix == SuffixF;
    const bool isUnsigned = suffix == SuffixU;
    const int size = tree->type ? tree->type->size : 0;
    const int bits = size * 8;
    if (g == ASGN) {
        ExprTree *op = compoundOperator(tree);
        const int og = generic(op->op);
        const bool opUnsigned = opSuffix(op->op) == SuffixU;
        const char *pattern = nullptr;
        switch (og) {
        case ADD: pattern = "__float%d_add_asgn"; break;
        case SUB: pattern = "__float%d_sub_asgn"; break;
        case DIV: pattern = "__float%d_div_asgn"; break;
        case MUL: pattern = "__int%d_mul_asgn"; break;
        case MOD: pattern = opUnsigned ? "__uint%d_mod_asgn" : "__int%d_mod_asgn"; break;
        case LSH: pattern = "__int%d_lsl_asgn"; break;
        case RSH: pattern = opUnsigned ? "__int%d_lsr_asgn" : "__int%d_asr_asgn"; break;
        default: noRoutine(comp, tree);
        }
        ExprTree *value = comp.target.rewriteTree(op->kids[1]);
        ExprTree *pair = newTree(tree->op, tree->type, tree->kids[0], value);
        return callHelper(comp, pair, format(pattern, bits).c_str());
    }
    const ExprTree *operand = tree->kids[0];
    const int operandBits = operand && operand->type ? operand->type->size * 8 : 0;
    switch (g) {
    case CVF:
        return callHelperForTree(comp, tree, format(isFloat ? "__float%d_to_float%d" : "__float%d_to_int%d",
                                              operandBits, bits).c_str(), false);
    case CVI:
        return callHelperForTree(comp, tree, format("__int%d_to_float%d", operandBits, bits).c_str(), false);
    case CVU:
        return callHelperForTree(comp, tree, format("__uint%d_to_float%d", operandBits, bits).c_str(), false);
    case ADD:
        return callHelperForTree(comp, tree, format("__float%d_add", bits).c_str(), false);
    case SUB:
        return callHelperForTree(comp, tree, format("__float%d_sub", bits).c_str(), false);
    case MUL:
        if (isFloat) {
            if (size == 4 && sameTree(tree->kids[0], tree->kids[1]) && !readsVolatile(tree->kids[0]))
                return callHelperForOperator(comp, tree, tree->kids[0], nullptr, format("__float%d_sqr", bits).c_str(),
                                             false);
            return callHelperForTree(comp, tree, format("__float%d_mul", bits).c_str(), false);
        }
        return rewriteMultiply(comp, tree);
    case DIV:
        return callHelperForTree(comp, tree, format(isFloat ? "__float%d_div" : isUnsigned ? "__uint%d_div" : "__int%d_div",
                                              bits).c_str(), false);
    case MOD:
        return callHelperForTree(comp, tree, format(isUnsigned ? "__uint%d_mod" : "__int%d_mod", bits).c_str(), false);
    case LSH:
        return callHelperForTree(comp, tree, format("__int%d_lsl", bits).c_str(), false);
    case RSH:
        return callHelperForTree(comp, tree, format(isUnsigned ? "__int%d_lsr" : "__int%d_asr", bits).c_str(), false);
    case EQ:
    case NE:
        return compareWithZero(comp, g == EQ ? NE : EQ,
                               callHelperForTree(comp, tree, format("__float%d_eq", operandBits).c_str(), false));
    // The ordered relations are never the negation of another one: with a NaN operand all
    // four are false, so x >= y is y <= x and not !(x < y).
    case LT:
    case GT:
        return compareWithZero(comp, NE, callHelperForTree(comp, tree, format("__float%d_lt", operandBits).c_str(), g == GT));
    case LE:
    case GE:
        return compareWithZero(comp, NE, callHelperForTree(comp, tree, format("__float%d_le", operandBits).c_str(), g == GE));
    case MAX:
    case MIN:
        if (isFloat) {
            if (size != 4 && size != 8)
                noRoutine(comp, tree);
            const char *name = g == MAX ? (size == 4 ? "fmaxf" : "fmax") : (size == 4 ? "fminf" : "fmin");
            return callHelperForTree(comp, tree, name, false);
        }
        return callHelperForTree(comp, tree, format(g == MAX ? (isUnsigned ? "__uint%d_max" : "__int%d_max")
                                                       : (isUnsigned ? "__uint%d_min" : "__int%d_min"),
                                              bits).c_str(), false);
    default:
        noRoutine(comp, tree);
    }
}

} // namespace

bool MSP430Interface::needsHelper(ExprTree *tree)
{
    if (!tree)
        return false;
    const int g = generic(tree->op);
    const int suffix = opSuffix(tree->op);
    const bool fiu = suffix == SuffixF || suffix == SuffixI || suffix == SuffixU;
    switch (g) {
    case ASGN: {
        if (!fiu && suffix != SuffixP)
            return false;
        ExprTree *op = compoundOperator(tree);
        if (!op)
            return false;
        const bool leaf = isAddressLeaf(tree->kids[0]);
        const bool floating = opSuffix(op->op) == SuffixF;
        switch (generic(op->op)) {
        case ADD:
        case SUB:
        case DIV:
            return floating && !leaf;
        case LSH:
        case RSH:
            return !leaf;
        case MUL:
            if (multipliesInLine(m_settings, op))
                return false;
            [[fallthrough]];
        case MOD:
            if (signedPowerOfTwoDivisor(op) >= 0)
                return false;
            return !floating && tree->kids[0] && generic(tree->kids[0]->op) == ADDRG;
        default:
            return false;
        }
    }
    case LSH:
    case RSH:
        return (suffix == SuffixI || suffix == SuffixU) && tree->kids[0] && tree->kids[0]->type &&
               tree->kids[0]->type->size == 8 && !shiftsInLine(tree, m_settings.cpux);
    case MUL:
        return fiu && !multipliesInLine(m_settings, tree) && !multipliesComputedByShifts(tree);
    case CVF:
        return fiu;
    case CVI:
    case CVU:
        return suffix == SuffixF;
    case ADD:
    case SUB:
        return suffix == SuffixF;
    case DIV:
        return fiu && signedPowerOfTwoDivisor(tree) < 0;
    case MOD:
        return (suffix == SuffixI || suffix == SuffixU) && signedPowerOfTwoDivisor(tree) < 0;
    case EQ:
    case GE:
    case GT:
    case LE:
    case LT:
    case NE:
        return suffix == SuffixF;
    case MAX:
    case MIN:
        return fiu;
    default:
        return false;
    }
}

ExprTree *MSP430Interface::rewriteTree(ExprTree *tree)
{
    if (!tree)
        return tree;
    if (ExprTree *const *found = m_rewritten.find(tree))
        return *found;
    struct Depth {
        MSP430Interface &target;
        explicit Depth(MSP430Interface &target) : target(target) { ++target.m_rewriteDepth; }
        ~Depth()
        {
            if (--target.m_rewriteDepth == 0)
                target.m_rewritten.clear();
        }
    } depth(*this);
    ExprTree *result = tree;
    const int g = generic(tree->op);
    if ((g == ADDRG || g == ADDRF || g == ADDRL) && tree->symbol && tree->symbol->type &&
        isArray(tree->symbol->type)) {
        CType *pointer = pointerTo(m_compilation, unqualified(tree->symbol->type)->base);
        result = newTree(opWith(m_compilation, g, pointer), pointer, nullptr, nullptr);
        result->symbol = tree->symbol;
    } else if ((g == MUL || g == DIV || g == MOD) && opSuffix(tree->op) != SuffixF && tree->kids[0] &&
               tree->kids[1] && generic(tree->kids[0]->op) == CNST && generic(tree->kids[1]->op) == CNST &&
               tree->kids[1]->value.i != 0) {
        // Constants the front end left unfolded (a pointer step, say) need no routine.
        result = foldTree(m_compilation, tree->op, tree->type, tree->kids[0], tree->kids[1]);
        if (generic(result->op) != CNST)
            result = wrappedConstant(m_compilation, tree);
    } else if (!needsHelper(tree)) {
        tree->kids[0] = rewriteTree(tree->kids[0]);
        tree->kids[1] = rewriteTree(tree->kids[1]);
    } else {
        result = rewriteNode(m_compilation, tree);
    }
    m_rewritten.set(tree, result);
    return result;
}
