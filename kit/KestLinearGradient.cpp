#include "kit/KestLinearGradient.h"

#include <QFontMetrics>
#include <QHash>
#include <QPixmapCache>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

struct Stop {
    float position;
    int r, g, b;
};
enum EdgeRule { NoEdges, EdgesById, AllEdgesAlways, TopEdgeAlways };
struct Preset {
    const char *name;
    int stopCount;
    Stop stops[4];
    int edge;  // 0xRRGGBB, -1 none
    EdgeRule rule;
    int text;  // 0xRRGGBB, -1 none
};

constexpr Preset presets[57] = {
    {"Red", 2, {{0, 242, 177, 177}, {1, 229, 106, 111}}, 0xa71d23, EdgesById, 0xffffff},
    {"Orange", 2, {{0, 249, 204, 167}, {1, 244, 151, 88}}, 0xad4d0d, EdgesById, 0x202020},
    {"Peach", 2, {{0, 255, 233, 168}, {1, 255, 204, 83}}, 0xb48002, EdgesById, -1},
    {"Yellow", 2, {{0, 255, 252, 179}, {1, 255, 249, 89}}, 0x9a9519, EdgesById, -1},
    {"Green", 2, {{0, 196, 232, 190}, {1, 134, 210, 126}}, 0x377e2d, EdgesById, -1},
    {"Teal", 2, {{0, 185, 232, 218}, {1, 127, 211, 183}}, 0x2c7e65, EdgesById, -1},
    {"Olive", 2, {{0, 216, 225, 198}, {1, 179, 195, 142}}, 0x64743e, EdgesById, -1},
    {"Blue", 2, {{0, 183, 201, 238}, {1, 118, 157, 218}}, 0x28518e, EdgesById, -1},
    {"Purple", 2, {{0, 202, 187, 232}, {1, 149, 123, 210}}, 0x4d318d, EdgesById, 0xffffff},
    {"Maroon", 2, {{0, 227, 196, 210}, {1, 197, 135, 165}}, 0x813d5f, EdgesById, 0xffffff},
    {"Steel", 2, {{0, 235, 233, 237}, {1, 199, 206, 222}}, 0x455677, EdgesById, -1},
    {"Dark Steel", 2, {{0, 124, 137, 164}, {1, 75, 89, 120}}, 0x2f394d, EdgesById, -1},
    {"Gray", 2, {{0, 209, 209, 209}, {1, 168, 168, 168}}, 0x4f4f4f, EdgesById, 0x000000},
    {"Dark Gray", 2, {{0, 128, 128, 128}, {1, 80, 80, 80}}, 0x333333, EdgesById, 0xffffff},
    {"Charcoal", 2, {{0, 91, 91, 91}, {1, 7, 7, 7}}, 0x000000, EdgesById, 0xffffff},
    {"Dark Red", 2, {{0, 214, 36, 48}, {1, 170, 29, 36}}, 0x661217, EdgesById, 0xffffff},
    {"Dark Orange", 2, {{0, 240, 109, 21}, {1, 177, 79, 13}}, 0x662e08, EdgesById, 0xffffff},
    {"Dark Peach", 2, {{0, 216, 170, 64}, {1, 171, 123, 5}}, 0x664901, EdgesById, -1},
    {"Dark Yellow", 2, {{0, 202, 196, 0}, {1, 153, 148, 0}}, 0x7a7a1d, EdgesById, -1},
    {"Dark Green", 2, {{0, 68, 166, 57}, {1, 53, 121, 43}}, 0x2c6625, EdgesById, 0xffffff},
    {"Dark Teal", 2, {{0, 60, 176, 139}, {1, 46, 125, 100}}, 0x266652, EdgesById, -1},
    {"Dark Olive", 2, {{0, 134, 154, 85}, {1, 95, 108, 58}}, 0x434d29, EdgesById, -1},
    {"Dark Blue", 2, {{0, 52, 103, 184}, {1, 42, 81, 145}}, 0x1f3a66, EdgesById, 0xffffff},
    {"Dark Purple", 2, {{0, 105, 74, 179}, {1, 80, 50, 143}}, 0x2b1b4d, EdgesById, 0xffffff},
    {"Dark Maroon", 2, {{0, 164, 79, 121}, {1, 130, 55, 95}}, 0x4d2539, EdgesById, 0xffffff},
    {"", 0, {}, -1, NoEdges, -1},  // 26
    {"", 2, {{0, 250, 251, 253}, {1, 235, 243, 253}}, 0xb8d6fb, AllEdgesAlways, 0x000000},
    {"", 2, {{0, 220, 235, 252}, {1, 193, 219, 252}}, 0x7da2ce, EdgesById, 0x082163},
    {"", 1, {{0, 255, 255, 255}}, 0x7da2ce, AllEdgesAlways, 0x000000},
    {"", 2, {{0, 239, 243, 249}, {1, 185, 214, 252}}, 0x7da2ce, EdgesById, 0x000000},
    {"", 1, {{0, 255, 255, 255}}, 0xc0c0c0, EdgesById, 0x404040},
    {"", 1, {{0, 240, 240, 240}}, 0xe0e0e0, EdgesById, 0x606060},
    {"", 1, {{0, 232, 232, 232}}, 0xe0e0e0, EdgesById, 0x606060},
    {"", 1, {{0, 160, 160, 160}}, 0x808080, EdgesById, 0xffffff},
    {"", 1, {{0, 110, 202, 98}}, -1, NoEdges, 0xffffff},
    {"", 1, {{1, 255, 211, 74}}, -1, NoEdges, 0x000000},
    {"", 1, {{0, 173, 0, 0}}, -1, NoEdges, 0xffffff},
    {"", 1, {{0, 255, 255, 255}}, 0xad0000, EdgesById, 0xad0000},
    {"", 2, {{0, 255, 245, 204}, {1, 255, 218, 117}}, 0xffda75, TopEdgeAlways, 0x000000},
    {"", 2, {{0, 23, 119, 21}, {1, 64, 177, 60}}, -1, NoEdges, 0xffffff},
    {"", 2, {{0, 242, 177, 0}, {1, 254, 205, 72}}, -1, NoEdges, 0x000000},
    {"", 2, {{0, 172, 0, 0}, {1, 221, 0, 0}}, -1, NoEdges, 0xffffff},
    {"", 2, {{0, 168, 168, 168}, {1, 209, 209, 209}}, -1, NoEdges, 0x000000},
    {"", 2, {{0, 8, 65, 115}, {1, 24, 121, 156}}, -1, NoEdges, 0xffffff},
    {"", 2, {{0, 247, 178, 0}, {1, 255, 211, 74}}, -1, NoEdges, 0x000000},
    {"", 2, {{0, 173, 0, 0}, {1, 235, 2, 0}}, -1, NoEdges, 0xffffff},
    {"", 2, {{0, 226, 246, 252}, {1, 184, 200, 217}}, 0x6593cf, EdgesById, -1},
    {"", 2, {{0, 93, 148, 213}, {1, 25, 86, 173}}, 0x4580c8, EdgesById, 0xffffff},
    {"", 2, {{0, 245, 245, 245}, {1, 214, 214, 214}}, 0xbdbdbd, EdgesById, -1},
    {"", 4, {{0, 138, 176, 228}, {0.49f, 156, 204, 239}, {0.5f, 90, 174, 230}, {1, 130, 222, 249}},
     -1, NoEdges, -1},
    {"", 2, {{0, 249, 252, 253}, {1, 211, 219, 233}}, 0x9eb6ce, EdgesById, -1},
    {"", 4, {{0, 197, 255, 194}, {0.4f, 142, 220, 152}, {0.41f, 34, 207, 29}, {1, 40, 200, 35}},
     -1, NoEdges, 0xffffff},
    {"", 4, {{0, 255, 197, 194}, {0.4f, 249, 160, 131}, {0.41f, 228, 23, 7}, {1, 247, 31, 15}},
     -1, NoEdges, -1},
    {"", 4, {{0, 206, 221, 240}, {0.4f, 146, 188, 237}, {0.41f, 84, 156, 230}, {1, 174, 219, 250}},
     -1, NoEdges, -1},
    {"", 4, {{0, 240, 240, 240}, {0.4f, 209, 209, 209}, {0.41f, 189, 181, 189}, {1, 229, 229, 229}},
     -1, NoEdges, -1},
    {"", 2, {{0, 175, 252, 165}, {1, 175, 252, 165}}, -1, NoEdges, 0xffffff},
    {"", 2, {{0, 255, 229, 229}, {1, 255, 229, 229}}, -1, NoEdges, -1},
};

int channel(float lower, float upper, float f)
{
    const float v = lower + (upper - lower) * f;
    return static_cast<int>(std::clamp(v, 0.0f, 255.0f));
}

}  // namespace

KestLinearGradient::KestLinearGradient(int fillId)
{
    setFill(fillId);
}

void KestLinearGradient::setFill(int fillId)
{
    m_fillId = fillId;
    clearStops();
    const int number = fillId & 0xff;
    if (number < 1 || number > 57)
        return;
    const Preset &p = presets[number - 1];
    for (int i = 0; i < p.stopCount; ++i)
        m_stops.insert(p.stops[i].position, QColor(p.stops[i].r, p.stops[i].g, p.stops[i].b));
    if (p.edge >= 0) {
        const QColor edge = QColor::fromRgb(static_cast<QRgb>(p.edge));
        switch (p.rule) {
        case EdgesById: setEdgeColor(fillId, edge); break;
        case AllEdgesAlways: setEdgeColor(AllEdges, edge); break;
        case TopEdgeAlways: setEdgeColor(TopEdge, edge); break;
        case NoEdges: break;
        }
    }
    if (p.text >= 0)
        m_text = QColor::fromRgb(static_cast<QRgb>(p.text));
}

void KestLinearGradient::addStop(float position, const QColor &color)
{
    m_stops.insert(position, color);
}

void KestLinearGradient::clearStops()
{
    // A shared map is left to the other copies rather than emptied in place.
    m_stops = QMap<float, QColor>();
}

bool KestLinearGradient::operator==(const KestLinearGradient &other) const
{
    if (m_text != other.m_text || m_stops.size() != other.m_stops.size())
        return false;
    if (!std::equal(m_stops.keyBegin(), m_stops.keyEnd(), other.m_stops.keyBegin()))
        return false;
    for (auto a = m_stops.cbegin(), b = other.m_stops.cbegin(); a != m_stops.cend(); ++a, ++b)
        if (a.value() != b.value())
            return false;
    return m_left == other.m_left && m_right == other.m_right && m_top == other.m_top && m_bottom == other.m_bottom;
}

bool KestLinearGradient::sharesStopsWith(const KestLinearGradient &other) const
{
    return !m_stops.isEmpty() && m_stops.cbegin() == other.m_stops.cbegin();
}

void KestLinearGradient::setEdgeColor(int flags, const QColor &color)
{
    if (flags & TopEdge)
        m_top = color;
    if (flags & BottomEdge)
        m_bottom = color;
    if (flags & LeftEdge)
        m_left = color;
    if (flags & RightEdge)
        m_right = color;
}

QColor KestLinearGradient::edgeColor(int edge) const
{
    switch (edge) {
    case TopEdge: return m_top;
    case BottomEdge: return m_bottom;
    case LeftEdge: return m_left;
    case RightEdge: return m_right;
    default: return {};
    }
}

QColor KestLinearGradient::colorAt(int i, int count) const
{
    if (m_stops.isEmpty())
        return Qt::black;
    if (m_stops.size() == 1)
        return m_stops.first();
    const float t = static_cast<float>(i) / static_cast<float>(count);
    auto it = m_stops.cbegin();
    float lowerPos = it.key();
    QColor lower = it.value();
    float upperPos = 1.0f;
    QColor upper(255, 255, 255);
    for (++it; it != m_stops.cend(); ++it) {
        if (lowerPos <= t && t <= it.key()) {
            upperPos = it.key();
            upper = it.value();
            break;
        }
        lowerPos = it.key();
        lower = it.value();
    }
    float f = upperPos == lowerPos ? 0.0f : (t - lowerPos) / (upperPos - lowerPos);
    // Rows above a first stop that lies after 0 take the first stop's colour.
    if (t < m_stops.firstKey()) {
        lower = m_stops.first();
        f = 0.0f;
    }
    f = std::max(f, 0.0f);
    return QColor(channel(lower.red(), upper.red(), f), channel(lower.green(), upper.green(), f),
                  channel(lower.blue(), upper.blue(), f));
}

void KestLinearGradient::paint(QPainter &painter, int x1, int y1, int x2, int y2) const
{
    painter.save();
    if (m_stops.size() < 2) {
        painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), colorAt(0, 1));
    } else {
        const int count = y2 - y1 + 1;
        for (int y = y1; y <= y2; ++y)
            painter.fillRect(x1, y, x2 - x1 + 1, 1, colorAt(y - y1, count));
    }
    auto line = [&](const QColor &c, int ax, int ay, int bx, int by) {
        if (c.isValid())
            painter.fillRect(QRect(QPoint(ax, ay), QPoint(bx, by)), c);
    };
    line(m_left, x1, y1, x1, y2);
    line(m_bottom, x1, y2, x2, y2);
    line(m_top, x1, y1, x2, y1);
    line(m_right, x2, y1, x2, y2);
    painter.restore();
}

void KestLinearGradient::paintHorizontal(QPainter &painter, int x1, int y1, int x2, int y2) const
{
    if (m_stops.size() < 2) {
        painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), colorAt(0, 1));
        return;
    }
    const int count = x2 - x1 + 1;
    for (int x = x1; x <= x2; ++x)
        painter.fillRect(x, y1, 1, y2 - y1 + 1, colorAt(x - x1, count));
}

QImage KestLinearGradient::roundedImage(int width, int height) const
{
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
    {
        QPainter painter(&image);
        paint(painter, 0, 0, width - 1, height - 1);
    }
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] |= 0xff000000u;
    }
    const QPoint cut[] = {{0, 0}, {0, 1}, {1, 0}, {0, h - 1}, {1, h - 1}, {0, h - 2},
                          {w - 1, 0}, {w - 2, 0}, {w - 1, 1}, {w - 1, h - 1}, {w - 2, h - 1},
                          {w - 1, h - 2}};
    for (const QPoint &p : cut)
        if (image.valid(p))
            image.setPixel(p, 0);
    if (m_left.isValid()) {
        const QPoint inner[] = {{1, 1}, {1, h - 2}, {w - 2, 1}, {w - 2, h - 2}};
        for (const QPoint &p : inner)
            if (image.valid(p))
                image.setPixel(p, m_left.rgb() | 0xff000000u);
    }
    return image;
}

QPixmap KestLinearGradient::gradientPixmap(int width, int height) const
{
    return QPixmap::fromImage(roundedImage(width, height));
}

QPixmap KestLinearGradient::textPixmap(const KestLinearGradient &gradient, const QString &text,
                                       const QFont &font, int xMargin, int yMargin)
{
    const QFontMetrics metrics(font);
    const QRect r = metrics.boundingRect(text);
    QPixmap pixmap = gradient.gradientPixmap(r.width() + 2 * xMargin, metrics.height() + 2 * yMargin);
    QPainter painter(&pixmap);
    painter.setFont(font);
    painter.setPen(gradient.textColor().isValid() ? gradient.textColor() : QColor(Qt::black));
    painter.drawText(xMargin, yMargin + metrics.ascent(), text);
    return pixmap;
}

QString KestLinearGradient::fillName(int preset)
{
    return preset >= 1 && preset <= 25 ? QString::fromLatin1(presets[preset - 1].name) : QString();
}

GradientWidget::GradientWidget(QWidget *parent) : QWidget(parent) {}

void GradientWidget::setGradient(const KestLinearGradient &gradient)
{
    m_gradient = gradient;
    update();
}

void GradientWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_gradient.paint(painter, 0, 0, width() - 1, height() - 1);
}

void paintListItemBackground(QPainter &painter, const QRect &rect, bool viewHasFocus)
{
    static const KestLinearGradient focused(39);
    if (viewHasFocus)
        focused.paint(painter, rect.left(), rect.top(), rect.right(), rect.bottom());
    else
        painter.fillRect(rect, QColor(227, 237, 255));
}

void paintGlassSegment(QPainter &painter, const QRect &rect, const QColor &color)
{
    const QRgb rgb = color.rgb() & 0xffffff;
    const int preset = rgb == 0xff0000 ? 53 : rgb == 0x00ff00 ? 52 : rgb == 0x0000ff ? 54 : 55;
    if (rect.right() >= rect.left())
        KestLinearGradient(preset).paint(painter, rect.left(), rect.top(), rect.right(), rect.bottom());
}

QPixmap drawPercentageBar(const QString &text, const QFont &font, float fraction, int *splitColumn)
{
    QPixmap done = KestLinearGradient::textPixmap(KestLinearGradient(35), text, font, 15, 10);
    const QPixmap todo = KestLinearGradient::textPixmap(KestLinearGradient(33), text, font, 15, 10);
    const int split = static_cast<int>(static_cast<float>(done.width()) * fraction);
    if (splitColumn)
        *splitColumn = split;
    if (split < done.width()) {
        // The second pixmap's part replaces the first's, transparent corners included.
        QPainter painter(&done);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const int from = std::max(split, 0);
        painter.drawPixmap(from, 0, todo, from, 0, todo.width() - from, todo.height());
    }
    return done;
}

QPixmap fillSwatch(int preset)
{
    // Drawn once per preset and kept in the toolkit's pixmap cache, which every widget shares.
    const QString key = QLatin1String("kit-swatch:") + QString::number(preset);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = KestLinearGradient(preset | KestLinearGradient::AllEdges).gradientPixmap(16, 16);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}
