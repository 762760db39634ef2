// The documents are built with QDom; the declaration is put in front of the text by hand since
// QDom writes none for a document without a processing instruction.
#include "target/TargetDefinitions.h"

#include "core/HException.h"
#include "core/SaveFile.h"
#include "core/XMLDepth.h"
#include "properties/EscapedList.h"
#include "target/TargetInterface.h"

#include <QFile>

namespace {

const char utf8Declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

[[noreturn]] void fail(const QString &message)
{
    throw HException(message.toStdString());
}

void parseOrThrow(QDomDocument &document, const QByteArray &bytes)
{
    QString message;
    int line = 0, column = 0;
    if (!setDomContentChecked(document, bytes, &message, &line, &column))
        fail(message + QStringLiteral(" line: ") + QString::number(line) + QStringLiteral(" column: ")
             + QString::number(column));
}

QDomDocument buildDocument(const std::vector<TargetDefinition> &definitions, bool withType)
{
    QDomDocument document = withType ? QDomDocument(targetDefinitionDocumentType()) : QDomDocument();
    QDomElement objects = document.createElement(QStringLiteral("objects"));
    document.appendChild(objects);
    for (const TargetDefinition &definition : definitions)
        writeTargetElement(document, objects, definition);
    return document;
}

} // namespace

QString targetDefinitionDocumentType()
{
    return QStringLiteral("Kestrum_Target_Definition_File");
}

QString defaultTargetsFile(const QString &installationDirectory)
{
    return installationDirectory + QStringLiteral("/targets/targets.xml");
}

void loadDomDocument(QDomDocument &document, const QString &path, const QString &documentType)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot open ") + path + QStringLiteral(" for reading"));
    parseOrThrow(document, file.readAll());
    if (document.doctype().name() != documentType)
        fail(QStringLiteral("Cannot load ") + path + QStringLiteral(".<p>The document is not of type ") + documentType
             + QStringLiteral("."));
}

void parseTargetList(QDomDocument &document, const QString &text)
{
    parseOrThrow(document, text.toUtf8());
}

QDomElement targetDefinitionObjects(const QDomDocument &document)
{
    const QDomElement root = document.documentElement();
    if (root.tagName() == QLatin1String("objects"))
        return root;
    return root.firstChildElement(QStringLiteral("objects"));
}

QString targetDefinitionKey(const QDomElement &element)
{
    const QString name = element.attribute(QStringLiteral("name"));
    return name.isEmpty() ? element.tagName() : name;
}

bool isFavoriteDefinition(const QDomElement &element)
{
    return element.attribute(QStringLiteral("favorite")) == QLatin1String("Yes");
}

std::unique_ptr<TargetInterface> createDefinedTarget(TargetInterfaceFactory &factory, const QDomElement &element)
{
    std::unique_ptr<TargetInterface> target(factory.createTarget(element.tagName()));
    if (!target || !target->loadProperties(element))
        return nullptr;
    const QString name = element.attribute(QStringLiteral("name"));
    if (!name.isEmpty())
        target->setName(name);
    return target;
}

QStringList initialisedTargetNames(const QString &text)
{
    return splitEscapedList(text, false);
}

QString initialisedTargetsText(const QStringList &names)
{
    return joinEscapedList(names);
}

bool mergeDefaultTargets(const QDomDocument &defaults, QStringList &initialised, const DefinitionVisitor &add)
{
    bool changed = false;
    const QDomElement objects = targetDefinitionObjects(defaults);
    for (QDomElement child = objects.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString key = targetDefinitionKey(child);
        if (initialised.contains(key))
            continue;
        initialised.append(key);
        changed = true;
        add(child);
    }
    return changed;
}

void writeTargetElement(QDomDocument &document, QDomElement &objects, const TargetDefinition &definition)
{
    if (!definition.target)
        return;
    QDomElement element = document.createElement(definition.className);
    element.setAttribute(QStringLiteral("name"), definition.target->name());
    element.setAttribute(QStringLiteral("favorite"), definition.favorite ? QStringLiteral("Yes") : QStringLiteral("No"));
    definition.target->saveProperties(element);
    objects.appendChild(element);
}

QString targetListText(const std::vector<TargetDefinition> &definitions)
{
    return QLatin1String(utf8Declaration) + buildDocument(definitions, false).toString(1);
}

QByteArray targetDefinitionFileText(const std::vector<TargetDefinition> &definitions)
{
    return QByteArray(utf8Declaration) + buildDocument(definitions, true).toString(1).toUtf8();
}

void writeTargetDefinitionFile(const QString &path, const std::vector<TargetDefinition> &definitions)
{
    const QByteArray bytes = targetDefinitionFileText(definitions);
    OutputSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        file.cancelWriting();
        fail(QStringLiteral("Cannot open ") + path + QStringLiteral(" for writing"));
    }
}
