// Speed of the C colouring scanner over a generated 100,000-line C file (about 3 MB), spelling
// off, as the editor rescans line states; the aim is at most 150 ms. Then the XML scanner over a
// generated 10 MB document, the aim at most 0.5 s. Run by hand after a build.
#include "ide/language/colouring/CodeEditStandardParser.h"
#include "ide/language/colouring/CodeEditXMLParser.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <vector>

namespace {

// Wall time in milliseconds; cpu receives the process's processor time, which on a shared
// machine leaves out the waits for a free core.
double scanAll(CodeEditParser &parser, const QStringList &lines, double &cpu)
{
    std::vector<char16_t> out;
    const std::clock_t cpuStart = std::clock();
    const auto start = std::chrono::steady_clock::now();
    int state = 0;
    int braces = 0;
    for (const QString &l : lines) {
        const std::size_t cap = scannerOutputCapacity(static_cast<std::size_t>(l.size()));
        if (out.size() < cap)
            out.resize(cap);
        parser.setState(state);
        parser.scanLine(reinterpret_cast<const char16_t *>(l.utf16()), out.data(), cap, &braces);
        state = parser.state();
    }
    cpu = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

qsizetype characters(const QStringList &lines)
{
    qsizetype n = 0;
    for (const QString &l : lines)
        n += l.size() + 1;
    return n;
}

void xmlFigure()
{
    QStringList lines;
    const char *samples[] = {
        "  <register name=\"CTL%1\" offset=\"0x%1\" access=\"rw\" reset=\"0\">",
        "    <field name=\"EN%1\" bits=\"0\">Enables unit %1 &amp; its clock</field>",
        "    <!-- reserved bits of register %1",
        "         kept for compatibility (%1) -->",
        "  </register><!-- %1 -->",
    };
    qsizetype n = 0;
    for (int i = 0; n < 10 * 1024 * 1024; ++i) {
        lines << QString::fromLatin1(samples[i % 5]).arg(i);
        n += lines.last().size() + 1;
    }
    CodeEditXMLParser parser;
    double cpu = 0;
    const double ms = scanAll(parser, lines, cpu);
    std::printf("XML colouring: %lld lines, %lld characters in %.1f ms, %.1f ms processor time (goal <= 500 ms)\n",
                static_cast<long long>(lines.size()), static_cast<long long>(characters(lines)), ms, cpu);
}

}  // namespace

int main()
{
    QStringList lines;
    const char *samples[] = {
        "static unsigned int counter%1 = 0x%1u; /* running total %1 */",
        "int function%1(int a, long *b) { if (a >= 10 && b[a] != 'x') return a << 2;",
        "    while (--a) b[a] += 3.5e2f * a; // FIXME later: check %1",
        "    printf(\"value %d of %1\\n\", compute(a, b[%1]));",
        "#define MACRO%1(x) ((x) * %1 + sizeof(struct item))",
        "} /* end %1 */",
    };
    for (int i = 0; lines.size() < 100000; ++i)
        lines << QString::fromLatin1(samples[i % 6]).arg(i);
    CodeEditCParser parser;
    double cpu = 0;
    const double ms = scanAll(parser, lines, cpu);
    std::printf("C colouring: %lld lines, %lld characters in %.1f ms, %.1f ms processor time (goal <= 150 ms)\n",
                static_cast<long long>(lines.size()), static_cast<long long>(characters(lines)), ms, cpu);
    xmlFigure();
    return 0;
}
