// A command with a popup menu on its tool buttons: with popup delay 0 the button shows a menu
// arrow beside its face; with the popup-on-click flag a click opens the menu at once.
#pragma once

#include "ide/commands/KestAction.h"

#include <QMenu>

class DropdownAction : public KestAction {
    Q_OBJECT
public:
    DropdownAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &accel,
                   QObject *parent, QMenu *popup, const QString &name, bool toggle = false, int popupDelay = 0);
    DropdownAction(QObject *parent, QMenu *popup, const QString &name, bool toggle = false, int popupOnClick = 0,
                   int popupDelay = 0);

    int popupDelay() const { return m_popupDelay; }
    QMenu *popup() const { return m_popup; }
    // Attaches the menu: kept for buttons made later and set on every button made so far.
    void setPopup(QMenu *popup);
    bool addTo(QWidget *container) override;
    // Tips stay on the command; its buttons keep theirs.
    void setToolTip(const QString &tip) override { QAction::setToolTip(tip); }
    void setStatusTip(const QString &tip) override { QAction::setStatusTip(tip); }

public slots:
    void popupMenu();

protected:
    void addedTo(QWidget *actionWidget, QWidget *container) override;

private:
    void followState();

    int m_popupOnClick = 0;
    int m_popupDelay = 0;
    QPointer<QMenu> m_popup;
    QList<QPointer<QToolButton>> m_ownButtons;
};
