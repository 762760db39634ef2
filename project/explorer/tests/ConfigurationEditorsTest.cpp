// The configuration editors and the check-list editors of project structure, on a small
// solution held in memory: what they list, in which order, and what they store.
#include "project/explorer/ConfigurationEditors.h"
#include "project/explorer/ProjectStructureEditors.h"

#include "core/ApplicationPaths.h"
#include "kit/KestDialog.h"
#include "kit/KestListBox.h"
#include "kit/KestListView.h"
#include "kit/tests/KitTestApp.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

void answerNextBox(std::function<void(QWidget *)> answer, QString *title = nullptr)
{
    QTimer::singleShot(0, [answer, title] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            answerNextBox(answer, title);
            return;
        }
        if (title)
            for (QLabel *label : modal->findChildren<QLabel *>())
                *title += label->text() + QLatin1Char('|');
        answer(modal);
    });
}

// The rows under a row (or the top level), as shown: "[x]" or "[ ]" before checkable rows,
// "-" before disabled ones.
QStringList shownRows(QTreeWidget *list, QTreeWidgetItem *parent = nullptr)
{
    QStringList rows;
    const int count = parent ? parent->childCount() : list->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *item = parent ? parent->child(i) : list->topLevelItem(i);
        if (item->isHidden())
            continue;
        auto *row = dynamic_cast<KestListViewItem *>(item);
        QString text;
        if (item->isDisabled())
            text += QLatin1Char('-');
        if (row && row->isCheckable())
            text += row->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
        rows << text + item->text(0);
    }
    return rows;
}

class StructureFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        solution = new ProjectElement(QStringLiteral("solution"));
        solution->setName(QStringLiteral("Blinky"));
        solution->setLocation(QStringLiteral("/sol/blinky.kxp"));
        system.setRoot(solution);
        for (const char *name : {"Common", "Debug", "Release"})
            system.newConfigurationElement(solution, QString::fromUtf8(name));
        for (const char *name : {"A", "B", "C"}) {
            auto *project = new ProjectElement(QStringLiteral("project"));
            project->setName(QString::fromUtf8(name));
            solution->addChild(project);
            system.newConfigurationElement(project, QStringLiteral("Common"));
            projects << project;
        }
        system.mapProjectInformation(nullptr);
    }
    void TearDown() override { system.closeSolution(); }
    ProjectElement *addPrivate(const char *name)
    {
        ProjectElement *element = system.newConfigurationElement(solution, QString::fromUtf8(name));
        element->setAttribute(QStringLiteral("hidden"), QStringLiteral("Yes"));
        return element;
    }
    void depends(ProjectElement *project, const char *names)
    {
        system.setPropertyValue(project, system.findPropertyClass(QStringLiteral("project_dependencies")),
                                QStringLiteral("Common"), QString::fromUtf8(names));
    }

    ProjectSystem system;
    ProjectElement *solution = nullptr;
    QList<ProjectElement *> projects;
};

TEST_F(StructureFixture, EditorListsPrivateFirstAndCommonCheckedUnderEachPublic)
{
    addPrivate("Shared");
    addPrivate("Extra");
    ConfigurationEditor editor(nullptr, &system);
    editor.setSolution(solution);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Build Configurations"));
    EXPECT_EQ(shownRows(editor.list()),
              (QStringList{QStringLiteral("Private Configurations"), QStringLiteral("Public Configurations")}));
    EXPECT_EQ(shownRows(editor.list(), editor.privateGroup()),
              (QStringList{QStringLiteral("-Common"), QStringLiteral("Shared"), QStringLiteral("Extra")}));
    EXPECT_EQ(shownRows(editor.list(), editor.publicGroup()), (QStringList{QStringLiteral("Release"), QStringLiteral("Debug")}));
    QTreeWidgetItem *debug = editor.publicGroup()->child(1);
    EXPECT_EQ(shownRows(editor.list(), debug),
              (QStringList{QStringLiteral("-[x]Common"), QStringLiteral("[ ]Shared"), QStringLiteral("[ ]Extra")}));

    // Checking appends to the end of the inherited list; unchecking and checking moves it there.
    editor.doubleClicked(debug->child(1));
    editor.doubleClicked(editor.publicGroup()->child(1)->child(2));
    EXPECT_EQ(system.solutionList(solution, QStringLiteral("Debug")),
              (QStringList{QStringLiteral("Shared"), QStringLiteral("Extra")}));
    editor.doubleClicked(editor.publicGroup()->child(1)->child(1));
    editor.doubleClicked(editor.publicGroup()->child(1)->child(1));
    EXPECT_EQ(system.solutionList(solution, QStringLiteral("Debug")),
              (QStringList{QStringLiteral("Extra"), QStringLiteral("Shared")}));
    // "Common" cannot be unchecked.
    editor.doubleClicked(editor.publicGroup()->child(1)->child(0));
    EXPECT_EQ(shownRows(editor.list(), editor.publicGroup()->child(1)).first(), QStringLiteral("-[x]Common"));
}

TEST_F(StructureFixture, OnlyCommonShowsNone)
{
    system.deleteConfiguration(solution, QStringLiteral("Debug"));
    system.deleteConfiguration(solution, QStringLiteral("Release"));
    ConfigurationEditor editor(nullptr, &system);
    editor.setSolution(solution);
    EXPECT_EQ(shownRows(editor.list(), editor.publicGroup()), QStringList{QStringLiteral("-(None)")});
    EXPECT_EQ(shownRows(editor.list(), editor.privateGroup()), QStringList{QStringLiteral("-Common")});
}

TEST_F(StructureFixture, NewNamesAreSimplifiedAndTakenNamesRefused)
{
    addPrivate("Shared");
    system.setInheritedConfigurations(solution, QStringLiteral("Debug"), {QStringLiteral("Shared")});
    ConfigurationEditor editor(nullptr, &system);
    editor.setSolution(solution);
    editor.createPrivateConfiguration();
    auto *added = dynamic_cast<ConfigurationListViewItem *>(editor.privateGroup()->child(editor.privateGroup()->childCount() - 1));
    ASSERT_NE(added, nullptr);
    editor.list()->closePersistentEditor(added, 0);
    added->okRename(QStringLiteral("  Flash   Only "));
    ASSERT_NE(solution->findConfiguration(QStringLiteral("Flash Only")), nullptr);
    EXPECT_TRUE(solution->findConfiguration(QStringLiteral("Flash Only"))->hasAttribute(QStringLiteral("hidden")));

    // A rename reaches the lists that inherit the old name, and the name is stored simplified.
    ConfigurationListViewItem *shared = nullptr;
    for (int i = 0; i < editor.privateGroup()->childCount(); ++i)
        if (editor.privateGroup()->child(i)->text(0) == QLatin1String("Shared"))
            shared = dynamic_cast<ConfigurationListViewItem *>(editor.privateGroup()->child(i));
    ASSERT_NE(shared, nullptr);
    shared->okRename(QStringLiteral(" Base  Set"));
    EXPECT_NE(solution->findConfiguration(QStringLiteral("Base Set")), nullptr);
    EXPECT_EQ(system.solutionList(solution, QStringLiteral("Debug")), QStringList{QStringLiteral("Base Set")});

    QString said;
    answerNextBox([](QWidget *box) { static_cast<QDialog *>(box)->accept(); }, &said);
    auto *release = dynamic_cast<ConfigurationListViewItem *>(editor.publicGroup()->child(0));
    ASSERT_NE(release, nullptr);
    release->okRename(QStringLiteral("Common"));
    EXPECT_TRUE(said.contains(QStringLiteral("Configuration exists"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("The configuration 'Common' already exists in solution Blinky")));
    EXPECT_NE(solution->findConfiguration(QStringLiteral("Release")), nullptr);

    // Cancelling a new item leaves nothing behind.
    editor.createPublicConfiguration();
    auto *cancelled = dynamic_cast<ConfigurationListViewItem *>(editor.publicGroup()->child(editor.publicGroup()->childCount() - 1));
    ASSERT_NE(cancelled, nullptr);
    editor.list()->closePersistentEditor(cancelled, 0);
    cancelled->cancelRename();
    EXPECT_TRUE(cancelled->isHidden());
    EXPECT_EQ(system.configurationIndex(solution).size(), 5);
}

// An emptied name gives the row its old name back and renames nothing.
TEST_F(StructureFixture, AnEmptyRenameRestoresTheName)
{
    ConfigurationEditor editor(nullptr, &system);
    editor.setSolution(solution);
    auto *release = dynamic_cast<ConfigurationListViewItem *>(editor.publicGroup()->child(0));
    ASSERT_NE(release, nullptr);
    ASSERT_EQ(release->text(0), QStringLiteral("Release"));
    release->okRename(QString());
    EXPECT_EQ(release->text(0), QStringLiteral("Release"));
    EXPECT_FALSE(release->isHidden());
    EXPECT_NE(solution->findConfiguration(QStringLiteral("Release")), nullptr);
    EXPECT_EQ(system.configurationIndex(solution).size(), 3);
}

// Removing asks first and deletes only on OK; while debugging it is refused with a box of its own.
TEST_F(StructureFixture, RemovingAsksAndIsRefusedWhileDebugging)
{
    bool debugging = true;
    ConfigurationEditor editor(nullptr, &system, [&debugging] { return debugging; });
    editor.setSolution(solution);
    auto selectDebug = [&editor] {
        for (int i = 0; i < editor.publicGroup()->childCount(); ++i)
            if (editor.publicGroup()->child(i)->text(0) == QLatin1String("Debug"))
                editor.list()->setCurrentItem(editor.publicGroup()->child(i));
    };
    auto press = [](int code) {
        return [code](QWidget *box) {
            auto *dialog = qobject_cast<KestDialog *>(box);
            ASSERT_NE(dialog, nullptr);
            ASSERT_NE(dialog->button(code), nullptr);
            dialog->button(code)->click();
        };
    };

    selectDebug();
    QString said;
    answerNextBox(press(KestDialog::Ok), &said);
    editor.removeConfiguration();
    EXPECT_TRUE(said.contains(QStringLiteral("Can't delete configuration"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("You cannot delete a configuration when debugging")));
    EXPECT_NE(solution->findConfiguration(QStringLiteral("Debug")), nullptr);

    debugging = false;
    said.clear();
    answerNextBox(press(KestDialog::Cancel), &said);
    editor.removeConfiguration();
    EXPECT_TRUE(said.contains(QStringLiteral("Delete public configuration"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("'Debug'")));
    EXPECT_NE(solution->findConfiguration(QStringLiteral("Debug")), nullptr);

    selectDebug();
    answerNextBox(press(KestDialog::Ok));
    editor.removeConfiguration();
    EXPECT_EQ(solution->findConfiguration(QStringLiteral("Debug")), nullptr);
    EXPECT_EQ(shownRows(editor.list(), editor.publicGroup()), QStringList{QStringLiteral("Release")});
}

TEST_F(StructureFixture, ComboListsActiveAndBothHeadings)
{
    addPrivate("Shared");
    ConfigurationComboBox combo(nullptr, QStringLiteral("combo"), &system);
    combo.fill(projects.first(), QString(), QStringLiteral("Debug"));
    QStringList texts;
    auto *list = qobject_cast<QListWidget *>(combo.view());
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i)
        texts << (dynamic_cast<ListBoxTitle *>(list->item(i)) ? QLatin1Char('#') + list->item(i)->text() : list->item(i)->text());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Active: Debug"), QStringLiteral("#Public Configurations"),
                                  QStringLiteral("Debug"), QStringLiteral("Release"),
                                  QStringLiteral("#Private Configurations"), QStringLiteral("Common"),
                                  QStringLiteral("Shared")}));
    EXPECT_EQ(combo.configuration(), QStringLiteral("Debug"));
    combo.fill(projects.first(), QStringLiteral("Shared"), QStringLiteral("Debug"));
    EXPECT_EQ(combo.configuration(), QStringLiteral("Shared"));
    // Without a text the earlier choice stays.
    combo.fill(projects.first(), QString(), QStringLiteral("Release"));
    EXPECT_EQ(combo.configuration(), QStringLiteral("Shared"));
}

TEST_F(StructureFixture, SelectorMatchesAnywhereIgnoringCase)
{
    QString chosen;
    ConfigurationSelector selector(&system, projects.first(), QStringLiteral("Release"),
                                   [&](const QString &name) { chosen = name; });
    EXPECT_EQ(selector.count(), 2);
    EXPECT_EQ(selector.currentMatch().text, QStringLiteral("Release"));
    QTest::keyClicks(selector.searchField(), QStringLiteral("BU"));
    EXPECT_EQ(selector.count(), 1);
    EXPECT_EQ(selector.currentMatch().text, QStringLiteral("Debug"));
}

PropertyValue *projectValue(ProjectSystem &system, ProjectElement *node, const char *property)
{
    return new ProjectPropertyValue(system.findPropertyClass(QString::fromUtf8(property)), QStringLiteral("Common"), node);
}

TEST_F(StructureFixture, BatchBuildWritesTheCheckedNamesSorted)
{
    std::unique_ptr<PropertyValue> value(projectValue(system, projects.first(), "batch_build_configurations"));
    BatchBuildConfigurationsEditor editor(nullptr, &system);
    value->setValue(QStringLiteral("*"));
    editor.setPropertyValue(value.get());
    EXPECT_EQ(shownRows(editor.list()), (QStringList{QStringLiteral("[x]Debug"), QStringLiteral("[x]Release")}));
    EXPECT_EQ(editor.value(), QStringLiteral("Debug;Release"));
    value->setValue(QStringLiteral("Common"));
    editor.setPropertyValue(value.get());
    EXPECT_EQ(editor.value(), QString());
    value->setValue(QStringLiteral("release"));
    editor.setPropertyValue(value.get());
    EXPECT_EQ(editor.value(), QStringLiteral("Release"));
    PropertyClass plain(QStringLiteral("x"), PropertyClass::StringList, QString(), QString(), QString(), QString());
    SimplePropertyValue other(&plain, QStringLiteral("Debug"));
    editor.setPropertyValue(&other);
    EXPECT_EQ(editor.list()->topLevelItemCount(), 0);
    EXPECT_EQ(editor.value(), QString());
}

TEST_F(StructureFixture, InheritedShowsNoneWithoutPrivateConfigurations)
{
    auto value = std::make_unique<ProjectPropertyValue>(
        system.findPropertyClass(QStringLiteral("inherited_configurations")), QStringLiteral("Debug"), solution);
    InheritedConfigurationEditor editor(nullptr, &system);
    editor.setPropertyValue(value.get());
    EXPECT_EQ(shownRows(editor.list()), QStringList{QStringLiteral("-(None)")});
    EXPECT_EQ(editor.value(), QString());
}

TEST_F(StructureFixture, DependenciesKeepTheirOrderAndRefuseCycles)
{
    ProjectElement *a = projects.at(0);
    ProjectElement *b = projects.at(1);
    ProjectElement *c = projects.at(2);
    depends(a, "C;\nB;Gone");
    std::unique_ptr<PropertyValue> value(projectValue(system, a, "project_dependencies"));
    ProjectDependencyEditor editor(nullptr, &system);
    editor.setPropertyValue(value.get());
    EXPECT_EQ(shownRows(editor.list()), (QStringList{QStringLiteral("[x]C"), QStringLiteral("[x]B")}));
    EXPECT_EQ(editor.value(), QStringLiteral("C;B"));
    editor.list()->setCurrentItem(editor.list()->topLevelItem(1));
    QTest::keyClick(editor.list(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(editor.value(), QStringLiteral("B;C"));
    EXPECT_FALSE(editor.upButton()->isEnabled());
    EXPECT_TRUE(editor.downButton()->isEnabled());

    // B depends on C, C on A: both would close a cycle from A's side.
    depends(a, "");
    depends(b, "C");
    depends(c, "A");
    std::unique_ptr<PropertyValue> other(projectValue(system, a, "project_dependencies"));
    editor.setPropertyValue(other.get());
    EXPECT_EQ(shownRows(editor.list()), (QStringList{QStringLiteral("-[ ]B (would cause cycle)"),
                                                     QStringLiteral("-[ ]C (would cause cycle)")}));
    EXPECT_EQ(editor.value(), QString());
}

// The buttons move as Control+Up and Control+Down do; a cycle already stored shows the
// project both checked and as the cycle it closes.
TEST_F(StructureFixture, DependencyButtonsMoveAndAStoredCycleShowsTwice)
{
    ProjectElement *a = projects.at(0);
    depends(a, "C;B");
    std::unique_ptr<PropertyValue> value(projectValue(system, a, "project_dependencies"));
    ProjectDependencyEditor editor(nullptr, &system);
    editor.setPropertyValue(value.get());
    EXPECT_EQ(editor.upButton()->text(), QStringLiteral("Move &Up"));
    editor.list()->setCurrentItem(editor.list()->topLevelItem(1));
    editor.upButton()->click();
    EXPECT_EQ(editor.value(), QStringLiteral("B;C"));
    editor.downButton()->click();
    EXPECT_EQ(editor.value(), QStringLiteral("C;B"));

    depends(projects.at(1), "A");
    std::unique_ptr<PropertyValue> cycle(projectValue(system, a, "project_dependencies"));
    editor.setPropertyValue(cycle.get());
    EXPECT_EQ(shownRows(editor.list()), (QStringList{QStringLiteral("[x]C"), QStringLiteral("[x]B"),
                                                     QStringLiteral("-[ ]B (would cause cycle)")}));
    EXPECT_EQ(editor.value(), QStringLiteral("C;B"));
}

} // namespace
