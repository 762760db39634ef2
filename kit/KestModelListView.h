// The kit's list over a model, for lists that are filled anew at every keystroke: the owner hands
// its rows to a model in one go and the view asks only for the rows it shows, where the
// item-based lists make and delete an object per row. It keeps the look of the kit's item lists
// (their fonts, full-row selection and hover, the highlighted part of a name, separator lines,
// sorting by a click on a column header) and answers by row number.
#pragma once

#include <QStyledItemDelegate>
#include <QTreeView>

class KestModelListView : public QTreeView {
    Q_OBJECT
public:
    // The range a model marks in a cell's text, read through these roles (first column).
    enum Role { HighlightStartRole = Qt::UserRole + 400, HighlightLengthRole };
    // The same values as the item-based list's flags.
    enum ViewFlag { RowSeparators = 0x400, ColumnSeparators = 0x800 };

    explicit KestModelListView(QWidget *parent = nullptr, const QString &name = QString());

    void setModel(QAbstractItemModel *model) override;
    void setViewFlags(int flags);
    int viewFlags() const { return m_viewFlags; }

    // Top-level rows of the model.
    int count() const;
    // -1 for none.
    int currentRow() const;
    // Makes the row current and selected; out of range: nothing.
    void setCurrentRow(int row);
    QString text(int row, int column = 0) const;
    // The row at a point of the viewport, -1 for none.
    int rowAt(const QPoint &point) const;
    QRect visualRowRect(int row) const;
    // The alignment of a column's header, which its cells follow.
    int columnAlignment(int column) const;

signals:
    void currentRowChanged(int row);
    void rowClicked(int row);
    void rowDoubleClicked(int row);
    // The mouse moved onto a row.
    void rowEntered(int row);

private:
    int m_viewFlags = 0;
    QMetaObject::Connection m_currentConnection;
};

// Paints a cell as the kit's item lists paint a row whose selection spans the row: the
// selection, hover or base background, the picture (DecorationRole, a QPixmap) in a 16-pixel
// slot, the text aligned as the header's section says, the highlighted range in red.
class KestModelListDelegate : public QStyledItemDelegate {
public:
    explicit KestModelListDelegate(KestModelListView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    KestModelListView *m_view;
};
