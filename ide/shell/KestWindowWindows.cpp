// Showing, hiding, focusing and toggling any window of the IDE, and the Window menu's commands
// built on them.

#include "ide/shell/KestWindow.h"

void KestWindow::windowSwitchPreviousClicked() {}

void KestWindow::windowResetLayout() {}

void KestWindow::windowCloseFocused() {}

void KestWindow::windowCloseAllClicked() {}

void KestWindow::showDashboard() {}

void KestWindow::focusWindowsWindow() {}

void KestWindow::focusWindow(QWidget *) {}

void KestWindow::focusEdit(Edit *) {}

void KestWindow::showWindow(QWidget *, bool) {}

void KestWindow::showWindow(QWidget *) {}

void KestWindow::hideWindow(QWidget *) {}

void KestWindow::toggleWindow(QWidget *) {}

void KestWindow::setVisible(QWidget *, bool) {}

void KestWindow::logWindowSelected(int) {}

void KestWindow::doubleEsc() {}

void KestWindow::logMenuAboutToShow() {}

void KestWindow::windowMoveOpposite() {}

void KestWindow::showTranscript() {}
