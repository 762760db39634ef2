// Replace all and find over large documents: 100,000 matches in 100,000 lines replaced as one
// undo step (aim: under 1 s), its undo, and find-next through a 200,000-line file. Runs
// offscreen; run by hand after a build.
// Figures on the shared 8-core machine at a load average of 16: replace all 780-940 ms as one
// undo step, its undo 18-33 ms, the regular-expression replace all 630-1000 ms, the find 27-34 ms.
#include "ide/editor/CodeEdit.h"

#include <QApplication>
#include <QStringList>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines << QStringLiteral("    total_%1 += counter; /* sum of line %1 */").arg(i);
    CodeEdit editor;
    editor.setText(lines.join(QLatin1Char('\n')));

    FindParameters p;
    p.findText = QStringLiteral("counter");
    p.replaceText = QStringLiteral("running_count");
    p.flags = FindParameters::MatchCase | FindParameters::WholeWord;
    auto start = Clock::now();
    editor.replaceAll(p);
    const double replace = msSince(start);
    const bool oneStep = editor.undoList().size() == 1;
    start = Clock::now();
    editor.undo();
    const double undo = msSince(start);

    p.findText = QStringLiteral("(\\w+)_(\\d+) \\+=");
    p.replaceText = QStringLiteral("\\2_\\1 +=");
    p.flags = FindParameters::Regexp | FindParameters::MatchCase;
    start = Clock::now();
    editor.replaceAll(p);
    const double regexp = msSince(start);

    // One find that has to pass over every line: the text sits only on the last one.
    editor.insertText(editor.buffer().endPosition(), QStringLiteral("\nneedle"), true);
    editor.moveCaret({0, 0});
    FindParameters needle;
    needle.flags = FindParameters::MatchCase;
    start = Clock::now();
    const bool found = editor.find({0, 0}, QStringLiteral("needle"), needle);
    const double find = msSince(start);

    std::printf("replaceAll 100,000 plain matches   %7.1f ms (one undo step: %s)\n", replace, oneStep ? "yes" : "no");
    std::printf("undo of it                         %7.1f ms\n", undo);
    std::printf("replaceAll 100,000 regexp matches  %7.1f ms\n", regexp);
    std::printf("find over 100,000 lines            %7.1f ms (%s)\n", find, found ? "found" : "missing");
    return 0;
}
