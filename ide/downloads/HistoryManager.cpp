// The link store: entries keyed by UUID, visits, queries, the neighbours by serial, the read-back
// with its age and duplicate rules and the save into the store's setting; and the feed reader
// that fills the news list. Atom entries and RSS items become links; the channel name is read
// once per document; untitled items are skipped.
#include "ide/downloads/HistoryManager.h"

#include "core/Formatting.h"
#include "ide/services/RunServices.h"
#include "properties/PropertyValue.h"

#include <climits>

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QMultiHash>
#include <QRegularExpression>
#include <QSet>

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

// The zone of an RFC 822 date as seconds east of UTC: "+hhmm"/"-hhmm" or the named North
// American zones; "UT", "GMT", the military letters and any other name count as UTC, as mail
// readers take them (the letters were defined with the wrong sign, so none can be trusted).
int rfc822Offset(const QString &zone)
{
    static const QHash<QString, int> named = {
        {QStringLiteral("EST"), -5}, {QStringLiteral("EDT"), -4}, {QStringLiteral("CST"), -6},
        {QStringLiteral("CDT"), -5}, {QStringLiteral("MST"), -7}, {QStringLiteral("MDT"), -6},
        {QStringLiteral("PST"), -8}, {QStringLiteral("PDT"), -7},
    };
    if (zone.startsWith(QLatin1Char('+')) || zone.startsWith(QLatin1Char('-'))) {
        const int seconds = zone.mid(1, 2).toInt() * 3600 + zone.mid(3, 2).toInt() * 60;
        return zone.startsWith(QLatin1Char('-')) ? -seconds : seconds;
    }
    return named.value(zone.toUpper()) * 3600;
}

// "Tue, 15 Dec 2026 13:27:28 GMT" (the day name and the seconds optional, a two-digit year read
// as 19xx/20xx as mail readers do, no zone taken as UTC): the moment it names, in local time, so
// the dates a user sees and the ages the store counts follow the user's own clock and calendar.
QDateTime rssDate(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        "^\\s*(?:[A-Za-z]{3}\\s*,\\s*)?(\\d{1,2})\\s+([A-Za-z]{3})\\s+(\\d{2}|\\d{4})\\s+"
        "(\\d{1,2}):(\\d\\d)(?::(\\d\\d))?(?:\\s+([A-Za-z]{1,5}|[+-][01]\\d[0-5]\\d))?\\s*$"));
    static const QStringList months = {
        QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("apr"),
        QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("aug"),
        QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec"),
    };
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return QDateTime();
    const int month = months.indexOf(match.captured(2).toLower()) + 1;
    int year = match.captured(3).toInt();
    if (match.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    const QDate date(year, month, match.captured(1).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (month == 0 || !date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::OffsetFromUTC, rfc822Offset(match.captured(7))).toLocalTime();
}

// The stores alive, kept by the run rather than a global of their own.
struct HistoryManagerList {
    QList<HistoryManager *> stores;
};

QList<HistoryManager *> &stores()
{
    return RunServices::run().use<HistoryManagerList>().stores;
}

// Whole days from the date-time to today; 0 for an invalid one (it is never too old).
qint64 ageInDays(const QDateTime &when)
{
    return when.isValid() ? when.date().daysTo(QDate::currentDate()) : 0;
}

} // namespace

HistoryManager::HistoryManager(PropertyValue *setting, int matchMode, QObject *parent)
    : QObject(parent), m_setting(setting), m_matchMode(matchMode)
{
    readBack();
    stores().append(this);
}

HistoryManager::~HistoryManager()
{
    stores().removeOne(this);
}

QList<HistoryManager *> HistoryManager::all()
{
    return stores();
}

void HistoryManager::readBack()
{
    if (!m_setting)
        return;
    const QList<Bookmark> stored = BookmarkListText::read(m_setting->value().toLatin1(), &m_damaged);
    // What identifies an entry in the store's mode; an unknown mode keeps nothing.
    QSet<QString> seen;
    for (Bookmark link : stored) {
        // Pinned links are the ones kept whatever their age.
        if (!link.pinned && (ageInDays(link.time) > keptDays || ageInDays(link.published) > keptDays))
            continue;
        if (m_matchMode != ByLocation && m_matchMode != ByLocationAndTitle)
            continue;
        const QString key = m_matchMode == ByLocation ? link.location : link.location + QLatin1Char('\n') + link.text;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        link.identifier = QUuid::createUuid();
        m_links.insert(link.identifier, link);
    }
    emit changed();
}

void HistoryManager::save() const
{
    if (m_setting)
        m_setting->setValue(QString::fromLatin1(BookmarkListText::write(m_links.values())));
}

QUuid HistoryManager::insert(Bookmark link)
{
    const QUuid identifier = link.uuid();
    m_links.insert(identifier, std::move(link));
    emit changed();
    return identifier;
}

QUuid HistoryManager::add(const Bookmark &link)
{
    return m_enabled ? insert(link) : QUuid();
}

void HistoryManager::remove(const QUuid &identifier)
{
    if (m_links.remove(identifier) > 0)
        emit changed();
}

void HistoryManager::removeFrom(const Bookmark &link)
{
    if (link.location.isEmpty())
        return;
    bool removed = false;
    for (auto it = m_links.begin(); it != m_links.end();) {
        if (it->serial >= link.serial) {
            it = m_links.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed)
        emit changed();
}

QUuid HistoryManager::recordVisit(Bookmark link)
{
    if (!m_enabled)
        return QUuid();
    QUuid first;
    for (auto it = m_links.cbegin(); first.isNull() && it != m_links.cend(); ++it)
        if (it->location == link.location)
            first = it.key();
    if (first.isNull()) {
        first = link.uuid();
        link.hits = 0;
        m_links.insert(first, link);
    }
    const QDateTime now = QDateTime::currentDateTime();
    for (Bookmark &entry : m_links) {
        if (entry.location != link.location)
            continue;
        ++entry.hits;
        entry.time = now;
        if (link.line >= 0)
            entry.line = link.line;
        if (!link.text.isEmpty())
            entry.text = link.text;
    }
    emit changed();
    return first;
}

void HistoryManager::addBookmark(const QString &title, const QString &location, const QString &category,
                                 int importance, bool pinned, const QString &tag)
{
    QUuid lent;
    for (auto it = m_links.cbegin(); it != m_links.cend(); ++it)
        if (it->location == location && it->text == title)
            lent = it.key();
    Bookmark link(location, -1, -1, title, Bookmark::None);
    if (!lent.isNull())
        link.identifier = lent;
    link.uuid();
    recordVisit(link);
    setCategory(link, category);
    setImportance(link, importance);
    setPinned(link, pinned);
    setTag(link, tag);
}

template <class Change> void HistoryManager::changeEntry(const Bookmark &link, Change change)
{
    if (!m_enabled)
        return;
    auto it = m_links.find(link.identifier);
    if (it != m_links.end() && change(*it))
        emit changed();
}

void HistoryManager::setCategory(const Bookmark &link, const QString &category)
{
    changeEntry(link, [&](Bookmark &entry) { return entry.category != category && (entry.category = category, true); });
}

void HistoryManager::setImportance(const Bookmark &link, int importance)
{
    changeEntry(link, [&](Bookmark &entry) {
        return entry.importance != importance && (entry.importance = importance, true);
    });
}

void HistoryManager::setPinned(const Bookmark &link, bool pinned)
{
    changeEntry(link, [&](Bookmark &entry) { return entry.pinned != pinned && (entry.pinned = pinned, true); });
}

void HistoryManager::setTag(const Bookmark &link, const QString &tag)
{
    changeEntry(link, [&](Bookmark &entry) { return entry.tag != tag && (entry.tag = tag, true); });
}

bool HistoryManager::isPinned(const Bookmark &link) const
{
    const auto it = m_links.constFind(link.identifier);
    return it != m_links.cend() && it->pinned;
}

qint64 HistoryManager::maxSerial() const
{
    qint64 highest = -1;
    for (const Bookmark &link : m_links)
        highest = std::max(highest, link.serial);
    return highest;
}

void HistoryManager::clear()
{
    m_links.clear();
    emit changed();
}

QList<Bookmark> HistoryManager::query(const BookmarkQuery &query, int limit) const
{
    if (query.primary == 0 && query.secondary == 0)
        return m_links.values();
    QList<const Bookmark *> entries;
    entries.reserve(m_links.size());
    for (const Bookmark &link : m_links)
        entries.append(&link);
    return sortedBookmarks(entries, query, limit);
}

QList<Bookmark> HistoryManager::items(int field, int limit) const
{
    return query(BookmarkQuery{field > 0 ? field : 0, 0, 0}, limit);
}

Bookmark HistoryManager::next(const Bookmark &link) const
{
    const Bookmark *best = nullptr;
    for (const Bookmark &entry : m_links)
        if (entry.serial > link.serial && (!best || entry.serial < best->serial))
            best = &entry;
    if (best)
        return *best;
    Bookmark none;
    none.serial = INT_MAX;
    return none;
}

Bookmark HistoryManager::previous(const Bookmark &link) const
{
    const Bookmark *best = nullptr;
    for (const Bookmark &entry : m_links)
        if (entry.serial < link.serial && (!best || entry.serial > best->serial))
            best = &entry;
    if (best)
        return *best;
    Bookmark none;
    none.serial = -1;
    return none;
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
            link.published =
                QDateTime::fromString(firstText(item, QStringLiteral("published")).trimmed(), Qt::ISODate).toLocalTime();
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
        link.identifier = QUuid::createUuid();
        byAddressAndTitle.insert(key, link.identifier);
        m_links.insert(link.identifier, std::move(link));
        added = true;
    }
    if (added)
        emit changed();
}

