// The one-line text of an evaluation, driven through the fake debugger the way a real one
// calls its builder: structures, arrays cut at the maximum, nesting, names, types and
// multi-line output, and the last top-level value.
#include "core/ExpressionValue.h"
#include "debugger/TextVariableView.h"
#include "testing/FakeDebugger.h"

#include <gtest/gtest.h>

namespace {

ExpressionValue num(int v)
{
    return ExpressionValue::fromSigned(v, 2);
}

// What a debugger does for an array: ask how to show it, then one row per element.
void array(VariableListBuilder *b, const QString &name, int count)
{
    int n = count;
    b->arrayDisplayMode(name, QStringLiteral("int[]"), &n);
    VariableViewItem *previous = b->beginArrayChildren(name, name, num(0x200), QStringLiteral("int[]"), {}, 0);
    for (int i = 0; i < n; ++i)
        b->addItem(QStringLiteral("[%1]").arg(i), name + QStringLiteral("[%1]").arg(i), num(i + 1),
                   QStringLiteral("int"), {});
    b->endArrayChildren(previous);
}

struct TextCase {
    const char *name;
    std::function<void(VariableListBuilder *)> script;
    unsigned maximum;
    bool showName;
    bool multiLine;
    const char *text;
};

class TextView : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextView, Prints)
{
    const TextCase &c = GetParam();
    FakeDebugger d;
    d.evaluator = [&](const EvaluationContext &, const QString &, const QString &, VariableListBuilder *b) {
        c.script(b);
        return true;
    };
    TextVariableView view(10, c.maximum, false, c.showName, true, true, QStringLiteral("%g"), true, false,
                          c.multiLine);
    ASSERT_TRUE(d.evaluateToText({}, QStringLiteral("x"), QStringLiteral("x"), &view));
    EXPECT_EQ(view.text(), QString::fromUtf8(c.text));
}

void structure(VariableListBuilder *b)
{
    VariableViewItem *p = b->beginChildren(QStringLiteral("v"), QStringLiteral("v"), num(0x200),
                                           QStringLiteral("struct S"), {}, 4);
    b->addItem(QStringLiteral("a"), QStringLiteral("v.a"), num(1), QStringLiteral("int"), {});
    b->addItem(QStringLiteral("b"), QStringLiteral("v.b"), num(2), QStringLiteral("int"), {});
    b->setCurrentParent(p);
}

void nested(VariableListBuilder *b)
{
    VariableViewItem *p = b->beginChildren(QStringLiteral("v"), QStringLiteral("v"), num(0x200),
                                           QStringLiteral("struct T"), {}, 4);
    b->addItem(QStringLiteral("a"), QStringLiteral("v.a"), num(1), QStringLiteral("int"), {});
    VariableViewItem *q = b->beginChildren(QStringLiteral("s"), QStringLiteral("v.s"), num(0x202),
                                           QStringLiteral("struct U"), {}, 2);
    b->addItem(QStringLiteral("x"), QStringLiteral("v.s.x"), num(2), QStringLiteral("int"), {});
    b->setCurrentParent(q);
    b->setCurrentParent(p);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextView,
    ::testing::Values(
        TextCase{"structure", structure, 10, false, false, "{a=1, b=2}"},
        TextCase{"array", [](VariableListBuilder *b) { array(b, QStringLiteral("a"), 3); }, 10, false, false,
                 "[1, 2, 3]"},
        TextCase{"cut", [](VariableListBuilder *b) { array(b, QStringLiteral("a"), 5); }, 2, false, false,
                 "[1, 2,...]"},
        TextCase{"maximumZero", [](VariableListBuilder *b) { array(b, QStringLiteral("a"), 5); }, 0, false, false,
                 "[,...]"},
        TextCase{"nested", nested, 10, false, false, "{a=1, s={x=2}}"},
        TextCase{"named", structure, 10, true, false, "v={a=1, b=2}"},
        TextCase{"arrayInStructure",
                 [](VariableListBuilder *b) {
                     VariableViewItem *p = b->beginChildren(QStringLiteral("v"), QStringLiteral("v"), num(0),
                                                            QStringLiteral("struct W"), {}, 8);
                     array(b, QStringLiteral("a"), 4);
                     b->addItem(QStringLiteral("n"), QStringLiteral("v.n"), num(9), QStringLiteral("int"), {});
                     b->setCurrentParent(p);
                 },
                 2, false, false, "{a=[1, 2,...], n=9}"},
        TextCase{"multiLine",
                 [](VariableListBuilder *b) {
                     structure(b);
                     b->addItem(QStringLiteral("c"), QStringLiteral("c"), num(3), QStringLiteral("int"), {});
                 },
                 10, true, true, "v={a=1, b=2}\nc=3"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextVariableView, TypesFoldedMembersAndAddresses)
{
    TextVariableView typed(16, 10, true, true, true, false, QStringLiteral("%g"), false, true, false);
    structure(&typed);
    typed.addItem(QStringLiteral("c"), QStringLiteral("c"), ExpressionValue::fromUnsigned(0x2A, 1),
                  QStringLiteral("char"), {});
    EXPECT_EQ(typed.text(), QStringLiteral("struct S v=0x0200{...}, char c=0x2a"));
}

TEST(TextVariableView, CharPointersAndLastValue)
{
    TextVariableView strings(10, 10, false, false, true, true, QStringLiteral("%g"), true, false, false);
    const ExpressionValue pointer = ExpressionValue::fromUnsigned(0x200, 2);
    EXPECT_EQ(strings.pointerDisplayMode(QStringLiteral("p"), QStringLiteral("char"), pointer, nullptr), 3);
    EXPECT_EQ(strings.pointerDisplayMode(QStringLiteral("p"), QStringLiteral("const char"), pointer, nullptr), 3);
    EXPECT_EQ(strings.pointerDisplayMode(QStringLiteral("p"), QStringLiteral("int"), pointer, nullptr), 0);
    TextVariableView plain(10, 10, false, false, true, false, QStringLiteral("%g"), true, false, false);
    EXPECT_EQ(plain.pointerDisplayMode(QStringLiteral("p"), QStringLiteral("char"), pointer, nullptr), 0);

    ExpressionValue last;
    EXPECT_FALSE(strings.lastValue(last));
    strings.addItem(QStringLiteral("p"), QStringLiteral("p"), ExpressionValue::fromString(QStringLiteral("\"hi\"")),
                    QStringLiteral("char *"), {});
    EXPECT_EQ(strings.text(), QStringLiteral("\"hi\""));
    ASSERT_TRUE(strings.lastValue(last));
    EXPECT_EQ(last.text(), QStringLiteral("\"hi\""));

    TextVariableView chars(1, 10, false, false, true, false, QStringLiteral("%g"), true, false, false);
    chars.addItem({}, {}, ExpressionValue::fromUnsigned(7, 1), {}, {});
    EXPECT_EQ(chars.text(), QStringLiteral("\\u0007"));
    EXPECT_EQ(chars.listSpecification(QStringLiteral("p")), nullptr);
}

} // namespace
