#include "ide/shell/WindowAction.h"

#include "ide/shell/DockHost.h"

#include <QWidget>

WindowAction::WindowAction(QWidget *window, QObject *parent) : QAction(parent), m_window(window)
{
}

// The window's own host; one not placed yet goes by the action's owner.
DockHost *WindowAction::host() const
{
    DockHost *host = dockHostOf(m_window);
    return m_window && host != dockHostOf(nullptr) ? host : dockHostOf(parent());
}

void WindowAction::show()
{
    host()->showWindow(m_window);
}

void WindowAction::hide()
{
    host()->hideWindow(m_window);
}

void WindowAction::toggle()
{
    host()->toggleWindow(m_window);
}

void WindowAction::focus()
{
    host()->focusWindow(m_window);
}

void WindowAction::toggle(bool on)
{
    if (on)
        show();
    else
        hide();
}
