#include "ide/shell/CrashDumps.h"

#include "properties/EnvironmentSettings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>

namespace {

constexpr std::uint64_t sizeLimit = 0x1000000;
constexpr std::uint32_t ageLimitDays = 14;

} // namespace

QString crashDumpDirectory()
{
    return userSettingsDirectory() + QStringLiteral("/dumps");
}

void pruneCrashDumps()
{
    QDir directory(crashDumpDirectory());
    if (!directory.exists())
        return;
    // Oldest first: Qt sorts by time newest first, so the order is reversed.
    const QFileInfoList dumps = directory.entryInfoList({QStringLiteral("*.dmp")}, QDir::Files,
                                                         QDir::Time | QDir::Reversed);
    // 64 bits: dumps of more than 4 GiB together must not wrap the total to a small number.
    std::uint64_t total = 0;
    for (const QFileInfo &dump : dumps)
        total += static_cast<std::uint64_t>(dump.size());
    const QDate today = QDate::currentDate();
    for (const QFileInfo &dump : dumps) {
        // A date in the future makes a negative age, which as an unsigned count is above the limit.
        const auto age = static_cast<std::uint32_t>(dump.lastModified().date().daysTo(today));
        if (total > sizeLimit || age > ageLimitDays) {
            QFile::remove(dump.absoluteFilePath());
            total -= static_cast<std::uint64_t>(dump.size());
        }
    }
}
