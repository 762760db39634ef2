// What the native toolchain asks of the project while it turns a tool step into commands: the
// argument lists of its tools for the step (the target's options included), the project's
// link patch command, and the state of the build the step belongs to. The native project
// system answers it; the toolchain never sees the rest of the project system.
#pragma once

#include <QString>
#include <QStringList>

class Builder;
class ProjectElement;
struct ToolStep;

class NativeProjectQuery {
public:
    virtual ~NativeProjectQuery() = default;

    // The directory the step's commands run in.
    virtual QString stepDirectory(const ToolStep &step) = 0;
    // The compile (C) or assemble command of the step's one source file, or the link command
    // of its inputs, before the target's options. False, with the error, when no command can
    // be made; the link's informative messages go to messages either way.
    virtual bool compileArguments(const ToolStep &step, QStringList &arguments, QString &error) = 0;
    virtual bool linkArguments(const ToolStep &step, QStringList &arguments, QString &error,
                               QStringList &messages) = 0;
    // Appends the target's code-generation options to a compile, assemble or link command; the
    // step runs only on true (the target reports why not through the builder).
    virtual bool addTargetOptions(const ToolStep &step, QStringList &arguments, Builder *builder) = 0;
    virtual QStringList archiveArguments(const ToolStep &step) = 0;
    // The image conversion and the listing after a link; empty when none is asked for. The
    // file each writes goes to file.
    virtual QStringList imageArguments(const ToolStep &step, QString &file) = 0;
    virtual QStringList listingArguments(const ToolStep &step, QString &file) = 0;
    // Runs the project's link patch command inside the link step.
    virtual void runLinkPatchCommand(const ToolStep &step, Builder *builder) = 0;

    // The build the step belongs to: whether it failed or was stopped, and marking it failed.
    virtual bool buildFailed() const = 0;
    virtual bool buildTerminated() const = 0;
    virtual void setBuildFailed(bool failed) = 0;
    // Counts the changes to the project's properties: what was worked out under one count holds
    // while it stays.
    virtual unsigned propertyRevision() const = 0;
};
