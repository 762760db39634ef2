// The bookmarks window inside the test main window, over real code editors: adding and
// replacing rows with their margin marks, numbered bookmarks, navigation and its messages, line
// tracking, deleting, the session element (checked by xmllint), the context menu and colours,
// the edit command and the rows' drag data.
#include "ide/search/gui/bookmarks/BookmarkItem.h"
#include "ide/search/gui/bookmarks/BookmarksWindow.h"

#include "core/FilePath.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/search/gui/BookmarkDragObject.h"
#include "ide/search/gui/BookmarkEditDialog.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "ide/shell/tests/ShellTestSupport.h"
#include "kit/KestLineEdit.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestToolButton.h"
#include "kit/PaletteStrip.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <QApplication>
#include <QDomDocument>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {

class BookmarksWindowTest : public MainWindowTest<TestKestWindow> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        make();
        ShellContext context;
        EnvironmentSettings *settings = env->settings.get();
        context.settings = [settings] { return settings; };
        bookmarks = new BookmarksWindow(QStringLiteral("Boo&kmarks"), QPixmap(), QStringLiteral("BookmarksWindow"),
                                        window.get(), QStringLiteral("$ide_bookmarks_window"), std::move(context));
        connect(window.get(), &KestWindow::fileLinesChanged, bookmarks, &BookmarksWindow::editorLinesChanged);
    }
    void TearDown() override
    {
        delete bookmarks;
        MainWindowTest::TearDown();
    }
    static void connect(QObject *from, void (KestWindow::*signal)(const FilePath &, int, int), BookmarksWindow *to,
                        void (BookmarksWindow::*slot)(const FilePath &, int, int))
    {
        QObject::connect(static_cast<KestWindow *>(from), signal, to, slot);
    }

    // An editor of the name (its file is /fake/<name>) holding the lines, made the active one.
    FakeCodeEdit *editor(const QString &name, const QStringList &lines)
    {
        FakeCodeEdit *edit = window->addEditor(name);
        edit->insertText({0, 0}, lines.join(u'\n'), false);
        // As the main window wires its editors: their line changes become file line changes.
        QObject::connect(edit, &CodeEdit::numberOfLinesChanged, window.get(), &KestWindow::editorLinesChanged);
        edit->setFocus();
        return edit;
    }
    static QStringList lines(int count)
    {
        QStringList text;
        for (int n = 1; n <= count; ++n)
            text << QStringLiteral("line %1").arg(n);
        return text;
    }
    void setSetting(const char *key, const QString &text)
    {
        PropertyValue *value = env->settings->findSetting(QLatin1String(key));
        if (!value)
            value = env->settings->catalogueSetting(QLatin1String(key));
        ASSERT_NE(value, nullptr) << key;
        value->setValue(text);
    }
    QStringList locations() const
    {
        QStringList texts;
        for (BookmarkItem *row : bookmarks->rows())
            texts << row->locationText();
        return texts;
    }

    BookmarksWindow *bookmarks = nullptr;
};

const FilePath mainC(QStringLiteral("/fake/main.c"));

TEST_F(BookmarksWindowTest, RowsReplaceTheirLineAndMarkTheEditor)
{
    EXPECT_EQ(bookmarks->listView()->emptyText(), "No bookmarks");
    FakeCodeEdit *edit = editor(QStringLiteral("main.c"), {"int x;", "\tint  main (void)", "{"});
    BookmarkItem *row = bookmarks->addBookmark(mainC, 1, 4, 0, 0);
    // The default fill, the simplified line text, and "file : line" counted from 1.
    EXPECT_EQ(row->color(), colorIdForName("Green"));
    EXPECT_EQ(row->extra(), "int main (void)");
    EXPECT_EQ(row->text(1), "main.c : 2");
    EXPECT_EQ(row->number(), 1);
    EXPECT_EQ(edit->bookmarkedLinesText(), "2");

    // A second bookmark on the line replaces the first, number and colour included.
    const int red = colorIdForName("Red");
    BookmarkItem *again = bookmarks->addBookmark(mainC, 1, 0, -4, red);
    ASSERT_EQ(bookmarks->rows().size(), 1);
    EXPECT_EQ(again->number(), -4);
    EXPECT_EQ(bookmarks->findNumbered(-4), again);
    EXPECT_EQ(edit->bookmarkedLinesText(), "2");
    EXPECT_EQ((edit->buffer().lineAt(1)->flags >> 16) & 31, quint32(red));

    // Paths compare as the file system does: another case is another file.
    bookmarks->addBookmark(FilePath(QStringLiteral("/fake/MAIN.c")), 1, 0, 0, 0);
    EXPECT_EQ(bookmarks->bookmarksInDocument(mainC).size(), 1);
    bookmarks->removeBookmarkAt(mainC, 1);
    EXPECT_EQ(locations(), QStringList{"MAIN.c : 2"});
    EXPECT_EQ(edit->bookmarkedLinesText(), "");

    // A path without '/' shows what follows its last ':'.
    BookmarkItem drive(bookmarks->listView(), nullptr, FilePath(), 11, -1, red);
    drive.setPath(QStringLiteral("c:main.c"));
    EXPECT_EQ(drive.text(1), "main.c : 12");
}

TEST_F(BookmarksWindowTest, TheEditorsToggleAndLoadThroughTheWindow)
{
    FakeCodeEdit *edit = editor(QStringLiteral("main.c"), lines(5));
    BookmarksWindowInterface *seam = bookmarks;
    seam->addBookmark(mainC, 3, 0, 0);
    EXPECT_EQ(locations(), QStringList{"main.c : 3"});
    EXPECT_EQ(seam->bookmarksOf(mainC), (QList<QPair<int, int>>{{3, colorIdForName("Green")}}));
    seam->removeBookmark(mainC, 3);
    EXPECT_TRUE(bookmarks->rows().isEmpty());
    EXPECT_EQ(edit->bookmarkedLinesText(), "");
}

TEST_F(BookmarksWindowTest, NumberedBookmarksMoveToTheCursorLine)
{
    FakeCodeEdit *edit = editor(QStringLiteral("main.c"), lines(8));
    ASSERT_EQ(qobject_cast<CodeEdit *>(window->activeDocument()), edit);
    bookmarks->addBookmark(mainC, 5, 0, 0, colorIdForName("Red"));
    edit->moveCaretTo({2, 0});
    bookmarks->dropBookmark3();
    edit->moveCaretTo({5, 0});
    bookmarks->dropBookmark3();
    // One bookmark 3, on the second line it was dropped on, where it replaced the ordinary one.
    ASSERT_EQ(bookmarks->rows().size(), 1);
    EXPECT_EQ(bookmarks->findNumbered(-3)->line(), 5);
    EXPECT_EQ(edit->bookmarkedLinesText(), "6");
    QSignalSpy located(bookmarks, &BookmarksWindow::locateBookmark);
    // Return on a row goes there once.
    BookmarkListView *list = bookmarks->listView();
    list->setCurrentItem(bookmarks->rows().front());
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(located.size(), 1);
    EXPECT_EQ(located.takeFirst().at(0).value<Bookmark>().line, 6);
    bookmarks->goToBookmark2();
    EXPECT_EQ(located.size(), 0);
    bookmarks->goToBookmark3();
    ASSERT_EQ(located.size(), 1);
    const Bookmark link = located.at(0).at(0).value<Bookmark>();
    EXPECT_EQ(link.location, "/fake/main.c");
    EXPECT_EQ(link.line, 6);
    EXPECT_EQ(link.text, "At 'main.c : 6'");
}

TEST_F(BookmarksWindowTest, NavigationWalksTheListAndSaysWhenItWraps)
{
    QSignalSpy messages(bookmarks, &BookmarksWindow::message);
    QSignalSpy located(bookmarks, &BookmarksWindow::locateBookmark);
    bookmarks->nextBookmark();
    bookmarks->prevBookmarkInDocument(); // no editor: nothing at all
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.takeFirst().at(0).toString(), "No bookmarks");

    FakeCodeEdit *edit = editor(QStringLiteral("main.c"), lines(20));
    const int green = colorIdForName("Green");
    const int red = colorIdForName("Red");
    bookmarks->addBookmark(mainC, 9, 0, 0, red);
    bookmarks->addBookmark(mainC, 3, 0, 0, green);
    bookmarks->addBookmark(FilePath(QStringLiteral("/fake/a.c")), 7, 0, 0, green);
    // Sorted by colour, then path, then line.
    ASSERT_EQ(bookmarks->listView()->sortColumn(), 0);
    const QStringList order = locations();
    EXPECT_EQ(order.size(), 3);
    QStringList walked;
    for (int n = 0; n < 3; ++n) {
        bookmarks->nextBookmark();
        walked << bookmarks->currentText();
    }
    EXPECT_EQ(walked, order);
    EXPECT_TRUE(messages.isEmpty());
    bookmarks->nextBookmark();
    EXPECT_EQ(bookmarks->currentText(), order.first());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.takeFirst().at(0).toString(), "Search wrapped, now at first bookmark");
    bookmarks->prevBookmark();
    EXPECT_EQ(bookmarks->currentText(), order.last());
    EXPECT_EQ(messages.takeFirst().at(0).toString(), "Search wrapped, now at last bookmark");

    // Within the document: the next line below the cursor, never the cursor's own line.
    edit->moveCaretTo({3, 0});
    bookmarks->nextBookmarkInDocument();
    EXPECT_EQ(bookmarks->currentText(), "main.c : 10");
    edit->moveCaretTo({9, 0});
    bookmarks->nextBookmarkInDocument();
    EXPECT_EQ(bookmarks->currentText(), "main.c : 4");
    EXPECT_EQ(messages.takeFirst().at(0).toString(), "Search wrapped, now at first bookmark");
    edit->moveCaretTo({9, 0});
    bookmarks->prevBookmarkInDocument();
    EXPECT_EQ(bookmarks->currentText(), "main.c : 4");
    bookmarks->lastBookmarkInDocument();
    EXPECT_EQ(bookmarks->currentText(), "main.c : 10");
    bookmarks->clearAllBookmarksInDocument();
    EXPECT_EQ(locations(), QStringList{"a.c : 8"});
    EXPECT_EQ(edit->bookmarkedLinesText(), "");
    bookmarks->firstBookmarkInDocument();
    EXPECT_EQ(messages.takeFirst().at(0).toString(), "No bookmarks in document");
    // The deleted current bookmark gave way to the first row.
    EXPECT_EQ(bookmarks->currentText(), "a.c : 8");
}

TEST_F(BookmarksWindowTest, AFreshListWrapsBackwardsAndOneRowWrapsOntoItself)
{
    bookmarks->addBookmark(mainC, 1, 0, 0, 0);
    bookmarks->addBookmark(mainC, 4, 0, 0, 0);
    QSignalSpy messages(bookmarks, &BookmarksWindow::message);
    // Before any jump: back goes to the last row and says it wrapped.
    LocateInterface *locator = bookmarks;
    locator->locatePrevious();
    EXPECT_EQ(bookmarks->currentText(), "main.c : 5");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.takeFirst().at(0).toString(), "Search wrapped, now at last bookmark");
    bookmarks->removeBookmarkAt(mainC, 1);
    locator->locateNext();
    EXPECT_EQ(bookmarks->currentText(), "main.c : 5");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.takeFirst().at(0).toString(), "Search wrapped, now at first bookmark");
}

TEST_F(BookmarksWindowTest, RowsFollowInsertedAndDeletedLinesOfTheirFileOnly)
{
    FakeCodeEdit *edit = editor(QStringLiteral("main.c"), lines(30));
    const FilePath other(QStringLiteral("/fake/other.c"));
    for (int line : {8, 9, 10, 11, 20})
        bookmarks->addBookmark(mainC, line, 0, 0, 0);
    bookmarks->addBookmark(other, 10, 0, 0, 0);
    // Three lines inserted after 0-based line 9, as an editor reports it (line 10).
    bookmarks->editorLinesChanged(mainC, 10, 3);
    EXPECT_EQ(bookmarks->bookmarksInDocument(mainC).size(), 5);
    QList<int> moved;
    for (BookmarkItem *row : bookmarks->bookmarksInDocument(mainC))
        moved << row->line();
    EXPECT_EQ(moved, (QList<int>{8, 9, 13, 14, 23}));
    EXPECT_EQ(bookmarks->bookmarksInDocument(other).front()->line(), 10);

    // Two lines deleted at line 14: the rows on 0-based 13 and 14 go, the editor's marks stay
    // (the editor removed those lines itself), and the later row moves up.
    const QString marksBefore = edit->bookmarkedLinesText();
    bookmarks->editorLinesChanged(mainC, 14, -2);
    moved.clear();
    for (BookmarkItem *row : bookmarks->bookmarksInDocument(mainC))
        moved << row->line();
    EXPECT_EQ(moved, (QList<int>{8, 9, 21}));
    EXPECT_EQ(edit->bookmarkedLinesText(), marksBefore);
    EXPECT_EQ(bookmarks->bookmarksInDocument(other).front()->line(), 10);

    // A real edit in the editor reaches the window through the main window.
    edit->insertText({0, 0}, QStringLiteral("new\n"), false);
    moved.clear();
    for (BookmarkItem *row : bookmarks->bookmarksInDocument(mainC))
        moved << row->line();
    EXPECT_EQ(moved, (QList<int>{9, 10, 22}));
}

TEST_F(BookmarksWindowTest, DeletingEverythingAsksUnlessTheSettingSaysNot)
{
    FakeCodeEdit *edit = editor(QStringLiteral("main.c"), lines(5));
    bookmarks->addBookmark(mainC, 1, 0, 0, 0);
    bookmarks->addBookmark(mainC, 2, 0, 0, 0);
    ASSERT_NE(bookmarks->confirmationSetting(), nullptr);
    EXPECT_EQ(bookmarks->confirmationSetting()->propertyClass()->name(), "Windows/Bookmarks/Autoconfirm Delete");
    EXPECT_TRUE(bookmarks->confirmationSetting()->toBool());
    {
        BoxAnswerer answer({QStringLiteral("Cancel")});
        bookmarks->clearAllBookmarks();
        EXPECT_EQ(answer.answered, 1);
        EXPECT_TRUE(answer.seen.contains("Delete all bookmarks")) << qPrintable(answer.seen);
        EXPECT_TRUE(answer.seen.contains("delete all bookmarks from the Bookmarks list?")) << qPrintable(answer.seen);
    }
    EXPECT_EQ(bookmarks->rows().size(), 2);
    bookmarks->confirmationSetting()->setValue(false);
    bookmarks->clearAllBookmarks();
    EXPECT_TRUE(bookmarks->rows().isEmpty());
    EXPECT_EQ(edit->bookmarkedLinesText(), "");
    // The list's current row, by the delete command.
    bookmarks->addBookmark(mainC, 4, 0, 0, 0);
    bookmarks->deleteBookmark();
    EXPECT_TRUE(bookmarks->rows().isEmpty());
}

TEST_F(BookmarksWindowTest, TheSessionElementRoundTripsAndSkipsForeignElements)
{
    FakeCodeEdit *edit = editor(QStringLiteral("main.c"), {"a", "b  \t c", "d"});
    bookmarks->addBookmark(mainC, 1, 2, -2, colorIdForName("Blue"));
    bookmarks->addBookmark(FilePath(QStringLiteral("/w/src/blink <1>.c")), 40, -1, 0, 0);

    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("session"));
    document.appendChild(root);
    QDomElement element = document.createElement(QStringLiteral("Bookmarks"));
    root.appendChild(element);
    bookmarks->saveSessionState(document, element, QStringLiteral("/w"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("session.kxs"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(document.toByteArray());
    }
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}), 0);
    QDomElement first = element.firstChildElement();
    EXPECT_EQ(first.tagName(), "BookmarkItem");
    if (first.attribute("path") != "/fake/main.c")
        first = first.nextSiblingElement();
    EXPECT_EQ(first.attribute("path"), "/fake/main.c");
    EXPECT_EQ(first.attribute("line"), "1");
    EXPECT_EQ(first.attribute("column"), "2");
    EXPECT_EQ(first.attribute("extra"), "b c");
    EXPECT_EQ(first.attribute("number"), "-2");
    EXPECT_EQ(bookmarks->sessionAttributeOrder("BookmarkItem"),
              (QStringList{"extra", "path", "line", "column", "number", "color"}));

    // Foreign elements in between leave nothing behind; the previous rows and marks go first.
    element.insertBefore(document.createElement(QStringLiteral("Folder")), first);
    element.appendChild(document.createElement(QStringLiteral("BookmarkItemX")));
    const QString saved = [&] {
        QStringList rows;
        for (BookmarkItem *row : bookmarks->rows())
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                        .arg(row->extra(), row->path())
                        .arg(row->line())
                        .arg(row->column())
                        .arg(row->number())
                        .arg(row->color());
        return rows.join(u';');
    }();
    bookmarks->clearAllBookmarks(true);
    EXPECT_EQ(edit->bookmarkedLinesText(), "");
    bookmarks->addBookmark(mainC, 0, 0, 0, 0);
    bookmarks->restoreSessionState(document, element, QStringLiteral("/w"));
    QStringList rows;
    for (BookmarkItem *row : bookmarks->rows())
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                    .arg(row->extra(), row->path())
                    .arg(row->line())
                    .arg(row->column())
                    .arg(row->number())
                    .arg(row->color());
    EXPECT_EQ(rows.join(u';'), saved);
    EXPECT_EQ(edit->bookmarkedLinesText(), "2");

    // A session without the element empties the list.
    QDomElement none;
    bookmarks->restoreSessionState(document, none, QStringLiteral("/w"));
    EXPECT_TRUE(bookmarks->rows().isEmpty());

    // A bookmark element without attributes is an empty row, which cannot be dragged.
    QDomElement bare = document.createElement(QStringLiteral("Bookmarks"));
    bare.appendChild(document.createElement(QStringLiteral("BookmarkItem")));
    bookmarks->restoreSessionState(document, bare, QStringLiteral("/w"));
    ASSERT_EQ(bookmarks->rows().size(), 1);
    EXPECT_TRUE(bookmarks->rows().front()->path().isEmpty());
    EXPECT_EQ(bookmarks->rows().front()->line(), -1);
    EXPECT_FALSE(bookmarks->rows().front()->flags() & Qt::ItemIsDragEnabled);
}

TEST_F(BookmarksWindowTest, TheContextMenuDependsOnTheColumnAndRecolours)
{
    FakeCodeEdit *edit = editor(QStringLiteral("main.c"), lines(5));
    BookmarkItem *row = bookmarks->addBookmark(mainC, 2, 0, 0, 0);
    EXPECT_EQ(bookmarks->makeContextMenu(nullptr, 1), nullptr);

    std::unique_ptr<KestPopupMenu> colours(bookmarks->makeContextMenu(row, 0));
    ASSERT_TRUE(colours);
    ASSERT_EQ(colours->actions().size(), 1);
    EXPECT_TRUE(qobject_cast<QWidgetAction *>(colours->actions().front()));
    EXPECT_TRUE(colours->sideMarginOff());

    std::unique_ptr<KestPopupMenu> commands(bookmarks->makeContextMenu(row, 1));
    QStringList names;
    for (QAction *action : commands->actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->menu() ? action->text() : action->objectName());
    EXPECT_EQ(names, (QStringList{"BookmarkDelete", "BookmarkGoTo", "-", "BookmarkClearAll", "Fla&g"}));

    // Picking a colour in the strip recolours the row and the editor's mark at once.
    auto *strip = colours->findChild<PaletteStrip *>();
    ASSERT_TRUE(strip);
    const QString blue = QStringLiteral("Blue");
    ASSERT_TRUE(strip->button(blue));
    strip->button(blue)->click();
    EXPECT_EQ(row->color(), colorIdForName(blue));
    EXPECT_EQ((edit->buffer().lineAt(2)->flags >> 16) & 31, quint32(colorIdForName(blue)));

    // The default-colour button follows its setting, set here or elsewhere; rows keep theirs.
    bookmarks->setDefaultBookmarkFill(QStringLiteral("Red"));
    EXPECT_EQ(bookmarks->defaultBookmarkFill(), colorIdForName("Red"));
    EXPECT_EQ(row->color(), colorIdForName(blue));
    EXPECT_EQ(bookmarks->defaultFillButton()->icon().pixmap(16, 16).toImage(), fillSwatch(colorIdForName("Red")).toImage());
    setSetting("Environment/Bookmark Default Fill", QStringLiteral("Yellow"));
    EXPECT_EQ(bookmarks->defaultFillButton()->icon().pixmap(16, 16).toImage(),
              fillSwatch(colorIdForName("Yellow")).toImage());
    EXPECT_EQ(bookmarks->addBookmark(mainC, 4, 0, 0, 0)->color(), colorIdForName("Yellow"));
}

TEST_F(BookmarksWindowTest, AnAcceptedEditIsApplied)
{
    editor(QStringLiteral("main.c"), lines(5));
    BookmarkItem *row = bookmarks->addBookmark(mainC, 2, 0, 0, 0);
    bookmarks->listView()->setCurrentItem(row);
    bookmarks->runEditDialog = [](BookmarkEditDialog &dialog) {
        EXPECT_EQ(dialog.urlEdit()->text(), "/fake/main.c");
        EXPECT_EQ(dialog.titleEdit()->text(), "line 3");
        dialog.titleEdit()->setText(QStringLiteral("the third line"));
        return int(QDialog::Rejected);
    };
    bookmarks->editBookmark();
    EXPECT_EQ(row->extra(), "line 3");
    bookmarks->runEditDialog = [](BookmarkEditDialog &dialog) {
        dialog.titleEdit()->setText(QStringLiteral("the third line"));
        return int(QDialog::Accepted);
    };
    bookmarks->editBookmark();
    EXPECT_EQ(row->extra(), "the third line");
    EXPECT_EQ(row->text(2), "the third line");

    // A row without text shows the file name as title; accepting it untouched keeps no text,
    // while a new location moves the row and its mark to that file.
    FakeCodeEdit *other = editor(QStringLiteral("other.c"), lines(5));
    BookmarkItem *bare = bookmarks->addBookmark(FilePath(QStringLiteral("/fake/none.c")), 1, 0, 0, 0);
    bookmarks->listView()->setCurrentItem(bare);
    bookmarks->runEditDialog = [](BookmarkEditDialog &dialog) {
        EXPECT_EQ(dialog.titleEdit()->text(), "none.c");
        dialog.urlEdit()->setText(QStringLiteral("/fake/other.c"));
        return int(QDialog::Accepted);
    };
    bookmarks->editBookmark();
    EXPECT_EQ(bare->extra(), "");
    EXPECT_EQ(bare->path(), "/fake/other.c");
    EXPECT_EQ(other->bookmarkedLinesText(), "2");
}

TEST_F(BookmarksWindowTest, SelectedRowsDragAsLinksAndFiles)
{
    bookmarks->addBookmark(mainC, 2, 1, 0, colorIdForName("Red"));
    bookmarks->addBookmark(FilePath(QStringLiteral("/fake/a.c")), 0, -1, 0, colorIdForName("Red"));
    BookmarkListView *list = bookmarks->listView();
    list->selectAll();
    const QList<Bookmark> links = list->selectedLinks();
    ASSERT_EQ(links.size(), 2);

    // What the view hands the toolkit's drag, read back as a drop target reads it.
    QList<QTreeWidgetItem *> items;
    for (BookmarkItem *row : bookmarks->rows())
        items << row;
    std::unique_ptr<QMimeData> data(list->model()->mimeData(list->selectionModel()->selectedIndexes()));
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat("x-drevik/drevik-bookmark-item"));
    const QList<Bookmark> dropped = BookmarkDragObject::decode(data.get());
    ASSERT_EQ(dropped.size(), 2);
    QStringList places;
    for (const Bookmark &link : dropped)
        places << QStringLiteral("%1:%2:%3").arg(link.location).arg(link.line).arg(link.fill);
    places.sort();
    EXPECT_EQ(places, (QStringList{QStringLiteral("/fake/a.c:1:%1").arg(colorIdForName("Red")),
                                   QStringLiteral("/fake/main.c:3:%1").arg(colorIdForName("Red"))}));
    QStringList files;
    for (const QUrl &url : data->urls())
        files << url.toLocalFile();
    files.sort();
    EXPECT_EQ(files, (QStringList{"/fake/a.c", "/fake/main.c"}));

    // Dropped on a window that takes links, the drop brings every row's link.
    struct LinkTarget : QWidget {
        QList<Bookmark> received;
        LinkTarget() { setAcceptDrops(true); }
        void dragEnterEvent(QDragEnterEvent *event) override
        {
            if (BookmarkDragObject::canDecode(event->mimeData()))
                event->acceptProposedAction();
        }
        void dropEvent(QDropEvent *event) override
        {
            received = BookmarkDragObject::decode(event->mimeData());
            event->acceptProposedAction();
        }
    } target;
    target.resize(100, 100);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    ASSERT_EQ(target.received.size(), 2);
    EXPECT_EQ(target.received[0].text, dropped[0].text);

    // A row restored without a path cannot be dragged.
    BookmarkItem empty(list, nullptr);
    EXPECT_FALSE(empty.flags() & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(bookmarks->bookmarksInDocument(mainC).front()->flags() & Qt::ItemIsDragEnabled);
}

} // namespace
