#include "kit/KestFrame.h"
#include "kit/KestMacStyle.h"
#include "kit/KestScrollBar.h"
#include "kit/KestStatusBar.h"
#include "kit/KestToolBar.h"
#include "kit/KitHost.h"
#include "kit/WidgetStrip.h"
#include "FakeKitHost.h"
#include "KitSettings.h"
#include "KitTestApp.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/PropertyClass.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QSlider>

namespace {

QImage renderBar(QWidget &w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    w.render(&image);
    return image;
}

// Polls for up to ten seconds: a loaded machine may be slow to run timers.
template <typename Predicate> bool barWaitUntil(Predicate done)
{
    for (int i = 0; i < 1000 && !done(); ++i)
        QTest::qWait(10);
    return done();
}

bool bluish(QRgb c)
{
    return qBlue(c) > qRed(c) + 40;
}

bool greyish(QRgb c)
{
    return std::abs(qRed(c) - qBlue(c)) < 20 && std::abs(qGreen(c) - qBlue(c)) < 20;
}

TEST(KestFrame, DrawsAOnePixelBoxWhateverTheStyle)
{
    kitTestApp();
    for (int style : {QFrame::Box | QFrame::Plain, QFrame::StyledPanel | QFrame::Sunken,
                      QFrame::Panel | QFrame::Raised, QFrame::WinPanel | QFrame::Sunken}) {
        KestFrame frame;
        frame.setFrameStyle(style);
        frame.setFrameColor(QColor(255, 0, 0));
        frame.resize(40, 30);
        const QImage image = renderBar(frame);
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0)) << style;
        EXPECT_EQ(image.pixel(39, 29), qRgb(255, 0, 0)) << style;
        EXPECT_NE(image.pixel(1, 1), qRgb(255, 0, 0)) << style;
        EXPECT_NE(image.pixel(38, 28), qRgb(255, 0, 0)) << style;
    }
    KestFrame none;
    none.setFrameStyle(QFrame::NoFrame);
    none.setFrameColor(QColor(255, 0, 0));
    none.resize(40, 30);
    EXPECT_NE(renderBar(none).pixel(0, 0), qRgb(255, 0, 0));
}

TEST(KestFrame, HorizontalLineAndCornerWidget)
{
    kitTestApp();
    KestFrame frame;
    frame.setFrameStyle(QFrame::HLine | QFrame::Plain);
    frame.setFrameColor(QColor(0, 128, 0));
    frame.resize(50, 10);
    const QImage image = renderBar(frame);
    EXPECT_EQ(image.pixel(25, 5), qRgb(0, 128, 0));
    EXPECT_NE(image.pixel(25, 0), qRgb(0, 128, 0));

    auto *corner = new QLabel(QStringLiteral("x"), &frame);
    corner->resize(10, 8);
    frame.setCornerWidget(corner);
    frame.show();
    frame.resize(120, 60);
    EXPECT_EQ(corner->pos(), QPoint(110, 52));
}

TEST(KestFrame, CloseWithPopupClosesTheMenuToo)
{
    kitTestApp();
    QMenu menu;
    menu.addAction(QStringLiteral("Colours"));
    auto *frame = new KestFrame(&menu);
    menu.popup(QPoint(10, 10));
    EXPECT_TRUE(menu.isVisible());
    frame->closeWithPopup();
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(frame->isVisible());
}

TEST(KestProgressBar, BlueCoversTheDonePartOfTheInside)
{
    kitTestApp();
    EXPECT_EQ(progressDoneWidth(102, 100, 50), 50);
    EXPECT_EQ(progressDoneWidth(102, 3, 1), 34);  // rounded up
    EXPECT_EQ(progressDoneWidth(102, 0, 5), 0);
    EXPECT_EQ(progressDoneWidth(102, 100, -1), 0);

    KestProgressBar bar;
    bar.resize(102, 16);
    bar.setProgress(50, 100);
    QImage image = renderBar(bar);
    EXPECT_TRUE(bluish(image.pixel(1, 8)));
    EXPECT_TRUE(bluish(image.pixel(50, 8)));
    EXPECT_TRUE(greyish(image.pixel(51, 8)));
    EXPECT_TRUE(greyish(image.pixel(100, 8)));
    EXPECT_NE(image.pixel(0, 0), qRgb(163, 163, 163));
    EXPECT_EQ(image.pixel(1, 0), qRgb(163, 163, 163));

    bar.reset();
    image = renderBar(bar);
    EXPECT_TRUE(greyish(image.pixel(20, 8)));
}

TEST(KestProgressBar, TotalBelowTheProgressFallsBackToGrey)
{
    kitTestApp();
    KestProgressBar bar;
    bar.resize(102, 16);
    bar.setProgress(60);
    bar.setTotalSteps(40);
    EXPECT_EQ(bar.totalSteps(), -1);
    EXPECT_TRUE(greyish(renderBar(bar).pixel(20, 8)));
    // The new progress counts when the new total is checked: 10 of 40 is drawable.
    bar.setProgress(10, 40);
    EXPECT_EQ(bar.totalSteps(), 40);
    EXPECT_TRUE(bluish(renderBar(bar).pixel(10, 8)));
}

QPoint subControlCentre(KestScrollBar &bar, QStyle::SubControl sub)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    if (bar.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, sub, &bar).center();
}

TEST(KestScrollBar, ArrowAtTheEndKeepsAskingToMove)
{
    kitTestApp();
    KestScrollBar bar(Qt::Vertical);
    bar.setRange(0, 10);
    bar.setValue(10);
    bar.resize(16, 200);
    bar.show();
    QSignalSpy down(&bar, &KestScrollBar::moveDown);
    QSignalSpy up(&bar, &KestScrollBar::moveUp);
    const QPoint arrow = subControlCentre(bar, QStyle::SC_ScrollBarAddLine);
    QTest::mousePress(&bar, Qt::LeftButton, {}, arrow);
    EXPECT_EQ(down.count(), 1);
    EXPECT_TRUE(bar.repeatTimer()->isActive());
    EXPECT_EQ(bar.repeatTimer()->interval(), 500);
    EXPECT_TRUE(barWaitUntil([&] { return down.count() >= 2; }));
    EXPECT_EQ(bar.repeatTimer()->interval(), 50);
    EXPECT_TRUE(barWaitUntil([&] { return down.count() >= 4; }));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, arrow);
    EXPECT_FALSE(bar.repeatTimer()->isActive());
    const int afterRelease = down.count();
    QTest::qWait(150);
    EXPECT_EQ(down.count(), afterRelease);
    EXPECT_EQ(up.count(), 0);
}

TEST(KestScrollBar, ArrowBeforeTheEndOnlyScrolls)
{
    kitTestApp();
    KestScrollBar bar(Qt::Horizontal);
    bar.setRange(0, 10);
    bar.setValue(3);
    bar.resize(200, 16);
    bar.show();
    QSignalSpy right(&bar, &KestScrollBar::moveRight);
    QSignalSpy left(&bar, &KestScrollBar::moveLeft);
    const QPoint arrow = subControlCentre(bar, QStyle::SC_ScrollBarAddLine);
    QTest::mousePress(&bar, Qt::LeftButton, {}, arrow);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, arrow);
    EXPECT_EQ(right.count(), 0);
    EXPECT_GT(bar.value(), 3);
    bar.setValue(0);
    const QPoint back = subControlCentre(bar, QStyle::SC_ScrollBarSubLine);
    QTest::mousePress(&bar, Qt::LeftButton, {}, back);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, back);
    EXPECT_EQ(left.count(), 1);
}

TEST(KestScrollBar, WheelCanBeLeftToTheParent)
{
    kitTestApp();
    KestScrollBar bar(Qt::Vertical);
    bar.setRange(0, 100);
    bar.resize(16, 200);
    bar.setWheelEnabled(false);
    QWheelEvent wheel(QPointF(8, 100), QPointF(8, 100), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&bar, &wheel);
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(bar.value(), 0);
}

TEST(KestSlider, ButtonsStepTheSlider)
{
    kitTestApp();
    KestSlider strip;
    strip.slider()->setRange(0, 10);
    strip.slider()->setValue(5);
    strip.increaseButton()->click();
    EXPECT_EQ(strip.slider()->value(), 6);
    strip.decreaseButton()->click();
    strip.decreaseButton()->click();
    EXPECT_EQ(strip.slider()->value(), 4);
}

TEST(WidgetStrip, StretchFlagAndSeparators)
{
    kitTestApp();
    WidgetStrip strip;
    EXPECT_EQ(strip.frameStyle(), 0);
    strip.addWidget(new QLabel(QStringLiteral("a")));
    EXPECT_FALSE(strip.stretched());
    strip.addSeparator();
    EXPECT_EQ(strip.findChildren<WidgetStripSeparator *>().size(), kitMacLook() ? 0 : 1);
    strip.addStretch(1);
    EXPECT_TRUE(strip.stretched());
    strip.ensurePolished();
    EXPECT_FALSE(strip.stretched());
    WidgetStripSeparator separator;
    EXPECT_FALSE(separator.isEnabled());
    EXPECT_EQ(separator.sizeHint().height(), 0);
}

TEST(WidgetStrip, NoSeparatorUnderTheMacLook)
{
    kitTestApp();
    QStyle *before = QApplication::style();
    const QString beforeName = before->name();
    QApplication::setStyle(new KestMacStyle);
    EXPECT_TRUE(kitMacLook());
    WidgetStrip strip;
    strip.addWidget(new QLabel(QStringLiteral("a")));
    strip.addSeparator();
    EXPECT_TRUE(strip.findChildren<WidgetStripSeparator *>().isEmpty());
    QApplication::setStyle(beforeName.isEmpty() ? QStringLiteral("Fusion") : beforeName);
    EXPECT_FALSE(kitMacLook());
}

TEST(WidgetSeparator, LineStaysAtColumnOneWhenVertical)
{
    kitTestApp();
    WidgetSeparator vertical(5, nullptr, true);
    EXPECT_EQ(vertical.sizeHint(), QSize(5, 0));
    vertical.resize(5, 20);
    QImage image = renderBar(vertical);
    EXPECT_EQ(image.pixel(1, 10), qRgb(204, 204, 204));
    EXPECT_NE(image.pixel(2, 10), qRgb(204, 204, 204));
    WidgetSeparator horizontal(nullptr, false);
    EXPECT_EQ(horizontal.sizeHint(), QSize(0, 3));
    horizontal.resize(20, 3);
    image = renderBar(horizontal);
    EXPECT_EQ(image.pixel(10, 1), qRgb(204, 204, 204));
}

TEST(KestToolBar, VisibilityIsRecordedPerPerspective)
{
    kitTestApp();
    KitSettings settings;
    KitHostInstalled installed;
    installed.host.perspective = QStringLiteral("Debug");
    QMainWindow window;
    auto *bar = new KestToolBar(&window, QStringLiteral("BuildToolbar"));
    bar->setWindowTitle(QStringLiteral("Build"));
    window.addToolBar(bar);
    window.show();
    const QString key = QStringLiteral("Environment/Build Toolbar/Perspectives/Debug/Show");
    bar->perspectiveVisibilityProperty(QStringLiteral("Debug"), true)->setValue(true);
    EXPECT_EQ(settings.stored(key), QStringLiteral("Yes"));
    bar->hide();
    EXPECT_FALSE(bar->perspectiveVisibilityProperty(QStringLiteral("Debug"), true)->toBool());
    EXPECT_NE(settings.stored(key), QStringLiteral("Yes"));

    bar->show();
    EXPECT_TRUE(bar->perspectiveVisibilityProperty(QStringLiteral("Debug"), true)->toBool());
    installed.host.setPerspectiveRecordingSuspended(true);
    bar->hide();
    installed.host.setPerspectiveRecordingSuspended(false);
    EXPECT_TRUE(bar->perspectiveVisibilityProperty(QStringLiteral("Debug"), true)->toBool());
    EXPECT_EQ(bar->perspectiveVisibilityProperty(QStringLiteral("Debug"), true)->propertyClass()->shortText(),
              QStringLiteral("Show Build Toolbar"));
    // The Options page lists the rows under their perspective, so the five read apart.
    EXPECT_EQ(bar->perspectiveVisibilityProperty(QStringLiteral("Debug"), true)->propertyClass()->group(),
              QStringLiteral("Debug Perspective"));
}

TEST(KestToolBar, PerspectiveListGivesTheDefaults)
{
    kitTestApp();
    KitSettings settings;
    QMainWindow window;
    KestToolBar bar(&window, QStringLiteral("DebugToolbar"));
    bar.setWindowTitle(QStringLiteral("Debug"));
    bar.setPerspectives(QStringLiteral("Debug, Standard"));
    EXPECT_TRUE(bar.shownInPerspective(QStringLiteral("Standard")));
    EXPECT_FALSE(bar.shownInPerspective(QStringLiteral("Browse")));
}

struct StatusBarFixture : ::testing::Test {
    KitSettings settings;
    void SetUp() override
    {
        kitTestApp();
        settings.settings->setting(EnvironmentSettings::ErrorDisplayTimeout)->setValue(QStringLiteral("2"));
    }
};

TEST_F(StatusBarFixture, ErrorBandOutlastsPlainMessagesForTheTimeout)
{
    KestStatusBar bar;
    bar.resize(400, 22);
    bar.error(QStringLiteral("Build failed"));
    EXPECT_EQ(bar.kind(), KestStatusBar::Error);
    bar.note(QStringLiteral("Ready"));
    EXPECT_EQ(bar.kind(), KestStatusBar::Error);
    EXPECT_EQ(bar.specialText(), QStringLiteral("Build failed"));
    const QImage image = renderBar(bar);
    EXPECT_GT(qRed(image.pixel(30, 11)), qBlue(image.pixel(30, 11)) + 60);  // the red band
    QTest::qWait(2200);
    bar.note(QStringLiteral("Ready."));
    EXPECT_EQ(bar.kind(), KestStatusBar::Plain);
    EXPECT_EQ(bar.specialText(), QStringLiteral("Ready."));
}

TEST_F(StatusBarFixture, FindBandEndsBeforeThePermanentWidgets)
{
    KestStatusBar bar;
    auto *field = new QLabel(QStringLiteral("Ln 1, Col 1"));
    bar.addPermanentWidget(field);
    bar.resize(400, 22);
    bar.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar));
    bar.find(QStringLiteral("Search wrapped past the end of the file and started again from the top"));
    EXPECT_EQ(bar.kind(), KestStatusBar::Find);
    const QImage image = bar.grab().toImage();
    const int b = field->x();
    const QRgb inside = image.pixel(3, 11);
    EXPECT_GT(qBlue(inside), qRed(inside));  // the purple-blue find band
    EXPECT_EQ(image.pixel(b - 4, 11), bar.palette().color(QPalette::Button).rgb());
}

TEST_F(StatusBarFixture, ContextMenuLeavesTheMessageAlone)
{
    KestStatusBar bar;
    bar.resize(400, 22);
    bar.warning(QStringLiteral("Low memory"));
    QTest::qWait(2100);
    QSignalSpy spy(&bar, &KestStatusBar::contextMenuRequested);
    QObject::connect(&bar, &KestStatusBar::contextMenuRequested, &bar,
            [&bar] { bar.showMessage(QStringLiteral("Menu item tip")); });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(105, 105));
    QApplication::sendEvent(&bar, &event);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toPoint(), QPoint(105, 105));
    EXPECT_EQ(bar.specialText(), QStringLiteral("Low memory"));
    EXPECT_EQ(bar.kind(), KestStatusBar::Warning);
    bar.removeMessage();
    EXPECT_TRUE(bar.specialText().isEmpty());
}

TEST(KitHost, OnlyWebAndMailLinksLeaveTheProgram)
{
    kitTestApp();
    KitHostInstalled installed;
    const struct {
        const char *url;
        bool passes;
    } cases[] = {
        {"http://www.drevik.example/news", true},
        {"https://www.drevik.example/", true},
        {"HTTPS://www.drevik.example/", true},
        {"mailto:support@drevik.example", true},
        {"file:///usr/share/applications/xterm.desktop", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"ftp://ftp.drevik.example/", false},
        {"smb://host/share", false},
        {"http://", false},
        {"", false},
        {"  ", false},
    };
    for (const auto &c : cases) {
        const QString url = QString::fromLatin1(c.url);
        EXPECT_EQ(isExternalBrowserUrl(url), c.passes) << c.url;
        installed.host.urls.clear();
        EXPECT_EQ(kitShowExternalUrl(nullptr, url), c.passes) << c.url;
        EXPECT_EQ(installed.host.urls.size(), c.passes ? 1 : 0) << c.url;
    }
}

}  // namespace
