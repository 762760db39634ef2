// The styles' remaining parts, drawn onto images: the menu part of a tool button with its small
// arrow, header sections, title bars, the message-box pictures, the menu bar's focus rule, the
// scrollable-menu hint, the rectangles a kit menu's items were drawn in, and the tool bar
// handle's cursor.
#include "kit/KestOffice2007Style.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestStyle.h"
#include "kit/KestToolBar.h"
#include "KitTestApp.h"

#include <QAction>
#include <QHelpEvent>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace {

int countColour(const QImage &image, const QRect &area, QRgb colour)
{
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            found += image.pixel(x, y) == colour;
    return found;
}

// The menu part of a split tool button shows the small arrow (5, 3 and 1 pixels) in the button
// text colour, or the mid colour when disabled, and the part's panel only while raised.
TEST(KestStyle, AToolButtonsMenuPartHasItsSmallArrow)
{
    kitTestApp();
    KestStyle style;
    const QRgb text = qRgb(1, 2, 3), mid = qRgb(90, 91, 92);
    for (const bool enabled : {true, false}) {
        for (const bool hovered : {false, true}) {
            QImage image(40, 20, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            QStyleOptionToolButton option;
            option.rect = image.rect();
            option.state = QStyle::State_AutoRaise | (enabled ? QStyle::State_Enabled : QStyle::State_None)
                           | (hovered ? QStyle::State_MouseOver : QStyle::State_None);
            option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
            option.features = QStyleOptionToolButton::MenuButtonPopup;
            option.palette.setColor(QPalette::ButtonText, text);
            option.palette.setColor(QPalette::Disabled, QPalette::Mid, mid);
            style.drawComplexControl(QStyle::CC_ToolButton, &option, &painter, nullptr);
            painter.end();
            const QRect part = style.subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, nullptr);
            ASSERT_TRUE(part.isValid());
            EXPECT_EQ(countColour(image, part, enabled ? text : mid), 9) << enabled << hovered;
            EXPECT_EQ(image.pixel(part.center().x(), part.top() + 1) == qRgb(0xb6, 0xbd, 0xd2), enabled && hovered)
                << enabled << hovered;
        }
    }
}

TEST(KestStyle, HeaderSectionsAreShadedPanelsDottedWhenOn)
{
    kitTestApp();
    KestStyle style;
    struct Case {
        QStyle::State state;
        bool dotted;
    } cases[] = {{QStyle::State_Enabled, false}, {QStyle::State_Enabled | QStyle::State_On, true},
                 {QStyle::State_Enabled | QStyle::State_On | QStyle::State_Sunken, false}};
    for (const Case &c : cases) {
        QImage image(30, 16, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        QStyleOptionHeader option;
        option.rect = image.rect();
        option.state = c.state;
        option.palette.setColor(QPalette::Button, qRgb(200, 200, 200));
        option.palette.setColor(QPalette::Light, qRgb(255, 255, 255));
        style.drawControl(QStyle::CE_HeaderSection, &option, &painter, nullptr);
        painter.end();
        const QRect inside = image.rect().adjusted(1, 1, -1, -1);
        const int light = countColour(image, inside, qRgb(255, 255, 255));
        EXPECT_EQ(light > 0, c.dotted) << int(c.state);
        EXPECT_GT(countColour(image, inside, qRgb(200, 200, 200)), 0) << int(c.state);
    }
}

TEST(KestStyle, TitleBarsAreDarkWithTheirCaptionAndButtons)
{
    kitTestApp();
    KestStyle style;
    QImage image(200, 22, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionTitleBar option;
    option.rect = image.rect();
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    option.titleBarState = Qt::WindowActive;
    option.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    option.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarCloseButton;
    option.text = QStringLiteral("Watch 1");
    option.palette.setColor(QPalette::Active, QPalette::Dark, qRgb(20, 40, 60));
    option.palette.setColor(QPalette::Active, QPalette::HighlightedText, qRgb(250, 250, 0));
    style.drawComplexControl(QStyle::CC_TitleBar, &option, &painter, nullptr);
    painter.end();
    const QRect label = style.subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, nullptr);
    EXPECT_EQ(image.pixel(label.left() + 1, 1), qRgb(20, 40, 60));
    EXPECT_GT(countColour(image, label, qRgb(250, 250, 0)), 0) << "the caption";
    const QRect close = style.subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, nullptr);
    ASSERT_TRUE(close.isValid());
    EXPECT_GT(countColour(image, close, qRgb(0x0a, 0x24, 0x6a)), 0) << "the close button's raised panel";
}

TEST(KestStyle, MessageBoxesShowTheKitsOwnPictures)
{
    kitTestApp();
    KestStyle style;
    const struct {
        QStyle::StandardPixmap which;
        QSize size;
    } images[] = {{QStyle::SP_MessageBoxInformation, {32, 32}},
                  {QStyle::SP_MessageBoxWarning, {31, 32}},
                  {QStyle::SP_MessageBoxCritical, {32, 32}}};
    QImage previous;
    for (const auto &entry : images) {
        const QIcon icon = style.standardIcon(entry.which);
        EXPECT_EQ(icon.availableSizes(), QList<QSize>{entry.size});
        const QImage image = icon.pixmap(entry.size).toImage();
        EXPECT_EQ(image, KestStyle::messageBoxImage(entry.which).toImage());
        EXPECT_NE(image, previous);
        previous = image;
    }
    EXPECT_FALSE(style.standardIcon(QStyle::SP_DirIcon).isNull());
}

// An active menu-bar item is highlighted only while the bar has the focus; an open one always
// shows the look that joins its menu.
TEST(KestStyle, MenuBarItemsHighlightOnlyWhileTheBarHasTheFocus)
{
    kitTestApp();
    QMainWindow window;
    auto *bar = window.menuBar();
    bar->addMenu(QStringLiteral("&File"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    KestStyle plain;
    KestOffice2007Style office;
    for (QStyle *style : {static_cast<QStyle *>(&plain), static_cast<QStyle *>(&office)}) {
        const auto draw = [&](QStyle::State state) {
            QImage image(40, 20, QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            QStyleOptionMenuItem item;
            item.rect = image.rect();
            item.state = QStyle::State_Enabled | state;
            item.text = QStringLiteral("&File");
            item.palette.setColor(QPalette::Button, qRgb(236, 236, 236));
            style->drawControl(QStyle::CE_MenuBarItem, &item, &painter, bar);
            return image.pixel(1, 10);
        };
        window.setFocus();
        ASSERT_FALSE(bar->hasFocus());
        EXPECT_EQ(draw(QStyle::State_Selected), qRgb(236, 236, 236)) << style->objectName().toStdString();
        bar->setFocus();
        ASSERT_TRUE(bar->hasFocus());
        EXPECT_NE(draw(QStyle::State_Selected), qRgb(236, 236, 236)) << style->objectName().toStdString();
        window.setFocus();
        EXPECT_NE(draw(QStyle::State_Selected | QStyle::State_Sunken), qRgb(236, 236, 236));
    }
}

TEST(KestStyle, OnlyAKitMenuMarkedScrollableScrolls)
{
    kitTestApp();
    KestStyle plain;
    KestOffice2007Style office;
    KestPopupMenu menu;
    QMenu other;
    for (QStyle *style : {static_cast<QStyle *>(&plain), static_cast<QStyle *>(&office)}) {
        const int own = style->styleHint(QStyle::SH_Menu_Scrollable, nullptr, &other);
        EXPECT_EQ(style->styleHint(QStyle::SH_Menu_Scrollable, nullptr, &menu), own);
        menu.setScrollable(true);
        EXPECT_EQ(style->styleHint(QStyle::SH_Menu_Scrollable, nullptr, &menu), 1);
        menu.setScrollable(false);
    }
}

// A menu with item tips keeps where each item was drawn and shows an item's tip over it; the
// rectangles go with the items.
TEST(KestPopupMenu, ItemsWithTipsKeepTheirDrawnRectangles)
{
    kitTestApp();
    KestOffice2007Style style;
    KestPopupMenu menu;
    menu.setStyle(&style);
    QAction *open = menu.addAction(QStringLiteral("&Open"));
    QAction *save = menu.addAction(QStringLiteral("&Save"));
    EXPECT_FALSE(menu.keepsItemRects());
    menu.setItemTip(save, QStringLiteral("Writes the file"));
    ASSERT_TRUE(menu.keepsItemRects());
    menu.popup(QPoint(50, 50));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.repaint();
    EXPECT_EQ(menu.itemRect(open), menu.actionGeometry(open));
    EXPECT_EQ(menu.itemRect(save), menu.actionGeometry(save));

    const QPoint over = menu.actionGeometry(save).center();
    QHelpEvent help(QEvent::ToolTip, over, menu.mapToGlobal(over));
    QApplication::sendEvent(&menu, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Writes the file"));
    QToolTip::hideText();

    menu.removeAction(save);
    EXPECT_FALSE(menu.itemRect(save).isValid());
    menu.clearItems();
    EXPECT_FALSE(menu.itemRect(open).isValid());
    menu.hide();
    menu.setStyle(nullptr);
}

TEST(KestToolBar, TheHandleShowsTheSizeAllCursor)
{
    kitTestApp();
    QMainWindow window;
    auto *bar = new KestToolBar(&window, QStringLiteral("Build"));
    bar->addAction(QStringLiteral("Build"));
    window.addToolBar(bar);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStyleOptionToolBar option;
    option.initFrom(bar);
    option.features = QStyleOptionToolBar::Movable;
    option.state |= QStyle::State_Horizontal;
    const QRect handle = bar->style()->subElementRect(QStyle::SE_ToolBarHandle, &option, bar);
    ASSERT_TRUE(handle.isValid());
    QMouseEvent over(QEvent::MouseMove, QPointF(handle.center()), bar->mapToGlobal(QPointF(handle.center())),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &over);
    EXPECT_EQ(bar->cursor().shape(), Qt::SizeAllCursor) << handle.x() << "," << handle.y() << " " << handle.width();
    const QPoint past(handle.right() + 20, handle.center().y());
    QMouseEvent away(QEvent::MouseMove, QPointF(past), bar->mapToGlobal(QPointF(past)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &away);
    EXPECT_NE(bar->cursor().shape(), Qt::SizeAllCursor);
}

} // namespace
