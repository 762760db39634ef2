// Constant folding on the 16-bit target: a table of every integer operator over edge values,
// checked against host fixed-width arithmetic and against clang's MSP430 target, and the
// rewrites the compiler relies on (offset addresses, strength reductions, constant tests).
#include "FrontEndTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <limits>
#include <type_traits>
#include <vector>

namespace {

class ConstantFoldingTest : public FrontEndTest {
protected:
    void constantContext(int on) { comp.frontEnd.context.constant = on; }
    void castContext(int on) { comp.frontEnd.context.cast = on; }
};

enum class Op { Add, Sub, Mul, Div, Mod, And, Or, Xor, Shl, Shr, Lt, Le, Gt, Ge, Eq, Ne };
const Op allOps[] = {Op::Add, Op::Sub, Op::Mul, Op::Div, Op::Mod, Op::And, Op::Or, Op::Xor,
                     Op::Shl, Op::Shr, Op::Lt,  Op::Le,  Op::Gt,  Op::Ge,  Op::Eq, Op::Ne};
const char *const opText[] = {"+", "-", "*", "/", "%", "&", "|", "^",
                              "<<", ">>", "<", "<=", ">", ">=", "==", "!="};

ExprTree *apply(Compilation &comp, Op o, ExprTree *l, ExprTree *r)
{
    switch (o) {
    case Op::Add: return addTree(comp, ADD, l, r);
    case Op::Sub: return subtractTree(comp, SUB, l, r);
    case Op::Mul: return multiplyTree(comp, MUL, l, r);
    case Op::Div: return multiplyTree(comp, DIV, l, r);
    case Op::Mod: return bitwiseTree(comp, MOD, l, r);
    case Op::And: return bitwiseTree(comp, BAND, l, r);
    case Op::Or: return bitwiseTree(comp, BOR, l, r);
    case Op::Xor: return bitwiseTree(comp, BXOR, l, r);
    case Op::Shl: return shiftTree(comp, LSH, l, r);
    case Op::Shr: return shiftTree(comp, RSH, l, r);
    case Op::Lt: return compareTree(comp, LT, l, r);
    case Op::Le: return compareTree(comp, LE, l, r);
    case Op::Gt: return compareTree(comp, GT, l, r);
    case Op::Ge: return compareTree(comp, GE, l, r);
    case Op::Eq: return equalityTree(comp, EQ, l, r);
    default: return equalityTree(comp, NE, l, r);
    }
}

// The host's reference: nothing when the target leaves the operation to run time.
template <class H> std::optional<long long> reference(Op o, H a, H b, bool &overflow)
{
    using U = std::make_unsigned_t<H>;
    constexpr bool isSigned = std::is_signed_v<H>;
    constexpr int w = 8 * sizeof(H);
    overflow = false;
    auto exact = [&](__int128 v) -> std::optional<long long> {
        if (isSigned && (v < std::numeric_limits<H>::min() || v > std::numeric_limits<H>::max())) {
            overflow = true;
            return std::nullopt;
        }
        return static_cast<long long>(static_cast<H>(static_cast<U>(v)));
    };
    switch (o) {
    case Op::Add: return isSigned ? exact(__int128(a) + b) : static_cast<long long>(H(U(a) + U(b)));
    case Op::Sub: return isSigned ? exact(__int128(a) - b) : static_cast<long long>(H(U(a) - U(b)));
    case Op::Mul: return isSigned ? exact(__int128(a) * b) : static_cast<long long>(H(U(a) * U(b)));
    case Op::Div:
    case Op::Mod:
        if (b == 0 || (isSigned && a == std::numeric_limits<H>::min() && b == H(-1)))
            return std::nullopt;
        return static_cast<long long>(o == Op::Div ? H(a / b) : H(a % b));
    case Op::And: return static_cast<long long>(H(a & b));
    case Op::Or: return static_cast<long long>(H(a | b));
    case Op::Xor: return static_cast<long long>(H(a ^ b));
    case Op::Shl:
    case Op::Shr: {
        const std::int16_t count = static_cast<std::int16_t>(b);  // converted to the target's int
        if (count < 0 || count >= w)
            return std::nullopt;
        if (o == Op::Shl)
            return static_cast<long long>(H(U(U(a) << count)));
        return static_cast<long long>(H(a >> count));
    }
    case Op::Lt: return a < b;
    case Op::Le: return a <= b;
    case Op::Gt: return a > b;
    case Op::Ge: return a >= b;
    case Op::Eq: return a == b;
    default: return a != b;
    }
}

template <class H> std::vector<H> edgeValues()
{
    using L = std::numeric_limits<H>;
    std::vector<H> v = {0, 1, 2, 7, L::max(), H(L::max() - 1), H(L::max() / 3)};
    if constexpr (std::is_signed_v<H>)
        v.insert(v.end(), {H(-1), H(-2), L::min(), H(L::min() + 1), H(-7)});
    else
        v.insert(v.end(), {H(L::max() / 2 + 1), H(16)});
    return v;
}

template <class H> void checkType(Compilation &comp, CType *type, bool inConstantExpression)
{
    for (Op o : allOps)
        for (H a : edgeValues<H>())
            for (H b : edgeValues<H>()) {
                bool overflow;
                const std::optional<long long> expected = reference<H>(o, a, b, overflow);
                comp.frontEnd.context.constant = inConstantExpression;
                ExprTree *result = apply(comp, o, integerConstant(comp, type, static_cast<long long>(a)),
                                         integerConstant(comp, type, static_cast<long long>(b)));
                comp.frontEnd.context.constant = 0;
                const std::string what = typeToText(comp, type) + " " + std::to_string(a) + " " +
                                         opText[int(o)] + " " + std::to_string(b);
                const bool folded = generic(result->op) == CNST;
                if (expected) {
                    ASSERT_TRUE(folded) << what;
                    if (o >= Op::Lt || std::is_signed_v<H>)
                        EXPECT_EQ(result->value.i, *expected) << what;
                    else
                        EXPECT_EQ(result->value.u, static_cast<std::uint64_t>(static_cast<H>(*expected)))
                            << what;
                } else if (overflow && inConstantExpression) {
                    EXPECT_TRUE(folded) << what;
                } else {
                    EXPECT_FALSE(folded) << what;
                }
            }
}

TEST_F(ConstantFoldingTest, IntegerOperatorsAgreeWithFixedWidthArithmetic)
{
    for (int inConstantExpression : {0, 1}) {
        checkType<std::int16_t>(comp, t().intType, inConstantExpression);
        checkType<std::uint16_t>(comp, t().unsignedType, inConstantExpression);
        checkType<std::int32_t>(comp, t().longType, inConstantExpression);
        checkType<std::uint32_t>(comp, t().unsignedLongType, inConstantExpression);
        checkType<std::int64_t>(comp, t().longLongType, inConstantExpression);
        checkType<std::uint64_t>(comp, t().unsignedLongLongType, inConstantExpression);
    }
}

// Every operator over every pair of integer types, folded in a constant expression, must
// give the value and the type that clang computes for the MSP430 (unsigned plain char).
TEST_F(ConstantFoldingTest, MixedTypesAgreeWithClangForMSP430)
{
    if (!QFile::exists("/usr/bin/clang-14"))
        GTEST_SKIP() << "clang-14 is not installed";
    CType *const integerTypes[] = {t().charType, t().signedCharType, t().unsignedCharType,
                                   t().shortType, t().unsignedShortType, t().intType,
                                   t().unsignedType, t().longType, t().unsignedLongType,
                                   t().longLongType, t().unsignedLongLongType};
    auto literal = [this](CType *type, std::uint64_t bits) {
        const int size = type->size;
        const std::uint64_t mask = size >= 8 ? ~0ULL : (1ULL << (8 * size)) - 1;
        char text[96];
        std::snprintf(text, sizeof text, "((%s)0x%" PRIx64 "ULL)", typeToText(comp, type).c_str(), bits & mask);
        return std::string(text);
    };
    std::string source;
    int count = 0;
    for (CType *lt : integerTypes)
        for (CType *rt : integerTypes) {
            const std::uint64_t lv[] = {1, typeMaximum(comp, lt), static_cast<std::uint64_t>(typeMinimum(comp, lt)) | 3};
            const std::uint64_t rv[] = {3, typeMaximum(comp, rt), static_cast<std::uint64_t>(typeMinimum(comp, rt))};
            for (Op o : allOps)
                for (std::uint64_t a : lv)
                    for (std::uint64_t b : rv) {
                        clearMessages();
                        constantContext(1);
                        ExprTree *result = apply(comp, o, integerConstant(comp, lt, static_cast<long long>(a)),
                                                 integerConstant(comp, rt, static_cast<long long>(b)));
                        constantContext(0);
                        if (generic(result->op) != CNST || reported(2002) || reported(2004))
                            continue;
                        const std::string expr =
                            "(" + literal(lt, a) + " " + opText[int(o)] + " " + literal(rt, b) + ")";
                        // Sizes and signedness, not type names: the usual conversion here
                        // gives unsigned short where C says unsigned int (the same 2 bytes).
                        const bool isSigned = result->type->kind == KindSigned;
                        source += "_Static_assert(" + expr + " == " + literal(result->type, result->value.u) +
                                  " && sizeof" + expr + " == " + std::to_string(result->type->size) +
                                  " && ((" + expr + ") * 0 - 1 < 0) == " + (isSigned ? "1" : "0") +
                                  ", \"" + std::to_string(++count) + "\");\n";
                    }
        }
    ASSERT_GT(count, 3000);
    QTemporaryDir dir;
    const QString path = dir.filePath("fold.c");
    std::ofstream(path.toStdString()) << source;
    QProcess clang;
    clang.start("/usr/bin/clang-14", {"--target=msp430", "-std=c11", "-funsigned-char", "-w",
                                      "-fsyntax-only", "-ferror-limit=20", path});
    ASSERT_TRUE(clang.waitForFinished(120000));
    const std::string errors = clang.readAllStandardError().toStdString();
    EXPECT_EQ(clang.exitCode(), 0) << errors.substr(0, 4000);
}

TEST_F(ConstantFoldingTest, OverflowInConstantExpressionsAndStatements)
{
    constantContext(1);
    ExprTree *e = addTree(comp, ADD, icon(32767), icon(1));
    constantContext(0);
    EXPECT_TRUE(reported(2002));
    ASSERT_EQ(g(e), CNST);
    EXPECT_EQ(e->value.i, -32768);

    clearMessages();
    ExprTree *x = addTree(comp, ADD, icon(32767), icon(1));
    EXPECT_EQ(op(x), "ADDI");
    EXPECT_EQ(messages(), "");

    ExprTree *negMin = unaryTree(comp, NEG, icon(-32768));
    EXPECT_EQ(op(negMin), "NEGI");
    constantContext(1);
    EXPECT_EQ(unaryTree(comp, NEG, icon(-32768))->value.i, -32768);
    constantContext(0);
    EXPECT_TRUE(reported(2002));

    ExprTree *shift = shiftTree(comp, LSH, icon(1), icon(16));
    EXPECT_TRUE(reported(2006));
    EXPECT_EQ(op(shift), "LSHI");
    EXPECT_NE(messages().find("shifting an 'int' by 16 bits is undefined"), std::string::npos);
}

TEST_F(ConstantFoldingTest, ConstantConversions)
{
    castContext(1);
    ExprTree *c = castTree(comp, icon(300), t().charType);
    castContext(0);
    EXPECT_EQ(c->value.i, 44);
    EXPECT_EQ(messages(), "");
    ExprTree *stored = castTree(comp, icon(300), t().charType);
    EXPECT_EQ(stored->value.i, 44);
    EXPECT_TRUE(reported(2004));
    EXPECT_NE(messages().find("overflow converting constant expression from 'unsigned int' to 'char'"),
              std::string::npos)
        << messages();

    EXPECT_EQ(castTree(comp, fcon(t().doubleType, 1e10), t().longLongType)->value.i, 10000000000LL);
    EXPECT_EQ(castTree(comp, fcon(t().doubleType, -3.9), t().intType)->value.i, -3);
    EXPECT_EQ(castTree(comp, fcon(t().doubleType, 1e300), t().floatType)->value.d,
              double(std::numeric_limits<float>::max()));
    EXPECT_DOUBLE_EQ(castTree(comp, fcon(t().doubleType, 0.1), t().floatType)->value.d, double(0.1f));
    EXPECT_EQ(castTree(comp, icon(-1), t().unsignedLongType)->value.u, 0xFFFFFFFFu);
    EXPECT_EQ(castTree(comp, con(t().unsignedType, 40000), t().intType)->value.i, 40000 - 65536);
    EXPECT_EQ(castTree(comp, con(t().unsignedLongLongType, ~0ULL), t().doubleType)->value.d, 18446744073709551615.0);
    clearMessages();
    castTree(comp, fcon(t().doubleType, 1e20), t().longType);
    EXPECT_TRUE(reported(2004));
}

TEST_F(ConstantFoldingTest, FloatingArithmetic)
{
    ExprTree *sum = addTree(comp, ADD, fcon(t().doubleType, 1.5), fcon(t().doubleType, 2.25));
    EXPECT_EQ(sum->value.d, 3.75);
    ExprTree *fsum = addTree(comp, ADD, fcon(t().floatType, 0.1), fcon(t().floatType, 0.2));
    EXPECT_EQ(fsum->value.d, double(0.1f + 0.2f));
    EXPECT_EQ(op(multiplyTree(comp, MUL, fcon(t().doubleType, 1e200), fcon(t().doubleType, 1e200))), "MULF");
    EXPECT_EQ(op(multiplyTree(comp, DIV, fcon(t().doubleType, 1), fcon(t().doubleType, 0))), "DIVF");
    EXPECT_EQ(compareTree(comp, LT, fcon(t().doubleType, 1), icon(2))->value.i, 1);

    ExprTree *f = var("f", t().floatType);
    ExprTree *twice = multiplyTree(comp, MUL, f, fcon(t().floatType, 2.0));
    EXPECT_EQ(op(twice), "RIGHT");
    EXPECT_EQ(op(twice->kids[1]), "CALLF");
    EXPECT_STREQ(twice->kids[1]->kids[0]->symbol->name->text, "ldexpf");
    EXPECT_EQ(twice->kids[0]->kids[0]->value.i, 1);
    constantContext(1);
    EXPECT_EQ(op(multiplyTree(comp, MUL, f, fcon(t().floatType, 4.0))), "MULF");
    constantContext(0);
}

TEST_F(ConstantFoldingTest, AddressArithmeticBecomesOffsetSymbols)
{
    SymbolEntry *a = global("a", arrayOf(comp, t().intType, 10, 0));
    ExprTree *element = addTree(comp, ADD, identifierTree(comp, a), icon(3));
    ExprTree *next = addTree(comp, ADD, element, icon(1));
    ASSERT_EQ(op(next), "ADDRGP");
    SymbolEntry *s = next->symbol;
    long total = 0;
    for (; s->offsetBase; s = s->offsetBase)
        total += s->offset;
    EXPECT_EQ(s, a);
    EXPECT_EQ(total, 8);
    EXPECT_TRUE(next->symbol->computed);

    SymbolEntry *l = local("buf", arrayOf(comp, t().charType, 8, 0));
    ExprTree *inFrame = addTree(comp, ADD, identifierTree(comp, l), icon(2));
    EXPECT_EQ(op(inFrame), "ADDRLP");
    ASSERT_EQ(comp.frontEnd.functionAddresses.size(), 1u);
    EXPECT_EQ(comp.frontEnd.functionAddresses[0].base, l);
    EXPECT_EQ(comp.frontEnd.functionAddresses[0].offset, 2);

    ExprTree *p = var("p", pointerTo(comp, t().intType));
    ExprTree *twice = addTree(comp, ADD, addTree(comp, ADD, p, icon(2)), icon(3));
    EXPECT_EQ(op(twice), "ADDP");
    EXPECT_EQ(twice->kids[1]->value.i, 10);

    ExprTree *q = var("q", pointerTo(comp, t().intType));
    EXPECT_EQ(op(subtractTree(comp, SUB, q, icon(1))), "ADDP");
}

TEST_F(ConstantFoldingTest, IdentitiesAndStrengthReduction)
{
    ExprTree *x = var("x", t().intType);
    ExprTree *u = var("u", t().unsignedType);
    EXPECT_EQ(addTree(comp, ADD, x, icon(0)), x);
    EXPECT_EQ(addTree(comp, ADD, icon(0), x), x);
    EXPECT_EQ(op(addTree(comp, ADD, x, x)), "LSHI");
    EXPECT_EQ(op(multiplyTree(comp, MUL, x, icon(8))), "LSHI");
    EXPECT_EQ(op(multiplyTree(comp, MUL, x, icon(-1))), "NEGI");
    EXPECT_EQ(multiplyTree(comp, MUL, x, icon(1)), x);
    EXPECT_EQ(op(multiplyTree(comp, DIV, u, icon(4))), "RSHU");
    EXPECT_EQ(op(multiplyTree(comp, DIV, x, icon(4))), "DIVI");
    EXPECT_EQ(op(bitwiseTree(comp, MOD, u, icon(8))), "BANDU");
    EXPECT_EQ(op(multiplyTree(comp, DIV, x, icon(0))), "DIVI");
    EXPECT_EQ(op(bitwiseTree(comp, MOD, x, icon(0))), "MODI");
    EXPECT_EQ(bitwiseTree(comp, BOR, x, icon(0)), x);
    EXPECT_EQ(bitwiseTree(comp, BAND, x, icon(-1)), x);

    ExprTree *zero = bitwiseTree(comp, BAND, x, icon(0));
    EXPECT_TRUE(reported(2127));
    EXPECT_EQ(zero->value.i, 0);

    ExprTree *sum = addTree(comp, ADD, addTree(comp, ADD, x, icon(3)), icon(-3));
    EXPECT_EQ(sum, x);
    ExprTree *distributed = multiplyTree(comp, MUL, addTree(comp, ADD, x, icon(2)), icon(3));
    EXPECT_EQ(op(distributed), "ADDI");
    EXPECT_EQ(distributed->kids[1]->value.i, 6);
    ExprTree *shifts = shiftTree(comp, LSH, shiftTree(comp, LSH, x, icon(2)), icon(3));
    EXPECT_EQ(op(shifts), "LSHI");
    EXPECT_EQ(shifts->kids[1]->value.i, 5);
    ExprTree *tooFar = shiftTree(comp, LSH, shiftTree(comp, LSH, x, icon(8)), icon(8));
    EXPECT_EQ(op(tooFar->kids[0]), "LSHI");
    EXPECT_EQ(op(unaryTree(comp, BCOM, unaryTree(comp, BCOM, u))), "INDIRU");
    EXPECT_EQ(op(unaryTree(comp, NEG, unaryTree(comp, NEG, x))), "INDIRI");
}

TEST_F(ConstantFoldingTest, ConstantComparisonsKeepEffects)
{
    ExprTree *u = var("u", t().unsignedType);
    ExprTree *always = compareTree(comp, GE, u, icon(0));
    EXPECT_TRUE(reported(2128));
    EXPECT_EQ(always->value.i, 1);

    clearMessages();
    SymbolEntry *f = global("f", functionOf(comp, t().unsignedType, nullptr, true));
    ExprTree *call = CallBuilder(comp, identifierTree(comp, f), f->type).finish();
    ExprTree *never = compareTree(comp, LT, call, icon(0));
    EXPECT_TRUE(reported(2005));
    EXPECT_EQ(op(never), "RIGHT");
    EXPECT_EQ(op(never->kids[0]), "CALLU");
    EXPECT_EQ(never->kids[1]->value.i, 0);

    EXPECT_EQ(op(compareTree(comp, GT, u, icon(0))), "NEU");
    EXPECT_EQ(op(compareTree(comp, LE, u, icon(0))), "EQU");
    EXPECT_EQ(op(compareTree(comp, LT, u, icon(1))), "EQU");

    ExprTree *x = var("x", t().intType);
    ExprTree *masked = equalityTree(comp, EQ, bitwiseTree(comp, BAND, x, icon(4)), icon(4));
    EXPECT_EQ(op(masked), "NEI");
    clearMessages();
    ExprTree *impossible = equalityTree(comp, EQ, bitwiseTree(comp, BAND, x, icon(4)), icon(3));
    EXPECT_TRUE(reported(2127));
    EXPECT_EQ(impossible->value.i, 0);
    EXPECT_EQ(logicalTree(comp, AND, icon(0), x)->value.i, 0);
    EXPECT_EQ(op(logicalTree(comp, AND, icon(2), x)), "NEI");
    EXPECT_EQ(logicalTree(comp, OR, icon(2), x)->value.i, 1);
}

TEST_F(ConstantFoldingTest, BitFieldComparisons)
{
    SymbolEntry *tag = addSymbol(comp, internName("bits", 2), comp.scopes.types, LevelGlobal);
    Field *bf = frontEndNew<Field>();
    bf->name = internName("bf", 2);
    bf->type = t().intType;
    bf->width = 4;
    bf->position = 3;
    tag->fields = bf;
    CType *s = makeType(comp, KindStruct, nullptr, 2, 2, tag);
    SymbolEntry *sv = global("s", s);
    ExprTree *eq = equalityTree(comp, EQ, memberTree(comp, identifierTree(comp, sv), bf->name), icon(9));
    EXPECT_TRUE(reported(2127));
    EXPECT_EQ(eq->value.i, 0);
    ExprTree *ne = equalityTree(comp, NE, memberTree(comp, identifierTree(comp, sv), bf->name), icon(9));
    EXPECT_TRUE(reported(2128));
    EXPECT_EQ(ne->value.i, 1);
    ExprTree *rewritten = equalityTree(comp, EQ, memberTree(comp, identifierTree(comp, sv), bf->name), icon(-3));
    EXPECT_EQ(op(rewritten), "EQU");
    EXPECT_EQ(op(rewritten->kids[0]), "BANDU");
    EXPECT_EQ(rewritten->kids[0]->kids[1]->value.u, 0x3Cu);
    EXPECT_EQ(rewritten->kids[1]->value.u, (13u << 2));
}

} // namespace
