// The bookmarks window: the one list of file-line bookmarks, the colour marks it keeps in the
// editors' margins, navigation over the whole list or one document, numbered bookmarks 1 to 9,
// line tracking, the colours, the edit command, link drags and the "Bookmarks" session element.
// It is the editors' BookmarksWindowInterface and the main window's "BookmarksWindow" receiver;
// it reaches the editors only through its dock host.
#pragma once

#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/search/gui/bookmarks/BookmarkItem.h"
#include "ide/shell/KestDockWindow.h"
#include "ide/shell/LocateInterface.h"
#include "ide/shell/ShellContext.h"
#include "kit/KestListView.h"
#include "project/build/Bookmark.h"
#include "project/solution/SessionObject.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class BookmarkEditDialog;
class CodeEdit;
class EnvironmentPropertyValue;
class FilePath;
class KestPopupMenu;
class KestToolButton;
class PropertyClass;
class PropertyValue;
class QTreeWidgetItem;

// A file's bookmarks in line order; the rows belong to the list, not to this.
using BookmarkList = QList<BookmarkItem *>;

// The list of the window: rows carry their bookmark as a link when dragged (every selected row
// with a path); it takes no drops.
class BookmarkListView : public KestListView {
    Q_OBJECT
public:
    explicit BookmarkListView(QWidget *parent);

    // The links of the selected bookmark rows that have a path, in list order.
    QList<Bookmark> selectedLinks() const;
    // Redraws the rows after their lines moved together.
    void linesMoved();

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    void startDrag(Qt::DropActions supportedActions) override;
};

class BookmarksWindow : public KestDockWindow,
                        public LocateInterface,
                        public SessionObject,
                        public BookmarksWindowInterface {
    Q_OBJECT
    // What scripted runs read: every row as "<file location> <colour name>" in list order, the
    // current bookmark's file location, and the bookmarked lines of each open editor.
    Q_PROPERTY(QString rowsText READ rowsText)
    Q_PROPERTY(QString currentText READ currentText)
    Q_PROPERTY(QString editorMarks READ editorMarks)
public:
    BookmarksWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *mainWindow,
                    const QString &objectName, ShellContext context);
    ~BookmarksWindow() override;

    QString defaultDockSite(const QString &perspective) const override;
    // The site and markers of the window's row in the main window's table, when it has one.
    void setDockSites(std::function<QString(const QString &)> sites) { dockSites = std::move(sites); }

    BookmarkListView *listView() const { return list; }
    KestToolButton *defaultFillButton() const { return fillButton; }
    EnvironmentPropertyValue *confirmationSetting() const { return confirmation; }

    // Lines and columns count from 0; a number of -1 to -9 is numbered bookmark 1 to 9, any
    // other an ordinary one; colour 0 means the default fill.
    BookmarkItem *addBookmark(const FilePath &file, int line, int column, int number, int color);
    void removeBookmarkAt(const FilePath &file, int line);
    BookmarkList bookmarksInDocument(const FilePath &file) const;
    void deleteItem(BookmarkItem *row);
    BookmarkItem *findNumbered(int number) const;
    void removeNumbered(int number);
    void dropNumbered(int number);
    void goToNumbered(int number);
    QList<BookmarkItem *> rows() const;
    BookmarkItem *currentBookmark() const { return current; }
    // The palette index of "Environment/Bookmark Default Fill" ("Green" without a value).
    int defaultBookmarkFill() const;

    // BookmarksWindowInterface: lines from 1.
    void addBookmark(const FilePath &file, int line, int column, int fill) override;
    void removeBookmark(const FilePath &file, int line) override;
    QList<QPair<int, int>> bookmarksOf(const FilePath &file) override;

    // SessionObject: one "BookmarkItem" element per row, in list order.
    void resetSessionState() override;
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    QStringList sessionAttributeOrder(const QString &tag) const override;

    // The context menu of a row and column, made for the caller to run; null for a row that is
    // not a bookmark. Column 0 offers the colour strip alone.
    KestPopupMenu *makeContextMenu(QTreeWidgetItem *row, int column);
    // How the edit command runs its dialog (exec by default); tests answer it themselves.
    std::function<int(BookmarkEditDialog &)> runEditDialog;

    QString rowsText() const;
    QString currentText() const;
    QString editorMarks() const;

public slots:
    void goToBookmark();
    void goToBookmark(QTreeWidgetItem *row);
    void goToBookmark(QTreeWidgetItem *row, const QString &message);
    void goToBookmark1() { goToNumbered(-1); }
    void goToBookmark2() { goToNumbered(-2); }
    void goToBookmark3() { goToNumbered(-3); }
    void goToBookmark4() { goToNumbered(-4); }
    void goToBookmark5() { goToNumbered(-5); }
    void goToBookmark6() { goToNumbered(-6); }
    void goToBookmark7() { goToNumbered(-7); }
    void goToBookmark8() { goToNumbered(-8); }
    void goToBookmark9() { goToNumbered(-9); }
    void dropBookmark1() { dropNumbered(-1); }
    void dropBookmark2() { dropNumbered(-2); }
    void dropBookmark3() { dropNumbered(-3); }
    void dropBookmark4() { dropNumbered(-4); }
    void dropBookmark5() { dropNumbered(-5); }
    void dropBookmark6() { dropNumbered(-6); }
    void dropBookmark7() { dropNumbered(-7); }
    void dropBookmark8() { dropNumbered(-8); }
    void dropBookmark9() { dropNumbered(-9); }
    void nextBookmark();
    void prevBookmark();
    void firstBookmark();
    void lastBookmark();
    void nextBookmarkInDocument();
    void prevBookmarkInDocument();
    void firstBookmarkInDocument();
    void lastBookmarkInDocument();
    // The main window's next and previous location while this window is the one shown.
    void locateNext() override { nextBookmark(); }
    void locatePrevious() override { prevBookmark(); }
    void clearBookmark();
    void clearAllBookmarksInDocument();
    void clearAllBookmarks() { clearAllBookmarks(false); }
    void clearAllBookmarks(bool withoutAsking);
    void del();
    void deleteBookmark() { del(); }
    void editorLinesChanged(const FilePath &file, int line, int delta);
    void linesInserted(const FilePath &file, int after, int count);
    void linesDeleted(const FilePath &file, int first, int count);
    void bookmarkContextMenuRequested(QTreeWidgetItem *row, const QPoint &point, int column);
    void setBookmarkFlag(const QString &colorName);
    void setDefaultBookmarkFill(const QString &colorName);
    void settingChanged(const QString &key);
    void editBookmark();

signals:
    void locateBookmark(const Bookmark &link);
    void message(const QString &text);

private:
    PropertyValue *fillSetting() const;
    CodeEdit *editorOf(const QString &path) const;
    CodeEdit *activeEditor() const;
    void markEditorLine(const QString &path, int line, int color) const;
    void jumpInDocument(bool forward, bool wrapToEnd);
    void sortRows();

    ShellContext shell;
    std::function<QString(const QString &)> dockSites;
    BookmarkListView *list = nullptr;
    KestToolButton *fillButton = nullptr;
    // Owned by the settings object, or by this window without one.
    EnvironmentPropertyValue *confirmation = nullptr;
    QPointer<BookmarkItem> current;
    // Set while line tracking deletes rows whose lines the editor has already removed.
    bool suppressEditorUnmark = false;
    // Serials of ordinary bookmarks, from 1; neither saved nor restored.
    int bookmarkSerial = 0;
};
