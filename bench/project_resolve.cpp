// How fast the project model answers the queries a build makes for every node: property
// lookups through configurations, cached locations and the build macro table.
#include "project/model/ProjectSystem.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <chrono>
#include <cstdio>

namespace {

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

ProjectElement *child(ProjectElement *parent, const char *tag, const QString &name)
{
    auto *node = new ProjectElement(QString::fromUtf8(tag));
    if (!name.isEmpty())
        node->setName(name);
    parent->addChild(node);
    return node;
}

}  // namespace

int main()
{
    MacroSystem macros;
    setMacroSystem(&macros);
    ProjectSystem system;
    setProjectSystem(&system);
    auto *solution = new ProjectElement(QStringLiteral("solution"));
    solution->setLocation(QStringLiteral("/work/bench/big.kxp"));
    system.setRoot(solution);
    const QStringList configurations{QStringLiteral("Common"), QStringLiteral("Debug"), QStringLiteral("Release"),
                                     QStringLiteral("Flash"), QStringLiteral("Base")};
    for (const QString &name : configurations)
        system.newConfigurationElement(solution, name);
    system.setInheritedConfigurations(solution, QStringLiteral("Debug"),
                                      {QStringLiteral("Flash"), QStringLiteral("Base"), QStringLiteral("Release")});

    // 50 projects of 100 files each, in two levels of folders.
    QList<ProjectElement *> nodes;
    for (int p = 0; p < 50; ++p) {
        ProjectElement *project = child(solution, "project", QStringLiteral("P%1").arg(p));
        system.storePropertyValue(project, QStringLiteral("c_opt"), QStringLiteral("Base"), QStringLiteral("-O2"));
        nodes.append(project);
        for (int f = 0; f < 4; ++f) {
            ProjectElement *folder = child(project, "folder", QStringLiteral("F%1").arg(f));
            ProjectElement *inner = child(folder, "folder", QStringLiteral("G"));
            for (int i = 0; i < 25; ++i) {
                ProjectElement *file = child(inner, "file", QString());
                file->setFileName(QStringLiteral("src/f%1/file%2.c").arg(f).arg(i));
                nodes.append(file);
            }
        }
    }
    system.clearModified(solution, true);

    // Every catalogue property of every node in Debug (resolved through 3 inherited names).
    auto start = std::chrono::steady_clock::now();
    qsizetype total = 0;
    long lookups = 0;
    for (ProjectElement *node : std::as_const(nodes))
        for (const PropertyClass *propertyClass : system.catalogue()) {
            total += system.propertyValue(node, propertyClass, QStringLiteral("Debug")).size();
            ++lookups;
        }
    double seconds = since(start);
    std::printf("propertyValue: %ld lookups over %lld nodes in %.3f s (%.2f M/s)\n", lookups,
                static_cast<long long>(nodes.size()), seconds, lookups / seconds / 1e6);

    start = std::chrono::steady_clock::now();
    const int rounds = 100;
    for (int r = 0; r < rounds; ++r)
        for (ProjectElement *node : std::as_const(nodes))
            total += system.elementAbsFilePath(node, QStringLiteral("Debug")).size();
    seconds = since(start);
    std::printf("elementAbsFilePath (cached): %.3f us per query\n", seconds / (rounds * nodes.size()) * 1e6);

    start = std::chrono::steady_clock::now();
    const int tables = 2000;
    for (int i = 0; i < tables; ++i)
        total += system.macroValues(nodes.at(1 + i % (nodes.size() - 1)), QStringLiteral("Debug")).size();
    seconds = since(start);
    std::printf("macroValues: %.2f us per table (checksum %lld)\n", seconds / tables * 1e6,
                static_cast<long long>(total));
    system.closeSolution();
    return 0;
}
