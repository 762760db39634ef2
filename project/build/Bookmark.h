// The location link the IDE passes between its parts: a diagnostic or find result, an entry of
// a history, a help or feed page. Besides its data it answers numbered fields (for generic
// columns, sorting and grouping), an icon rule (as a key the views turn into a picture) and
// two stream forms: printable for the stored histories, binary for the drag payload.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

class LinkStream;

// The main window's file-type table as a link reads it: the description of an extension and
// the icon name of the type registered for it. Links hold no table; whoever shows or sorts them
// hands one in.
class BookmarkFileTypes {
public:
    virtual ~BookmarkFileTypes() = default;
    // "(Other Files)" for an extension the table does not know.
    virtual QString description(const QString &extension) const = 0;
    // Empty when no type is registered for the extension.
    virtual QString iconName(const QString &extension) const = 0;
};

// Three field kinds to sort by (0 = none); the first also groups the history windows' rows.
struct BookmarkQuery {
    int primary = 0;
    int secondary = 0;
    int tertiary = 0;
    // What field kind 25 reads; without one every file sorts as "(Other Files)".
    const BookmarkFileTypes *fileTypes = nullptr;

    friend bool operator==(const BookmarkQuery &a, const BookmarkQuery &b)
    {
        return a.primary == b.primary && a.secondary == b.secondary && a.tertiary == b.tertiary
               && a.fileTypes == b.fileTypes;
    }
};

// What the icon rule knows besides the link: the maker's support staff, whose replies get a
// picture of their own, the hosts of the maker's sites, and the file-type table. The defaults
// are the maker's; a flavour or a test replaces them.
struct BookmarkIconConfig {
    QStringList staffNames{QStringLiteral("Mara Lindqvist"), QStringLiteral("Tomas Varga"),
                           QStringLiteral("Elin Sato"), QStringLiteral("Piet Okafor")};
    QString ticketHost = QStringLiteral("support.drevik.example");
    QString feedbackHost = QStringLiteral("feedback.drevik.example");
    QString webHost = QStringLiteral("www.drevik.example");
    QString downloadHost = QStringLiteral("download.drevik.example");
    // Without a table no file has a type picture.
    const BookmarkFileTypes *fileTypes = nullptr;
};

struct Bookmark {
    // Severities; kinds above these are the histories' own markings.
    enum Kind { None = 0, Find = 1, Note = 2, Warning = 3, Error = 4, Fatal = 5 };
    // The version the stream form is written in; readers accept every older one.
    static constexpr int streamVersion = 9;
    static constexpr const char *dragMimeType = "x-drevik/drevik-bookmark-item";

    Bookmark();
    Bookmark(const QString &location, int line, int column, const QString &text, int kind);

    // The message, or the file name of the location when there is none.
    QString title() const;
    bool isEmpty() const { return location.isEmpty() && text.isEmpty() && line < 1; }

    static QString fieldTitle(int field);
    static bool isAscendingField(int field);
    // Kind 25 reads the table; without one it is "(Other Files)".
    QVariant fieldValue(int field, const BookmarkFileTypes *fileTypes = nullptr) const;
    QString fieldText(int field, const BookmarkFileTypes *fileTypes = nullptr) const;
    // Kinds 1, 2, 3, 4, 7, 8, 9, 12, 13, 16 and 23 are settable; every call drops the icon cache.
    void setField(int field, const QVariant &value);
    bool sortsBefore(const Bookmark &other, const BookmarkQuery &query) const;
    // The identity in a history store, made on first use.
    QUuid uuid();
    // Derived from the location: a web host without "www.", or a file's directory.
    QString site() const;
    bool titleNamesAuthor(const QString &name) const;
    // The key of the link's picture for a column of the kind (e.g. "warning", "pinned", or
    // "file-type:" and the icon name of the file's type).
    QString iconKey(int field, const BookmarkIconConfig &config = {}) const;
    // The key of a group header's picture for a primary key.
    QString fieldIconKey(int field, const BookmarkIconConfig &config = {}) const;

    // The stream form, field by field. A reader returns false where the data ends or is damaged.
    void write(LinkStream &stream) const;
    bool read(LinkStream &stream, int version);
    QByteArray toDragData() const;
    static bool fromDragData(const QByteArray &data, Bookmark &link);

    QString text;
    QString location;
    int line = -1;
    int column = -1;
    int kind = None;
    QString category;
    // The last visit.
    QDateTime time;
    QString project;
    qint64 serial = 0;

    // Links of the histories and the news list: the address is the location, the title the text.
    QString channel;
    QString content;
    QString contentType;
    QDateTime published;
    bool pinned = false;
    // The key of the link in its history; null until the link is first stored.
    QUuid identifier;

    int hits = 0;
    // 0-5, 0 = not rated.
    int importance = 0;
    // Length of the located text (find results); not stored.
    int span = 0;
    QDateTime lastClosed;
    QString auxiliaryText;
    QStringList extras;
    QString tag;
    QDateTime auxiliaryDate;
    // Colour index of a code-editor bookmark's fill; 0 = none.
    int fill = 0;

private:
    mutable bool m_siteCached = false;
    mutable QString m_site;
};

// Copies of the links in the order sortsBefore gives them under the query (not stable), the
// first `limit` of them; all of them when the limit is not above 0.
QList<Bookmark> sortedBookmarks(const QList<const Bookmark *> &links, const BookmarkQuery &query, int limit);

// A link store's stored text: one printable stream of a version and records. Reading stops at
// the first damaged record and says so; what came before it is kept.
struct BookmarkListText {
    static QByteArray write(const QList<Bookmark> &links);
    static QList<Bookmark> read(const QByteArray &text, bool *damaged = nullptr);
};
