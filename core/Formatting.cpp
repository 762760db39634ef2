// Number, size, date and entity formatting: pure functions over their arguments and,
// for the date forms without an explicit "today", the local current date.
#include "core/Formatting.h"

#include "core/Checksums.h"

#include <QDateTime>
#include <QDomNode>
#include <QLocale>
#include <QTextStream>

namespace {

struct Unit {
    quint64 size;
    QString letters;
};

// Other modes act as their own unit; a negative one reads as the unsigned value, so no
// mode ever divides by zero.
Unit kiloUnit(int mode)
{
    switch (mode) {
    case 0: return {1000, QStringLiteral("k")};
    case 1: return {1024, QStringLiteral("K")};
    case 2: return {1024, QStringLiteral("ki")};
    default: return {quint32(mode), QString()};
    }
}

Unit megaUnit(int mode)
{
    switch (mode) {
    case 0: return {1000000, QStringLiteral("M")};
    case 1: return {1048576, QStringLiteral("M")};
    case 2: return {1048576, QStringLiteral("Mi")};
    default: return {quint32(mode), QString()};
    }
}

} // namespace

QString formatThousands(quint64 value)
{
    if (value < 1000)
        return QString::number(value);
    QString digits;
    while (value != 0) {
        const quint64 group = value % 1000;
        const QString text = value >= 1000 ? QString::asprintf("%03u", unsigned(group))
                                           : QString::number(group);
        digits = digits.isEmpty() ? text : text + QLatin1Char(',') + digits;
        value /= 1000;
    }
    return digits;
}

QString formatNumberWithSeparators(qint64 value, bool showSign)
{
    // The magnitude is taken unsigned so that the most negative value keeps its digits.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    const QString sign = value < 0 ? QStringLiteral("-")
                         : (showSign && value > 0) ? QStringLiteral("+") : QString();
    return sign + formatThousands(magnitude);
}

QString formatByteSize(quint64 bytes, int unitMode, const QString &pluralWord,
                       const QString &unitSuffix, bool spaceBeforeUnit, bool bytesAsWords)
{
    Unit unit = kiloUnit(unitMode);
    if (unit.size * unit.size < bytes) {
        unit.size *= unit.size;
        unit.letters = unitMode == 0 || unitMode == 1 ? QStringLiteral("M")
                       : unitMode == 2                ? QStringLiteral("Mi")
                                                      : QString();
    }
    if (bytes < unit.size && bytesAsWords)
        return bytes == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 %2").arg(bytes).arg(pluralWord);
    const quint64 tenth = bytes % unit.size * 10 / unit.size;
    return QString(spaceBeforeUnit ? "%1.%2 %3%4" : "%1.%2%3%4")
        .arg(formatThousands(bytes / unit.size))
        .arg(tenth)
        .arg(unit.letters, unitSuffix);
}

QString formatMemorySize(quint64 bytes, int unitMode, bool bytesAsWords)
{
    const Unit mega = megaUnit(unitMode);
    if (bytes < mega.size)
        return formatByteSize(bytes, unitMode, QStringLiteral("bytes"), QStringLiteral("B"), true,
                              bytesAsWords);
    const QString whole = formatThousands(bytes / mega.size);
    const quint64 tenth = bytes % mega.size * 10 / mega.size;
    if (tenth == 0)
        return QStringLiteral("%1 %2B").arg(whole, mega.letters);
    return QStringLiteral("%1.%2 %3B").arg(whole).arg(tenth).arg(mega.letters);
}

QString formatKiloSize(quint64 bytes, int unitMode, const QString &suffix, bool spaceBeforeUnit)
{
    const Unit kilo = kiloUnit(unitMode);
    const quint64 count = bytes / kilo.size + (bytes % kilo.size != 0);
    return QString(spaceBeforeUnit ? "%1 %2%3" : "%1%2%3")
        .arg(formatThousands(count), kilo.letters, suffix);
}

QString dateGroupName(const QDate &date)
{
    return dateGroupName(date, QDate::currentDate());
}

QString dateGroupName(const QDate &date, const QDate &today)
{
    if (!date.isValid())
        return QStringLiteral("Ancient");
    if (date > today)
        return QStringLiteral("Future");
    if (date == today)
        return QStringLiteral("Today");
    const qint64 daysBack = date.daysTo(today);
    if (daysBack == 1)
        return QStringLiteral("Yesterday");
    if (daysBack < 7)
        return QStringLiteral("Last Seven Days");

    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const qint64 fromMonday = monday.daysTo(date);
    if (fromMonday >= -7)
        return QStringLiteral("Last Week");
    if (fromMonday >= -14)
        return QStringLiteral("Two Weeks Ago");
    if (fromMonday >= -21)
        return QStringLiteral("Three Weeks Ago");

    const QDate endOfLastMonth = today.addDays(-today.day());
    const QDate startOfLastMonth = endOfLastMonth.addDays(1 - endOfLastMonth.day());
    if (date >= startOfLastMonth)
        return QStringLiteral("Last Month");
    return daysBack < 365 ? QStringLiteral("Older") : QStringLiteral("Ancient");
}

QString shortDateLabel(const QDate &date, bool monthOnly)
{
    return shortDateLabel(date, monthOnly, QDate::currentDate());
}

QString shortDateLabel(const QDate &date, bool monthOnly, const QDate &today)
{
    if (date == today)
        return QStringLiteral("Today");
    if (date == today.addDays(-1))
        return QStringLiteral("Yesterday");
    const QLocale locale;
    // The ISO week-year is compared too: early January can carry the number of the last
    // week of December, which would otherwise name a weekday almost a year back.
    int dateWeekYear = 0;
    int todayWeekYear = 0;
    const int dateWeek = date.weekNumber(&dateWeekYear);
    const int todayWeek = today.weekNumber(&todayWeekYear);
    if (date.year() == today.year() && dateWeek == todayWeek && dateWeekYear == todayWeekYear)
        return locale.toString(date, QStringLiteral("dddd"));
    if (date.year() != today.year())
        return locale.toString(date, QStringLiteral("MMM yyyy"));
    return locale.toString(date, monthOnly ? QStringLiteral("MMM") : QStringLiteral("MMM d"));
}

QString formatDateTime(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    if (!date.isValid() || !time.isValid())
        return QStringLiteral("(not available)");
    return QString::asprintf("%02d/%02d/%02d %02d:%02d", date.day(), date.month(), date.year(),
                             time.hour(), time.minute());
}

QString htmlEscape(const QString &text)
{
    // The ampersand goes first so that no entity written here is escaped again.
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"))
        .replace(QLatin1Char('\''), QLatin1String("&apos;"))
        .replace(QChar(0x00B7), QLatin1String("&middot;"));
    return out;
}

QString htmlUnescape(const QString &text)
{
    // The ampersand comes last, so that a stored "&amp;lt;" becomes "&lt;", not "<".
    QString out = text;
    out.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&nbsp;"), QLatin1String(" "))
        .replace(QLatin1String("&middot;"), QString(QChar(0x00B7)))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return out;
}

QString categoryOrDefault(const QString &category)
{
    return category.isEmpty() ? QStringLiteral("Uncategorized") : category;
}

QString md5Hex(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    return QString::fromLatin1(MD5Sum(bytes.constData(), std::size_t(bytes.size())).hexDigest());
}

QString domNodeText(const QDomNode &node)
{
    QString text;
    QTextStream stream(&text);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        child.save(stream, 0);
    stream.flush();
    return text;
}
