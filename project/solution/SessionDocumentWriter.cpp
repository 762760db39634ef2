#include "project/solution/SessionDocumentWriter.h"

#include <QDomDocument>
#include <QXmlStreamWriter>

namespace {

void writeSessionAttributes(QXmlStreamWriter &writer, const QDomElement &element, const SessionAttributeOrder &orderOf)
{
    const QDomNamedNodeMap attributes = element.attributes();
    QStringList rest;
    for (int i = 0; i < attributes.count(); ++i)
        rest << attributes.item(i).nodeName();
    rest.sort();
    const QStringList listed = orderOf ? orderOf(element) : QStringList();
    for (const QString &name : listed) {
        if (rest.removeOne(name))
            writer.writeAttribute(name, element.attribute(name));
    }
    for (const QString &name : std::as_const(rest))
        writer.writeAttribute(name, element.attribute(name));
}

void writeSessionNode(QXmlStreamWriter &writer, const QDomNode &node, const SessionAttributeOrder &orderOf)
{
    switch (node.nodeType()) {
    case QDomNode::ElementNode: {
        const QDomElement element = node.toElement();
        if (element.hasChildNodes())
            writer.writeStartElement(element.tagName());
        else
            writer.writeEmptyElement(element.tagName());
        writeSessionAttributes(writer, element, orderOf);
        if (element.hasChildNodes()) {
            for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
                writeSessionNode(writer, child, orderOf);
            writer.writeEndElement();
        }
        break;
    }
    case QDomNode::TextNode:
        writer.writeCharacters(node.nodeValue());
        break;
    case QDomNode::CDATASectionNode:
        writer.writeCDATA(node.nodeValue());
        break;
    case QDomNode::CommentNode:
        writer.writeComment(node.nodeValue());
        break;
    case QDomNode::ProcessingInstructionNode: {
        const QDomProcessingInstruction instruction = node.toProcessingInstruction();
        writer.writeProcessingInstruction(instruction.target(), instruction.data());
        break;
    }
    default:
        // The document type is written ahead of the tree; entity references and the like do not
        // occur in a session file.
        break;
    }
}

} // namespace

QByteArray sessionDocumentBytes(const QDomDocument &document, const SessionAttributeOrder &orderOf)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    const QString type = document.doctype().name();
    if (!type.isEmpty())
        writer.writeDTD(QStringLiteral("<!DOCTYPE ") + type + u'>');
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling())
        writeSessionNode(writer, node, orderOf);
    writer.writeEndDocument();
    // The stream writer's formatting opens the text with a line break of its own.
    if (bytes.startsWith('\n'))
        bytes.remove(0, 1);
    return bytes;
}
