// The macros dialog: what it lists for a project node or for none, and what OK and Cancel
// store of the global macros.
#include "project/gui/MacroDialog.h"

#include "kit/tests/KitTestApp.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroPropertyClass.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MacroDialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        ASSERT_TRUE(home.isValid());
        setRootUserDirectory(home.path());
        settings = std::make_unique<EnvironmentSettings>();
        settings->defineSettings();
        settings->setSaveEnabled(false);
        macros.addSystemMacro(QStringLiteral("KestDir"), QStringLiteral("/opt/tarvex"), QStringLiteral("installation"));
        solution = new ProjectElement(QStringLiteral("solution"));
        solution->setLocation(QStringLiteral("/sol/app.kxp"));
        system.setRoot(solution);
        for (const char *name : {"Common", "Debug"})
            system.newConfigurationElement(solution, QString::fromUtf8(name));
        project = new ProjectElement(QStringLiteral("project"));
        project->setName(QStringLiteral("HelloC"));
        solution->addChild(project);
        system.newConfigurationElement(project, QStringLiteral("Common"));
    }
    void TearDown() override
    {
        settings.reset();
        setRootUserDirectory(QString());
    }

    QStringList globals() const
    {
        return settings->setting(EnvironmentSettings::MacrosGlobalMacros)->toStringList(false);
    }

    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;
    MacroSystem macros;
    ProjectSystem system;
    ProjectElement *solution = nullptr;
    ProjectElement *project = nullptr;
};

TEST_F(MacroDialogFixture, WithoutANodeOnlyTheGlobalAndSystemMacrosAreShown)
{
    MacroDialog dialog(nullptr, nullptr, QStringLiteral("Debug"), &system, settings.get(), &macros);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("MacrosDialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Macros"));
    EXPECT_EQ(dialog.header()->text(), QStringLiteral("Global and System macros"));
    EXPECT_EQ(dialog.buildMacrosView(), nullptr);
    EXPECT_TRUE(dialog.systemMacrosView()->isReadOnly());
    EXPECT_TRUE(dialog.systemMacrosView()->toPlainText().contains(QStringLiteral("KestDir=/opt/tarvex")));
    EXPECT_FALSE(dialog.globalMacrosView()->isReadOnly());
}

TEST_F(MacroDialogFixture, ANodeShowsItsBuildMacrosInNameOrder)
{
    MacroDialog dialog(nullptr, project, QStringLiteral("Debug"), &system, settings.get(), &macros);
    EXPECT_EQ(dialog.header()->text(), QStringLiteral("Build, Global and System macros"));
    ASSERT_NE(dialog.buildMacrosView(), nullptr);
    EXPECT_TRUE(dialog.buildMacrosView()->isReadOnly());
    const QStringList lines = dialog.buildMacrosView()->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("OutDir=HelloC Debug"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("ProjectName=HelloC")));
    QStringList names;
    for (const QString &line : lines)
        names << line.section(u'=', 0, 0);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
    bool labelled = false;
    for (QLabel *label : dialog.findChildren<QLabel *>())
        labelled |= label->text() == QStringLiteral("Build macros for HelloC:");
    EXPECT_TRUE(labelled);
}

TEST_F(MacroDialogFixture, OkStoresOnlyTheNonEmptyLinesAndCancelStoresNothing)
{
    settings->setting(EnvironmentSettings::MacrosGlobalMacros)->setValue(QStringList{QStringLiteral("Board=one")});
    {
        MacroDialog dialog(nullptr, nullptr, QString(), &system, settings.get(), &macros);
        EXPECT_EQ(dialog.globalMacrosView()->toPlainText(), QStringLiteral("Board=one"));
        dialog.globalMacrosView()->setPlainText(QStringLiteral("Board=two\n\nSpeed=8;MHz\n\n"));
        QPushButton *cancel = dialog.button(KestDialog::Cancel);
        ASSERT_NE(cancel, nullptr);
        dialog.show();
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_EQ(globals(), QStringList{QStringLiteral("Board=one")});
    }
    MacroDialog dialog(nullptr, nullptr, QString(), &system, settings.get(), &macros);
    dialog.globalMacrosView()->setPlainText(QStringLiteral("Board=two\n\nSpeed=8;MHz\n\n"));
    QPushButton *ok = dialog.button(KestDialog::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    dialog.show();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(globals(), (QStringList{QStringLiteral("Board=two"), QStringLiteral("Speed=8;MHz")}));
}

TEST_F(MacroDialogFixture, TheBuildMacroClassOfOutDirIsNamedAsAReference)
{
    const MacroPropertyClass *outDir = nullptr;
    for (PropertyClass *propertyClass : system.buildMacroClasses())
        if (auto *macro = dynamic_cast<MacroPropertyClass *>(propertyClass); macro && macro->macroName() == QStringLiteral("OutDir"))
            outDir = macro;
    ASSERT_NE(outDir, nullptr);
    EXPECT_EQ(outDir->name(), QStringLiteral("$(OutDir)"));
    EXPECT_EQ(outDir->group(), QStringLiteral("(Build Macro Values)"));
}

}  // namespace
