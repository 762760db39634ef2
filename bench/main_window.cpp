// Constructing the main window without dock windows: the command set, the dock-site tree, the
// popups, selectors and status fields, over the shipped kest.xml (goal under 150 ms); run by
// hand, offscreen. The first construction also decodes icons and warms the toolkit's caches, so
// it is reported apart from the following ones.
#include "ide/commands/GUIBuilder.h"
#include "ide/shell/KestWindow.h"
#include "BenchIde.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    BenchIdeEnvironment environment;
    QApplication app(argc, argv);
    GUIBuilder builder;
    if (!loadBenchCommands(builder, QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")))
        return 1;
    auto settings = makeBenchSettings();

    const int rounds = 20;
    std::vector<double> times;
    for (int i = 0; i <= rounds; ++i) {
        GUIBuilder::clearDictionary();
        const auto start = std::chrono::steady_clock::now();
        auto window = std::make_unique<KestWindow>();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        times.push_back(elapsed.count());
        window.reset();
        app.processEvents();
    }
    const double first = times.front();
    times.erase(times.begin());
    std::sort(times.begin(), times.end());
    std::printf("main window construction, no dock windows: first %.1f ms, then median %.1f ms, worst %.1f ms "
                "(goal < 150 ms)\n",
                first, times[times.size() / 2], times.back());
    return 0;
}
