#include "ide/windows/HistoryWindow.h"

#include "core/ProductIdentity.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/search/gui/BookmarkDragObject.h"
#include "ide/search/gui/BookmarkEditDialog.h"
#include "ide/shell/DockHost.h"
#include "kit/KestMessageBox.h"
#include "kit/SpecialListItems.h"
#include "kit/WidgetStrip.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>
#include <QFontMetrics>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int HeadingStyle = 1;
constexpr int LinkStyle = 7;
constexpr int RefreshDelay = 400;
constexpr int StarWidth = 16;

// A row of a history list: its columns read the link's field texts.
class HistoryLinkItem : public HyperlinkListViewItem {
public:
    using HyperlinkListViewItem::HyperlinkListViewItem;

    QVariant data(int column, int role) const override
    {
        if (role == Qt::DisplayRole) {
            switch (const int kind = columnKind(column)) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 10:
                return HyperlinkListViewItem::data(column, role);
            case 7:
            case 8:
            case 12: {
                // The heading says the day's group; the row says when.
                const QDateTime when = bookmark().fieldValue(kind).toDateTime();
                return when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd hh:mm")) : QString();
            }
            case 20:
                return bookmark().line >= 1 ? QString::number(bookmark().line) : QString();
            default:
                return bookmark().fieldText(kind);
            }
        }
        return HyperlinkListViewItem::data(column, role);
    }
};

bool isHeading(QTreeWidgetItem *item)
{
    return item && !dynamic_cast<HyperlinkListViewItem *>(item);
}

QPainterPath starPath(double cx, double cy, double outer, double inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? inner : outer;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// Five stars, the first `rating` of them gold.
QPixmap ratingPicture(int rating)
{
    QPixmap picture(5 * StarWidth, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 5; ++i) {
        const bool lit = i < rating;
        painter.setPen(lit ? QColor(190, 130, 0) : QColor(190, 190, 190));
        painter.setBrush(lit ? QColor(255, 200, 40) : QColor(240, 240, 240));
        painter.drawPath(starPath(i * StarWidth + 8, 8.5, 7, 3));
    }
    return picture;
}

} // namespace

// --- Reading-list rows -----------------------------------------------------------------------

RSSListViewItem::RSSListViewItem(const Bookmark &link)
    : HyperlinkListViewItem(static_cast<QTreeWidgetItem *>(nullptr), link)
{
}

void RSSListViewItem::layOut(int visibleWidth)
{
    const QTreeWidget *view = treeWidget();
    if (!view || visibleWidth == m_width)
        return;
    m_width = visibleWidth;
    int depth = 0;
    for (const QTreeWidgetItem *up = parent(); up; up = up->parent())
        ++depth;
    const int indent = view->indentation() * (depth + (view->rootIsDecorated() ? 1 : 0));
    const QPixmap icon = pixmap(0);
    const int textWidth = std::max(1, visibleWidth - indent - (icon.isNull() ? 0 : icon.width()) - 32);
    QFont font = view->font();
    font.setWeight(QFont::Bold);
    const QRect bounds = QFontMetrics(font).boundingRect(QRect(0, 0, textWidth, 1 << 20), Qt::TextWordWrap,
                                                         data(0, Qt::DisplayRole).toString());
    m_height = bounds.height() + 19;
    invalidateHeight();
}

void RSSListViewItem::applyItemStyle()
{
    HyperlinkListViewItem::applyItemStyle();
    if (m_height > 0)
        setRowHeight(m_height);
}

void RSSListViewItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int)
{
    const int h = height();
    const bool selected = isSelected();
    painter->fillRect(0, 0, width, h, palette.color(selected ? QPalette::Highlight : QPalette::Base));
    if (column != 0)
        return;
    const QPixmap icon = pixmap(0);
    int x = 4;
    if (!icon.isNull()) {
        painter->drawPixmap(x, 3, icon);
        x += icon.width() + 4;
    }
    painter->save();
    QFont font = painter->font();
    if (const QTreeWidget *view = treeWidget())
        font = view->font();
    QFont bold = font;
    bold.setWeight(QFont::Bold);
    painter->setFont(bold);
    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRect(x, 2, std::max(1, width - x - 4), std::max(1, h - 19)), Qt::TextWordWrap,
                      data(0, Qt::DisplayRole).toString());
    const QDateTime when = bookmark().published.isNull() ? bookmark().time : bookmark().published;
    if (when.isValid()) {
        QFont small = font;
        small.setPointSizeF(std::max(6.0, font.pointSizeF() - 1));
        painter->setFont(small);
        painter->setPen(selected ? palette.color(QPalette::HighlightedText) : QColor(128, 128, 128));
        painter->drawText(QRect(x, h - 17, std::max(1, width - x - 4), 15), Qt::AlignLeft | Qt::AlignVCenter,
                          when.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    }
    painter->restore();
    // A line parts one news row from the next; the last one ends the list without it.
    QTreeWidget *view = treeWidget();
    if (view && dynamic_cast<RSSListViewItem *>(view->itemBelow(this))) {
        painter->setPen(KestListView::separatorColor());
        painter->drawLine(0, h - 1, width, h - 1);
    }
}

RSSTip::RSSTip(HistoryListView *list) : QObject(list), m_list(list) {}

QString RSSTip::textAt(const QPoint &viewportPoint) const
{
    QTreeWidgetItem *item = m_list->itemAt(viewportPoint);
    const Bookmark *link = HistoryListView::linkOf(item);
    if (!link)
        return QString();
    const int kind = m_list->columnKind(m_list->columnAt(viewportPoint.x()));
    if (kind == 3)
        return QStringLiteral("Set rating for this item");
    // Pinning a feed's address among the favourites is what subscribes to it.
    if (kind == 10) {
        if (link->location.isEmpty())
            return QString();
        const QString &address = link->location;
        return address.endsWith(QLatin1String(".rss")) || address.endsWith(QLatin1String(".xml"))
                || address.endsWith(QLatin1String(".atom"))
            ? QStringLiteral("Subscribe to feed")
            : QStringLiteral("Pin item to the dashboard");
    }
    // A table's row tells its title and address in its first column, which a narrow dock cuts;
    // another column's text (a date) that its column cuts reads whole in its tip.
    const int column = m_list->columnAt(viewportPoint.x());
    if (!dynamic_cast<RSSListViewItem *>(item) && column != 0)
        return column > 0 && m_list->cuts(item, column) ? item->data(column, Qt::DisplayRole).toString() : QString();
    const QString title = item->data(0, Qt::DisplayRole).toString();
    return link->location.isEmpty() || link->location == title ? title : title + QLatin1Char('\n') + link->location;
}

bool RSSTip::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = textAt(help->pos());
        if (text.isEmpty())
            return QObject::eventFilter(watched, event);
        QToolTip::showText(help->globalPos(), text, m_list->viewport());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// --- The list -------------------------------------------------------------------------------

HistoryListView::HistoryListView(HistoryManager *store, QWidget *parent, const QString &name)
    : KestListView(parent, name), m_store(store)
{
    setSorting(-1);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setRootIsDecorated(true);
    // A double click or Return; a history window takes this over for its current link.
    connect(this, &QTreeWidget::itemActivated, this, &HistoryListView::openRSSItem);
    viewport()->installEventFilter(new RSSTip(this));
}

Bookmark *HistoryListView::linkOf(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<HyperlinkListViewItem *>(item);
    return row ? &row->bookmark() : nullptr;
}

int HistoryListView::columnKind(int column) const
{
    return column >= 0 && column < m_kinds.size() ? m_kinds.at(column) : 0;
}

void HistoryListView::addColumn(int kind)
{
    const int column = columnCount() == 1 && headerItem()->text(0).isEmpty() && m_kinds.isEmpty() ? 0 : columnCount();
    setColumnCount(column + 1);
    // A second pin or importance column shows no heading of its own.
    const QString caption = kind == 2 && column > 0 ? QString() : Bookmark::fieldTitle(kind);
    headerItem()->setText(column, caption);
    m_kinds.append(kind);
}

void HistoryListView::setColumns(const BookmarkQuery &query, const QList<int> &kinds)
{
    m_mode = 1;
    m_query = query;
    m_kinds.clear();
    m_fittedWidths.clear();
    m_autoWidth = -1;
    clear();
    setColumnCount(1);
    headerItem()->setText(0, QString());
    for (int kind : kinds)
        addColumn(kind);
    setHeaderHidden(false);
    // Headings open and close by their own triangle.
    setRootIsDecorated(false);
    populate();
}

void HistoryListView::setQuery(const BookmarkQuery &query)
{
    m_mode = 0;
    m_query = query;
    m_kinds.clear();
    m_fittedWidths.clear();
    clear();
    setColumnCount(1);
    headerItem()->setText(0, QStringLiteral("Title"));
    m_kinds.append(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    populate();
}

void HistoryListView::setSortQuery(const BookmarkQuery &query)
{
    if (query == m_query)
        return;
    m_query = query;
    headerItem()->setText(0, Bookmark::fieldTitle(query.primary));
    populate();
}

void HistoryListView::populate()
{
    clear();
    if (!m_store)
        return;
    setUpdatesEnabled(false);
    const QList<Bookmark> links = m_store->query(m_query, 9999);
    QTreeWidgetItem *heading = nullptr;
    QString groupText;
    bool first = true;
    QList<QTreeWidgetItem *> top;
    for (const Bookmark &link : links) {
        if (m_query.primary != 0) {
            const QString text = link.fieldText(m_query.primary);
            if (first || text != groupText) {
                auto *row = new KestListViewItem(static_cast<QTreeWidget *>(nullptr));
                row->setText(0, text);
                row->setItemStyle(HeadingStyle);
                row->setFlags(row->flags() & ~Qt::ItemIsDragEnabled);
                top.append(row);
                heading = row;
                groupText = text;
            }
        }
        first = false;
        HyperlinkListViewItem *item = m_mode == 0 ? static_cast<HyperlinkListViewItem *>(new RSSListViewItem(link))
                                                  : new HistoryLinkItem(static_cast<QTreeWidgetItem *>(nullptr), link);
        if (link.location.isEmpty())
            item->setFlags(item->flags() & ~Qt::ItemIsDragEnabled);
        if (heading && m_mode != 0)
            heading->addChild(item);
        else
            top.append(item);
    }
    addTopLevelItems(top);
    // The reading list follows each link with its description, laid out to the list's width.
    if (m_mode == 0)
        for (QTreeWidgetItem *row : std::as_const(top))
            if (const Bookmark *link = linkOf(row); link && RichTextItem::hasDescription(*link))
                new RichTextItem(this, row, *link);
    for (QTreeWidgetItem *row : std::as_const(top)) {
        if (auto *kestRow = dynamic_cast<KestListViewItem *>(row))
            kestRow->setItemStyle(isHeading(row) ? HeadingStyle : LinkStyle);
        row->setExpanded(true);
        for (int i = 0; i < row->childCount(); ++i)
            static_cast<KestListViewItem *>(row->child(i))->setItemStyle(LinkStyle);
    }
    if (m_mode == 0)
        layOutFeedItems();
    else
        fitColumns();
    setUpdatesEnabled(true);
}

bool HistoryListView::isPictureColumn(int column) const
{
    const int kind = columnKind(column);
    return kind == 2 || kind == 3 || kind == 10;
}

int HistoryListView::fittedWidth(int column) const
{
    const int heading = header()->sectionSizeHint(column);
    // A column of pictures alone (a rating's stars, an importance, a pin) needs its picture and
    // the cell's margins; the view's own hint would add room for a text it never shows.
    const int kind = columnKind(column);
    if (isPictureColumn(column)) {
        const int picture = kind == 3 ? 5 * StarWidth : 16;
        const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        return std::max(heading, picture + 2 * margin);
    }
    // A text (a file's name, a line, a date) as wide as it is, but never more than a quarter of
    // the list: the first column's text is what the list is read by.
    return std::max(heading, std::min(sizeHintForColumn(column), viewport()->width() / 4));
}

// The table's first column (a title, a message, a file) is as wide as its rows' texts, so that
// they read whole, as far as the other columns leave room, and never narrower than its heading;
// short texts leave the rest to the last column (the header's own width of a hundred pixels
// pushed a file list's dates past the edge of a narrow dock). The other columns (the stars, a
// pin, a date) are as wide as their cells and headings need: at the header's own width they took
// the room that the titles of a narrow dock (a fifth of a small screen) need. Where even that is
// too much, a last column of text (it stretches over the rest; its cut cells read whole in their
// tips) gives way to the first, down to the header's least width: a file list is read by its
// names, not by its dates. An empty list fits its headings (it showed a hundred pixels for each
// column before its first row). A list filled while its window is still small (a dock not yet
// laid out) widens once the window has its size; a column the user has sized keeps its width.
void HistoryListView::fitColumns()
{
    if (columnCount() < 2)
        return;
    m_fittedWidths.resize(columnCount(), -1);
    int others = 0;
    int yielding = 0;
    for (int column = 1; column < columnCount(); ++column) {
        const int fitted = fittedWidth(column);
        // The last column stretches over what the others leave: it needs only its fitted width,
        // which is also its width where nothing is left.
        if (column == columnCount() - 1 && header()->stretchLastSection()) {
            if (fitted > 0 && columnWidth(column) > fitted)
                setColumnWidth(column, fitted);
            others += fitted;
            if (!isPictureColumn(column))
                yielding = std::max(0, fitted - header()->minimumSectionSize());
            continue;
        }
        const bool userSized = m_fittedWidths.at(column) >= 0 && columnWidth(column) != m_fittedWidths.at(column);
        if (!userSized && fitted > 0) {
            setColumnWidth(column, fitted);
            m_fittedWidths[column] = fitted;
        }
        others += columnWidth(column);
    }
    if (m_autoWidth >= 0 && columnWidth(0) != m_autoWidth)
        return;
    const int room = viewport()->width() - others + yielding;
    const int wanted = std::max(header()->sectionSizeHint(0), std::min(sizeHintForColumn(0), room));
    setColumnWidth(0, wanted);
    m_autoWidth = columnWidth(0);
    // The header stretches its last section over what is left but never below the width last
    // set: a last column that gives way is set to what the first leaves it.
    const int last = columnCount() - 1;
    if (yielding > 0 && wanted > room - yielding)
        setColumnWidth(last, std::max(header()->minimumSectionSize(), columnWidth(last) - (wanted - (room - yielding))));
}

void HistoryListView::layOutFeedItems()
{
    const int width = viewport()->width() + 1 - viewportMargins().left();
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = topLevelItem(i);
        if (auto *feed = dynamic_cast<RSSListViewItem *>(row))
            feed->layOut(width);
        else if (auto *description = dynamic_cast<RichTextItem *>(row))
            description->layOut(width);
    }
    viewport()->update();
}

QString HistoryListView::rowText() const
{
    QStringList lines;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = topLevelItem(i);
        auto cells = [this](QTreeWidgetItem *item) {
            QStringList texts;
            for (int c = 0; c < std::max(1, columnCount()); ++c)
                texts.append(item->data(c, Qt::DisplayRole).toString());
            return texts.join(QLatin1String(" | "));
        };
        lines.append(isHeading(row) ? row->text(0) : QStringLiteral("  ") + cells(row));
        for (int j = 0; j < row->childCount(); ++j)
            lines.append(QStringLiteral("  ") + cells(row->child(j)));
    }
    return lines.join(QLatin1Char('\n'));
}

QString HistoryListView::cutText() const
{
    QStringList cut;
    for (QTreeWidgetItemIterator it(const_cast<HistoryListView *>(this)); *it; ++it) {
        QTreeWidgetItem *row = *it;
        if (!isHeading(row) && !row->isHidden() && cuts(row, 0))
            cut.append(row->data(0, Qt::DisplayRole).toString());
    }
    return cut.join(QLatin1Char('\n'));
}

QPixmap HistoryListView::linkPixmap(const QString &key) const
{
    if (key == QLatin1String("no-rating"))
        return ratingPicture(0);
    if (key.startsWith(QLatin1String("rating-")))
        return ratingPicture(key.mid(7).toInt());
    return HyperlinkColumns::linkPixmap(key);
}

Bookmark HistoryListView::currentLink() const
{
    const Bookmark *link = linkOf(currentItem());
    return link ? *link : Bookmark();
}

void HistoryListView::openRSSItem(QTreeWidgetItem *item)
{
    const Bookmark *link = linkOf(item);
    if (!link)
        return;
    // Opening from the list is not a visit of the list's own store.
    const bool recording = m_store && m_store->isEnabled();
    if (m_store)
        m_store->setEnabled(false);
    if (DockHost *host = dockHostOf(this))
        host->locateBookmark(*link);
    if (m_store)
        m_store->setEnabled(recording);
}

bool HistoryListView::dropMimeSource(const QMimeData *data)
{
    if (!m_store || !data)
        return false;
    // A drag of several links carries them all; each of them comes in, not just the first.
    QList<Bookmark> links;
    if (data->hasFormat(QLatin1String(Bookmark::dragMimeType)))
        links = BookmarkDragObject::decode(data);
    if (links.isEmpty() && data->hasUrls())
        for (const QUrl &url : data->urls())
            links.append(Bookmark(url.isLocalFile() ? url.toLocalFile() : url.toString(), -1, -1, QString(), Bookmark::None));
    if (links.isEmpty() && data->hasText() && !data->text().isEmpty()) {
        const QString text = data->text();
        const QString firstLine = text.section(QLatin1Char('\n'), 0, 0).trimmed();
        Bookmark link(QString(), -1, -1, firstLine, Bookmark::None);
        link.content = text;
        const QUrl url(firstLine, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty() && url.scheme() != QLatin1String("file") && !url.host().isEmpty())
            link.location = firstLine;
        links.append(link);
    }
    if (links.isEmpty())
        return false;
    for (Bookmark &link : links) {
        link.identifier = QUuid();
        link.category = QStringLiteral("Inbox");
        m_store->add(link);
    }
    populate();
    return true;
}

void HistoryListView::paste()
{
    dropMimeSource(QApplication::clipboard()->mimeData());
}

void HistoryListView::resizeEvent(QResizeEvent *event)
{
    KestListView::resizeEvent(event);
    if (m_mode == 0)
        layOutFeedItems();
    else
        fitColumns();
}

void HistoryListView::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    if (text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('5')) {
        emit ratingTyped(text.at(0).digitValue());
        return;
    }
    KestListView::keyPressEvent(event);
}

namespace {

bool carriesLink(const QMimeData *data)
{
    return data && (data->hasFormat(QLatin1String(Bookmark::dragMimeType)) || data->hasUrls() || data->hasText());
}

} // namespace

void HistoryListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (carriesLink(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void HistoryListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (carriesLink(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void HistoryListView::dropEvent(QDropEvent *event)
{
    // A row dragged within its own list stays where it is.
    if (event->source() == this) {
        event->ignore();
        return;
    }
    emit dropped(event->mimeData());
    event->acceptProposedAction();
}

void HistoryListView::startDrag(Qt::DropActions)
{
    const Bookmark *link = linkOf(currentItem());
    if (!link || link->location.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setData(QLatin1String(Bookmark::dragMimeType), link->toDragData());
    const QUrl url(link->location);
    data->setUrls({url.scheme().isEmpty() ? QUrl::fromLocalFile(link->location) : url});
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

// --- The window -----------------------------------------------------------------------------

HistoryWindow::HistoryWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                             const QString &name, HistoryManager *store, EnvironmentSettings *settings)
    : KestDockWindow(title, icon, commandId, parent, name), m_store(store)
{
    auto *propertyClass = new PropertyClass(
        QStringLiteral("Windows/") + QString(title).remove(QLatin1Char('&')) + QStringLiteral("/Autoconfirm Delete"),
        QStringLiteral("(Internal)"), QStringLiteral("(Internal)"), QStringLiteral("(Internal)"),
        QStringLiteral("(Internal)"), true);
    if (settings) {
        settings->adoptClass(propertyClass);
        m_autoconfirm = new EnvironmentPropertyValue(propertyClass, EnvironmentSettings::VersionStore);
    } else {
        delete propertyClass;
    }

    WidgetStrip *strip = toolStrip();
    auto *flat = new QToolButton(strip);
    flat->setText(QStringLiteral("Flat View"));
    flat->setObjectName(QStringLiteral("flat-view"));
    connect(flat, &QToolButton::clicked, this, &HistoryWindow::flatView);
    auto *grouped = new QToolButton(strip);
    grouped->setText(QStringLiteral("Group View"));
    grouped->setObjectName(QStringLiteral("group-view"));
    connect(grouped, &QToolButton::clicked, this, &HistoryWindow::groupView);
    strip->addWidget(flat);
    strip->addWidget(grouped);
    strip->addStretch(1);

    m_list = new HistoryListView(store, this, name + QStringLiteral("-list"));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->installEventFilter(this);
    contentsLayout()->addWidget(m_list, 100);
    setFocusProxy(m_list);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(RefreshDelay);
    connect(m_timer, &QTimer::timeout, this, &HistoryWindow::updateHistory);
    disconnect(m_list, &QTreeWidget::itemActivated, m_list, &HistoryListView::openRSSItem);
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { linkClicked(item); });
    connect(m_list, &QTreeWidget::itemPressed, this, &HistoryWindow::itemPressed);
    connect(m_list, &QTreeWidget::itemClicked, this, &HistoryWindow::itemClicked);
    connect(m_list, &QWidget::customContextMenuRequested, this, &HistoryWindow::contextMenuRequested);
    connect(m_list, &HistoryListView::dropped, m_list, &HistoryListView::dropMimeSource);
    connect(m_list, &HistoryListView::ratingTyped, this, &HistoryWindow::setRating);
    m_list->header()->setSectionsClickable(true);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &HistoryWindow::headerClicked);
    if (store)
        connect(store, &HistoryManager::changed, this, &HistoryWindow::historyChanged);
    setColumns({0}, {0}, BookmarkQuery{0, 1, 0});
    groupView();
    // The dialog works on a copy: the row's link goes when the list refreshes while it is open.
    editLink = [](HistoryManager *links, const Bookmark &link, QWidget *parent) {
        Bookmark edited = link;
        BookmarkEditDialog dialog(links, edited, parent);
        dialog.exec();
    };
}

HistoryWindow::~HistoryWindow() = default;

QString HistoryWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockLeftTop");
}

void HistoryWindow::setColumns(const QList<int> &columnKinds, const QList<int> &groupKinds,
                               const BookmarkQuery &tableQuery)
{
    m_columnKinds = columnKinds;
    m_groupKinds = groupKinds;
    m_tableQuery = tableQuery;
}

void HistoryWindow::flatView()
{
    m_list->setQuery(m_readingQuery);
}

void HistoryWindow::groupView()
{
    m_list->setColumns(m_tableQuery, m_columnKinds);
}

void HistoryWindow::historyChanged()
{
    m_pending = true;
    m_timer->start();
}

void HistoryWindow::updateHistory()
{
    m_timer->stop();
    if (!isVisible())
        return;
    m_list->populate();
    setCurrent(m_current);
    m_pending = false;
}

void HistoryWindow::showEvent(QShowEvent *event)
{
    KestDockWindow::showEvent(event);
    if (m_pending)
        m_timer->start();
}

void HistoryWindow::openBookmark()
{
    linkClicked(m_list->currentItem());
}

void HistoryWindow::editBookmark()
{
    const Bookmark *link = HistoryListView::linkOf(m_list->currentItem());
    if (link && editLink)
        editLink(m_store, *link, this);
}

void HistoryWindow::removeBookmark()
{
    const Bookmark *link = HistoryListView::linkOf(m_list->currentItem());
    if (!link || !m_store)
        return;
    m_store->remove(*link);
    updateHistory();
}

bool HistoryWindow::ask(const QString &caption, const QString &text)
{
    return KestMessageBox::ask(KestMessageBox::Question, this, productTitle(), caption, text, 4097, 770, 0,
                               m_autoconfirm)
           == 1;
}

void HistoryWindow::removeAllBookmarks()
{
    if (!m_store || m_store->isEmpty())
        return;
    if (!ask(QStringLiteral("Delete all bookmarks"),
             QStringLiteral("Are you sure you wish to delete all bookmarks from the ") + title().remove(QLatin1Char('&'))
                 + QStringLiteral(" list?")))
        return;
    m_store->clear();
    updateHistory();
}

void HistoryWindow::removeUnpinnedBookmarks()
{
    if (!m_store || m_store->items(10, 9999).isEmpty())
        return;
    if (!ask(QStringLiteral("Delete unpinned bookmarks"),
             QStringLiteral("Are you sure you wish to delete all unpinned bookmarks from the ")
                 + title().remove(QLatin1Char('&')) + QStringLiteral(" list?")))
        return;
    for (const Bookmark &link : m_store->items(10, 9999))
        if (!link.pinned)
            m_store->remove(link);
}

void HistoryWindow::linkClicked(QTreeWidgetItem *item)
{
    const Bookmark *link = HistoryListView::linkOf(item);
    if (!link)
        return;
    const Bookmark copy = *link;
    if (DockHost *host = dockHostOf(this))
        host->locateBookmark(copy);
    setCurrent(copy);
}

void HistoryWindow::headerClicked(int section)
{
    BookmarkQuery query = m_list->query();
    if (section == 0) {
        const qsizetype at = m_groupKinds.indexOf(query.primary);
        const int next = m_groupKinds.isEmpty() ? 0 : m_groupKinds.value((at + 1) % m_groupKinds.size());
        query = BookmarkQuery{next, 1, 0};
    } else {
        query = BookmarkQuery{m_list->columnKind(section), 1, 0};
    }
    m_list->setSortQuery(query);
    m_timer->stop();
    setCurrent(m_current);
}

void HistoryWindow::itemClicked(QTreeWidgetItem *item, int column)
{
    Bookmark *link = HistoryListView::linkOf(item);
    if (column != 0 || !link)
        return;
    if (!link->location.isEmpty())
        linkClicked(item);
    else if (item->childCount() > 0)
        item->setExpanded(!item->isExpanded());
}

void HistoryWindow::itemPressed(QTreeWidgetItem *item, int column)
{
    pressAt(item, column, m_list->viewport()->mapFromGlobal(QCursor::pos()));
}

void HistoryWindow::pressAt(QTreeWidgetItem *item, int column, const QPoint &viewportPosition)
{
    Bookmark *link = HistoryListView::linkOf(item);
    if (!link || link->location.isEmpty() || !m_store)
        return;
    const int kind = m_list->columnKind(column);
    if (kind == 3 || kind == 2) {
        m_list->setCurrentItem(item);
        const int x = viewportPosition.x() - m_list->header()->sectionViewportPosition(column);
        setRating(std::clamp(x / StarWidth, 0, 5));
    } else if (kind == 10) {
        m_list->setCurrentItem(item);
        const Bookmark copy = *link;
        m_store->setPinned(copy, !m_store->isPinned(copy));
        link->pinned = m_store->isPinned(copy);
        m_current = copy;
    } else {
        return;
    }
    updateHistory();
}

void HistoryWindow::setRating(int value)
{
    QTreeWidgetItem *item = m_list->currentItem();
    Bookmark *link = HistoryListView::linkOf(item);
    if (!link || link->location.isEmpty() || !m_store)
        return;
    value = std::clamp(value, 0, 5);
    m_store->setImportance(*link, value);
    link->importance = value;
    m_current = *link;
    m_list->viewport()->update();
}

void HistoryWindow::setCurrent(const Bookmark &link)
{
    m_current = link;
    if (link.identifier.isNull())
        return;
    for (QTreeWidgetItemIterator it(m_list); *it; ++it) {
        const Bookmark *row = HistoryListView::linkOf(*it);
        if (row && row->identifier == link.identifier) {
            m_list->setCurrentItem(*it);
            m_list->scrollToItem(*it);
            m_current = *row;
            return;
        }
    }
}

void HistoryWindow::setEmptyText(const QString &text)
{
    m_list->setEmptyText(text);
}

Bookmark HistoryWindow::previous() const
{
    return m_store ? m_store->previous(m_current) : Bookmark();
}

Bookmark HistoryWindow::next() const
{
    return m_store ? m_store->next(m_current) : Bookmark();
}

void HistoryWindow::addWaypoint(const Bookmark &link)
{
    if (!m_store || !m_store->isEnabled())
        return;
    const Bookmark c = m_current;
    if (c.pinned) {
        if (link.location == c.location && c.serial != m_store->maxSerial()) {
            Bookmark updated = c;
            updated.line = link.line;
            updated.text = link.text;
            m_store->add(updated);
            m_current = updated;
            return;
        }
        const Bookmark after = next();
        if (!after.location.isEmpty() && after.location != link.location)
            m_store->removeFrom(after);
    } else if (!c.location.isEmpty()) {
        m_store->removeFrom(c);
    }
    Bookmark added = link;
    added.serial = m_store->maxSerial() + 1;
    const QUuid identifier = m_store->add(added);
    if (!identifier.isNull())
        m_current = m_store->links().value(identifier);
}

void HistoryWindow::spotlightSearch(const QString &text, HistoryManager &results)
{
    if (!m_store)
        return;
    for (Bookmark link : m_store->links()) {
        if (!link.text.contains(text, Qt::CaseInsensitive) && !link.location.contains(text, Qt::CaseInsensitive))
            continue;
        link.identifier = QUuid();
        link.category = title().remove(QLatin1Char('&'));
        results.insert(link);
    }
}

bool HistoryWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The mouse asks for the row under it; the keyboard for the current one.
    if (watched == m_list && event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        QTreeWidgetItem *current = m_list->currentItem();
        contextMenuRequested(current ? m_list->visualItemRect(current).center() : QPoint(-1, -1));
        return true;
    }
    return KestDockWindow::eventFilter(watched, event);
}

void HistoryWindow::contextMenuRequested(const QPoint &position)
{
    QTreeWidgetItem *item = m_list->itemAt(position);
    if (item)
        m_list->setCurrentItem(item);
    QMenu menu(this);
    if (const Bookmark *link = HistoryListView::linkOf(item)) {
        if (!link->location.isEmpty()) {
            menu.addAction(QStringLiteral("&Open"), this, &HistoryWindow::openBookmark);
            menu.addAction(QStringLiteral("&Edit..."), this, &HistoryWindow::editBookmark)->setEnabled(bool(editLink));
            // The main window's tools, given this link rather than the explorer's item.
            if (DockHost *host = dockHostOf(this))
                if (QMenu *openWith = host->openWithPopup(*link))
                    menu.addMenu(openWith)->setText(QStringLiteral("Open Wit&h"));
            menu.addAction(QStringLiteral("&Remove"), this, &HistoryWindow::removeBookmark);
        } else {
            menu.addAction(QStringLiteral("&Open Group"), this, &HistoryWindow::openBookmark);
            menu.addAction(QStringLiteral("&Remove Group"), this, &HistoryWindow::removeBookmark);
        }
    }
    menu.addSeparator();
    menu.addAction(QStringLiteral("Remove &All"), this, &HistoryWindow::removeAllBookmarks);
    menu.addAction(QStringLiteral("Remove &Unpinned"), this, &HistoryWindow::removeUnpinnedBookmarks);
    menu.exec(m_list->viewport()->mapToGlobal(position));
}

// --- The error list ------------------------------------------------------------------------

ErrorsWindow::ErrorsWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                           const QString &name, EnvironmentSettings *settings)
    : HistoryWindow(title, icon, commandId, parent, name,
                    new HistoryManager(nullptr, HistoryManager::ByLocationAndTitle), settings)
{
    m_errors = store();
    m_errors->setParent(this);
    setReadingListQuery(BookmarkQuery{0, 24, 0});
    setColumns({1, 5, 15}, {0, 19, 5, 15}, BookmarkQuery{0, 24, 0});
    list()->clear();
    m_errors->clear();
    groupView();
}

ErrorsWindow::~ErrorsWindow() = default;

QString ErrorsWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockBottom");
}

void ErrorsWindow::setDiagnostics(const QList<Bookmark> &diagnostics)
{
    QSignalBlocker blocker(m_errors);
    m_errors->clear();
    qint64 serial = 0;
    for (Bookmark link : diagnostics) {
        link.identifier = QUuid();
        link.serial = ++serial;
        m_errors->insert(link);
    }
    blocker.unblock();
    emit m_errors->changed();
}
