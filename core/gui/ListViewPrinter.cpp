#include "core/gui/ListViewPrinter.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

int levelOf(const QTreeWidgetItem *item)
{
    int level = 0;
    for (const QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
        ++level;
    return level;
}

const QString separator = QStringLiteral("    ");

} // namespace

ListViewPrinter::ListViewPrinter() : font(QFontDatabase::systemFont(QFontDatabase::FixedFont))
{
    // Lists are wide: the small size fits more columns on a page.
    font.setPointSize(8);
}

void ListViewPrinter::setListView(QTreeWidget *list)
{
    view = list;
}

void ListViewPrinter::measure()
{
    items = 0;
    deepest = 0;
    widths.fill(0);
    if (!view)
        return;
    const int columns = std::min(view->columnCount(), maxColumns);
    for (QTreeWidgetItemIterator it(view); *it; ++it) {
        ++items;
        deepest = std::max(deepest, levelOf(*it));
        for (int column = 0; column < columns; ++column)
            widths[std::size_t(column)] = std::max(widths[std::size_t(column)], int((*it)->text(column).size()));
    }
}

QString ListViewPrinter::itemLine(QTreeWidgetItem *item) const
{
    QString line;
    if (!view || !item)
        return line;
    const int level = levelOf(item);
    for (int column = 0; column < view->columnCount(); ++column) {
        const QString text = item->text(column);
        if (column == 0) {
            line += separator.repeated(level);
            line += text.leftJustified(columnWidth(0));
            line += separator.repeated(std::max(0, deepest - level));
        } else {
            line += text.leftJustified(columnWidth(column));
        }
        line += separator;
    }
    return line;
}

QStringList ListViewPrinter::lines()
{
    measure();
    QStringList result;
    if (!view)
        return result;
    for (QTreeWidgetItemIterator it(view); *it; ++it)
        result << itemLine(*it);
    return result;
}

void ListViewPrinter::copyToClipboard()
{
    QString text;
    for (const QString &line : lines())
        text += line + QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(text);
}

void ListViewPrinter::begin(PrintOptions &printOptions)
{
    QPainter *painter = printOptions.painter;
    QPaintDevice *device = painter ? painter->device() : printOptions.metrics;
    const QFont printerFont = device ? QFont(font, device) : font;
    const QFontMetrics metrics = device ? QFontMetrics(printerFont, device) : QFontMetrics(printerFont);
    lineSpacing = std::max(1, metrics.lineSpacing());
    ascent = metrics.ascent();
    if (painter)
        painter->setFont(printerFont);
}

void ListViewPrinter::layout(const PrintOptions &printOptions)
{
    options = printOptions;
    const QRect &area = options.deviceRect;
    pageLines = std::max(1, (area.bottom() - area.top() + 1) / lineSpacing);
    measure();
}

int ListViewPrinter::pageCount() const
{
    return (items + pageLines - 1) / pageLines;
}

void ListViewPrinter::printPage(int page)
{
    QPainter *painter = options.painter;
    if (!painter || !view || page < 0)
        return;
    QPaintDevice *device = painter->device();
    painter->setFont(device ? QFont(font, device) : font);
    QTreeWidgetItemIterator it(view);
    for (int skipped = 0; *it && skipped < page * pageLines; ++skipped)
        ++it;
    for (int line = 0; *it && line < pageLines; ++line, ++it)
        painter->drawText(0, line * lineSpacing + ascent, itemLine(*it));
}
