#include "kit/KitText.h"

#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QRect>

QString elideText(const QString &text, const QFontMetrics &metrics, int width)
{
    if (width <= 0)
        return {};
    QString s = text;
    if (metrics.horizontalAdvance(s) <= width)
        return s;
    while (s.size() > 1 && metrics.horizontalAdvance(s.left(s.size() / 2)) > width)
        s = s.left(s.size() / 2);
    while (s.size() > 1 && metrics.horizontalAdvance(s + QStringLiteral("...")) > width)
        s.chop(1);
    s += QStringLiteral("...");
    while (s.size() > 2 && metrics.horizontalAdvance(s) > width)
        s.chop(1);
    return s;
}

void inflateRect(QRect &rect, int dx, int dy)
{
    rect.adjust(-dx, -dy, dx, dy);
}

void drawBevelFrame(QPainter &painter, int x, int y, int w, int h, const QColor &outerLight,
                    const QColor &outerDark, const QColor &innerLight, const QColor &innerDark)
{
    if (w < 2 || h < 2)
        return;
    const QPen oldPen = painter.pen();
    auto polyline = [&](const QColor &c, QPoint a, QPoint b, QPoint d) {
        painter.setPen(c);
        const QPoint points[] = {a, b, d};
        painter.drawPolyline(points, 3);
    };
    polyline(outerLight, {x, y + h - 2}, {x, y}, {x + w - 2, y});
    polyline(outerDark, {x, y + h - 1}, {x + w - 1, y + h - 1}, {x + w - 1, y});
    if (w > 4 && h > 4) {
        polyline(innerLight, {x + 1, y + h - 3}, {x + 1, y + 1}, {x + w - 3, y + 1});
        polyline(innerDark, {x + 1, y + h - 2}, {x + w - 2, y + h - 2}, {x + w - 2, y + 1});
    }
    painter.setPen(oldPen);
}

QColor lightLineColor()
{
    return QColor(204, 204, 204);
}

QString numberedMenuText(int index, const QString &text)
{
    if (index < 0 || index > 8 || !environmentSettingFlag(EnvironmentSettings::NumberMenus, false))
        return text;
    return QStringLiteral("&%1 %2").arg(index + 1).arg(text);
}

QString kitText(const QString &key)
{
    StringProvider *provider = stringProvider();
    return provider ? provider->text(key) : QString();
}

QString kitTextName(const QString &objectName)
{
    const qsizetype colon = objectName.indexOf(QLatin1Char(':'));
    return colon < 0 ? objectName : objectName.left(colon);
}
