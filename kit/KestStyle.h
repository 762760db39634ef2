// The base look ("Office XP"): light-blue highlights, flat tool buttons with a dark outline,
// popup menus with an icon column, header labels aligned by a prefix character. A proxy over
// Fusion; anything not drawn here is Fusion's.
#pragma once

#include <QProxyStyle>

class QStyleOptionTitleBar;
class QStyleOptionToolButton;

class KestStyle : public QProxyStyle {
public:
    KestStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    // Fusion's colours with the classic dark grey, which the menus' label tails and separators
    // need to stay readable on the highlight.
    QPalette standardPalette() const override;

    // The background of a highlighted popup-menu item, and the box behind a check mark.
    virtual void drawMenuItemBackground(QPainter *painter, const QPalette &palette, const QRect &rect,
                                        bool disabled) const;
    virtual void drawMenuCheck(QPainter *painter, const QRect &rect, bool active, bool disabled) const;

    // Whether a combo box takes the kit's own combo look: a top-level one, one on a tool bar, or
    // one whose name begins with "<" (which also gets a bevelled arrow).
    static bool kitComboLook(const QWidget *combo);

    // The width of the menu bar's item drawn open, so the menu dropping from it can open its top
    // border there; the menu resets it once its frame is drawn. Kept on the menu bar itself.
    static int menuBarJoinWidth(const QWidget *menuBar);
    static void setMenuBarJoinWidth(const QWidget *menuBar, int width);

    // Header text without its alignment prefix ("<" left, ">" right, "=" centred).
    static QString headerLabel(const QString &text, Qt::Alignment *alignment);
    // The built-in picture of a "+++" (plus) or "---" (minus) menu badge.
    static QPixmap badgeImage(bool plus);
    // The kit's own message-box pictures: information and critical 32 by 32, warning 31 by 32.
    static QPixmap messageBoxImage(StandardPixmap which);
    // Whether a menu-bar item that is active (not open) shows the highlight: only while the bar
    // itself has the keyboard focus (Alt, F10), not under a passing mouse.
    static bool menuBarFocused(const QStyleOption *option, const QWidget *menuBar);

protected:
    // The arrow of a tool button's menu: the small down arrow (or, asked for, a right-pointing
    // one) in the menu part, moved by `shift`; in the button's corner when the menu has no part
    // of its own.
    void drawToolButtonArrow(const QStyleOptionToolButton *option, QPainter *painter, const QWidget *widget,
                             const QRect &button, const QRect &menuPart, bool rightArrow, const QPoint &shift) const;

private:
    void drawToolButton(const QStyleOptionToolButton *option, QPainter *painter, const QWidget *widget) const;
    void drawTitleBar(const QStyleOptionTitleBar *option, QPainter *painter, const QWidget *widget) const;
};

// The small down arrow of a tool button's menu part, five pixels wide, centred in `rect`.
void drawToolButtonMenuArrow(QPainter &painter, const QRect &rect, const QColor &colour);
