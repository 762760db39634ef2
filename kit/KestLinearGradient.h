// A colour gradient value: stops plus four edge colours and a text colour, built from a
// numbered preset or stop by stop, painted row by row. Passing it by value only costs a
// reference count: the stop map is shared until one copy changes it.
#pragma once

#include <QColor>
#include <QMap>
#include <QWidget>

class QFont;
class QImage;
class QPainter;
class QPixmap;
class QRect;
class QString;

class KestLinearGradient {
public:
    // A fill id: a preset number with edge bits, as pickers report it.
    using Fill = int;
    enum EdgeFlag { TopEdge = 0x100, BottomEdge = 0x200, LeftEdge = 0x400, RightEdge = 0x800,
                    AllEdges = 0xf00 };

    KestLinearGradient() = default;
    KestLinearGradient(int fillId);  // implicit on purpose: a preset number is a gradient

    void setFill(int fillId);
    int fillId() const { return m_fillId; }
    void addStop(float position, const QColor &color);
    void clearStops();
    int stopCount() const { return m_stops.size(); }
    const QMap<float, QColor> &stops() const { return m_stops; }
    // Equal text colours, stop positions (as 32-bit floats), stop colours and edge colours; the
    // fill preset is not compared, so a look set to such a gradient is kept as it is.
    bool operator==(const KestLinearGradient &other) const;
    bool operator!=(const KestLinearGradient &other) const { return !(*this == other); }
    // True while this gradient and `other` still share one stop map.
    bool sharesStopsWith(const KestLinearGradient &other) const;

    void setEdgeColor(int flags, const QColor &color);
    QColor edgeColor(int edge) const;
    void setTextColor(const QColor &color) { m_text = color; }
    QColor textColor() const { return m_text; }

    // The colour of row (or column) `i` of `count`, as paint() draws it.
    QColor colorAt(int i, int count) const;

    void paint(QPainter &painter, int x1, int y1, int x2, int y2) const;
    void paintHorizontal(QPainter &painter, int x1, int y1, int x2, int y2) const;
    QImage roundedImage(int width, int height) const;
    QPixmap gradientPixmap(int width, int height) const;
    static QPixmap textPixmap(const KestLinearGradient &gradient, const QString &text,
                              const QFont &font, int xMargin, int yMargin);

    // The kit's names of presets 1 to 25 ("Red" ... "Dark Maroon"); empty for others.
    static QString fillName(int preset);

private:
    // QMap is implicitly shared: copies share one map and the first change detaches it.
    QMap<float, QColor> m_stops;
    QColor m_left, m_right, m_top, m_bottom, m_text;
    int m_fillId = 0;
};

// A widget whose background is a gradient.
class GradientWidget : public QWidget {
public:
    explicit GradientWidget(QWidget *parent);
    void setGradient(const KestLinearGradient &gradient);
    const KestLinearGradient &gradient() const { return m_gradient; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KestLinearGradient m_gradient;
};

// Background of a selected list row: preset 39 when its view has the focus, else a flat tint.
void paintListItemBackground(QPainter &painter, const QRect &rect, bool viewHasFocus);
// A usage-bar segment in the glass look picked by the colour.
void paintGlassSegment(QPainter &painter, const QRect &rect, const QColor &color);
// The text on the done look (left of the split column) and the to-do look (right of it);
// the split column is handed back through `splitColumn` when given.
QPixmap drawPercentageBar(const QString &text, const QFont &font, float fraction,
                          int *splitColumn = nullptr);
// A 16 x 16 swatch of a preset with all edges, rendered once per preset for the whole run.
QPixmap fillSwatch(int preset);
