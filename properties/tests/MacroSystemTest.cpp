#include "core/HException.h"
#include "properties/MacroPropertyClass.h"
#include "properties/MacroSystem.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ExpandCase {
    const char *text;
    const char *expected;
};

class MacroExpansion : public testing::Test {
protected:
    void SetUp() override
    {
        system.setGlobalMacro(QStringLiteral("G"), QStringLiteral("global"));
        system.setGlobalMacro(QStringLiteral("Micro"), QStringLiteral("shadowed"));
        system.setGlobalMacro(QStringLiteral("Ref"), QStringLiteral("$(G)"));
        map[QStringLiteral("A(B)")] = QStringLiteral("paren");
        map[QStringLiteral("G")] = QStringLiteral("mine");
    }
    QString expand(const char *text) { return system.expandMacros(QString::fromUtf8(text), map, true, true); }

    MacroSystem system;
    MacroMap map;
};

TEST_F(MacroExpansion, Table)
{
    const ExpandCase cases[] = {
        {"plain text", "plain text"},
        {"$", "$"},
        {"a$b", "a$b"},
        {"$$(G)", "$(G)"},
        {"$()", "$()"},
        {"$(Undefined)", "$(Undefined)"},
        {"$(A:)", ""},
        {"$(A:x:y)", "x:y"},
        {"$(A::$(G))", "$(G)"},
        {"$(A:$(G))", "mine"},
        {"$(A(B))", "paren"},
        {"abc$(def", "abc(def"},
        {"$(G)/$(Micro)/$(HostOS)", "mine/shadowed/linux"},
        {"$(Ref)", "$(G)"},
        {"$(Ref:$(x))", "mine"},
        {"$(A$(B))", "$(A$(B))"},
    };
    for (const ExpandCase &c : cases)
        EXPECT_EQ(expand(c.text).toStdString(), c.expected) << c.text;
}

TEST_F(MacroExpansion, DateMacrosNeedTheSystemMap)
{
    const QString year = system.expandMacros(QStringLiteral("$(DateYear)"), MacroMap(), false, true);
    EXPECT_EQ(year, QString::number(QDate::currentDate().year()));
    EXPECT_EQ(system.expandMacros(QStringLiteral("$(Date)"), map, false, false), QStringLiteral("$(Date)"));
}

TEST_F(MacroExpansion, GlobalMacrosComeAndGo)
{
    EXPECT_EQ(system.macroValue(QStringLiteral("Micro")), QStringLiteral("shadowed"));
    system.setGlobalMacro(QStringLiteral("Micro"), QString());
    EXPECT_EQ(system.macroValue(QStringLiteral("Micro")), QStringLiteral("MSP430"));
    system.setGlobalMacro(QStringLiteral("G"), QString());
    EXPECT_EQ(system.expandGlobalMacros(QStringLiteral("$(G)")), QStringLiteral("$(G)"));
    system.setGlobalMacrosText({"X=1", "Y"});
    EXPECT_EQ(system.globalMacros(), (MacroMap{{"X", "1"}, {"Y", ""}}));
    EXPECT_TRUE(system.systemMacro(QStringLiteral("Nothing")).isNull());
}

TEST(MacroMaps, ListsTextsAndMerges)
{
    EXPECT_EQ(MacroSystem::macroMapFromList({"a=b=c", "d", "a=e"}), (MacroMap{{"a", "e"}, {"d", ""}}));
    EXPECT_EQ(MacroSystem::macroMapFromText(QStringLiteral("x=1;;y=a\\;b")), (MacroMap{{"x", "1"}, {"y", "a;b"}}));
    EXPECT_EQ(MacroSystem::mergeMacroMaps({{"a", "1"}, {"b", "2"}}, {{"b", "3"}}), (MacroMap{{"a", "1"}, {"b", "3"}}));
    EXPECT_EQ(MacroSystem::macroListText({{"b", "2"}, {"a", "1"}}), (QStringList{"a=1", "b=2"}));
}

TEST(MacroSystem, DescribedMacrosGetClasses)
{
    MacroSystem system;
    ASSERT_EQ(system.size(), 15);
    auto *first = static_cast<MacroPropertyClass *>(system.first());
    EXPECT_EQ(first->macroName(), QStringLiteral("Date"));
    EXPECT_EQ(first->name(), QStringLiteral("$(Date)"));
    EXPECT_EQ(first->group(), QStringLiteral("System Macro Values"));
    system.addSystemMacro(QStringLiteral("Quiet"), QStringLiteral("v"), QString());
    EXPECT_EQ(system.size(), 15);
    EXPECT_EQ(system.systemMacro(QStringLiteral("Quiet")), QStringLiteral("v"));
}

TEST(MacroSystem, PackageDirectoryPreparesTargets)
{
    QTemporaryDir dir;
    MacroSystem system;
    setMacroSystem(&system);
    system.addSystemMacro(QStringLiteral("Base"), dir.path(), QString());
    definePackageDirectoryMacros(QStringLiteral("$(Base)/./packages"));
    const QString targets = dir.path() + QStringLiteral("/packages/targets");
    EXPECT_EQ(system.systemMacro(QStringLiteral("TargetsDir")), targets);
    QFile file(targets + QStringLiteral("/frequencies.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<envelope>\n  <include filename=\"$(KestDir)/targets/frequencies.xml\" />\n"
                                         "</envelope>\n"));

    QFile blocker(dir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(definePackageDirectoryMacros(dir.path() + QStringLiteral("/file")), HException);
    setMacroSystem(nullptr);
}

} // namespace
