// The web-search providers of the user-interface description become commands.
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/tools/InternalTool.h"

#include <QDomElement>

void GUIBuilder::loadSearchProviders(InternalToolHost *host, QObject *parent,
                                     std::vector<std::unique_ptr<WebSearchTool>> &tools)
{
    QList<QDomElement> lists;
    collectElementsNamed(document().documentElement(), QStringLiteral("searchproviders"), lists);
    for (const QDomElement &list : std::as_const(lists)) {
        for (QDomElement item = list.firstChildElement(QStringLiteral("item")); !item.isNull();
             item = item.nextSiblingElement(QStringLiteral("item"))) {
            const QString name = item.attribute(QStringLiteral("name"));
            ToolTextTable texts;
            readItemTexts(item, name, texts);
            for (auto it = texts.cbegin(); it != texts.cend(); ++it)
                setText(it.key(), it.value());
            tools.push_back(std::make_unique<WebSearchTool>(host, QIcon(), parent, name));
        }
    }
}
