// How the native toolchain's steps are emitted: the argument lists of the native project system
// (after the target's hook) wrapped in the builder's groups, the image and listing after a
// link, and the object's recorded dependencies.
#include "project/flavours/native/NativeToolchain.h"

#include "objfile/VobjDependencies.h"
#include "project/build/Builder.h"
#include "project/flavours/native/VobjProjectSystem.h"
#include "project/model/ProjectElement.h"

#include <QFileInfo>

void NativeToolchain::toolCommand(const ToolStep &step, Builder *builder)
{
    if (!builder)
        return;
    ProjectElement *node = step.node;
    const QString &configuration = step.configuration;
    const int kind = step.kind;
    const QString &output = step.output;
    const QString &absoluteOutput = step.absoluteOutput;
    const QStringList &inputs = step.inputs;
    VobjProjectSystem &system = m_system;
    const QString directory = system.projectDirectory(node);
    QStringList arguments;
    QString error;
    if (kind == 2 || kind == 4) {
        if (!system.compileArguments(node, configuration, kind, inputs.value(0), output, arguments, error)) {
            builder->logError(error);
            system.setBuildFailed(true);  // a step that cannot be made has failed, as a tool that fails
            return;
        }
        if (!system.addTargetToolOptions(node, configuration, kind, arguments, builder))
            return;
        builder->beginStep(node,
                           (kind == 2 ? QStringLiteral("Compiling ") : QStringLiteral("Assembling "))
                               + builder->singleQuoted(node->displayName()),
                           configuration, 0);
        builder->runCommand(directory, arguments, absoluteOutput);
        builder->endStep(node, configuration);
    } else if (kind == 7) {
        QStringList messages;
        const bool ok = system.linkArguments(node, configuration, output, inputs, arguments, error, messages);
        for (const QString &message : std::as_const(messages))
            builder->logMessage(message);
        if (!ok) {
            builder->logError(error);
            system.setBuildFailed(true);
            return;
        }
        if (!system.addTargetToolOptions(node, configuration, kind, arguments, builder))
            return;
        builder->beginStep(node, QStringLiteral("Linking ") + builder->singleQuoted(QFileInfo(output).fileName()),
                           configuration, 0);
        QString image;
        const QStringList conversion = system.imageArguments(node, configuration, output, absoluteOutput, image);
        // The image of an earlier build must not outlive a link that fails: beside no
        // executable it would pass for this build's program.
        if (!conversion.isEmpty())
            builder->runCommand(directory, {QStringLiteral("filedelete"), image}, QString());
        builder->runCommand(directory, arguments, absoluteOutput);
        system.runLinkPatchCommand(node, configuration, absoluteOutput, builder);
        if (!system.buildFailed() && !system.buildTerminated()) {
            if (!conversion.isEmpty())
                builder->runCommand(directory, conversion, image);
        }
        if (!system.buildFailed() && !system.buildTerminated()) {
            QString listing;
            const QStringList lister = system.listingArguments(node, configuration, output, absoluteOutput, listing);
            if (!lister.isEmpty())
                builder->runCommand(directory, lister, listing);
        }
        builder->endStep(node, configuration);
    } else if (kind == 8) {
        builder->beginStep(node, QStringLiteral("Archiving ") + builder->singleQuoted(QFileInfo(output).fileName()),
                           configuration, 0);
        builder->runCommand(directory, system.archiveArguments(node, configuration, output, inputs), absoluteOutput);
        builder->endStep(node, configuration);
    }
}

bool NativeToolchain::commandText(const ToolStep &step, QString &text)
{
    // The step is emitted to a builder that only collects: what it would run is what it
    // records. A step that cannot be made says so in the text, which no recorded run has.
    ExportBuilder collector;
    const bool failed = m_system.buildFailed();
    toolCommand(step, &collector);
    m_system.setBuildFailed(failed);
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
