// The bookmarks window's line tracking: 10,000 bookmarks of one file (and 1,000 of another),
// then lines inserted and deleted above them, as each edit in the editor reports it; every edit
// moves every row of the file (goal at most 2 ms an edit); run by hand, offscreen.
//
// Figures (pinned with taskset to one core, load average 8 to 27 on 15 cores, three runs each,
// the view's repaint included): 3 lines inserted, median 0.77 to 0.90 ms (worst 1.2 to 1.7 ms);
// 3 lines deleted, median 0.78 to 0.90 ms (worst 1.2 to 1.4 ms). Before the rows were moved
// quietly and redrawn together, each row told the view of its change and the list was sorted
// after every edit: a median of 95 ms.
#include "core/FilePath.h"
#include "ide/search/gui/bookmarks/BookmarksWindow.h"

#include <QApplication>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *window = new BookmarksWindow(QStringLiteral("Boo&kmarks"), QPixmap(), QStringLiteral("BookmarksWindow"), &host,
                                       QStringLiteral("$ide_bookmarks_window"), ShellContext());
    layout->addWidget(window);
    host.resize(400, 600);
    host.show();
    const FilePath file(QStringLiteral("/p/large.c"));
    const FilePath other(QStringLiteral("/p/other.c"));
    const int rows = 10000;
    for (int line = 0; line < rows; ++line)
        window->addBookmark(file, 10 + line, 0, 0, 1 + line % 20);
    for (int line = 0; line < 1000; ++line)
        window->addBookmark(other, line, 0, 0, 3);
    app.processEvents();

    std::vector<double> inserts, deletes;
    for (int pass = 0; pass < 100; ++pass) {
        auto start = std::chrono::steady_clock::now();
        window->editorLinesChanged(file, 2, 3);
        app.processEvents();
        inserts.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        start = std::chrono::steady_clock::now();
        window->editorLinesChanged(file, 2, -3);
        app.processEvents();
        deletes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(inserts.begin(), inserts.end());
    std::sort(deletes.begin(), deletes.end());
    const int kept = int(window->bookmarksInDocument(file).size());
    std::printf("%d bookmarks of the file, 1000 of another\n", kept);
    std::printf("3 lines inserted: median %.3f ms, best %.3f ms, worst %.3f ms (goal <= 2 ms)\n",
                inserts[inserts.size() / 2], inserts.front(), inserts.back());
    std::printf("3 lines deleted:  median %.3f ms, best %.3f ms, worst %.3f ms (goal <= 2 ms)\n",
                deletes[deletes.size() / 2], deletes.front(), deletes.back());
    return kept == rows ? 0 : 1;
}
