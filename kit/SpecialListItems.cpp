#include "kit/SpecialListItems.h"

#include "kit/KestLinearGradient.h"
#include "kit/KestListView.h"
#include "kit/KestToolButton.h"
#include "kit/KitIcons.h"
#include "kit/OfflineTextDocument.h"
#include "project/build/Bookmark.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHash>
#include <QPixmapCache>
#include <QHeaderView>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <functional>

namespace {

int applicationFontHeight()
{
    return QFontMetrics(QApplication::font()).height();
}

int meterLeft(bool indented)
{
    return indented ? 50 : 2;
}

// Where a row's cells start in the view's viewport, and the row's rectangle there.
QRect rowRect(const QTreeWidgetItem *item)
{
    const QTreeWidget *view = item->treeWidget();
    return view ? view->visualItemRect(item) : QRect();
}

}  // namespace

// ---- MeterListViewItem

MeterListViewItem::MeterListViewItem(QTreeWidget *parent, QTreeWidgetItem *after, const QString &title,
                                     const QString &rightText, const QString &lowerText, int total)
    : KestListViewItem(parent, after), m_title(title), m_rightText(rightText), m_lowerText(lowerText), m_total(total)
{
    setText(0, title);
}

MeterListViewItem::MeterListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QString &title,
                                     const QString &rightText, const QString &lowerText, int total)
    : KestListViewItem(parent, after), m_title(title), m_rightText(rightText), m_lowerText(lowerText), m_total(total)
{
    setText(0, title);
}

void MeterListViewItem::addSegment(unsigned start, unsigned length, const QColor &colour)
{
    m_segments.push_back({start, length, colour});
    repaint();
}

void MeterListViewItem::setIndented(bool indented)
{
    if (indented == m_indented)
        return;
    m_indented = indented;
    repaint();
}

void MeterListViewItem::applyItemStyle()
{
    KestListViewItem::applyItemStyle();
    const int f = applicationFontHeight();
    setRowHeight(m_lowerText.isEmpty() ? f + 26 : 2 * f + 28);
}

int MeterListViewItem::width(const QFontMetrics &metrics, const QTreeWidget *view, int column) const
{
    if (column != 0 || !view)
        return KestListViewItem::width(metrics, view, column);
    return view->columnWidth(0) + meterLeft(m_indented) - 70;
}

void MeterListViewItem::segmentSpan(const Segment &segment, int total, int inner, int &first, int &count)
{
    if (total <= 0) {
        first = count = 0;
        return;
    }
    first = static_cast<int>(std::floor(double(segment.start) / double(total) * inner));
    count = static_cast<int>(std::ceil(double(segment.length) / double(total) * inner));
    if (first + count > inner)
        count = std::max(inner - first, 0);
}

void MeterListViewItem::paintMeter(QPainter &painter, int x, int y, int width, int height, int total,
                                   const std::vector<Segment> &segments)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(163, 163, 163));
    painter.drawLine(x + 1, y, x + width - 2, y);
    painter.drawLine(x + 1, y + height - 1, x + width - 2, y + height - 1);
    painter.drawLine(x, y + 1, x, y + height - 2);
    painter.drawLine(x + width - 1, y + 1, x + width - 1, y + height - 2);
    paintGlassSegment(painter, QRect(QPoint(x + 1, y + 1), QPoint(x + width - 2, y + height - 2)), Qt::gray);
    const int inner = width - 2;
    for (const Segment &segment : segments) {
        int first = 0, count = 0;
        segmentSpan(segment, total, inner, first, count);
        if (count <= 0)
            continue;
        const QRect band(QPoint(x + 1 + first, y + 1), QPoint(x + first + count, y + height - 2));
        const QRgb rgb = segment.colour.rgb() & 0xFFFFFFu;
        if (rgb == 0xFF0000u || rgb == 0x00FF00u || rgb == 0x0000FFu) {
            paintGlassSegment(painter, band, segment.colour);
        } else {
            // The glass presets know only the pure colours and paint any other grey, which hid
            // the bands: other colours get the same light-to-dark sheen in their own colour.
            QLinearGradient sheen(band.topLeft(), band.bottomLeft());
            sheen.setColorAt(0, segment.colour.lighter(150));
            sheen.setColorAt(0.45, segment.colour);
            sheen.setColorAt(1, segment.colour.darker(130));
            painter.fillRect(band, sheen);
        }
    }
    painter.restore();
}

void MeterListViewItem::paintCell(QPainter *painter, const QPalette &palette, int column, int w, int alignment)
{
    if (column != 0) {
        KestListViewItem::paintCell(painter, palette, column, w, alignment);
        return;
    }
    const int h = height();
    const int x0 = meterLeft(m_indented);
    const int f = painter->fontMetrics().height();
    painter->save();
    if (isHovered())
        listItemHoverGradient().paint(*painter, 0, 0, w - 1, h - 1);
    else
        painter->fillRect(0, 0, w, h, palette.color(QPalette::Base));
    if (m_indented) {
        const QPixmap &chip = kitIcon(KitIconId::MemoryChip);
        painter->drawPixmap(8, (h - chip.height()) / 2, chip);
        if (childCount() > 0)
            painter->drawPixmap(40, h - 14, kitIcon(isExpanded() ? KitIconId::TriangleOpen : KitIconId::TriangleClosed));
    }
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(QRect(QPoint(x0, 2), QPoint(w - 1, f + 1)), Qt::AlignLeft | Qt::AlignTop, m_title);
    if (!m_rightText.isEmpty()) {
        painter->setPen(palette.color(QPalette::Dark));
        painter->drawText(QRect(QPoint(x0, 2), QPoint(w - 21, f + 1)), Qt::AlignRight | Qt::AlignTop, m_rightText);
    }
    const QTreeWidget *view = treeWidget();
    const int meterWidth = (view ? view->columnWidth(0) : w) - 70;
    paintMeter(*painter, x0, f + 4, meterWidth, 20, m_total, m_segments);
    painter->setPen(palette.color(QPalette::Dark));
    painter->drawText(QRect(QPoint(x0, f + 26), QPoint(w - 1, 2 * f + 25)), Qt::AlignLeft | Qt::AlignTop, m_lowerText);
    painter->restore();
}

// ---- CompanyLogoListViewItem

QPixmap CompanyLogoListViewItem::logoFor(const QString &name, const QFont &font)
{
    // Rendered once per name and kept in the toolkit's pixmap cache, which every row shares.
    const QString key = QLatin1String("kit-logo:") + name;
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = KestLinearGradient::textPixmap(KestLinearGradient(35 | KestLinearGradient::AllEdges), name, font,
                                                20, 15);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

CompanyLogoListViewItem::CompanyLogoListViewItem(QTreeWidget *parent, QTreeWidgetItem *after, const QString &name)
    : KestListViewItem(parent, after)
{
    setText(0, name);
    m_logo = logoFor(name, parent ? parent->font() : QApplication::font());
}

void CompanyLogoListViewItem::setNoRule(bool noRule)
{
    if (noRule == m_noRule)
        return;
    m_noRule = noRule;
    invalidateHeight();
}

void CompanyLogoListViewItem::applyItemStyle()
{
    KestListViewItem::applyItemStyle();
    setRowHeight(m_logo.height() + 50 + (m_noRule ? 0 : 30));
}

void CompanyLogoListViewItem::paintCell(QPainter *painter, const QPalette &palette, int column, int w, int)
{
    const int h = height();
    painter->fillRect(0, 0, w, h, palette.color(QPalette::Base));
    if (!m_noRule) {
        painter->setPen(QColor(208, 208, 208));
        painter->drawLine(0, 30, w - 1, 30);
    }
    // One picture across all columns: each cell draws its share of it.
    const QTreeWidget *view = treeWidget();
    const int offset = view ? view->header()->sectionPosition(column) : 0;
    painter->drawPixmap(20 - offset, h - m_logo.height() - 20, m_logo);
}

// ---- TitleItemWithButtons

TitleItemWithButtons::TitleItemWithButtons(QTreeWidget *parent) : KestListViewItem(parent)
{
    setItemStyle(TitleRow);
    setExpanded(true);
}

namespace {

class TitleButtonPlacer : public QObject {
public:
    TitleButtonPlacer(QWidget *viewport, std::function<void()> place) : QObject(viewport), m_place(std::move(place))
    {
        viewport->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_place();
        return false;
    }

private:
    std::function<void()> m_place;
};

} // namespace

TitleItemWithButtons::~TitleItemWithButtons()
{
    delete m_placer.data();
    for (const QPointer<KestToolButton> &button : m_buttons)
        delete button.data();
}

KestToolButton *TitleItemWithButtons::columnButton(int index)
{
    if (index < 0 || index > 4)
        return nullptr;
    if (m_slots[index])
        return m_slots[index];
    QTreeWidget *view = treeWidget();
    if (!view)
        return nullptr;
    static const KitIconId pictures[] = {KitIconId::Plus, KitIconId::Minus, KitIconId::Close, KitIconId::Pinned,
                                         KitIconId::Unpinned};
    auto *button = new KestToolButton(view->viewport());
    button->setFixedSize(22, 22);
    button->setIcon(QIcon(kitIcon(pictures[index])));
    button->setAutoRaise(true);
    button->hide();
    m_slots[index] = button;
    m_buttons.push_back(button);
    if (!m_placer)
        m_placer = new TitleButtonPlacer(view->viewport(), [this] {
            const QTreeWidget *tree = treeWidget();
            const int last = tree ? tree->columnCount() - 1 : -1;
            placeButtons(last >= 0 ? tree->header()->sectionViewportPosition(last) + tree->header()->sectionSize(last)
                                   : 0);
        });
    return button;
}

void TitleItemWithButtons::hideButtons()
{
    for (const QPointer<KestToolButton> &button : m_buttons)
        if (button)
            button->hide();
}

void TitleItemWithButtons::paintCell(QPainter *painter, const QPalette &palette, int column, int w, int alignment)
{
    KestListViewItem::paintCell(painter, palette, column, w, alignment);
    QTreeWidget *view = treeWidget();
    if (!view || column != view->columnCount() - 1 || m_buttons.empty())
        return;
    placeButtons(view->header()->sectionViewportPosition(column) + w);
}

void TitleItemWithButtons::placeButtons(int right)
{
    QTreeWidget *view = treeWidget();
    const QRect row = view ? rowRect(this) : QRect();
    const bool inView = row.isValid() && row.intersects(view->viewport()->rect());
    int tallest = 0;
    for (const auto &button : m_buttons) {
        if (button)
            tallest = std::max(tallest, button->height());
    }
    int x = right;
    for (const auto &button : m_buttons) {
        if (!button)
            continue;
        if (!inView) {
            button->hide();
            continue;
        }
        x -= button->width() + 3;
        const QPoint at(x, row.bottom() - tallest - 2);
        if (button->pos() != at)
            button->move(at);
        button->show();
    }
}

// ---- RichTextItem

bool RichTextItem::hasDescription(const Bookmark &entry)
{
    const QString text = entry.content.simplified();
    return !text.isEmpty() && text != QLatin1String("<p></p>");
}

QString RichTextItem::entryHtml(const Bookmark &entry)
{
    const QDateTime when = entry.published.isNull() ? entry.time : entry.published;
    QString html = entry.content;
    html += QStringLiteral("<p><font color=\"#808080\">Published: <b>") + when.date().toString(Qt::TextDate)
            + QStringLiteral("</b>");
    if (!entry.channel.isEmpty())
        html += QStringLiteral("&nbsp;&nbsp; Feed: <b><u><a href=\"\">") + entry.channel.toHtmlEscaped()
                + QStringLiteral("</a></u></b>");
    html += QStringLiteral("</font></p>");
    return html;
}

RichTextItem::RichTextItem(QTreeWidget *parent, QTreeWidgetItem *after, const Bookmark &entry)
    : KestListViewItem(parent, after), m_document(std::make_unique<OfflineTextDocument>())
{
    setFlags(flags() & ~Qt::ItemIsSelectable);
    if (parent)
        m_document->setDefaultFont(parent->font());
    m_document->setHtml(entryHtml(entry));
}

RichTextItem::~RichTextItem() = default;

void RichTextItem::layOut(int visibleWidth)
{
    if (visibleWidth == m_width)
        return;
    m_width = visibleWidth;
    m_document->setTextWidth(visibleWidth - 32 - 8);
    m_height = static_cast<int>(std::ceil(m_document->size().height())) + 10;
    invalidateHeight();
}

void RichTextItem::applyItemStyle()
{
    KestListViewItem::applyItemStyle();
    // A view that never laid the row out gets it laid out to its present width.
    if (m_width < 0) {
        if (const QTreeWidget *view = treeWidget()) {
            m_width = view->viewport()->width();
            m_document->setTextWidth(m_width - 32 - 8);
            m_height = static_cast<int>(std::ceil(m_document->size().height())) + 10;
        }
    }
    if (m_height > 0)
        setRowHeight(m_height);
}

void RichTextItem::paintCell(QPainter *painter, const QPalette &palette, int, int w, int)
{
    const int h = height();
    painter->fillRect(0, 0, w, h, palette.color(QPalette::Base));
    painter->save();
    painter->translate(32, 4);
    const int documentHeight = static_cast<int>(std::ceil(m_document->size().height()));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette;
    context.clip = QRectF(-32, -4, w, documentHeight + 2);
    painter->setClipRect(context.clip);
    m_document->documentLayout()->draw(painter, context);
    painter->restore();
    painter->setPen(QColor(204, 204, 204));
    painter->drawLine(0, h - 1, w, h - 1);
}

// ---- SimpleFolderItem

SimpleFolderItem::SimpleFolderItem(QTreeWidget *parent, QTreeWidgetItem *after, const QString &text, bool heading)
    : KestListViewItem(parent, after, QStringList{text}), m_heading(heading)
{
    init();
}

SimpleFolderItem::SimpleFolderItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QString &text,
                                   bool heading)
    : KestListViewItem(parent, after, QStringList{text}), m_heading(heading)
{
    init();
}

void SimpleFolderItem::init()
{
    if (m_heading) {
        setItemStyle(GradientHeading);
        setExpanded(true);
    } else {
        setPixmap(0, kitIcon(isExpanded() ? KitIconId::OpenFolder : KitIconId::ClosedFolder));
    }
}

void SimpleFolderItem::setOpen(bool open)
{
    if (m_heading) {
        KestListViewItem::setOpen(true);
        return;
    }
    KestListViewItem::setOpen(open);
    setPixmap(0, kitIcon(isExpanded() ? KitIconId::OpenFolder : KitIconId::ClosedFolder));
}
