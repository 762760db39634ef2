// The breakpoint window's dialogs: new and edited source-line and expression breakpoints, the
// program file loaded for their lists outside a session, and the ignore count.
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/BreakpointDialogs.h"
#include "debugger/gui/BreakpointWindow.h"
#include "ide/shell/DockHost.h"
#include "kit/KestLineEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>

namespace {

// The row's fields from the source dialog.
void takeSourceFields(BreakpointListItem &row, SourceCodeBreakpointDialog &dialog)
{
    row.file = FilePath(dialog.field()->text());
    bool ok = false;
    const int line = dialog.lineBox()->currentText().toInt(&ok);
    row.line = ok ? line : 0;
    row.useHardware = dialog.hardwareCheck()->isChecked();
    row.hardware = dialog.hardwareBox()->currentText();
    row.action = dialog.actionBox()->currentText();
}

void takeExpressionFields(BreakpointListItem &row, ExpressionBreakpointDialog &dialog)
{
    row.expression = dialog.field()->text();
    row.useHardware = dialog.hardwareCheck()->isChecked();
    row.hardware = dialog.hardwareBox()->currentText();
    row.action = dialog.actionBox()->currentText();
    const QString trigger = dialog.triggerBox()->currentText();
    row.trigger = trigger == QLatin1String("Default") ? QString() : trigger;
    row.functionBreakpoint = dialog.isFunction();
}

} // namespace

bool BreakpointWindow::loadSymbolsForDialog()
{
    SymbolicDebuggerInterface *debugger = currentDebugger();
    if (inSession() || !debugger || !activeProjectForDialogs)
        return false;
    DialogProject project;
    if (!activeProjectForDialogs(project))
        return false;
    // Other kinds of project leave the file a previous load set.
    if (project.type == QLatin1String("Executable"))
        symbolsFile = project.outputFile;
    else if (project.type == QLatin1String("Externally Built Executable"))
        symbolsFile = project.debugSymbolsFile.isEmpty() ? project.outputFile : project.debugSymbolsFile;
    debugger->loadSymbols(symbolsFile.path(), 0);
    return true;
}

void BreakpointWindow::unloadSymbolsForDialog(bool loaded)
{
    if (!loaded)
        return;
    if (SymbolicDebuggerInterface *debugger = currentDebugger())
        debugger->unloadSymbols(symbolsFile.path());
    symbolsFile = FilePath();
}

void BreakpointWindow::newSourceCodeBreakpoint()
{
    newSourceCodeBreakpoint(FilePath(), -1);
}

void BreakpointWindow::newFunctionBreakpoint()
{
    newExpressionBreakpoint(true);
}

void BreakpointWindow::newDataBreakpoint()
{
    newExpressionBreakpoint(false);
}

void BreakpointWindow::newSourceCodeBreakpoint(const FilePath &file, int line)
{
    guarded([&] {
        const bool loaded = loadSymbolsForDialog();
        {
            SourceCodeBreakpointDialog dialog(this, currentDebugger());
            if (line != -1) {
                dialog.field()->setText(file.path());
                dialog.lineBox()->setEditText(QString::number(line));
            }
            if (dialog.exec() == QDialog::Accepted)
                addBreakpoint([&](BreakpointListItem &row) { takeSourceFields(row, dialog); });
        }
        repaintEditors();
        unloadSymbolsForDialog(loaded);
    });
}

void BreakpointWindow::newExpressionBreakpoint(bool function)
{
    guarded([&] {
        const bool loaded = loadSymbolsForDialog();
        {
            ExpressionBreakpointDialog dialog(this, currentDebugger(), function);
            if (dialog.exec() == QDialog::Accepted && !dialog.field()->text().isEmpty())
                addBreakpoint([&](BreakpointListItem &row) { takeExpressionFields(row, dialog); });
        }
        unloadSymbolsForDialog(loaded);
    });
}

void BreakpointWindow::editBreakpoint()
{
    guarded([&] {
        const bool loaded = loadSymbolsForDialog();
        BreakpointListItem *row = currentRow();
        if (row && row->isBreakpoint)
            editBreakpoint(row);
        unloadSymbolsForDialog(loaded);
    });
}

void BreakpointWindow::editBreakpoint(const FilePath &file, int line)
{
    guarded([&] {
        if (BreakpointListItem *row = findBreakpoint(file, line))
            editBreakpoint(row);
        else
            newSourceCodeBreakpoint(file, line);
    });
}

void BreakpointWindow::editBreakpoint(BreakpointListItem *row)
{
    bool accepted = false;
    if (!row->expression.isEmpty()) {
        ExpressionBreakpointDialog dialog(this, currentDebugger(), row->functionBreakpoint);
        dialog.field()->setText(row->expression);
        if (!row->trigger.isEmpty())
            dialog.triggerBox()->setCurrentText(row->trigger);
        if (!row->action.isEmpty())
            dialog.actionBox()->setCurrentText(row->action);
        dialog.hardwareCheck()->setChecked(row->useHardware);
        if (row->useHardware) {
            dialog.actionChanged(row->action);
            dialog.hardwareBox()->setCurrentText(row->hardware);
        }
        accepted = dialog.exec() == QDialog::Accepted;
        if (accepted)
            takeExpressionFields(*row, dialog);
    } else {
        SourceCodeBreakpointDialog dialog(this, currentDebugger());
        dialog.field()->setText(row->file.path());
        dialog.lineBox()->setEditText(QString::number(row->line));
        if (!row->action.isEmpty())
            dialog.actionBox()->setCurrentText(row->action);
        dialog.hardwareCheck()->setChecked(row->useHardware);
        if (row->useHardware && !row->hardware.isEmpty()) {
            const int index = dialog.hardwareBox()->findText(row->hardware);
            if (index >= 0)
                dialog.hardwareBox()->setCurrentIndex(index);
        }
        accepted = dialog.exec() == QDialog::Accepted;
        if (accepted) {
            emit sourceBreakpointStateChanged(row->file, row->line);
            takeSourceFields(*row, dialog);
        }
    }
    // A cancelled dialog changes nothing.
    if (accepted)
        renewBreakpoint(row);
}

void BreakpointWindow::setIgnoreCount()
{
    BreakpointListItem *row = currentRow();
    if (!row || !row->isBreakpoint)
        return;
    bool ok = false;
    const int count = QInputDialog::getInt(this, QStringLiteral("Breakpoint"), QStringLiteral("Ignore Count:"),
                                           row->ignoreCount, 0, 2147483647, 1, &ok);
    if (!ok)
        return;
    guarded([&] {
        row->ignoreCount = count;
        renewBreakpoint(row);
    });
}

void BreakpointWindow::resetIgnoreCount()
{
    if (BreakpointListItem *row = currentRow())
        guarded([&] { renewBreakpoint(row); });
}
