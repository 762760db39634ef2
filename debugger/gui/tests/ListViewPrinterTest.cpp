// Lists as aligned text: the line of each item (indent, padding to the widest text, the filling
// up to the deepest level), the clipboard text, and pages printed to PDF and read back with
// pdftotext.
#include "debugger/gui/ListViewPrinter.h"

#include "kit/tests/KitTestApp.h"

#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QTreeWidgetItem *row(QTreeWidgetItem *parent, const QString &name, const QString &value)
{
    return new QTreeWidgetItem(parent, QStringList{name, value});
}

// A register-like tree: "SR" holds "C" which holds "bit", then a flat row.
struct Tree {
    Tree()
    {
        view.setColumnCount(2);
        sr = new QTreeWidgetItem(&view, QStringList{QStringLiteral("SR"), QStringLiteral("0x0003")});
        carry = row(sr, QStringLiteral("C"), QStringLiteral("1"));
        bit = row(carry, QStringLiteral("bit"), QStringLiteral("on"));
        pc = new QTreeWidgetItem(&view, QStringList{QStringLiteral("PC"), QStringLiteral("0x1c00")});
        // Collapsed children are printed as well.
        sr->setExpanded(false);
        printer.setListView(&view);
    }
    QApplication &app = kitTestApp();
    QTreeWidget view;
    QTreeWidgetItem *sr, *carry, *bit, *pc;
    ListViewPrinter printer;
};

TEST(ListViewPrinter, MeasuresEveryItemItsLevelAndTheWidestTextOfEachColumn)
{
    Tree tree;
    tree.printer.measure();
    EXPECT_EQ(tree.printer.itemCount(), 4);
    EXPECT_EQ(tree.printer.deepestLevel(), 2);
    EXPECT_EQ(tree.printer.columnWidth(0), 3);
    EXPECT_EQ(tree.printer.columnWidth(1), 6);
}

TEST(ListViewPrinter, LinesAlignTheColumnsAfterTheIndentedFirstOne)
{
    Tree tree;
    // Column 0: four spaces a level, the text padded to 3, four spaces for each level left to
    // the deepest (2); then four spaces after every column.
    const QStringList expected = {
        QStringLiteral("SR ") + QString(8, u' ') + QStringLiteral("    0x0003    "),
        QStringLiteral("    C  ") + QString(4, u' ') + QStringLiteral("    1         "),
        QStringLiteral("        bit") + QStringLiteral("    on        "),
        QStringLiteral("PC ") + QString(8, u' ') + QStringLiteral("    0x1c00    "),
    };
    EXPECT_EQ(tree.printer.lines(), expected);
    for (const QString &line : expected)
        EXPECT_EQ(line.size(), expected.first().size());

    tree.printer.copyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected.join(u'\n') + u'\n');
}

TEST(ListViewPrinter, AViewWithoutItemsOrWithoutAViewGivesNoLines)
{
    kitTestApp();
    ListViewPrinter printer;
    EXPECT_TRUE(printer.lines().isEmpty());
    QTreeWidget empty;
    printer.setListView(&empty);
    EXPECT_TRUE(printer.lines().isEmpty());
    EXPECT_EQ(printer.pageCount(), 0);
}

QString pdfPageText(const QString &file, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-layout"), file,
                                          QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ListViewPrinter, PrintsPagesOfWholeLinesToPdf)
{
    kitTestApp();
    QTreeWidget view;
    view.setColumnCount(2);
    const int count = 150;
    for (int i = 0; i < count; ++i)
        new QTreeWidgetItem(&view, QStringList{QStringLiteral("row%1").arg(i), QStringLiteral("value%1").arg(i)});
    ListViewPrinter printer;
    printer.setListView(&view);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.pdf"));
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(file);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&pdf);
    PrintOptions options;
    options.painter = &painter;
    options.metrics = &pdf;
    options.printable = &printer;
    options.deviceRect = QRect(QPoint(0, 0), pdf.pageLayout().paintRectPixels(pdf.resolution()).size());
    options.pageRect = options.deviceRect;
    printer.begin(options);
    printer.layout(options);
    const int perPage = printer.linesPerPage();
    ASSERT_GT(perPage, 10);
    ASSERT_LT(perPage, count);
    EXPECT_EQ(perPage, (options.deviceRect.height()) / printer.lineHeight());
    const int pages = printer.pageCount();
    EXPECT_EQ(pages, (count + perPage - 1) / perPage);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            pdf.newPage();
        printer.printPage(page);
    }
    printer.printFinished();
    painter.end();

    for (int page = 0; page < pages; ++page) {
        QStringList lines;
        // pdftotext ends each page with a form feed.
        for (const QString &line : pdfPageText(file, page + 1).split(u'\n'))
            if (!line.trimmed().isEmpty())
                lines << line;
        const int first = page * perPage;
        const int last = std::min(count, first + perPage) - 1;
        ASSERT_FALSE(lines.isEmpty()) << page;
        // Every row is on its page, in order, each on a line of its own with its value.
        EXPECT_EQ(lines.first().simplified(), QStringLiteral("row%1 value%1").arg(first)) << page;
        EXPECT_EQ(lines.last().simplified(), QStringLiteral("row%1 value%1").arg(last)) << page;
        EXPECT_EQ(lines.size(), last - first + 1) << page;
    }
}

TEST(ListViewPrinter, CountsPagesOfWholeLinesAndSurvivesAnAreaBelowOneLine)
{
    kitTestApp();
    QTreeWidget view;
    ListViewPrinter printer;
    printer.setListView(&view);
    QImage device(100, 100, QImage::Format_RGB32);
    QPainter painter(&device);
    PrintOptions options;
    options.painter = &painter;
    printer.begin(options);
    const int line = printer.lineHeight();
    struct Case {
        int items;
        int linesHigh;
        int pages;
    };
    for (const Case &c : {Case{25, 10, 3}, Case{20, 10, 2}, Case{0, 10, 0}, Case{1, 10, 1}}) {
        view.clear();
        for (int i = 0; i < c.items; ++i)
            new QTreeWidgetItem(&view, QStringList{QString::number(i)});
        options.deviceRect = QRect(0, 0, 100, c.linesHigh * line);
        printer.layout(options);
        EXPECT_EQ(printer.linesPerPage(), c.linesHigh);
        EXPECT_EQ(printer.pageCount(), c.pages) << c.items << " items";
    }
    // No room for a line, or no height at all: still pages to count, one line each.
    view.clear();
    for (int i = 0; i < 25; ++i)
        new QTreeWidgetItem(&view, QStringList{QString::number(i)});
    for (const QRect &area : {QRect(0, 0, 100, line - 1), QRect(0, 0, 100, 0), QRect(QPoint(0, 10), QPoint(100, 0))}) {
        options.deviceRect = area;
        printer.layout(options);
        EXPECT_EQ(printer.linesPerPage(), 1);
        EXPECT_EQ(printer.pageCount(), 25);
    }
}

} // namespace
