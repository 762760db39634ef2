#include "ide/shell/BuildController.h"

#include "core/KestCancelException.h"
#include "core/ProductIdentity.h"
#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/Edit.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/DockHost.h"
#include "ide/shell/KestBuilder.h"
#include "ide/shell/KestIdler.h"
#include "ide/shell/KestProjectLoadProgress.h"
#include "ide/shell/ProjectExplorer.h"
#include "ide/shell/StatusController.h"
#include "kit/KestMessageBox.h"
#include "kit/KestStatusBar.h"
#include "project/build/BuildRequest.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QDateTime>
#include <QToolButton>

#include <array>
#include <utility>

struct BuildController::Machinery {
    BuildLog *log = nullptr;
    std::unique_ptr<KestIdler> idler;
    std::array<std::unique_ptr<KestBuilder>, maxBuilders> builders;
};

namespace {

// What a build code builds and how: the table of the build commands.
enum class Target { Solution, ActiveProject, Selection };
enum class Operation { Build, Clean, Export };
enum class Memory { No, Argument, WhenProject };

struct BuildCode {
    Target target;
    Operation operation;
    bool batch, rebuild, force, withDependencies, withInputs;
    Memory memory;
    // For builds: quiet from the slot argument (code 7), always (code 14) or never.
    int quiet;  // 0 never, 1 the argument, 2 always
    // For cleans: the log is cleared first; a group is opened around the clean.
    bool clearLog;
    const char *group;
    // After the operation the build log's current group is closed.
    bool closeGroup;
};

constexpr bool n = false, y = true;
constexpr BuildCode buildCodes[] = {
    /* 0 */ {Target::Solution, Operation::Build, n, n, n, n, y, Memory::No, 0, n, nullptr, n},
    /* 1 */ {Target::Solution, Operation::Build, n, y, y, n, y, Memory::No, 0, n, nullptr, n},
    /* 2 */ {Target::Solution, Operation::Clean, n, n, n, n, y, Memory::No, 0, y, nullptr, n},
    /* 3 */ {Target::Solution, Operation::Build, y, n, n, y, y, Memory::No, 0, n, nullptr, n},
    /* 4 */ {Target::Solution, Operation::Build, y, y, y, y, y, Memory::No, 0, n, nullptr, n},
    /* 5 */ {Target::Solution, Operation::Clean, y, n, n, n, y, Memory::No, 0, y, "", n},
    /* 6 */ {Target::Solution, Operation::Export, y, n, n, n, y, Memory::No, 0, n, nullptr, n},
    /* 7 */ {Target::ActiveProject, Operation::Build, n, n, n, y, y, Memory::Argument, 1, n, nullptr, n},
    /* 8 */ {Target::ActiveProject, Operation::Build, n, y, y, y, y, Memory::Argument, 0, n, nullptr, n},
    /* 9 */ {Target::ActiveProject, Operation::Clean, n, n, n, y, y, Memory::No, 0, y, nullptr, n},
    /* 10 */ {Target::ActiveProject, Operation::Build, y, n, n, y, y, Memory::No, 0, n, nullptr, n},
    /* 11 */ {Target::ActiveProject, Operation::Build, y, y, y, y, y, Memory::No, 0, n, nullptr, y},
    /* 12 */ {Target::ActiveProject, Operation::Clean, y, n, n, y, y, Memory::No, 0, y, "Batch clean active project", n},
    /* 13 */ {Target::ActiveProject, Operation::Export, y, n, n, y, y, Memory::No, 0, n, nullptr, y},
    /* 14 */ {Target::ActiveProject, Operation::Build, n, n, n, y, y, Memory::No, 2, n, nullptr, n},
    /* 15 */ {Target::Selection, Operation::Build, n, n, y, n, y, Memory::No, 0, n, nullptr, n},
    /* 16 */ {Target::Selection, Operation::Build, n, n, y, n, n, Memory::WhenProject, 0, n, nullptr, n},
    /* 17 */ {Target::Selection, Operation::Build, n, n, n, y, y, Memory::WhenProject, 0, n, nullptr, n},
    /* 18 */ {Target::Selection, Operation::Build, n, y, y, y, y, Memory::WhenProject, 0, n, nullptr, n},
    /* 19 */ {Target::Selection, Operation::Clean, n, n, n, y, y, Memory::No, 0, y, nullptr, n},
    /* 20 */ {Target::Selection, Operation::Export, n, n, n, y, y, Memory::No, 0, n, nullptr, n},
    /* 21 */ {Target::Selection, Operation::Build, y, n, n, y, y, Memory::No, 0, n, nullptr, n},
    /* 22 */ {Target::Selection, Operation::Build, y, y, y, y, y, Memory::No, 0, n, nullptr, n},
    /* 23 */ {Target::Selection, Operation::Clean, y, n, n, y, y, Memory::No, 0, y, nullptr, n},
    /* 24 */ {Target::Selection, Operation::Export, y, n, n, y, y, Memory::No, 0, n, nullptr, n},
    /* 25 */ {Target::Selection, Operation::Build, n, n, n, n, y, Memory::No, 0, n, nullptr, n},
    /* 26 */ {Target::Selection, Operation::Build, n, y, y, n, y, Memory::No, 0, n, nullptr, n},
    /* 27 */ {Target::Selection, Operation::Clean, n, n, n, n, y, Memory::No, 0, n, nullptr, n},
    /* 28 */ {Target::Selection, Operation::Export, n, n, n, y, y, Memory::No, 0, n, nullptr, n},
};
static_assert(std::size(buildCodes) == Actions::BuildCommandCount);

bool isProject(ProjectElement *node)
{
    return node && node->isKind(ProjectElement::Project);
}

} // namespace

// ---- Builders and the main build log

BuildController::BuildController(std::unique_ptr<Host> host, const ShellContext &context)
    : hostObject(std::move(host)), host(*hostObject), context(context), progressDisplay(*hostObject)
{
}

BuildController::~BuildController() = default;

void BuildController::createBuilders()
{
    if (machinery)
        return;
    machinery = std::make_unique<Machinery>();
    BuildLog *log = host.window()->findChild<BuildLog *>(QStringLiteral("#Build_Log"));
    if (!log) {
        log = new BuildLog(host.window(), QStringLiteral("#Build_Log"));
        log->hide();
    }
    machinery->log = log;
    machinery->idler = std::make_unique<KestIdler>(log);
    // A step that ended in the configuration the explorer shows changes what its row shows.
    machinery->idler->stepEnded = [this](ProjectElement *node, const QString &configuration) {
        if (ProjectExplorer *explorer = host.projectExplorer(); explorer && node && configuration == host.configuration())
            explorer->refreshElementItem(node);
    };
    for (int i = 0; i < maxBuilders; ++i)
        machinery->builders[size_t(i)] =
            std::make_unique<KestBuilder>(i + 1, host.createDiagnosticParser(), log, machinery->idler.get(), 0);
}

BuildLog *BuildController::buildLog() const
{
    return machinery ? machinery->log : host.window()->findChild<BuildLog *>(QStringLiteral("#Build_Log"));
}

KestIdler *BuildController::buildIdler() const
{
    return machinery ? machinery->idler.get() : nullptr;
}

KestBuilder *BuildController::builder(int index) const
{
    return machinery && index >= 0 && index < maxBuilders ? machinery->builders[size_t(index)].get() : nullptr;
}

// ---- The command slots

bool BuildController::buildCommand(int code)
{
    try {
        return build(code, true, false);
    } catch (const KestCancelException &) {
        return false;
    }
}

bool BuildController::build(int code, bool showMemoryUsage, bool quiet)
{
    if (!host.confirmStopDebugging())
        return false;
    if (code < 0 || code >= int(std::size(buildCodes)))
        return false;
    const BuildCode &c = buildCodes[code];
    ProjectElement *node = c.target == Target::Solution        ? host.solutionElement()
                           : c.target == Target::ActiveProject ? host.activeProjectElement()
                                                               : host.selectionElement();
    BuildLog *log = buildLog();
    switch (c.operation) {
    case Operation::Build: {
        const bool memory = c.memory == Memory::Argument ? showMemoryUsage
                            : c.memory == Memory::WhenProject ? isProject(node)
                                                                : false;
        const bool q = c.quiet == 2 || (c.quiet == 1 && quiet);
        const bool result = runBuild(node, c.batch, c.rebuild, c.force, c.withDependencies, c.withInputs, memory, q);
        if (c.closeGroup && log)
            log->endGroup();
        return result;
    }
    case Operation::Clean:
        if (!node)
            return false;
        if (c.clearLog && log)
            log->clear();
        if (c.group && log)
            log->beginGroup(QLatin1String(c.group), 0x100);
        cleanBuild(node, c.batch, c.withDependencies);
        if (c.group && log)
            log->endGroup();
        return true;
    case Operation::Export:
        if (!node)
            return false;
        exportBuildCommands(node, 0, c.batch);
        if (c.closeGroup && log)
            log->endGroup();
        return true;
    }
    return false;
}

bool BuildController::buildActiveProject()
{
    Actions *actions = Actions::instance();
    KestAction *command = actions ? actions->buildCommands()[7] : nullptr;
    if (command && !command->isEnabled())
        return false;
    return build(7, true, false);
}

void BuildController::buildAndDebug()
{
    if (build(7, false, false))
        host.debugStartActive();
}

void BuildController::buildAndRun()
{
    if (build(7, false, false))
        host.debugExecuteActive();
}

void BuildController::enableBackgroundBuild()
{
    setLastBuildResult(0);
}

void BuildController::clearAndShowBuildLog()
{
    BuildLog *log = buildLog();
    if (!log)
        return;
    log->clear();
    if (context.settingOn(QStringLiteral("Environment/Show Transcript On Build")))
        host.showTranscript();
}

// ---- One build

bool BuildController::runBuild(ProjectElement *node, bool batch, bool rebuild, bool force, bool withDependencies,
                          bool withInputs, bool showMemoryUsage, bool quiet)
{
    const QDateTime start = QDateTime::currentDateTime();
    ProjectSystem *system = context.projectSystem();
    // A build is never started inside another (a script may ask while one runs).
    if (!system || !system->hasSolution() || !node || host.state() == DockHost::Building)
        return false;
    if (host.state() == DockHost::Running || host.state() == DockHost::Stopped) {
        enum { Ok = 1, Default = 0x100, Escape = 0x200 };
        KestMessageBox::ask(KestMessageBox::Critical, host.window(), productTitle(), QStringLiteral("Build cancelled"),
                            QStringLiteral("You cannot build while debugging."), Ok | Default | Escape);
        return false;
    }
    // The save operations report their own failures.
    if (!host.saveModifiedEditors() || !system->hasSolution())
        return false;
    // The explorer's save asks what to do with a file it cannot write: a cancelled save stops
    // the build, an ignored one lets it go on with the file as it is on disk.
    if (context.settingOn(QStringLiteral("Environment/Build/Save Project File On Build")) && system->isSolutionModified()) {
        if (ProjectExplorer *explorer = host.projectExplorer()) {
            if (!explorer->saveSolution())
                return false;
        } else {
            try {
                system->saveModifiedSolutions(nullptr);
            } catch (...) {
                return false;
            }
        }
    }
    createBuilders();
    BuildLog *log = buildLog();
    if (!std::exchange(keepLogOnce, false))
        clearAndShowBuildLog();
    host.buildStarted();
    ProjectExplorer *explorer = host.projectExplorer();
    // The sizes before the build, so that afterwards the explorer shows what it changed; a
    // rebuild makes every output anew, so the explorer looks them all up again.
    if (explorer) {
        explorer->rememberStatistics();
        if (rebuild)
            explorer->clearOutputFiles(node, true);
    }
    host.setState(DockHost::Building);

    unsigned flags = 0;
    if (rebuild)
        flags |= BuildFlags::CleanFirst;
    if (force)
        flags |= BuildFlags::ForceRebuild;
    if (!context.settingOn(QStringLiteral("Environment/Build/Show Build Information")))
        flags |= BuildFlags::Quiet;
    if (!withInputs)
        flags |= BuildFlags::NodeOnly;
    if (context.settingOn(QStringLiteral("Environment/Build/Keep Going On Error")))
        flags |= BuildFlags::KeepGoing;
    if (context.settingOn(QStringLiteral("Environment/Build/Disable Unity Build")))
        flags |= BuildFlags::DisableUnity;
    if (context.settingOn(QStringLiteral("Environment/Build/Show Command Lines")))
        flags |= BuildFlags::ShowCommandLines;
    if (context.settingOn(QStringLiteral("Environment/Build/Parallel Project Building")))
        flags |= BuildFlags::ParallelProjects;
    // Groups of an earlier build that ended early must not take this build's steps.
    machinery->idler->finish();
    std::array<Builder *, maxBuilders> builders{};
    for (int i = 0; i < maxBuilders; ++i) {
        KestBuilder *b = machinery->builders[size_t(i)].get();
        b->reset();
        b->setFlags(flags);
        builders[size_t(i)] = b;
    }

    const int threads = ProjectSystem::buildThreadCount(buildingThreads());
    const QString configuration = host.configuration();
    if (log)
        log->setBuilding(true);
    const int result = host.projectBuild(node, {.configuration = configuration,
                                           .threads = threads,
                                           .builders = builders.data(),
                                           .idler = machinery->idler.get(),
                                           .flags = flags,
                                           .withDependencies = withDependencies,
                                           .batch = batch});
    if (log) {
        log->setBuilding(false);
        log->setResultsFlag(true);
    }
    setLastBuildResult(result);
    const bool plain = !(showMemoryUsage || quiet);
    if (log) {
        // The summaries report the totals of the log's top-level items.
        int items = 0, errors = 0, warnings = 0, notes = 0;
        for (BuildLogItem *item : log->topLevelItems()) {
            ++items;
            errors += item->errorCount();
            warnings += item->warningCount();
            notes += item->noteCount();
        }
        switch (result) {
        case BuildTerminatedResult:
            log->terminated(log->addMessage(0, log->currentGroup(), QStringLiteral("Build terminated"), 0x2002100));
            break;
        case BuildFailedResult:
            if (BuildLogItem *line = log->addError(QStringLiteral("Build failed"), 0x2002100))
                line->setCounts(errors, warnings, notes);
            host.setBuildErrorCounts(errors, warnings, notes);
            break;
        case BuildBuilt: {
            BuildLogItem *line =
                log->addTimedSuccess(QStringLiteral("Build complete"), plain ? 0x1046000 : 0x46000, start, items);
            if (line && warnings > 0)
                line->setWarningCount(warnings);
            host.setBuildErrorCounts(errors, warnings, notes);
            break;
        }
        default:
            log->addSuccess(QStringLiteral("Build up to date"), plain ? 0x1002100 : 0x2100);
            break;
        }
    }

    host.editorsAfterBuild();
    host.buildFinished();
    if (result == BuildBuilt)
        invalidateExecutableInfo();
    if ((result == BuildUpToDate || result == BuildBuilt) && showMemoryUsage)
        host.showMemoryUsageSummary(node, configuration);
    host.message(QString());
    host.setState(DockHost::Idle);
    if (log)
        host.setLocateTarget(log);
    if (result == BuildFailedResult && log) {
        log->revealCurrentItem();
        if (context.settingOn(QStringLiteral("Environment/Build/Find Error After Build")))
            log->locateFirstAfterBuild();
    }
    if (ProjectExplorer *after = host.projectExplorer())
        after->refresh();
    return result == BuildUpToDate || result == BuildBuilt;
}

void BuildController::cleanBuild(ProjectElement *node, bool batch, bool withDependencies)
{
    if (host.state() == DockHost::Building)
        return;
    createBuilders();
    host.buildStarted();
    // What the clean deletes is looked up again.
    if (ProjectExplorer *explorer = host.projectExplorer())
        explorer->clearOutputFiles(node, true);
    host.setState(DockHost::Building);
    const unsigned flags = context.settingOn(QStringLiteral("Environment/Build/Disable Unity Build")) ? 0x407 : 0x7;
    BuildLog *log = buildLog();
    KestIdler idler(log);
    KestBuilder cleaner(0, nullptr, log, &idler, flags);
    Builder *builders[] = {&cleaner};
    host.projectBuild(node, {.configuration = host.configuration(),
                        .threads = 1,
                        .builders = builders,
                        .idler = &idler,
                        .flags = flags,
                        .withDependencies = withDependencies,
                        .batch = batch});
    if (log)
        log->addSuccess(QStringLiteral("Cleaned"), 0x1002000);
    host.setState(DockHost::Idle);
    idler.finish();
}

void BuildController::exportBuildCommands(ProjectElement *element, unsigned flags, bool batch)
{
    if (!element || host.state() == DockHost::Building)
        return;
    host.setState(DockHost::Building);
    ExportBuilder exporter(host.createDiagnosticParser());
    Idler idler;
    Builder *builders[] = {&exporter};
    const unsigned exportFlags =
        (context.settingOn(QStringLiteral("Environment/Build/Disable Unity Build")) ? 1034u : 10u) | flags;
    host.projectBuild(element, {.configuration = host.configuration(),
                           .threads = 1,
                           .builders = builders,
                           .idler = &idler,
                           .flags = exportFlags,
                           .withDependencies = true,
                           .batch = batch});
    host.showBuildCommands(exporter.lines());
    host.setState(DockHost::Idle);
}

// ---- Cancelling

void BuildController::cancelBuild()
{
    if (machinery)
        for (auto &b : machinery->builders)
            b->terminate();
    if (ProjectSystem *system = context.projectSystem())
        system->setBuildTerminated(true);
    hideStopButton();
}

int BuildController::buildingThreads() const
{
    PropertyValue *value = context.setting(QStringLiteral("Environment/Build/Building Threads"));
    return value ? value->toInt() : 0;
}

void BuildController::cancelOperation()
{
    cancelRequest = true;
    if (host.state() == DockHost::Building)
        cancelBuild();
}

void BuildController::showStopButton()
{
    cancelRequest = false;
    KestStatusBar *statusBar = host.statusBar();
    if (stopButton || !statusBar)
        return;
    auto *button = new QToolButton(statusBar);
    button->setObjectName(QStringLiteral("stop-button"));
    button->setIcon(commandIcon(QStringLiteral("stop")));
    button->setText(QStringLiteral("Stop"));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setMaximumHeight(16);
    button->setAutoRaise(true);
    if (GUIBuilder *gui = guiBuilder())
        button->setToolTip(gui->text(QStringLiteral("messages.kest.esc")));
    QObject::connect(button, &QToolButton::clicked, host.window(), [this] { cancelOperation(); });
    statusBar->addWidget(button);
    button->show();
    stopButton = button;
}

void BuildController::hideStopButton()
{
    cancelRequest = false;
    if (stopButton) {
        stopButton->hide();
        stopButton->deleteLater();
        stopButton = nullptr;
    }
}

// ---- After a build

void BuildController::invalidateExecutableInfo()
{
    host.invalidateMemoryWindows();
}

// ---- While a solution loads

std::unique_ptr<ProjectLoadProgressInterface> BuildController::createProjectLoadProgress()
{
    if (BuildLog *log = buildLog())
        return std::make_unique<KestProjectLoadProgress>(log, false);
    return nullptr;
}

void BuildController::addSolutionReadyLine(const QString &text, const QDateTime &start, int projects)
{
    if (BuildLog *log = buildLog())
        log->addSuccess(text, 0x1446000, start, projects);
}
