#include "ShellTestSupport.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/shell/ActiveFrame.h"
#include "ide/shell/FileFilterRegistry.h"
#include "ide/shell/LinkFileTypes.h"
#include "project/model/FileType.h"
#include "ide/shell/KestIconFactory.h"
#include "ide/shell/KestSplitter.h"
#include "ide/shell/Layout.h"
#include "ide/shell/Splash.h"
#include "kit/StripOverflowArea.h"
#include "kit/WidgetStrip.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/PropertyClass.h"

#include <QApplication>
#include <QToolButton>
#include <QScrollBar>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(FileFilterRegistry, FilterTextsSplitIntoNameAndPatterns)
{
    const struct {
        const char *text, *name, *patterns;
    } cases[] = {{"C Files|c;h", "C Files", "c;h"}, {"Bare", "Bare", ""}, {"A|b|c", "A", "b"}, {"|x", "", "x"}};
    for (const auto &c : cases) {
        EXPECT_EQ(filterName(QLatin1String(c.text)), QLatin1String(c.name)) << c.text;
        EXPECT_EQ(filterPatterns(QLatin1String(c.text)), QLatin1String(c.patterns)) << c.text;
    }
}

TEST(FileFilterRegistry, NamesExtensionsByTheFirstFilterThatListsThem)
{
    FileFilterRegistry registry;
    const struct {
        const char *extension;
        const char *name;
    } cases[] = {
        {"s43", "Assembly Source Files"}, {"asm", "Assembly Source Files"}, {"c", "C Source Files"},
        {"h", "C Header Files"},          {"cpp", "(Other Files)"},         {"*", "All Files"},
        {"kxp", "Project Files"},         {"jam", "STAPL Files"},           {"", "(Other Files)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(registry.filterNameForExtension(QString::fromLatin1(c.extension)), QString::fromLatin1(c.name))
            << c.extension;
    EXPECT_EQ(registry.filters().first(), QStringLiteral("C Source Files|c"));
    EXPECT_EQ(registry.filters().last(), QStringLiteral("All Files|*"));
    EXPECT_TRUE(registry.filters().contains(QStringLiteral("Assembly Source Files|asm;s;inc;s43")));
    EXPECT_FALSE(registry.filters().join(QLatin1Char('\n')).contains(QStringLiteral("C++")));
}

TEST(FileFilterRegistry, LaterFiltersNeverTakeAnExtensionAndBareNamesMapNothing)
{
    FileFilterRegistry registry;
    const qsizetype before = registry.filters().size();
    registry.addFileFilter(QStringLiteral("My C|c;;myc"));
    registry.addFileFilter(QStringLiteral("Just A Name"));
    EXPECT_EQ(registry.filterNameForExtension(QStringLiteral("c")), QStringLiteral("C Source Files"));
    EXPECT_EQ(registry.filterNameForExtension(QStringLiteral("myc")), QStringLiteral("My C"));
    EXPECT_EQ(registry.filterNameForExtension(QStringLiteral("Just A Name")), QStringLiteral("(Other Files)"));
    EXPECT_EQ(registry.filters().size(), before + 2);
    EXPECT_EQ(&FileFilterRegistry::instance(), &FileFilterRegistry::instance());
}

TEST(LinkFileTypes, LinksReadDescriptionsFromTheFiltersAndPicturesFromTheTypes)
{
    FileFilterRegistry filters;
    FileTypeRegistry types;
    CFileType c(nullptr);
    FileType plain(QStringLiteral("Plain"), false, ViewAction, ViewAction, false, nullptr);
    types.add(QStringLiteral("c"), &c);
    types.add(QStringLiteral("txt"), &plain);
    const LinkFileTypes table(filters, &types);
    EXPECT_EQ(table.description(QStringLiteral("c")), QStringLiteral("C Source Files"));
    EXPECT_EQ(table.description(QStringLiteral("zz")), QStringLiteral("(Other Files)"));
    EXPECT_EQ(table.iconName(QStringLiteral("c")), c.iconName().isEmpty() ? FileType::defaultIconName : c.iconName());
    EXPECT_EQ(table.iconName(QStringLiteral("txt")), FileType::defaultIconName);
    EXPECT_EQ(table.iconName(QStringLiteral("zz")), QString());

    BookmarkIconConfig config;
    config.fileTypes = &table;
    const Bookmark source(QStringLiteral("/src/Main.c"), -1, -1, QString(), 0);
    EXPECT_EQ(source.fieldText(25, &table), QStringLiteral("C Source Files"));
    EXPECT_EQ(source.iconKey(1, config), QStringLiteral("file-type:") + table.iconName(QStringLiteral("c")));
    EXPECT_EQ(LinkFileTypes(filters, nullptr).iconName(QStringLiteral("c")), QString());
}

TEST(Splash, PlacesTheMessageAtTwoThirdsAndDefaultsItsText)
{
    kitTestApp();
    KitSettings env;
    QPixmap picture(500, 400);
    picture.fill(Qt::white);
    auto *splash = new Splash(nullptr, picture, 0, QString());
    EXPECT_EQ(Splash::current(), splash);
    EXPECT_EQ(splash->objectName(), QStringLiteral("splash"));
    EXPECT_EQ(splash->message(), QStringLiteral("Initializing..."));
    EXPECT_EQ(Splash::messageBaseline(400), 266);
    EXPECT_EQ(splash->size(), QSize(500, 400));
    EXPECT_TRUE(splash->isVisible());

    // The message is painted (dark pixels) on its baseline row band at x >= 310 only.
    splash->showMessage(QStringLiteral("Creating Build Log..."));
    const QImage shot = splash->grab().toImage();
    int darkAbove = 0;
    int darkNear = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 160)
                ++(y >= 250 && y <= 268 && x >= 311 ? darkNear : darkAbove);
    EXPECT_GT(darkNear, 0);
    EXPECT_EQ(darkAbove, 0);
    delete splash;
    EXPECT_EQ(Splash::current(), nullptr);
}

TEST(Splash, FadesInPerDockWindowWithAnIconWhenTheSettingIsOne)
{
    kitTestApp();
    KitSettings env;
    env.settings->setting(EnvironmentSettings::SplashScreen)->setValue(QStringLiteral("Always"));
    QPixmap picture(100, 90);
    picture.fill(Qt::gray);
    auto splash = std::make_unique<Splash>(nullptr, picture, 0, QStringLiteral("Start"));
    EXPECT_DOUBLE_EQ(splash->windowOpacity(), 0.0);
    DockTestHost host;
    QPixmap icon(16, 16);
    icon.fill(Qt::black);
    TestDockWindow withIcon(QStringLiteral("&Breakpoints"), QStringLiteral("BreakpointsWindow"), &host,
                            QStringLiteral("DockBottom"), icon);
    EXPECT_NEAR(splash->windowOpacity(), 0.04, 0.005);
    EXPECT_EQ(splash->message(), QStringLiteral("Creating Breakpoints..."));
    TestDockWindow withoutIcon(QStringLiteral("Watch"), QStringLiteral("WatchWindow"), &host);
    EXPECT_NEAR(splash->windowOpacity(), 0.04, 0.005);
    EXPECT_EQ(splash->message(), QStringLiteral("Creating Watch..."));
    splash.reset();

    env.settings->setting(EnvironmentSettings::SplashScreen)->setValue(QStringLiteral("Debug"));
    Splash opaque(nullptr, picture, 0, QString());
    EXPECT_DOUBLE_EQ(opaque.windowOpacity(), 1.0);
}

TEST(Splash, HidesItselfAfterTheDelay)
{
    kitTestApp();
    KitSettings env;
    QPixmap picture(50, 50);
    picture.fill(Qt::white);
    Splash splash(nullptr, picture, 20, QString());
    auto *timer = splash.findChild<QTimer *>(QStringLiteral("splash-screen-timer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash.isVisible(); }, 10000));
}

TEST(KestIconFactory, DisabledIconsAreSilhouettesInTheDarkColour)
{
    kitTestApp();
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 255));       // opaque black: painted
    image.setPixel(1, 0, qRgba(255, 255, 255, 255)); // white background: cleared
    image.setPixel(2, 0, qRgba(192, 192, 192, 255)); // old grey background: cleared
    image.setPixel(3, 0, qRgba(10, 200, 30, 128));   // anti-aliased edge: cleared
    const QIcon icon(QPixmap::fromImage(image));
    const QImage normalGrey = [] {
        QImage one(1, 1, QImage::Format_ARGB32);
        one.setPixel(0, 0, qRgba(230, 230, 230, 255)); // any other light colour is painted
        return one;
    }();

    const QColor dark = KestIconFactory::silhouetteColor();
    const QImage result =
        KestIconFactory::createPixmap(icon, QSize(4, 1), QIcon::Disabled, QIcon::Off).toImage().convertToFormat(
            QImage::Format_ARGB32);
    ASSERT_EQ(result.size(), QSize(4, 1));
    EXPECT_EQ(result.pixel(0, 0), dark.rgba());
    EXPECT_EQ(qAlpha(result.pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(result.pixel(2, 0)), 0);
    EXPECT_EQ(qAlpha(result.pixel(3, 0)), 0);
    const QImage light = KestIconFactory::silhouette(QPixmap::fromImage(normalGrey), Qt::red).toImage();
    EXPECT_EQ(light.pixel(0, 0), QColor(Qt::red).rgba());

    for (auto [mode, state] : {std::pair{QIcon::Normal, QIcon::Off}, std::pair{QIcon::Active, QIcon::Off},
                               std::pair{QIcon::Disabled, QIcon::On}})
        EXPECT_TRUE(KestIconFactory::createPixmap(icon, QSize(4, 1), mode, state).isNull());
    EXPECT_TRUE(KestIconFactory::createPixmap(QIcon(), QSize(4, 1), QIcon::Disabled, QIcon::Off).isNull());

    KestIconStyle style;
    const QImage generated =
        style.generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(image), nullptr).toImage().convertToFormat(
            QImage::Format_ARGB32);
    EXPECT_EQ(generated.pixel(0, 0), dark.rgba());

    // Large icons are the wrapped style's until start-up gives them 24 by 24 pixels.
    const int own = style.baseStyle()->pixelMetric(QStyle::PM_LargeIconSize);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_LargeIconSize), own);
    style.setLargeIconSize(QSize(24, 24));
    EXPECT_EQ(style.pixelMetric(QStyle::PM_LargeIconSize), 24);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SmallIconSize), style.baseStyle()->pixelMetric(QStyle::PM_SmallIconSize));
}

TEST(KestDockWindow, NamesItsCommandsFromTheIdentifierAndItsSettingFromTheTitle)
{
    kitTestApp();
    KitSettings env;
    GUIBuilder::clearDictionary();
    DockTestHost host;
    TestDockWindow window(QStringLiteral("&Breakpoints"), QStringLiteral("BreakpointsWindow"), &host);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Breakpoints"));
    EXPECT_EQ(window.title(), QStringLiteral("Breakpoints"));
    EXPECT_EQ(window.toolbarSetting()->propertyClass()->name(),
              QStringLiteral("Environment/Breakpoints/Dock Toolbar"));
    EXPECT_TRUE(window.toolbarSetting()->toBool());
    const QStringList names = {QStringLiteral("FocusBreakpointsWindow"), QStringLiteral("ShowBreakpointsWindow"),
                               QStringLiteral("HideBreakpointsWindow"), QStringLiteral("ToggleBreakpointsWindow")};
    for (const QString &name : names) {
        auto *command = qobject_cast<KestAction *>(GUIBuilder::findObject(name));
        ASSERT_NE(command, nullptr) << name.toStdString();
        EXPECT_EQ(command->parent(), &host);
    }
    EXPECT_TRUE(window.toggleCommand()->isToggleAction());
    EXPECT_FALSE(window.showCommand()->isToggleAction());
    EXPECT_EQ(window.focusCommand()->linkedObject(), window.toggleCommand());
    EXPECT_EQ(window.showCommand()->linkedObject(), window.toggleCommand());
    EXPECT_EQ(window.hideCommand()->linkedObject(), nullptr);
    EXPECT_EQ(GUIBuilder::findObject(QStringLiteral("BreakpointsWindow")), &window);
    EXPECT_EQ(KestDockWindow::allDockWindows(), QList<KestDockWindow *>{&window});
    EXPECT_EQ(window.dockSiteFor(QStringLiteral("Debug")), QStringLiteral("DockRightMiddle"));
    EXPECT_EQ(window.defaultStateFor(QStringLiteral("Debug")), 1);
    GUIBuilder::clearDictionary();
}

TEST(KestDockWindow, CommandsGoThroughTheMainWindowAndFollowVisibility)
{
    kitTestApp();
    KitSettings env;
    DockTestHost host;
    auto *window = new TestDockWindow(QStringLiteral("Watch"), QStringLiteral("WatchWindow"), &host);
    host.show();
    window->showCommand()->activate();
    window->hideCommand()->activate();
    window->focusCommand()->activate();
    EXPECT_EQ(host.requests, QStringList({QStringLiteral("show WatchWindow"), QStringLiteral("hide WatchWindow"),
                                          QStringLiteral("focus WatchWindow")}));
    EXPECT_TRUE(window->toggleCommand()->isOn());
    host.requests.clear();

    // Showing or hiding the window directly moves the toggle without running it.
    QSignalSpy toggled(window->toggleCommand(), &QAction::toggled);
    window->hide();
    EXPECT_FALSE(window->toggleCommand()->isOn());
    window->show();
    EXPECT_TRUE(window->toggleCommand()->isOn());
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_TRUE(host.requests.isEmpty());

    window->toggleCommand()->setOn(false);
    EXPECT_EQ(host.requests, QStringList{QStringLiteral("hide WatchWindow")});
    EXPECT_FALSE(window->isVisible());
    window->toggleCommand()->setOn(true);
    EXPECT_TRUE(window->isVisible());

    QPixmap icon(16, 16);
    icon.fill(Qt::blue);
    window->setIcon(icon);
    EXPECT_FALSE(window->toggleCommand()->icon().isNull());
    EXPECT_FALSE(window->focusCommand()->icon().isNull());
}

TEST(KestDockWindow, ToolStripFollowsItsSetting)
{
    kitTestApp();
    KitSettings env;
    DockTestHost host;
    TestDockWindow window(QStringLiteral("Memory 1"), QStringLiteral("Memory1Window"), &host);
    host.show();
    EXPECT_FALSE(window.hasToolStrip());
    window.hideToolbar();
    WidgetStrip *strip = window.toolStrip();
    EXPECT_EQ(window.toolStrip(), strip);
    EXPECT_EQ(strip->objectName(), QStringLiteral("DockToolbar"));
    // First in the window, inside the area that scrolls it sideways.
    QWidget *area = strip->parentWidget() ? strip->parentWidget()->parentWidget() : nullptr;
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(window.contentsLayout()->indexOf(area), 0);
    EXPECT_TRUE(strip->isHidden());
    window.showToolbar();
    EXPECT_FALSE(strip->isHidden());
    EXPECT_EQ(env.stored(QStringLiteral("Environment/Memory 1/Dock Toolbar")), QString());
    // A change made elsewhere (the group's "hide all dock toolbars") is followed too.
    window.toolbarSetting()->setValue(QStringLiteral("No"));
    EXPECT_TRUE(strip->isHidden());
    EXPECT_EQ(env.stored(QStringLiteral("Environment/Memory 1/Dock Toolbar")), QStringLiteral("No"));
}

TEST(KestDockWindow, AWideToolStripNeverWidensTheWindow)
{
    kitTestApp();
    KitSettings env;
    DockTestHost host;
    TestDockWindow window(QStringLiteral("Memory 1"), QStringLiteral("Memory1Window"), &host);
    WidgetStrip *strip = window.toolStrip();
    auto *button = new QToolButton(strip);
    button->setText(QStringLiteral("Go"));
    strip->addWidget(button);
    auto *wide = new QLineEdit(strip);
    wide->setMinimumWidth(2000);
    strip->addWidget(wide);
    window.resize(400, 300);
    host.show();
    window.show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_LT(window.minimumSizeHint().width(), 400);
    // The field wider than the window goes behind the strip's overflow button; nothing scrolls.
    auto *area = qobject_cast<StripOverflowArea *>(strip->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->overflowed(), QList<QWidget *>{wide});
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
}

TEST(KestDockWindow, TabCyclesInsideTheWindow)
{
    kitTestApp();
    KitSettings env;
    DockTestHost host;
    auto *layout = new QVBoxLayout(&host);
    auto *outside = new QLineEdit(&host);
    auto *window = new TestDockWindow(QStringLiteral("Find"), QStringLiteral("FindWindow"), &host);
    layout->addWidget(window);
    layout->addWidget(outside);
    auto *first = new QLineEdit(window);
    auto *disabled = new QLineEdit(window);
    disabled->setEnabled(false);
    auto *clickOnly = new QLineEdit(window);
    clickOnly->setFocusPolicy(Qt::ClickFocus);
    auto *last = new QLineEdit(window);
    for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(disabled),
                       static_cast<QWidget *>(clickOnly), static_cast<QWidget *>(last)})
        window->contentsLayout()->addWidget(w);
    host.show();
    QApplication::setActiveWindow(&host);
    first->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }, 5000));
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(last->hasFocus());
    QTest::keyClick(last, Qt::Key_Tab);
    EXPECT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Backtab);
    EXPECT_TRUE(last->hasFocus());

    // A single focusable widget keeps the focus.
    auto *lone = new TestDockWindow(QStringLiteral("Lone"), QStringLiteral("LoneWindow"), &host);
    layout->addWidget(lone);
    auto *only = new QLineEdit(lone);
    lone->contentsLayout()->addWidget(only);
    lone->show();
    only->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return only->hasFocus(); }, 5000));
    QTest::keyClick(only, Qt::Key_Tab);
    EXPECT_TRUE(only->hasFocus());
}

TEST(KestSplitter, ReadsStoredSizesSkippingPartsThatAreNotNumbers)
{
    const struct {
        const char *text;
        QList<int> sizes;
    } cases[] = {
        {"200,400", {200, 400}}, {"200,,400", {200, 400}}, {"200,x,400", {200, 400}}, {"", {}}, {",,", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KestSplitter::parseSizes(QString::fromLatin1(c.text)), c.sizes) << c.text;
}

namespace {

// A host 600 pixels wide holding "Main Splitter" of two panes at a quarter and three quarters.
struct SplitterHost {
    // The application comes before any of the widgets.
    struct App {
        App() { kitTestApp(); }
    } app;
    KitSettings env;
    DockTestHost host;
    QVBoxLayout *layout = nullptr;
    KestSplitter *splitter = nullptr;

    SplitterHost()
    {
        layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        splitter = new KestSplitter({0.25, 0.75}, Qt::Horizontal, &host, QStringLiteral("Main Splitter"));
        splitter->setHandleWidth(0);
        layout->addWidget(splitter);
        splitter->addWidget(new QWidget);
        splitter->addWidget(new QWidget);
        host.resize(600, 300);
        host.show();
    }
    bool laidOut() { return QTest::qWaitFor([&] { return splitter->width() == 600; }, 5000); }
};

} // namespace

TEST(KestSplitter, KeepsSizesPerPerspectiveUnderItsContainersName)
{
    SplitterHost fixture;
    ASSERT_TRUE(fixture.laidOut());
    KitSettings &env = fixture.env;
    DockTestHost &host = fixture.host;
    QVBoxLayout *layout = fixture.layout;
    KestSplitter *splitter = fixture.splitter;

    EXPECT_EQ(splitter->sizesKey(QStringLiteral("Debug")),
              QStringLiteral("Environment/KestWindow/Splitters/Main Splitter/Debug"));
    splitter->restoreSizes(QStringLiteral("Debug"));
    EXPECT_EQ(splitter->sizes(), QList<int>({150, 450}));
    splitter->sizesSetting(QStringLiteral("Edit"))->setValue(QStringLiteral("200,,400"));
    splitter->restoreSizes(QStringLiteral("Edit"));
    EXPECT_EQ(splitter->sizes(), QList<int>({200, 400}));
    splitter->setSizes({100, 500});
    splitter->saveSizes(QStringLiteral("Debug"));
    EXPECT_EQ(env.stored(QStringLiteral("Environment/KestWindow/Splitters/Main Splitter/Debug")),
              QStringLiteral("100,500"));
    // All-zero sizes (of a splitter that was never laid out) are not taken.
    splitter->sizesSetting(QStringLiteral("Edit"))->setValue(QStringLiteral("0,0"));
    splitter->restoreSizes(QStringLiteral("Edit"));
    EXPECT_EQ(splitter->sizes(), QList<int>({150, 450}));
    // A pane stored at 0 (it was hidden when the sizes were saved) and shown now takes its share.
    splitter->sizesSetting(QStringLiteral("Edit"))->setValue(QStringLiteral("0,600"));
    splitter->restoreSizes(QStringLiteral("Edit"));
    EXPECT_GT(splitter->sizes().at(0), 100);
    delete splitter;
    EXPECT_EQ(env.stored(QStringLiteral("Environment/KestWindow/Splitters/Main Splitter")), QString());

    // Without the per-perspective flag the splitter keeps its sizes by itself.
    auto *own = new KestSplitter({0.5, 0.5}, Qt::Horizontal, &host, QStringLiteral("Own Splitter"));
    own->setPerPerspective(false);
    own->addWidget(new QWidget);
    own->addWidget(new QWidget);
    layout->addWidget(own);
    QApplication::processEvents();
    own->setSizes({250, 350});
    const QList<int> kept = own->sizes();
    delete own;
    QStringList parts;
    for (int size : kept)
        parts.append(QString::number(size));
    EXPECT_EQ(env.stored(QStringLiteral("Environment/KestWindow/Splitters/Own Splitter")), parts.join(','));
}

// A pane given a least share opens with at least that much when nothing was stored (the largest
// other pane gives the room, never below half), and stored sizes still rule.
TEST(KestSplitter, ALeastShareHoldsForTheFirstLayoutOnly)
{
    SplitterHost fixture;
    ASSERT_TRUE(fixture.laidOut());
    KestSplitter *splitter = fixture.splitter;
    splitter->setLeastShare(0, 200);
    splitter->restoreSizes(QStringLiteral("Debug"));
    EXPECT_EQ(splitter->sizes(), QList<int>({200, 400}));
    splitter->setLeastShare(0, 500);
    splitter->restoreSizes(QStringLiteral("Debug"));
    EXPECT_EQ(splitter->sizes(), QList<int>({300, 300})) << "never more than half";
    splitter->sizesSetting(QStringLiteral("Edit"))->setValue(QStringLiteral("100,500"));
    splitter->restoreSizes(QStringLiteral("Edit"));
    EXPECT_EQ(splitter->sizes(), QList<int>({100, 500}));
}

TEST(KestSplitter, HidesItselfWhenEveryPaneIsHidden)
{
    kitTestApp();
    KitSettings env;
    DockTestHost host;
    auto *layout = new QVBoxLayout(&host);
    auto *splitter = new KestSplitter({0.5, 0.5}, Qt::Vertical, &host, QStringLiteral("Left Splitter"));
    layout->addWidget(splitter);
    auto *top = new QWidget;
    auto *bottom = new QWidget;
    splitter->addWidget(top);
    splitter->addWidget(bottom);
    host.show();
    QSignalSpy hidden(splitter, &KestSplitter::allWidgetsHidden);
    top->hide();
    QApplication::processEvents();
    EXPECT_TRUE(splitter->isVisible());
    EXPECT_EQ(hidden.count(), 0);
    bottom->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return hidden.count() == 1; }, 5000));
    EXPECT_TRUE(splitter->isHidden());
    QApplication::processEvents();
    EXPECT_EQ(hidden.count(), 1);
    // A pane used again shows the branch again (the group shows its ancestors).
    bottom->show();
    splitter->show();
    QApplication::processEvents();
    EXPECT_TRUE(splitter->isVisible());
}

TEST(ActiveFrame, LitUntilLeftOnceAndClickedByTheLeftButton)
{
    kitTestApp();
    ActiveFrame frame;
    frame.resize(80, 40);
    frame.show();
    EXPECT_TRUE(frame.hovered());
    EXPECT_EQ(frame.background().size(), QSize(1, 40));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&frame, &leave);
    EXPECT_FALSE(frame.hovered());
    EXPECT_EQ(frame.background().size(), QSize(1, 1));
    QSignalSpy clicked(&frame, &ActiveFrame::clicked);
    QTest::mouseClick(&frame, Qt::RightButton);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(&frame, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

// A solution load from the Welcome perspective leaves it without taking the sizes the splitters
// show then (laid out for the load's windows, or never laid out at start-up): Welcome comes back
// after Close Solution as it was. An ordinary switch keeps them.
TEST(KestSplitter, APerspectiveLeftWithoutSavingKeepsItsStoredSizes)
{
    SplitterHost fixture;
    ASSERT_TRUE(fixture.laidOut());
    KitSettings &env = fixture.env;
    DockTestHost &host = fixture.host;
    KestSplitter *splitter = fixture.splitter;
    const QString welcome = QStringLiteral("Environment/KestWindow/Splitters/Main Splitter/Welcome");

    ASSERT_TRUE(setPerspective(&host, QStringLiteral("Welcome")));
    splitter->setSizes({500, 100});
    ASSERT_TRUE(setPerspective(&host, QStringLiteral("Standard"), false));
    EXPECT_EQ(env.stored(welcome), QString());
    ASSERT_TRUE(setPerspective(&host, QStringLiteral("Welcome")));
    EXPECT_EQ(splitter->sizes(), QList<int>({150, 450})) << "Welcome's own proportions";

    splitter->setSizes({200, 400});
    ASSERT_TRUE(setPerspective(&host, QStringLiteral("Standard")));
    EXPECT_EQ(env.stored(welcome), QStringLiteral("200,400"));
}
