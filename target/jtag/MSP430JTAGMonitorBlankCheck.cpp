// The blank check of a JTAG-debugged device: main memory and each information segment compared
// with erased bytes in 8 KiB pieces, through whatever comparison the target offers (the vendor
// library's or a signature over the adapter's table).
#include "target/jtag/MSP430JTAGMonitorInterface.h"

#include "core/Formatting.h"
#include "core/PunctuationProvider.h"
#include "target/TargetInterfaceHelperFunctions.h"

#include <algorithm>
#include <cstring>

bool MSP430JTAGMonitorInterface::blankCheckRegion(const QString &name, uint32_t first, uint32_t last)
{
    static uint8_t blank[8192];
    TargetInterfaceHelperFunctions *host = helpers();
    const uint32_t size = last - first + 1;
    const QString dash = sharedPunctuationProvider().dash();
    if (host)
        host->beginLogGroup(QStringLiteral("Blank checking %1 %2 %3").arg(name, dash, formatMemorySize(size, 1, true)), true, true,
                            true);
    std::memset(blank, 0xFF, sizeof blank);
    if (host)
        host->progress(0, size, QStringLiteral("Blank checking"), QString(), true);
    for (uint32_t at = first; at <= last;) {
        const uint32_t chunk = std::min<uint32_t>(sizeof blank, last - at + 1);
        if (host) {
            host->addLogMessage(
                QStringLiteral("Checking addresses %1 %2 %3").arg(formatAddress(at), dash, formatAddress(at + chunk - 1)));
            host->progress(at + chunk - first, size, QString(), QString(), true);
        }
        if (!compare(at, chunk, blank)) {
            if (host) {
                host->progress(size, size, QString(), QString(), true);
                host->addLogError(QStringLiteral("Region is not blank"));
                host->endLogGroup(QString());
            }
            return false;
        }
        if (uint64_t(at) + chunk > last)
            break;
        at += chunk;
    }
    if (host)
        host->endLogGroup(QString());
    return true;
}

bool MSP430JTAGMonitorInterface::blankCheck()
{
    bool blank = blankCheckRegion(QStringLiteral("main memory"), m_device.flashStart, m_device.flashEnd);
    const uint32_t size = m_device.infoSegmentSize;
    const uint32_t segments = size && m_device.infoEnd > m_device.infoStart ? (m_device.infoEnd - m_device.infoStart + 1) / size : 0;
    for (uint32_t i = 0; i < segments; ++i) {
        const uint32_t first = m_device.infoStart + i * size;
        blank = blankCheckRegion(QStringLiteral("information segment %1").arg(i), first, first + size - 1) && blank;
    }
    if (TargetInterfaceHelperFunctions *host = helpers()) {
        host->beginLogGroup(blank ? QStringLiteral("Device is blank") : QStringLiteral("Device is not blank!"), false, false, false);
        host->endLogGroup(QString());
    }
    return blank;
}
