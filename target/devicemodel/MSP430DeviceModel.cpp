// The device model: memory with flash rules, run control in bounded slices and the EEM
// register file whose triggers watch every access of the execution core.
#include "target/devicemodel/MSP430DeviceModel.h"

#include <algorithm>

namespace {

// Base-15 digit of each 4-bit code of the cycle counter; code 15 is not used.
constexpr uint8_t counterDigit[16] = {0, 1, 2, 7, 5, 3, 8, 11, 14, 6, 4, 10, 13, 9, 12, 0};

// Accesses each access type matches (bits of MSP430DeviceModel::Access); the DMA-only types
// match nothing, as the model has no DMA.
constexpr unsigned accessMask[16] = {
    1,      // IFetch: the opcode fetch
    1,      // IFetch Hold
    4 | 8,  // No IFetch
    15,     // Don't care
    4,      // No IFetch & Read
    8,      // No IFetch & Write
    1 | 2 | 4, // Read
    8,      // Write
    4 | 8,  // No IFetch & No DMA
    0,      // DMA
    15,     // No DMA
    8,      // Write & No DMA
    4,      // No IFetch & Read & No DMA
    1 | 2 | 4, // Read & No DMA
    0,      // Read & DMA
    0,      // Write & DMA
};

constexpr uint32_t stopReaction = 0x80;
constexpr uint32_t traceReaction = 0x98;
constexpr uint32_t storageIndex = 0x9A;
constexpr uint32_t storagePosition = 0x9B;
constexpr uint32_t storageData = 0x9D;
constexpr uint32_t storageControlWrite = 0x9E;
constexpr uint32_t storageControlRead = 0x9F;
constexpr uint32_t sequencerA = 0xA0;
constexpr uint32_t sequencerB = 0xA2;
constexpr uint32_t sequencerControl = 0xA6;
constexpr uint32_t counterControl = 0xB0;
constexpr uint32_t counterValue = 0xB2;
constexpr uint32_t counterHigh = 0xB4;
constexpr uint32_t eventCount = 0xB6;
constexpr uint32_t counterReaction = 0xBE;

} // namespace

bool MSP430ModelLayout::fromDeviceList(const MSP430DeviceList *list, int32_t index, MSP430ModelLayout &layout)
{
    if (!list || index < 0 || index >= list->count(list) || !list->select(list, index))
        return false;
    auto value = [list](MSP430DeviceValue position) { return position ? uint32_t(position(list)) : 0u; };
    layout.name = list->deviceName(list);
    const bool second = !value(list->firstRamRangeOnly) && value(list->secondRamStart);
    layout.ramStart = second ? value(list->secondRamStart) : value(list->ramStart);
    layout.ramEnd = second ? value(list->secondRamEnd) : value(list->ramEnd);
    layout.infoStart = value(list->infoStart);
    layout.infoEnd = value(list->infoEnd);
    layout.infoSegmentSize = value(list->infoSegmentSize);
    layout.flashStart = value(list->flashStart);
    layout.flashEnd = value(list->flashEnd);
    layout.bslStart = value(list->bslStart);
    layout.bslEnd = value(list->bslEnd);
    layout.peripheralEnd = value(list->peripheralEnd);
    layout.multiplierBase = value(list->multiplierBase);
    layout.busTriggers = int(value(list->busTriggerCount));
    layout.registerTriggers = int(value(list->registerTriggerCount));
    layout.combinationTriggers = int(value(list->combinationTriggerCount));
    layout.extendedCpu = value(list->isExtendedCpu) != 0;
    layout.fram = value(list->hasFram) != 0;
    layout.cycleCounter = layout.bslStart == 0x1000;
    return true;
}

MSP430DeviceModel::MSP430DeviceModel(const MSP430ModelLayout &layout)
    : m_layout(layout), m_memory(0x100000, 0xCD), m_multiplier(true)
{
    setExtendedCpu(layout.extendedCpu);
    eraseAll();
    if (layout.bslStart && layout.bslEnd >= layout.bslStart)
        std::fill(m_memory.begin() + layout.bslStart, m_memory.begin() + layout.bslEnd + 1, 0xFF);
    reset();
}

MSP430DeviceModel::~MSP430DeviceModel() = default;

// ---- Memory

bool MSP430DeviceModel::isFlash(uint32_t address) const
{
    if (m_layout.fram)
        return false;
    return (address >= m_layout.flashStart && address <= m_layout.flashEnd)
           || (address >= m_layout.infoStart && address <= m_layout.infoEnd)
           || (m_layout.bslStart == 0x1000 && address >= m_layout.bslStart && address <= m_layout.bslEnd);
}

bool MSP430DeviceModel::segmentOf(uint32_t address, uint32_t &start, uint32_t &size) const
{
    if (!isFlash(address))
        return false;
    if (address >= m_layout.infoStart && address <= m_layout.infoEnd) {
        size = std::max<uint32_t>(m_layout.infoSegmentSize, 1);
        start = m_layout.infoStart + (address - m_layout.infoStart) / size * size;
        return true;
    }
    size = 512;
    start = address & ~uint32_t(511);
    if (address >= m_layout.flashStart && start < m_layout.flashStart) {
        start = m_layout.flashStart;
        size = (m_layout.flashStart | 511) + 1 - m_layout.flashStart;
    }
    return true;
}

bool MSP430DeviceModel::readMemory(uint32_t address, uint8_t *buffer, uint32_t length) const
{
    if (address >= 0x100000 || length > 0x100000 - address)
        return false;
    std::copy_n(m_memory.begin() + address, length, buffer);
    return true;
}

bool MSP430DeviceModel::writeMemory(uint32_t address, const uint8_t *data, uint32_t length)
{
    if (address >= 0x100000 || length > 0x100000 - address)
        return false;
    for (uint32_t i = 0; i < length; ++i) {
        uint8_t &byte = m_memory[address + i];
        byte = isFlash(address + i) ? uint8_t(byte & data[i]) : data[i];
    }
    return true;
}

bool MSP430DeviceModel::eraseSegments(uint32_t address, uint32_t length)
{
    bool any = false;
    const uint32_t end = std::min<uint64_t>(uint64_t(address) + std::max<uint32_t>(length, 1), 0x100000);
    for (uint32_t at = address; at < end;) {
        uint32_t start = 0, size = 0;
        if (!segmentOf(at, start, size)) {
            ++at;
            continue;
        }
        std::fill_n(m_memory.begin() + start, size, 0xFF);
        any = true;
        at = start + size;
    }
    return any;
}

void MSP430DeviceModel::eraseAll()
{
    if (m_layout.flashEnd >= m_layout.flashStart)
        std::fill(m_memory.begin() + m_layout.flashStart, m_memory.begin() + std::min<uint32_t>(m_layout.flashEnd, 0xFFFFF) + 1, 0xFF);
    if (m_layout.infoEnd >= m_layout.infoStart && m_layout.infoStart)
        std::fill(m_memory.begin() + m_layout.infoStart, m_memory.begin() + m_layout.infoEnd + 1, 0xFF);
}

bool MSP430DeviceModel::cpuWritable(uint32_t address) const
{
    // Flash changes only through the debug access or an added flash controller.
    return !isFlash(address);
}

MSP430ModelPeripheral::~MSP430ModelPeripheral() = default;

uint32_t MSP430DeviceModel::peripheralRead(uint32_t address, uint32_t size)
{
    for (MSP430ModelPeripheral *peripheral : m_peripherals) {
        uint32_t value = 0;
        if (peripheral->read(address, size, value))
            return value & (size == 1 ? 0xFF : 0xFFFF);
    }
    const uint32_t base = m_layout.multiplierBase;
    if (base && address >= base && address - base < m_multiplier.blockSize())
        return m_multiplier.read(address - base) & (size == 1 ? 0xFF : 0xFFFF);
    return size == 1 ? m_memory[address] : rawWord(address);
}

bool MSP430DeviceModel::peripheralWrite(uint32_t address, uint32_t size, uint32_t value)
{
    for (MSP430ModelPeripheral *peripheral : m_peripherals)
        if (peripheral->write(address, size, value))
            return true;
    const uint32_t base = m_layout.multiplierBase;
    if (base && address >= base && address - base < m_multiplier.blockSize()) {
        m_multiplier.write(address - base, value);
        return true;
    }
    return false;
}

void MSP430DeviceModel::setRegisterValue(int number, uint32_t value)
{
    value &= m_layout.extendedCpu ? 0xFFFFF : 0xFFFF;
    if ((number & 15) == 0)
        value &= ~1u;
    m_registers[number & 15] = value;
}

// ---- Core accesses, each shown to the triggers

void MSP430DeviceModel::writeRegister(int number, uint32_t value)
{
    setRegisterValue(number, value);
    if (m_inInstruction && m_triggersActive && m_layout.registerTriggers > 0 && (number & 15) != 0)
        m_matched |= matchRegister(number & 15, m_registers[number & 15]);
}

uint32_t MSP430DeviceModel::readByte(uint32_t address)
{
    address &= 0xFFFFF;
    const uint32_t value = address <= m_layout.peripheralEnd ? peripheralRead(address, 1) : m_memory[address];
    if (m_inInstruction && m_triggersActive)
        note(matchBus(address, value, Read), address, value, StorageRead | StorageByte);
    return value;
}

void MSP430DeviceModel::writeByte(uint32_t address, uint32_t value)
{
    address &= 0xFFFFF;
    value &= 0xFF;
    if (m_inInstruction && m_triggersActive)
        note(matchBus(address, value, Write), address, value, StorageByte);
    if (address <= m_layout.peripheralEnd && peripheralWrite(address, 1, value))
        return;
    if (cpuWritable(address))
        m_memory[address] = uint8_t(value);
    else if (isFlash(address))
        for (MSP430ModelPeripheral *peripheral : m_peripherals)
            peripheral->flashWrite(address, 1, value);
}

uint32_t MSP430DeviceModel::readWord(uint32_t address)
{
    address &= 0xFFFFE;
    const uint32_t value = address <= m_layout.peripheralEnd ? peripheralRead(address, 2) : rawWord(address);
    if (m_inInstruction && m_triggersActive) {
        unsigned access = Read;
        if (address == (m_registers[0] & 0xFFFFF)) {
            // The opcode fetch was shown to the triggers before the instruction began.
            if (!m_opcodeSeen) {
                m_opcodeSeen = true;
                return value;
            }
            access = OperandFetch;
        }
        note(matchBus(address, value, access), address, value, StorageRead);
    }
    return value;
}

void MSP430DeviceModel::writeWord(uint32_t address, uint32_t value)
{
    address &= 0xFFFFE;
    value &= 0xFFFF;
    if (m_inInstruction && m_triggersActive)
        note(matchBus(address, value, Write), address, value, 0);
    if (address <= m_layout.peripheralEnd && peripheralWrite(address, 2, value))
        return;
    if (cpuWritable(address)) {
        m_memory[address] = uint8_t(value);
        m_memory[address + 1] = uint8_t(value >> 8);
    } else if (isFlash(address)) {
        for (MSP430ModelPeripheral *peripheral : m_peripherals)
            peripheral->flashWrite(address, 2, value);
    }
}

// ---- Triggers

bool MSP430DeviceModel::compare(uint32_t operand, uint32_t reference, uint32_t mask, unsigned comparison)
{
    const uint32_t care = ~mask & 0xFFFFF;
    operand &= care;
    reference &= care;
    switch (comparison & 3) {
    case 0: return operand == reference;
    case 1: return operand >= reference;
    case 2: return operand <= reference;
    default: return operand != reference;
    }
}

uint32_t MSP430DeviceModel::matchBus(uint32_t address, uint32_t value, unsigned access) const
{
    uint32_t bits = 0;
    for (int i = 0; i < m_layout.busTriggers; ++i) {
        const uint32_t control = m_eem[8 * i + 2];
        const unsigned type = ((control >> 1) & 3) | ((control >> 3) & 0xC);
        if (!(accessMask[type] & access))
            continue;
        const uint32_t operand = (control & 1) ? value : address;
        if (compare(operand, m_eem[8 * i], m_eem[8 * i + 4], (control >> 3) & 3))
            bits |= 1u << i;
    }
    return bits;
}

uint32_t MSP430DeviceModel::matchRegister(int number, uint32_t value) const
{
    uint32_t bits = 0;
    for (int j = 0; j < m_layout.registerTriggers; ++j) {
        const int i = m_layout.busTriggers + j;
        const uint32_t control = m_eem[8 * i + 2];
        if (control == 0 && m_eem[8 * i + 4] == 0)
            continue;
        if (int((control >> 8) & 0xF) == number && compare(value, m_eem[8 * i], m_eem[8 * i + 4], (control >> 3) & 3))
            bits |= 1u << i;
    }
    return bits;
}

uint32_t MSP430DeviceModel::firedCombinations(uint32_t matched) const
{
    uint32_t fired = 0;
    for (int i = 0; i < m_layout.combinationTriggers; ++i) {
        const uint32_t mask = m_eem[8 * i + 6];
        if (mask && (matched & mask) == mask)
            fired |= 1u << i;
    }
    return fired;
}

void MSP430DeviceModel::rearm()
{
    m_triggersActive = false;
    for (int i = 0; i < m_layout.combinationTriggers; ++i)
        m_triggersActive |= m_eem[8 * i + 6] != 0;
    m_triggersActive |= (m_eem[storageControlRead] & StorageEnable) != 0;
    m_triggersActive |= (m_eem[sequencerControl] & 1) != 0;
}

void MSP430DeviceModel::store(uint32_t address, uint32_t value, uint32_t kind)
{
    m_storage[m_storageWrite] = {address, value, kind};
    m_storageAny = true;
    if (++m_storageWrite == stateStorageEntries) {
        m_storageWrite = 0;
        m_storageWrapped = true;
    }
}

void MSP430DeviceModel::react(uint32_t fired, uint32_t address, uint32_t value, uint32_t kind)
{
    if ((m_eem[storageControlRead] & StorageEnable) && (fired & m_eem[traceReaction]))
        store(address, value, kind);
    if (fired & m_eem[counterReaction])
        ++m_eventCount;
}

uint32_t MSP430DeviceModel::sequence(uint32_t fired)
{
    if (!fired || !(m_eem[sequencerControl] & 1))
        return 0;
    // Four states, each with a configuration byte (0xA0: states 0 and 1, 0xA2: states 2 and 3):
    // bits 2-3 and 6-7 pick inputs A and B among four combination triggers (2 to 5, or 4 to 7 on
    // devices with more than 7), bits 0-1 and 4-5 the states they lead to. Entering state 3 fires
    // the output combination trigger; writing 0xA6 starts over at state 0.
    const bool upper = m_layout.combinationTriggers > 7;
    if ((m_eem[sequencerControl] & 2) && (fired & (1u << (upper ? 3 : 1)))) {
        m_sequencerState = 0;
        return 0;
    }
    const uint32_t word = m_eem[m_sequencerState < 2 ? sequencerA : sequencerB];
    const uint32_t c = (word >> (8 * (m_sequencerState & 1))) & 0xFF;
    const unsigned first = upper ? 4 : 2;
    uint32_t next = m_sequencerState;
    if (fired & (1u << (first + ((c >> 2) & 3))))
        next = c & 3;
    else if (fired & (1u << (first + ((c >> 6) & 3))))
        next = (c >> 4) & 3;
    const bool entersEnd = next == 3 && m_sequencerState != 3;
    m_sequencerState = next;
    return entersEnd ? 1u << (upper ? 7 : 5) : 0;
}

bool MSP430DeviceModel::executeOne(bool checkTriggers)
{
    const uint32_t pc = m_registers[0] & 0xFFFFF;
    const bool watch = m_triggersActive;
    const bool mayStop = checkTriggers && m_breakpointsArmed;
    uint32_t opcodeFired = 0;
    m_matched = 0;
    if (watch) {
        const uint32_t opcode = rawWord(pc);
        const uint32_t matched = matchBus(pc, opcode, OpcodeFetch);
        opcodeFired = firedCombinations(matched);
        opcodeFired |= sequence(opcodeFired);
        // Storage without trace triggers records every instruction it sees.
        if ((m_eem[storageControlRead] & StorageEnable) && !m_eem[traceReaction])
            store(pc, opcode, StorageFetch);
        if (opcodeFired) {
            react(opcodeFired, pc, opcode, StorageFetch);
            if (mayStop && (opcodeFired & m_eem[stopReaction])) {
                // A data-bus match is known only once the word was fetched: the PC has moved on.
                bool dataBus = false;
                for (int i = 0; i < m_layout.combinationTriggers; ++i)
                    if (opcodeFired & m_eem[stopReaction] & (1u << i))
                        for (int t = 0; t < m_layout.busTriggers; ++t)
                            if ((m_eem[8 * i + 6] >> t & 1) && (m_eem[8 * t + 2] & 1) && (matched >> t & 1))
                                dataBus = true;
                if (dataBus)
                    m_registers[0] = (pc + 2) & 0xFFFFF;
                m_state = BreakpointHit;
                return false;
            }
        }
        m_matched = matched;
    }
    m_inInstruction = watch;
    m_opcodeSeen = false;
    const int cycles = execute();
    m_inInstruction = false;
    m_cycles += uint64_t(cycles > 0 ? cycles : 1);
    if (watch && m_matched) {
        // Only what the execution added can fire now; the opcode fetch alone was looked at.
        uint32_t fired = firedCombinations(m_matched) & ~opcodeFired;
        fired |= sequence(fired);
        if (fired) {
            react(fired, m_lastAddress, m_lastValue, m_lastSignals);
            if (m_breakpointsArmed && (fired & m_eem[stopReaction])) {
                m_state = BreakpointHit;
                return false;
            }
        }
    }
    return true;
}

// ---- Run control

void MSP430DeviceModel::reset()
{
    m_registers.fill(0);
    m_registers[0] = rawWord(0xFFFE);
    m_state = Stopped;
}

void MSP430DeviceModel::run(bool breakpoints)
{
    m_breakpointsArmed = breakpoints;
    m_skipTriggers = true;
    m_state = Running;
}

void MSP430DeviceModel::step()
{
    const bool armed = m_breakpointsArmed;
    m_breakpointsArmed = false;
    executeOne(false);
    m_breakpointsArmed = armed;
    m_state = SingleStepped;
}

MSP430DeviceModel::State MSP430DeviceModel::runSlice(uint32_t maxInstructions)
{
    for (uint32_t n = 0; n < maxInstructions && m_state == Running; ++n) {
        // A processor with its clock off waits for an interrupt that the model never raises.
        if (m_registers[2] & 0x10)
            break;
        const bool check = !m_skipTriggers;
        m_skipTriggers = false;
        if (!executeOne(check))
            break;
    }
    return m_state;
}

// ---- EEM registers

uint32_t MSP430DeviceModel::encodeCycleCount(uint64_t cycles)
{
    uint8_t codeOf[15] = {};
    for (uint8_t code = 0; code < 15; ++code)
        codeOf[counterDigit[code]] = code;
    uint32_t code = 0;
    for (int i = 0; i < 8 && cycles; ++i) {
        code |= uint32_t(codeOf[cycles % 15]) << (4 * i);
        cycles /= 15;
    }
    return code;
}

uint64_t MSP430DeviceModel::decodeCycleCount(uint32_t code)
{
    uint64_t cycles = 0, weight = 1;
    for (int i = 0; i < 8; ++i, weight *= 15)
        cycles += counterDigit[(code >> (4 * i)) & 0xF] * weight;
    return cycles;
}

uint32_t MSP430DeviceModel::readEem(uint32_t reg)
{
    // A read names the odd half of a register pair: where the pair has a read view of its own
    // (storage position, data and control, the counter) that answers; otherwise the register.
    switch ((reg | 1) & 0xFF) {
    case storagePosition:
        return m_storageWrite << 10;
    case storageData: {
        const uint32_t index = m_eem[storageIndex];
        // The fourth word of an entry, its status, is never set here.
        return (index & 3) == 3 ? 0u : m_storage[(index >> 2) & 7][index & 3];
    }
    case storageControlRead:
        return (m_eem[storageControlRead] & ~uint32_t(StorageHasEntries | StorageWrapped))
               | (m_storageAny ? uint32_t(StorageHasEntries) : 0u) | (m_storageWrapped ? uint32_t(StorageWrapped) : 0u);
    case sequencerControl | 1:
        return (m_eem[sequencerControl] & ~uint32_t(0x300)) | m_sequencerState << 8;
    case counterValue | 1:
        return encodeCycleCount((m_counterRunning ? m_cycles : m_counterBase));
    case counterHigh | 1:
        return 0;
    case eventCount | 1:
        return m_eventCount;
    default:
        return m_eem[reg & 0xFE];
    }
}

void MSP430DeviceModel::writeEem(uint32_t reg, uint32_t value)
{
    reg &= 0xFF;
    switch (reg) {
    case storageControlWrite:
        if (value & StorageClear) {
            m_storage = {};
            m_storageWrite = 0;
            m_storageWrapped = false;
            m_storageAny = false;
        }
        m_eem[storageControlRead] = value & ~uint32_t(StorageClear);
        break;
    case counterControl:
        // 0 freezes the count for reading; any running setting lets it follow the core.
        m_counterRunning = value != 0;
        m_counterBase = m_cycles;
        m_eem[reg] = value;
        break;
    case sequencerControl:
        m_eem[reg] = value;
        m_sequencerState = 0;
        break;
    default:
        m_eem[reg] = value;
        break;
    }
    rearm();
}
