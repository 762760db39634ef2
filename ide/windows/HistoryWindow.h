// The history windows: the links of one history store (recent files and projects, favourites,
// waypoints, the browser history, the error list) as a table grouped by the query's first key or
// as a reading list, with rating and pin clicks, deletes that ask first, drops that file new
// links in "Inbox" and a current link that follows the place the window shows.
#pragma once

#include "ide/downloads/HistoryManager.h"
#include "ide/editor/Edit.h"
#include "ide/shell/BrowsingRoles.h"
#include "ide/shell/KestDockWindow.h"
#include "kit/HyperlinkListViewItem.h"
#include "kit/KestListView.h"
#include "project/build/Bookmark.h"

#include <QList>
#include <QPointer>

#include <functional>

class EnvironmentSettings;
class PropertyValue;
class QMimeData;
class QTimer;

class HistoryListView : public KestListView, public HyperlinkColumns, public URLInterface {
    Q_OBJECT
    // The rows as text, for scripted runs: group headings flush, links indented.
    Q_PROPERTY(QString rowText READ rowText)
    // The rows' first-column texts that their column is too narrow to show whole, one a line.
    Q_PROPERTY(QString cutText READ cutText)
public:
    HistoryListView(HistoryManager *store, QWidget *parent, const QString &name);

    // The table: one column per field kind, rows grouped by the query's first key.
    void setColumns(const BookmarkQuery &query, const QList<int> &kinds);
    // The reading list: one "Title" column, headings as rows of their own.
    void setQuery(const BookmarkQuery &query);
    // Nothing when equal to the current query.
    void setSortQuery(const BookmarkQuery &query);
    void addColumn(int kind);
    int mode() const { return m_mode; }
    int columnKind(int column) const;
    HistoryManager *store() const { return m_store; }
    QString rowText() const;
    QString cutText() const;

    // HyperlinkColumns
    QList<int> columnKinds() const override { return m_kinds; }
    BookmarkQuery query() const override { return m_query; }
    QPixmap linkPixmap(const QString &key) const override;
    // URLInterface: the current row's link; empty when it is a heading or there is none.
    Bookmark currentLink() const override;

    // The link of a row; null for headings.
    static Bookmark *linkOf(QTreeWidgetItem *item);
    // A link, a URI list or plain text becomes a link in the store, in "Inbox"; false when the
    // data holds none of them.
    bool dropMimeSource(const QMimeData *data);

public slots:
    void populate();
    void paste();
    // Opens the link of the row without counting a visit in the store.
    void openRSSItem(QTreeWidgetItem *item);

signals:
    // A digit from 0 to 5 typed on a row.
    void ratingTyped(int rating);
    void dropped(const QMimeData *data);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions actions) override;

private:
    // The reading list's rows follow the list's width: titles wrap, descriptions reflow.
    void layOutFeedItems();
    // The table's columns to their cells within the list's width; widths the user set stay.
    void fitColumns();
    // What a column other than the first needs: its cells' and its heading's width.
    int fittedWidth(int column) const;
    // A column of pictures alone: a rating's stars, an importance, a pin.
    bool isPictureColumn(int column) const;

    QPointer<HistoryManager> m_store;
    // The first column's width as the list last left it (-1 while it has not): another width is
    // the user's.
    int m_autoWidth = -1;
    // The other columns' widths as the list fitted them to their cells; -1 before it has.
    QList<int> m_fittedWidths;
    int m_mode = 2;
    QList<int> m_kinds;
    BookmarkQuery m_query;
};

// A link of the reading list: its icon, its title in bold wrapped to the list's width, and its
// date beneath, in a row as high as the wrapped title needs.
class RSSListViewItem : public HyperlinkListViewItem {
public:
    explicit RSSListViewItem(const Bookmark &link);

    // Nothing when the visible width is the one last laid out for.
    void layOut(int visibleWidth);
    int laidOutHeight() const { return m_height; }

    void applyItemStyle() override;
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;

private:
    int m_width = -1;
    int m_height = -1;
};

// The tooltip of a history list's viewport, chosen by the column under the pointer.
class RSSTip : public QObject {
public:
    explicit RSSTip(HistoryListView *list);
    // The text for a point of the viewport; empty where nothing is to be said.
    QString textAt(const QPoint &viewportPoint) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HistoryListView *m_list;
};

// A history list that opens among the editors, as the toolbar search shows its results: it
// holds no document, so there is never anything to save.
class HistoryView : public HistoryListView, public Edit {
    Q_OBJECT
public:
    using HistoryListView::HistoryListView;
    bool isModified() const override { return false; }
    void markClean() override {}
};

class HistoryWindow : public KestDockWindow, public SpotlightInterface {
    Q_OBJECT
    Q_PROPERTY(QString rowText READ rowText)
public:
    // The store is not owned and outlives the window. The settings (may be null) keep the
    // delete-all answer under "Windows/<title>/Autoconfirm Delete".
    HistoryWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                  const QString &name, HistoryManager *store, EnvironmentSettings *settings);
    ~HistoryWindow() override;

    QString defaultDockSite(const QString &perspective) const override;

    HistoryListView *list() const { return m_list; }
    HistoryManager *store() const { return m_store; }
    QTimer *refreshTimer() const { return m_timer; }
    bool refreshPending() const { return m_pending; }
    const Bookmark &current() const { return m_current; }
    QString rowText() const { return m_list->rowText(); }
    PropertyValue *autoconfirmSetting() const { return m_autoconfirm; }

    void setColumns(const QList<int> &columnKinds, const QList<int> &groupKinds, const BookmarkQuery &tableQuery);
    void setReadingListQuery(const BookmarkQuery &query) { m_readingQuery = query; }
    void setRating(int value);
    void setCurrent(const Bookmark &link);
    void setEmptyText(const QString &text);
    Bookmark previous() const;
    Bookmark next() const;
    void addWaypoint(const Bookmark &link);

    // SpotlightInterface: the links whose title or location holds the text.
    void spotlightSearch(const QString &text, HistoryManager &results) override;

    // Opens the edit dialog on a copy of a link and the store; by default the Edit Bookmark
    // dialog, which replaces the link in the store when accepted.
    std::function<void(HistoryManager *, const Bookmark &, QWidget *)> editLink;

public slots:
    void flatView();
    void groupView();
    void historyChanged();
    void updateHistory();
    void openBookmark();
    void editBookmark();
    void removeBookmark();
    void removeAllBookmarks();
    void removeUnpinnedBookmarks();
    void linkClicked(QTreeWidgetItem *item);
    void headerClicked(int section);
    void itemClicked(QTreeWidgetItem *item, int column);
    void itemPressed(QTreeWidgetItem *item, int column);
    // The rating or pin press of a row at a position in the list's viewport.
    void pressAt(QTreeWidgetItem *item, int column, const QPoint &viewportPosition);
    void contextMenuRequested(const QPoint &position);

protected:
    void showEvent(QShowEvent *event) override;
    // The keyboard's menu request (the Menu key, Shift+F10) opens the current row's menu.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ask(const QString &caption, const QString &text);

    bool m_pending = false;
    HistoryListView *m_list = nullptr;
    QPointer<HistoryManager> m_store;
    QTimer *m_timer = nullptr;
    QList<int> m_columnKinds{0};
    QList<int> m_groupKinds{0};
    BookmarkQuery m_tableQuery{0, 1, 0};
    BookmarkQuery m_readingQuery{0, 0, 0};
    Bookmark m_current;
    PropertyValue *m_autoconfirm = nullptr;
};

// The waypoints' history window: the main window's navigation shows its trail in it.
class WaypointsWindow : public HistoryWindow, public WaypointViewRole {
    Q_OBJECT
public:
    using HistoryWindow::HistoryWindow;
    void selectWaypoint(const Bookmark &link) override { setCurrent(link); }
};

// The Error List: the diagnostics of the last build or check, in the order they came, in a
// store of its own that lives in memory only.
class ErrorsWindow : public HistoryWindow {
    Q_OBJECT
public:
    ErrorsWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                 const QString &name, EnvironmentSettings *settings);
    ~ErrorsWindow() override;

    QString defaultDockSite(const QString &perspective) const override;
    // Replaces the list with the diagnostics, keeping their order.
    void setDiagnostics(const QList<Bookmark> &diagnostics);

private:
    HistoryManager *m_errors;
};
