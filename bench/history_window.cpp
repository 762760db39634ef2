// The history windows and the References window, offscreen: a Recent Files window populating a
// table of 10,000 links grouped by the age of the last visit (aim: 300 ms or less), and the
// References window narrowing 20,000 references in 200 files at each keystroke of a filter
// typed and erased again (aim: 50 ms or less a keystroke). Run by hand.
// Recorded on the shared 15-core machine with the other helpers building (load average 22-27),
// release build, pinned with taskset -c 3 and -c 9, five runs: the table populates in 55-75 ms
// (median of 7 fills; worst single fill 91 ms); a keystroke narrows the references in 6-12 ms
// (median of 66), the slowest 16-38 ms.
#include "ide/downloads/HistoryManager.h"
#include "ide/language/ClangDLL.h"
#include "ide/windows/HistoryWindow.h"
#include "ide/windows/ReferencesWindow.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"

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

void historyTable()
{
    HistoryManager store;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < 10000; ++i) {
        Bookmark link(QStringLiteral("/home/dev/project%1/src/file%2.c").arg(i % 40).arg(i), 1 + i % 300, -1,
                      QStringLiteral("line %1 of the file").arg(i), Bookmark::None);
        link.time = now.addSecs(-i * 311);
        link.importance = i % 6;
        link.pinned = i % 7 == 0;
        store.insert(link);
    }
    HistoryWindow window(QStringLiteral("Recent Files"), QPixmap(), QStringLiteral("FileHistoryWindow"), nullptr,
                         QStringLiteral("$ide_file_history_window"), &store, nullptr);
    window.resize(600, 400);
    window.show();
    window.setColumns({5, 3, 10, 7}, {7, 9, 0}, BookmarkQuery{7, 7, 0});
    window.groupView();
    QApplication::processEvents();
    std::vector<double> wall, cpu;
    for (int round = 0; round < 7; ++round) {
        const auto start = Clock::now();
        const double cpuStart = threadMs();
        window.list()->populate();
        QApplication::processEvents();
        wall.push_back(msSince(start));
        cpu.push_back(threadMs() - cpuStart);
    }
    std::printf("history table, 10,000 links grouped by date: median %.1f ms (min %.1f, max %.1f), thread "
                "%.1f ms; %d headings\n",
                median(wall), *std::min_element(wall.begin(), wall.end()), *std::max_element(wall.begin(), wall.end()),
                median(cpu), window.list()->topLevelItemCount());
}

void referenceFilter()
{
    ClangDLL clang(defaultClangLibraryPath());
    setClangService(&clang);
    ReferencesWindow window(QStringLiteral("References"), QPixmap(), QStringLiteral("ReferencesWindow"), nullptr,
                            QStringLiteral("$ide_references_window"));
    window.resize(600, 400);
    window.show();
    // The rows a search writes, through the window's own result interface.
    window.clearResults();
    for (int f = 0; f < 200; ++f) {
        const QString path = QStringLiteral("/home/dev/big/src/module%1.c").arg(f);
        const int group = window.beginFileGroup(QStringLiteral("module%1.c").arg(f));
        for (int r = 0; r < 100; ++r) {
            const QString text = QStringLiteral("total = accumulate(total, sample_%1[%2]);").arg(f).arg(r);
            Bookmark link(path, r + 1, 9, text, Bookmark::Find);
            window.addResult(group, link, 8, 10);
        }
    }
    for (int f = 0; f < 200; ++f)
        window.endFileGroup(f, QStringLiteral("%1 references"));
    window.addClosingRow(QStringLiteral("Find complete"), false);
    QApplication::processEvents();
    KestLineEdit *edit = window.searchBox()->lineEdit();
    const QString needle = QStringLiteral("sample_17[4");
    std::vector<double> wall, cpu;
    auto keystroke = [&](const QString &text) {
        const auto start = Clock::now();
        const double cpuStart = threadMs();
        edit->setText(text);
        QApplication::processEvents();
        wall.push_back(msSince(start));
        cpu.push_back(threadMs() - cpuStart);
    };
    for (int round = 0; round < 3; ++round) {
        for (qsizetype n = 1; n <= needle.size(); ++n)
            keystroke(needle.left(n));
        for (qsizetype n = needle.size() - 1; n >= 0; --n)
            keystroke(needle.left(n));
    }
    std::printf("reference filter, 20,000 rows in 200 files: %zu keystrokes, median %.1f ms, max %.1f ms, "
                "thread median %.1f ms\n",
                wall.size(), median(wall), *std::max_element(wall.begin(), wall.end()), median(cpu));
    setClangService(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    historyTable();
    referenceFilter();
    return 0;
}
