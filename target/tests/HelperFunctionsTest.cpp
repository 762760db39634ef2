// The project-side host callbacks over a small in-memory solution: property values through
// the bound configuration, the target script search and the catalogue of target properties.
#include "project/memory/MemoryMap.h"
#include "project/model/ProjectSystem.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "target/testsupport/FakeTarget.h"
#include "target/testsupport/RecordingHelperFunctions.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class HelperFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "target_tests";
            static char *argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
        macros = std::make_unique<MacroSystem>();
        setMacroSystem(macros.get());
        system = std::make_unique<ProjectSystem>();
        setProjectSystem(system.get());
        solution = new ProjectElement(QStringLiteral("solution"));
        solution->setLocation(QStringLiteral("/sol/app.kxp"));
        system->setRoot(solution);
        for (const char *name : {"Common", "Debug", "Release"})
            system->newConfigurationElement(solution, QString::fromUtf8(name));
        project = add(solution, "project", "P");
    }
    void TearDown() override
    {
        system->closeSolution();
        system.reset();
        setProjectSystem(nullptr);
        setMacroSystem(nullptr);
    }
    ProjectElement *add(ProjectElement *parent, const char *tag, const char *name)
    {
        auto *node = new ProjectElement(QString::fromUtf8(tag));
        if (*name)
            node->setName(QString::fromUtf8(name));
        parent->addChild(node);
        return node;
    }
    ProjectElement *addFile(ProjectElement *parent, const char *path, const char *type, bool excluded = false)
    {
        ProjectElement *file = add(parent, "file", "");
        file->setFileName(QString::fromUtf8(path));
        system->storePropertyValue(file, QStringLiteral("file_type"), QStringLiteral("Common"), QString::fromUtf8(type));
        if (excluded)
            system->storePropertyValue(file, QStringLiteral("build_exclude_from_build"), QStringLiteral("Common"),
                                       QStringLiteral("Yes"));
        return file;
    }

    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<ProjectSystem> system;
    ProjectElement *solution = nullptr;
    ProjectElement *project = nullptr;
    RecordingHelperFunctions helpers;
};

TEST_F(HelperFixture, FormatsAddressesWithAtLeastFiveDigits)
{
    EXPECT_EQ(helpers.formatAddress(0x1234), QStringLiteral("01234"));
    EXPECT_EQ(helpers.formatAddress(0x12345), QStringLiteral("12345"));
    EXPECT_EQ(helpers.formatAddress(0x12345678), QStringLiteral("12345678"));
    EXPECT_EQ(TargetInterfaceHelperFunctions::logGroupFlags(true, true, true), 0xC100u);
    EXPECT_EQ(TargetInterfaceHelperFunctions::logGroupFlags(false, false, false), 0u);
}

TEST_F(HelperFixture, PropertyValuesNeedABoundProjectAndUseItsConfiguration)
{
    FakeTarget target(&helpers);
    PropertyClass *script = target.registeredProperty(QStringLiteral("target_reset_script"));
    ASSERT_EQ(system->findPropertyClass(QStringLiteral("target_reset_script")), script);
    system->storePropertyValue(project, QStringLiteral("target_reset_script"), QStringLiteral("Debug"),
                               QStringLiteral("debugReset()"));
    EXPECT_TRUE(helpers.propertyValue(script, false, QString()).isEmpty());
    EXPECT_TRUE(target.runResetScript(false));
    EXPECT_TRUE(helpers.scriptsRun.isEmpty());

    helpers.setProject(project, QStringLiteral("Debug"));
    EXPECT_EQ(target.projectPropertyValue(script, false), QStringLiteral("debugReset()"));
    EXPECT_EQ(helpers.propertyValueByName(QStringLiteral("target_reset_script"), false, QString()),
              QStringLiteral("debugReset()"));
    EXPECT_TRUE(helpers.propertyValue(script, false, QStringLiteral("Release")).isEmpty());
    EXPECT_TRUE(helpers.propertyValueByName(QStringLiteral("no_such_property"), false, QString()).isEmpty());
    EXPECT_EQ(helpers.projectName(), QStringLiteral("P"));
    EXPECT_TRUE(target.runResetScript(false));
    EXPECT_EQ(helpers.scriptsRun, (QStringList{"\ndebugReset()"}));
}

TEST_F(HelperFixture, TargetScriptFileIsTheFirstIncludedOneDepthFirst)
{
    helpers.setProject(project, QStringLiteral("Debug"));
    EXPECT_TRUE(helpers.projectTargetScriptFile().isEmpty());
    ProjectElement *folder = add(project, "folder", "scripts");
    addFile(folder, "scripts/reset.js", "Reset Script");
    addFile(folder, "scripts/excluded.js", "Target Script", true);
    ProjectElement *nested = add(folder, "folder", "deep");
    addFile(nested, "scripts/deep/first.js", "Target Script");
    addFile(project, "late.js", "Target Script");
    EXPECT_TRUE(helpers.projectTargetScriptFile().endsWith(QStringLiteral("scripts/deep/first.js")))
        << helpers.projectTargetScriptFile().toStdString();
    helpers.setProject(nullptr, QStringLiteral("Debug"));
    EXPECT_TRUE(helpers.projectTargetScriptFile().isEmpty());
}

TEST_F(HelperFixture, ResetScriptFileIsTheFallback)
{
    helpers.setProject(project, QStringLiteral("Debug"));
    addFile(project, "reset.js", "Reset Script");
    EXPECT_TRUE(helpers.projectTargetScriptFile().endsWith(QStringLiteral("/reset.js")));
}

TEST_F(HelperFixture, RegisteringTwiceKeepsOneEntryAndUnregisterRemovesIt)
{
    PropertyClass first(QStringLiteral("x_prop"), PropertyClass::String, QString(), QString(), QString(), QString());
    PropertyClass second(QStringLiteral("x_prop"), PropertyClass::String, QString(), QString(), QString(), QString());
    helpers.registerPropertyClass(&first);
    helpers.registerPropertyClass(&second);
    EXPECT_EQ(helpers.targetPropertyClasses().size(), 1);
    EXPECT_EQ(system->findPropertyClass(QStringLiteral("x_prop")), &second);
    helpers.unregisterPropertyClass(&second);
    EXPECT_TRUE(helpers.targetPropertyClasses().isEmpty());
}

TEST_F(HelperFixture, EveryTargetRegistersTheSameClassesSoNoneKeepsItsOwn)
{
    // The catalogue keeps what is registered for good: a target made and gone again (as every
    // STAPL run of the fuzz harness does, or a new target of the IDE) adds nothing to it.
    auto first = std::make_unique<FakeTarget>(&helpers);
    const QList<PropertyClass *> registered = helpers.targetPropertyClasses();
    ASSERT_EQ(registered.size(), 17);
    PropertyClass *script = first->registeredProperty(QStringLiteral("target_reset_script"));
    first.reset();
    for (int i = 0; i < 100; ++i) {
        FakeTarget again(&helpers);
        EXPECT_EQ(again.registeredProperty(QStringLiteral("target_reset_script")), script);
    }
    EXPECT_EQ(helpers.targetPropertyClasses(), registered);
    EXPECT_EQ(system->findPropertyClass(QStringLiteral("target_reset_script")), script);
}

TEST_F(HelperFixture, MacroExpansionForms)
{
    EXPECT_EQ(helpers.expandWithMacros(QStringLiteral("A=1\nB=two"), QStringLiteral("$(A)-$(B)")),
              QStringLiteral("1-two"));
    macros->setGlobalMacro(QStringLiteral("G"), QStringLiteral("global"));
    EXPECT_EQ(helpers.expandProjectMacros(QStringLiteral("$(G)")), QStringLiteral("global"));
    EXPECT_EQ(helpers.expandGlobalMacros(QStringLiteral("$(G)")), QStringLiteral("global"));
    TargetAddressRanges segments;
    segments.addRange(1, 2);
    helpers.projectMemorySegments(segments);
    EXPECT_TRUE(segments.empty());
    EXPECT_EQ(helpers.projectMemoryMap(), nullptr);
}

// A target describes its memory by the project's memory map: one range per segment, the empty
// ones left out, touching ones merged, the last byte of the address space kept; a project
// without a map, or a helper not bound to one, gives none.
TEST_F(HelperFixture, MemorySegmentsComeFromTheProjectsMemoryMap)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    solution->setLocation(dir.filePath(QStringLiteral("app.kxp")));
    system->invalidateLocations(project);
    // The catalogue keeps what is registered until the system goes, after this test's body.
    static PropertyClass mapFile(QStringLiteral("linker_memory_map_file"), PropertyClass::String, QString(), QString(),
                          QString(), QString(), QString());
    system->registerPropertyClass(&mapFile);
    QFile map(dir.filePath(QStringLiteral("map.xml")));
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    map.write(R"x(<!DOCTYPE Board_Memory_Definition_File><Root name="m">
  <MemorySegment name="RAM" start="0x200" size="0x100"/>
  <MemorySegment name="RAM2" start="0x300" size="0x100"/>
  <MemorySegment name="EMPTY" start="0x1000" size="0"/>
  <MemorySegment name="FLASH" start="0xC000" size="0x3FE0"/>
  <MemorySegment name="TOP" start="0xFFFFFF00" size="0x100"/>
</Root>)x");
    map.close();

    TargetAddressRanges segments;
    helpers.setProject(project, QStringLiteral("Debug"));
    helpers.projectMemorySegments(segments);
    EXPECT_TRUE(segments.empty()) << "no map named";
    EXPECT_EQ(helpers.projectMemoryMap(), nullptr);

    system->storePropertyValue(project, QStringLiteral("linker_memory_map_file"), QStringLiteral("Common"),
                               QStringLiteral("map.xml"));
    segments.addRange(1, 2);
    helpers.projectMemorySegments(segments);
    const std::vector<TargetAddressRange> expected = {{0x200, 0x3FF}, {0xC000, 0xFFDF}, {0xFFFFFF00, 0xFFFFFFFF}};
    EXPECT_EQ(segments.ranges(), expected);
    ASSERT_NE(helpers.projectMemoryMap(), nullptr);
    EXPECT_EQ(helpers.projectMemoryMap()->memorySegments(false).size(), 5u);

    helpers.setProject(project, QString());
    helpers.projectMemorySegments(segments);
    EXPECT_TRUE(segments.empty()) << "not bound";
    EXPECT_EQ(helpers.projectMemoryMap(), nullptr);
}

TEST(TargetAddressRanges, MergesOverlappingAndTouchingRanges)
{
    TargetAddressRanges ranges;
    ranges.addRange(0x200, 0x2FF);
    ranges.addRange(0x100, 0x1FF);
    ranges.addRange(0x400, 0x4FF);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges.ranges()[0], (TargetAddressRange{0x100, 0x2FF}));
    ranges.addRange(0x250, 0x450);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges.ranges()[0], (TargetAddressRange{0x100, 0x4FF}));
    ranges.addRange(0xFFFFFF00, 0xFFFFFFFF);
    EXPECT_NE(ranges.findRange(0xFFFFFFFF), nullptr);
    EXPECT_EQ(ranges.findRange(0x500), nullptr);
}

} // namespace
