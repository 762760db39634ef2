#include "kit/KestLinearGradient.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>

namespace {

QImage painted(const KestLinearGradient &g, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    g.paint(painter, 0, 0, w - 1, h - 1);
    return image;
}

TEST(Gradient, DefaultPaintsBlackWithoutEdges)
{
    const QImage image = painted(KestLinearGradient(), 10, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(0, 0, 0));
}

TEST(Gradient, EdgesFollowTheFillId)
{
    const QImage edged = painted(KestLinearGradient(3873), 12, 8);
    const QRgb edge = qRgb(224, 224, 224);
    EXPECT_EQ(edged.pixel(0, 4), edge);
    EXPECT_EQ(edged.pixel(11, 4), edge);
    EXPECT_EQ(edged.pixel(5, 0), edge);
    EXPECT_EQ(edged.pixel(5, 7), edge);
    EXPECT_EQ(edged.pixel(5, 4), qRgb(232, 232, 232));
    const QImage plain = painted(KestLinearGradient(33), 12, 8);
    for (const QPoint p : {QPoint(0, 4), QPoint(11, 4), QPoint(5, 0), QPoint(5, 7)})
        EXPECT_EQ(plain.pixel(p), qRgb(232, 232, 232));
    KestLinearGradient g(3873);
    EXPECT_EQ(g.fillId() & 0xff, 33);
}

TEST(Gradient, EmptyPresetsLeaveNoStopsButKeepColours)
{
    for (int id : {0, 26, 58, 200, 255}) {
        KestLinearGradient g(1);
        g.setFill(id);
        EXPECT_EQ(g.stopCount(), 0) << id;
        EXPECT_EQ(g.textColor(), QColor(255, 255, 255)) << id;
    }
    EXPECT_EQ(KestLinearGradient(50).stopCount(), 4);
    EXPECT_EQ(KestLinearGradient::fillName(1), QStringLiteral("Red"));
    EXPECT_EQ(KestLinearGradient::fillName(25), QStringLiteral("Dark Maroon"));
}

TEST(Gradient, TwoStopsMatchTheReferenceRows)
{
    KestLinearGradient g;
    g.addStop(0, QColor(10, 200, 30));
    g.addStop(1, QColor(250, 20, 130));
    const int h = 30;
    const QImage image = painted(g, 4, h);
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral(TARVEX_TEST_DATA "/gradient_rows.py"), QString::number(h),
                  QStringLiteral("10"), QStringLiteral("200"), QStringLiteral("30"),
                  QStringLiteral("250"), QStringLiteral("20"), QStringLiteral("130")});
    if (!python.waitForFinished(10000) || python.exitCode() != 0)
        GTEST_SKIP() << "python3 is not available";
    const QStringList rows = QString::fromLatin1(python.readAllStandardOutput()).split(
        QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), h);
    for (int y = 0; y < h; ++y) {
        const QStringList v = rows[y].split(QLatin1Char(' '));
        EXPECT_EQ(image.pixel(2, y), qRgb(v[0].toInt(), v[1].toInt(), v[2].toInt())) << "row " << y;
    }
    EXPECT_EQ(image.pixel(0, 0), qRgb(10, 200, 30));
    EXPECT_NE(image.pixel(0, h - 1), qRgb(250, 20, 130));
}

TEST(Gradient, RowsAfterTheLastStopFadeToWhiteAndBeforeTheFirstAreClamped)
{
    KestLinearGradient late;
    late.addStop(0.5f, QColor(0, 0, 0));
    late.addStop(0.75f, QColor(100, 100, 100));
    const QImage image = painted(late, 2, 100);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));  // before the first stop
    EXPECT_EQ(image.pixel(0, 49), qRgb(0, 0, 0));
    EXPECT_GT(qRed(image.pixel(0, 99)), 240);  // toward white after the last stop
}

TEST(Gradient, StopsAreSharedUntilChanged)
{
    KestLinearGradient a(8);
    KestLinearGradient b = a;
    EXPECT_TRUE(a.sharesStopsWith(b));
    b.addStop(0.5f, Qt::red);
    EXPECT_FALSE(a.sharesStopsWith(b));
    EXPECT_EQ(a.stopCount(), 2);
    EXPECT_EQ(b.stopCount(), 3);
    b.addStop(0.5f, Qt::blue);
    EXPECT_EQ(b.stopCount(), 3);
    KestLinearGradient c = a;
    c.clearStops();
    EXPECT_EQ(a.stopCount(), 2);
    EXPECT_EQ(c.stopCount(), 0);
}

TEST(Gradient, RoundedImageCutsTwelveCornerPixels)
{
    const QImage image = KestLinearGradient(8 | KestLinearGradient::AllEdges).roundedImage(16, 16);
    int transparent = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            transparent += qAlpha(image.pixel(x, y)) == 0;
    EXPECT_EQ(transparent, 12);
    EXPECT_EQ(image.pixel(1, 1), qRgb(40, 81, 142));
}

TEST(Gradient, PercentageBarShowsOneLookAtTheEnds)
{
    kitTestApp();
    QFont font;
    int split = -1;
    const QImage none = drawPercentageBar(QStringLiteral("x"), font, 0.0f, &split).toImage();
    EXPECT_EQ(split, 0);
    const QImage all = drawPercentageBar(QStringLiteral("x"), font, 1.0f, &split).toImage();
    EXPECT_EQ(split, all.width());
    const int y = all.height() - 3;
    for (int x = 2; x < all.width() - 2; x += 3) {
        EXPECT_EQ(none.pixel(x, y), qRgb(232, 232, 232)) << x;
        EXPECT_EQ(all.pixel(x, y), qRgb(110, 202, 98)) << x;
    }
}

}  // namespace
