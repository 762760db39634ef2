// Property grid and chooser costs: filling the grid with 400 and 2,000 project properties
// (goals under 50 ms and 100 ms), refilling 400 for a search text as each keystroke does (goal
// under 50 ms) and filtering 5,000 target choices per keystroke (goal under 20 ms); run by
// hand, offscreen, pinned to one core.
// Figures on the shared 15-core machine, pinned (taskset -c 3 and -c 7), medians of ten runs at
// load averages of 9 and 22: populating 400 properties 1.8-2.7 ms (7.6 ms on the first, cold
// run), 2,000 properties 9.4-22 ms, the search refill over 400 1.3-2.1 ms, filtering 5,000 target
// choices 4.6-5.8 ms per keystroke.
#include "BenchIde.h"
#include "ide/windows/TargetSelectionWidget.h"
#include "kit/KestLineEdit.h"
#include "project/explorer/PropertyListView.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValueList.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    BenchIdeEnvironment environment;
    QApplication app(argc, argv);
    auto settings = makeBenchSettings();

    ProjectSystem projects;
    auto *solution = new ProjectElement(QStringLiteral("solution"));
    solution->setLocation(environment.home.filePath(QStringLiteral("bench.kxp")));
    projects.setRoot(solution);
    for (const char *name : {"Common", "Debug"})
        projects.newConfigurationElement(solution, QString::fromUtf8(name));
    auto *project = new ProjectElement(QStringLiteral("project"));
    project->setName(QStringLiteral("Bench"));
    solution->addChild(project);
    projects.newConfigurationElement(project, QStringLiteral("Common"));
    projects.newConfigurationElement(project, QStringLiteral("Debug"));

    std::vector<std::unique_ptr<PropertyClass>> classes;
    for (int i = 0; i < 2000; ++i) {
        classes.push_back(std::make_unique<PropertyClass>(
            QStringLiteral("bench_option_%1").arg(i), i % 3 ? PropertyClass::String : PropertyClass::Integer,
            QStringLiteral("Page %1").arg(i % 4), QStringLiteral("Group %1 Options").arg(i % 25),
            QStringLiteral("Option %1 Level").arg(i), QStringLiteral("What option %1 changes in the build.").arg(i),
            QStringLiteral("%1").arg(i)));
        projects.registerPropertyClass(classes.back().get());
        if (i % 7 == 0)
            projects.setPropertyValue(project, classes.back().get(), QStringLiteral("Debug"), QStringLiteral("set"));
    }
    auto values = [&](int count) {
        auto *list = new PropertyValueList(true);
        for (int i = 0; i < count; ++i) {
            auto *value = new ProjectPropertyValue(classes[std::size_t(i)].get(), QStringLiteral("Debug"), project);
            value->setAuxiliaryFlag(true);
            list->append(value);
        }
        return std::unique_ptr<PropertyValueList>(list);
    };

    PropertyListView view(nullptr, QStringLiteral("bench-grid"), 1);
    view.setSettings(settings.get());
    view.setShowGroups(false);
    view.resize(400, 600);
    view.show();
    for (int count : {400, 2000}) {
        auto list = values(count);
        const double ms = median([&] { view.populate(list.get(), nullptr, QString(), QString(), false, QString(), false); }, 9);
        std::printf("populate %d properties: %.1f ms (goal < %d ms)\n", count, ms, count == 400 ? 50 : 100);
        view.clear();
    }
    {
        auto list = values(400);
        const double ms = median([&] { view.populate(list.get(), nullptr, QString(), QStringLiteral("level 3"), false, QString(), false); }, 9);
        std::printf("search refill over 400 properties: %.1f ms (goal < 50 ms)\n", ms);
        view.clear();
    }

    QStringList texts;
    QStringList groups;
    for (int i = 0; i < 5000; ++i) {
        texts << QStringLiteral("MSP430F%1%2").arg(i / 50).arg(i % 50, 2, 10, QLatin1Char('0'));
        groups << QStringLiteral("Family %1").arg(i % 40);
    }
    TargetSelectionWidget chooser(true, true, false, texts, groups);
    chooser.show();
    chooser.filterChoices(QString());
    int step = 0;
    const QString typed = QStringLiteral("f12");
    const double perKey = median([&] {
        chooser.lineEdit()->setText(typed.left(step % typed.size() + 1));
        ++step;
    }, 15);
    std::printf("filter 5,000 target choices per keystroke: %.1f ms (goal <= 20 ms)\n", perKey);
    return 0;
}
