// The active project and the active build configuration: the two toolbar boxes, their popup
// menus, and the project-level commands that act on the project explorer's element or the
// active project.

#include "ide/shell/KestWindow.h"
#include "ide/shell/ProjectExplorer.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/shell/BuildController.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListBox.h"
#include "kit/KestPopupMenu.h"
#include "project/explorer/ConfigurationEditors.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QWidgetAction>

namespace {

const char *const projectBuildCommands[] = {
    "BuildBuildProject",        "BuildRebuildProject",      "BuildCleanProject",       "BuildBatchBuildProject",
    "BuildBatchRebuildProject", "BuildBatchCleanProject",   "ExportBatchBuildProject",
};

const QString editConfigurationsText = QStringLiteral("<Edit Build Configurations...>");

// The configurations a build can use. The project system falls back to "Common" when a
// solution names none; that fallback is no configuration to offer.
QStringList buildConfigurationNames(ProjectElement *node)
{
    ProjectSystem *system = projectSystem();
    if (!system || !system->hasSolution())
        return {};
    QStringList names = system->configurationNames(node, ProjectSystem::WithVisible);
    if (names == QStringList{QStringLiteral("Common")})
        names.clear();
    return names;
}

// The "Tip" title and its label, for a command that has a shortcut.
void addShortcutTip(KestPopupMenu *menu, const char *commandName)
{
    KestAction *command = GUIBuilder::findCommand(QLatin1String(commandName));
    if (!command || command->shortcut().isEmpty())
        return;
    auto *title = new QWidgetAction(menu);
    title->setDefaultWidget(new MenuTitle(QStringLiteral("Tip"), menu));
    menu->addAction(title);
    auto *tip = new QWidgetAction(menu);
    auto *label = new QLabel(QStringLiteral(" You can access this quickly using ")
                                 + command->shortcut().toString(QKeySequence::NativeText),
                             menu);
    label->setObjectName(QStringLiteral("menu-tip"));
    tip->setDefaultWidget(label);
    tip->setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
    menu->addAction(tip);
}

} // namespace

void KestWindow::activeProjectChanged(ProjectElement *project)
{
    ProjectSystem *system = projectSystem();
    if (furnitureParts->activeProjectCombo) {
        furnitureParts->activeProjectCombo->clear();
        if (system)
            insertStringListWithPixmap(furnitureParts->activeProjectCombo, commandIcon(QStringLiteral("build-project")),
                                       system->projectNames(), -1);
        const QString name = system ? system->nameForElement(project) : QString();
        furnitureParts->activeProjectCombo->setCurrentIndex(name.isEmpty() ? -1 : furnitureParts->activeProjectCombo->findText(name));
    }
    setBuildConfiguration(buildConfiguration());
    const QString display = project ? project->displayName() : QString();
    for (const char *name : projectBuildCommands)
        if (KestAction *command = GUIBuilder::findCommand(QLatin1String(name)))
            command->setTextArgument(display);
    enableBackgroundBuild();
    updateDebugActions();
    emit activeProjectSwitched(project);
}

void KestWindow::setActiveProject(const QString &name)
{
    ProjectSystem *system = projectSystem();
    if (!system || !system->hasSolution()) {
        buildControl->selection().project = name;
        return;
    }
    ProjectElement *project = name.isEmpty() ? system->projectOf(eventState.selectedProjectItem)
                                             : system->findProject(system->root(), name);
    if (project)
        activeProjectChanged(project);
}

void KestWindow::activeProjectSelected(int index)
{
    ProjectSystem *system = projectSystem();
    if (system && index >= 0 && index < system->projectNames().size())
        setActiveProject(system->projectNames().at(index));
}

void KestWindow::activeProjectMenuAboutToShow()
{
    if (!furnitureParts->activeProjectMenu)
        return;
    furnitureParts->activeProjectMenu->clear();
    ProjectSystem *system = projectSystem();
    const QStringList names = system && system->hasSolution() ? system->projectNames() : QStringList();
    for (int i = 0; i < names.size(); ++i) {
        QAction *item = furnitureParts->activeProjectMenu->addAction(QIcon(commandIcon(QStringLiteral("build-project"))), names.at(i));
        item->setCheckable(true);
        item->setChecked(names.at(i) == activeProject());
        connect(item, &QAction::triggered, this, [this, i] { activeProjectSelected(i); });
    }
    addShortcutTip(furnitureParts->activeProjectMenu, "ProjectFindProject");
}

void KestWindow::activeConfigurationMenuAboutToShow()
{
    if (!furnitureParts->buildConfigurationMenu)
        return;
    furnitureParts->buildConfigurationMenu->clear();
    const QStringList names = buildConfigurationNames(activeProjectElement());
    if (names.isEmpty()) {
        furnitureParts->buildConfigurationMenu->addAction(QStringLiteral("(No Configurations)"))->setEnabled(false);
        return;
    }
    auto *chooser = new QWidgetAction(furnitureParts->buildConfigurationMenu);
    auto *selector = new ConfigurationSelector(projectSystem(), activeProjectElement(), buildConfiguration(),
                                               [this](const QString &name) { setBuildConfiguration(name); },
                                               furnitureParts->buildConfigurationMenu,
                                               QStringLiteral("configuration-selector"));
    selector->setMinimumWidth(350);
    chooser->setDefaultWidget(selector);
    furnitureParts->buildConfigurationMenu->addAction(chooser);
    addShortcutTip(furnitureParts->buildConfigurationMenu, "BuildFindConfiguration");
}

// The solution of the selected node, else of the active project.
static ProjectElement *configurationSolution(ProjectSystem *system, ProjectElement *selected, ProjectElement *active)
{
    if (!system || !system->hasSolution())
        return nullptr;
    ProjectElement *solution = selected ? system->solutionOf(selected) : nullptr;
    return solution ? solution : active ? system->solutionOf(active) : nullptr;
}

void KestWindow::editProjectConfigurations()
{
    ProjectSystem *system = projectSystem();
    ProjectElement *solution = configurationSolution(system, selectionElement(), activeProjectElement());
    if (!solution)
        return;
    ConfigurationEditor editor(this, system, [this] { return ideState() == Running || ideState() == Stopped; });
    editor.setSolution(solution);
    editor.exec();
    // The list of the box follows renames and deletions; a configuration that has gone gives way to the first.
    setBuildConfiguration(buildConfiguration());
    emit buildConfigurationsEdited();
}

// Edits a list property of the project in "Common" through its own editor, as the project
// explorer's rows do.
static void editProjectList(KestWindow *window, ProjectSystem *system, ProjectElement *project,
                            PropertyClass *propertyClass)
{
    if (!system || !project || !propertyClass)
        return;
    ProjectPropertyValue value(propertyClass, commonConfigurationName(), project);
    std::unique_ptr<PropertyEditor> editor(createPropertyEditor(window, propertyClass, system));
    if (!editor)
        return;
    editor->setPropertyValue(&value);
    if (editor->exec() == QDialog::Accepted)
        value.setValue(editor->value());
}

void KestWindow::editProjectDependencies()
{
    ProjectSystem *system = projectSystem();
    ProjectElement *project = system ? system->projectOf(selectionElement()) : nullptr;
    editProjectList(this, system, project ? project : activeProjectElement(),
                    system ? system->findPropertyClass(QStringLiteral("project_dependencies")) : nullptr);
}

void KestWindow::editBatchBuildConfigurations()
{
    ProjectSystem *system = projectSystem();
    ProjectElement *project = system ? system->projectOf(selectionElement()) : nullptr;
    editProjectList(this, system, project ? project : activeProjectElement(),
                    system ? system->batchBuildConfigurationsClass() : nullptr);
}

void KestWindow::activeConfigurationSelected(int index)
{
    const QStringList names = buildConfigurationNames(activeProjectElement());
    if (index >= 0 && index < names.size())
        setBuildConfiguration(names.at(index));
}

void KestWindow::setBuildConfiguration(const QString &configuration)
{
    if (!furnitureParts->buildConfigurationCombo) {
        buildControl->selection().configuration = configuration;
        return;
    }
    const QStringList names = buildConfigurationNames(activeProjectElement());
    const QSignalBlocker blocker(furnitureParts->buildConfigurationCombo);
    furnitureParts->buildConfigurationCombo->clear();
    insertStringListWithPixmap(furnitureParts->buildConfigurationCombo, commandIcon(QStringLiteral("configurations")), names, -1);
    if (names.isEmpty()) {
        buildControl->selection().configuration.clear();
        return;
    }
    const int index = std::max(0, int(names.indexOf(configuration)));
    buildControl->selection().configurationIndex = index;
    furnitureParts->buildConfigurationCombo->setCurrentIndex(index);
    setBuildConfiguration(index);
    // The separator cannot be chosen; the item after it opens the configurations dialog.
    if (auto *list = qobject_cast<QListWidget *>(furnitureParts->buildConfigurationCombo->view()))
        new ListBoxSeparator(list);
    else
        furnitureParts->buildConfigurationCombo->insertSeparator(furnitureParts->buildConfigurationCombo->count());
    furnitureParts->buildConfigurationCombo->addItem(editConfigurationsText);
}

void KestWindow::setBuildConfiguration(int index)
{
    const QStringList names = buildConfigurationNames(activeProjectElement());
    // The separator (index == count) and the edit item after it are no configuration.
    if (index < 0 || index >= names.size()) {
        if (furnitureParts->buildConfigurationCombo) {
            const QSignalBlocker blocker(furnitureParts->buildConfigurationCombo);
            furnitureParts->buildConfigurationCombo->setCurrentIndex(buildControl->selection().configurationIndex);
        }
        if (index > names.size())
            editProjectConfigurations();
        return;
    }
    buildControl->selection().configurationIndex = index;
    buildControl->selection().configuration = furnitureParts->buildConfigurationCombo ? furnitureParts->buildConfigurationCombo->itemText(index) : names.at(index);
    buildControl->invalidateExecutableInfo();
    buildConfigurationChanged(activeProjectElement(), buildControl->selection().configuration);
    if (ProjectExplorer *explorer = sessionControl->projectExplorer())
        explorer->setActiveConfiguration(buildControl->selection().configuration);
    enableBackgroundBuild();
}

// The widget a command came from: the visible tool-bar button of the sending action, else the
// configuration box, else the window.
static QWidget *commandAnchor(QObject *sender, QWidget *box, QWidget *window)
{
    if (auto *action = qobject_cast<QAction *>(sender))
        for (QObject *object : action->associatedObjects())
            if (auto *widget = qobject_cast<QWidget *>(object); widget && widget->isVisible() && !qobject_cast<QMenu *>(widget))
                return widget;
    return box && box->isVisible() ? box : window;
}

void KestWindow::findBuildConfiguration()
{
    ProjectSystem *system = projectSystem();
    if (!system || !system->hasSolution())
        return;
    QWidget *anchor = commandAnchor(sender(), furnitureParts->buildConfigurationCombo, this);
    auto *selector = new ConfigurationSelector(system, activeProjectElement(), buildConfiguration(),
                                               [this](const QString &name) { setBuildConfiguration(name); }, this,
                                               QStringLiteral("configuration-selector-popup"),
                                               Qt::Popup | Qt::FramelessWindowHint);
    selector->setAttribute(Qt::WA_DeleteOnClose);
    selector->setFixedWidth(350);
    const QPoint corner = anchor->mapToGlobal(anchor->rect().topRight());
    selector->move(corner.x() - 380, corner.y());
    selector->show();
    selector->setFocus();
}

void KestWindow::findProject()
{
    if (furnitureParts->activeProjectMenu)
        furnitureParts->activeProjectMenu->popup(mapToGlobal(rect().center()));
}

// ---- Project commands on the explorer's element or the active project

void KestWindow::addExistingFileToSelection()
{
    if (selectionElement())
        addExistingItems(selectionElement());
}

void KestWindow::addExistingFileToActiveProject()
{
    if (ProjectElement *project = activeProjectElement())
        addExistingItems(project);
}

void KestWindow::addNewProjectToSolution()
{
    if (ProjectElement *solution = solutionElement())
        newProjectDialog(solution, false);
}

void KestWindow::newProject()
{
    newProjectDialog();
}
