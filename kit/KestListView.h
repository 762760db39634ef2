// The kit's tree and table of rows. Over the toolkit's tree widget it adds a message shown in the
// middle of an empty list, separator lines and alternating rows, a hovered row that follows the
// mouse, column widths remembered in the environment settings, a sort column that survives
// sorting being suspended while a window fills the list, and a press on the left edge of a
// heading row that opens or closes it. Rows are KestListViewItem; a delegate hands each cell to
// its row's own painting.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QTreeWidget>

#include <memory>

class EnvironmentPropertyValue;
class KestLinearGradient;
class KestListViewItem;
class PropertyClass;

class KestListView : public QTreeWidget {
    Q_OBJECT
    // What scripted runs read: the message of an empty list, and whether the list shows it now.
    Q_PROPERTY(QString emptyText READ emptyText)
    Q_PROPERTY(bool showsEmptyText READ showsEmptyText)
    // The cells too narrow for their text, one a line ("first column's text: the cell's text"),
    // over the rows shown.
    Q_PROPERTY(QString cutCellsText READ cutCellsText)
public:
    enum ViewFlag { RowSeparators = 0x400, ColumnSeparators = 0x800, AlternatingRows = 0x1000 };
    enum Option { RememberWidths = 1, BoxFrame = 2 };

    // The lines between rows and columns, in the view and in its items' cells.
    static QColor separatorColor() { return QColor(204, 204, 204); }

    explicit KestListView(QWidget *parent = nullptr, const QString &name = QString(), Qt::WindowFlags flags = {},
                          int options = 0);
    ~KestListView() override;

    void setViewFlags(int flags);
    int viewFlags() const { return m_viewFlags; }

    void setEmptyText(const QString &text);
    void setEmptyText(const QString &text, const KestLinearGradient &gradient);
    void setEmptyPixmap(const QPixmap &pixmap);
    QString emptyText() const { return m_emptyText; }
    QPixmap emptyPixmap() const { return m_emptyPixmap; }
    // Shows the empty pixmap centred when no top-level row is visible.
    void paintEmptyText();
    // Whether the empty pixmap is what the list shows now.
    bool showsEmptyText() const;

    // Column -1 switches sorting off. The column and order are remembered for resumeSorting().
    void setSorting(int column, bool ascending = true);
    void suspendSorting();
    void resumeSorting();
    int sortingColumn() const { return m_sortColumn; }
    bool sortingAscending() const { return m_sortAscending; }
    bool isSortingSuspended() const { return m_suspendCount > 0; }

    void clear();

    int itemMargin() const { return m_itemMargin; }
    void setItemMargin(int margin);
    // The alignment of a column's header, which its cells follow.
    int columnAlignment(int column) const;

    KestListViewItem *hoveredItem() const { return m_hoveredItem; }
    // The key of the remembered column widths; empty when widths are not remembered.
    QString widthsKey() const { return m_settingsKey; }
    EnvironmentPropertyValue *widthsValue() const { return m_widthValue.get(); }
    // Stores the current widths now (the destructor does it too).
    void saveColumnWidths();

    QTreeWidgetItem *itemForIndex(const QModelIndex &index) const { return itemFromIndex(index); }
    // Cancels an in-place edit in progress, as Escape would.
    void cancelEditing();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Whether the row's cell is too narrow to show its text whole (a cut cell shows its whole
    // text in its tip, unless the row gives the cell a tip of its own).
    bool cuts(QTreeWidgetItem *row, int column) const;
    QString cutCellsText() const;

public slots:
    void hyperlinkOnItem(QTreeWidgetItem *item);
    void hyperlinkOnViewport();
    // Every adorned row drops its editors; then `item`, when it is an adorned row, makes its own.
    void updateAdornments(QTreeWidgetItem *item);

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    // The row's editors follow it when the view scrolls or lays out its rows again.
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    friend class KestListViewItem;
    void applySorting(int column, bool ascending);
    void applyColumnWidths();
    // Rows that wrap their text measure their height again.
    void rewrapRows();
    void forgetItem(KestListViewItem *item);
    void repaintItem(QTreeWidgetItem *item);

    int m_suspendCount = 0;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    int m_viewFlags = 1;
    int m_itemMargin = 0;
    bool m_widthsApplied = false;
    QString m_settingsKey;
    std::unique_ptr<PropertyClass> m_widthClass;
    std::unique_ptr<EnvironmentPropertyValue> m_widthValue;
    QString m_emptyText;
    QPixmap m_emptyPixmap;
    KestListViewItem *m_hoveredItem = nullptr;
    // The row whose editors are shown, if any.
    QTreeWidgetItem *m_adornedItem = nullptr;
    void adornedRowMoved();
};
