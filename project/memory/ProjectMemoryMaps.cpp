// How the project system finds a node's memory-map, section-placement and linker-script
// files, keeps loaded maps while their files are unchanged, and turns the segment list into
// a map and a table of memory ranges.
#include "project/model/ProjectModel.h"

#include "project/model/ProjectSystem.h"

#include "core/AddressRange.h"
#include "core/FilePath.h"
#include "core/XMLDocument.h"
#include "project/memory/MemoryMap.h"
#include "properties/EscapedList.h"

#include <QFile>
#include <QFileInfo>

#include <map>
#include <memory>

struct ProjectModel::MemoryMapCache {
    struct Entry {
        std::unique_ptr<MemoryMap> map;
        QString macros;
    };
    std::map<QString, Entry> entries;
};

void ProjectModel::MemoryMapCacheDeleter::operator()(MemoryMapCache *cache) const
{
    delete cache;
}

namespace {

const QString memoryMapType = QStringLiteral("Memory Map");
const QString sectionPlacementType = QStringLiteral("Section Placement");
const QString linkerScriptType = QStringLiteral("Linker Script");

QString value(const ProjectSystem &system, ProjectElement *node, const char *property, const QString &configuration)
{
    return system.propertyValue(node, system.findPropertyClass(QString::fromUtf8(property)), configuration);
}

// The file type that decides which description a file node is: its own "file_type" when
// set, else what the document type of an XML file says.
QString memoryFileType(ProjectSystem &system, ProjectElement *node, const QString &configuration)
{
    const QString own = value(system, node, "file_type", configuration);
    if (!own.isEmpty() && own != QLatin1String("Default"))
        return own;
    const QString path = system.elementAbsolutePath(node, configuration);
    if (!path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return QString();
    const char *doctype = xmlDoctypeOf(QFile::encodeName(path).constData());
    if (!doctype)
        return QString();
    static const std::pair<const char *, const QString *> types[] = {
        {"Board_Memory_Definition_File", &memoryMapType},
        {"Linker_Placement_File", &sectionPlacementType},
    };
    for (const auto &[name, type] : types) {
        if (qstrcmp(doctype, name) == 0)
            return *type;
    }
    if (qstrcmp(doctype, "Register_Definition_File") == 0)
        return QStringLiteral("Register Definitions");
    return QString();
}

bool excludedByProperty(const ProjectSystem &system, ProjectElement *node, const QString &configuration)
{
    return value(system, node, "build_exclude_from_build", configuration) == QLatin1String("Yes");
}

// Depth first below node: the first file of the type that is not excluded from the build.
ProjectElement *firstFileOfType(ProjectSystem &system, ProjectElement *node, const QString &configuration,
                                const QString &type)
{
    for (ProjectElement *child = system.firstChild(node); child; child = system.nextElement(child)) {
        if (system.isFile(child)) {
            if (memoryFileType(system, child, configuration) == type && !excludedByProperty(system, child, configuration))
                return child;
        } else if (ProjectElement *found = firstFileOfType(system, child, configuration, type)) {
            return found;
        }
    }
    return nullptr;
}

QString escapedAttribute(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

bool ProjectModel::isExcludedFromBuild(ProjectElement *node, const QString &configuration)
{
    if (!node)
        return false;
    if (node->isKind(ProjectElement::File)) {
        const QString type = memoryFileType(m_system, node, configuration);
        if (type != memoryMapType && type != sectionPlacementType && type != linkerScriptType)
            return false;
    }
    return excludedByProperty(m_system, node, configuration);
}

namespace {

bool descriptionFileName(ProjectSystem &system, ProjectElement *node, const QString &configuration,
                         const QString &type, const char *property, QString &path)
{
    if (ProjectElement *file = firstFileOfType(system, node, configuration, type)) {
        path = system.elementAbsolutePath(file, configuration);
        return true;
    }
    QString name = value(system, node, property, configuration);
    if (name.isEmpty())
        return false;
    name = system.expandMacros(node, name, configuration);
    path = name;
    if (QFileInfo::exists(path))
        return true;
    path = system.elementBaseDirectory(node) + QLatin1Char('/') + name;
    return QFileInfo::exists(path);
}

} // namespace

bool ProjectModel::memoryMapFileName(ProjectElement *node, const QString &configuration, QString &path)
{
    return descriptionFileName(m_system, node, configuration, memoryMapType, "linker_memory_map_file", path);
}

bool ProjectModel::sectionPlacementFileName(ProjectElement *node, const QString &configuration, QString &path)
{
    return descriptionFileName(m_system, node, configuration, sectionPlacementType, "linker_section_placement_file",
                               path);
}

bool ProjectModel::linkerScriptFileName(ProjectElement *node, const QString &configuration, QString &path)
{
    ProjectElement *file = firstFileOfType(m_system, node, configuration, linkerScriptType);
    if (!file)
        return false;
    path = elementAbsolutePath(file, configuration);
    return true;
}

MemoryMap *ProjectModel::loadMemoryMap(const QString &path, const QString &macros, bool preprocess)
{
    if (!m_memoryMaps)
        m_memoryMaps.reset(new MemoryMapCache);
    QString key = path;
    cleanPath(key);
    auto &entries = m_memoryMaps->entries;
    if (auto it = entries.find(key); it != entries.end()) {
        if (it->second.macros == macros && it->second.map->isUpToDate())
            return it->second.map.get();
        entries.erase(it);
    }
    auto map = std::make_unique<MemoryMap>();
    if (!map->load(path, macros, preprocess))
        return nullptr;
    MemoryMap *result = map.get();
    entries[key] = {std::move(map), macros};
    return result;
}

MemoryMap *ProjectModel::projectMemoryMap(ProjectElement *node, const QString &configuration)
{
    QString path;
    if (!memoryMapFileName(node, configuration, path))
        return nullptr;
    return loadMemoryMap(path, value(m_system, node, "linker_memory_map_macros", configuration), true);
}

MemoryMap *ProjectModel::sectionPlacementMap(ProjectElement *node, const QString &configuration,
                                              const QString &path)
{
    return loadMemoryMap(path, value(m_system, node, "linker_section_placement_macros", configuration), true);
}

MemoryMap *ProjectModel::memoryMap(ProjectElement *node, const QString &configuration)
{
    const QString path = expandMacros(node, value(m_system, node, "debug_register_definition_file", configuration),
                                      configuration);
    if (path.isEmpty())
        return nullptr;
    return loadMemoryMap(path, QString(), false);
}

QString ProjectModel::writeMemoryMap(ProjectElement *node, const QString &configuration)
{
    const QString list =
        expandMacros(node, value(m_system, node, "linker_section_placements_segments", configuration), configuration);
    const QStringList entries = splitEscapedList(list, false);
    if (entries.isEmpty())
        return QString();
    QString text = QStringLiteral("<!DOCTYPE Board_Memory_Definition_File><Root name=\"none\">");
    for (const QString &entry : entries) {
        const QStringList words = entry.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() != 4)
            continue;
        // The words come from a property the user types: escaped, they cannot break the XML.
        text += QStringLiteral("<MemorySegment name=\"") + escapedAttribute(words[0]) + QLatin1Char('"');
        text += QStringLiteral(" start=\"") + escapedAttribute(words[2]) + QLatin1Char('"');
        text += QStringLiteral(" size=\"") + escapedAttribute(words[3]) + QLatin1Char('"');
        const QString &access = words[1];
        if (access == QLatin1String("RW") || access == QLatin1String("RWX"))
            text += QStringLiteral(" access=\"ReadWrite\"");
        else if (access == QLatin1String("R") || access == QLatin1String("RX"))
            text += QStringLiteral(" access=\"ReadOnly\"");
        text += QStringLiteral("/>");
    }
    text += QStringLiteral("</Root>");
    return text;
}

bool ProjectModel::projectMemorySegments(ProjectElement *node, const QString &configuration,
                                          AddressRangeList &table)
{
    MemoryMap *map = projectMemoryMap(node, configuration);
    std::unique_ptr<MemoryMap> generated;
    if (!map) {
        const QString text = writeMemoryMap(node, configuration);
        if (text.isEmpty())
            return false;
        generated = std::make_unique<MemoryMap>();
        if (!generated->loadFromText(text))
            return false;
        map = generated.get();
    }
    for (MemoryMapElement *segment : map->memorySegments(true)) {
        if (segment->size() == 0)
            continue;
        // 64-bit: a segment reaching the end of the address space must not wrap to 0.
        const std::uint64_t last = std::uint64_t(segment->start()) + segment->size() - 1;
        table.add(segment->start(), std::uint32_t(last > 0xFFFFFFFFu ? 0xFFFFFFFFu : last), segment->accessCode(),
                  true);
    }
    return true;
}

bool ProjectModel::mapFileName(ProjectElement *node, const QString &configuration, const QString &executable,
                                QString &path)
{
    if (value(m_system, node, "linker_map_file", configuration) != QLatin1String("Yes"))
        return false;
    const QFileInfo info(executable);
    path = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".map");
    return true;
}

bool ProjectModel::additionalOutputFileName(ProjectElement *node, const QString &configuration,
                                             const QString &executable, QString &path)
{
    const QString format = value(m_system, node, "linker_output_format", configuration);
    if (format != QLatin1String("None") && !format.isEmpty()) {
        const QFileInfo info(executable);
        path = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.') + format;
        return true;
    }
    const QString output =
        expandMacros(node, value(m_system, node, "linker_post_build_command_output_file", configuration), configuration);
    if (output.isEmpty())
        return false;
    path = expandMacros(node, value(m_system, node, "linker_post_build_command_wd", configuration), configuration)
        + QLatin1Char('/') + output;
    return true;
}
