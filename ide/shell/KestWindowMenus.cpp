// The menu bar and toolbars built from the user-interface description, the tools' context, the
// output logs, the file-dialog filters and small services for combo boxes and code editors.

#include "ide/shell/KestWindow.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestComboAction.h"
#include "ide/shell/FileDialog.h"
#include "kit/KestToolBar.h"
#include "kit/KestToolButton.h"

#include <QComboBox>
#include <QMenuBar>

void KestWindow::buildUserInterface()
{
    GUIBuilder *builder = guiBuilder();
    if (!builder)
        return;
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
        addToolBar(Qt::TopToolBarArea, toolbar);
    }
    if (FluentRibbon *ribbon = mainRibbon())
        builder->build(ribbon, QStringLiteral("MainRibbon"));
}

void KestWindow::setSelectedProjectItem(ProjectElement *element)
{
    selectedProjectItem = element;
    selectedLocation = Bookmark();
}

void KestWindow::addOutputLog(QWidget *, const QString &, QObject *) {}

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

void KestWindow::setFileDialogDefaultFilter(const QString &text)
{
    if (fileDialog)
        fileDialog->setDefaultFilter(text);
}

void KestWindow::resetCallFrames()
{
    if (!callFrameAction)
        return;
    callFrameAction->clear();
    callFrameAction->setEmptyText(QStringLiteral("Not running"));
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

void KestWindow::clearExecutionMarks(CodeEdit *) {}

void KestWindow::openWithMenuAboutToShow() {}
