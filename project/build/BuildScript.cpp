// The Build object's twenty methods, forwarded to the host, and the console host's commands
// over the build engine.
#include "project/build/BuildScript.h"

#include "project/build/BuildRequest.h"
#include "project/build/Builder.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "project/model/PropertyGroups.h"
#include "script/engine/ESContext.h"

#include <iterator>

namespace {

enum BuildMethod {
    BuildSolutionMethod, CleanSolutionMethod, RebuildSolutionMethod, BatchBuildSolutionMethod,
    BatchCleanSolutionMethod, BatchRebuildSolutionMethod, BuildActiveProjectMethod, CleanActiveProjectMethod,
    RebuildActiveProjectMethod, BatchBuildActiveProjectMethod, BatchCleanActiveProjectMethod,
    BatchRebuildActiveProjectMethod, BuildConfigurationMethod, SetBuildConfigurationMethod, ActiveProjectMethod,
    SetActiveProjectMethod, ListTargetProcessorsMethod, TargetProcessorMethod, SetTargetProcessorMethod,
    BuildActiveProjectAllTargetsMethod
};

struct BuildMethodSpec {
    const char *name;
    int arity;
    int action; // the host's build command; -1 for the methods that are no build
    const char *help;
};

// In method-number order, which is also the order of definition.
const BuildMethodSpec buildMethods[] = {
    {"buildSolution", 0, BuildScriptHost::BuildSolution, "<b>Build.buildSolution()</b> builds the current solution."},
    {"cleanSolution", 0, BuildScriptHost::CleanSolution, "<b>Build.cleanSolution()</b> cleans the current solution."},
    {"rebuildSolution", 0, BuildScriptHost::RebuildSolution,
     "<b>Build.rebuildSolution()</b> rebuilds the current solution."},
    {"batchBuildSolution", 0, BuildScriptHost::BatchBuildSolution,
     "<b>Build.batchBuildSolution()</b> batch builds the current solution."},
    {"batchCleanSolution", 0, BuildScriptHost::BatchCleanSolution,
     "<b>Build.batchCleanSolution()</b> batch cleans the current solution."},
    {"batchRebuildSolution", 0, BuildScriptHost::BatchRebuildSolution,
     "<b>Build.batchRebuildSolution()</b> batch rebuilds the current solution."},
    {"buildActiveProject", 0, BuildScriptHost::BuildProject,
     "<b>Build.buildActiveProject()</b> builds the current active project."},
    {"cleanActiveProject", 0, BuildScriptHost::CleanProject,
     "<b>Build.cleanActiveProject()</b> cleans the current active project."},
    {"rebuildActiveProject", 0, BuildScriptHost::RebuildProject,
     "<b>Build.rebuildActiveProject()</b> rebuilds the current active project."},
    {"batchBuildActiveProject", 0, BuildScriptHost::BatchBuildProject,
     "<b>Build.batchBuildActiveProject()</b> batch builds the current active project."},
    {"batchCleanActiveProject", 0, BuildScriptHost::BatchCleanProject,
     "<b>Build.batchCleanActiveProject()</b> batch cleans the current active project."},
    {"batchRebuildActiveProject", 0, BuildScriptHost::BatchRebuildProject,
     "<b>Build.batchRebuildActiveProject()</b> batch rebuilds the current active project."},
    {"buildConfiguration", 0, -1, "<b>Build.buildConfiguration()</b> returns the current build configuration."},
    {"setBuildConfiguration", 1, -1,
     "<b>Build.setBuildConfiguration(configuration)</b> sets the current build configuration to "
     "<i>configuration</i>."},
    {"activeProject", 0, -1, "<b>Build.activeProject(project)</b> returns the active project."},
    {"setActiveProject", 1, -1, "<b>Build.setActiveProject(project)</b> sets the active project to <i>project</i>."},
    {"listTargetProcessors", 0, -1,
     "<b>Build.listTargetProcessors()</b> returns a list of all the possible target processors for the current "
     "active project."},
    {"targetProcessor", 1, -1,
     "<b>Build.targetProcessor()</b> returns the target processor selected for the current active project."},
    {"setTargetProcessor", 1, -1,
     "<b>Build.setTargetProcessor(target)</b> sets the target processor for the current active project to "
     "<i>target</i>."},
    {"buildActiveProjectAllTargets", 0, -1,
     "<b>Build.buildActiveProjectAllTargets()</b> builds the current active project for all target processors."},
};
static_assert(std::size(buildMethods) == BuildActiveProjectAllTargetsMethod + 1);


} // namespace

BuildESClass::BuildESClass(BuildScriptHost *host) : ESClass(QStringLiteral("Build")), m_host(host) {}

ESObject *BuildESClass::install(ESContext *context)
{
    ESObject *object = ESClass::install(context);
    int id = 0;
    for (const BuildMethodSpec &method : buildMethods) {
        const QString name = QString::fromLatin1(method.name);
        defineNativeMethod(context, object,
                           makeMethodSpec(name, QStringLiteral("Build.prototype.") + name, method.arity, id++,
                                          QString::fromLatin1(method.help)),
                           context->functionPrototype(), this);
    }
    return object;
}

PropertyValueGroupClass *BuildESClass::targetGroup() const
{
    ProjectSystem *system = m_host->projectSystem();
    ProjectElement *project = m_host->activeProject();
    if (!system || !project)
        return nullptr;
    return system->propertyGroupEntry(project, commonConfigurationName(), QStringLiteral("Target"));
}

bool BuildESClass::buildActiveProjectAllTargets()
{
    PropertyValueGroupClass *group = targetGroup();
    if (!group)
        return false;
    ProjectSystem *system = m_host->projectSystem();
    ProjectElement *project = m_host->activeProject();
    const QString original = system->groupPropertyValue(project, commonConfigurationName(), group);
    bool result = true;
    try {
        for (const QString &target : group->enumerates()) {
            system->setGroupPropertyValue(project, commonConfigurationName(), group, target);
            if (!m_host->build(BuildScriptHost::BuildProject)) {
                result = false;
                break;
            }
        }
    } catch (...) {
        system->setGroupPropertyValue(project, commonConfigurationName(), group, original);
        throw;
    }
    system->setGroupPropertyValue(project, commonConfigurationName(), group, original);
    return result;
}

void BuildESClass::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                        ESValue *arguments)
{
    const int method = function->nativeMethodId;
    if (method < 0 || method > BuildActiveProjectAllTargetsMethod) {
        ESClass::call(context, function, thisObject, argumentCount, arguments);
        return;
    }
    // The argument is read before the result slot, the first of them, is written.
    const QString text = argumentCount > 0 ? context->toString(arguments[0]) : QString();
    ESValue result;
    if (buildMethods[method].action >= 0) {
        result = ESValue::fromBoolean(m_host->build(buildMethods[method].action));
    } else {
        switch (method) {
        case BuildConfigurationMethod:
            result = context->newString(m_host->buildConfiguration());
            break;
        case SetBuildConfigurationMethod:
            m_host->setBuildConfiguration(text);
            break;
        case ActiveProjectMethod:
            result = context->newString(m_host->activeProjectName());
            break;
        case SetActiveProjectMethod:
            m_host->setActiveProject(text);
            break;
        case ListTargetProcessorsMethod:
            if (PropertyValueGroupClass *group = targetGroup())
                result = ESValue::fromObject(context->newArrayFromStrings(group->enumerates()));
            break;
        case TargetProcessorMethod:
            if (PropertyValueGroupClass *group = targetGroup())
                result = context->newString(
                    m_host->projectSystem()->groupPropertyValue(m_host->activeProject(), commonConfigurationName(), group));
            break;
        case SetTargetProcessorMethod:
            if (PropertyValueGroupClass *group = targetGroup())
                m_host->projectSystem()->setGroupPropertyValue(m_host->activeProject(), commonConfigurationName(), group, text);
            break;
        case BuildActiveProjectAllTargetsMethod:
            result = ESValue::fromBoolean(buildActiveProjectAllTargets());
            break;
        default:
            break;
        }
    }
    arguments[0] = result;
}

// ---- EngineBuildScriptHost

EngineBuildScriptHost::EngineBuildScriptHost(ProjectSystem *system, std::vector<Builder *> builders, Idler *idler,
                                             unsigned flags)
    : m_system(system), m_builders(std::move(builders)), m_idler(idler), m_flags(flags)
{
}

QString EngineBuildScriptHost::activeProjectName()
{
    return m_system->nameForElement(m_project);
}

void EngineBuildScriptHost::setActiveProject(const QString &name)
{
    // Without a current item of its own, an empty name keeps the active project.
    if (name.isEmpty())
        return;
    m_project = m_system->root() ? m_system->findProject(m_system->root(), name) : nullptr;
}

bool EngineBuildScriptHost::build(int action)
{
    const bool solution = action <= BatchCleanSolution;
    ProjectElement *node = solution ? m_system->root() : m_project;
    if (!node || m_builders.empty())
        return false;
    const int kind = (solution ? action : action - BuildProject) % 3;
    const bool batch = (solution ? action : action - BuildProject) >= 3;
    // The clean commands delete what a build makes and run no tool.
    unsigned flags = m_flags;
    const bool clean = (action == CleanSolution || action == BatchCleanSolution || action == CleanProject
                        || action == BatchCleanProject);
    if (clean)
        flags |= BuildFlags::CleanFirst | BuildFlags::ForceRebuild | BuildFlags::CleanOnly;
    else if (kind == 1)
        flags |= BuildFlags::ForceRebuild;
    m_system->setBuildFailed(false);
    m_system->setBuildTerminated(false);
    const int result = m_system->build(node, {.configuration = m_configuration,
                                              .threads = int(m_builders.size()),
                                              .builders = m_builders.data(),
                                              .idler = m_idler,
                                              .flags = flags,
                                              .withDependencies = true,
                                              .batch = batch});
    if (clean)
        return true;
    return result == BuildUpToDate || result == BuildBuilt;
}
