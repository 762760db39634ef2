#include "ide/shell/ShellContext.h"

#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

PropertyValue *ShellContext::setting(const QString &key) const
{
    EnvironmentSettings *values = environment();
    return values ? values->findSetting(key) : nullptr;
}

bool ShellContext::settingOn(const QString &key, bool fallback) const
{
    PropertyValue *value = setting(key);
    return value ? value->toBool() : fallback;
}

PropertyValue *ShellContext::setting(int id) const
{
    EnvironmentSettings *values = environment();
    return values ? values->setting(id) : nullptr;
}

bool ShellContext::settingOn(int id, bool fallback) const
{
    PropertyValue *value = setting(id);
    return value ? value->toBool() : fallback;
}

ProjectSystem *ShellContext::solutionSystem() const
{
    ProjectSystem *system = projectSystem();
    return system && system->hasSolution() ? system : nullptr;
}
