// The start page, offscreen: rebuilding its panes over stores of 100 links each (100 recent
// projects, 100 pinned favourites, 100 news items of which 10 show, 100 documented files of
// which 20 are example projects) and laying the page out again (aim: 50 ms or less for a pane's
// rebuild). Run by hand.
// Recorded on the shared 15-core machine with other helpers building, release build, pinned
// with taskset -c 3 and -c 9, 15 rounds a run, the replaced items' deletion counted:
// at load average 10-13, three runs: Projects pane 17-20 ms (median; slowest round 21 ms),
// Links pane 3.6-4.1 ms, News pane 9-11 ms, every pane together 31-36 ms (slowest 37 ms);
// at load average 29-30, three runs: Projects 12-17 ms (slowest 20 ms), Links 2.6-4.6 ms,
// News 6-10 ms, every pane 20-32 ms (slowest 34 ms).
#include "ide/downloads/HistoryManager.h"
#include "ide/windows/Dashboard.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Median, smallest and largest of the rounds of one rebuild with the layout that follows it.
void measure(const char *what, const std::function<void()> &rebuild)
{
    std::vector<double> times;
    for (int round = 0; round < 15; ++round) {
        const auto start = Clock::now();
        rebuild();
        QApplication::processEvents();
        // The items a rebuild replaced are deleted once control is back in the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        times.push_back(msSince(start));
    }
    std::sort(times.begin(), times.end());
    std::printf("%-44s median %6.2f ms (min %6.2f, max %6.2f)\n", what, times[times.size() / 2], times.front(),
                times.back());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HistoryManager projects, favourites, news, documented;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < 100; ++i) {
        const QString path = QStringLiteral("/home/dev/project%1/project%1.kxp").arg(i);
        Bookmark project(path, -1, -1, QStringLiteral("project%1").arg(i), Bookmark::None);
        project.time = now.addDays(-i / 3).addSecs(-i * 60);
        project.pinned = i % 10 == 0;
        projects.insert(project);
        Bookmark favourite(QStringLiteral("https://www.drevik.example/page/%1").arg(i), -1, -1,
                           QStringLiteral("Page %1").arg(i), Bookmark::None);
        favourite.pinned = true;
        favourite.importance = i % 6;
        favourites.insert(favourite);
        Bookmark item(QStringLiteral("https://www.drevik.example/news/%1").arg(i), -1, -1,
                      QStringLiteral("News item %1%2").arg(i).arg(i % 4 == 0 ? QStringLiteral(" [is now planned]") : QString()),
                      Bookmark::None);
        item.published = now.addSecs(-i * 3600 * 7);
        item.content = QStringLiteral("<p>What changed in item <b>%1</b>.</p>").arg(i);
        news.insert(item);
        Bookmark file(QStringLiteral("/opt/tarvex/packages/p%1/%2").arg(i).arg(i % 5 == 0 ? "blink.kxp" : "guide.htm"), -1,
                      -1, QStringLiteral("Package %1 examples").arg(i), Bookmark::None);
        documented.insert(file);
    }
    DashboardSources sources;
    sources.projects = &projects;
    sources.favourites = &favourites;
    sources.news = &news;
    sources.documentedFiles = &documented;
    Dashboard page(QStringLiteral("Dashboard"), QPixmap(), QStringLiteral("Dashboard"), nullptr,
                   QStringLiteral("$ide_dashboard_window"), std::move(sources));
    page.resize(1000, 800);
    page.show();
    QApplication::processEvents();
    measure("projects pane, 100 recent + 20 examples", [&] { page.populateProjects(); });
    measure("links pane, 100 pinned favourites", [&] { page.populateFavorites(); });
    measure("news pane, 100 items (10 shown)", [&] { page.newsFeedsUpdated(); });
    measure("whole page, every pane", [&] {
        page.populatePackages();
        page.populateSoftwareUpdates();
        page.populateProjects();
        page.populateFavorites();
        page.newsFeedsUpdated();
    });
    return 0;
}
