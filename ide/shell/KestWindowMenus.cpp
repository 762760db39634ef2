// The menu bar and toolbars built from the user-interface description, the tools' context, the
// output logs, the file-dialog filters and small services for combo boxes and code editors.

#include "ide/shell/KestWindow.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestComboAction.h"
#include "ide/commands/tools/InternalTool.h"
#include "ide/commands/tools/ToolAction.h"
#include "ide/editor/CodeEdit.h"
#include "ide/scc/SourceCodeControlSystem.h"
#include "ide/scc/SourceControl.h"
#include "ide/shell/FileDialog.h"
#include "ide/shell/FileFilterRegistry.h"
#include "ide/shell/KestToolHost.h"
#include "ide/shell/OutputPages.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestStatusBar.h"
#include "kit/KestToolBar.h"
#include "kit/KestToolButton.h"
#include "properties/EnvironmentSettings.h"

#include <QComboBox>
#include <QMenuBar>
#include <QUrl>

namespace {

// A log widget offers what it can; a signal or slot it lacks is simply not connected.
void connectIfBoth(QObject *sender, const char *signal, QObject *receiver, const char *slot)
{
    if (!sender || !receiver)
        return;
    // The SIGNAL and SLOT macros put a code digit before the signature.
    const QByteArray signalSignature = QMetaObject::normalizedSignature(signal + 1);
    const QByteArray slotSignature = QMetaObject::normalizedSignature(slot + 1);
    if (sender->metaObject()->indexOfSignal(signalSignature) < 0
        || (receiver->metaObject()->indexOfSlot(slotSignature) < 0
            && receiver->metaObject()->indexOfSignal(slotSignature) < 0))
        return;
    QObject::connect(sender, signal, receiver, slot);
}

// Every tool, plain or configured, takes the selection as its context; the Open With menu, when
// there is one, is filled anew with the tools that apply to it.
template <typename Context>
void prepareTools(const WindowTools &toolSet, const Context &context, const QString &configuration,
                  KestPopupMenu *openWithMenu)
{
    if (openWithMenu)
        openWithMenu->clearItems();
    for (const QList<Tool *> *list : {&toolSet.tools, &toolSet.configuredTools}) {
        for (Tool *tool : *list) {
            ToolAction::setContext(tool, context, configuration);
            ToolAction *command = ToolAction::of(tool);
            if (openWithMenu && command && command->isVisible())
                command->addTo(openWithMenu);
        }
    }
}

} // namespace

void KestWindow::buildUserInterface()
{
    GUIBuilder *builder = guiBuilder();
    if (!builder)
        return;
    furnitureParts->tools.loadConfiguredTools(*this, builder);
    furnitureParts->tools.loadSearchProviders(*this, *builder, furnitureParts->searchWithMenu);
    setSelectedProjectItem(nullptr);
    builder->build(menuBar(), QStringLiteral("MainMenuBar"));
    // The top-level menus are reached by name (tests, screenshots): "Menu-" and the caption.
    for (QAction *item : menuBar()->actions()) {
        if (QMenu *menu = item->menu(); menu && menu->objectName().isEmpty())
            menu->setObjectName(QLatin1String("Menu-") + item->text().remove(QLatin1Char('&')).trimmed());
    }
    for (const QString &name : builder->toolbarNames()) {
        auto *toolbar = new KestToolBar(this, name);
        builder->build(toolbar, name);
        // Tool bars dock only at the top.
        toolbar->setAllowedAreas(Qt::TopToolBarArea);
        // A bar whose definition says row="new" starts a row of its own.
        if (builder->findDefinition(name).attribute(QStringLiteral("row")) == QLatin1String("new"))
            addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, toolbar);
    }
}

void KestWindow::setSelectedProjectItem(ProjectElement *element)
{
    const bool changed = eventState.selectedProjectItem != element;
    eventState.selectedProjectItem = element;
    eventState.selectedLocation = Bookmark();
    if (changed)
        emit selectedProjectItemChanged(element);
    prepareTools(furnitureParts->tools, element, buildConfiguration(), openWithMenu);
}

void KestWindow::setSelectedLocation(const Bookmark &link)
{
    Bookmark location = link;
    // The tools act on file addresses; a history row may hold a plain path.
    if (!location.location.isEmpty() && QUrl(location.location).scheme().isEmpty())
        location.location = QUrl::fromLocalFile(location.location).toString();
    eventState.selectedLocation = location;
    prepareTools(furnitureParts->tools, location, buildConfiguration(), openWithMenu);
}

QMenu *KestWindow::openWithPopup()
{
    // A link the menu was prepared for before gives way to the item again.
    if (!eventState.selectedLocation.isEmpty())
        setSelectedProjectItem(eventState.selectedProjectItem);
    return openWithMenu;
}

QMenu *KestWindow::openWithPopup(const Bookmark &link)
{
    setSelectedLocation(link);
    return openWithMenu;
}

void KestWindow::addOutputLog(QWidget *log, const QString &title)
{
    if (!log)
        return;
    if (OutputPages *output = outputPagesOf(this))
        output->addLog(title, log);
    connectIfBoth(log, SIGNAL(locateBookmark(Bookmark)), this, SLOT(locateBookmark(Bookmark)));
    connectIfBoth(log, SIGNAL(message(QString)), this, SLOT(showMessage(QString)));
    connectIfBoth(log, SIGNAL(error(QString)), furnitureParts->statusBarWidget, SLOT(error(QString)));
    connectIfBoth(log, SIGNAL(warning(QString)), furnitureParts->statusBarWidget, SLOT(warning(QString)));
    connectIfBoth(log, SIGNAL(note(QString)), furnitureParts->statusBarWidget, SLOT(note(QString)));
    connectIfBoth(this, SIGNAL(fileLinesChanged(FilePath,int,int)), log, SLOT(fileLinesChanged(FilePath,int,int)));
}

QString KestWindow::filterPatterns(const QString &extensions)
{
    return QLatin1String("*.") + QString(extensions).replace(QLatin1Char(';'), QLatin1String(";*."));
}

void KestWindow::addFileFilter(const QString &patterns, const QString &name, bool isDefault)
{
    if (!fileDialog)
        return;
    fileDialog->addFilter(patterns, name + QLatin1String(" (") + patterns + QLatin1Char(')'));
    if (isDefault)
        fileDialog->setDefaultFilter(patterns);
}

void KestWindow::addFlavourFileFilter(const QString &name, const QString &extension)
{
    FileFilterRegistry::instance().addFileFilter(name + QLatin1Char('|') + extension);
    addFileFilter(QStringLiteral("*.") + extension, name, false);
}

SourceControlLog *KestWindow::sourceControlLog() const { return sourceControl().versionControlLog(); }

SourceCodeControlSystem *KestWindow::sourceControlHost() const { return sourceCodeControlSystem(); }

void KestWindow::setFileDialogDefaultFilter(const QString &text)
{
    if (fileDialog)
        fileDialog->setDefaultFilter(text);
}

void KestWindow::resetCallFrames()
{
    if (!furnitureParts->callFrameAction)
        return;
    furnitureParts->callFrameAction->clear();
    furnitureParts->callFrameAction->setEmptyText(QStringLiteral("Not running"));
}

void KestWindow::insertStringListWithPixmap(QComboBox *combo, const QPixmap &pixmap, const QStringList &texts,
                                            int index)
{
    if (!combo)
        return;
    if (index < 0)
        index = combo->count();
    for (const QString &text : texts)
        combo->insertItem(index++, QIcon(pixmap), text);
}

