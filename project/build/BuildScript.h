// The script object "Build": builds, cleans and rebuilds the solution or the active project
// (singly or over the batch configurations), the active configuration and project, and the
// target processor of the active project's property groups. It keeps no state: everything
// goes to its host, the IDE's main and project windows or a console host over the engine.
#pragma once

#include "script/engine/ESClass.h"

#include <QString>

#include <memory>
#include <vector>

class Builder;
class Idler;
class ProjectElement;
class ProjectSystem;
class PropertyValueGroupClass;

class BuildScriptHost {
public:
    // The build commands, numbered as the main window's build slot numbers them.
    enum Action {
        BuildSolution = 0, RebuildSolution = 1, CleanSolution = 2, BatchBuildSolution = 3, BatchRebuildSolution = 4,
        BatchCleanSolution = 5, BuildProject = 7, RebuildProject = 8, CleanProject = 9, BatchBuildProject = 10,
        BatchRebuildProject = 11, BatchCleanProject = 12
    };
    virtual ~BuildScriptHost() = default;
    // Runs the command to its end; false when it did not start or the build failed.
    virtual bool build(int action) = 0;
    virtual QString buildConfiguration() = 0;
    virtual void setBuildConfiguration(const QString &configuration) = 0;
    // Empty when there is none.
    virtual QString activeProjectName() = 0;
    // An empty name takes the project of the host's current item.
    virtual void setActiveProject(const QString &name) = 0;
    // The active project and its project system; null when there is none.
    virtual ProjectElement *activeProject() = 0;
    virtual ProjectSystem *projectSystem() = 0;
};

class BuildESClass : public ESClass {
public:
    explicit BuildESClass(BuildScriptHost *host);
    ESObject *install(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    // Builds the active project once for every target processor, then puts the target back.
    bool buildActiveProjectAllTargets();

private:
    // The "Target" group of the active project's property-group file; null when it has none.
    PropertyValueGroupClass *targetGroup() const;

    BuildScriptHost *m_host;
};

// The host a console program gives the Build object: the engine's builds of a loaded solution
// with the program's builders; the active project and configuration are its own.
class EngineBuildScriptHost : public BuildScriptHost {
public:
    // flags are the build flags every command starts from (quiet, keep going, ...).
    EngineBuildScriptHost(ProjectSystem *system, std::vector<Builder *> builders, Idler *idler, unsigned flags = 0);

    bool build(int action) override;
    QString buildConfiguration() override { return m_configuration; }
    void setBuildConfiguration(const QString &configuration) override { m_configuration = configuration; }
    QString activeProjectName() override;
    // A name the solution has no project of leaves no project active.
    void setActiveProject(const QString &name) override;
    ProjectElement *activeProject() override { return m_project; }
    ProjectSystem *projectSystem() override { return m_system; }

private:
    ProjectSystem *m_system;
    std::vector<Builder *> m_builders;
    Idler *m_idler;
    unsigned m_flags;
    QString m_configuration;
    ProjectElement *m_project = nullptr;
};
