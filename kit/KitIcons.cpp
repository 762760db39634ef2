#include "kit/KitIcons.h"

#include <QFont>
#include <QHash>
#include <QPixmapCache>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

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

QPixmap canvas(int width, int height, QPainter &painter)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    painter.begin(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    return pixmap;
}

// Black pixels where a row of the picture has '#'.
QPixmap bitmap(std::initializer_list<const char *> rows)
{
    const int width = int(qstrlen(*rows.begin()));
    QImage image(width, int(rows.size()), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    int y = 0;
    for (const char *row : rows) {
        for (int x = 0; x < width; ++x) {
            if (row[x] == '#')
                image.setPixel(x, y, qRgb(0, 0, 0));
        }
        ++y;
    }
    return QPixmap::fromImage(image);
}

QPixmap plusMinus(bool plus)
{
    QPainter painter;
    QPixmap pixmap = canvas(16, 16, painter);
    painter.setPen(QPen(QColor(60, 60, 60), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(3.5, 8), QPointF(12.5, 8));
    if (plus)
        painter.drawLine(QPointF(8, 3.5), QPointF(8, 12.5));
    return pixmap;
}

QPixmap closeCross()
{
    QPainter painter;
    QPixmap pixmap = canvas(16, 16, painter);
    painter.setPen(QPen(QColor(150, 180, 215), 1));
    painter.setBrush(QColor(214, 230, 248));
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    painter.setPen(QPen(QColor(235, 120, 20), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(5, 5), QPointF(11, 11));
    painter.drawLine(QPointF(11, 5), QPointF(5, 11));
    return pixmap;
}

QPixmap pin(bool pinned)
{
    QPainter painter;
    QPixmap pixmap = canvas(16, 16, painter);
    const QColor head = pinned ? QColor(60, 170, 60) : QColor(150, 150, 150);
    painter.setPen(QPen(head.darker(150), 1));
    painter.setBrush(head);
    if (pinned) {
        // Seen from above: the round head with the point hidden under it.
        painter.drawEllipse(QRectF(3.5, 3.5, 9, 9));
        painter.setBrush(head.lighter(150));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(5.5, 5, 3, 3));
    } else {
        // Lying on its side: head on the left, needle to the right.
        painter.drawRoundedRect(QRectF(1.5, 4.5, 5, 7), 1.5, 1.5);
        painter.drawRect(QRectF(6.5, 6.5, 3, 3));
        painter.setPen(QPen(QColor(90, 90, 90), 1));
        painter.drawLine(QPointF(9.5, 8), QPointF(15, 8));
    }
    return pixmap;
}

QPixmap folder(bool open)
{
    QPainter painter;
    QPixmap pixmap = canvas(16, 16, painter);
    const QColor edge(180, 130, 30);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(QColor(240, 200, 90));
    painter.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(14.5, 5),
                                   QPointF(14.5, 13.5), QPointF(1.5, 13.5)}));
    painter.setBrush(QColor(252, 225, 130));
    if (open)
        painter.drawPolygon(QPolygonF({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
    else
        painter.drawRect(QRectF(1.5, 6.5, 13, 7));
    return pixmap;
}

QPixmap document()
{
    QPainter painter;
    QPixmap pixmap = canvas(16, 16, painter);
    painter.setPen(QPen(QColor(120, 120, 130), 1));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawPolygon(QPolygonF({QPointF(3.5, 1.5), QPointF(9.5, 1.5), QPointF(12.5, 4.5), QPointF(12.5, 14.5),
                                   QPointF(3.5, 14.5)}));
    painter.setBrush(QColor(220, 220, 228));
    painter.drawPolygon(QPolygonF({QPointF(9.5, 1.5), QPointF(9.5, 4.5), QPointF(12.5, 4.5)}));
    painter.setPen(QPen(QColor(150, 170, 200), 1));
    for (double y : {6.5, 8.5, 10.5, 12.5})
        painter.drawLine(QPointF(5, y), QPointF(11, y));
    return pixmap;
}

QPixmap memoryChip()
{
    QPainter painter;
    QPixmap pixmap = canvas(32, 32, painter);
    painter.setPen(QPen(QColor(150, 150, 150), 1.5));
    for (int i = 0; i < 6; ++i) {
        const double at = 6.5 + i * 4;
        painter.drawLine(QPointF(at, 1), QPointF(at, 6));
        painter.drawLine(QPointF(at, 26), QPointF(at, 31));
    }
    QLinearGradient body(0, 6, 0, 26);
    body.setColorAt(0, QColor(90, 90, 100));
    body.setColorAt(1, QColor(35, 35, 45));
    painter.setPen(QPen(QColor(20, 20, 25), 1));
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(3.5, 6.5, 25, 19), 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(140, 140, 150));
    painter.drawEllipse(QRectF(6, 9, 3, 3));
    return pixmap;
}

QPixmap triangle(bool open)
{
    QPainter painter;
    QPixmap pixmap = canvas(6, 9, painter);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    if (open) {
        painter.setBrush(QColor(64, 64, 64));
        painter.drawPolygon(QPolygon({QPoint(5, 2), QPoint(5, 8), QPoint(0, 8)}));
    } else {
        painter.setBrush(QColor(150, 150, 150));
        painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(5, 4), QPoint(0, 8)}));
    }
    return pixmap;
}

QPixmap backArrow()
{
    QPainter painter;
    QPixmap pixmap = canvas(24, 24, painter);
    QLinearGradient fill(0, 0, 0, 24);
    fill.setColorAt(0, QColor(110, 160, 230));
    fill.setColorAt(1, QColor(30, 85, 170));
    painter.setPen(QPen(QColor(25, 60, 120), 1));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(1.5, 1.5, 21, 21));
    painter.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(7, 12), QPointF(17, 12));
    painter.drawPolyline(QPolygonF({QPointF(11.5, 7.5), QPointF(7, 12), QPointF(11.5, 16.5)}));
    return pixmap;
}

// A trace kind: a coloured disc with a short mark, so that kinds tell apart at a glance.
QPixmap traceKind(const QColor &colour, const QString &mark)
{
    QPainter painter;
    QPixmap pixmap = canvas(16, 16, painter);
    painter.setPen(QPen(colour.darker(140), 1));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, mark);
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
    case KitIconId::Plus: return plusMinus(true);
    case KitIconId::Minus: return plusMinus(false);
    case KitIconId::Close: return closeCross();
    case KitIconId::Pinned: return pin(true);
    case KitIconId::Unpinned: return pin(false);
    case KitIconId::OpenFolder: return folder(true);
    case KitIconId::ClosedFolder: return folder(false);
    case KitIconId::MemoryChip: return memoryChip();
    case KitIconId::TriangleOpen: return triangle(true);
    case KitIconId::TriangleClosed: return triangle(false);
    case KitIconId::EditDots: return bitmap({"##....##..", "##....##.."});
    case KitIconId::DropDownNotch: return bitmap({"##......##", "###....###", "####..####"});
    case KitIconId::BackArrow: return backArrow();
    case KitIconId::TraceSample: return traceKind(QColor(110, 110, 120), QStringLiteral("s"));
    case KitIconId::TraceError: return traceKind(QColor(200, 40, 30), QStringLiteral("!"));
    case KitIconId::TraceExceptionStart: return traceKind(QColor(40, 140, 60), QStringLiteral(">"));
    case KitIconId::TraceExceptionEnd: return traceKind(QColor(40, 90, 170), QStringLiteral("<"));
    case KitIconId::TraceSleep: return traceKind(QColor(120, 80, 170), QStringLiteral("z"));
    case KitIconId::TraceDataRead: return traceKind(QColor(20, 140, 150), QStringLiteral("r"));
    case KitIconId::TraceDataWrite: return traceKind(QColor(210, 120, 20), QStringLiteral("w"));
    case KitIconId::Document: return document();
    }
    return {};
}

}  // namespace

QPixmap kitIcon(KitIconId id)
{
    // Drawn once and kept in the toolkit's pixmap cache, which every widget shares.
    const QString key = QLatin1String("kit-icon:") + QString::number(static_cast<int>(id));
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = draw(id);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}
