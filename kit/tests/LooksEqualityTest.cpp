// Gradient equality and the tool button's four looks: an equal look is kept without a repaint,
// the fill preset is not compared, stops compare as 32-bit floats; the disclosure toggle's icons.
#include "kit/DisclosurePanel.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestToolButton.h"

#include "KitTestApp.h"

#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

KestLinearGradient twoStops(float middle)
{
    KestLinearGradient gradient;
    gradient.addStop(0, Qt::black);
    gradient.addStop(middle, Qt::gray);
    gradient.addStop(1, Qt::white);
    return gradient;
}

TEST(GradientEquality, ComparesColoursAndStopsButNotTheFill)
{
    // A preset against the same stops and colours made by hand: only the fill differs.
    KestLinearGradient a(5);
    KestLinearGradient b;
    for (auto it = a.stops().cbegin(); it != a.stops().cend(); ++it)
        b.addStop(it.key(), it.value());
    for (const int edge : {int(KestLinearGradient::TopEdge), int(KestLinearGradient::BottomEdge),
                           int(KestLinearGradient::LeftEdge), int(KestLinearGradient::RightEdge)})
        b.setEdgeColor(edge, a.edgeColor(edge));
    b.setTextColor(a.textColor());
    ASSERT_NE(a.fillId(), b.fillId());
    EXPECT_TRUE(a == b);
    a.setEdgeColor(KestLinearGradient::TopEdge, Qt::red);
    EXPECT_FALSE(a == b);
    b.setEdgeColor(KestLinearGradient::TopEdge, Qt::red);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(twoStops(0.5f) == twoStops(0.50001f));
    KestLinearGradient text = twoStops(0.5f);
    text.setTextColor(QColor(48, 48, 48));
    EXPECT_FALSE(text == twoStops(0.5f));
    EXPECT_TRUE(KestLinearGradient() == KestLinearGradient());
}

TEST(ToolButtonLooks, AnEqualLookIsKeptAndTheLooksAreRebuiltOnce)
{
    kitTestApp();
    KestToolButton button;
    const KestLinearGradient normal = twoStops(0.3f);
    const KestLinearGradient other = twoStops(0.7f);
    button.setLooks(normal, other, QStringLiteral("Tab"));
    EXPECT_FALSE(button.looksDirty());
    EXPECT_TRUE(button.look(1) == other && button.look(2) == other && button.look(3) == other);
    EXPECT_TRUE(button.toolTip().isEmpty());
    const qint64 icon = button.icon().cacheKey();
    button.setNormalLook(twoStops(0.3f));
    EXPECT_FALSE(button.looksDirty());
    button.setNormalLook(other);
    EXPECT_TRUE(button.looksDirty());
    EXPECT_EQ(button.icon().cacheKey(), icon);
    button.rebuildLooks();
    EXPECT_FALSE(button.looksDirty());
    EXPECT_NE(button.icon().cacheKey(), icon);
}

QIcon filled(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

TEST(DisclosureIcons, TheConcealedIconShowsAtOnceAndTheRevealedOneAfterReveal)
{
    kitTestApp();
    DisclosureWidget toggle(1, QString());
    toggle.conceal();
    const QIcon revealed = filled(Qt::green);
    const QIcon concealed = filled(Qt::red);
    toggle.setIcons(revealed, concealed);
    EXPECT_TRUE(toggle.isConcealed());
    EXPECT_EQ(toggle.toggleButton()->icon().cacheKey(), concealed.cacheKey());
    toggle.reveal();
    EXPECT_EQ(toggle.toggleButton()->icon().cacheKey(), revealed.cacheKey());
}

} // namespace
