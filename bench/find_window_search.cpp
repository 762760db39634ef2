// Speed of a find in files in the find window over 100,000 lines of the repository's own C++
// sources (copied into a folder, so the tree does not change under the figures): the engine
// alone, and the window with its result rows, for a rare word, a common one and a case-blind
// whole-word search. The goal is at most 300 ms per search, warm cache.
// Figures (medians of 7, pinned with taskset to one core, load average 12 on the shared
// machine, three runs): engine 36-55 ms for every search; the window 37-55 ms for 9 hits,
// 158-210 ms for 5,197 hits of "return", 102-132 ms for 1,736 whole-word hits, 49-71 ms for 80
// regular-expression hits. Letting events through after every file instead of once per 50 ms
// slice cost the window 1,600 ms for the 5,197 hits and 600 ms for the 1,736.
#include "BenchIde.h"

#include "core/FindParameters.h"
#include "ide/search/FindInFilesSearch.h"
#include "ide/search/gui/find/FindWindow.h"
#include "ide/shell/BuildLog.h"
#include "kit/KestListView.h"
#include "project/build/Bookmark.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPixmap>

namespace {

class CountingHost : public FindInFilesHost {
public:
    void beginFileGroup(const QString &) override {}
    void addResult(const Bookmark &, int, int) override { ++rows; }
    void endFileGroup(const QString &) override {}
    void addClosingRow(const QString &, bool) override {}
    int rows = 0;
};

// Copies sources in name order until the lines reach the target; answers the lines copied.
int copySources(const QString &from, const QString &to, int target, int &files)
{
    QStringList paths;
    QDirIterator it(from, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    int lines = 0;
    files = 0;
    for (const QString &path : paths) {
        if (lines >= target)
            break;
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = in.readAll();
        const QString copy = QDir(to).filePath(QDir(from).relativeFilePath(path));
        QDir().mkpath(QFileInfo(copy).path());
        QFile out(copy);
        if (!out.open(QIODevice::WriteOnly))
            continue;
        out.write(text);
        lines += int(text.count('\n'));
        ++files;
    }
    return lines;
}

} // namespace

int main(int argc, char **argv)
{
    BenchIdeEnvironment environment;
    QApplication app(argc, argv);
    auto settings = makeBenchSettings();
    QTemporaryDir tree;
    int files = 0;
    const int lines = copySources(QStringLiteral(TARVEX_SOURCE_DIR "/ide"), tree.path(), 100000, files);
    std::printf("tree: %d lines in %d files of ide/\n", lines, files);

    struct Search {
        const char *label;
        const char *text;
        quint32 flags;
    };
    const Search searches[] = {
        {"rare word, match case", "FindInFilesHost", FindParameters::MatchCase},
        {"common word, match case", "return", FindParameters::MatchCase},
        {"whole word, any case", "path", FindParameters::WholeWord},
        {"regular expression", "Q[A-Z][a-z]+Box", FindParameters::MatchCase | FindParameters::Regexp},
    };
    auto options = [&](const Search &s) {
        FindParameters o;
        o.context = FindParameters::FolderAndSubfolders;
        o.findText = QString::fromLatin1(s.text);
        o.flags = s.flags;
        o.fileTypes = QStringLiteral("*.cpp *.h");
        o.folder = tree.path();
        return o;
    };

    QWidget host;
    FindWindowSources sources;
    EnvironmentSettings *values = settings.get();
    sources.shell.settings = [values] { return values; };
    FindWindow window(QStringLiteral("Find And Replace"), QPixmap(), QStringLiteral("FindWindow"), &host,
                      QStringLiteral("$ide_find_window"), std::move(sources));
    host.resize(900, 600);
    host.show();
    for (const Search &s : searches) {
        int rows = 0;
        const double engine = median(
            [&] {
                CountingHost counting;
                FindInFilesSearch search(counting);
                search.run(options(s));
                rows = counting.rows;
            },
            7);
        const double shown = median([&] { window.findInFiles(options(s)); }, 7);
        std::printf("%-26s %6d hits: engine %7.1f ms, window with rows %7.1f ms (goal <= 300 ms)\n", s.label, rows,
                    engine, shown);
    }
    return 0;
}
