// The file map list: its rows (directory mappings first, newest on top), deletion where a file
// and a directory mapping share a source, the menu of an empty map, and the folder row's icons.
#include "project/explorer/PathMapEdit.h"

#include "kit/KestPopupMenu.h"
#include "kit/KitIcons.h"
#include "project/explorer/tests/ExplorerTestApp.h"

#include <QAction>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QStringList rows(const PathMapEdit &edit)
{
    QStringList result;
    for (int i = 0; i < edit.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = edit.topLevelItem(i);
        result << row->text(0) + QLatin1Char(' ') + row->text(1) + QLatin1Char(' ') + row->text(2);
    }
    return result;
}

PathMap twoTreesAndFiles()
{
    PathMap map;
    map.add(QStringLiteral("/build/src/a.c"), QStringLiteral("/home/me/src/a.c"), true);
    map.add(QStringLiteral("/ci/lib/b.c"), QStringLiteral("/opt/lib/b.c"), true);
    map.add(QStringLiteral("/build/gone.c"), QString(), false);
    return map;
}

TEST(PathMapEdit, ListsDirectoryMappingsFirstThenFilesEachInReverse)
{
    explorerTestApp();
    PathMapEdit edit(twoTreesAndFiles(), nullptr, QStringLiteral("map"));
    EXPECT_EQ(edit.objectName(), QStringLiteral("map"));
    EXPECT_EQ(edit.columnCount(), 3);
    EXPECT_TRUE(edit.header()->isHidden());
    EXPECT_FALSE(edit.isSortingEnabled());
    EXPECT_EQ(rows(edit), (QStringList{"/ci -> /opt", "/build -> /home/me", "/ci/lib/b.c -> /opt/lib/b.c",
                                       "/build/src/a.c -> /home/me/src/a.c", "/build/gone.c -> [File does not exist]"}));
}

TEST(PathMapEdit, AFileMappingGoesBeforeTheDirectoryMappingOfTheSameSource)
{
    explorerTestApp();
    PathMap map;
    map.add(QStringLiteral("/build/src/a.c"), QStringLiteral("/home/me/src/a.c"), true);
    map.add(QStringLiteral("/build"), QStringLiteral("/elsewhere"), false);
    PathMapEdit edit(map, nullptr);
    edit.show();
    ASSERT_EQ(rows(edit).first(), QStringLiteral("/build -> /home/me"));
    edit.setCurrentItem(edit.topLevelItem(0));
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(rows(edit), (QStringList{"/build -> /home/me", "/build/src/a.c -> /home/me/src/a.c"}));
    EXPECT_FALSE(edit.pathMap().contains(QStringLiteral("/build")));
    edit.setCurrentItem(edit.topLevelItem(0));
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(rows(edit), QStringList{"/build/src/a.c -> /home/me/src/a.c"});
    EXPECT_TRUE(edit.pathMap().prefixes().isEmpty());
    // The map handed in stays as it was.
    EXPECT_EQ(map.prefixes().size(), 1);
    EXPECT_TRUE(map.contains(QStringLiteral("/build")));
}

TEST(PathMapEdit, AnEmptyMapHasNoRowsAndOnlyDeleteAll)
{
    explorerTestApp();
    PathMapEdit edit(PathMap(), nullptr);
    EXPECT_EQ(edit.topLevelItemCount(), 0);
    std::unique_ptr<KestPopupMenu> menu(edit.menuForItem(nullptr));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Delete &All Mappings"));
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.topLevelItemCount(), 0);
}

TEST(FolderListViewItem, AlternatesItsIconsWithTheOpenState)
{
    explorerTestApp();
    KestListView view;
    auto *folder = new FolderListViewItem(&view, QStringLiteral("Functions"));
    new KestListViewItem(folder);
    const QImage closed = kitIcon(KitIconId::ClosedFolder).toImage();
    const QImage open = kitIcon(KitIconId::OpenFolder).toImage();
    ASSERT_NE(closed, open);
    EXPECT_EQ(folder->text(0), QStringLiteral("Functions"));
    EXPECT_EQ(folder->pixmap(0).toImage(), closed);
    for (int round = 0; round < 2; ++round) {
        folder->setOpen(true);
        EXPECT_TRUE(folder->isExpanded());
        EXPECT_EQ(folder->pixmap(0).toImage(), open);
        folder->setOpen(false);
        EXPECT_FALSE(folder->isExpanded());
        EXPECT_EQ(folder->pixmap(0).toImage(), closed);
    }
    // The owner's pictures replace the kit's; the view's own expansion swaps them too.
    QPixmap mine(16, 16);
    mine.fill(Qt::red);
    folder->setOpenPixmap(mine);
    view.expandItem(folder);
    EXPECT_EQ(folder->pixmap(0).toImage(), mine.toImage());
    view.collapseItem(folder);
    EXPECT_EQ(folder->pixmap(0).toImage(), closed);
}

} // namespace
