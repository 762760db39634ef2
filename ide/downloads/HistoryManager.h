// A list of links keyed by each link's identifier: the part of the IDE's history lists that
// the news reader fills.
#pragma once

#include "project/build/Bookmark.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QUuid>

class QDomNode;

class HistoryManager : public QObject {
    Q_OBJECT

public:
    explicit HistoryManager(QObject *parent = nullptr) : QObject(parent) {}

    const QMap<QUuid, Bookmark> &links() const { return m_links; }
    // Stores the link under its identifier, made when it has none; returns the identifier.
    QUuid insert(Bookmark link);
    void remove(const QUuid &identifier) { m_links.remove(identifier); }
    // Stores the link as the most recent visit (a new entry each time, timed now).
    QUuid recordVisit(Bookmark link);
    void clear() { m_links.clear(); }
    // The links of one kind (a negative kind: every link), most recent first, at most `limit`
    // of them (no limit when it is 0 or less).
    QList<Bookmark> items(int kind, int limit) const;
    // Removes the link whose location is the path and says the history changed; nothing when
    // no link has that location.
    void removeLocation(const QString &path);
    // Whether visits are recorded now: the IDE switches it off while it rebuilds its windows
    // (start-up, loading a solution) so that reopening documents adds nothing; the code that
    // records a visit asks first.
    void setRecording(bool on) { m_recording = on; }
    bool isRecording() const { return m_recording; }

    // Adds the items of an Atom or RSS 2.0 document (its document node or root element),
    // replacing earlier copies of the same items (same address and title).
    void parseNewsFeed(const QDomNode &root);

signals:
    void changed();

private:
    QMap<QUuid, Bookmark> m_links;
    bool m_recording = true;
    quint64 m_visits = 0;
};
