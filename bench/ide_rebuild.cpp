// A rebuild of a 1,000-file library through the main window's build command on 8 builders,
// against projmake on the same solution, with every tool a program that does nothing (goal:
// the IDE takes at most 1.5 times projmake's time); run by hand, offscreen. Takes the build
// tree's root (for projmake) as its argument, default the current directory.
#include "BenchIde.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/KestWindow.h"
#include "project/flavours/native/VobjDiagnosticParser.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"
#include "target/MSP430ProjectSystem.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <memory>

namespace {

class BenchWindow : public KestWindow {
public:
    DiagnosticParser *createDiagnosticParser() override { return new VobjDiagnosticParser; }
    bool confirmStopDebugging() override { return true; }
};

constexpr int fileCount = 1000;

// The solution and, under stub/bin, every tool as /bin/true.
void writeSolution(const QString &dir)
{
    QDir().mkpath(dir + QStringLiteral("/stub/bin"));
    for (const char *tool : {"mccomp", "has", "mclink", "mcarch", "hex"})
        QFile::link(QStringLiteral("/bin/true"), dir + QStringLiteral("/stub/bin/") + QLatin1String(tool));
    QFile file(dir + QStringLiteral("/big.kxp"));
    file.open(QIODevice::WriteOnly);
    file.write("<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"Big\" target=\"9\" version=\"2\">\n"
               "  <configuration Name=\"Debug\" />\n  <project Name=\"Big\">\n"
               "    <configuration Name=\"Common\" project_type=\"Library\" />\n");
    for (int i = 0; i < fileCount; ++i) {
        file.write(QStringLiteral("    <file file_name=\"src/f%1.c\" />\n").arg(i).toUtf8());
        QFile source(dir + QStringLiteral("/src/f%1.c").arg(i));
        QDir().mkpath(dir + QStringLiteral("/src"));
        source.open(QIODevice::WriteOnly);
        source.write("int f(void) { return 0; }\n");
    }
    file.write("  </project>\n</solution>\n");
}

} // namespace

int main(int argc, char **argv)
{
    BenchIdeEnvironment environment;
    QApplication app(argc, argv);
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    GUIBuilder builder;
    if (!builder.load(root + QStringLiteral("/bin/kest.xml"))) {
        std::fprintf(stderr, "cannot load %s/bin/kest.xml\n", qPrintable(root));
        return 1;
    }
    auto settings = makeBenchSettings();
    const QString dir = environment.home.filePath(QStringLiteral("big"));
    writeSolution(dir);
    const QString stub = dir + QStringLiteral("/stub");

    // projmake first: it builds the output directories the IDE then finds.
    double projmakeSeconds = 0;
    for (int run = 0; run < 2; ++run) {
        QProcess projmake;
        projmake.setWorkingDirectory(dir);
        projmake.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        projmake.start(root + QStringLiteral("/bin/projmake"),
                       {QStringLiteral("-kestdir"), stub, QStringLiteral("-config"), QStringLiteral("Debug"),
                        QStringLiteral("-rebuild"), QStringLiteral("-threadnum"), QStringLiteral("8"),
                        QStringLiteral("big.kxp")});
        if (!projmake.waitForFinished(600000) || projmake.exitCode() != 0) {
            std::fprintf(stderr, "projmake failed: %s\n", projmake.readAllStandardError().constData());
            return 1;
        }
        projmakeSeconds = double(timer.elapsed()) / 1000.0;
    }

    MacroSystem macros;
    setMacroSystem(&macros);
    defineSystemMacros(stub);
    definePackageDirectoryMacros(environment.home.filePath(QStringLiteral("packages")));
    MSP430ProjectSystem system{QString(), QStringList()};
    setProjectSystem(&system);
    system.expandTemplatedProjects(dir + QStringLiteral("/big.kxp"), nullptr, nullptr, nullptr);
    MSP430ProjectSystem::upgradeElement(system.root());
    auto window = std::make_unique<BenchWindow>();
    window->buildController().createBuilders();
    window->activeProjectChanged(system.findProject(system.root(), QStringLiteral("Big")));
    window->setBuildConfiguration(QStringLiteral("Debug"));
    window->setDisplayEnabled(true);
    window->refreshState();
    settings->findSetting(QStringLiteral("Environment/Build/Building Threads"))->setValue(8);
    double ideSeconds = 0;
    for (int run = 0; run < 2; ++run) {
        QElapsedTimer timer;
        timer.start();
        const bool built = window->build(1, false, false);
        ideSeconds = double(timer.elapsed()) / 1000.0;
        if (!built) {
            std::fprintf(stderr, "the IDE's rebuild failed:\n%s\n", qPrintable(window->buildController().buildLog()->treeText()));
            return 1;
        }
    }
    std::printf("rebuild of %d files with no-op tools on 8 builders: projmake %.2f s, IDE %.2f s, "
                "ratio %.2f (goal at most 1.5)\n",
                fileCount, projmakeSeconds, ideSeconds, ideSeconds / projmakeSeconds);
    window.reset();
    setProjectSystem(nullptr);
    setMacroSystem(nullptr);
    return 0;
}
