#include "ide/shell/WindowAction.h"

#include "ide/shell/DockHost.h"

#include <QWidget>

WindowAction::WindowAction(QWidget *window, QObject *parent) : QAction(parent), m_window(window)
{
}

void WindowAction::show()
{
    dockHost()->showWindow(m_window);
}

void WindowAction::hide()
{
    dockHost()->hideWindow(m_window);
}

void WindowAction::toggle()
{
    dockHost()->toggleWindow(m_window);
}

void WindowAction::focus()
{
    dockHost()->focusWindow(m_window);
}

void WindowAction::toggle(bool on)
{
    if (on)
        show();
    else
        hide();
}
