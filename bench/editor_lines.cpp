// Sorting and tabifying 100,000 lines, each as one undo step (aim: under 1 s), with their
// undo. Runs offscreen; run by hand after a build.
// Figures on the shared 8-core machine with four builds running: sort 333-536 ms, its undo 5-6 ms;
// tabify 78-88 ms, its undo 37-55 ms; each one undo step.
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
    constexpr int kLines = 100000;
    QStringList lines;
    lines.reserve(kLines);
    // A spread of keys so the sort has real work; blanks in runs for tabify.
    for (int i = 0; i < kLines; ++i)
        lines << QStringLiteral("        value_%1    = %2;      /* entry */").arg((i * 7919) % kLines).arg(i);
    CodeEdit editor;
    editor.options().tabSize = 4;
    editor.setText(lines.join(QLatin1Char('\n')));

    editor.selectAll();
    auto start = Clock::now();
    editor.sortAscending();
    const double sort = msSince(start);
    const bool sortOneStep = editor.undoList().size() == 1;
    start = Clock::now();
    editor.undo();
    const double sortUndo = msSince(start);

    start = Clock::now();
    editor.tabify(0, kLines - 1);
    const double tabify = msSince(start);
    const bool tabifyOneStep = editor.undoList().size() == 1;
    const bool tabbed = editor.buffer().lineText(5).startsWith(QLatin1String("\t\t"));
    start = Clock::now();
    editor.undo();
    const double tabifyUndo = msSince(start);
    const bool restored = editor.buffer().lineText(5) == lines[5];

    std::printf("sort of %d lines: %.1f ms (one undo step: %s), its undo %.1f ms\n", kLines, sort,
                sortOneStep ? "yes" : "no", sortUndo);
    std::printf("tabify of %d lines: %.1f ms (one undo step: %s, tabs: %s), its undo %.1f ms (restored: %s)\n",
                kLines, tabify, tabifyOneStep ? "yes" : "no", tabbed ? "yes" : "no", tabifyUndo,
                restored ? "yes" : "no");
    return sortOneStep && tabifyOneStep && tabbed && restored ? 0 : 1;
}
