// The immediate window: an expression console. While a session runs the debugger evaluates the
// line in the selected frame, with the program's variables; without one the line is a constant
// expression, which makes the window a calculator. The prompt ">" always comes back.
#pragma once

#include "ide/shell/KestDockWindow.h"
#include "ide/shell/ShellContext.h"

class ConsoleWidget;
class QContextMenuEvent;

class DebugImmediateWindow : public KestDockWindow {
    Q_OBJECT
    // What scripted runs read: the console's lines joined with " | ".
    Q_PROPERTY(QString transcript READ transcript)
public:
    DebugImmediateWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                         QWidget *mainWindow, const QString &objectName, ShellContext context);

    QString defaultDockSite(const QString &perspective) const override;
    ConsoleWidget *console() const { return consoleWidget; }
    QString transcript() const;

public slots:
    void inputReady(const QString &line);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The printed result of the line; empty when nothing is printed.
    QString evaluate(const QString &line);

    ShellContext shell;
    ConsoleWidget *consoleWidget;
};
