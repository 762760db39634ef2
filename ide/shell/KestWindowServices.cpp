// Services the window gives the rest of the shell once the options dialog has closed: the
// settings changed meanwhile that need more than their own change signal.

#include "ide/shell/SessionController.h"

#include "ide/shell/KestWindow.h"
#include "ide/packages/PackageSystem.h"
#include "properties/PropertyValue.h"

void SessionController::notePendingSetting(const QString &key)
{
    if (!pendingSettings.contains(key))
        pendingSettings.append(key);
}

void SessionController::applyPendingSettings()
{
    const QString destination = QStringLiteral("Environment/Package/Destination Directory");
    PackageSystem *packages = host.packageSystem();
    if (packages && pendingSettings.contains(destination))
        if (PropertyValue *value = services.setting(destination))
            packages->setPackagesDirectory(value->value());
}

void KestWindow::applyPendingSettings() { sessionControl->applyPendingSettings(); }
