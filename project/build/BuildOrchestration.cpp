// Turns a node of the project tree into the ordered step list of a build (headings, work
// steps, barriers) and the dependency queries the order rests on; and the project system's
// argument forms of the build operations, which fill in a request.
#include "core/PunctuationProvider.h"
#include "project/build/BuildRequest.h"
#include "project/build/Builder.h"
#include "project/build/ProjectBuild.h"
#include "project/model/ProjectSystem.h"

#include <QSet>

#include <functional>

namespace {
QString quotedName(ProjectElement *node)
{
    return sharedPunctuationProvider().singleQuoted(node ? node->displayName() : QString());
}
} // namespace

int ProjectBuild::build(ProjectElement *node, const BuildRequest &entry)
{
    m_terminated = false;
    m_failed = false;
    Idler silent;
    BuildRequest request = entry;
    if (!request.idler)
        request.idler = &silent;
    request.threads = qBound(1, request.threads, maxBuilders);
    request.baseConfiguration = request.configuration;
    bool built = false;
    if (m_system.isSolution(node)) {
        built = buildSolution(node, request);
    } else if (m_system.isProject(node) || m_system.isFolder(node)) {
        built = buildProject(node, request);
    } else if (node) {
        BuildStepList steps;
        const QString &configuration = request.configuration;
        const int count = m_system.countBuildSteps(node, configuration, request.flags);
        steps.append({node, configuration, (unsigned(count) << 16) | BuildFlags::StepHeading,
                      buildStepMessage(node, configuration, request.flags)});
        steps.append({node, configuration, request.flags | BuildFlags::CloseGroup, QString()});
        // A single file always builds on the first builder.
        request.threads = 1;
        built = runBuildSteps(steps, request.threads, request.builders, request.idler);
    }
    if (m_terminated)
        return BuildTerminatedResult;
    if (m_failed)
        return BuildFailedResult;
    return built ? BuildBuilt : BuildUpToDate;
}

bool ProjectBuild::buildSolution(ProjectElement *node, const BuildRequest &entry)
{
    BuildRequest request = entry;
    request.wholeProjects =
        request.threads == 1 || request.batch || (request.flags & BuildFlags::ParallelProjects);
    BuildStepList steps;
    collectSolutionSteps(node, request, steps);
    return runBuildSteps(steps, request.threads, request.builders, request.idler);
}

bool ProjectBuild::buildProject(ProjectElement *node, const BuildRequest &entry)
{
    BuildRequest request = entry;
    request.wholeProjects = request.threads == 1 || request.batch
        || (request.flags & (BuildFlags::ParallelProjects | BuildFlags::NodeOnly))
        || (m_system.isFolder(node) && m_system.isUnityBuildFolder(node, request.configuration, request.flags));
    BuildStepList steps;
    collectProjectSteps(node, request, steps);
    return runBuildSteps(steps, request.threads, request.builders, request.idler);
}

void ProjectBuild::collectSolutionSteps(ProjectElement *node, const BuildRequest &entry, BuildStepList &steps)
{
    // Every project of a solution brings its dependencies, based on the solution's configuration.
    BuildRequest request = entry;
    request.baseConfiguration = request.configuration;
    request.withDependencies = true;
    for (ProjectElement *child = m_system.firstChild(node); child && !m_terminated; child = child->nextElement()) {
        if (m_system.isProject(child))
            collectProjectSteps(child, request, steps);
        else if (m_system.isSolution(child) || m_system.isFolder(child))
            collectSolutionSteps(child, entry, steps);
    }
}

void ProjectBuild::collectProjectSteps(ProjectElement *node, const BuildRequest &request, BuildStepList &steps)
{
    const QString &configuration = request.configuration;
    const unsigned flags = request.flags;
    Builder *firstBuilder = request.firstBuilder();
    Idler *idler = request.idler;
    const QStringList configurations =
        request.batch ? m_system.batchBuildConfigurations(node, request.baseConfiguration) : QStringList{configuration};
    const PropertyClass *exclude = m_system.catalogueClass(QStringLiteral("build_exclude_from_build"));
    for (const QString &c : configurations) {
        if (m_system.propertyValue(node, exclude, c) != QLatin1String("No"))
            continue;
        const QPair<ProjectElement *, QString> key{node, c};
        steps.visiting.insert(key);
        const QStringList names =
            request.withDependencies ? projectDependencyNames(node, configuration, false) : QStringList();
        int errors = 0;
        int added = 0;
        bool waitForQueued = false;
        auto openErrorGroup = [&] {
            if (errors++ == 0 && firstBuilder)
                firstBuilder->beginStep(nullptr, QStringLiteral("Dependency error detected in ") + quotedName(node),
                                        configuration, 0);
        };
        BuildRequest dependencyRequest = request;
        dependencyRequest.configuration = c;
        for (const QString &name : names) {
            if (idler)
                idler->processEvents();
            if (m_terminated) {
                steps.visiting.remove(key);
                return;
            }
            ProjectElement *dependency = m_system.findProject(node, name);
            if (!dependency) {
                openErrorGroup();
                if (firstBuilder)
                    firstBuilder->logWarning(QStringLiteral("Can't find project ")
                                             + sharedPunctuationProvider().singleQuoted(name));
                continue;
            }
            if (!configurationApplies(dependency, c)) {
                openErrorGroup();
                if (firstBuilder)
                    firstBuilder->logWarning(QStringLiteral("Configuration ")
                                             + sharedPunctuationProvider().singleQuoted(c)
                                             + QStringLiteral(" doesn't apply to dependent project ")
                                             + quotedName(dependency));
                continue;
            }
            if (steps.visiting.contains({dependency, c})) {
                // A cycle: the project is still collecting its own dependencies.
                openErrorGroup();
                if (firstBuilder)
                    firstBuilder->logWarning(QStringLiteral("Circular dependency on project ")
                                             + quotedName(dependency));
                continue;
            }
            if (steps.contains(dependency, c)) {
                if (steps.queuedSinceBarrier(dependency, c))
                    waitForQueued = true;
                continue;
            }
            const bool parallel = projectCanBuildInParallel(dependency, c);
            if (!parallel)
                steps.appendBarrier();
            collectProjectSteps(dependency, dependencyRequest, steps);
            if (!parallel)
                steps.appendBarrier();
            ++added;
        }
        steps.visiting.remove(key);
        if (errors && firstBuilder)
            firstBuilder->endStep(nullptr, configuration);
        if (added || waitForQueued)
            steps.appendBarrier();
        if (steps.contains(node, c))
            continue;
        const unsigned heading = (unsigned(m_system.countBuildSteps(node, c, flags)) << 16) | BuildFlags::StepHeading;
        steps.append({node, c, heading, buildStepMessage(node, c, flags)});
        if (request.wholeProjects) {
            steps.append({node, c, flags | BuildFlags::CloseGroup, QString()});
        } else {
            collectFileSteps(node, c, flags, steps);
            steps.appendBarrier();
            steps.append({node, c, flags | BuildFlags::CloseGroup | BuildFlags::NodeOnly, QString()});
        }
    }
}

void ProjectBuild::collectFileSteps(ProjectElement *node, const QString &configuration, unsigned flags,
                                    BuildStepList &steps)
{
    for (ProjectElement *child = m_system.firstChild(node); child; child = child->nextElement()) {
        if (m_system.isFolder(child)) {
            if (m_system.isUnityBuildFolder(child, configuration, flags))
                steps.append({child, configuration, flags, QString()});
            else
                collectFileSteps(child, configuration, flags, steps);
        } else if (m_system.isFile(child)) {
            steps.append({child, configuration, flags, QString()});
        }
    }
}

QString ProjectBuild::buildStepMessage(ProjectElement *node, const QString &configuration, unsigned flags)
{
    QString verb;
    if (flags & BuildFlags::CheckOnly)
        verb = QStringLiteral("Checking");
    else if (!(flags & BuildFlags::CleanFirst))
        verb = QStringLiteral("Building");
    else if (flags & BuildFlags::CleanOnly)
        verb = QStringLiteral("Cleaning");
    else
        verb = QStringLiteral("Rebuilding");
    ProjectElement *project = m_system.isProject(node) ? node : m_system.projectOf(node);
    ProjectElement *solution = m_system.solutionOf(project ? project : node);
    QString text = verb + QLatin1Char(' ');
    if (m_system.isFile(node) || m_system.isFolder(node))
        text += quotedName(node) + QStringLiteral(" from project ");
    const PunctuationProvider &quotes = sharedPunctuationProvider();
    text += quotedName(project) + QStringLiteral(" from solution ") + quotedName(solution)
        + QStringLiteral(" in configuration ") + quotes.singleQuoted(configuration);
    return text;
}

bool ProjectBuild::projectCanBuildInParallel(ProjectElement *project, const QString &configuration)
{
    const QString value =
        m_system.propertyValue(project, m_system.catalogueClass(QStringLiteral("project_can_build_in_parallel")),
                               configuration);
    if (value.isEmpty() || value == QLatin1String("Default")) {
        const QString type = m_system.propertyValue(project, m_system.projectTypeClass(), configuration);
        return type != QLatin1String("Staging") && type != QLatin1String("Combining");
    }
    return value == QLatin1String("Yes");
}

QStringList ProjectBuild::projectDependencyNames(ProjectElement *project, const QString &configuration,
                                                 bool storedOnly) const
{
    const PropertyClass *dependencies = m_system.catalogueClass(QStringLiteral("project_dependencies"));
    QString value;
    if (storedOnly) {
        if (ProjectElement *config = m_system.findConfiguration(project, configuration))
            value = config->attribute(QStringLiteral("project_dependencies"));
        else if (configuration == QLatin1String("Common") && project)
            value = project->attribute(QStringLiteral("project_dependencies"));
    } else {
        value = m_system.propertyValue(project, dependencies, configuration);
    }
    value.remove(QLatin1Char('\n'));
    value.remove(QLatin1Char('\r'));
    return value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QList<ProjectElement *> ProjectBuild::buildOrder(ProjectElement *node, const QString &configuration)
{
    QList<ProjectElement *> result;
    QSet<ProjectElement *> visiting;
    std::function<void(ProjectElement *)> visit = [&](ProjectElement *project) {
        if (!project || result.contains(project) || visiting.contains(project))
            return;
        visiting.insert(project);
        for (ProjectElement *dependency : m_system.projectDependencies(project, configuration))
            visit(dependency);
        result.append(project);
    };
    if (m_system.isSolution(node)) {
        const auto index = node->projectIndex();
        for (auto it = index.begin(); it != index.end(); ++it)
            visit(it.value());
    } else if (m_system.isProject(node)) {
        visit(node);
    }
    return result;
}

bool ProjectBuild::configurationApplies(ProjectElement *project, const QString &configuration) const
{
    for (ProjectElement *solution = m_system.solutionOf(project); solution;
         solution = solution->parentElement() ? m_system.solutionOf(solution->parentElement()) : nullptr) {
        if (solution->configurationIndex().contains(configuration))
            return true;
    }
    return configuration == QLatin1String("Common");
}

// ---- The argument forms

int ProjectSystem::build(ProjectElement *node, const QString &configuration, int threads, Builder *const *builders,
                         Idler *idler, unsigned flags, bool withDependencies, bool batch)
{
    return build(node, {.configuration = configuration,
                        .threads = threads,
                        .builders = builders,
                        .idler = idler,
                        .flags = flags,
                        .withDependencies = withDependencies,
                        .batch = batch});
}

bool ProjectSystem::buildSolution(ProjectElement *node, const QString &configuration, int threads,
                                  Builder *const *builders, Idler *idler, unsigned flags, bool batch)
{
    return buildSolution(node, {.configuration = configuration,
                                .baseConfiguration = configuration,
                                .threads = threads,
                                .builders = builders,
                                .idler = idler,
                                .flags = flags,
                                .batch = batch});
}

bool ProjectSystem::buildProject(ProjectElement *node, const QString &configuration, int threads,
                                 Builder *const *builders, Idler *idler, unsigned flags, bool batch,
                                 const QString &baseConfiguration, bool withDependencies)
{
    return buildProject(node, {.configuration = configuration,
                               .baseConfiguration = baseConfiguration,
                               .threads = threads,
                               .builders = builders,
                               .idler = idler,
                               .flags = flags,
                               .withDependencies = withDependencies,
                               .batch = batch});
}

void ProjectSystem::collectSolutionSteps(ProjectElement *node, const QString &configuration, unsigned flags,
                                         bool batch, Builder *firstBuilder, Idler *idler, bool wholeProjects,
                                         BuildStepList &steps)
{
    Builder *const first[] = {firstBuilder};
    collectSolutionSteps(node,
                         {.configuration = configuration,
                          .baseConfiguration = configuration,
                          .builders = first,
                          .idler = idler,
                          .flags = flags,
                          .batch = batch,
                          .wholeProjects = wholeProjects},
                         steps);
}

void ProjectSystem::collectProjectSteps(ProjectElement *node, const QString &configuration, unsigned flags,
                                        bool batch, const QString &baseConfiguration, Builder *firstBuilder,
                                        Idler *idler, bool wholeProjects, bool withDependencies,
                                        BuildStepList &steps)
{
    Builder *const first[] = {firstBuilder};
    collectProjectSteps(node,
                        {.configuration = configuration,
                         .baseConfiguration = baseConfiguration,
                         .builders = first,
                         .idler = idler,
                         .flags = flags,
                         .withDependencies = withDependencies,
                         .batch = batch,
                         .wholeProjects = wholeProjects},
                        steps);
}

bool ProjectSystem::runBuildSteps(const BuildStepList &steps, const BuildRequest &request)
{
    return runBuildSteps(steps, request.threads, request.builders, request.idler);
}
