// Expressions: the operator table (checked against Python integer arithmetic masked to
// 64 bits), sections of relative values, undefined results, folding and printed forms.
#include "VobjTestBytes.h"

#include <gtest/gtest.h>

namespace {

struct OperatorCase {
    int code;
    int64_t left;
    int64_t right;
    int64_t expected;
};

const OperatorCase operatorCases[] = {
    {11, 1, 2, 3},
    {11, INT64_MAX, 1, INT64_MIN},
    {12, 0, 1, -1},
    {12, INT64_MIN, 1, INT64_MAX},
    {13, int64_t(4294967296), int64_t(4294967296), 0},
    {13, -3, 7, -21},
    {14, -7, 2, -3},
    {14, 7, -2, -3},
    {14, INT64_MIN, -1, INT64_MIN},
    {15, -7, 2, -1},
    {15, 7, -2, 1},
    {15, INT64_MIN, -1, 0},
    {16, 12, 10, 8},
    {17, 12, 10, 14},
    {18, 12, 10, 6},
    {18, -1, 5, -6},
    {19, 1, 64, 0},
    {19, 1, 63, INT64_MIN},
    {19, 1, int64_t(4294967297), 2},
    {19, 3, -1, 0},
    {20, -1, 60, 15},
    {20, -1, 64, 0},
    {20, -8, 1, int64_t(9223372036854775804)},
    {85, -8, 256, -8},
    {85, -8, 64, -1},
    {85, 8, 64, 0},
    {85, -8, 1, -4},
    {85, -8, 257, -4},
    {21, 3, 3, 1},
    {22, 3, 3, 0},
    {23, -1, 0, 0},
    {24, -1, 0, 1},
    {25, 2, 2, 1},
    {26, 3, 2, 0},
    {27, 2, 0, 0},
    {27, -1, 9, 1},
    {28, 0, 5, 1},
    {28, 0, 0, 0},
    {94, 9, 5, 9},
    {105, -8, 0, -4},
    {105, 7, 3, 3},};

class VobjOperator : public testing::TestWithParam<OperatorCase> {};

} // namespace

TEST_P(VobjOperator, EvaluatesAsTheTableSays)
{
    VobjArenaScope arena;
    const OperatorCase &c = GetParam();
    VobjBinaryExpr expr(c.code, new VobjConstExpr(c.left), new VobjConstExpr(c.right));
    const VobjValue v = expr.evaluate();
    EXPECT_FALSE(v.undefined) << v.message;
    EXPECT_EQ(v.value, c.expected);
    EXPECT_EQ(v.section, nullptr);
    // Folding gives the same value as a constant.
    VobjExpr *folded = vobjFoldBinary(c.code, new VobjConstExpr(c.left), new VobjConstExpr(c.right));
    ASSERT_TRUE(folded->isConstant());
    EXPECT_EQ(static_cast<VobjConstExpr *>(folded)->value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, VobjOperator, testing::ValuesIn(operatorCases));

namespace {

class VobjExpression : public testing::Test {
protected:
    VobjExpression()
    {
        section = new VobjSection(vobjIntern("S"));
        label = new VobjMarker();
        section->appendInsn(label);
        label->address = 0x200;
        x = new VobjSymbol(vobjIntern("x"));
        x->value = new VobjMarkerExpr(label);
        auto *other = new VobjMarker();
        section->appendInsn(other);
        other->address = 0x280;
        y = new VobjSymbol(vobjIntern("y"));
        y->value = new VobjMarkerExpr(other);
    }
    VobjExpr *ref(VobjSymbol *s) { return new VobjSymbolExpr(s); }
    VobjExpr *k(int64_t v) { return new VobjConstExpr(v); }
    VobjValue eval(int code, VobjExpr *l, VobjExpr *r) { return VobjBinaryExpr(code, l, r).evaluate(); }

    VobjArenaScope arena;
    VobjSection *section;
    VobjMarker *label;
    VobjSymbol *x;
    VobjSymbol *y;
};

} // namespace

TEST_F(VobjExpression, RelativeValuesKeepOrLoseTheirSection)
{
    VobjValue v = eval(VobjOpAdd, ref(x), k(4));
    EXPECT_EQ(v.value, 0x204);
    EXPECT_EQ(v.section, section);
    v = eval(VobjOpAdd, k(4), ref(x));
    EXPECT_EQ(v.value, 0x204);
    EXPECT_EQ(v.section, section);
    v = eval(VobjOpSub, ref(y), ref(x));
    EXPECT_EQ(v.value, 0x80);
    EXPECT_EQ(v.section, nullptr);
    v = eval(VobjOpSub, ref(x), k(1));
    EXPECT_EQ(v.section, section);
    v = eval(VobjOpMul, ref(x), k(2));
    EXPECT_EQ(v.value, 0x400);
    EXPECT_EQ(v.section, section);
    v = eval(VobjOpMul, k(2), ref(x));
    EXPECT_EQ(v.section, nullptr);
    v = eval(VobjOpPair, ref(x), k(2));
    EXPECT_EQ(v.section, section);
    v = eval(VobjOpAnd, ref(x), k(0xFFF));
    EXPECT_EQ(v.section, nullptr);
}

TEST_F(VobjExpression, UndefinedResultsSayWhy)
{
    EXPECT_EQ(eval(VobjOpDiv, k(1), k(0)).message, "division by zero");
    EXPECT_EQ(eval(VobjOpMod, k(1), k(0)).message, "modulus by zero");
    EXPECT_TRUE(eval(VobjOpDiv, k(1), k(0)).undefined);

    auto *loop = new VobjSymbol(vobjIntern("x"));
    loop->value = ref(loop);
    const VobjValue circular = loop->evaluate();
    EXPECT_TRUE(circular.undefined);
    EXPECT_EQ(circular.message, "circular reference to x");

    auto *a = new VobjSymbol(vobjIntern("a"));
    auto *b = new VobjSymbol(vobjIntern("b"));
    a->value = new VobjBinaryExpr(VobjOpAdd, ref(b), k(1));
    b->value = ref(a);
    // The cycle closes at the first reference met twice: the one to b.
    EXPECT_EQ(ref(a)->evaluate().message, "circular reference to b");

    auto *ext = new VobjSymbol(vobjIntern("ext"));
    ext->codeletNumber = 7;
    ext->patchable = true;
    const VobjValue undefinedSymbol = ref(ext)->evaluate();
    EXPECT_TRUE(undefinedSymbol.undefined);
    EXPECT_EQ(undefinedSymbol.message, "undefined symbol ext");
    EXPECT_EQ(undefinedSymbol.codelet, 7);
    EXPECT_TRUE(undefinedSymbol.patchable);

    // The left operand's failure wins, then the right's.
    EXPECT_EQ(eval(VobjOpAdd, ref(ext), k(1) ).message, "undefined symbol ext");
    EXPECT_EQ(eval(VobjOpAdd, k(1), ref(ext)).message, "undefined symbol ext");

    auto *unplaced = new VobjMarker();
    EXPECT_EQ(VobjMarkerExpr(unplaced).evaluate().message, "forward reference to label");
    EXPECT_TRUE(VobjRegisterExpr(4).evaluate().undefined);
    EXPECT_EQ(VobjRegisterExpr(4).evaluate().message, "");
}

TEST_F(VobjExpression, DeepChainsEndWithAMessage)
{
    VobjExpr *e = k(1);
    for (int i = 0; i < 10000; ++i)
        e = new VobjBinaryExpr(VobjOpSub, e, k(1));
    const VobjValue v = e->evaluate();
    EXPECT_TRUE(v.undefined);
    EXPECT_EQ(v.message, "expression too deeply nested");
    EXPECT_FALSE(e->text().empty());
}

TEST_F(VobjExpression, SharedSubexpressionsCannotExplode)
{
    // What "x DUP ADD DUP ADD ..." reads as: each level uses the one below twice.
    VobjExpr *e = ref(x);
    for (int i = 0; i < 60; ++i)
        e = new VobjBinaryExpr(VobjOpAdd, e, e);
    const VobjValue v = e->evaluate();
    EXPECT_TRUE(v.undefined);
    EXPECT_EQ(v.message, "expression too complex");
    EXPECT_FALSE(e->text().empty());
    // A later evaluation starts with a fresh budget.
    EXPECT_EQ(eval(VobjOpAdd, ref(x), k(1)).value, 0x201);
}

TEST_F(VobjExpression, ValueOfAgreesWithEvaluation)
{
    auto *ext = new VobjSymbol(vobjIntern("ext"));
    auto *loop = new VobjSymbol(vobjIntern("loop"));
    loop->value = ref(loop);
    auto *a = new VobjSymbol(vobjIntern("a"));
    auto *b = new VobjSymbol(vobjIntern("b"));
    a->value = ref(b);
    b->value = ref(a);
    auto *constant = new VobjSymbol(vobjIntern("c"));
    constant->value = k(-5);
    auto *sum = new VobjSymbol(vobjIntern("sum"));
    sum->value = new VobjBinaryExpr(VobjOpAdd, ref(x), k(4));
    // A chain of symbols, one bound to the next as the linker binds an external reference.
    const auto chain = [&](int length, VobjExpr *end) {
        VobjExpr *e = end;
        for (int i = 0; i < length; ++i) {
            auto *s = new VobjSymbol(vobjIntern("s" + std::to_string(i)));
            s->value = e;
            e = ref(s);
        }
        return e;
    };
    auto *unplaced = new VobjMarker();
    const std::vector<VobjExpr *> cases = {
        k(7), k(-1), new VobjMarkerExpr(label), new VobjMarkerExpr(unplaced), new VobjMarkerExpr(nullptr),
        ref(x), ref(ext), new VobjSymbolExpr(nullptr), ref(loop), ref(a), ref(constant), ref(sum),
        new VobjRegisterExpr(4), new VobjBinaryExpr(VobjOpSub, ref(y), ref(x)), chain(3, new VobjMarkerExpr(label)),
        chain(15, ref(y)), chain(16, ref(y)), chain(40, new VobjMarkerExpr(label)), chain(40, ref(ext)),
        chain(3000, k(9))};
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(vobjValueOf(cases[i]), cases[i]->evaluate().value) << "case " << i;

    // Asked while the symbol is being evaluated, as an INIT or a space size may be, the
    // answer is the cycle's.
    auto *inner = new VobjSymbolExpr(x);
    inner->busy = true;
    EXPECT_EQ(vobjValueOf(inner), inner->evaluate().value);
    EXPECT_EQ(vobjValueOf(inner), 0);
}

TEST_F(VobjExpression, PrintedForms)
{
    EXPECT_EQ(k(15)->text(), "15");
    EXPECT_EQ(k(16)->text(), "0x10");
    EXPECT_EQ(k(-1)->text(), "-1");
    EXPECT_EQ(k(INT64_MIN)->text(), "-9223372036854775808");
    EXPECT_EQ(VobjBinaryExpr(VobjOpAdd, ref(x), k(0x20)).text(), "x + 0x20");
    EXPECT_EQ(VobjBinaryExpr(VobjOpOr, ref(x), k(1)).text(), "x | 1");
    EXPECT_EQ(VobjBinaryExpr(VobjOpLogicalOr, ref(x), k(1)).text(), "x || 1");
    EXPECT_EQ(VobjBinaryExpr(VobjOpAshr, ref(x), k(1)).text(), "x ASHR 1");
    EXPECT_EQ(VobjBinaryExpr(VobjOpMul, new VobjBinaryExpr(VobjOpAdd, ref(x), k(1)), k(2)).text(), "x + 1 * 2");
    EXPECT_EQ(VobjBinaryExpr(VobjOpPair, new VobjRegisterExpr(1), k(4)).text(), "[SP, 4]");
    EXPECT_EQ(VobjBinaryExpr(VobjOpWordAddress, ref(x), k(0)).text(), "W:x");
    EXPECT_EQ(VobjBinaryExpr(VobjOpWordAddress, new VobjBinaryExpr(VobjOpAdd, ref(x), k(2)), k(0)).text(), "W:(x + 2)");
    EXPECT_EQ(VobjBinaryExpr(30, ref(x), k(2)).text(), "x ?? 2");
    EXPECT_EQ(VobjRegisterExpr(0).text(), "PC");
    EXPECT_EQ(VobjRegisterExpr(2).text(), "SR");
    EXPECT_EQ(VobjRegisterExpr(15).text(), "R15");
    EXPECT_EQ(VobjRegisterExpr(17).text(), "SP");
    auto *a = new VobjMarker();
    auto *b = new VobjMarker();
    const std::string first = VobjMarkerExpr(a).text();
    const std::string second = VobjMarkerExpr(b).text();
    EXPECT_EQ(first[0], '@');
    EXPECT_EQ(std::stoi(second.substr(1)), std::stoi(first.substr(1)) + 1);
    EXPECT_EQ(VobjMarkerExpr(a).text(), first);
}

TEST_F(VobjExpression, StructuralEquality)
{
    EXPECT_TRUE(k(3)->equals(k(3)));
    EXPECT_FALSE(k(3)->equals(k(4)));
    EXPECT_TRUE(VobjBinaryExpr(VobjOpAdd, ref(x), k(1)).equals(new VobjBinaryExpr(VobjOpAdd, ref(x), k(1))));
    EXPECT_FALSE(VobjBinaryExpr(VobjOpAdd, ref(x), k(1)).equals(new VobjBinaryExpr(VobjOpSub, ref(x), k(1))));
    EXPECT_FALSE(ref(x)->equals(ref(y)));
    EXPECT_TRUE(VobjMarkerExpr(label).equals(new VobjMarkerExpr(label)));
    auto *r = new VobjRegisterExpr(4);
    EXPECT_FALSE(r->equals(r));
}

TEST_F(VobjExpression, FoldingReassociatesOnlyAdditions)
{
    EXPECT_EQ(vobjFoldBinary(VobjOpAdd, k(1), new VobjBinaryExpr(VobjOpAdd, ref(x), k(2)))->text(), "x + 3");
    EXPECT_EQ(vobjFoldBinary(VobjOpAdd, new VobjBinaryExpr(VobjOpAdd, ref(x), k(2)), k(1))->text(), "x + 3");
    EXPECT_EQ(vobjFoldBinary(VobjOpAdd, new VobjBinaryExpr(VobjOpSub, ref(x), k(2)), k(1))->text(), "x - 2 + 1");
    EXPECT_EQ(vobjFoldBinary(VobjOpMul, new VobjBinaryExpr(VobjOpMul, ref(x), k(2)), k(3))->text(), "x * 2 * 3");
    VobjExpr *byZero = vobjFoldBinary(VobjOpDiv, k(1), k(0));
    EXPECT_FALSE(byZero->isConstant());
    EXPECT_EQ(vobjFoldBinary(VobjOpPair, k(5), k(6))->text(), "5");
}
