// The locals and globals windows: the variables visible at the selected call-stack frame, and
// the global variables of that frame's program module, as the debugger lists them after each
// stop. Rows the debugger no longer lists go; rows it lists again keep what the user chose.
#pragma once

#include "debugger/gui/VariableView.h"
#include "debugger/gui/VariableWindow.h"

// Plain-mode view of a list the debugger makes for a frame.
class FrameVariableView : public VariableView {
    Q_OBJECT
public:
    enum Kind { Locals, Globals };
    FrameVariableView(QWidget *parent, Kind kind, ShellContext shell);
    void refresh(Frame *frame) override;

private:
    Kind kind;
};

class LocalsVariableView : public FrameVariableView {
    Q_OBJECT
public:
    LocalsVariableView(QWidget *parent, ShellContext shell) : FrameVariableView(parent, Locals, std::move(shell)) {}
};

class GlobalsVariableView : public FrameVariableView {
    Q_OBJECT
public:
    GlobalsVariableView(QWidget *parent, ShellContext shell) : FrameVariableView(parent, Globals, std::move(shell)) {}
};

class FrameVariablesWindow : public VariableWindow {
    Q_OBJECT
public:
    QString defaultDockSite(const QString &perspective) const override;

public slots:
    void refresh() override;
    void reset() override;

protected:
    FrameVariablesWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                         QWidget *mainWindow, const QString &objectName, ShellContext context);
};

class LocalsWindow : public FrameVariablesWindow {
    Q_OBJECT
public:
    LocalsWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                 const QString &objectName, ShellContext context);

public slots:
    void settingChanged();
};

class GlobalsWindow : public FrameVariablesWindow {
    Q_OBJECT
public:
    GlobalsWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                  const QString &objectName, ShellContext context);
};
