// The project properties dialog's search: each keystroke in its search box refills the grid from
// the node's 400 properties (goal under 50 ms per keystroke), typed as a user types a word and
// with two words, on every page and on one group; run by hand, offscreen, pinned to one core.
// Figures on the shared 15-core machine, pinned (taskset -c 11 and -c 3), three runs each at a
// load average of 6.5, the repaint included: every page, "linker option" median 3.8-5.6 ms,
// slowest keystroke 8.7-14.4 ms; "level 3" median 5.9-9.4 ms, slowest 9.8-11.6 ms; one group,
// "option" median 2.1-3.6 ms, slowest 3.3-5.5 ms. Without the repaint the refill alone is
// 1.1-4.0 ms. Every keystroke stays well under the 50 ms goal.
#include "BenchIde.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"
#include "project/explorer/PropertyListDialog.h"
#include "project/explorer/PropertyListView.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValueList.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The node's classes as a flavour's catalogue lists them.
class ListedClasses : public ProjectSystem {
public:
    PropertyValueList *propertyClasses(ProjectElement *node, const QString &configuration) override
    {
        auto *list = new PropertyValueList(true);
        for (PropertyClass *propertyClass : listed) {
            auto *value = new ProjectPropertyValue(propertyClass, configuration, node);
            value->setAuxiliaryFlag(true);
            list->append(value);
        }
        return list;
    }
    std::vector<PropertyClass *> listed;
};

} // namespace

int main(int argc, char **argv)
{
    BenchIdeEnvironment environment;
    QApplication app(argc, argv);
    auto settings = makeBenchSettings();

    ListedClasses projects;
    auto *solution = new ProjectElement(QStringLiteral("solution"));
    solution->setName(QStringLiteral("bench"));
    solution->setLocation(environment.home.filePath(QStringLiteral("bench.kxp")));
    projects.setRoot(solution);
    for (const char *name : {"Common", "Debug"})
        projects.newConfigurationElement(solution, QString::fromUtf8(name));
    auto *project = new ProjectElement(QStringLiteral("project"));
    project->setName(QStringLiteral("Bench"));
    solution->addChild(project);
    projects.newConfigurationElement(project, QStringLiteral("Common"));

    // 400 classes over 8 pages and 40 groups, names and descriptions of realistic length, one in
    // seven set.
    static const char *const words[] = {"Compiler", "Linker", "Output", "Debug", "Section", "Memory", "Symbol", "Warning"};
    std::vector<std::unique_ptr<PropertyClass>> classes;
    for (int i = 0; i < 400; ++i) {
        const QString word = QString::fromUtf8(words[i % 8]);
        classes.push_back(std::make_unique<PropertyClass>(
            QStringLiteral("bench_option_%1").arg(i), i % 3 ? PropertyClass::String : PropertyClass::Integer,
            word + QStringLiteral(" Options"), QStringLiteral("%1 Group %2").arg(word).arg(i % 40),
            QStringLiteral("%1 Option %2 Level").arg(word).arg(i),
            QStringLiteral("What %1 option %2 changes in the build, and when it applies.").arg(word.toLower()).arg(i),
            QStringLiteral("%1").arg(i)));
        projects.registerPropertyClass(classes.back().get());
        projects.listed.push_back(classes.back().get());
        if (i % 7 == 0)
            projects.setPropertyValue(project, classes.back().get(), QStringLiteral("Common"), QStringLiteral("set"));
    }

    PropertyListDialog dialog(nullptr, project, QStringLiteral("Common"), &projects, QStringLiteral("Debug"),
                              settings.get());
    dialog.show();
    app.processEvents();
    KestLineEdit *search = dialog.searchBox()->lineEdit();
    // Each keystroke grows the text by a character; the word is typed four times, emptied after
    // each. Median and slowest keystroke, the grid's repaint included.
    const auto perKeystroke = [&](const QString &typed) {
        std::vector<double> times;
        for (int round = 0; round < 4; ++round)
            for (qsizetype length = 1; length <= typed.size() + 1; ++length) {
                const QString text = length > typed.size() ? QString() : typed.left(length);
                const auto start = std::chrono::steady_clock::now();
                search->setText(text);
                // The rows painted, as the user sees them before the next key.
                QApplication::processEvents();
                const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
                times.push_back(elapsed.count());
            }
        std::sort(times.begin(), times.end());
        return std::pair<double, double>(times[times.size() / 2], times.back());
    };
    const auto report = [&](const char *what, const QString &typed) {
        const auto [middle, slowest] = perKeystroke(typed);
        std::printf("search refill per keystroke, %s, \"%s\": median %.2f ms, slowest %.2f ms (goal < 50 ms)\n", what,
                    qPrintable(typed), middle, slowest);
    };
    std::printf("properties: %d, groups on open: %d\n", int(projects.listed.size()),
                dialog.propertyGrid()->topLevelItemCount());
    report("every page", QStringLiteral("linker option"));
    report("every page", QStringLiteral("level 3"));
    // One group chosen in the page tree: the refill walks all 400 and keeps that group's.
    QTreeWidget *pages = dialog.pageTree();
    if (QTreeWidgetItem *page = pages->topLevelItemCount() ? pages->topLevelItem(0) : nullptr) {
        QTreeWidgetItem *group = page->childCount() ? page->child(0) : page;
        pages->setCurrentItem(group);
        group->setSelected(true);
    }
    report("one group", QStringLiteral("option"));
    return 0;
}
