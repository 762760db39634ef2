// The Properties window over a small solution held in memory: the configuration it shows a
// node's settings in, the search text kept for the same list and dropped for another, a
// clear meant for another list, and the description of an inherited value.
#include "ide/windows/PropertiesWindow.h"

#include "core/ApplicationPaths.h"
#include "ide/shell/DockHost.h"
#include "ide/windows/tests/ToolWindowsTestApp.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"
#include "project/explorer/ConfigurationEditors.h"
#include "project/explorer/PropertyListView.h"
#include "project/explorer/PropertyListViewItem.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QTest>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A project system whose projects show the test's two options.
class TwoOptionProjects : public ProjectSystem {
public:
    PropertyValueList *propertyClasses(ProjectElement *node, const QString &configuration) override
    {
        auto *list = new PropertyValueList(true);
        if (node && node->isKind(ProjectElement::Project))
            for (PropertyClass *propertyClass : classes)
                list->append(new ProjectPropertyValue(propertyClass, configuration, node));
        return list;
    }
    QList<PropertyClass *> classes;
};

// The main window as far as the window asks it: the active build configuration.
class ActiveConfigurationHost : public QWidget, public DockHost {
public:
    QString buildConfiguration() const override { return active; }
    QString active;
};

class PropertiesWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        toolWindowsTestApp();
        ASSERT_TRUE(home.isValid());
        setRootUserDirectory(home.path());
        settings = std::make_unique<EnvironmentSettings>();
        settings->defineSettings();
        settings->setSaveEnabled(false);
        solution = new ProjectElement(QStringLiteral("solution"));
        // Markup in a name is shown as typed, never read as markup.
        solution->setName(QStringLiteral("Lab <b>2</b>"));
        solution->setLocation(home.filePath(QStringLiteral("lab.kxp")));
        system.setRoot(solution);
        for (const char *name : {"Common", "Debug", "Release"})
            system.newConfigurationElement(solution, QString::fromUtf8(name));
        project = new ProjectElement(QStringLiteral("project"));
        project->setName(QStringLiteral("blinky"));
        solution->addChild(project);
        system.newConfigurationElement(project, QStringLiteral("Common"));
        level = std::make_unique<PropertyClass>(QStringLiteral("opt_level"), PropertyClass::String,
                                                QStringLiteral("Code"), QStringLiteral("Compiler Options"),
                                                QStringLiteral("Optimization Level"),
                                                QStringLiteral("How hard the compiler works."), QString());
        defines = std::make_unique<PropertyClass>(QStringLiteral("defines"), PropertyClass::StringList,
                                                  QStringLiteral("Code"), QStringLiteral("Preprocessor Options"),
                                                  QStringLiteral("Preprocessor Definitions"),
                                                  QStringLiteral("Names defined before compiling, as <b>NAME=value</b>."), QString());
        for (PropertyClass *propertyClass : {level.get(), defines.get()}) {
            system.registerPropertyClass(propertyClass);
            system.classes << propertyClass;
        }
    }
    void TearDown() override
    {
        window.reset();
        host.reset();
        system.closeSolution();
        settings.reset();
        setRootUserDirectory(QString());
    }
    PropertiesWindow *makeWindow(const QString &active)
    {
        // The window is the host's child: it goes first.
        window.reset();
        host = std::make_unique<ActiveConfigurationHost>();
        host->active = active;
        ShellContext context;
        context.projects = [this] { return static_cast<ProjectSystem *>(&system); };
        context.settings = [this] { return settings.get(); };
        window = std::make_unique<PropertiesWindow>(QStringLiteral("Properties"), QPixmap(),
                                                    QStringLiteral("PropertiesWindow"), host.get(),
                                                    QStringLiteral("PropertiesWindow"), context);
        window->resize(400, 500);
        return window.get();
    }
    // A list of the two options of the project in "Common", which the window deletes when done.
    PropertyValueList *ownList()
    {
        auto *list = new PropertyValueList(true);
        list->append(new ProjectPropertyValue(level.get(), QStringLiteral("Common"), project));
        list->append(new ProjectPropertyValue(defines.get(), QStringLiteral("Common"), project));
        return list;
    }

    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;
    TwoOptionProjects system;
    ProjectElement *solution = nullptr;
    ProjectElement *project = nullptr;
    std::unique_ptr<PropertyClass> level;
    std::unique_ptr<PropertyClass> defines;
    std::unique_ptr<ActiveConfigurationHost> host;
    std::unique_ptr<PropertiesWindow> window;
};

// Without a configuration of its own the window takes the active one, and "Common" when there is
// none (or the active one is no configuration of the node); a configuration asked for is kept.
TEST_F(PropertiesWindowFixture, ProjectSettingsShowTheActiveConfigurationElseCommon)
{
    struct Case {
        const char *active;
        const char *asked;
        const char *shown;
    };
    const Case cases[] = {{"Debug", "", "Debug"}, {"", "", "Common"}, {"Gone", "", "Common"},
                          {"Debug", "Release", "Release"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.active);
        PropertiesWindow *shown = makeWindow(QString::fromUtf8(c.active));
        shown->showProjectSettings(project, QString::fromUtf8(c.asked), QString(), nullptr, false);
        EXPECT_EQ(shown->shownConfiguration(), QString::fromUtf8(c.shown));
        EXPECT_EQ(shown->configurationCombo()->configuration(), QString::fromUtf8(c.shown));
        EXPECT_FALSE(shown->configurationCombo()->isHidden());
        EXPECT_EQ(shown->shownTitle(), QStringLiteral("blinky Properties"));
        ASSERT_NE(shown->list()->rowOf(level.get()), nullptr);
        auto *value = dynamic_cast<ProjectPropertyValue *>(shown->list()->rowOf(level.get())->propertyValue());
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->configuration(), QString::fromUtf8(c.shown));
    }
}

// The names show whole in a grid of ordinary width, not cut after fourteen characters.
TEST_F(PropertiesWindowFixture, TheNamesShowWhole)
{
    PropertiesWindow *shown = makeWindow(QStringLiteral("Debug"));
    shown->window()->resize(400, 500);
    shown->window()->show();
    shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown->window()));
    shown->resize(400, 500);
    shown->showProjectSettings(project, QString(), QString(), nullptr, false);
    QCoreApplication::processEvents();
    const int name = shown->list()->fontMetrics().horizontalAdvance(QStringLiteral("Preprocessor Definitions"));
    EXPECT_GE(shown->list()->columnWidth(0), name);
    EXPECT_LE(shown->list()->columnWidth(0), shown->list()->viewport()->width() * 3 / 5 + 1);
}

TEST_F(PropertiesWindowFixture, SearchTextStaysForTheSameListAndGoesWithAnother)
{
    PropertiesWindow *shown = makeWindow(QStringLiteral("Debug"));
    shown->showProperties(QStringLiteral("options"), QStringLiteral("Options"), ownList(), false, nullptr);
    shown->searchBox()->lineEdit()->setText(QStringLiteral("LEVEL"));
    EXPECT_NE(shown->list()->rowOf(level.get()), nullptr);
    EXPECT_EQ(shown->list()->rowOf(defines.get()), nullptr);

    shown->showProperties(QStringLiteral("options"), QStringLiteral("Options"), ownList(), false, nullptr);
    EXPECT_EQ(shown->searchBox()->lineEdit()->text(), QStringLiteral("LEVEL"));
    EXPECT_EQ(shown->list()->rowOf(defines.get()), nullptr);

    shown->showProperties(QStringLiteral("other"), QStringLiteral("Other"), ownList(), false, nullptr);
    EXPECT_EQ(shown->searchBox()->lineEdit()->text(), QString());
    EXPECT_NE(shown->list()->rowOf(defines.get()), nullptr);
}

// The category view finds each word anywhere, the alphabetic view the whole text in the name;
// favourites stand in their own group first when the window groups them.
TEST_F(PropertiesWindowFixture, SearchByViewAndTheFavoritesGroup)
{
    PropertiesWindow *shown = makeWindow(QString());
    shown->sortGrouped();
    shown->showProperties(QStringLiteral("options"), QStringLiteral("Options"), ownList(), false, nullptr);
    shown->searchBox()->lineEdit()->setText(QStringLiteral("works HARD"));
    EXPECT_NE(shown->list()->rowOf(level.get()), nullptr);
    EXPECT_EQ(shown->list()->rowOf(defines.get()), nullptr);
    shown->sortAlphabetic();
    EXPECT_EQ(shown->list()->rowOf(level.get()), nullptr);
    shown->searchBox()->lineEdit()->setText(QStringLiteral("tion lev"));
    EXPECT_NE(shown->list()->rowOf(level.get()), nullptr);
    EXPECT_EQ(shown->list()->rowOf(defines.get()), nullptr);

    shown->searchBox()->lineEdit()->clear();
    shown->sortGrouped();
    settings->catalogueSetting(QStringLiteral("Environment/Project Explorer/Favorite Properties"))
        ->setValue(QStringList{QStringLiteral("defines")});
    shown->enableFavoritesGroup(false);
    ASSERT_NE(shown->list()->rowOf(defines.get()), nullptr);
    EXPECT_NE(shown->list()->rowOf(defines.get())->QTreeWidgetItem::parent()->text(0), QStringLiteral("(Favorites)"));
    shown->enableFavoritesGroup(true);
    ASSERT_NE(shown->list()->rowOf(defines.get()), nullptr);
    EXPECT_EQ(shown->list()->topLevelItem(0)->text(0), QStringLiteral("(Favorites)"));
    EXPECT_EQ(shown->list()->rowOf(defines.get())->QTreeWidgetItem::parent()->text(0), QStringLiteral("(Favorites)"));
}

TEST_F(PropertiesWindowFixture, ClearingAnotherListLeavesTheShownOne)
{
    PropertiesWindow *shown = makeWindow(QString());
    shown->showProperties(QStringLiteral("options"), QStringLiteral("Options"), ownList(), false, nullptr);
    shown->clearProperties(QStringLiteral("other"));
    EXPECT_EQ(shown->currentName(), QStringLiteral("options"));
    EXPECT_NE(shown->list()->rowOf(level.get()), nullptr);
    shown->clearProperties(QStringLiteral("options"));
    EXPECT_EQ(shown->currentName(), QString());
    EXPECT_EQ(shown->list()->rowOf(level.get()), nullptr);
    EXPECT_EQ(shown->descriptionView()->toPlainText(), QStringLiteral("(No Property)"));
}

// The description says where an inherited value comes from, with the names in bold and as typed.
TEST_F(PropertiesWindowFixture, DescriptionNamesWhereAnInheritedValueIsSet)
{
    system.setPropertyValue(solution, level.get(), QStringLiteral("Common"), QStringLiteral("-O2"));
    PropertiesWindow *shown = makeWindow(QStringLiteral("Debug"));
    shown->showProjectSettings(project, QString(), QStringLiteral("opt_level"), nullptr, false);
    ASSERT_EQ(shown->list()->currentRow(), shown->list()->rowOf(level.get()));
    const QString text = shown->descriptionView()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("How hard the compiler works."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Inherited from Lab <b>2</b> in configuration Common.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Property saved as opt_level."))) << text.toStdString();
    EXPECT_TRUE(shown->descriptionView()->toHtml().contains(QStringLiteral("font-weight")));

    // A value set on the node itself names no origin.
    shown->selectProperty(QStringLiteral("defines"));
    EXPECT_FALSE(shown->descriptionView()->toPlainText().contains(QStringLiteral("Inherited from")));
    // The description is rich text: its markup formats it and is not shown.
    EXPECT_TRUE(shown->descriptionView()->toPlainText().contains(QStringLiteral("as NAME=value.")))
        << shown->descriptionView()->toPlainText().toStdString();
}

} // namespace

// Values another window adds to a node's settings (the source-control status of the explorer's
// row) show with them each time the node is shown, and go with the list.
TEST_F(PropertiesWindowFixture, ExtraValuesForANodeShowWithItsSettingsAndGoWithTheList)
{
    PropertiesWindow *shown = makeWindow(QStringLiteral("Debug"));
    PropertyClass status(QStringLiteral("sccs_status"), PropertyClass::String, QStringLiteral("Source Control"),
                         QStringLiteral("(Source Control Status)"), QStringLiteral("Kestrum Status"),
                         QStringLiteral("The status."), QString());
    int asked = 0;
    shown->setExtraValues([&](ProjectElement *node, PropertyValueList &values) {
        ++asked;
        if (node != project)
            return;
        auto *value = new SimplePropertyValue(&status, QStringLiteral("Modified"));
        value->setAuxiliaryFlag(true);
        values.append(value);
    });
    shown->showProjectSettings(project, QString(), QString(), nullptr, false);
    EXPECT_EQ(asked, 1);
    PropertyListViewItem *row = shown->list()->rowOf(&status);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->propertyValue()->value(), QStringLiteral("Modified"));
    EXPECT_NE(shown->list()->rowOf(level.get()), nullptr) << "the node's own settings stay";
    // The same node again is not read again unless forced; another node has none.
    shown->showProjectSettings(project, QString(), QString(), nullptr, false);
    EXPECT_EQ(asked, 1);
    shown->showProjectSettings(project, QString(), QString(), nullptr, true);
    EXPECT_EQ(asked, 2);
    ASSERT_NE(shown->list()->rowOf(&status), nullptr);
    shown->hideProjectSettings();
    EXPECT_EQ(shown->list()->rowOf(&status), nullptr);
}
