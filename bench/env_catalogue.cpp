// Time to create the environment settings and their catalogue, which every IDE start pays
// before the main window appears; run by hand, reports milliseconds (target < 30 ms).
#include "properties/EnvironmentSettings.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    qputenv("TARVEX_ROOT_USER_DIR", QFile::encodeName(dir.path()));

    constexpr int runs = 20;
    double total = 0;
    double worst = 0;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        EnvironmentSettings settings;
        settings.defineSettings();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        total += ms;
        worst = std::max(worst, ms);
        if (!settings.setting(EnvironmentSettings::SettingCount - 1))
            return 1;
    }
    std::printf("environment catalogue creation: %.2f ms average, %.2f ms worst (target < 30)\n", total / runs,
                worst);
    return 0;
}
