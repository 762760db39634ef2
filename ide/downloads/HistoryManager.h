// A store of links keyed by each link's UUID: the recent files and projects, the browser
// history and favourites, the news items, tasks and the windows' result lists. A store bound to
// a setting reads itself from it when made and writes itself back on `save`.
#pragma once

#include "project/build/Bookmark.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QUuid>

class PropertyValue;
class QDomNode;

class HistoryManager : public QObject {
    Q_OBJECT

public:
    // Match modes, deciding which stored links are duplicates when a store is read back.
    enum MatchMode { ByLocation = 0, ByLocationAndTitle = 1 };
    // How many days a visited or published link is kept when read back (pinned ones always).
    static constexpr int keptDays = 60;

    explicit HistoryManager(QObject *parent = nullptr) : HistoryManager(nullptr, ByLocationAndTitle, parent) {}
    // The setting (not owned; may be null) holds the stored text.
    HistoryManager(PropertyValue *setting, int matchMode, QObject *parent = nullptr);
    ~HistoryManager() override;

    // Every store alive, in the order made.
    static QList<HistoryManager *> all();

    const QMap<QUuid, Bookmark> &links() const { return m_links; }
    // Stores the link under its UUID (made when it has none), replacing one with that UUID;
    // works while disabled. Returns the UUID.
    QUuid insert(Bookmark link);
    // The same, only while enabled.
    QUuid add(const Bookmark &link);
    void remove(const QUuid &identifier);
    void remove(const Bookmark &link) { remove(link.identifier); }
    // Erases every link made at or after this one (by serial); nothing for an empty location.
    void removeFrom(const Bookmark &link);
    // Adds the link when no entry has its location, then counts a visit on every entry of that
    // location (a line of -1 and an empty title keep the entry's). Returns the UUID of the first.
    QUuid recordVisit(Bookmark link);
    void addBookmark(const QString &title, const QString &location, const QString &category, int importance,
                     bool pinned, const QString &tag);
    void setCategory(const Bookmark &link, const QString &category);
    void setImportance(const Bookmark &link, int importance);
    void setPinned(const Bookmark &link, bool pinned);
    void setTag(const Bookmark &link, const QString &tag);
    bool isPinned(const Bookmark &link) const;
    bool isEmpty() const { return m_links.isEmpty(); }
    qint64 maxSerial() const;
    // The entries in UUID order; with a sort key set, sorted and cut to `limit` (no cut when it
    // is 0 or less).
    QList<Bookmark> query(const BookmarkQuery &query, int limit) const;
    // Sorted by one field kind (none when the kind is not a field, e.g. -1).
    QList<Bookmark> items(int field, int limit) const;
    // The entry made next after, or last before, the link; an empty link with serial INT_MAX
    // (next) or -1 (previous) when there is none.
    Bookmark next(const Bookmark &link) const;
    Bookmark previous(const Bookmark &link) const;
    // Removes the link whose location is the path and says the history changed; nothing when
    // no link has that location.
    void removeLocation(const QString &path);
    // While disabled, visits, additions and the field setters are ignored: the IDE switches it
    // off while it rebuilds its windows (start-up, loading a solution) so that reopening
    // documents adds nothing.
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    int matchMode() const { return m_matchMode; }
    // Writes the store into its setting; nothing without one.
    void save() const;
    // Whether the stored text was damaged when the store read it (what came before was kept).
    bool wasDamaged() const { return m_damaged; }

    // Adds the items of an Atom or RSS 2.0 document (its document node or root element),
    // replacing earlier copies of the same items (same address and title).
    void parseNewsFeed(const QDomNode &root);

public slots:
    void clear();

signals:
    void changed();

private:
    void readBack();
    template <class Change> void changeEntry(const Bookmark &link, Change change);

    QMap<QUuid, Bookmark> m_links;
    PropertyValue *m_setting = nullptr;
    int m_matchMode = ByLocationAndTitle;
    bool m_enabled = true;
    bool m_damaged = false;
};
