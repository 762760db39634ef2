// The nine immediate-operation settings of source control, kept in the settings object's
// reference table so that they live and die with the settings.
#include "properties/SourceControlSettings.h"

#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

EnvironmentPropertyValue *sourceControlImmediateSetting(int operation)
{
    static const char *const names[] = {"Commit", "Update", "Revert", "Lock", "Unlock",
                                        "Add",    "Remove", "Resolved", "Get"};
    EnvironmentSettings *settings = environmentSettings();
    if (!settings || operation < 0 || operation >= int(std::size(names)))
        return nullptr;
    const int id = EnvironmentSettings::SourceCodeControlImmediateCommit + operation;
    if (EnvironmentPropertyValue *value = settings->setting(id))
        return value;
    auto *propertyClass = settings->adoptClass(new PropertyClass(
        QStringLiteral("Environment/Source Code Control/Immediate ") + QLatin1String(names[operation]),
        PropertyClass::Boolean, 0));
    auto *value = new EnvironmentPropertyValue(propertyClass, EnvironmentSettings::VersionStore);
    settings->setSetting(id, value);
    return value;
}
