// Menus of the IDE's history lists (recent files, most visited files, recent projects and
// the like), refilled every time they are about to show, and the seams they are filled
// through: the history that answers a query and the presenter that words each entry.
#pragma once

#include "kit/KestPopupMenu.h"
#include "project/build/Bookmark.h"

#include <QIcon>
#include <QList>

class QAction;

// Which entries of a history: the kind (3 favourites and tasks, 6 most visited, 7 recent),
// a limit and flags.
struct HistoryQuery {
    int kind = 0;
    int limit = 0;
    int flags = 0;
};

// The IDE's history lists as the menus see them.
class HistorySource {
public:
    virtual ~HistorySource() = default;
    // The entries the query selects, most relevant first, at most `maximum`.
    virtual QList<Bookmark> query(const HistoryQuery &query, int maximum) const = 0;
};

// How a menu shows one entry.
class BookmarkPresenter {
public:
    virtual ~BookmarkPresenter() = default;
    // The heading of the entry's group; empty for none.
    virtual QString groupText(const Bookmark &link) const = 0;
    virtual QString itemText(const Bookmark &link) const = 0;
    // Empty: the item shows no tip.
    virtual QString tipText(const Bookmark &link) const = 0;
    virtual QIcon icon(const Bookmark &) const { return QIcon(); }
};

class HistoryMenu : public KestPopupMenu {
    Q_OBJECT
    // The locations of the last fill, one a line, for the step files that drive the IDE.
    Q_PROPERTY(QString listedLocations READ listedLocations)
public:
    // Shows at most `maximum` entries; the manage command, when given, ends the menu under a
    // title row "Manage <its text>". None of the pointers is owned.
    HistoryMenu(HistorySource *manager, const HistoryQuery *query, BookmarkPresenter *presenter, QWidget *parent,
                const QString &name, int maximum, QAction *manageCommand = nullptr);

    // The entries as listed by the last fill, so a choice opens what the user saw.
    const QList<Bookmark> &listedEntries() const { return m_entries; }
    QString listedLocations() const;

public slots:
    void populateMenu();
    // Follows the entry listed under the id; an id outside the listed entries does nothing.
    void selectMenuItem(int id);

signals:
    void linkClicked(const Bookmark &link);

private:
    HistorySource *m_manager;
    const HistoryQuery *m_query;
    BookmarkPresenter *m_presenter;
    int m_maximum;
    QAction *m_manageCommand;
    QList<Bookmark> m_entries;
};
