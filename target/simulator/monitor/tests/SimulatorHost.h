// A host for simulator targets in tests: project values by name, macros that point into the
// build tree, and a hook on the event processing that a run pumps every few thousand instructions.
#pragma once

#include "properties/PropertyClass.h"
#include "target/simulator/monitor/MSP430Monitor.h"
#include "target/testsupport/RecordingHelperFunctions.h"

#include <functional>

class SimulatorHost : public RecordingHelperFunctions {
public:
    QString propertyValueByName(const QString &name, bool, const QString &) override { return byName.value(name); }
    QString propertyValue(const PropertyClass *property, bool expand, const QString &configuration) override
    {
        // The identify string's default "$(Target)" names the project's device.
        if (property && property->name() == QLatin1String("msp430_identify_string") && !properties.contains(property->name()))
            return byName.value(QStringLiteral("Target"));
        return RecordingHelperFunctions::propertyValue(property, expand, configuration);
    }
    QString expandSystemMacros(const QString &text) override
    {
        QString result = text;
        result.replace(QStringLiteral("$(PackagesDir)"), QStringLiteral(TARVEX_ROOT_DIR));
        result.replace(QStringLiteral("$(KestDir)"), QStringLiteral(TARVEX_ROOT_DIR));
        result.replace(QStringLiteral("$(HostDLL)"), QStringLiteral(".so"));
        return result;
    }
    void processEvents() override
    {
        ++eventCalls;
        if (onEvents)
            onEvents();
    }

    QMap<QString, QString> byName;
    int eventCalls = 0;
    std::function<void()> onEvents;
};

// A connected simulator of the named device with words placed at an address, the reset
// vector pointing there, and the core reset.
inline void loadWords(MSP430Monitor &monitor, uint32_t address, std::initializer_list<uint16_t> words)
{
    std::vector<uint16_t> values(words);
    monitor.pokeUint16Array(address, uint32_t(values.size()), values.data());
    const uint16_t vector = uint16_t(address);
    monitor.pokeUint16Array(0xFFFE, 1, &vector);
    monitor.reset(true, false);
}
