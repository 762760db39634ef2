// The kit's colour picker: a tool button showing the current colour as a swatch, whose face
// opens the colour dialog and whose drop-down strip opens a grid of the 40 named palette
// colours with an "Automatic" entry (the invalid colour) and "More Colors...".
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QToolButton>

class QMenu;

// The 40 named colours of the grid, in grid order.
class KitPalette {
public:
    static constexpr int size = 40;
    // Filled from the kit's table through setPaletteEntry, in index order.
    KitPalette();
    // Stores the colour as entry `index` (ignored outside 0-39); the name is the table's
    // business and is not used here.
    void setPaletteEntry(const QColor &color, int index, const QString &name);
    QColor color(int index) const;
    QString name(int index) const;
    // Null colour / empty name when not in the palette.
    QColor colorForName(const QString &name) const;
    QString nameForColor(const QColor &color) const;

private:
    QColor m_colors[size];
};
const KitPalette &kitPalette();

// "#rrggbb" with lower-case digits.
QString colorNameText(const QColor &color);
// Same red, green and blue, and both valid or both invalid (invalid means automatic).
bool sameKitColor(const QColor &a, const QColor &b);

// One swatch of the grid (and the "Automatic" entry): a toggle button filled with its colour.
class StaticColorToolButton : public QToolButton {
    Q_OBJECT
public:
    StaticColorToolButton(QWidget *parent, const QColor &color);

    QColor color() const { return m_color; }
    // The label is the tooltip; it is drawn on the face only for the automatic entry, whose
    // hatched bar alone would not say what it does.
    void setTextLabel(const QString &text);
    QString textLabel() const { return m_textLabel; }
    QSize sizeHint() const override { return {18, 18}; }
    QSize minimumSizeHint() const override { return {18, 18}; }

signals:
    void colorChanged(const QColor &color);

public slots:
    void setColor(const QColor &color) { m_color = color; }
    void selected();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QString m_textLabel;
};

// The palette as 5 rows of 8 swatches; exactly the swatch of the current colour is on.
class ColorGrid : public QWidget {
    Q_OBJECT
public:
    explicit ColorGrid(QWidget *parent = nullptr);
    StaticColorToolButton *button(int index) const;
    void setMargin(int margin);

signals:
    void colorChanged(const QColor &color);

public slots:
    void setColor(const QColor &color);
};

class ColorToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit ColorToolButton(const QColor &color = QColor(), QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    // The label is the tooltip (with the colour's name inside a main window), not drawn.
    void setTextLabel(const QString &text);
    QString textLabel() const { return m_textLabel; }
    // The drop-down popup (owned); null once removed, which leaves the whole face as swatch.
    QMenu *popup() const { return m_popup; }
    void removePopup();
    // 0: the drop-down strip opens the popup on press. Otherwise the button has no strip and the
    // popup opens when the button is held, as the toolkit does it.
    void setPopupDelay(int milliseconds);
    int popupDelay() const { return m_popupDelay; }
    bool pressing() const { return m_pressing; }
    ColorGrid *grid() const { return m_grid; }
    StaticColorToolButton *automaticEntry() const { return m_automatic; }

    QRect buttonRect() const;
    QRect dropdownRect() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Where a popup of `popupSize` opens for a button at `buttonTopLeft` (global) of
    // `buttonSize`: right of it on a vertical toolbar (left near the desktop's right edge),
    // else below it (above near the desktop's bottom).
    static QPoint popupPosition(const QPoint &buttonTopLeft, const QSize &buttonSize, const QSize &popupSize,
                                const QRect &desktop, bool verticalToolBar);

signals:
    void colorChanged(const QColor &color);

public slots:
    void setColor(const QColor &color);
    virtual void chooseColor();
    // Fills the popup the first time it is about to show.
    void menuAboutToShow();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void markAutomatic();
    bool usesDropdown() const { return m_popup && m_popupDelay == 0; }

    bool m_pressing = false;
    QColor m_color;
    ColorGrid *m_grid = nullptr;
    StaticColorToolButton *m_automatic = nullptr;
    QMenu *m_popup = nullptr;
    int m_popupDelay = 0;
    QString m_textLabel;
};
