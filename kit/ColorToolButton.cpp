#include "kit/ColorToolButton.h"

#include "kit/KestPopupMenu.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolBar>
#include <QWidgetAction>

namespace {

struct PaletteEntry {
    const char *name;
    int red, green, blue;
};

constexpr PaletteEntry paletteEntries[KitPalette::size] = {
    {"Black", 0, 0, 0},          {"Brown", 153, 51, 0},          {"Olive Green", 51, 51, 0},
    {"Dark Green", 0, 51, 0},    {"Dark Teal", 0, 51, 102},      {"Dark Blue", 0, 0, 128},
    {"Indigo", 51, 51, 153},     {"Gray-80%", 51, 51, 51},       {"Dark Red", 128, 0, 0},
    {"Orange", 255, 102, 0},     {"Dark Yellow", 128, 128, 0},   {"Green", 0, 128, 0},
    {"Teal", 0, 128, 128},       {"Blue", 0, 0, 255},            {"Blue-Gray", 102, 102, 153},
    {"Grey-50%", 128, 128, 128}, {"Red", 255, 0, 0},             {"Light Orange", 255, 153, 0},
    {"Lime", 153, 204, 0},       {"Sea Green", 51, 153, 102},    {"Aqua", 51, 204, 204},
    {"Light Blue", 51, 102, 255}, {"Violet", 128, 0, 128},       {"Gray-40%", 153, 153, 153},
    {"Pink", 255, 0, 255},       {"Gold", 255, 204, 0},          {"Yellow", 255, 255, 0},
    {"Bright Green", 0, 255, 0}, {"Turquoise", 0, 255, 255},     {"Sky Blue", 0, 204, 255},
    {"Plum", 153, 51, 102},      {"Grey-25%", 192, 192, 192},    {"Rose", 255, 153, 204},
    {"Tan", 255, 204, 153},      {"Light Yellow", 255, 255, 153}, {"Light Green", 204, 255, 204},
    {"Light Turquoise", 204, 255, 255}, {"Pale Blue", 153, 204, 255}, {"Lavender", 204, 153, 255},
    {"White", 255, 255, 255},
};

// The lookups both ways, built on first use.
struct PaletteLookups {
    QHash<QString, QRgb> byName;
    QHash<QRgb, QString> byColor;
    PaletteLookups()
    {
        for (const PaletteEntry &e : paletteEntries) {
            const QRgb rgb = qRgb(e.red, e.green, e.blue);
            byName.insert(QString::fromLatin1(e.name), rgb);
            byColor.insert(rgb, QString::fromLatin1(e.name));
        }
    }
};

const PaletteLookups &lookups()
{
    static const PaletteLookups table;
    return table;
}

// The swatch: solid for a colour, white with a black backward-diagonal hatch for automatic.
void paintSwatch(QPainter &painter, const QRect &rect, const QColor &color, const QColor &outline)
{
    const QPen saved = painter.pen();
    if (color.isValid()) {
        painter.fillRect(rect, color);
    } else {
        painter.fillRect(rect, Qt::white);
        painter.fillRect(rect, QBrush(Qt::black, Qt::BDiagPattern));
    }
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(saved);
}

QMenu *enclosingPopup(const QWidget *widget)
{
    return qobject_cast<QMenu *>(widget->parentWidget());
}

}  // namespace

KitPalette::KitPalette()
{
    for (int i = 0; i < size; ++i) {
        const PaletteEntry &e = paletteEntries[i];
        setPaletteEntry(QColor(e.red, e.green, e.blue), i, QString::fromLatin1(e.name));
    }
}

void KitPalette::setPaletteEntry(const QColor &color, int index, const QString &)
{
    if (index >= 0 && index < size)
        m_colors[index] = color;
}

QColor KitPalette::color(int index) const
{
    return index >= 0 && index < size ? m_colors[index] : QColor();
}

QString KitPalette::name(int index) const
{
    return index >= 0 && index < size ? QString::fromLatin1(paletteEntries[index].name) : QString();
}

QColor KitPalette::colorForName(const QString &name) const
{
    const auto it = lookups().byName.find(name);
    return it == lookups().byName.end() ? QColor() : QColor(*it);
}

QString KitPalette::nameForColor(const QColor &color) const
{
    return color.isValid() ? lookups().byColor.value(color.rgb()) : QString();
}

const KitPalette &kitPalette()
{
    static const KitPalette palette;
    return palette;
}

QString colorNameText(const QColor &color)
{
    return QString::asprintf("#%02x%02x%02x", color.red(), color.green(), color.blue());
}

bool sameKitColor(const QColor &a, const QColor &b)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || a.rgb() == b.rgb();
}

StaticColorToolButton::StaticColorToolButton(QWidget *parent, const QColor &color)
    : QToolButton(parent), m_color(color)
{
    setAutoRaise(true);
    setCheckable(true);
    connect(this, &QToolButton::clicked, this, &StaticColorToolButton::selected);
}

void StaticColorToolButton::setTextLabel(const QString &text)
{
    m_textLabel = text;
    setToolTip(text);
}

void StaticColorToolButton::selected()
{
    emit colorChanged(m_color);
    if (isVisible())
        if (QMenu *menu = enclosingPopup(this))
            menu->close();
}

void StaticColorToolButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    const QRect swatch(3, 3, width() - 6, height() - 6);
    paintSwatch(painter, swatch, m_color, palette().color(QPalette::Dark));
    if (!m_color.isValid() && !m_textLabel.isEmpty() && width() > 2 * height()) {
        const QFontMetrics metrics(font());
        QRect box = metrics.boundingRect(swatch, Qt::AlignCenter, m_textLabel).adjusted(-4, 0, 4, 0);
        box = box.intersected(swatch.adjusted(1, 1, -1, -1));
        painter.fillRect(box, Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, m_textLabel);
    }
}

ColorGrid::ColorGrid(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QGridLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    const KitPalette &palette = kitPalette();
    for (int i = 0; i < KitPalette::size; ++i) {
        const QColor color = palette.color(i);
        auto *button = new StaticColorToolButton(this, color);
        button->setTextLabel(colorNameText(color));
        connect(button, &StaticColorToolButton::colorChanged, this, &ColorGrid::setColor);
        layout->addWidget(button, i / 8, i % 8);
    }
}

StaticColorToolButton *ColorGrid::button(int index) const
{
    QLayoutItem *item = static_cast<QGridLayout *>(layout())->itemAtPosition(index / 8, index % 8);
    return index >= 0 && index < KitPalette::size && item ? static_cast<StaticColorToolButton *>(item->widget())
                                                          : nullptr;
}

void ColorGrid::setMargin(int margin)
{
    layout()->setContentsMargins(margin, margin, margin, margin);
}

void ColorGrid::setColor(const QColor &color)
{
    if (isVisible())
        if (QMenu *menu = enclosingPopup(this))
            menu->close();
    for (int i = 0; i < KitPalette::size; ++i)
        if (StaticColorToolButton *b = button(i))
            b->setChecked(sameKitColor(b->color(), color));
    emit colorChanged(color);
}

ColorToolButton::ColorToolButton(const QColor &color, QWidget *parent) : QToolButton(parent)
{
    const QString label = QCoreApplication::translate("ColorToolButton", "Color");
    setTextLabel(label);
    connect(this, &QToolButton::clicked, this, &ColorToolButton::chooseColor);
    m_popup = new KestPopupMenu(this);
    connect(m_popup, &QMenu::aboutToShow, this, &ColorToolButton::menuAboutToShow);
    setColor(color);
}

void ColorToolButton::setTextLabel(const QString &text)
{
    m_textLabel = text;
    setToolTip(text);
}

void ColorToolButton::removePopup()
{
    setMenu(nullptr);
    delete m_popup;
    m_popup = nullptr;
    m_grid = nullptr;
    m_automatic = nullptr;
    updateGeometry();
    update();
}

void ColorToolButton::setPopupDelay(int milliseconds)
{
    m_popupDelay = milliseconds;
    // A held button is the toolkit's own delayed popup; the drop-down strip is ours.
    setMenu(m_popup && m_popupDelay != 0 ? m_popup : nullptr);
    setPopupMode(QToolButton::DelayedPopup);
    updateGeometry();
    update();
}

void ColorToolButton::markAutomatic()
{
    if (m_automatic)
        m_automatic->setChecked(!m_color.isValid());
}

void ColorToolButton::setColor(const QColor &color)
{
    if (sameKitColor(color, m_color)) {
        markAutomatic();
        return;
    }
    m_color = color;
    markAutomatic();
    if (m_grid)
        m_grid->setColor(color);  // comes back here through the grid's signal and stops at the top
    const QString label = m_textLabel;
    if (!label.isEmpty()) {
        for (QWidget *w = parentWidget(); w; w = w->parentWidget())
            if (qobject_cast<QMainWindow *>(w)) {
                setToolTip(label + QStringLiteral(" (") + colorNameText(color) + QLatin1Char(')'));
                break;
            }
    }
    update();
    emit colorChanged(color);
}

void ColorToolButton::chooseColor()
{
    const QColor chosen = QColorDialog::getColor(m_color.isValid() ? m_color : QColor(Qt::white), this);
    if (chosen.isValid())
        setColor(chosen);
}

void ColorToolButton::menuAboutToShow()
{
    if (m_grid || !m_popup)
        return;
    m_grid = new ColorGrid;
    connect(m_grid, &ColorGrid::colorChanged, this, &ColorToolButton::setColor);
    m_grid->setColor(m_color);
    m_grid->setMargin(5);
    auto *gridItem = new QWidgetAction(m_popup);
    gridItem->setDefaultWidget(m_grid);
    m_popup->addAction(gridItem);

    m_automatic = new StaticColorToolButton(nullptr, QColor());
    m_automatic->setTextLabel(QCoreApplication::translate("ColorToolButton", "Automatic"));
    m_automatic->setMinimumHeight(20);
    connect(m_automatic, &StaticColorToolButton::colorChanged, this, &ColorToolButton::setColor);
    markAutomatic();
    auto *automaticItem = new QWidgetAction(m_popup);
    automaticItem->setDefaultWidget(m_automatic);
    m_popup->addAction(automaticItem);

    m_popup->addSeparator();
    auto *more = new QToolButton;
    more->setAutoRaise(true);
    more->setText(QCoreApplication::translate("ColorToolButton", "More Colors..."));
    more->setToolButtonStyle(Qt::ToolButtonTextOnly);
    more->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(more, &QToolButton::clicked, m_popup, &QMenu::close);
    connect(more, &QToolButton::clicked, this, &ColorToolButton::chooseColor);
    auto *moreItem = new QWidgetAction(m_popup);
    moreItem->setDefaultWidget(more);
    m_popup->addAction(moreItem);
}

QRect ColorToolButton::buttonRect() const
{
    if (usesDropdown())
        return QRect(QPoint(0, 0), QPoint(width() - 10, height() - 1));
    return rect();
}

QRect ColorToolButton::dropdownRect() const
{
    if (usesDropdown())
        return QRect(QPoint(width() - 9, 0), QPoint(width() - 1, height() - 1));
    return {};
}

QSize ColorToolButton::sizeHint() const
{
    const int side = iconSize().height() >= 32 ? 36 : 20;
    return QSize(side + (m_popup ? 11 : 0), side);
}

QPoint ColorToolButton::popupPosition(const QPoint &buttonTopLeft, const QSize &buttonSize, const QSize &popupSize,
                                      const QRect &desktop, bool verticalToolBar)
{
    const int w = buttonSize.width(), h = buttonSize.height();
    if (verticalToolBar) {
        QPoint at = buttonTopLeft + QPoint(w - 1, 0);
        if (at.x() + popupSize.width() > desktop.right() + 1)
            at = buttonTopLeft + QPoint(-popupSize.width(), 0);
        return at;
    }
    QPoint at = buttonTopLeft + QPoint(0, h - 1);
    if (at.y() + popupSize.height() > desktop.bottom() + 1)
        at = buttonTopLeft + QPoint(0, -popupSize.height());
    return at;
}

void ColorToolButton::mousePressEvent(QMouseEvent *event)
{
    if (!usesDropdown() || buttonRect().contains(event->position().toPoint())) {
        QToolButton::mousePressEvent(event);
        return;
    }
    m_pressing = true;
    const bool repeat = autoRepeat();
    setAutoRepeat(false);
    menuAboutToShow();  // the first size hint must already hold the grid
    const auto *bar = qobject_cast<const QToolBar *>(parentWidget());
    const QScreen *screen = this->screen();
    const QRect desktop = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    const QPoint at = popupPosition(mapToGlobal(QPoint(0, 0)), size(), m_popup->sizeHint(), desktop,
                                    bar && bar->orientation() == Qt::Vertical);
    update();
    m_popup->exec(at);
    m_pressing = false;
    setAutoRepeat(repeat);
    update();
}

void ColorToolButton::paintEvent(QPaintEvent *event)
{
    if (m_pressing) {
        // The face looks pressed while its popup is open.
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        option.state |= QStyle::State_Sunken;
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    } else {
        QToolButton::paintEvent(event);
    }
    QPainter painter(this);
    const QRect swatch = buttonRect().adjusted(3, 3, -3, -3);
    paintSwatch(painter, swatch, m_color, palette().color(QPalette::Mid));
    const QRect d = dropdownRect();
    if (!d.isNull()) {
        const QPen saved = painter.pen();
        painter.setPen(palette().color(QPalette::ButtonText));
        const int m = d.height() / 2;
        painter.drawLine(d.left() + 2, m - 1, d.left() + 6, m - 1);
        painter.drawLine(d.left() + 3, m, d.left() + 5, m);
        painter.drawPoint(d.left() + 4, m + 1);
        painter.setPen(saved);
    }
}
