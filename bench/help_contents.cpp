// The help: a contents file of 5,000 nodes and 50,000 indexed words read into the Contents window
// (goal at most 300 ms), then three-word searches over that index (goal at most 20 ms each);
// run by hand, offscreen. Each word names three pages, so the index holds 150,000 page entries.
//
// Figures (pinned with taskset to one core, medians of 9 loads and 50 searches): at load average
// 29 to 34 on 15 cores, load 108 to 114 ms (worst 123 to 195 ms) and a 3-word search 2.2 to 4.6 ms
// while each page of a word walked the tree to find its node; with the node numbers looked up in a
// table made once per tree, at load average 2 to 5, load 79 to 124 ms (worst 117 to 143 ms) and a
// search 0.33 to 0.50 ms (worst 2.2 to 3.8 ms).
#include "ide/help/gui/windows/HelpSystem.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Fifty chapters of a hundred pages, numbered in tree order.
    HelpContents contents;
    contents.root = {QStringLiteral("Manual"), QStringLiteral("index.htm"), 1, {}};
    qint32 number = 1;
    for (int chapter = 0; chapter < 50; ++chapter) {
        HelpContentsNode heading{QStringLiteral("%1 Chapter").arg(chapter), QString(), ++number, {}};
        for (int page = 0; page < 99; ++page)
            heading.children.push_back({QStringLiteral("%1.%2 Page about things").arg(chapter).arg(page),
                                        QStringLiteral("c%1/p%2.htm").arg(chapter).arg(page), ++number, {}});
        contents.root.children.push_back(std::move(heading));
    }
    for (int word = 0; word < 50000; ++word) {
        HelpIndexWord entry{QStringLiteral("word%1").arg(word), {}};
        for (int k = 0; k < 3; ++k)
            entry.pages.push_back({qint32(2 + (word * 7 + k * 1013) % (number - 1)), 1 + (word + k) % 5});
        contents.words.push_back(std::move(entry));
    }
    const QString path = dir.filePath(QStringLiteral("contents.bin"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(writeHelpContents(contents));
    }
    HelpContentsHost host;
    host.installationDirectory = dir.path();
    HelpSystem help(nullptr, QPixmap(), host);
    HelpContentsWindow *window = help.contentsWindow();
    window->resize(300, 600);
    window->show();
    app.processEvents();

    std::vector<double> loads, searches;
    for (int pass = 0; pass < 9; ++pass) {
        window->clearContents();
        const auto start = std::chrono::steady_clock::now();
        help.loadContentsFile(path);
        app.processEvents();
        loads.push_back(msSince(start));
    }
    for (int pass = 0; pass < 50; ++pass) {
        window->searchBox()->lineEdit()->setText(
            QStringLiteral("word%1 word%2 word%3").arg(pass * 997 % 50000).arg(pass * 31 % 50000).arg(pass * 7919 % 50000));
        const auto start = std::chrono::steady_clock::now();
        QMetaObject::invokeMethod(window, "doSearch");
        app.processEvents();
        searches.push_back(msSince(start));
    }
    std::printf("nodes %d, words %zu\n", number, contents.words.size());
    std::printf("load: median %.1f ms, worst %.1f ms (goal 300 ms)\n", median(loads), *std::max_element(loads.begin(), loads.end()));
    std::printf("3-word search: median %.2f ms, worst %.2f ms (goal 20 ms); results %s\n", median(searches),
                *std::max_element(searches.begin(), searches.end()), qPrintable(window->resultTitles().left(60)));
    delete window;
    return 0;
}
