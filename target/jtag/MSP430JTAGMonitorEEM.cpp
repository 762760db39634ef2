// The EEM half of the JTAG monitor: triggers allocated to breakpoint chains, the trigger of
// the breakpoint word 0x4343, the sequencer output, the state storage read as a trace and the
// cycle counter.
#include "target/jtag/MSP430JTAGMonitorInterface.h"

#include "core/HException.h"
#include "debugger/DebuggerTypes.h"
#include "target/TargetInterfaceHelperFunctions.h"

namespace {

constexpr uint32_t busControl(uint32_t bus, uint32_t accessType, uint32_t comparison)
{
    return bus | (accessType & 3) * 2 | comparison * 8 | (accessType & 0xC) * 8;
}

// Base-15 digit of each 4-bit code of the cycle counter.
constexpr uint8_t counterDigit[16] = {0, 1, 2, 7, 5, 3, 8, 11, 14, 6, 4, 10, 13, 9, 12, 0};

const char *const accessTypeNames[16] = {
    "IFetch", "IFetch Hold", "No IFetch", "Don't care", "No IFetch & Read", "No IFetch & Write", "Read", "Write",
    "No IFetch & No DMA", "DMA (Read or Write)", "No DMA", "Write & No DMA", "No IFetch & Read & No DMA",
    "Read & No DMA", "Read & DMA", "Write & DMA",
};

// A hardware breakpoint may name its trigger; without a number any trigger serves.
bool fixedNumber(const TargetBreakpoint *bp)
{
    return bp->fixedTrigger && bp->triggerNumber >= 0;
}

} // namespace

int32_t MSP430JTAGMonitorInterface::deviceValue(int position)
{
    const MSP430DeviceList *l = MSP430DeviceLibrary::devices();
    if (!l)
        return 0;
    MSP430DeviceValue value = nullptr;
    switch (position) {
    case 16: value = l->clockControlKind; break;
    case 22: value = l->busTriggerCount; break;
    case 34: value = l->registerTriggerCount; break;
    case 35: value = l->combinationTriggerCount; break;
    case 36: value = l->defaultModuleClock; break;
    case 40: value = l->generalClockBitCount; break;
    case 42: value = l->moduleClockBitCount; break;
    case 45: value = l->hasStateStorage; break;
    case 46: value = l->hasVariableWatches; break;
    case 47: value = l->hasCycleCounterReaction; break;
    case 48: value = l->hasSequencer; break;
    case 49: value = l->hasRangeTriggers; break;
    case 50: value = l->hasFullMask; break;
    case 51: value = l->cycleCounterCount; break;
    case 59: value = l->hasFram; break;
    default: break;
    }
    return value ? value(l) : 0;
}

QString MSP430JTAGMonitorInterface::deviceText(int position, int index)
{
    const MSP430DeviceList *l = MSP430DeviceLibrary::devices();
    if (!l)
        return {};
    MSP430DeviceIndexedText text = nullptr;
    switch (position) {
    case 41: text = l->generalClockBitName; break;
    case 43: text = l->moduleClockBitName; break;
    default: break;
    }
    const char *name = text ? text(l, index) : nullptr;
    return name ? QString::fromLatin1(name) : QString();
}

void MSP430JTAGMonitorInterface::modifyEEMRegister(uint32_t reg, uint32_t keep, uint32_t set)
{
    writeEEMRegister(reg, (readEEMRegister(reg + 1) & keep) | set);
}

void MSP430JTAGMonitorInterface::setTrigger(int index, uint32_t value, uint32_t control, uint32_t mask)
{
    writeEEMRegister(8 * uint32_t(index), value);
    writeEEMRegister(8 * uint32_t(index) + 2, control);
    writeEEMRegister(8 * uint32_t(index) + 4, mask);
}

// ---- Setup

void MSP430JTAGMonitorInterface::setupEem()
{
    TargetInterfaceHelperFunctions *host = helpers();
    if (host)
        host->beginLogGroup(QStringLiteral("EEM Capabilities"), false, false, false);
    auto line = [host](const QString &text) {
        if (host)
            host->addLogMessage(text);
    };
    m_busTriggers.assign(size_t(std::max(deviceValue(22), 0)), nullptr);
    m_registerTriggers.assign(size_t(std::max(deviceValue(34), 0)), nullptr);
    m_combinationTriggers.assign(size_t(std::max(deviceValue(35), 0)), nullptr);
    line(QStringLiteral("Number of MAB/MDB Triggers %1").arg(m_busTriggers.size()));
    if (deviceFlag(50))
        line(QStringLiteral("Full Mask Supported on MAB/MDB"));
    line(QStringLiteral("Number of Register Write Triggers %1").arg(m_registerTriggers.size()));
    line(QStringLiteral("Number of Combination Triggers %1").arg(m_combinationTriggers.size()));
    m_softwareBreakpointTrigger.reset();
    m_softwareBreakpointTriggerIndex = 0;
    if (optionIsYes(m_enableSoftwareBreakpoints) && !m_busTriggers.empty() && !m_combinationTriggers.empty()) {
        m_softwareBreakpointTrigger = std::make_unique<TargetBreakpoint>(breakpointWord);
        m_busTriggers[0] = m_softwareBreakpointTrigger.get();
        m_combinationTriggers[0] = m_softwareBreakpointTrigger.get();
    }
    if (deviceFlag(48))
        line(QStringLiteral("Trigger Sequencer Present"));
    if (deviceFlag(45))
        line(QStringLiteral("Trace Present"));
    switch (clockControlKind()) {
    case 0: line(QStringLiteral("No Clock Control Present")); break;
    case 1: line(QStringLiteral("Global Clock Control Present")); break;
    default: line(QStringLiteral("Module Clock Control Present")); break;
    }
    if (host)
        host->endLogGroup(QString());
}

void MSP430JTAGMonitorInterface::programSoftwareBreakpointTrigger()
{
    const uint32_t k = uint32_t(m_softwareBreakpointTriggerIndex);
    writeEEMRegister(8 * k, breakpointWord);
    writeEEMRegister(8 * k + 2, busControl(1, 0, 0));
    for (size_t i = 0; i < m_combinationTriggers.size(); ++i) {
        if (m_combinationTriggers[i] != m_softwareBreakpointTrigger.get())
            continue;
        writeEEMRegister(8 * uint32_t(i) + 6, 1u << k);
        modifyEEMRegister(StopReaction, 0xFFFFFFFF, 1u << i);
    }
}

void MSP430JTAGMonitorInterface::prepareDebugIO(uint32_t)
{
    if (m_softwareBreakpointTrigger)
        return;
    const int bus = firstFree(m_busTriggers);
    const int combination = firstFree(m_combinationTriggers);
    if (bus < 0 || combination < 0)
        throw HException("No breakpoints available to implement debugIO");
    m_softwareBreakpointTrigger = std::make_unique<TargetBreakpoint>(breakpointWord);
    m_softwareBreakpointTriggerIndex = bus;
    m_busTriggers[size_t(bus)] = m_softwareBreakpointTrigger.get();
    m_combinationTriggers[size_t(combination)] = m_softwareBreakpointTrigger.get();
    programSoftwareBreakpointTrigger();
}

// ---- Allocation

int MSP430JTAGMonitorInterface::firstFree(const std::vector<TargetBreakpoint *> &table, int from) const
{
    for (size_t i = size_t(from); i < table.size(); ++i)
        if (!table[i])
            return int(i);
    return -1;
}

int MSP430JTAGMonitorInterface::freeCount(const std::vector<TargetBreakpoint *> &table) const
{
    return int(std::count(table.begin(), table.end(), nullptr));
}

int MSP430JTAGMonitorInterface::takeBusTrigger(TargetBreakpoint *owner, uint32_t value, uint32_t control, uint32_t mask)
{
    const int index = firstFree(m_busTriggers);
    setTrigger(index, value, control, mask);
    m_busTriggers[size_t(index)] = owner;
    return index;
}

uint32_t MSP430JTAGMonitorInterface::reactionRegister(uint32_t action)
{
    switch (action) {
    case 1: return TraceReaction;
    case 2: return 0;
    case 3: return CounterReaction;
    default: return StopReaction;
    }
}

void MSP430JTAGMonitorInterface::refuse(TargetBreakpoint *breakpoint, const QString &message)
{
    clearBreakpoint(breakpoint);
    throw DebuggerBreakpointFailure(message);
}

uint32_t MSP430JTAGMonitorInterface::dataConditionBits(TargetBreakpoint *head, TargetBreakpoint *q)
{
    const bool withAddress = q == head || q->address != head->address;
    if (freeCount(m_busTriggers) < (withAddress ? 2 : 1))
        refuse(head, QStringLiteral("No more breakpoints available"));
    if (q->length > 2)
        refuse(head, QStringLiteral("Data valued breakpoints only supported on words"));
    if (q->comparison != TargetBreakpoint::Equal && !deviceFlag(49))
        refuse(head, QStringLiteral("No ranged breakpoints available"));
    if (q->comparison > 3)
        refuse(head, QStringLiteral("Unsupported comparison ==, >=, <= and != are supported"));
    if (!deviceFlag(50) && q->mask != 0xFF && q->mask != 0xFF00 && q->mask != 0xFFFF)
        refuse(head, QStringLiteral("Unsupported mask 0x00ff and 0xff00 are supported"));
    uint32_t bits = 0;
    if (withAddress)
        bits |= 1u << takeBusTrigger(head, q->address, busControl(0, q->accessType, 0), 0);
    bits |= 1u << takeBusTrigger(head, q->value, busControl(1, q->accessType, q->comparison), ~q->mask);
    return bits;
}

uint32_t MSP430JTAGMonitorInterface::conditionBits(TargetBreakpoint *bp, TargetBreakpoint *q)
{
    if (q->isRegister) {
        const int index = firstFree(m_registerTriggers);
        if (index < 0)
            refuse(bp, QStringLiteral("No register breakpoints available"));
        if (q->comparison > 3)
            refuse(bp, QStringLiteral("Unsupported comparison ==, >=, <=, != supported"));
        const uint32_t control = ((q->address << 8) & 0xFFF) | q->comparison * 8;
        const int trigger = int(m_busTriggers.size()) + index;
        setTrigger(trigger, q->dataValued ? q->value : 0, control, q->dataValued ? ~q->mask : 0xFFFFF);
        m_registerTriggers[size_t(index)] = bp;
        return 1u << trigger;
    }
    if (q->accessType == 0 && q->length == 1 && q->rangeMode == 0) {
        if (firstFree(m_busTriggers) < 0)
            refuse(bp, QStringLiteral("No more breakpoints available"));
        return 1u << takeBusTrigger(bp, q->address, busControl(0, 0, 0), 0);
    }
    if (q->dataValued)
        return dataConditionBits(bp, q);
    if (q->rangeMode == 1) {
        if (freeCount(m_busTriggers) < 2 || freeCount(m_combinationTriggers) < 2)
            refuse(bp, QStringLiteral("No more breakpoints available"));
        if (!deviceFlag(49))
            refuse(bp, QStringLiteral("No ranged breakpoints available"));
        if (fixedNumber(bp))
            refuse(bp, QStringLiteral("Inverse range breakpoints cannot have fixed breakpoint numbers"));
        // Below the range: a trigger combined on its own; above it: the returned bit.
        const int below = takeBusTrigger(bp, q->address - 1, busControl(0, q->accessType, 2), 0);
        const int combination = firstFree(m_combinationTriggers);
        writeEEMRegister(8 * uint32_t(combination) + 6, 1u << below);
        if (const uint32_t reaction = reactionRegister(bp->action))
            modifyEEMRegister(reaction, 0xFFFFFFFF, 1u << combination);
        m_combinationTriggers[size_t(combination)] = bp;
        return 1u << takeBusTrigger(bp, q->address + q->length, busControl(0, q->accessType, 1), 0);
    }
    int n = 0;
    while (n < 32 && (1u << n) < q->length)
        ++n;
    const bool power = (1u << n) == q->length && (q->address & (q->length - 1)) == 0;
    if (q->length <= 2 || (power && (deviceFlag(50) || n == 8 || n == 16))) {
        if (firstFree(m_busTriggers) < 0)
            refuse(bp, QStringLiteral("No more breakpoints available"));
        const uint32_t mask = q->length <= 2 ? 0 : q->length - 1;
        return 1u << takeBusTrigger(bp, q->address, busControl(0, q->accessType, 0), mask);
    }
    if (freeCount(m_busTriggers) < 2)
        refuse(bp, QStringLiteral("No more breakpoints available"));
    if (!deviceFlag(49))
        refuse(bp, QStringLiteral("No ranged breakpoints available"));
    uint32_t bits = 1u << takeBusTrigger(bp, q->address, busControl(0, q->accessType, 1), 0);
    bits |= 1u << takeBusTrigger(bp, q->address + q->length - 1, busControl(0, q->accessType, 2), 0);
    return bits;
}

bool MSP430JTAGMonitorInterface::setBreakpoint(TargetBreakpoint *bp)
{
    if (bp->accessType == 0 && bp->length == 1 && bp->rangeMode == 0 && !bp->fixedTrigger
        && optionIsYes(m_enableSoftwareBreakpoints)) {
        insertSoftwareBreakpoint(bp);
        return true;
    }
    if (firstFree(m_combinationTriggers) < 0)
        throw DebuggerBreakpointFailure(QStringLiteral("No more breakpoints available"));
    if (fixedNumber(bp) && bp->action != 2) {
        const size_t fixed = size_t(bp->triggerNumber);
        if (fixed >= m_combinationTriggers.size()
            || (m_combinationTriggers[fixed] && m_combinationTriggers[fixed] != m_sequencerTrigger.get()))
            throw DebuggerBreakpointFailure(QStringLiteral("Required hardware breakpoint is already in use"));
    }
    uint32_t bits = 0;
    for (TargetBreakpoint *q = bp; q; q = q->nextAnd)
        bits |= conditionBits(bp, q);
    int combination = fixedNumber(bp) ? bp->triggerNumber : firstFree(m_combinationTriggers);
    if (combination < 0 || size_t(combination) >= m_combinationTriggers.size())
        refuse(bp, QStringLiteral("No more breakpoints available"));
    writeEEMRegister(8 * uint32_t(combination) + 6, bits);
    if (const uint32_t reaction = reactionRegister(bp->action))
        modifyEEMRegister(reaction, 0xFFFFFFFF, 1u << combination);
    if (m_combinationTriggers[size_t(combination)] != m_sequencerTrigger.get() || !m_sequencerTrigger)
        m_combinationTriggers[size_t(combination)] = bp;
    return true;
}

bool MSP430JTAGMonitorInterface::clearBreakpoint(TargetBreakpoint *bp)
{
    for (size_t i = 0; i < m_busTriggers.size(); ++i) {
        if (m_busTriggers[i] == bp) {
            setTrigger(int(i), 0, 0, 0);
            m_busTriggers[i] = nullptr;
        }
    }
    for (size_t j = 0; j < m_registerTriggers.size(); ++j) {
        if (m_registerTriggers[j] == bp) {
            setTrigger(int(m_busTriggers.size() + j), 0, 0, 0);
            m_registerTriggers[j] = nullptr;
        }
    }
    for (size_t i = 0; i < m_combinationTriggers.size(); ++i) {
        if (m_combinationTriggers[i] != bp)
            continue;
        writeEEMRegister(8 * uint32_t(i) + 6, 0);
        if (const uint32_t reaction = reactionRegister(bp->action))
            modifyEEMRegister(reaction, ~(1u << i), 0);
        m_combinationTriggers[i] = nullptr;
    }
    removeSoftwareBreakpoint(bp);
    return true;
}

void MSP430JTAGMonitorInterface::clearBreakpoints(bool all)
{
    if (!m_halted && m_connected)
        stop();
    const bool keepTriggerZero = m_softwareBreakpointTrigger && optionIsYes(m_enableSoftwareBreakpoints);
    for (auto *table : {&m_busTriggers, &m_registerTriggers, &m_combinationTriggers})
        for (size_t i = 0; i < table->size(); ++i)
            if (!(keepTriggerZero && i == 0 && table != &m_registerTriggers))
                (*table)[i] = nullptr;
    if (!keepTriggerZero)
        m_softwareBreakpointTrigger.reset();
    std::string failure;
    try {
        removeAllSoftwareBreakpoints();
    } catch (const HException &e) {
        failure = e.message();
    }
    m_hitBreakpoints.clear();
    const size_t triggers = m_busTriggers.size() + m_registerTriggers.size();
    for (size_t i = 0; i < triggers; ++i)
        if (!(keepTriggerZero && i == 0))
            setTrigger(int(i), 0, 0, 0);
    for (size_t i = 0; i < m_combinationTriggers.size(); ++i)
        if (!(keepTriggerZero && i == 0))
            writeEEMRegister(8 * uint32_t(i) + 6, 0);
    writeEEMRegister(StopReaction, keepTriggerZero ? 1 : 0);
    endDebugSession(all);
    m_halted = false;
    m_cycles = 0;
    if (!failure.empty())
        throw HException(failure);
}

void MSP430JTAGMonitorInterface::configureSequencer(uint32_t enableBits, uint32_t valueA, uint32_t valueB,
                                                    const QString &action)
{
    writeEEMRegister(SequencerA, valueA);
    writeEEMRegister(SequencerB, valueB);
    writeEEMRegister(SequencerControl, enableBits);
    const size_t index = m_combinationTriggers.size() < 8 ? 5 : 7;
    const uint32_t bit = 1u << index;
    if (enableBits & 1) {
        uint32_t reaction = 0;
        if (action == QLatin1String("Stop"))
            reaction = StopReaction;
        else if (action == QLatin1String("Trace"))
            reaction = TraceReaction;
        else if (action == QLatin1String("Counter"))
            reaction = CounterReaction;
        if (reaction)
            modifyEEMRegister(reaction, 0xFFFFFFFF, bit);
        if (!m_sequencerTrigger)
            m_sequencerTrigger = std::make_unique<TargetBreakpoint>(0);
    } else {
        m_sequencerTrigger.reset();
        modifyEEMRegister(StopReaction, ~bit, 0);
        modifyEEMRegister(TraceReaction, ~bit, 0);
    }
    if (index < m_combinationTriggers.size())
        m_combinationTriggers[index] = m_sequencerTrigger.get();
}

// ---- Lists

QString MSP430JTAGMonitorInterface::accessTypeName(int index)
{
    return index >= 0 && index < 16 ? QString::fromLatin1(accessTypeNames[index]) : QString();
}

int MSP430JTAGMonitorInterface::defaultDataAccessType()
{
    return deviceFlag(51) ? 7 : 3;
}

int MSP430JTAGMonitorInterface::actionTypeCount()
{
    return deviceFlag(45) && deviceFlag(48) ? 3 : 1;
}

QString MSP430JTAGMonitorInterface::actionTypeName(int index)
{
    switch (index) {
    case 1: return QStringLiteral("Trace");
    case 2: return QStringLiteral("Sequencer");
    case 3: return QStringLiteral("Counter");
    default: return QStringLiteral("Stop");
    }
}

bool MSP430JTAGMonitorInterface::isTriggerUsed(int index)
{
    return index >= 0 && size_t(index) < m_combinationTriggers.size() && m_combinationTriggers[size_t(index)];
}

// ---- Trace

bool MSP430JTAGMonitorInterface::supportsTrace()
{
    return deviceFlag(45);
}

void MSP430JTAGMonitorInterface::setTraceEnabled(bool on)
{
    const uint32_t control = readEEMRegister(StorageControlRead);
    writeEEMRegister(StorageControlWrite, on ? control | 0x3 : control & ~uint32_t(0x3));
}

bool MSP430JTAGMonitorInterface::isTraceEnabled()
{
    return (readEEMRegister(StorageControlRead) & 0x1) != 0;
}

void MSP430JTAGMonitorInterface::clearTrace()
{
    writeEEMRegister(StorageControlWrite, readEEMRegister(StorageControlRead) | 0x40);
}

void MSP430JTAGMonitorInterface::startTraceRead()
{
    const uint32_t s = readEEMRegister(StorageControlRead);
    m_traceIndex = 0;
    m_traceRemaining = 0;
    if (!(s & 0x100))
        return;
    uint32_t b = 0;
    if ((s & 6) == 4)
        b = 2 + 2 * ((s >> 13) & 3);
    const uint32_t w = (readEEMRegister(StoragePosition) >> 10) & 7;
    if (s & 0x200) {
        m_traceIndex = w;
        m_traceRemaining = 8 - b;
    } else {
        m_traceIndex = b;
        m_traceRemaining = w;
    }
}

bool MSP430JTAGMonitorInterface::nextTraceEntry(uint32_t &address, uint32_t &value, uint64_t &cycles)
{
    cycles = 0;
    while (m_traceRemaining) {
        writeEEMRegister(StorageIndex, m_traceIndex * 4);
        address = readEEMRegister(StorageData);
        writeEEMRegister(StorageIndex, m_traceIndex * 4 + 1);
        value = readEEMRegister(StorageData);
        writeEEMRegister(StorageIndex, m_traceIndex * 4 + 2);
        const uint32_t control = readEEMRegister(StorageData);
        --m_traceRemaining;
        m_traceIndex = (m_traceIndex + 1) & 7;
        if (control & 1)
            return true;
    }
    return false;
}

// ---- Cycle counter

void MSP430JTAGMonitorInterface::readCycleCounter()
{
    if (!hasLoaderAt1000())
        return;
    writeEEMRegister(CounterControl, 0);
    const uint32_t v = readEEMRegister(CounterValue);
    readEEMRegister(CounterHigh);
    writeEEMRegister(CounterControl, 5);
    uint64_t cycles = 0, weight = 1;
    int highest = -1;
    for (int i = 0; i < 8; ++i)
        if ((v >> (4 * i)) & 0xF)
            highest = i;
    for (int i = 0; i <= highest; ++i, weight *= 15)
        cycles += counterDigit[(v >> (4 * i)) & 0xF] * weight;
    m_cycles = cycles;
}
