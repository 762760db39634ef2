// The news list: links keyed by identifier, and the feed reader that fills it. Atom entries and
// RSS items become links; the channel name is read once per document; untitled items are skipped.
#include "ide/downloads/HistoryManager.h"

#include "core/Formatting.h"

#include <algorithm>

#include <QDomDocument>
#include <QDomElement>
#include <QMultiHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The first element of the name among all descendants, in document order.
// A plain depth-first walk: a node list per field would cost more than the reading itself.
QDomElement firstElement(const QDomNode &node, const QString &name)
{
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == name)
            return child;
        const QDomElement inner = firstElement(child, name);
        if (!inner.isNull())
            return inner;
    }
    return QDomElement();
}

QString firstText(const QDomNode &node, const QString &name)
{
    return firstElement(node, name).text();
}

QString channelName(const QDomNode &scope, const QString &container)
{
    // The channel's own title only: without one, the first item's title is no channel name.
    const QString title =
        firstElement(scope, container).firstChildElement(QStringLiteral("title")).text().simplified();
    return title.isEmpty() ? QStringLiteral("(No channel)") : title;
}

// "Tue, 15 Dec 2026 13:27:28 GMT" is read as "Tue Dec 15 13:27:28 2026"; the zone is ignored.
QDateTime rssDate(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]"));
    const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    if (parts.size() < 5)
        return QDateTime();
    const QString rearranged = parts[0] + QLatin1Char(' ') + parts[2] + QLatin1Char(' ') + parts[1]
        + QLatin1Char(' ') + parts[4] + QLatin1Char(' ') + parts[3];
    return QDateTime::fromString(rearranged, Qt::TextDate);
}

} // namespace

QUuid HistoryManager::insert(Bookmark link)
{
    if (link.identifier.isNull())
        link.identifier = QUuid::createUuid();
    const QUuid identifier = link.identifier;
    m_links.insert(identifier, std::move(link));
    return identifier;
}

QList<Bookmark> HistoryManager::items(int kind, int limit) const
{
    QList<Bookmark> result;
    for (const Bookmark &link : m_links)
        if (kind < 0 || link.kind == kind)
            result.append(link);
    std::stable_sort(result.begin(), result.end(), [](const Bookmark &a, const Bookmark &b) {
        return a.time != b.time ? a.time > b.time : a.serial > b.serial;
    });
    if (limit > 0 && result.size() > limit)
        result.resize(limit);
    return result;
}

void HistoryManager::removeLocation(const QString &path)
{
    for (auto it = m_links.begin(); it != m_links.end(); ++it) {
        if (it->location == path) {
            m_links.erase(it);
            emit changed();
            return;
        }
    }
}

void HistoryManager::parseNewsFeed(const QDomNode &root)
{
    const QString emptyParagraph = QStringLiteral("<p>&nbsp;</p>");
    // An Atom document's root element is itself the "feed".
    const bool atom = (root.isElement() && root.toElement().tagName() == QLatin1String("feed"))
        || !firstElement(root, QStringLiteral("feed")).isNull();
    const QDomNode scope = (atom && root.isElement() && root.toElement().tagName() == QLatin1String("feed"))
        ? root.ownerDocument()
        : root;
    const QString channel = channelName(scope, atom ? QStringLiteral("feed") : QStringLiteral("channel"));
    const QDomNodeList items = scope.isDocument()
        ? scope.toDocument().elementsByTagName(atom ? QStringLiteral("entry") : QStringLiteral("item"))
        : scope.toElement().elementsByTagName(atom ? QStringLiteral("entry") : QStringLiteral("item"));
    // Earlier copies are found by address and title without a walk over every link per item.
    QMultiHash<QString, QUuid> byAddressAndTitle;
    for (auto it = m_links.cbegin(); it != m_links.cend(); ++it)
        byAddressAndTitle.insert(it->location + QLatin1Char('\n') + it->text, it.key());
    bool added = false;
    for (int i = 0; i < items.size(); ++i) {
        const QDomElement item = items.item(i).toElement();
        Bookmark link;
        link.text = atom ? htmlUnescape(firstText(item, QStringLiteral("title")).simplified()).simplified()
                         : firstText(item, QStringLiteral("title")).simplified();
        if (link.text.isEmpty())
            continue;
        link.channel = channel;
        if (atom) {
            link.location = firstElement(item, QStringLiteral("link")).attribute(QStringLiteral("href"));
            link.category = channel;
            const QDomElement content = firstElement(item, QStringLiteral("content"));
            link.content = content.firstChild().toCharacterData().data();
            link.contentType = content.attribute(QStringLiteral("type"));
            if (link.contentType == QLatin1String("html"))
                link.content.remove(emptyParagraph);
            link.published = QDateTime::fromString(firstText(item, QStringLiteral("published")).trimmed(), Qt::ISODate);
        } else {
            link.location = firstText(item, QStringLiteral("link"));
            link.category = firstText(item, QStringLiteral("category"));
            if (link.category.isEmpty())
                link.category = channel;
            link.content = QStringLiteral("<p>") + firstText(item, QStringLiteral("description")) + QStringLiteral("</p>");
            link.content.remove(emptyParagraph);
            link.published = rssDate(firstText(item, QStringLiteral("pubDate")));
        }
        const QString key = link.location + QLatin1Char('\n') + link.text;
        for (const QUuid &earlier : byAddressAndTitle.values(key))
            m_links.remove(earlier);
        byAddressAndTitle.remove(key);
        byAddressAndTitle.insert(key, insert(std::move(link)));
        added = true;
    }
    if (added)
        emit changed();
}

QUuid HistoryManager::recordVisit(Bookmark link)
{
    link.identifier = QUuid();
    link.time = QDateTime::currentDateTime();
    link.serial = ++m_visits;
    return insert(std::move(link));
}
