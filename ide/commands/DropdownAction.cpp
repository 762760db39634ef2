#include "ide/commands/DropdownAction.h"

#include <QMenu>
#include <QToolButton>

DropdownAction::DropdownAction(const QString &text, const QIcon &icon, const QString &menuText,
                               const QKeySequence &accel, QObject *parent, QMenu *popup, const QString &name,
                               bool toggle, int popupDelay)
    : KestAction(text, icon, menuText, accel, parent, name, toggle), m_popupDelay(popupDelay), m_popup(popup)
{
    connect(this, &QAction::changed, this, &DropdownAction::followState);
}

DropdownAction::DropdownAction(QObject *parent, QMenu *popup, const QString &name, bool toggle, int popupOnClick,
                               int popupDelay)
    : KestAction(parent, name, toggle), m_popupOnClick(popupOnClick), m_popupDelay(popupDelay), m_popup(popup)
{
    connect(this, &QAction::changed, this, &DropdownAction::followState);
}

void DropdownAction::setPopup(QMenu *popup)
{
    m_popup = popup;
    for (const QPointer<QToolButton> &button : m_ownButtons)
        if (button)
            button->setMenu(popup);
}

bool DropdownAction::addTo(QWidget *container)
{
    if (auto *menu = qobject_cast<QMenu *>(container)) {
        QAction *item = menu->addAction(menuText());
        item->setMenu(m_popup);
        return true;
    }
    return KestAction::addTo(container);
}

void DropdownAction::addedTo(QWidget *actionWidget, QWidget *container)
{
    KestAction::addedTo(actionWidget, container);
    auto *button = qobject_cast<QToolButton *>(actionWidget);
    if (!button)
        return;
    // A toolbar's button has no name of its own; drivers of the running IDE find it by this one.
    if (button->objectName().isEmpty())
        button->setObjectName(QLatin1String("ToolButton-") + objectName());
    button->setMenu(m_popup);
    // The toolkit has no popup delay; 0 is the button with a separate menu arrow.
    button->setPopupMode(m_popupDelay == 0 ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    m_ownButtons.append(button);
    if (m_popupOnClick)
        connect(button, &QToolButton::clicked, this, &DropdownAction::popupMenu);
}

void DropdownAction::popupMenu()
{
    if (auto *button = qobject_cast<QToolButton *>(sender()))
        button->showMenu();
}

void DropdownAction::followState()
{
    for (const QPointer<QToolButton> &button : std::as_const(m_ownButtons)) {
        if (!button)
            continue;
        button->setEnabled(isEnabled());
        button->setVisible(isVisible());
    }
}
