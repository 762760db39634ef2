// The dock window around one variable view, for the watch, locals, globals and autos windows:
// it places the view, lays out the tool strip (the concrete window's own controls, the view's
// radix actions, copy and export, then the user-interface description's "VariableWindowStrip"),
// ties the view's optional columns to their settings and exports the rows as text.
#pragma once

#include "debugger/gui/DisplayWindow.h"
#include "debugger/gui/ListViewPrinter.h"
#include "ide/shell/ShellContext.h"

class KestAction;
class VariableView;

class VariableWindow : public DisplayWindow, public ListViewPrinter {
    Q_OBJECT
public:
    // The window and its view read their settings through `context`.
    VariableWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                   const QString &objectName, ShellContext context, bool followInvalidations = true);

    VariableView *variableView() const { return view; }
    const ShellContext &shellContext() const { return shell; }
    KestAction *exportAsTextAction() const { return exportAction; }
    KestAction *copyToClipboardAction() const { return copyAction; }
    // Every row as the export writes it, open or closed branches alike.
    QStringList exportLines();

    bool canSaveContents() const override { return true; }
    QStringList contentsAsText() const override;

public slots:
    void targetExecuting() override;
    void exportAsText();
    void copyToClipboard();

protected:
    // Once, from the concrete constructor; an empty text leaves the list without one.
    void setView(VariableView *variableView, const QString &emptyText);
    // The window's own controls come first, then the view's actions.
    virtual void populateToolStrip();

private:
    ShellContext shell;
    VariableView *view = nullptr;
    KestAction *exportAction = nullptr;
    KestAction *copyAction = nullptr;
};
