// The target settings of the environment: two hidden stores of the Targets window and the
// switches for connecting, identifying, verifying, checking processors and differential
// download, shown on the options dialog's "Debugging" page.
#include "target/KestrumEnvironmentSettings.h"

#include "core/ProductIdentity.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

namespace {

struct Switch {
    EnvironmentPropertyValue *KestrumEnvironmentSettings::*member;
    const char *key;
    const char *shortText;
    const char *description;
    bool defaultOn;
};

QString shortProductName()
{
    MacroSystem *macros = macroSystem();
    const QString name = macros ? macros->macroValue(QStringLiteral("KestNameShort")) : QString();
    return name.isEmpty() ? productName() : name;
}

} // namespace

void KestrumEnvironmentSettings::defineSettings()
{
    EnvironmentSettings::defineSettings();
    const QString internal = QStringLiteral("(Internal)");
    auto hidden = [&](const char *key, int type) {
        PropertyClass *property = adoptClass(
            new PropertyClass(QString::fromLatin1(key), type, internal, internal, internal, internal, QString()));
        return new EnvironmentPropertyValue(property, VersionStore);
    };
    m_targets = hidden("Target/Targets", PropertyClass::String);
    m_initialisedTargets = hidden("Target/Initialised Targets", PropertyClass::StringList);

    // Members are named here rather than passed in, so the table cannot hand a value to the
    // wrong accessor.
    static const Switch switches[] = {
        {&KestrumEnvironmentSettings::m_autoConnect, "Target/Auto Connect", "Automatically Connect When Starting Debug",
         "Enable automatic connection to last connected target when debug start pressed.", true},
        {&KestrumEnvironmentSettings::m_autoDisconnect, "Target/Auto Disconnect",
         "Automatically Disconnect When Stopping Debug", "Enable automatic disconnection on debug stop.", false},
        {&KestrumEnvironmentSettings::m_identify, "Target/Identify", "Identify Target On Connect",
         "Note that turning this off may make a malfunctioning target connection appear as if it is working.", true},
        {&KestrumEnvironmentSettings::m_loadVerification, "Target/Enable Load Verification",
         "Verify Program After Download", "Verify that a program has been successfully downloaded after download.",
         true},
        {&KestrumEnvironmentSettings::m_processorCheck, "Target/Enable Processor Check",
         "Check Project And Target Processor Compatibility",
         "Verify that the project-defined processor is compatible with the connected target processor.", true},
        {&KestrumEnvironmentSettings::m_differentialDownload, "Target/Enable Differential Download",
         "Enable Differential Download",
         "Verify the contents of memory prior to download and only download the code and data that is different.",
         true},
        {&KestrumEnvironmentSettings::m_backgroundTargetScan, "Environment/Targets Window/Background Target Scan",
         "Background Scan for Debug Pod Presence", nullptr, false},
        // A debugged program's system() runs a host command; only the user may allow that.
        {&KestrumEnvironmentSettings::m_allowSystemCommands, "Target/Allow Program System Commands",
         "Allow Debugged Programs To Run Host Commands",
         "Let a program under debug run commands on this computer through its system() call.", false},
    };
    const QString page = QStringLiteral("Debugging");
    for (const Switch &row : switches) {
        const QString description =
            row.description ? QString::fromLatin1(row.description)
                            : QStringLiteral("Scan USB devices to detect if debug pods are plugged in which may affect ")
                                  + shortProductName() + QStringLiteral(" response.");
        PropertyClass *property = adoptClass(new PropertyClass(QString::fromLatin1(row.key), page,
                                                               QStringLiteral("Target Options"),
                                                               QString::fromLatin1(row.shortText), description,
                                                               row.defaultOn));
        auto *value = new EnvironmentPropertyValue(property, VersionStore);
        addSetting(page, value);
        this->*row.member = value;
    }
}
