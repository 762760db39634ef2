// Making the command set from the shipped kest.xml (target under 30 ms per construction: the
// icons are looked up, the texts and keys loaded, the commands registered). Reports the median
// of 21 constructions; run by hand, offscreen, from the build tree.
#include "BenchIde.h"
#include "core/ApplicationPaths.h"
#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("TARVEX_ROOT_USER_DIR", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    GUIBuilder builder;
    if (!loadBenchCommands(builder, QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")))
        return 1;
    EnvironmentSettings settings;
    settings.setSaveEnabled(false);
    settings.defineSettings();

    std::vector<double> runs;
    for (int run = 0; run < 21; ++run) {
        GUIBuilder::clearDictionary();
        auto window = std::make_unique<QMainWindow>();
        const auto start = std::chrono::steady_clock::now();
        Actions actions(window.get());
        const auto end = std::chrono::steady_clock::now();
        runs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        if (actions.commands().size() != 457) {
            std::fprintf(stderr, "unexpected command count %lld\n", static_cast<long long>(actions.commands().size()));
            return 1;
        }
    }
    std::sort(runs.begin(), runs.end());
    std::printf("Actions constructor: median %.2f ms, best %.2f ms, worst %.2f ms (goal < 30 ms)\n",
                runs[runs.size() / 2], runs.front(), runs.back());
    return 0;
}
