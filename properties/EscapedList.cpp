// Joining and splitting of the escaped list form.
#include "properties/EscapedList.h"

QString escapeListElement(const QString &element)
{
    QString out;
    out.reserve(element.size());
    for (QChar c : element) {
        if (c == QLatin1Char(';') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString joinEscapedList(const QStringList &list)
{
    QString out;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i)
            out += QLatin1Char(';');
        out += escapeListElement(list.at(i));
    }
    return out;
}

QStringList splitEscapedList(const QString &text, bool keepEmpty)
{
    QStringList list;
    QString element;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < n) {
            element += text.at(++i);
        } else if (c == QLatin1Char(';')) {
            if (keepEmpty || !element.isEmpty())
                list.append(element);
            element.clear();
        } else {
            element += c;
        }
    }
    if (keepEmpty || !element.isEmpty())
        list.append(element);
    return list;
}
