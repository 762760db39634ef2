// Runs a collected step list: serially on one builder, or on up to sixteen builders at once
// with each step recorded when dispatched and replayed as its commands finish.
#include "project/build/BuildThread.h"

#include "core/FileOperations.h"
#include "project/build/BuildRequest.h"
#include "project/build/ProjectBuild.h"
#include "project/build/ToolchainInterface.h"
#include "project/model/ProjectSystem.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <poll.h>
#include <unistd.h>

namespace {

// Sleeps until a running child writes or ends, or the idler's interval passes: the next step
// starts as soon as a processor is free, a chatty tool's output is read as it comes, and no
// tick wakes the scheduler while the tools run. Marks the slots that have something to
// say, so that the next pass polls those alone; all of them after the interval.
void waitForChildren(const std::vector<std::unique_ptr<BuildThread>> &running, Builder *const *builders,
                     int timeoutMs, std::vector<char> &ready)
{
    std::vector<pollfd> fds;
    std::vector<int> slotOf;
    for (size_t j = 0; j < running.size(); ++j) {
        if (!running[j])
            continue;
        const auto *process = dynamic_cast<const ProcessBuilder *>(builders[j]);
        int own[3] = {-1, -1, -1};
        if (process && process->hasRunningChild())
            process->childDescriptors(own);
        bool any = false;
        for (int fd : own) {
            if (fd >= 0) {
                fds.push_back({fd, POLLIN, 0});
                slotOf.push_back(int(j));
                any = true;
            }
        }
        if (!any)
            ready[j] = 1;  // nothing to wait on: asked again at every pass
    }
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) {
        std::fill(ready.begin(), ready.end(), 1);
        return;
    }
    for (size_t i = 0; i < fds.size(); ++i)
        if (fds[i].revents)
            ready[size_t(slotOf[i])] = 1;
}

// From this many builders on, their tools are started in the background (measured: ahead
// with eight builders on eight processors, behind with two and four).
constexpr int backgroundStartBuilders = 6;

} // namespace

struct BuildThread::Record {
    enum Kind {
        BeginStep = 0, EndStep = 1, Command = 2, Wait = 3, BeginGroup = 4, StepDone = 5, EndGroup = 6,
        CommandLines = 7, Log = 8, OtherOutputs = 9
    };
    enum LogKind { Error = 0, Warning = 1, Message = 2, UpToDate = 3, Status = 4 };
    int kind;
    ProjectElement *node = nullptr;
    QString text;
    QString configuration;
    int number = 0;
    QStringList arguments;
    QString outputFile;
};

BuildThread::BuildThread(ProjectSystem &system, ProjectElement *node, const QString &configuration,
                         Builder *builder, Idler *idler, unsigned kind)
    : m_system(system), m_node(node), m_configuration(configuration), m_builder(builder), m_idler(idler),
      m_parser(builder ? builder->diagnosticParser() : nullptr), m_kind(kind)
{
    bindSystem(&system);
}

BuildThread::~BuildThread() = default;

void BuildThread::start()
{
    m_records.clear();
    // Recording runs nothing and pumps no events: the step's macro tables can be kept.
    m_system.beginStepMacroTables();
    m_built = m_system.generateBuild(m_node, m_configuration, this, this, m_kind);
    m_system.endStepMacroTables();
    m_cursor = 0;
}

void BuildThread::beginStep(ProjectElement *node, const QString &text, const QString &configuration, int flags)
{
    m_records.push_back(std::make_unique<Record>(Record{Record::BeginStep, node, text, configuration, flags, {}, {}}));
}

void BuildThread::endStep(ProjectElement *node, const QString &configuration)
{
    m_records.push_back(std::make_unique<Record>(Record{Record::EndStep, node, {}, configuration, 0, {}, {}}));
}

void BuildThread::runCommand(const QString &workingDirectory, const QStringList &arguments,
                             const QString &outputFile)
{
    m_records.push_back(
        std::make_unique<Record>(Record{Record::Command, nullptr, workingDirectory, {}, 0, arguments, outputFile}));
    m_records.push_back(std::make_unique<Record>(Record{Record::Wait, nullptr, {}, {}, 0, {}, {}}));
}

void BuildThread::setOtherOutputs(const QStringList &paths)
{
    m_records.push_back(std::make_unique<Record>(Record{Record::OtherOutputs, nullptr, {}, {}, 0, paths, {}}));
}

void BuildThread::recordCommandLines(const QString &recordPath, const QString &text)
{
    m_records.push_back(std::make_unique<Record>(Record{Record::CommandLines, nullptr, text, {}, 0, {}, recordPath}));
}

void BuildThread::beginGroup(ProjectElement *node, const QString &heading, const QString &configuration, int count)
{
    m_records.push_back(
        std::make_unique<Record>(Record{Record::BeginGroup, node, heading, configuration, count, {}, {}}));
}

void BuildThread::stepDone(ProjectElement *node, const QString &configuration)
{
    m_records.push_back(std::make_unique<Record>(Record{Record::StepDone, node, {}, configuration, 0, {}, {}}));
}

void BuildThread::endGroup(ProjectElement *node, const QString &configuration)
{
    m_records.push_back(std::make_unique<Record>(Record{Record::EndGroup, node, {}, configuration, 0, {}, {}}));
}

void BuildThread::attach(Builder *builder)
{
    m_builder = builder;
    m_parser = builder->diagnosticParser();
}

namespace {

void forwardLog(Builder &builder, int kind, const QString &text)
{
    switch (kind) {
    case BuildThread::Record::Error:
        builder.logError(text);
        break;
    case BuildThread::Record::Warning:
        builder.logWarning(text);
        break;
    case BuildThread::Record::Message:
        builder.logMessage(text);
        break;
    case BuildThread::Record::UpToDate:
        builder.logUpToDate(text);
        break;
    default:
        builder.logStatus(text);
        break;
    }
}

} // namespace

void BuildThread::log(int kind, const QString &text)
{
    if (m_builder)
        forwardLog(*m_builder, kind, text);
    else
        m_records.push_back(std::make_unique<Record>(Record{Record::Log, nullptr, text, {}, kind, {}, {}}));
}

void BuildThread::logError(const QString &text)
{
    log(Record::Error, text);
}
void BuildThread::logWarning(const QString &text)
{
    log(Record::Warning, text);
}
void BuildThread::logMessage(const QString &text)
{
    log(Record::Message, text);
}
void BuildThread::logUpToDate(const QString &text)
{
    log(Record::UpToDate, text);
}
void BuildThread::logStatus(const QString &text)
{
    log(Record::Status, text);
}

bool BuildThread::poll()
{
    while (m_cursor < m_records.size()) {
        Record &record = *m_records[m_cursor];
        switch (record.kind) {
        case Record::BeginStep:
            m_builder->beginStep(record.node, record.text, record.configuration, record.number);
            break;
        case Record::EndStep:
            m_builder->endStep(record.node, record.configuration);
            break;
        case Record::BeginGroup:
            if (m_idler)
                m_idler->beginGroup(record.node, record.text, record.configuration, record.number);
            break;
        case Record::StepDone:
            if (m_idler)
                m_idler->stepDone(record.node, record.configuration);
            break;
        case Record::EndGroup:
            if (m_idler)
                m_idler->endGroup(record.node, record.configuration);
            break;
        case Record::CommandLines:
            m_builder->recordCommandLines(record.outputFile, record.text);
            break;
        case Record::Log:
            forwardLog(*m_builder, record.number, record.text);
            break;
        case Record::OtherOutputs:
            m_builder->setOtherOutputs(record.arguments);
            break;
        case Record::Command: {
            // After a stop or a failure nothing new starts.
            if (m_system.buildFailed() || m_system.buildTerminated()) {
                m_cursor = m_records.size();
                return true;
            }
            const int done = runInternalCommandInProcess(record.text, record.arguments);
            if (done == 0) {
                m_system.setBuildFailed(true);
                m_cursor = m_records.size();
                return true;
            }
            if (done == 1) {
                m_cursor += 2;
                continue;
            }
            m_builder->startCommand(record.text, record.arguments, record.outputFile);
            break;
        }
        case Record::Wait:
            if (!m_builder->poll())
                return false;
            if (m_system.buildFailed() || m_system.buildTerminated()) {
                m_cursor = m_records.size();
                return true;
            }
            break;
        }
        ++m_cursor;
    }
    return true;
}

// ---- The scheduler

int ProjectBuild::buildThreadCount(int setting)
{
    int count = setting > 0 ? setting : QThread::idealThreadCount();
    return qBound(1, count, maxBuilders);
}

bool ProjectBuild::runBuildSteps(const BuildStepList &steps, int threads, Builder *const *builders, Idler *idler)
{
    Idler silent;
    if (!idler)
        idler = &silent;
    const int n = qBound(1, threads, maxBuilders);
    bool anythingBuilt = false;
    const QString keepGoingText =
        QStringLiteral("Build failed - continuing because 'keep going on error' has been enabled");
    std::vector<std::unique_ptr<BuildThread>> running(static_cast<size_t>(n));
    std::vector<Builder *> active(size_t(n), nullptr);
    // The running slots to poll in the next pass: those whose child wrote or ended.
    std::vector<char> ready(size_t(n), 1);

    // The step waiting for a slot, worked out while every slot runs a command, so that a
    // slot that frees starts its next command at once. Its failure or stop is held back
    // until it is dispatched, where working it out would have met them; it is worked out
    // again when the build failed, stopped or a property changed in the meantime.
    const bool workAhead = m_toolchain && m_toolchain->stepsNeedNoBuilder();
    struct Ahead {
        std::unique_ptr<BuildThread> thread;
        int index = -1;
        unsigned revision = 0;
        bool failed = false;
        bool terminated = false;
    } ahead;
    auto workOutAhead = [&](int index) {
        const BuildStep &step = steps.at(index);
        ahead.thread = std::make_unique<BuildThread>(m_system, step.node, step.configuration, nullptr, idler, step.kind);
        ahead.index = index;
        ahead.revision = m_system.propertyRevision();
        ahead.thread->start();
        ahead.failed = m_failed;
        ahead.terminated = m_terminated;
        m_failed = m_terminated = false;
    };
    // The thread for step index on slot j: the one worked out ahead when it still holds.
    auto dispatch = [&](int index, int j) {
        const BuildStep &step = steps.at(index);
        builders[j]->bindNode(step.node, step.configuration);
        if (ahead.thread && ahead.index == index && !m_failed && !m_terminated
            && ahead.revision == m_system.propertyRevision()) {
            ahead.thread->attach(builders[j]);
            running[size_t(j)] = std::move(ahead.thread);
            m_failed = ahead.failed;
            m_terminated = ahead.terminated;
            return;
        }
        ahead.thread.reset();
        running[size_t(j)] =
            std::make_unique<BuildThread>(m_system, step.node, step.configuration, builders[j], idler, step.kind);
        running[size_t(j)]->start();
    };
    // What the system keeps of the nodes during the run is dropped at its end, however it ends.
    struct RunScope {
        explicit RunScope(ProjectSystem &system) : system(system) { system.beginBuildRun(); }
        ~RunScope() { system.endBuildRun(); }
        RunScope(const RunScope &) = delete;
        RunScope &operator=(const RunScope &) = delete;
        ProjectSystem &system;
    } runScope(m_system);
    // What the builders run from here on fails, and is recorded for, this build.
    for (int j = 0; j < n; ++j)
        builders[j]->bindSystem(&m_system);
    // A start holds its caller until the child runs the program, which on a loaded machine is
    // the time a processor takes to come free. With many builders, other children end
    // meanwhile and wait to be reaped and replaced: their tools are started in the
    // background. With few, handing each start to a thread costs more than it saves.
    for (int j = 0; j < n; ++j)
        if (auto *process = dynamic_cast<ProcessBuilder *>(builders[j]))
            process->setBackgroundStarts(n >= backgroundStartBuilders);

    // Harvests a finished thread of slot j.
    auto harvest = [&](int j) {
        BuildThread &thread = *running[size_t(j)];
        if (thread.built())
            anythingBuilt = true;
        if (thread.kind() & BuildFlags::CloseGroup)
            idler->endGroup(thread.node(), thread.configuration());
        if (m_failed && !m_terminated && (thread.kind() & BuildFlags::KeepGoing)) {
            builders[j]->logMessage(keepGoingText);
            builders[j]->endStep(nullptr, QString());
            m_failed = false;
        }
        running[size_t(j)].reset();
    };

    for (int index = 0; index < steps.size(); ++index) {
        if (m_terminated || m_failed)
            break;
        const BuildStep &step = steps.at(index);
        if (step.isHeading()) {
            idler->beginGroup(step.node, step.heading, step.configuration, int(step.kind >> 16));
            continue;
        }
        if (n == 1) {
            if (step.isBarrier())
                continue;
            builders[0]->bindNode(step.node, step.configuration);
            if (m_system.generateBuild(step.node, step.configuration, builders[0], idler, step.kind))
                anythingBuilt = true;
            if (step.kind & BuildFlags::CloseGroup)
                idler->endGroup(step.node, step.configuration);
            if (m_failed && !m_terminated && (step.kind & BuildFlags::KeepGoing)) {
                builders[0]->logMessage(keepGoingText);
                m_failed = false;
            }
            continue;
        }

        // A barrier needs no slot; it and the last step wait for every running step.
        bool placed = step.isBarrier();
        const bool waitForAll = step.isBarrier() || index == steps.size() - 1;
        for (;;) {
            bool progress = false;
            for (int j = 0; j < n; ++j) {
                if (!running[size_t(j)]) {
                    if (placed)
                        continue;
                    dispatch(index, j);
                    ready[size_t(j)] = 1;
                    placed = true;
                    progress = true;
                    break;
                }
                if (!ready[size_t(j)])
                    continue;
                ready[size_t(j)] = 0;
                if (running[size_t(j)]->poll()) {
                    harvest(j);
                    progress = true;
                }
            }
            int occupied = 0;
            for (const auto &slot : running)
                occupied += slot ? 1 : 0;
            if (placed && (occupied == 0 || (!waitForAll && occupied < n)))
                break;
            if (placed && waitForAll && (m_failed || m_terminated))
                break;
            // Nothing changed in this pass: show who is busy, then wait for a child to end
            // instead of spinning.
            if (!progress) {
                // Every slot is busy: the step that comes next, unless a barrier or a
                // heading stands between.
                const int next = placed ? index + 1 : index;
                if (workAhead && !ahead.thread && !m_failed && !m_terminated && !(placed && waitForAll)
                    && next < steps.size() && !steps.at(next).isBarrier() && !steps.at(next).isHeading())
                    workOutAhead(next);
                int count = 0;
                for (int j = 0; j < n; ++j)
                    if (running[size_t(j)])
                        active[size_t(count++)] = builders[j];
                idler->showActiveBuilders(count, active.data());
                waitForChildren(running, builders, idler->waitIntervalMs(), ready);
            }
        }
    }

    if (m_failed || m_terminated) {
        for (;;) {
            idler->processEvents();
            bool busy = false;
            for (int j = 0; j < n; ++j) {
                if (!running[size_t(j)])
                    continue;
                if (running[size_t(j)]->poll()) {
                    if (running[size_t(j)]->built())
                        anythingBuilt = true;
                    if (running[size_t(j)]->kind() & BuildFlags::CloseGroup)
                        idler->endGroup(running[size_t(j)]->node(), running[size_t(j)]->configuration());
                    running[size_t(j)].reset();
                } else {
                    busy = true;
                }
            }
            if (!busy)
                break;
            ::poll(nullptr, 0, 1);
        }
    }
    if (m_failed)
        for (int j = 0; j < n; ++j)
            builders[j]->abort();
    running.clear();
    idler->finish();
    return anythingBuilt;
}
