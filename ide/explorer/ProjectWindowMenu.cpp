// The explorer's context menu: how it is opened (a right click on a row, or the menu key and
// Shift+F10 on the current row), the menu each kind of row gets before a flavour completes it,
// and its parts: the favourite properties, the batch builds and the source-control entries.
#include "ide/explorer/ProjectWindow.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/shell/DockHost.h"
#include "kit/KestPopupMenu.h"
#include "kit/KitIcons.h"
#include "kit/PaletteStrip.h"
#include "project/build/Bookmark.h"
#include "project/explorer/PropertyEditor.h"
#include "project/model/FileType.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "project/model/StandardProjectSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QWidgetAction>

namespace {

// Watches the tree and its viewport for the requests; the window's own event filter stays as
// it is.
class ContextMenuRequests final : public QObject {
public:
    ContextMenuRequests(ProjectWindow *window, ProjectListView *list) : QObject(window), window(window), list(list)
    {
        list->setContextMenuPolicy(Qt::DefaultContextMenu);
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched == list) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
                openAtCurrent();
                return true;
            }
        }
        if (event->type() == QEvent::ContextMenu && (watched == list || watched == list->viewport())) {
            auto *request = static_cast<QContextMenuEvent *>(event);
            if (request->reason() == QContextMenuEvent::Keyboard) {
                openAtCurrent();
                return true;
            }
            const QPoint at = list->viewport()->mapFromGlobal(request->globalPos());
            window->contextMenuRequested(list->itemAt(at), request->globalPos(), list->header()->logicalIndexAt(at.x()));
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void openAtCurrent()
    {
        QTreeWidgetItem *item = list->currentItem();
        const QRect row = item ? list->visualItemRect(item) : QRect();
        window->contextMenuRequested(item, list->viewport()->mapToGlobal(row.isValid() ? row.center() : QPoint(4, 4)), 0);
    }

    ProjectWindow *window;
    ProjectListView *list;
};

} // namespace

void ProjectWindow::installContextMenu()
{
    new ContextMenuRequests(this, list);
}


namespace {

const QString explorerSettings = QStringLiteral("Environment/Project Explorer/");

// A global or explorer command by name, added as the command set shows it; nothing when the
// command set has no such command.
void addCommand(QMenu *menu, const char *name)
{
    if (KestAction *command = GUIBuilder::findCommand(QLatin1String(name)))
        command->addTo(menu);
}

void addCommands(QMenu *menu, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        addCommand(menu, name);
}

// A plain entry bound to one of the window's slots; while the window has no such slot (the
// operation is not there yet) the entry stays, disabled, so the menu keeps its shape.
QAction *addSlotEntry(QMenu *menu, QObject *receiver, const QIcon &icon, const QString &text, const char *slot)
{
    QAction *entry = menu->addAction(icon, text);
    const QByteArray signature = QMetaObject::normalizedSignature(slot);
    if (receiver->metaObject()->indexOfSlot(signature.constData()) >= 0)
        QObject::connect(entry, SIGNAL(triggered()), receiver, QByteArray("1" + signature).constData());
    else
        entry->setEnabled(false);
    return entry;
}

// A held-back separator: shown only between two entries, and never in place of a held title.
void separate(KestPopupMenu *menu)
{
    if (!menu->sectionPending())
        menu->beginSection(QString());
}

QIcon icon(const char *name)
{
    return commandIconSet(QLatin1String(name));
}

// The text of a value in a menu entry: the stored text, integers in decimal.
QString propertyDisplayValue(const PropertyClass *propertyClass, const QString &stored)
{
    if (propertyClass && (propertyClass->type() == PropertyClass::Integer || propertyClass->type() == PropertyClass::IntegerRange)) {
        bool ok = false;
        const qlonglong number = stored.trimmed().toLongLong(&ok, 0);
        if (ok)
            return QString::number(number);
    }
    return stored;
}

} // namespace

ProjectItem *ProjectWindow::currentPropertyOrItem() const
{
    return dynamic_cast<ProjectItem *>(list->currentItem());
}

void ProjectWindow::contextMenuRequested(QTreeWidgetItem *clicked, const QPoint &point, int column)
{
    if (!clicked)
        return;
    list->setCurrentItem(clicked);
    // The edit entries are the main window's commands: they act on the focused window and the
    // main window sets their states only a while after the focus moves, so the tree takes the
    // focus (as a click gives it) and the states follow this row before the menu shows.
    if (!list->hasFocus())
        list->setFocus(Qt::OtherFocusReason);
    updateEditActions();
    auto *item = dynamic_cast<ProjectItem *>(list->currentItem());
    if (column == 3) {
        if (!item)
            return;
        auto *menu = new KestPopupMenu(this, QStringLiteral("ProjectContextMenu"));
        addSourceControlMenu(item, menu, false);
        showContextMenu(menu, point);
        delete menu;
        return;
    }
    if (!excludeAction) {
        excludeAction = new KestAction(QStringLiteral("Exclude From Build"), QIcon(), QStringLiteral("Exclude From Build"),
                                       QKeySequence(), this, QStringLiteral("ProjectExcludeFromBuild"), true);
        if (ProjectSystem *system = shell.projectSystem())
            if (PropertyClass *exclude = system->findPropertyClass(QStringLiteral("build_exclude_from_build")))
                excludeAction->setStatusTip(exclude->longText());
        const QByteArray slot = QMetaObject::normalizedSignature("excludeFromBuild(bool)");
        if (metaObject()->indexOfSlot(slot.constData()) >= 0)
            connect(excludeAction, SIGNAL(toggled(bool)), this, QByteArray("1" + slot).constData());
        else
            excludeAction->setEnabled(false);
    }
    if (!item)
        return;
    auto *menu = new KestPopupMenu(this, QStringLiteral("ProjectContextMenu"));
    fillContextMenu(menu, item);
    showContextMenu(menu, point);
    delete menu;
}

void ProjectWindow::showContextMenu(KestPopupMenu *menu, const QPoint &point)
{
    menu->clearAccelerators();
    bool entries = false;
    for (QAction *action : menu->actions())
        entries = entries || !action->isSeparator();
    if (!entries)
        return;
    if (menuWatcher)
        menuWatcher(menu);
    else
        menu->exec(point);
}

void ProjectWindow::addPropertiesSection(KestPopupMenu *menu, ProjectItem *item, const QString &title, bool entries)
{
    menu->beginSection(title);
    const bool first = shell.settingOn(explorerSettings + QStringLiteral("Context Menu Properties Position"), false);
    if (first)
        addCommand(menu, "EditProjectExplorerProperties");
    if (entries && item->element())
        addPropertyMenuEntries(menu, item->element());
    if (!first)
        addCommand(menu, "EditProjectExplorerProperties");
}

void ProjectWindow::fillContextMenu(KestPopupMenu *menu, ProjectItem *item)
{
    ProjectSystem *system = shell.projectSystem();
    auto *standard = dynamic_cast<StandardProjectSystem *>(system);
    ProjectElement *element = item->element();
    DockHost *host = dockHostOf(this);
    const bool propertiesFirst = shell.settingOn(explorerSettings + QStringLiteral("Context Menu Properties Position"), false);
    // The open and edit entries of a file by its kind.
    const auto addOpenEntries = [&](const QString &path) {
        if (FileType *type = host->fileTypeFor(path)) {
            if ((type->supportedActions() & EditAction) && (type->defaultActions() & EditAction))
                addSlotEntry(menu, this, icon("open-file"), QStringLiteral("&Open"), "open()");
            else if (type->supportedActions() & EditAction)
                addSlotEntry(menu, this, QIcon(), QStringLiteral("&Edit"), "edit()");
        }
    };
    // The main window's tools, prepared for the row's element (the current one) or, for a file
    // outside the project (an output file), for the file itself.
    const auto addOpenWith = [&](const QString &text, const QString &path = QString()) {
        QMenu *openWith = path.isEmpty() ? host->openWithPopup()
                                         : host->openWithPopup(Bookmark(path, 0, -1, QString(), Bookmark::None));
        if (openWith)
            menu->addMenu(openWith)->setText(text);
    };
    const auto addExcludeToggle = [&] {
        if (!excludeAction || !system || !element)
            return;
        {
            const QSignalBlocker quiet(excludeAction);
            excludeAction->setChecked(isBuildExcluded(element));
        }
        excludeAction->addTo(menu);
    };
    const auto addSourceControl = [&] {
        menu->beginSection(QStringLiteral("Source Control"));
        addSourceControlMenu(item, menu, true);
    };

    switch (item->kind()) {
    case ProjectItemKind::FilePath: {
        const QString path = item->storedFilePath().path();
        addOpenEntries(path);
        addOpenWith(QStringLiteral("Open &With"), path);
        addSlotEntry(menu, this, icon("select-in-explorer"), QStringLiteral("Select in File &Explorer"), "openInExplorer()");
        break;
    }
    case ProjectItemKind::Property: {
        PropertyValue *value = item->propertyValue();
        const PropertyClass *propertyClass = value ? value->propertyClass() : nullptr;
        if (propertyClass && (propertyClass->type() == PropertyClass::FileName || propertyClass->type() == PropertyClass::ProjFileName)) {
            addSlotEntry(menu, this, icon("open-file"), QStringLiteral("&Open"), "openFileFromProperty()");
            const QString stored = value->value();
            if (stored.startsWith(QLatin1String("$(TargetsDir)")) || stored.startsWith(QLatin1String("$(KestDir)")))
                addSlotEntry(menu, this, QIcon(), QStringLiteral("&Import"), "importFileFromProperty()");
            separate(menu);
        }
        addSlotEntry(menu, this, QIcon(), QStringLiteral("&Edit..."), "editProperty()");
        addSlotEntry(menu, this, icon("delete"), QStringLiteral("Remo&ve"), "del()");
        separate(menu);
        addSlotEntry(menu, this, icon("favourite"),
                     item->isFavoriteProperty() ? QStringLiteral("Forget &Favorite") : QStringLiteral("Make &Favorite"),
                     "toggleFavorite()");
        break;
    }
    case ProjectItemKind::ConfigurationGroup:
        addSlotEntry(menu, this, icon("delete"), QStringLiteral("Remo&ve"), "del()");
        break;
    case ProjectItemKind::PropertyGroup:
        if (auto *parent = dynamic_cast<ProjectItem *>(item->parent()); parent && parent->element())
            addPropertyMenuEntries(menu, parent->element());
        break;
    case ProjectItemKind::Solution:
        if (propertiesFirst)
            addPropertiesSection(menu, item, QStringLiteral("Solution Properties"), true);
        menu->beginSection(QStringLiteral("Build"));
        addCommands(menu, {"BuildBuildSelection", "BuildRebuildSelection", "BuildCleanSelection", "ExportBuildSelection"});
        addBatchBuildMenu(menu, item);
        addCommand(menu, "ViewProjectConfigurations");
        menu->beginSection(QStringLiteral("Solution"));
        addCommands(menu, {"ProjectAddNewProject", "ProjectAddLinkToSolution", "EditSolutionAsText", "SaveSolutionAs",
                           "PackageSolution"});
        addSlotEntry(menu, this, icon("select-in-explorer"), QStringLiteral("Select in File &Explorer"), "openInExplorer()");
        addSourceControl();
        menu = extendContextMenu(menu, item, configuration);
        if (!menu)
            return;
        menu->beginSection(QStringLiteral("Item"));
        addCommand(menu, "EditPaste");
        if (element && element->isImported())
            addCommand(menu, "EditRemove");
        addCommand(menu, "EditRename");
        addOpenWith(QStringLiteral("Open &With (Recursive)"));
        if (!propertiesFirst)
            addPropertiesSection(menu, item, QStringLiteral("Properties"), true);
        break;
    case ProjectItemKind::Project: {
        if (propertiesFirst)
            addPropertiesSection(menu, item, QStringLiteral("Project Properties"), true);
        menu->beginSection(QStringLiteral("Build"));
        addCommands(menu, {"BuildBuildSelection", "BuildRebuildSelection", "BuildCleanSelection", "ExportBuildSelection"});
        if (system && element && !system->projectDependencyNames(element, configuration, false).isEmpty()) {
            auto *only = new KestPopupMenu(menu, QStringLiteral("ProjectOnlyMenu"));
            addCommands(only, {"BuildBuildSelectionOnly", "BuildRebuildSelectionOnly", "BuildCleanSelectionOnly",
                               "ExportBuildSelectionOnly"});
            separate(only);
            addCommand(only, "BuildLink");
            menu->addMenu(only)->setText(QStringLiteral("Project Only"));
        } else {
            addCommand(menu, "BuildLink");
        }
        addBatchBuildMenu(menu, item);
        addCommand(menu, "ViewProjectConfigurations");
        menu->beginSection(QStringLiteral("Project"));
        if (item != activeItem)
            addCommand(menu, "ProjectSetActiveProject");
        addCommands(menu, {"ProjectAddNewFileToSelection", "ProjectAddExistingFileToSelection", "ProjectNewFolder",
                           "EditSolutionAsText", "ImportPackageFiles"});
        if (standard && element && standard->isExecutable(element, configuration)) {
            auto *debug = new KestPopupMenu(menu, QStringLiteral("ProjectDebugMenu"));
            addCommands(debug, {"DebugStart", "DebugStepIntoSelected", "DebugReset", "DebugExecute", "DebugAttach",
                                "DebugVerify"});
            menu->addMenu(debug)->setText(QStringLiteral("Debug"));
        }
        addCommand(menu, "ViewProjectDependencies");
        addSourceControl();
        menu->beginSection(QStringLiteral("Item"));
        addCommands(menu, {"EditCut", "EditCopy", "EditPaste", "EditRemove", "EditRename"});
        addOpenWith(QStringLiteral("Open &With (Recursive)"));
        menu = extendContextMenu(menu, item, configuration);
        if (!menu)
            return;
        if (!propertiesFirst)
            addPropertiesSection(menu, item, QStringLiteral("Project Properties"), true);
        break;
    }
    case ProjectItemKind::Folder: {
        const bool dynamic = system && system->isDynamicFolder(element);
        if (propertiesFirst)
            addPropertiesSection(menu, item, QStringLiteral("Folder Properties"), !dynamic);
        menu->beginSection(QStringLiteral("Build"));
        addCommand(menu, "BuildCompile");
        if (dynamic) {
            if (!system->isDynamicFolder(element->parentElement())) {
                menu->beginSection(QStringLiteral("Dynamic Folder"));
                addSlotEntry(menu, this, QIcon(), QStringLiteral("Setup..."), "dynamicFolderProperties()");
                addSlotEntry(menu, this, icon("reload"), QStringLiteral("&Synchronize with Disk"), "reloadDynamicFolder()");
                addSlotEntry(menu, this, QIcon(), QStringLiteral("&Convert to Regular Folder"), "removeDynamicFolder()");
                addCommands(menu, {"EditRemove", "ImportDynamicFolder"});
            }
        } else {
            menu->beginSection(QStringLiteral("Folder"));
            addExcludeToggle();
            addCommands(menu, {"ProjectAddNewFileToSelection", "ProjectAddExistingFileToSelection", "ProjectNewFolder"});
            if (system && element)
                for (ProjectElement *file : system->collectFiles(element))
                    if (!system->isLocalFile(file, configuration)) {
                        addCommand(menu, "CopyFileToProject");
                        break;
                    }
        }
        addSourceControl();
        if (!dynamic) {
            menu->beginSection(QStringLiteral("Item"));
            addCommands(menu, {"EditCut", "EditCopy", "EditPaste", "EditRemove", "EditRename"});
            addOpenWith(QStringLiteral("Open &With (Recursive)"));
        }
        if (!propertiesFirst)
            addPropertiesSection(menu, item, QStringLiteral("Folder Properties"), !dynamic);
        break;
    }
    case ProjectItemKind::File: {
        const bool inDynamic = system && element && system->isDynamicFolder(element->parentElement());
        if (propertiesFirst)
            addPropertiesSection(menu, item, QStringLiteral("File Properties"), !inDynamic);
        menu->beginSection(QStringLiteral("Build"));
        if (standard && element && standard->canCompile(element, configuration))
            addCommands(menu, {"BuildCompile", "ExportBuildSelection"});
        menu->beginSection(QStringLiteral("File"));
        if (!inDynamic) {
            addExcludeToggle();
            if (system && element && !system->isLocalFile(element, configuration))
                addCommand(menu, "CopyFileToProject");
        }
        addSlotEntry(menu, this, icon("select-in-explorer"), QStringLiteral("Select in File &Explorer"), "openInExplorer()");
        {
            auto *flags = new KestPopupMenu(menu, QStringLiteral("ProjectFlagMenu"));
            auto *strip = new PaletteStrip(flags, QStringLiteral("ProjectFlagStrip"), 0, true);
            const QByteArray slot = QMetaObject::normalizedSignature("setFlag(const QString&)");
            if (metaObject()->indexOfSlot(slot.constData()) >= 0)
                connect(strip, SIGNAL(selected(const QString &)), this, QByteArray("1" + slot).constData());
            else
                strip->setEnabled(false);
            auto *row = new QWidgetAction(flags);
            row->setDefaultWidget(strip);
            flags->addAction(row);
            menu->addMenu(flags)->setText(QStringLiteral("Fla&g"));
        }
        addSourceControl();
        menu->beginSection(QStringLiteral("Item"));
        addOpenEntries(item->filePath().path());
        addOpenWith(QStringLiteral("Open Wit&h"));
        if (FileType *type = host->fileTypeFor(item->filePath().path()); type && (type->supportedActions() & RunAction))
            addSlotEntry(menu, this, icon("script-run"), QStringLiteral("Run"), "run()");
        if (!inDynamic)
            addCommands(menu, {"EditCut", "EditCopy", "EditRemove"});
        menu = extendContextMenu(menu, item, configuration);
        if (!menu)
            return;
        if (!propertiesFirst)
            addPropertiesSection(menu, item, QStringLiteral("File Properties"), !inDynamic);
        break;
    }
    case ProjectItemKind::DependenciesGroup:
    case ProjectItemKind::OutputFilesGroup:
        break;
    }
}

int ProjectWindow::addPropertyMenuEntries(KestPopupMenu *menu, ProjectElement *element)
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !element || !shell.settingOn(explorerSettings + QStringLiteral("Context Menu Show Favorites"), false))
        return 0;
    QStringList configurations = system->solutionList(element, configuration);
    configurations.removeAll(commonConfigurationName());
    int count = 0;
    if (shell.settingOn(explorerSettings + QStringLiteral("Context Menu Common Folder"), false))
        configurations.prepend(commonConfigurationName());
    else
        count += addConfigurationPropertyEntries(menu, element, commonConfigurationName());
    for (const QString &name : configurations) {
        auto *submenu = new KestPopupMenu(menu, QStringLiteral("ProjectConfigurationMenu"));
        if (addConfigurationPropertyEntries(submenu, element, name) > 0) {
            QAction *entry = menu->addMenu(submenu);
            entry->setText(name);
            entry->setIcon(icon("configurations"));
            ++count;
        } else {
            delete submenu;
        }
    }
    return count;
}

int ProjectWindow::addConfigurationPropertyEntries(KestPopupMenu *menu, ProjectElement *element,
                                                   const QString &configurationName)
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !element || !shell.settingOn(explorerSettings + QStringLiteral("Context Menu Show Favorites"), false))
        return 0;
    PropertyValue *favourites = setting("Favorite Properties");
    const QStringList names = favourites ? favourites->toStringList() : QStringList();
    if (names.isEmpty())
        return 0;
    const bool common = configurationName == commonConfigurationName();
    std::unique_ptr<PropertyValueList> values(system->propertyValues(element, configurationName));
    ProjectElement *settings = element->findConfiguration(configurationName);
    int count = 0;
    if (!values)
        return 0;
    for (PropertyValue *value : std::as_const(*values)) {
        const PropertyClass *propertyClass = value ? value->propertyClass() : nullptr;
        if (!propertyClass || !names.contains(propertyClass->name()))
            continue;
        if (common && !propertyClass->isPerConfiguration())
            continue;
        QString text;
        QString tip;
        if (settings && settings->hasAttribute(propertyClass->name())) {
            const QString stored = settings->attribute(propertyClass->name());
            text = propertyClass->shortText() + QStringLiteral(": ") + propertyDisplayValue(propertyClass, stored);
            if (text.size() > 42)
                text = text.left(40) + QStringLiteral("...");
            tip = stored;
        } else {
            text = propertyClass->shortText() + KestPopupMenu::badgeMark + QStringLiteral("Not set");
        }
        QAction *entry = menu->addAction(icon("favourite"), text);
        if (!tip.isEmpty())
            menu->setItemTip(entry, tip);
        // The editor works on a copy of the value; the copy goes with the menu.
        const ProjectPropertyValue original(const_cast<PropertyClass *>(propertyClass), configurationName, element);
        auto *delegate = new PropertyEditorDelegate(const_cast<ProjectPropertyValue *>(&original), this, shell.macroSystem());
        connect(menu, &QObject::destroyed, delegate, &QObject::deleteLater);
        connect(entry, &QAction::triggered, delegate, &PropertyEditorDelegate::editProperty);
        ++count;
    }
    return count;
}

bool ProjectWindow::hasBatchBuildConfigurations(ProjectItem *item) const
{
    ProjectSystem *system = shell.projectSystem();
    if (!system || !item || !item->element())
        return false;
    if (item->kind() == ProjectItemKind::Project)
        return !system->batchBuildConfigurations(item->element(), configuration).isEmpty();
    if (item->kind() == ProjectItemKind::Solution)
        for (int i = 0; i < item->childCount(); ++i)
            if (hasBatchBuildConfigurations(dynamic_cast<ProjectItem *>(item->child(i))))
                return true;
    return false;
}

void ProjectWindow::addBatchBuildMenu(KestPopupMenu *menu, ProjectItem *item)
{
    if (!hasBatchBuildConfigurations(item))
        return;
    auto *batch = new KestPopupMenu(menu, QStringLiteral("ProjectBatchMenu"));
    addCommands(batch, {"BatchBuildBuildSelection", "BatchBuildRebuildSelection", "BatchBuildCleanSelection",
                        "BatchExportBuildSelection"});
    menu->addMenu(batch)->setText(QStringLiteral("Batc&h"));
}

void ProjectWindow::addSourceControlMenu(ProjectItem *item, KestPopupMenu *menu, bool submenu)
{
    if (!item || !item->element())
        return;
    if (item->hasPending(ProjectItem::UpdateSourceControl))
        processItemWork(item, ProjectItem::UpdateSourceControl);
    // The entries exist only while the solution is connected to a provider.
    if (!sourceControlActive())
        return;
    // Locking comes with a provider that supports it.
    const bool locking = false;
    KestPopupMenu *target = submenu ? new KestPopupMenu(menu, QStringLiteral("ProjectSourceControlMenu")) : menu;
    const ProjectItemKind kind = item->kind();
    const bool recursive = kind == ProjectItemKind::Solution || kind == ProjectItemKind::Project || kind == ProjectItemKind::Folder;
    if (recursive) {
        addCommands(menu, {"SourceControlCommitRecursive", "SourceControlUpdateRecursive"});
        addCommands(target, {"SourceControlRevertRecursive", "SourceControlResolvedRecursive"});
        if (locking)
            addCommands(target, {"SourceControlLockRecursive", "SourceControlUnlockRecursive"});
        addCommands(target, {"SourceControlAddRecursive", "SourceControlRemoveRecursive"});
    }
    if (kind == ProjectItemKind::Solution || kind == ProjectItemKind::File) {
        if (kind == ProjectItemKind::Solution && submenu)
            target->beginSection(QStringLiteral("Solution File..."));
        else
            separate(target);
        addCommand(target, "SourceControlCompare");
        addCommands(recursive ? target : menu, {"SourceControlCommit", "SourceControlUpdate"});
        addCommands(target, {"SourceControlRevert", "SourceControlResolved"});
        if (locking)
            addCommands(target, {"SourceControlLock", "SourceControlUnlock"});
        addCommands(target, {"SourceControlAdd", "SourceControlRemove"});
    }
    target->clearAccelerators();
    if (submenu) {
        if (target->actions().isEmpty())
            delete target;
        else
            menu->addMenu(target)->setText(QStringLiteral("Source Control"));
    }
}

KestPopupMenu *ProjectWindow::extendContextMenu(KestPopupMenu *menu, ProjectItem *, const QString &)
{
    return menu;
}
