// A location in a file with a message and a kind: what a diagnostic parser makes of a tool's
// output line and what the logs and windows pass around to jump to a source position.
#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

struct Bookmark {
    // Kinds of message a location carries.
    enum Kind { None = 0, Success = 1, Note = 2, Warning = 3, Error = 4, Fatal = 5 };

    Bookmark();
    Bookmark(const QString &location, int line, int column, const QString &text, int kind);

    // The message, or the file name of the location when there is none.
    QString title() const;
    bool isEmpty() const { return location.isEmpty() && text.isEmpty() && line < 1; }

    QString text;
    QString location;
    int line = -1;
    int column = -1;
    int kind = None;
    QString category;
    QDateTime time;
    QString project;
    quint64 serial = 0;

    // Links of the histories and the news list: the address is the location, the title the text.
    QString channel;
    QString content;
    QString contentType;
    QDateTime published;
    bool pinned = false;
    // The key of the link in its history; null until the link is first stored.
    QUuid identifier;
};
