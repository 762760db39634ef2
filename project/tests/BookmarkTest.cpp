// Location links: the fields, the sort rule, the icon rule and both stream forms, the latter
// checked byte for byte against an independent Python encoder and decoder.
#include "project/build/Bookmark.h"
#include "project/build/LinkStream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QByteArray runOracle(const QStringList &arguments, const QByteArray &input)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 QStringList{QStringLiteral(TARVEX_TEST_DATA "/link_stream.py")} + arguments);
    python.write(input);
    python.closeWriteChannel();
    python.waitForFinished(30000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput();
}

Bookmark fullLink()
{
    Bookmark link(QStringLiteral("/work/src/main.c"), 42, 7, QStringLiteral("Tëst \\ \"link\" \u20ac"),
                  Bookmark::Warning);
    link.hits = 3;
    link.time = QDateTime(QDate(2026, 12, 1), QTime(13, 14, 15, 16));
    link.lastClosed = QDateTime(QDate(2026, 11, 30), QTime(1, 2, 3));
    link.importance = 4;
    link.category = QStringLiteral("Work");
    link.pinned = true;
    link.extras = {QStringLiteral("one"), QString(), QStringLiteral("three\nlines")};
    link.tag = QStringLiteral("tag");
    link.project = QStringLiteral("hello");
    link.content = QStringLiteral("<p>about</p>");
    link.auxiliaryText = QString();
    link.published = QDateTime(QDate(2026, 10, 5), QTime(0, 0));
    link.fill = 5;
    return link;
}

QJsonValue jsonString(const QString &text)
{
    return text.isNull() ? QJsonValue() : QJsonValue(text);
}

QJsonArray jsonDate(const QDateTime &when)
{
    return {when.isValid() ? qint64(when.date().toJulianDay()) : 0,
            when.isValid() ? when.time().msecsSinceStartOfDay() : 0};
}

QByteArray recordJson(const Bookmark &link)
{
    QJsonArray extras;
    for (const QString &text : link.extras)
        extras.append(jsonString(text));
    QJsonObject record{{"location", jsonString(link.location)},
                       {"title", jsonString(link.text)},
                       {"hits", link.hits},
                       {"lastVisited", jsonDate(link.time)},
                       {"lastClosed", jsonDate(link.lastClosed)},
                       {"importance", link.importance},
                       {"category", link.category.isEmpty() ? QStringLiteral("Uncategorized") : link.category},
                       {"pinned", link.pinned ? 1 : 0},
                       {"extras", extras},
                       {"tag", jsonString(link.tag)},
                       {"project", jsonString(link.project)},
                       {"description", jsonString(link.content)},
                       {"auxiliaryText", jsonString(link.auxiliaryText)},
                       {"published", jsonDate(link.published)},
                       {"severity", link.kind},
                       {"fill", link.fill},
                       {"unused", -1},
                       {"line", link.line}};
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

TEST(BookmarkStream, BothFormsMatchTheIndependentEncoder)
{
    const Bookmark link = fullLink();
    LinkStream printable(true);
    link.write(printable);
    EXPECT_EQ(printable.data(), runOracle({"encode", "printable"}, recordJson(link)));
    for (const char c : printable.data())
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c <= 0x7e));
    EXPECT_EQ(link.toDragData(), runOracle({"encode", "binary"}, recordJson(link)));
}

TEST(BookmarkStream, TheIndependentDecoderReadsWhatIsWritten)
{
    const Bookmark link = fullLink();
    LinkStream printable(true);
    link.write(printable);
    const QJsonObject decoded = QJsonDocument::fromJson(runOracle({"decode", "printable"}, printable.data())).object();
    EXPECT_EQ(QJsonDocument(decoded).toJson(QJsonDocument::Compact),
              QJsonDocument(QJsonDocument::fromJson(recordJson(link)).object()).toJson(QJsonDocument::Compact));
}

TEST(BookmarkStream, AVersionNineRecordRoundTripsEveryStoredField)
{
    const Bookmark link = fullLink();
    Bookmark back;
    ASSERT_TRUE(Bookmark::fromDragData(link.toDragData(), back));
    EXPECT_EQ(back.location, link.location);
    EXPECT_EQ(back.text, link.text);
    EXPECT_EQ(back.hits, 3);
    EXPECT_EQ(back.time, link.time);
    EXPECT_EQ(back.lastClosed, link.lastClosed);
    EXPECT_EQ(back.importance, 4);
    EXPECT_EQ(back.category, QStringLiteral("Work"));
    EXPECT_TRUE(back.pinned);
    EXPECT_EQ(back.extras, link.extras);
    EXPECT_EQ(back.tag, link.tag);
    EXPECT_EQ(back.project, link.project);
    EXPECT_EQ(back.content, link.content);
    EXPECT_EQ(back.published, link.published);
    EXPECT_EQ(back.kind, Bookmark::Warning);
    EXPECT_EQ(back.fill, 5);
    EXPECT_EQ(back.line, 42);
    EXPECT_EQ(back.column, -1);
    EXPECT_NE(back.serial, link.serial);
}

TEST(BookmarkStream, AVersionOneRecordLeavesTheDefaults)
{
    const Bookmark probe = fullLink();
    // Version 1 holds only the location, title, hits and the two dates.
    QByteArray v1 = "1\n";
    LinkStream versionOne(true);
    versionOne.writeString(probe.location);
    versionOne.writeString(probe.text);
    versionOne.writeInt32(probe.hits);
    versionOne.writeDateTime(probe.time);
    versionOne.writeDateTime(probe.lastClosed);
    v1 += versionOne.data();
    const QList<Bookmark> read = BookmarkListText::read(v1);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].importance, 0);
    EXPECT_TRUE(read[0].category.isEmpty());
    EXPECT_FALSE(read[0].pinned);
    EXPECT_EQ(read[0].line, -1);
    EXPECT_EQ(read[0].hits, 3);
}

TEST(BookmarkStream, ADamagedListIsReadUpToTheDamage)
{
    Bookmark a(QStringLiteral("/a.c"), 1, -1, QStringLiteral("a"), 0);
    Bookmark b(QStringLiteral("/b.c"), 2, -1, QStringLiteral("b"), 0);
    const QByteArray text = BookmarkListText::write({a, b});
    bool damaged = false;
    EXPECT_EQ(BookmarkListText::read(text, &damaged).size(), 2);
    EXPECT_FALSE(damaged);
    for (const qsizetype cut : {text.size() - 3, text.size() / 2 + 5}) {
        const QList<Bookmark> read = BookmarkListText::read(text.left(cut), &damaged);
        EXPECT_TRUE(damaged);
        EXPECT_EQ(read.size(), 1);
    }
    QByteArray garbled = text;
    garbled.replace(text.lastIndexOf("/b.c") > 0 ? text.indexOf("\n", text.size() / 2) : 0, 1, "x");
    BookmarkListText::read(garbled, &damaged);
    EXPECT_TRUE(damaged);
    EXPECT_TRUE(BookmarkListText::read("12\nrubbish", &damaged).isEmpty());
    EXPECT_TRUE(damaged);
    // A newer version is read as the newest this reader knows.
    QByteArray newer = text;
    newer.replace(0, 1, "12");
    EXPECT_EQ(BookmarkListText::read(newer, &damaged).size(), 2);
}

TEST(BookmarkStream, LocationsAreNormalisedOnReading)
{
    for (const auto &[stored, read] : {std::pair{"file:///home/u/a%20b.c#frag", "/home/u/a b.c"},
                                       std::pair{"/home/u/plain.c", "/home/u/plain.c"},
                                       std::pair{"https://www.drevik.example/p", "https://www.drevik.example/p"}}) {
        Bookmark link(QString::fromLatin1(stored), -1, -1, QString(), 0);
        Bookmark back;
        ASSERT_TRUE(Bookmark::fromDragData(link.toDragData(), back));
        EXPECT_EQ(back.location, QString::fromLatin1(read));
    }
}

TEST(BookmarkFields, ReadAsTheColumnsShowThem)
{
    Bookmark link(QStringLiteral("/src/main.c"), 3, -1, QString(), 0);
    EXPECT_EQ(link.title(), QStringLiteral("main.c"));
    EXPECT_EQ(Bookmark(QString(), -1, -1, QString(), 0).title(), QString());
    EXPECT_EQ(link.fieldValue(2).toInt(), 3);
    EXPECT_EQ(link.fieldText(2), QStringLiteral("Normal"));
    EXPECT_EQ(link.fieldText(3), QStringLiteral("Unrated"));
    EXPECT_EQ(link.fieldText(9), QStringLiteral("Uncategorized"));
    EXPECT_EQ(link.fieldText(5), QStringLiteral("main.c"));
    EXPECT_EQ(link.fieldText(19), QStringLiteral("(None)"));
    link.hits = 2;
    EXPECT_EQ(link.fieldText(26), QStringLiteral("2 hits"));
    EXPECT_EQ(Bookmark::fieldTitle(7), QStringLiteral("Last Visited"));
    link.setField(4, QStringLiteral("https://www.drevik.example/x"));
    EXPECT_EQ(link.site(), QStringLiteral("drevik.example"));
    link.setField(4, QStringLiteral("https://downloads.drevik.example/x"));
    EXPECT_EQ(link.site(), QStringLiteral("downloads.drevik.example"));
    link.setField(4, QStringLiteral("/src/lib/util.c"));
    EXPECT_EQ(link.site(), QStringLiteral("/src/lib"));
}

TEST(BookmarkFields, EqualLinksSortBeforeNeitherWay)
{
    Bookmark a(QStringLiteral("/a.c"), 1, -1, QStringLiteral("same"), 0);
    Bookmark b(QStringLiteral("/a.c"), 1, -1, QStringLiteral("same"), 0);
    const BookmarkQuery byTitle{1, 4, 0};
    EXPECT_FALSE(a.sortsBefore(b, byTitle));
    EXPECT_FALSE(b.sortsBefore(a, byTitle));
    b.text = QStringLiteral("zz");
    EXPECT_TRUE(a.sortsBefore(b, byTitle));
    b.hits = 5;
    EXPECT_TRUE(b.sortsBefore(a, BookmarkQuery{6, 0, 0}));
}

TEST(BookmarkFields, SortingAListFollowsTheOrderOfSortsBefore)
{
    QList<Bookmark> links;
    const QDateTime day(QDate(2026, 5, 1), QTime(12, 0));
    for (int i = 0; i < 40; ++i) {
        Bookmark link(QStringLiteral("/src/f%1.%2").arg(i % 7).arg(i % 3 ? "c" : "h"), i, -1,
                      QStringLiteral("title %1").arg(i % 5), 0);
        // Some links were never visited: their time is invalid.
        if (i % 9 != 4)
            link.time = day.addDays(i % 4);
        link.hits = i % 6;
        link.pinned = i % 2;
        links << link;
    }
    for (const BookmarkQuery &query : {BookmarkQuery{7, 1, 0}, BookmarkQuery{1, 7, 0}, BookmarkQuery{6, 10, 4}, BookmarkQuery{1, 0, 20},
                                       BookmarkQuery{0, 5, 0}, BookmarkQuery{19, 0, 0}}) {
        QList<const Bookmark *> entries;
        for (const Bookmark &link : links)
            entries << &link;
        const QList<Bookmark> sorted = sortedBookmarks(entries, query, 0);
        ASSERT_EQ(sorted.size(), links.size());
        // A limit keeps the first of the same order.
        const QList<Bookmark> first = sortedBookmarks(entries, query, 7);
        ASSERT_EQ(first.size(), 7);
        for (qsizetype i = 0; i < first.size(); ++i)
            EXPECT_FALSE(first[i].sortsBefore(sorted[i], query) || sorted[i].sortsBefore(first[i], query));
        for (qsizetype i = 1; i < sorted.size(); ++i)
            EXPECT_FALSE(sorted[i].sortsBefore(sorted[i - 1], query))
                << query.primary << "/" << query.secondary << " at " << i;
    }
}

TEST(BookmarkFields, TheIconRuleAnswersKeys)
{
    Bookmark warning(QStringLiteral("https://x.example/feed.rss"), -1, -1, QStringLiteral("a package"),
                     Bookmark::Warning);
    EXPECT_EQ(warning.iconKey(5), QStringLiteral("warning"));
    Bookmark pinned(QStringLiteral("/a.c"), -1, -1, QString(), 0);
    pinned.pinned = true;
    EXPECT_EQ(pinned.iconKey(21), QStringLiteral("pinned"));
    pinned.kind = Bookmark::Error;
    EXPECT_EQ(pinned.iconKey(21), QStringLiteral("error"));
    Bookmark feed(QStringLiteral("https://x.example/feed.rss"), -1, -1, QStringLiteral("News"), 0);
    EXPECT_EQ(feed.iconKey(1), QStringLiteral("feed"));
    feed.text = QStringLiteral("New Library");
    EXPECT_EQ(feed.iconKey(1), QStringLiteral("package"));
    EXPECT_EQ(feed.fieldIconKey(7), QStringLiteral("date-group"));
}

// A file-type table of two types, as the main window registers them.
class TwoFileTypes : public BookmarkFileTypes {
public:
    QString description(const QString &extension) const override
    {
        return extension == QLatin1String("c") ? QStringLiteral("C Source Files")
               : extension == QLatin1String("gz") ? QStringLiteral("Archives")
                                                  : QStringLiteral("(Other Files)");
    }
    QString iconName(const QString &extension) const override
    {
        return extension == QLatin1String("c") ? QStringLiteral("c-file") : QString();
    }
};

TEST(BookmarkFields, FileTypesAnswerByTheLastExtensionThroughTheTable)
{
    const TwoFileTypes table;
    BookmarkIconConfig config;
    config.fileTypes = &table;
    const struct {
        const char *location;
        const char *description;
        const char *icon;
    } cases[] = {
        {"/src/main.c", "C Source Files", "file-type:c-file"},
        {"/src/pack.tar.gz", "Archives", "web-page"},   // known, but no type registered
        {"/src/notes.txt", "(Other Files)", "web-page"},
        {"/src/Makefile", "(Other Files)", "web-page"}, // no extension
        {"file:///src/util.c", "C Source Files", "file-type:c-file"},
    };
    for (const auto &c : cases) {
        const Bookmark link(QString::fromLatin1(c.location), -1, -1, QString(), 0);
        EXPECT_EQ(link.fieldText(25, &table), QString::fromLatin1(c.description)) << c.location;
        EXPECT_EQ(link.iconKey(1, config), QString::fromLatin1(c.icon)) << c.location;
        EXPECT_EQ(link.fieldText(25), QStringLiteral("(Other Files)")) << c.location;
    }
    // Without a table no file has a type picture.
    EXPECT_EQ(Bookmark(QStringLiteral("/a.c"), -1, -1, QString(), 0).iconKey(1), QStringLiteral("web-page"));
    // Sorting by file type reads the table the query carries.
    Bookmark c(QStringLiteral("/z.c"), -1, -1, QString(), 0);
    Bookmark gz(QStringLiteral("/a.gz"), -1, -1, QString(), 0);
    EXPECT_TRUE(gz.sortsBefore(c, BookmarkQuery{25, 0, 0, &table}));
    EXPECT_FALSE(gz.sortsBefore(c, BookmarkQuery{25, 0, 0}));
}

TEST(BookmarkFields, TheMakersStaffAndSitesPickTheirPictures)
{
    const BookmarkIconConfig maker;
    ASSERT_EQ(maker.staffNames.size(), 4);
    const auto key = [&maker](const QString &location, const QString &title) {
        return Bookmark(location, -1, -1, title, 0).iconKey(1, maker);
    };
    const QString page = QStringLiteral("https://elsewhere.example/page");
    EXPECT_EQ(key(page, QStringLiteral("Crash on load - ") + maker.staffNames.at(2)), QStringLiteral("staff-reply"));
    EXPECT_EQ(key(page, QStringLiteral("Crash on load - comment added by someone")), QStringLiteral("comment"));
    EXPECT_EQ(key(QStringLiteral("https://") + maker.ticketHost + QStringLiteral("/t/12"), QStringLiteral("Crash")),
              QStringLiteral("ticket"));
    EXPECT_EQ(key(QStringLiteral("https://") + maker.feedbackHost + QStringLiteral("/f/3"), QStringLiteral("Idea")),
              QStringLiteral("ticket"));
    EXPECT_EQ(key(QStringLiteral("https://") + maker.webHost + QStringLiteral("/news"), QStringLiteral("News")),
              QStringLiteral("star"));
    EXPECT_EQ(key(QStringLiteral("https://") + maker.downloadHost + QStringLiteral("/x"), QStringLiteral("Get it")),
              QStringLiteral("star"));
    // Without the maker's values the same links are plain pages.
    BookmarkIconConfig none;
    none.staffNames.clear();
    none.ticketHost = none.feedbackHost = none.webHost = none.downloadHost = QString();
    EXPECT_EQ(Bookmark(page, -1, -1, QStringLiteral("Crash on load - ") + maker.staffNames.at(2), 0).iconKey(1, none),
              QStringLiteral("web-page"));
    EXPECT_EQ(Bookmark(QStringLiteral("https://") + maker.webHost, -1, -1, QStringLiteral("News"), 0).iconKey(1, none),
              QStringLiteral("web-page"));
}

} // namespace
