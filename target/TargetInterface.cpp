// The generic target's own state: its properties (two it keeps, seventeen it enters in the
// host's catalogue), connection choice, operation nesting, event scripts and script prelude.
#include "target/TargetInterface.h"

#include "core/HException.h"
#include "properties/PropertyValueList.h"
#include "target/TargetInterfaceHelperFunctions.h"

#include <QDomElement>
#include <QFileInfo>

namespace {

struct RegisteredProperty {
    const char *saveName;
    int type;
    const char *group;
    const char *shortText;
    const char *longText;
    int order;
};

// In the order they are created and registered.
const RegisteredProperty propertyTable[] = {
    {"target_loader_erase_all", PropertyClass::Enumeration, "Target Loader Options", "Erase All",
     "If set to <b>Yes</b>, all of the FLASH memory on the target will be erased prior to downloading the "
     "application. If set to <b>No</b>, only the areas of FLASH containing the program being downloaded will be "
     "erased. If set to <b>Default</b> the behaviour is target specific.",
     0},
    {"target_loader_no_load_sections", PropertyClass::StringList, "Loader Options", "No Load Sections",
     "Names of (loadable) sections not to load.", -84},
    {"arm_linker_jtag_pad_pre_ir", PropertyClass::IntegerRange, "JTAG Chain Options", "JTAG Instruction Bits Before",
     "Specifies the number of bits to pad the JTAG instruction register with the BYPASS instruction before the "
     "target.",
     0},
    {"arm_linker_jtag_pad_post_ir", PropertyClass::IntegerRange, "JTAG Chain Options", "JTAG Instruction Bits After",
     "Specifies the number of bits to pad the JTAG instruction register with the BYPASS instruction after the "
     "target.",
     0},
    {"arm_linker_jtag_pad_pre_dr", PropertyClass::IntegerRange, "JTAG Chain Options", "JTAG Data Bits Before",
     "Specifies the number of bits to pad the JTAG data register before the target.", 0},
    {"arm_linker_jtag_pad_post_dr", PropertyClass::IntegerRange, "JTAG Chain Options", "JTAG Data Bits After",
     "Specifies the number of bits to pad the JTAG data register after the target.", 0},
    {"target_script_file", PropertyClass::FileName, "Target Script Options", "Target Script File",
     "The target script file, the contents of this file are prepended to script project properties before they "
     "are executed.",
     0},
    {"target_reset_script", PropertyClass::JavaScript, "Target Script Options", "Reset Script",
     "The script that is executed when the target is reset.", 0},
    {"target_debug_interface_reset_script", PropertyClass::JavaScript, "Target Script Options",
     "Debug Interface Reset Script",
     "The script that is executed to reset the debug interface. If not specified the default debug interface "
     "reset will be carried out instead.",
     0},
    {"target_attach_script", PropertyClass::JavaScript, "Target Script Options", "Attach Script",
     "The script that is executed when the target is attached to.", 0},
    {"target_go_script", PropertyClass::JavaScript, "Target Script Options", "Run Script",
     "The script that is executed when the target is run.", 0},
    {"target_stop_script", PropertyClass::JavaScript, "Target Script Options", "Stop Script",
     "The script that is executed when the target is stopped.", 0},
    {"target_connect_script", PropertyClass::JavaScript, "Target Script Options", "Connect Script",
     "The script that is executed when the target is connected to.", 0},
    {"target_disconnect_script", PropertyClass::JavaScript, "Target Script Options", "Disconnect Script",
     "The script that is executed when the target is disconnected from.", 0},
    {"target_debug_begin_script", PropertyClass::JavaScript, "Target Script Options", "Debug Begin Script",
     "The script that is executed when the debugger begins a debug session.", 0},
    {"target_debug_end_script", PropertyClass::JavaScript, "Target Script Options", "Debug End Script",
     "The script that is executed when the debugger ends a debug session.", 0},
    {"target_extras_script", PropertyClass::JavaScript, "Target Script Options", "Target Extras Script",
     "The script that is executed to supply extra menu entries in the targets window context menu.", 0},
};

const QString debuggingPage = QStringLiteral("Debugging");

PropertyClass *makeRegisteredProperty(const RegisteredProperty &row)
{
    const QString name = QString::fromLatin1(row.saveName);
    const QString group = QString::fromLatin1(row.group);
    const QString shortText = QString::fromLatin1(row.shortText);
    const QString longText = QString::fromLatin1(row.longText);
    PropertyClass *property = nullptr;
    switch (row.type) {
    case PropertyClass::Enumeration:
        property = new PropertyClass(name, row.type, QStringList{"Yes", "No", "Default"}, debuggingPage, group,
                                     shortText, longText, QStringLiteral("Default"), row.order);
        break;
    case PropertyClass::IntegerRange:
        property = new PropertyClass(name, row.type, 0, 1024, debuggingPage, group, shortText, longText, 0, row.order);
        property->setSuffix(QStringLiteral("bits"));
        break;
    default:
        property = new PropertyClass(name, row.type, debuggingPage, group, shortText, longText, QString(), row.order);
        break;
    }
    return property;
}

// The catalogue keeps registered classes after their target is gone, so they live to the end of
// the process and nothing it holds ever dangles. They are the same for every target: one set,
// made by the first target, serves them all (a new set per target would make every target, and
// every run that makes one, keep its own copy for good).
const std::vector<std::unique_ptr<PropertyClass>> &registeredPropertyClasses()
{
    static const std::vector<std::unique_ptr<PropertyClass>> classes = [] {
        std::vector<std::unique_ptr<PropertyClass>> made;
        for (const RegisteredProperty &row : propertyTable)
            made.emplace_back(makeRegisteredProperty(row));
        return made;
    }();
    return classes;
}

} // namespace

QString TargetInterfacePropertyValue::value() const
{
    return m_text.isEmpty() ? propertyClass()->defaultText() : m_text;
}

ConnectionPropertyClass::ConnectionPropertyClass(TargetInterface *target, const QString &page)
    : PropertyClass(QStringLiteral("Connection"), PropertyClass::Enumeration, QStringList(), page,
                    QStringLiteral("Target"), QStringLiteral("Host Connection"),
                    QStringLiteral("Use Selected Connection"), QString(), -1000),
      m_target(target)
{
}

QString ConnectionPropertyClass::description() const
{
    return m_target->connectionDescription();
}

QStringList ConnectionPropertyClass::enumerates() const
{
    return m_target->hasConnectionChoices() ? m_target->connectionChoices() : QStringList();
}

TargetInterface::TargetInterface(unsigned capabilityBits, const QString &name, TargetInterfaceHelperFunctions *helpers)
    : ESClass(QStringLiteral("TargetInterface")), m_name(name), m_capabilityBits(capabilityBits), m_helpers(helpers)
{
    const QString page = name == QLatin1String("Generic") ? debuggingPage : QString();
    m_deviceTypeProperty = std::make_unique<PropertyClass>(
        QString(), PropertyClass::String, page, QStringLiteral("Target"), QStringLiteral("Device Type"),
        QStringLiteral("The detected type of the currently connected target device."));
    m_deviceTypeProperty->setReadOnly(true);
    m_deviceTypeValue = std::make_unique<TargetInterfacePropertyValue>(m_deviceTypeProperty.get());
    m_connectionProperty = std::make_unique<ConnectionPropertyClass>(this, page);
    m_connectionValue = std::make_unique<TargetInterfacePropertyValue>(m_connectionProperty.get());
    for (const std::unique_ptr<PropertyClass> &shared : registeredPropertyClasses()) {
        PropertyClass *property = shared.get();
        m_registered.push_back(property);
        if (m_helpers)
            m_helpers->registerPropertyClass(property);
    }
}

TargetInterface::~TargetInterface() = default;

PropertyClass *TargetInterface::registeredProperty(const QString &saveName) const
{
    for (PropertyClass *property : m_registered) {
        if (property->name() == saveName)
            return property;
    }
    return nullptr;
}

void TargetInterface::saveProperties(QDomElement &element)
{
    PropertyValueList values(false);
    savedPropertyValues(values);
    for (PropertyValue *value : values) {
        const PropertyClass *property = value->propertyClass();
        if (property->name().isEmpty() || property->readOnly())
            continue;
        const QString text = value->value();
        if (text != property->defaultText())
            element.setAttribute(property->name(), text);
    }
}

bool TargetInterface::loadProperties(const QDomElement &element)
{
    PropertyValueList values(false);
    propertyValues(values);
    for (PropertyValue *value : values) {
        const QString name = value->propertyClass()->name();
        if (!name.isEmpty() && element.hasAttribute(name))
            value->setValue(element.attribute(name));
    }
    return true;
}

void TargetInterface::setConnection(const QString &text)
{
    m_connectionValue->setValue(text);
}

QString TargetInterface::connection()
{
    const QString text = m_connectionValue->value();
    if (hasConnectionChoices()) {
        const QStringList choices = connectionChoices();
        if (choices.size() > 1)
            return choices.contains(text) ? text : choices.first();
    }
    return text;
}

bool TargetInterface::beginDebugSession()
{
    m_inDebugSession = true;
    return runDebugBeginScript();
}

bool TargetInterface::endDebugSession()
{
    const bool result = runDebugEndScript();
    m_inDebugSession = false;
    return result;
}

void TargetInterface::setCapability(unsigned mask, bool on)
{
    if (on)
        m_capabilityBits |= mask;
    else
        m_capabilityBits &= ~mask;
}

bool TargetInterface::attach()
{
    return runAttachScript();
}

bool TargetInterface::blankCheck()
{
    throw HException("Blank check not possible on this target interface");
}

void TargetInterface::propertyValues(PropertyValueList &list)
{
    if (isConnected() && !list.contains(m_deviceTypeValue.get()))
        list.append(m_deviceTypeValue.get());
    if (hasConnectionChoices() && !list.contains(m_connectionValue.get()))
        list.append(m_connectionValue.get());
}

QString TargetInterface::formatAddress(uint32_t address)
{
    return m_helpers ? m_helpers->formatAddress(address) : QString::asprintf("%05x", address);
}

bool TargetInterface::isNoLoadSection(const QString &sectionName)
{
    if (!m_helpers)
        return false;
    const QString value =
        m_helpers->propertyValue(registeredProperty(QStringLiteral("target_loader_no_load_sections")), false, QString());
    if (value.isEmpty())
        return false;
    return value.split(QLatin1Char(';')).contains(sectionName);
}

void TargetInterface::beginOperation()
{
    if (m_operationDepth++ == 0) {
        m_erasedCodeRanges.clear();
        m_erasedEepromRanges.clear();
        operationStarted();
    }
}

int TargetInterface::endOperation()
{
    if (m_operationDepth == 1) {
        try {
            operationFinished();
        } catch (...) {
            --m_operationDepth;
            throw;
        }
    }
    if (m_operationDepth != 0)
        --m_operationDepth;
    return m_operationDepth;
}

// ---- Scripts

QString TargetInterface::projectPropertyValue(const PropertyClass *property, bool expand, const QString &configuration)
{
    return m_helpers ? m_helpers->propertyValue(property, expand, configuration) : QString();
}

QString TargetInterface::loadTargetScriptFile(QString &path)
{
    path.clear();
    if (!m_helpers)
        return QString();
    path = m_helpers->projectTargetScriptFile();
    if (path.isEmpty())
        path = projectPropertyValue(registeredProperty(QStringLiteral("target_script_file")), true);
    if (path.isEmpty())
        return QString();
    m_helpers->addLogMessage(QStringLiteral("Loading target script file ") + fileNamePart(path));
    // The time is taken before the read: a file changed while it is read is read again next time.
    const QDateTime changed = QFileInfo(path).lastModified();
    const QString text = m_scriptFile.text(path, QString());
    m_scriptFile.remember(path, changed, QString());
    return text;
}

bool TargetInterface::runTargetScript(const QString &description, const QString &script)
{
    m_helpers->beginLogGroup(description, false, false, false);
    bool result = false;
    try {
        QString path;
        const QString prelude = loadTargetScriptFile(path);
        m_helpers->addLogMessage(QStringLiteral("Executing script ") + script);
        result = m_helpers->runScript(prelude + QLatin1Char('\n') + script, path);
    } catch (...) {
        m_helpers->endLogGroup(QString());
        throw;
    }
    m_helpers->endLogGroup(QString());
    return result;
}

QStringList TargetInterface::evaluateTargetScript(const QString &description, const QString &script)
{
    m_helpers->beginLogGroup(description, false, false, false);
    QStringList result;
    try {
        QString path;
        const QString prelude = loadTargetScriptFile(path);
        m_helpers->addLogMessage(QStringLiteral("Executing script ") + script);
        result = m_helpers->evaluateScript(prelude + QLatin1Char('\n') + script, path);
    } catch (...) {
        m_helpers->endLogGroup(QString());
        throw;
    }
    m_helpers->endLogGroup(QString());
    return result;
}

QString TargetInterface::eventScript(const char *saveName)
{
    return projectPropertyValue(registeredProperty(QString::fromLatin1(saveName)), false);
}

bool TargetInterface::runEventScript(const char *saveName, const QString &description)
{
    const QString script = eventScript(saveName);
    return script.isEmpty() ? true : runTargetScript(description, script);
}

bool TargetInterface::runResetScript(bool forDownload)
{
    return runEventScript("target_reset_script", forDownload ? QStringLiteral("Preparing target for download")
                                                             : QStringLiteral("Preparing target for user application"));
}

bool TargetInterface::hasDebugInterfaceResetScript()
{
    return !eventScript("target_debug_interface_reset_script").isEmpty();
}

bool TargetInterface::runDebugInterfaceResetScript()
{
    return runEventScript("target_debug_interface_reset_script", QStringLiteral("Executing debug interface reset script"));
}

bool TargetInterface::runAttachScript()
{
    return runEventScript("target_attach_script", QStringLiteral("Executing attach script"));
}

bool TargetInterface::runRunScript()
{
    return runEventScript("target_go_script", QStringLiteral("Executing run script"));
}

bool TargetInterface::runStopScript()
{
    return runEventScript("target_stop_script", QStringLiteral("Executing stop script"));
}

bool TargetInterface::runDebugBeginScript()
{
    return runEventScript("target_debug_begin_script", QStringLiteral("Executing debug begin script"));
}

bool TargetInterface::runDebugEndScript()
{
    return runEventScript("target_debug_end_script", QStringLiteral("Executing debug end script"));
}

bool TargetInterface::runConnectScript()
{
    return runEventScript("target_connect_script", QStringLiteral("Executing connect script"));
}

bool TargetInterface::runDisconnectScript()
{
    return runEventScript("target_disconnect_script", QStringLiteral("Executing disconnect script"));
}

QStringList TargetInterface::menuEntries()
{
    const QString script = eventScript("target_extras_script");
    if (!isConnected() || script.isEmpty())
        return QStringList();
    m_extraEntries = evaluateTargetScript(QStringLiteral("Executing target extras script"), script);
    QStringList names;
    for (qsizetype i = 0; i < m_extraEntries.size(); i += 2)
        names << m_extraEntries[i];
    return names;
}

void TargetInterface::executeMenuEntry(const QString &name)
{
    // An entry without a script (odd list) has nothing to run.
    for (qsizetype i = 0; i + 1 < m_extraEntries.size(); i += 2) {
        if (m_extraEntries[i] == name) {
            runTargetScript(QStringLiteral("Executing target extra ") + name, m_extraEntries[i + 1]);
            return;
        }
    }
}

QString TargetInterface::fileNamePart(const QString &path)
{
    qsizetype at = path.lastIndexOf(QLatin1Char('/'));
    if (at < 0)
        at = path.lastIndexOf(QLatin1Char(':'));
    return at < 0 ? path : path.mid(at + 1);
}
