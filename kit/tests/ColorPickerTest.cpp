#include "kit/ColorToolButton.h"
#include "kit/PaletteStrip.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

namespace {

QImage render(QWidget &w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::gray);
    w.render(&image);
    return image;
}

int checkedSwatches(const ColorGrid &grid)
{
    int n = 0;
    for (int i = 0; i < KitPalette::size; ++i)
        n += grid.button(i)->isChecked() ? 1 : 0;
    return n;
}

}  // namespace

TEST(KitPalette, HoldsFortyNamedColoursInGridOrder)
{
    const KitPalette &palette = kitPalette();
    EXPECT_EQ(palette.name(0), "Black");
    EXPECT_EQ(palette.color(1), QColor(153, 51, 0));
    EXPECT_EQ(palette.name(31), "Grey-25%");
    EXPECT_EQ(palette.color(39), QColor(255, 255, 255));
    EXPECT_FALSE(palette.color(40).isValid());
    EXPECT_EQ(palette.colorForName("Lavender"), QColor(204, 153, 255));
    EXPECT_EQ(palette.nameForColor(QColor(51, 153, 102)), "Sea Green");
    EXPECT_TRUE(palette.nameForColor(QColor(1, 2, 3)).isEmpty());
    EXPECT_EQ(colorNameText(QColor(171, 205, 239)), "#abcdef");
}

TEST(ColorGrid, ShowsFiveRowsOfEightSwatchesWithHexTooltips)
{
    kitTestApp();
    ColorGrid grid;
    grid.show();
    EXPECT_EQ(grid.button(0)->toolTip(), "#000000");
    EXPECT_EQ(grid.button(39)->toolTip(), "#ffffff");
    // Index order runs along the rows: 8 to a row, 5 rows.
    EXPECT_EQ(grid.button(1)->y(), grid.button(0)->y());
    EXPECT_GT(grid.button(1)->x(), grid.button(0)->x());
    EXPECT_EQ(grid.button(8)->x(), grid.button(0)->x());
    EXPECT_GT(grid.button(8)->y(), grid.button(0)->y());
    EXPECT_GT(grid.button(32)->y(), grid.button(24)->y());
    EXPECT_EQ(grid.button(39)->y(), grid.button(32)->y());
    for (int i = 0; i < KitPalette::size; ++i)
        EXPECT_EQ(grid.button(i)->color(), kitPalette().color(i)) << i;
}

TEST(ColorGrid, MarksOnlyTheChosenColour)
{
    kitTestApp();
    ColorGrid grid;
    QSignalSpy changed(&grid, &ColorGrid::colorChanged);
    grid.setColor(QColor(255, 0, 0));
    EXPECT_EQ(checkedSwatches(grid), 1);
    EXPECT_TRUE(grid.button(16)->isChecked());
    grid.setColor(QColor(1, 2, 3));  // not in the palette
    EXPECT_EQ(checkedSwatches(grid), 0);
    grid.setColor(QColor());
    EXPECT_EQ(checkedSwatches(grid), 0);
    EXPECT_EQ(changed.count(), 3);
}

TEST(ColorToolButton, AutomaticAndGridSwatchesExcludeEachOther)
{
    kitTestApp();
    ColorToolButton button(QColor(0, 0, 255));
    QSignalSpy changed(&button, &ColorToolButton::colorChanged);
    button.menuAboutToShow();
    ColorGrid *grid = button.grid();
    StaticColorToolButton *automatic = button.automaticEntry();
    ASSERT_TRUE(grid && automatic);
    EXPECT_TRUE(grid->button(13)->isChecked());
    EXPECT_FALSE(automatic->isChecked());

    QTest::mouseClick(automatic, Qt::LeftButton);
    EXPECT_FALSE(button.color().isValid());
    EXPECT_TRUE(automatic->isChecked());
    EXPECT_EQ(checkedSwatches(*grid), 0);

    QTest::mouseClick(grid->button(26), Qt::LeftButton);
    EXPECT_EQ(button.color(), QColor(255, 255, 0));
    EXPECT_FALSE(automatic->isChecked());
    EXPECT_EQ(checkedSwatches(*grid), 1);
    EXPECT_TRUE(grid->button(26)->isChecked());
    // Clicking the swatch that is already on keeps it on and reports nothing new.
    QTest::mouseClick(grid->button(26), Qt::LeftButton);
    EXPECT_TRUE(grid->button(26)->isChecked());
    EXPECT_EQ(changed.count(), 2);
}

TEST(ColorToolButton, ChoosingFromTheOpenPopupClosesIt)
{
    kitTestApp();
    QWidget window;
    auto *button = new ColorToolButton(QColor(Qt::black), &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bool clicked = false;
    QTimer::singleShot(0, button, [&] {
        QMenu *popup = button->popup();
        if (popup->isVisible() && button->pressing()) {
            QTest::mouseClick(button->grid()->button(9), Qt::LeftButton);
            clicked = true;
        } else {
            popup->close();
        }
    });
    // A press on the drop-down strip runs the popup until a choice closes it.
    QTest::mousePress(button, Qt::LeftButton, {}, button->dropdownRect().center());
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(button->popup()->isVisible());
    EXPECT_FALSE(button->pressing());
    EXPECT_EQ(button->color(), QColor(255, 102, 0));
}

TEST(ColorToolButton, AreasSizeAndSwatch)
{
    kitTestApp();
    ColorToolButton button(QColor(0, 128, 0));
    EXPECT_EQ(button.sizeHint(), QSize(31, 20));
    button.resize(31, 20);
    EXPECT_EQ(button.buttonRect(), QRect(QPoint(0, 0), QPoint(21, 19)));
    EXPECT_EQ(button.dropdownRect(), QRect(QPoint(22, 0), QPoint(30, 19)));
    QImage face = render(button);
    EXPECT_EQ(face.pixelColor(10, 10), QColor(0, 128, 0));
    EXPECT_NE(face.pixelColor(26, 10), QColor(0, 128, 0));

    button.removePopup();
    EXPECT_EQ(button.sizeHint(), QSize(20, 20));
    EXPECT_EQ(button.buttonRect(), button.rect());
    EXPECT_TRUE(button.dropdownRect().isNull());
    face = render(button);
    EXPECT_EQ(face.pixelColor(26, 10), QColor(0, 128, 0));  // the whole face is the swatch now

    // Automatic: white hatched with black.
    button.setColor(QColor());
    face = render(button);
    bool white = false, black = false;
    for (int x = 4; x < 26; ++x) {
        white |= face.pixelColor(x, 10) == QColor(Qt::white);
        black |= face.pixelColor(x, 10) == QColor(Qt::black);
    }
    EXPECT_TRUE(white && black);
}

TEST(ColorToolButton, TooltipNamesTheColourInsideAMainWindow)
{
    kitTestApp();
    ColorToolButton loose(QColor(1, 2, 3));
    EXPECT_EQ(loose.toolTip(), "Color");
    QMainWindow window;
    auto *button = new ColorToolButton(QColor(), &window);
    button->setColor(QColor(255, 153, 0));
    EXPECT_EQ(button->toolTip(), "Color (#ff9900)");
}

TEST(ColorToolButton, PopupOpensWhereItFits)
{
    const QRect desktop(0, 0, 1000, 800);
    const QSize button(31, 20), popup(200, 180);
    // Below, or above near the bottom.
    EXPECT_EQ(ColorToolButton::popupPosition({100, 100}, button, popup, desktop, false), QPoint(100, 119));
    EXPECT_EQ(ColorToolButton::popupPosition({100, 700}, button, popup, desktop, false), QPoint(100, 520));
    // On a vertical toolbar: right of the button, or left of it near the right edge.
    EXPECT_EQ(ColorToolButton::popupPosition({100, 100}, button, popup, desktop, true), QPoint(130, 100));
    EXPECT_EQ(ColorToolButton::popupPosition({960, 100}, button, popup, desktop, true), QPoint(760, 100));
}

TEST(PaletteStrip, KindsLayOutTheirRows)
{
    kitTestApp();
    struct Case {
        int kind;
        int buttons;
        int rowLength;
    } cases[] = {{1, 20, 10}, {2, 25, 5}};
    for (const Case &c : cases) {
        QWidget holder;
        auto *strip = new PaletteStrip(&holder, "palette", c.kind, false);
        holder.show();
        const QStringList &names = c.kind == 1 ? paletteFillNamesNoGrays() : paletteFillNames();
        ASSERT_EQ(names.size(), c.buttons);
        QList<int> rows;
        for (const QString &name : names) {
            QToolButton *b = strip->button(name);
            ASSERT_TRUE(b) << name.toStdString();
            if (!rows.contains(b->y()))
                rows << b->y();
        }
        EXPECT_EQ(rows.size(), c.buttons / c.rowLength) << c.kind;
        EXPECT_EQ(strip->button(names.at(c.rowLength))->x(), strip->button(names.at(0))->x());
        EXPECT_EQ(strip->button("Steel") != nullptr, c.kind != 1);
    }
}

TEST(PaletteStrip, ReportsFillsAndClear)
{
    kitTestApp();
    EXPECT_EQ(colorIdForName("Red"), 1);
    EXPECT_EQ(colorIdForName("Dark Maroon"), 25);
    EXPECT_EQ(colorIdForName("Mauve"), 0);
    QWidget holder;
    auto *strip = new PaletteStrip(&holder, "palette", 1, true);
    holder.show();
    QList<int> fills;
    QStringList names;
    QObject::connect(strip, qOverload<KestLinearGradient::Fill>(&PaletteStrip::selected),
                     [&](int fill) { fills << fill; });
    QObject::connect(strip, qOverload<const QString &>(&PaletteStrip::selected),
                     [&](const QString &name) { names << name; });
    QTest::mouseClick(strip->button("Blue"), Qt::LeftButton);
    QTest::mouseClick(strip->button("Clear"), Qt::LeftButton);
    EXPECT_EQ(fills, (QList<int>{8, 0}));
    EXPECT_EQ(names, (QStringList{"Blue", "Clear"}));
    EXPECT_TRUE(holder.isVisible());  // a strip outside a popup leaves its window open
    EXPECT_GT(strip->button("Clear")->width(), 3 * strip->button("Blue")->width());
}

TEST(PaletteStrip, ClosesThePopupThatHoldsIt)
{
    kitTestApp();
    QMenu menu;
    auto *strip = new PaletteStrip(nullptr, "palette", 2, false);
    auto *item = new QWidgetAction(&menu);
    item->setDefaultWidget(strip);
    menu.addAction(item);
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QTest::mouseClick(strip->button("Gray"), Qt::LeftButton);
    EXPECT_FALSE(menu.isVisible());
}
