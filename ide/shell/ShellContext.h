// The run-long objects the main window's controllers work on (the project system, the settings
// and the macro registry), handed to each in its constructor. The project system is made after the window (by the flavour's project window) and may be
// replaced, and the settings may be missing (tests, console runs), so each is looked up when
// used; a controller asks here, never the process-wide accessors.
#pragma once

#include <functional>

class EnvironmentSettings;
class MacroSystem;
class ProjectSystem;
class PropertyValue;
class QString;

struct ShellContext {
    std::function<ProjectSystem *()> projects;
    std::function<EnvironmentSettings *()> settings;
    std::function<MacroSystem *()> macros;

    ProjectSystem *projectSystem() const { return projects ? projects() : nullptr; }
    EnvironmentSettings *environment() const { return settings ? settings() : nullptr; }
    MacroSystem *macroSystem() const { return macros ? macros() : nullptr; }
    // The project system when a solution is loaded, else null.
    ProjectSystem *solutionSystem() const;
    // A setting by key; null without settings or without such a setting.
    PropertyValue *setting(const QString &key) const;
    bool settingOn(const QString &key, bool fallback = false) const;
    // A setting by catalogue id; null (or the fallback) as by key.
    PropertyValue *setting(int id) const;
    bool settingOn(int id, bool fallback) const;
};
