#include "ShellTestSupport.h"

#include "ide/editor/Edit.h"
#include "ide/shell/HUD.h"
#include "ide/shell/WindowDrag.h"
#include "ide/shell/WindowGroup.h"
#include "kit/KestPopupMenu.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A document window, for the groups whose title lists editors.
class DragTestEditor : public QWidget, public Edit {
public:
    explicit DragTestEditor(const QString &caption)
    {
        setWindowTitle(caption);
        setFilePath(FilePath(QStringLiteral("/work/src/") + caption));
    }
    bool isModified() const override { return false; }
    void markClean() override {}
};

struct DragFixture : ::testing::Test {
    ShellApp app;
    KitSettings env;
    DockTestHost host;
    WindowGroup *left = nullptr;
    WindowGroup *right = nullptr;
    TestDockWindow *watch = nullptr;
    TestDockWindow *memory = nullptr;

    void SetUp() override
    {
        kitTestApp();
        auto *layout = new QHBoxLayout(&host);
        left = new WindowGroup(&host, QStringLiteral("DockLeftTop"));
        right = new WindowGroup(&host, QStringLiteral("DockRightTop"));
        layout->addWidget(left);
        layout->addWidget(right);
        watch = new TestDockWindow(QStringLiteral("Watch"), QStringLiteral("WatchWindow"), &host);
        memory = new TestDockWindow(QStringLiteral("Memory"), QStringLiteral("MemoryWindow"), &host);
        left->addWidget(watch, WindowGroup::Active);
        right->addWidget(memory, WindowGroup::Active);
        host.setGeometry(100, 100, 600, 400);
        host.show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        for (HUD *hud : HUD::allHUDs(&host))
            delete hud;
        QApplication::processEvents();
    }
    // Mouse events as the groups' filters see them, at global positions.
    static bool send(QWidget *to, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF local = to->mapFromGlobal(QPointF(global));
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, QPointF(global), QPointF(global), button, buttons, modifiers);
        QApplication::sendEvent(to, &event);
        return event.isAccepted();
    }
    static QPoint centre(QWidget *w) { return w->mapToGlobal(w->rect().center()); }
};

} // namespace

TEST_F(DragFixture, TearsOffOnlyPastTheStartDragDistance)
{
    const QPoint border = left->mapToGlobal(QPoint(0, left->height() / 2));
    send(left, QEvent::MouseButtonPress, border, Qt::LeftButton);
    send(left, QEvent::MouseMove, border + QPoint(50, 0), Qt::NoButton);
    EXPECT_EQ(floatingGroup(), nullptr) << "a press on the border does not track";
    send(left, QEvent::MouseButtonRelease, border + QPoint(50, 0), Qt::LeftButton);

    const QPoint start = centre(left);
    const int distance = QApplication::startDragDistance();
    send(left, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(left, QEvent::MouseMove, start + QPoint(distance, 0), Qt::NoButton);
    EXPECT_EQ(floatingGroup(), nullptr) << "exactly the distance does not tear off";
    send(left, QEvent::MouseMove, start + QPoint(distance, 1), Qt::NoButton);
    ASSERT_NE(floatingGroup(), nullptr);
    EXPECT_TRUE(dragInProgress());
    EXPECT_EQ(floatingGroup()->currentWidget(), watch);
    EXPECT_EQ(floatingGroup()->objectName(), QStringLiteral("Floating"));
    EXPECT_TRUE(left->isVisible()) << "the emptied group stays as a drop target";

    WindowGroup *floating = floatingGroup();
    send(floating, QEvent::MouseMove, centre(right), Qt::NoButton);
    EXPECT_EQ(dropTarget(), right);
    ASSERT_NE(dropIndicator(), nullptr);
    EXPECT_EQ(dropIndicator()->geometry(), QRect(right->mapToGlobal(QPoint(0, 0)), right->size()));
    send(floating, QEvent::MouseMove, centre(right) + QPoint(1, 1), Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(dropTarget(), nullptr) << "Control: no target";
    send(floating, QEvent::MouseMove, centre(right), Qt::NoButton);
    send(floating, QEvent::MouseButtonRelease, centre(right), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(dragInProgress());
    EXPECT_EQ(floatingGroup(), nullptr);
    EXPECT_EQ(right->currentWidget(), watch);
    EXPECT_TRUE(left->isHidden());
    EXPECT_EQ(env.stored(QStringLiteral("Environment/Watch/Perspectives/Standard/Dock Site Host")),
              QStringLiteral("DockRightTop"));
}

TEST_F(DragFixture, ControlAtTheReleaseOrNoGroupMakesAHeadsUpWindow)
{
    const QPoint start = centre(right);
    send(right, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(right, QEvent::MouseMove, start + QPoint(30, 30), Qt::NoButton);
    ASSERT_NE(floatingGroup(), nullptr);
    send(floatingGroup(), QEvent::MouseButtonRelease, centre(left), Qt::LeftButton, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(HUD::allHUDs(&host).size(), 1);
    HUD *hud = HUD::allHUDs(&host).first();
    EXPECT_EQ(hud->group()->currentWidget(), memory);
    EXPECT_TRUE(hud->isVisible());
    EXPECT_TRUE(left->openWindows().contains(watch));

    // Out of the heads-up window again, over no group: another one at the floating place.
    const QPoint hudStart = centre(hud->group());
    send(hud->group(), QEvent::MouseButtonPress, hudStart, Qt::LeftButton);
    send(hud->group(), QEvent::MouseMove, hudStart + QPoint(40, 0), Qt::NoButton);
    ASSERT_NE(floatingGroup(), nullptr);
    const QPoint nowhere(2000, 2000);
    send(floatingGroup(), QEvent::MouseMove, nowhere, Qt::NoButton);
    const QRect floatingPlace = floatingGroup()->geometry();
    send(floatingGroup(), QEvent::MouseButtonRelease, nowhere, Qt::LeftButton);
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(HUD::allHUDs(&host).size(), 1) << "the emptied heads-up window is pruned";
    HUD *second = HUD::allHUDs(&host).first();
    EXPECT_NE(second->objectName(), QString());
    EXPECT_EQ(second->group()->currentWidget(), memory);
    EXPECT_EQ(second->geometry(), floatingPlace);
}

TEST_F(DragFixture, ButtonsHiddenDuringADragGoAtTheRelease)
{
    auto *extra = new TestDockWindow(QStringLiteral("Stack"), QStringLiteral("StackWindow"), &host);
    right->addWidget(extra, WindowGroup::Show);
    QPointer<WindowGroupButton> button = right->buttonFor(extra);
    ASSERT_TRUE(button);

    // A press on a window button raises its window and starts tracking in its group.
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(right->currentWidget(), extra);
    const QPoint start = button->mapToGlobal(QPoint(5, 5));
    send(right, QEvent::MouseMove, start + QPoint(0, 40), Qt::NoButton);
    ASSERT_NE(floatingGroup(), nullptr);
    EXPECT_EQ(floatingGroup()->currentWidget(), extra);
    QApplication::processEvents();
    EXPECT_TRUE(button) << "kept hidden until the drop";
    EXPECT_TRUE(button->isHidden());
    send(floatingGroup(), QEvent::MouseButtonRelease, centre(left), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(button);
    EXPECT_EQ(left->currentWidget(), extra);
}

// The title is a handle: a press and a move past the distance tear the window off, as a press
// on the group does, and no list pops up; a click opens the editors' list only where the group
// holds editors.
TEST_F(DragFixture, ThePressOnATitleStartsTheDragAndOnlyAClickListsTheEditors)
{
    auto *title = left->findChild<QToolButton *>(QStringLiteral("DockTitle"));
    ASSERT_NE(title, nullptr);
    const QPoint start = centre(title);
    send(title, QEvent::MouseButtonPress, start, Qt::LeftButton);
    EXPECT_FALSE(left->allFilesMenu()->isVisible()) << "a press pops nothing up";
    send(title, QEvent::MouseMove, start + QPoint(40, 0), Qt::NoButton);
    ASSERT_NE(floatingGroup(), nullptr);
    EXPECT_EQ(floatingGroup()->currentWidget(), watch);
    send(floatingGroup(), QEvent::MouseButtonRelease, centre(right), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(right->currentWidget(), watch);
    EXPECT_FALSE(left->allFilesMenu()->isVisible()) << "the drop pops nothing up";
    EXPECT_FALSE(right->allFilesMenu()->isVisible());

    // A click on the title of a group of tool windows: nothing to list.
    auto *rightTitle = right->findChild<QToolButton *>(QStringLiteral("DockTitle"));
    ASSERT_NE(rightTitle, nullptr);
    send(rightTitle, QEvent::MouseButtonPress, centre(rightTitle), Qt::LeftButton);
    send(rightTitle, QEvent::MouseButtonRelease, centre(rightTitle), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(right->allFilesMenu()->isVisible());

    // With an editor in the group the click lists it.
    right->addWidget(new DragTestEditor(QStringLiteral("main.c")), WindowGroup::Show);
    send(rightTitle, QEvent::MouseButtonPress, centre(rightTitle), Qt::LeftButton);
    send(rightTitle, QEvent::MouseButtonRelease, centre(rightTitle), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(right->allFilesMenu()->isVisible());
    right->allFilesMenu()->close();
}
