#include "kit/Office2007Looks.h"

#include "kit/KestLinearGradient.h"

#include <QPainter>

namespace Office2007Looks {

namespace {

constexpr float split = 8.0f / 21.0f;

void point(QPainter &p, int x, int y, const QColor &c)
{
    p.fillRect(x, y, 1, 1, c);
}

void hLine(QPainter &p, int x1, int x2, int y, const QColor &c)
{
    if (x2 >= x1)
        p.fillRect(x1, y, x2 - x1 + 1, 1, c);
}

void vLine(QPainter &p, int x, int y1, int y2, const QColor &c)
{
    if (y2 >= y1)
        p.fillRect(x, y1, 1, y2 - y1 + 1, c);
}

// Points at (x1 + dx, y1 + dy) and their mirror images in the other three corners.
void corners(QPainter &p, const QRect &r, int dx, int dy, const QColor &c)
{
    point(p, r.left() + dx, r.top() + dy, c);
    point(p, r.right() - dx, r.top() + dy, c);
    point(p, r.left() + dx, r.bottom() - dy, c);
    point(p, r.right() - dx, r.bottom() - dy, c);
}

void fill(QPainter &p, const QRect &r, const KestLinearGradient &g)
{
    if (r.isValid())
        g.paint(p, r.left(), r.top(), r.right(), r.bottom());
}

QColor grey(int level)
{
    return QColor(level, level, level);
}

}  // namespace

KestLinearGradient fourStop(const QColor &a, const QColor &b, const QColor &c, const QColor &d)
{
    KestLinearGradient g;
    g.addStop(0.0f, a);
    g.addStop(split, b);
    g.addStop(split + 0.001f, c);
    g.addStop(1.0f, d);
    return g;
}

KestLinearGradient glass(const QColor &a, const QColor &b, const QColor &c, const QColor &d)
{
    KestLinearGradient g;
    g.addStop(0.0f, a);
    g.addStop(0.49f, b);
    g.addStop(0.5f, c);
    g.addStop(1.0f, d);
    return g;
}

void outline(QPainter &painter, const QRect &r, const QColor &colour)
{
    hLine(painter, r.left(), r.right(), r.top(), colour);
    hLine(painter, r.left(), r.right(), r.bottom(), colour);
    vLine(painter, r.left(), r.top(), r.bottom(), colour);
    vLine(painter, r.right(), r.top(), r.bottom(), colour);
}

void hot(QPainter &painter, const QRect &rect, bool withOutline)
{
    fill(painter, rect, fourStop({255, 247, 214}, {250, 231, 173}, {255, 208, 73}, {255, 229, 159}));
    if (withOutline)
        outline(painter, rect, hotOutline);
}

void hotFlat(QPainter &painter, const QRect &rect)
{
    painter.fillRect(rect, hotFlatFill);
    outline(painter, rect, hotOutline);
}

void checked(QPainter &painter, const QRect &rect, bool withOutline)
{
    fill(painter, rect, fourStop({235, 209, 180}, {254, 199, 120}, {254, 180, 86}, {253, 235, 159}));
    if (withOutline)
        outline(painter, rect, QColor(251, 140, 60));
}

void pressed(QPainter &painter, const QRect &rect, bool withOutline)
{
    fill(painter, rect, fourStop({204, 150, 102}, {250, 170, 70}, {255, 141, 5}, {255, 196, 80}));
    if (withOutline)
        outline(painter, rect, QColor(251, 140, 60));
}

void bluePanelFlat(QPainter &painter, const QRect &rect, const QColor &fillColour)
{
    painter.fillRect(rect, fillColour);
    outline(painter, rect, panelOutline);
}

void bluePanelFramed(QPainter &painter, const QRect &r)
{
    const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
    KestLinearGradient inside;
    inside.addStop(0.0f, QColor(200, 219, 238));
    inside.addStop(split, QColor(201, 221, 246));
    inside.addStop(split + 0.001f, QColor(192, 212, 237));
    inside.addStop(9.0f / 21.0f, QColor(188, 208, 233));
    inside.addStop(10.0f / 21.0f, QColor(193, 211, 236));
    inside.addStop(1.0f, QColor(208, 225, 247));
    fill(painter, r.adjusted(2, 2, -2, -2), inside);

    KestLinearGradient outer;
    outer.addStop(0.0f, QColor(135, 170, 217));
    outer.addStop(0.5f, QColor(85, 124, 174));
    outer.addStop(1.0f, QColor(135, 170, 217));
    fill(painter, QRect(QPoint(x1, y1 + 1), QPoint(x1, y2 - 1)), outer);
    fill(painter, QRect(QPoint(x2, y1 + 1), QPoint(x2, y2 - 1)), outer);
    KestLinearGradient inner;
    inner.addStop(0.0f, QColor(220, 233, 244));
    inner.addStop(0.5f, QColor(230, 238, 248));
    inner.addStop(1.0f, QColor(220, 233, 244));
    fill(painter, QRect(QPoint(x1 + 1, y1 + 2), QPoint(x1 + 1, y2 - 2)), inner);
    fill(painter, QRect(QPoint(x2 - 1, y1 + 2), QPoint(x2 - 1, y2 - 2)), inner);

    hLine(painter, x1 + 1, x2 - 1, y1, QColor(164, 191, 229));
    hLine(painter, x1 + 2, x2 - 2, y1 + 1, QColor(213, 227, 241));
    hLine(painter, x1 + 2, x2 - 2, y2 - 1, QColor(227, 237, 251));
    hLine(painter, x1 + 1, x2 - 1, y2, QColor(159, 187, 223));
    corners(painter, r, 1, 1, QColor(182, 203, 228));
}

void sliderGlass(QPainter &painter, const QRect &rect, bool isPressed, bool horizontal)
{
    QRect r = rect;
    outline(painter, r, isPressed ? QColor(23, 73, 138) : QColor(60, 100, 176));
    r.adjust(1, 1, -1, -1);
    outline(painter, r, isPressed ? QColor(224, 236, 252) : QColor(253, 253, 255));
    r.adjust(1, 1, -1, -1);
    if (!r.isValid())
        return;
    const KestLinearGradient g = isPressed
        ? glass({157, 189, 231}, {171, 204, 246}, {121, 173, 241}, {187, 213, 248})
        : glass({191, 209, 234}, {206, 225, 250}, {176, 207, 247}, {215, 231, 251});
    if (horizontal)
        g.paint(painter, r.left(), r.top(), r.right(), r.bottom());
    else
        g.paintHorizontal(painter, r.left(), r.top(), r.right(), r.bottom());
}

void pushButton(QPainter &painter, const QRect &rect, PushButtonKind kind, bool isPressed)
{
    const QRect r = rect;
    const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
    const QColor outer = kind == PlainButton ? QColor(112, 112, 112) : QColor(60, 127, 177);
    hLine(painter, x1 + 2, x2 - 2, y1, outer);
    hLine(painter, x1 + 2, x2 - 2, y2, outer);
    vLine(painter, x1, y1 + 2, y2 - 2, outer);
    vLine(painter, x2, y1 + 2, y2 - 2, outer);
    QRect in = r.adjusted(1, 1, -1, -1);
    if (kind == FocusedDefaultButton) {
        outline(painter, in, QColor(57, 214, 253));
        in.adjust(1, 1, -1, -1);
        outline(painter, in, QColor(184, 235, 249));
    } else {
        outline(painter, in, kind == PlainButton ? QColor(252, 252, 252) : QColor(57, 214, 253));
    }
    in.adjust(1, 1, -1, -1);
    if (kind == FocusedDefaultButton) {
        const KestLinearGradient blue = isPressed
            ? glass({193, 217, 230}, {210, 228, 239}, {231, 240, 245}, {237, 244, 248})
            : glass({237, 244, 248}, {231, 240, 245}, {210, 228, 239}, {193, 217, 230});
        fill(painter, in, blue);
    } else {
        fill(painter, in, isPressed ? glass(grey(207), grey(221), grey(235), grey(242))
                                    : glass(grey(242), grey(235), grey(221), grey(207)));
    }
    if (kind == PlainButton) {
        corners(painter, r, 1, 0, QColor(147, 147, 147));
        corners(painter, r, 0, 1, QColor(147, 147, 147));
        corners(painter, r, 1, 1, QColor(147, 147, 147));
        return;
    }
    corners(painter, r, 1, 0, QColor(160, 190, 212));
    corners(painter, r, 0, 1, QColor(160, 190, 212));
    corners(painter, r, 1, 1, QColor(53, 146, 195));
    if (kind == FocusedDefaultButton)
        corners(painter, r, 2, 2, QColor(107, 223, 252));
}

void toolPanel(QPainter &painter, const QRect &rect, PanelState state)
{
    KestLinearGradient g;
    QColor edge;
    switch (state) {
    case PressedPanel:
        edge = QColor(255, 142, 57);
        g.addStop(0.0f, QColor(255, 150, 57));
        g.addStop(1.0f, QColor(215, 186, 99));
        break;
    case OnPanel:
        edge = QColor(255, 170, 57);
        g.addStop(0.0f, QColor(255, 207, 148));
        g.addStop(1.0f, QColor(255, 174, 74));
        break;
    case HoverPanel:
        edge = QColor(255, 190, 107);
        g.addStop(0.0f, QColor(255, 247, 206));
        g.addStop(1.0f, QColor(215, 219, 115));
        break;
    }
    outline(painter, rect, edge);
    fill(painter, rect.adjusted(1, 1, -1, -1), g);
}

void menuItemBackground(QPainter &painter, const QRect &rect, bool disabled)
{
    const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    KestLinearGradient inside;
    const float positions[] = {0.0f, 0.5f, 0.51f, 1.0f};
    const QColor enabledStops[] = {{255, 254, 237}, {254, 235, 180}, {255, 215, 112}, {255, 230, 161}};
    const QColor disabledStops[] = {{245, 245, 245}, {227, 227, 227}, {201, 201, 201}, {213, 213, 213}};
    for (int i = 0; i < 4; ++i)
        inside.addStop(positions[i], disabled ? disabledStops[i] : enabledStops[i]);
    fill(painter, QRect(QPoint(x + 2, y), QPoint(x + w - 3, y + h - 3)), inside);

    hLine(painter, x + 1, x + w - 2, y, disabled ? QColor(212, 212, 212) : QColor(221, 207, 155));
    hLine(painter, x + 2, x + w - 4, y + 1, disabled ? QColor(250, 250, 250) : QColor(255, 255, 247));

    KestLinearGradient innerSides;
    innerSides.addStop(0.0f, disabled ? QColor(211, 211, 211) : QColor(255, 255, 247));
    innerSides.addStop(0.75f, disabled ? QColor(195, 195, 195) : QColor(255, 244, 166));
    innerSides.addStop(1.0f, QColor(255, 243, 94));
    fill(painter, QRect(QPoint(x + 1, y), QPoint(x + 1, y + h - 1)), innerSides);
    fill(painter, QRect(QPoint(x + w - 2, y), QPoint(x + w - 2, y + h - 1)), innerSides);

    KestLinearGradient outerSides;
    outerSides.addStop(0.0f, QColor(220, 206, 165));
    outerSides.addStop(0.5f, QColor(192, 167, 118));
    outerSides.addStop(1.0f, disabled ? QColor(216, 216, 216) : QColor(224, 214, 186));
    fill(painter, QRect(QPoint(x + w - 1, y + 1), QPoint(x + w - 1, y + h - 3)), outerSides);
    fill(painter, QRect(QPoint(x, y + 1), QPoint(x, y + h - 3)), outerSides);

    hLine(painter, x + 2, x + w - 5, y + h - 2, disabled ? QColor(230, 230, 230) : QColor(255, 251, 181));
    hLine(painter, x + 1, x + w - 2, y + h - 1, disabled ? QColor(222, 222, 222) : QColor(255, 216, 189));
}

void menuCheck(QPainter &painter, const QRect &rect)
{
    QRect r = rect;
    if (r.height() > r.width()) {
        r.setTop(r.top() + (r.height() - r.width()) / 2);
        r.setHeight(r.width());
    }
    painter.fillRect(QRect(r.x() + 1, r.y() + 2, r.width() - 2, r.height() - 3), QColor(255, 227, 149));
    outline(painter, QRect(r.x() + 1, r.y() + 1, r.width() - 2, r.height() - 2), QColor(242, 149, 54));
}

}  // namespace Office2007Looks
