#include "install/setup/InstallPixmaps.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A box with a downward arrow, the installer's own mark, drawn at the given size.
QPixmap drawMark(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QLinearGradient body(0, 0, 0, s);
    body.setColorAt(0, QColor(0x4f, 0x8f, 0xd8));
    body.setColorAt(1, QColor(0x1d, 0x4f, 0x94));
    painter.setPen(QPen(QColor(0x12, 0x30, 0x5c), s / 32));
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(s * 0.12, s * 0.42, s * 0.76, s * 0.5), s / 12, s / 12);
    QPainterPath arrow;
    arrow.moveTo(s * 0.42, s * 0.06);
    arrow.lineTo(s * 0.58, s * 0.06);
    arrow.lineTo(s * 0.58, s * 0.4);
    arrow.lineTo(s * 0.72, s * 0.4);
    arrow.lineTo(s * 0.5, s * 0.66);
    arrow.lineTo(s * 0.28, s * 0.4);
    arrow.lineTo(s * 0.42, s * 0.4);
    arrow.closeSubpath();
    painter.setBrush(QColor(0xf2, 0xa9, 0x1e));
    painter.setPen(QPen(QColor(0x8a, 0x55, 0x00), s / 40));
    painter.drawPath(arrow);
    return pixmap;
}

} // namespace

const QPixmap &installerIcon()
{
    static const QPixmap icon = drawMark(48);
    return icon;
}

const QPixmap &installerLogo()
{
    static const QPixmap logo = drawMark(96);
    return logo;
}
