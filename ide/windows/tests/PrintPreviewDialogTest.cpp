// The print preview: the record laid out with the print command's geometry, the navigation
// over any number of pages (none included) and the page drawn scaled into its frame.
#include "ide/windows/PrintPreviewDialog.h"

#include "core/gui/PageGeometry.h"
#include "ide/editor/CodeEdit.h"
#include "kit/KestToolButton.h"
#include "ToolWindowsTestApp.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A printable of a fixed number of pages that fills its device rectangle on each and records
// what it was handed.
class PagesPrintable : public PrintInterface {
public:
    explicit PagesPrintable(int pages) : pages(pages) {}
    void begin(PrintOptions &options) override
    {
        began = options;
        beganDevice = options.painter && options.painter->isActive() ? options.painter->device() : nullptr;
        beganDpi = beganDevice ? beganDevice->logicalDpiY() : 0;
    }
    void layout(const PrintOptions &options) override { laidOut = options; }
    int pageCount() const override { return pages; }
    void printPage(int page) override
    {
        printed.append(page);
        laidOut.painter->fillRect(QRect(QPoint(0, 0), laidOut.deviceRect.size()), Qt::black);
    }

    int pages;
    PrintOptions began;
    PrintOptions laidOut;
    QPaintDevice *beganDevice = nullptr;
    int beganDpi = 0;
    QList<int> printed;
};

struct Preview {
    explicit Preview(int pages, const PageSetup &setup = {25, 25, 25, 25, 0, 0})
        : printable(pages), dialog(&printable, setup)
    {
    }
    QApplication &app = toolWindowsTestApp();
    PagesPrintable printable;
    PrintPreviewDialog dialog;

    KestToolButton *button(const char *name) const
    {
        return dialog.findChild<KestToolButton *>(QLatin1String(name));
    }
    QString label() const { return dialog.pageLabel()->text(); }
    // First, Previous, Next, Last: which are enabled.
    QString enabled() const
    {
        QString flags;
        for (const char *name : {"preview-first", "preview-previous", "preview-next", "preview-last"})
            flags += button(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return flags;
    }
};

TEST(PrintPreviewDialog, ThreePagesOpenOnTheFirstAndEndGoesToTheLast)
{
    Preview p(3);
    EXPECT_EQ(p.dialog.objectName(), QStringLiteral("Print Preview Dialog"));
    EXPECT_EQ(p.dialog.windowTitle(), QStringLiteral("Preview"));
    EXPECT_EQ(p.label(), QStringLiteral("Page 1 of 3"));
    EXPECT_EQ(p.enabled(), QStringLiteral("0011"));
    p.dialog.show();
    // The page keys are the dialog's shortcuts: they act while it is the active window.
    QApplication::setActiveWindow(&p.dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.dialog));
    QTest::keyClick(&p.dialog, Qt::Key_End);
    EXPECT_EQ(p.label(), QStringLiteral("Page 3 of 3"));
    EXPECT_EQ(p.enabled(), QStringLiteral("1100"));
    QTest::keyClick(&p.dialog, Qt::Key_PageUp);
    EXPECT_EQ(p.label(), QStringLiteral("Page 2 of 3"));
    EXPECT_EQ(p.enabled(), QStringLiteral("1111"));
    EXPECT_EQ(p.dialog.previewWidget()->scrollBar()->value(), 1);
    QTest::keyClick(&p.dialog, Qt::Key_Home);
    EXPECT_EQ(p.label(), QStringLiteral("Page 1 of 3"));
    QTest::keyClick(&p.dialog, Qt::Key_PageDown);
    EXPECT_EQ(p.dialog.current(), 1);
    QTest::mouseClick(p.button("preview-last"), Qt::LeftButton);
    EXPECT_EQ(p.dialog.current(), 2);
    QTest::mouseClick(p.button("preview-previous"), Qt::LeftButton);
    EXPECT_EQ(p.dialog.current(), 1);
    // The scroll bar turns pages too.
    p.dialog.previewWidget()->scrollBar()->setValue(0);
    EXPECT_EQ(p.label(), QStringLiteral("Page 1 of 3"));
}

TEST(PrintPreviewDialog, PageNumbersOutsideTheDocumentAreBroughtInside)
{
    struct Case {
        int pages;
        int asked;
        const char *label;
        const char *enabled;
    };
    const Case cases[] = {
        {3, 7, "Page 3 of 3", "1100"},
        {3, -4, "Page 1 of 3", "0011"},
        // One page: neither First nor Last.
        {1, 0, "Page 1 of 1", "0000"},
        {1, 5, "Page 1 of 1", "0000"},
        // Nothing to show: the first page of none, nothing to go to.
        {0, 0, "Page 1 of 0", "0000"},
        {0, 3, "Page 1 of 0", "0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, asked " << c.asked);
        Preview p(c.pages);
        p.dialog.setPageNumber(c.asked);
        EXPECT_EQ(p.label(), QLatin1String(c.label));
        EXPECT_EQ(p.enabled(), QLatin1String(c.enabled));
        EXPECT_GE(p.dialog.previewWidget()->scrollBar()->maximum(), 0);
    }
}

// The preview's record is the one the print command fills for the printer it starts from:
// page units, page rectangle and device rectangle alike.
TEST(PrintPreviewDialog, LaysThePagesOutWithThePrintCommandsGeometryAndResolution)
{
    toolWindowsTestApp();
    const int printerDpi = QPrinter(QPrinter::HighResolution).logicalDpiX();
    const PageSetup setups[] = {{25, 25, 25, 25, 0, 0}, {10, 20, 30, 40, 1, 0}, {15, 15, 20, 20, 0, 2}, {5, 5, 5, 5, 1, 26}};
    for (const PageSetup &setup : setups) {
        SCOPED_TRACE(testing::Message() << "paper " << setup.pageSize << " orientation " << setup.orientation);
        Preview p(2, setup);
        PrintOptions expected;
        setPageGeometry(expected, setup, printerDpi, printerDpi);
        const PrintOptions &laidOut = p.printable.laidOut;
        EXPECT_EQ(laidOut.pageWidth, expected.pageWidth);
        EXPECT_EQ(laidOut.pageHeight, expected.pageHeight);
        EXPECT_EQ(laidOut.pageRect, expected.pageRect);
        EXPECT_EQ(laidOut.deviceRect, expected.deviceRect);
        EXPECT_EQ(laidOut.printable, &p.printable);
        ASSERT_NE(laidOut.metrics, nullptr);
        EXPECT_EQ(laidOut.metrics->logicalDpiX(), printerDpi);
        // The fonts were prepared at that resolution, on an active painter.
        EXPECT_NE(p.printable.beganDevice, nullptr);
        EXPECT_EQ(p.printable.beganDpi, printerDpi);
        EXPECT_EQ(p.dialog.previewWidget()->options().deviceRect, expected.deviceRect);
    }
    // Landscape A4 swaps the page units before the margins are taken off.
    Preview landscape(1, {10, 20, 30, 40, 1, 0});
    EXPECT_EQ(landscape.printable.laidOut.pageWidth, 297);
    EXPECT_EQ(landscape.printable.laidOut.pageHeight, 210);
    EXPECT_EQ(landscape.printable.laidOut.pageRect, QRect(QPoint(10, 30), QPoint(297 - 20 - 1, 210 - 40 - 1)));
}

// An editor's pages break in the preview where they break on paper: the same lines per page
// and the same count as printing it to PDF, whatever the font size and paper.
TEST(PrintPreviewDialog, AnEditorsPagesBreakWhereThePrintoutsDo)
{
    toolWindowsTestApp();
    QTemporaryDir dir;
    for (const int paper : {0, 2}) {
        for (const int points : {8, 9, 10, 11, 12}) {
            SCOPED_TRACE(testing::Message() << "paper " << paper << ", " << points << " points");
            CodeEdit editor;
            QFont font = editor.font();
            font.setPointSize(points);
            editor.setFont(font);
            editor.setText(QStringLiteral("int line;\n").repeated(290));
            const PageSetup setup{25, 25, 25, 25, 0, paper};
            PrintPreviewDialog preview(&editor, setup);
            const int previewLines = editor.linesPerPage();
            const int previewPages = preview.pageCount();

            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
            QPainter painter(&printer);
            PrintOptions options;
            setPageGeometry(options, setup, printer.logicalDpiX(), printer.logicalDpiY());
            options.painter = &painter;
            options.metrics = &printer;
            options.printable = &editor;
            editor.begin(options);
            editor.layout(options);
            EXPECT_EQ(previewLines, editor.linesPerPage());
            EXPECT_EQ(previewPages, editor.pageCount());
            EXPECT_GE(previewPages, 4);
        }
    }
}

TEST(PrintPreviewDialog, ThePageStaysCentredAndInProportionLeftOfTheScrollBar)
{
    Preview p(2);
    p.dialog.show();
    PreviewWidget &widget = *p.dialog.previewWidget();
    EXPECT_EQ(widget.sizeHint(), QSize(500, 580));
    for (const QSize size : {QSize(500, 580), QSize(300, 700), QSize(900, 400)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        widget.resize(size);
        const QRect frame = widget.pageFrame(size);
        const int area = widget.scrollBar()->x();
        EXPECT_EQ(widget.scrollBar()->geometry().right(), size.width() - 3);
        EXPECT_EQ(widget.scrollBar()->height(), size.height() - 4);
        EXPECT_LE(frame.right(), area);
        EXPECT_GE(frame.left(), 0);
        EXPECT_LE(frame.bottom(), size.height());
        EXPECT_NEAR(frame.center().x(), area / 2, 2);
        EXPECT_NEAR(frame.center().y(), size.height() / 2, 11);
        // The page is k wide and g - 20 high, k in proportion to g - 20.
        EXPECT_NEAR(double(frame.width() + 2) / (frame.height() + 2), 210.0 / 297.0, 0.01);
    }
}

TEST(PrintPreviewDialog, PaintsTheShownPageScaledIntoTheSheetsPrintedArea)
{
    Preview p(3);
    p.dialog.show();
    PreviewWidget &widget = *p.dialog.previewWidget();
    widget.resize(500, 580);
    p.dialog.setPageNumber(1);
    const QImage image = widget.grab().toImage();
    ASSERT_FALSE(p.printable.printed.isEmpty());
    EXPECT_EQ(p.printable.printed.last(), 1);
    // The filled device rectangle lies inside the sheet by the margins: 25 mm of 210 across.
    const QRect frame = widget.pageFrame(widget.size());
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = frame.top() + 2; y < frame.bottom() - 2; ++y)
        for (int x = frame.left() + 2; x < frame.right() - 2; ++x)
            if (qGray(image.pixel(x, y)) < 64) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const double perMm = (frame.width()) / 210.0;
    EXPECT_NEAR(left - frame.left(), 25 * perMm, 3);
    EXPECT_NEAR(frame.right() - right, 25 * perMm, 3);
    EXPECT_NEAR(top - frame.top(), 25 * perMm, 3);
    EXPECT_NEAR(frame.bottom() - bottom, 25 * perMm, 3);
}

} // namespace
