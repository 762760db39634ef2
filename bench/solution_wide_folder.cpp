// How long a solution whose one folder holds 80,000 files takes to open: the loader appends
// each file to the folder, so it must stay linear in the siblings.
#include "project/model/StandardProjectSystem.h"
#include "project/solution/SolutionFile.h"
#include "properties/MacroSystem.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    MacroSystem macros;
    setMacroSystem(&macros);
    StandardProjectSystem system(QString(), {}, QString());
    QTemporaryDir dir;

    for (const int files : {10000, 20000, 40000, 80000}) {
        QByteArray text = "<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"Wide\" target=\"9\" version=\"2\">\n"
                          "  <project Name=\"P\">\n    <configuration Name=\"Common\" project_type=\"Executable\" />\n"
                          "    <folder Name=\"all\">\n";
        for (int i = 0; i < files; ++i)
            text += "      <file file_name=\"src/f" + QByteArray::number(i) + ".c\" />\n";
        text += "    </folder>\n  </project>\n</solution>\n";
        const QString path = dir.filePath(QStringLiteral("wide%1.kxp").arg(files));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        file.close();

        const auto start = std::chrono::steady_clock::now();
        system.expandTemplatedProjects(path, nullptr, nullptr, nullptr);
        const double load = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%d files in one folder (%lld bytes): load %.3f s\n", files, static_cast<long long>(text.size()),
                    load);
        system.closeSolution();
    }
    setMacroSystem(nullptr);
    return 0;
}
