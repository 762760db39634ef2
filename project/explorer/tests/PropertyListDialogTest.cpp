// The project properties dialog on a small solution held in memory: the page tree, what a page
// or a group shows, the search and the modified-only filter, a change of configuration, the
// description pane, and what Cancel does with the edits made meanwhile.
#include "project/explorer/PropertyListDialog.h"

#include "core/ApplicationPaths.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "kit/SearchBox.h"
#include "kit/tests/KitTestApp.h"
#include "project/explorer/ConfigurationEditors.h"
#include "project/explorer/PropertyListView.h"
#include "project/explorer/PropertyListViewItem.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace propertylistdialogtest {

// Runs `answer` on the next modal box other than `skip`, once the event loop shows it.
void answerNextDialog(std::function<void(QWidget *)> answer, QWidget *skip = nullptr)
{
    QTimer::singleShot(0, [answer, skip] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == skip) {
            answerNextDialog(answer, skip);
            return;
        }
        answer(modal);
    });
}

void pressButton(QWidget *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == text) {
            button->click();
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

QStringList labelTexts(QWidget *widget)
{
    QStringList texts;
    for (QLabel *label : widget->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts;
}

// The tree's rows as "Page" and "Page/Group", in the order shown.
QStringList treeRows(QTreeWidget *tree)
{
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tree->topLevelItem(i);
        rows << top->text(0);
        for (int j = 0; j < top->childCount(); ++j)
            rows << top->text(0) + u'/' + top->child(j)->text(0);
    }
    return rows;
}

// The grid's rows as "Group: Property", sorted, so the test reads what is listed, not how.
QStringList gridRows(QTreeWidget *grid)
{
    QStringList rows;
    for (int i = 0; i < grid->topLevelItemCount(); ++i) {
        QTreeWidgetItem *group = grid->topLevelItem(i);
        for (int j = 0; j < group->childCount(); ++j)
            rows << group->text(0) + QStringLiteral(": ") + group->child(j)->text(0);
    }
    rows.sort();
    return rows;
}

QTreeWidgetItem *treeItem(QTreeWidget *tree, const QString &path)
{
    const QStringList parts = path.split(u'/');
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tree->topLevelItem(i);
        if (top->text(0) != parts[0])
            continue;
        if (parts.size() == 1)
            return top;
        for (int j = 0; j < top->childCount(); ++j)
            if (top->child(j)->text(0) == parts[1])
                return top->child(j);
    }
    return nullptr;
}

void select(QTreeWidget *tree, const QString &path)
{
    QTreeWidgetItem *item = treeItem(tree, path);
    ASSERT_NE(item, nullptr) << path.toStdString();
    tree->setCurrentItem(item);
    item->setSelected(true);
}

// A project system whose nodes have the listed classes, as a flavour's catalogue gives them.
class ListingSystem : public ProjectSystem {
public:
    PropertyValueList *propertyClasses(ProjectElement *node, const QString &configuration) override
    {
        auto *list = new PropertyValueList(true);
        for (PropertyClass *propertyClass : listed) {
            auto *value = new ProjectPropertyValue(propertyClass, configuration, node);
            value->setAuxiliaryFlag(true);
            list->append(value);
        }
        return list;
    }
    QList<PropertyClass *> listed;
};

class PropertyDialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        ASSERT_TRUE(home.isValid());
        setRootUserDirectory(home.path());
        settings = std::make_unique<EnvironmentSettings>();
        settings->defineSettings();
        settings->setSaveEnabled(false);
        solution = new ProjectElement(QStringLiteral("solution"));
        solution->setName(QStringLiteral("app"));
        solution->setLocation(QStringLiteral("/sol/app.kxp"));
        system.setRoot(solution);
        for (const char *name : {"Common", "Debug", "Release"})
            system.newConfigurationElement(solution, QString::fromUtf8(name));
        project = new ProjectElement(QStringLiteral("project"));
        project->setName(QStringLiteral("blinky"));
        solution->addChild(project);
        system.newConfigurationElement(project, QStringLiteral("Common"));
        const auto add = [this](const char *name, const char *page, const char *group, const char *shortText,
                                const char *description) {
            classes.push_back(std::make_unique<PropertyClass>(
                QString::fromUtf8(name), PropertyClass::String, QString::fromUtf8(page), QString::fromUtf8(group),
                QString::fromUtf8(shortText), QString::fromUtf8(description), QString()));
            system.registerPropertyClass(classes.back().get());
            system.listed.append(classes.back().get());
            return classes.back().get();
        };
        optimization = add("opt_level", "Code", "Compiler", "Optimization Level",
                           "How hard the compiler works on speed.");
        add("warnings", "Code", "Compiler", "Warning Level", "Which warnings the compiler gives.");
        add("defines", "Code", "Preprocessor", "Preprocessor Definitions",
            "Names defined before the compiler runs.");
        add("map_file", "Linker", "Linker", "Map File", "Where the linker writes its map.");
        title = add("project_title", "General", "Project", "Project Title", "The name shown for the project.");
        add("hidden_page", "Properties", "Hidden", "Hidden Row", "A row without a page of its own.");
        confirmClass = std::make_unique<PropertyClass>(QStringLiteral("confirm"), PropertyClass::Boolean, QString(),
                                                       QString(), QStringLiteral("Confirm"), QString());
        confirm = std::make_unique<SimplePropertyValue>(confirmClass.get(), QStringLiteral("Yes"));
    }
    void TearDown() override
    {
        system.closeSolution();
        settings.reset();
        setRootUserDirectory(QString());
    }
    std::unique_ptr<PropertyListDialog> open(const QString &configuration = QStringLiteral("Common"))
    {
        auto dialog = std::make_unique<PropertyListDialog>(nullptr, project, configuration, &system,
                                                           QStringLiteral("Debug"), settings.get());
        dialog->show();
        return dialog;
    }
    QString stored(PropertyClass *propertyClass, const char *configuration = "Common")
    {
        return system.propertyValue(project, propertyClass, QString::fromUtf8(configuration));
    }
    // Edits the row of the class in the dialog's grid, as the grid's own editor writes it.
    static void edit(PropertyListDialog *dialog, const PropertyClass *propertyClass, const QString &text)
    {
        PropertyListViewItem *row = dialog->propertyGrid()->rowOf(propertyClass);
        ASSERT_NE(row, nullptr) << propertyClass->name().toStdString();
        row->propertyValue()->setValue(text);
    }
    PropertyListDialogRun run(std::function<void(PropertyListDialog *)> opened)
    {
        PropertyListDialogRun run;
        run.projects = &system;
        run.active = QStringLiteral("Debug");
        run.settings = settings.get();
        run.confirmSetting = confirm.get();
        run.propertiesChanged = [this](ProjectElement *node) { changedNodes << node->displayName(); };
        run.opened = std::move(opened);
        return run;
    }

    // Runs the dialog as the explorer does, edits the title to "Blink" and the optimization to
    // "-O3" (unless `editing` is off), cancels, and answers the question with `answer` (empty:
    // no question may come). The texts of the question's box.
    QStringList cancelAfterEdits(bool editing, const QString &answer)
    {
        auto box = std::make_shared<QStringList>();
        auto asked = std::make_shared<bool>(false);
        PropertyListDialogRun cancelling = run([=, this](PropertyListDialog *dialog) {
            if (editing) {
                edit(dialog, title, QStringLiteral("Blink"));
                edit(dialog, optimization, QStringLiteral("-O3"));
            }
            answerNextDialog([=](QWidget *modal) {
                pressButton(modal, QStringLiteral("Cancel"));
                if (answer.isEmpty())
                    return;
                answerNextDialog(
                    [=](QWidget *question) {
                        *asked = true;
                        *box = labelTexts(question);
                        pressButton(question, answer);
                    },
                    modal);
            });
        });
        EXPECT_EQ(runPropertyListDialog(project, cancelling), int(QDialog::Rejected));
        EXPECT_EQ(*asked, !answer.isEmpty());
        return *box;
    }

    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;
    ListingSystem system;
    ProjectElement *solution = nullptr;
    ProjectElement *project = nullptr;
    std::vector<std::unique_ptr<PropertyClass>> classes;
    PropertyClass *optimization = nullptr;
    PropertyClass *title = nullptr;
    std::unique_ptr<PropertyClass> confirmClass;
    std::unique_ptr<SimplePropertyValue> confirm;
    QStringList changedNodes;
};

TEST_F(PropertyDialogFixture, OpensOnCommonWithGeneralFirstAndEveryRowGrouped)
{
    auto dialog = open();
    EXPECT_EQ(dialog->objectName(), QStringLiteral("ProjectPropertiesDialog"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Properties"));
    EXPECT_TRUE(labelTexts(dialog.get()).contains(QStringLiteral("Project 'blinky' Properties")))
        << labelTexts(dialog.get()).join(u'|').toStdString();
    EXPECT_EQ(PropertyListDialog::headingText(solution), QStringLiteral("Solution 'app' Properties"));
    EXPECT_EQ(dialog->configurationBox()->configuration(), QStringLiteral("Common"));
    EXPECT_EQ(dialog->modifiedCheckBox()->text(), QStringLiteral("Show Modified Properties Only"));
    // The project's own settings (page "General") come with the flavour's pages.
    const QStringList rows = treeRows(dialog->pageTree());
    QStringList pages;
    for (int i = 0; i < dialog->pageTree()->topLevelItemCount(); ++i)
        pages << dialog->pageTree()->topLevelItem(i)->text(0);
    EXPECT_EQ(pages, QStringList({"General", "Code", "Linker"}));
    for (const char *row : {"General/Project", "Code/Compiler", "Code/Preprocessor", "Linker/Linker"})
        EXPECT_TRUE(rows.contains(QString::fromUtf8(row))) << row << " in " << rows.join(u'|').toStdString();
    for (int i = 0; i < dialog->pageTree()->topLevelItemCount(); ++i)
        EXPECT_TRUE(dialog->pageTree()->topLevelItem(i)->isExpanded());
    EXPECT_TRUE(dialog->pageTree()->selectedItems().isEmpty());
    // With no page chosen every row is listed, those of the "Properties" page too.
    const QStringList grid = gridRows(dialog->propertyGrid());
    for (const char *row : {"Compiler: Optimization Level", "Compiler: Warning Level", "Hidden: Hidden Row",
                            "Linker: Map File", "Preprocessor: Preprocessor Definitions", "Project: Project Title"})
        EXPECT_TRUE(grid.contains(QString::fromUtf8(row))) << row << " in " << grid.join(u'|').toStdString();
}

TEST_F(PropertyDialogFixture, ThePropertyColumnOpensAsWideAsItsLongestNameAndLeavesTheValueRoom)
{
    const QString longName = QStringLiteral("Additional Output Format Symbol File Name Prefix");
    classes.push_back(std::make_unique<PropertyClass>(QStringLiteral("long_name"), PropertyClass::String,
                                                      QStringLiteral("Linker"), QStringLiteral("Linker"), longName,
                                                      QStringLiteral("A setting with a long name."), QString()));
    system.registerPropertyClass(classes.back().get());
    system.listed.append(classes.back().get());
    auto dialog = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    PropertyListView *grid = dialog->propertyGrid();
    const int column = grid->columnWidth(0);
    EXPECT_GE(column, grid->fontMetrics().horizontalAdvance(longName)) << "the long name is not cut";
    EXPECT_LE(column, grid->viewport()->width() * 2 / 3) << "the values keep a third of the grid";
    // Choosing a page keeps the width the names asked for.
    select(dialog->pageTree(), QStringLiteral("Code"));
    EXPECT_EQ(grid->columnWidth(0), column);
}

TEST_F(PropertyDialogFixture, APageShowsItsGroupsAndAGroupOnlyItselfWithItsFirstRowSelected)
{
    auto dialog = open();
    select(dialog->pageTree(), QStringLiteral("Code"));
    EXPECT_EQ(gridRows(dialog->propertyGrid()),
              QStringList({"Compiler: Optimization Level", "Compiler: Warning Level",
                           "Preprocessor: Preprocessor Definitions"}));
    select(dialog->pageTree(), QStringLiteral("Code/Compiler"));
    EXPECT_EQ(gridRows(dialog->propertyGrid()),
              QStringList({"Compiler: Optimization Level", "Compiler: Warning Level"}));
    QTreeWidgetItem *current = dialog->propertyGrid()->currentItem();
    ASSERT_NE(current, nullptr);
    ASSERT_NE(current->parent(), nullptr);
    EXPECT_EQ(current->parent()->text(0), QStringLiteral("Compiler"));
    EXPECT_EQ(current, current->parent()->child(0));
    // The description pane follows the current row.
    const QString description = dialog->descriptionPane()->toPlainText();
    EXPECT_TRUE(description.startsWith(current->text(0))) << description.toStdString();
    dialog->propertySelected(nullptr);
    EXPECT_EQ(dialog->descriptionPane()->toPlainText(), QStringLiteral("(No Property)"));
}

TEST_F(PropertyDialogFixture, SearchingForTwoWordsKeepsRowsWithBothAndTypingStaysInTheBox)
{
    auto dialog = open();
    KestLineEdit *field = dialog->searchBox()->lineEdit();
    dialog->propertyGrid()->setFocus();
    QTest::keyClicks(field, QStringLiteral("COMPILER speed"));
    EXPECT_EQ(gridRows(dialog->propertyGrid()), QStringList({"Compiler: Optimization Level"}));
    EXPECT_EQ(dialog->focusWidget(), field) << "the refill hands the keyboard back to the search";
    field->setText(QStringLiteral("compiler"));
    EXPECT_EQ(gridRows(dialog->propertyGrid()),
              QStringList({"Compiler: Optimization Level", "Compiler: Warning Level",
                           "Preprocessor: Preprocessor Definitions"}));
    // The search narrows the chosen page, never widens it.
    select(dialog->pageTree(), QStringLiteral("Linker"));
    EXPECT_TRUE(gridRows(dialog->propertyGrid()).isEmpty());
}

TEST_F(PropertyDialogFixture, ModifiedOnlyDropsDefaultsAfterTheClickAndKeepsTheChosenGroup)
{
    system.setPropertyValue(project, optimization, QStringLiteral("Common"), QStringLiteral("-O2"));
    auto dialog = open();
    select(dialog->pageTree(), QStringLiteral("Code/Compiler"));
    QTest::mouseClick(dialog->modifiedCheckBox(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(gridRows(dialog->propertyGrid()), QStringList({"Compiler: Optimization Level"}));
    ASSERT_EQ(dialog->pageTree()->selectedItems().size(), 1);
    EXPECT_EQ(dialog->pageTree()->selectedItems().first()->text(0), QStringLiteral("Compiler"));
    QTest::mouseClick(dialog->modifiedCheckBox(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(gridRows(dialog->propertyGrid()).size(), 2);
}

TEST_F(PropertyDialogFixture, SwitchingTheConfigurationKeepsTheGroupAndShowsThatConfigurationsValues)
{
    system.setPropertyValue(project, optimization, QStringLiteral("Release"), QStringLiteral("-Os"));
    auto dialog = open();
    select(dialog->pageTree(), QStringLiteral("Code/Compiler"));
    ConfigurationComboBox *box = dialog->configurationBox();
    const int release = box->findText(QStringLiteral("Release"));
    ASSERT_GE(release, 0);
    box->setCurrentIndex(release);
    emit box->activated(release);
    EXPECT_EQ(box->configuration(), QStringLiteral("Release"));
    ASSERT_EQ(dialog->pageTree()->selectedItems().size(), 1);
    EXPECT_EQ(dialog->pageTree()->selectedItems().first()->text(0), QStringLiteral("Compiler"));
    PropertyListViewItem *row = dialog->propertyGrid()->rowOf(optimization);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->propertyValue()->value(), QStringLiteral("-Os"));
    // The first entry stands for the IDE's active configuration.
    box->setCurrentIndex(0);
    emit box->activated(0);
    EXPECT_EQ(box->configuration(), QStringLiteral("Debug"));
}

TEST_F(PropertyDialogFixture, CancelAfterEditsAsksAndYesRevertsTheStoredValues)
{
    system.setPropertyValue(project, title, QStringLiteral("Common"), QStringLiteral("Blinky"));
    const QStringList box = cancelAfterEdits(true, QStringLiteral("&Yes"));
    EXPECT_TRUE(box.contains(QStringLiteral("Confirm forget changes"))) << box.join(u'|').toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("Are you sure you wish to forget changes?")));
    EXPECT_EQ(stored(title), QStringLiteral("Blinky"));
    EXPECT_EQ(stored(optimization), QString());
    EXPECT_EQ(changedNodes, QStringList({"blinky"}));
}

TEST_F(PropertyDialogFixture, NoKeepsTheEditsAndWithoutEditsNothingIsAsked)
{
    cancelAfterEdits(true, QStringLiteral("&No"));
    EXPECT_EQ(stored(title), QStringLiteral("Blink"));
    EXPECT_EQ(stored(optimization), QStringLiteral("-O3"));
    EXPECT_TRUE(changedNodes.isEmpty());
    cancelAfterEdits(false, QString());
    EXPECT_EQ(stored(title), QStringLiteral("Blink"));
    EXPECT_TRUE(changedNodes.isEmpty());
}

TEST_F(PropertyDialogFixture, WithTheConfirmationOffCancelRevertsWithoutAsking)
{
    confirm->setValue(QStringLiteral("No"));
    cancelAfterEdits(true, QString());
    EXPECT_EQ(stored(title), QString());
    EXPECT_EQ(stored(optimization), QString());
    EXPECT_EQ(changedNodes, QStringList({"blinky"}));
}

TEST_F(PropertyDialogFixture, OkKeepsTheEditsAndRedrawsTheNode)
{
    PropertyListDialogRun ok = run([this](PropertyListDialog *dialog) {
        edit(dialog, title, QStringLiteral("Kept"));
        answerNextDialog([](QWidget *modal) { pressButton(modal, QStringLiteral("OK")); });
    });
    EXPECT_EQ(runPropertyListDialog(project, ok), int(QDialog::Accepted));
    EXPECT_EQ(stored(title), QStringLiteral("Kept"));
    EXPECT_EQ(changedNodes, QStringList({"blinky"}));
}

} // namespace propertylistdialogtest
