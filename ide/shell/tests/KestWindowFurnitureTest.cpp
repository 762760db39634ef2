// The main window's furniture: status-bar fields and their settings, the clock and the stop
// button, the toolbar menu, the ribbon, full screen and the perspective commands; and the
// settings the window follows, with restoreAndShow and the options command's restart question.

#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/packages/PackageSystem.h"
#include "ide/shell/BrowsingRoles.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "ide/shell/SessionController.h"
#include "kit/KestLabel.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestStatusBar.h"
#include "kit/KestToolBar.h"
#include "kit/KestToolButton.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/MacroSystem.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

class FurnitureWindow : public TestKestWindow {
public:
    using KestWindow::insertModeField;
    using KestWindow::statusControl;
    using KestWindow::toolbarMenuAboutToShow;
    using KestWindow::activePerspectiveMenuAboutToShow;
    using KestWindow::toolOptionsClicked;

    void updateFeeds() override { calls << QStringLiteral("updateFeeds"); }
    void refreshReleaseUpdateAvailableIcon() override { calls << QStringLiteral("refreshReleaseUpdateAvailableIcon"); }
    void setTextLogColors(const QColor &first, const QColor &second) override
    {
        logColors = {first, second};
    }
    // The options dialog: runs the change the test gives it while it is open.
    QWidget *createEnvironmentOptionsDialog(const QString &page) override
    {
        optionsPages << page;
        auto *dialog = new QDialog(this);
        QTimer::singleShot(0, dialog, [this, dialog] {
            if (whileOptionsOpen)
                whileOptionsOpen();
            dialog->accept();
        });
        return dialog;
    }
    std::function<void()> whileOptionsOpen;
    QStringList optionsPages;
    std::pair<QColor, QColor> logColors;
};

struct Furniture : MainWindowTest<FurnitureWindow> {
    PropertyValue *setting(int id) { return env->settings->setting(id); }
    FurnitureWindow &ready()
    {
        FurnitureWindow &w = make();
        w.restoreAndShow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.setDisplayEnabled(true);
        return w;
    }
};

// --- Status bar

TEST_F(Furniture, EachToggleFlipsItsSettingAndTheFieldAndCheckMarkFollow)
{
    FurnitureWindow &window = ready();
    using Field = QWidget *(*)(FurnitureWindow &);
    struct Case {
        void (KestWindow::*toggle)();
        int setting;
        Field field;
        const char *command;
    };
    const Case cases[] = {
        {&KestWindow::toggleTargetDeviceStatusDisplay, EnvironmentSettings::GeneralStatusBarShowTarget,
         [](FurnitureWindow &w) -> QWidget * { return w.furniture().stateField; }, "ToggleTargetDeviceStatus"},
        {&KestWindow::toggleBuildStatusDisplay, EnvironmentSettings::GeneralStatusBarShowBuildStatus,
         [](FurnitureWindow &w) -> QWidget * { return w.furniture().buildCountsField; }, "ToggleBuildStatus"},
        {&KestWindow::toggleInsertOverwriteStatusDisplay, EnvironmentSettings::GeneralStatusBarShowInsertMode,
         [](FurnitureWindow &w) -> QWidget * { return w.insertModeField; }, "ToggleInsertOverwriteStatus"},
        {&KestWindow::toggleCaretPositionStatusDisplay, EnvironmentSettings::GeneralStatusBarShowCaretPos,
         [](FurnitureWindow &w) -> QWidget * { return w.furniture().positionField; }, "ToggleCaretPositionStatus"},
        {&KestWindow::toggleReadOnlyStatusDisplay, EnvironmentSettings::GeneralStatusBarShowReadOnly,
         [](FurnitureWindow &w) -> QWidget * { return w.furniture().readOnlyField; }, "ToggleReadOnlyStatus"},
        {&KestWindow::toggleTimeDisplay, EnvironmentSettings::GeneralStatusBarShowTime,
         [](FurnitureWindow &w) -> QWidget * { return w.furniture().clockField; }, "ToggleTimeStatus"},
    };
    for (const Case &c : cases) {
        const bool before = setting(c.setting)->toBool();
        (window.*c.toggle)();
        EXPECT_EQ(setting(c.setting)->toBool(), !before) << c.command;
        EXPECT_EQ(!c.field(window)->isHidden(), !before) << c.command;
        EXPECT_EQ(GUIBuilder::findCommand(QLatin1String(c.command))->isOn(), !before) << c.command;
        (window.*c.toggle)();
        EXPECT_EQ(!c.field(window)->isHidden(), before) << c.command;
    }
}

TEST_F(Furniture, AnyStatusBarSettingReappliesEveryFieldAndCheckMark)
{
    // A maximised window keeps its size grip as it is.
    setting(EnvironmentSettings::MainWindowState)->setValue(QStringLiteral("Normal"));
    FurnitureWindow &window = ready();
    // Out of step with their settings, as if changed behind the window's back.
    window.furniture().readOnlyField->hide();
    window.furniture().positionField->hide();
    GUIBuilder::findCommand(QStringLiteral("ToggleReadOnlyStatus"))->setOn(false);
    ASSERT_TRUE(setting(EnvironmentSettings::GeneralStatusBarShowReadOnly)->toBool());

    setting(EnvironmentSettings::GeneralStatusBarShowTime)->setValue(false);
    EXPECT_TRUE(window.furniture().clockField->isHidden());
    EXPECT_FALSE(window.furniture().readOnlyField->isHidden());
    EXPECT_FALSE(window.furniture().positionField->isHidden());
    EXPECT_TRUE(GUIBuilder::findCommand(QStringLiteral("ToggleReadOnlyStatus"))->isOn());
    EXPECT_FALSE(GUIBuilder::findCommand(QStringLiteral("ToggleTimeStatus"))->isOn());

    setting(EnvironmentSettings::GeneralStatusBarShowSizeGrip)->setValue(false);
    EXPECT_FALSE(window.furniture().statusBarWidget->isSizeGripEnabled());
    window.toggleStatusBarSizeGrip();
    EXPECT_TRUE(window.furniture().statusBarWidget->isSizeGripEnabled());
}

TEST_F(Furniture, TheStatusBarFollowsItsSettingAndCommands)
{
    FurnitureWindow &window = ready();
    KestAction *toggle = GUIBuilder::findCommand(QStringLiteral("ToggleStatusBar"));
    window.hideStatusBar();
    EXPECT_FALSE(window.furniture().statusBarWidget->isVisible());
    EXPECT_FALSE(toggle->isOn());
    window.toggleStatusBar();
    EXPECT_TRUE(window.furniture().statusBarWidget->isVisible());
    EXPECT_TRUE(toggle->isOn());
    window.hideStatusBar();
    window.showStatusBar();
    EXPECT_TRUE(window.furniture().statusBarWidget->isVisible());
}

TEST_F(Furniture, TheClockShowsHoursAndMinutesWithTheDateAsItsTip)
{
    FurnitureWindow &window = make();
    const QLocale locale;
    auto tip = [&](QDate d) {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(locale.dayName(d.dayOfWeek(), QLocale::LongFormat))
            .arg(d.day())
            .arg(locale.monthName(d.month(), QLocale::LongFormat))
            .arg(d.year());
    };
    const QDate day(2026, 12, 31);
    window.statusControl->periodicTick(QDateTime(day, QTime(9, 5, 59)));
    EXPECT_EQ(window.furniture().clockField->text(), QStringLiteral("09:05"));
    EXPECT_EQ(window.furniture().clockField->toolTip(), tip(day));
    window.statusControl->periodicTick(QDateTime(day, QTime(23, 59, 59)));
    EXPECT_EQ(window.furniture().clockField->text(), QStringLiteral("23:59"));
    // The first tick after midnight brings the new date.
    window.statusControl->periodicTick(QDateTime(day.addDays(1), QTime(0, 0, 0)));
    EXPECT_EQ(window.furniture().clockField->text(), QStringLiteral("00:00"));
    EXPECT_EQ(window.furniture().clockField->toolTip(), tip(day.addDays(1)));
}

TEST_F(Furniture, TheStateFieldBlinksWhileRunning)
{
    FurnitureWindow &window = ready();
    window.statusControl->recordState(KestWindow::Running);
    window.statusControl->periodicTick(QDateTime::currentDateTime());
    const QImage first = window.furniture().stateField->grab().toImage();
    window.statusControl->periodicTick(QDateTime::currentDateTime());
    const QImage second = window.furniture().stateField->grab().toImage();
    window.statusControl->periodicTick(QDateTime::currentDateTime());
    EXPECT_NE(first, second);
    EXPECT_EQ(window.furniture().stateField->grab().toImage(), first);
    window.statusControl->recordState(KestWindow::Idle);
}

TEST_F(Furniture, TheStopButtonCarriesTheEscapeTip)
{
    FurnitureWindow &window = ready();
    window.buildController().showStopButton();
    auto *stop = window.furniture().statusBarWidget->findChild<QToolButton *>(QStringLiteral("stop-button"));
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->toolTip(), guiText(QStringLiteral("messages.kest.esc")));
    EXPECT_FALSE(stop->toolTip().isEmpty());
    EXPECT_EQ(stop->text(), QStringLiteral("Stop"));
    // Idle, a stop only records the request.
    stop->click();
    EXPECT_TRUE(window.buildController().cancelRequested());
    window.buildController().hideStopButton();
}

TEST_F(Furniture, CopyStatusBarMessagePutsTheMessageOnTheClipboard)
{
    FurnitureWindow &window = ready();
    window.showMessage(QStringLiteral("Build complete"));
    window.copyStatusBarMessage();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Build complete"));
}

// --- Toolbars, ribbon, full screen

TEST_F(Furniture, TheToolbarMenuListsCaptionedToolbarsThenTheTwoCommands)
{
    FurnitureWindow &window = ready();
    for (QToolBar *old : window.findChildren<QToolBar *>())
        delete old;
    auto *build = new QToolBar(QStringLiteral("Build"), &window);
    auto *edit = new QToolBar(QStringLiteral("Edit"), &window);
    auto *anonymous = new QToolBar(&window);
    auto *floating = new QToolBar(QStringLiteral("Loose"), &window);
    for (QToolBar *toolbar : {build, edit, anonymous}) {
        window.addToolBar(toolbar);
        toolbar->show();
    }
    edit->hide();

    window.toolbarMenuAboutToShow();
    const QList<QAction *> items = window.furniture().toolbarMenu->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items.at(0)->text(), QStringLiteral("Build"));
    EXPECT_TRUE(items.at(0)->isChecked());
    EXPECT_EQ(items.at(1)->text(), QStringLiteral("Edit"));
    EXPECT_FALSE(items.at(1)->isChecked());
    EXPECT_TRUE(items.at(2)->isSeparator());
    EXPECT_EQ(items.at(3)->objectName(), QStringLiteral("ShowAllToolbars"));
    EXPECT_EQ(items.at(4)->objectName(), QStringLiteral("HideAllToolbars"));

    items.at(1)->trigger();
    EXPECT_FALSE(edit->isHidden());
    window.hideAllToolbars();
    EXPECT_TRUE(build->isHidden());
    EXPECT_TRUE(edit->isHidden());
    EXPECT_FALSE(anonymous->isHidden());
    window.showAllToolbars();
    EXPECT_FALSE(build->isHidden());
    EXPECT_FALSE(edit->isHidden());
    (void)floating;
}

// A right click on a toolbar shows the description's View menu in place of the toolkit's list
// of docks and toolbars, and the same menu serves every later click.
TEST_F(Furniture, ARightClickOnAToolbarShowsTheViewMenu)
{
    FurnitureWindow &window = ready();
    auto *toolbar = new QToolBar(QStringLiteral("Build"), &window);
    window.addToolBar(toolbar);
    toolbar->show();
    QApplication::processEvents();
    QList<QMenu *> shown;
    QStringList names;
    for (int click = 0; click < 2; ++click) {
        QTimer::singleShot(0, &window, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            shown << menu;
            if (!menu)
                return;
            names.clear();
            for (QAction *item : menu->actions())
                names << item->objectName();
            menu->close();
        });
        const QPoint inside = toolbar->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, inside, toolbar->mapToGlobal(inside));
        QApplication::sendEvent(toolbar, &event);
    }
    ASSERT_EQ(shown.size(), 2);
    ASSERT_NE(shown.at(0), nullptr);
    EXPECT_EQ(shown.at(0), shown.at(1));
    EXPECT_NE(qobject_cast<KestPopupMenu *>(shown.at(0)), nullptr);
    EXPECT_TRUE(names.contains(QStringLiteral("ViewToggleDockTitles"))) << names.join(u' ').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("ShowAllToolbars")));
}

TEST_F(Furniture, TheRibbonButtonSaysWhatItWillDo)
{
    FurnitureWindow &window = ready();
    auto *button = qobject_cast<QToolButton *>(GUIBuilder::findObject(QStringLiteral("ToggleRibbonButton")));
    ASSERT_NE(button, nullptr);
    const bool shown = setting(EnvironmentSettings::GeneralRibbonShow)->toBool();
    for (int round = 0; round < 2; ++round) {
        const bool now = round == 0 ? !shown : shown;
        window.toggleRibbon();
        EXPECT_EQ(setting(EnvironmentSettings::GeneralRibbonShow)->toBool(), now);
        EXPECT_EQ(button->toolTip(), now ? QStringLiteral("Minimize the ribbon") : QStringLiteral("Expand the ribbon"));
        EXPECT_EQ(!mainRibbon()->isHidden(), now);
    }
}

TEST_F(Furniture, FullScreenPutsTheExitItemInTheMenuBarAndHidesTheStatusBar)
{
    FurnitureWindow &window = ready();
    auto exitItems = [&] {
        int count = 0;
        for (QAction *item : window.menuBar()->actions())
            count += item->objectName() == QLatin1String("exit-full-screen");
        return count;
    };
    window.viewFullScreenToggled(true);
    EXPECT_EQ(exitItems(), 1);
    EXPECT_TRUE(window.furniture().statusBarWidget->isHidden());
    EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(GUIBuilder::findCommand(QStringLiteral("ViewFullScreen"))->isOn());
    // Turning it on again keeps one exit item.
    window.viewFullScreenToggled(true);
    EXPECT_EQ(exitItems(), 1);

    for (QAction *item : window.menuBar()->actions())
        if (item->objectName() == QLatin1String("exit-full-screen")) {
            item->trigger();
            break;
        }
    EXPECT_EQ(exitItems(), 0);
    EXPECT_FALSE(window.furniture().statusBarWidget->isHidden());
    EXPECT_FALSE(window.windowState() & Qt::WindowFullScreen);
    EXPECT_FALSE(GUIBuilder::findCommand(QStringLiteral("ViewFullScreen"))->isOn());
}

// --- Perspectives

TEST_F(Furniture, ToggleDocksTwiceReturnsToTheStatesPerspective)
{
    FurnitureWindow &window = ready();
    window.setPerspective(QStringLiteral("Welcome"));
    // Without a "Hide Docks" perspective the state's perspective comes at once.
    setting(EnvironmentSettings::Perspectives)->setValue(QStringLiteral("Browse;Help"));
    window.setPerspective(QStringLiteral("Debug"));
    window.viewToggleDocks();
    EXPECT_EQ(window.currentPerspective(), QStringLiteral("Welcome"));

    setting(EnvironmentSettings::Perspectives)->setValue(QStringLiteral("Browse;Help;Hide Docks"));
    ProjectSystem system;
    setProjectSystem(&system);
    struct Case {
        int state;
        bool solution;
        const char *back;
    };
    const Case cases[] = {
        {KestWindow::Idle, false, "Welcome"},
        {KestWindow::Idle, true, "Standard"},
        {KestWindow::Stopped, true, "Debug"},
        {KestWindow::Running, false, "Debug"},
    };
    for (const Case &c : cases) {
        if (c.solution)
            system.setRoot(new ProjectElement(QStringLiteral("solution")));
        else
            system.closeSolution();
        window.statusControl->recordState(c.state);
        window.viewToggleDocks();
        EXPECT_EQ(window.currentPerspective(), QStringLiteral("Hide Docks")) << c.back;
        window.viewToggleDocks();
        EXPECT_EQ(window.currentPerspective(), QLatin1String(c.back)) << c.state << c.solution;
    }
    window.statusControl->recordState(KestWindow::Idle);
    system.closeSolution();
    setProjectSystem(nullptr);
}

// A window that took the dashboard's role.
class DashboardProbe : public QWidget, public DashboardRole {
public:
    using QWidget::QWidget;
    void populatePackages() override {}
    void populateTasks() override {}
};

TEST_F(Furniture, PerspectiveCommandsHaveTheirSideEffects)
{
    FurnitureWindow &window = ready();
    auto *dashboard = new DashboardProbe(&window);
    KestAction *stepOver = Actions::instance()->Debug_StepOver;
    KestAction *stop = Actions::instance()->Debug_Stop;
    ASSERT_TRUE(stepOver && stop);

    struct Case {
        const char *from;
        const char *command;
        bool stepOverEnabled;
        bool stopEnabled;
        // What the flavour is asked; Step Over while idle starts a session that runs to main.
        const char *call;
        bool dashboardShown;
    };
    const Case cases[] = {
        {"Debug", "Standard", true, true, "debugStopClicked", false},
        {"Debug", "Standard", true, false, nullptr, false},
        {"Standard", "Welcome", true, true, nullptr, true},
        {"Standard", "Debug", true, true, "startDebugging - 11", false},
        {"Welcome", "Debug", false, true, nullptr, false},
        {"Debug", "Debug", true, true, nullptr, false},
    };
    for (const Case &c : cases) {
        window.statusControl->recordState(KestWindow::Idle);
        window.setPerspective(QLatin1String(c.from));
        dashboard->hide();
        // A perspective command is named after its perspective.
        QAction perspective;
        perspective.setObjectName(QLatin1String(c.command));
        QObject::connect(&perspective, &QAction::triggered, &window, qOverload<>(&KestWindow::setPerspective));
        stepOver->setEnabled(c.stepOverEnabled);
        stop->setEnabled(c.stopEnabled);
        window.calls.clear();
        perspective.trigger();
        const std::string label = std::string(c.from) + " -> " + c.command;
        EXPECT_EQ(window.currentPerspective(), QLatin1String(c.command)) << label;
        EXPECT_EQ(window.calls, c.call ? QStringList{QLatin1String(c.call)} : QStringList()) << label;
        EXPECT_EQ(!dashboard->isHidden(), c.dashboardShown) << label;
    }

    window.statusControl->recordState(KestWindow::Idle);
    window.setPerspective(QStringLiteral("Standard"));
    window.enterDebugPerspective();
    EXPECT_EQ(window.currentPerspective(), QStringLiteral("Debug"));
    EXPECT_EQ(window.ideState(), KestWindow::Stopped);
}

TEST_F(Furniture, ThePerspectiveMenuChecksTheCurrentOneAndSwitches)
{
    FurnitureWindow &window = ready();
    setting(EnvironmentSettings::Perspectives)->setValue(QStringLiteral("Review"));
    window.setPerspective(QStringLiteral("Standard"));
    window.activePerspectiveMenuAboutToShow();
    const QList<QAction *> items = window.furniture().activePerspectiveMenu->actions();
    QStringList names;
    for (QAction *item : items)
        names << item->text();
    EXPECT_EQ(names, (QStringList{"Welcome", "Standard", "Debug", "Properties", "Review"}));
    EXPECT_TRUE(items.at(1)->isChecked());
    EXPECT_FALSE(items.at(0)->isChecked());
    items.at(4)->trigger();
    EXPECT_EQ(window.currentPerspective(), QStringLiteral("Review"));
}

// --- Settings followed

TEST_F(Furniture, RestoreAndShowPlacesTheWindowFromItsStoredGeometry)
{
    const QRect desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    // Nothing usable stored: most of the screen, centred on it.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QRect first(QPoint(0, 0), available.size() * 0.85);
    first.moveCenter(available.center());
    struct Case {
        QString stored;
        QRect expected;
    };
    const Case cases[] = {
        {QStringLiteral("0,0,0,0"), first},
        {QStringLiteral("10,20,-5,-5"), first},
        {QStringLiteral("garbage"), first},
        {QStringLiteral("%1,%2,300,200").arg(desktop.right() + 500).arg(desktop.bottom() + 500), first},
        {QStringLiteral("60,70,300,200"), QRect(60, 70, 300, 200)},
        {QStringLiteral("%1,%2,400,300").arg(desktop.right() - 99).arg(desktop.bottom() - 49),
         QRect(desktop.right() - 99, desktop.bottom() - 49, 100, 50)},
    };
    for (const Case &c : cases) {
        setting(EnvironmentSettings::MainWindowGeometry)->setValue(c.stored);
        FurnitureWindow &window = make();
        window.restoreAndShow();
        EXPECT_EQ(window.windowEvents().normalGeometry, c.expected) << c.stored.toStdString();
        window.close();
    }
}

TEST_F(Furniture, RestoreAndShowBringsBackFullScreenAndMaximized)
{
    setting(EnvironmentSettings::MainWindowState)->setValue(QStringLiteral("Fulled"));
    FurnitureWindow *window = &make();
    window->restoreAndShow();
    EXPECT_TRUE(window->windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(window->furniture().statusBarWidget->isHidden());

    setting(EnvironmentSettings::MainWindowState)->setValue(QStringLiteral("Maximized"));
    window = &make();
    window->restoreAndShow();
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(window->windowState() & Qt::WindowFullScreen);
}

TEST_F(Furniture, TheToolbarStateComesBackAndAnUnreadableOneChangesNothing)
{
    FurnitureWindow *window = &make();
    auto *toolbar = new QToolBar(QStringLiteral("Probe"), window);
    toolbar->setObjectName(QStringLiteral("ProbeToolbar"));
    window->addToolBar(toolbar);
    toolbar->hide();
    const QString saved = QString::fromLatin1(window->saveState().toBase64());

    for (const QString &stored : {QStringLiteral("not a state"), QString::fromLatin1(QByteArray("\x01\x02\x03").toBase64())}) {
        setting(EnvironmentSettings::MainWindowToolbarState)->setValue(stored);
        window = &make();
        toolbar = new QToolBar(QStringLiteral("Probe"), window);
        toolbar->setObjectName(QStringLiteral("ProbeToolbar"));
        window->addToolBar(toolbar);
        window->restoreAndShow();
        EXPECT_FALSE(toolbar->isHidden()) << stored.toStdString();
    }

    setting(EnvironmentSettings::MainWindowToolbarState)->setValue(saved);
    window = &make();
    toolbar = new QToolBar(QStringLiteral("Probe"), window);
    toolbar->setObjectName(QStringLiteral("ProbeToolbar"));
    window->addToolBar(toolbar);
    window->restoreAndShow();
    EXPECT_TRUE(toolbar->isHidden());
}

// A package host that never downloads.
class OfflinePackageHost : public PackageSystemHost {
public:
    void download(const QString &url, const QString &, std::function<void()>) override { downloads << url; }
    QStringList downloads;
};

TEST_F(Furniture, AProxyChangeWithFeedsOffRefreshesPackagesAndTheReleaseIconOnly)
{
    FurnitureWindow &window = ready();
    OfflinePackageHost host;
    PackageSystem packages(nullptr, &host);
    QTemporaryDir directory;
    packages.setPackagesDirectory(directory.path());
    window.setPackageSystem(&packages);
    QSignalSpy refreshed(&packages, &PackageSystem::packageListAboutToChange);

    for (bool feeds : {false, true}) {
        setting(EnvironmentSettings::InternetRSSUpdate)->setValue(feeds);
        window.calls.clear();
        refreshed.clear();
        setting(EnvironmentSettings::InternetHTTPProxyServer)->setValue(feeds ? QStringLiteral("proxy.lan")
                                                                               : QStringLiteral("cache.lan"));
        EXPECT_EQ(refreshed.count(), 1) << feeds;
        EXPECT_EQ(window.calls.count(QStringLiteral("refreshReleaseUpdateAvailableIcon")), 1) << feeds;
        EXPECT_EQ(window.calls.count(QStringLiteral("updateFeeds")), feeds ? 1 : 0) << feeds;
    }
    window.setPackageSystem(nullptr);
}

// No is the default and the escape answer: a Return or an Escape pressed at the question keeps
// the IDE running, as clicking No does.
TEST_F(Furniture, AFontChangeAsksForARestartAndNoKeepsRunning)
{
    FurnitureWindow &window = ready();
    const char *fonts[] = {"Sans,11,-1,5,400,0,0,0,0,0", "Sans,12,-1,5,400,0,0,0,0,0", "Sans,13,-1,5,400,0,0,0,0,0"};
    const char *answers[] = {"No", "<Return>", "<Escape>"};
    for (int i = 0; i < 3; ++i) {
        window.whileOptionsOpen = [this, font = fonts[i]] {
            setting(EnvironmentSettings::ApplicationMainFont)->setValue(QLatin1String(font));
        };
        BoxAnswerer boxes({QLatin1String(answers[i])});
        window.toolOptionsClicked();
        // A Yes closes the window only from the event loop.
        QApplication::processEvents();
        EXPECT_EQ(boxes.answered, 1) << answers[i];
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Restart Required"))) << boxes.seen.toStdString();
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("needs to be restarted"))) << boxes.seen.toStdString();
        EXPECT_FALSE(SessionController::restartRequested()) << answers[i];
        EXPECT_TRUE(window.isVisible()) << answers[i];
        EXPECT_EQ(window.optionsPages.size(), i + 1);
        EXPECT_EQ(window.optionsPages.last(), window.windowEvents().optionsPage);
        EXPECT_TRUE(window.sessionController().pendingSettingKeys().contains(QStringLiteral("Environment/Application Main Font")));
        SessionController::setRestartRequested(false);
    }

    // Opened again without changes: no question.
    window.whileOptionsOpen = nullptr;
    BoxAnswerer none({});
    window.toolOptionsClicked();
    QTest::qWait(100);
    EXPECT_EQ(none.answered, 0);
    EXPECT_TRUE(window.sessionController().pendingSettingKeys().isEmpty());
}

TEST_F(Furniture, TheColourSchemeResetsTheFirstLogColour)
{
    FurnitureWindow &window = ready();
    window.logColors = {Qt::red, QColor()};
    window.updateColorScheme();
    EXPECT_FALSE(window.logColors.first.isValid());
}

TEST_F(Furniture, GlobalMacrosFollowTheirSetting)
{
    ready();
    MacroSystem macros;
    setMacroSystem(&macros);
    setting(EnvironmentSettings::MacrosGlobalMacros)->setValue(QStringList{QStringLiteral("BOARD=launchpad")});
    ASSERT_NE(macroSystem(), nullptr);
    EXPECT_EQ(macroSystem()->expandGlobalMacros(QStringLiteral("$(BOARD)")), QStringLiteral("launchpad"));
    setMacroSystem(nullptr);
}

// The names unity builds give folders go when the setting changes either way; a change the user
// made to such a folder stays a change, and a folder that was not changed is not marked.
TEST_F(Furniture, SwitchingUnityBuildsForgetsTheFoldersFileNames)
{
    ready();
    ProjectSystem system;
    setProjectSystem(&system);
    auto *solution = new ProjectElement(QStringLiteral("solution"));
    system.setRoot(solution);
    auto addFolder = [&](ProjectElement *parent, const char *name) {
        auto *node = new ProjectElement(QStringLiteral("folder"));
        node->setName(QString::fromUtf8(name));
        node->setAttribute(QStringLiteral("file_name"), QString::fromUtf8(name) + QStringLiteral(".c"));
        parent->addChild(node);
        return node;
    };
    auto *project = new ProjectElement(QStringLiteral("project"));
    solution->addChild(project);
    ProjectElement *untouched = addFolder(project, "drivers");
    ProjectElement *edited = addFolder(untouched, "uart");
    untouched->setModified(false);
    edited->setModified(true);

    setting(EnvironmentSettings::BuildDisableUnityBuild)->setValue(QStringLiteral("Yes"));
    EXPECT_FALSE(untouched->hasAttribute(QStringLiteral("file_name")));
    EXPECT_FALSE(edited->hasAttribute(QStringLiteral("file_name")));
    EXPECT_FALSE(untouched->isModified());
    EXPECT_TRUE(edited->isModified());
    EXPECT_EQ(untouched->attribute(QStringLiteral("Name")), QStringLiteral("drivers"));

    system.closeSolution();
    setProjectSystem(nullptr);
}

} // namespace
