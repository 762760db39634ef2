// The path field completing a typed path in a folder of 10,000 entries (goal 200 ms or less per
// keystroke): the folder listed, sorted by name, and the completion list filled and sized,
// offscreen.
// Recorded on the shared 15-core machine with other builds running (load average 7-12), release
// build, pinned with taskset -c 3, three runs of ten keystrokes each: the whole folder (10,000
// listed) 54-56 ms mean, 57-63 ms worst; a partial name (100 listed) 9-13 ms; folders only
// (1,000 listed) 9-13 ms. Sizing the list measures the longest entries only: measuring all
// 10,000 took the whole-folder case to 115-150 ms.
#include "ide/windows/FileSelectorComboBox.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root;
    QDir dir(root.path());
    for (int i = 0; i < 10000; ++i) {
        if (i % 10 == 0)
            dir.mkdir(QStringLiteral("folder_%1").arg(i));
        else
            QFile(dir.filePath(QStringLiteral("entry_%1.c").arg(i))).open(QIODevice::WriteOnly);
    }
    struct Run {
        const char *what;
        bool directories;
        QString text;
    } runs[] = {{"whole folder", false, root.path() + "/"},
                {"partial name", false, root.path() + "/entry_12"},
                {"folders only", true, root.path() + "/"}};
    for (const Run &run : runs) {
        QWidget host;
        FileSelectorComboBox field(run.directories, &host);
        host.show();
        double total = 0, worst = 0;
        const int repeats = 10;
        for (int i = 0; i < repeats; ++i) {
            field.lineEdit()->clear();
            const auto start = std::chrono::steady_clock::now();
            // One keystroke: the text changes and the list is refilled.
            field.lineEdit()->setText(run.text);
            const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
            total += elapsed.count();
            worst = std::max(worst, elapsed.count());
        }
        std::printf("path completion (%s) of 10000 entries, %d listed: %.2f ms mean, %.2f ms worst (goal <= 200)\n",
                    run.what, int(field.completionList()->count()), total / repeats, worst);
    }
    return 0;
}
