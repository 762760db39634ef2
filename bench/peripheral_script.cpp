// Calls per second into the simulator's peripheral script: 100,000 loadPeripheral calls over a
// spread of addresses (each call text compiled once, then run again), and the resident memory
// before and after, which should stay flat.
#include "BenchMemory.h"
#include "target/simulator/monitor/MSP430Monitor.h"
#include "target/testsupport/RecordingHelperFunctions.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class BenchHost : public RecordingHelperFunctions {
public:
    QString propertyValueByName(const QString &name, bool, const QString &) override
    {
        return name == QLatin1String("Target") ? QStringLiteral("MSP430F149") : QString();
    }
    void addLogMessage(const QString &) override {}
    void processEvents() override {}
};

} // namespace

int main()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("p.js"));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return 1;
    script.write("var reads = 0;\nfunction connect(d) {}\nfunction reset() {}\n"
                 "function loadPeripheral(address, size, debug) { reads++; return address & 0xFF; }\n");
    script.close();
    BenchHost host;
    host.properties[QStringLiteral("peripheralFile")] = path;
    host.properties[QStringLiteral("enablePeripheralFile")] = QStringLiteral("Yes");
    MSP430Monitor monitor(&host);
    monitor.connect(QString(), false);
    const int calls = 100000;
    for (int round = 0; round < 2; ++round) {
        const long before = residentKilobytes();
        QElapsedTimer timer;
        timer.start();
        uint32_t sum = 0;
        for (int i = 0; i < calls; ++i)
            sum += uint32_t(monitor.loadPeripheral(uint32_t(0x10 + i % 0xF0), 1, false));
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        std::printf("round %d: %d loadPeripheral calls in %.3f s = %.0f calls/s (sum %u), RSS %ld -> %ld kB\n",
                    round + 1, calls, seconds, calls / seconds, sum, before, residentKilobytes());
    }
    monitor.disconnect();
    return 0;
}
