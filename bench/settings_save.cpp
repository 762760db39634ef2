// Time to save a settings store of 5,000 entries, which the IDE does every minute; run by
// hand, reports milliseconds per save (target <= 50 ms).
#include "core/Settings.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    Settings settings;
    settings.open(FilePath(dir.path() + "/settings.xml"));
    for (int i = 0; i < 5000; ++i)
        settings.writeEntry(QString("Environment/Group %1/Setting %2").arg(i % 50).arg(i),
                            QString("value %1 with <markup> & \"quotes\"").arg(i * 7919));

    constexpr int runs = 20;
    double total = 0;
    for (int i = 0; i < runs; ++i) {
        settings.writeEntry("Environment/Counter", QString::number(i));
        const auto start = std::chrono::steady_clock::now();
        if (!settings.save())
            return 1;
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    std::printf("settings save, 5000 entries: %.1f ms (target <= 50)\n", total / runs);

    const auto start = std::chrono::steady_clock::now();
    Settings reloaded;
    reloaded.open(settings.file());
    std::printf("settings load, 5000 entries: %.1f ms\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    return reloaded.entries().size() == 5001 ? 0 : 1;
}
