// Project-side answers of the host callbacks. Every answer degrades to empty without a bound
// project: targets ask before the first connection, and an empty answer means "nothing to do".
#include "target/ProjectTargetInterfaceHelperFunctions.h"

#include "core/Formatting.h"
#include "project/memory/MemoryMap.h"
#include "project/model/ProjectSystem.h"
#include "project/model/PropertyGroups.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "target/TargetAddressRanges.h"

#include <algorithm>

QString ProjectTargetInterfaceHelperFunctions::propertyValueByName(const QString &name, bool expand,
                                                                  const QString &configuration)
{
    ProjectSystem *system = projectSystem();
    if (!system)
        return QString();
    const PropertyClass *property = system->findPropertyClass(name);
    if (!property && m_projectNode)
        property = system->propertyGroupEntry(m_projectNode, configuration.isEmpty() ? m_configuration : configuration,
                                              name);
    return property ? propertyValue(property, expand, configuration) : QString();
}

QString ProjectTargetInterfaceHelperFunctions::propertyValue(const PropertyClass *property, bool expand,
                                                            const QString &configuration)
{
    ProjectSystem *system = projectSystem();
    if (!system || !property || !isBound())
        return QString();
    const QString chosen = configuration.isEmpty() ? m_configuration : configuration;
    return expand ? system->expandedPropertyValue(m_projectNode, property, chosen)
                  : system->propertyValue(m_projectNode, property, chosen);
}

QString ProjectTargetInterfaceHelperFunctions::groupedPropertyValue(const PropertyClass *property, bool expand,
                                                                   const QString &configuration)
{
    ProjectSystem *system = projectSystem();
    if (system && property && isBound()) {
        const QString chosen = configuration.isEmpty() ? m_configuration : configuration;
        if (PropertyValueGroupClass *group = system->propertyGroupEntry(m_projectNode, chosen, QStringLiteral("Target"))) {
            PropertyValueGroupValue selection(group, m_projectNode, chosen);
            QString value = selection.entryPropertyValue(property->name(), chosen);
            if (value.isEmpty())
                value = selection.entryPropertyValue(property->name(), QString());
            if (!value.isEmpty())
                return system->expandMacros(m_projectNode, value, chosen);
        }
    }
    return propertyValue(property, expand, configuration);
}

QString ProjectTargetInterfaceHelperFunctions::expandGlobalMacros(const QString &text)
{
    return ::expandGlobalMacros(text);
}

QString ProjectTargetInterfaceHelperFunctions::expandSystemMacros(const QString &text)
{
    MacroSystem *macros = macroSystem();
    return macros ? macros->expandSystemMacros(text) : text;
}

QString ProjectTargetInterfaceHelperFunctions::expandWithMacros(const QString &macros, const QString &text)
{
    QStringList lines;
    for (const QString &line : macros.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return MacroSystem::expandLocalMacros(text, MacroSystem::macroMapFromList(lines));
}

QString ProjectTargetInterfaceHelperFunctions::expandProjectMacros(const QString &text)
{
    ProjectSystem *system = projectSystem();
    if (system && isBound())
        return system->expandMacros(m_projectNode, text, m_configuration);
    return expandGlobalMacros(text);
}

QString ProjectTargetInterfaceHelperFunctions::fileTypeOf(ProjectElement *file, const QString &configuration)
{
    ProjectSystem *system = projectSystem();
    const PropertyClass *fileType = system ? system->catalogueClass(QStringLiteral("file_type")) : nullptr;
    return fileType ? system->propertyValue(file, fileType, configuration) : QString();
}

// Depth first, node before its children, children in order.
QString ProjectTargetInterfaceHelperFunctions::findScriptFile(ProjectElement *node, const QString &type)
{
    ProjectSystem *system = projectSystem();
    const PropertyClass *exclude = system->catalogueClass(QStringLiteral("build_exclude_from_build"));
    for (ProjectElement *child = node ? node->firstChildElement() : nullptr; child; child = child->nextElement()) {
        if (system->isFile(child) && fileTypeOf(child, m_configuration) == type
            && (!exclude || system->propertyValue(child, exclude, m_configuration) != QLatin1String("Yes")))
            return system->elementAbsFilePath(child, m_configuration);
        const QString found = findScriptFile(child, type);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QString ProjectTargetInterfaceHelperFunctions::projectTargetScriptFile()
{
    if (!projectSystem() || !isBound())
        return QString();
    const QString path = findScriptFile(m_projectNode, QStringLiteral("Target Script"));
    return path.isEmpty() ? findScriptFile(m_projectNode, QStringLiteral("Reset Script")) : path;
}

void ProjectTargetInterfaceHelperFunctions::memoryMapSegments(ProjectElement *project, const QString &configuration,
                                                              TargetAddressRanges &list)
{
    ProjectSystem *system = projectSystem();
    MemoryMap *map = system ? system->projectMemoryMap(project, configuration) : nullptr;
    if (!map)
        return;
    for (MemoryMapElement *segment : map->memorySegments(false)) {
        if (segment->size() == 0)
            continue;
        // 64-bit: a segment reaching the end of the address space must not wrap to 0.
        const uint64_t last = uint64_t(segment->start()) + segment->size() - 1;
        list.addRange(segment->start(), uint32_t(std::min<uint64_t>(last, 0xFFFFFFFFu)));
    }
}

void ProjectTargetInterfaceHelperFunctions::projectMemorySegments(TargetAddressRanges &list)
{
    list.clear();
    if (isBound())
        memoryMapSegments(m_projectNode, m_configuration, list);
}

MemoryMap *ProjectTargetInterfaceHelperFunctions::projectMemoryMap()
{
    ProjectSystem *system = projectSystem();
    return system && isBound() ? system->projectMemoryMap(m_projectNode, m_configuration) : nullptr;
}

void ProjectTargetInterfaceHelperFunctions::registerPropertyClass(PropertyClass *property)
{
    if (!property)
        return;
    if (ProjectSystem *system = projectSystem())
        system->registerPropertyClass(property);
    for (PropertyClass *known : m_targetClasses) {
        if (known->name() == property->name())
            return;
    }
    m_targetClasses.append(property);
}

void ProjectTargetInterfaceHelperFunctions::unregisterPropertyClass(PropertyClass *property)
{
    if (!property)
        return;
    for (qsizetype i = 0; i < m_targetClasses.size(); ++i) {
        if (m_targetClasses[i]->name() == property->name()) {
            m_targetClasses.removeAt(i);
            break;
        }
    }
}

QString ProjectTargetInterfaceHelperFunctions::formatAddress(uint32_t address)
{
    return QString::asprintf("%05x", address);
}

QString ProjectTargetInterfaceHelperFunctions::formatByteSize(uint64_t bytes)
{
    int unitMode = 1;
    if (EnvironmentSettings *settings = environmentSettings()) {
        if (PropertyValue *unit = settings->findSetting(QStringLiteral("Environment/Size Display Unit"))) {
            const int index = int(unit->propertyClass()->enumerates().indexOf(unit->value()));
            if (index >= 0)
                unitMode = index;
        }
    }
    return ::formatByteSize(bytes, unitMode, QStringLiteral("bytes"), QStringLiteral("B"), true, true);
}

QString ProjectTargetInterfaceHelperFunctions::projectName()
{
    return m_projectNode ? m_projectNode->displayName() : QString();
}
