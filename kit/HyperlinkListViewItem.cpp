#include "kit/HyperlinkListViewItem.h"

#include "kit/ColorToolButton.h"
#include "kit/KitIcons.h"

#include <QPainter>
#include <QPixmap>

QPixmap HyperlinkColumns::linkPixmap(const QString &key) const
{
    if (key == QLatin1String("pinned"))
        return kitIcon(KitIconId::Pinned);
    if (key == QLatin1String("unpinned"))
        return kitIcon(KitIconId::Unpinned);
    if (key.startsWith(QLatin1String("swatch:"))) {
        bool ok = false;
        const int index = key.mid(7).toInt(&ok);
        if (!ok || index < 0 || index >= KitPalette::size)
            return {};
        QPixmap swatch(16, 16);
        swatch.fill(Qt::transparent);
        QPainter painter(&swatch);
        painter.setPen(QColor(128, 128, 128));
        painter.setBrush(kitPalette().color(index));
        painter.drawRect(2, 2, 11, 11);
        return swatch;
    }
    return {};
}

HyperlinkListViewItem::HyperlinkListViewItem(QTreeWidget *parent, const Bookmark &link)
    : KestListViewItem(parent), m_link(link)
{
}

HyperlinkListViewItem::HyperlinkListViewItem(QTreeWidgetItem *parent, const Bookmark &link)
    : KestListViewItem(parent), m_link(link)
{
}

const HyperlinkColumns *HyperlinkListViewItem::columns() const
{
    return dynamic_cast<const HyperlinkColumns *>(treeWidget());
}

int HyperlinkListViewItem::columnKind(int column) const
{
    const HyperlinkColumns *list = columns();
    if (!list)
        return 0;
    const QList<int> kinds = list->columnKinds();
    return column >= 0 && column < kinds.size() ? kinds.at(column) : 0;
}

QString HyperlinkListViewItem::pixmapKey(int column) const
{
    const HyperlinkColumns *list = columns();
    if (!list || list->columnKinds().isEmpty())
        return {};
    if (column == 0) {
        // The group key's picture; a list grouped by nothing and ordered by creation shows pins.
        const BookmarkQuery query = list->query();
        const int kind = query.primary != 0 ? query.primary : query.secondary == 24 ? 21 : query.secondary;
        return m_link.iconKey(kind, list->iconConfig());
    }
    switch (columnKind(column)) {
    case 2:
        if (m_link.importance == 1 || m_link.importance == 2)
            return QStringLiteral("importance-low");
        if (m_link.importance == 4 || m_link.importance == 5)
            return QStringLiteral("importance-high");
        return {};
    case 3:
        return m_link.importance >= 1 && m_link.importance <= 5 ? QStringLiteral("rating-%1").arg(m_link.importance)
                                                                : QStringLiteral("no-rating");
    case 10:
        return m_link.pinned ? QStringLiteral("pinned") : QStringLiteral("unpinned");
    default:
        return {};
    }
}

QVariant HyperlinkListViewItem::data(int column, int role) const
{
    if (role == Qt::DisplayRole) {
        const HyperlinkColumns *list = columns();
        if (!list || list->columnKinds().isEmpty())
            return QString();
        switch (const int kind = columnKind(column)) {
        case 2:
        case 3:
        case 10:
            return QString();
        case 7:
        case 8:
        case 12: {
            const QDateTime when = m_link.fieldValue(kind).toDateTime();
            return when.isValid() ? when.toString(Qt::ISODate) : QString();
        }
        case 19:
            return m_link.fieldText(19);
        default:
            return m_link.title();
        }
    }
    if (role == Qt::DecorationRole) {
        const QString key = pixmapKey(column);
        if (key.isEmpty())
            return {};
        const QPixmap picture = columns()->linkPixmap(key);
        return picture.isNull() ? QVariant() : QVariant(picture);
    }
    return KestListViewItem::data(column, role);
}
