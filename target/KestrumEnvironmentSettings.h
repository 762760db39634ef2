// The environment settings of the target-debugging IDE: the general catalogue plus the
// settings that decide how targets connect, download and verify.
#pragma once

#include "properties/EnvironmentSettings.h"

class KestrumEnvironmentSettings : public EnvironmentSettings {
    Q_OBJECT
public:
    using EnvironmentSettings::EnvironmentSettings;

    // The base catalogue first, then the target settings in their fixed order.
    void defineSettings() override;

    // The target settings; null before defineSettings.
    EnvironmentPropertyValue *targets() const { return m_targets; }
    EnvironmentPropertyValue *initialisedTargets() const { return m_initialisedTargets; }
    EnvironmentPropertyValue *autoConnect() const { return m_autoConnect; }
    EnvironmentPropertyValue *autoDisconnect() const { return m_autoDisconnect; }
    EnvironmentPropertyValue *identify() const { return m_identify; }
    EnvironmentPropertyValue *loadVerification() const { return m_loadVerification; }
    EnvironmentPropertyValue *processorCheck() const { return m_processorCheck; }
    EnvironmentPropertyValue *differentialDownload() const { return m_differentialDownload; }
    EnvironmentPropertyValue *backgroundTargetScan() const { return m_backgroundTargetScan; }
    // Whether the debug I/O service runs a debugged program's system() requests.
    EnvironmentPropertyValue *allowSystemCommands() const { return m_allowSystemCommands; }

private:
    EnvironmentPropertyValue *m_targets = nullptr;
    EnvironmentPropertyValue *m_initialisedTargets = nullptr;
    EnvironmentPropertyValue *m_autoConnect = nullptr;
    EnvironmentPropertyValue *m_autoDisconnect = nullptr;
    EnvironmentPropertyValue *m_identify = nullptr;
    EnvironmentPropertyValue *m_loadVerification = nullptr;
    EnvironmentPropertyValue *m_processorCheck = nullptr;
    EnvironmentPropertyValue *m_differentialDownload = nullptr;
    EnvironmentPropertyValue *m_backgroundTargetScan = nullptr;
    EnvironmentPropertyValue *m_allowSystemCommands = nullptr;
};
