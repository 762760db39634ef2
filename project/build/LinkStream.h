// The stream the location links are stored and dragged in: big-endian INT32s, strings as a
// byte count and UTF-16 code units high byte first (count -1 for a null string), date-times as
// Julian day and milliseconds. In printable form an INT32 is its decimal text and a newline,
// and each data byte that is not printable ASCII (or is a backslash) is a backslash and three
// octal digits, so the whole text can live in a setting.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class LinkStream {
public:
    // For writing.
    explicit LinkStream(bool printable) : m_printable(printable) {}
    // For reading.
    LinkStream(const QByteArray &data, bool printable) : m_data(data), m_printable(printable) {}

    void writeInt32(qint32 value);
    void writeString(const QString &text);
    void writeDateTime(const QDateTime &when);
    void writeStringList(const QStringList &list);

    // Each answers false, and the stream stays failed, where the data ends or is damaged.
    bool readInt32(qint32 &value);
    bool readString(QString &text);
    bool readDateTime(QDateTime &when);
    bool readStringList(QStringList &list);

    bool atEnd() const { return m_position >= m_data.size(); }
    bool failed() const { return m_failed; }
    const QByteArray &data() const { return m_data; }

private:
    void writeByte(char byte);
    bool readByte(char &byte);
    bool fail()
    {
        m_failed = true;
        return false;
    }

    QByteArray m_data;
    qsizetype m_position = 0;
    bool m_printable;
    bool m_failed = false;
};
