// A list view as aligned plain-text lines, for printing and for the clipboard: every column is
// padded to its widest text, children are indented four spaces a level and the first column is
// filled up to the deepest level, so the columns after it line up. Windows that print their
// lists take it as a second base.
#pragma once

#include "core/gui/PrintInterface.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>

class QTreeWidget;
class QTreeWidgetItem;

class ListViewPrinter : public PrintInterface {
public:
    // Columns beyond these are printed unpadded.
    static constexpr int maxColumns = 10;

    ListViewPrinter();

    void setListView(QTreeWidget *view);
    QTreeWidget *listView() const { return view; }

    // Counts the items, finds the deepest level and the widest text of each column.
    void measure();
    // The item's line by the last measure().
    QString itemLine(QTreeWidgetItem *item) const;
    // measure(), then every item's line, children before the next sibling.
    QStringList lines();
    void copyToClipboard();

    int itemCount() const { return items; }
    int deepestLevel() const { return deepest; }
    int columnWidth(int column) const { return column >= 0 && column < maxColumns ? widths[std::size_t(column)] : 0; }
    int linesPerPage() const { return pageLines; }
    int lineHeight() const { return lineSpacing; }

    // PrintInterface.
    void begin(PrintOptions &options) override;
    void layout(const PrintOptions &options) override;
    int pageCount() const override;
    void printPage(int page) override;
    void printFinished() override {}

private:
    QPointer<QTreeWidget> view;
    QFont font;
    PrintOptions options;
    int lineSpacing = 1;
    int ascent = 0;
    int pageLines = 1;
    std::array<int, maxColumns> widths{};
    int items = 0;
    int deepest = 0;
};
