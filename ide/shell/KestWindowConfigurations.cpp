// The active project and the active build configuration: the two toolbar boxes, their popup
// menus, and the project-level commands that act on the project explorer's element or the
// active project.

#include "ide/shell/KestWindow.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/shell/BuildController.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListBox.h"
#include "kit/KestPopupMenu.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"

#include <QApplication>
#include <QLabel>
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
    if (activeProjectCombo) {
        activeProjectCombo->clear();
        if (system)
            insertStringListWithPixmap(activeProjectCombo, commandIcon(QStringLiteral("build-project")),
                                       system->projectNames(), -1);
        const QString name = system ? system->nameForElement(project) : QString();
        activeProjectCombo->setCurrentIndex(name.isEmpty() ? -1 : activeProjectCombo->findText(name));
    }
    setBuildConfiguration(buildConfiguration());
    const QString display = project ? project->displayName() : QString();
    for (const char *name : projectBuildCommands)
        if (KestAction *command = GUIBuilder::findCommand(QLatin1String(name)))
            command->setTextArgument(display);
    enableBackgroundBuild();
}

void KestWindow::setActiveProject(const QString &name)
{
    ProjectSystem *system = projectSystem();
    if (!system || !system->hasSolution()) {
        buildControl->selection().project = name;
        return;
    }
    ProjectElement *project = name.isEmpty() ? system->projectOf(selectedProjectItem)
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
    if (!activeProjectMenu)
        return;
    activeProjectMenu->clear();
    ProjectSystem *system = projectSystem();
    const QStringList names = system && system->hasSolution() ? system->projectNames() : QStringList();
    for (int i = 0; i < names.size(); ++i) {
        QAction *item = activeProjectMenu->addAction(QIcon(commandIcon(QStringLiteral("build-project"))), names.at(i));
        item->setCheckable(true);
        item->setChecked(names.at(i) == activeProject());
        connect(item, &QAction::triggered, this, [this, i] { activeProjectSelected(i); });
    }
    addShortcutTip(activeProjectMenu, "ProjectFindProject");
}

void KestWindow::activeConfigurationMenuAboutToShow()
{
    if (!buildConfigurationMenu)
        return;
    buildConfigurationMenu->clear();
    const QStringList names = buildConfigurationNames(activeProjectElement());
    if (names.isEmpty()) {
        buildConfigurationMenu->addAction(QStringLiteral("(No Configurations)"))->setEnabled(false);
        return;
    }
    for (int i = 0; i < names.size(); ++i) {
        QAction *item = buildConfigurationMenu->addAction(QIcon(commandIcon(QStringLiteral("configurations"))),
                                                          names.at(i));
        item->setCheckable(true);
        item->setChecked(names.at(i) == buildConfiguration());
        connect(item, &QAction::triggered, this, [this, i] { activeConfigurationSelected(i); });
    }
    addShortcutTip(buildConfigurationMenu, "BuildFindConfiguration");
}

void KestWindow::activeConfigurationSelected(int index)
{
    const QStringList names = buildConfigurationNames(activeProjectElement());
    if (index >= 0 && index < names.size())
        setBuildConfiguration(names.at(index));
}

void KestWindow::setBuildConfiguration(const QString &configuration)
{
    if (!buildConfigurationCombo) {
        buildControl->selection().configuration = configuration;
        return;
    }
    const QStringList names = buildConfigurationNames(activeProjectElement());
    const QSignalBlocker blocker(buildConfigurationCombo);
    buildConfigurationCombo->clear();
    insertStringListWithPixmap(buildConfigurationCombo, commandIcon(QStringLiteral("configurations")), names, -1);
    if (names.isEmpty()) {
        buildControl->selection().configuration.clear();
        return;
    }
    const int index = std::max(0, int(names.indexOf(configuration)));
    buildControl->selection().configurationIndex = index;
    buildConfigurationCombo->setCurrentIndex(index);
    setBuildConfiguration(index);
    // The separator cannot be chosen; the item after it opens the configurations dialog.
    if (auto *list = qobject_cast<QListWidget *>(buildConfigurationCombo->view()))
        new ListBoxSeparator(list);
    else
        buildConfigurationCombo->insertSeparator(buildConfigurationCombo->count());
    buildConfigurationCombo->addItem(editConfigurationsText);
}

void KestWindow::setBuildConfiguration(int index)
{
    const QStringList names = buildConfigurationNames(activeProjectElement());
    // The separator (index == count) and the edit item after it are no configuration.
    if (index < 0 || index >= names.size()) {
        if (buildConfigurationCombo) {
            const QSignalBlocker blocker(buildConfigurationCombo);
            buildConfigurationCombo->setCurrentIndex(buildControl->selection().configurationIndex);
        }
        if (index > names.size())
            editProjectConfigurations();
        return;
    }
    buildControl->selection().configurationIndex = index;
    buildControl->selection().configuration = buildConfigurationCombo ? buildConfigurationCombo->itemText(index) : names.at(index);
    buildControl->invalidateExecutableInfo();
    buildConfigurationChanged(activeProjectElement(), buildControl->selection().configuration);
    enableBackgroundBuild();
}

void KestWindow::findBuildConfiguration()
{
    if (buildConfigurationMenu)
        buildConfigurationMenu->popup(mapToGlobal(rect().center()));
}

void KestWindow::findProject()
{
    if (activeProjectMenu)
        activeProjectMenu->popup(mapToGlobal(rect().center()));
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
    if (solutionElement())
        newProjectDialog();
}

void KestWindow::newProject()
{
    newProjectDialog();
}
