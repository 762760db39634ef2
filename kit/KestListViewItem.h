// The row of every KestListView: eight item styles (plain rows and kinds of heading rows), a check
// box drawn by the kit, a state pixmap, bold, italic and enlarged fonts, a highlighted range, word
// wrap, per-column gradient fills and text badges, decorations after the text, the hover look,
// alternating rows and separator lines, and a sort group compared before the text.
#pragma once

#include <QColor>
#include <QMap>
#include <QPixmap>
#include <QTreeWidgetItem>

#include <memory>

class KestLinearGradient;
class KestListView;
class QFont;
class QFontMetrics;
class QPainter;
class QPalette;
class QWidget;

class KestListViewItem : public QTreeWidgetItem {
public:
    // Item styles; 6 is replaced by 1, 4 or 0 by depth when set.
    enum ItemStyle {
        PlainRow = 0, TitleRow = 1, UnderlinedRow = 2, GroupHeading = 3, GradientHeading = 4,
        LightHeading = 5, ByDepth = 6, SpecialRow = 7
    };

    explicit KestListViewItem(QTreeWidget *parent);
    KestListViewItem(QTreeWidget *parent, QTreeWidgetItem *after);
    KestListViewItem(QTreeWidget *parent, const QStringList &texts);
    KestListViewItem(QTreeWidget *parent, QTreeWidgetItem *after, const QStringList &texts);
    explicit KestListViewItem(QTreeWidgetItem *parent);
    KestListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after);
    KestListViewItem(QTreeWidgetItem *parent, const QStringList &texts);
    KestListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QStringList &texts);
    ~KestListViewItem() override;

    // The item's view when that is a KestListView, else null.
    KestListView *kestView() const;

    virtual void setStatePixmap(const QPixmap &pixmap);
    virtual const QPixmap *statePixmap() const { return m_statePixmap.get(); }
    virtual QColor textColor(int column) const;
    virtual int columnFill(int column) const;
    virtual void setBold(bool bold);
    virtual void setItalic(bool italic);
    virtual void setEnlarged(bool enlarged);
    virtual void setItemStyle(int style);
    virtual void applyItemStyle();
    // Up to three small pixmaps (index 0 to 2) drawn after a column's text; none by default.
    virtual QPixmap decorationPixmap(int column, int index) const;
    // Opens or closes the row. The view also calls it after the user opened or closed the row,
    // so a row may undo the change or show its new state.
    virtual void setOpen(bool open);

    bool isBold() const { return m_bold; }
    bool isItalic() const { return m_italic; }
    bool isEnlarged() const { return m_enlarged; }
    int itemStyle() const { return m_itemStyle; }

    void setTextColorColumn(int column) { m_textColorColumn = column; }
    void setCheckable(bool checkable);
    bool isCheckable() const { return m_checkable; }
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    void setSortGroup(int group);
    int sortGroup() const { return m_sortGroup; }
    void setHighlight(int start, int length, const QColor &color);
    void clearHighlight();
    int highlightStart() const { return m_highlightStart; }
    int highlightLength() const { return m_highlightLength; }
    QColor highlightColor() const { return m_highlightColor; }
    void setColumnFill(int column, int fill);
    void setTextFill(int column, int fill);
    int textFill(int column) const;
    QColor backgroundColor();
    bool isHovered() const;
    QTreeWidgetItem *previousItem() const;
    void cancelRenaming();

    // A column's pixmap (the decoration of the column, when it is a pixmap or an icon).
    QPixmap pixmap(int column) const;
    void setPixmap(int column, const QPixmap &pixmap);

    // Row height: the style's, applied lazily after invalidateHeight().
    int height() const;
    void invalidateHeight();
    bool isHeightDirty() const { return m_heightDirty; }
    virtual void setup();
    // The width a column needs, for column sizing.
    virtual int width(const QFontMetrics &metrics, const QTreeWidget *view, int column) const;
    // Negative, 0 or positive as this row sorts before, with or after `other` in an ascending sort.
    virtual int compare(const QTreeWidgetItem *other, int column, bool ascending) const;
    bool operator<(const QTreeWidgetItem &other) const override;
    // Paints one cell with its origin at the cell's top-left corner; `width` is the column width.
    virtual void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment);

protected:
    // Subclasses with a height of their own set it from applyItemStyle().
    void setRowHeight(int height) { m_height = height; }
    // Word wrap of the first column; subclasses switch it on.
    void setWordWrap(bool wrap);
    bool wordWrap() const { return m_wordWrap; }
    // Redraws the row (and lays it out again when its height may have changed).
    void repaint();

private:
    friend class KestListView;
    friend class KestListViewDelegate;
    void init();
    int toolkitHeight() const;
    int textHeight() const;
    int wrappedHeight(const QFont &font, int x) const;
    void drawWrapped(QPainter *painter, const QFont &font, int x, int available) const;
    void paintTitleRow(QPainter *painter, const QPalette &palette, int column, int w, int h);
    void paintBandHeading(QPainter *painter, const QPalette &palette, int column, int w, int h);
    void paintFullRow(QPainter *painter, const QPalette &palette, int column, int w, int h, int alignment);
    void paintSimple(QPainter *painter, const QPalette &palette, int column, int w, int h, int alignment);
    void drawCheckBox(QPainter *painter, const QPalette &palette, int x, int tickX, int h) const;
    void widthChanged();
    void storeFill(std::unique_ptr<QMap<int, int>> &fills, int column, int fill);

    int m_itemStyle = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_enlarged = false;
    bool m_checked = false;
    bool m_checkable = false;
    bool m_heightDirty = false;
    bool m_wordWrap = false;
    int m_textColorColumn = -1;
    int m_sortGroup = 0;
    int m_highlightStart = -1;
    int m_highlightLength = 0;
    mutable int m_height = -1;
    // The height the view gave the row being painted; 0 outside painting.
    int m_paintHeight = 0;
    QColor m_highlightColor;
    std::unique_ptr<QPixmap> m_statePixmap;
    std::unique_ptr<QMap<int, int>> m_columnFills;
    std::unique_ptr<QMap<int, int>> m_textFills;
    QColor m_rowColor;
};

// The font of a list cell: the view's font for columns after the first unless enlarged; else
// one point larger when enlarged, bold or normal weight, italic as given.
QFont listItemFont(const QWidget *view, int column, bool bold, bool italic, bool enlarged);
// The row gradients: selected in an active window; selected in an inactive one or hovered; other.
const KestLinearGradient &listItemGradient(bool windowActive, bool selected, bool hovered);
// The background of the row under the mouse: preset 27 without its left and right edges.
const KestLinearGradient &listItemHoverGradient();
