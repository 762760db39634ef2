// Services the window gives the rest of the shell once the options dialog has closed: the
// settings changed meanwhile that need more than their own change signal.

#include "ide/shell/KestWindow.h"

#include "ide/packages/PackageSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

void KestWindow::applyPendingSettings()
{
    const QString destination = QStringLiteral("Environment/Package/Destination Directory");
    if (packages && pendingSettings.contains(destination)) {
        EnvironmentSettings *settings = environmentSettings();
        if (PropertyValue *value = settings ? settings->findSetting(destination) : nullptr)
            packages->setPackagesDirectory(value->value());
    }
}
