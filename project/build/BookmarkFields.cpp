// What a link answers by field kind: column captions, values and texts, the settable kinds,
// the sort rule of the history queries, the derived site and the icon rule.
#include "project/build/Bookmark.h"

#include "core/Formatting.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace {

struct FieldRow {
    int kind;
    const char *title;
    bool ascending;
};

// clang-format off
constexpr FieldRow fieldRows[] = {
    {0, "Title", false}, {1, "Title", true}, {2, "Importance", false}, {3, "Rating", false},
    {4, "", true}, {5, "File", true}, {6, "", false}, {7, "Last Visited", false}, {8, "Last Closed", false},
    {9, "Category", true}, {10, "Pin", false}, {11, "Site", true}, {12, "Published", false},
    {13, "", false}, {15, "Project", true}, {16, "Channel", true}, {17, "", true}, {19, "Severity", false},
    {20, "Line", true}, {21, "", true}, {22, "", true}, {23, "", false}, {24, "", true},
    {25, "File Type", true}, {26, "Relevance", false},
};
// clang-format on

const FieldRow *rowOf(int field)
{
    for (const FieldRow &row : fieldRows)
        if (row.kind == field)
            return &row;
    return nullptr;
}

const char *const importanceNames[] = {"Unrated", "Lowest", "Low", "Normal", "High", "Highest"};
const char *const ratingNames[] = {"Unrated", "1 Star", "2 Stars", "3 Stars", "4 Stars", "5 Stars"};
const char *const severityNames[] = {"(None)", "Find", "Note", "Warning", "Error", "Fatal"};

QString nameOf(const char *const (&names)[6], int value)
{
    return value >= 0 && value < 6 ? QLatin1String(names[value]) : QString::number(value);
}

QString dateText(const QDateTime &when)
{
    return when.isValid() ? dateGroupName(when.date()) : QString();
}

QString fileNameOf(const QString &location)
{
    const QUrl url(location);
    const QString path = url.scheme().isEmpty() || url.scheme() == QLatin1String("file") ? location : url.path();
    return QFileInfo(path).fileName();
}

// The text after the last "." of the file name ("gz" of "a.tar.gz"); empty when there is none.
QString lastExtension(const QString &location)
{
    return QFileInfo(fileNameOf(location)).suffix();
}

// Orders two field values of one kind: negative, 0 or positive.
int compareValues(const QVariant &a, const QVariant &b)
{
    // Both values come from one field kind, so they hold the same type; the stored values are
    // compared in place, as sorting compares each value many times.
    if (a.typeId() != b.typeId())
        return a.toString().compare(b.toString());
    switch (a.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(a.constData())->compare(*static_cast<const QString *>(b.constData()));
    case QMetaType::Bool:
        return int(a.toBool()) - int(b.toBool());
    case QMetaType::QDateTime: {
        const QDateTime &x = *static_cast<const QDateTime *>(a.constData());
        const QDateTime &y = *static_cast<const QDateTime *>(b.constData());
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case QMetaType::ULongLong:
        return a.toULongLong() < b.toULongLong() ? -1 : (a.toULongLong() > b.toULongLong() ? 1 : 0);
    default:
        return a.toLongLong() < b.toLongLong() ? -1 : (a.toLongLong() > b.toLongLong() ? 1 : 0);
    }
}

} // namespace

QString Bookmark::fieldTitle(int field)
{
    const FieldRow *row = rowOf(field);
    return row ? QLatin1String(row->title) : QString();
}

bool Bookmark::isAscendingField(int field)
{
    const FieldRow *row = rowOf(field);
    return row && row->ascending;
}

QVariant Bookmark::fieldValue(int field, const BookmarkFileTypes *fileTypes) const
{
    switch (field) {
    case 0:
        return QString();
    case 1:
        return text;
    case 2:
        return importance == 0 ? 3 : importance;
    case 3:
        return importance;
    case 4:
        return location;
    case 5:
        return fileNameOf(location);
    case 6:
    case 26:
        return hits;
    case 7:
        return time;
    case 8:
        return lastClosed;
    case 9:
        return category.isEmpty() ? QStringLiteral("Uncategorized") : category;
    case 10:
    case 21:
        return pinned;
    case 11:
        return site();
    case 12:
        return published;
    case 15:
        return project;
    case 16:
        return channel.isEmpty() ? project : channel;
    case 17:
        return tag;
    case 19:
        return kind;
    case 20:
        return line;
    case 22:
        return identifier.toString();
    case 23:
        return auxiliaryDate;
    case 24:
        return serial;
    case 25: {
        const QString extension = lastExtension(location);
        return extension.isEmpty() || !fileTypes ? QStringLiteral("(Other Files)") : fileTypes->description(extension);
    }
    default:
        return QVariant();
    }
}

QString Bookmark::fieldText(int field, const BookmarkFileTypes *fileTypes) const
{
    switch (field) {
    case 2:
        return nameOf(importanceNames, fieldValue(2).toInt());
    case 3:
        return nameOf(ratingNames, importance);
    case 7:
    case 8:
    case 12:
        return dateText(fieldValue(field).toDateTime());
    case 10:
        return pinned ? QStringLiteral("Pinned") : QStringLiteral("Unpinned");
    case 19:
        return nameOf(severityNames, kind);
    case 21:
        return pinned ? QStringLiteral("true") : QStringLiteral("false");
    case 26:
        return QStringLiteral("%1 hits").arg(hits);
    default:
        return fieldValue(field, fileTypes).toString();
    }
}

void Bookmark::setField(int field, const QVariant &value)
{
    switch (field) {
    case 1:
        text = value.toString();
        break;
    case 2:
    case 3:
        importance = value.toInt();
        break;
    case 4:
        location = value.toString();
        m_siteCached = false;
        break;
    case 7:
        time = value.toDateTime();
        break;
    case 8:
        lastClosed = value.toDateTime();
        break;
    case 9:
        category = value.toString();
        break;
    case 12:
        published = value.toDateTime();
        break;
    case 13:
        content = value.toString();
        break;
    case 16:
        project = value.toString();
        break;
    case 23:
        auxiliaryDate = value.toDateTime();
        break;
    default:
        break;
    }
}

bool Bookmark::sortsBefore(const Bookmark &other, const BookmarkQuery &query) const
{
    for (const int field : {query.primary, query.secondary, query.tertiary}) {
        if (field == 0)
            continue;
        const int order = compareValues(fieldValue(field, query.fileTypes), other.fieldValue(field, query.fileTypes));
        if (order != 0)
            return isAscendingField(field) ? order < 0 : order > 0;
    }
    return false;
}

QList<Bookmark> sortedBookmarks(const QList<const Bookmark *> &links, const BookmarkQuery &query, int limit)
{
    // The rule of sortsBefore, with each link's key values read once rather than at every
    // comparison, and only the links kept copied.
    const int fields[] = {query.primary, query.secondary, query.tertiary};
    bool ascending[3];
    for (int k = 0; k < 3; ++k)
        ascending[k] = Bookmark::isAscendingField(fields[k]);
    const qsizetype n = links.size();
    std::vector<std::array<QVariant, 3>> keys(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k)
            if (fields[k] != 0)
                keys[size_t(i)][k] = links[i]->fieldValue(fields[k], query.fileTypes);
    std::vector<qsizetype> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        for (int k = 0; k < 3; ++k) {
            if (fields[k] == 0)
                continue;
            const int o = compareValues(keys[size_t(a)][k], keys[size_t(b)][k]);
            if (o != 0)
                return ascending[k] ? o < 0 : o > 0;
        }
        return false;
    });
    const qsizetype kept = limit > 0 ? std::min<qsizetype>(limit, n) : n;
    QList<Bookmark> sorted;
    sorted.reserve(kept);
    for (qsizetype i = 0; i < kept; ++i)
        sorted.append(*links[order[size_t(i)]]);
    return sorted;
}

QUuid Bookmark::uuid()
{
    if (identifier.isNull())
        identifier = QUuid::createUuid();
    return identifier;
}

QString Bookmark::site() const
{
    if (m_siteCached)
        return m_site;
    const QUrl url(location);
    if (url.scheme().isEmpty() || url.scheme() == QLatin1String("file")) {
        const QString path = url.scheme().isEmpty() ? location : url.toLocalFile();
        m_site = QFileInfo(path).absolutePath();
    } else {
        m_site = url.host();
        if (m_site.startsWith(QLatin1String("www.")))
            m_site = m_site.mid(m_site.indexOf(QLatin1Char('.')) + 1);
    }
    m_siteCached = true;
    return m_site;
}

bool Bookmark::titleNamesAuthor(const QString &name) const
{
    return text.contains(QLatin1String(" - ") + name) || text.contains(QLatin1String("- comment added by ") + name);
}

QString Bookmark::iconKey(int field, const BookmarkIconConfig &config) const
{
    if (field == 21 && kind == None)
        return pinned ? QStringLiteral("pinned") : QStringLiteral("unpinned");
    static const char *const severityKeys[] = {nullptr, "find", "note", "warning", "error", "error"};
    if (kind >= Find && kind <= Fatal)
        return QLatin1String(severityKeys[kind]);
    if (fill != 0)
        return QStringLiteral("swatch:%1").arg(fill);
    for (const QString &name : config.staffNames)
        if (titleNamesAuthor(name))
            return QStringLiteral("staff-reply");
    if (text.contains(QLatin1String(" - comment added by")))
        return QStringLiteral("comment");
    const auto hosts = [this](const QString &host) { return !host.isEmpty() && location.contains(host); };
    if (hosts(config.ticketHost))
        return QStringLiteral("ticket");
    if (text.endsWith(QLatin1String(" [updated]")) || text.endsWith(QLatin1String(" [is now under review]"))
        || text.endsWith(QLatin1String(" [is now planned]")) || text.endsWith(QLatin1String(" [is now started]")))
        return QStringLiteral("ticket");
    if (text.endsWith(QLatin1String(" [is now completed]")))
        return QStringLiteral("completed");
    if (text.endsWith(QLatin1String(" [is now declined]")))
        return QStringLiteral("declined");
    if (hosts(config.feedbackHost))
        return QStringLiteral("ticket");
    const QString lower = text.toLower();
    if (lower.contains(QLatin1String(" package")) || lower.contains(QLatin1String(" library")))
        return QStringLiteral("package");
    if (lower.contains(QLatin1String("screencast")) || lower.contains(QLatin1String(" video")))
        return QStringLiteral("video");
    if ((text.contains(QLatin1String("Tarvex for ")) && text.contains(QLatin1String("Released")))
        || hosts(config.webHost) || hosts(config.downloadHost))
        return QStringLiteral("star");
    if (location.endsWith(QLatin1String(".rss")) || location.endsWith(QLatin1String(".xml"))
        || location.endsWith(QLatin1String(".atom")))
        return QStringLiteral("feed");
    const QString extension = lastExtension(location);
    if (!extension.isEmpty() && config.fileTypes) {
        const QString icon = config.fileTypes->iconName(extension);
        if (!icon.isEmpty())
            return QStringLiteral("file-type:") + icon;
    }
    return QStringLiteral("web-page");
}

QString Bookmark::fieldIconKey(int field, const BookmarkIconConfig &config) const
{
    switch (field) {
    case 2:
        return QStringLiteral("importance-high");
    case 3:
        return QStringLiteral("star");
    case 5:
    case 19:
        return iconKey(field, config);
    case 7:
    case 8:
    case 12:
        return QStringLiteral("date-group");
    case 15:
        return QStringLiteral("project-group");
    default:
        return QStringLiteral("group");
    }
}
