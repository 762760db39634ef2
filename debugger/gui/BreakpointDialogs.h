// The two dialogs that make and edit breakpoint rows: a breakpoint on a source line, and a
// data or function breakpoint on an expression. Their lists come from the current debugger
// (none without one) and narrow as the field is typed into.
#pragma once

#include "kit/KestDialog.h"

#include <QStringList>

class KestLineEdit;
class KestListView;
class QCheckBox;
class QComboBox;
class QTreeWidgetItem;
class SymbolicDebuggerInterface;

// What both dialogs share: the field, the filtered list, the action, hardware switch and
// hardware combo box.
class BreakpointDialogBase : public KestDialog {
    Q_OBJECT
public:
    KestLineEdit *field() const { return nameField; }
    KestListView *listView() const { return list; }
    QComboBox *actionBox() const { return actions; }
    QCheckBox *hardwareCheck() const { return useHardware; }
    QComboBox *hardwareBox() const { return hardware; }
    // The names the list shows now.
    QStringList listedNames() const;

public slots:
    void filter();
    virtual void selectionChanged(QTreeWidgetItem *item);
    void actionChanged(const QString &action);
    void toggled(bool on);

protected:
    BreakpointDialogBase(QWidget *parent, const QString &name, const QString &title, SymbolicDebuggerInterface *debugger);
    // The debugger's names the list filters.
    virtual QStringList allNames() const = 0;
    // Builds the rows under the field's row; `fieldRow` holds the field's label and field.
    void finish(QWidget *fieldRow);

    SymbolicDebuggerInterface *debugger;
    KestLineEdit *nameField = nullptr;
    KestListView *list = nullptr;
    QComboBox *actions = nullptr;
    QCheckBox *useHardware = nullptr;
    QComboBox *hardware = nullptr;
    QWidget *extraRow = nullptr;
};

class SourceCodeBreakpointDialog : public BreakpointDialogBase {
    Q_OBJECT
public:
    SourceCodeBreakpointDialog(QWidget *parent, SymbolicDebuggerInterface *debugger);
    QComboBox *lineBox() const { return lines; }

public slots:
    void selectionChanged(QTreeWidgetItem *item) override;

protected:
    QStringList allNames() const override;

private:
    QComboBox *lines = nullptr;
};

class ExpressionBreakpointDialog : public BreakpointDialogBase {
    Q_OBJECT
public:
    ExpressionBreakpointDialog(QWidget *parent, SymbolicDebuggerInterface *debugger, bool function);
    QComboBox *triggerBox() const { return triggers; }
    bool isFunction() const { return function; }

protected:
    QStringList allNames() const override;

private:
    bool function;
    QComboBox *triggers = nullptr;
};
