// The fixed text forms in which lists, windows, logs and files show numbers, sizes and
// dates, and the one escaped form in which free text is kept inside XML and HTML.
#pragma once

#include <QString>

class QDate;
class QDateTime;
class QDomNode;

// Decimal digits in groups of three separated by ","; a "-" before negative values and,
// with showSign, a "+" before positive ones. Zero never has a sign.
QString formatNumberWithSeparators(qint64 value, bool showSign = false);
QString formatThousands(quint64 value);

// Unit modes, read from the size-display setting: 0 steps of 1,000 ("k", "M"), 1 steps of
// 1,024 ("K", "M"), 2 steps of 1,024 ("ki", "Mi"); any other value v steps of v, no letter.

// A size with one truncated decimal in kilo units, or mega units above the square of the
// kilo unit ("1.5 KB"); below one kilo unit with bytesAsWords "1 byte" or "N <pluralWord>".
QString formatByteSize(quint64 bytes, int unitMode, const QString &pluralWord,
                       const QString &unitSuffix, bool spaceBeforeUnit, bool bytesAsWords);
// From one mega unit "1 MB" or "1.5 MB" (decimal truncated); below it formatByteSize with
// "bytes", "B" and the space.
QString formatMemorySize(quint64 bytes, int unitMode, bool bytesAsWords);
// Whole kilo units, rounded up so that no non-empty size shows as 0: "1 kB" for 1 to 1,000.
QString formatKiloSize(quint64 bytes, int unitMode, const QString &suffix, bool spaceBeforeUnit);

// The age group of a date for grouped lists: "Future", "Today", "Yesterday",
// "Last Seven Days", "Last Week", "Two Weeks Ago", "Three Weeks Ago", "Last Month", "Older"
// (under 365 days) or "Ancient" (also for a null date). Weeks start on Monday.
QString dateGroupName(const QDate &date);
QString dateGroupName(const QDate &date, const QDate &today);

// "Today", "Yesterday", the weekday name within the current week, "MMM yyyy" for another
// year, else "MMM" (monthOnly) or "MMM d"; names follow the default locale.
QString shortDateLabel(const QDate &date, bool monthOnly);
QString shortDateLabel(const QDate &date, bool monthOnly, const QDate &today);

// "dd/MM/yyyy hh:mm", or "(not available)" when the date or the time is not valid.
QString formatDateTime(const QDateTime &dateTime);

// & > < " ' and U+00B7 as entities; htmlUnescape reverses it exactly and also reads
// "&nbsp;" as a plain space. Other entities are left as they stand.
QString htmlEscape(const QString &text);
QString htmlUnescape(const QString &text);

// The category of a grouped item, "Uncategorized" when it has none.
QString categoryOrDefault(const QString &category);

// MD5 of the text's Latin-1 bytes (characters above U+00FF count as '?'), lower-case hex.
QString md5Hex(const QString &text);

// The node's children written one after another without indentation; not the node itself.
QString domNodeText(const QDomNode &node);
