// How the host flavours' steps are emitted: the argument lists of their project systems
// handed to the builder with the strip, image, symbol and clean-up commands after a link.
#include "project/flavours/host/HostToolchains.h"

#include "core/ApplicationPaths.h"
#include "project/build/Builder.h"
#include "project/flavours/host/CLBuildSystem.h"
#include "project/flavours/host/CLDependencyFile.h"
#include "project/flavours/host/CLDiagnosticParser.h"
#include "project/flavours/host/GCCProjectSystem.h"
#include "project/model/ProjectElement.h"
#include "properties/PropertyClass.h"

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
    GCCProjectSystem &system = m_system;
    const QString directory = system.commandDirectory(node);
    if (isSourceBuildKind(kind)) {
        QStringList arguments;
        QString error;
        if (!system.compileArguments(node, configuration, kind, inputs.value(0), output, arguments, error)) {
            builder->logError(error);
            system.setBuildFailed(true);  // a step that cannot be made has failed, as a tool that fails
            return;
        }
        if (!system.acceptCommand(node, configuration, kind, arguments, builder))
            return;
        builder->beginStep(node, QStringLiteral("Compiling ") + builder->singleQuoted(node->displayName()),
                           configuration, 0);
        builder->runCommand(directory, arguments, absoluteOutput);
        builder->endStep(node, configuration);
    } else if (kind == BuildKind::Link) {
        QStringList arguments = system.linkArguments(node, configuration, output, inputs);
        if (!system.acceptCommand(node, configuration, kind, arguments, builder))
            return;
        const QFileInfo full(absoluteOutput);
        builder->beginStep(node, QStringLiteral("Linking ") + builder->singleQuoted(full.fileName()), configuration, 0);
        builder->runCommand(directory, arguments, absoluteOutput);
        system.runLinkPatchCommand(node, configuration, absoluteOutput, builder);
        if (!system.buildFailed() && !system.buildTerminated()
            && system.is(node, "gcc_strip_symbols", configuration, "Yes"))
            builder->runCommand(directory, {system.toolPath(node, configuration, "strip"), output}, QString());
        if (!system.buildFailed() && !system.buildTerminated()
            && system.is(node, "linker_strip_debug_information", configuration, "Yes"))
            builder->runCommand(
                directory, {system.toolPath(node, configuration, "strip"), QStringLiteral("-S"), output}, QString());
        const QString format = system.value(node, "linker_output_format", configuration);
        if (format != QLatin1String("None") && !format.isEmpty()) {
            const QString name = full.fileName();
            const int dot = name.lastIndexOf(u'.');
            const QString image = full.absolutePath() + u'/' + (dot < 0 ? name : name.left(dot)) + u'.' + format;
            const QString flag = format == QLatin1String("bin")   ? QStringLiteral("-Obinary")
                                 : format == QLatin1String("hex") ? QStringLiteral("-Oihex")
                                                                  : QStringLiteral("-O") + format;
            builder->runCommand(directory, {system.toolPath(node, configuration, "objcopy"), output, image, flag},
                                image);
        }
        builder->endStep(node, configuration);
    } else if (kind == BuildKind::Archive) {
        // Members of an earlier build must not survive in the new library.
        QFile::remove(absoluteOutput);
        QStringList arguments{system.toolPath(node, configuration, "ar"), QStringLiteral("-rcs"), output};
        arguments += inputs;
        builder->beginStep(node,
                           QStringLiteral("Archiving ") + builder->singleQuoted(QFileInfo(absoluteOutput).fileName()),
                           configuration, 0);
        builder->runCommand(directory, arguments, absoluteOutput);
        builder->runCommand(directory, {system.toolPath(node, configuration, "ranlib"), output}, QString());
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
    CLBuildSystem &system = m_system;
    auto *parser = dynamic_cast<CLDiagnosticParser *>(builder->diagnosticParser());
    const QString directory = system.nodeDirectory(system.projectOf(node));
    if (isSourceBuildKind(kind)) {
        const QString source = inputs.value(0);
        const QStringList arguments = system.compileArguments(node, configuration, kind, source, output);
        if (parser)
            parser->beginCompile(source, absoluteOutput);
        system.handOver(node, configuration, QStringLiteral("Compiling ") + builder->singleQuoted(node->displayName()),
                        arguments, absoluteOutput, builder);
        builder->endStep(node, configuration);
        // A builder that ran the compile has delivered its include report by now; one that
        // records (parallel builds) or exports has not, and the parser finishes it later.
        if (parser)
            parser->finishCompile();
    } else if (kind == BuildKind::Link) {
        QString pdbPath;
        const QStringList arguments =
            system.linkArguments(node, configuration, output, absoluteOutput, inputs, pdbPath);
        if (parser)
            parser->beginOtherCommand();
        system.handOver(node, configuration,
                        QStringLiteral("Linking ") + builder->singleQuoted(QFileInfo(absoluteOutput).fileName()),
                        arguments, absoluteOutput, builder);
        builder->endStep(node, configuration);
        system.runLinkPatchCommand(node, configuration, absoluteOutput, builder);
        if (system.buildFailed() || system.buildTerminated())
            return;
        if (system.is(node, "linker_generate_breakpad_symbols", configuration, "Yes")) {
            const PropertyClass *property =
                system.findPropertyClass(QStringLiteral("linker_breakpad_symbols_directory"));
            const QString symbols =
                property ? system.expandMacros(node, system.propertyValue(node, property, configuration), configuration)
                         : QString();
            if (!symbols.isEmpty() && QFileInfo(symbols).isDir())
                builder->runCommand(directory,
                                    {installationDirectory() + QStringLiteral("/bin/dbgextract"),
                                     QStringLiteral("-extract-symbols-to-dir"), output, symbols},
                                    QString());
        }
        if (system.is(node, "linker_strip_debug_information", configuration, "Yes") && !pdbPath.isEmpty())
            builder->runCommand(directory, {installationDirectory() + QStringLiteral("/bin/filedelete"), pdbPath},
                                QString());
    } else if (kind == BuildKind::Archive) {
        if (parser)
            parser->beginOtherCommand();
        system.handOver(node, configuration,
                        QStringLiteral("Archiving ") + builder->singleQuoted(QFileInfo(absoluteOutput).fileName()),
                        system.archiveArguments(output, inputs), absoluteOutput, builder);
        builder->endStep(node, configuration);
    }
}

QStringList CLToolchain::readDependencies(const QString &, const QString &, const QString &objectPath)
{
    return readCLDependencyFile(objectPath);
}
