#include "ShellTestSupport.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/editor/Edit.h"
#include "ide/shell/WindowSelector.h"
#include "ide/shell/WindowsWindow.h"
#include "kit/KestListView.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/PropertyClass.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class Document : public QWidget, public Edit {
public:
    Document(const QString &path, int lines = 10, qint64 size = 100) : m_lines(lines), m_size(size)
    {
        setFilePath(FilePath(path));
        setWindowTitle(path.section(QLatin1Char('/'), -1));
    }
    bool isModified() const override { return modified; }
    void markClean() override { modified = false; }
    int lineCount() const override { return m_lines; }
    qint64 fileSize() const override { return m_size; }
    bool saveDocument() override
    {
        ++saves;
        return !failSave;
    }

    bool modified = false;
    bool failSave = false;
    bool refuseClose = false;
    int saves = 0;
    int closes = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        event->setAccepted(!refuseClose);
    }

private:
    int m_lines;
    qint64 m_size;
};

// The shipped description, so the settings catalogue gets its texts and choices.
struct ShippedTexts {
    GUIBuilder builder;
    ShippedTexts() { builder.load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")); }
};

struct ListFixture : ::testing::Test {
    ShellApp app;
    ShippedTexts texts;
    KitSettings env;
    DockTestHost host;
    std::vector<std::unique_ptr<Document>> documents;

    void SetUp() override { kitTestApp(); }
    Document *open(const QString &path, int lines = 10, qint64 size = 100)
    {
        documents.push_back(std::make_unique<Document>(path, lines, size));
        host.open.append(documents.back().get());
        return documents.back().get();
    }
    void setSetting(int id, const QString &text) { env.settings->setting(id)->setValue(text); }
    static QStringList rows(QTreeWidget *list)
    {
        QStringList texts;
        for (QTreeWidgetItemIterator it(list); *it; ++it) {
            QString text = (*it)->parent() ? QStringLiteral("  ") : QString();
            text += (*it)->text(0);
            for (int c = 1; c < list->columnCount(); ++c)
                text += QLatin1Char('|') + (*it)->text(c);
            texts.append(text);
        }
        return texts;
    }
};

} // namespace

TEST_F(ListFixture, GroupsByTypeAndDropsEmptyGroups)
{
    open(QStringLiteral("/p/main.c"));
    open(QStringLiteral("/p/util.h"));
    Document *readme = open(QStringLiteral("/p/README"));
    Document *second = open(QStringLiteral("/p/b.c"));
    second->modified = true;
    WindowsWindow window(QStringLiteral("&Windows"), QPixmap(), QStringLiteral("WindowsWindow"), &host);
    EXPECT_EQ(window.defaultDockSite(QStringLiteral("Standard")), QStringLiteral("DockRightMiddle"));
    EXPECT_TRUE(window.grouped());
    EXPECT_TRUE(window.groupCommand()->isOn());
    EXPECT_EQ(rows(window.list()), QStringList({QStringLiteral("(Other Files)"), QStringLiteral("  README"),
                                                QStringLiteral("C Header Files"), QStringLiteral("  util.h"),
                                                QStringLiteral("C Source Files"), QStringLiteral("  b.c *"),
                                                QStringLiteral("  main.c")}));
    host.open.removeAll(readme);
    window.refresh();
    EXPECT_FALSE(rows(window.list()).contains(QStringLiteral("(Other Files)")));

    window.alphabeticalCommand()->setOn(true);
    EXPECT_EQ(env.stored(QStringLiteral("Environment/Windows/Grouping")), QStringLiteral("Alphabetically"));
    EXPECT_FALSE(window.grouped());
    EXPECT_EQ(rows(window.list()),
              QStringList({QStringLiteral("b.c *"), QStringLiteral("main.c"), QStringLiteral("util.h")}));
    window.groupCommand()->setOn(true);
    EXPECT_EQ(env.settings->setting(EnvironmentSettings::WindowsGrouping)->value(), QStringLiteral("By Type"));
    EXPECT_TRUE(window.groupCommand()->isOn());
    EXPECT_FALSE(window.alphabeticalCommand()->isOn());
    EXPECT_TRUE(window.grouped());
    EXPECT_EQ(rows(window.list()).size(), 5);
}

TEST_F(ListFixture, SizeColumnsFollowTheSettingAndSortAsNumbers)
{
    setSetting(EnvironmentSettings::WindowsGrouping, env.settings->setting(EnvironmentSettings::WindowsGrouping)
                                                         ->propertyClass()
                                                         ->enumerates()
                                                         .value(1));
    open(QStringLiteral("/p/big.c"), 1200, 40000);
    open(QStringLiteral("/p/small.c"), 9, 300);
    open(QStringLiteral("/p/image.bin"), -1, -1);
    WindowsWindow window(QStringLiteral("Windows"), QPixmap(), QStringLiteral("WindowsWindow"), &host);
    EXPECT_EQ(window.list()->columnCount(), 1);
    setSetting(EnvironmentSettings::WindowsShowSizes, QStringLiteral("Yes"));
    ASSERT_EQ(window.list()->columnCount(), 3);
    EXPECT_EQ(window.list()->headerItem()->text(1), QStringLiteral("Lines"));
    EXPECT_EQ(window.list()->headerItem()->text(2), QStringLiteral("Size"));
    EXPECT_FALSE(window.list()->isHeaderHidden());
    const QStringList shown = rows(window.list());
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown.contains(QStringLiteral("image.bin||"))) << shown.join(QLatin1Char('\n')).toStdString();
    const QString small = shown.filter(QStringLiteral("small.c|")).value(0);
    EXPECT_TRUE(small.startsWith(QStringLiteral("small.c|9 |"))) << small.toStdString();
    EXPECT_TRUE(small.endsWith(QStringLiteral("B "))) << small.toStdString();
    window.list()->setSorting(1, true);
    EXPECT_EQ(rows(window.list()).first().section(QLatin1Char('|'), 0, 0), QStringLiteral("image.bin"));
    EXPECT_EQ(rows(window.list()).last().section(QLatin1Char('|'), 0, 0), QStringLiteral("big.c"));
    setSetting(EnvironmentSettings::WindowsShowSizes, QStringLiteral("No"));
    EXPECT_EQ(window.list()->columnCount(), 1);
    EXPECT_TRUE(window.list()->isHeaderHidden());
}

TEST_F(ListFixture, SelectionCommandsSaveCloseAndActivate)
{
    setSetting(EnvironmentSettings::WindowsGrouping, env.settings->setting(EnvironmentSettings::WindowsGrouping)
                                                         ->propertyClass()
                                                         ->enumerates()
                                                         .value(1));
    Document *a = open(QStringLiteral("/p/a.c"));
    Document *b = open(QStringLiteral("/p/b.c"));
    Document *c = open(QStringLiteral("/p/c.c"));
    WindowsWindow window(QStringLiteral("Windows"), QPixmap(), QStringLiteral("WindowsWindow"), &host);
    EXPECT_FALSE(window.activateCommand()->isEnabled());
    EXPECT_FALSE(window.saveCommand()->isEnabled());
    window.list()->selectAll();
    EXPECT_FALSE(window.activateCommand()->isEnabled()) << "activate needs exactly one";
    EXPECT_TRUE(window.saveCommand()->isEnabled());
    EXPECT_TRUE(window.closeCommand()->isEnabled());
    window.activate();
    EXPECT_TRUE(host.requests.isEmpty());

    b->failSave = true;
    window.saveCommand()->activate();
    EXPECT_EQ(a->saves, 1);
    EXPECT_EQ(b->saves, 1);
    EXPECT_EQ(c->saves, 0) << "saving stops at the first failure";

    b->refuseClose = true;
    window.closeCommand()->activate();
    EXPECT_EQ(a->closes, 1);
    EXPECT_EQ(b->closes, 1);
    EXPECT_EQ(c->closes, 0) << "closing stops at the first refusal";

    window.list()->clearSelection();
    window.findItem(c)->setSelected(true);
    EXPECT_TRUE(window.activateCommand()->isEnabled());
    window.activateCommand()->activate();
    EXPECT_EQ(host.requests, QStringList{QStringLiteral("focus ") + c->objectName()});
}

TEST(WindowSelectorGrid, RowsFollowTheNumberOfWindows)
{
    kitTestApp();
    KitSettings env;
    const struct {
        int windows;
        int rows;
        int columns;
    } cases[] = {{7, 4, 2}, {6, 3, 2}, {12, 15, 1}, {1, 4, 1}, {0, 3, 0}};
    for (const auto &c : cases) {
        DockTestHost host;
        std::vector<std::unique_ptr<QWidget>> windows;
        for (int i = 0; i < c.windows; ++i) {
            windows.push_back(std::make_unique<QWidget>());
            windows.back()->setWindowTitle(QStringLiteral("w%1").arg(i));
            host.open.append(windows.back().get());
        }
        WindowSelector selector(&host, QStringLiteral("selector"), 1);
        EXPECT_EQ(selector.rows(), c.rows) << c.windows;
        EXPECT_EQ(selector.columns(), c.columns) << c.windows;
        if (c.windows == 7) {
            // Filled column by column: the fifth window starts the second column.
            EXPECT_EQ(selector.grid()->itemAtPosition(0, 1)->widget(), selector.buttons().at(4));
            EXPECT_EQ(selector.selectedIndex(), 1);
            EXPECT_TRUE(selector.buttons().at(1)->isChecked());
        }
        if (c.windows == 1)
            EXPECT_EQ(selector.selectedIndex(), 0);
        if (c.windows == 0)
            EXPECT_EQ(selector.captionLabel()->text(), QStringLiteral("No documents"));
    }
}

TEST(WindowSelectorKeys, TabWrapsAndReleasingTheModifierFocusesTheWindow)
{
    kitTestApp();
    KitSettings env;
    DockTestHost host;
    Document a(QStringLiteral("/src/app/main.c"));
    Document b(QStringLiteral("/src/app/board.h"));
    QWidget plain;
    plain.setWindowTitle(QStringLiteral("Welcome"));
    for (QWidget *w : {static_cast<QWidget *>(&a), static_cast<QWidget *>(&b), &plain}) {
        w->setObjectName(w->windowTitle());
        host.open.append(w);
    }
    host.show();
    auto *selector = new WindowSelector(&host, QStringLiteral("selector"), -1);
    EXPECT_EQ(selector->selectedIndex(), 2) << "step -1 starts on the last window";
    EXPECT_EQ(selector->pathLabel()->text(), QString());
    auto key = [selector](QEvent::Type type, int code, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, code, modifiers);
        QApplication::sendEvent(selector, &event);
    };
    key(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(selector->selectedIndex(), 0);
    EXPECT_EQ(selector->captionLabel()->text(), QStringLiteral("main.c"));
    EXPECT_EQ(selector->typeLabel()->text(), QStringLiteral("C Source File"));
    EXPECT_EQ(selector->pathLabel()->text(), QStringLiteral("/src/app"));
    key(QEvent::KeyPress, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(selector->selectedIndex(), 2);
    key(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);

    bool returned = false;
    QTimer::singleShot(0, selector, [&] {
        // Releasing Tab while Control is still held keeps the selector open.
        key(QEvent::KeyRelease, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_TRUE(selector->isVisible());
        key(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
        key(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    });
    selector->exec();
    returned = true;
    EXPECT_TRUE(returned);
    EXPECT_FALSE(selector->isVisible());
    EXPECT_EQ(host.requests, QStringList{QStringLiteral("focus board.h")});
    delete selector;

    EXPECT_EQ(WindowSelector::fileTypeText(QStringLiteral("x.s43")), QStringLiteral("Assembly Source File"));
    EXPECT_EQ(WindowSelector::fileTypeText(QStringLiteral("x.zz")), QStringLiteral(".zz File"));
}

TEST(WindowListItems, AreFoundDepthFirstFromTheGivenItem)
{
    kitTestApp();
    QTreeWidget tree;
    QWidget a, b, c;
    auto *groupOne = new QTreeWidgetItem(&tree, {QStringLiteral("C Files")});
    auto *groupTwo = new QTreeWidgetItem(&tree, {QStringLiteral("Headers")});
    auto *nested = new WindowListViewItem(groupOne, &b);
    auto *later = new WindowListViewItem(groupTwo, &b);
    auto *top = new WindowListViewItem(&tree, &a);
    EXPECT_EQ(findWindowListItem(tree.topLevelItem(0), &b), nested) << "under a group before a later group's";
    EXPECT_EQ(findWindowListItem(groupTwo, &b), later) << "the search starts at the given item";
    EXPECT_EQ(findWindowListItem(tree.topLevelItem(0), &a), top);
    EXPECT_EQ(findWindowListItem(tree.topLevelItem(0), &c), nullptr);
    EXPECT_EQ(findWindowListItem(nullptr, &a), nullptr);
}
