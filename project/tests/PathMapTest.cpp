// The source path map: exact pairs, prefixes learnt from common trailing components, the
// longest leading match (a count of 1 included), the session's flat form and removal.

#include "project/model/PathMap.h"

#include <gtest/gtest.h>

namespace {

TEST(PathMap, LearnsThePrefixOfAMovedTree)
{
    PathMap map;
    map.add(QStringLiteral("C:/build/src/app/main.c"), QStringLiteral("D:/work/app/main.c"), true);
    QString found;
    ASSERT_TRUE(map.lookup(QStringLiteral("C:/build/src/app/main.c"), found));
    EXPECT_EQ(found, QStringLiteral("D:/work/app/main.c"));
    ASSERT_EQ(map.prefixes().size(), 1);
    EXPECT_EQ(map.prefixes()[0].from, (QStringList{QStringLiteral("C:"), QStringLiteral("build"), QStringLiteral("src")}));
    EXPECT_EQ(map.prefixes()[0].to, (QStringList{QStringLiteral("D:"), QStringLiteral("work")}));
    EXPECT_EQ(map.map(QStringLiteral("C:/build/src/lib/util.c")), QStringLiteral("D:/work/lib/util.c"));
}

struct MapCase {
    const char *named;
    const char *expected;
};

TEST(PathMap, TheLongestLeadingMatchWinsAndTheFirstOfEqualOnes)
{
    PathMap map;
    map.add(QStringLiteral("/build/src/app/main.c"), QStringLiteral("/home/me/app/main.c"), true);
    map.add(QStringLiteral("/build/lib/io/uart.c"), QStringLiteral("/opt/vendor/io/uart.c"), true);
    // A second place for the same tree does not move it.
    map.add(QStringLiteral("/build/src/app/other.c"), QStringLiteral("/elsewhere/app/other.c"), true);
    const MapCase cases[] = {
        {"/build/src/app/x.c", "/home/me/app/x.c"},
        {"/build/lib/y.c", "/opt/vendor/y.c"},
        // Only "" and "build" match: the earliest pair with that count.
        {"/build/doc/z.txt", "/home/me/doc/z.txt"},
        // Only the leading "" of an absolute path: a count of 1 still maps.
        {"/usr/include/stdio.h", "/home/me/usr/include/stdio.h"},
        {"relative/file.c", ""},
    };
    for (const MapCase &c : cases)
        EXPECT_EQ(map.map(QLatin1String(c.named)), QLatin1String(c.expected)) << c.named;
    EXPECT_EQ(map.prefixes().size(), 2);
}

TEST(PathMap, PairsThatDifferAtTheEndOrEverywhereLearnNoPrefix)
{
    PathMap map;
    map.add(QStringLiteral("/build/src/main.c"), QStringLiteral("/work/src/start.c"), true);
    map.add(QStringLiteral("/a/main.c"), QStringLiteral("main.c"), true);
    map.add(QStringLiteral("/b/x.c"), QStringLiteral("/c/y/x.c"), false);
    map.add(QStringLiteral("/gone.c"), QString(), true);
    EXPECT_TRUE(map.prefixes().isEmpty());
    QString found = QStringLiteral("unchanged");
    EXPECT_FALSE(map.lookup(QStringLiteral("/B/x.c"), found)) << "paths compare case-sensitively";
    EXPECT_EQ(found, QStringLiteral("unchanged"));
    ASSERT_TRUE(map.lookup(QStringLiteral("/gone.c"), found));
    EXPECT_TRUE(found.isEmpty());
}

TEST(PathMap, TheSessionFormRoundTripsAndLearnsPrefixes)
{
    PathMap map;
    map.load({QStringLiteral("/z/src/a.c"), QStringLiteral("/y/src/a.c"), QStringLiteral("/b.c"), QString(),
              QStringLiteral("/odd.c")});
    EXPECT_EQ(map.pairs(), (QStringList{QStringLiteral("/b.c"), QString(), QStringLiteral("/z/src/a.c"),
                                        QStringLiteral("/y/src/a.c")}));
    EXPECT_EQ(map.map(QStringLiteral("/z/inc/a.h")), QStringLiteral("/y/inc/a.h"));
    map.load({});
    EXPECT_TRUE(map.isEmpty());
    EXPECT_TRUE(map.prefixes().isEmpty());
}

TEST(PathMap, RemoveTakesTheFileEntryFirstThenTheDirectoryAndComparesCase)
{
    PathMap map;
    map.add(QStringLiteral("/build/src/a.c"), QStringLiteral("/home/me/src/a.c"), true);
    map.add(QStringLiteral("/build"), QStringLiteral("/elsewhere"), false);
    map.remove(QStringLiteral("/BUILD"));
    EXPECT_TRUE(map.contains(QStringLiteral("/build")));
    EXPECT_EQ(map.prefixes().size(), 1);
    map.remove(QStringLiteral("/build"));
    EXPECT_FALSE(map.contains(QStringLiteral("/build")));
    EXPECT_EQ(map.prefixes().size(), 1);
    map.remove(QStringLiteral("/build"));
    EXPECT_TRUE(map.prefixes().isEmpty());
    EXPECT_TRUE(map.contains(QStringLiteral("/build/src/a.c")));
    // Nothing of that source left: nothing happens.
    map.remove(QStringLiteral("/build"));
    EXPECT_EQ(map.entries().size(), 1);
}

} // namespace
