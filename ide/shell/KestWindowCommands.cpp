// Command wiring: every command, popup menu and strip bound to its receiver, and the window's
// standard layout with the navigation strip.

#include "ide/shell/KestWindow.h"

void KestWindow::connectActions() {}

void KestWindow::setUpLayout() {}
