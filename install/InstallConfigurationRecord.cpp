// The configuration record IConf.xml: the state of every item of the tree, so that removal and
// upgrade know what was installed. Written in UTF-8, so installed paths with any characters
// read back as they were written.
#include "install/InstallConfigurationItem.h"

#include "core/XMLDepth.h"

#include <QDomDocument>
#include <QFile>
#include <QMetaProperty>
#include <QSaveFile>

namespace {

// The text an unnamed item writes as its name; loading leaves the name alone for it.
const QString unnamedObject = QStringLiteral("unnamed");

QString propertyText(const QMetaProperty &property, const QVariant &value)
{
    if (property.isEnumType())
        return QString::number(value.toInt());
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QStringList:
        // Line feeds stay inside the attribute; the DOM writes them as character references.
        return value.toStringList().join(QLatin1Char('\n'));
    default:
        return value.toString();
    }
}

// Enumerations are read as their numbers by the caller.
QVariant propertyValue(const QMetaProperty &property, const QString &text)
{
    switch (property.metaType().id()) {
    case QMetaType::Bool:
        return text == QLatin1String("true");
    case QMetaType::QStringList:
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    default:
        return text;
    }
}

void writeItem(QDomDocument &document, QDomElement &parent, const InstallConfigurationItem &item)
{
    const QMetaObject *meta = item.metaObject();
    QDomElement element = document.createElement(QString::fromLatin1(meta->className()));
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isStored())
            continue;
        QString text = propertyText(property, property.read(&item));
        if (qstrcmp(property.name(), "objectName") == 0) {
            if (text.isEmpty())
                text = unnamedObject;
            element.setAttribute(QStringLiteral("name"), text);
            continue;
        }
        element.setAttribute(QString::fromLatin1(property.name()), text);
    }
    for (const InstallConfigurationItem *child : item.children())
        writeItem(document, element, *child);
    parent.appendChild(element);
}

bool readItem(const QDomElement &element, InstallConfigurationItem &item)
{
    const QMetaObject *meta = item.metaObject();
    if (element.tagName() != QLatin1String(meta->className()))
        return false;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isStored() || !property.isWritable())
            continue;
        if (qstrcmp(property.name(), "objectName") == 0) {
            const QString name = element.attribute(QStringLiteral("name"));
            if (!name.isEmpty() && name != unnamedObject)
                item.setObjectName(name);
            continue;
        }
        const QString text = element.attribute(QString::fromLatin1(property.name()));
        if (text.isEmpty())
            continue;
        if (property.isEnumType())
            property.write(&item, text.toInt());
        else
            property.write(&item, propertyValue(property, text));
    }
    QDomElement child = element.firstChildElement();
    for (InstallConfigurationItem *childItem : item.children()) {
        if (child.isNull() || !readItem(child, *childItem))
            return false;
        child = child.nextSiblingElement();
    }
    return true;
}

} // namespace

bool InstallConfigurationList::saveConfiguration(const QString &path)
{
    QDomDocument document(QStringLiteral("Install"));
    document.appendChild(
        document.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement configuration = document.createElement(QStringLiteral("configuration"));
    document.appendChild(configuration);
    writeItem(document, configuration, *this);

    QSaveFile file(expand(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(document.toByteArray());
    return file.commit();
}

bool InstallConfigurationList::loadConfiguration(const QString &path)
{
    QFile file(expand(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDomDocument document;
    if (!setDomContentChecked(document, file.readAll()))
        return false;
    const QDomElement first = document.firstChildElement(QStringLiteral("configuration")).firstChildElement();
    return !first.isNull() && readItem(first, *this);
}
