// Speed of the host flavours' message readers over lines as their compilers print them
// (located errors and warnings, relative names, source excerpts, include reports), each line
// filtered and parsed as a builder does; run by hand, reports lines per second (goal >= 50k).
#include "project/build/Bookmark.h"
#include "project/flavours/host/CLDiagnosticParser.h"
#include "project/flavours/host/GCCDiagnosticParser.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

void measure(const char *name, DiagnosticParser &parser, const std::vector<QString> &lines, bool compileStarts)
{
    const int count = 400000;
    int items = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        const size_t at = size_t(i) % lines.size();
        if (compileStarts && at == 0)
            static_cast<CLDiagnosticParser &>(parser).beginCompile(QStringLiteral("bench.c"));
        const QString &line = lines[at];
        if (parser.filter(line))
            continue;
        Bookmark mark;
        items += parser.parse(line, mark, true) ? 1 : 0;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("%s: %d lines in %.3f s, %.0f lines/s (%d items)\n", name, count, seconds, count / seconds, items);
}

}  // namespace

int main()
{
    // Real source files, so located lines cost their existence check as in a build.
    const QString directory = QDir::tempPath();
    const QString source = directory + QStringLiteral("/bench_host_diagnostics.c");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.close();

    GCCDiagnosticParser gcc;
    gcc.program = QStringLiteral("gcc");
    gcc.directory = directory;
    measure("gcc diagnostics", gcc,
            {source + QStringLiteral(":12:5: error: 'x' undeclared (first use in this function)"),
             QStringLiteral("bench_host_diagnostics.c:7:1: warning: unused variable 'y' [-Wunused-variable]"),
             QStringLiteral("   12 |   x = 1;"), QStringLiteral("      |   ^"),
             QStringLiteral("bench_host_diagnostics.c: In function 'main':")},
            false);

    CLDiagnosticParser cl;
    cl.directory = directory;
    measure("cl diagnostics", cl,
            {QStringLiteral("Note: including file: /usr/include/stdio.h"),
             QStringLiteral("Note: including file:  ./bench_host_diagnostics.h"),
             QStringLiteral("bench_host_diagnostics.c(12): error: use of undeclared identifier 'x'"),
             source + QStringLiteral("(7) : warning C4101: 'y' : unreferenced local variable"),
             QStringLiteral("LINK : fatal error LNK1104: cannot open file 'x.lib'"),
             QStringLiteral("    x = 1;")},
            true);
    QFile::remove(source);
    return 0;
}
