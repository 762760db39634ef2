// Quick open over a solution of 20,000 files: the refill after each keystroke (goal 20 ms or
// less), run by hand, offscreen, typing a name letter by letter and erasing it again.
#include "ide/search/gui/QuickOpenDialog.h"
#include "kit/KestLineEdit.h"
#include "BenchTyping.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

class ManyFiles : public VirtualStoreSources {
public:
    ManyFiles()
    {
        for (int i = 0; i < 20000; ++i)
            files << QStringLiteral("/projects/blink/module%1/source_file_%2.c").arg(i / 100).arg(i);
    }
    bool solutionLoaded() const override { return true; }
    QStringList projectFiles(bool) const override { return files; }
    QStringList files;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ManyFiles sources;
    QuickOpenDialog popup(VirtualStorePlace::SolutionFiles, &sources, nullptr);
    popup.setFixedWidth(350);
    popup.show();
    QApplication::processEvents();
    const KeystrokeTimes times = timeTypingAndErasing(popup.searchField(), QStringLiteral("file_1234"));
    std::printf("quick open refill over %d files: %.2f ms mean, %.2f ms worst per keystroke (goal <= 20)\n",
                int(sources.files.size()), times.mean, times.worst);
    return 0;
}
