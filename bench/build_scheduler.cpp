// How much a parallel build gains from its builders: 400 independent 50 ms steps on one and
// on eight builders, plus the diagnostic parser's line rate.
#include "project/build/Bookmark.h"
#include "project/build/Builder.h"
#include "project/build/DiagnosticParser.h"
#include "project/model/StandardProjectSystem.h"
#include "properties/MacroSystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

class QuietBuilder : public ProcessBuilder {
public:
    QuietBuilder() : ProcessBuilder(0, nullptr, false, 0) {}
    void beginStep(ProjectElement *, const QString &, const QString &, int) override {}
    void endStep(ProjectElement *, const QString &) override {}
    void logError(const QString &text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }

protected:
    void onProcessOutput(bool, const QString &) override {}
};

// Every step sleeps 50 ms in a child process.
class SleepingSystem : public StandardProjectSystem {
public:
    SleepingSystem() : StandardProjectSystem(QString(), QStringList(), QString()) {}
    bool generateBuild(ProjectElement *, const QString &, Builder *builder, Idler *, unsigned) override
    {
        builder->runCommand(QString(), {QStringLiteral("sleep"), QStringLiteral("0.05")}, QString());
        return true;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    MacroSystem macros;
    setMacroSystem(&macros);
    QTemporaryDir dir;
    SleepingSystem system;
    ProjectElement *root = system.newSolution(QStringLiteral("S"), dir.path());
    BuildStepList steps;
    for (int i = 0; i < 400; ++i) {
        auto *file = new ProjectElement(QStringLiteral("file"));
        file->setFileName(QStringLiteral("f%1.c").arg(i));
        root->addChild(file);
        steps.append({file, QStringLiteral("Debug"), 0, QString()});
    }
    std::vector<std::unique_ptr<QuietBuilder>> builders;
    std::vector<Builder *> pointers;
    for (int i = 0; i < maxBuilders; ++i) {
        builders.push_back(std::make_unique<QuietBuilder>());
        pointers.push_back(builders.back().get());
    }
    double elapsed[2] = {0, 0};
    const int threads[2] = {1, 8};
    for (int run = 0; run < 2; ++run) {
        QElapsedTimer timer;
        timer.start();
        system.runBuildSteps(steps, threads[run], pointers.data(), nullptr);
        elapsed[run] = double(timer.elapsed()) / 1000.0;
        std::printf("400 steps of 50 ms on %d builder(s): %.2f s\n", threads[run], elapsed[run]);
    }
    std::printf("speed-up with 8 builders: %.1fx (target at least 5x)\n", elapsed[0] / elapsed[1]);

    StandardDiagnosticParser parser;
    parser.directory = dir.path();
    const QString lines[] = {QStringLiteral("main.c:10:5: warning: shadowed name"),
                             QStringLiteral("In file included from /usr/include/stdio.h:3:"),
                             QStringLiteral("make: *** [all] Error 2"), QStringLiteral("plain output line")};
    QElapsedTimer timer;
    timer.start();
    const int count = 400000;
    int recognised = 0;
    for (int i = 0; i < count; ++i) {
        Bookmark result;
        recognised += parser.parse(lines[i % 4], result, false) ? 1 : 0;
    }
    const double seconds = double(timer.elapsed()) / 1000.0;
    std::printf("diagnostic parser: %.0f lines/s (target at least 200000), %d recognised\n",
                count / seconds, recognised);
    setMacroSystem(nullptr);
    setProjectSystem(nullptr);
    return 0;
}
