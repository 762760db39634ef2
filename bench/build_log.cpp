// Build log throughput: a build's worth of tool output, 100,000 lines of which 10,000 are
// diagnostics, written into a shown log the way the builders write it (in chunks between
// which the event loop runs, with the 100 ms "Idle" reports), goal under 5 s in all; and the
// longest the event loop waited between two chunks, goal under 100 ms. Run by hand, offscreen.
#include "BenchIde.h"
#include "ide/help/gui/OutputLog.h"
#include "ide/shell/BuildLog.h"
#include "kit/KestListView.h"
#include "project/flavours/native/VobjDiagnosticParser.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    BenchIdeEnvironment environment;
    QApplication app(argc, argv);
    auto settings = makeBenchSettings();

    BuildLog log(nullptr, QStringLiteral("#Build_Log"));
    log.resize(1000, 600);
    log.show();
    QApplication::processEvents();
    VobjDiagnosticParser parser;

    const int lines = 100000;
    const int diagnosticEvery = 10;
    const int chunk = 200;
    const int steps = 100;
    QElapsedTimer total;
    QElapsedTimer sinceIdle;
    total.start();
    sinceIdle.start();
    qint64 longestStall = 0;
    BuildLogItem *top = log.beginGroup(nullptr, QStringLiteral("Building 'Big' from solution 'Big' in configuration 'Debug'"),
                                       BuildLogItem::Timed | BuildLogItem::UnitTargets);
    top->setProgressTotal(steps);
    BuildLogItem *step = nullptr;
    QElapsedTimer stall;
    stall.start();
    for (int i = 0; i < lines; ++i) {
        if (i % (lines / steps) == 0) {
            if (step)
                log.endGroup(step);
            step = log.beginGroup(top, QStringLiteral("Compiling 'unit%1.c'").arg(i / (lines / steps)), 0, 1);
            top->step();
        }
        const QString text = i % diagnosticEvery == 0
                                 ? QStringLiteral("unit%1.c(%2): warning W1001: variable 'v%3' is never used")
                                       .arg(i / (lines / steps)).arg(1 + i % 500).arg(i)
                                 : QStringLiteral("  compiled function f%1 in %2 bytes").arg(i).arg(i % 97);
        log.processOutput(1, &parser, step, text, false);
        if (i % chunk == chunk - 1) {
            if (sinceIdle.elapsed() > 100) {
                log.addMessage(1, step, QStringLiteral("Idle"), 0);
                sinceIdle.restart();
            }
            QApplication::processEvents();
            longestStall = std::max(longestStall, stall.restart());
        }
    }
    log.endGroup(step);
    log.endGroup(top);
    QApplication::processEvents();
    const qint64 elapsed = total.elapsed();
    std::printf("build log: %d lines, %d results in %lld ms (goal < 5000 ms); longest event-loop wait %lld ms "
                "(goal < 100 ms); transcript %d lines\n",
                lines, log.resultCount(), static_cast<long long>(elapsed), static_cast<long long>(longestStall),
                log.outputView()->lineCount());
    return elapsed < 5000 && longestStall < 100 ? 0 : 1;
}
