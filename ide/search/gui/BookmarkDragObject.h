// The drag payload of location links: every dragged link, one record after another in the
// links' binary stream form under "x-drevik/drevik-bookmark-item", and their locations as a
// URI list, so a window that knows links gets them whole and a file-drop target gets the files.
#pragma once

#include "project/build/Bookmark.h"

#include <QList>
#include <QMimeData>

class QWidget;

class BookmarkDragObject : public QMimeData {
    Q_OBJECT
public:
    // One link is a list of one.
    explicit BookmarkDragObject(const QList<Bookmark> &links);

    const QList<Bookmark> &links() const { return m_links; }

    // The records of the links, back to back.
    static QByteArray encode(const QList<Bookmark> &links);
    // The links of dropped data: the records when the link type is there (reading stops at the
    // first damaged record), else one link per URI with the URI as location and title; empty
    // for anything else.
    static QList<Bookmark> decode(const QMimeData *data);
    static bool canDecode(const QMimeData *data);
    // The location as a URI list entry: a local file's URL for a path, the text itself otherwise.
    static QUrl locationUrl(const QString &location);

    // Starts a drag of the links from the source (copying) and answers what the drop did.
    static Qt::DropAction startDrag(QWidget *source, const QList<Bookmark> &links);

private:
    QList<Bookmark> m_links;
};
