// The MSP430 project system: library variants, architecture options, predefined macros and
// the rewriting of old library paths.
#include "project/model/ProjectElement.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "target/MSP430ProjectSystem.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class MSP430SystemTest : public ::testing::Test {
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
        system = std::make_unique<MSP430ProjectSystem>(QString(), QStringList());
        root = system->newSolution(QStringLiteral("S"), dir.path());
        app = system->newProject(root, QStringLiteral("App"), dir.filePath(QStringLiteral("App")),
                                 QStringLiteral("Executable"));
    }
    void TearDown() override
    {
        system.reset();
        setProjectSystem(nullptr);
        setMacroSystem(nullptr);
    }
    void store(const char *key, const char *value)
    {
        system->storePropertyValue(app, QString::fromUtf8(key), QStringLiteral("Common"), QString::fromUtf8(value));
    }
    QStringList options(int kind)
    {
        QStringList list;
        EXPECT_TRUE(system->addTargetToolOptions(app, QStringLiteral("Debug"), kind, list, nullptr));
        return list;
    }

    QTemporaryDir dir;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<MSP430ProjectSystem> system;
    ProjectElement *root = nullptr;
    ProjectElement *app = nullptr;
};

TEST_F(MSP430SystemTest, LibraryVariantNames)
{
    const struct {
        const char *multiplier, *single, *insnSet, *memory, *expected;
    } cases[] = {
        {"No Multiplier", "No", "MSP430", "64K", "_soft_double"},
        {"32-Bit Multiplier", "Yes", "MSP430X", "1M", "_hw32_single_cpux"},
        {"16-Bit Multiplier", "No", "MSP430X", "64K", "_hw16_double_cpux_64k"},
        {"Yes", "No", "MSP430", "1M", "_hw32_double"},
        {"Inline", "No", "MSP430", "1M", "_hw32_double"},
    };
    for (const auto &c : cases) {
        store("build_use_hardware_multiplier", c.multiplier);
        store("double_is_float", c.single);
        store("msp430_insn_set", c.insnSet);
        store("msp430_memory_size", c.memory);
        EXPECT_EQ(system->macroValues(app, QStringLiteral("Debug")).value(QStringLiteral("LibExt")),
                  QString::fromUtf8(c.expected));
    }
    const PropertyClass *multiplier = system->findPropertyClass(QStringLiteral("build_use_hardware_multiplier"));
    EXPECT_EQ(multiplier->defaultText(), QStringLiteral("No Multiplier"));
}

TEST_F(MSP430SystemTest, ArchitectureOptionsPerKind)
{
    EXPECT_EQ(options(2), QStringList({"-D__TARVEX_MSP430"}));
    EXPECT_EQ(options(7), QStringList());
    store("msp430_insn_set", "MSP430X");
    store("msp430_memory_size", "64K");
    EXPECT_EQ(options(4), QStringList({"-mcpux", "-m64k", "-D__TARVEX_MSP430"}));
    store("msp430_memory_size", "1M");
    EXPECT_EQ(options(2), QStringList({"-mcpux", "-m1m", "-D__TARVEX_MSP430"}));
    EXPECT_EQ(options(7), QStringList({"-mcpux"}));
    EXPECT_EQ(options(3), QStringList());
    store("c_undefine_all_preprocessor_definitions", "Yes");
    EXPECT_EQ(options(2), QStringList({"-mcpux", "-m1m"}));
    QStringList defines;
    system->addTargetDefines(app, QStringLiteral("Debug"), defines);
    EXPECT_EQ(defines, QStringList({"-D__TARVEX_MSP430", "-D__SIZEOF_WCHAR_T=2"}));
}

// An executable project's own properties are the native toolchain's, ending with its multiplier,
// then the instruction set and the memory size; they reach the project's property list once.
TEST_F(MSP430SystemTest, ExecutablePropertiesEndWithTheMultiplierTheInstructionSetAndTheMemorySize)
{
    PropertyClassList list;
    system->addLinkerPropertyClasses(app, QStringLiteral("Debug"), list);
    QStringList names;
    for (const PropertyClass *propertyClass : std::as_const(list))
        names << propertyClass->name();
    ASSERT_GE(names.size(), 3);
    EXPECT_EQ(names.mid(names.size() - 3),
              (QStringList{"build_use_hardware_multiplier", "msp430_insn_set", "msp430_memory_size"}))
        << names.join(u' ').toStdString();
    EXPECT_EQ(names.removeDuplicates(), 0);

    std::unique_ptr<PropertyValueList> values(system->propertyClasses(app, QStringLiteral("Debug")));
    QStringList shown;
    for (const PropertyValue *value : std::as_const(*values))
        shown << value->propertyClass()->name();
    for (const char *name : {"build_use_hardware_multiplier", "msp430_insn_set", "msp430_memory_size"})
        EXPECT_EQ(shown.count(QLatin1String(name)), 1) << name;
}

TEST_F(MSP430SystemTest, UpgradeRewritesOldLibraryPathEverywhere)
{
    auto *child = new ProjectElement(QStringLiteral("file"));
    app->addChild(child);
    child->setAttribute(QStringLiteral("c_user_include_directories"), QStringLiteral("$(KestDir)/ktl/include;x"));
    app->setAttribute(QStringLiteral("link_standard_libraries_directory"), QStringLiteral("$(KestDir)/ktl"));
    MSP430ProjectSystem::upgradeElement(root);
    EXPECT_EQ(child->attribute(QStringLiteral("c_user_include_directories")),
              QStringLiteral("$(PackagesDir)/libraries/libktl/include;x"));
    EXPECT_EQ(app->attribute(QStringLiteral("link_standard_libraries_directory")),
              QStringLiteral("$(PackagesDir)/libraries/libktl"));
}

}  // namespace
