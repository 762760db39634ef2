// Every device operation is a table call; a zero result becomes the operation's message with
// the table's last error. The device's watchdog control word never changes while the target
// holds the processor: reads show the saved word and writes replace only the saved word.
#include "target/quellink/MSP430TargetInterface2.h"

#include "core/HException.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValueList.h"
#include "script/engine/ESContext.h"
#include "target/TargetInterfaceHelperFunctions.h"
#include "target/simulator/MSP430DeviceLibrary.h"
#include "target/simulator/MSP430DeviceList.h"
#include "target/usb/JtagOperations.h"

#include <chrono>
#include <thread>
#include <vector>

namespace {

void pause50ms() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

const MSP430DeviceList *deviceList() { return MSP430DeviceLibrary::devices(); }

bool listFlag(MSP430DeviceValue MSP430DeviceList::*entry)
{
    const MSP430DeviceList *list = deviceList();
    return list && list->*entry && (list->*entry)(list) != 0;
}

enum Indicator { Idle = 0, Running = 1, Stopped = 2, Programming = 3, Error = 5 };

} // namespace

MSP430TargetInterface2::MSP430TargetInterface2(const QString &name, TargetInterfaceHelperFunctions *helpers)
    : MSP430JTAGMonitorInterface(name, helpers)
{
    m_enableRegulator = std::make_unique<PropertyClass>(QStringLiteral("enableRegulator"), QString(), QStringLiteral("Connection"),
                                                        QStringLiteral("Enable Regulator"),
                                                        QStringLiteral("Specifies whether the regulator is enabled when the target is connected."), true);
    m_enableRegulatorValue = std::make_unique<TargetInterfacePropertyValue>(m_enableRegulator.get());
}

MSP430TargetInterface2::~MSP430TargetInterface2()
{
    if (m_ops && isConnected()) {
        try {
            m_ops->disconnect(m_ops.get());
        } catch (...) {
        }
    }
}

void MSP430TargetInterface2::setOperations(std::unique_ptr<JtagOperations> ops) { m_ops = std::move(ops); }

std::unique_ptr<JtagOperations> MSP430TargetInterface2::takeOperations() { return std::move(m_ops); }

void MSP430TargetInterface2::raiseJtagError(const QString &message)
{
    QString text = message;
    if (m_ops) {
        m_ops->setIndicator(m_ops.get(), Error);
        if (const char *error = m_ops->takeLastError(m_ops.get()))
            text += QStringLiteral(": ") + QString::fromLocal8Bit(error);
    }
    throw HException(text.toStdString());
}

void MSP430TargetInterface2::raiseRangeError(const QString &message, uint32_t address, uint32_t length)
{
    const uint32_t first = address & 0xFFFF;
    raiseJtagError(message + QString::asprintf(" in range 0x%04X - 0x%04X", first, first + (length & 0xFFFF) - 1));
}

bool MSP430TargetInterface2::regulatorEnabled() { return m_enableRegulatorValue->value() == QLatin1String("Yes"); }

void MSP430TargetInterface2::propertyValues(PropertyValueList &list)
{
    if (!list.contains(m_enableRegulatorValue.get()))
        list.append(m_enableRegulatorValue.get());
    MSP430JTAGMonitorInterface::propertyValues(list);
}

void MSP430TargetInterface2::reattach()
{
    if (!m_jtagReleased)
        return;
    reconnect();
    m_ops->resetTap(m_ops.get());
    m_jtagReleased = false;
}

// ---- Script methods

ESObject *MSP430TargetInterface2::install(ESContext *context)
{
    ESObject *object = VobjTargetInterface::install(context);
    const QString prototype = QStringLiteral("MSP430TargetInterface2.prototype.");
    const struct {
        const char *name;
        int method;
        const char *help;
    } methods[] = {
        {"setNRST", SetNRSTMethod, "<b>TargetInterface.setNRST(level)</b> drives the device's reset pin to the level."},
        {"setTEST", SetTESTMethod, "<b>TargetInterface.setTEST(level)</b> drives the device's test pin to the level."},
    };
    for (const auto &m : methods)
        defineNativeMethod(context, object,
                           makeMethodSpec(QLatin1String(m.name), prototype + QLatin1String(m.name), 1, m.method, QLatin1String(m.help)),
                           context->functionPrototype(), this);
    return object;
}

void MSP430TargetInterface2::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                                  ESValue *arguments)
{
    const int method = function->nativeMethodId;
    if (method != SetNRSTMethod && method != SetTESTMethod) {
        VobjTargetInterface::call(context, function, thisObject, argumentCount, arguments);
        return;
    }
    if (!m_ops)
        raiseJtagError(QStringLiteral("Target interface not connected"));
    const int level = argumentCount > 0 && context->toBoolean(arguments[0]) ? 1 : 0;
    if (method == SetNRSTMethod)
        m_ops->setRST(m_ops.get(), level);
    else
        m_ops->setTST(m_ops.get(), level);
    arguments[0] = ESValue();
}

// ---- Connection

void MSP430TargetInterface2::connectDevice(bool identify)
{
    loadDevicesFromPath(false);
    JtagOperations *ops = m_ops.get();
    try {
        if (regulatorEnabled()) {
            ops->setTargetPower(ops, 1);
            pause50ms();
        }
        uint8_t id = 0;
        uint32_t core = 0;
        for (int attempt = 1; attempt <= 5 && core == 0; ++attempt) {
            const bool hasSBW = !jtagEntryIsMissing(ops->enableSBWJTAG);
            if ((attempt == 2 || attempt == 3) && hasSBW) {
                ops->enableSBWJTAG(ops);
            } else if (attempt >= 2) {
                ops->setRST(ops, 0);
                pause50ms();
                ops->setRST(ops, 1);
                pause50ms();
            }
            ops->resetTap(ops);
            if (ops->fuseBlown(ops) != 0)
                continue;
            id = ops->shiftInOutIR(ops, 0x14);
            if (id == 0x89)
                core = JtagOperations::Extended;
            else if (id == 0x91 || id == 0x99)
                core = JtagOperations::SecondGeneration;
        }
        if (core == 0) {
            if (regulatorEnabled())
                ops->setTargetPower(ops, 0);
            raiseJtagError(QStringLiteral("Cannot connect to target."));
        }
        ops->setTargetSettings(ops, core);
        selectDevice(identify, id);
    } catch (...) {
        ops->disconnect(ops);
        throw;
    }
    setupConnectedDevice(identify);
}

void MSP430TargetInterface2::selectDevice(bool identify, uint8_t id)
{
    JtagOperations *ops = m_ops.get();
    const MSP430DeviceList *list = deviceList();
    if (!list)
        throw HException("Unknown MSP430 device");
    const int32_t count = list->count(list);
    int32_t index = -1;
    if (identify) {
        ops->pucReset(ops, nullptr, nullptr);
        uint32_t address = 0x0FF0;
        if (id != 0x89) {
            ops->shiftInIR(ops, 135);
            address = ops->shiftInOutDR20(ops, 0) + 4;
        }
        index = identifyFromMemory(address);
    } else {
        // Device names are written in any letter case.
        const QString wanted = firstIdentifyName();
        for (int32_t i = 0; i < count && index < 0; ++i) {
            const char *name = list->name(list, i);
            if (name && wanted.compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0)
                index = i;
        }
    }
    // Index 0 is never taken as a found device.
    if (index <= 0)
        throw HException("Unknown MSP430 device");
    list->select(list, index);
    uint32_t flags = (id == 0x91 || id == 0x99) ? JtagOperations::SecondGeneration : 0;
    const std::pair<MSP430DeviceValue MSP430DeviceList::*, uint32_t> bits[] = {
        {&MSP430DeviceList::reloadsPcAfterAccess, 0x01}, {&MSP430DeviceList::hasExtraResetRegister, 0x02},
        {&MSP430DeviceList::pulsesEemOnSync, 0x04},      {&MSP430DeviceList::checksInstructionFetch, 0x08},
        {&MSP430DeviceList::isExtendedCpu, 0x10},        {&MSP430DeviceList::verifiesWith20BitAddress, 0x20},
        {&MSP430DeviceList::hasFastFlashErase, 0x40},
    };
    for (const auto &[entry, bit] : bits)
        if (listFlag(entry))
            flags |= bit;
    flags |= JtagOperations::SaveRam;
    ops->setTargetSettings(ops, flags);
    ops->flags = flags;
    setDeviceType(QString::fromLocal8Bit(list->deviceName(list)));
    ops->ramAddress = uint32_t(list->ramStart(list));
    adapterInfo(ops->getTargetVoltage(ops));
}

int MSP430TargetInterface2::identifyFromMemory(uint32_t address)
{
    JtagOperations *ops = m_ops.get();
    uint16_t words[8] = {};
    if (!ops->peekWords(ops, address, 8, words))
        return -1;
    uint8_t bytes[16];
    for (int i = 0; i < 8; ++i) {
        bytes[2 * i] = uint8_t(words[i]);
        bytes[2 * i + 1] = uint8_t(words[i] >> 8);
    }
    static const int positions[7] = {0, 1, 2, 3, 8, 9, 13};
    const MSP430DeviceList *list = deviceList();
    const int32_t count = list->count(list);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t *id = list->idRecord(list, i);
        if (!id)
            continue;
        bool match = true;
        for (int k = 0; k < 7 && match; ++k)
            match = id[k] == -1 || id[k] == bytes[positions[k]];
        if (!match)
            continue;
        if (id[7] == -1)
            return i;
        ops->shiftInIR(ops, 41);
        const uint8_t fuse = ops->shiftInOutDR8(ops, 0);
        if ((id[8] & id[7]) == (id[8] & fuse))
            return i;
    }
    return -1;
}

void MSP430TargetInterface2::disconnect()
{
    reattach();
    if (!isConnected() || !m_ops)
        raiseJtagError(QStringLiteral("Target interface not connected"));
    bool clearFailed = false;
    try {
        clearBreakpoints(true);
    } catch (const HException &) {
        clearFailed = true;
    }
    if (!clearFailed && regulatorEnabled()) {
        try {
            m_ops->setTargetPower(m_ops.get(), 0);
        } catch (const HException &) {
        }
    }
    m_ops->disconnect(m_ops.get());
    m_jtagReleased = false;
    m_inDebugState = false;
    releaseConnection();
    releaseDevices();
}

// ---- Operations

void MSP430TargetInterface2::beginAccess()
{
    reattach();
    JtagOperations *ops = m_ops.get();
    ops->setIndicator(ops, Programming);
    if (is5xxFlashLayout() && optionIsYes(unlockSegmentAProperty()))
        ops->flags |= JtagOperations::UnlockSegmentA;
    if (hasLoaderAt1000() && optionIsYes(unlockBSLProperty())) {
        const uint16_t word = 3;
        ops->pokeWords(ops, 0x0182, 1, &word);
    }
    ops->flags &= ~uint32_t(JtagOperations::SaveRam);
    ops->setTargetSettings(ops, ops->flags);
}

void MSP430TargetInterface2::endAccess()
{
    reattach();
    JtagOperations *ops = m_ops.get();
    ops->setIndicator(ops, Stopped);
    ops->flags |= JtagOperations::SaveRam;
    ops->setTargetSettings(ops, ops->flags);
}

void MSP430TargetInterface2::eraseAll()
{
    reattach();
    TargetInterfaceHelperFunctions *host = helpers();
    if (host)
        host->beginLogGroup(QStringLiteral("Erasing all memory"), true, false, true);
    JtagOperations *ops = m_ops.get();
    if (is5xxFlashLayout() && !optionIsYes(unlockSegmentAProperty())) {
        for (uint32_t i = 0; i < 3; ++i) {
            const uint32_t segment = m_device.infoStart + i * m_device.infoSegmentSize;
            if (!ops->eraseSegment(ops, segment)) {
                if (host)
                    host->endLogGroup(QString());
                raiseRangeError(QStringLiteral("Erase bytes failed"), segment, m_device.infoSegmentSize);
            }
        }
    }
    const int done = ops->eraseAll(ops);
    if (host)
        host->endLogGroup(QString());
    if (!done)
        raiseJtagError(QStringLiteral("FLASH erase all failed"));
}

uint32_t MSP430TargetInterface2::readEEMRegister(uint32_t reg)
{
    uint32_t value = 0;
    m_ops->readEEMRegisters(m_ops.get(), reg, 1, &value);
    return value;
}

int MSP430TargetInterface2::writeEEMRegister(uint32_t reg, uint32_t value)
{
    if (reg == ModuleClockControl && listFlag(&MSP430DeviceList::firstRamRangeOnly)) {
        // The module clocks are switched through the device's own control words.
        const MSP430DeviceList *list = deviceList();
        for (int i = 0; i < 16; ++i) {
            const int32_t entry = list->moduleClockEntry ? list->moduleClockEntry(list, i) : 0;
            if (entry == 0)
                continue;
            const uint16_t select = uint16_t((entry - 0x6A00) & 0xFFFF);
            const uint16_t on = uint16_t((value >> i) & 1);
            writeWords(0x0110, 1, &select);
            writeWords(0x011E, 1, &on);
        }
        return 0;
    }
    return m_ops->writeEEMRegisters(m_ops.get(), reg, 1, &value);
}

void MSP430TargetInterface2::modifyEEMRegister(uint32_t reg, uint32_t keep, uint32_t set)
{
    m_ops->bitOpEEMRegister(m_ops.get(), reg, keep, set);
}

void MSP430TargetInterface2::setTrigger(int index, uint32_t value, uint32_t control, uint32_t mask)
{
    const uint32_t values[3] = {value, control, mask};
    m_ops->writeEEMRegisters(m_ops.get(), 8 * uint32_t(index), 3, values);
}

void MSP430TargetInterface2::resetProcessor(bool stop)
{
    reattach();
    uint32_t pc = 0;
    m_ops->pucReset(m_ops.get(), &pc, &m_savedWatchdog);
    MSP430Registers *registers = registerSet();
    registers->values()[0] = pc;
    m_ops->readCPURegisters(m_ops.get(), registers->values());
    registers->setChangedMask(0);
    m_inDebugState = true;
    m_ops->setIndicator(m_ops.get(), Stopped);
    if (!stop)
        runMode(false);
}

void MSP430TargetInterface2::pucReset() { m_ops->pucReset(m_ops.get(), nullptr, nullptr); }

void MSP430TargetInterface2::readWords(uint32_t address, uint32_t count, uint16_t *words)
{
    if (!m_ops->peekWords(m_ops.get(), address, count, words))
        raiseJtagError(QStringLiteral("Memory read failed"));
    if (address <= watchdogAddress && watchdogAddress < address + 2 * count)
        words[(watchdogAddress - address) / 2] = m_savedWatchdog;
}

void MSP430TargetInterface2::writeWords(uint32_t address, uint32_t count, const uint16_t *words)
{
    JtagOperations *ops = m_ops.get();
    uint32_t before = count;
    if (address <= watchdogAddress && watchdogAddress < address + 2 * count) {
        before = (watchdogAddress - address) / 2;
        m_savedWatchdog = words[before];
    }
    if (before > 0 && !ops->pokeWords(ops, address, before, words))
        raiseRangeError(QStringLiteral("Memory write failed"), address, 2 * before);
    if (before < count) {
        const uint32_t after = count - before - 1;
        const uint32_t at = watchdogAddress + 2;
        if (after > 0 && !ops->pokeWords(ops, at, after, words + before + 1))
            raiseRangeError(QStringLiteral("Memory write failed"), at, 2 * after);
    }
}

void MSP430TargetInterface2::pokeUint16Array(uint32_t address, uint32_t count, const uint16_t *values)
{
    reattach();
    if (count == 0)
        return;
    bool wasRunning = false;
    haltForAccess(wasRunning);
    writeWords(address, count, values);
    if (wasRunning)
        resumeAfterAccess();
}

bool MSP430TargetInterface2::peekUint16Array(uint32_t address, uint32_t count, uint16_t *values)
{
    reattach();
    if (count == 0)
        return true;
    bool wasRunning = false;
    haltForAccess(wasRunning);
    readWords(address, count, values);
    if (wasRunning)
        resumeAfterAccess();
    return true;
}

void MSP430TargetInterface2::deviceReadMemory(uint32_t address, uint32_t length, uint8_t *buffer)
{
    reattach();
    JtagOperations *ops = m_ops.get();
    auto bytes = [&](uint32_t at, uint32_t n, uint8_t *out) {
        if (!ops->peekBytes(ops, at, n, out))
            raiseJtagError(QStringLiteral("Memory read failed"));
    };
    if (length == 0)
        return;
    if (address < 0x100) {
        const uint32_t n = std::min(length, 0x100 - address);
        bytes(address, n, buffer);
        address += n;
        buffer += n;
        length -= n;
    } else if (address & 1) {
        bytes(address, 1, buffer);
        ++address;
        ++buffer;
        --length;
    }
    const uint32_t count = length / 2;
    if (count) {
        std::vector<uint16_t> words(count);
        readWords(address, count, words.data());
        for (uint32_t i = 0; i < count; ++i) {
            buffer[2 * i] = uint8_t(words[i]);
            buffer[2 * i + 1] = uint8_t(words[i] >> 8);
        }
        address += 2 * count;
        buffer += 2 * count;
        length -= 2 * count;
    }
    if (length)
        bytes(address, 1, buffer);
}

void MSP430TargetInterface2::eraseFlash(uint32_t address, uint32_t length)
{
    reattach();
    if (!m_ops->eraseSegment(m_ops.get(), address))
        raiseRangeError(QStringLiteral("Erase bytes failed"), address, length);
}

void MSP430TargetInterface2::deviceWriteMemory(uint32_t address, uint32_t length, const uint8_t *data)
{
    reattach();
    if (length == 0)
        return;
    JtagOperations *ops = m_ops.get();
    if (isFlashAddress(address) || isFlashAddress(address + length - 1)) {
        if (!ops->flashWriteBytes(ops, address, length, data, fastFlashEnabled() ? 1 : 0))
            raiseRangeError(QStringLiteral("FLASH programming failed"), address, length);
        return;
    }
    auto bytes = [&](uint32_t at, uint32_t n, const uint8_t *in) {
        if (!ops->pokeBytes(ops, at, n, in))
            raiseRangeError(QStringLiteral("Memory write failed"), at, n);
    };
    if (address < 0x100) {
        const uint32_t n = std::min(length, 0x100 - address);
        bytes(address, n, data);
        address += n;
        data += n;
        length -= n;
    } else if (address & 1) {
        bytes(address, 1, data);
        ++address;
        ++data;
        --length;
    }
    const uint32_t count = length / 2;
    if (count) {
        std::vector<uint16_t> words(count);
        for (uint32_t i = 0; i < count; ++i)
            words[i] = uint16_t(data[2 * i] | data[2 * i + 1] << 8);
        writeWords(address, count, words.data());
        address += 2 * count;
        data += 2 * count;
        length -= 2 * count;
    }
    if (length)
        bytes(address, 1, data);
}

uint16_t MSP430TargetInterface2::signature(uint32_t start, const uint8_t *bytes, uint32_t words)
{
    uint32_t psa = (start - 2) & 0xFFFF;
    for (uint32_t i = 0; i < words; ++i) {
        const uint32_t w = bytes ? uint32_t(bytes[2 * i] | bytes[2 * i + 1] << 8) : 0xFFFF;
        psa = (psa & 0x8000) ? (((psa ^ 0x0805) * 2 + 1) & 0xFFFF) : ((psa * 2) & 0xFFFF);
        psa ^= w;
    }
    return uint16_t(psa);
}

bool MSP430TargetInterface2::compare(uint32_t address, uint32_t length, const uint8_t *data)
{
    reattach();
    JtagOperations *ops = m_ops.get();
    if (length == 0)
        return true;
    if (address & 1) {
        uint8_t byte = 0;
        if (!ops->peekBytes(ops, address, 1, &byte))
            raiseJtagError(QStringLiteral("Memory read failed"));
        if (byte != (data ? data[0] : 0xFF))
            return false;
        ++address;
        --length;
        if (data)
            ++data;
    }
    const uint32_t words = length / 2;
    if (words) {
        const uint16_t device = ops->verifyPSAWords(ops, address, words);
        if (device != signature(address, data, words))
            return false;
    }
    if (length & 1) {
        uint8_t byte = 0;
        const uint32_t last = address + 2 * words;
        if (!ops->peekBytes(ops, last, 1, &byte))
            raiseJtagError(QStringLiteral("Memory read failed"));
        if (byte != (data ? data[2 * words] : 0xFF))
            return false;
    }
    return true;
}

// ---- Run control

void MSP430TargetInterface2::enterDebugState(uint32_t *registers, bool all)
{
    if (!m_ops->enterDebugState(m_ops.get(), registers, all ? 1 : 0, &m_savedWatchdog))
        raiseJtagError(QStringLiteral("Cannot enter debug state"));
    if (MSP430Registers *set = registerSet())
        set->setChangedMask(0);
    m_inDebugState = true;
    readCycleCounter();
}

void MSP430TargetInterface2::saveStepTrigger()
{
    m_ops->readEEMRegisters(m_ops.get(), 0, 4, m_savedStepTrigger);
    m_ops->readEEMRegisters(m_ops.get(), StopReaction, 1, &m_savedStopReaction);
    m_stepTriggerSaved = true;
}

void MSP430TargetInterface2::armStepTrigger()
{
    const uint32_t trigger[4] = {0, 0, 0xFFFFF, 1};
    m_ops->writeEEMRegisters(m_ops.get(), 0, 4, trigger);
    m_ops->bitOpEEMRegister(m_ops.get(), StopReaction, 0xFFFF, 1);
}

void MSP430TargetInterface2::restoreStepTrigger()
{
    if (!m_stepTriggerSaved)
        return;
    m_ops->writeEEMRegisters(m_ops.get(), 0, 4, m_savedStepTrigger);
    m_ops->bitOpEEMRegister(m_ops.get(), StopReaction, 0xFFFE, m_savedStopReaction & 1);
    m_stepTriggerSaved = false;
}

void MSP430TargetInterface2::run(bool free)
{
    if (free) {
        uint32_t *registers = registerSet()->values();
        m_ops->exitDebugState(m_ops.get(), registers, 0, &m_savedWatchdog);
        m_inDebugState = false;
        if (optionIsYes(releaseJTAGProperty())) {
            m_ops->disconnect(m_ops.get());
            m_jtagReleased = true;
        }
        return;
    }
    if (hasLoaderAt1000())
        writeEEMRegister(CounterControl, 0x45);
    runMode(false);
}

void MSP430TargetInterface2::runMode(bool step)
{
    if (step) {
        saveStepTrigger();
        armStepTrigger();
    }
    m_ops->exitDebugState(m_ops.get(), registerSet()->values(), 1, &m_savedWatchdog);
    m_inDebugState = false;
    m_ops->setIndicator(m_ops.get(), Running);
}

TargetRegisterInterface *MSP430TargetInterface2::getState()
{
    enterDebugState(registerSet()->values(), true);
    return registerSet();
}

void MSP430TargetInterface2::endDebugSession(bool runFree)
{
    m_stepTriggerSaved = false;
    if (runFree)
        runMode(false);
    m_ops->setIndicator(m_ops.get(), Idle);
    if (optionIsYes(releaseJTAGProperty())) {
        m_ops->disconnect(m_ops.get());
        m_jtagReleased = true;
    }
}

bool MSP430TargetInterface2::isHalted()
{
    reattach();
    if (!m_inDebugState) {
        if (!(readEEMRegister(GeneralControl) & 0x80)) {
            readCycleCounter();
            return false;
        }
        enterDebugState(registerSet()->values(), true);
        m_ops->setIndicator(m_ops.get(), Stopped);
    }
    restoreStepTrigger();
    return true;
}
