#include "CommandsTestSupport.h"

#include "ide/commands/DropdownAction.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/MultiAction.h"

#include "kit/KestLabel.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestToolBar.h"
#include "kit/KestToolButton.h"
#include "kit/WidgetStrip.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {

QIcon someIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkGreen);
    return QIcon(pixmap);
}

const QString prefix = QStringLiteral("GUIBuilder::iterateAndPopulate(): ");

// A main window with the fixture's commands and widgets in the dictionary.
struct Building : ::testing::Test {
    QApplication &app = commandsTestApp();  // before any widget member
    GUIBuilder builder;
    QMainWindow window;
    KestAction *cut = nullptr, *copy = nullptr, *paste = nullptr, *go = nullptr, *stop = nullptr;
    QLineEdit *searchField = nullptr, *otherField = nullptr;
    QLabel *stripWidget = nullptr, *notAMenu = nullptr;

    void SetUp() override
    {
        commandsTestApp();
        GUIBuilder::clearDictionary();
        ASSERT_TRUE(builder.load(QStringLiteral(TARVEX_TEST_DATA "/building.xml")));
        builder.setMainWindow(&window);
        cut = new KestAction(someIcon(), &window, QStringLiteral("Cut"));
        copy = new KestAction(someIcon(), &window, QStringLiteral("Copy"));
        paste = new KestAction(&window, QStringLiteral("Paste"));
        go = new KestAction(someIcon(), &window, QStringLiteral("Go"));
        stop = new KestAction(&window, QStringLiteral("Stop"));
        searchField = new QLineEdit(&window);
        otherField = new QLineEdit(&window);
        stripWidget = new QLabel(QStringLiteral("widget"), &window);
        notAMenu = new QLabel(&window);
        GUIBuilder::registerObjectAs(searchField, QStringLiteral("SearchField"));
        GUIBuilder::registerObjectAs(otherField, QStringLiteral("OtherField"));
        GUIBuilder::registerObjectAs(stripWidget, QStringLiteral("StripWidget"));
        GUIBuilder::registerObjectAs(notAMenu, QStringLiteral("NotAMenu"));
    }
    void TearDown() override { GUIBuilder::clearDictionary(); }
};

QMenu *menuOf(QAction *item)
{
    return item ? item->menu() : nullptr;
}

template <typename T>
T *widgetItem(QAction *item)
{
    auto *widgetAction = qobject_cast<QWidgetAction *>(item);
    return widgetAction ? dynamic_cast<T *>(widgetAction->defaultWidget()) : nullptr;
}

// The box layout of `root` (or of its nested layouts) that holds the widget.
QLayout *layoutHolding(QLayout *root, QWidget *widget)
{
    if (!root)
        return nullptr;
    if (root->indexOf(widget) >= 0)
        return root;
    for (int i = 0; i < root->count(); ++i) {
        if (QLayout *found = layoutHolding(root->itemAt(i)->layout(), widget))
            return found;
    }
    return nullptr;
}

} // namespace

TEST_F(Building, MenuBarFromEveryMenuTag)
{
    MessageCatcher messages;
    QMenuBar bar;
    ASSERT_TRUE(builder.build(&bar, QStringLiteral("MainMenuBar")));
    const QList<QAction *> top = bar.actions();
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[0]->text(), QStringLiteral(" &File "));
    QMenu *file = menuOf(top[0]);
    ASSERT_NE(file, nullptr);
    // The bar's item is the menu's own action, so its title carries the spaces too.
    EXPECT_EQ(file->title(), QStringLiteral(" &File "));
    ASSERT_NE(widgetItem<QLabel>(top[1]), nullptr);
    EXPECT_EQ(widgetItem<QLabel>(top[1])->width(), 10);
    EXPECT_NE(widgetItem<WidgetStripSeparator>(top[2]), nullptr);
    auto *pasteButton = widgetItem<QToolButton>(top[3]);
    ASSERT_NE(pasteButton, nullptr);
    EXPECT_EQ(paste->buttons(), QList<QToolButton *>({pasteButton}));

    // Cut, the held-back separator, Copy, then the named menu; the hollow menu is gone.
    const QList<QAction *> items = file->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], cut);
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2], copy);
    QMenu *named = menuOf(items[3]);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->objectName(), QStringLiteral("NamedMenu"));
    EXPECT_EQ(items[3]->text(), QStringLiteral("Named"));

    // Paste, the tip row, the title row before the placeholder, the strip, the multi-commands.
    const QList<QAction *> namedItems = named->actions();
    ASSERT_EQ(namedItems.size(), 7);
    EXPECT_EQ(namedItems[0], paste);
    auto *tip = widgetItem<TextIconLabel>(namedItems[1]);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(widgetItem<MenuTitle>(namedItems[2])->text(), QStringLiteral("Section"));
    EXPECT_EQ(namedItems[3]->text(), QStringLiteral("Nothing here"));
    auto *strip = widgetItem<WidgetStrip>(namedItems[4]);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(go->buttons().value(0)->parentWidget(), strip);
    auto *multi = qobject_cast<MultiAction *>(namedItems[5]);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->members(), QList<KestAction *>({cut, copy}));
    EXPECT_EQ(multi->parent(), &window);
    auto *partial = qobject_cast<MultiAction *>(namedItems[6]);
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->members(), QList<KestAction *>({copy}));

    // Only a menu-bar build records where things went.
    EXPECT_EQ(builder.menuParent(file), &bar);
    EXPECT_EQ(builder.menuParent(cut), file);
    EXPECT_EQ(builder.menuParent(named), file);
    EXPECT_EQ(builder.menuParent(multi), named);
    EXPECT_EQ(builder.menuParent(paste), &bar);  // put into the bar last

    EXPECT_EQ(messages.warnings,
              QStringList({prefix + QStringLiteral("object Missing isn't in the dictionary."),
                           prefix + QStringLiteral("kest action Nowhere isn't in the dictionary."),
                           prefix + QStringLiteral("bad widget for space"),
                           prefix + QStringLiteral("bad widget for stretch"),
                           prefix + QStringLiteral("Cut used in <menu>, but isn't a menu."),
                           prefix + QStringLiteral("bad tag name <Item>"),
                           QStringLiteral("Empty menu caption")}));
}

TEST_F(Building, MenuNamingAnExistingMenuGetsTheElementsChildren)
{
    KestPopupMenu existing(nullptr, QStringLiteral("NamedMenu"));
    existing.setTitle(QStringLiteral("Existing"));
    GUIBuilder::registerObject(&existing);
    QMenuBar bar;
    MessageCatcher messages;
    builder.build(&bar, QStringLiteral("MainMenuBar"));
    QMenu *file = menuOf(bar.actions().value(0));
    ASSERT_NE(file, nullptr);
    QMenu *named = menuOf(file->actions().value(3));
    EXPECT_EQ(named, &existing);
    EXPECT_EQ(file->actions().value(3)->text(), QStringLiteral("Existing"));
    // Its own content, not the named definition's: the element has no children.
    EXPECT_TRUE(existing.actions().isEmpty());
}

TEST_F(Building, ToolbarWithDropdownWidgetsAndDecoration)
{
    MessageCatcher messages;
    KestToolBar toolbar(&window, QStringLiteral("StandardToolbar"));
    QMenuBar bar;
    builder.build(&bar, QStringLiteral("MainMenuBar"));
    QMenu *file = menuOf(bar.actions().value(0));
    messages.warnings.clear();

    searchField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    otherField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ASSERT_TRUE(builder.build(&toolbar, QStringLiteral("Standard")));
    EXPECT_EQ(toolbar.windowTitle(), QStringLiteral("Standard"));
    EXPECT_EQ(toolbar.perspectives(), QStringList({QStringLiteral("Debug"), QStringLiteral("Edit")}));
    EXPECT_EQ(toolbar.perspectiveVisibilityProperty(QStringLiteral("Edit"), false)->propertyClass()->name(),
              QStringLiteral("Environment/Standard Toolbar/Perspectives/Edit/Show"));
    EXPECT_TRUE(toolbar.shownInPerspective(QStringLiteral("Debug")));

    const QList<QAction *> items = toolbar.actions();
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0], cut);
    EXPECT_TRUE(items[1]->isSeparator());
    auto *dropdown = qobject_cast<DropdownAction *>(items[2]);
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->objectName(), QStringLiteral("GoDropdown"));
    EXPECT_EQ(dropdown->text(), QStringLiteral("Go there"));
    EXPECT_EQ(dropdown->menuText(), QStringLiteral("Go &there"));
    EXPECT_EQ(dropdown->statusTip(), QStringLiteral("Go status"));
    EXPECT_EQ(dropdown->whatsThis(), QStringLiteral("Goes"));
    EXPECT_EQ(dropdown->popup()->actions(), QList<QAction *>({stop}));
    auto *dropButton = qobject_cast<QToolButton *>(toolbar.widgetForAction(dropdown));
    ASSERT_NE(dropButton, nullptr);
    EXPECT_EQ(dropButton->menu(), dropdown->popup());
    QSignalSpy goSpy(go, &KestAction::activated);
    dropdown->trigger();
    EXPECT_EQ(goSpy.count(), 1);

    EXPECT_EQ(toolbar.widgetForAction(items[3]), searchField);
    EXPECT_NE(searchField->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(otherField->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    auto *decoration = qobject_cast<ToolBarDecoration *>(toolbar.widgetForAction(items[5]));
    ASSERT_NE(decoration, nullptr);
    EXPECT_EQ(decoration->minimumWidth(), 3);
    EXPECT_EQ(decoration->maximumWidth(), 3);

    // Not a menu-bar build: the menu parents stay as the menu bar left them.
    EXPECT_EQ(builder.menuParent(cut), file);
    EXPECT_EQ(messages.warnings, QStringList({prefix + QStringLiteral("bad widget for stretch")}));
}

// The main window makes its selectors hidden until the description places them.
TEST_F(Building, AWidgetMadeHiddenShowsOnceItsToolbarDoes)
{
    KestToolBar toolbar(&window, QStringLiteral("StandardToolbar"));
    window.addToolBar(&toolbar);
    otherField->hide();
    ASSERT_TRUE(builder.build(&toolbar, QStringLiteral("Standard")));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAction *placed = toolbar.actions().value(4);
    ASSERT_EQ(toolbar.widgetForAction(placed), otherField);
    EXPECT_TRUE(placed->isVisible());
    EXPECT_TRUE(otherField->isVisible());
    EXPECT_TRUE(searchField->isVisible());
}

TEST_F(Building, MissingDefinitionStillDecoratesAToolbar)
{
    KestToolBar toolbar(&window, QStringLiteral("Nothing"));
    EXPECT_FALSE(builder.build(&toolbar, QStringLiteral("NoSuchToolbar")));
    ASSERT_EQ(toolbar.actions().size(), 1);
    EXPECT_NE(qobject_cast<ToolBarDecoration *>(toolbar.widgetForAction(toolbar.actions().first())), nullptr);
}

TEST_F(Building, StripWithLabelledButtonsOptionsAndRows)
{
    MessageCatcher messages;
    WidgetStrip strip(nullptr, QStringLiteral("Strip"));
    ASSERT_TRUE(builder.build(&strip, QStringLiteral("Strip")));

    QToolButton *cutButton = cut->buttons().value(0);
    ASSERT_NE(cutButton, nullptr);
    EXPECT_EQ(cutButton->objectName(), QStringLiteral("ToolButton-Cut"));
    auto *copyButton = qobject_cast<KestToolButton *>(copy->buttons().value(0));
    ASSERT_NE(copyButton, nullptr);
    EXPECT_EQ(copyButton->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(copyButton->maximumHeight(), 24);
    auto *copyMenu = qobject_cast<KestPopupMenu *>(copyButton->menu());
    ASSERT_NE(copyMenu, nullptr);
    EXPECT_EQ(copyMenu->actions(), QList<QAction *>({paste}));

    // After the split, later widgets are in the second row.
    EXPECT_NE(layoutHolding(strip.layout(), cutButton), strip.row());
    EXPECT_EQ(layoutHolding(strip.layout(), stripWidget), strip.row());
    EXPECT_EQ(strip.row()->stretch(strip.row()->indexOf(stripWidget)), 3);
    EXPECT_TRUE(strip.stretched());

    // The options button: a small icon button whose menu holds the option's children.
    QList<QToolButton *> options;
    for (QToolButton *button : strip.findChildren<QToolButton *>()) {
        if (button->menu() && button->menu()->actions() == QList<QAction *>({stop}))
            options << button;
    }
    ASSERT_EQ(options.size(), 1);
    EXPECT_EQ(options.first()->width(), 22);
    EXPECT_EQ(options.first()->objectName(), QStringLiteral("ToolButton-"));
    EXPECT_EQ(layoutHolding(strip.layout(), options.first()), strip.row());

    EXPECT_EQ(messages.warnings,
              QStringList({prefix + QStringLiteral("dropdown menu NotAMenu isn't a menu."),
                           prefix + QStringLiteral("dropdown without action name."),
                           prefix + QStringLiteral("dropdown without menu name."),
                           prefix + QStringLiteral("dropdown action NoAction isn't an action or doesn't exist."),
                           prefix + QStringLiteral("object without attribute name."),
                           prefix + QStringLiteral("object  isn't in the dictionary."),
                           prefix
                               + QStringLiteral("adding a menu to widget 'Strip' which isn't a popup menu nor "
                                                "menu bar ")}));
}

TEST_F(Building, RibbonPanelsStacksAndGroups)
{
    MessageCatcher messages;
    QWidget holder;
    EXPECT_TRUE(builder.build(&holder, QStringLiteral("MainRibbon")));  // no ribbon: dropped silently
    EXPECT_TRUE(holder.findChildren<QFrame *>().isEmpty());
    EXPECT_TRUE(messages.warnings.isEmpty());

    FluentRibbon ribbon;
    builder.setRibbon(&ribbon);
    builder.build(&holder, QStringLiteral("MainRibbon"));
    const QList<QFrame *> frames = ribbon.findChildren<QFrame *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(frames.size(), 1);
    auto *panel = dynamic_cast<FluentPanel *>(frames.first());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->label()->text(), QStringLiteral("Build"));

    auto *big = dynamic_cast<FluentToolButton *>(go->buttons().value(0));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->size(), QSize(60, 80));
    EXPECT_EQ(big->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QToolButton *cutButton = cut->buttons().value(0);
    ASSERT_NE(cutButton, nullptr);
    EXPECT_EQ(cutButton->size(), QSize(22, 22));
    QLayout *copyRow = layoutHolding(panel->layout(), copy->buttons().value(0));
    ASSERT_NE(copyRow, nullptr);
    EXPECT_NE(layoutHolding(panel->layout(), cutButton), copyRow);
    // The second stack has no group of its own: its button joins the earlier group's row.
    EXPECT_EQ(layoutHolding(panel->layout(), paste->buttons().value(0)), copyRow);
    EXPECT_EQ(messages.warnings,
              QStringList({prefix
                           + QStringLiteral("adding a widget to an object which isn't a popup menu, menu bar, nor "
                                            "toolbar.")}));
}

TEST_F(Building, SeparatorOnAPlainWidgetIsAFault)
{
    MessageCatcher messages;
    QWidget plain;
    builder.build(&plain, QStringLiteral("Plain"));
    EXPECT_EQ(messages.warnings, QStringList({prefix + QStringLiteral("bad widget for separator")}));
}

// An item's own menu text makes an entry of that menu alone: it shows the command's key,
// follows the command's state and runs it; the command keeps its own text elsewhere.
TEST_F(Building, AnItemsOwnMenuTextIsThatMenusEntryForTheCommand)
{
    cut->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    KestPopupMenu menu;
    MessageCatcher messages;
    EXPECT_TRUE(builder.build(&menu, QStringLiteral("OwnTextsMenu")));
    EXPECT_TRUE(messages.warnings.isEmpty()) << messages.warnings.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions().at(0), copy);
    QAction *entry = menu.actions().at(1);
    EXPECT_NE(entry, cut);
    EXPECT_EQ(entry->text(), QStringLiteral("Cut &Here\t") + QKeySequence(QStringLiteral("Ctrl+X")).toString(QKeySequence::NativeText));
    EXPECT_EQ(cut->menuText(), QStringLiteral("Cu&t"));
    EXPECT_TRUE(entry->shortcut().isEmpty());
    cut->setEnabled(false);
    EXPECT_FALSE(entry->isEnabled());
    cut->setEnabled(true);
    EXPECT_TRUE(entry->isEnabled());
    QSignalSpy ran(cut, &KestAction::activated);
    entry->trigger();
    EXPECT_EQ(ran.count(), 1);
}

TEST_F(Building, MultiCommandPreferredMemberWhenNoneIsEnabled)
{
    cut->setEnabled(false);
    copy->setEnabled(false);
    KestPopupMenu menu;
    builder.iterateAndPopulate(&menu, builder.findDefinition(QStringLiteral("NamedMenu")).firstChild());
    MultiAction *multi = nullptr;
    for (QAction *item : menu.actions()) {
        if (auto *m = qobject_cast<MultiAction *>(item); m && m->members().size() == 2)
            multi = m;
    }
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->current(), copy);
    cut->setEnabled(true);
    EXPECT_EQ(multi->current(), cut);
}
