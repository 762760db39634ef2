// The editor's document on a large C file: a 200,000-line, 10 MB file filled into the line
// buffer and scanned for line states (aim: well under 1 s), then one typed character at its end
// with the rescan and the annotation of the touched line (aim: under 1 ms median), and the
// undo of a whole-document replace (aim: under 200 ms). Run by hand after a build.
#include "ide/editor/core/CodeEditCore.h"
#include "ide/language/colouring/CodeEditParser.h"
#include "ide/language/colouring/ScannerRegistry.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

QStringList cFile(int lines)
{
    static const char *samples[] = {
        "static int counter_%1 = 0x%1; /* running total */  ",
        "    if (value_%1 > limit && (flags & 0x80)) {        ",
        "        printf(\"value %d of %s\\n\", value_%1, nm);   ",
        "    } // closes block %1 of the generated function   ",
        "/* a comment that spans lines, number %1 ...         ",
        "   and ends here */ unsigned long result_%1 = 0;    ",
        "#define REGISTER_%1 (*(volatile unsigned *)0x%1)    ",
        "    for (int i = 0; i < %1; ++i) total += table[i]; ",
    };
    QStringList out;
    out.reserve(lines);
    for (int i = 0; i < lines; ++i)
        out << QString::fromLatin1(samples[i % 8]).arg(i);
    return out;
}

class BenchEditor : public CodeEditCore {};

}  // namespace

int main()
{
    const QStringList lines = cFile(200000);
    qsizetype bytes = 0;
    for (const QString &l : lines)
        bytes += l.size() + 1;
    std::unique_ptr<CodeEditParser> parser = createParser("c");

    BenchEditor editor;
    auto start = Clock::now();
    for (const QString &l : lines)
        editor.buffer().appendLine(l);
    editor.buffer().setParser(parser.get());
    editor.buffer().invalidateScanStates();
    editor.buffer().updateScanStates();
    const double fill = msSince(start);
    std::printf("fill and scan %d lines, %.1f MB: %.1f ms (aim < 1000 ms)\n", editor.buffer().lineCount(),
                double(bytes) / (1024 * 1024), fill);

    const int last = editor.buffer().lineCount() - 1;
    editor.moveCaret({last, int(editor.buffer().lineText(last).size())});
    std::vector<double> typing;
    for (int i = 0; i < 2000; ++i) {
        start = Clock::now();
        editor.typeText(i % 10 == 9 ? QStringLiteral(" ") : QStringLiteral("x"));
        editor.buffer().updateScanStates();
        editor.buffer().lineAttributes(editor.caret().line);
        typing.push_back(msSince(start));
    }
    std::sort(typing.begin(), typing.end());
    std::printf("typed character at the end: median %.4f ms, 99th percentile %.4f ms (aim < 1 ms)\n",
                typing[typing.size() / 2], typing[typing.size() * 99 / 100]);

    std::vector<double> middle;
    editor.moveCaret({100000, 10});
    for (int i = 0; i < 500; ++i) {
        start = Clock::now();
        editor.typeText(QStringLiteral("y"));
        editor.buffer().updateScanStates();
        editor.buffer().lineAttributes(editor.caret().line);
        middle.push_back(msSince(start));
    }
    std::sort(middle.begin(), middle.end());
    std::printf("typed character in the middle: median %.4f ms\n", middle[middle.size() / 2]);

    editor.replaceAllText(QStringLiteral("int main(void) { return 0; }\n"), true);
    start = Clock::now();
    editor.undo();
    std::printf("undo of a whole-document replace: %.1f ms (aim < 200 ms), %d lines back\n", msSince(start),
                editor.buffer().lineCount());
    return 0;
}
