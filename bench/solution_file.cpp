// How long opening and saving a large solution file takes, and how much memory the tree
// needs: 10,000 nodes in 20 projects, plus a dynamic folder over a 20,000-file directory tree.
#include "project/model/StandardProjectSystem.h"
#include "project/solution/SolutionFile.h"
#include "properties/MacroSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long maxResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    MacroSystem macros;
    setMacroSystem(&macros);
    StandardProjectSystem system(QString(), {}, QString());
    QTemporaryDir dir;

    QByteArray text = "<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"Big\" target=\"9\" version=\"2\">\n"
                      "  <configuration Name=\"Common\" />\n  <configuration Name=\"Debug\" />\n";
    int nodes = 3;
    for (int p = 0; p < 20; ++p) {
        text += "  <project Name=\"P" + QByteArray::number(p) + "\">\n"
                "    <configuration Name=\"Common\" project_directory=\"p" + QByteArray::number(p) +
                "\" project_type=\"Executable\" />\n";
        nodes += 2;
        for (int f = 0; f < 10; ++f) {
            text += "    <folder Name=\"f" + QByteArray::number(f) + "\">\n";
            ++nodes;
            for (int i = 0; i < 24; ++i) {
                text += "      <file file_name=\"src/file_" + QByteArray::number(i) + ".c\">\n"
                        "        <configuration Name=\"Debug\" c_preprocessor_definitions=\"N=" +
                        QByteArray::number(i) + "\" />\n      </file>\n";
                nodes += 2;
            }
            text += "    </folder>\n";
        }
        text += "  </project>\n";
    }
    text += "</solution>\n";
    const QString path = dir.filePath(QStringLiteral("big.kxp"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    file.close();

    const long before = maxResidentKiB();
    auto start = std::chrono::steady_clock::now();
    system.expandTemplatedProjects(path, nullptr, nullptr, nullptr);
    const double load = since(start);
    system.root()->setModified(true);
    start = std::chrono::steady_clock::now();
    system.saveModifiedSolutions(nullptr);
    const double save = since(start);
    std::printf("solution of %d nodes (%lld bytes): load %.3f s, save %.3f s, peak memory growth %ld KiB\n", nodes,
                static_cast<long long>(text.size()), load, save, maxResidentKiB() - before);

    const QString tree = dir.filePath(QStringLiteral("tree"));
    for (int d = 0; d < 100; ++d) {
        const QString sub = tree + QStringLiteral("/d%1").arg(d);
        QDir().mkpath(sub);
        for (int f = 0; f < 200; ++f) {
            QFile touch(sub + QStringLiteral("/f%1.c").arg(f));
            touch.open(QIODevice::WriteOnly);
        }
    }
    const QString dynamicPath = dir.filePath(QStringLiteral("dynamic.kxp"));
    QFile dynamic(dynamicPath);
    dynamic.open(QIODevice::WriteOnly);
    dynamic.write("<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"Dyn\"><project Name=\"P\">"
                  "<folder Name=\"all\" path=\"tree\" filter=\"*.c\" recurse=\"Yes\"/></project></solution>\n");
    dynamic.close();
    start = std::chrono::steady_clock::now();
    system.expandTemplatedProjects(dynamicPath, nullptr, nullptr, nullptr);
    std::printf("dynamic folder over 20000 files: %.3f s (%d files)\n", since(start),
                system.countFiles(system.findElementByName(system.root(), QStringLiteral("all"))));
    system.closeSolution();
    setProjectSystem(nullptr);
    setMacroSystem(nullptr);
    return 0;
}
