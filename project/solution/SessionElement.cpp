#include "project/solution/SessionElement.h"

#include "project/model/StandardProjectSystem.h"

#include <QDomDocument>
#include <QDomElement>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>

#include <cstring>

bool writeSessionElement(QDomDocument &document, QDomElement &parent, const QObject *object, QDomElement &element,
                         const char *stopClass)
{
    const QMetaObject *meta = object->metaObject();
    element = document.createElement(QString::fromLatin1(meta->className()));
    parent.appendChild(element);
    for (; meta; meta = meta->superClass()) {
        // Only the properties this class declares: a base class writes its own on the next turn.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.isStored())
                element.setAttribute(QString::fromLatin1(property.name()), variantToText(property.read(object)));
        }
        if (stopClass && std::strcmp(meta->className(), stopClass) == 0)
            break;
    }
    return true;
}

bool readSessionElement(QDomDocument &, const QDomElement &element, QObject *object, const char *stopClass)
{
    const QMetaObject *meta = object->metaObject();
    if (element.tagName() != QLatin1String(meta->className()))
        return false;
    for (; meta; meta = meta->superClass()) {
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            const QString name = QString::fromLatin1(property.name());
            if (!property.isStored() || !property.isWritable() || !element.hasAttribute(name))
                continue;
            property.write(object, variantFromText(property.metaType(), element.attribute(name)));
        }
        if (stopClass && std::strcmp(meta->className(), stopClass) == 0)
            break;
    }
    return true;
}
