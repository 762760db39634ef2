// Quick open over a solution of 20,000 files: the refill after each keystroke (goal 20 ms or
// less), run by hand, offscreen, typing a name letter by letter and erasing it again.
#include "ide/search/gui/QuickOpenDialog.h"
#include "kit/KestLineEdit.h"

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
    const QString word = QStringLiteral("file_1234");
    double total = 0, worst = 0;
    int keystrokes = 0;
    for (int round = 0; round < 3; ++round) {
        QStringList texts;
        for (int n = 1; n <= word.size(); ++n)
            texts << word.left(n);
        for (int n = word.size() - 1; n >= 0; --n)
            texts << word.left(n);
        for (const QString &text : texts) {
            const auto start = std::chrono::steady_clock::now();
            popup.searchField()->setText(text);
            QApplication::processEvents();
            const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
            total += elapsed.count();
            worst = std::max(worst, elapsed.count());
            ++keystrokes;
        }
    }
    std::printf("quick open refill over %d files: %.2f ms mean, %.2f ms worst per keystroke (goal <= 20)\n",
                int(sources.files.size()), total / keystrokes, worst);
    return 0;
}
