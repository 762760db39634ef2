// The link store: visits, the enabled switch, the read-back rules (age, pinned links,
// duplicates, damage), queries and the neighbours by serial.
#include "ide/downloads/HistoryManager.h"

#include "project/build/LinkStream.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QSignalSpy>

#include <climits>
#include <memory>

#include <gtest/gtest.h>

namespace {

struct StoreSetting {
    PropertyClass propertyClass{QStringLiteral("Environment/File History 3.1"), PropertyClass::StringList,
                                QStringLiteral("(Internal)"), QStringLiteral("(Internal)"),
                                QStringLiteral("(Internal)"), QStringLiteral("(Internal)")};
    SimplePropertyValue value{&propertyClass, QString()};
};

Bookmark fileLink(const QString &path, int line = -1, const QString &title = QString())
{
    return Bookmark(path, line, -1, title, Bookmark::None);
}

// A stored list of the links as the store would write it.
QString storedText(const QList<Bookmark> &links)
{
    return QString::fromLatin1(BookmarkListText::write(links));
}

TEST(HistoryStore, TwoVisitsCountTwoHitsAndKeepTheLine)
{
    HistoryManager store;
    QSignalSpy changed(&store, &HistoryManager::changed);
    store.recordVisit(fileLink(QStringLiteral("/src/main.c"), 12, QStringLiteral("main")));
    store.recordVisit(fileLink(QStringLiteral("/src/main.c"), -1));
    ASSERT_EQ(store.links().size(), 1);
    const Bookmark entry = store.links().first();
    EXPECT_EQ(entry.hits, 2);
    EXPECT_EQ(entry.line, 12);
    EXPECT_EQ(entry.text, QStringLiteral("main"));
    EXPECT_TRUE(entry.time.isValid());
    EXPECT_EQ(changed.size(), 2);
}

TEST(HistoryStore, ADisabledStoreNeitherRecordsNorSignals)
{
    HistoryManager store;
    store.setEnabled(false);
    QSignalSpy changed(&store, &HistoryManager::changed);
    store.recordVisit(fileLink(QStringLiteral("/a.c")));
    store.add(fileLink(QStringLiteral("/b.c")));
    EXPECT_TRUE(store.isEmpty());
    EXPECT_EQ(changed.size(), 0);
    store.insert(fileLink(QStringLiteral("/c.c")));
    EXPECT_EQ(store.links().size(), 1);
}

TEST(HistoryStore, ReadingBackDropsOldUnpinnedLinksOnly)
{
    StoreSetting setting;
    const QDateTime now = QDateTime::currentDateTime();
    Bookmark old = fileLink(QStringLiteral("/old.c"));
    old.time = now.addDays(-61);
    Bookmark kept = fileLink(QStringLiteral("/kept.c"));
    kept.time = now.addDays(-60);
    Bookmark pinned = fileLink(QStringLiteral("/pinned.c"));
    pinned.time = now.addDays(-400);
    pinned.pinned = true;
    Bookmark oldNews(QStringLiteral("https://x.example/n"), -1, -1, QStringLiteral("n"), 0);
    oldNews.published = now.addDays(-90);
    setting.value.setValue(storedText({old, kept, pinned, oldNews}));
    HistoryManager store(&setting.value, HistoryManager::ByLocation);
    QStringList locations;
    for (const Bookmark &link : store.query({20, 0, 0}, 0))
        locations << link.location;
    locations.sort();
    EXPECT_EQ(locations, (QStringList{"/kept.c", "/pinned.c"}));
    EXPECT_FALSE(store.wasDamaged());
}

TEST(HistoryStore, MatchModesDecideTheDuplicates)
{
    StoreSetting setting;
    setting.value.setValue(storedText({fileLink(QStringLiteral("/a.c"), 1, QStringLiteral("first")),
                                       fileLink(QStringLiteral("/a.c"), 2, QStringLiteral("second")),
                                       fileLink(QStringLiteral("/a.c"), 3, QStringLiteral("first"))}));
    HistoryManager byLocation(&setting.value, HistoryManager::ByLocation);
    ASSERT_EQ(byLocation.links().size(), 1);
    EXPECT_EQ(byLocation.links().first().text, QStringLiteral("first"));
    EXPECT_EQ(byLocation.links().first().line, 1);
    HistoryManager byTitle(&setting.value, HistoryManager::ByLocationAndTitle);
    EXPECT_EQ(byTitle.links().size(), 2);
}

TEST(HistoryStore, SaveAndReadBackRestoreTheFields)
{
    StoreSetting setting;
    HistoryManager store(&setting.value, HistoryManager::ByLocationAndTitle);
    store.addBookmark(QStringLiteral("Guide"), QStringLiteral("help://guide.htm"), QStringLiteral("Docs"), 4, true,
                      QStringLiteral("t"));
    store.save();
    HistoryManager back(&setting.value, HistoryManager::ByLocationAndTitle);
    ASSERT_EQ(back.links().size(), 1);
    const Bookmark link = back.links().first();
    EXPECT_EQ(link.location, QStringLiteral("help://guide.htm"));
    EXPECT_EQ(link.text, QStringLiteral("Guide"));
    EXPECT_EQ(link.category, QStringLiteral("Docs"));
    EXPECT_EQ(link.importance, 4);
    EXPECT_TRUE(link.pinned);
    EXPECT_EQ(link.tag, QStringLiteral("t"));
    EXPECT_EQ(link.hits, 1);
}

TEST(HistoryStore, ADamagedListIsReadUpToTheDamage)
{
    StoreSetting setting;
    QString text = storedText({fileLink(QStringLiteral("/a.c")), fileLink(QStringLiteral("/b.c"))});
    setting.value.setValue(text.left(text.size() - 4));
    HistoryManager store(&setting.value, HistoryManager::ByLocation);
    EXPECT_EQ(store.links().size(), 1);
    EXPECT_TRUE(store.wasDamaged());
}

TEST(HistoryStore, QueriesAndNeighbours)
{
    HistoryManager store;
    QList<Bookmark> made;
    for (const char *path : {"/c.c", "/a.c", "/b.c"})
        made << store.links().value(store.insert(fileLink(QString::fromLatin1(path))));
    const QList<Bookmark> all = store.query({0, 0, 5}, 1);
    ASSERT_EQ(all.size(), 3);
    EXPECT_TRUE(all[0].identifier < all[1].identifier && all[1].identifier < all[2].identifier);
    const QList<Bookmark> byLocation = store.query({4, 0, 0}, 2);
    ASSERT_EQ(byLocation.size(), 2);
    EXPECT_EQ(byLocation[0].location, QStringLiteral("/a.c"));
    EXPECT_EQ(store.next(made[0]).location, QStringLiteral("/a.c"));
    EXPECT_EQ(store.previous(made[2]).location, QStringLiteral("/a.c"));
    EXPECT_EQ(store.next(made[2]).serial, INT_MAX);
    EXPECT_EQ(store.previous(made[0]).serial, -1);
    EXPECT_EQ(store.maxSerial(), made[2].serial);
    QSignalSpy changed(&store, &HistoryManager::changed);
    store.removeFrom(Bookmark());
    EXPECT_EQ(changed.size(), 0);
    store.removeFrom(made[1]);
    EXPECT_EQ(store.links().size(), 1);
    EXPECT_EQ(changed.size(), 1);
}

TEST(HistoryStore, FieldSettersChangeOnlyWhatDiffers)
{
    HistoryManager store;
    Bookmark link = store.links().value(store.insert(fileLink(QStringLiteral("/a.c"))));
    QSignalSpy changed(&store, &HistoryManager::changed);
    store.setPinned(link, true);
    store.setPinned(link, true);
    EXPECT_TRUE(store.isPinned(link));
    EXPECT_EQ(changed.size(), 1);
    store.setCategory(fileLink(QStringLiteral("/a.c")), QStringLiteral("other"));
    EXPECT_EQ(changed.size(), 1);
}

TEST(HistoryStore, EveryStoreIsListedWhileItLives)
{
    auto store = std::make_unique<HistoryManager>();
    EXPECT_TRUE(HistoryManager::all().contains(store.get()));
    HistoryManager *gone = store.get();
    store.reset();
    EXPECT_FALSE(HistoryManager::all().contains(gone));
}

} // namespace
