#include "kit/DisclosurePanel.h"
#include "kit/TitleLabel.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

TEST(DisclosurePanel, StartsConcealedWithTheButtonOnlyOnHover)
{
    kitTestApp();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *panel = new DisclosurePanel(QStringLiteral("Options"), &window);
    layout->addWidget(panel);
    panel->contentLayout()->addWidget(new QLabel(QStringLiteral("Match case"), panel->contentFrame()));
    window.show();
    DisclosureWidget *line = panel->disclosureWidget();
    EXPECT_TRUE(line->isConcealed());
    EXPECT_FALSE(panel->contentFrame()->isVisible());
    EXPECT_FALSE(line->toggleButton()->isVisible());
    EXPECT_EQ(line->toggleButton()->objectName(), QStringLiteral("disclosure-no-background"));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(line, &enter);
    EXPECT_TRUE(line->toggleButton()->isVisible());
}

TEST(DisclosurePanel, LeftClickRevealsAndShowsTheConcealTip)
{
    kitTestApp();
    DisclosurePanel panel(QStringLiteral("Options"));
    panel.show();
    DisclosureWidget *line = panel.disclosureWidget();
    line->setConcealTooltip(QStringLiteral("Hide the options"));
    line->setRevealTooltip(QStringLiteral("Show the options"));
    EXPECT_EQ(line->toggleButton()->toolTip(), QStringLiteral("Show the options"));
    const QImage downChevron = line->toggleButton()->icon().pixmap(16, 16).toImage();
    QSignalSpy revealed(line, &DisclosureWidget::revealed);
    QTest::mouseClick(line, Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_EQ(revealed.count(), 0);
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(revealed.count(), 1);
    EXPECT_FALSE(line->isConcealed());
    EXPECT_TRUE(panel.contentFrame()->isVisible());
    EXPECT_EQ(line->toggleButton()->toolTip(), QStringLiteral("Hide the options"));
    EXPECT_NE(line->toggleButton()->icon().pixmap(16, 16).toImage(), downChevron);
    line->toggleButton()->click();
    EXPECT_TRUE(line->isConcealed());
}

TEST(DisclosurePanel, MnemonicTogglesAndConcealAlwaysSignals)
{
    kitTestApp();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *panel = new DisclosurePanel(QStringLiteral("Fin&d options:"), &window);
    layout->addWidget(panel);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    DisclosureWidget *line = panel->disclosureWidget();
    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    EXPECT_FALSE(line->isConcealed());
    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(line->isConcealed());

    QSignalSpy concealed(line, &DisclosureWidget::concealed);
    panel->conceal();
    panel->conceal();
    EXPECT_EQ(concealed.count(), 2);

    line->setText(QStringLiteral("Options"));
    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(line->isConcealed());
}

TEST(DisclosureWidget, ManagesEachWidgetOnceAndKeepsTheButtonWhenAsked)
{
    kitTestApp();
    QWidget window;
    auto *line = new DisclosureWidget(1, QStringLiteral("More"), &window);
    auto *extra = new QLabel(QStringLiteral("extra"), &window);
    window.show();
    line->reveal();
    line->manage(extra);
    EXPECT_TRUE(extra->isVisible());
    line->manage(extra);
    line->manage(nullptr);
    QSignalSpy concealed(line, &DisclosureWidget::concealed);
    line->conceal();
    EXPECT_FALSE(extra->isVisible());
    line->reveal();
    EXPECT_TRUE(extra->isVisible());

    line->setButtonAlwaysShown(true);
    EXPECT_TRUE(line->toggleButton()->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(line, &leave);
    EXPECT_TRUE(line->toggleButton()->isVisible());
    line->setButtonAlwaysShown(false);
    QApplication::sendEvent(line, &leave);
    EXPECT_FALSE(line->toggleButton()->isVisible());
}

TEST(DisclosurePanel, HintShowsOnlyWhileConcealed)
{
    kitTestApp();
    DisclosurePanel panel(QStringLiteral("Options"));
    TitleLabel *label = panel.disclosureWidget()->titleLabel();
    EXPECT_TRUE(label->hintVisible());
    panel.reveal();
    EXPECT_FALSE(label->hintVisible());
    panel.setFrameStyle(QFrame::Box | QFrame::Plain);
    EXPECT_EQ(panel.lineWidth(), 1);
    EXPECT_EQ(panel.contentsMargins(), QMargins(1, 1, 1, 1));
}

}  // namespace
