// Services the window gives the rest of the shell once the options dialog has closed: the
// settings changed meanwhile that need more than their own change signal. Also the answers of
// the run-long objects the window hands its controllers.

#include "ide/shell/SessionController.h"

#include "ide/shell/KestWindow.h"
#include "ide/packages/PackageSystem.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

ProjectSystem *RunServices::solutionSystem() const
{
    ProjectSystem *system = projectSystem ? projectSystem() : nullptr;
    return system && system->hasSolution() ? system : nullptr;
}

PropertyValue *RunServices::setting(const QString &key) const
{
    EnvironmentSettings *current = settings ? settings() : nullptr;
    return current ? current->findSetting(key) : nullptr;
}

bool RunServices::settingOn(const QString &key, bool fallback) const
{
    PropertyValue *value = setting(key);
    return value ? value->toBool() : fallback;
}

void SessionController::applyPendingSettings()
{
    const QString destination = QStringLiteral("Environment/Package/Destination Directory");
    if (window.packages && window.pendingSettings.contains(destination))
        if (PropertyValue *value = services.setting(destination))
            window.packages->setPackagesDirectory(value->value());
}

void KestWindow::applyPendingSettings() { sessionControl->applyPendingSettings(); }
