#include "project/build/LinkStream.h"

#include <QTimeZone>

void LinkStream::writeInt32(qint32 value)
{
    if (m_printable) {
        m_data += QByteArray::number(value);
        m_data += '\n';
        return;
    }
    const quint32 bits = quint32(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        m_data += char((bits >> shift) & 0xff);
}

void LinkStream::writeByte(char byte)
{
    const auto c = static_cast<unsigned char>(byte);
    if (m_printable && (c < 0x20 || c > 0x7e || c == '\\')) {
        m_data += '\\';
        m_data += char('0' + ((c >> 6) & 7));
        m_data += char('0' + ((c >> 3) & 7));
        m_data += char('0' + (c & 7));
    } else {
        m_data += byte;
    }
}

void LinkStream::writeString(const QString &text)
{
    if (text.isNull()) {
        writeInt32(-1);
        return;
    }
    writeInt32(qint32(text.size() * 2));
    for (const QChar c : text) {
        writeByte(char(c.unicode() >> 8));
        writeByte(char(c.unicode() & 0xff));
    }
}

void LinkStream::writeDateTime(const QDateTime &when)
{
    const QDate date = when.date();
    const QTime time = when.time();
    writeInt32(date.isValid() ? qint32(date.toJulianDay()) : 0);
    writeInt32(time.isValid() ? time.msecsSinceStartOfDay() : 0);
}

void LinkStream::writeStringList(const QStringList &list)
{
    writeInt32(qint32(list.size()));
    for (const QString &text : list)
        writeString(text);
}

bool LinkStream::readInt32(qint32 &value)
{
    if (m_failed)
        return false;
    if (!m_printable) {
        if (m_data.size() - m_position < 4)
            return fail();
        quint32 bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = (bits << 8) | static_cast<unsigned char>(m_data[m_position++]);
        value = qint32(bits);
        return true;
    }
    const qsizetype end = m_data.indexOf('\n', m_position);
    if (end < 0)
        return fail();
    bool ok = false;
    const qlonglong number = m_data.mid(m_position, end - m_position).toLongLong(&ok);
    if (!ok || number < INT32_MIN || number > INT32_MAX)
        return fail();
    value = qint32(number);
    m_position = end + 1;
    return true;
}

bool LinkStream::readByte(char &byte)
{
    if (m_position >= m_data.size())
        return fail();
    const char c = m_data[m_position++];
    if (!m_printable || c != '\\') {
        byte = c;
        return true;
    }
    if (m_data.size() - m_position < 3)
        return fail();
    int value = 0;
    for (int i = 0; i < 3; ++i) {
        const char digit = m_data[m_position++];
        if (digit < '0' || digit > '7')
            return fail();
        value = value * 8 + (digit - '0');
    }
    if (value > 0xff)
        return fail();
    byte = char(value);
    return true;
}

bool LinkStream::readString(QString &text)
{
    qint32 bytes = 0;
    if (!readInt32(bytes))
        return false;
    if (bytes == -1) {
        text = QString();
        return true;
    }
    // Each byte takes at least one character of the data: a longer count is damage.
    if (bytes < 0 || bytes % 2 != 0 || bytes > m_data.size() - m_position)
        return fail();
    QString result;
    result.reserve(bytes / 2);
    for (qint32 i = 0; i < bytes / 2; ++i) {
        char high = 0;
        char low = 0;
        if (!readByte(high) || !readByte(low))
            return false;
        result += QChar(char16_t((static_cast<unsigned char>(high) << 8) | static_cast<unsigned char>(low)));
    }
    text = result.isNull() ? QString(QLatin1String("")) : result;
    return true;
}

bool LinkStream::readDateTime(QDateTime &when)
{
    qint32 day = 0;
    qint32 ms = 0;
    if (!readInt32(day) || !readInt32(ms))
        return false;
    if (ms < 0 || ms >= 24 * 3600 * 1000)
        return fail();
    const QDate date = day == 0 ? QDate() : QDate::fromJulianDay(day);
    when = date.isValid() ? QDateTime(date, QTime::fromMSecsSinceStartOfDay(ms)) : QDateTime();
    return true;
}

bool LinkStream::readStringList(QStringList &list)
{
    qint32 count = 0;
    if (!readInt32(count))
        return false;
    if (count < 0 || count > m_data.size() - m_position)
        return fail();
    list.clear();
    for (qint32 i = 0; i < count; ++i) {
        QString text;
        if (!readString(text))
            return false;
        list << text;
    }
    return true;
}
