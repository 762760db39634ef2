#include "debugger/gui/VariableWindow.h"

#include "debugger/gui/VariableView.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/DockHost.h"
#include "kit/WidgetStrip.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QDateTime>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

void connectColumnSetting(const ShellContext &shell, const char *key, VariableView *view, void (VariableView::*slot)())
{
    if (auto *value = dynamic_cast<EnvironmentPropertyValue *>(shell.setting(QLatin1String(key))))
        QObject::connect(value, &EnvironmentPropertyValue::changed, view, slot);
}

QToolButton *windowStripButton(WidgetStrip *strip, QAction *action)
{
    auto *button = new QToolButton(strip);
    button->setAutoRaise(true);
    button->setDefaultAction(action);
    strip->addWidget(button);
    return button;
}

// Every row below the item, children before the next sibling, open or not.
void collectRows(QTreeWidgetItem *item, QList<QTreeWidgetItem *> &rows)
{
    rows.append(item);
    for (int i = 0; i < item->childCount(); ++i)
        collectRows(item->child(i), rows);
}

} // namespace

VariableWindow::VariableWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                               QWidget *mainWindow, const QString &objectName, ShellContext context,
                               bool followInvalidations)
    : DisplayWindow(caption, pixmap, commandName, mainWindow, objectName, followInvalidations), shell(std::move(context))
{
}

void VariableWindow::setView(VariableView *variableView, const QString &emptyText)
{
    view = variableView;
    connectColumnSetting(shell, "Environment/Variable Window/Show Address Column", view, &VariableView::updateAddressColumn);
    connectColumnSetting(shell, "Environment/Variable Window/Show Size Column", view, &VariableView::updateSizeColumn);
    connectColumnSetting(shell, "Environment/Variable Window/Show Type Column", view, &VariableView::updateTypeColumn);
    if (!emptyText.isEmpty())
        setStatusListView(view, emptyText);

    populateToolStrip();
    WidgetStrip *strip = toolStrip();
    strip->addStretch(1);
    exportAction = new KestAction(QStringLiteral("Export as Text"), commandIconSet(QStringLiteral("tool-code-editor")),
                                  QStringLiteral("Export as Text"), QKeySequence(), view,
                                  QStringLiteral("RegistersExportAsText"));
    exportAction->setStatusTip(QStringLiteral("Exports the contents of the variable window to a new text editor"));
    copyAction = new KestAction(QStringLiteral("Copy To Clipboard"), commandIconSet(QStringLiteral("copy")),
                                QStringLiteral("Copy To Clipboard"), QKeySequence(), view,
                                QStringLiteral("RegistersCopyToClipboard"));
    connect(exportAction, &KestAction::activated, this, &VariableWindow::exportAsText);
    connect(copyAction, &KestAction::activated, this, &VariableWindow::copyToClipboard);
    windowStripButton(strip, copyAction);
    windowStripButton(strip, exportAction);
    strip->addSeparator();
    if (GUIBuilder *builder = guiBuilder())
        builder->build(strip, QStringLiteral("VariableWindowStrip"));

    contentsLayout()->addWidget(view, 100);
    setFocusProxy(view);
    setListView(view);
}

void VariableWindow::targetExecuting()
{
    DisplayWindow::targetExecuting();
    if (view)
        view->noteTargetRan();
}

void VariableWindow::populateToolStrip()
{
    view->addActionsTo(toolStrip());
}

QStringList VariableWindow::exportLines()
{
    measure();
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        collectRows(view->topLevelItem(i), rows);
    QStringList lines;
    for (QTreeWidgetItem *row : rows)
        if (!row->text(0).isEmpty())
            lines << itemLine(row);
    return lines;
}

QStringList VariableWindow::contentsAsText() const
{
    return const_cast<VariableWindow *>(this)->exportLines();
}

void VariableWindow::exportAsText()
{
    if (!view || view->topLevelItemCount() == 0)
        return;
    const QStringList lines = exportLines();
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("dd-MMM-yy hh-mm-ss")) + QStringLiteral(".txt");
    if (CodeEdit *editor = dockHostOf(this)->newTextEditor(name))
        editor->setLines(lines);
}

void VariableWindow::copyToClipboard()
{
    if (view && view->topLevelItemCount() > 0)
        ListViewPrinter::copyToClipboard();
}
