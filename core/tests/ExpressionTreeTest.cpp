// Trees as the parser builds them: their printed form, evaluation through a fake debugger host,
// duplication, identifier binding, and the debugger's location texts and ordering.
#include "FakeExpressionHost.h"

#include "core/Expression.h"

#include <gtest/gtest.h>

namespace {

QString printed(ExpressionParser &parser, const char *text)
{
    return parser.parseExpression(text)->print();
}

QString treeFailure(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ParserException &e) {
        return e.message();
    }
    return QStringLiteral("(no exception)");
}

struct PrintCase {
    const char *text;
    const char *printed;
};

class PrintedTree : public testing::TestWithParam<PrintCase> {};

TEST_P(PrintedTree, ShowsHowTheTextWasParsed)
{
    FakeExpressionHost host;
    host.define(QStringLiteral("x"), 0);
    EXPECT_EQ(printed(host, GetParam().text), QString::fromUtf8(GetParam().printed))
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(ExpressionTree, PrintedTree, testing::Values(
    PrintCase{"1+2*3", "(0x1PlusExpression(0x2MultiplyExpression0x3))"},
    PrintCase{"7-3-2", "((0x7MinusExpression0x3)MinusExpression0x2)"},
    PrintCase{"a || b && c | d ^ e & f", "(aLogicalOrExpression(bLogicalAndExpression(cBitOrExpression"
                                         "(dBitXorExpression(eBitAndExpressionf)))))"},
    PrintCase{"a == b < c << d", "(aEqExpression(bLtExpression(cLshiftExpressiond)))"},
    PrintCase{"a != b >= c >> d % e", "(aNeExpression(bGeExpression(cRshiftExpression"
                                      "(dModExpressione))))"},
    PrintCase{"a <= b > c / d", "((aLeExpressionb)GtExpression(cDivideExpressiond))"},
    PrintCase{"-!~x", "NegateExpression(LogicalNotExpression(BitNotExpression(x)))"},
    PrintCase{"&x", "&x"},
    PrintCase{"+x", "x"},
    PrintCase{"*p", "p[0x0]"},
    PrintCase{"p->a.b", "((p.a).b)"},
    PrintCase{"s.ns::m", "(s.Identifier(ns::m))"},
    PrintCase{"a[i+1][2]", "a[(iPlusExpression0x1)][0x2]"},
    PrintCase{"f(1, x y)", "f(0x1xy)"},
    PrintCase{"f(a+b)", "f(ab)"},
    PrintCase{"ns::v + ::g", "(Identifier(ns::v)PlusExpressionIdentifier(g))"},
    PrintCase{"@R4 + @", "(Identifier(R4)PlusExpressionIdentifier())"},
    PrintCase{"\"text\" + 1.0", "(0x0PlusExpression0x3ff0000000000000)"},
    PrintCase{"a = b = c", "((a=b)=c)"},
    PrintCase{"a += b = c", "(a=(aPlusExpression(b=c)))"},
    PrintCase{"a <<= 2", "(a=(aLshiftExpression0x2))"},
    PrintCase{"a |= 1", "(a=(aBitOrExpression0x1))"},
    PrintCase{"x++", "(x=(xPlusExpression0x1))"},
    PrintCase{"--x", "(x=(xMinusExpression0x1))"},
    PrintCase{"x.y[1]++", "((x.y)[0x1]=((x.y)[0x1]PlusExpression0x1))"},
    PrintCase{"((unsigned char)x)", "((unsigned char)x)"},
    PrintCase{"(int)a + b", "((int)(aPlusExpressionb))"},
    PrintCase{"(x+1)", "(xPlusExpression0x1)"},
    PrintCase{"(x)", "x"},
    PrintCase{"(unsigned)x", "((unsigned int)x)"},
    PrintCase{"(long)x", "((long)x)"},
    PrintCase{"(unsigned long long)x", "((unsigned long long)x)"},
    PrintCase{"(long int)x", "((int)x)"},
    PrintCase{"(const volatile short)x", "((short)x)"},
    PrintCase{"(int*[3])x", "((int*[0x3])x)"},
    PrintCase{"(T**)x", "((T**)x)"},
    PrintCase{"(ns::Type)x", "((ns::Type)x)"},
    PrintCase{"(list<int>)x", "((list<int>)x)"},
    PrintCase{"(struct { int a : 3; })x", "((int a:3;)x)"},
    PrintCase{"(struct { int a; char b:3; })x", "((int a;char b:3;)x)"},
    PrintCase{"(struct s)x", "((struct s)x)"},
    PrintCase{"(register 16 A 0 4 B 4 4;)x", "((16 A 0 4 B 4 4)x)"},
    PrintCase{"(register 8 \"f 1\" 0 1;)x", "((8 \"f 1\" 0 1)x)"},
    PrintCase{"sizeof(int)", "sizeof(int)"},
    PrintCase{"sizeof(x)", "sizeof x"},
    PrintCase{"sizeof x + 1", "sizeof (xPlusExpression0x1)"},
    PrintCase{"addressof(\"main.c\", 12)", "addressof(\"main.c\", 12)"}));

TEST(ExpressionTree, BothOperandsAreEvaluatedRightFirst)
{
    FakeExpressionHost host;
    host.define(QStringLiteral("x"), 7);
    host.define(QStringLiteral("y"), 0);
    const ExpressionValue result = host.evaluate("0 && (x = 2)");
    EXPECT_EQ(result.kind(), ExpressionValue::Signed);
    EXPECT_EQ(result.toInt64(), 0);
    EXPECT_EQ(host.valueAt(QStringLiteral("x")), 2);

    host.log.clear();
    host.evaluate("(x = 3) + (y = 4)");
    EXPECT_EQ(host.log, QStringList({QStringLiteral("assign 0x202 = 4"),
                                     QStringLiteral("assign 0x200 = 3")}));
}

TEST(ExpressionTree, IncrementsAndAssignmentsYieldTheNewValue)
{
    FakeExpressionHost host;
    host.define(QStringLiteral("x"), 5);
    host.define(QStringLiteral("y"), 10);
    EXPECT_EQ(host.evaluate("x++").toInt64(), 6);
    EXPECT_EQ(host.evaluate("++x").toInt64(), 7);
    EXPECT_EQ(host.evaluate("x--").toInt64(), 6);
    EXPECT_EQ(host.evaluate("y -= x").toInt64(), 4);
    EXPECT_EQ(host.evaluate("y *= 3").toInt64(), 12);
    EXPECT_EQ(host.evaluate("x = y").toInt64(), 12);
    EXPECT_EQ(host.valueAt(QStringLiteral("x")), 12);
    EXPECT_EQ(host.evaluate("x + y * 2").toInt64(), 36);
}

TEST(ExpressionTree, HostOperationsSeeMarkersAndValues)
{
    FakeExpressionHost host;
    host.define(QStringLiteral("x"), 5);
    host.define(QStringLiteral("i"), 3);

    ExpressionValue element = host.evaluate("x[i]");
    ASSERT_EQ(element.kind(), ExpressionValue::Marker);
    EXPECT_EQ(element.marker()->text(0), QStringLiteral("0x0206"));
    EXPECT_EQ(host.evaluate("&x").toUInt64(), 0x200u);
    EXPECT_EQ(host.evaluate("sizeof x").toUInt64(), 2u);
    EXPECT_EQ(host.evaluate("x.m").marker()->text(0), QStringLiteral("0x0210"));
    EXPECT_EQ(host.evaluate("(T)x + 1").toInt64(), 6);
    EXPECT_EQ(host.evaluate("x(1, 2, i)").toInt64(), 6);
    EXPECT_EQ(host.evaluate("@R12").marker()->text(0), QStringLiteral("R12"));
    // The index reaches the host as the low 32 bits.
    host.log.clear();
    host.evaluate("x[0x100000001]");
    EXPECT_EQ(host.log, QStringList{QStringLiteral("index 1")});
}

TEST(ExpressionTree, EvaluationErrors)
{
    FakeExpressionHost host;
    host.define(QStringLiteral("x"), 5);
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"5 = 1", "bad expression type"},
        {"++5", "bad expression type"},
        {"5[1]", "bad expression type"},
        {"(1+2).m", "bad expression type"},
        {"&5", "cannot take address of a constant"},
        {"sizeof 5", "cannot determine sizeof of a constant"},
        {"sizeof(int)", "sizeof(typename) not implemented"},
        {"x[1.5]", "bad index type"},
        {"x[\"a\"]", "bad index type"},
        {"addressof(\"main.c\", 12)", "addressof not implemented"},
        {"3(1)", "cannot call a constant"},
        {"y + 1", "y symbol not found"},
        {"x / 0", "divide by zero"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(treeFailure([&] { host.evaluate(c.text); }), QString::fromUtf8(c.message)) << c.text;
}

TEST(ExpressionTree, DuplicatesNamesMembersAndElementsOnly)
{
    FakeExpressionHost host;
    for (const char *text : {"x.y[1]", "a::b", "p->q[i].r", "5", "\"s\""}) {
        auto tree = host.parseExpression(text);
        EXPECT_EQ(tree->duplicate()->print(), tree->print()) << text;
    }
    for (const char *text : {"(a+b)", "x.y[i+1]", "-x", "f(1)", "(T)x", "@R1"}) {
        EXPECT_EQ(treeFailure([&] { host.parseExpression(text)->duplicate(); }),
                  QStringLiteral("cannot duplicate expression"))
            << text;
    }
    // Building an increment or compound assignment duplicates its target.
    for (const char *text : {"++(a+b)", "(a+b) += 1", "f(1)++"}) {
        EXPECT_EQ(treeFailure([&] { host.parseExpression(text); }),
                  QStringLiteral("cannot duplicate expression"))
            << text;
    }
}

TEST(ExpressionTree, BoundIdentifiersNeedNoHost)
{
    FakeExpressionHost host;
    auto tree = host.parseExpression("x + (int)-x + sizeof x");
    tree->setIdentifierValue("x", 0x20);
    EXPECT_EQ(tree->print(), QStringLiteral("(0x20PlusExpression((int)(NegateExpression(0x20)"
                                            "PlusExpressionsizeof 0x20)))"));

    auto identifier = host.parseExpression("x");
    identifier->setIdentifierValue("x", 0x20);
    const ExpressionValue value = identifier->evaluate();
    EXPECT_EQ(value.kind(), ExpressionValue::Unsigned);
    EXPECT_EQ(value.size(), 4);
    EXPECT_EQ(value.toUInt64(), 32u);
    EXPECT_TRUE(host.log.isEmpty());
    // Binding 0 unbinds, and other names are left alone.
    identifier->setIdentifierValue("y", 7);
    identifier->setIdentifierValue("x", 0);
    EXPECT_EQ(identifier->print(), QStringLiteral("x"));
}

TEST(ExpressionTree, TypesPrintInTheirCompactForm)
{
    StructType structType;
    structType.append(QStringLiteral("a"), std::make_unique<SimpleType>(SimpleType::Int, false), 0);
    structType.append(QStringLiteral("b"), std::make_unique<SimpleType>(SimpleType::Char, false), 3);
    EXPECT_EQ(structType.print(), QStringLiteral("int a;char b:3;"));

    RegisterType registerType(16);
    registerType.append(QStringLiteral("A"), 0, 4);
    registerType.append(QStringLiteral("B"), 4, 4);
    EXPECT_EQ(registerType.print(), QStringLiteral("16 A 0 4 B 4 4"));

    PointerType pointer(std::make_unique<SimpleType>(SimpleType::LongLong, true));
    EXPECT_EQ(pointer.print(), QStringLiteral("unsigned long long*"));
}

class TestMarker : public DebugMarkerType {
public:
    using DebugMarkerType::DebugMarkerType;
    ExpressionValue value() override { return ExpressionValue(); }
    void setFromText(const QString &) override {}
    QString registerName() const override { return QStringLiteral("R%1").arg(m_address); }
};

class SpaceMarker : public TestMarker {
public:
    using TestMarker::TestMarker;
    QByteArray spaceName() const override { return "data"; }
};

TEST(DebugMarkerType, LocationText)
{
    EXPECT_EQ(TestMarker(3, false, 2, 0x200, 0, 2, 0, 4).text(0), QStringLiteral("0x0200 <12-15>"));
    EXPECT_EQ(TestMarker(3, false, 2, 0x200, 4, 2, 0, 0).text(2), QStringLiteral("0x0206"));
    EXPECT_EQ(TestMarker(3, false, 4, 0x1234, 0, 1, 0, 0).text(0), QStringLiteral("0x00001234"));
    // Never cut to the address width, but only the low 32 bits of the sum.
    EXPECT_EQ(TestMarker(3, false, 1, 0x1000, 0, 1, 0, 0).text(0), QStringLiteral("0x1000"));
    EXPECT_EQ(TestMarker(3, false, 2, 0x1FFFFFFFF, 0, 1, 0, 0).text(1), QStringLiteral("0x0000"));
    EXPECT_EQ(TestMarker(4, false, 2, 5, 0, 2, 0, 0).text(0), QStringLiteral("R5"));
    EXPECT_EQ(TestMarker(5, false, 2, 5, 0, 2, 0, 0).text(0), QString());
    EXPECT_EQ(SpaceMarker(3, false, 2, 0x200, 0, 1, 7, 1).text(0), QStringLiteral("0x0200:data <0-0>"));
}

TEST(DebugMarkerType, EqualityIgnoresFlagAndWidth)
{
    const TestMarker a(3, false, 2, 0x200, 0, 2, 4, 4);
    EXPECT_TRUE(a.equals(TestMarker(3, true, 4, 0x200, 0, 2, 4, 4)));
    EXPECT_FALSE(a.equals(TestMarker(2, false, 2, 0x200, 0, 2, 4, 4)));
    EXPECT_FALSE(a.equals(TestMarker(3, false, 2, 0x200, 0, 2, 0, 4)));
    EXPECT_FALSE(a.equals(TestMarker(3, false, 2, 0x200, 2, 2, 4, 4)));
}

TEST(DebugMarkerType, Ordering)
{
    const struct {
        TestMarker left;
        TestMarker right;
        bool less;
    } cases[] = {
        {{3, false, 2, 0x300, 0, 2, 0, 0}, {4, false, 2, 0x100, 0, 2, 0, 0}, true},
        {{4, false, 2, 1, 0, 2, 0, 0}, {3, false, 2, 0x100, 0, 2, 0, 0}, false},
        {{3, false, 2, 0x100, 9, 2, 0, 0}, {3, false, 2, 0x200, 0, 2, 0, 0}, true},
        {{3, false, 2, 0x200, 0, 2, 0, 0}, {3, false, 2, 0x100, 9, 2, 0, 0}, false},
        {{3, false, 2, 0x200, 1, 2, 0, 0}, {3, false, 2, 0x200, 2, 2, 0, 0}, true},
        {{3, false, 2, 0x200, -1, 2, 0, 0}, {3, false, 2, 0x200, 2, 2, 0, 0}, false},
        {{3, false, 2, 0x200, 0, 2, 0, 4}, {3, false, 2, 0x200, 0, 2, 4, 4}, true},
        {{3, true, 2, 0x200, 0, 2, 0, 4}, {3, true, 2, 0x200, 0, 2, 4, 4}, false},
        {{3, true, 2, 0x200, 0, 2, 4, 4}, {3, true, 2, 0x200, 0, 2, 0, 4}, true},
        {{4, false, 2, 2, 0, 2, 0, 0}, {4, false, 2, 10, 0, 2, 0, 0}, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].left.lessThan(cases[i].right), cases[i].less) << "case " << i;
}

TEST(DebugMarkerType, MarkerValuesShareTheHostsObject)
{
    FakeExpressionHost host;
    FakeMarker *marker = host.define(QStringLiteral("x"), 1);
    ExpressionValue value = host.evaluate("x");
    EXPECT_EQ(value.marker(), marker);
    EXPECT_EQ(value.toString(), QStringLiteral("0x0200"));
    ExpressionValue registerValue = ExpressionValue::fromText(QStringLiteral("R7"), value);
    EXPECT_EQ(marker->text(0), QStringLiteral("R7"));
    EXPECT_EQ(registerValue.marker(), marker);
}

} // namespace
