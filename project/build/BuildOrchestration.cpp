// Turns a node of the project tree into the ordered step list of a build (headings, work
// steps, barriers) and the dependency queries the order rests on.
#include "core/PunctuationProvider.h"
#include "project/build/Builder.h"
#include "project/model/ProjectSystem.h"

#include <QSet>

#include <functional>

namespace {
QString quotedName(ProjectElement *node)
{
    return sharedPunctuationProvider().singleQuoted(node ? node->displayName() : QString());
}
} // namespace

int ProjectSystem::build(ProjectElement *node, const QString &configuration, int threads, Builder *const *builders,
                         Idler *idler, unsigned flags, bool withDependencies, bool batch)
{
    m_buildTerminated = false;
    m_buildFailed = false;
    Idler silent;
    if (!idler)
        idler = &silent;
    threads = qBound(1, threads, maxBuilders);
    bool built = false;
    if (isSolution(node)) {
        built = buildSolution(node, configuration, threads, builders, idler, flags, batch);
    } else if (isProject(node) || isFolder(node)) {
        built = buildProject(node, configuration, threads, builders, idler, flags, batch, configuration,
                             withDependencies);
    } else if (node) {
        BuildStepList steps;
        const int count = countBuildSteps(node, configuration, flags);
        steps.append({node, configuration, (unsigned(count) << 16) | BuildFlags::StepHeading,
                      buildStepMessage(node, configuration, flags)});
        steps.append({node, configuration, flags | BuildFlags::CloseGroup, QString()});
        built = runBuildSteps(steps, 1, builders, idler);
    }
    if (m_buildTerminated)
        return BuildTerminatedResult;
    if (m_buildFailed)
        return BuildFailedResult;
    return built ? BuildBuilt : BuildUpToDate;
}

bool ProjectSystem::buildSolution(ProjectElement *node, const QString &configuration, int threads,
                                  Builder *const *builders, Idler *idler, unsigned flags, bool batch)
{
    const bool wholeProjects = threads == 1 || batch || (flags & BuildFlags::ParallelProjects);
    BuildStepList steps;
    collectSolutionSteps(node, configuration, flags, batch, builders[0], idler, wholeProjects, steps);
    return runBuildSteps(steps, threads, builders, idler);
}

bool ProjectSystem::buildProject(ProjectElement *node, const QString &configuration, int threads,
                                 Builder *const *builders, Idler *idler, unsigned flags, bool batch,
                                 const QString &baseConfiguration, bool withDependencies)
{
    const bool wholeProjects = threads == 1 || batch || (flags & (BuildFlags::ParallelProjects | BuildFlags::NodeOnly))
        || (isFolder(node) && isUnityBuildFolder(node, configuration, flags));
    BuildStepList steps;
    collectProjectSteps(node, configuration, flags, batch, baseConfiguration, builders[0], idler, wholeProjects,
                        withDependencies, steps);
    return runBuildSteps(steps, threads, builders, idler);
}

void ProjectSystem::collectSolutionSteps(ProjectElement *node, const QString &configuration, unsigned flags,
                                         bool batch, Builder *firstBuilder, Idler *idler, bool wholeProjects,
                                         BuildStepList &steps)
{
    for (ProjectElement *child = firstChild(node); child && !m_buildTerminated; child = child->nextElement()) {
        if (isProject(child))
            collectProjectSteps(child, configuration, flags, batch, configuration, firstBuilder, idler, wholeProjects,
                                true, steps);
        else if (isSolution(child) || isFolder(child))
            collectSolutionSteps(child, configuration, flags, batch, firstBuilder, idler, wholeProjects, steps);
    }
}

void ProjectSystem::collectProjectSteps(ProjectElement *node, const QString &configuration, unsigned flags,
                                        bool batch, const QString &baseConfiguration, Builder *firstBuilder,
                                        Idler *idler, bool wholeProjects, bool withDependencies,
                                        BuildStepList &steps)
{
    const QStringList configurations =
        batch ? batchBuildConfigurations(node, baseConfiguration) : QStringList{configuration};
    const PropertyClass *exclude = catalogueClass(QStringLiteral("build_exclude_from_build"));
    for (const QString &c : configurations) {
        if (propertyValue(node, exclude, c) != QLatin1String("No"))
            continue;
        const QPair<ProjectElement *, QString> key{node, c};
        steps.visiting.insert(key);
        const QStringList names =
            withDependencies ? projectDependencyNames(node, configuration, false) : QStringList();
        int errors = 0;
        int added = 0;
        bool waitForQueued = false;
        auto openErrorGroup = [&] {
            if (errors++ == 0 && firstBuilder)
                firstBuilder->beginStep(nullptr, QStringLiteral("Dependency error detected in ") + quotedName(node),
                                        configuration, 0);
        };
        for (const QString &name : names) {
            if (idler)
                idler->processEvents();
            if (m_buildTerminated) {
                steps.visiting.remove(key);
                return;
            }
            ProjectElement *dependency = findProject(node, name);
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
            collectProjectSteps(dependency, c, flags, batch, baseConfiguration, firstBuilder, idler, wholeProjects,
                                withDependencies, steps);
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
        const unsigned heading = (unsigned(countBuildSteps(node, c, flags)) << 16) | BuildFlags::StepHeading;
        steps.append({node, c, heading, buildStepMessage(node, c, flags)});
        if (wholeProjects) {
            steps.append({node, c, flags | BuildFlags::CloseGroup, QString()});
        } else {
            collectFileSteps(node, c, flags, steps);
            steps.appendBarrier();
            steps.append({node, c, flags | BuildFlags::CloseGroup | BuildFlags::NodeOnly, QString()});
        }
    }
}

void ProjectSystem::collectFileSteps(ProjectElement *node, const QString &configuration, unsigned flags,
                                     BuildStepList &steps)
{
    for (ProjectElement *child = firstChild(node); child; child = child->nextElement()) {
        if (isFolder(child)) {
            if (isUnityBuildFolder(child, configuration, flags))
                steps.append({child, configuration, flags, QString()});
            else
                collectFileSteps(child, configuration, flags, steps);
        } else if (isFile(child)) {
            steps.append({child, configuration, flags, QString()});
        }
    }
}

QString ProjectSystem::buildStepMessage(ProjectElement *node, const QString &configuration, unsigned flags)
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
    ProjectElement *project = isProject(node) ? node : projectOf(node);
    ProjectElement *solution = solutionOf(project ? project : node);
    QString text = verb + QLatin1Char(' ');
    if (isFile(node) || isFolder(node))
        text += quotedName(node) + QStringLiteral(" from project ");
    const PunctuationProvider &quotes = sharedPunctuationProvider();
    text += quotedName(project) + QStringLiteral(" from solution ") + quotedName(solution)
        + QStringLiteral(" in configuration ") + quotes.singleQuoted(configuration);
    return text;
}

bool ProjectSystem::projectCanBuildInParallel(ProjectElement *project, const QString &configuration)
{
    const QString value =
        propertyValue(project, catalogueClass(QStringLiteral("project_can_build_in_parallel")), configuration);
    if (value.isEmpty() || value == QLatin1String("Default")) {
        const QString type = propertyValue(project, m_projectType, configuration);
        return type != QLatin1String("Staging") && type != QLatin1String("Combining");
    }
    return value == QLatin1String("Yes");
}

QStringList ProjectSystem::projectDependencyNames(ProjectElement *project, const QString &configuration,
                                                  bool storedOnly) const
{
    const PropertyClass *dependencies = catalogueClass(QStringLiteral("project_dependencies"));
    QString value;
    if (storedOnly) {
        if (ProjectElement *config = findConfiguration(project, configuration))
            value = config->attribute(QStringLiteral("project_dependencies"));
        else if (configuration == QLatin1String("Common") && project)
            value = project->attribute(QStringLiteral("project_dependencies"));
    } else {
        value = propertyValue(project, dependencies, configuration);
    }
    value.remove(QLatin1Char('\n'));
    value.remove(QLatin1Char('\r'));
    return value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QList<ProjectElement *> ProjectSystem::buildOrder(ProjectElement *node, const QString &configuration)
{
    QList<ProjectElement *> result;
    QSet<ProjectElement *> visiting;
    std::function<void(ProjectElement *)> visit = [&](ProjectElement *project) {
        if (!project || result.contains(project) || visiting.contains(project))
            return;
        visiting.insert(project);
        for (ProjectElement *dependency : projectDependencies(project, configuration))
            visit(dependency);
        result.append(project);
    };
    if (isSolution(node)) {
        const auto index = node->projectIndex();
        for (auto it = index.begin(); it != index.end(); ++it)
            visit(it.value());
    } else if (isProject(node)) {
        visit(node);
    }
    return result;
}

bool ProjectSystem::configurationApplies(ProjectElement *project, const QString &configuration) const
{
    for (ProjectElement *solution = solutionOf(project); solution;
         solution = solution->parentElement() ? solutionOf(solution->parentElement()) : nullptr) {
        if (solution->configurationIndex().contains(configuration))
            return true;
    }
    return configuration == QLatin1String("Common");
}

void ProjectSystem::toolCommand(ProjectElement *node, const QString &configuration, int, const QString &,
                                const QString &, const QStringList &, Builder *builder)
{
    // Only a toolchain flavour knows its tools; without one the step cannot succeed.
    setBuildFailed(true);
    if (builder)
        builder->logError(QStringLiteral("No toolchain builds ") + quotedName(node) + QStringLiteral(" in ")
                          + sharedPunctuationProvider().singleQuoted(configuration));
}
