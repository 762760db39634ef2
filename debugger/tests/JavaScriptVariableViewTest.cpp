// An evaluation built as a script value, driven as a debugger calls its builder: a structure
// becomes an object with a "length" for-in does not list, arrays keep their elements, character
// arrays and pointers are asked for as text, and a reset forgets what was built.
#include "core/ExpressionValue.h"
#include "debugger/JavaScriptVariableView.h"
#include "script/engine/ESContext.h"

#include <gtest/gtest.h>

namespace {

class ViewContext : public ESContext {
public:
    ViewContext() { createESContext(this); }
};

ExpressionValue builtNum(int v)
{
    return ExpressionValue::fromSigned(v, 2);
}

struct BuiltValue : ::testing::Test {
    ViewContext context;
    JavaScriptVariableView view{&context};

    // Runs the script with the built value as "v".
    QString read(const QString &script)
    {
        context.putProperty(context.globalObject(), 0, context.keyAtom(QStringLiteral("v")), view.currentValue());
        return context.toString(context.evaluate(QString(), script).value);
    }
};

TEST_F(BuiltValue, AStructureIsAnObjectWithAHiddenLength)
{
    view.beginChildren(QStringLiteral("p"), QStringLiteral("p"), builtNum(0), QStringLiteral("struct point"), {}, 4);
    view.addItem(QStringLiteral("x"), QStringLiteral("p.x"), builtNum(1), QStringLiteral("int"), {});
    view.addItem(QStringLiteral("y"), QStringLiteral("p.y"), builtNum(2), QStringLiteral("int"), {});
    view.setCurrentParent(nullptr);
    EXPECT_EQ(read(QStringLiteral("var k = ''; for (var n in v) k += n + '=' + v[n] + ';'; k + v.length")),
              QStringLiteral("x=1;y=2;2"));
    EXPECT_EQ(read(QStringLiteral("delete v.length; v.length")), QStringLiteral("2"));
}

TEST_F(BuiltValue, ArraysNestInStructures)
{
    view.beginChildren(QStringLiteral("r"), QStringLiteral("r"), builtNum(0), QStringLiteral("struct rec"), {}, 8);
    view.addItem(QStringLiteral("id"), QStringLiteral("r.id"), builtNum(7), QStringLiteral("int"), {});
    view.beginArrayChildren(QStringLiteral("a"), QStringLiteral("r.a"), builtNum(0), QStringLiteral("int[3]"), {}, 6);
    for (int i = 0; i < 3; ++i)
        view.addItem(QStringLiteral("[%1]").arg(i), QString(), builtNum(10 * i), QStringLiteral("int"), {});
    view.endArrayChildren(nullptr);
    view.setCurrentParent(nullptr);
    EXPECT_EQ(read(QStringLiteral("v.id + '/' + v.a.join(',') + '/' + v.a.length + '/' + v.length + '/' + "
                                  "typeof v.a.push")),
              QStringLiteral("7/0,10,20/3/2/function"));
}

TEST_F(BuiltValue, CharacterArraysAndPointersAreText)
{
    int count = 10;
    EXPECT_EQ(view.arrayDisplayMode(QStringLiteral("s"), QStringLiteral("char"), &count), VariableListBuilder::AsString);
    EXPECT_EQ(view.arrayDisplayMode(QStringLiteral("s"), QStringLiteral("const char"), &count),
              VariableListBuilder::AsString);
    EXPECT_EQ(view.arrayDisplayMode(QStringLiteral("s"), QStringLiteral("int"), &count), VariableListBuilder::Elements);
    EXPECT_EQ(view.pointerDisplayMode(QStringLiteral("p"), QStringLiteral("char"), builtNum(0), nullptr),
              VariableListBuilder::AsString);
    EXPECT_EQ(view.pointerDisplayMode(QStringLiteral("p"), QStringLiteral("int"), builtNum(0), nullptr),
              VariableListBuilder::Plain);
}

TEST_F(BuiltValue, AResetForgetsTheValue)
{
    view.addItem(QStringLiteral("n"), QStringLiteral("n"), builtNum(5), QStringLiteral("int"), {});
    EXPECT_EQ(read(QStringLiteral("v")), QStringLiteral("5"));
    view.beginChildren(QStringLiteral("p"), QStringLiteral("p"), builtNum(0), QStringLiteral("struct point"), {}, 4);
    view.reset(&context);
    EXPECT_EQ(read(QStringLiteral("typeof v")), QStringLiteral("undefined"));
    view.addItem(QStringLiteral("n"), QStringLiteral("n"), builtNum(6), QStringLiteral("int"), {});
    EXPECT_EQ(read(QStringLiteral("v")), QStringLiteral("6"));
}

} // namespace
