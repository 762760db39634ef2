// The web-search providers of the user-interface description become commands.
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/tools/InternalTool.h"

#include <QDomElement>

namespace {

QString elementText(const QDomElement &element)
{
    const QDomNode first = element.firstChild();
    return first.isText() ? first.toText().data() : QString();
}

void collectProviderLists(const QDomElement &element, QList<QDomElement> &found)
{
    if (element.tagName() == QLatin1String("searchproviders"))
        found.append(element);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        collectProviderLists(child, found);
}

} // namespace

void GUIBuilder::loadSearchProviders(InternalToolHost *host, QObject *parent,
                                     std::vector<std::unique_ptr<WebSearchTool>> &tools)
{
    QList<QDomElement> lists;
    collectProviderLists(document().documentElement(), lists);
    for (const QDomElement &list : std::as_const(lists)) {
        for (QDomElement item = list.firstChildElement(QStringLiteral("item")); !item.isNull();
             item = item.nextSiblingElement(QStringLiteral("item"))) {
            const QString name = item.attribute(QStringLiteral("name"));
            for (QDomElement child = item.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
                const QString key = name + QLatin1Char('.') + child.tagName();
                setText(key, elementText(child));
                for (QDomElement inner = child.firstChildElement(); !inner.isNull(); inner = inner.nextSiblingElement())
                    setText(key + QLatin1Char('.') + inner.tagName(), elementText(inner));
            }
            tools.push_back(std::make_unique<WebSearchTool>(host, QIcon(), parent, name));
        }
    }
}
