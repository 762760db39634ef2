// Texts of the peripheral script calls: every number in lower-case hexadecimal after "0x",
// without leading zeros, each call on a line of its own.
#include "target/simulator/PeripheralScriptCalls.h"

namespace {

QString hex(uint32_t value) { return QStringLiteral("0x") + QString::number(value, 16); }

} // namespace

namespace PeripheralScriptCalls {

QString reset()
{
    return QStringLiteral("reset()\n");
}

QString pollForInterrupts(uint32_t elapsedCycles)
{
    return QStringLiteral("pollForInterrupts(") + hex(elapsedCycles) + QStringLiteral(")\n");
}

QString loadPeripheral(uint32_t address, uint32_t size, bool debug)
{
    return QStringLiteral("loadPeripheral(") + hex(address) + QStringLiteral(", ") + hex(size) +
           (debug ? QStringLiteral(", true)\n") : QStringLiteral(", false)\n"));
}

QString storePeripheral(uint32_t address, uint32_t size, uint32_t value)
{
    return QStringLiteral("storePeripheral(") + hex(address) + QStringLiteral(", ") + hex(size) + QStringLiteral(", ") +
           hex(value) + QStringLiteral(")\n");
}

} // namespace PeripheralScriptCalls
