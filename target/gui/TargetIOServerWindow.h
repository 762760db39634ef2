// The debug terminal's dock window: the console of the program under debug, down at the bottom
// and shown there by default while debugging.
#pragma once

#include "ide/shell/KestDockWindow.h"

class TargetIOServerTerminal;

class TargetIOServerWindow : public KestDockWindow {
    Q_OBJECT
public:
    TargetIOServerWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                         const QString &name = QString());

    QString defaultDockSite(const QString &perspective) const override;
    TargetIOServerTerminal *terminal() const { return m_terminal; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    TargetIOServerTerminal *m_terminal;
};
