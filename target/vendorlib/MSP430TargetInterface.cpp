// The vendor-library target: every device operation is a library call whose failure raises
// the operation's prefix followed by the library's error text.
#include "target/vendorlib/MSP430TargetInterface.h"

#include "core/FilePath.h"
#include "core/HException.h"
#include "debugger/DebuggerTypes.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValueList.h"
#include "target/TargetInterfaceHelperFunctions.h"
#include "target/vendorlib/MSP430DllBinding.h"

#include <QFileInfo>

#include <cstring>

namespace {

constexpr int32_t halted(int32_t state)
{
    return state == MSP430_STATE_STOPPED || state == MSP430_STATE_SINGLE_STEP_COMPLETE || state == MSP430_STATE_BREAKPOINT_HIT;
}

const QString debugLibraryDefault = QStringLiteral("$(PackagesDir)/targets/msp430/MSP430$(HostDLL)");

// The message identifiers handed to MSP430_EEM_Init; the second reports a breakpoint hit.
const int32_t eemMessageIds[6] = {1, 2, 3, 4, 5, 6};

} // namespace

MSP430TargetInterface::MSP430TargetInterface(const QString &name, TargetInterfaceHelperFunctions *helpers)
    : MSP430JTAGMonitorInterface(name, helpers)
{
    const QString connection = QStringLiteral("Connection");
    m_classes[0] = std::make_unique<PropertyClass>(
        QStringLiteral("targetDllPath"), PropertyClass::FileName, QString(), connection,
        QStringLiteral("Target Driver DLL Path"), QStringLiteral("Specifies the path to use to load the MSP430 target driver DLL."),
        debugLibraryDefault);
    m_classes[1] = std::make_unique<PropertyClass>(QStringLiteral("isUsb"), QString(), connection, QStringLiteral("Is USB Device"),
                                                   QStringLiteral("The device is connected by USB."), true);
    m_classes[2] = std::make_unique<PropertyClass>(
        QStringLiteral("interfaceType"), PropertyClass::Enumeration,
        QStringList{QStringLiteral("JTAG"), QStringLiteral("Spy-Bi-Wire"), QStringLiteral("JTAG on Spy-Bi-Wire devices"),
                    QStringLiteral("Automatic")},
        QString(), connection, QStringLiteral("Interface Type"), QStringLiteral("The target interface type to use."),
        QStringLiteral("Automatic"));
    m_classes[3] = std::make_unique<PropertyClass>(QStringLiteral("vcc"), PropertyClass::Integer, 0, 5000, QString(), connection,
                                                   QStringLiteral("Vcc"),
                                                   QStringLiteral("Set the desired supply voltage (specified in millivolts)."), 3300);
    m_classes[3]->setSuffix(QStringLiteral("mV"));
    m_classes[4] = std::make_unique<PropertyClass>(QStringLiteral("version"), PropertyClass::String, QString(), connection,
                                                   QStringLiteral("Version"),
                                                   QStringLiteral("MSP430 target driver DLL version number."), QStringLiteral(""));
    m_classes[4]->setReadOnly(true);
    m_classes[5] = std::make_unique<PropertyClass>(
        QStringLiteral("DLLBreakpoints"), QString(), connection, QStringLiteral("Use MSP430 Breakpoints"),
        QStringLiteral("Use MSP430 target driver breakpoint implementation rather than EEM register access"), false);
    m_classes[6] = std::make_unique<PropertyClass>(
        QStringLiteral("upgradeFW"), QString(), connection, QStringLiteral("Check Firmware Version"),
        QStringLiteral("Check firmware version and upgrade with firmware in the MSP430.dll"), false);
    for (int i = 0; i < 7; ++i)
        m_values[i] = std::make_unique<TargetInterfacePropertyValue>(m_classes[i].get());
}

MSP430TargetInterface::~MSP430TargetInterface()
{
    // A connection left open at the end still gives the probe back; a connect that failed
    // after binding leaves the library to be released here, unless another target's connect
    // has bound it since.
    if (isConnected()) {
        try {
            disconnect();
        } catch (...) {
        }
    } else if (m_holdsLibrary && MSP430Dll::currentLibraryTarget() == this) {
        MSP430Dll::releaseMsp430Dll();
    }
    if (MSP430Dll::currentLibraryTarget() == this)
        MSP430Dll::setCurrentLibraryTarget(nullptr);
}

void MSP430TargetInterface::raise(const char *prefix)
{
    throw HException((QString::fromLatin1(prefix) + MSP430Dll::errorText()).toStdString());
}

bool MSP430TargetInterface::useDllBreakpoints()
{
    return dllBreakpointsValue()->value() == QLatin1String("Yes");
}

int32_t MSP430TargetInterface::releaseJtagArgument()
{
    return optionIsYes(releaseJTAGProperty()) ? 1 : 0;
}

QString MSP430TargetInterface::libraryPath()
{
    const QString text = targetDllPathValue()->value();
    QString path = helpers() ? helpers()->expandSystemMacros(text) : text;
    cleanPath(path);
    // The stand-in ships with the installation; a packages directory without a library of its
    // own uses the installation's.
    if (text == debugLibraryDefault && !path.isEmpty() && !QFileInfo::exists(path) && helpers()) {
        QString installed = helpers()->expandSystemMacros(QStringLiteral("$(KestDir)/targets/msp430/MSP430$(HostDLL)"));
        cleanPath(installed);
        if (QFileInfo::exists(installed))
            path = installed;
    }
    return path;
}

QStringList MSP430TargetInterface::connectionNames()
{
    const bool alreadyBound = m_holdsLibrary || MSP430Dll::isBound();
    if (!alreadyBound) {
        const QString path = libraryPath();
        if (path.isEmpty())
            throw HException("MSP430 target driver DLL path not specified");
        if (auto error = MSP430Dll::bindMsp430DllEntryPoints(path))
            throw HException(QString::asprintf("Cannot load target driver DLL %s : %s", qPrintable(path), qPrintable(*error))
                                 .toStdString());
    }
    QStringList names;
    int32_t count = 0;
    if (MSP430Dll::getNumberOfUsbIfs(&count) != -1) {
        for (int32_t i = 0; i < count; ++i) {
            char *name = nullptr;
            int32_t status = 0;
            if (MSP430Dll::getNameOfUsbIf(i, &name, &status) != -1 && name)
                names << QString::fromLocal8Bit(name);
        }
    }
    // A library that a connection uses stays bound.
    if (!alreadyBound) {
        MSP430Dll::close(0);
        MSP430Dll::releaseMsp430Dll();
    }
    return names;
}

void MSP430TargetInterface::connect(const QString &port, bool identify)
{
    MSP430Dll::setCurrentLibraryTarget(this);
    loadDevicesFromPath(false);
    if (isConnected())
        throw HException("target interface already connected");
    const QString path = libraryPath();
    if (path.isEmpty())
        throw HException("MSP430 target driver DLL path not specified");
    if (auto error = MSP430Dll::bindMsp430DllEntryPoints(path))
        throw HException(
            QString::asprintf("Cannot load target driver DLL %s : %s", qPrintable(path), qPrintable(*error)).toStdString());
    m_holdsLibrary = true;
    const QString portName = port.isEmpty() ? QStringLiteral("USB") : port;
    const QByteArray portText = portName.toLocal8Bit();
    int32_t version = 0;
    if (MSP430Dll::initialize(portText.constData(), &version) == -1) {
        const QString error = MSP430Dll::errorText();
        throw HException(("Can't connect to target " + portName + (error.isEmpty() ? QString() : ": " + error)).toStdString());
    }
    if ((version == -1 || version == 56) && upgradeFWValue()->value() == QLatin1String("Yes")) {
        if (helpers() && helpers()->askYesNo(QStringLiteral("Firmware Upgrade Required\nPress Yes To Upgrade")))
            MSP430Dll::fetFwUpdate(nullptr, &MSP430Dll::firmwareUpdateCallback, this);
        else if (helpers())
            helpers()->addLogError(QStringLiteral("Firmware upgrade required"));
        MSP430Dll::fetGetFwVersion(&version);
    }
    versionValue()->setValue(QString::number(version));
    if (MSP430Dll::vcc(vccValue()->value().toInt()) == -1)
        raise("Can't set VCC: ");

    char record[MSP430_IDENTIFY_RECORD_SIZE] = {};
    if (identify) {
        const QString type = interfaceTypeValue()->value();
        int32_t mode = -1;
        if (type == QLatin1String("JTAG"))
            mode = 0;
        else if (type == QLatin1String("Spy-Bi-Wire"))
            mode = 1;
        else if (type == QLatin1String("JTAG on Spy-Bi-Wire devices"))
            mode = 2;
        if (mode >= 0 && MSP430Dll::configure(MSP430_CONFIGURE_INTERFACE_MODE, mode) == -1)
            raise("Can't set target interface type: ");
        const int32_t result = MSP430Dll::identifyDevice(record, sizeof record, 0);
        const uint16_t identifier = uint16_t(uint8_t(record[2]) | uint8_t(record[3]) << 8);
        if (result == -1 || identifier == 0) {
            const QString error = MSP430Dll::errorText();
            MSP430Dll::close(0);
            throw HException(("Can't identify target device: " + error).toStdString());
        }
    } else {
        // Device names are written in any letter case.
        const QString wanted = firstIdentifyName();
        int32_t chosen = 0;
        char entry[MSP430_DEVICE_RECORD_SIZE] = {};
        for (int32_t index = 0; MSP430Dll::device(index, entry, sizeof entry) != -1; ++index) {
            entry[sizeof entry - 1] = 0;
            if (wanted.compare(QString::fromLatin1(entry + 4), Qt::CaseInsensitive) == 0) {
                chosen = index;
                break;
            }
        }
        MSP430Dll::identifyDevice(record, sizeof record, chosen);
    }
    if (useDllBreakpoints() && MSP430Dll::hasEemInit())
        MSP430Dll::eemInit(&MSP430Dll::eemEventCallback, nullptr, eemMessageIds);

    record[sizeof record - 1] = 0;
    const QByteArray name(record + 4);
    const MSP430DeviceList *devices = MSP430DeviceLibrary::devices();
    int32_t found = -1;
    const int32_t count = devices && devices->count ? devices->count(devices) : 0;
    for (int32_t i = 0; i < count && found < 0; ++i) {
        const char *listed = devices->name(devices, i);
        if (listed && name == listed)
            found = i;
    }
    if (found < 0) {
        MSP430Dll::close(0);
        throw HException(("Device not supported: " + QString::fromLocal8Bit(name)).toStdString());
    }
    devices->select(devices, found);
    MSP430Dll::setSystemEventHelpers(helpers());
    if (MSP430Dll::hasSystemNotifyCallback())
        MSP430Dll::setSystemNotifyCallback(&MSP430Dll::systemEventCallback);
    setupConnectedDevice(identify);
}

void MSP430TargetInterface::disconnect()
{
    if (!isConnected())
        throw HException("target interface not connected");
    try {
        clearBreakpoints(true);
        if (vccValue()->value().toInt() != 0)
            MSP430Dll::vcc(0);
        MSP430Dll::close(0);
    } catch (...) {
    }
    MSP430Dll::releaseMsp430Dll();
    m_holdsLibrary = false;
    m_libraryBreakpoints.clear();
    m_hitSet.clear();
    if (MSP430Dll::currentLibraryTarget() == this)
        MSP430Dll::setCurrentLibraryTarget(nullptr);
    MSP430Dll::setSystemEventHelpers(nullptr);
    releaseConnection();
    releaseDevices();
}

void MSP430TargetInterface::propertyValues(PropertyValueList &list)
{
    for (int i = 0; i < 7; ++i) {
        if (i == 4 && !isConnected())
            continue;
        if (!list.contains(m_values[i].get()))
            list.append(m_values[i].get());
    }
    MSP430JTAGMonitorInterface::propertyValues(list);
}

// ---- Memory operations

void MSP430TargetInterface::beginAccess()
{
    if ((bslStart() == 0x1000 || infoSegmentSize() == 64) && optionIsYes(unlockSegmentAProperty())
        && MSP430Dll::configure(MSP430_CONFIGURE_LOCKED_FLASH_ACCESS, 1) == -1)
        raise("Can't configure locked flash access: ");
    if (bslStart() == 0x1000 && optionIsYes(unlockBSLProperty()) && MSP430Dll::configure(MSP430_CONFIGURE_UNLOCK_BSL, 1) == -1)
        raise("Can't configure unlock BSL mode: ");
    MSP430Dll::configure(MSP430_CONFIGURE_MEMORY_ACCESS_END, 0);
}

void MSP430TargetInterface::endAccess()
{
    MSP430Dll::configure(MSP430_CONFIGURE_MEMORY_ACCESS_END, 1);
    reset(true, false);
}

void MSP430TargetInterface::eraseAll()
{
    TargetInterfaceHelperFunctions *host = helpers();
    if (host)
        host->beginLogGroup(QStringLiteral("Erasing all memory"), true, false, false);
    if (MSP430Dll::erase(MSP430_ERASE_ALL, int32_t(m_device.infoStart), 256) == -1) {
        const QString error = MSP430Dll::errorText();
        if (host)
            host->endLogGroup(QString());
        throw HException(("FLASH erase failed: " + error).toStdString());
    }
    if (host)
        host->endLogGroup(QString());
}

bool MSP430TargetInterface::compare(uint32_t address, uint32_t length, const uint8_t *bytes)
{
    // Breakpoint words in memory are not the program's: with any inserted the comparison reads
    // through the monitor, which puts the saved words back.
    if (softwareBreakpointCount() != 0)
        return MSP430JTAGMonitorInterface::compare(address, length, bytes);
    return MSP430Dll::verifyMem(int32_t(address), int32_t(length), reinterpret_cast<const char *>(bytes)) == 0;
}

// ---- Breakpoints

bool MSP430TargetInterface::setBreakpoint(TargetBreakpoint *bp)
{
    if (!useDllBreakpoints())
        return MSP430JTAGMonitorInterface::setBreakpoint(bp);
    if (optionIsYes(enableSoftwareBreakpointsProperty()) || bp->accessType != 0)
        throw DebuggerBreakpointFailure(QStringLiteral("Only hardware code breakpoints supported"));
    int32_t block[MSP430_BREAKPOINT_FIELDS] = {};
    block[1] = 1;
    block[2] = int32_t(bp->address);
    block[6] = 1;
    uint16_t handle = 0;
    if (MSP430Dll::eemSetBreakpoint(&handle, block) != 0)
        throw DebuggerBreakpointFailure(QString::asprintf("EEM_SetBreakpoint failed: %s", qPrintable(MSP430Dll::errorText())));
    m_libraryBreakpoints.push_back({handle, bp, bp->address});
    return true;
}

bool MSP430TargetInterface::clearBreakpoint(TargetBreakpoint *bp)
{
    if (!useDllBreakpoints())
        return MSP430JTAGMonitorInterface::clearBreakpoint(bp);
    const int32_t block[MSP430_BREAKPOINT_FIELDS] = {};
    for (auto entry = m_libraryBreakpoints.begin(); entry != m_libraryBreakpoints.end(); ++entry) {
        if (entry->record != bp)
            continue;
        uint16_t handle = entry->handle;
        if (MSP430Dll::eemSetBreakpoint(&handle, block) == 0) {
            m_libraryBreakpoints.erase(entry);
            return true;
        }
    }
    return false;
}

void MSP430TargetInterface::copyHitBreakpoints(std::set<TargetBreakpoint *> &hit)
{
    if (useDllBreakpoints())
        hit = m_hitSet;
    else
        MSP430JTAGMonitorInterface::copyHitBreakpoints(hit);
}

void MSP430TargetInterface::breakpointEvent()
{
    stop();
    const uint32_t pc = registerSet() ? registerSet()->pc() : 0;
    m_hitSet.clear();
    for (const LibraryBreakpoint &entry : m_libraryBreakpoints)
        if (entry.address == pc)
            m_hitSet.insert(entry.record);
}

void MSP430TargetInterface::prepareDebugIO(uint32_t controlWordAddress)
{
    if (useDllBreakpoints())
        MSP430Dll::configure(MSP430_CONFIGURE_DEBUG_IO_BREAKPOINT, 1);
    else
        MSP430JTAGMonitorInterface::prepareDebugIO(controlWordAddress);
}

// ---- Primitives

uint32_t MSP430TargetInterface::readEEMRegister(uint32_t reg)
{
    int32_t value = 0;
    if (MSP430Dll::eemReadRegisterTest(int32_t(reg | 1), &value) != 0)
        return 0xFFFFFFFF;
    return uint32_t(value);
}

int MSP430TargetInterface::writeEEMRegister(uint32_t reg, uint32_t value)
{
    return MSP430Dll::eemWriteRegister(int32_t(reg & ~1u), int32_t(value));
}

void MSP430TargetInterface::modifyEEMRegister(uint32_t reg, uint32_t keep, uint32_t set)
{
    writeEEMRegister(reg, set | (keep & readEEMRegister(reg + 1)));
}

void MSP430TargetInterface::setTrigger(int index, uint32_t value, uint32_t control, uint32_t mask)
{
    writeEEMRegister(8 * uint32_t(index), value);
    writeEEMRegister(8 * uint32_t(index) + 2, control);
    writeEEMRegister(8 * uint32_t(index) + 4, mask);
}

void MSP430TargetInterface::resetProcessor(bool stop)
{
    if (MSP430Dll::reset(7, stop ? 0 : 1, releaseJtagArgument()) == -1)
        raise("Processor reset failed: ");
}

void MSP430TargetInterface::pucReset()
{
    if (MSP430Dll::reset(1, 0, 0) == -1)
        raise("PUC reset failed: ");
}

void MSP430TargetInterface::deviceReadMemory(uint32_t address, uint32_t length, uint8_t *buffer)
{
    if (MSP430Dll::memory(int32_t(address), reinterpret_cast<char *>(buffer), int32_t(length), 1) == -1)
        raise("Memory read failed: ");
}

void MSP430TargetInterface::eraseFlash(uint32_t address, uint32_t length)
{
    if (MSP430Dll::erase(MSP430_ERASE_SEGMENT, int32_t(address), int32_t(length)) == -1)
        raise("FLASH erase failed: ");
}

void MSP430TargetInterface::deviceWriteMemory(uint32_t address, uint32_t length, const uint8_t *bytes)
{
    // The library takes a writable buffer but does not change it.
    if (MSP430Dll::memory(int32_t(address), const_cast<char *>(reinterpret_cast<const char *>(bytes)), int32_t(length), 0) == -1)
        raise("FLASH programming failed: ");
}

void MSP430TargetInterface::writeBackRegisters()
{
    MSP430Registers *registers = registerSet();
    if (!registers || registers->changedMask() == 0)
        return;
    int32_t values[MSP430_REGISTER_COUNT];
    for (int i = 0; i < MSP430_REGISTER_COUNT; ++i)
        values[i] = int32_t(registers->values()[i]);
    MSP430Dll::registers(values, int32_t(registers->changedMask()), 0);
}

void MSP430TargetInterface::readAllRegisters()
{
    MSP430Registers *registers = registerSet();
    if (!registers)
        return;
    int32_t values[MSP430_REGISTER_COUNT] = {};
    MSP430Dll::registers(values, 0xFFFF, 1);
    for (int i = 0; i < MSP430_REGISTER_COUNT; ++i)
        registers->values()[i] = uint32_t(values[i]);
    registers->setChangedMask(0);
}

void MSP430TargetInterface::run(bool free)
{
    if (!free) {
        MSP430Dll::configure(MSP430_CONFIGURE_RUN_TO_BREAKPOINT, 1);
        runMode(false);
        return;
    }
    writeBackRegisters();
    if (MSP430Dll::run(MSP430_RUN_FREE, releaseJtagArgument()) == -1)
        raise("Processor run failed: ");
}

void MSP430TargetInterface::runMode(bool step)
{
    writeBackRegisters();
    if (MSP430Dll::run(step ? MSP430_RUN_SINGLE_STEP : MSP430_RUN_TO_BREAKPOINT, 0) == -1)
        raise("Processor run failed: ");
}

TargetRegisterInterface *MSP430TargetInterface::getState()
{
    int32_t state = 0;
    if (MSP430Dll::state(&state, 1, nullptr) == -1)
        raise("Get state failed: ");
    readCycleCounter();
    readAllRegisters();
    return registerSet();
}

bool MSP430TargetInterface::isHalted()
{
    int32_t state = 0;
    if (MSP430Dll::state(&state, 0, nullptr) == -1)
        raise("Get processor state failed: ");
    const bool stopped = halted(state);
    if (stopped)
        readAllRegisters();
    readCycleCounter();
    return stopped;
}

void MSP430TargetInterface::endDebugSession(bool runFree)
{
    if (useDllBreakpoints()) {
        const int32_t block[MSP430_BREAKPOINT_FIELDS] = {};
        for (LibraryBreakpoint &entry : m_libraryBreakpoints)
            MSP430Dll::eemSetBreakpoint(&entry.handle, block);
        m_libraryBreakpoints.clear();
    }
    if (runFree)
        MSP430Dll::run(MSP430_RUN_FREE, releaseJtagArgument());
}

MSP430DLLTargetInterface::MSP430DLLTargetInterface(TargetInterfaceHelperFunctions *helpers)
    : MSP430TargetInterface(QStringLiteral("MSP430 DLL Interface"), helpers)
{
}
