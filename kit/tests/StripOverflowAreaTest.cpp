// A dock window's tool strip in a window narrower than the strip: what does not fit goes behind
// the overflow button, buttons from the end before fields, and every hidden command is in the
// button's menu; the window's own showing and hiding of its widgets stays its own.
#include "kit/KestPopupMenu.h"
#include "kit/StripOverflowArea.h"
#include "kit/WidgetStrip.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <memory>

namespace {

class StripOverflowAreaTest : public ::testing::Test {
protected:
    StripOverflowAreaTest()
    {
        kitTestApp();
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        strip = new WidgetStrip(window.get(), QStringLiteral("DockToolbar"));
        strip->setMargin(2);
        area = new StripOverflowArea(strip, window.get());
        layout->addWidget(area);
        layout->addStretch(1);
        // A command button, a toggle button of its own, a button with a menu; a labelled field;
        // two more command buttons after a stretch.
        first = commandButton("First");
        toggle = new QToolButton(strip);
        toggle->setText(QStringLiteral("Toggle"));
        toggle->setCheckable(true);
        strip->addWidget(toggle);
        strip->addSeparator();
        withMenu = new QToolButton(strip);
        withMenu->setText(QStringLiteral("Groups"));
        withMenu->setMenu(new QMenu(withMenu));
        withMenu->menu()->addAction(QStringLiteral("CPU"));
        withMenu->setPopupMode(QToolButton::InstantPopup);
        strip->addWidget(withMenu);
        strip->addSeparator();
        label = new QLabel(QStringLiteral("Find: "), strip);
        strip->addWidget(label);
        field = new QLineEdit(strip);
        field->setObjectName(QStringLiteral("find-field"));
        strip->addWidget(field);
        strip->addStretch(1);
        copy = commandButton("Copy");
        exportButton = commandButton("Export");
    }

    QToolButton *commandButton(const char *name)
    {
        auto *action = new QAction(QString::fromLatin1(name), window.get());
        QObject::connect(action, &QAction::triggered, window.get(), [this, name] { triggered << QString::fromLatin1(name); });
        auto *button = new QToolButton(strip);
        button->setDefaultAction(action);
        strip->addWidget(button);
        return button;
    }

    void showAt(int width)
    {
        window->resize(width, 200);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // The texts of the overflow menu's items as it opens, the lent field shown as "[field]".
    QStringList menuItems()
    {
        emit area->overflowMenu()->aboutToShow();
        QStringList items;
        for (QAction *item : area->overflowMenu()->actions()) {
            if (auto *lent = qobject_cast<QWidgetAction *>(item))
                items << (lent->defaultWidget()->findChild<QLineEdit *>() == field ? QStringLiteral("[field]")
                                                                                  : QStringLiteral("[?]"));
            else
                items << (item->isSeparator() ? QStringLiteral("|") : item->text());
        }
        return items;
    }

    void closeMenu()
    {
        emit area->overflowMenu()->aboutToHide();
        QApplication::processEvents();
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    WidgetStrip *strip = nullptr;
    StripOverflowArea *area = nullptr;
    QToolButton *first = nullptr, *toggle = nullptr, *withMenu = nullptr, *copy = nullptr, *exportButton = nullptr;
    QLabel *label = nullptr;
    QLineEdit *field = nullptr;
    QStringList triggered;
};

TEST_F(StripOverflowAreaTest, AWideWindowShowsEverythingAndNoOverflowButton)
{
    showAt(900);
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(area->overflowButton()->isVisible());
    EXPECT_TRUE(area->overflowed().isEmpty());
    for (QWidget *w : std::initializer_list<QWidget *>{first, toggle, withMenu, label, field, copy, exportButton})
        EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
}

TEST_F(StripOverflowAreaTest, ANarrowWindowHidesButtonsFromTheEndBeforeTheField)
{
    const int whole = strip->minimumSizeHint().width();
    // Room for the field and a few buttons only: the buttons after and before it go first.
    showAt(first->sizeHint().width() + toggle->sizeHint().width() + field->fontMetrics().averageCharWidth() * 12
           + label->sizeHint().width() + area->overflowButton()->sizeHint().width() + 16);
    ASSERT_LT(area->width(), whole);
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "nothing scrolls sideways";
    EXPECT_TRUE(area->overflowButton()->isVisible());
    EXPECT_TRUE(field->isVisible());
    EXPECT_TRUE(label->isVisible()) << "a field keeps its label";
    EXPECT_GE(field->width(), field->fontMetrics().averageCharWidth() * 12 - 1) << "a field keeps a usable width";
    EXPECT_EQ(area->overflowed(), (QList<QWidget *>{withMenu, copy, exportButton}));
    EXPECT_TRUE(first->isVisible());
    // The overflow button sits at the strip's right end, within the window.
    const QRect button = area->overflowButton()->geometry();
    EXPECT_EQ(button.right(), area->width() - 1);
    EXPECT_LE(field->mapTo(area, QPoint(field->width(), 0)).x(), button.left());

    // The menu holds the hidden commands in their order, the group's separator kept between them.
    EXPECT_EQ(menuItems(), (QStringList{"Groups", "|", "Copy", "Export"}));
    QAction *groups = area->overflowMenu()->actions().first();
    EXPECT_EQ(groups->menu(), withMenu->menu()) << "a button's menu is the item's submenu";
    area->overflowMenu()->actions().last()->trigger();
    EXPECT_EQ(triggered, QStringList{"Export"});
    closeMenu();
}

TEST_F(StripOverflowAreaTest, NarrowerStillTheFieldGoesIntoTheMenuAndComesBackWithItsText)
{
    showAt(first->sizeHint().width() + toggle->sizeHint().width() + area->overflowButton()->sizeHint().width() + 8);
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(field->isVisible());
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(menuItems(), (QStringList{"Groups", "|", "[field]", "Copy", "Export"}));
    // Typed into in the open menu, the field is the window's own field still.
    field->setText(QStringLiteral("main"));
    EXPECT_EQ(field->window(), area->overflowMenu());
    closeMenu();
    EXPECT_EQ(field->parentWidget(), strip);
    EXPECT_EQ(field->text(), QStringLiteral("main"));
    EXPECT_FALSE(field->isVisible()) << "back in the strip, still behind the button";
    // Widened, everything shows again in its place.
    window->resize(900, 200);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(field->isVisible());
    EXPECT_FALSE(area->overflowButton()->isVisible());
    const QLayout *row = strip->layout()->itemAt(0)->layout();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->indexOf(field), row->indexOf(label) + 1);
}

TEST_F(StripOverflowAreaTest, AToggleButtonWithoutACommandIsPressedFromTheMenu)
{
    showAt(first->sizeHint().width() + area->overflowButton()->sizeHint().width() + 8);
    ASSERT_TRUE(area->overflowed().contains(toggle));
    const QStringList items = menuItems();
    ASSERT_EQ(items.first(), QStringLiteral("Toggle"));
    QAction *item = area->overflowMenu()->actions().first();
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(toggle->isChecked());
    closeMenu();
}

TEST_F(StripOverflowAreaTest, WhatTheWindowHidesOrShowsStaysSo)
{
    showAt(first->sizeHint().width() + toggle->sizeHint().width() + area->overflowButton()->sizeHint().width() + 8);
    ASSERT_TRUE(area->overflowed().contains(copy));
    // Hidden by its window while behind the button: it stays hidden once there is room, and is
    // in no menu.
    copy->hide();
    QApplication::processEvents();
    EXPECT_FALSE(menuItems().contains(QStringLiteral("Copy")));
    closeMenu();
    window->resize(900, 200);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(copy->isVisible());
    EXPECT_TRUE(exportButton->isVisible());
    // Shown by its window again: it is the strip's to place once more.
    copy->show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(copy->isVisible());
    EXPECT_TRUE(area->overflowed().isEmpty());
}

TEST_F(StripOverflowAreaTest, TheOverflowButtonIsReachedByTabAndOpensItsMenuWithSpace)
{
    showAt(first->sizeHint().width() + toggle->sizeHint().width() + area->overflowButton()->sizeHint().width() + 8);
    QToolButton *more = area->overflowButton();
    EXPECT_TRUE(more->focusPolicy() & Qt::TabFocus);
    more->setFocus();
    QTest::keyClick(more, Qt::Key_Space);
    EXPECT_TRUE(area->overflowMenu()->isVisible());
    // Down to the lent field, typed into, Return: the window's field has the text and its
    // Return, and the menu closes.
    int returns = 0;
    QObject::connect(field, &QLineEdit::returnPressed, window.get(), [&returns] { ++returns; });
    for (int i = 0; i < 4 && !field->hasFocus(); ++i)
        QTest::keyClick(area->overflowMenu(), Qt::Key_Down);
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("abc"));
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(area->overflowMenu()->isVisible());
    EXPECT_EQ(field->text(), QStringLiteral("abc"));
    EXPECT_EQ(field->parentWidget(), strip);
    // Clicked into rather than reached by the keys (no item of the menu is current), the
    // field's Return closes the menu too.
    more->setFocus();
    QTest::keyClick(more, Qt::Key_Space);
    ASSERT_TRUE(area->overflowMenu()->isVisible());
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, field->height() / 2));
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(returns, 2);
    EXPECT_FALSE(area->overflowMenu()->isVisible());
    // Escape closes the menu and leaves everything where it was.
    more->setFocus();
    QTest::keyClick(more, Qt::Key_Space);
    ASSERT_TRUE(area->overflowMenu()->isVisible());
    QTest::keyClick(area->overflowMenu(), Qt::Key_Escape);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(area->overflowMenu()->isVisible());
    EXPECT_EQ(field->parentWidget(), strip);
}

// The spacing a window puts after a widget goes behind the button with it, so a narrow window
// keeps its first field (a memory window's Address) rather than room for hidden widgets.
TEST(StripOverflowArea, TheSpacingAfterAHiddenWidgetGoesWithIt)
{
    kitTestApp();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *strip = new WidgetStrip(&window);
    auto *area = new StripOverflowArea(strip, &window);
    layout->addWidget(area);
    auto *address = new QLineEdit(strip);
    address->setFixedWidth(100);
    strip->addWidget(address);
    strip->addSpacing(60);
    QList<QToolButton *> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons << new QToolButton(strip);
        buttons.last()->setText(QStringLiteral("B%1").arg(i));
        strip->addWidget(buttons.last());
        strip->addSpacing(60);
    }
    window.resize(100 + area->overflowButton()->sizeHint().width() + 30, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(address->isVisible());
    EXPECT_EQ(area->overflowed(), (QList<QWidget *>{buttons[0], buttons[1], buttons[2]}));
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    // Widened, the spacings come back with their buttons.
    window.resize(900, 100);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(area->overflowed().isEmpty());
    EXPECT_GE(buttons[1]->x() - buttons[0]->geometry().right(), 60);
}

} // namespace
