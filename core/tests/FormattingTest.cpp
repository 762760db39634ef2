// The number, size, date and entity forms, table by table, with "today" fixed where the
// form depends on it.
#include "core/Formatting.h"

#include "core/Checksums.h"

#include <QDateTime>
#include <QDomDocument>
#include <QLocale>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <climits>

namespace {

struct NumberCase {
    qint64 value;
    bool showSign;
    const char *text;
};

TEST(Formatting, NumbersWithSeparators)
{
    const NumberCase cases[] = {
        {0, false, "0"},        {0, true, "0"},           {999, false, "999"},
        {1000, false, "1,000"}, {1002003, false, "1,002,003"}, {-1234, false, "-1,234"},
        {-1234, true, "-1,234"}, {5, true, "+5"},         {5, false, "5"},
        {-999, false, "-999"},  {1000000, true, "+1,000,000"},
        {INT_MIN, false, "-2,147,483,648"},
        {LLONG_MIN, false, "-9,223,372,036,854,775,808"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatNumberWithSeparators(c.value, c.showSign), c.text) << c.value;
    EXPECT_EQ(formatThousands(4294967295u), "4,294,967,295");
    EXPECT_EQ(formatThousands(0), "0");
    EXPECT_EQ(formatThousands(1000001), "1,000,001");
}

struct SizeCase {
    quint64 bytes;
    int mode;
    bool words;
    const char *text;
};

TEST(Formatting, MemorySizes)
{
    const SizeCase cases[] = {
        {1000000, 0, false, "1 MB"},
        {1500000, 0, false, "1.5 MB"},
        {1999999, 0, false, "1.9 MB"},   // truncated, never rounded
        {3145728, 2, false, "3 MiB"},
        {1048576, 1, false, "1 MB"},
        {2500000000u, 0, false, "2,500 MB"},
        {1536, 1, false, "1.5 KB"},      // below a mega unit: the byte formatter
        {999999, 0, false, "999.9 kB"},
        {500, 0, true, "500 bytes"},
        {1, 0, true, "1 byte"},
        {0, 0, true, "0 bytes"},
        {500, 0, false, "0.5 kB"},
        {2048, 2, false, "2.0 kiB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatMemorySize(c.bytes, c.mode, c.words), c.text) << c.bytes << " mode " << c.mode;
}

struct ByteSizeCase {
    quint64 bytes;
    int mode;
    bool space;
    bool words;
    const char *text;
};

TEST(Formatting, ByteSizes)
{
    const ByteSizeCase cases[] = {
        {1536, 1, true, false, "1.5 KB"},
        {1500000, 0, true, false, "1.5 MB"},
        {1048576, 1, true, false, "1,024.0 KB"}, // 1,024 squared is not below the value
        {1048577, 1, true, false, "1.0 MB"},
        {500, 0, true, false, "0.5 kB"},
        {500, 0, true, true, "500 bytes"},
        {1, 1, true, true, "1 byte"},
        {0, 1, true, true, "0 bytes"},
        {3 * 1048576 + 1, 2, true, false, "3.0 MiB"},
        {1536, 1, false, false, "1.5KB"},
        {25, 10, true, false, "2.5 B"},         // another mode is its own unit, no letter
        {250, 10, true, false, "2.5 B"},        // above its square, still no letter
        {5, -1, true, true, "5 bytes"},         // a negative mode never divides by zero
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatByteSize(c.bytes, c.mode, "bytes", "B", c.space, c.words), c.text)
            << c.bytes << " mode " << c.mode;
}

TEST(Formatting, KiloSizesRoundUp)
{
    const SizeCase cases[] = {
        {0, 0, false, "0 kB"},   {1, 0, false, "1 kB"},    {999, 0, false, "1 kB"},
        {1000, 0, false, "1 kB"}, {1001, 0, false, "2 kB"}, {1024, 2, false, "1 kiB"},
        {1025, 1, false, "2 KB"}, {2500000, 0, false, "2,500 kB"},
        {18446744073709551615u, 0, false, "18,446,744,073,709,552 kB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatKiloSize(c.bytes, c.mode, "B", true), c.text) << c.bytes;
    EXPECT_EQ(formatKiloSize(0, 1, "B", false), "0KB");
    EXPECT_EQ(formatKiloSize(3000, 0, "", false), "3k");
}

struct DateGroupCase {
    QDate date;
    const char *group;
};

TEST(Formatting, DateGroupsOnAWednesday)
{
    const QDate today(2025, 6, 11); // a Wednesday; the year back holds no 29 February
    ASSERT_EQ(today.dayOfWeek(), 3);
    const QDate monday = today.addDays(-2);
    const DateGroupCase cases[] = {
        {today.addDays(1), "Future"},
        {today, "Today"},
        {today.addDays(-1), "Yesterday"},
        {today.addDays(-5), "Last Seven Days"},
        {today.addDays(-6), "Last Seven Days"},
        {monday.addDays(-7), "Last Week"},        // the Monday of the previous week
        {monday.addDays(-8), "Two Weeks Ago"},    // the Sunday before it
        {monday.addDays(-14), "Two Weeks Ago"},
        {monday.addDays(-15), "Three Weeks Ago"},
        {monday.addDays(-21), "Three Weeks Ago"},
        {monday.addDays(-22), "Last Month"},      // 11 May, within May
        {QDate(2025, 5, 1), "Last Month"},
        {QDate(2025, 4, 30), "Older"},
        {today.addDays(-364), "Older"},
        {today.addYears(-1), "Ancient"},          // a year ago to the day: 365 days
        {QDate(), "Ancient"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dateGroupName(c.date, today), c.group) << c.date.toString(Qt::ISODate).toStdString();
}

TEST(Formatting, DateGroupsEarlyInTheMonthAndOnMonday)
{
    // On the 3rd, the previous month starts 33 days back; the three weeks reach further.
    const QDate third(2025, 3, 3); // a Monday
    EXPECT_EQ(dateGroupName(third.addDays(-7), third), "Last Week");
    EXPECT_EQ(dateGroupName(QDate(2025, 2, 1), third), "Last Month");
    EXPECT_EQ(dateGroupName(QDate(2025, 1, 31), third), "Older");
    // January looks back into December of the previous year.
    const QDate january(2025, 1, 30);
    EXPECT_EQ(dateGroupName(QDate(2024, 12, 1), january), "Last Month");
    EXPECT_EQ(dateGroupName(QDate(2024, 11, 30), january), "Older");
    // The current-date overload agrees with passing today.
    const QDate now = QDate::currentDate();
    EXPECT_EQ(dateGroupName(now), "Today");
    EXPECT_EQ(dateGroupName(now.addDays(-1)), "Yesterday");
}

class ShortDateLabels : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(ShortDateLabels, WeekdaysMonthsAndYears)
{
    const QDate today(2025, 6, 11); // Wednesday of ISO week 24
    EXPECT_EQ(shortDateLabel(today, false, today), "Today");
    EXPECT_EQ(shortDateLabel(today.addDays(-1), false, today), "Yesterday");
    EXPECT_EQ(shortDateLabel(QDate(2025, 6, 9), false, today), "Monday");
    EXPECT_EQ(shortDateLabel(QDate(2025, 6, 15), false, today), "Sunday");
    EXPECT_EQ(shortDateLabel(QDate(2025, 6, 8), false, today), "Jun 8");
    EXPECT_EQ(shortDateLabel(QDate(2025, 2, 3), true, today), "Feb");
    // The same ISO week of the previous year.
    EXPECT_EQ(shortDateLabel(QDate(2024, 6, 12), false, today), "Jun 2024");
    EXPECT_EQ(shortDateLabel(QDate(2026, 1, 5), true, today), "Jan 2026");
}

TEST_F(ShortDateLabels, WeekNumbersOfAnotherWeekYearAreNotThisWeek)
{
    // 1 January 2022 lies in week 52 of 2021; 28 December 2022 in week 52 of 2022.
    const QDate today(2022, 12, 28);
    EXPECT_EQ(shortDateLabel(QDate(2022, 1, 1), false, today), "Jan 1");
    EXPECT_EQ(shortDateLabel(QDate(2022, 12, 26), false, today), "Monday");
}

TEST(Formatting, DateTimes)
{
    EXPECT_EQ(formatDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 59))), "05/03/2024 14:07");
    EXPECT_EQ(formatDateTime(QDateTime(QDate(999, 12, 31), QTime(0, 0))), "31/12/999 00:00");
    EXPECT_EQ(formatDateTime(QDateTime()), "(not available)");
    EXPECT_EQ(formatDateTime(QDateTime(QDate(2024, 2, 30), QTime(1, 0))), "(not available)");
}

TEST(Formatting, HtmlEscapeForms)
{
    EXPECT_EQ(htmlEscape(QString::fromUtf8("a&b<c>\"d'\u00b7")),
              "a&amp;b&lt;c&gt;&quot;d&apos;&middot;");
    EXPECT_EQ(htmlUnescape("&lt;&gt;&quot;&apos;&nbsp;&middot;&amp;"),
              QString::fromUtf8("<>\"' \u00b7&"));
    EXPECT_EQ(htmlUnescape("&amp;lt;"), "&lt;") << "a stored entity stays an entity";
    EXPECT_EQ(htmlUnescape("&copy; &#65; &amp"), "&copy; &#65; &amp");
}

TEST(Formatting, HtmlUnescapeUndoesEscapeForAnyText)
{
    const QStringList fixed = {
        QString(), "&lt;", "&amp;lt;", "&nbsp;", "&middot;", "&&;;", "a & b < c",
        QString::fromUtf8("\u00b7&middot;\u00a0"), "&amp;amp;nbsp;",
    };
    for (const QString &text : fixed)
        EXPECT_EQ(htmlUnescape(htmlEscape(text)), text) << text.toStdString();

    // Random texts over the characters that make up entities.
    const QString alphabet = QString::fromUtf8("&;ampltgquosbnid<>\"' \u00b7\u00a0#1");
    QRandomGenerator random(42);
    for (int i = 0; i < 2000; ++i) {
        QString text;
        for (int n = random.bounded(12); n > 0; --n)
            text += alphabet[random.bounded(int(alphabet.size()))];
        ASSERT_EQ(htmlUnescape(htmlEscape(text)), text) << text.toStdString();
    }
}

TEST(Formatting, CategoryAndDigest)
{
    EXPECT_EQ(categoryOrDefault(QString()), "Uncategorized");
    EXPECT_EQ(categoryOrDefault("Boards"), "Boards");
    EXPECT_EQ(md5Hex(QString()), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // One byte per character: U+00E9 is the byte E9, not its UTF-8 form.
    EXPECT_EQ(md5Hex(QString::fromUtf8("caf\u00e9")), "961f50f6282239d09e48f812c1ca7276");
    EXPECT_EQ(md5Hex(QString::fromUtf8("\u20ac")), md5Hex("?"));
}

TEST(Formatting, DomNodeTextWritesTheChildrenOnly)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<help>Press <b>F5</b> &amp; wait<br/></help>")));
    // The toolkit's writer ends a last child element with a line feed, even at indent 0.
    EXPECT_EQ(domNodeText(doc.documentElement()).toStdString(), "Press <b>F5</b> &amp; wait<br/>\n");
    EXPECT_EQ(domNodeText(doc.documentElement().firstChild()), QString());
}

} // namespace
