// Decides what one work step of a build runs: walks the node (children first), writes unity
// files, dispatches by build kind and emits the compile and assemble steps through a builder.
#include "core/FileOperations.h"
#include "core/PunctuationProvider.h"
#include "core/SaveFile.h"
#include "project/build/Builder.h"
#include "project/model/CommandLineSplit.h"
#include "project/model/StandardProjectSystem.h"
#include "properties/EscapedList.h"
#include "properties/MacroSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

bool writeBuildTextFile(const QString &path, const QByteArray &text)
{
    OutputSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text);
    return file.commit();
}

QString StandardProjectSystem::value(ProjectElement *node, const char *key, const QString &configuration) const
{
    return propertyValue(node, cls(key), configuration);
}

QString StandardProjectSystem::expanded(ProjectElement *node, const char *key, const QString &configuration)
{
    return expandedPropertyValue(node, cls(key), configuration);
}

QString StandardProjectSystem::expandedWith(ProjectElement *node, const char *key, const QString &configuration,
                                            const MacroMap &macros)
{
    return expandedPropertyValueWith(node, cls(key), configuration, macros);
}

QString StandardProjectSystem::projectBaseDirectory(ProjectElement *node)
{
    ProjectElement *project = isProject(node) ? node : projectOf(node);
    return elementBaseDirectory(project ? project : node);
}

QStringList StandardProjectSystem::unityPatterns(ProjectElement *folder, const QString &configuration) const
{
    return value(folder, "unity_build_exclude_filter", configuration).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

bool StandardProjectSystem::generateBuild(ProjectElement *node, const QString &configuration, Builder *builder,
                                          Idler *idler, unsigned flags)
{
    if (!node || node->isKind(ProjectElement::Configuration))
        return false;
    Idler silent;
    if (!idler)
        idler = &silent;
    idler->processEvents();
    bool rebuild = (flags & BuildFlags::ForceRebuild)
        || value(node, "build_always_rebuild", configuration) == QLatin1String("Yes");
    bool childrenDone = false;
    if (isFolder(node) && !(flags & BuildFlags::DisableUnity)
        && !value(node, "unity_build_file_name", configuration).isEmpty()) {
        if (!unityFolder(node, configuration, builder, idler, flags, rebuild))
            return false;
        childrenDone = true;
    }
    const BuildKind kind = nodeBuildKind(node, configuration);
    if (kind != BuildKind::Prebuilt && !childrenDone && !(flags & BuildFlags::NodeOnly)) {
        for (ProjectElement *child = firstChild(node); child && !buildFailed() && !buildTerminated();
             child = child->nextElement())
            if (generateBuild(child, configuration, builder, idler, flags))
                rebuild = true;
    }
    if (buildFailed() || buildTerminated())
        return false;
    switch (kind) {
    case BuildKind::None:
        return isFolder(node) ? rebuild : false;
    case BuildKind::Excluded:
        return false;
    case BuildKind::CompileC:
    case BuildKind::CompileCpp:
    case BuildKind::Assemble:
        return compileStep(kind, node, configuration, builder, idler, flags, rebuild);
    case BuildKind::Prebuilt:
        return isProject(node) ? externalBuildStep(node, configuration, builder, flags) : false;
    case BuildKind::Link:
        return linkStep(node, configuration, builder, idler, flags, rebuild);
    case BuildKind::Archive:
        return archiveStep(node, configuration, builder, idler, flags, rebuild);
    case BuildKind::Stage:
        return stageStep(node, configuration, builder, idler, flags, rebuild);
    case BuildKind::Combine:
        return combineStep(node, configuration, builder, idler, flags, rebuild);
    default:
        return true;
    }
}

// Returns false when the unity file had to be written and could not be (the step failed).
bool StandardProjectSystem::unityFolder(ProjectElement *node, const QString &configuration, Builder *builder,
                                        Idler *idler, unsigned flags, bool &rebuild)
{
    QList<ProjectElement *> included;
    QList<ProjectElement *> excluded;
    collectUnityFiles(firstChild(node), configuration, unityPatterns(node, configuration), included, excluded);
    const QString path = projectBaseDirectory(node) + QLatin1Char('/') + expanded(node, "unity_build_file_name", configuration);
    const bool quiet = flags & BuildFlags::Quiet;
    if (flags & BuildFlags::CleanFirst)
        removeOutputFile(path, quiet, builder);
    if (!(flags & BuildFlags::CleanOnly)) {
        bool write = rebuild || !QFileInfo::exists(path);
        if (!write) {
            ProjectElement *solution = solutionOf(node);
            const qint64 solutionTime = fileModificationTime(elementAbsolutePath(solution, configuration));
            write = fileModificationTime(path) < solutionTime;
        }
        if (write) {
            QByteArray text;
            for (ProjectElement *file : included)
                text += "#include \"" + elementAbsFilePath(file, configuration).toLocal8Bit() + "\"\n";
            createParentDirectory(path);
            // Only rewritten when the contents change, so an unchanged unity file stays up to date.
            QFile existing(path);
            const bool same = existing.open(QIODevice::ReadOnly) && existing.readAll() == text;
            existing.close();
            if (!same && !writeBuildTextFile(path, text)) {
                if (builder) {
                    builder->beginStep(node, QStringLiteral("Cannot write ") + path, configuration, 0);
                    builder->logError(QStringLiteral("Cannot write ") + path);
                    builder->endStep(node, configuration);
                }
                setBuildFailed(true);
                return false;
            }
        }
    }
    node->setFileName(path, false);
    node->setModified(false);
    forgetStepMacroTables();
    for (ProjectElement *file : excluded)
        if (generateBuild(file, configuration, builder, idler, flags))
            rebuild = true;
    return true;
}

void StandardProjectSystem::collectUnityFiles(ProjectElement *first, const QString &configuration,
                                              const QStringList &patterns, QList<ProjectElement *> &included,
                                              QList<ProjectElement *> &excluded)
{
    QList<QRegularExpression> expressions;
    for (const QString &pattern : patterns)
        expressions.append(QRegularExpression(
            QRegularExpression::wildcardToRegularExpression(pattern)));
    std::function<void(ProjectElement *)> walk = [&](ProjectElement *node) {
        for (; node; node = node->nextElement()) {
            if (isFile(node) && value(node, "build_exclude_from_build", configuration) == QLatin1String("No")) {
                const QString name = expandedFileName(node, configuration);
                const QString leaf = QFileInfo(name).fileName();
                bool match = false;
                for (const QRegularExpression &expression : expressions)
                    match = match || expression.match(name).hasMatch() || expression.match(leaf).hasMatch();
                (match ? excluded : included).append(node);
            } else {
                walk(firstChild(node));
            }
        }
    };
    walk(first);
}

bool StandardProjectSystem::compileStep(BuildKind kind, ProjectElement *node, const QString &configuration,
                                        Builder *builder, Idler *idler, unsigned flags, bool rebuild)
{
    const bool quiet = flags & BuildFlags::Quiet;
    idler->stepDone(node, configuration);
    const QString base = projectBaseDirectory(node);
    const QString out = m_outputs.depth ? keptOutput(kind, node, configuration).path
                                        : outputFilePath(kind, node, configuration, false);
    QString source = expandedFileName(node, configuration);
    QString absOut;
    qint64 outTime = 0;

    bool upToDate = checkFileExists(base, out, absOut, outTime, builder, quiet) && !rebuild
        && inputsOlderThan(base, out, outTime, {source}, builder, quiet);
    const char *commandKey = kind == BuildKind::CompileC ? "external_c_compile_command"
        : kind == BuildKind::CompileCpp                  ? "external_cpp_compile_command"
                                                         : "external_assemble_command";
    // The toolchain's own compile keeps a record of its command line; an external command
    // is the user's, and only its property changes count.
    QString commands;
    const bool recorded = value(node, commandKey, configuration).isEmpty()
        && toolCommandText(node, configuration, kind, out, absOut, {source}, commands);
    QStringList deps;
    if (upToDate) {
        deps = dependencyCache.value(absOut);
        if (deps.isEmpty())
            deps = readDependencies(base, source, absOut);
        if (deps.isEmpty())
            deps = {elementAbsFilePath(node, configuration)};
        upToDate = inputsOlderThan(base, out, outTime, deps, builder, quiet)
            && isUpToDate(node, configuration, outTime, kind, builder, quiet)
            && (!recorded || commandLinesUnchanged(out, absOut, commands, builder, quiet));
    }
    if (upToDate) {
        dependencyCache.insert(absOut, deps);
        if (!quiet && builder)
            builder->logUpToDate(QLatin1Char('\'') + out + QStringLiteral("' is up to date"));
        return false;
    }
    dependencyCache.remove(absOut);
    if (flags & BuildFlags::CleanFirst) {
        removeOutputFile(absOut, quiet, builder);
        removeFile(commandRecordPath(absOut));
    }
    if ((flags & BuildFlags::CleanOnly) || !builder)
        return true;

    const QStringList pre = splitCommandLine(expanded(node, "compile_pre_build_command", configuration));
    if (!pre.isEmpty()) {
        const QString wd = expanded(node, "compile_pre_build_command_wd", configuration);
        QString preOut = expanded(node, "compile_pre_build_command_output_file_name", configuration);
        if (!preOut.isEmpty() && QFileInfo(preOut).isRelative() && !wd.isEmpty())
            preOut = wd + QLatin1Char('/') + preOut;
        builder->beginStep(node, QStringLiteral("Pre-compile command "), configuration, 0);
        builder->runCommand(wd, pre, preOut);
        builder->endStep(node, configuration);
        if (!preOut.isEmpty())
            source = preOut;
        // The toolchain keeps the command it worked out for the text, for the step itself;
        // the pre-compile command may have written what that command reads (an options
        // file), so it is worked out afresh.
        QString fresh;
        if (recorded)
            toolCommandText(node, configuration, kind, out, absOut, {source}, fresh);
    }

    if (!buildFailed() && !buildTerminated()) {
        if (!value(node, commandKey, configuration).isEmpty()) {
            const QFileInfo objectInfo(absOut);
            MacroMap macros;
            macros.insert(QStringLiteral("TargetPath"), absOut);
            macros.insert(QStringLiteral("RelTargetPath"), out);
            macros.insert(QStringLiteral("DependencyPath"),
                          objectInfo.absolutePath() + QLatin1Char('/')
                              + objectInfo.fileName().section(QLatin1Char('.'), 0, 0) + QStringLiteral(".d"));
            macros.insert(QStringLiteral("Defines"),
                          optionList(QStringLiteral("-D"), node, cls("c_preprocessor_definitions"), configuration,
                                     true, true, false)
                              .join(QLatin1Char(' ')));
            macros.insert(QStringLiteral("Includes"),
                          optionList(QStringLiteral("-I"), node, cls("c_user_include_directories"), configuration,
                                     true, true, true)
                              .join(QLatin1Char(' ')));
            auto options = [&](const char *key) {
                return optionList(QString(), node, cls(key), configuration, true, true, false).join(QLatin1Char(' '));
            };
            if (kind == BuildKind::CompileC || kind == BuildKind::CompileCpp)
                macros.insert(QStringLiteral("COptions"), options("c_additional_options"));
            if (kind == BuildKind::CompileC)
                macros.insert(QStringLiteral("COnlyOptions"), options("c_only_additional_options"));
            if (kind == BuildKind::CompileCpp)
                macros.insert(QStringLiteral("CppOnlyOptions"), options("cpp_only_additional_options"));
            if (kind == BuildKind::Assemble)
                macros.insert(QStringLiteral("AsmOptions"), options("asm_additional_options"));
            const QStringList args = splitCommandLine(expandedWith(node, commandKey, configuration, macros));
            if (!args.isEmpty()) {
                builder->beginStep(node,
                                   (kind == BuildKind::Assemble ? QStringLiteral("Assembling ") : QStringLiteral("Compiling "))
                                       + sharedPunctuationProvider().singleQuoted(node->displayName()),
                                   configuration, 0);
                builder->runCommand(base, args, absOut);
                builder->endStep(node, configuration);
            }
        } else {
            toolCommand(node, configuration, kind, out, absOut, {source}, builder);
            if (recorded && !buildFailed() && !buildTerminated())
                builder->recordCommandLines(commandRecordPath(absOut), commands);
        }
    }

    if (!buildFailed() && !buildTerminated()) {
        MacroMap macros;
        macros.insert(QStringLiteral("TargetPath"), absOut);
        macros.insert(QStringLiteral("RelTargetPath"), out);
        const QStringList post =
            splitCommandLine(expandedWith(node, "compile_post_build_command", configuration, macros));
        if (!post.isEmpty()) {
            builder->beginStep(node, QStringLiteral("Post-compile command "), configuration, 0);
            builder->runCommand(expanded(node, "compile_post_build_command_wd", configuration), post, QString());
            builder->endStep(node, configuration);
        }
    }
    return true;
}

QString StandardProjectSystem::outputFilePath(BuildKind kind, ProjectElement *node, const QString &configuration,
                                              bool absolute)
{
    QString raw;
    switch (kind) {
    case BuildKind::CompileC:
    case BuildKind::CompileCpp:
    case BuildKind::Assemble:
        raw = value(node, "build_object_file_name", configuration);
        break;
    case BuildKind::Prebuilt:
        if (isFile(node))
            raw = expandedFileName(node, configuration);
        else if (isProject(node))
            raw = value(node, "external_build_file_name", configuration);
        break;
    case BuildKind::Link:
        raw = propertyValue(node, executableFileNameClass(), configuration);
        break;
    case BuildKind::Archive:
        raw = propertyValue(node, libraryFileNameClass(), configuration);
        break;
    case BuildKind::Stage:
        if (!isProject(node))
            raw = value(node, "stage_output_filepath", configuration);
        break;
    case BuildKind::Combine:
        if (isProject(node))
            raw = value(node, "combine_output_filepath", configuration);
        break;
    default:
        break;
    }
    if (raw.isEmpty())
        return QString();
    QString result = expandMacros(node, raw, configuration);
    if (absolute && QFileInfo(result).isRelative())
        result = projectBaseDirectory(node) + QLatin1Char('/') + result;
    return result;
}

QStringList StandardProjectSystem::optionList(const QString &prefix, ProjectElement *node,
                                              const PropertyClass *property, const QString &configuration,
                                              bool escaped, bool expand, bool quote)
{
    const QString text = propertyValue(node, property, configuration);
    if (text.isEmpty())
        return {};
    QStringList entries =
        escaped ? splitEscapedList(text, false) : text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (expand)
        entries = expandListMacros(node, entries, configuration);
    for (QString &entry : entries)
        entry = quote ? prefix + QLatin1Char('"') + entry + QLatin1Char('"') : prefix + entry;
    return entries;
}

QStringList StandardProjectSystem::expandListMacros(ProjectElement *node, const QStringList &list,
                                                    const QString &configuration)
{
    bool any = false;
    for (const QString &entry : list)
        any = any || entry.contains(QLatin1Char('$'));
    if (!any)
        return list;
    QStringList result;
    for (const QString &entry : list)
        result.append(expandMacros(node, entry, configuration));
    return result;
}

void StandardProjectSystem::removeOutputFile(const QString &path, bool quiet, Builder *builder)
{
    const QFileInfo info(path);
    if (path.isEmpty() || (!info.exists() && !info.isSymLink()))
        return;
    const bool removed = removeFile(path);
    if (quiet || !builder)
        return;
    if (removed)
        builder->logMessage(QStringLiteral("Remove ") + QDir::toNativeSeparators(path));
    else
        builder->logError(QStringLiteral("Cannot remove ") + QDir::toNativeSeparators(path));
}
