// Going to places from links, the header switch and the waypoint trail, on real files in real
// code editors of the test flavour.

#include "ide/downloads/HistoryManager.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/WindowGroup.h"
#include "kit/KestStatusBar.h"
#include "BrowsingTestSupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

struct NavigationFixture : BrowsingFixture {
};

TEST_F(NavigationFixture, DiagnosticsPutTheCursorOnTheTextTheyQuote)
{
    BrowsingWindow &w = shownWindow();
    const QString source = write(QStringLiteral("main.c"), "int main(void)\n{\n  int x = f(y) return x;\n}\n");
    struct Case {
        const char *message;
        int kind;
        int column; // 0-based caret column expected
    };
    const Case cases[] = {
        {"expected ';' before 'return'", Bookmark::Error, 15},
        {"'y' undeclared (first use in this function)", Bookmark::Warning, 12},
        {"implicit declaration of 'f' before 'return'", Bookmark::Note, 15},
        {"nothing quoted here", Bookmark::Fatal, 4},
        // Only diagnostics look for quoted text.
        {"'y' as a plain link", Bookmark::None, 4},
    };
    for (const Case &c : cases) {
        w.locateBookmark(Bookmark(source, 3, 5, QLatin1String(c.message), c.kind));
        CodeEdit *editor = dynamic_cast<CodeEdit *>(w.editorController().findOpenEditor(FilePath(source)));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->caret().line, 2) << c.message;
        EXPECT_EQ(editor->caret().column, c.column) << c.message;
    }
    EXPECT_EQ(w.editorController().edits().size(), 1);
}

TEST_F(NavigationFixture, PagesWithALineAreEditedAndWithoutOneBrowsed)
{
    BrowsingWindow &w = shownWindow();
    auto *browser = new FakeWebBrowser(&w);
    const QString page = write(QStringLiteral("guide.html"), "<html>\n<body>\n<p>three</p>\n</body>\n</html>\n");
    w.locateBookmark(Bookmark(QUrl::fromLocalFile(page).toString(), 0, 0, QString(), Bookmark::None));
    EXPECT_EQ(browser->shown, QStringList{QUrl::fromLocalFile(page).toString()});
    EXPECT_TRUE(w.editorController().edits().isEmpty());
    w.locateBookmark(Bookmark(page, 3, 0, QString(), Bookmark::None));
    auto *editor = dynamic_cast<CodeEdit *>(w.editorController().findOpenEditor(FilePath(page)));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->caret().line, 2);
    EXPECT_EQ(browser->shown.size(), 1);
}

TEST_F(NavigationFixture, SolutionsObjectFilesAndMissingFilesAreNotEdited)
{
    BrowsingWindow &w = shownWindow();
    const QString solution = write(QStringLiteral("app.kxp"), "<solution/>\n");
    const QString object = write(QStringLiteral("main.kxo"), "\x01\x02");
    w.locateBookmark(Bookmark(solution, 4, 1, QStringLiteral("in the solution"), Bookmark::Error));
    EXPECT_EQ(w.solutions, QStringList{solution});

    struct Case {
        QString location;
        int kind;
        int shownKind;
    };
    const Case cases[] = {
        {object, Bookmark::Error, KestStatusBar::Error},
        {files.filePath(QStringLiteral("gone.c")), Bookmark::Warning, KestStatusBar::Warning},
        {QString(), Bookmark::Find, KestStatusBar::Find},
    };
    for (const Case &c : cases) {
        const QString text = QStringLiteral("message for ") + c.location;
        w.locateBookmark(Bookmark(c.location, 2, 1, text, c.kind));
        EXPECT_EQ(w.furniture().statusBarWidget->specialText(), text);
        EXPECT_EQ(w.furniture().statusBarWidget->kind(), c.shownKind);
    }
    w.locateBookmark(Bookmark(object, 2, 1, QStringLiteral("plain"), Bookmark::None));
    EXPECT_EQ(w.furniture().statusBarWidget->currentMessage(), QStringLiteral("plain"));
    EXPECT_TRUE(w.editorController().edits().isEmpty());
    EXPECT_TRUE(isObjectFileName(QStringLiteral("a.kxx")));
    EXPECT_FALSE(isObjectFileName(QStringLiteral("a.KXO")));
    EXPECT_FALSE(isObjectFileName(QStringLiteral("a.c")));
}

TEST_F(NavigationFixture, HeaderSwitchFindsTheCompanionByTheLastExtension)
{
    BrowsingWindow &w = shownWindow();
    for (const char *name : {"a.H", "a.c", "b.s", "b.hpp", "e.s", "e.h", "e.hpp", "driver.h", "driver.uart.c",
                             "driver.uart.h"})
        write(QLatin1String(name));
    const struct {
        const char *from;
        const char *companion;
        const char *why;
    } cases[] = {
        {"a.H", "a.c", "the family by the extension, whatever its case"},
        {"b.s", "b.hpp", "\"b.h\" is missing: \"b.hpp\" is next"},
        {"e.s", "e.h", "with both there, \".h\" comes before \".hpp\""},
        {"driver.uart.c", "driver.uart.h", "every dot before the last extension stays, never \"driver.h\""},
    };
    for (const auto &c : cases) {
        ASSERT_NE(w.openTextFile(FilePath(files.filePath(QLatin1String(c.from))), 0), nullptr) << c.from;
        settle();
        w.goToHeader();
        settle();
        Edit *companion = w.editorController().findOpenEditor(FilePath(files.filePath(QLatin1String(c.companion))));
        ASSERT_NE(companion, nullptr) << c.why;
        EXPECT_EQ(w.editorController().activeCodeEdit(false), dynamic_cast<CodeEdit *>(companion)) << c.why;
    }
    EXPECT_EQ(w.editorController().findOpenEditor(FilePath(files.filePath(QStringLiteral("e.hpp")))), nullptr);
    EXPECT_EQ(w.editorController().findOpenEditor(FilePath(files.filePath(QStringLiteral("driver.h")))), nullptr);

    ASSERT_NE(w.openTextFile(FilePath(write(QStringLiteral("notes.txt"))), 0), nullptr);
    settle();
    const int open = w.editorController().edits().size();
    w.goToHeader();
    EXPECT_EQ(w.editorController().edits().size(), open);
    EXPECT_EQ(w.furniture().statusBarWidget->currentMessage(), QStringLiteral("Can't find the header file named on this line."));
}

TEST_F(NavigationFixture, HeaderSwitchOppositeOpensTheCompanionInTheOtherGroup)
{
    BrowsingWindow &w = shownWindow();
    const QString source = write(QStringLiteral("c.c"));
    const QString header = write(QStringLiteral("c.h"));
    CodeEdit *editor = w.openTextFile(FilePath(source), 0, QString(), QPixmap(), w.furniture().sites.editRightGroup);
    ASSERT_NE(editor, nullptr);
    settle();
    w.goToHeaderOpposite();
    settle();
    auto *companion = dynamic_cast<QWidget *>(w.editorController().findOpenEditor(FilePath(header)));
    ASSERT_NE(companion, nullptr);
    EXPECT_TRUE(w.furniture().sites.editLeftGroup->members().contains(companion));
}

TEST_F(NavigationFixture, WaypointsStepBackAndForwardWithoutAddingAndANewOneDropsThoseAhead)
{
    BrowsingWindow &w = shownWindow();
    QByteArray text;
    for (int i = 1; i <= 10; ++i)
        text += "line " + QByteArray::number(i) + "\n";
    const QString source = write(QStringLiteral("trail.c"), text);
    CodeEdit *editor = w.openTextFile(FilePath(source), 0);
    ASSERT_NE(editor, nullptr);
    settle();
    HistoryManager *trail = history(History::Waypoints);
    ASSERT_NE(trail, nullptr);
    QSignalSpy messages(&w, &KestWindow::message);

    w.waypointBack();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().first().toString(), QStringLiteral("No previous waypoints"));

    for (int line : {1, 4, 7}) {
        editor->gotoLine(line);
        w.waypointSnapPoint();
    }
    ASSERT_EQ(trail->links().size(), 3);
    w.waypointBack();
    EXPECT_EQ(editor->caret().line, 3);
    w.waypointBack();
    EXPECT_EQ(editor->caret().line, 0);
    w.waypointBack();
    EXPECT_EQ(messages.last().first().toString(), QStringLiteral("No previous waypoints"));
    w.waypointForward();
    EXPECT_EQ(editor->caret().line, 3);
    EXPECT_EQ(trail->links().size(), 3);

    // From line 4 the user goes elsewhere: line 7 is no longer ahead.
    editor->gotoLine(9);
    w.waypointSnapPoint();
    QStringList lines;
    for (const Bookmark &link : trail->links())
        lines.append(QString::number(link.line));
    lines.sort();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("9")}));
    w.waypointForward();
    EXPECT_EQ(messages.last().first().toString(), QStringLiteral("No more waypoints"));
    w.waypointBack();
    EXPECT_EQ(editor->caret().line, 3);
}

TEST_F(NavigationFixture, SnapbackRecordsWhereTheUserWasBeforeGoing)
{
    BrowsingWindow &w = shownWindow();
    const QString from = write(QStringLiteral("from.c"), "a\nb\nc\n");
    const QString to = write(QStringLiteral("to.c"), "x\ny\nz target\n");
    CodeEdit *start = w.openTextFile(FilePath(from), 0);
    ASSERT_NE(start, nullptr);
    start->gotoLine(2);
    settle();
    w.goToBookmarkWithSnapback(Bookmark(to, 3, 1, QString(), Bookmark::None), QStringLiteral("target"));
    auto *target = dynamic_cast<CodeEdit *>(w.editorController().findOpenEditor(FilePath(to)));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->caret().line, 2);
    const QList<Bookmark> trail = history(History::Waypoints)->links().values();
    ASSERT_EQ(trail.size(), 1);
    EXPECT_EQ(trail.first().location, from);
    EXPECT_EQ(trail.first().line, 2);
    EXPECT_EQ(trail.first().text, QStringLiteral("b"));
}

} // namespace
