// How the host flavours' steps are emitted: the argument lists their project systems answer
// through the narrow queries, handed to the builder with the strip, image, symbol and clean-up
// commands after a link.
#include "project/flavours/host/HostToolchains.h"

#include "core/ApplicationPaths.h"
#include "project/build/Builder.h"
#include "project/flavours/host/CLDependencyFile.h"
#include "project/flavours/host/CLDiagnosticParser.h"
#include "project/model/ProjectElement.h"

#include <QFile>
#include <QFileInfo>

// ---- GCC

void GCCToolchain::toolCommand(const ToolStep &step, Builder *builder)
{
    if (!builder)
        return;
    ProjectElement *node = step.node;
    const QString &configuration = step.configuration;
    const BuildKind kind = step.kind;
    const QString &output = step.output;
    const QString &absoluteOutput = step.absoluteOutput;
    const QStringList &inputs = step.inputs;
    GCCProjectQuery &project = m_project;
    const QString directory = project.stepDirectory(step);
    if (isSourceBuildKind(kind)) {
        QStringList arguments;
        QString error;
        if (!project.compileArguments(step, arguments, error)) {
            builder->logError(error);
            project.setBuildFailed(true);  // a step that cannot be made has failed, as a tool that fails
            return;
        }
        if (!project.acceptCommand(step, arguments, builder))
            return;
        builder->beginStep(node, QStringLiteral("Compiling ") + builder->singleQuoted(node->displayName()),
                           configuration, 0);
        builder->runCommand(directory, arguments, absoluteOutput);
        builder->endStep(node, configuration);
    } else if (kind == BuildKind::Link) {
        QStringList arguments = project.linkArguments(step);
        if (!project.acceptCommand(step, arguments, builder))
            return;
        const QFileInfo full(absoluteOutput);
        builder->beginStep(node, QStringLiteral("Linking ") + builder->singleQuoted(full.fileName()), configuration, 0);
        builder->runCommand(directory, arguments, absoluteOutput);
        project.runLinkPatchCommand(step, builder);
        if (!project.buildFailed() && !project.buildTerminated()
            && project.optionIsYes(step, "gcc_strip_symbols"))
            builder->runCommand(directory, {project.toolPath(step, "strip"), output}, QString());
        if (!project.buildFailed() && !project.buildTerminated()
            && project.optionIsYes(step, "linker_strip_debug_information"))
            builder->runCommand(
                directory, {project.toolPath(step, "strip"), QStringLiteral("-S"), output}, QString());
        const QString format = project.option(step, "linker_output_format");
        if (format != QLatin1String("None") && !format.isEmpty()) {
            const QString name = full.fileName();
            const int dot = name.lastIndexOf(u'.');
            const QString image = full.absolutePath() + u'/' + (dot < 0 ? name : name.left(dot)) + u'.' + format;
            const QString flag = format == QLatin1String("bin")   ? QStringLiteral("-Obinary")
                                 : format == QLatin1String("hex") ? QStringLiteral("-Oihex")
                                                                  : QStringLiteral("-O") + format;
            builder->runCommand(directory, {project.toolPath(step, "objcopy"), output, image, flag},
                                image);
        }
        builder->endStep(node, configuration);
    } else if (kind == BuildKind::Archive) {
        // Members of an earlier build must not survive in the new library.
        QFile::remove(absoluteOutput);
        QStringList arguments{project.toolPath(step, "ar"), QStringLiteral("-rcs"), output};
        arguments += inputs;
        builder->beginStep(node,
                           QStringLiteral("Archiving ") + builder->singleQuoted(QFileInfo(absoluteOutput).fileName()),
                           configuration, 0);
        builder->runCommand(directory, arguments, absoluteOutput);
        builder->runCommand(directory, {project.toolPath(step, "ranlib"), output}, QString());
        builder->endStep(node, configuration);
    }
}

QStringList GCCToolchain::readDependencies(const QString &baseDirectory, const QString &, const QString &objectPath)
{
    return readMakeDependencies(baseDirectory, objectPath);
}

// ---- cl, link and lib

void CLToolchain::toolCommand(const ToolStep &step, Builder *builder)
{
    if (!builder)
        return;
    ProjectElement *node = step.node;
    const QString &configuration = step.configuration;
    const BuildKind kind = step.kind;
    const QString &output = step.output;
    const QString &absoluteOutput = step.absoluteOutput;
    const QStringList &inputs = step.inputs;
    CLProjectQuery &project = m_project;
    auto *parser = dynamic_cast<CLDiagnosticParser *>(builder->diagnosticParser());
    const QString directory = project.stepDirectory(step);
    if (isSourceBuildKind(kind)) {
        const QString source = inputs.value(0);
        const QStringList arguments = project.compileArguments(step);
        if (parser)
            parser->beginCompile(source, absoluteOutput);
        project.handOver(step, QStringLiteral("Compiling ") + builder->singleQuoted(node->displayName()), arguments,
                         builder);
        builder->endStep(node, configuration);
        // A builder that ran the compile has delivered its include report by now; one that
        // records (parallel builds) or exports has not, and the parser finishes it later.
        if (parser)
            parser->finishCompile();
    } else if (kind == BuildKind::Link) {
        QString pdbPath;
        const QStringList arguments = project.linkArguments(step, pdbPath);
        if (parser)
            parser->beginOtherCommand();
        project.handOver(step, QStringLiteral("Linking ") + builder->singleQuoted(QFileInfo(absoluteOutput).fileName()),
                         arguments, builder);
        builder->endStep(node, configuration);
        project.runLinkPatchCommand(step, builder);
        if (project.buildFailed() || project.buildTerminated())
            return;
        if (project.optionIsYes(step, "linker_generate_breakpad_symbols")) {
            const QString symbols = project.breakpadSymbolsDirectory(step);
            if (!symbols.isEmpty() && QFileInfo(symbols).isDir())
                builder->runCommand(directory,
                                    {installationDirectory() + QStringLiteral("/bin/dbgextract"),
                                     QStringLiteral("-extract-symbols-to-dir"), output, symbols},
                                    QString());
        }
        if (project.optionIsYes(step, "linker_strip_debug_information") && !pdbPath.isEmpty())
            builder->runCommand(directory, {installationDirectory() + QStringLiteral("/bin/filedelete"), pdbPath},
                                QString());
    } else if (kind == BuildKind::Archive) {
        if (parser)
            parser->beginOtherCommand();
        project.handOver(step,
                         QStringLiteral("Archiving ") + builder->singleQuoted(QFileInfo(absoluteOutput).fileName()),
                         project.archiveArguments(step), builder);
        builder->endStep(node, configuration);
    }
}

QStringList CLToolchain::readDependencies(const QString &, const QString &, const QString &objectPath)
{
    return readCLDependencyFile(objectPath);
}
