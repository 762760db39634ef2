// The history menus' presenter: group headings by type, item texts by mode, tips, site names.
#include "ide/search/gui/LinkPresenter.h"

#include "project/build/Bookmark.h"

#include <gtest/gtest.h>

namespace {

Bookmark link(const QString &location, const QString &title = QString())
{
    Bookmark b;
    b.location = location;
    b.text = title;
    return b;
}

TEST(LinkPresenter, RatingVisitsCategoryAndPinning)
{
    Bookmark b = link(QStringLiteral("https://www.drevik.example/news"), QStringLiteral("News"));
    const struct {
        int importance;
        const char *heading;
    } ratings[] = {{-1, "Unrated"}, {0, "Unrated"}, {1, "1 Star"}, {4, "4 Star"}};
    for (const auto &r : ratings) {
        b.importance = r.importance;
        EXPECT_EQ(LinkPresenter(3, 0).groupText(b), r.heading) << r.importance;
    }
    b.hits = 12;
    EXPECT_EQ(LinkPresenter(6, 0).groupText(b), "12");
    EXPECT_EQ(LinkPresenter(9, 0).groupText(b), "Uncategorized");
    b.category = QStringLiteral("Work");
    EXPECT_EQ(LinkPresenter(9, 0).groupText(b), "Work");
    EXPECT_EQ(LinkPresenter(10, 0).groupText(b), "Unpinned");
    b.pinned = true;
    EXPECT_EQ(LinkPresenter(10, 0).groupText(b), "Pinned");
    b.time = QDateTime::currentDateTime();
    EXPECT_EQ(LinkPresenter(7, 0).groupText(b), "Today");
    EXPECT_EQ(LinkPresenter(1, 0).groupText(b), "News");
}

TEST(LinkPresenter, SiteHeadings)
{
    const struct {
        const char *location;
        const char *heading;
    } cases[] = {
        {"/home/user/main.c", "<Computer>"},
        {"https://example.org/a", "example (example.org)"},
        {"https://www.site.co.uk/", "site (www.site.co.uk)"},
        {"http://news.com.au/x", "news (news.com.au)"},
        {"https://drevik.docs.example/", "docs (drevik.docs.example)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LinkPresenter(11, 0).groupText(link(QString::fromLatin1(c.location))), c.heading) << c.location;
}

TEST(LinkPresenter, ItemTextsAndTips)
{
    const Bookmark titled = link(QStringLiteral("/work/project/src/main.c"), QStringLiteral("Main"));
    const Bookmark untitled = link(QStringLiteral("/work/project/src/main.c"));
    EXPECT_EQ(LinkPresenter(7, 2).itemText(titled), "/work/project/src/main.c");
    const QString shortened = LinkPresenter(7, 4).itemText(titled);
    EXPECT_TRUE(shortened.startsWith("main.c")) << shortened.toStdString();
    EXPECT_EQ(LinkPresenter(7, 3).itemText(titled), shortened + "\tMain");
    EXPECT_EQ(LinkPresenter(7, 3).itemText(untitled), shortened);
    EXPECT_EQ(LinkPresenter(7, 5).itemText(titled), "<Computer>");
    EXPECT_EQ(LinkPresenter(7, 5).itemText(link(QStringLiteral("https://drevik.example/a"))), "drevik.example");
    EXPECT_EQ(LinkPresenter(7, 0).itemText(titled), "Main");
    EXPECT_EQ(LinkPresenter(7, 0).tipText(titled), "/work/project/src/main.c");
    EXPECT_EQ(LinkPresenter(7, 4).tipText(titled), "");
}

} // namespace
