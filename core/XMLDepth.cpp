// The nesting check runs a streaming reader over the text before the DOM is built: it keeps
// no tree, so a hostile file costs one linear pass and never reaches the DOM's recursion.
#include "core/XMLDepth.h"

#include "core/XMLNode.h"

#include <QByteArray>
#include <QDomDocument>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// False with the line and column of the first element past the bound. Malformed text is
// left for the DOM to report in its own words.
bool withinDepth(QXmlStreamReader &reader, QString *message, int *line, int *column)
{
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > xmlMaximumDepth) {
                if (message)
                    *message = QString::fromLatin1(xmlTooDeepMessage());
                if (line)
                    *line = int(reader.lineNumber());
                if (column)
                    *column = int(reader.columnNumber());
                return false;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return true;
}

template <typename Text>
bool setChecked(QDomDocument &document, const Text &text, QString *message, int *line, int *column)
{
    QXmlStreamReader reader(text);
    if (!withinDepth(reader, message, line, column)) {
        document.clear();
        return false;
    }
    return bool(document.setContent(text, false, message, line, column));
}

} // namespace

const char *xmlTooDeepMessage()
{
    static const QByteArray text = QByteArray("elements nested more than ") + QByteArray::number(xmlMaximumDepth)
        + " levels deep";
    return text.constData();
}

bool setDomContentChecked(QDomDocument &document, const QByteArray &text, QString *message, int *line, int *column)
{
    return setChecked(document, text, message, line, column);
}

bool setDomContentChecked(QDomDocument &document, const QString &text, QString *message, int *line, int *column)
{
    return setChecked(document, text, message, line, column);
}

int xmlTreeDepth(const XMLNode *node)
{
    if (!node)
        return 0;
    int depth = 1, deepest = 1;
    const XMLNode *at = node;
    for (;;) {
        if (at->firstChild()) {
            at = at->firstChild();
            deepest = std::max(deepest, ++depth);
            continue;
        }
        while (at != node && !at->nextSibling()) {
            at = at->parent();
            --depth;
        }
        if (at == node)
            return deepest;
        at = at->nextSibling();
    }
}

int xmlAncestorCount(const XMLNode *node)
{
    int count = 0;
    for (const XMLNode *at = node ? node->parent() : nullptr; at; at = at->parent())
        ++count;
    return count;
}

int domTreeDepth(const QDomNode &node)
{
    if (node.isNull())
        return 0;
    int depth = 1, deepest = 1;
    QDomNode at = node;
    for (;;) {
        if (!at.firstChild().isNull()) {
            at = at.firstChild();
            deepest = std::max(deepest, ++depth);
            continue;
        }
        while (at != node && at.nextSibling().isNull()) {
            at = at.parentNode();
            --depth;
        }
        if (at == node)
            return deepest;
        at = at.nextSibling();
    }
}

int domAncestorCount(const QDomNode &node)
{
    int count = 0;
    for (QDomNode at = node.parentNode(); !at.isNull() && !at.isDocument(); at = at.parentNode())
        ++count;
    return count;
}
