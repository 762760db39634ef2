// Speed of the C colouring scanner over a generated 100,000-line C file (about 3 MB), spelling
// off, as the editor rescans line states; the aim is at most 150 ms. Run by hand after a build.
#include "ide/language/colouring/CodeEditStandardParser.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <vector>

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
    qsizetype bytes = 0;
    for (const QString &l : lines)
        bytes += l.size() + 1;
    CodeEditCParser parser;
    std::vector<char16_t> out;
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
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("C colouring: %lld lines, %lld characters in %.1f ms (goal <= 150 ms)\n",
                static_cast<long long>(lines.size()), static_cast<long long>(bytes), ms);
    return 0;
}
