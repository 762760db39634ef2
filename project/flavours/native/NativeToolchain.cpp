// How the native toolchain's steps are emitted: the argument lists the project answers (after
// the target's options) wrapped in the builder's groups, the image and listing after a
// link, and the object's recorded dependencies.
#include "project/flavours/native/NativeToolchain.h"

#include "objfile/VobjDependencies.h"
#include "project/build/Builder.h"
#include "project/flavours/native/NativeProjectQuery.h"
#include "project/model/ProjectElement.h"

#include <QFileInfo>

void NativeToolchain::toolCommand(const ToolStep &step, Builder *builder)
{
    if (!builder)
        return;
    ProjectElement *node = step.node;
    const QString &configuration = step.configuration;
    const BuildKind kind = step.kind;
    const QString &output = step.output;
    NativeProjectQuery &project = m_project;
    const QString directory = project.stepDirectory(step);
    QStringList arguments;
    QString error;
    if (kind == BuildKind::CompileC || kind == BuildKind::Assemble) {
        if (!project.compileArguments(step, arguments, error)) {
            builder->logError(error);
            project.setBuildFailed(true);  // a step that cannot be made has failed, as a tool that fails
            return;
        }
        if (!project.addTargetOptions(step, arguments, builder))
            return;
        builder->beginStep(node,
                           (kind == BuildKind::CompileC ? QStringLiteral("Compiling ")
                                                        : QStringLiteral("Assembling "))
                               + builder->singleQuoted(node->displayName()),
                           configuration, 0);
        builder->runCommand(directory, arguments, step.absoluteOutput);
        builder->endStep(node, configuration);
    } else if (kind == BuildKind::Link) {
        QStringList messages;
        const bool ok = project.linkArguments(step, arguments, error, messages);
        for (const QString &message : std::as_const(messages))
            builder->logMessage(message);
        if (!ok) {
            builder->logError(error);
            project.setBuildFailed(true);
            return;
        }
        if (!project.addTargetOptions(step, arguments, builder))
            return;
        builder->beginStep(node, QStringLiteral("Linking ") + builder->singleQuoted(QFileInfo(output).fileName()),
                           configuration, 0);
        QString image;
        const QStringList conversion = project.imageArguments(step, image);
        // The image of an earlier build must not outlive a link that fails: beside no
        // executable it would pass for this build's program.
        if (!conversion.isEmpty())
            builder->runCommand(directory, {QStringLiteral("filedelete"), image}, QString());
        builder->runCommand(directory, arguments, step.absoluteOutput);
        project.runLinkPatchCommand(step, builder);
        if (!project.buildFailed() && !project.buildTerminated()) {
            if (!conversion.isEmpty())
                builder->runCommand(directory, conversion, image);
        }
        if (!project.buildFailed() && !project.buildTerminated()) {
            QString listing;
            const QStringList lister = project.listingArguments(step, listing);
            if (!lister.isEmpty())
                builder->runCommand(directory, lister, listing);
        }
        builder->endStep(node, configuration);
    } else if (kind == BuildKind::Archive) {
        builder->beginStep(node, QStringLiteral("Archiving ") + builder->singleQuoted(QFileInfo(output).fileName()),
                           configuration, 0);
        builder->runCommand(directory, project.archiveArguments(step), step.absoluteOutput);
        builder->endStep(node, configuration);
    }
}

bool NativeToolchain::commandText(const ToolStep &step, QString &text)
{
    // The step is emitted to a builder that only collects: what it would run is what it
    // records. A step that cannot be made says so in the text, which no recorded run has.
    ExportBuilder collector;
    const bool failed = m_project.buildFailed();
    toolCommand(step, &collector);
    m_project.setBuildFailed(failed);
    text = collector.lines().join(QLatin1Char('\n')) + QLatin1Char('\n');
    return true;
}

QStringList NativeToolchain::readDependencies(const QString &, const QString &, const QString &objectPath)
{
    QStringList result;
    for (const std::string &entry : vobjReadDependencies(objectPath.toStdString()))
        if (!entry.empty())
            result.append(QString::fromStdString(entry));
    return result;
}
