#include "ShellTestSupport.h"

#include "ide/shell/HUD.h"
#include "ide/shell/KestSplitter.h"
#include "ide/shell/Layout.h"
#include "ide/shell/WindowDrag.h"
#include "ide/shell/WindowGroup.h"
#include "properties/EnvironmentPropertyValue.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct HudFixture : ::testing::Test {
    ShellApp app;
    KitSettings env;
    DockTestHost host;

    void SetUp() override
    {
        kitTestApp();
        host.resize(400, 300);
        host.show();
    }
    void TearDown() override
    {
        for (HUD *hud : HUD::allHUDs(&host))
            delete hud;
    }
    QStringList hudList() const
    {
        return env.settings->setting(EnvironmentSettings::HUDList)->toStringList(false);
    }
    static QString key(const HUD *hud, const QString &leaf)
    {
        return QStringLiteral("Environment/") + hud->name() + leaf;
    }
    // A dock window placed in the HUD's middle group for the current perspective, as a drop does.
    TestDockWindow *dropInto(HUD *hud, const QString &title)
    {
        auto *window = new TestDockWindow(title, title + QStringLiteral("Window"), &host);
        hud->middleGroup()->addWidget(window, WindowGroup::Active);
        return window;
    }
    void setPerspective(const QString &name)
    {
        host.perspective = name;
        for (HUD *hud : HUD::allHUDs(&host))
            hud->applyPerspective(name);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(HudFixture, NamesItsGroupsAfterItsUuidAndJoinsTheList)
{
    const QUuid uuid = QUuid::createUuid();
    auto *hud = new HUD(&host, uuid);
    const QString name = QStringLiteral("HUD ") + uuid.toString(QUuid::WithBraces);
    EXPECT_EQ(hud->objectName(), name);
    EXPECT_EQ(name.size(), 4 + 38);
    EXPECT_TRUE(hud->isWindow());
    EXPECT_EQ(hud->windowFlags() & Qt::Tool, Qt::Tool);
    EXPECT_EQ(hud->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(hud->windowTitle(), QString());
    EXPECT_EQ(hud->splitter()->objectName(), name + QStringLiteral(" Splitter"));
    EXPECT_EQ(hud->splitter()->orientation(), Qt::Horizontal);
    ASSERT_EQ(hud->splitter()->count(), 3);
    EXPECT_EQ(hud->splitter()->widget(0), hud->leftGroup());
    EXPECT_EQ(hud->splitter()->widget(1), hud->middleGroup());
    EXPECT_EQ(hud->splitter()->widget(2), hud->rightGroup());
    EXPECT_EQ(hud->leftGroup()->objectName(), name + QStringLiteral(" Left"));
    EXPECT_EQ(hud->middleGroup()->objectName(), name + QStringLiteral(" Middle"));
    EXPECT_EQ(hud->rightGroup()->objectName(), name + QStringLiteral(" Right"));
    EXPECT_EQ(hud->group(), hud->middleGroup());
    EXPECT_EQ(hudList(), QStringList({uuid.toString(QUuid::WithBraces)}));

    HUD *fresh = HUD::newHUD(&host);
    EXPECT_NE(fresh->uuid(), uuid);
    EXPECT_FALSE(fresh->isVisible());
    EXPECT_FALSE(fresh->perspectiveVisibility(QStringLiteral("Standard"))->toBool());
    EXPECT_EQ(hudList().size(), 2);
}

TEST_F(HudFixture, GeometryIsStoredAsFourNumbersAndReadBack)
{
    const QUuid uuid = QUuid::createUuid();
    const QString geometryKey = QStringLiteral("Environment/HUD ") + uuid.toString(QUuid::WithBraces)
        + QStringLiteral("/Geometry");
    env.settings->writeSetting(geometryKey, QStringLiteral("30,40,320,200"));
    auto *hud = new HUD(&host, uuid);
    EXPECT_EQ(hud->geometry(), QRect(30, 40, 320, 200));
    hud->show();
    hud->setGeometry(50, 60, 300, 180);
    QApplication::processEvents();
    EXPECT_EQ(env.stored(geometryKey), QStringLiteral("50,60,300,180"));
    hud->resize(280, 170);
    QApplication::processEvents();
    EXPECT_EQ(env.stored(geometryKey), QStringLiteral("50,60,280,170"));

    // An unparsable text leaves the default geometry.
    const QUuid other = QUuid::createUuid();
    env.settings->writeSetting(QStringLiteral("Environment/HUD ") + other.toString(QUuid::WithBraces)
                                   + QStringLiteral("/Geometry"),
                               QStringLiteral("left,top"));
    HUD plain(&host, QUuid::createUuid());
    HUD unparsed(&host, other);
    EXPECT_EQ(unparsed.size(), plain.size());
}

TEST_F(HudFixture, VisibilityFollowsEachPerspective)
{
    HUD *hud = HUD::newHUD(&host);
    dropInto(hud, QStringLiteral("Watch"));
    hud->show();
    QApplication::processEvents();
    EXPECT_EQ(env.stored(key(hud, QStringLiteral("/Perspectives/Standard"))), QStringLiteral("Yes"));

    // Never shown in Debug: hidden there, and the Standard setting stays.
    setPerspective(QStringLiteral("Debug"));
    EXPECT_FALSE(hud->isVisible());
    EXPECT_TRUE(hud->perspectiveVisibility(QStringLiteral("Standard"))->toBool());
    EXPECT_FALSE(hud->perspectiveVisibility(QStringLiteral("Debug"))->toBool());
    setPerspective(QStringLiteral("Standard"));
    EXPECT_TRUE(hud->isVisible());
    EXPECT_EQ(hud->middleGroup()->currentWidget()->objectName(), QStringLiteral("WatchWindow"));

    // Hidden by the user in Standard: it stays hidden there.
    hud->hide();
    EXPECT_FALSE(hud->perspectiveVisibility(QStringLiteral("Standard"))->toBool());
    setPerspective(QStringLiteral("Debug"));
    setPerspective(QStringLiteral("Standard"));
    EXPECT_FALSE(hud->isVisible());
}

TEST_F(HudFixture, HidingEveryGroupHidesTheHud)
{
    HUD *hud = HUD::newHUD(&host);
    TestDockWindow *watch = dropInto(hud, QStringLiteral("Watch"));
    hud->show();
    QApplication::processEvents();
    ASSERT_TRUE(hud->isVisible());
    hud->middleGroup()->removeWidget(watch);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(hud->middleGroup()->isHidden());
    EXPECT_FALSE(hud->isVisible());
    EXPECT_FALSE(hud->perspectiveVisibility(QStringLiteral("Standard"))->toBool());
    EXPECT_EQ(env.stored(key(hud, QStringLiteral("/Perspectives/Standard"))), QString()) << "false is the default";
}

TEST_F(HudFixture, TheListSurvivesShutdownButADeletedHudLeavesNothingBehind)
{
    HUD *first = HUD::newHUD(&host);
    HUD *second = HUD::newHUD(&host);
    const QString firstId = first->uuid().toString(QUuid::WithBraces);
    const QString secondId = second->uuid().toString(QUuid::WithBraces);
    dropInto(second, QStringLiteral("Memory"));
    second->show();
    first->show();
    QApplication::processEvents();
    const QString shownKey = key(second, QStringLiteral("/Perspectives/Standard"));
    ASSERT_EQ(env.stored(shownKey), QStringLiteral("Yes"));

    delete second;
    EXPECT_EQ(hudList(), QStringList({firstId}));
    EXPECT_EQ(env.stored(shownKey), QString()) << "its perspective settings go with it";

    // At shutdown the HUDs go without touching the list, so they come back at the next start.
    HUD *third = HUD::newHUD(&host);
    const QString thirdId = third->uuid().toString(QUuid::WithBraces);
    host.closing = true;
    delete first;
    delete third;
    EXPECT_EQ(hudList(), QStringList({firstId, thirdId}));
    EXPECT_NE(hudList(), QStringList({secondId}));
}

TEST_F(HudFixture, EscapeActivatesTheMainWindow)
{
    HUD *hud = HUD::newHUD(&host);
    dropInto(hud, QStringLiteral("Watch"));
    hud->show();
    hud->activateWindow();
    QApplication::processEvents();
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(hud, &other);
    EXPECT_FALSE(other.isAccepted()) << "other keys go on";
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(hud, &escape);
    EXPECT_TRUE(escape.isAccepted());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &host);
}

TEST_F(HudFixture, PruningDeletesOnlyTheHudsThatHostNothing)
{
    HUD *used = HUD::newHUD(&host);
    dropInto(used, QStringLiteral("Watch"));
    QPointer<HUD> unused = HUD::newHUD(&host);
    pruneHuds(&host);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(unused.isNull());
    EXPECT_EQ(HUD::allHUDs(&host), QList<HUD *>({used}));
    EXPECT_EQ(hudList(), QStringList({used->uuid().toString(QUuid::WithBraces)}));
}
