// Whether a step's output is still good: the output exists, no input is newer, no relevant
// property or options file changed since, and the dependency files the compilers write.
#include "core/FilePath.h"
#include "project/build/Builder.h"
#include "project/build/ToolchainInterface.h"
#include "project/model/PropertyGroups.h"
#include "project/model/StandardProjectSystem.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {
// One stat: the modification time in nanoseconds, or false when nothing is there. Whole
// seconds are not enough: an object rebuilt in the same second as the archive or program made
// from it would look no newer, and the archive or link step would be skipped.
bool modificationNanoseconds(const QString &path, qint64 &time)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    time = qint64(info.st_mtim.tv_sec) * 1000000000 + qint64(info.st_mtim.tv_nsec);
    return true;
}

QString resolved(const QString &directory, const QString &name)
{
    if (name.startsWith(QLatin1Char('/')) || directory.isEmpty())
        return name;
    return directory + QLatin1Char('/') + name;
}

QString timeText(qint64 nanoseconds)
{
    return QDateTime::fromSecsSinceEpoch(nanoseconds / 1000000000).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}
} // namespace

bool StandardProjectSystem::checkFileExists(const QString &directory, const QString &name, QString &absolutePath,
                                            qint64 &time, Builder *builder, bool quiet)
{
    absolutePath = resolved(directory, name);
    if (!name.isEmpty() && modificationNanoseconds(absolutePath, time))
        return true;
    if (!quiet && builder)
        builder->logStatus(name + QStringLiteral(" does not exist."));
    return false;
}

bool StandardProjectSystem::inputsOlderThan(const QString &directory, const QString &outputName, qint64 outputTime,
                                            const QStringList &inputs, Builder *builder, bool quiet)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000000;
    for (const QString &input : inputs) {
        qint64 time = 0;
        if (!modificationNanoseconds(resolved(directory, input), time)) {
            if (!quiet && builder)
                builder->logStatus(input + QStringLiteral(" does not exist."));
            return false;
        }
        if (time > now && !quiet && builder)
            builder->logStatus(QStringLiteral("clock skew detected on ") + input + QLatin1Char('.'));
        if (time > outputTime) {
            if (!quiet && builder)
                builder->logStatus(input + QStringLiteral(" (") + timeText(time) + QStringLiteral(") is newer than ")
                                   + outputName + QStringLiteral(" (") + timeText(outputTime) + QStringLiteral(")."));
            return false;
        }
    }
    return true;
}

bool StandardProjectSystem::isUpToDate(ProjectElement *node, const QString &configuration, qint64 outputTime,
                                       BuildKind kind, Builder *builder, bool quiet)
{
    const QDateTime outputDate = QDateTime::fromMSecsSinceEpoch(outputTime / 1000000);
    QStringList configurations{configuration, QStringLiteral("Common")};
    configurations += solutionList(node, configuration);
    for (const ProjectPropertyChange &change : propertyChanges()) {
        if (!(change.time > outputDate) || !change.property)
            continue;
        if (!isBuildKindProperty(change.property, kind) && !dynamic_cast<const PropertyValueGroupClass *>(change.property))
            continue;
        bool onPath = false;
        for (ProjectElement *up = node; up && !onPath; up = up->parentElement())
            onPath = up == change.node;
        if (!onPath || !configurations.contains(change.configuration))
            continue;
        if (!quiet && builder)
            builder->logMessage(change.property->shortText() + QStringLiteral(" property has changed."));
        return false;
    }
    if (isSourceBuildKind(kind)) {
        for (const char *key : {"c_additional_options_from_file", "c_only_additional_options_from_file",
                                "cpp_only_additional_options_from_file", "asm_additional_options_from_file"})
            if (!optionsFileUnchanged(node, configuration, outputTime, cls(key), builder, quiet))
                return false;
    } else if (kind == BuildKind::Link) {
        return optionsFileUnchanged(node, configuration, outputTime, cls("linker_additional_options_from_file"),
                                    builder, quiet);
    }
    return true;
}

bool StandardProjectSystem::optionsFileUnchanged(ProjectElement *node, const QString &configuration,
                                                 qint64 outputTime, const PropertyClass *property, Builder *builder,
                                                 bool quiet)
{
    if (!property)
        return true;
    const QString name = expandedPropertyValue(node, property, configuration);
    if (name.isEmpty())
        return true;
    qint64 time = 0;
    if (modificationNanoseconds(resolved(projectBaseDirectory(node), name), time) && time > outputTime) {
        if (!quiet && builder)
            builder->logStatus(name + QStringLiteral(" has been modified."));
        return false;
    }
    return true;
}

bool StandardProjectSystem::additionalOutputExists(ProjectElement *node, const QString &configuration,
                                                   const QString &executable, Builder *builder, bool quiet)
{
    QString name;
    if (!additionalOutputFileName(node, configuration, executable, name) || name.isEmpty())
        return true;
    if (QFileInfo::exists(resolved(projectBaseDirectory(node), name)))
        return true;
    if (!quiet && builder)
        builder->logStatus(name + QStringLiteral(" does not exist."));
    return false;
}

bool StandardProjectSystem::mapFileExists(ProjectElement *node, const QString &configuration,
                                          const QString &executable, Builder *builder, bool quiet)
{
    QString name;
    if (!mapFileName(node, configuration, executable, name) || name.isEmpty())
        return true;
    if (QFileInfo::exists(resolved(projectBaseDirectory(node), name)))
        return true;
    if (!quiet && builder)
        builder->logStatus(name + QStringLiteral(" does not exist."));
    return false;
}

QStringList StandardProjectSystem::readDependencies(const QString &baseDirectory, const QString &source,
                                                    const QString &objectPath)
{
    if (ToolchainInterface *tools = toolchain())
        return tools->readDependencies(baseDirectory, source, objectPath);
    return readMakeDependencies(baseDirectory, objectPath);
}

QStringList readMakeDependencies(const QString &baseDirectory, const QString &objectPath)
{
    const QFileInfo object(objectPath);
    const QString path =
        object.absolutePath() + QLatin1Char('/') + object.fileName().section(QLatin1Char('.'), 0, 0) + QStringLiteral(".d");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLocal8Bit(file.readAll());
    QStringList result;
    for (QString line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        QString dependencies;
        if (line[0] == QLatin1Char(' ') || line[0] == QLatin1Char('\t')) {
            dependencies = line;
        } else {
            const qsizetype colon = line.indexOf(QStringLiteral(": "));
            if (colon < 0)
                continue;
            dependencies = line.mid(colon + 2);
        }
        dependencies = dependencies.trimmed();
        if (dependencies.endsWith(QLatin1Char('\\')))
            dependencies.chop(1);
        dependencies = dependencies.trimmed();
        QString name;
        auto flush = [&] {
            if (name.isEmpty())
                return;
            name.replace(QStringLiteral("$$"), QStringLiteral("$"));
            QString full = QFileInfo(name).isRelative() ? baseDirectory + QLatin1Char('/') + name : name;
            cleanPath(full);
            result.append(full);
            name.clear();
        };
        for (qsizetype i = 0; i < dependencies.size(); ++i) {
            const QChar c = dependencies[i];
            if (c == QLatin1Char('\\') && i + 1 < dependencies.size() && dependencies[i + 1] == QLatin1Char(' ')) {
                name += QLatin1Char(' ');
                ++i;
            } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
                flush();
            } else {
                name += c;
            }
        }
        flush();
    }
    return result;
}
