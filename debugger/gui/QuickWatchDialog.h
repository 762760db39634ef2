// The quick watch dialog: one expression from the code editor, evaluated at the editor's file
// and line in a watch view of its own, without adding a watch. The user can type another
// expression and press Return to see it instead.
#pragma once

#include "debugger/gui/WatchWindow.h"
#include "kit/KestDialog.h"

class KestLineEdit;

class QuickWatchVariableView : public WatchVariableView {
    Q_OBJECT
public:
    QuickWatchVariableView(QWidget *parent, ShellContext shell, const QString &filePath, int line);

    // Shows the expression alone; a failed evaluation shows its message as the row's value.
    void setExpression(const QString &text);
    QString expressionText() const { return shown; }

private:
    QString shown;
    QString file;
    int lineNumber;
};

class QuickWatchDialog : public KestDialog {
    Q_OBJECT
public:
    QuickWatchDialog(QWidget *parent, const ShellContext &shell, const QString &filePath, int line);

    void setExpression(const QString &text);
    KestLineEdit *expressionField() const { return field; }
    QuickWatchVariableView *view() const { return variables; }

public slots:
    void updateExpression();

private:
    KestLineEdit *field;
    QuickWatchVariableView *variables;
};
