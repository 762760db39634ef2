// Property reading shared by the host flavours' command lines.
#include "project/flavours/host/FlavourProperties.h"

#include "project/model/ProjectSystem.h"
#include "properties/EscapedList.h"

QString flavourValue(const ProjectSystem &system, ProjectElement *node, const char *key,
                     const QString &configuration)
{
    const PropertyClass *propertyClass = system.findPropertyClass(QString::fromUtf8(key));
    return propertyClass ? system.propertyValue(node, propertyClass, configuration) : QString();
}

QStringList flavourEscapedItems(ProjectSystem &system, ProjectElement *node, const char *key,
                                const QString &configuration)
{
    const PropertyClass *propertyClass = system.findPropertyClass(QString::fromUtf8(key));
    if (!propertyClass)
        return {};
    return splitEscapedList(system.expandedPropertyValue(node, propertyClass, configuration), false);
}

QStringList flavourPlainItems(ProjectSystem &system, ProjectElement *node, const char *key,
                              const QString &configuration, const QString &prefix)
{
    QStringList list;
    for (const QString &item : flavourValue(system, node, key, configuration).split(u';', Qt::SkipEmptyParts))
        list.append(prefix + system.expandMacros(node, item, configuration));
    return list;
}

QString nameToFirstDot(const QString &name)
{
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}
