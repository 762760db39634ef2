// The decoration is drawn into a pixmap in a slightly smaller list font, so it reads as a note
// beside the name rather than as part of it.
#include "target/gui/TargetInterfaceListViewItem.h"

#include "ide/commands/icons/CommandIcons.h"
#include "target/TargetInterface.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTreeWidget>

namespace {

const QPixmap &targetIcon()
{
    return commandIcon(QStringLiteral("load-and-install"));
}

} // namespace

TargetInterfaceListViewItem::TargetInterfaceListViewItem(QTreeWidget *list, QTreeWidgetItem *after,
                                                         TargetInterface *target, const QString &className,
                                                         bool backgroundScan)
    : KestListViewItem(list, after), m_target(target), m_className(className)
{
    setText(0, target->name());
    setPixmap(0, targetIcon());
    setFlags(flags() | Qt::ItemIsEditable);
    m_presentCount = backgroundScan ? target->presentCount() : 0;
}

TargetInterfaceListViewItem::~TargetInterfaceListViewItem() = default;

bool TargetInterfaceListViewItem::setPresentCount(int count)
{
    if (count == m_presentCount)
        return false;
    m_presentCount = count;
    repaint();
    return true;
}

void TargetInterfaceListViewItem::setFavorite(bool favorite)
{
    m_favorite = favorite;
    setSortGroup(favorite ? -1 : 0);
    setPixmap(0, favorite ? commandIcon(QStringLiteral("favourite")) : targetIcon());
}

QString TargetInterfaceListViewItem::decorationText() const
{
    if (m_target->isConnected())
        return QStringLiteral("Connected");
    if (m_presentCount == 1)
        return QStringLiteral("Present");
    if (m_presentCount > 1)
        return QStringLiteral("%1 Present").arg(m_presentCount);
    return QString();
}

QPixmap TargetInterfaceListViewItem::decorationPixmap(int column, int index) const
{
    const QString text = column == 0 && index == 0 ? decorationText() : QString();
    if (text.isEmpty())
        return QPixmap();
    QTreeWidget *list = treeWidget();
    QFont font = list ? list->font() : QFont();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    const QFontMetrics metrics(font);
    QPixmap pixmap(metrics.horizontalAdvance(text) + 2, metrics.height());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(font);
    const QPalette palette = list ? list->palette() : QPalette();
    // The kit paints a selected row on a light band with dark text, so the decoration keeps
    // the text colour there: the highlighted-text colour (white) would vanish on it.
    QColor colour = palette.color(QPalette::Text);
    if (m_target->isConnected() && !isSelected())
        colour = QColor(0, 128, 0);
    if (list && !list->isEnabled())
        colour = palette.color(QPalette::Disabled, QPalette::Text);
    painter.setPen(colour);
    painter.drawText(pixmap.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    return pixmap;
}
