// The build part of the project system: turns a node into the ordered step list of a build
// (dependency order, headings, barriers), runs the list on the builders, and keeps what one
// build shares: whether it failed or was stopped, and the toolchain the flavour attached.
// What a single step does, and everything about the tree, it asks of the project system it
// belongs to, whose virtual operations are the flavour's.
#pragma once

#include "project/build/BuildKind.h"

#include <QList>
#include <QString>
#include <QStringList>

class Builder;
struct BuildRequest;
class BuildStepList;
class Idler;
class ProjectElement;
class ProjectSystem;
class ToolchainInterface;

class ProjectBuild {
public:
    explicit ProjectBuild(ProjectSystem &system) : m_system(system) {}
    ProjectBuild(const ProjectBuild &) = delete;
    ProjectBuild &operator=(const ProjectBuild &) = delete;

    // ---- Planning and running (BuildOrchestration.cpp, BuildScheduler.cpp).
    // Returns 0 up to date, 1 built, 2 failed, 3 terminated.
    int build(ProjectElement *node, const BuildRequest &request);
    bool buildSolution(ProjectElement *node, const BuildRequest &request);
    bool buildProject(ProjectElement *node, const BuildRequest &request);
    void collectSolutionSteps(ProjectElement *node, const BuildRequest &request, BuildStepList &steps);
    void collectProjectSteps(ProjectElement *node, const BuildRequest &request, BuildStepList &steps);
    void collectFileSteps(ProjectElement *node, const QString &configuration, unsigned flags, BuildStepList &steps);
    QString buildStepMessage(ProjectElement *node, const QString &configuration, unsigned flags);
    bool projectCanBuildInParallel(ProjectElement *project, const QString &configuration);
    QStringList projectDependencyNames(ProjectElement *project, const QString &configuration, bool storedOnly) const;
    QList<ProjectElement *> buildOrder(ProjectElement *node, const QString &configuration);
    bool configurationApplies(ProjectElement *project, const QString &configuration) const;
    bool runBuildSteps(const BuildStepList &steps, int threads, Builder *const *builders, Idler *idler);
    static int buildThreadCount(int setting);

    // ---- The build under way.
    bool failed() const { return m_failed; }
    void setFailed(bool failed) { m_failed = failed; }
    bool terminated() const { return m_terminated; }
    void setTerminated(bool terminated) { m_terminated = terminated; }

    // ---- The attached toolchain (ToolchainInterface.cpp); not owned, may be null.
    ToolchainInterface *toolchain() const { return m_toolchain; }
    void setToolchain(ToolchainInterface *toolchain) { m_toolchain = toolchain; }
    QString objectFileExtension() const;
    QString libraryFileExtension() const;
    QString executableFileExtension() const;
    bool toolCommandText(ProjectElement *node, const QString &configuration, BuildKind kind, const QString &output,
                         const QString &absoluteOutput, const QStringList &inputs, QString &text);
    // Without a toolchain the step fails with a message on the builder.
    void toolCommand(ProjectElement *node, const QString &configuration, BuildKind kind, const QString &output,
                     const QString &absoluteOutput, const QStringList &inputs, Builder *builder);

private:
    ProjectSystem &m_system;
    bool m_failed = false;
    bool m_terminated = false;
    ToolchainInterface *m_toolchain = nullptr;
};
