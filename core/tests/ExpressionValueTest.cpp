// Expression values against the behaviour of the target's C: wrap-around, narrowing, shifts,
// promotion to floating, radix display and the exact messages of every valueFailure.
#include "core/ExpressionValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using EV = ExpressionValue;

EV s(int64_t v, int size = 8, int bits = 0) { return EV::fromSigned(v, size, bits); }
EV u(uint64_t v, int size = 8, int bits = 0) { return EV::fromUnsigned(v, size, bits); }
EV f(double v, int size = 8) { return EV::fromDouble(v, size); }

std::string str(const QString &q) { return q.toStdString(); }

// Runs op and returns the ParserException message, or "" when nothing was thrown.
template <typename Op>
std::string valueFailure(Op op)
{
    try {
        op();
    } catch (const ParserException &e) {
        return e.message().toStdString();
    }
    return std::string();
}

TEST(ExpressionValue, DefaultValueIsAnUnknownNoneOfSizeTwo)
{
    EV v;
    EXPECT_EQ(v.kind(), EV::None);
    EXPECT_EQ(v.size(), 2);
    EXPECT_EQ(str(v.typeName()), "unknown");
    EXPECT_EQ(str(v.toString(16)), "");
    EXPECT_TRUE(v == EV());
}

TEST(ExpressionValue, ArithmeticKeepsFullPayloadAndReadersNarrow)
{
    EV sum = u(0xFFFF, 2).add(s(1));
    EXPECT_EQ(sum.kind(), EV::Unsigned);
    EXPECT_EQ(sum.payload(), 0x10000u);
    EXPECT_EQ(sum.toUInt64(), 0u);
    EXPECT_EQ(str(sum.toString(16)), "0x0000");
}

TEST(ExpressionValue, ResultTakesKindAndSizeFromTheLeftOperand)
{
    EV a = s(10).subtract(u(3, 2));
    EXPECT_EQ(a.kind(), EV::Signed);
    EXPECT_EQ(a.size(), 8);
    EXPECT_EQ(a.toInt64(), 7);
    EV b = u(3, 2).subtract(s(10));
    EXPECT_EQ(b.kind(), EV::Unsigned);
    EXPECT_EQ(b.size(), 2);
    EXPECT_EQ(b.toUInt64(), 0xFFF9u);
    EXPECT_EQ(b.bitSize(), 0);
    EXPECT_EQ(s(3, 1, 3).add(s(0)).bitSize(), 0);
}

TEST(ExpressionValue, ReadersSignExtendBySizeAndBitField)
{
    EXPECT_EQ(s(0xFFFE, 2).toInt64(), -2);
    EXPECT_EQ(u(0x80, 1).toInt64(), -128);
    EXPECT_EQ(u(0x80000000, 4).toInt64(), -2147483648LL);
    EXPECT_EQ(s(4, 1, 3).toInt64(), -4);
    EXPECT_EQ(s(3, 1, 3).toInt64(), 3);
    EXPECT_EQ(s(-1, 4).toUInt64(), 0xFFFFFFFFu);
    EXPECT_EQ(s(-1, 8).toUInt64(), ~uint64_t(0));
    EXPECT_EQ(EV::fromBool(true).toInt64(), 1);
}

TEST(ExpressionValue, SetKindReinterpretsBitsAsFloating)
{
    EV single = u(0x3F800000, 4);
    single.setKind(EV::Floating);
    EXPECT_EQ(single.toDouble(), 1.0);
    EXPECT_EQ(single.toUInt64(), 0x3F800000u);
    EV dbl = u(0x3FF0000000000000ULL, 8);
    dbl.setKind(EV::Floating);
    EXPECT_EQ(dbl.toDouble(), 1.0);
    EXPECT_EQ(f(1.0, 4).toUInt64(), 0x3F800000u);
    EXPECT_EQ(f(1.0, 8).toUInt64(), 0x3FF0000000000000ULL);
    EXPECT_EQ(f(1.0, 3).toUInt64(), 0u);
    EXPECT_EQ(str(f(1.0, 4).toString(16)), "0x3f800000");
}

TEST(ExpressionValue, FloatingToIntegerIsDefinedForNaNAndOutOfRange)
{
    EXPECT_EQ(f(-2.9).toInt64(), -2);
    EXPECT_EQ(f(std::nan("")).toInt64(), 0);
    EXPECT_EQ(f(1e300).toInt64(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(f(-1e300).toInt64(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(f(INFINITY).toInt64(), std::numeric_limits<int64_t>::max());
}

TEST(ExpressionValue, ShiftsOfSixtyFourAndMoreShiftEverythingOut)
{
    EXPECT_EQ(s(1).shiftLeft(s(64)).toInt64(), 0);
    EXPECT_EQ(s(-8).shiftRight(s(70)).toInt64(), -1);
    EXPECT_EQ(s(8).shiftRight(s(70)).toInt64(), 0);
    EXPECT_EQ(u(~uint64_t(0)).shiftRight(s(64)).toUInt64(), 0u);
    EXPECT_EQ(u(~uint64_t(0)).shiftRight(s(63)).toUInt64(), 1u);
    // Only the low 8 bits of the count matter: 257 shifts by 1, -1 by 255.
    EXPECT_EQ(s(1).shiftLeft(s(257)).toInt64(), 2);
    EXPECT_EQ(s(1).shiftLeft(s(-1)).toInt64(), 0);
    EXPECT_EQ(s(-16).shiftRight(s(2)).toInt64(), -4);
    EXPECT_EQ(u(0x80, 1).shiftRight(s(7)).toUInt64(), 1u);
}

TEST(ExpressionValue, DivisionEdgesThatTrapOnTheHostAreDefined)
{
    const int64_t min = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(s(min).divide(s(-1)).toInt64(), min);
    EXPECT_EQ(s(min).modulo(s(-1)).toInt64(), 0);
    EXPECT_EQ(s(-7).divide(s(2)).toInt64(), -3);
    EXPECT_EQ(s(-7).modulo(s(2)).toInt64(), -1);
    EXPECT_EQ(s(7).modulo(s(-2)).toInt64(), 1);
    EXPECT_EQ(u(7).divide(s(2)).toUInt64(), 3u);
}

TEST(ExpressionValue, FloatingPromotionInArithmetic)
{
    EV r = s(1, 2).add(f(0.5));
    EXPECT_EQ(r.kind(), EV::Floating);
    EXPECT_EQ(r.size(), 2);
    EXPECT_EQ(r.toDouble(), 1.5);
    EXPECT_EQ(u(0xFFFF, 2).multiply(f(2.0)).toDouble(), 131070.0);
    EXPECT_EQ(s(-1, 1).divide(f(4.0)).toDouble(), -0.25);
    EXPECT_EQ(EV::fromBool(true).subtract(f(0.25)).toDouble(), 0.75);
    EXPECT_EQ(EV::fromString("x").add(f(2.5)).toDouble(), 2.5);
    EXPECT_EQ(f(1.5).add(s(2)).toDouble(), 3.5);
    // Bitwise operations do not promote: the floating operand is read as an integer.
    EXPECT_EQ(s(7).bitAnd(f(3.9)).toInt64(), 3);
}

TEST(ExpressionValue, BooleanLeftOperandWorksOnPayloadBytes)
{
    const EV t = EV::fromBool(true), fa = EV::fromBool(false);
    EXPECT_EQ(t.add(fa).kind(), EV::Boolean);
    EXPECT_EQ(t.add(fa).toInt64(), 1);
    EXPECT_EQ(t.subtract(t).toInt64(), 0);
    EXPECT_EQ(t.bitXor(fa).toInt64(), 1);
    EXPECT_EQ(t.logicalAnd(s(256)).toInt64(), 0); // the low byte of 256 is 0
    EXPECT_EQ(fa.logicalOr(s(2)).toInt64(), 1);
}

TEST(ExpressionValue, LogicalOperationsGiveOneOrZeroInTheLeftKind)
{
    EV a = u(0x100, 1).logicalAnd(s(5));
    EXPECT_EQ(a.kind(), EV::Unsigned);
    EXPECT_EQ(a.payload(), 1u); // the whole payload counts, not the narrowed one
    EXPECT_EQ(s(0).logicalOr(s(0)).payload(), 0u);
    EXPECT_EQ(s(0).logicalOr(s(-3)).toInt64(), 1);
}

TEST(ExpressionValue, ComparisonsPromoteToFloatingLikeArithmetic)
{
    EXPECT_TRUE(s(2).compareLess(f(2.9)).toInt64());
    EXPECT_TRUE(f(1.5).compareEqual(f(1.5)).toInt64());
    EXPECT_TRUE(f(2.5).compareGreater(s(2)).toInt64());
    EXPECT_TRUE(u(3, 2).compareEqual(f(3.0)).toInt64());
    EXPECT_FALSE(u(0xFFFF, 2).compareLess(f(-1.0)).toInt64());
    EXPECT_TRUE(f(std::nan("")).compareNotEqual(f(std::nan(""))).toInt64());
    EXPECT_FALSE(f(std::nan("")).compareEqual(f(std::nan(""))).toInt64());
    EXPECT_EQ(s(1).compareEqual(s(1)).kind(), EV::Boolean);
}

TEST(ExpressionValue, IntegerComparisonsReadTheRightOperandInTheLeftKind)
{
    EXPECT_TRUE(s(-1).compareLess(u(0xFFFF, 4)).toInt64());
    // toInt64 narrows an unsigned right operand by its size and sign-extends it.
    EXPECT_TRUE(s(-1).compareEqual(u(0xFFFF, 2)).toInt64());
    EXPECT_TRUE(u(1).compareLess(s(-1)).toInt64()); // -1 read as 2^64 - 1
    EXPECT_TRUE(s(-2).compareEqual(s(0xFFFE, 2)).toInt64());
    EXPECT_TRUE(EV::fromBool(true).compareGreater(EV::fromBool(false)).toInt64());
    EXPECT_TRUE(s(5).compareLessEqual(s(5)).toInt64());
    EXPECT_TRUE(s(5).compareGreaterEqual(s(5)).toInt64());
}

TEST(ExpressionValue, StringsCompareAgainstTheOtherOperandsText)
{
    EXPECT_TRUE(EV::fromString("abc").compareLess(EV::fromString("abd")).toInt64());
    EXPECT_TRUE(EV::fromString("B").compareLess(EV::fromString("a")).toInt64());
    EXPECT_TRUE(EV::fromString("").compareEqual(s(5)).toInt64());
    EXPECT_TRUE(EV::fromString("a").compareGreater(s(5)).toInt64());
}

struct FailureCase {
    const char *name;
    EV (*run)(const EV &, const EV &);
    EV left, right;
    const char *message;
};

void PrintTo(const FailureCase &c, std::ostream *out) { *out << c.name; }

class ExpressionValueFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ExpressionValueFailure, ThrowsTheExactMessageAndLeavesOperandsAlone)
{
    const FailureCase &c = GetParam();
    EV left = c.left, right = c.right;
    EXPECT_EQ(valueFailure([&] { c.run(left, right); }), c.message);
    EXPECT_TRUE(left == c.left);
    EXPECT_TRUE(right == c.right);
}

#define OP(method) [](const EV &l, const EV &r) { return l.method(r); }
#define UNARY(method) [](const EV &l, const EV &) { return l.method(); }

INSTANTIATE_TEST_SUITE_P(
    Messages, ExpressionValueFailure,
    testing::Values(
        FailureCase{"IntByZero", OP(divide), s(1), s(0), "divide by zero"},
        FailureCase{"FloatByZero", OP(divide), f(1.0), f(0.0), "divide by zero"},
        FailureCase{"IntByFloatZero", OP(divide), s(1), f(0.0), "divide by zero"},
        FailureCase{"ModuloZero", OP(modulo), s(7), s(0), "divide by zero"},
        FailureCase{"ModuloByString", OP(modulo), s(7), EV::fromString("x"), "divide by zero"},
        FailureCase{"UnsignedNarrowedZero", OP(divide), u(1), u(0x10000, 2), "divide by zero"},
        FailureCase{"BoolByZero", OP(divide), EV::fromBool(true), EV::fromBool(false), "divide by zero"},
        FailureCase{"DivideByString", OP(divide), s(1), EV::fromString("2"),
                    "unsupported binary numeric operation"},
        FailureCase{"FloatModulo", OP(modulo), f(1.5), s(2), "unsupported binary numeric operation"},
        FailureCase{"FloatBitAnd", OP(bitAnd), f(1.5), s(2), "unsupported binary numeric operation"},
        FailureCase{"StringAdd", OP(add), EV::fromString("a"), s(2), "unsupported binary numeric operation"},
        FailureCase{"NoneMultiply", OP(multiply), EV(), s(2), "unsupported binary numeric operation"},
        FailureCase{"ShiftByUnsigned", OP(shiftLeft), s(1), u(2), "integer shift value expected"},
        FailureCase{"ShiftByFloat", OP(shiftRight), s(1), f(2.0), "integer shift value expected"},
        FailureCase{"ShiftFloat", OP(shiftLeft), f(1.5), s(1), "can only shift numeric values"},
        FailureCase{"ShiftBool", OP(shiftLeft), EV::fromBool(true), s(1), "can only shift numeric values"},
        FailureCase{"CompareNone", OP(compareEqual), EV(), s(1), "unsupported comparison operation"},
        FailureCase{"NegateString", UNARY(negate), EV::fromString("a"), EV(), "unsupported unary num operation"},
        FailureCase{"BitNotBool", UNARY(bitNot), EV::fromBool(true), EV(), "unsupported unary num operation"},
        FailureCase{"BitNotFloat", UNARY(bitNot), f(1.0), EV(), "unsupported unary num operation"},
        FailureCase{"NotNone", UNARY(logicalNot), EV(), EV(), "unsupported unary num operation"}),
    [](const testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST(ExpressionValue, UnaryOperationsKeepSizeAndWrap)
{
    EV n = s(std::numeric_limits<int64_t>::min()).negate();
    EXPECT_EQ(n.toInt64(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(u(1, 2).negate().toUInt64(), 0xFFFFu);
    EXPECT_EQ(u(1, 2).negate().size(), 2);
    EXPECT_EQ(EV::fromBool(true).negate().kind(), EV::Signed);
    EXPECT_EQ(EV::fromBool(true).negate().toInt64(), -1);
    EXPECT_EQ(f(1.5).negate().toDouble(), -1.5);
    EXPECT_EQ(u(0, 1).bitNot().toUInt64(), 0xFFu);
    EXPECT_EQ(s(0x100, 1).logicalNot().toInt64(), 0); // all 64 bits are tested
    EXPECT_EQ(f(0.0).logicalNot().toInt64(), 1);
    EXPECT_EQ(EV::fromBool(false).logicalNot().kind(), EV::Boolean);
}

struct DisplayCase {
    EV value;
    int radix;
    bool unsignedDecimal;
    bool character;
    const char *expected;
};

void PrintTo(const DisplayCase &c, std::ostream *out)
{
    *out << c.expected << " radix " << c.radix;
}

class ExpressionValueDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(ExpressionValueDisplay, Shows)
{
    const DisplayCase &c = GetParam();
    EXPECT_EQ(str(c.value.toString(c.radix, c.unsignedDecimal, c.character)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Radix, ExpressionValueDisplay,
    testing::Values(
        DisplayCase{s(65, 1), 1, false, true, "A"},
        DisplayCase{s(10, 1), 1, false, true, "\\u000a"},
        DisplayCase{u(0x1E9, 2), 1, false, true, "\\u01e9"},
        DisplayCase{u(5, 1), 16, false, false, "0x05"},
        DisplayCase{s(5, 1, 3), 2, false, false, "0b101"},
        DisplayCase{u(0x1F, 4, 5), 16, false, false, "0x1f"},
        DisplayCase{s(-1, 2), 16, false, false, "0xffff"},
        DisplayCase{s(-1, 2), 10, false, false, "-1"},
        DisplayCase{s(-1, 2), 10, true, false, "65535"},
        DisplayCase{u(0xFFFF, 2), 8, false, false, "0177777"},
        DisplayCase{u(8, 1), 8, false, false, "0010"},
        DisplayCase{u(~uint64_t(0)), 8, false, false, "01777777777777777777777"},
        DisplayCase{u(~uint64_t(0)), 10, false, false, "18446744073709551615"},
        DisplayCase{u(7, 4), 10, false, false, "7"},
        DisplayCase{u(35, 1), 36, false, false, "z"},
        DisplayCase{s(3, 1), 2, false, false, "0b00000011"},
        DisplayCase{s(-1, 0), 2, false, false, "0b1111111111111111111111111111111111111111111111111111111111111111"},
        DisplayCase{f(1.5), 10, false, false, "1.5"},
        DisplayCase{f(INFINITY), 10, false, false, "Inf"},
        DisplayCase{f(std::nan("")), 10, false, false, "NaN"},
        DisplayCase{EV::fromBool(true), 16, false, false, "true"},
        DisplayCase{EV::fromString("text"), 16, false, false, "text"}));

TEST(ExpressionValue, FloatingFormatIsAppliedAndBadFormatsFallBack)
{
    EXPECT_EQ(str(f(1.5).toString(10, false, false, "%.3f")), "1.500");
    EXPECT_EQ(str(f(1.5).toString(10, false, false, "%s")), "1.5");
    EXPECT_EQ(str(f(1.5).toString(10, false, false, "%g %g")), "1.5");
}

TEST(ExpressionValue, TypeNames)
{
    EXPECT_EQ(str(s(1, 1).typeName()), "char");
    EXPECT_EQ(str(s(1, 1).typeName(true)), "byte");
    EXPECT_EQ(str(s(1, 2).typeName()), "short");
    EXPECT_EQ(str(s(1, 4).typeName()), "int");
    EXPECT_EQ(str(s(1, 8).typeName()), "long long");
    EXPECT_EQ(str(s(1, 3).typeName()), "unknown");
    EXPECT_EQ(str(u(1, 1).typeName()), "unsigned char");
    EXPECT_EQ(str(u(1, 8).typeName()), "unsigned long long");
    EXPECT_EQ(str(f(1, 4).typeName()), "float");
    EXPECT_EQ(str(f(1, 2).typeName()), "double");
    EXPECT_EQ(str(EV::fromBool(false).typeName()), "boolean");
    EXPECT_EQ(str(EV::fromString("").typeName()), "string");
}

TEST(ExpressionValue, StringFromTargetBytesStopsAtNulAndEscapes)
{
    const uint8_t bytes[] = {'A', '\t', '"', 0x80, 0x01, 0, 'Z'};
    EV escaped = EV::fromTargetBytes(bytes, 7, true, true);
    EXPECT_EQ(escaped.kind(), EV::String);
    EXPECT_EQ(escaped.size(), 7);
    EXPECT_EQ(str(escaped.text()), "\"A\\t\"\\200\\001\"");
    EV raw = EV::fromTargetBytes(bytes, 3, false, false);
    EXPECT_EQ(str(raw.text()), "A\t\"");
    EXPECT_EQ(raw.text().at(1).unicode(), 9);
}

TEST(ExpressionValue, IdentityComparesKindSizeAndPayload)
{
    EXPECT_TRUE(s(1, 2) == s(1, 2, 5));
    EXPECT_FALSE(s(1, 2) == s(1, 4));
    EXPECT_FALSE(s(1, 2) == u(1, 2));
    EXPECT_FALSE(f(std::nan("")) == f(std::nan("")));
    EXPECT_TRUE(EV::fromString("a") == EV::fromString("a", 4));
}

TEST(ExpressionValue, ParsedTextTakesThePatternsType)
{
    EV v = EV::fromText("0x1F", u(0, 2, 0));
    EXPECT_EQ(v.kind(), EV::Unsigned);
    EXPECT_EQ(v.size(), 2);
    EXPECT_EQ(v.toUInt64(), 31u);
    EXPECT_EQ(EV::fromText("-010", s(0, 4)).toInt64(), -8);
    EXPECT_EQ(EV::fromText("true", EV::fromBool(false)).toInt64(), 1);
    EXPECT_EQ(EV::fromText("yes", EV::fromBool(true)).toInt64(), 0);
    EXPECT_EQ(EV::fromText(" 2.5e1", f(0, 4)).toDouble(), 25.0);
    EXPECT_EQ(str(EV::fromText("hi", EV::fromString("x")).text()), "hi");
    EXPECT_EQ(EV::fromText("5", EV()).kind(), EV::None);
}

// A location that counts how it is used, standing in for the debugger's markers.
class CellMarker : public MarkerType {
public:
    explicit CellMarker(int address) : m_address(address) {}
    QString text(int offset) const override { return QStringLiteral("cell%1").arg(m_address + offset); }
    ExpressionValue value() override { return EV::fromSigned(m_address * 10, 2); }
    bool equals(const MarkerType &other) const override
    {
        auto *cell = dynamic_cast<const CellMarker *>(&other);
        return cell && cell->m_address == m_address;
    }
    bool lessThan(const MarkerType &other) const override
    {
        auto *cell = dynamic_cast<const CellMarker *>(&other);
        return cell && m_address < cell->m_address;
    }
    void setFromText(const QString &text) override { m_address = text.toInt(); }

private:
    int m_address;
};

TEST(ExpressionValue, MarkersResolveToTheirLocationsValue)
{
    CellMarker cell(4), same(4), other(5);
    EV m = EV::fromMarker(&cell);
    EXPECT_EQ(m.kind(), EV::Marker);
    EXPECT_EQ(m.marker(), &cell);
    EXPECT_EQ(str(m.toString()), "cell4");
    EXPECT_EQ(str(m.typeName()), "marker");
    EXPECT_EQ(m.add(s(1)).toInt64(), 41);
    EXPECT_EQ(s(1).add(m).toInt64(), 41);
    EXPECT_TRUE(m.compareEqual(s(40)).toInt64());
    EXPECT_EQ(m.kind(), EV::Marker); // operations work on copies
    EXPECT_TRUE(m == EV::fromMarker(&same));
    EXPECT_FALSE(m == EV::fromMarker(&other));
    EV resolved = m;
    resolved.resolve();
    EXPECT_EQ(resolved.kind(), EV::Signed);
    EXPECT_EQ(resolved.toInt64(), 40);
}

TEST(ExpressionValue, MarkerReferencesAreSharedThroughCopiesAndAssignment)
{
    CellMarker cell(1);
    EV a = EV::fromMarker(&cell);
    {
        EV b = a;
        EV c;
        c = b;
        c = c;
        b = a;
        EXPECT_EQ(c.marker(), &cell);
    }
    EV moved = std::move(a);
    EXPECT_EQ(moved.marker(), &cell);
    // Parsed text re-points the one shared location object.
    EV typed = EV::fromText("7", moved);
    EXPECT_EQ(typed.marker(), &cell);
    EXPECT_EQ(str(moved.toString()), "cell7");
    EV plain = moved;
    plain.setKind(EV::Unsigned);
    EXPECT_EQ(plain.marker(), nullptr);
    EXPECT_EQ(moved.marker(), &cell);
    EXPECT_TRUE(EV::fromMarker(nullptr) == EV::fromMarker(nullptr));
}

// g++ is the oracle: the same operation on the C type of each size must read back the same.
template <typename T>
class ExpressionValueOracle : public testing::Test {};

using CTypes = testing::Types<int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t, uint64_t>;
TYPED_TEST_SUITE(ExpressionValueOracle, CTypes);

TYPED_TEST(ExpressionValueOracle, WrapsShiftsAndNarrowsLikeC)
{
    using T = TypeParam;
    constexpr bool isSigned = std::is_signed_v<T>;
    constexpr int size = sizeof(T);
    const T samples[] = {T(0), T(1), T(-1), T(3), T(-7), std::numeric_limits<T>::max(),
                         std::numeric_limits<T>::min(), T(std::numeric_limits<T>::max() / 3),
                         T(0x5A5A5A5A5A5A5A5AULL)};
    auto make = [&](T v) {
        return isSigned ? EV::fromSigned(int64_t(v), size) : EV::fromUnsigned(uint64_t(v), size);
    };
    auto read = [&](const EV &v) { return isSigned ? T(v.toInt64()) : T(v.toUInt64()); };
    // Unsigned arithmetic on the C type's bits: the signed results wrap the same way.
    using U = std::make_unsigned_t<T>;
    for (T a : samples) {
        for (T b : samples) {
            SCOPED_TRACE(testing::Message() << "a=" << +a << " b=" << +b);
            EXPECT_EQ(read(make(a).add(make(b))), T(U(a) + U(b)));
            EXPECT_EQ(read(make(a).subtract(make(b))), T(U(a) - U(b)));
            EXPECT_EQ(read(make(a).multiply(make(b))), T(U(a) * U(b)));
            EXPECT_EQ(read(make(a).bitXor(make(b))), T(a ^ b));
            EXPECT_EQ(read(make(a).bitOr(make(b))), T(a | b));
            EXPECT_EQ(read(make(a).bitAnd(make(b))), T(a & b));
            EXPECT_EQ(make(a).compareLess(make(b)).toInt64(), a < b ? 1 : 0);
            const bool hostTraps = isSigned && size >= 4 && b == T(-1) &&
                                   a == std::numeric_limits<T>::min();
            if (b != 0 && !hostTraps) {
                EXPECT_EQ(read(make(a).divide(make(b))), T(a / b));
                EXPECT_EQ(read(make(a).modulo(make(b))), T(a % b));
            }
        }
        for (int n = 0; n < 8 * size; ++n) {
            SCOPED_TRACE(testing::Message() << "a=" << +a << " n=" << n);
            EXPECT_EQ(read(make(a).shiftLeft(EV::fromSigned(n, 8))), T(U(a) << n));
            EXPECT_EQ(read(make(a).shiftRight(EV::fromSigned(n, 8))), T(a >> n));
        }
    }
}

} // namespace
