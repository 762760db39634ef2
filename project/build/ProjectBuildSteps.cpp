// The project-level steps of a build: linking, archiving, externally built projects, staging
// and combining, run after the project's own files have been built.
#include "core/FileOperations.h"
#include "core/PunctuationProvider.h"
#include "project/build/Builder.h"
#include "project/model/CommandLineSplit.h"
#include "project/model/StandardProjectSystem.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString quotedAll(const QStringList &list)
{
    QStringList quoted;
    for (const QString &entry : list)
        quoted.append(QLatin1Char('"') + entry + QLatin1Char('"'));
    return quoted.join(QLatin1Char(' '));
}

QString quotedFileName(const QString &path)
{
    return sharedPunctuationProvider().singleQuoted(QFileInfo(path).fileName());
}
} // namespace

bool writeObjectsFile(const QString &path, const QStringList &list)
{
    QByteArray text;
    for (const QString &entry : list)
        text += '"' + entry.toUtf8() + "\"\n";
    return writeBuildTextFile(path, text);
}

void StandardProjectSystem::collectObjectFiles(ProjectElement *first, const QString &configuration, QStringList &list,
                                               bool absolute, unsigned flags)
{
    for (ProjectElement *node = first; node; node = node->nextElement()) {
        const QString name = nodeOutputPath(node, configuration, absolute);
        if (!name.isEmpty())
            list.append(name);
        if (isFolder(node) && !(flags & BuildFlags::DisableUnity)
            && !expanded(node, "unity_build_file_name", configuration).isEmpty()) {
            QList<ProjectElement *> included;
            QList<ProjectElement *> excluded;
            collectUnityFiles(firstChild(node), configuration, unityPatterns(node, configuration), included, excluded);
            for (ProjectElement *file : excluded) {
                const QString output = nodeOutputPath(file, configuration, absolute);
                if (!output.isEmpty())
                    list.append(output);
            }
        } else {
            collectObjectFiles(firstChild(node), configuration, list, absolute, flags);
        }
    }
}

void StandardProjectSystem::collectInputFileNames(ProjectElement *first, const QString &configuration,
                                                  QStringList &list)
{
    for (ProjectElement *node = first; node; node = node->nextElement()) {
        if (isFile(node) && value(node, "build_exclude_from_build", configuration) == QLatin1String("No"))
            list.append(expandedFileName(node, configuration));
        else
            collectInputFileNames(firstChild(node), configuration, list);
    }
}

void StandardProjectSystem::removeExecutableOutputs(ProjectElement *node, const QString &configuration,
                                                    const QString &path, bool quiet, Builder *builder)
{
    removeOutputFile(path, quiet, builder);
    QString extra;
    if (additionalOutputFileName(node, configuration, path, extra))
        removeOutputFile(extra, quiet, builder);
    QString map;
    if (mapFileName(node, configuration, path, map))
        removeOutputFile(map, quiet, builder);
}

QStringList StandardProjectSystem::linkOtherOutputs(ProjectElement *node, const QString &configuration,
                                                    const QString &path)
{
    QStringList outputs;
    QString extra;
    if (additionalOutputFileName(node, configuration, path, extra))
        outputs.append(extra);
    QString map;
    if (mapFileName(node, configuration, path, map))
        outputs.append(map);
    return outputs;
}

void StandardProjectSystem::runLinkPatchCommand(ProjectElement *node, const QString &configuration,
                                                const QString &path, Builder *builder)
{
    if (buildFailed() || buildTerminated() || !builder)
        return;
    MacroMap macros;
    macros.insert(QStringLiteral("TargetPath"), path);
    const QStringList args = splitCommandLine(expandedWith(node, "linker_patch_build_command", configuration, macros));
    if (!args.isEmpty())
        builder->runCommand(expanded(node, "linker_patch_build_command_wd", configuration), args, QString());
}

bool StandardProjectSystem::externalObjectsMacros(ProjectElement *node, const QString &configuration,
                                                  const QString &base, const QStringList &inputs,
                                                  const QString &absOut, const QString &out, Builder *builder,
                                                  MacroMap &macros)
{
    const QString objectsName = expanded(node, "external_objects_file_name", configuration);
    if (!objectsName.isEmpty()) {
        const QString objectsPath =
            QFileInfo(objectsName).isRelative() ? base + QLatin1Char('/') + objectsName : objectsName;
        if (!writeObjectsFile(objectsPath, inputs)) {
            builder->logError(QStringLiteral("Cannot write ") + objectsPath);
            setBuildFailed(true);
            return false;
        }
        macros.insert(QStringLiteral("ObjectsFilePath"), objectsPath);
    } else {
        macros.insert(QStringLiteral("Objects"), quotedAll(inputs));
    }
    macros.insert(QStringLiteral("TargetPath"), absOut);
    macros.insert(QStringLiteral("RelTargetPath"), out);
    return true;
}

bool StandardProjectSystem::linkStep(ProjectElement *node, const QString &configuration, Builder *builder,
                                     Idler *idler, unsigned flags, bool rebuild)
{
    const bool quiet = flags & BuildFlags::Quiet;
    idler->stepDone(node, configuration);
    const QString base = projectBaseDirectory(node);
    const QString out = outputFilePath(BuildKind::Link, node, configuration, false);
    QStringList inputs;
    collectObjectFiles(firstChild(node), configuration, inputs, false, flags);
    if (!inputs.isEmpty()) {
        QStringList sorted = inputs;
        sorted.sort();
        for (qsizetype i = 1; i < sorted.size(); ++i) {
            if (sorted[i] == sorted[i - 1]) {
                if (builder)
                    builder->logError(QStringLiteral("The object file ") + sorted[i]
                                      + QStringLiteral(" has been supplied more than once"));
                setBuildFailed(true);
                return false;
            }
        }
    }
    for (ProjectElement *project : dependencyClosure(node, configuration)) {
        if (value(project, "build_exclude_from_build", configuration) != QLatin1String("No"))
            continue;
        const QString type = projectType(project, configuration);
        if (type == QLatin1String("Library") || type == QLatin1String("Externally Built Library")) {
            const QString library = outputFilePath(BuildKind::Archive, project, configuration, true);
            if (!library.isEmpty())
                inputs.append(library);
        } else if (type == QLatin1String("Object file")) {
            collectObjectFiles(firstChild(project), configuration, inputs, true, flags);
        }
    }
    for (const QString &extra : additionalLinkInputs(node, configuration)) {
        QString absolute;
        qint64 time = 0;
        if (checkFileExists(base, extra, absolute, time, builder, false))
            inputs.append(extra);
    }

    QString absOut;
    qint64 outTime = 0;
    QStringList checkList = inputs;
    QString script;
    if (linkerScriptFileName(node, configuration, script)) {
        checkList.append(script);
    } else {
        QString map;
        if (memoryMapFileName(node, configuration, map))
            checkList.append(map);
        QString placement;
        if (sectionPlacementFileName(node, configuration, placement))
            checkList.append(placement);
    }
    const bool haveOutput = checkFileExists(base, out, absOut, outTime, builder, quiet);
    QString commands;
    const bool recorded = value(node, "external_link_command", configuration).isEmpty()
        && toolCommandText(node, configuration, BuildKind::Link, out, absOut, inputs, commands);
    if (haveOutput && !rebuild && inputsOlderThan(base, out, outTime, checkList, builder, quiet)
        && isUpToDate(node, configuration, outTime, BuildKind::Link, builder, quiet)
        && additionalOutputExists(node, configuration, absOut, builder, quiet)
        && mapFileExists(node, configuration, absOut, builder, quiet)
        && (!recorded || commandLinesUnchanged(out, absOut, commands, builder, quiet))) {
        if (!quiet && builder)
            builder->logUpToDate(QLatin1Char('\'') + out + QStringLiteral("' is up to date"));
        return false;
    }
    if (flags & BuildFlags::CleanFirst) {
        removeExecutableOutputs(node, configuration, absOut, quiet, builder);
        removeFile(commandRecordPath(absOut));
    }
    if ((flags & BuildFlags::CleanOnly) || !builder)
        return true;

    const QStringList pre = splitCommandLine(expanded(node, "linker_pre_build_command", configuration));
    if (!pre.isEmpty()) {
        builder->beginStep(node, QStringLiteral("Pre-link command "), configuration, 0);
        builder->runCommand(expanded(node, "linker_pre_build_command_wd", configuration), pre, QString());
        builder->endStep(node, configuration);
    }
    if (!buildFailed() && !buildTerminated()) {
        if (!value(node, "external_link_command", configuration).isEmpty()) {
            MacroMap macros;
            if (!externalObjectsMacros(node, configuration, base, inputs, absOut, out, builder, macros))
                return true;
            QString map;
            if (mapFileName(node, configuration, absOut, map))
                macros.insert(QStringLiteral("MapPath"), map);
            macros.insert(QStringLiteral("LinkOptions"),
                          optionList(QString(), node, cls("linker_additional_options"), configuration, true, true, false)
                              .join(QLatin1Char(' ')));
            if (!script.isEmpty())
                macros.insert(QStringLiteral("LinkerScriptPath"), script);
            const QStringList args =
                splitCommandLine(expandedWith(node, "external_link_command", configuration, macros));
            if (!args.isEmpty()) {
                builder->beginStep(node, QStringLiteral("Linking ") + quotedFileName(absOut), configuration, 0);
                builder->setOtherOutputs(linkOtherOutputs(node, configuration, absOut));
                builder->runCommand(base, args, absOut);
                builder->setOtherOutputs({});
                builder->endStep(node, configuration);
            }
        } else {
            builder->setOtherOutputs(linkOtherOutputs(node, configuration, absOut));
            toolCommand(node, configuration, BuildKind::Link, out, absOut, inputs, builder);
            builder->setOtherOutputs({});
            if (recorded && !buildFailed() && !buildTerminated())
                builder->recordCommandLines(commandRecordPath(absOut), commands);
        }
    }
    if (!buildFailed() && !buildTerminated()) {
        MacroMap macros;
        macros.insert(QStringLiteral("TargetPath"), absOut);
        macros.insert(QStringLiteral("RelTargetPath"), out);
        macros.insert(QStringLiteral("PostLinkOutputFilePath"),
                      expanded(node, "linker_post_build_command_output_file", configuration));
        const QStringList post =
            splitCommandLine(expandedWith(node, "linker_post_build_command", configuration, macros));
        if (!post.isEmpty()) {
            builder->beginStep(node, QStringLiteral("Post-link command "), configuration, 0);
            builder->runCommand(expanded(node, "linker_post_build_command_wd", configuration), post, QString());
            builder->endStep(node, configuration);
        }
    }
    return true;
}

bool StandardProjectSystem::archiveStep(ProjectElement *node, const QString &configuration, Builder *builder,
                                        Idler *idler, unsigned flags, bool rebuild)
{
    const bool quiet = flags & BuildFlags::Quiet;
    idler->stepDone(node, configuration);
    const QString base = projectBaseDirectory(node);
    const QString out = outputFilePath(BuildKind::Archive, node, configuration, false);
    QStringList inputs;
    collectObjectFiles(firstChild(node), configuration, inputs, false, flags);
    QString absOut;
    qint64 outTime = 0;
    const bool haveOutput = checkFileExists(base, out, absOut, outTime, builder, quiet);
    QString commands;
    const bool recorded = value(node, "external_archive_command", configuration).isEmpty()
        && toolCommandText(node, configuration, BuildKind::Archive, out, absOut, inputs, commands);
    if (haveOutput && !rebuild && inputsOlderThan(base, out, outTime, inputs, builder, quiet)
        && isUpToDate(node, configuration, outTime, BuildKind::Archive, builder, quiet)
        && (!recorded || commandLinesUnchanged(out, absOut, commands, builder, quiet))) {
        if (!quiet && builder)
            builder->logUpToDate(QLatin1Char('\'') + out + QStringLiteral("' is up to date"));
        return false;
    }
    if (flags & BuildFlags::CleanFirst) {
        removeOutputFile(absOut, quiet, builder);
        removeFile(commandRecordPath(absOut));
    }
    if ((flags & BuildFlags::CleanOnly) || !builder)
        return true;
    if (!value(node, "external_archive_command", configuration).isEmpty()) {
        MacroMap macros;
        if (!externalObjectsMacros(node, configuration, base, inputs, absOut, out, builder, macros))
            return true;
        const QStringList args = splitCommandLine(expandedWith(node, "external_archive_command", configuration, macros));
        if (!args.isEmpty()) {
            builder->beginStep(node, QStringLiteral("Archiving ") + quotedFileName(absOut), configuration, 0);
            builder->runCommand(base, args, absOut);
            builder->endStep(node, configuration);
        }
    } else {
        toolCommand(node, configuration, BuildKind::Archive, out, absOut, inputs, builder);
        if (recorded && !buildFailed() && !buildTerminated())
            builder->recordCommandLines(commandRecordPath(absOut), commands);
    }
    return true;
}

bool StandardProjectSystem::externalBuildStep(ProjectElement *node, const QString &configuration, Builder *builder,
                                              unsigned flags)
{
    if (!builder)
        return false;
    const QString base = projectBaseDirectory(node);
    const QString clean = expanded(node, "external_clean_command", configuration);
    if ((flags & BuildFlags::CleanFirst) && !clean.isEmpty()) {
        builder->beginStep(node, QStringLiteral("Running Clean command ") + node->displayName(), configuration, 0);
        builder->runCommand(base, splitCommandLine(clean), QString());
        builder->endStep(node, configuration);
    }
    const QString buildCommand = expanded(node, "external_build_command", configuration);
    if (buildFailed() || buildTerminated() || (flags & BuildFlags::CleanOnly) || buildCommand.isEmpty())
        return false;
    builder->beginStep(node, QStringLiteral("Running Build command ") + node->displayName(), configuration, 0);
    builder->runCommand(base, splitCommandLine(buildCommand), outputFilePath(BuildKind::Prebuilt, node, configuration, true));
    builder->endStep(node, configuration);
    return true;
}

bool StandardProjectSystem::stageStep(ProjectElement *node, const QString &configuration, Builder *builder,
                                      Idler *idler, unsigned flags, bool rebuild)
{
    const bool quiet = flags & BuildFlags::Quiet;
    if (isProject(node)) {
        const QString post = expanded(node, "stage_post_build_command", configuration);
        if (post.isEmpty())
            return rebuild;
        if (!rebuild)
            return false;
        if (!(flags & BuildFlags::CleanOnly) && builder) {
            builder->beginStep(node, QStringLiteral("Post-stage command"), configuration, 0);
            builder->runCommand(expanded(node, "stage_post_build_command_wd", configuration), splitCommandLine(post),
                                QString());
            builder->endStep(node, configuration);
        }
        return true;
    }
    idler->stepDone(node, configuration);
    const QString base = projectBaseDirectory(node);
    const QString out = outputFilePath(BuildKind::Stage, node, configuration, false);
    QString source = expandedFileName(node, configuration);
    if (QFileInfo(source).isRelative())
        source = base + QLatin1Char('/') + source;
    QString absOut;
    if (!out.isEmpty()) {
        qint64 outTime = 0;
        if (checkFileExists(base, out, absOut, outTime, builder, quiet) && !rebuild
            && inputsOlderThan(base, out, outTime, {source}, builder, quiet)
            && isUpToDate(node, configuration, outTime, BuildKind::Stage, builder, quiet)) {
            if (!quiet && builder)
                builder->logUpToDate(QLatin1Char('\'') + out + QStringLiteral("' is up to date."));
            return false;
        }
    }
    if (flags & BuildFlags::CleanFirst)
        removeOutputFile(absOut, quiet, builder);
    if ((flags & BuildFlags::CleanOnly) || !builder)
        return true;
    MacroMap macros;
    macros.insert(QStringLiteral("StageOutputFilePath"), absOut);
    const QStringList args = splitCommandLine(expandedWith(node, "stage_command", configuration, macros));
    const QString wd = expanded(node, "stage_command_wd", configuration);
    builder->beginStep(node, QStringLiteral("Copying ") + sharedPunctuationProvider().singleQuoted(node->displayName()),
                       configuration, 0);
    builder->runCommand(wd, args, absOut);
    if (!buildFailed() && !buildTerminated()) {
        const QString readOnly = value(node, "stage_set_readonly", configuration);
        if (!absOut.isEmpty() && readOnly != QLatin1String("Don't"))
            builder->runCommand(wd,
                                {QStringLiteral("fileperm"),
                                 readOnly == QLatin1String("Yes") ? QStringLiteral("-w") : QStringLiteral("+w"), absOut},
                                absOut);
    }
    // The step's group is closed also after a failure, so the log stays balanced.
    builder->endStep(node, configuration);
    return !buildFailed() && !buildTerminated();
}

bool StandardProjectSystem::combineStep(ProjectElement *node, const QString &configuration, Builder *builder,
                                        Idler *idler, unsigned flags, bool rebuild)
{
    const bool quiet = flags & BuildFlags::Quiet;
    idler->stepDone(node, configuration);
    const QString base = projectBaseDirectory(node);
    const QString out = outputFilePath(BuildKind::Combine, node, configuration, false);
    QStringList inputs;
    collectInputFileNames(firstChild(node), configuration, inputs);
    QString absOut;
    qint64 outTime = 0;
    if (checkFileExists(base, out, absOut, outTime, builder, quiet) && !rebuild
        && inputsOlderThan(base, out, outTime, inputs, builder, quiet)
        && isUpToDate(node, configuration, outTime, BuildKind::Combine, builder, quiet)) {
        if (!quiet && builder)
            builder->logUpToDate(QLatin1Char('\'') + out + QStringLiteral("' is up to date"));
        return false;
    }
    if (flags & BuildFlags::CleanFirst)
        removeOutputFile(absOut, quiet, builder);
    if ((flags & BuildFlags::CleanOnly) || !builder)
        return true;
    MacroMap macros;
    macros.insert(QStringLiteral("CombiningOutputFilePath"), absOut);
    macros.insert(QStringLiteral("CombiningRelInputPaths"), quotedAll(inputs));
    const QStringList args = splitCommandLine(expandedWith(node, "combine_command", configuration, macros));
    const QString wd = expanded(node, "combine_command_wd", configuration);
    builder->beginStep(node, QStringLiteral("Combining ") + sharedPunctuationProvider().singleQuoted(node->displayName()),
                       configuration, 0);
    if (args.isEmpty()) {
        builder->logError(QStringLiteral("No combine command"));
        setBuildFailed(true);
    } else {
        builder->runCommand(wd, args, absOut);
    }
    if (!buildFailed() && !buildTerminated()) {
        const QString readOnly = value(node, "combine_set_readonly", configuration);
        if (!absOut.isEmpty() && readOnly != QLatin1String("Don't"))
            builder->runCommand(wd,
                                {QStringLiteral("fileperm"),
                                 readOnly == QLatin1String("Yes") ? QStringLiteral("-w") : QStringLiteral("+w"), absOut},
                                absOut);
    }
    builder->endStep(node, configuration);
    return !buildFailed() && !buildTerminated();
}
