// The debug search paths dialog: the four values shown, edited and handed back on OK, kept on
// Cancel; the file map's rows, newest on top, and the deletions of single and all mappings.
#include "debugger/gui/DebugLocateDialog.h"
#include "debugger/gui/DebugSearchPathDialog.h"

#include "kit/KestPopupMenu.h"
#include <QPushButton>
#include "kit/TextBlock.h"
#include "kit/tests/KitTestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

namespace {

QStringList rows(const PathMapEdit *edit)
{
    QStringList result;
    for (int i = 0; i < edit->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = edit->topLevelItem(i);
        result << row->text(0) + QLatin1Char(' ') + row->text(1) + QLatin1Char(' ') + row->text(2);
    }
    return result;
}

PathMap sampleMap()
{
    PathMap map;
    // Teaches the prefix /build -> /home/me (the common tail src/a.c stripped).
    map.add(QStringLiteral("/build/src/a.c"), QStringLiteral("/home/me/src/a.c"), true);
    map.add(QStringLiteral("/build/gone.c"), QString(), false);
    return map;
}

TEST(DebugSearchPathDialog, ShowsTheFourValuesAndTheMapNewestOnTop)
{
    kitTestApp();
    DebugSearchPathDialog dialog({QStringLiteral("/opt/lib")}, {QStringLiteral("$(ProjectDir)/src")}, sampleMap(), true,
                                 nullptr);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("Debug Search Dialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Debug Search Paths"));
    EXPECT_EQ(dialog.globalEdit()->label()->text(), QStringLiteral("&Global Search Path:"));
    EXPECT_EQ(dialog.sessionEdit()->label()->text(), QStringLiteral("Project &Session Search Path:"));
    EXPECT_EQ(dialog.globalPath(), QStringList{"/opt/lib"});
    EXPECT_EQ(dialog.sessionPath(), QStringList{"$(ProjectDir)/src"});
    EXPECT_TRUE(dialog.matchingCheckBox()->isChecked());
    EXPECT_EQ(dialog.matchingCheckBox()->text(), QStringLiteral("Use matching root directories"));
    EXPECT_EQ(rows(dialog.fileMapEdit()), (QStringList{"/build -> /home/me",
                                                       "/build/src/a.c -> /home/me/src/a.c",
                                                       "/build/gone.c -> [File does not exist]"}));
    bool mapLabelled = false;
    for (QLabel *label : dialog.findChildren<QLabel *>())
        if (label->text() == QLatin1String("Project Session File &Map:"))
            mapLabelled = label->buddy() == dialog.fileMapEdit();
    EXPECT_TRUE(mapLabelled);
}

TEST(DebugSearchPathDialog, MappingsAreDeletedOneByOneOrAllAndOnlyFromTheDialogsCopy)
{
    kitTestApp();
    const PathMap original = sampleMap();
    PathMapEdit edit(original, nullptr);
    edit.show();
    // A file entry and the prefix share no text here: the prefix row goes alone.
    edit.setCurrentItem(edit.topLevelItem(0));
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(rows(&edit), (QStringList{"/build/src/a.c -> /home/me/src/a.c", "/build/gone.c -> [File does not exist]"}));
    EXPECT_TRUE(edit.pathMap().prefixes().isEmpty());
    EXPECT_EQ(original.prefixes().size(), 1) << "the session's map is not touched";
    std::unique_ptr<KestPopupMenu> menu(edit.menuForItem(edit.topLevelItem(1)));
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{"&Delete Mapping", "", "Delete &All Mappings"}));
    menu->actions()[0]->trigger();
    EXPECT_EQ(rows(&edit), QStringList{"/build/src/a.c -> /home/me/src/a.c"});
    menu.reset(edit.menuForItem(nullptr));
    ASSERT_EQ(menu->actions().size(), 1);
    menu->actions()[0]->trigger();
    EXPECT_TRUE(rows(&edit).isEmpty());
    EXPECT_TRUE(edit.pathMap().isEmpty());
    // Delete with nothing current does nothing.
    PathMapEdit other(original, nullptr);
    other.setCurrentItem(nullptr);
    QTest::keyClick(&other, Qt::Key_Delete);
    EXPECT_EQ(other.topLevelItemCount(), 3);
}

TEST(DebugSearchPathDialog, OkHandsBackTheEditedValuesAndCancelKeepsAllFour)
{
    kitTestApp();
    DebugDialogs dialogs;
    QStringList global{QStringLiteral("/opt/lib")};
    QStringList session;
    PathMap map = sampleMap();
    bool matching = false;
    const auto answer = [](bool ok) {
        QTimer::singleShot(50, [ok] {
            auto *dialog = qobject_cast<DebugSearchPathDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QApplication::setActiveWindow(dialog);
            QTextEdit *sessionText = dialog->sessionEdit()->editor();
            sessionText->setFocus();
            QTest::keyClicks(sessionText, QStringLiteral("/moved/src"));
            QTest::mouseClick(dialog->matchingCheckBox(), Qt::LeftButton, {},
                              QPoint(5, dialog->matchingCheckBox()->height() / 2));
            dialog->fileMapEdit()->deleteAllMappings();
            QTest::mouseClick(dialog->button(ok ? KestDialog::Ok : KestDialog::Cancel), Qt::LeftButton);
        });
    };
    answer(false);
    EXPECT_FALSE(dialogs.editSearchPaths(nullptr, global, session, map, matching));
    EXPECT_EQ(global, QStringList{"/opt/lib"});
    EXPECT_TRUE(session.isEmpty());
    EXPECT_EQ(map.entries().size(), 2);
    EXPECT_FALSE(matching);

    answer(true);
    EXPECT_TRUE(dialogs.editSearchPaths(nullptr, global, session, map, matching));
    EXPECT_EQ(global, QStringList{"/opt/lib"});
    EXPECT_EQ(session, QStringList{"/moved/src"});
    EXPECT_TRUE(map.isEmpty());
    EXPECT_TRUE(matching);
}

} // namespace
