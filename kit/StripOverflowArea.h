// Holds a strip of widgets above a window's contents. A strip wider than its window shows what
// fits, in its own order, and puts the rest behind a "»" button at its right end, whose menu
// holds what is hidden: a button as its command (its submenu, its toggle), a field with its
// label as the field itself while the menu is open. Buttons give way first, from the strip's
// end; fields only when the buttons alone cannot make room. A strip that still does not fit
// (a window narrower than its fields) scrolls sideways, so nothing is ever cut.
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>

class KestPopupMenu;
class QSpacerItem;
class QToolButton;
class WidgetStrip;

class StripOverflowArea : public QScrollArea {
    Q_OBJECT
public:
    explicit StripOverflowArea(WidgetStrip *strip, QWidget *parent = nullptr);
    ~StripOverflowArea() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QToolButton *overflowButton() const { return m_button; }
    KestPopupMenu *overflowMenu() const { return m_menu; }
    // The strip's widgets now behind the overflow button, in the strip's order.
    QList<QWidget *> overflowed() const;
    // Lays the strip out for the area's width now (it does so itself after every change).
    void fit();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Unit;
    // The shown widgets of each row, grouped: a label with the widget it names, a separator.
    QList<QList<Unit>> units() const;
    int neededWidth(const QList<QList<Unit>> &rows) const;
    void apply(const QList<QList<Unit>> &rows);
    void scheduleFit();
    void placeButton();
    void fillMenu();
    void returnLentFields();
    // The strip's height, with room for the scroll bar while the strip does not fit.
    int neededHeight(int width) const;

    WidgetStrip *m_strip;
    QToolButton *m_button;
    KestPopupMenu *m_menu;
    bool m_applying = false;
    bool m_fitPending = false;
    bool m_fits = true;
    // Fields shown in the open menu, each with the stand-in that holds its place in the strip.
    struct Lent {
        QPointer<QWidget> field;
        QWidget *placeholder;
    };
    QList<Lent> m_lent;
    // The widths of the spacings that go with their widgets, while a hidden widget's is nought.
    QHash<QSpacerItem *, int> m_spacings;
};
