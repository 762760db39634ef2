// The project open dialog and its places: one refresh of the dialog per keystroke over a
// solution of 20,000 files (aim: under 300 ms), and the listing of a folder of 10,000 entries by
// the places' store (aim: under 100 ms). Real files in a temporary directory, offscreen; run by
// hand after a build, pinned to one core (taskset -c N).
// A keystroke narrows the rows read when the place was entered; entering the place reads the
// store's listing, asks the file system about each entry and sorts the rows, and is timed too.
// Figures: see the closing notes (the machine is shared; wall and processor times vary by half).
#include "BenchIde.h"
#include "kit/KestLineEdit.h"
#include "kit/KestModelListView.h"
#include "kit/SearchBox.h"
#include "project/explorer/ProjectOpenDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The median processor time of the passes: on a loaded machine the wall time mostly measures
// the other programs.
double medianCpu(const std::function<void()> &pass, int rounds)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const double start = threadMs();
        pass();
        times.push_back(threadMs() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

class SolutionOfFiles : public VirtualStoreSources {
public:
    QStringList files;
    bool solutionLoaded() const override { return true; }
    QStringList projectFiles(bool) const override { return files; }
};

// Files named as sources are: a few stems in many numbered variants.
QStringList makeFiles(const QString &directory, int count)
{
    static const char *const stems[] = {"main", "uart", "timer", "adc", "flash", "clock", "spi", "i2c"};
    QDir().mkpath(directory);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path =
            QStringLiteral("%1/%2_%3.c").arg(directory, QString::fromLatin1(stems[i % 8])).arg(i);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("int x;\n");
        paths << path;
    }
    return paths;
}

} // namespace

int main(int argc, char **argv)
{
    BenchIdeEnvironment environment;
    QApplication app(argc, argv);
    const auto settings = makeBenchSettings();
    QTemporaryDir root;

    SolutionOfFiles solution;
    solution.files = makeFiles(root.filePath("solution"), 20000);
    ProjectOpenDialog dialog(nullptr, VirtualStorePlace::SolutionFiles, &solution);
    // Shown, and each pass followed by the events it causes, so that the list's layout and
    // painting of the rows on screen are timed as well as the model's work.
    dialog.show();
    QApplication::processEvents();
    KestLineEdit *filter = dialog.filterBox()->lineEdit();
    const auto enter = [&] {
        dialog.store().setPlace(VirtualStorePlace(VirtualStorePlace::SolutionFiles, solution));
        QApplication::processEvents();
    };
    std::printf("project open dialog, entering a solution of 20,000 files: %7.1f ms (%7.1f ms processor)\n",
                median(enter, 5), medianCpu(enter, 5));
    // Each keystroke of a user typing a name; the first lists every file.
    struct Step {
        const char *typed;
        const char *what;
    };
    for (const Step &step : {Step{"", "empty filter, every file"}, Step{"m", "\"m\""}, Step{"ma", "\"ma\""},
                             Step{"main_1", "\"main_1\""}, Step{"main_19", "\"main_19\""},
                             Step{"zzz", "\"zzz\", no file"}}) {
        filter->setText(QString::fromLatin1(step.typed));
        QApplication::processEvents();
        const auto refresh = [&] {
            dialog.refreshVisuals();
            QApplication::processEvents();
        };
        const double ms = median(refresh, 9);
        const double cpu = medianCpu(refresh, 9);
        std::printf("project open dialog, 20,000 files, %-26s %5d rows: %7.1f ms (%7.1f ms processor) per refresh (aim 300)\n",
                    step.what, dialog.fileList()->count(), ms, cpu);
    }

    const QString folder = root.filePath("folder");
    makeFiles(folder, 10000);
    VirtualStore store;
    const auto list = [&] { store.setPlace(VirtualStorePlace::fromDirectory(folder)); };
    const double listing = median(list, 9);
    const double listingCpu = medianCpu(list, 9);
    std::printf("places, a folder of %d entries: %7.1f ms (%7.1f ms processor) per listing (aim 100)\n",
                int(store.entries().size()), listing, listingCpu);
    // The same folder entered in the dialog: the store's listing and the dialog's rows.
    filter->clear();
    const auto enterFolder = [&] {
        dialog.store().setPlace(VirtualStorePlace::fromDirectory(folder));
        QApplication::processEvents();
    };
    const double entering = median(enterFolder, 9);
    const double enteringCpu = medianCpu(enterFolder, 9);
    std::printf("project open dialog, entering a folder of %d entries: %7.1f ms (%7.1f ms processor) (aim 100)\n",
                dialog.fileList()->count(), entering, enteringCpu);
    return 0;
}
