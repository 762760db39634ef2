#include "install/setup/InstallWidgetPrompter.h"

#include "install/setup/InstallCheckMessageBox.h"
#include "install/setup/InstallFindFileDialog.h"

#include <QApplication>
#include <QWidget>

namespace {

QWidget *mainWindow()
{
    QWidget *active = QApplication::activeWindow();
    return active ? active->window() : nullptr;
}

} // namespace

int InstallWidgetPrompter::ask(const QString &heading, const QString &text, int buttons, int defaultButton)
{
    return InstallCheckMessageBox::ask(heading, text, buttons, defaultButton, mainWindow());
}

bool InstallWidgetPrompter::locate(QString &path)
{
    InstallFindFileDialog dialog(mainWindow(), path);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    if (confirmed)
        path = dialog.path();
    return confirmed;
}
