// What the host toolchains ask of the project while they turn a tool step into commands: the
// argument lists of their tools for the step, the options that add commands after a link,
// the project's link patch command and the state of the build the step belongs to. The
// flavour's project system answers them; the toolchains never see the rest of it.
#pragma once

#include <QString>
#include <QStringList>

class Builder;
struct ToolStep;

// The GCC flavour's questions.
class GCCProjectQuery {
public:
    virtual ~GCCProjectQuery() = default;

    // The directory the step's commands run in.
    virtual QString stepDirectory(const ToolStep &step) = 0;
    // The tool as the step runs it (directory, prefix and name).
    virtual QString toolPath(const ToolStep &step, const char *tool) = 0;
    // The compile or assemble command of the step's one source file; false, with the error,
    // when an options file cannot be read.
    virtual bool compileArguments(const ToolStep &step, QStringList &arguments, QString &error) = 0;
    virtual QStringList linkArguments(const ToolStep &step) = 0;
    // The flavour's last word on a compile or link command: it runs only on true.
    virtual bool acceptCommand(const ToolStep &step, QStringList &arguments, Builder *builder) = 0;
    // The step's node's option value in its configuration, and whether it is "Yes".
    virtual QString option(const ToolStep &step, const char *key) = 0;
    virtual bool optionIsYes(const ToolStep &step, const char *key) = 0;
    // Runs the project's link patch command inside the link step.
    virtual void runLinkPatchCommand(const ToolStep &step, Builder *builder) = 0;

    // The build the step belongs to: whether it failed or was stopped, and marking it failed.
    virtual bool buildFailed() const = 0;
    virtual bool buildTerminated() const = 0;
    virtual void setBuildFailed(bool failed) = 0;
};

// The cl-style flavour's questions.
class CLProjectQuery {
public:
    virtual ~CLProjectQuery() = default;

    // The directory the step's commands run in: its project's.
    virtual QString stepDirectory(const ToolStep &step) = 0;
    // The argument lists with the tool names as the commands name them ("cl", "link", "lib").
    virtual QStringList compileArguments(const ToolStep &step) = 0;
    // The .pdb path when debug information is linked (empty otherwise).
    virtual QStringList linkArguments(const ToolStep &step, QString &pdbPath) = 0;
    virtual QStringList archiveArguments(const ToolStep &step) = 0;
    // Begins the step under the heading and runs the arguments with the mapped program in front.
    virtual void handOver(const ToolStep &step, const QString &heading, const QStringList &arguments,
                          Builder *builder) = 0;
    virtual bool optionIsYes(const ToolStep &step, const char *key) = 0;
    // The expanded "linker_breakpad_symbols_directory"; empty when none is set.
    virtual QString breakpadSymbolsDirectory(const ToolStep &step) = 0;
    // Runs the project's link patch command after the link step.
    virtual void runLinkPatchCommand(const ToolStep &step, Builder *builder) = 0;

    // The build the step belongs to: whether it failed or was stopped.
    virtual bool buildFailed() const = 0;
    virtual bool buildTerminated() const = 0;
};
