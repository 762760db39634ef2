#include "ide/language/gui/LanguageIcons.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>

namespace {

void diamond(QPainter &p, QPointF centre, qreal radius, const QColor &fill)
{
    const QPolygonF shape{{centre.x(), centre.y() - radius},
                          {centre.x() + radius, centre.y()},
                          {centre.x(), centre.y() + radius},
                          {centre.x() - radius, centre.y()}};
    p.setPen(QPen(fill.darker(160), 1));
    p.setBrush(fill);
    p.drawPolygon(shape);
}

void textLines(QPainter &p, bool bar)
{
    p.setPen(QPen(QColor(90, 90, 90), 1));
    for (int y = 4; y <= 12; y += 3)
        p.drawLine(bar ? 6 : 3, y, 13, y);
    if (bar)
        p.fillRect(2, 3, 2, 10, QColor(40, 90, 200));
}

void letter(QPainter &p, const QString &text, bool bold, bool italic, bool underline, bool serif)
{
    QFont font(serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(serif ? 14 : 12);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
}

void grid(QPainter &p, int markRow, int markColumn)
{
    p.setPen(QPen(QColor(70, 70, 120), 1));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 11);
    for (int y = 6; y < 13; y += 4)
        p.drawLine(1, y, 14, y);
    for (int x = 5; x < 14; x += 4)
        p.drawLine(x, 2, x, 13);
    if (markRow >= 0) {
        const QRect row(2, 3 + markRow * 4, 12, 3);
        p.fillRect(markColumn >= 0 ? QRect(2 + markColumn * 4, row.y(), 3, 3) : row, QColor(240, 160, 40));
    }
}

QPixmap draw(LanguageIcons::Icon which)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case LanguageIcons::None:
        break;
    case LanguageIcons::Function:
        diamond(p, {8, 8}, 6, QColor(210, 40, 200));
        break;
    case LanguageIcons::Variable:
        diamond(p, {8, 8}, 6, QColor(30, 190, 220));
        break;
    case LanguageIcons::Type:
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.drawLine(4, 5, 12, 5);
        p.drawLine(4, 5, 8, 12);
        p.drawLine(12, 5, 8, 12);
        diamond(p, {4, 5}, 3.5, QColor(60, 120, 220));
        diamond(p, {12, 5}, 3.5, QColor(60, 120, 220));
        diamond(p, {8, 12}, 3.5, QColor(60, 120, 220));
        break;
    case LanguageIcons::AccessLabel:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 150, 150));
        p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
        break;
    case LanguageIcons::Directive:
        textLines(p, true);
        break;
    case LanguageIcons::Marker:
        p.fillRect(7, 2, 3, 8, QColor(220, 20, 20));
        p.fillRect(7, 12, 3, 3, QColor(220, 20, 20));
        break;
    case LanguageIcons::Comment:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 170, 60));
        p.drawEllipse(QPointF(8, 8), 4, 4);
        break;
    case LanguageIcons::Text:
        textLines(p, false);
        break;
    case LanguageIcons::Heading:
        p.fillRect(3, 3, 10, 10, QColor(20, 40, 130));
        break;
    case LanguageIcons::Table:
        grid(p, -1, -1);
        break;
    case LanguageIcons::TableRow:
        grid(p, 1, -1);
        break;
    case LanguageIcons::TableCell:
        grid(p, 1, 1);
        break;
    case LanguageIcons::Picture:
        p.setPen(QPen(QColor(70, 70, 70), 1));
        p.setBrush(QColor(170, 210, 250));
        p.drawRect(1, 3, 13, 10);
        p.setBrush(QColor(60, 150, 60));
        p.drawPolygon(QPolygonF{{2, 12}, {6, 7}, {10, 12}});
        break;
    case LanguageIcons::Paragraph:
        letter(p, QString(QChar(0x00B6)), true, false, false, false);
        break;
    case LanguageIcons::Link:
        p.setPen(QPen(QColor(60, 60, 160), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1.5, 5.5, 7, 5));
        p.drawEllipse(QRectF(7.5, 5.5, 7, 5));
        break;
    case LanguageIcons::Bullet:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 30));
        p.drawEllipse(QPointF(8, 8), 2.5, 2.5);
        break;
    case LanguageIcons::BulletList:
    case LanguageIcons::NumberedList:
        p.setPen(QPen(QColor(90, 90, 90), 1));
        for (int y = 4; y <= 12; y += 4) {
            p.drawLine(7, y, 14, y);
            if (which == LanguageIcons::BulletList)
                p.fillRect(2, y - 1, 3, 3, QColor(30, 30, 30));
            else
                p.drawLine(3, y - 1, 3, y + 1);
        }
        break;
    case LanguageIcons::Bold:
        letter(p, QStringLiteral("B"), true, false, false, false);
        break;
    case LanguageIcons::Underline:
        letter(p, QStringLiteral("U"), false, false, true, false);
        break;
    case LanguageIcons::Italic:
        letter(p, QStringLiteral("I"), false, true, false, true);
        break;
    case LanguageIcons::Preformatted:
        letter(p, QStringLiteral("A"), false, false, false, true);
        break;
    case LanguageIcons::Element: {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(40, 60, 150));
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("<+>"));
        break;
    }
    }
    return pixmap;
}

} // namespace

const QPixmap &LanguageIcons::icon(Icon which)
{
    auto found = m_icons.find(int(which));
    if (found == m_icons.end())
        found = m_icons.insert(int(which), which == None ? QPixmap() : draw(which));
    return *found;
}
