// How a top-level line of the build log draws itself: two lines in the Message column (the text
// with its status icon, below it the state and the count badges), and in the Status column the
// progress bar, the progress and time texts and the result badge. Lines under a group are drawn
// by the kit's list item, which shows the count badges of groups after their text.
#include "ide/shell/BuildLog.h"

#include "core/Formatting.h"
#include "kit/KestListView.h"
#include "kit/KestOffice2007Style.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>

namespace {

// Count badge looks: errors, warnings, notes, the badge text, success.
constexpr int errorBadgeFill = 46;
constexpr int warningBadgeFill = 45;
constexpr int noteBadgeFill = 48;
constexpr int textBadgeFill = 43;
constexpr int successBadgeFill = 40;
constexpr int highlightSuccessBadgeFill = 35;
constexpr int hoverFill = 27;
constexpr int progressDoneFill = 52;
constexpr int progressToDoFill = 55;
constexpr int progressBarWidth = 160;
constexpr int progressBarHeight = 14;
constexpr int resultBadgeWidth = 40;
const QColor rowSeparatorColour(240, 240, 240);
const QColor progressBorderColour(164, 191, 229);
const QColor runningErrorColour(173, 0, 0);
const QColor runningWarningColour(176, 120, 0);

QString progressUnitText(unsigned flags, int count)
{
    if (flags & BuildLogItem::UnitFiles)
        return QStringLiteral("%1 files").arg(count);
    if (flags & BuildLogItem::UnitTargets)
        return QStringLiteral("%1 targets").arg(count);
    if (flags & BuildLogItem::UnitProjects)
        return QStringLiteral("%1 projects").arg(count);
    if (flags & BuildLogItem::UnitFolders)
        return QStringLiteral("%1 folders").arg(count);
    return QStringLiteral("%1 steps").arg(count);
}

// A clipboard on a 20 x 20 picture: blank, with one to three lines of writing, with a green
// tick or with a red cross.
QPixmap drawClipboardIcon(int which)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 86, 40), 1));
    p.setBrush(QColor(196, 150, 90));
    p.drawRoundedRect(QRectF(3.5, 2.5, 13, 16), 1.5, 1.5);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 4.5, 9, 12));
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(200, 200, 200));
    p.drawRoundedRect(QRectF(7.5, 1.5, 5, 3), 1, 1);
    const int lines = which >= 1 && which <= 3 ? which : 0;
    p.setPen(QPen(QColor(60, 90, 160), 1));
    for (int i = 0; i < lines; ++i)
        p.drawLine(QPointF(7, 7.5 + 3 * i), QPointF(i == lines - 1 ? 10.5 : 13, 7.5 + 3 * i));
    if (which == BuildLogItem::SuccessIcon) {
        p.setPen(QPen(QColor(30, 150, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(6.5, 10.5);
        tick.lineTo(9.5, 14);
        tick.lineTo(16, 6);
        p.drawPath(tick);
    } else if (which == BuildLogItem::FailureIcon) {
        p.setPen(QPen(QColor(200, 20, 20), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 7), QPointF(13.5, 14));
        p.drawLine(QPointF(13.5, 7), QPointF(7, 14));
    }
    return pixmap;
}

// The arrow of an openable top-level line.
void drawOpenArrow(QPainter *painter, int x, int y, bool open, const QColor &colour)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    QPolygonF arrow;
    if (open)
        arrow << QPointF(x, y + 2) << QPointF(x + 8, y + 2) << QPointF(x + 4, y + 7);
    else
        arrow << QPointF(x + 2, y) << QPointF(x + 7, y + 4) << QPointF(x + 2, y + 8);
    painter->drawPolygon(arrow);
    painter->restore();
}

QPixmap countBadge(const QString &text, int fill, const QFont &listFont)
{
    QFont font = listFont;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 0.9);
    else
        font.setPixelSize(std::max(1, font.pixelSize() * 9 / 10));
    return KestLinearGradient::textPixmap(KestLinearGradient(fill), text, font, 4, 1);
}

// The look may sit behind proxies (the IDE's icon style wraps it).
bool isOffice2007Style()
{
    const QStyle *style = QApplication::style();
    while (const auto *proxy = qobject_cast<const QProxyStyle *>(style)) {
        if (dynamic_cast<const KestOffice2007Style *>(style))
            return true;
        style = proxy->baseStyle();
    }
    return dynamic_cast<const KestOffice2007Style *>(style) != nullptr;
}

} // namespace

QString BuildLogItem::sizeText(qint64 bytes)
{
    return formatByteSize(quint64(std::max<qint64>(bytes, 0)),
                          environmentSettingInt(QStringLiteral("Environment/Size Display Unit")), QStringLiteral("bytes"),
                          QStringLiteral("B"), true, true);
}

QPixmap BuildLogItem::statusPixmap(int which)
{
    static const QPixmap icons[6] = {drawClipboardIcon(0), drawClipboardIcon(1), drawClipboardIcon(2),
                                     drawClipboardIcon(3), drawClipboardIcon(4), drawClipboardIcon(5)};
    return icons[std::clamp(which, 0, 5)];
}

bool BuildLogItem::updateBusyPicture()
{
    if (!(m_flags & Timed) || m_completed || !m_start.isValid())
        return false;
    const int frame = int((m_start.msecsTo(QDateTime::currentDateTime()) / 1000) % 4);
    if (frame == m_frame)
        return false;
    m_frame = frame;
    return true;
}

QString BuildLogItem::countBadgeText(int index) const
{
    const bool group = childCount() > 0;
    switch (index) {
    case 0:
        if (!m_badge.isEmpty())
            return m_badge;
        if (group && m_errors)
            return m_errors == 1 ? QStringLiteral("1 Error") : QStringLiteral("%1 Errors").arg(m_errors);
        return QString();
    case 1:
        if (group && m_warnings)
            return m_warnings == 1 ? QStringLiteral("1 Warning") : QStringLiteral("%1 Warnings").arg(m_warnings);
        return QString();
    case 2:
        if (group && m_notes)
            return m_notes == 1 ? QStringLiteral("1 Note") : QStringLiteral("%1 Notes").arg(m_notes);
        return QString();
    default:
        return QString();
    }
}

QPixmap BuildLogItem::decorationPixmap(int column, int index) const
{
    if (column != 0)
        return QPixmap();
    const QString text = countBadgeText(index);
    if (text.isEmpty())
        return QPixmap();
    int fill = textBadgeFill;
    if (index == 0 && m_badge.isEmpty())
        fill = errorBadgeFill;
    else if (index == 1)
        fill = warningBadgeFill;
    else if (index == 2)
        fill = noteBadgeFill;
    const QTreeWidget *view = treeWidget();
    return countBadge(text, fill, view ? view->font() : QApplication::font());
}

QString BuildLogItem::progressText() const
{
    if (!(m_flags & Timed) || m_total <= 1)
        return QString();
    const bool bytes = m_flags & UnitBytes;
    QString text;
    if (m_completed)
        text = (bytes ? sizeText(m_total) : progressUnitText(m_flags, m_total)) + QStringLiteral(" in ") + m_timeText;
    else
        text = QStringLiteral("%1 of %2").arg(bytes ? sizeText(m_done) : QString::number(m_done),
                                             bytes ? sizeText(m_total) : QString::number(m_total))
            + QStringLiteral(", ETA ") + m_timeText;
    return text;
}

QString BuildLogItem::secondLineText() const
{
    if (!m_status.isEmpty())
        return m_status;
    if (childCount() > 0)
        return child(childCount() - 1)->text(0);
    if ((m_flags & Timed) && m_done == 0 && m_total == 0)
        return QStringLiteral("Pending");
    if (!m_completed && (m_group || (m_flags & Timed)))
        return QStringLiteral("Working");
    return QString();
}

QString BuildLogItem::resultBadgeText() const
{
    if (!m_completed || (m_flags & NoResultBadge))
        return QString();
    if (m_timeText.isEmpty() && !m_errors && !m_warnings && !m_successes)
        return QString();
    if (m_errors)
        return QString::number(m_errors);
    if (m_warnings)
        return QString::number(m_warnings);
    if (m_successes)
        return QString::number(m_successes);
    return isTerminated() ? QString(3, QChar(0x00B7)) : QStringLiteral("OK");
}

bool BuildLogItem::isLastVisibleLine() const
{
    const QTreeWidget *view = treeWidget();
    if (!view || view->topLevelItemCount() == 0)
        return false;
    const QTreeWidgetItem *last = view->topLevelItem(view->topLevelItemCount() - 1);
    while (last->isExpanded() && last->childCount())
        last = last->child(last->childCount() - 1);
    return last == this;
}

QPixmap BuildLogItem::statusIcon() const
{
    if (isTerminated())
        return statusPixmap(FailureIcon);
    if ((m_flags & Timed) && !m_completed)
        return statusPixmap(m_frame);
    if (m_status.isEmpty() && isLastVisibleLine())
        return statusPixmap(NeutralIcon);
    return statusPixmap(m_errors || kind() >= Error ? FailureIcon : SuccessIcon);
}

void BuildLogItem::applyItemStyle()
{
    KestListViewItem::applyItemStyle();
    if (!parent() && treeWidget())
        setRowHeight(2 * treeWidget()->fontMetrics().height() + 8);
}

int BuildLogItem::width(const QFontMetrics &metrics, const QTreeWidget *view, int column) const
{
    const int base = KestListViewItem::width(metrics, view, column);
    if (parent())
        return base;
    if (column == 1)
        return std::max(base, progressBarWidth + resultBadgeWidth + 16);
    return base + 40;
}

int BuildLogItem::messageColumnWidth() const
{
    const QTreeWidget *view = treeWidget();
    const QFont listFont = view ? view->font() : QApplication::font();
    QFont first = listFont;
    first.setWeight(QFont::DemiBold);
    first.setItalic(m_flags & Italic);
    int second = QFontMetrics(listFont).horizontalAdvance(secondLineText());
    if (m_completed)
        for (int index = 0; index < 3; ++index)
            if (const QPixmap badge = decorationPixmap(0, index); !badge.isNull())
                second += 8 + badge.width();
    // As painted: the text from x = 40, four pixels of margin after it.
    return 40 + std::max(QFontMetrics(first).horizontalAdvance(text(0)), second) + 4;
}

int BuildLogItem::statusColumnWidth() const
{
    const QTreeWidget *view = treeWidget();
    const QFontMetrics metrics(view ? view->font() : QApplication::font());
    int x = 6;
    if (m_total > 1 && !m_completed && environmentSettingOn(QStringLiteral("Environment/Build/Display Progress Bar"), true))
        x += progressBarWidth + 8;
    if (environmentSettingOn(QStringLiteral("Environment/Build/Display ETA"), true)) {
        const QString progress = progressText();
        int texts = progress.isEmpty() ? 0 : metrics.horizontalAdvance(progress);
        if (m_completed && !progress.isEmpty() && !m_rateText.isEmpty())
            texts = std::max(texts, metrics.horizontalAdvance(m_rateText));
        if (texts)
            x += texts + 8;
    }
    if (!m_completed && (m_errors || m_warnings))
        x += metrics.horizontalAdvance(QStringLiteral(" %1 ").arg(m_errors ? m_errors : m_warnings)) + 8;
    if (!resultBadgeText().isEmpty())
        x += resultBadgeWidth;
    return x + 6;
}

bool BuildLogItem::paintRowBackground(QPainter *painter, const QPalette &palette, int width, int height)
{
    const QTreeWidget *view = treeWidget();
    const QColor base = palette.color(QPalette::Base);
    if (!isOffice2007Style()) {
        painter->fillRect(0, 0, width, height, base);
        return false;
    }
    const bool current = view && view->currentItem() == this;
    if (current) {
        if (view->window()->isActiveWindow()) {
            paintListItemBackground(*painter, QRect(0, 0, width, height), view->hasFocus());
            return true;
        }
        if (m_gradient) {
            m_gradient->paint(*painter, 0, 0, width - 1, height - 1);
            return true;
        }
        painter->fillRect(0, 0, width, height, base);
        return false;
    }
    if (m_gradient) {
        m_gradient->paint(*painter, 0, 0, width - 1, height - 1);
        return false;
    }
    if (isHovered()) {
        KestLinearGradient(hoverFill).paint(*painter, 0, 0, width - 1, height - 1);
        return true;
    }
    painter->fillRect(0, 0, width, height, base);
    return false;
}

void BuildLogItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment)
{
    if (parent()) {
        KestListViewItem::paintCell(painter, palette, column, width, alignment);
        return;
    }
    if ((m_flags & Timed) && !m_completed)
        updateProgressText();
    const int h = height();
    if (column == 0)
        paintMessageColumn(painter, palette, width, h);
    else
        paintStatusColumn(painter, palette, width, h);
}

void BuildLogItem::paintMessageColumn(QPainter *painter, const QPalette &palette, int width, int h)
{
    const QTreeWidget *view = treeWidget();
    const bool plainBackground = !paintRowBackground(painter, palette, width, h);
    // The separator goes above every line but the first, unless the line has a look of its own.
    const bool hasAbove = view && view->indexOfTopLevelItem(this) > 0;
    const bool ownLook = m_gradient && view && view->currentItem() == this && isOffice2007Style();
    if (hasAbove && plainBackground && !ownLook) {
        painter->setPen(rowSeparatorColour);
        painter->drawLine(0, 0, width - 1, 0);
    }
    QColor ink = palette.color(QPalette::Text);
    if (m_gradient && m_gradient->textColor().isValid() && isOffice2007Style() && !(view && view->currentItem() == this))
        ink = m_gradient->textColor();
    const QFont listFont = view ? view->font() : QApplication::font();
    QFont first = listFont;
    first.setWeight(QFont::DemiBold);
    first.setItalic(m_flags & Italic);
    const QFontMetrics firstMetrics(first);
    const QFontMetrics secondMetrics(listFont);
    const int lineHeight = secondMetrics.height();

    if (childCount() > 0)
        drawOpenArrow(painter, 4, 4 + lineHeight + (lineHeight - 8) / 2, isExpanded(), ink);
    const QPixmap icon = statusIcon();
    painter->drawPixmap(14, (h - icon.height()) / 2, icon);
    const int x = 40;
    painter->setPen(ink);
    painter->setFont(first);
    painter->drawText(QRect(x, 4, std::max(0, width - x - 4), lineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      firstMetrics.elidedText(text(0), Qt::ElideRight, std::max(0, width - x - 4)));
    painter->setFont(listFont);
    const QString second = secondLineText();
    const int secondWidth = secondMetrics.horizontalAdvance(second);
    painter->drawText(QRect(x, 4 + lineHeight, std::max(0, width - x - 4), lineHeight),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, second);
    if (m_completed) {
        int e = x + secondWidth;
        for (int index = 0; index < 3; ++index) {
            const QPixmap badge = decorationPixmap(0, index);
            if (badge.isNull())
                continue;
            e += 8;
            painter->drawPixmap(e, 4 + lineHeight + (lineHeight - badge.height()) / 2, badge);
            e += badge.width();
        }
    }
}

void BuildLogItem::paintStatusColumn(QPainter *painter, const QPalette &palette, int width, int h)
{
    const QTreeWidget *view = treeWidget();
    paintRowBackground(painter, palette, width, h);
    const QFont listFont = view ? view->font() : QApplication::font();
    const QFontMetrics metrics(listFont);
    const int lineHeight = metrics.height();
    painter->setFont(listFont);
    QColor ink = palette.color(QPalette::Text);
    if (m_gradient && m_gradient->textColor().isValid() && isOffice2007Style() && !(view && view->currentItem() == this))
        ink = m_gradient->textColor();
    int x = 6;
    if (m_total > 1 && !m_completed && environmentSettingOn(QStringLiteral("Environment/Build/Display Progress Bar"), true)) {
        const QRect bar(x, 4 + (lineHeight - progressBarHeight) / 2, progressBarWidth, progressBarHeight);
        painter->setPen(progressBorderColour);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(bar.adjusted(0, 0, -1, -1));
        const QRect inner = bar.adjusted(1, 1, -1, -1);
        const int split = inner.left() + int(qint64(inner.width()) * std::clamp(m_done, 0, m_total) / m_total);
        if (split > inner.left())
            KestLinearGradient(progressDoneFill).paint(*painter, inner.left(), inner.top(), split - 1, inner.bottom());
        if (split <= inner.right())
            KestLinearGradient(progressToDoFill).paint(*painter, split, inner.top(), inner.right(), inner.bottom());
        x += progressBarWidth + 8;
    }
    if (environmentSettingOn(QStringLiteral("Environment/Build/Display ETA"), true)) {
        const QString progress = progressText();
        if (!progress.isEmpty()) {
            painter->setPen(ink);
            const int textX = m_completed ? 6 : x;
            // A running line has no result badge to leave room for.
            const int reserved = m_completed ? resultBadgeWidth + 8 : 0;
            painter->drawText(QRect(textX, 4, std::max(0, width - textX - reserved), lineHeight),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, progress);
            if (!m_completed)
                x += metrics.horizontalAdvance(progress) + 8;
            if (m_completed && !m_rateText.isEmpty())
                painter->drawText(QRect(6, 4 + lineHeight, std::max(0, width - 6 - resultBadgeWidth - 8), lineHeight),
                                  Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_rateText);
        }
    }
    if (!m_completed && (m_errors || m_warnings)) {
        const QString count = QStringLiteral(" %1 ").arg(m_errors ? m_errors : m_warnings);
        const QRect badge(x, 4 + (lineHeight - metrics.height()) / 2, metrics.horizontalAdvance(count), metrics.height());
        painter->fillRect(badge, m_errors ? runningErrorColour : runningWarningColour);
        painter->setPen(Qt::white);
        painter->drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, count);
    }
    const QString result = resultBadgeText();
    if (!result.isEmpty()) {
        int fill = successBadgeFill;
        if (m_errors || isTerminated())
            fill = errorBadgeFill;
        else if (m_warnings)
            fill = warningBadgeFill;
        else if (m_flags & FirstHighlight)
            fill = highlightSuccessBadgeFill;
        const QRect badge(std::max(0, width - resultBadgeWidth - 6), (h - 2 * lineHeight) / 2 + lineHeight / 2,
                          resultBadgeWidth, lineHeight + 2);
        const QImage rounded = KestLinearGradient(fill).roundedImage(badge.width(), badge.height());
        painter->drawImage(badge.topLeft(), rounded);
        const QColor text = KestLinearGradient(fill).textColor();
        painter->setPen(text.isValid() ? text : QColor(Qt::black));
        QFont bold = listFont;
        bold.setWeight(QFont::Bold);
        painter->setFont(bold);
        painter->drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, result);
    }
}
