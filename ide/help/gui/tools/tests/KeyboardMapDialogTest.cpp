#include "ide/help/gui/tools/KeyboardMapDialog.h"

#include "ide/commands/KestAction.h"
#include "ide/help/gui/tools/tests/HelpToolsTestApp.h"
#include "kit/KestListView.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct KeyboardMap : ::testing::Test {
    HelpToolsApp app;
    QObject commandSet;
    QMenu edit{QStringLiteral("&Edit")};
    QMenu advanced{QStringLiteral("&Advanced...")};
    QHash<QObject *, QObject *> parents;
    QList<KestAction *> commands;

    void SetUp() override { helpToolsTestApp(); }
    KestAction *command(const QString &name, const QString &menuText, const QKeySequence &key = {},
                        const QKeySequence &alternate = {}, const QString &tip = {})
    {
        auto *made = new KestAction(menuText, menuText, key, alternate, &commandSet, name);
        if (!tip.isEmpty())
            made->setToolTip(tip);
        commands.append(made);
        return made;
    }
    KeyboardMapDialog *dialog()
    {
        return new KeyboardMapDialog(nullptr, commands, [this](QObject *o) { return parents.value(o); });
    }
    static QStringList row(QTreeWidgetItem *item)
    {
        return {item->text(0), item->text(1), item->text(2), item->text(3)};
    }
};

} // namespace

TEST_F(KeyboardMap, RowsPerKeyMenuPathsAndWhatIsLeftOut)
{
    QMenu bar;
    parents[&edit] = &bar;
    parents[&advanced] = &edit;
    KestAction *upper = command(QStringLiteral("EditUpper"), QStringLiteral("&Upper Case..."),
                                QKeySequence(QStringLiteral("Ctrl+Shift+U")), QKeySequence(QStringLiteral("F9")),
                                QStringLiteral("Makes upper case"));
    parents[upper] = &advanced;
    command(QStringLiteral("EditNothing"), QStringLiteral("Nothing"));
    command(QStringLiteral("unnamed"), QStringLiteral("Hidden"));
    command(QStringLiteral("(separator)"), QStringLiteral("Also hidden"));

    std::unique_ptr<KeyboardMapDialog> map(dialog());
    EXPECT_EQ(map->windowTitle(), QStringLiteral("Keyboard Map"));
    EXPECT_EQ(map->minimumSize(), QSize(700, 450));
    KestListView *list = map->list();
    EXPECT_EQ(list->objectName(), QStringLiteral("keyboard-map-listview:flat"));
    ASSERT_EQ(list->topLevelItemCount(), 3);
    QList<QStringList> rows;
    for (int i = 0; i < 3; ++i)
        rows << row(list->topLevelItem(i));
    EXPECT_EQ(rows.at(0), QStringList({"  EditNothing", "", "", "Nothing"})) << "no key: one row, empty keys";
    const QString path = QStringLiteral("Edit > Advanced > Upper Case");
    EXPECT_TRUE(rows.contains(QStringList({"  EditUpper", path, "F9", "Makes upper case"})));
    EXPECT_TRUE(rows.contains(QStringList({"  EditUpper", path, "Ctrl+Shift+U", "Makes upper case"})));
    EXPECT_EQ(map->menuPath(&edit), QStringLiteral("Edit"));
    EXPECT_EQ(map->menuPath(&bar), QString());
}

TEST_F(KeyboardMap, ReportEscapesTextsButNotNames)
{
    command(QStringLiteral("Find&Replace<1>"), QStringLiteral("Find & <Replace>"), {}, {}, QStringLiteral("a < b & c"));
    command(QStringLiteral("unnamed"), QStringLiteral("Untipped"));
    command(QStringLiteral("unnamed"), QStringLiteral("Tipped"), {}, {}, QStringLiteral("Has a tip"));
    command(QStringLiteral("(group)"), QStringLiteral("Group"));
    std::unique_ptr<KeyboardMapDialog> map(dialog());
    const QString expected = QStringLiteral(
        "<item name=\"Find&Replace<1>\">\n"
        "  <menu>Find &amp; &lt;Replace&gt;</menu>\n"
        "  <text>Find &amp; &lt;Replace&gt;</text>\n"
        "  <tip>a &lt; b &amp; c</tip>\n"
        "</item>\n"
        "<item name=\"unnamed\">\n"
        "  <menu>Tipped</menu>\n"
        "  <text>Tipped</text>\n"
        "  <tip>Has a tip</tip>\n"
        "</item>\n"
        "<item name=\"(group)\">\n"
        "  <menu>Group</menu>\n"
        "  <text>Group</text>\n"
        "  <tip>Group</tip>\n"
        "</item>\n");
    EXPECT_EQ(map->reportText(), expected);
    QTest::mouseClick(map->reportButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
    map->show();
    QTest::mouseClick(map->closeButton(), Qt::LeftButton);
    EXPECT_EQ(map->result(), QDialog::Accepted);
}
