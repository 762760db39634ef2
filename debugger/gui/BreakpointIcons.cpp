#include "debugger/gui/BreakpointIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace {

const QColor red(204, 0, 0);
const QColor darkRed(140, 0, 0);

QPainterPath markShape(bool trace)
{
    QPainterPath path;
    if (trace) {
        path.moveTo(8, 1.5);
        path.lineTo(14.5, 8);
        path.lineTo(8, 14.5);
        path.lineTo(1.5, 8);
        path.closeSubpath();
    } else {
        path.addEllipse(QRectF(2, 2, 12, 12));
    }
    return path;
}

QPixmap draw(BreakpointIcon which)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool trace = which == BreakpointIcon::TraceEnabled || which == BreakpointIcon::TraceDisabled ||
                       which == BreakpointIcon::TraceNotSet;
    switch (which) {
    case BreakpointIcon::Enabled:
    case BreakpointIcon::TraceEnabled:
        painter.setPen(QPen(darkRed, 1));
        painter.setBrush(red);
        painter.drawPath(markShape(trace));
        break;
    case BreakpointIcon::Disabled:
    case BreakpointIcon::TraceDisabled:
        painter.setPen(QPen(red, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(markShape(trace));
        break;
    case BreakpointIcon::NotSet:
    case BreakpointIcon::TraceNotSet: {
        painter.setPen(QPen(darkRed, 1));
        painter.setBrush(red.lighter(150));
        painter.drawPath(markShape(trace));
        // A yellow warning triangle over the lower right.
        QPainterPath triangle;
        triangle.moveTo(11.5, 7);
        triangle.lineTo(16, 15.5);
        triangle.lineTo(7, 15.5);
        triangle.closeSubpath();
        painter.setPen(QPen(QColor(120, 90, 0), 1));
        painter.setBrush(QColor(252, 210, 40));
        painter.drawPath(triangle);
        painter.setPen(QPen(Qt::black, 1.4));
        painter.drawLine(QPointF(11.5, 9.5), QPointF(11.5, 12.5));
        painter.drawPoint(QPointF(11.5, 14.2));
        break;
    }
    case BreakpointIcon::Group:
        painter.setPen(QPen(darkRed, 1));
        painter.setBrush(red);
        painter.drawEllipse(QRectF(1, 5, 8, 8));
        painter.setBrush(red.lighter(140));
        painter.drawEllipse(QRectF(6, 2, 8, 8));
        break;
    case BreakpointIcon::ExceptionGroup:
        painter.setPen(QPen(QColor(120, 90, 0), 1));
        painter.setBrush(QColor(252, 210, 40));
        painter.drawRoundedRect(QRectF(2, 2, 12, 12), 2, 2);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(QPointF(8, 4.5), QPointF(8, 9.5));
        painter.drawPoint(QPointF(8, 12));
        break;
    }
    return pixmap;
}

} // namespace

QIcon breakpointIcon(BreakpointIcon which)
{
    // Drawn once: the rows ask again after every stop.
    static const std::array<QIcon, 8> icons = [] {
        std::array<QIcon, 8> made;
        for (int i = 0; i < 8; ++i)
            made[std::size_t(i)] = QIcon(draw(BreakpointIcon(i)));
        return made;
    }();
    return icons[std::size_t(which)];
}
