// Project explorer costs: building the tree of a solution of 10,000 files (goal under 2 s) and
// filtering it for a name (goal under 200 ms); run by hand, offscreen, pinned to one core.
#include "BenchIde.h"
#include "ide/explorer/ProjectWindow.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    BenchIdeEnvironment environment;
    QApplication app(argc, argv);
    auto settings = makeBenchSettings();

    // Ten projects of ten folders of a hundred files each.
    ProjectSystem projects;
    auto *solution = new ProjectElement(QStringLiteral("solution"));
    solution->setName(QStringLiteral("Bench"));
    solution->setLocation(environment.home.filePath(QStringLiteral("bench.kxp")));
    projects.setRoot(solution);
    projects.newConfigurationElement(solution, QStringLiteral("Common"));
    for (int p = 0; p < 10; ++p) {
        auto *project = new ProjectElement(QStringLiteral("project"));
        project->setName(QStringLiteral("Project%1").arg(p));
        solution->addChild(project);
        for (int f = 0; f < 10; ++f) {
            auto *folder = new ProjectElement(QStringLiteral("folder"));
            folder->setName(QStringLiteral("Folder%1").arg(f));
            project->addChild(folder);
            for (int i = 0; i < 100; ++i) {
                auto *file = new ProjectElement(QStringLiteral("file"));
                file->setFileName(QStringLiteral("source_%1_%2_%3.c").arg(p).arg(f).arg(i));
                folder->addChild(file);
            }
        }
    }

    ShellContext context;
    EnvironmentSettings *environmentSettings = settings.get();
    ProjectSystem *system = &projects;
    context.settings = [environmentSettings] { return environmentSettings; };
    context.projects = [system] { return system; };
    ProjectWindow window(nullptr, context);
    window.resize(400, 800);
    window.show();

    const double build = median([&] { window.showSolution(); }, 5);
    std::printf("project explorer, tree of 10,000 files: %.1f ms (goal < 2000 ms)\n", build);
    window.startNameFiltering();
    const double filter = median(
        [&] {
            window.searchBox()->lineEdit()->setText(QStringLiteral("SOURCE_3_4_5"));
            window.processFiltering();
            window.searchBox()->lineEdit()->setText(QString());
            window.processFiltering();
        },
        5) / 2;
    std::printf("project explorer, filtering 10,000 files: %.1f ms (goal < 200 ms)\n", filter);
    return 0;
}
