// The simulator's scriptable peripherals: the settings that name and enable a peripheral
// script, the script's own long-lived context (loaded at every connection, with WScript and the
// target's script object), and the calls into it. Without an enabled script every call answers
// "no script" and the simulator uses its own memory image.
#pragma once

#include "script/host/BuiltinScript.h"
#include "target/simulator/PeripheralScriptCalls.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class PropertyClass;
class TargetInterface;

class PeripheralSimulator : public BuiltinScript {
public:
    PeripheralSimulator(TargetInterface *target, const QString &defaultPeripheralFile);
    ~PeripheralSimulator() override;

    // A script interpreter exists.
    bool isActive() const { return m_interpreter != nullptr; }
    // Cycles between interrupt polls ("interruptPollInterval", default 100).
    uint32_t interruptPollInterval();
    // A new context with the script file when the script is enabled (a file that cannot be
    // read is skipped), then connect("device"); disabled, the simulator is left without one.
    void connectPeripherals(const QString &deviceName);
    // Runs the script's reset() and forgets which registers were written.
    void resetPeripherals();
    void releasePeripherals() { m_interpreter.reset(); }
    int32_t loadPeripheral(uint32_t address, uint32_t size, bool debug);
    void storePeripheral(uint32_t address, uint32_t size, uint32_t value);
    uint32_t pollForInterrupts(uint32_t elapsedCycles);
    // 205 without an interpreter; script exceptions pass as HException.
    int32_t evaluate(const QString &text);

    // The peripheral bytes written since the last reset (or connection), by the program or
    // the debugger. One never written holds the fill of the simulated memory, not a value
    // the device would have after its reset.
    void noteWritten(uint32_t address, uint32_t size);
    bool isWrittenSinceReset(uint32_t address) const { return address < m_written.size() && m_written[address]; }

    // For a host (or a test) that brings its own interpreter.
    void setInterpreter(std::unique_ptr<PeripheralScriptInterpreter> interpreter) { m_interpreter = std::move(interpreter); }

private:
    TargetInterface *m_peripheralTarget;
    QString m_defaultPeripheralFile;
    std::unique_ptr<PeripheralScriptInterpreter> m_interpreter;
    PropertyClass *m_pollInterval;
    // Grows to the highest address written; the peripherals are a few kilobytes at most.
    std::vector<bool> m_written;
};
