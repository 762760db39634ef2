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
    void constantContext(int on) { frontEnd().context.constant = on; }
    void castContext(int on) { frontEnd().context.cast = on; }
};

enum class Op { Add, Sub, Mul, Div, Mod, And, Or, Xor, Shl, Shr, Lt, Le, Gt, Ge, Eq, Ne };
const Op allOps[] = {Op::Add, Op::Sub, Op::Mul, Op::Div, Op::Mod, Op::And, Op::Or, Op::Xor,
                     Op::Shl, Op::Shr, Op::Lt,  Op::Le,  Op::Gt,  Op::Ge,  Op::Eq, Op::Ne};
const char *const opText[] = {"+", "-", "*", "/", "%", "&", "|", "^",
                              "<<", ">>", "<", "<=", ">", ">=", "==", "!="};

ExprTree *apply(Op o, ExprTree *l, ExprTree *r)
{
    switch (o) {
    case Op::Add: return addTree(ADD, l, r);
    case Op::Sub: return subtractTree(SUB, l, r);
    case Op::Mul: return multiplyTree(MUL, l, r);
    case Op::Div: return multiplyTree(DIV, l, r);
    case Op::Mod: return bitwiseTree(MOD, l, r);
    case Op::And: return bitwiseTree(BAND, l, r);
    case Op::Or: return bitwiseTree(BOR, l, r);
    case Op::Xor: return bitwiseTree(BXOR, l, r);
    case Op::Shl: return shiftTree(LSH, l, r);
    case Op::Shr: return shiftTree(RSH, l, r);
    case Op::Lt: return compareTree(LT, l, r);
    case Op::Le: return compareTree(LE, l, r);
    case Op::Gt: return compareTree(GT, l, r);
    case Op::Ge: return compareTree(GE, l, r);
    case Op::Eq: return equalityTree(EQ, l, r);
    default: return equalityTree(NE, l, r);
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

template <class H> void checkType(CType *type, bool inConstantExpression)
{
    for (Op o : allOps)
        for (H a : edgeValues<H>())
            for (H b : edgeValues<H>()) {
                bool overflow;
                const std::optional<long long> expected = reference<H>(o, a, b, overflow);
                frontEnd().context.constant = inConstantExpression;
                ExprTree *result = apply(o, integerConstant(type, static_cast<long long>(a)),
                                         integerConstant(type, static_cast<long long>(b)));
                frontEnd().context.constant = 0;
                const std::string what = typeToText(type) + " " + std::to_string(a) + " " +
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
        checkType<std::int16_t>(t().intType, inConstantExpression);
        checkType<std::uint16_t>(t().unsignedType, inConstantExpression);
        checkType<std::int32_t>(t().longType, inConstantExpression);
        checkType<std::uint32_t>(t().unsignedLongType, inConstantExpression);
        checkType<std::int64_t>(t().longLongType, inConstantExpression);
        checkType<std::uint64_t>(t().unsignedLongLongType, inConstantExpression);
    }
}

// Every operator over every pair of integer types, folded in a constant expression, must
// give the value and the type that clang computes for the MSP430 (unsigned plain char).
TEST_F(ConstantFoldingTest, MixedTypesAgreeWithClangForMsp430)
{
    if (!QFile::exists("/usr/bin/clang-14"))
        GTEST_SKIP() << "clang-14 is not installed";
    CType *const integerTypes[] = {t().charType, t().signedCharType, t().unsignedCharType,
                                   t().shortType, t().unsignedShortType, t().intType,
                                   t().unsignedType, t().longType, t().unsignedLongType,
                                   t().longLongType, t().unsignedLongLongType};
    auto literal = [](CType *type, std::uint64_t bits) {
        const int size = type->size;
        const std::uint64_t mask = size >= 8 ? ~0ULL : (1ULL << (8 * size)) - 1;
        char text[96];
        std::snprintf(text, sizeof text, "((%s)0x%" PRIx64 "ULL)", typeToText(type).c_str(), bits & mask);
        return std::string(text);
    };
    std::string source;
    int count = 0;
    for (CType *lt : integerTypes)
        for (CType *rt : integerTypes) {
            const std::uint64_t lv[] = {1, typeMaximum(lt), static_cast<std::uint64_t>(typeMinimum(lt)) | 3};
            const std::uint64_t rv[] = {3, typeMaximum(rt), static_cast<std::uint64_t>(typeMinimum(rt))};
            for (Op o : allOps)
                for (std::uint64_t a : lv)
                    for (std::uint64_t b : rv) {
                        clearMessages();
                        constantContext(1);
                        ExprTree *result = apply(o, integerConstant(lt, static_cast<long long>(a)),
                                                 integerConstant(rt, static_cast<long long>(b)));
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
    ExprTree *e = addTree(ADD, icon(32767), icon(1));
    constantContext(0);
    EXPECT_TRUE(reported(2002));
    ASSERT_EQ(g(e), CNST);
    EXPECT_EQ(e->value.i, -32768);

    clearMessages();
    ExprTree *x = addTree(ADD, icon(32767), icon(1));
    EXPECT_EQ(op(x), "ADDI");
    EXPECT_EQ(messages(), "");

    ExprTree *negMin = unaryTree(NEG, icon(-32768));
    EXPECT_EQ(op(negMin), "NEGI");
    constantContext(1);
    EXPECT_EQ(unaryTree(NEG, icon(-32768))->value.i, -32768);
    constantContext(0);
    EXPECT_TRUE(reported(2002));

    ExprTree *shift = shiftTree(LSH, icon(1), icon(16));
    EXPECT_TRUE(reported(2006));
    EXPECT_EQ(op(shift), "LSHI");
    EXPECT_NE(messages().find("shifting an 'int' by 16 bits is undefined"), std::string::npos);
}

TEST_F(ConstantFoldingTest, ConstantConversions)
{
    castContext(1);
    ExprTree *c = castTree(icon(300), t().charType);
    castContext(0);
    EXPECT_EQ(c->value.i, 44);
    EXPECT_EQ(messages(), "");
    ExprTree *stored = castTree(icon(300), t().charType);
    EXPECT_EQ(stored->value.i, 44);
    EXPECT_TRUE(reported(2004));
    EXPECT_NE(messages().find("overflow converting constant expression from 'unsigned int' to 'char'"),
              std::string::npos)
        << messages();

    EXPECT_EQ(castTree(fcon(t().doubleType, 1e10), t().longLongType)->value.i, 10000000000LL);
    EXPECT_EQ(castTree(fcon(t().doubleType, -3.9), t().intType)->value.i, -3);
    EXPECT_EQ(castTree(fcon(t().doubleType, 1e300), t().floatType)->value.d,
              double(std::numeric_limits<float>::max()));
    EXPECT_DOUBLE_EQ(castTree(fcon(t().doubleType, 0.1), t().floatType)->value.d, double(0.1f));
    EXPECT_EQ(castTree(icon(-1), t().unsignedLongType)->value.u, 0xFFFFFFFFu);
    EXPECT_EQ(castTree(con(t().unsignedType, 40000), t().intType)->value.i, 40000 - 65536);
    EXPECT_EQ(castTree(con(t().unsignedLongLongType, ~0ULL), t().doubleType)->value.d, 18446744073709551615.0);
    clearMessages();
    castTree(fcon(t().doubleType, 1e20), t().longType);
    EXPECT_TRUE(reported(2004));
}

TEST_F(ConstantFoldingTest, FloatingArithmetic)
{
    ExprTree *sum = addTree(ADD, fcon(t().doubleType, 1.5), fcon(t().doubleType, 2.25));
    EXPECT_EQ(sum->value.d, 3.75);
    ExprTree *fsum = addTree(ADD, fcon(t().floatType, 0.1), fcon(t().floatType, 0.2));
    EXPECT_EQ(fsum->value.d, double(0.1f + 0.2f));
    EXPECT_EQ(op(multiplyTree(MUL, fcon(t().doubleType, 1e200), fcon(t().doubleType, 1e200))), "MULF");
    EXPECT_EQ(op(multiplyTree(DIV, fcon(t().doubleType, 1), fcon(t().doubleType, 0))), "DIVF");
    EXPECT_EQ(compareTree(LT, fcon(t().doubleType, 1), icon(2))->value.i, 1);

    ExprTree *f = var("f", t().floatType);
    ExprTree *twice = multiplyTree(MUL, f, fcon(t().floatType, 2.0));
    EXPECT_EQ(op(twice), "RIGHT");
    EXPECT_EQ(op(twice->kids[1]), "CALLF");
    EXPECT_STREQ(twice->kids[1]->kids[0]->symbol->name->text, "ldexpf");
    EXPECT_EQ(twice->kids[0]->kids[0]->value.i, 1);
    constantContext(1);
    EXPECT_EQ(op(multiplyTree(MUL, f, fcon(t().floatType, 4.0))), "MULF");
    constantContext(0);
}

TEST_F(ConstantFoldingTest, AddressArithmeticBecomesOffsetSymbols)
{
    SymbolEntry *a = global("a", arrayOf(t().intType, 10, 0));
    ExprTree *element = addTree(ADD, identifierTree(a), icon(3));
    ExprTree *next = addTree(ADD, element, icon(1));
    ASSERT_EQ(op(next), "ADDRGP");
    SymbolEntry *s = next->symbol;
    long total = 0;
    for (; s->offsetBase; s = s->offsetBase)
        total += s->offset;
    EXPECT_EQ(s, a);
    EXPECT_EQ(total, 8);
    EXPECT_TRUE(next->symbol->computed);

    SymbolEntry *l = local("buf", arrayOf(t().charType, 8, 0));
    ExprTree *inFrame = addTree(ADD, identifierTree(l), icon(2));
    EXPECT_EQ(op(inFrame), "ADDRLP");
    ASSERT_EQ(frontEnd().functionAddresses.size(), 1u);
    EXPECT_EQ(frontEnd().functionAddresses[0].base, l);
    EXPECT_EQ(frontEnd().functionAddresses[0].offset, 2);

    ExprTree *p = var("p", pointerTo(t().intType));
    ExprTree *twice = addTree(ADD, addTree(ADD, p, icon(2)), icon(3));
    EXPECT_EQ(op(twice), "ADDP");
    EXPECT_EQ(twice->kids[1]->value.i, 10);

    ExprTree *q = var("q", pointerTo(t().intType));
    EXPECT_EQ(op(subtractTree(SUB, q, icon(1))), "ADDP");
}

TEST_F(ConstantFoldingTest, IdentitiesAndStrengthReduction)
{
    ExprTree *x = var("x", t().intType);
    ExprTree *u = var("u", t().unsignedType);
    EXPECT_EQ(addTree(ADD, x, icon(0)), x);
    EXPECT_EQ(addTree(ADD, icon(0), x), x);
    EXPECT_EQ(op(addTree(ADD, x, x)), "LSHI");
    EXPECT_EQ(op(multiplyTree(MUL, x, icon(8))), "LSHI");
    EXPECT_EQ(op(multiplyTree(MUL, x, icon(-1))), "NEGI");
    EXPECT_EQ(multiplyTree(MUL, x, icon(1)), x);
    EXPECT_EQ(op(multiplyTree(DIV, u, icon(4))), "RSHU");
    EXPECT_EQ(op(multiplyTree(DIV, x, icon(4))), "DIVI");
    EXPECT_EQ(op(bitwiseTree(MOD, u, icon(8))), "BANDU");
    EXPECT_EQ(op(multiplyTree(DIV, x, icon(0))), "DIVI");
    EXPECT_EQ(op(bitwiseTree(MOD, x, icon(0))), "MODI");
    EXPECT_EQ(bitwiseTree(BOR, x, icon(0)), x);
    EXPECT_EQ(bitwiseTree(BAND, x, icon(-1)), x);

    ExprTree *zero = bitwiseTree(BAND, x, icon(0));
    EXPECT_TRUE(reported(2127));
    EXPECT_EQ(zero->value.i, 0);

    ExprTree *sum = addTree(ADD, addTree(ADD, x, icon(3)), icon(-3));
    EXPECT_EQ(sum, x);
    ExprTree *distributed = multiplyTree(MUL, addTree(ADD, x, icon(2)), icon(3));
    EXPECT_EQ(op(distributed), "ADDI");
    EXPECT_EQ(distributed->kids[1]->value.i, 6);
    ExprTree *shifts = shiftTree(LSH, shiftTree(LSH, x, icon(2)), icon(3));
    EXPECT_EQ(op(shifts), "LSHI");
    EXPECT_EQ(shifts->kids[1]->value.i, 5);
    ExprTree *tooFar = shiftTree(LSH, shiftTree(LSH, x, icon(8)), icon(8));
    EXPECT_EQ(op(tooFar->kids[0]), "LSHI");
    EXPECT_EQ(op(unaryTree(BCOM, unaryTree(BCOM, u))), "INDIRU");
    EXPECT_EQ(op(unaryTree(NEG, unaryTree(NEG, x))), "INDIRI");
}

TEST_F(ConstantFoldingTest, ConstantComparisonsKeepEffects)
{
    ExprTree *u = var("u", t().unsignedType);
    ExprTree *always = compareTree(GE, u, icon(0));
    EXPECT_TRUE(reported(2128));
    EXPECT_EQ(always->value.i, 1);

    clearMessages();
    SymbolEntry *f = global("f", functionOf(t().unsignedType, nullptr, true));
    ExprTree *call = CallBuilder(identifierTree(f), f->type).finish();
    ExprTree *never = compareTree(LT, call, icon(0));
    EXPECT_TRUE(reported(2005));
    EXPECT_EQ(op(never), "RIGHT");
    EXPECT_EQ(op(never->kids[0]), "CALLU");
    EXPECT_EQ(never->kids[1]->value.i, 0);

    EXPECT_EQ(op(compareTree(GT, u, icon(0))), "NEU");
    EXPECT_EQ(op(compareTree(LE, u, icon(0))), "EQU");
    EXPECT_EQ(op(compareTree(LT, u, icon(1))), "EQU");

    ExprTree *x = var("x", t().intType);
    ExprTree *masked = equalityTree(EQ, bitwiseTree(BAND, x, icon(4)), icon(4));
    EXPECT_EQ(op(masked), "NEI");
    clearMessages();
    ExprTree *impossible = equalityTree(EQ, bitwiseTree(BAND, x, icon(4)), icon(3));
    EXPECT_TRUE(reported(2127));
    EXPECT_EQ(impossible->value.i, 0);
    EXPECT_EQ(logicalTree(AND, icon(0), x)->value.i, 0);
    EXPECT_EQ(op(logicalTree(AND, icon(2), x)), "NEI");
    EXPECT_EQ(logicalTree(OR, icon(2), x)->value.i, 1);
}

TEST_F(ConstantFoldingTest, BitFieldComparisons)
{
    SymbolEntry *tag = addSymbol(internName("bits", 2), scopes().types, LevelGlobal);
    Field *bf = frontEndNew<Field>();
    bf->name = internName("bf", 2);
    bf->type = t().intType;
    bf->width = 4;
    bf->position = 3;
    tag->fields = bf;
    CType *s = makeType(KindStruct, nullptr, 2, 2, tag);
    SymbolEntry *sv = global("s", s);
    ExprTree *eq = equalityTree(EQ, memberTree(identifierTree(sv), bf->name), icon(9));
    EXPECT_TRUE(reported(2127));
    EXPECT_EQ(eq->value.i, 0);
    ExprTree *ne = equalityTree(NE, memberTree(identifierTree(sv), bf->name), icon(9));
    EXPECT_TRUE(reported(2128));
    EXPECT_EQ(ne->value.i, 1);
    ExprTree *rewritten = equalityTree(EQ, memberTree(identifierTree(sv), bf->name), icon(-3));
    EXPECT_EQ(op(rewritten), "EQU");
    EXPECT_EQ(op(rewritten->kids[0]), "BANDU");
    EXPECT_EQ(rewritten->kids[0]->kids[1]->value.u, 0x3Cu);
    EXPECT_EQ(rewritten->kids[1]->value.u, (13u << 2));
}

} // namespace
