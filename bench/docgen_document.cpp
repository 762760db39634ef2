// Speed of the documentation generator over a generated 1 MB document as the outline window
// previews it (line numbers inserted, outline filled): titles, sections, tasks, lists, tables,
// inline commands and C code blocks. The aim is at most 200 ms. Run by hand after a build.
#include "ide/help/docgen/DocGen.h"
#include "ide/help/docgen/DocGenOutline.h"
#include "ide/help/docgen/DocGenPreview.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <ctime>

int main()
{
    const char *samples[] = {
        "\\section Section %1",
        "The \\b{register} CTL%1 holds \\i{flags} for unit %1; see \\xref{unit%1 Unit %1} and",
        "the \\tt{P1OUT} pin, \\pi~r\\sup{2} \\plusminus~5\\% with a\\,non-breaking<>space.",
        "",
        "\\task Configure unit %1",
        "\\item{Step} Set \\b{EN%1} before \\dq{start}.",
        "\\item Wait for the \\u{ready} bit.",
        "",
        "\\table{1in,2.54cm,*}",
        "||Bit|Name|Meaning",
        "||0|EN%1|Enables unit %1",
        "||1|IE%1|Interrupt enable <i>%1</i>",
        "\\endtable",
        "\\code{c}",
        "for (int i = 0; i < %1; ++i)   /* count to %1 */",
        "    P1OUT ^= 0x01;",
        "\\endcode",
        "\\side Note on unit %1",
        "Plain text of a paragraph that goes on for a while to make the lines realistic.",
        "",
    };
    const int count = int(sizeof samples / sizeof *samples);
    QStringList lines{QStringLiteral("\\title Generated manual")};
    qsizetype size = 0;
    for (int i = 0; size < 1024 * 1024; ++i) {
        const QString line = QString::fromLatin1(samples[i % count]).replace(QLatin1String("%1"), QString::number(i / count));
        lines << line;
        size += line.size() + 1;
    }
    double best = 1e9;
    double bestCpu = 1e9;
    qsizetype html = 0;
    std::size_t items = 0;
    for (int run = 0; run < 5; ++run) {
        DocGenOutlineView view;
        DocGen generator;
        const std::clock_t cpuStart = std::clock();
        const auto start = std::chrono::steady_clock::now();
        html = docGenDocumentPreview(generator, lines, int(lines.size() / 2), &view).size();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const double cpu = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        best = std::min(best, ms);
        bestCpu = std::min(bestCpu, cpu);
        items = view.topLevelItems().front()->children().size();
    }
    std::printf("DocGen: %lld lines, %lld characters -> %lld characters of HTML, %zu sections; best of 5 "
                "%.1f ms, %.1f ms processor time (goal <= 200 ms)\n",
                static_cast<long long>(lines.size()), static_cast<long long>(size),
                static_cast<long long>(html), items, best, bestCpu);
    return 0;
}
