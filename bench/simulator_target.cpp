// Simulated instructions per second of the "MSP430 Core Simulator" target's run loop, with
// 0, 10 and 100 breakpoints that never match (half execute, half read conditions, elsewhere in
// memory, so only the address test of each step and access is paid).
#include "target/TargetBreakpoint.h"
#include "target/simulator/monitor/MSP430Monitor.h"
#include "target/testsupport/RecordingHelperFunctions.h"

#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

class BenchHost : public RecordingHelperFunctions {
public:
    QString propertyValueByName(const QString &name, bool, const QString &) override
    {
        return name == QLatin1String("Target") ? QStringLiteral("MSP430F149") : QString();
    }
    void processEvents() override {}
};

} // namespace

int main()
{
    BenchHost host;
    MSP430Monitor monitor(&host);
    monitor.connect(QString(), false);
    // R4 = 250 rounds of 1000 x (ADD R5,R6; XOR R6,R7; DEC R5; JNZ), then 0x4343: about 1 M
    // instructions.
    const uint16_t program[] = {0x4034, 250, 0x4035, 1000, 0x5506, 0xE607, 0x8315, 0x23FC, 0x8314, 0x23F8, 0x4343};
    monitor.pokeUint16Array(0x1100, sizeof program / 2, program);
    const uint16_t vector = 0x1100;
    monitor.pokeUint16Array(0xFFFE, 1, &vector);
    std::printf("%-12s %14s %12s\n", "breakpoints", "instructions", "M/s");
    for (int count : {0, 10, 100}) {
        std::vector<TargetBreakpoint> breakpoints(size_t(count), TargetBreakpoint(0x8000));
        for (size_t i = 0; i < breakpoints.size(); ++i) {
            breakpoints[i].address = 0x8000 + 2 * uint32_t(i);
            breakpoints[i].accessType = i % 2 ? 1 : 0; // execute and read conditions
            monitor.setBreakpoint(&breakpoints[i]);
        }
        monitor.reset(true, false);
        QElapsedTimer timer;
        timer.start();
        monitor.go();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        std::printf("%-12d %14u %12.1f\n", count, monitor.instructionCount(), monitor.instructionCount() / seconds / 1e6);
        monitor.clearBreakpoints(true);
    }
    return 0;
}
