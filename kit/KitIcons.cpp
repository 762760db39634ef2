#include "kit/KitIcons.h"

#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPainterPath shieldPath()
{
    QPainterPath path;
    path.moveTo(16, 1.5);
    path.cubicTo(20, 4, 25, 5, 29.5, 5);
    path.cubicTo(29.5, 18, 25, 26, 16, 30.5);
    path.cubicTo(7, 26, 2.5, 18, 2.5, 5);
    path.cubicTo(7, 5, 12, 4, 16, 1.5);
    path.closeSubpath();
    return path;
}

QPixmap shield(const QColor &light, const QColor &dark, const QColor &mark, KitIconId id)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 32);
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    painter.setPen(QPen(dark.darker(140), 1.2));
    painter.setBrush(fill);
    painter.drawPath(shieldPath());
    // The upper half catches the light, as the kit's glass gradients do.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 70));
    painter.drawRect(QRectF(4, 4, 24, 9));
    painter.setClipping(false);
    QPen pen(mark, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (id) {
    case KitIconId::Critical:
        painter.drawLine(QPointF(11, 10), QPointF(21, 20));
        painter.drawLine(QPointF(21, 10), QPointF(11, 20));
        break;
    case KitIconId::Success:
        painter.drawPolyline(QPolygonF({QPointF(10, 15), QPointF(14.5, 20), QPointF(22, 10)}));
        break;
    default: {
        QFont font(QStringLiteral("Sans Serif"));
        font.setPixelSize(19);
        font.setBold(true);
        painter.setFont(font);
        const QString text = id == KitIconId::Information ? QStringLiteral("i")
                              : id == KitIconId::Warning   ? QStringLiteral("!")
                                                           : QStringLiteral("?");
        painter.drawText(QRect(0, 3, 32, 24), Qt::AlignCenter, text);
        break;
    }
    }
    return pixmap;
}

QPixmap chevron(bool up)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 120, 120), 1));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    painter.setPen(QPen(QColor(40, 70, 130), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (double dy : {-2.0, 2.0}) {
        const double y = 8 + dy;
        if (up)
            painter.drawPolyline(QPolygonF({QPointF(5, y + 1.5), QPointF(8, y - 1.5), QPointF(11, y + 1.5)}));
        else
            painter.drawPolyline(QPolygonF({QPointF(5, y - 1.5), QPointF(8, y + 1.5), QPointF(11, y - 1.5)}));
    }
    return pixmap;
}

QPixmap sliderButton(bool increase)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(2.5, 6), QPointF(9.5, 6));
    if (increase)
        painter.drawLine(QPointF(6, 2.5), QPointF(6, 9.5));
    return pixmap;
}

QPixmap draw(KitIconId id)
{
    switch (id) {
    case KitIconId::Information: return shield(QColor(120, 170, 240), QColor(30, 80, 180), Qt::white, id);
    case KitIconId::Warning: return shield(QColor(255, 230, 110), QColor(225, 160, 0), QColor(60, 40, 0), id);
    case KitIconId::Critical: return shield(QColor(250, 120, 110), QColor(190, 20, 10), Qt::white, id);
    case KitIconId::Question: return shield(QColor(120, 170, 240), QColor(30, 80, 180), Qt::white, id);
    case KitIconId::Success: return shield(QColor(140, 220, 120), QColor(30, 140, 30), Qt::white, id);
    case KitIconId::ChevronUp: return chevron(true);
    case KitIconId::ChevronDown: return chevron(false);
    case KitIconId::SliderDecrease: return sliderButton(false);
    case KitIconId::SliderIncrease: return sliderButton(true);
    }
    return {};
}

}  // namespace

const QPixmap &kitIcon(KitIconId id)
{
    static QHash<int, QPixmap> cache;
    auto it = cache.find(static_cast<int>(id));
    if (it == cache.end())
        it = cache.insert(static_cast<int>(id), draw(id));
    return *it;
}
