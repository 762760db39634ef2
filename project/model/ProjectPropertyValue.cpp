// Project property values: every read goes to the tree, every write to the project system,
// so two values for the same node, class and configuration always agree.
#include "project/model/ProjectPropertyValue.h"

#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"

namespace {
}

ProjectPropertyValue::ProjectPropertyValue(PropertyClass *propertyClass, const QString &configuration,
                                           ProjectElement *node)
    : PropertyValue(propertyClass), m_node(node),
      m_configuration(propertyClass && !propertyClass->isPerConfiguration() ? commonConfigurationName() : configuration)
{
    if (propertyClass)
        setReadOnly(propertyClass->readOnly());
    setAuxiliaryFlag(true);
}

PropertyValue *ProjectPropertyValue::clone() const
{
    return new ProjectPropertyValue(propertyClass(), m_configuration, m_node);
}

bool ProjectPropertyValue::isDefault() const
{
    const ProjectElement *element = m_node ? m_node->findConfiguration(m_configuration) : nullptr;
    return !element || !element->hasAttribute(propertyClass()->name());
}

PropertyValueOriginList ProjectPropertyValue::valueSources() const
{
    PropertyValueOriginList sources;
    if (ProjectSystem *system = systemOf(m_node))
        system->propertyValue(m_node, propertyClass(), m_configuration, &sources);
    return sources;
}

bool ProjectPropertyValue::isSet() const
{
    const PropertyValueOriginList sources = valueSources();
    return sources.size() > 1 || (sources.size() == 1 && sources.first().node);
}

void ProjectPropertyValue::setValue(const QString &text)
{
    if (ProjectSystem *system = systemOf(m_node))
        system->setPropertyValue(m_node, propertyClass(), m_configuration, text);
}

QString ProjectPropertyValue::value() const
{
    if (propertyClass()->type() != PropertyClass::StringList) {
        ProjectSystem *system = systemOf(m_node);
        return system ? system->propertyValue(m_node, propertyClass(), m_configuration) : QString();
    }
    const ProjectElement *element = m_node ? m_node->findConfiguration(m_configuration) : nullptr;
    if (!element)
        return QString();
    return element->attribute(propertyClass()->name());
}

PropertyValue *ProjectDirectoryProjectPropertyValue::clone() const
{
    return new ProjectDirectoryProjectPropertyValue(propertyClass(), m_configuration, m_node);
}

void ProjectDirectoryProjectPropertyValue::setValue(const QString &text)
{
    ProjectPropertyValue::setValue(text);
    if (ProjectSystem *system = systemOf(m_node))
        system->invalidateLocations(system->projectOf(m_node));
}

PropertyValue *ProjectMacrosProjectPropertyValue::clone() const
{
    return new ProjectMacrosProjectPropertyValue(propertyClass(), m_configuration, m_node);
}

void ProjectMacrosProjectPropertyValue::setValue(const QString &text)
{
    ProjectPropertyValue::setValue(text);
    if (ProjectSystem *system = systemOf(m_node))
        system->invalidateLocations(system->projectOf(m_node));
}

DynamicFolderPropertyValue::DynamicFolderPropertyValue(PropertyClass *propertyClass, ProjectElement *node)
    : SimplePropertyValue(propertyClass, node ? node->attribute(propertyClass->name()) : QString()), m_node(node)
{
    setReadOnly(false);
    setAuxiliaryFlag(true);
}

PropertyValue *DynamicFolderPropertyValue::clone() const
{
    return new DynamicFolderPropertyValue(propertyClass(), m_node);
}
