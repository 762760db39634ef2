// Peripheral-script settings and call plumbing of the simulator.
#include "target/simulator/monitor/PeripheralSimulator.h"

#include "properties/PropertyClass.h"
#include "target/TargetInterface.h"
#include "target/TargetInterfaceHelperFunctions.h"

namespace {

struct PeripheralProperties;
const PeripheralProperties &peripheralProperties(const QString &defaultFile);

struct PeripheralProperties {
    PropertyClass *file;
    PropertyClass *enable;
    PropertyClass *pollInterval;
};

// Shared by every simulator of the process; the host's catalogue keeps them.
const PeripheralProperties &peripheralProperties(const QString &defaultFile)
{
    static const PeripheralProperties properties = {
        new PropertyClass(QStringLiteral("peripheralFile"), PropertyClass::FileName, QString(),
                          QStringLiteral("Simulator Options"), QStringLiteral("Peripheral File"),
                          QStringLiteral("The script that simulates the peripherals. It defines reset(), "
                                         "pollForInterrupts(elapsedCycleCount), loadPeripheral(address, size, debug) "
                                         "and storePeripheral(address, size, value)."),
                          defaultFile),
        new PropertyClass(QStringLiteral("enablePeripheralFile"), QString(), QStringLiteral("Simulator Options"),
                          QStringLiteral("Enable Peripheral File"), QStringLiteral("Simulate peripherals with the peripheral file."),
                          false),
        new PropertyClass(QStringLiteral("interruptPollInterval"), PropertyClass::Integer, 0, 1000, QString(),
                          QStringLiteral("Simulator Options"), QStringLiteral("Interrupt Poll Interval"),
                          QStringLiteral("Poll for interrupts every N cycles."), 100),
    };
    return properties;
}

} // namespace

PeripheralSimulator::PeripheralSimulator(TargetInterface *target, const QString &defaultPeripheralFile)
    : m_peripheralTarget(target), m_defaultPeripheralFile(defaultPeripheralFile)
{
    const PeripheralProperties &properties = peripheralProperties(defaultPeripheralFile);
    m_pollInterval = properties.pollInterval;
    if (TargetInterfaceHelperFunctions *helpers = target ? target->helpers() : nullptr) {
        helpers->registerPropertyClass(properties.file);
        helpers->registerPropertyClass(properties.enable);
        helpers->registerPropertyClass(properties.pollInterval);
    }
}

PeripheralSimulator::~PeripheralSimulator() = default;

uint32_t PeripheralSimulator::interruptPollInterval()
{
    bool ok = false;
    const int value = m_peripheralTarget ? m_peripheralTarget->projectPropertyValue(m_pollInterval, true).toInt(&ok) : 0;
    return ok && value >= 0 ? uint32_t(value) : 100;
}

void PeripheralSimulator::connectPeripherals(const QString &)
{
    // Without a script engine there is no interpreter to load the file into (an interpreter a
    // host installed stays); say so when the user asked for the script.
    if (m_interpreter || !m_peripheralTarget || !m_peripheralTarget->helpers())
        return;
    const PeripheralProperties &properties = peripheralProperties(m_defaultPeripheralFile);
    if (m_peripheralTarget->projectPropertyValue(properties.enable, true) == QLatin1String("Yes"))
        m_peripheralTarget->helpers()->addLogMessage(
            QStringLiteral("The peripheral file is not loaded: this build has no script engine."));
}

void PeripheralSimulator::resetPeripherals()
{
    if (m_interpreter)
        evaluate(PeripheralScriptCalls::reset());
}

int32_t PeripheralSimulator::evaluate(const QString &text)
{
    return m_interpreter ? m_interpreter->evaluate(text) : PeripheralScriptCalls::noScript;
}

int32_t PeripheralSimulator::loadPeripheral(uint32_t address, uint32_t size, bool debug)
{
    return evaluate(PeripheralScriptCalls::loadPeripheral(address, size, debug));
}

void PeripheralSimulator::storePeripheral(uint32_t address, uint32_t size, uint32_t value)
{
    evaluate(PeripheralScriptCalls::storePeripheral(address, size, value));
}

uint32_t PeripheralSimulator::pollForInterrupts(uint32_t elapsedCycles)
{
    return uint32_t(evaluate(PeripheralScriptCalls::pollForInterrupts(elapsedCycles)));
}
