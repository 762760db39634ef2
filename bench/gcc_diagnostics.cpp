// Speed of the GCC flavour's message reader over lines as gcc prints them (located errors and
// warnings, relative names, source excerpts); run by hand, reports lines per second (goal >= 50k).
#include "project/Bookmark.h"
#include "project/hostflavours/GCCDiagnosticParser.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdio>

int main()
{
    // One real source file, so located lines cost their existence check as in a build.
    const QString directory = QDir::tempPath();
    const QString source = directory + QStringLiteral("/bench_gcc_diagnostics.c");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.close();
    const QString lines[] = {
        source + QStringLiteral(":12:5: error: 'x' undeclared (first use in this function)"),
        QStringLiteral("bench_gcc_diagnostics.c:7:1: warning: unused variable 'y' [-Wunused-variable]"),
        QStringLiteral("   12 |   x = 1;"),
        QStringLiteral("      |   ^"),
    };
    GCCDiagnosticParser parser;
    parser.program = QStringLiteral("gcc");
    parser.directory = directory;
    const int count = 400000;
    int found = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        Bookmark mark;
        found += parser.parse(lines[i % 4], mark, true) ? 1 : 0;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    QFile::remove(source);
    std::printf("gcc diagnostics: %d lines in %.3f s, %.0f lines/s (%d items)\n", count, seconds, count / seconds,
                found);
    return 0;
}
