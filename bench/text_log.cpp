// The text log and the link store, offscreen: 100,000 lines of 80 columns with SGR codes
// appended in one bracket (aim: 0.5 s or less), one line appended to a log capped at 10,000
// lines, a full repaint of a 120 x 40 view (aim: 5 ms or less; also for pages never shown
// before), reading and writing a store of 10,000 links (aim: 200 ms or less each) and sorting a
// query of all of them (aim: 20 ms or less). Run by hand.
#include "ide/downloads/HistoryManager.h"
#include "ide/help/gui/TextLogWidget.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The time this thread ran, which a loaded machine disturbs less than the time on the clock.
double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// 80 visible columns, with a colour change, a bold run and a reset on every line.
QString colouredLines(int count)
{
    QString text;
    text.reserve(count * 100);
    for (int i = 0; i < count; ++i) {
        QString line = QStringLiteral("\x1b[3%1m%2\x1b[1m bold \x1b[22m plain text of the log ").arg(i % 8).arg(i, 8);
        const int visible = int(TextLogWidget::stripControlSequences(line).size());
        line += QString(std::max(0, 80 - visible - 4), QLatin1Char('x')) + QStringLiteral("\x1b[m end\n");
        text += line;
    }
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QString text = colouredLines(100000);
    std::vector<double> appends;
    for (int run = 0; run < 5; ++run) {
        TextLogWidget log;
        const auto start = Clock::now();
        log.beginUpdate();
        log.appendText(text);
        log.endUpdate(0);
        appends.push_back(msSince(start));
    }
    std::printf("append 100000 lines of 80 columns with SGR codes: %.1f ms median (aim <= 500)\n", median(appends));

    // A log held at 10,000 lines: an append costs its own lines, not the log's length.
    {
        TextLogWidget capped;
        capped.setMaximumLines(10000);
        capped.appendText(text.left(text.size() / 5));
        const QString line = QStringLiteral("\n\x1b[31mone more line\x1b[m of the capped log");
        std::vector<double> single;
        for (int run = 0; run < 2000; ++run) {
            const auto start = Clock::now();
            capped.appendText(line);
            single.push_back(msSince(start) * 1000.0);
        }
        std::printf("append one line to a log capped at 10000 lines: %.1f us median\n", median(single));
    }

    TextLogWidget view;
    view.resize(120 * view.charWidth() + 40, 40 * view.lineHeight() + 40);
    view.appendText(text.left(text.size() / 10));
    view.show();
    QApplication::processEvents();
    std::vector<double> paints, paintsRun;
    for (int run = 0; run < 50; ++run) {
        const auto start = Clock::now();
        const double ran = threadMs();
        view.repaint();
        paintsRun.push_back(threadMs() - ran);
        paints.push_back(msSince(start));
    }
    std::printf("full repaint of %d x %d: %.2f ms median, %.2f ms of it running (aim <= 5)\n", view.visibleColumns(),
                view.visibleLines(), median(paints), median(paintsRun));
    // A page never shown before: every run is laid out afresh.
    std::vector<double> freshPages, freshRun;
    for (int run = 0; run < 50; ++run) {
        view.setContentsPos(0, (run + 1) * view.visibleLines());
        const auto start = Clock::now();
        const double ran = threadMs();
        view.repaint();
        freshRun.push_back(threadMs() - ran);
        freshPages.push_back(msSince(start));
    }
    std::printf("full repaint of a page not shown before: %.2f ms median, %.2f ms of it running\n", median(freshPages),
                median(freshRun));

    PropertyClass storeClass(QStringLiteral("Environment/File History 3.1"), PropertyClass::StringList,
                             QStringLiteral("(Internal)"), QStringLiteral("(Internal)"), QStringLiteral("(Internal)"),
                             QStringLiteral("(Internal)"));
    SimplePropertyValue setting(&storeClass, QString());
    {
        HistoryManager store(&setting, HistoryManager::ByLocationAndTitle);
        for (int i = 0; i < 10000; ++i) {
            Bookmark link(QStringLiteral("/home/user/projects/p%1/src/file%2.c").arg(i % 50).arg(i), i % 400, -1,
                          QStringLiteral("Line %1 of the file").arg(i), Bookmark::None);
            link.time = QDateTime::currentDateTime().addSecs(-i);
            link.category = QStringLiteral("Work");
            store.insert(link);
        }
        std::vector<double> writes;
        for (int run = 0; run < 5; ++run) {
            const auto start = Clock::now();
            store.save();
            writes.push_back(msSince(start));
        }
        std::printf("write a 10000-link store: %.1f ms median (aim <= 200), %lld bytes\n", median(writes),
                    static_cast<long long>(setting.value().size()));
        std::vector<double> sorts;
        for (int run = 0; run < 5; ++run) {
            const auto start = Clock::now();
            const QList<Bookmark> sorted = store.query(BookmarkQuery{7, 1, 0}, 10000);
            sorts.push_back(msSince(start));
            if (sorted.size() != 10000)
                std::printf("the query gave %lld links, not 10000\n", static_cast<long long>(sorted.size()));
        }
        std::printf("sort a query of 10000 links by last visit and title: %.1f ms median (aim <= 20)\n",
                    median(sorts));
    }
    std::vector<double> reads;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        HistoryManager store(&setting, HistoryManager::ByLocationAndTitle);
        reads.push_back(msSince(start));
        if (store.links().size() != 10000)
            std::printf("read back %lld links, not 10000\n", static_cast<long long>(store.links().size()));
    }
    std::printf("read a 10000-link store: %.1f ms median (aim <= 200)\n", median(reads));
    return 0;
}
