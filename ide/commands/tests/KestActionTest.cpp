#include "CommandsTestSupport.h"

#include "ide/commands/DropdownAction.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/KestComboAction.h"
#include "ide/commands/MultiAction.h"
#include "ide/commands/ProxyAction.h"

#include "kit/KestLineEdit.h"
#include "kit/KestToolButton.h"
#include "kit/WidgetStrip.h"

#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

const QChar badgeMark(0x21E5);

QIcon actionIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

struct Commands : ::testing::Test {
    QApplication &app = commandsTestApp();  // before any widget member
    GUIBuilder builder;
    QMainWindow window;
    void SetUp() override
    {
        commandsTestApp();
        GUIBuilder::clearDictionary();
        ASSERT_TRUE(builder.load(QStringLiteral(TARVEX_TEST_DATA "/commands.xml")));
    }
    void TearDown() override { GUIBuilder::clearDictionary(); }
};

} // namespace

TEST_F(Commands, LoadTextsByName)
{
    KestAction command(&window, QStringLiteral("Loaded"));
    EXPECT_EQ(GUIBuilder::findObject(QStringLiteral("Loaded")), &command);
    EXPECT_EQ(command.text(), QStringLiteral("&Loaded"));
    EXPECT_EQ(command.menuTextFormat(), QStringLiteral("Build%1") + badgeMark + QStringLiteral("F7"));
    EXPECT_EQ(command.menuText(), QStringLiteral("Build") + badgeMark + QStringLiteral("F7"));
    EXPECT_EQ(command.badge(), QStringLiteral("F7"));
    EXPECT_EQ(command.toolTip(), QStringLiteral("Loaded tip"));
    EXPECT_EQ(command.statusTip(), QStringLiteral("Loaded status"));
    // The written two-chord key keeps its form; the alternate key is the second shortcut.
    EXPECT_EQ(command.accel().toString(QKeySequence::PortableText), QStringLiteral("Ctrl+L, Ctrl+P"));
    ASSERT_EQ(command.shortcuts().size(), 2);
    EXPECT_EQ(command.shortcuts().at(1), QKeySequence(QStringLiteral("Ctrl+Shift+L")));
    EXPECT_TRUE(KestAction::badgeList().contains(&command));
}

TEST_F(Commands, EmptyStatusMakesTheTipTheStatusTip)
{
    KestAction command(&window, QStringLiteral("TipOnly"));
    EXPECT_EQ(command.statusTip(), QStringLiteral("Only a tip"));
    EXPECT_NE(command.toolTip(), QStringLiteral("Only a tip"));
}

TEST_F(Commands, MissingTextsAndBadKeys)
{
    KestAction missing(&window, QStringLiteral("NotDescribed"));
    EXPECT_TRUE(missing.menuText().isEmpty());
    EXPECT_TRUE(missing.accel().isEmpty());
    EXPECT_TRUE(missing.shortcuts().isEmpty() || missing.shortcuts().first().isEmpty());

    KestAction garbled(&window, QStringLiteral("Garbled"));
    EXPECT_TRUE(garbled.accel().isEmpty());
    EXPECT_TRUE(KestAction::keyFromText(QStringLiteral("Ctrl+Nonsense")).isEmpty());
    EXPECT_EQ(KestAction::keyFromText(QStringLiteral("Ctrl+L, Ctrl+P")).count(), 2);
}

TEST_F(Commands, MetaKeyIsNotInstalledButAnAlternateIs)
{
    KestAction command(&window, QStringLiteral("MetaKey"));
    EXPECT_TRUE(command.accel().isEmpty());
    ASSERT_EQ(command.shortcuts().size(), 2);
    EXPECT_EQ(command.shortcuts().at(1), QKeySequence(QStringLiteral("Meta+M")));
}

TEST_F(Commands, SecondAlternateKeyReplacesTheFirst)
{
    KestAction command(QStringLiteral("Text"), QStringLiteral("Menu"), QKeySequence(QStringLiteral("Ctrl+A")),
                       QKeySequence(QStringLiteral("Ctrl+B")), &window, QStringLiteral("Given"));
    command.setAlternateAccel(QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(command.shortcuts(),
              QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+A")), QKeySequence(QStringLiteral("Ctrl+C"))}));
    EXPECT_EQ(command.alternateAccel(), QKeySequence(QStringLiteral("Ctrl+C")));
    // Changing the accelerator keeps the alternate key.
    command.setAccel(QKeySequence(QStringLiteral("Ctrl+D")));
    EXPECT_EQ(command.shortcuts().value(1), QKeySequence(QStringLiteral("Ctrl+C")));
}

TEST(KestActionFormat, FillsThePlaceHolder)
{
    struct Case {
        const char *format, *argument, *expected;
    } cases[] = {
        {"Build%1", "", "Build"},
        {"Build%1", "Foo", "Build Foo"},
        {"Build", "Foo", "Build"},
        {"%1 and %1", "x", " x and  x"},
        {"", "x", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KestAction::formatText(QString::fromUtf8(c.format), QString::fromUtf8(c.argument)),
                  QString::fromUtf8(c.expected))
            << c.format << " / " << c.argument;
}

TEST_F(Commands, TextArgumentDoublesAmpersands)
{
    KestAction command(QStringLiteral("Build"), QStringLiteral("Build%1"), QKeySequence(), &window,
                       QStringLiteral("Arg"));
    EXPECT_EQ(command.menuText(), QStringLiteral("Build"));
    command.setTextArgument(QStringLiteral("R&D"));
    EXPECT_EQ(command.menuText(), QStringLiteral("Build R&&D"));
    EXPECT_EQ(command.menuTextFormat(), QStringLiteral("Build%1"));
    EXPECT_EQ(command.textArgument(), QStringLiteral("R&D"));
    // A text without "%1" always reaches the action.
    command.setMenuText(QStringLiteral("Plain"));
    EXPECT_EQ(command.menuText(), QStringLiteral("Plain"));
}

TEST_F(Commands, BadgeIsReplacedAndRemoved)
{
    KestAction command(QStringLiteral("Go"), QStringLiteral("Go"), QKeySequence(), &window, QStringLiteral("Badged"));
    command.setBadge(QStringLiteral("one"));
    EXPECT_EQ(command.menuText(), QStringLiteral("Go") + badgeMark + QStringLiteral("one"));
    command.setBadge(QStringLiteral("two"));
    EXPECT_EQ(command.menuText(), QStringLiteral("Go") + badgeMark + QStringLiteral("two"));
    command.setBadge(QString());
    EXPECT_EQ(command.menuText(), QStringLiteral("Go"));
}

TEST_F(Commands, EnablingSignalsOnlyRealChangesAndAccelKeepsItDisabled)
{
    KestAction command(&window, QStringLiteral("Loaded"));
    QSignalSpy spy(&command, &KestAction::enableChanged);
    command.setEnabled(true);
    EXPECT_EQ(spy.count(), 0);
    command.setEnabled(false);
    EXPECT_EQ(spy.count(), 1);
    command.setEnabled(false);
    EXPECT_EQ(spy.count(), 1);
    command.setAccel(QKeySequence(QStringLiteral("Ctrl+K")));
    EXPECT_FALSE(command.isEnabled());
}

TEST_F(Commands, ActivationFromButtonsAndToggles)
{
    KestAction command(actionIcon(), &window, QStringLiteral("Plain"));
    QSignalSpy activated(&command, &KestAction::activated);
    command.trigger();
    command.activate();
    EXPECT_EQ(activated.count(), 2);
    command.setEnabled(false);
    command.activate();
    EXPECT_EQ(activated.count(), 2);

    KestAction toggle(actionIcon(), &window, QStringLiteral("Toggle"), true);
    QSignalSpy toggleActivated(&toggle, &KestAction::activated);
    WidgetStrip strip;
    ASSERT_TRUE(toggle.addTo(&strip));
    QToolButton *button = toggle.buttons().value(0);
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(toggleActivated.count(), 0);
    toggle.setOn(false);
    EXPECT_FALSE(button->isChecked());
}

TEST_F(Commands, StripButtonsBySizeAndName)
{
    WidgetStrip strip;
    KestAction withIcon(actionIcon(), &window, QStringLiteral("WithIcon"));
    ASSERT_TRUE(withIcon.addTo(&strip));
    QToolButton *icon = withIcon.buttons().value(0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->objectName(), QStringLiteral("ToolButton-WithIcon"));
    EXPECT_EQ(icon->size(), QSize(22, 22));
    EXPECT_EQ(icon->minimumSize(), QSize(22, 22));

    KestAction labelled(&window, QStringLiteral("Loaded"));
    ASSERT_TRUE(labelled.addTo(&strip));
    QToolButton *label = labelled.buttons().value(0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->minimumHeight(), 24);
    EXPECT_EQ(label->maximumHeight(), 24);
    EXPECT_EQ(label->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(label->text(), QStringLiteral("&Loaded"));

    QMenu popup;
    DropdownAction arrow(QStringLiteral("Arrow"), actionIcon(), QStringLiteral("Arrow"), QKeySequence(), &window,
                         &popup, QStringLiteral("Arrow"), false, 0);
    DropdownAction delayed(QStringLiteral("Delayed"), actionIcon(), QStringLiteral("Delayed"), QKeySequence(), &window,
                           &popup, QStringLiteral("Delayed"), false, 300);
    ASSERT_TRUE(arrow.addTo(&strip));
    ASSERT_TRUE(delayed.addTo(&strip));
    EXPECT_EQ(arrow.buttons().value(0)->width(), 32);
    EXPECT_EQ(arrow.buttons().value(0)->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(arrow.buttons().value(0)->menu(), &popup);
    EXPECT_EQ(delayed.buttons().value(0)->width(), 22);

    // Buttons follow the command and leave its list when destroyed.
    withIcon.setEnabled(false);
    EXPECT_FALSE(icon->isEnabled());
    withIcon.setToolTip(QStringLiteral("New tip"));
    EXPECT_EQ(icon->toolTip(), QStringLiteral("New tip"));
    delete icon;
    EXPECT_TRUE(withIcon.buttons().isEmpty());
}

TEST_F(Commands, ShiftClickReachesTheContext)
{
    KestAction alternative(&window, QStringLiteral("Alternative"));
    KestAction command(actionIcon(), &window, QStringLiteral("Main"));
    command.setContext(&alternative);
    QSignalSpy spy(&alternative, &KestAction::activated);
    WidgetStrip strip;
    command.addTo(&strip);
    auto *button = qobject_cast<KestToolButton *>(command.buttons().value(0));
    ASSERT_NE(button, nullptr);
    emit button->shiftClicked();
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(Commands, DeferredCommandWaitsForTheMenuToClose)
{
    DeferredKestAction command(&window, QStringLiteral("Deferred"));
    QSignalSpy spy(&command, &DeferredKestAction::deferredActivated);
    QMenu menu;
    menu.addAction(&command);
    bool emittedInsideMenu = true;
    QEventLoop outer;
    QTimer::singleShot(0, &menu, [&] {
        QTimer::singleShot(20, &menu, [&] {
            command.trigger();
            QTimer::singleShot(20, &menu, [&] {
                emittedInsideMenu = spy.count() > 0;
                menu.close();
            });
        });
        menu.exec(QPoint(0, 0));
        QTimer::singleShot(50, &outer, &QEventLoop::quit);
    });
    outer.exec();
    EXPECT_FALSE(emittedInsideMenu);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(Commands, MultiCommandFollowsItsFirstEnabledMember)
{
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    KestAction first(QStringLiteral("First"), QStringLiteral("&First"), QKeySequence(), &window,
                     QStringLiteral("First"));
    KestAction second(QStringLiteral("Second"), QIcon(blue), QStringLiteral("&Second"), QKeySequence(), &window,
                      QStringLiteral("Second"));
    first.setEnabled(false);
    MultiAction multi(&window, QString());
    multi.addAction(&first);
    multi.addAction(&second);
    EXPECT_EQ(multi.current(), &second);
    EXPECT_EQ(multi.menuText(), QStringLiteral("&Second"));
    EXPECT_EQ(multi.text(), QStringLiteral("Second"));
    EXPECT_FALSE(multi.icon().isNull());
    EXPECT_TRUE(multi.isEnabled());

    QSignalSpy secondSpy(&second, &KestAction::activated);
    multi.trigger();
    EXPECT_EQ(secondSpy.count(), 1);

    first.setEnabled(true);
    EXPECT_EQ(multi.current(), &first);
    EXPECT_EQ(multi.menuText(), QStringLiteral("&First"));

    first.setEnabled(false);
    second.setEnabled(false);
    multi.setPreferred(&first);
    EXPECT_EQ(multi.current(), &first);
    EXPECT_FALSE(multi.isEnabled());
    QSignalSpy firstSpy(&first, &KestAction::activated);
    multi.activateSelected();
    EXPECT_EQ(firstSpy.count(), 0);

    MultiAction empty(&window, QString());
    EXPECT_EQ(empty.current(), nullptr);
    EXPECT_FALSE(empty.isEnabled());
}

TEST_F(Commands, ComboBoxesStayIdentical)
{
    KestComboAction combo(QStringLiteral("Project"), QStringLiteral("Project"), QKeySequence(), &window,
                          QStringLiteral("ActiveProject"));
    WidgetStrip one, two;
    ASSERT_TRUE(combo.addTo(&one));
    combo.insertItem(QStringLiteral("alpha"));
    ASSERT_TRUE(combo.addTo(&two));  // a later box copies the master
    combo.insertItem(QStringLiteral("beta"));
    combo.setCurrentItem(1);
    const QList<KestComboBox *> boxes = combo.combos();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes.first(), combo.master());
    for (KestComboBox *box : boxes) {
        EXPECT_EQ(box->count(), 2);
        EXPECT_EQ(box->itemText(0), QStringLiteral("alpha"));
        EXPECT_EQ(box->currentIndex(), 1);
        EXPECT_EQ(box->minimumWidth(), 220);
    }
    EXPECT_EQ(boxes.at(1)->objectName(), QStringLiteral("ActiveProject:flat"));
    EXPECT_EQ(combo.count(), 2);

    QSignalSpy spy(&combo, &KestComboAction::activated);
    emit boxes.at(2)->activated(0);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 0);

    combo.clear();
    for (KestComboBox *box : combo.combos())
        EXPECT_EQ(box->count(), 0);

    QToolBar toolbar;
    QMenu menu;
    EXPECT_TRUE(combo.addTo(&toolbar));
    EXPECT_FALSE(combo.addTo(&menu));
    EXPECT_EQ(combo.combos().size(), 4);
    toolbar.show();
    EXPECT_TRUE(combo.combos().last()->isVisible()) << "a toolbar shows its box";
    delete combo.combos().at(1);
    EXPECT_EQ(combo.combos().size(), 3);
}

TEST(ProxyAction, CallsTheSlotUpTheChainElseOnTheActiveEditor)
{
    commandsTestApp();
    QLineEdit edit(QStringLiteral("select me"));
    auto *inner = new QLabel(&edit);
    QLineEdit editor(QStringLiteral("editor text"));
    QLabel plain;
    QObject *start = inner;
    ProxyAction::setContextWindowProvider([&start] { return start; });
    ProxyAction::setActiveEditProvider([&editor] { return &editor; });

    ProxyAction proxy(nullptr, "1selectAll()");
    EXPECT_EQ(proxy.signature(), QByteArray("selectAll()"));
    EXPECT_EQ(proxy.receiver(), &edit);
    proxy.activated();
    EXPECT_EQ(edit.selectedText(), QStringLiteral("select me"));

    start = &plain;
    EXPECT_EQ(proxy.receiver(), &editor);
    proxy.activated();
    EXPECT_EQ(editor.selectedText(), QStringLiteral("editor text"));

    ProxyAction nowhere(nullptr, "1noSuchSlot()");
    EXPECT_EQ(nowhere.receiver(), nullptr);
    nowhere.activated();

    ProxyAction::setContextWindowProvider({});
    ProxyAction::setActiveEditProvider({});
}
