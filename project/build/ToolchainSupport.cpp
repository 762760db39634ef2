// Operations the toolchain flavours call while they build command lines: include search,
// intermediate files, property-group options, version defines, options files and the names
// of the printf/scanf library variants; plus the text form of typed session values.
#include "project/model/StandardProjectSystem.h"

#include "core/FileOperations.h"
#include "core/ProductIdentity.h"
#include "project/model/PropertyGroups.h"
#include "properties/EscapedList.h"
#include "properties/PropertyClass.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool isRegularFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

}  // namespace

QStringList StandardProjectSystem::includeEntries(ProjectElement *node, const QString &configuration, const char *key)
{
    QStringList entries = splitEscapedList(propertyValue(node, cls(key), configuration), false);
    bool hasMacro = false;
    for (const QString &entry : std::as_const(entries))
        hasMacro = hasMacro || entry.contains(QLatin1Char('$'));
    if (hasMacro)
        for (QString &entry : entries)
            entry = expandMacros(node, entry, configuration);
    return entries;
}

QString StandardProjectSystem::searchIncludeDirectories(const QString &base, const QString &nodeDirectory,
                                                        const QString &name, const QStringList &directories) const
{
    for (const QString &entry : directories) {
        if (entry.isEmpty())
            continue;
        for (const QString &candidate : {nodeDirectory + QLatin1Char('/') + entry + QLatin1Char('/') + name,
                                         entry + QLatin1Char('/') + name,
                                         base + QLatin1Char('/') + entry + QLatin1Char('/') + name})
            if (isRegularFile(candidate))
                return candidate;
    }
    return QString();
}

QString StandardProjectSystem::resolveIncludeFile(const QString &directory, const QString &name, ProjectElement *node,
                                                  const QString &configuration)
{
    if (isRegularFile(name))
        return name;
    if (!directory.isEmpty() && isRegularFile(directory + QLatin1Char('/') + name))
        return directory + QLatin1Char('/') + name;
    if (!node)
        return QString();
    const QString base = elementBaseDirectory(projectOf(node));
    const QString nodeDirectory = elementDirPath(node, configuration, true);
    QString found = searchIncludeDirectories(base, nodeDirectory, name,
                                             includeEntries(node, configuration, "c_user_include_directories"));
    if (found.isEmpty())
        if (PropertyValueGroupFile *groups = propertyGroupsFile(node, configuration))
            found = searchIncludeDirectories(base, nodeDirectory, name, groups->includeDirectories(node, configuration));
    if (found.isEmpty())
        found = searchIncludeDirectories(base, nodeDirectory, name,
                                         includeEntries(node, configuration, "c_system_include_directories"));
    return found;
}

QString StandardProjectSystem::intermediateDirectory(ProjectElement *node, const QString &configuration)
{
    QString directory = expandedPropertyValue(node, cls("build_intermediate_directory"), configuration);
    if (!isAbsolutePathText(directory))
        directory = elementBaseDirectory(node) + QLatin1Char('/') + directory;
    // A failure shows when the tool writes into it.
    makeDirectoryPath(directory);
    return directory;
}

QString StandardProjectSystem::intermediateFilePath(ProjectElement *node, const QString &configuration,
                                                    const QString &fileName)
{
    return intermediateDirectory(node, configuration) + QLatin1Char('/') + fileName;
}

PropertyValueGroupFile *StandardProjectSystem::propertyGroupsFile(ProjectElement *node, const QString &configuration)
{
    const QString path = expandedPropertyValue(node, propertyGroupsFileClass(), configuration);
    return path.isEmpty() ? nullptr : propertyGroups()->loadPropertyGroups(path);
}

void StandardProjectSystem::addGroupIncludeOptions(ProjectElement *node, const QString &configuration,
                                                   QStringList &list)
{
    if (PropertyValueGroupFile *groups = propertyGroupsFile(node, configuration))
        groups->addIncludeOptions(node, configuration, list);
}

void StandardProjectSystem::addTargetDefines(ProjectElement *node, const QString &configuration, QStringList &list,
                                             bool withTargetProcessor)
{
    PropertyValueGroupFile *groups = propertyGroupsFile(node, configuration);
    if (!groups)
        return;
    if (withTargetProcessor)
        if (PropertyValueGroupClass *target = groups->findClass(QStringLiteral("Target")))
            list.append(QStringLiteral("-D__TARGET_PROCESSOR=")
                        + PropertyValueGroupValue(target, node, configuration).value());
    groups->addDefineOptions(node, configuration, list);
}

void StandardProjectSystem::addVersionDefines(QStringList &list) const
{
    list.append(QStringLiteral("-D__TARVEX_MAJOR_VERSION=%1").arg(majorVersion()));
    list.append(QStringLiteral("-D__TARVEX_MINOR_VERSION=%1").arg(minorVersion()));
    list.append(QStringLiteral("-D__TARVEX_REVISION=%1").arg(revision()));
}

void StandardProjectSystem::flattenPropertyGroups(ProjectElement *node)
{
    const QString common = QStringLiteral("Common");
    if (!node)
        return;
    // Below a project the group file is the project's: a folder or file flattens only one it names
    // itself, or the project's selections would be copied onto every folder walked.
    const ProjectElement *own = node->findConfiguration(common);
    if (!isProject(node) && !(own && own->hasAttribute(propertyGroupsFileClass()->name())))
        return;
    PropertyValueGroupFile *groups = propertyGroupsFile(node, common);
    if (!groups)
        return;
    groups->applyToProperties(node, common);
    clearPropertyValue(node, propertyGroupsFileClass(), common);
    // Cleared, a default or inherited file name would still apply the groups, a second time over
    // the values just written: the node names no file from here on.
    if (!propertyValue(node, propertyGroupsFileClass(), common).isEmpty())
        setPropertyValue(node, propertyGroupsFileClass(), common, QString());
}

bool StandardProjectSystem::readOptionsFile(const QString &path, QStringList &list)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Whole lines of any length, the last one even without a line feed: no option is lost.
    const QList<QByteArray> lines = file.readAll().split('\n');
    bool inComment = false;
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (inComment) {
            inComment = !line.contains("*/");
            continue;
        }
        if (line.startsWith('#') || line.startsWith("//"))
            continue;
        const qsizetype open = line.indexOf("/*");
        if (open >= 0) {
            inComment = line.indexOf("*/", open + 2) < 0;
            continue;
        }
        if (!line.isEmpty())
            list.append(QString::fromLocal8Bit(line));
    }
    return true;
}

QString StandardProjectSystem::printfLibraryVariant(ProjectElement *node, const QString &configuration) const
{
    const QString level = propertyValue(node, cls("linker_printf_fmt_level"), configuration);
    auto yes = [&](const char *key) { return propertyValue(node, cls(key), configuration) == QLatin1String("Yes"); };
    QString variant;
    if (yes("linker_printf_fp_enabled")) {
        variant = level == QLatin1String("long long") ? QStringLiteral("float_long_long") : QStringLiteral("float_long");
    } else {
        if (level == QLatin1String("int"))
            variant = QStringLiteral("int");
        else if (level == QLatin1String("long"))
            variant = QStringLiteral("long");
        else if (level == QLatin1String("long long"))
            variant = QStringLiteral("long_long");
        if (!yes("linker_printf_width_precision_supported"))
            variant += QStringLiteral("_nwp");
    }
    if (yes("linker_printf_wchar_enabled"))
        variant += QStringLiteral("_wchar");
    return variant;
}

QString StandardProjectSystem::scanfLibraryVariant(ProjectElement *node, const QString &configuration) const
{
    const QString level = propertyValue(node, cls("linker_scanf_fmt_level"), configuration);
    auto yes = [&](const char *key) { return propertyValue(node, cls(key), configuration) == QLatin1String("Yes"); };
    QString variant;
    if (yes("linker_scanf_fp_enabled")) {
        variant = level == QLatin1String("long long") ? QStringLiteral("float_long_long") : QStringLiteral("float_long");
    } else if (level == QLatin1String("int")) {
        variant = QStringLiteral("int");
    } else if (level == QLatin1String("long")) {
        variant = QStringLiteral("long");
    } else if (level == QLatin1String("long long")) {
        variant = QStringLiteral("long_long");
    }
    if (yes("linker_scanf_character_group_matching_enabled"))
        variant += QStringLiteral("_cc");
    return variant;
}

void replaceInAttributeValues(ProjectElement *node, const QString &oldText, const QString &newText)
{
    if (!node || oldText.isEmpty())
        return;
    const bool modified = node->isModified();
    const QMap<QString, QString> attributes = node->attributeMap();
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it)
        if (it.value().contains(oldText))
            node->setAttribute(it.key(), QString(it.value()).replace(oldText, newText));
    node->setModified(modified);
}

QVariant variantFromText(QMetaType type, const QString &text)
{
    if (type.id() == QMetaType::QStringList)
        return text.split(QLatin1Char('\n'));
    if (type.id() == QMetaType::Bool)
        return text == QLatin1String("true");
    QVariant value(text);
    value.convert(type);
    return value;
}

QString variantToText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char('\n'));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}
