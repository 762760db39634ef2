// The file matcher listing a folder of 10,000 entries (goal 100 ms or less), whole and by a
// partial name, run by hand on a temporary folder.
#include "ide/windows/FileMatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    QDir dir(root.path());
    for (int i = 0; i < 10000; ++i) {
        if (i % 10 == 0)
            dir.mkdir(QStringLiteral("folder_%1").arg(i));
        else
            QFile(dir.filePath(QStringLiteral("entry_%1.c").arg(i))).open(QIODevice::WriteOnly);
    }
    FileMatcher files(FileMatcher::FilesAndFolders);
    FileMatcher folders(FileMatcher::FoldersOnly);
    struct Run {
        const char *what;
        FileMatcher *matcher;
        QString text;
    } runs[] = {{"whole folder", &files, root.path() + "/"},
                {"partial name", &files, root.path() + "/entry_12"},
                {"folders only", &folders, root.path() + "/"}};
    for (const Run &run : runs) {
        double total = 0, worst = 0;
        qsizetype listed = 0;
        const int repeats = 10;
        for (int i = 0; i < repeats; ++i) {
            const auto start = std::chrono::steady_clock::now();
            listed = run.matcher->matches(run.text).size();
            const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
            total += elapsed.count();
            worst = std::max(worst, elapsed.count());
        }
        std::printf("folder listing (%s) of 10000 entries, %d listed: %.2f ms mean, %.2f ms worst (goal <= 100)\n",
                    run.what, int(listed), total / repeats, worst);
    }
    return 0;
}
