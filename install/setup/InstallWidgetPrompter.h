// The prompter of the running setup: questions in InstallCheckMessageBox, locating in
// InstallFindFileDialog, both over the application's main window.
#pragma once

#include "install/InstallPrompts.h"

class QWidget;

class InstallWidgetPrompter : public InstallPrompter {
public:
    int ask(const QString &heading, const QString &text, int buttons, int defaultButton) override;
    bool locate(QString &path) override;
};
