#include "kit/KestLabel.h"
#include "kit/ProgressLabel.h"
#include "kit/TitleLabel.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

namespace {

QImage renderOnWhite(QWidget &w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(KestLabel, ShowsTheParentsPictureAlignedWithTheParent)
{
    kitTestApp();
    QWidget parent;
    QPixmap picture(20, 20);
    picture.fill(Qt::blue);
    {
        QPainter p(&picture);
        p.fillRect(10, 0, 10, 20, Qt::red);
    }
    QPalette palette = parent.palette();
    palette.setBrush(parent.backgroundRole(), QBrush(picture));
    parent.setPalette(palette);
    auto *label = new KestLabel(QString(), &parent);
    label->setGeometry(5, 0, 40, 20);
    const QImage image = renderOnWhite(*label);
    // Column 0 of the label is column 5 of the parent's tiling: blue; column 5 is 10: red.
    EXPECT_EQ(image.pixel(0, 10), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(5, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(15, 10), qRgb(0, 0, 255));
}

TEST(KestLabel, SignalsContextMenuAndDoubleClick)
{
    kitTestApp();
    KestLabel label(QStringLiteral("text"));
    QSignalSpy menu(&label, &KestLabel::contextMenuRequested);
    QSignalSpy twice(&label, &KestLabel::doubleClicked);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(40, 50));
    QApplication::sendEvent(&label, &event);
    EXPECT_TRUE(event.isAccepted());
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).toPoint(), QPoint(40, 50));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(&label, &dbl);
    EXPECT_EQ(twice.count(), 1);
}

TEST(MessageBoxTitleLabel, IconPushesTheTextRight)
{
    kitTestApp();
    MessageBoxTitleLabel label(QStringLiteral("Excessive size"));
    EXPECT_EQ(label.indent(), 20);
    const int plainWidth = label.minimumSizeHint().width();
    QPixmap icon(32, 32);
    icon.fill(Qt::green);
    label.setIcon(icon);
    EXPECT_EQ(label.indent(), 52);
    EXPECT_GE(label.minimumSizeHint().width(), plainWidth + 32);
    EXPECT_EQ(label.sizeHint(), label.minimumSizeHint());
    EXPECT_GE(label.minimumHeight(), QFontMetrics(label.font()).height() * 2);

    label.setGradient(KestLinearGradient(46));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), KestLinearGradient(46).textColor());
    label.resize(300, 60);
    const QImage image = renderOnWhite(label);
    EXPECT_EQ(image.pixel(10 + 16, 30), qRgb(0, 255, 0));  // the icon at x 10, centred
}

TEST(TitleLabel, HintInNavyAndLineAfterIt)
{
    kitTestApp();
    TitleLabel label(QStringLiteral("Options"));
    label.setHint(QStringLiteral("(3 set)"));
    label.setLineColor(QColor(255, 0, 0));
    label.resize(300, 24);
    QImage image = renderOnWhite(label);
    const int withHint = label.lineStart();
    bool navy = false;
    for (int x = 0; x < withHint && !navy; ++x)
        for (int y = 0; y < 24 && !navy; ++y)
            navy = image.pixel(x, y) == qRgb(0, 0, 128);
    EXPECT_TRUE(navy);
    EXPECT_EQ(image.pixel(withHint + 10, 12), qRgb(255, 0, 0));

    label.setHintVisible(false);
    image = renderOnWhite(label);
    const QFontMetrics metrics(label.font());
    EXPECT_EQ(label.lineStart(), metrics.horizontalAdvance(QStringLiteral("Options")) + metrics.horizontalAdvance(' '));
    EXPECT_LT(label.lineStart(), withHint);
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 24; ++y)
            ASSERT_NE(image.pixel(x, y), qRgb(0, 0, 128));

    const QSize hint = label.sizeHint();
    EXPECT_EQ(hint.width(), 6 + metrics.horizontalAdvance(QStringLiteral("Options")) + 2
                                + metrics.horizontalAdvance(QStringLiteral("(3 set)")) + 2);
}

TEST(TextIconLabel, SegmentsBeyondTwentyAreIgnored)
{
    kitTestApp();
    TextIconLabel label;
    label.setText(0, QStringLiteral("Build"));
    label.setBold(1, true);
    label.setText(1, QStringLiteral("failed"));
    const QSize before = label.sizeHint();
    label.setText(20, QStringLiteral("ignored"));
    label.setBold(25, true);
    label.setPixmap(20, QPixmap(16, 16));
    EXPECT_EQ(label.sizeHint(), before);
    EXPECT_TRUE(label.text(20).isEmpty());
    EXPECT_TRUE(label.isBold(1));
    QFont bold = label.font();
    bold.setWeight(QFont::Bold);
    EXPECT_EQ(before.width(), 2 + 4 + QFontMetrics(label.font()).horizontalAdvance(QStringLiteral("Build")) + 2
                                  + QFontMetrics(bold).horizontalAdvance(QStringLiteral("failed")) + 2);
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    label.setPixmap(2, icon);
    EXPECT_EQ(label.sizeHint().width(), before.width() + 16);
}

TEST(ProgressLabel, BarTakesAThirdAndSplitsByProgress)
{
    kitTestApp();
    ProgressLabel label;
    label.resize(300, 20);
    label.show();
    EXPECT_EQ(label.barWidth(), 100);
    label.setTotalSteps(4);
    label.setProgress(1);
    EXPECT_EQ(label.doneWidth(), 24);
    EXPECT_EQ(label.remainingWidth(), 74);
    label.setProgress(9);
    EXPECT_EQ(label.progress(), 4);
    EXPECT_EQ(label.doneWidth(), 98);
    EXPECT_EQ(label.remainingWidth(), 0);
    label.incrementProgress(-3);
    EXPECT_EQ(label.progress(), 1);
    for (int bad : {0, -3}) {
        label.setTotalSteps(bad);
        EXPECT_EQ(label.totalSteps(), 4);
    }
    label.resize(900, 20);
    EXPECT_EQ(label.barWidth(), 150);
}

}  // namespace
