// The IDE state, the refresh of command enabling after focus changes, the numbered window list
// and the settings the window follows.

#include "ide/shell/KestWindow.h"

void KestWindow::clearPendingSettings() { pendingSettings.clear(); }

void KestWindow::applyPendingSettings() {}

void KestWindow::setState(int) {}

void KestWindow::updateGUI() {}

void KestWindow::updateGUI(QWidget *) {}

void KestWindow::settingChanged(const QString &key) { pendingSettings.append(key); }

void KestWindow::refreshProperties(ProjectItem *, PropertyValueList *) {}

bool KestWindow::displayEnabled() const { return true; }

void KestWindow::setDisplayEnabled(bool) {}

void KestWindow::selectEditorByIndex() {}

void KestWindow::refreshWindowActions(Edit *) {}

void KestWindow::followNormalGeometry() {}
