// The paper table against the toolkit's own page sizes, and the page and device rectangles of
// the printing settings.
#include "core/gui/PageGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PageGeometry, EveryPapersPointsMillimetresAndToolkitSizeAgree)
{
    for (int index = 0; index < paperSizeCount - 1; ++index) {
        const PaperSize *paper = findPaperSize(index);
        ASSERT_NE(paper, nullptr);
        SCOPED_TRACE(paper->name);
        // The miniature's points are within a millimetre and a half of the layout's millimetres,
        // which are whole ones cut short of the paper.
        EXPECT_NEAR(paper->widthPoints, paper->widthMm * 72 / 25.4, 4);
        EXPECT_NEAR(paper->heightPoints, paper->heightMm * 72 / 25.4, 4);
        const QSizeF mm = QPageSize(paper->id).size(QPageSize::Millimeter);
        EXPECT_LE(paper->widthMm, mm.width());
        EXPECT_LE(paper->heightMm, mm.height());
        EXPECT_GT(paper->widthMm, mm.width() - 1.5);
        EXPECT_GT(paper->heightMm, mm.height() - 1.5);
    }
    EXPECT_EQ(findPaperSize(30)->widthPoints, 1);
    EXPECT_EQ(findPaperSize(31), nullptr);
    // What cannot be printed on is printed on A4.
    for (int index : {-1, 30, 31})
        EXPECT_EQ(printedPaperSize(index).id, QPageSize::A4) << index;
}

TEST(PageGeometry, RectanglesLieInsideTheMarginsInMillimetresAndDevicePixels)
{
    struct Case {
        PageSetup setup;
        int dpi;
        QSize units;
        QRect page;
        QRect device;
    };
    const Case cases[] = {
        // 254 dots per inch: ten pixels a millimetre.
        {{25, 20, 30, 15, 0, 0}, 254, {210, 297}, {QPoint(25, 30), QPoint(189, 281)}, {QPoint(250, 300), QPoint(1899, 2819)}},
        {{25, 20, 30, 15, 1, 0}, 254, {297, 210}, {QPoint(25, 30), QPoint(276, 194)}, {QPoint(250, 300), QPoint(2769, 1949)}},
        // Letter at 72 dots per inch: a pixel is a point.
        {{10, 10, 10, 10, 0, 2}, 72, {215, 279}, {QPoint(10, 10), QPoint(204, 268)}, {QPoint(28, 28), QPoint(28 + 552 - 1, 28 + 734 - 1)}},
        // Margins wider than the paper leave an empty rectangle, not a negative count of lines.
        {{150, 150, 10, 10, 0, 9}, 254, {148, 210}, {QPoint(150, 10), QPoint(-3, 199)}, {QPoint(1500, 100), QPoint(-21, 1999)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "paper " << c.setup.pageSize << " at " << c.dpi);
        PrintOptions options;
        setPageGeometry(options, c.setup, c.dpi, c.dpi);
        EXPECT_EQ(QSize(options.pageWidth, options.pageHeight), c.units);
        EXPECT_EQ(options.pageRect, c.page);
        EXPECT_EQ(options.deviceRect, c.device);
    }
}

} // namespace
