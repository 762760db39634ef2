// The IDE's popup menu: caption from the user-interface texts, queued sections (a title row
// or a separator before the next item), item tips, optional removal of shortcuts, its own
// frame, and the Control-held switch to alternative labels.
#pragma once

#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPointer>

class KestPopupMenu : public QMenu {
    Q_OBJECT
public:
    // Parts an item's text from its badge (a held key's suffix); the style draws what follows
    // the mark as a badge.
    static constexpr QChar badgeMark{0x21E5};

    explicit KestPopupMenu(QWidget *parent = nullptr, const QString &name = QString());

    void beginSection(const QString &title);
    bool sectionPending() const { return m_sectionPending; }
    virtual void setSideMarginOff(bool off) { m_sideMarginOff = off; }
    bool sideMarginOff() const { return m_sideMarginOff; }
    virtual void setItemTip(QAction *item, const QString &tip);
    QString itemTip(QAction *item) const { return m_itemTips.value(item); }
    void setKeepAccelerators(bool keep) { m_keepAccelerators = keep; }
    // A menu marked scrollable scrolls a list longer than the screen instead of adding columns.
    void setScrollable(bool scrollable) { m_scrollable = scrollable; }
    bool isScrollable() const { return m_scrollable; }
    // Where each item was last drawn, kept by the styles for a menu with item tips, which shows
    // an item's tip over its rectangle.
    bool keepsItemRects() const { return !m_itemTips.isEmpty(); }
    void recordItemRect(QAction *item, const QRect &rect) const { m_itemRects.insert(item, rect); }
    QRect itemRect(QAction *item) const { return m_itemRects.value(item); }
    void clearAccelerators();
    void clearItems();
    // Whether the item is a section's title row (which the keys pass over).
    static bool isTitleRow(const QAction *action);
    static constexpr const char *titleRowProperty = "kestMenuTitleRow";

    // For the whole run: while Control is held, registered items show their alternative labels.
    static void setControlHeld(bool held);
    static bool controlHeld();
    // An item whose label gets `suffix` after U+21E5 while Control is held.
    static void registerAlternativeLabel(QAction *item, const QString &suffix);
    // An item that shows "+++" or "---" (the window is visible or not) while Control is held.
    static void registerWindowToggle(QAction *item, const QString &baseText, QWidget *window);

public slots:
    void conditionallyRemoveAccels();

protected:
    void actionEvent(QActionEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // An item's tip shows over the rectangle the item was drawn in.
    bool event(QEvent *event) override;

private:
    QString m_pendingTitle;
    bool m_sectionPending = false;
    bool m_keepAccelerators = true;
    bool m_sideMarginOff = false;
    bool m_scrollable = false;
    bool m_insertingSection = false;
    QMap<QAction *, QString> m_itemTips;
    // The styles draw through a const menu; the rectangles are their notes, not its state.
    mutable QMap<QAction *, QRect> m_itemRects;
};

// The title row of a menu section: a label on a tinted band, with an optional hint at the right.
class MenuTitle : public QLabel {
public:
    MenuTitle(const QString &text, QWidget *parent);
    explicit MenuTitle(QWidget *parent);
    void setHint(const QString &hint);
    // The value shown at the title's right (a slider's setting); repaints only on a change.
    void setValueText(const QString &text)
    {
        if (text != m_hint)
            setHint(text);
    }
    QString valueText() const { return m_hint; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_hint;
    QFont m_hintFont;
};

class KestMenuSeparator : public QWidget {
public:
    KestMenuSeparator(QWidget *parent, bool vertical);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_vertical;
};
