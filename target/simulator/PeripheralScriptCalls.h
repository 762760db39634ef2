// The one-line calls the simulator makes into a user's peripheral script, and the seam to the
// script interpreter: without an interpreter every call answers 205 and the image is used.
#pragma once

#include <QString>

#include <cstdint>

namespace PeripheralScriptCalls {

// The answer of every call when no script is loaded or its result is undefined.
constexpr int32_t noScript = 205;

QString reset();
QString pollForInterrupts(uint32_t elapsedCycles);
QString loadPeripheral(uint32_t address, uint32_t size, bool debug);
QString storePeripheral(uint32_t address, uint32_t size, uint32_t value);

} // namespace PeripheralScriptCalls

// A loaded peripheral script's interpreter. evaluate answers the numeric result truncated to
// an integer, or noScript for an undefined result; a script exception is thrown as HException
// (the Error's message, or "Uncaught exception: " and the thrown value).
class PeripheralScriptInterpreter {
public:
    virtual ~PeripheralScriptInterpreter() = default;
    virtual int32_t evaluate(const QString &text) = 0;
};
