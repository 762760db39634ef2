// What the IDE benchmarks share: the offscreen platform, a throw-away user directory, and the
// environment settings defined but never written back.
#pragma once

#include "ide/commands/GUIBuilder.h"
#include "properties/EnvironmentSettings.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <memory>

// Made before the application object: the platform and the user directory are read from the
// environment when the toolkit and the settings start.
struct BenchIdeEnvironment {
    QTemporaryDir home;
    BenchIdeEnvironment()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("TARVEX_ROOT_USER_DIR", home.path().toUtf8());
    }
};

// The median of rounds timed passes, in milliseconds.
inline double median(const std::function<void()> &pass, int rounds)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        pass();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        times.push_back(elapsed.count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// After the application object (and after the user-interface description when the settings
// take their defaults from it).
inline std::unique_ptr<EnvironmentSettings> makeBenchSettings()
{
    auto settings = std::make_unique<EnvironmentSettings>();
    settings->setSaveEnabled(false);
    settings->defineSettings();
    return settings;
}

// The command set a benchmark builds its window from; false, with a message, when it does not load.
inline bool loadBenchCommands(GUIBuilder &builder, const QString &path)
{
    if (builder.load(path))
        return true;
    std::fprintf(stderr, "cannot load %s\n", qPrintable(path));
    return false;
}
