// Paints the command icons into PNG files. Run by make-icons, not by the build: the PNGs it
// writes are committed beside it, so the build needs neither this program nor the icon theme.
// Where the public-domain theme has a picture that fits a command, it is used as it stands or
// as the base of a composite; every other picture is drawn here.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

QImage theme(const QString &name)
{
    // The theme directory is the program's first argument.
    const QString themeDir = QCoreApplication::arguments().value(1);
    for (const char *sub : {"actions", "apps", "devices", "mimetypes", "places", "status", "emblems"}) {
        const QString path = themeDir + "/16x16/" + sub + "/" + name + ".png";
        if (QFile::exists(path))
            return QImage(path).convertToFormat(QImage::Format_ARGB32);
    }
    std::fprintf(stderr, "missing theme picture %s\n", qPrintable(name));
    std::exit(2);
}

const QColor kBlue(0x34, 0x65, 0xa4), kLightBlue(0x72, 0x9f, 0xcf), kGreen(0x4e, 0x9a, 0x06),
    kLightGreen(0x8a, 0xe2, 0x34), kRed(0xcc, 0x00, 0x00), kLightRed(0xef, 0x29, 0x29),
    kYellow(0xed, 0xd4, 0x00), kOrange(0xf5, 0x79, 0x00), kGrey(0x88, 0x8a, 0x85),
    kDark(0x2e, 0x34, 0x36), kCyan(0x06, 0x98, 0x9a), kLightCyan(0x34, 0xe2, 0xe2),
    kMagenta(0x75, 0x50, 0x7b), kPink(0xad, 0x7f, 0xa8), kBrown(0x8f, 0x59, 0x02),
    kSand(0xe9, 0xb9, 0x6e), kPurple(0x5c, 0x35, 0x66);

QFont font(int px, bool bold = false, bool italic = false)
{
    QFont f("DejaVu Sans");
    f.setPixelSize(px);
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

void text(QPainter &p, const QRectF &r, const QString &s, int px, const QColor &c, bool bold = false,
          bool italic = false, int flags = Qt::AlignCenter)
{
    p.save();
    p.setFont(font(px, bold, italic));
    p.setPen(c);
    p.drawText(r, flags, s);
    p.restore();
}

void put(QPainter &p, const QImage &img, const QRectF &r) { p.drawImage(r, img); }
void put(QPainter &p, const QString &name, const QRectF &r = QRectF(0, 0, 16, 16)) { put(p, theme(name), r); }

void page(QPainter &p, const QRectF &r, bool lines = false)
{
    const double f = 3;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - f, r.top());
    path.lineTo(r.right(), r.top() + f);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(kGrey, 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.setBrush(QColor(0xd3, 0xd7, 0xcf));
    p.drawPolygon(QPolygonF({QPointF(r.right() - f, r.top()), QPointF(r.right() - f, r.top() + f),
                             QPointF(r.right(), r.top() + f)}));
    if (lines) {
        p.setPen(QPen(QColor(0x55, 0x57, 0x53), 1));
        for (double y = r.top() + 3; y < r.bottom() - 1.5; y += 2)
            p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - (y < r.top() + f + 1 ? f + 1 : 2), y));
    }
}

void textLines(QPainter &p, const QRectF &r, int n = 4, const QColor &c = QColor(0x55, 0x57, 0x53))
{
    p.setPen(QPen(c, 1));
    const double step = n > 1 ? (r.height() - 1) / (n - 1) : 0;
    for (int i = 0; i < n; ++i) {
        const double y = r.top() + 0.5 + i * step;
        const double w = (i % 3 == 2) ? r.width() * 0.65 : r.width();
        p.drawLine(QPointF(r.left(), y), QPointF(r.left() + w, y));
    }
}

void window(QPainter &p, const QRectF &r, const QColor &title = kBlue)
{
    p.setPen(QPen(kDark, 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width(), 2.5), title);
}

void stackedWindows(QPainter &p, const QRectF &r)
{
    window(p, r.adjusted(4, 0, 0, -4), kLightBlue);
    window(p, r.adjusted(0, 4, -4, 0));
}

void folder(QPainter &p, const QRectF &r, bool open = false)
{
    p.setPen(QPen(kBrown, 1));
    p.setBrush(QColor(0xc4, 0xa0, 0x00));
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top());
    back.lineTo(r.left() + r.width() * 0.4, r.top());
    back.lineTo(r.left() + r.width() * 0.5, r.top() + 2);
    back.lineTo(r.right(), r.top() + 2);
    back.lineTo(r.right(), r.bottom());
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(kYellow.lighter(105));
    if (open)
        p.drawPolygon(QPolygonF({QPointF(r.left() + 2, r.top() + 5), QPointF(r.right() + 1, r.top() + 5),
                                 QPointF(r.right() - 1, r.bottom()), QPointF(r.left(), r.bottom())}));
    else
        p.drawRect(QRectF(r.left(), r.top() + 4, r.width(), r.height() - 4));
}

void arrow(QPainter &p, QPointF a, QPointF b, const QColor &c, double width = 2, double head = 3.5)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double len = std::hypot(dx, dy);
    const double ux = dx / len, uy = dy / len;
    const QPointF base(b.x() - ux * head, b.y() - uy * head);
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a, base);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({b, QPointF(base.x() - uy * head, base.y() + ux * head),
                             QPointF(base.x() + uy * head, base.y() - ux * head)}));
}

// An arc with a head at its end; angles in degrees, counter-clockwise like QPainter's.
void curvedArrow(QPainter &p, const QRectF &circle, double startDeg, double spanDeg, const QColor &c,
                 double width = 2, double head = 3.2)
{
    QPainterPath path;
    path.arcMoveTo(circle, startDeg);
    path.arcTo(circle, startDeg, spanDeg);
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    const double endRad = (startDeg + spanDeg) * M_PI / 180;
    const QPointF centre = circle.center();
    const QPointF end(centre.x() + circle.width() / 2 * std::cos(endRad),
                      centre.y() - circle.height() / 2 * std::sin(endRad));
    const double dir = spanDeg > 0 ? 1 : -1;
    const QPointF tangent(-std::sin(endRad) * dir, -std::cos(endRad) * dir);
    const QPointF normal(-tangent.y(), tangent.x());
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({end + tangent * head, end + normal * head, end - normal * head}));
}

void plus(QPainter &p, QPointF c, double s = 3, const QColor &col = kGreen)
{
    p.setPen(QPen(Qt::white, 4.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c.x() - s - 0.6, c.y()), QPointF(c.x() + s + 0.6, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - s - 0.6), QPointF(c.x(), c.y() + s + 0.6));
    p.setPen(QPen(col, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - s), QPointF(c.x(), c.y() + s));
}

void minus(QPainter &p, QPointF c, double s = 3, const QColor &col = kOrange)
{
    p.setPen(QPen(Qt::white, 4.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c.x() - s - 0.6, c.y()), QPointF(c.x() + s + 0.6, c.y()));
    p.setPen(QPen(col, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
}

void cross(QPainter &p, QPointF c, double s = 2.5, const QColor &col = kRed, double w = 2, bool halo = true)
{
    if (halo) {
        p.setPen(QPen(Qt::white, w + 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() - s, c.y() - s), QPointF(c.x() + s, c.y() + s));
        p.drawLine(QPointF(c.x() - s, c.y() + s), QPointF(c.x() + s, c.y() - s));
    }
    p.setPen(QPen(col, w, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - s, c.y() - s), QPointF(c.x() + s, c.y() + s));
    p.drawLine(QPointF(c.x() - s, c.y() + s), QPointF(c.x() + s, c.y() - s));
}

void check(QPainter &p, QPointF c, double s, const QColor &col, double w = 2)
{
    p.setPen(QPen(col, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(c.x() - s, c.y()), QPointF(c.x() - s * 0.3, c.y() + s * 0.7),
                              QPointF(c.x() + s, c.y() - s * 0.8)}));
}

void sparkle(QPainter &p, QPointF c, double s = 3.2)
{
    QPainterPath star;
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        const double r = (i % 2) ? s * 0.35 : s;
        const QPointF pt(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
        i ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.setPen(QPen(QColor(0xc4, 0xa0, 0x00), 0.6));
    p.setBrush(QColor(0xfc, 0xe9, 0x4f));
    p.drawPath(star);
}

void star(QPainter &p, QPointF c, double r, const QColor &fill, const QColor &line)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double a = M_PI / 2 + i * M_PI / 5;
        const double rr = (i % 2) ? r * 0.45 : r;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() - rr * std::sin(a));
        i ? path.lineTo(pt) : path.moveTo(pt);
    }
    path.closeSubpath();
    p.setPen(QPen(line, 1));
    p.setBrush(fill);
    p.drawPath(path);
}

void binoculars(QPainter &p, const QRectF &r)
{
    const double w = r.width(), h = r.height();
    p.setPen(QPen(kDark, 1));
    p.setBrush(QColor(0x55, 0x57, 0x53));
    p.drawRoundedRect(QRectF(r.left() + w * 0.05, r.top() + h * 0.15, w * 0.36, h * 0.55), 1.5, 1.5);
    p.drawRoundedRect(QRectF(r.right() - w * 0.41, r.top() + h * 0.15, w * 0.36, h * 0.55), 1.5, 1.5);
    p.drawRect(QRectF(r.left() + w * 0.38, r.top() + h * 0.25, w * 0.24, h * 0.2));
    p.setBrush(kLightBlue);
    p.drawEllipse(QRectF(r.left(), r.bottom() - h * 0.48, w * 0.46, h * 0.48));
    p.drawEllipse(QRectF(r.right() - w * 0.46, r.bottom() - h * 0.48, w * 0.46, h * 0.48));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QRectF(r.left() + w * 0.1, r.bottom() - h * 0.4, w * 0.14, h * 0.14));
    p.drawEllipse(QRectF(r.right() - w * 0.36, r.bottom() - h * 0.4, w * 0.14, h * 0.14));
}

void magnifier(QPainter &p, QPointF c, double r, const QColor &glass = kLightBlue)
{
    p.setPen(QPen(kDark, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() + r * 0.7, c.y() + r * 0.7), QPointF(c.x() + r * 1.8, c.y() + r * 1.8));
    p.setPen(QPen(kDark, 1.2));
    p.setBrush(glass.lighter(140));
    p.drawEllipse(c, r, r);
}

void server(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kDark, 1));
    p.setBrush(QColor(0xd3, 0xd7, 0xcf));
    p.drawRoundedRect(r, 1, 1);
    p.setPen(QPen(kGrey, 1));
    for (double y = r.top() + 2.5; y < r.bottom() - 3; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    p.setPen(Qt::NoPen);
    p.setBrush(kLightGreen);
    p.drawEllipse(QPointF(r.right() - 2.5, r.bottom() - 2), 1, 1);
}

void hand(QPainter &p, const QRectF &r, const QColor &fill)
{
    const double u = r.width() / 12.0;
    const double x = r.left(), y = r.top();
    QPainterPath path;
    path.addRoundedRect(QRectF(x + 2 * u, y + 5 * u, 8 * u, 7 * u), 2 * u, 2 * u);
    for (int i = 0; i < 4; ++i)
        path.addRoundedRect(QRectF(x + (2 + i * 2) * u, y + (i == 0 || i == 3 ? 2 : 0) * u, 2 * u, 7 * u), u, u);
    path.addRoundedRect(QRectF(x, y + 6 * u, 4 * u, 2 * u), u, u);
    path.setFillRule(Qt::WindingFill);
    p.setPen(QPen(kDark, 1));
    p.setBrush(fill);
    p.drawPath(path.simplified());
}

void bookmark(QPainter &p, const QRectF &r, const QString &mark = QString())
{
    p.setPen(QPen(kCyan.darker(130), 1));
    p.setBrush(kLightCyan.darker(110));
    p.drawPolygon(QPolygonF({r.topLeft(), r.topRight(), r.bottomRight(),
                             QPointF(r.center().x(), r.bottom() - r.height() * 0.28), r.bottomLeft()}));
    if (!mark.isEmpty())
        text(p, QRectF(r.left(), r.top(), r.width(), r.height() * 0.72), mark, int(r.width() * 0.95), kDark, true);
}

void delta(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kBlue, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor(0xdd, 0xe8, 0xf5));
    p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
}

void speech(QPainter &p, const QRectF &r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(r.left(), r.top(), r.width(), r.height() - 3), 2.5, 2.5);
    QPainterPath tail;
    tail.moveTo(r.left() + 3, r.bottom() - 4);
    tail.lineTo(r.left() + 2, r.bottom());
    tail.lineTo(r.left() + 7, r.bottom() - 4);
    path = path.united(tail);
    p.setPen(QPen(kGrey.darker(130), 1));
    p.setBrush(QColor(0xee, 0xee, 0xec));
    p.drawPath(path);
}

void monitor(QPainter &p, const QRectF &r, bool framedScreen)
{
    p.setPen(QPen(kDark, 1));
    p.setBrush(QColor(0xba, 0xbd, 0xb6));
    p.drawRoundedRect(QRectF(r.left(), r.top(), r.width(), r.height() - 3), 1, 1);
    p.setBrush(framedScreen ? QColor(0x20, 0x4a, 0x87) : kLightBlue);
    p.drawRect(QRectF(r.left() + 1.5, r.top() + 1.5, r.width() - 3, r.height() - 6));
    if (framedScreen) {
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(r.left() + 3, r.top() + 3, r.width() - 6, r.height() - 9));
    }
    p.setPen(QPen(kDark, 1));
    p.drawLine(QPointF(r.center().x() - 3, r.bottom() - 0.5), QPointF(r.center().x() + 3, r.bottom() - 0.5));
    p.drawLine(QPointF(r.center().x(), r.bottom() - 3), QPointF(r.center().x(), r.bottom() - 0.5));
}

void steps(QPainter &p, const QRectF &r, const QColor &fill)
{
    const double w = r.width() / 3, h = r.height() / 3;
    QPolygonF poly({QPointF(r.left(), r.bottom()), QPointF(r.left(), r.bottom() - h),
                    QPointF(r.left() + w, r.bottom() - h), QPointF(r.left() + w, r.bottom() - 2 * h),
                    QPointF(r.left() + 2 * w, r.bottom() - 2 * h), QPointF(r.left() + 2 * w, r.top()),
                    QPointF(r.right(), r.top()), r.bottomRight()});
    p.setPen(QPen(fill.darker(180), 1));
    p.setBrush(fill);
    p.drawPolygon(poly);
}

void grid(QPainter &p, const QRectF &r, const QColor &fill)
{
    p.setPen(QPen(fill.darker(170), 1));
    p.setBrush(fill);
    p.drawRect(r);
    for (int i = 1; i < 3; ++i) {
        p.drawLine(QPointF(r.left() + r.width() * i / 3, r.top()), QPointF(r.left() + r.width() * i / 3, r.bottom()));
        p.drawLine(QPointF(r.left(), r.top() + r.height() * i / 3), QPointF(r.right(), r.top() + r.height() * i / 3));
    }
}

void diamond(QPainter &p, QPointF c, double r, const QColor &fill)
{
    p.setPen(QPen(fill.darker(150), 1));
    p.setBrush(fill);
    p.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - r), QPointF(c.x() + r, c.y()), QPointF(c.x(), c.y() + r),
                             QPointF(c.x() - r, c.y())}));
}

void flag(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kDark, 1.2));
    p.drawLine(QPointF(r.left() + 0.5, r.top()), QPointF(r.left() + 0.5, r.bottom()));
    p.setPen(QPen(kRed.darker(130), 0.8));
    p.setBrush(kLightRed);
    p.drawPolygon(QPolygonF({QPointF(r.left() + 1, r.top()), QPointF(r.right(), r.top() + r.height() * 0.25),
                             QPointF(r.left() + 1, r.top() + r.height() * 0.55)}));
}

void scroll(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kBrown, 1));
    p.setBrush(QColor(0xfc, 0xf0, 0xc8));
    p.drawRect(r.adjusted(1, 1, -1, -1));
    p.setBrush(kSand);
    p.drawRoundedRect(QRectF(r.left(), r.top(), r.width(), 2.5), 1.2, 1.2);
    p.drawRoundedRect(QRectF(r.left(), r.bottom() - 2.5, r.width(), 2.5), 1.2, 1.2);
    textLines(p, QRectF(r.left() + 2.5, r.top() + 4, r.width() - 5, r.height() - 8), 3, kBrown);
}

void clip(QPainter &p, const QRectF &r)
{
    QPainterPath path;
    const double w = r.width();
    path.moveTo(r.left() + w * 0.7, r.top() + r.height() * 0.35);
    path.lineTo(r.left() + w * 0.7, r.bottom() - w * 0.35);
    path.arcTo(QRectF(r.left() + w * 0.1, r.bottom() - w * 0.6, w * 0.6, w * 0.6), 0, -180);
    path.lineTo(r.left() + w * 0.1, r.top() + w * 0.3);
    path.arcTo(QRectF(r.left() + w * 0.1, r.top(), w * 0.8, w * 0.6), 180, -180);
    path.lineTo(r.left() + w * 0.9, r.bottom() - w * 0.5);
    p.setPen(QPen(kGrey.darker(140), 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void floppy(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(0x20, 0x4a, 0x87), 1));
    p.setBrush(kBlue);
    p.drawRoundedRect(r, 1, 1);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top() + 1, r.width() * 0.6, r.height() * 0.4));
    p.setBrush(QColor(0xd3, 0xd7, 0xcf));
    p.drawRect(QRectF(r.left() + r.width() * 0.3, r.bottom() - r.height() * 0.35, r.width() * 0.45,
                      r.height() * 0.35 - 0.5));
}

void clipboard(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kBrown, 1));
    p.setBrush(kSand);
    p.drawRoundedRect(r, 1, 1);
    p.setBrush(QColor(0xba, 0xbd, 0xb6));
    p.drawRect(QRectF(r.center().x() - 2.5, r.top() - 1, 5, 2.5));
}

// Text lines with a symbol at the left, the family of the debug commands.
void beside(QPainter &p, const std::function<void(QPainter &)> &symbol)
{
    page(p, QRectF(7.5, 1.5, 8, 13), true);
    symbol(p);
}

void roundButton(QPainter &p, const QColor &base, const std::function<void(QPainter &)> &mark)
{
    QRadialGradient g(QPointF(13, 11), 18);
    g.setColorAt(0, base.lighter(150));
    g.setColorAt(1, base.darker(115));
    p.setPen(QPen(base.darker(170), 1.5));
    p.setBrush(g);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(QRectF(7, 4, 18, 10));
    mark(p);
}

void playMark(QPainter &p, double dx = 0)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(12 + dx, 9), QPointF(23 + dx, 16), QPointF(12 + dx, 23)}));
}

void pauseMark(QPainter &p)
{
    p.fillRect(QRectF(11, 9, 4, 14), Qt::white);
    p.fillRect(QRectF(17.5, 9, 4, 14), Qt::white);
}

void stopMark(QPainter &p) { p.fillRect(QRectF(10.5, 10.5, 11, 11), Qt::white); }

void continueMark(QPainter &p)
{
    p.fillRect(QRectF(9, 9, 3.5, 14), Qt::white);
    playMark(p, 2);
}

// Large run-control buttons: normal, disabled (grey) and active (bright) forms of one picture.
enum class LargeForm { Normal, Disabled, Active };
void largeRun(QPainter &p, LargeForm form, const QColor &colour, void (*mark)(QPainter &))
{
    QColor base = colour;
    if (form == LargeForm::Disabled)
        base = QColor(0xa0, 0xa2, 0x9e);
    else if (form == LargeForm::Active)
        base = colour.lighter(135);
    roundButton(p, base, mark);
}

// The back/forward pair: a round button with a white arrow.
void roundArrow(QPainter &p, bool forward, const QColor &base)
{
    QRadialGradient g(QPointF(6.5, 5.5), 9);
    g.setColorAt(0, base.lighter(160));
    g.setColorAt(1, base);
    p.setPen(QPen(base.darker(150), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    if (forward)
        arrow(p, QPointF(3.5, 8), QPointF(12.5, 8), Qt::white, 2.2, 3.6);
    else
        arrow(p, QPointF(12.5, 8), QPointF(3.5, 8), Qt::white, 2.2, 3.6);
}

void letters(QPainter &p, const QString &s, const QRectF &r, int px, const QColor &c = kDark, bool bold = true)
{
    text(p, r, s, px, c, bold);
}

void caseArrow(QPainter &p, const QString &s, bool both, bool toRight)
{
    letters(p, s, QRectF(0, 0, 16, 11), 10, kDark);
    if (both) {
        arrow(p, QPointF(3, 13.5), QPointF(13, 13.5), kBlue, 1.3, 2.5);
        arrow(p, QPointF(13, 13.5), QPointF(3, 13.5), kBlue, 1.3, 2.5);
    } else if (toRight)
        arrow(p, QPointF(3, 13.5), QPointF(13.5, 13.5), kBlue, 1.5, 3);
    else
        arrow(p, QPointF(13, 13.5), QPointF(2.5, 13.5), kBlue, 1.5, 3);
}

void framedLine(QPainter &p, double y)
{
    p.setPen(QPen(kDark, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    p.fillRect(QRectF(4, y, 8, 2), kBlue);
}

void tabStop(QPainter &p, bool into)
{
    p.setPen(QPen(kDark, 1.5));
    p.drawLine(QPointF(13.5, 3), QPointF(13.5, 13));
    if (into)
        arrow(p, QPointF(2, 8), QPointF(12, 8), kBlue, 2, 3.5);
    else
        arrow(p, QPointF(12, 8), QPointF(2, 8), kBlue, 2, 3.5);
}

void listLines(QPainter &p, int align)
{
    p.setPen(QPen(kDark, 1.2));
    const double widths[] = {12, 8, 12, 6, 10};
    for (int i = 0; i < 5; ++i) {
        const double w = widths[i];
        const double x = align < 0 ? 2 : align > 0 ? 14 - w : 8 - w / 2;
        p.drawLine(QPointF(x, 3.5 + i * 2.25), QPointF(x + w, 3.5 + i * 2.25));
    }
}

struct IconJob
{
    QByteArray key;
    int size;
    std::function<void(QPainter &)> paint;
};

std::vector<IconJob> jobs()
{
    using P = QPainter &;
    std::vector<IconJob> j;
    auto add = [&j](QByteArray key, std::function<void(QPainter &)> f, int size = 16) {
        j.push_back({key, size, std::move(f)});
    };

    add("favourite", [](P p) { star(p, QPointF(8, 8.5), 7.2, QColor(0xfc, 0xe9, 0x4f), QColor(0xc4, 0xa0, 0x00)); });
    add("swap-sides", [](P p) {
        arrow(p, QPointF(2, 5), QPointF(14.5, 5), kBlue, 2, 3.5);
        arrow(p, QPointF(14, 11), QPointF(1.5, 11), kBlue, 2, 3.5);
    });
    add("open-from-solution", [](P p) { window(p, QRectF(0.5, 0.5, 13, 11)); folder(p, QRectF(7.5, 8.5, 8, 6.5)); });
    add("open-file", [](P p) { put(p, "document-open"); });
    add("open-solution", [](P p) { stackedWindows(p, QRectF(0.5, 0.5, 14, 12)); arrow(p, QPointF(5, 14), QPointF(15, 14), kGreen, 2, 3); });
    add("solution-close", [](P p) { stackedWindows(p, QRectF(0.5, 0.5, 14, 12)); arrow(p, QPointF(15, 14), QPointF(5, 14), kRed, 2, 3); });
    add("save", [](P p) { put(p, "document-save"); });
    add("save-close", [](P p) { put(p, "document-save"); cross(p, QPointF(12.5, 12.5), 2.3); });
    add("save-all", [](P p) { floppy(p, QRectF(4.5, 0.5, 11, 11)); floppy(p, QRectF(0.5, 4.5, 11, 11)); });
    add("print", [](P p) { put(p, "document-print"); });
    add("print-preview", [](P p) { put(p, "document-print-preview"); });
    add("page-setup", [](P p) {
        p.setPen(QPen(kBrown.darker(120), 1));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(8, 4), QPointF(1, 2), QPointF(1, 13), QPointF(8, 15)}));
        p.drawPolygon(QPolygonF({QPointF(8, 4), QPointF(15, 2), QPointF(15, 13), QPointF(8, 15)}));
        textLines(p, QRectF(2.5, 5, 4, 6), 3);
        textLines(p, QRectF(9.5, 5, 4, 6), 3);
    });
    add("exit", [](P p) {
        p.setPen(QPen(kRed.darker(140), 1));
        p.setBrush(kRed);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
        cross(p, QPointF(8, 8), 3.5, Qt::white, 2.2, false);
    });
    add("read-only", [](P p) {
        window(p, QRectF(0.5, 0.5, 15, 15));
        p.setPen(QPen(kOrange, 2.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(4, 13), QPointF(12, 5));
        cross(p, QPointF(8, 9), 4, kRed, 1.5, false);
    });
    add("new-blank-file", [](P p) { page(p, QRectF(2.5, 1.5, 10, 13)); sparkle(p, QPointF(12.5, 3.5), 3.5); });
    add("structure-view", [](P p) {
        p.setPen(QPen(kDark, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 4.5, 7, 7));
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(8, 8), 1.6, 1.6);
    });
    add("preview-view", [](P p) {
        p.setPen(QPen(kDark, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(8, 8), 1.6, 1.6);
    });
    add("refresh", [](P p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kLightBlue);
        p.drawEllipse(QRectF(1, 1, 14, 14));
        curvedArrow(p, QRectF(3.5, 3.5, 9, 9), 100, 150, kLightGreen, 2, 2.8);
        curvedArrow(p, QRectF(3.5, 3.5, 9, 9), 280, 150, kLightGreen, 2, 2.8);
    });
    add("find-in-files", [](P p) { folder(p, QRectF(0.5, 1.5, 13, 11)); binoculars(p, QRectF(6, 7, 10, 9)); });
    auto tag = [](const QColor &c) {
        return [c](P p) {
            p.setPen(QPen(c.darker(140), 1));
            p.setBrush(c);
            p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 3, 3);
        };
    };
    add("tag-red", tag(kLightRed));
    add("tag-yellow", tag(kYellow));
    add("tag-green", tag(kLightGreen));
    add("undo", [](P p) { put(p, "edit-undo"); });
    add("redo", [](P p) { put(p, "edit-redo"); });
    add("cut", [](P p) { put(p, "edit-cut"); });
    add("cut-append", [](P p) { put(p, "edit-cut"); plus(p, QPointF(12.5, 12.5)); });
    add("copy", [](P p) { put(p, "edit-copy"); });
    add("copy-append", [](P p) { put(p, "edit-copy"); plus(p, QPointF(12.5, 12.5)); });
    add("paste", [](P p) { put(p, "edit-paste"); });
    add("paste-all", [](P p) {
        clipboard(p, QRectF(0.5, 1.5, 11, 14));
        page(p, QRectF(6.5, 3.5, 8, 9));
        page(p, QRectF(4.5, 5.5, 8, 9), true);
    });
    add("delete", [](P p) { cross(p, QPointF(8, 8), 5, Qt::black, 2.4, false); });
    add("clipboard-clear", [](P p) { put(p, "edit-paste"); cross(p, QPointF(11.5, 11.5), 3); });
    add("rename", [](P p) {
        letters(p, "a", QRectF(0, 2, 7, 12), 11, kDark, false);
        letters(p, "b", QRectF(9, 2, 7, 12), 11, kDark, false);
        p.setPen(QPen(kBlue, 1.2));
        p.drawLine(QPointF(8, 2), QPointF(8, 14));
        p.drawLine(QPointF(6.5, 2), QPointF(9.5, 2));
        p.drawLine(QPointF(6.5, 14), QPointF(9.5, 14));
    });
    add("insert-file", [](P p) { clip(p, QRectF(3, 1, 9, 14)); });
    add("suggestions", [](P p) { letters(p, "A", QRectF(0, 1, 11, 14), 13, kDark); plus(p, QPointF(12.5, 4), 2.6); });
    add("tabify", [](P p) { tabStop(p, true); });
    add("untabify", [](P p) { tabStop(p, false); });
    add("uppercase", [](P p) { caseArrow(p, "aA", false, true); });
    add("lowercase", [](P p) { caseArrow(p, "Aa", false, true); });
    add("switch-case", [](P p) { caseArrow(p, "aA", true, true); });
    add("indent", [](P p) { put(p, "format-indent-more"); });
    add("outdent", [](P p) { put(p, "format-indent-less"); });
    add("comment", [](P p) {
        textLines(p, QRectF(8, 7, 7, 1), 1);
        arrow(p, QPointF(1, 7.5), QPointF(7, 7.5), kGreen, 2, 3);
        text(p, QRectF(0, 9, 16, 7), "//", 7, kGreen, true);
    });
    add("uncomment", [](P p) {
        textLines(p, QRectF(1, 7, 7, 1), 1);
        arrow(p, QPointF(15, 7.5), QPointF(9, 7.5), kGreen, 2, 3);
        text(p, QRectF(0, 9, 16, 7), "//", 7, kGrey, true);
    });
    add("sort-ascending", [](P p) {
        text(p, QRectF(0, -1, 10, 9), "A", 8, kDark, true);
        text(p, QRectF(0, 7, 10, 9), "Z", 8, kDark, true);
        arrow(p, QPointF(12.5, 2), QPointF(12.5, 15), kBlue, 1.8, 3);
    });
    add("sort-descending", [](P p) {
        text(p, QRectF(0, -1, 10, 9), "Z", 8, kDark, true);
        text(p, QRectF(0, 7, 10, 9), "A", 8, kDark, true);
        arrow(p, QPointF(12.5, 2), QPointF(12.5, 15), kBlue, 1.8, 3);
    });
    add("visible-whitespace", [](P p) {
        text(p, QRectF(0, 1, 6, 12), "a", 10, kDark);
        text(p, QRectF(10, 1, 6, 12), "b", 10, kDark);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(8, 8.5), 1.3, 1.3);
    });
    auto transpose = [](bool words) {
        return [words](P p) {
            if (words) {
                p.fillRect(QRectF(1, 3, 5, 2), kDark);
                p.fillRect(QRectF(10, 3, 5, 2), kBlue);
            } else {
                p.fillRect(QRectF(1, 2, 14, 1.5), kDark);
                p.fillRect(QRectF(1, 12.5, 14, 1.5), kBlue);
            }
            arrow(p, QPointF(4, words ? 6 : 4.5), QPointF(11, 11.5), kRed, 1.3, 2.6);
            arrow(p, QPointF(11, words ? 6 : 4.5), QPointF(4, 11.5), kRed, 1.3, 2.6);
            if (words) {
                p.fillRect(QRectF(1, 13, 5, 2), kBlue);
                p.fillRect(QRectF(10, 13, 5, 2), kDark);
            }
        };
    };
    add("transpose-lines", transpose(false));
    add("transpose-words", transpose(true));
    add("align-left", [](P p) { put(p, "format-justify-left"); });
    add("align-right", [](P p) { put(p, "format-justify-right"); });
    add("align-center", [](P p) { put(p, "format-justify-center"); });
    add("properties", [](P p) {
        page(p, QRectF(1.5, 0.5, 11, 14));
        p.setPen(QPen(kDark, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 3.5, 4, 4));
        check(p, QPointF(5.5, 5.2), 1.8, kGreen, 1.2);
        textLines(p, QRectF(3.5, 10, 7, 2), 2);
        arrow(p, QPointF(9, 6), QPointF(15.5, 6), kBlue, 1.6, 2.8);
    });
    add("scroll-top", [](P p) { framedLine(p, 3.5); });
    add("scroll-middle", [](P p) { framedLine(p, 7); });
    add("scroll-bottom", [](P p) { framedLine(p, 10.5); });
    add("find", [](P p) { binoculars(p, QRectF(1, 2, 14, 12)); });
    add("find-symbol", [](P p) { binoculars(p, QRectF(0, 1, 12, 11)); diamond(p, QPointF(12.5, 12.5), 3.2, kPink); });
    add("replace", [](P p) {
        text(p, QRectF(0, 0, 8, 9), "A", 8, kDark, true);
        text(p, QRectF(8, 7, 8, 9), "B", 8, kBlue, true);
        arrow(p, QPointF(6, 4), QPointF(13, 4), kGreen, 1.3, 2.5);
        arrow(p, QPointF(10, 12), QPointF(3, 12), kGreen, 1.3, 2.5);
    });
    auto findWith = [](std::function<void(QPainter &)> extra) {
        return [extra](P p) { binoculars(p, QRectF(0, 0, 12, 11)); extra(p); };
    };
    add("find-next", findWith([](P p) { arrow(p, QPointF(5, 13.5), QPointF(15.5, 13.5), kBlue, 2, 3.2); }));
    add("find-previous", findWith([](P p) { arrow(p, QPointF(11, 13.5), QPointF(0.5, 13.5), kBlue, 2, 3.2); }));
    add("find-selected", findWith([](P p) {
        p.setPen(QPen(kDark, 1.2));
        p.drawLine(QPointF(13, 8), QPointF(13, 15.5));
        p.drawLine(QPointF(11.5, 8), QPointF(14.5, 8));
        p.drawLine(QPointF(11.5, 15.5), QPointF(14.5, 15.5));
    }));
    add("find-mark-all", findWith([](P p) { curvedArrow(p, QRectF(9, 9, 6, 6), 200, -300, kGreen, 1.5, 2.2); }));
    add("go-to-line", [](P p) { arrow(p, QPointF(1.5, 8), QPointF(15, 8), kBlue, 3, 5); });
    auto goTo = [](bool sparkled) {
        return [sparkled](P p) {
            p.fillRect(QRectF(9.5, 5.5, 6, 6), kDark);
            arrow(p, QPointF(0.5, 8.5), QPointF(9, 8.5), kBlue, 2.2, 3.5);
            if (sparkled)
                sparkle(p, QPointF(12.5, 3.5), 3.2);
        };
    };
    add("go-to-definition", goTo(true));
    add("go-to-declaration", goTo(false));
    add("find-references", findWith([](P p) {
        p.setPen(QPen(kBlue.darker(140), 1));
        p.setBrush(kBlue);
        p.drawRect(QRectF(10.5, 10.5, 5, 5));
    }));
    auto matchText = [](const QString &s, int px) {
        return [s, px](P p) {
            binoculars(p, QRectF(2, 0, 12, 8));
            text(p, QRectF(0, 8, 16, 8), s, px, kDark, true);
        };
    };
    add("match-case", matchText("Aa", 8));
    add("match-word", matchText("abc", 7));
    add("match-regexp", matchText("[ab]+", 5));
    add("function-next", [](P p) { diamond(p, QPointF(5, 8), 4.5, kPink); arrow(p, QPointF(8, 8), QPointF(15.5, 8), kBlue, 1.8, 3.2); });
    add("function-previous", [](P p) { diamond(p, QPointF(11, 8), 4.5, kPink); arrow(p, QPointF(8, 8), QPointF(0.5, 8), kBlue, 1.8, 3.2); });
    add("bold", [](P p) { put(p, "format-text-bold"); });
    add("italic", [](P p) { put(p, "format-text-italic"); });
    add("underline", [](P p) { put(p, "format-text-underline"); });
    add("superscript", [](P p) { text(p, QRectF(0, 3, 11, 13), "x", 12, kDark); text(p, QRectF(9, 0, 7, 8), "2", 7, kBlue, true); });
    add("subscript", [](P p) { text(p, QRectF(0, 0, 11, 12), "x", 12, kDark); text(p, QRectF(9, 8, 7, 8), "2", 7, kBlue, true); });
    auto bulletRows = [](int rows, bool numbered) {
        return [rows, numbered](P p) {
            for (int i = 0; i < rows; ++i) {
                const double y = rows == 1 ? 8 : 3 + i * 5;
                if (numbered)
                    text(p, QRectF(0, y - 3, 5, 6), QString::number(i + 1), 6, kBlue, true);
                else {
                    p.setPen(Qt::NoPen);
                    p.setBrush(kBlue);
                    p.drawEllipse(QPointF(2.5, y), 1.6, 1.6);
                }
                p.setPen(QPen(kDark, 1.2));
                p.drawLine(QPointF(6, y), QPointF(15, y));
            }
        };
    };
    add("bullet-list", bulletRows(3, false));
    add("numbered-list", bulletRows(3, true));
    add("list-item", bulletRows(1, false));
    add("horizontal-line", [](P p) {
        textLines(p, QRectF(2, 2, 12, 3), 2, kGrey);
        p.fillRect(QRectF(1, 7.5, 14, 1.5), kDark);
        textLines(p, QRectF(2, 11, 12, 3), 2, kGrey);
    });
    auto macro = [](std::function<void(QPainter &)> mark) {
        return [mark](P p) { speech(p, QRectF(0.5, 0.5, 15, 15)); mark(p); };
    };
    add("macro-record", macro([](P p) { p.setPen(QPen(kRed.darker(130), 0.8)); p.setBrush(kLightRed); p.drawEllipse(QPointF(8, 6.3), 3.3, 3.3); }));
    add("macro-pause", macro([](P p) { p.fillRect(QRectF(5, 3, 2.2, 6.5), kBlue); p.fillRect(QRectF(8.8, 3, 2.2, 6.5), kBlue); }));
    add("macro-stop", macro([](P p) { p.fillRect(QRectF(5, 3, 6, 6.5), kBlue); }));
    add("macro-cancel", macro([](P p) { cross(p, QPointF(8, 6.3), 2.8, kRed, 1.8, false); }));
    add("macro-play", macro([](P p) { p.setPen(Qt::NoPen); p.setBrush(kGreen); p.drawPolygon(QPolygonF({QPointF(5.5, 2.8), QPointF(11.5, 6.3), QPointF(5.5, 9.8)})); }));
    add("full-screen", [](P p) { monitor(p, QRectF(0.5, 1.5, 15, 14), true); });
    add("toggle-docks", [](P p) { monitor(p, QRectF(0.5, 1.5, 15, 14), false); });
    add("web-browser", [](P p) { window(p, QRectF(0.5, 0.5, 15, 15)); put(p, "internet-web-browser", QRectF(3, 4, 11, 11)); });
    add("new-file", [](P p) { put(p, "document-new"); });
    add("add-link", [](P p) {
        window(p, QRectF(0.5, 0.5, 13, 11));
        curvedArrow(p, QRectF(6, 7, 9, 12), 180, -90, kGreen, 1.8, 2.6);
    });
    add("existing-file", [](P p) { put(p, "text-x-generic"); });
    add("new-project", [](P p) { window(p, QRectF(0.5, 2.5, 13, 13)); sparkle(p, QPointF(12.5, 3.5), 3.5); });
    add("load-and-install", [](P p) {
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF(1 + i * 3.5, 12, 2.5, 3), i % 2 ? kGrey : kDark);
        p.setPen(QPen(kGreen.darker(130), 1));
        p.setBrush(kLightGreen);
        p.drawPolygon(QPolygonF({QPointF(4, 1), QPointF(13, 6), QPointF(4, 11)}));
    });
    add("new-folder", [](P p) { put(p, "folder-new"); });
    add("reload", [](P p) {
        curvedArrow(p, QRectF(2, 2, 12, 12), 90, 150, kGrey, 2, 3);
        curvedArrow(p, QRectF(2, 2, 12, 12), 270, 150, kGrey, 2, 3);
    });
    add("build-solution", [](P p) { grid(p, QRectF(0.5, 4.5, 13, 11), kYellow); check(p, QPointF(9, 5), 5.5, kRed, 2.4); });
    add("build-project", [](P p) { steps(p, QRectF(0.5, 4.5, 14, 11), kYellow); sparkle(p, QPointF(4, 3.5), 3); sparkle(p, QPointF(12, 2), 2.2); });
    add("compile", [](P p) { steps(p, QRectF(0.5, 4.5, 14, 11), QColor(0xba, 0xbd, 0xb6)); sparkle(p, QPointF(4, 3.5), 3); sparkle(p, QPointF(12, 2), 2.2); });
    add("build-cancel", [](P p) { steps(p, QRectF(1.5, 3.5, 14, 12), kYellow); cross(p, QPointF(6, 6), 4, kRed, 2.4); });
    add("build-and-debug", [](P p) {
        steps(p, QRectF(5.5, 4.5, 10, 11), kYellow);
        p.setPen(QPen(QColor(0x20, 0x4a, 0x87), 1));
        p.setBrush(kBlue);
        p.drawPolygon(QPolygonF({QPointF(0.5, 2), QPointF(8, 7), QPointF(0.5, 12)}));
    });
    add("build-and-run", [](P p) {
        steps(p, QRectF(5.5, 4.5, 10, 11), kYellow);
        text(p, QRectF(0, 0, 6, 16), "!", 15, kBlue, true);
    });
    add("locate-next", [](P p) { flag(p, QRectF(1, 1, 8, 14)); arrow(p, QPointF(6, 12), QPointF(15.5, 12), kBlue, 1.8, 3); });
    add("locate-previous", [](P p) { flag(p, QRectF(7, 1, 8, 14)); arrow(p, QPointF(13, 12), QPointF(0.5, 12), kBlue, 1.8, 3); });
    add("dependencies", [](P p) {
        p.setPen(QPen(kDark, 1));
        p.drawLine(QPointF(8, 5), QPointF(3.5, 11));
        p.drawLine(QPointF(8, 5), QPointF(12.5, 11));
        p.setBrush(kLightBlue);
        p.drawRect(QRectF(5.5, 1.5, 5, 4));
        p.setBrush(kYellow);
        p.drawRect(QRectF(1.5, 10.5, 4, 4));
        p.drawRect(QRectF(10.5, 10.5, 4, 4));
    });
    add("configurations", [](P p) {
        const QColor colours[] = {kLightRed, kOrange, kYellow, kLightGreen, kLightBlue, kPink};
        p.setPen(QPen(kDark, 0.7));
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3 + M_PI / 2;
            p.setBrush(colours[i]);
            p.drawEllipse(QPointF(8 + 5 * std::cos(a), 8 - 5 * std::sin(a)), 2.2, 2.2);
        }
    });
    add("filter", [](P p) {
        p.setPen(QPen(kDark, 1));
        p.setBrush(kLightBlue);
        p.drawPolygon(QPolygonF({QPointF(1.5, 2.5), QPointF(14.5, 2.5), QPointF(9.5, 8.5), QPointF(9.5, 14),
                                 QPointF(6.5, 12.5), QPointF(6.5, 8.5)}));
    });
    add("check-syntax", [](P p) { page(p, QRectF(1.5, 0.5, 11, 15), true); check(p, QPointF(10, 10), 4.5, kRed, 2.4); });
    auto compareWith = [](std::function<void(QPainter &)> extra, bool small = true) {
        return [extra, small](P p) {
            delta(p, small ? QRectF(1, 1, 9, 8) : QRectF(1.5, 1.5, 13, 12));
            extra(p);
        };
    };
    add("compare-new", compareWith([](P p) { sparkle(p, QPointF(12, 11), 3.8); }));
    add("compare-redo", compareWith([](P p) { curvedArrow(p, QRectF(7, 7, 7.5, 7.5), 200, -260, kGreen, 1.7, 2.5); }));
    add("compare-next", compareWith([](P p) { arrow(p, QPointF(5, 13), QPointF(15.5, 13), kGreen, 1.8, 3); }));
    add("compare-previous", compareWith([](P p) { arrow(p, QPointF(11, 13), QPointF(0.5, 13), kGreen, 1.8, 3); }));
    add("compare-side-by-side", compareWith([](P p) {
        p.setPen(QPen(kDark, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10.5, 1.5, 5, 13));
        p.drawRect(QRectF(4.5, 10.5, 5, 4));
    }));
    add("compare-above-below", compareWith([](P p) {
        p.setPen(QPen(kDark, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 10.5, 13, 2.5));
        p.drawRect(QRectF(1.5, 13, 13, 2.5));
    }));
    add("compare-swap", compareWith([](P p) {
        arrow(p, QPointF(6, 11), QPointF(15.5, 11), kBlue, 1.4, 2.6);
        arrow(p, QPointF(15, 14.5), QPointF(5.5, 14.5), kBlue, 1.4, 2.6);
    }));
    add("help", [](P p) { put(p, "help-browser", QRectF(0, 0, 14, 14)); }, 14);
    add("faq", [](P p) {
        speech(p, QRectF(0.5, 0.5, 10, 9));
        p.save();
        p.translate(16, 0);
        p.scale(-1, 1);
        speech(p, QRectF(0.5, 5.5, 10, 10));
        p.restore();
        text(p, QRectF(5, 5.5, 11, 7), "?", 7, kBlue, true);
    });
    add("keyboard", [](P p) { put(p, "input-keyboard"); });
    add("sync-contents", [](P p) {
        arrow(p, QPointF(8, 8), QPointF(1, 8), kCyan, 2.2, 3.5);
        arrow(p, QPointF(7.5, 8), QPointF(15, 8), kCyan, 2.2, 3.5);
    });
    add("back", [](P p) { roundArrow(p, false, kBlue); });
    add("back-disabled", [](P p) { roundArrow(p, false, QColor(0xa0, 0xa2, 0x9e)); });
    add("forward", [](P p) { roundArrow(p, true, kBlue); });
    add("forward-disabled", [](P p) { roundArrow(p, true, QColor(0xa0, 0xa2, 0x9e)); });
    add("snap-point", [](P p) { arrow(p, QPointF(14.5, 8), QPointF(1, 8), kCyan, 2.6, 4.5); });
    add("text-larger", [](P p) { text(p, QRectF(0, 0, 12, 16), "A", 15, kDark, true); arrow(p, QPointF(13.5, 9), QPointF(13.5, 1), kGreen, 1.6, 2.6); });
    add("text-smaller", [](P p) { text(p, QRectF(0, 4, 10, 12), "A", 9, kDark, true); arrow(p, QPointF(13, 1), QPointF(13, 9), kRed, 1.6, 2.6); });
    add("bookmark", [](P p) { bookmark(p, QRectF(3.5, 0.5, 9, 15)); });
    add("bookmark-next", [](P p) { bookmark(p, QRectF(0.5, 0.5, 8, 13)); arrow(p, QPointF(6, 12), QPointF(15.5, 12), kBlue, 1.8, 3); });
    add("bookmark-previous", [](P p) { bookmark(p, QRectF(7.5, 0.5, 8, 13)); arrow(p, QPointF(10, 12), QPointF(0.5, 12), kBlue, 1.8, 3); });
    add("bookmark-clear", [](P p) { bookmark(p, QRectF(1.5, 0.5, 9, 14)); cross(p, QPointF(11.5, 11.5), 2.8); });
    for (int n = 1; n <= 9; ++n) {
        add("bookmark-" + QByteArray::number(n), [n](P p) { bookmark(p, QRectF(2.5, 0.5, 11, 15), QString::number(n)); });
    }
    add("script-run", [](P p) {
        scroll(p, QRectF(0.5, 0.5, 11, 15));
        p.setPen(QPen(kGreen.darker(130), 1));
        p.setBrush(kLightGreen);
        p.drawPolygon(QPolygonF({QPointF(9, 7), QPointF(15.5, 11), QPointF(9, 15)}));
    });
    add("script-stop", [](P p) { scroll(p, QRectF(0.5, 0.5, 11, 15)); cross(p, QPointF(12, 12), 3); });
    add("editor-next", [](P p) { window(p, QRectF(0.5, 0.5, 12, 11)); arrow(p, QPointF(5, 13.5), QPointF(15.5, 13.5), kBlue, 2, 3); });
    add("editor-previous", [](P p) { window(p, QRectF(3.5, 0.5, 12, 11)); arrow(p, QPointF(11, 13.5), QPointF(0.5, 13.5), kBlue, 2, 3); });
    add("close-window", [](P p) { window(p, QRectF(0.5, 0.5, 13, 13)); arrow(p, QPointF(8, 8), QPointF(15.5, 15.5), kRed, 2, 3.5); });
    add("close-all-windows", [](P p) { stackedWindows(p, QRectF(0.5, 0.5, 13, 13)); arrow(p, QPointF(8, 8), QPointF(15.5, 15.5), kRed, 2, 3.5); });
    add("close-unedited-windows", [](P p) {
        stackedWindows(p, QRectF(0.5, 0.5, 13, 13));
        check(p, QPointF(6, 8), 3, kGreen);
        arrow(p, QPointF(9, 9), QPointF(15.5, 15.5), kRed, 2, 3.5);
    });
    add("download", [](P p) { beside(p, [](P q) { arrow(q, QPointF(3.5, 1), QPointF(3.5, 14), kBlue, 2.4, 4); }); });
    add("step-into", [](P p) { beside(p, [](P q) { curvedArrow(q, QRectF(1, 2, 9, 9), 180, -180, kBlue, 2, 3); }); });
    add("reset", [](P p) {
        beside(p, [](P q) {
            q.fillRect(QRectF(0.5, 13, 7, 2), kDark);
            arrow(q, QPointF(4, 1), QPointF(4, 12.5), kBlue, 2.4, 4);
        });
    });
    add("attach", [](P p) { beside(p, [](P q) { clip(q, QRectF(0, 1, 7, 13)); }); });
    add("execute", [](P p) { text(p, QRectF(0, 0, 16, 16), "!", 16, kBlue, true); });
    add("verify", [](P p) { beside(p, [](P q) { check(q, QPointF(4.5, 9), 4, kGreen, 2.4); }); });
    add("go", [](P p) { beside(p, [](P q) { arrow(q, QPointF(0.5, 8), QPointF(8.5, 8), kBlue, 2.6, 4.5); }); });
    add("go-large", [](P p) { largeRun(p, LargeForm::Normal, kGreen, [](P q) { playMark(q, 1); }); }, 32);
    add("go-large-disabled", [](P p) { largeRun(p, LargeForm::Disabled, kGreen, [](P q) { playMark(q, 1); }); }, 32);
    add("go-large-active", [](P p) { largeRun(p, LargeForm::Active, kLightGreen, [](P q) { playMark(q, 1); }); }, 32);
    add("continue", [](P p) {
        beside(p, [](P q) {
            q.fillRect(QRectF(0.5, 3.5, 2, 9), kBlue);
            q.setPen(Qt::NoPen);
            q.setBrush(kBlue);
            q.drawPolygon(QPolygonF({QPointF(3, 3.5), QPointF(8.5, 8), QPointF(3, 12.5)}));
        });
    });
    add("continue-large", [](P p) { largeRun(p, LargeForm::Normal, kGreen, continueMark); }, 32);
    add("continue-large-disabled", [](P p) { largeRun(p, LargeForm::Disabled, kGreen, continueMark); }, 32);
    add("continue-large-active", [](P p) { largeRun(p, LargeForm::Active, kLightGreen, continueMark); }, 32);
    add("step-over", [](P p) {
        page(p, QRectF(3.5, 6.5, 10, 9), true);
        curvedArrow(p, QRectF(1, 1.5, 13, 11), 180, -170, kBlue, 2, 3);
    });
    add("restart", [](P p) {
        page(p, QRectF(4.5, 4.5, 7, 8), true);
        curvedArrow(p, QRectF(1, 1, 14, 14), 60, 300, kBlue, 1.8, 3);
    });
    add("break", [](P p) {
        beside(p, [](P q) { q.fillRect(QRectF(0.5, 3, 2.5, 10), kBlue); q.fillRect(QRectF(4.5, 3, 2.5, 10), kBlue); });
    });
    add("break-large", [](P p) { largeRun(p, LargeForm::Normal, kRed, pauseMark); }, 32);
    add("break-large-disabled", [](P p) { largeRun(p, LargeForm::Disabled, kRed, pauseMark); }, 32);
    add("break-large-active", [](P p) { largeRun(p, LargeForm::Active, kLightRed, pauseMark); }, 32);
    add("stop", [](P p) { beside(p, [](P q) { q.fillRect(QRectF(0.5, 4, 6.5, 7), kBlue); }); });
    add("stop-large", [](P p) { largeRun(p, LargeForm::Normal, kRed, stopMark); }, 32);
    add("stop-large-disabled", [](P p) { largeRun(p, LargeForm::Disabled, kRed, stopMark); }, 32);
    add("stop-large-active", [](P p) { largeRun(p, LargeForm::Active, kLightRed, stopMark); }, 32);
    add("step-out", [](P p) { beside(p, [](P q) { curvedArrow(q, QRectF(-2, 4, 10, 10), 0, 150, kBlue, 2, 3); }); });
    add("auto-step", [](P p) {
        beside(p, [](P q) {
            curvedArrow(q, QRectF(0.5, 1, 7, 7), 180, -180, kBlue, 1.6, 2.4);
            curvedArrow(q, QRectF(0.5, 8, 7, 7), 180, -180, kLightBlue, 1.6, 2.4);
        });
    });
    add("run-to-cursor", [](P p) {
        page(p, QRectF(6.5, 1.5, 9, 13), true);
        arrow(p, QPointF(0.5, 8), QPointF(11.5, 8), kBlue, 2.2, 3.5);
    });
    add("next-statement", [](P p) {
        beside(p, [](P q) {
            q.setPen(QPen(QColor(0xc4, 0xa0, 0x00), 1));
            q.setBrush(kYellow);
            q.drawPolygon(QPolygonF({QPointF(0.5, 5), QPointF(3.5, 5), QPointF(3.5, 2), QPointF(8.5, 8),
                                     QPointF(3.5, 14), QPointF(3.5, 11), QPointF(0.5, 11)}));
        });
    });
    add("frame-up", [](P p) { p.setPen(QPen(kBlue.darker(140), 1)); p.setBrush(kBlue); p.drawPolygon(QPolygonF({QPointF(8, 3), QPointF(14, 12), QPointF(2, 12)})); });
    add("frame-down", [](P p) { p.setPen(QPen(kBlue.darker(140), 1)); p.setBrush(kBlue); p.drawPolygon(QPolygonF({QPointF(8, 13), QPointF(14, 4), QPointF(2, 4)})); });
    add("set-next-statement", [](P p) {
        beside(p, [](P q) {
            curvedArrow(q, QRectF(0.5, 1, 8, 8), 180, -180, kBlue, 1.8, 2.6);
            q.setPen(QPen(QColor(0xc4, 0xa0, 0x00), 0.8));
            q.setBrush(kYellow);
            q.drawPolygon(QPolygonF({QPointF(0.5, 11), QPointF(4, 11), QPointF(4, 9), QPointF(7.5, 12.5),
                                     QPointF(4, 16), QPointF(4, 14), QPointF(0.5, 14)}));
        });
    });
    auto spectacles = [](P p, double y) {
        p.setPen(QPen(kDark, 1.3));
        p.setBrush(QColor(0xdd, 0xe8, 0xf5));
        p.drawEllipse(QPointF(4, y), 3.2, 3.2);
        p.drawEllipse(QPointF(12, y), 3.2, 3.2);
        p.drawLine(QPointF(7.2, y - 0.5), QPointF(8.8, y - 0.5));
        p.drawLine(QPointF(0.8, y - 1), QPointF(0.2, y - 3));
        p.drawLine(QPointF(15.2, y - 1), QPointF(15.8, y - 3));
    };
    add("watch-add", [spectacles](P p) { spectacles(p, 6); plus(p, QPointF(12, 12), 3); });
    add("quick-watch", [spectacles](P p) { spectacles(p, 8.5); });
    add("locate-memory", [](P p) {
        grid(p, QRectF(0.5, 0.5, 12, 12), QColor(0xee, 0xee, 0xec));
        arrow(p, QPointF(15.5, 15.5), QPointF(6.5, 6.5), kRed, 2, 3.5);
    });
    auto xOver = [](const QString &below) {
        return [below](P p) {
            text(p, QRectF(0, -1, 16, 9), "x", 9, kDark, true, true);
            text(p, QRectF(0, 7, 16, 9), below, 8, kBlue, true);
        };
    };
    add("set-zero", xOver("=0"));
    add("set-one", xOver("=1"));
    add("increment", [](P p) { text(p, QRectF(6, 2, 10, 14), "x", 12, kDark, true, true); arrow(p, QPointF(3.5, 15), QPointF(3.5, 1), kRed, 2, 3.5); });
    add("decrement", [](P p) { text(p, QRectF(6, 2, 10, 14), "x", 12, kDark, true, true); arrow(p, QPointF(3.5, 1), QPointF(3.5, 15), kRed, 2, 3.5); });
    add("negate", [](P p) { p.fillRect(QRectF(0.5, 7.5, 5, 2), kDark); text(p, QRectF(5, 1, 11, 14), "x", 13, kDark, true, true); });
    add("invert", [](P p) { p.fillRect(QRectF(3.5, 2, 9, 1.5), kDark); text(p, QRectF(0, 3, 16, 13), "x", 13, kDark, true, true); });
    // The variable views' radix choices: the digits the value is written in, over a base line
    // in the radix's colour.
    auto radix = [](const QString &digits, int px, const QColor &c) {
        return [digits, px, c](P p) {
            letters(p, digits, QRectF(0, 0, 16, 13), px, kDark);
            p.fillRect(QRectF(1, 13.5, 14, 2), c);
        };
    };
    add("radix-binary", radix("01", 10, kGreen));
    add("radix-octal", radix("07", 10, kOrange));
    add("radix-decimal", radix("09", 10, kBlue));
    add("radix-unsigned", radix("+9", 10, kCyan));
    add("radix-hexadecimal", radix("0x", 10, kPurple));
    add("radix-character", radix("'a'", 10, kRed));
    // Their pointer displays: the text pointed at, the elements, the value, the chain of a list.
    auto cell = [](P p, const QRectF &r) {
        p.setPen(QPen(kBlue, 1));
        p.setBrush(QColor(0xdd, 0xe8, 0xf5));
        p.drawRect(r);
    };
    add("pointer-string", [](P p) { letters(p, "\"ab\"", QRectF(0, 1, 16, 14), 9, kBrown); });
    add("pointer-array", [cell](P p) {
        for (int i = 0; i < 3; ++i)
            cell(p, QRectF(0.5 + 5 * i, 5.5, 5, 6));
    });
    add("pointer-value", [cell](P p) {
        cell(p, QRectF(7.5, 6.5, 8, 8));
        arrow(p, QPointF(0.5, 2.5), QPointF(8, 8.5), kRed, 1.6, 3);
    });
    add("pointer-list", [cell](P p) {
        cell(p, QRectF(0.5, 1.5, 5, 5));
        cell(p, QRectF(10.5, 9.5, 5, 5));
        arrow(p, QPointF(5.5, 4), QPointF(13, 9.5), kDark, 1.2, 2.6);
    });
    const QColor handWhite(0xfa, 0xfa, 0xf8), handGrey(0xa0, 0xa2, 0x9e);
    add("breakpoint-delete", [=](P p) { hand(p, QRectF(0.5, 0.5, 12, 14), handWhite); cross(p, QPointF(12, 12), 3); });
    add("breakpoint-delete-all", [=](P p) {
        hand(p, QRectF(4.5, 0.5, 10, 11), handWhite);
        hand(p, QRectF(0.5, 4, 10, 11.5), handWhite);
        cross(p, QPointF(12, 12), 3);
    });
    add("breakpoints-disable", [=](P p) { hand(p, QRectF(4.5, 0.5, 10, 11), handGrey); hand(p, QRectF(0.5, 4, 10, 11.5), handGrey); });
    add("breakpoints-enable", [=](P p) { hand(p, QRectF(4.5, 0.5, 10, 11), handWhite); hand(p, QRectF(0.5, 4, 10, 11.5), handWhite); });
    add("breakpoint", [=](P p) { hand(p, QRectF(1.5, 0.5, 13, 15), handWhite); });
    add("breakpoint-toggle-enable", [=](P p) {
        hand(p, QRectF(1.5, 0.5, 13, 15), handWhite);
        p.save();
        p.setClipRect(QRectF(8, 0, 8, 16));
        hand(p, QRectF(1.5, 0.5, 13, 15), handGrey);
        p.restore();
    });
    add("breakpoint-next", [=](P p) { hand(p, QRectF(0.5, 0.5, 10, 12), handWhite); arrow(p, QPointF(6, 13.5), QPointF(15.5, 13.5), kCyan, 2, 3); });
    add("breakpoint-previous", [=](P p) { hand(p, QRectF(5.5, 0.5, 10, 12), handWhite); arrow(p, QPointF(10, 13.5), QPointF(0.5, 13.5), kCyan, 2, 3); });
    add("breakpoint-group", [=](P p) { hand(p, QRectF(0.5, 2.5, 11, 13), handWhite); sparkle(p, QPointF(12.5, 3.5), 3.5); });
    auto serverWith = [](std::function<void(QPainter &)> extra) {
        return [extra](P p) { server(p, QRectF(1.5, 0.5, 8, 15)); extra(p); };
    };
    add("scc-configure", serverWith([](P p) {
        p.setPen(QPen(QColor(0xc4, 0xa0, 0x00), 0.8));
        p.setBrush(kYellow);
        p.drawPolygon(QPolygonF({QPointF(13, 4), QPointF(9.5, 10), QPointF(12, 10), QPointF(10.5, 15.5),
                                 QPointF(15, 8.5), QPointF(12.5, 8.5), QPointF(14.5, 4)}));
    }));
    add("scc-compare", serverWith([](P p) { magnifier(p, QPointF(11, 9.5), 3); }));
    add("package-install", [](P p) { put(p, "package-x-generic"); plus(p, QPointF(12.5, 12.5)); });
    add("package-remove", [](P p) { put(p, "package-x-generic"); minus(p, QPointF(12.5, 12.5)); });
    add("package", [](P p) { put(p, "package-x-generic"); });
    add("download-packages", [](P p) { page(p, QRectF(2.5, 0.5, 11, 15)); });
    add("select-in-explorer", [](P p) {
        window(p, QRectF(0.5, 0.5, 15, 13));
        folder(p, QRectF(2, 4.5, 7, 6));
        magnifier(p, QPointF(10.5, 9.5), 2.7);
    });
    add("scc-commit", serverWith([](P p) { arrow(p, QPointF(13, 15.5), QPointF(13, 3), kPurple, 2.4, 3.6); }));
    add("scc-update", serverWith([](P p) { arrow(p, QPointF(13, 1), QPointF(13, 14), kBlue, 2.4, 3.6); }));
    add("scc-revert", serverWith([](P p) { curvedArrow(p, QRectF(9, 4, 6.5, 8), 300, 220, kBlue, 1.8, 2.8); }));
    add("scc-add", serverWith([](P p) { plus(p, QPointF(12.5, 11.5), 3); }));
    add("scc-remove", serverWith([](P p) { cross(p, QPointF(12.5, 11.5), 2.8); }));
    add("scc-resolved", serverWith([](P p) { check(p, QPointF(12.5, 10), 3.3, kBlue, 2.2); }));
    add("tool-disassembler", [](P p) { page(p, QRectF(0.5, 0.5, 11, 14), true); magnifier(p, QPointF(10, 9), 3, kBlue); });
    add("tool-code-editor", [](P p) { page(p, QRectF(4.5, 0.5, 11, 13), true); folder(p, QRectF(0.5, 8.5, 9, 7), true); });
    add("tool-binary-editor", [](P p) {
        page(p, QRectF(4.5, 0.5, 11, 13));
        text(p, QRectF(6, 1, 9, 8), "10", 6, kDark, true);
        folder(p, QRectF(0.5, 8.5, 9, 7), true);
    });
    add("tool-web-browser", [](P p) { put(p, "internet-web-browser", QRectF(0, 0, 14, 14)); magnifier(p, QPointF(11, 10.5), 2.6); });
    // The file types' pictures: any file (the types that name none), a page of the web, a
    // solution, and the sources by their kind's letter on the page's corner.
    add("file", [](P p) { page(p, QRectF(2.5, 0.5, 11, 15), true); });
    add("web-page", [](P p) { put(p, "text-html"); });
    add("solution", [](P p) { stackedWindows(p, QRectF(0.5, 1.5, 15, 13)); });
    auto source = [](const char *mark, const QColor &colour, int px) {
        return [mark, colour, px](P p) {
            page(p, QRectF(1.5, 0.5, 11, 15), true);
            p.setPen(QPen(colour, 1));
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(6.5, 7.5, 9, 8), 1.5, 1.5);
            text(p, QRectF(6.5, 7.5, 9.5, 8.5), QString::fromLatin1(mark), px, colour, true);
        };
    };
    add("c-source", source("C", kBlue, 8));
    add("cpp-source", source("C+", kPurple, 6));
    add("header", source("H", kMagenta, 8));
    add("assembly", source("S", kGreen, 8));
    add("include", source("I", kBrown, 8));
    return j;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: IconPainter THEME_DIR OUT_DIR\n");
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    QFile list(out + "/keys.txt");
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream keys(&list);
    for (const IconJob &job : jobs()) {
        QImage img(job.size, job.size, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::TextAntialiasing);
        job.paint(p);
        p.end();
        if (!img.save(out + "/" + QString::fromLatin1(job.key) + ".png", "PNG", 9))
            return 1;
        keys << job.key << ' ' << job.size << '\n';
    }
    return 0;
}
