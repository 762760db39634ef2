// The constant-expression parser against the host C++ compiler, its ok-flag helpers, its syntax
// errors and nesting limits, and the floating contents path of the debugger's parser base.
#include "FakeExpressionHost.h"

#include "core/SimpleExpressionParser.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>

namespace {

QString failure(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ParserException &e) {
        return e.message();
    }
    return QStringLiteral("(no exception)");
}

// The compiler evaluates the same text as C, so the expected value is the language's C meaning.
// Only texts where the language agrees with C by design belong here: no boolean left operands,
// no side effects, 64-bit literals where C's int would overflow.
// The texts mix precedence levels on purpose.
#pragma GCC diagnostic ignored "-Wparentheses"

struct OracleCase {
    const char *text;
    int64_t value;
};
#define ORACLE(...) OracleCase{#__VA_ARGS__, static_cast<int64_t>(__VA_ARGS__)}

const OracleCase integerOracle[] = {
    ORACLE(2 + 3 * 4),
    ORACLE((2 + 3) * 4),
    ORACLE(7 - 3 - 2),
    ORACLE(100 / 3 / 2),
    ORACLE(-100 / 7),
    ORACLE(-100 % 7),
    ORACLE(100 % -7),
    ORACLE(0x10 << 2),
    ORACLE(1LL << 40),
    ORACLE(1LL << 63 >> 63),
    ORACLE(-8 >> 1),
    ORACLE(0xF0F0 >> 4 << 8),
    ORACLE(~5),
    ORACLE(-~5),
    ORACLE(- -3),
    ORACLE(+7),
    ORACLE(-(3 - 10) * 2),
    ORACLE(0xFF & 0x0F | 0x30),
    ORACLE(0xF0 ^ 0xFF & 0x3C),
    ORACLE(1 | 2 ^ 3 & 4),
    ORACLE(010 + 0x1F + 0b101),
    ORACLE(0x7fffffffffffffffLL + 0),
    ORACLE(-9223372036854775807LL - 1),
    ORACLE(12UL + 1),
    ORACLE(~0ULL),
    ORACLE(1000000007LL * 1000000009LL),
    ORACLE(3 * (5 >= 5)),
    ORACLE(5 + (2 && 3)),
    ORACLE(5 + (0 || 0)),
    ORACLE(10 - (2 < 1) + 8 * (3 != 4)),
    ORACLE(0 || 2 > 1),
    ORACLE(3 & 4 || 2 >= 2),
    ORACLE(1 + 2 * 3 - 4 / 2 % 3 + (6 & 3) - (8 | 1) + (5 ^ 1) - (1 << 3) + (64 >> 2)),
};

class IntegerOracle : public testing::TestWithParam<OracleCase> {};

TEST_P(IntegerOracle, AgreesWithTheHostCompiler)
{
    bool ok = false;
    EXPECT_EQ(SimpleExpressionParser::instance().evaluateSigned(GetParam().text, &ok),
              GetParam().value)
        << GetParam().text;
    EXPECT_TRUE(ok) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(ExpressionParser, IntegerOracle, testing::ValuesIn(integerOracle));

struct ConditionCase {
    const char *text;
    bool value;
};
#define CONDITION(...) ConditionCase{#__VA_ARGS__, static_cast<bool>(__VA_ARGS__)}

// Comparisons promote to floating as arithmetic does, so mixed ones agree with C too.
const ConditionCase conditionOracle[] = {
    CONDITION(2 < 3),
    CONDITION(3 <= 2),
    CONDITION(1 + 1 == 2),
    CONDITION(5 != 5),
    CONDITION(-1 < 0),
    CONDITION(2 < 2.9),
    CONDITION(1.5 == 1.5),
    CONDITION(2.5 > 2),
    CONDITION(0x10 > 15 && 1),
    CONDITION((1 < 2) == 1),
    CONDITION(!(3 > 4)),
    CONDITION(!5),
    CONDITION(1 < 2 && 2 < 3 || 0),
};

class ConditionOracle : public testing::TestWithParam<ConditionCase> {};

TEST_P(ConditionOracle, AgreesWithTheHostCompiler)
{
    bool ok = false;
    EXPECT_EQ(SimpleExpressionParser::instance().evaluateBool(GetParam().text, &ok),
              GetParam().value)
        << GetParam().text;
    EXPECT_TRUE(ok) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(ExpressionParser, ConditionOracle, testing::ValuesIn(conditionOracle));

TEST(SimpleExpressionParser, OkFlagFollowsTheResultKind)
{
    SimpleExpressionParser parser;
    const struct {
        const char *text;
        int64_t value;
        bool ok;
    } cases[] = {
        {"2+3*4", 14, true},
        {"", 0, false},
        {"   ", 0, false},
        {"1 +", 0, false},
        {"x", 0, false},
        {"(1<2)", 0, false},
        {"\"text\"", 0, false},
        {"-1", -1, true},
        {"7.9", 7, true},
        {"-7.9", -7, true},
        {"010", 8, true},
        {"0x1F", 31, true},
        {"0b101", 5, true},
        {"12UL", 12, true},
        {"1 2", 1, true},
        {"1/0", 0, false},
        {"sizeof 1 + 2", 0, false},
        {"@R4", 0, false},
    };
    for (const auto &c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(parser.evaluateSigned(c.text, &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }

    bool ok = false;
    EXPECT_EQ(parser.evaluateUnsigned("-1", &ok), 0xFFFFFFFFFFFFFFFFu);
    EXPECT_TRUE(ok);
    EXPECT_EQ(parser.evaluateUnsigned("1.0", &ok), 0x3FF0000000000000u);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(parser.evaluateBool("(1<2)", &ok));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(parser.evaluateBool("1", &ok));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(parser.evaluateBool("1 <", &ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(parser.evaluateSigned("6*7"), 42);
}

TEST(SimpleExpressionParser, EmptyTextGivesNoTreeAndTheNoneValue)
{
    SimpleExpressionParser parser;
    EXPECT_EQ(parser.parseExpression(""), nullptr);
    EXPECT_EQ(parser.parseExpression(QByteArray()), nullptr);
    EXPECT_EQ(parser.evaluate("").kind(), ExpressionValue::None);
}

TEST(SimpleExpressionParser, EndPositionIsBehindTheLastTokenLookedAt)
{
    SimpleExpressionParser parser;
    int end = -1;
    auto tree = parser.parseExpression("1 2 3", &end);
    EXPECT_EQ(tree->print(), QStringLiteral("0x1"));
    EXPECT_EQ(end, 3);
    parser.parseExpression("4 + 5", &end);
    EXPECT_EQ(end, 5);
    // Offsets count bytes of the caller's text, also past characters of several bytes.
    parser.parseExpression("\"\xC3\xA4\" x", &end);
    EXPECT_EQ(end, 6);
}

TEST(SimpleExpressionParser, SyntaxErrors)
{
    SimpleExpressionParser parser;
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {" ", "expression expected"},
        {"1 +", "expression expected"},
        {"()", "expression expected"},
        {"1, 2", "operator not supported"},
        {"1 >>> 2", "operator not supported"},
        {"1 >>>= 2", "operator not supported"},
        {"a ? b : c", "unrecognised token: ? b : c"},
        {"1 # 2", "unrecognised token: # 2"},
        {"(1 + 2", "')' expected"},
        {"sizeof(1", "')' expected"},
        {"addressof \"a\"", "'(' expected"},
        {"addressof(12, 3)", "string expected"},
        {"addressof(\"a.c\" 3)", "',' expected"},
        {"addressof(\"a.c\", 0x3)", "int expected"},
        {"addressof(\"a.c\", 3", "')' expected"},
        {"a.1", "identifier expected"},
        {"a::1", "identifier expected after '::'"},
        {"a[1", "expected ']'"},
        {"(int[2)x", "']' expected"},
        {"(int x)", "')' expected"},
        {"(struct s)x", "struct type not found"},
        {"(struct ;)x", "'{' expected"},
        {"(struct { 1; })x", "struct parse error"},
        {"(struct { int a : b; })x", "integer must follow ':'"},
        {"(struct { int a })x", "';' expected"},
        {"(register x)y", "size expected"},
        {"(register 8 1 2 3;)y", "fieldname expected"},
        {"(register 8 A x 3;)y", "bitoffset expected"},
        {"(register 8 A 0 ;)y", "bitsize expected"},
        {"++(1+2)", "cannot duplicate expression"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failure([&] { parser.parseExpression(c.text); }), QString::fromUtf8(c.message))
            << c.text;
}

TEST(SimpleExpressionParser, HostOperationsAreRefused)
{
    SimpleExpressionParser parser;
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"x + 1", "x symbol not found"},
        {"a::b", "a::b symbol not found"},
        {"::g", "g symbol not found"},
        {"@R4", "unknown register"},
        {"(int)1", "cannot cast"},
        {"sizeof(int)", "sizeof(typename) not implemented"},
        {"sizeof 1 + 2", "cannot determine sizeof of a constant"},
        {"addressof(\"main.c\", 12)", "addressof not implemented"},
        {"++5", "bad expression type"},
        {"5 += 1", "bad expression type"},
        {"1.5 % 2", "unsupported binary numeric operation"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failure([&] { parser.evaluate(c.text); }), QString::fromUtf8(c.message)) << c.text;
}

// Operations the trees cannot reach without a symbol, called directly.
TEST(SimpleExpressionParser, EveryHostOperationAnswersWithAnError)
{
    SimpleExpressionParser parser;
    SimpleType type(SimpleType::Int, false);
    const ExpressionValue one = ExpressionValue::fromSigned(1, 2);
    const struct {
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {[&] { parser.scopedMember(nullptr, {QStringLiteral("a")}); }, "cannot dereference"},
        {[&] { parser.member(nullptr, "a"); }, "cannot dereference"},
        {[&] { parser.index(nullptr, 1); }, "cannot dereference"},
        {[&] { parser.assign(nullptr, one); }, "this symbol not found"},
        {[&] { parser.valueOf(nullptr); }, "this symbol not found"},
        {[&] { parser.addressOf(nullptr); }, "addressof not implemented"},
        {[&] { parser.sizeOf(nullptr); }, "sizeof expression not implemented"},
        {[&] { parser.sizeOfType(type); }, "sizeof(typename) not implemented"},
        {[&] { parser.addressOfLine(QStringLiteral("a.c"), 1); }, "addressof not implemented"},
        {[&] { parser.call(nullptr, {one}); }, "function calling not implemented"},
        {[&] { parser.cast(type, one); }, "cannot cast"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failure(c.call), QString::fromUtf8(c.message));
    EXPECT_FALSE(parser.isTypeName("int"));
}

// Evaluation runs on the host's stack, so deep input is refused while parsing.
TEST(ExpressionParser, NestingIsLimitedNotFatal)
{
    SimpleExpressionParser parser;
    const auto nested = [](int depth, const char *open, const char *close) {
        return QByteArray(open).repeated(depth) + "1" + QByteArray(close).repeated(depth);
    };
    const int limit = ExpressionParser::maxNesting;
    EXPECT_EQ(parser.evaluateSigned(nested(limit - 1, "(", ")")), 1);
    EXPECT_EQ(parser.evaluateSigned(nested(limit - 1, "- ", "")), -1);
    const QString tooDeep = QStringLiteral("expression nested too deeply");
    EXPECT_EQ(failure([&] { parser.parseExpression(nested(100000, "(", ")")); }), tooDeep);
    EXPECT_EQ(failure([&] { parser.parseExpression(nested(100000, "~", "")); }), tooDeep);
    EXPECT_EQ(failure([&] { parser.parseExpression(nested(100000, "x[", "]")); }), tooDeep);
    EXPECT_EQ(failure([&] { parser.parseExpression("(int" + QByteArray("*").repeated(100000) + ")1"); }),
              tooDeep);
    // Long chains are built by loops, not recursion, but still give deep trees.
    EXPECT_EQ(parser.evaluateSigned("1" + QByteArray("+1").repeated(ExpressionParser::maxTreeDepth - 1)),
              ExpressionParser::maxTreeDepth);
    EXPECT_EQ(failure([&] { parser.parseExpression("1" + QByteArray("+1").repeated(100000)); }),
              tooDeep);
    EXPECT_EQ(failure([&] { parser.parseExpression("x" + QByteArray("[1]").repeated(100000)); }),
              tooDeep);
    // The parser is usable again after a refusal.
    EXPECT_EQ(parser.evaluateSigned("(((2)))*3"), 6);
}

class FakeDataContext : public DebugDataContext {
public:
    uint64_t readValue(int size) override
    {
        reads.push_back(size);
        return size == 8 ? std::bit_cast<uint64_t>(2.5) : std::bit_cast<uint32_t>(-0.75f);
    }
    void writeValue(uint64_t value, int size) override
    {
        written = value;
        writtenSize = size;
    }

    std::vector<int> reads;
    uint64_t written = 0;
    int writtenSize = 0;
};

TEST(DebugExpressionParser, FloatsTravelThroughTheCurrentDataContext)
{
    FakeExpressionHost host;
    EXPECT_EQ(failure([&] { host.readFloat(8); }),
              QStringLiteral("no data context for a floating value"));

    FakeDataContext outer;
    FakeDataContext inner;
    host.pushDataContext(&outer);
    host.pushDataContext(&inner);
    EXPECT_EQ(host.currentDataContext(), &inner);
    EXPECT_EQ(host.readFloat(8), 2.5);
    EXPECT_EQ(host.readFloat(4), -0.75);
    EXPECT_EQ(host.readFloat(2), -0.75);
    EXPECT_EQ(inner.reads, (std::vector<int>{8, 4, 4}));

    host.writeFloat(1.0, 8);
    EXPECT_EQ(inner.written, 0x3FF0000000000000u);
    EXPECT_EQ(inner.writtenSize, 8);
    host.writeFloat(1.0, 4);
    EXPECT_EQ(inner.written, 0x3F800000u);
    EXPECT_EQ(inner.writtenSize, 4);

    host.popDataContext();
    EXPECT_EQ(host.currentDataContext(), &outer);
    host.writeFloat(0.1, 3);
    EXPECT_EQ(outer.written, std::bit_cast<uint32_t>(0.1f));
    EXPECT_TRUE(outer.reads.empty());
}

} // namespace
