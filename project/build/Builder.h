// What the build engine talks to while it builds: the builders that open log groups and run
// command lines, the idler that receives progress and pumps events, and the step records.
#pragma once

#include "core/Process.h"
#include "core/PunctuationProvider.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class DiagnosticParser;
class ProjectElement;
class ProjectSystem;

// One word carried through a whole build; the step generator reads most bits per step.
struct BuildFlags {
    enum : unsigned {
        CleanFirst = 0x1,
        ForceRebuild = 0x2,
        CleanOnly = 0x4,
        Quiet = 0x8,
        NodeOnly = 0x10,
        CheckOnly = 0x40,
        KeepGoing = 0x80,
        DisableUnity = 0x400,
        ShowCommandLines = 0x800,
        ParallelProjects = 0x1000,
        StepHeading = 0x2000,
        CloseGroup = 0x4000,
    };
};

// Result codes of ProjectSystem::build.
enum BuildResult { BuildUpToDate = 0, BuildBuilt = 1, BuildFailedResult = 2, BuildTerminatedResult = 3 };

// The builders the IDE and the console tools own; a parallel build uses the first N.
constexpr int maxBuilders = 16;

// One element of the step list: a heading, a work step or (null node) a barrier.
struct BuildStep {
    ProjectElement *node = nullptr;
    QString configuration;
    unsigned kind = 0;
    QString heading;

    bool isBarrier() const { return node == nullptr && (kind & 0xffff) != BuildFlags::StepHeading; }
    bool isHeading() const { return (kind & 0xffff) == BuildFlags::StepHeading; }
};

// The collected steps of one build, with the index that answers "is this node and
// configuration already queued" without a scan.
class BuildStepList {
public:
    void append(const BuildStep &step);
    void appendBarrier() { append(BuildStep()); }
    bool contains(ProjectElement *node, const QString &configuration) const
    {
        return m_queued.contains({node, configuration});
    }
    // True when the node's first step came after the last barrier, so that a dependent
    // project would start beside it.
    bool queuedSinceBarrier(ProjectElement *node, const QString &configuration) const
    {
        return m_queued.value({node, configuration}, -1) > m_lastBarrier;
    }
    const QList<BuildStep> &steps() const { return m_steps; }
    int size() const { return int(m_steps.size()); }
    bool isEmpty() const { return m_steps.isEmpty(); }
    const BuildStep &at(int i) const { return m_steps.at(i); }

    // Projects whose dependencies are being collected: meeting one again is a cycle.
    QSet<QPair<ProjectElement *, QString>> visiting;

private:
    QList<BuildStep> m_steps;
    QHash<QPair<ProjectElement *, QString>, int> m_queued;
    int m_lastBarrier = -1;
};

class Builder;

// Progress sink and event pump of a build; the base does nothing, for silent builds.
class Idler {
public:
    virtual ~Idler() = default;
    virtual void processEvents() {}
    virtual void beginGroup(ProjectElement *, const QString &, const QString &, int) {}
    virtual void stepDone(ProjectElement *, const QString &) {}
    virtual void endGroup(ProjectElement *, const QString &) {}
    virtual void finish() {}
    // Called before each polling pass with the builders that run a command.
    virtual void showActiveBuilders(int, Builder *const *) { processEvents(); }
    // The longest the scheduler waits for its children to write or end before the idler's
    // next turn: short where a window has events to pump.
    virtual int waitIntervalMs() const { return 1; }
};

class Builder : public PunctuationProvider {
public:
    Builder() = default;
    ~Builder() override = default;

    virtual void reset() {}
    virtual void beginStep(ProjectElement *node, const QString &text, const QString &configuration, int flags) = 0;
    virtual void endStep(ProjectElement *node, const QString &configuration) = 0;
    // Runs the command (first word the program) and returns when it has finished; a failure
    // sets the build-failed flag and removes the output file.
    virtual void runCommand(const QString &workingDirectory, const QStringList &arguments,
                            const QString &outputFile) = 0;
    // The non-waiting form: starts the command and returns; poll reports its end.
    virtual void startCommand(const QString &workingDirectory, const QStringList &arguments,
                              const QString &outputFile);
    // The outputs the next command that names an output file makes besides it (a link's
    // map, say): its failure removes them too, so that no output of a failed step looks
    // current. That command takes the list and empties it.
    virtual void setOtherOutputs(const QStringList &) {}
    // True when the started command has finished (failure handling done).
    virtual bool poll() { return false; }
    virtual void logError(const QString &text) = 0;
    virtual void logWarning(const QString &) {}
    virtual void logMessage(const QString &) {}
    virtual void logUpToDate(const QString &) {}
    virtual void logStatus(const QString &) {}
    virtual void abort() {}
    virtual DiagnosticParser *diagnosticParser() { return nullptr; }
    virtual void bindNode(ProjectElement *, const QString &) {}
    // Called after a step's commands: when they have all succeeded, keeps the text of the
    // command lines that made the output in the record file. A builder that runs nothing
    // (or defers) overrides it.
    virtual void recordCommandLines(const QString &recordPath, const QString &text);

    // The system whose build the builder runs, bound by that system when it hands the builder
    // its steps: a failed command fails that build, and command records are kept only while
    // it has neither failed nor been stopped. Null until a system binds it.
    void bindSystem(ProjectSystem *system) { m_boundSystem = system; }
    ProjectSystem *boundSystem() const { return m_boundSystem; }

protected:
    void markBuildFailed();

private:
    ProjectSystem *m_boundSystem = nullptr;
};

// The commands the installation carries as programs of its own bin directory.
bool isInternalBuildCommand(const QString &program);
// The program to start for a command word: internal commands map into the installation.
QString internalCommandPath(const QString &program);
// Deletes one file ("filedelete f") or sets its write permission ("fileperm -w f", "+w") in
// this process. 1 done, 0 failed, -1 not such a command (it then runs as a program).
int runInternalCommandInProcess(const QString &directory, const QStringList &arguments);
// A command line for echoing: words joined by blanks, a word with a blank in double quotes.
QString commandLineEcho(const QStringList &arguments);

// Runs nothing and says nothing: asks only whether anything is out of date, or cleans silently.
class NullBuilder : public Builder {
public:
    void beginStep(ProjectElement *, const QString &, const QString &, int) override {}
    void endStep(ProjectElement *, const QString &) override {}
    void runCommand(const QString &, const QStringList &, const QString &) override {}
    void logError(const QString &) override {}
    void recordCommandLines(const QString &, const QString &) override {}
};

// Collects the command lines of a build as text instead of running them.
class ExportBuilder : public Builder {
public:
    // Takes ownership of the parser (may be null).
    explicit ExportBuilder(DiagnosticParser *parser = nullptr);
    ~ExportBuilder() override;

    void beginStep(ProjectElement *, const QString &, const QString &, int) override {}
    void endStep(ProjectElement *, const QString &) override {}
    void runCommand(const QString &workingDirectory, const QStringList &arguments,
                    const QString &outputFile) override;
    void logError(const QString &text) override;
    DiagnosticParser *diagnosticParser() override { return m_parser; }
    void recordCommandLines(const QString &, const QString &) override {}

    const QStringList &lines() const { return m_lines; }

private:
    QStringList m_lines;
    QString m_lastDirectory;
    bool m_haveDirectory = false;
    DiagnosticParser *m_parser;
};

// The run, poll and failure rules of builders that start child processes; where output and
// messages go is the subclass's (a log window, the console).
class ProcessBuilder : public Builder, protected Process {
public:
    // The parser is owned when ownsParser is set.
    ProcessBuilder(int number, DiagnosticParser *parser, bool ownsParser, unsigned flags);
    ~ProcessBuilder() override;

    void runCommand(const QString &workingDirectory, const QStringList &arguments,
                    const QString &outputFile) override;
    void startCommand(const QString &workingDirectory, const QStringList &arguments,
                      const QString &outputFile) override;
    bool poll() override;
    void setOtherOutputs(const QStringList &paths) override { m_otherOutputs = paths; }
    DiagnosticParser *diagnosticParser() override { return m_parser; }

    // Stops the running command; the command then counts as failed (terminated).
    void terminate();
    bool isBusy() const { return m_started; }
    // The child now running (0: none, and while it is being started).
    pid_t runningChild() const { return processId(); }
    // For the following commands that are not waited for: the tool is started in the
    // background (see Process::setBackgroundStart), so that a scheduler of many builders goes
    // on reaping and starting the other slots' commands meanwhile.
    void setBackgroundStarts(bool background) { m_backgroundStarts = background; }
    // A child runs or is being started: the scheduler waits on its descriptors.
    bool hasRunningChild() const { return hasChild(); }
    // What the running child makes readable when it writes or ends, or its start fails (-1
    // where there is none).
    void childDescriptors(int fds[3]) const
    {
        fds[0] = endDescriptor();
        fds[1] = outputDescriptor(0);
        fds[2] = outputDescriptor(1);
    }

    int number() const { return m_number; }
    unsigned flags() const { return m_flags; }
    void setFlags(unsigned flags) { m_flags = flags; }
    int failureCount() const { return m_failures; }

protected:
    // One decoded output line of the running command.
    virtual void onProcessOutput(bool fromStdout, const QString &line) = 0;
    // The command line, when command lines are shown.
    virtual void echoCommandLine(const QString &text) { logMessage(text); }
    // The running step's command was killed: mark its group.
    virtual void markTerminated() {}
    // Called while a waiting command runs; the base sleeps in the process poll.
    virtual void onIdle() {}

    void handleOutputLine(bool fromStdout, const char *line) override;
    void idle() override;

private:
    bool launch(const QString &workingDirectory, const QStringList &arguments, const QString &outputFile,
                bool wait);
    void commandFailed();

    int m_number;
    DiagnosticParser *m_parser;
    bool m_ownsParser;
    unsigned m_flags;
    bool m_killed = false;
    bool m_started = false;
    bool m_backgroundStarts = false;
    int m_failures = 0;
    QString m_outputFile;
    QString m_program;              // of the running command, as the step names it
    QStringList m_otherOutputs;     // for the next command
    QStringList m_commandOutputs;   // what the running command makes besides m_outputFile
};
