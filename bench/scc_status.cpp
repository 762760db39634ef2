// Source-control figures: parsing client status output (Git porcelain, Subversion and
// Mercurial status), and what one client run through the host costs, spawn plus capture.
#include "ide/scc/SourceCodeControlSystem.h"
#include "plugins/scc/git/Sccgit.h"
#include "plugins/scc/hg/Scchg.h"
#include "plugins/scc/svn/Sccsvn.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The best of several rounds: the figure of the code, not of a busy machine.
template <typename Body>
double bestOf(int rounds, Body body)
{
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        body();
        best = std::min(best, millisecondsSince(start));
    }
    return best;
}

std::vector<std::string> porcelainLines(int count)
{
    static const char *const codes[] = {" M", "M ", "AM", "??", "D ", "UU", "R ", "!!"};
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
    {
        // git prints paths in byte order; the numbers are padded so that order is numeric too.
        char path[64];
        std::snprintf(path, sizeof path, "src/module%04d/file%06d.c", i / 100, i);
        lines.push_back(std::string(codes[i % 8]) + ' ' + path);
    }
    return lines;
}

} // namespace

int main()
{
    const std::vector<std::string> porcelain = porcelainLines(50000);
    const double git = bestOf(5, [&] {
        SccStatusMap map;
        Sccgit::parsePorcelain(porcelain, map);
    });
    std::printf("git porcelain, 50000 lines: %.2f ms (goal < 100 ms)\n", git);

    std::vector<std::string> svnLines, hgLines;
    for (int i = 0; i < 10000; ++i) {
        svnLines.push_back("M    K   " + std::to_string(1000 + i) + "       " + std::to_string(900 + i)
                           + " alice        file" + std::to_string(i) + ".c");
        hgLines.push_back(std::string(i % 2 ? "M" : "C") + " src\\file" + std::to_string(i) + ".c");
    }
    const double svn = bestOf(5, [&] {
        SccsvnEntryList entries;
        Sccsvn::parseStatus(svnLines, entries);
    });
    std::printf("svn status, 10000 lines: %.2f ms (goal < 50 ms)\n", svn);
    const double hg = bestOf(5, [&] {
        SccStatusMap map;
        Scchg::parseStatus(hgLines, map);
    });
    std::printf("hg status, 10000 lines: %.2f ms (goal < 50 ms)\n", hg);

    SourceCodeControlSystem host;
    const int runs = 200;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        host.runCommand({"/bin/echo", "one line"}, "/tmp");
        times.push_back(millisecondsSince(start));
        if (host.lastOutput().size() != 1)
            std::printf("lost output\n");
    }
    std::sort(times.begin(), times.end());
    std::printf("spawn plus capture (/bin/echo): median %.2f ms, best %.2f ms over %d runs (goal < 5 ms)\n",
                times[runs / 2], times.front(), runs);

    const double many = bestOf(3, [&] { host.runCommand({"/usr/bin/seq", "100000"}, nullptr); });
    std::printf("100000 output lines captured: %.2f ms, %zu lines (goal < 200 ms)\n", many, host.lastOutput().size());
    return 0;
}
