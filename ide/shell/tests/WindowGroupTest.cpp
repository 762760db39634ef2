#include "ShellTestSupport.h"

#include "ide/editor/Edit.h"
#include "ide/shell/HUD.h"
#include "ide/shell/KestSplitter.h"
#include "ide/shell/KestWidgetStack.h"
#include "ide/shell/Layout.h"
#include "ide/shell/WindowGroup.h"
#include "kit/KestListView.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestToolBar.h"
#include "properties/PropertyClass.h"
#include "properties/EnvironmentPropertyValue.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMimeData>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A document window; `refuseClose` makes it keep itself open as an editor with unsaved
// changes whose user cancels the prompt does.
class TestEditor : public QWidget, public Edit {
public:
    TestEditor(const QString &caption, const QString &path = QString())
    {
        setWindowTitle(caption);
        setFilePath(FilePath(path.isEmpty() ? QStringLiteral("/work/src/") + caption : path));
        setFocusPolicy(Qt::StrongFocus);
    }
    bool isModified() const override { return modified; }
    void markClean() override { modified = false; }

    bool modified = false;
    bool refuseClose = false;
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closeRequests;
        if (refuseClose)
            event->ignore();
        else
            event->accept();
    }
};

// Groups and windows stay registered process-wide: each test starts from a fresh host.
struct GroupFixture : ::testing::Test {
    ShellApp app;
    KitSettings env;
    DockTestHost host;
    QVBoxLayout *layout = nullptr;

    void SetUp() override
    {
        kitTestApp();
        layout = new QVBoxLayout(&host);
        host.resize(700, 500);
    }
    WindowGroup *group(const QString &name)
    {
        auto *g = new WindowGroup(&host, name, name);
        layout->addWidget(g);
        return g;
    }
    TestDockWindow *dock(const QString &title, const QString &site = QStringLiteral("*DockRightMiddle"))
    {
        return new TestDockWindow(title, title + QStringLiteral("Window"), &host, site);
    }
    // The State a window has in a perspective (the stored text, or the default).
    QString state(const QString &title, const QString &perspective)
    {
        for (KestDockWindow *window : KestDockWindow::allDockWindows())
            if (window->title() == title)
                return perspectiveStateSetting(perspective, window)->value();
        return QString();
    }
};

} // namespace

TEST_F(GroupFixture, FirstWindowBecomesCurrentAndButtonsStayOn)
{
    WindowGroup *g = group(QStringLiteral("DockRightMiddle"));
    host.show();
    EXPECT_TRUE(g->isHidden());
    EXPECT_EQ(g->titleButton()->text(), QStringLiteral("Empty Dock"));
    EXPECT_EQ(g->dockHere()->emptyText(), QStringLiteral("Dock Here"));

    TestDockWindow *watch = dock(QStringLiteral("Watch"));
    TestDockWindow *memory = dock(QStringLiteral("Memory"));
    g->addWidget(watch, WindowGroup::Show);
    EXPECT_EQ(g->currentWidget(), watch);
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->titleButton()->text(), QStringLiteral("Watch"));
    g->addWidget(memory, WindowGroup::Show);
    EXPECT_EQ(g->currentWidget(), watch);
    EXPECT_EQ(g->openWindows(), QWidgetList({watch, memory}));
    EXPECT_EQ(g->history(), QWidgetList({watch, memory}));
    ASSERT_NE(g->buttonFor(memory), nullptr);
    EXPECT_TRUE(g->buttonFor(watch)->isChecked());
    EXPECT_FALSE(g->buttonFor(memory)->isChecked());

    // A click on the on button leaves it on; a click on the other one switches.
    g->buttonFor(watch)->click();
    EXPECT_TRUE(g->buttonFor(watch)->isChecked());
    EXPECT_EQ(g->currentWidget(), watch);
    g->buttonFor(memory)->click();
    EXPECT_EQ(g->currentWidget(), memory);
    EXPECT_FALSE(g->buttonFor(watch)->isChecked());
    EXPECT_EQ(g->history().first(), memory);
    EXPECT_EQ(state(QStringLiteral("Memory"), QStringLiteral("Standard")), QStringLiteral("Active"));
    EXPECT_EQ(state(QStringLiteral("Watch"), QStringLiteral("Standard")), QStringLiteral("Show"));
    EXPECT_EQ(env.stored(QStringLiteral("Environment/Watch/Perspectives/Standard/Dock Site Host")), QString())
        << "the default site is not stored";

    // A window that is no member is only raised.
    QLabel stranger(QStringLiteral("stranger"));
    g->showWidget(&stranger);
    EXPECT_EQ(g->windowStack()->currentWidget(), &stranger);
    EXPECT_EQ(g->openWindows().size(), 2);
    EXPECT_FALSE(g->history().contains(&stranger));
    g->windowStack()->removeWidget(&stranger);
    stranger.setParent(nullptr);
}

TEST_F(GroupFixture, HidingFallsBackToTheMostRecentWindowAndTheLastHidesTheGroup)
{
    WindowGroup *g = group(QStringLiteral("DockBottom"));
    host.show();
    TestDockWindow *a = dock(QStringLiteral("Output"));
    TestDockWindow *b = dock(QStringLiteral("Find"));
    TestDockWindow *c = dock(QStringLiteral("Terminal"));
    g->addWidget(a, WindowGroup::Active);
    g->addWidget(b, WindowGroup::Active);
    g->addWidget(c, WindowGroup::Show);
    g->showWidget(a);
    EXPECT_EQ(g->history(), QWidgetList({a, b, c}));
    g->hideWidget(a);
    EXPECT_EQ(g->currentWidget(), b);
    EXPECT_EQ(state(QStringLiteral("Output"), QStringLiteral("Standard")), QStringLiteral("Hide"));
    g->hideWidget(b);
    EXPECT_EQ(g->currentWidget(), c);
    g->hideWidget(c);
    EXPECT_TRUE(g->isHidden());
    EXPECT_EQ(g->titleButton()->text(), QStringLiteral("Empty Dock"));
    EXPECT_EQ(g->windowStack()->currentWidget(), g->dockHere());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // buttons go through the loop
    EXPECT_TRUE(g->findChildren<WindowGroupButton *>().isEmpty());
}

// A window deleted while it is in the group (an editor the debugger closes as the session ends,
// a tool window freed by its owner) leaves no trace: the group falls back as for a hidden one,
// and the next change of state never reaches the freed window.
TEST_F(GroupFixture, ADeletedWindowIsForgottenAndTheNextOneShown)
{
    WindowGroup *g = group(QStringLiteral("DockEditLeft"));
    host.show();
    auto *first = new TestEditor(QStringLiteral("main.c"));
    auto *second = new TestEditor(QStringLiteral("leaf.c"));
    TestDockWindow *tool = dock(QStringLiteral("Output"));
    g->addWidget(first, WindowGroup::Active);
    g->addWidget(tool, WindowGroup::Show);
    g->addWidget(second, WindowGroup::Active);
    ASSERT_EQ(g->currentWidget(), second);
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "deleteLater" : "delete");
        QWidget *gone = g->currentWidget();
        ASSERT_NE(gone, nullptr);
        const QWidgetList others = [&] {
            QWidgetList list = g->openWindows();
            list.removeAll(gone);
            return list;
        }();
        if (later) {
            gone->deleteLater();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            delete gone;
        }
        EXPECT_FALSE(g->openWindows().contains(gone));
        EXPECT_FALSE(g->history().contains(gone));
        EXPECT_EQ(g->buttonFor(gone), nullptr);
        EXPECT_EQ(g->openWindows(), others);
        ASSERT_FALSE(g->history().isEmpty());
        EXPECT_EQ(g->currentWidget(), g->history().first()) << "the most recent window comes back";
    }
    // What is left still changes state: the last window hidden empties the group.
    g->hideWidget(tool);
    EXPECT_TRUE(g->isHidden());
    EXPECT_TRUE(g->history().isEmpty());
}

TEST_F(GroupFixture, BackForwardAndTheWheelWrapAroundTheOpenWindows)
{
    WindowGroup *g = group(QStringLiteral("DockLeftTop"));
    host.show();
    QList<TestDockWindow *> windows;
    for (const char *title : {"One", "Two", "Three"}) {
        windows.append(dock(QString::fromLatin1(title)));
        g->addWidget(windows.last(), WindowGroup::Active);
    }
    g->showWidget(windows[0]);
    g->windowBack();
    EXPECT_EQ(g->currentWidget(), windows[2]);
    g->windowForward();
    EXPECT_EQ(g->currentWidget(), windows[0]);
    g->cycleWindows(-1);
    EXPECT_EQ(g->currentWidget(), windows[2]);

    const QPointF at(g->width() / 2.0, 5);
    auto wheel = [&](int delta) {
        QWheelEvent event(at, g->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(g, &event);
        return event.isAccepted();
    };
    QWidgetList seen;
    for (int i = 0; i < 3; ++i) {
        wheel(-120);
        seen.append(g->currentWidget());
    }
    EXPECT_EQ(seen, QWidgetList({windows[0], windows[1], windows[2]}));
    wheel(120);
    EXPECT_EQ(g->currentWidget(), windows[1]);
    EXPECT_EQ(g->otherOpenWindows(), QWidgetList({windows[0], windows[2]}));
}

// A group's tabs show their windows' icons; the pointer over one names its window (the title
// without its key's "&").
TEST_F(GroupFixture, EveryWindowsTabNamesItsWindowInItsToolTip)
{
    WindowGroup *g = group(QStringLiteral("DockEditLeft"));
    host.show();
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    auto *bookmarks = new TestDockWindow(QStringLiteral("Boo&kmarks"), QStringLiteral("BookmarksWindow"), &host,
                                         QStringLiteral("DockEditLeft"), icon);
    auto *symbols = new TestDockWindow(QStringLiteral("S&ymbol Browser"), QStringLiteral("SymbolsWindow"), &host,
                                       QStringLiteral("DockEditLeft"), icon);
    g->addWidget(bookmarks, WindowGroup::Active);
    g->addWidget(symbols, WindowGroup::Active);
    for (const auto &[window, tip] : {std::pair{static_cast<QWidget *>(bookmarks), "Bookmarks"},
                                      std::pair{static_cast<QWidget *>(symbols), "Symbol Browser"}}) {
        WindowGroupButton *tab = g->buttonFor(window);
        ASSERT_NE(tab, nullptr) << tip;
        EXPECT_EQ(tab->toolTip(), QLatin1String(tip));
        EXPECT_FALSE(tab->icon().isNull()) << tip;
    }
}

TEST_F(GroupFixture, LongCaptionsAreCutAndModifiedDocumentsChangeLooks)
{
    EXPECT_EQ(dockWindowTitle(nullptr), QString());
    QWidget w;
    w.setWindowTitle(QString(30, QLatin1Char('x')));
    EXPECT_EQ(dockWindowTitle(&w), QString(30, QLatin1Char('x')));
    w.setWindowTitle(QString(31, QLatin1Char('y')));
    EXPECT_EQ(dockWindowTitle(&w), QString(27, QLatin1Char('y')) + QStringLiteral("..."));

    WindowGroup *g = group(QStringLiteral("DockEditLeft"));
    host.show();
    TestDockWindow *longOne = dock(QStringLiteral("A Tool Window With A Long Long Title"));
    g->addWidget(longOne, WindowGroup::Active);
    EXPECT_EQ(g->titleButton()->text(), QStringLiteral("A Tool Window With A Long L..."));

    auto *doc = new TestEditor(QStringLiteral("main.c"));
    g->addWidget(doc, WindowGroup::Active);
    EXPECT_EQ(g->titleButton()->text(), QStringLiteral("main.c"));
    EXPECT_EQ(g->titleButton()->toolTip(), QDir::toNativeSeparators(QStringLiteral("/work/src/main.c")));
    EXPECT_EQ(g->titleButton()->normalLook(), 28);
    doc->modified = true;
    g->updateHeading(doc);
    EXPECT_EQ(g->titleButton()->normalLook(), 3842);
    EXPECT_EQ(g->titleButton()->otherLook(), 3857);
    doc->markClean();
    g->updateHeading(doc);
    EXPECT_EQ(g->titleButton()->normalLook(), 28);
    EXPECT_EQ(g->titleButton()->otherLook(), 48);
    EXPECT_EQ(g->buttonFor(doc), nullptr) << "documents have no button in the single-button mode";
}

TEST_F(GroupFixture, MultipleDocumentButtonsFollowTheSetting)
{
    WindowGroup *g = group(QStringLiteral("DockEditRight"));
    host.show();
    auto *first = new TestEditor(QStringLiteral("a.c"));
    g->addWidget(first, WindowGroup::Active);
    EXPECT_FALSE(g->titleButton()->isHidden());
    EXPECT_TRUE(g->arrowButton()->isHidden());

    // The Options dialog shows the choice in words, never as a bare number.
    EXPECT_EQ(WindowGroup::buttonsSetting()->propertyClass()->defaultText(), QStringLiteral("One Button For All Documents"));
    WindowGroup::buttonsSetting()->setValue(1);
    EXPECT_EQ(WindowGroup::buttonsSetting()->value(), QStringLiteral("One Button Per Document"));
    EXPECT_EQ(g->buttonsMode(), 1);
    ASSERT_NE(g->buttonFor(first), nullptr);
    EXPECT_EQ(g->buttonFor(first)->objectName(), QStringLiteral("tool-no-background"));
    EXPECT_TRUE(g->titleButton()->isHidden());
    EXPECT_TRUE(g->arrowButton()->isHidden()) << "one document: no arrow";
    auto *second = new TestEditor(QStringLiteral("b.c"));
    g->addWidget(second, WindowGroup::Active);
    EXPECT_FALSE(g->arrowButton()->isHidden()) << "two documents: the arrow";
    second->modified = true;
    g->updateHeading(second);
    EXPECT_EQ(g->buttonFor(second)->normalLook(), 3842);
    EXPECT_EQ(g->buttonFor(first)->normalLook(), 28);

    WindowGroup::buttonsSetting()->setValue(0);
    EXPECT_EQ(g->buttonFor(first), nullptr);
    EXPECT_EQ(g->buttonFor(second), nullptr);
    EXPECT_FALSE(g->titleButton()->isHidden());
    EXPECT_TRUE(g->arrowButton()->isHidden());

    // The headings follow their own setting.
    EXPECT_FALSE(g->heading()->isHidden());
    g->toggleDockTitles();
    EXPECT_TRUE(g->heading()->isHidden());
    g->toggleDockTitles();
    EXPECT_FALSE(g->heading()->isHidden());
}

TEST_F(GroupFixture, CloseAllOnlyHidesEditorsAndCloseAsksThem)
{
    WindowGroup *g = group(QStringLiteral("DockEditLeft"));
    host.show();
    auto *unsaved = new TestEditor(QStringLiteral("unsaved.c"));
    unsaved->modified = true;
    unsaved->refuseClose = true;
    auto *tool = dock(QStringLiteral("Registers"));
    g->addWidget(unsaved, WindowGroup::Active);
    g->addWidget(tool, WindowGroup::Show);
    QPointer<TestEditor> alive(unsaved);

    g->closeActive();
    EXPECT_EQ(unsaved->closeRequests, 1);
    EXPECT_EQ(g->currentWidget(), unsaved);

    g->closeAllWindows();
    QApplication::processEvents();
    EXPECT_TRUE(g->openWindows().isEmpty());
    EXPECT_TRUE(g->isHidden());
    ASSERT_FALSE(alive.isNull()) << "an editor with unsaved changes is never destroyed by Close All";
    EXPECT_EQ(unsaved->closeRequests, 1) << "Close All does not ask";
    EXPECT_TRUE(g->members().contains(unsaved));
    g->showWidget(unsaved);
    EXPECT_EQ(g->currentWidget(), unsaved);
    EXPECT_TRUE(unsaved->modified);
}

TEST_F(GroupFixture, AllFilesPanelGroupsEditorsByTypeInCodeOrder)
{
    WindowGroup *g = group(QStringLiteral("DockEditLeft"));
    host.show();
    g->addWidget(dock(QStringLiteral("Outline")), WindowGroup::Active);
    g->allFilesMenuAboutToShow();
    QStringList texts;
    for (QLabel *label : g->allFilesPanel()->findChildren<QLabel *>())
        texts.append(label->text());
    EXPECT_EQ(texts, QStringList{QStringLiteral("No editors")});

    for (const char *caption : {"b.c", "A.h", "a.c", "notes", "boot.s43"})
        g->addWidget(new TestEditor(QString::fromLatin1(caption)), WindowGroup::Show);
    g->allFilesMenuAboutToShow();
    g->allFilesMenuAboutToShow();  // built afresh each time
    QWidget *panel = g->allFilesPanel();
    QStringList headings;
    for (QLabel *label : panel->findChildren<QLabel *>(QStringLiteral("SwitchHeading")))
        headings.append(label->text());
    EXPECT_EQ(headings, QStringList({QStringLiteral("(Other Files)"), QStringLiteral("Assembly Source Files"),
                                     QStringLiteral("C Header Files"), QStringLiteral("C Source Files")}));
    QStringList buttons;
    for (WindowButton *button : panel->findChildren<WindowButton *>())
        buttons.append(button->text());
    EXPECT_EQ(buttons, QStringList({QStringLiteral("notes"), QStringLiteral("boot.s43"), QStringLiteral("A.h"),
                                    QStringLiteral("a.c"), QStringLiteral("b.c")}));
    EXPECT_EQ(g->allFilesMenu()->findChildren<WindowButton *>().size(), 5);

    // A click focuses its editor through the main window.
    WindowButton *bc = panel->findChildren<WindowButton *>().last();
    bc->click();
    EXPECT_EQ(host.requests.last(), QStringLiteral("focus ") + bc->window()->objectName());
}

TEST_F(GroupFixture, DroppedFilesOpenInTheGroupTheyWereDroppedOn)
{
    struct Opener : DockTestHost {
        QStringList opened;
        QWidget *into = nullptr;
        bool openTextFile(const QString &path, QWidget *group) override
        {
            opened.append(path);
            into = group;
            return true;
        }
    };
    Opener opener;
    auto *g = new WindowGroup(&opener, QStringLiteral("DockEditRight"));
    opener.show();
    g->show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/one.c")), QUrl::fromLocalFile(QStringLiteral("/tmp/two.h")),
                  QUrl(QStringLiteral("https://www.drevik.example/x.c"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g, &drop);
    EXPECT_EQ(opener.opened, QStringList({QStringLiteral("/tmp/one.c"), QStringLiteral("/tmp/two.h")}));
    EXPECT_EQ(opener.into, g);
}

TEST_F(GroupFixture, WindowMenuListsTheCommandsOfTheCurrentWindowKind)
{
    // The commands the menu offers, as the main window would register them.
    QStringList names = {QStringLiteral("WindowCloseTab"), QStringLiteral("WindowCloseOtherWindows"),
                         QStringLiteral("WindowCloseAllUnedited"), QStringLiteral("ViewMultipleDocumentButtons"),
                         QStringLiteral("ViewSingleDocumentButton")};
    for (const QString &name : names)
        new KestAction(name, name, QKeySequence(QStringLiteral("Ctrl+F4")), &host, name);
    WindowGroup *g = group(QStringLiteral("DockBottom"));
    host.show();
    TestDockWindow *tool = dock(QStringLiteral("Output"));
    tool->toolStrip();
    g->addWidget(tool, WindowGroup::Active);
    g->windowMenuAboutToShow();
    QStringList items;
    for (QAction *action : g->windowMenu()->actions()) {
        items.append(action->isSeparator() ? QStringLiteral("-") : action->objectName() + action->iconText());
        EXPECT_TRUE(action->shortcut().isEmpty());
    }
    EXPECT_EQ(items, QStringList({QStringLiteral("WindowCloseTabWindowCloseTab"),
                                  QStringLiteral("WindowCloseOtherWindowsWindowCloseOtherWindows"), QStringLiteral("-"),
                                  QStringLiteral("Hide Toolbar"), QStringLiteral("-"),
                                  QStringLiteral("ViewMultipleDocumentButtonsViewMultipleDocumentButtons")}));
    g->addWidget(new TestEditor(QStringLiteral("x.c")), WindowGroup::Active);
    g->windowMenuAboutToShow();
    items.clear();
    for (QAction *action : g->windowMenu()->actions())
        items.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
    EXPECT_EQ(items, QStringList({QStringLiteral("WindowCloseTab"), QStringLiteral("WindowCloseOtherWindows"),
                                  QStringLiteral("WindowCloseAllUnedited"), QStringLiteral("-"),
                                  QStringLiteral("ViewMultipleDocumentButtons")}));
}

TEST_F(GroupFixture, PerspectivesKeepEachWindowsSiteAndState)
{
    WindowGroup *left = group(QStringLiteral("DockLeftTop"));
    WindowGroup *right = group(QStringLiteral("DockRightTop"));
    WindowGroup *bottom = group(QStringLiteral("DockBottom"));
    auto *splitter = new KestSplitter({0.5, 0.5}, Qt::Horizontal, &host, QStringLiteral("Main Splitter"));
    splitter->addWidget(new QLabel(QStringLiteral("l")));
    splitter->addWidget(new QLabel(QStringLiteral("r")));
    layout->addWidget(splitter);
    host.show();
    TestDockWindow *project = dock(QStringLiteral("Project"), QStringLiteral("^DockLeftTop"));
    TestDockWindow *symbols = dock(QStringLiteral("Symbols"), QStringLiteral("DockRightTop"));
    TestDockWindow *output = dock(QStringLiteral("Output"), QStringLiteral("*DockBottom"));
    EXPECT_EQ(perspectiveStateSetting(QStringLiteral("Debug"), project)->value(), QStringLiteral("Active"));
    EXPECT_EQ(dockSiteHostSetting(QStringLiteral("Debug"), symbols)->value(), QStringLiteral("DockRightTop"));

    resetLayout(&host, QStringLiteral("Standard"));
    EXPECT_EQ(left->currentWidget(), project);
    EXPECT_TRUE(right->members().contains(symbols));
    EXPECT_TRUE(right->openWindows().isEmpty()) << "no marker: placed there but hidden";
    EXPECT_EQ(bottom->openWindows(), QWidgetList{output});

    // The user moves the project window right and hides the output in "Standard".
    right->addWidget(project, WindowGroup::Active);
    bottom->hideWidget(output);
    splitter->setSizes({100, 500});
    const QList<int> standardSizes = splitter->sizes();
    QStringList standardText;
    for (int size : standardSizes)
        standardText.append(QString::number(size));
    EXPECT_EQ(env.stored(QStringLiteral("Environment/Project/Perspectives/Standard/Dock Site Host")),
              QStringLiteral("DockRightTop"));
    EXPECT_EQ(state(QStringLiteral("Output"), QStringLiteral("Standard")), QStringLiteral("Hide"));

    ASSERT_TRUE(setPerspective(&host, QStringLiteral("Debug")));
    EXPECT_EQ(host.perspective, QStringLiteral("Debug"));
    EXPECT_EQ(env.stored(QStringLiteral("Environment/KestWindow/Splitters/Main Splitter/Standard")),
              standardText.join(QLatin1Char(',')));
    EXPECT_EQ(left->currentWidget(), project) << "Debug never saw the move: the default site holds";
    EXPECT_EQ(bottom->currentWidget(), output);
    EXPECT_EQ(env.stored(QStringLiteral("Environment/Output/Perspectives/Debug/State")), QString())
        << "applying writes nothing";
    splitter->setSizes({300, 300});

    ASSERT_TRUE(setPerspective(&host, QStringLiteral("Standard")));
    EXPECT_EQ(right->currentWidget(), project);
    EXPECT_TRUE(bottom->openWindows().isEmpty());
    EXPECT_EQ(splitter->sizes(), standardSizes);
    EXPECT_FALSE(setPerspective(&host, QStringLiteral("Standard"))) << "the same name does nothing";

    // A site that names no group leaves the window where it is.
    dockSiteHostSetting(QStringLiteral("Other"), symbols)->setValue(QStringLiteral("NoSuchGroup"));
    setPerspective(&host, QStringLiteral("Other"));
    EXPECT_TRUE(right->members().contains(symbols));
}

TEST_F(GroupFixture, ToolbarsFollowTheirSettingForThePerspective)
{
    auto *frame = new QMainWindow(&host);
    frame->setWindowFlags(Qt::Widget);  // a main window is always made a window of its own
    frame->setCentralWidget(new QLabel(QStringLiteral("centre")));
    layout->addWidget(frame);
    auto *toolbar = new KestToolBar(frame, QStringLiteral("DebugToolbar"));
    toolbar->setWindowTitle(QStringLiteral("Debug"));
    toolbar->setPerspectives(QStringLiteral("Debug"));
    frame->addToolBar(toolbar);
    // Showing it records its visibility in the perspective shown then.
    host.perspective = QStringLiteral("Welcome");
    host.show();
    EXPECT_TRUE(toolbar->shownInPerspective(QStringLiteral("Debug")));
    EXPECT_TRUE(setPerspective(&host, QStringLiteral("Debug")));
    EXPECT_FALSE(toolbar->isHidden());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(toolbar->isVisible());
    setPerspective(&host, QStringLiteral("Standard"));
    EXPECT_FALSE(toolbar->isVisible());
}

TEST_F(GroupFixture, ReverseLayoutMirrorsSidesAndLeavesEditorsAlone)
{
    WindowGroup *leftTop = group(QStringLiteral("DockLeftTop"));
    WindowGroup *rightTop = group(QStringLiteral("DockRightTop"));
    WindowGroup *bottom = group(QStringLiteral("DockBottom"));
    WindowGroup *edit = group(QStringLiteral("DockEditLeft"));
    host.show();
    TestDockWindow *project = dock(QStringLiteral("Project"));
    TestDockWindow *hidden = dock(QStringLiteral("Hidden"));
    TestDockWindow *output = dock(QStringLiteral("Output"));
    TestDockWindow *inEditor = dock(QStringLiteral("Welcome"));
    leftTop->addWidget(project, WindowGroup::Active);
    leftTop->addWidget(hidden, WindowGroup::Hide);
    bottom->addWidget(output, WindowGroup::Active);
    edit->addWidget(inEditor, WindowGroup::Active);

    reverseLayout(&host);
    EXPECT_EQ(rightTop->currentWidget(), project);
    EXPECT_TRUE(rightTop->members().contains(hidden));
    EXPECT_FALSE(rightTop->openWindows().contains(hidden));
    EXPECT_EQ(bottom->currentWidget(), output);
    EXPECT_EQ(edit->currentWidget(), inEditor);
    EXPECT_TRUE(host.requests.contains(QStringLiteral("show ProjectWindow")));
    reverseLayout(&host);
    EXPECT_EQ(leftTop->currentWidget(), project);
}

TEST_F(GroupFixture, HudAppliesPerspectivesForItsOwnGroup)
{
    host.show();
    HUD hud(&host, QUuid::createUuid());
    EXPECT_TRUE(hud.objectName().startsWith(QStringLiteral("HUD ")));
    EXPECT_EQ(hud.group()->objectName(), hud.objectName() + QStringLiteral(" Middle"));
    TestDockWindow *memory = dock(QStringLiteral("Memory"));
    EXPECT_FALSE(hud.isUsedInPerspective(QStringLiteral("Standard")));
    dockSiteHostSetting(QStringLiteral("Standard"), memory)->setValue(hud.group()->objectName());
    perspectiveStateSetting(QStringLiteral("Standard"), memory)->setValue(QStringLiteral("Active"));
    EXPECT_TRUE(hud.isUsedInPerspective(QStringLiteral("Standard")));
    hud.applyPerspective(QStringLiteral("Standard"));
    EXPECT_EQ(hud.group()->currentWidget(), memory);
    EXPECT_FALSE(hud.isVisible()) << "never shown in the perspective";
    hud.perspectiveVisibility(QStringLiteral("Standard"))->setValue(true);
    hud.applyPerspective(QStringLiteral("Standard"));
    EXPECT_EQ(hud.group()->currentWidget(), memory);
    EXPECT_TRUE(hud.isVisible());
}
