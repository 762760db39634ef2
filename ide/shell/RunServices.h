// What a controller of the main window reads from the program's run-long objects: the project
// system, the environment settings and the macro system. Each answers the object of the moment
// (start-up and tests make the project system after the window, and replace it), null when
// there is none. The window hands these in; a controller never reaches for the process-wide
// accessors itself.
#pragma once

#include <functional>

class EnvironmentSettings;
class PropertyValue;
class QString;
class MacroSystem;
class ProjectSystem;

struct RunServices {
    std::function<ProjectSystem *()> projectSystem;
    std::function<EnvironmentSettings *()> settings;
    std::function<MacroSystem *()> macros;

    // The project system when a solution is loaded, else null.
    ProjectSystem *solutionSystem() const;
    // An environment setting by key, null when there are no settings or no such key; whether
    // it is on, the fallback when it is missing.
    PropertyValue *setting(const QString &key) const;
    bool settingOn(const QString &key, bool fallback) const;
};
