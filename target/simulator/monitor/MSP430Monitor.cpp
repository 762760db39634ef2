// The core simulator target: device selection at connect, the memory and peripheral rules of
// every access, interrupts and the bootstrap-loader start-up.
#include "target/simulator/monitor/MSP430Monitor.h"

#include "core/HException.h"
#include "properties/PropertyClass.h"
#include "target/TargetInterfaceHelperFunctions.h"
#include "objfile/MSP430Decode.h"
#include "target/simulator/MSP430Step.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

constexpr uint32_t StatusGie = 0x8, StatusCpuOff = 0x10;

// Checks the loader's signatures, asks the loader whether to start and branches to it or to
// the reset vector: the start-up code of 5xx/6xx devices at 0x1A00.
constexpr uint16_t bslStartupRoutine[22] = {
    0x403C, 0x17F4, 0x4C2C, 0x903C, 0x3CA5, 0x200E, 0x403C, 0x17F6, 0x4C2C, 0x903C, 0xC35A,
    0x2008, 0x403C, 0x17F2, 0x4C2C, 0x134C, 0x932C, 0x2002, 0x4210, 0x17FA, 0x4210, 0xFFFE,
};

MSP430DeviceDescription builtInDevice(const QString &name, bool *found)
{
    MSP430DeviceDescription d;
    d.name = name.toUpper();
    *found = true;
    if (d.name == QLatin1String("MSP430F149")) {
        d.ramStart = 0x200, d.ramEnd = 0x9FF;
        d.flashStart = 0x1100, d.flashEnd = 0xFFFF;
        d.infoStart = 0x1000, d.infoEnd = 0x10FF, d.infoSegmentSize = 128;
        d.extendedCpu = false;
        d.interruptVectorCount = 16;
        d.peripheralStart = 0, d.wordPeripheralStart = 0x100, d.peripheralEnd = 0x1FF;
        d.multiplierBase = 0x130;
        d.bslStart = 0, d.bslEnd = 0;
    } else if (d.name == QLatin1String("MSP430F5335")) {
        d.ramStart = 0x1C00, d.ramEnd = 0x63FF;
        d.flashStart = 0x8000, d.flashEnd = 0x47FFF;
        d.infoStart = 0x1800, d.infoEnd = 0x19FF, d.infoSegmentSize = 128;
        d.extendedCpu = true;
        d.interruptVectorCount = 64;
        d.peripheralStart = 0, d.wordPeripheralStart = 0, d.peripheralEnd = 0xFFF;
        d.multiplierBase = 0x4C0;
        d.bslStart = 0x1000, d.bslEnd = 0x17FF;
    } else {
        *found = false;
    }
    return d;
}

PropertyClass *simulateBslProperty()
{
    static PropertyClass *property =
        new PropertyClass(QStringLiteral("simulateBSL"), QString(), QStringLiteral("Simulator Options"),
                          QStringLiteral("Simulate BSL"), QStringLiteral("Simulate the 5xx/6xx BSL device startup."), false);
    return property;
}

} // namespace

MSP430Monitor::MSP430Monitor(TargetInterfaceHelperFunctions *helpers)
    : SimulatedHMonitor(QStringLiteral("MSP430 Core Simulator"), true, helpers),
      MSP430MonitorInterface(helpers),
      TargetMemoryInterface(false, 2, true),
      PeripheralSimulator(this, QStringLiteral("$(KestDir)/targets/msp430peripherals.js")),
      m_simulateBsl(simulateBslProperty())
{
    setExtendedCpu(true);
    setAddressDigits(4);
    if (helpers)
        helpers->registerPropertyClass(m_simulateBsl);
}

MSP430Monitor::~MSP430Monitor()
{
    releaseDevice();
}

void MSP430Monitor::connect(const QString &, bool)
{
    const QString deviceName = helpers() ? helpers()->propertyValueByName(QStringLiteral("Target"), true, QString()) : QString();
    bool builtIn = false;
    MSP430DeviceDescription device = builtInDevice(deviceName, &builtIn);
    if (!builtIn) {
        // A failed selection would leave the library loaded with its first device selected,
        // and the next connect would take that one without asking: release it instead.
        try {
            loadDevices(true, defaultLibraryPath());
        } catch (...) {
            releaseDevices();
            throw;
        }
        m_libraryDevice = true;
        device = MSP430DeviceLibrary::selectedDevice();
    }
    m_device = device;
    // The device in its canonical spelling, however the user wrote it.
    setDeviceType(device.name.isEmpty() ? deviceName : device.name);

    const bool narrowMultiplier =
        helpers() && helpers()->propertyValueByName(QStringLiteral("build_use_hardware_multiplier"), true, QString()) ==
                         QLatin1String("16-Bit Multiplier");
    setExtendedCpu(m_device.extendedCpu);
    m_vectorBase = 0x10000 - 2 * std::min<uint32_t>(m_device.interruptVectorCount, 64);
    m_registers = std::make_unique<MSP430Registers>(m_device.extendedCpu);

    MSP430MemoryImage::Layout layout;
    layout.peripheralStart = m_device.peripheralStart;
    layout.wordPeripheralStart = m_device.wordPeripheralStart;
    layout.peripheralEnd = m_device.peripheralEnd;
    layout.ramStart = m_device.ramStart;
    layout.ramEnd = m_device.ramEnd;
    layout.flashStart = m_device.flashStart;
    layout.flashEnd = m_device.flashEnd;
    layout.infoStart = m_device.infoStart;
    layout.infoEnd = m_device.infoEnd;
    layout.multiplierBase = m_device.multiplierBase;
    layout.wideMultiplier = !narrowMultiplier;
    m_image = std::make_unique<MSP430MemoryImage>(layout);
    settleExecutionCounts();
    m_decodeCache.reset();

    clearMemoryDescription();
    addRegion(m_device.peripheralStart, m_device.peripheralEnd);
    addRegion(m_device.ramStart, m_device.ramEnd);
    addRegion(m_device.bslStart, m_device.bslEnd);
    addRegion(m_device.infoStart, m_device.infoEnd);
    addRegion(m_device.flashStart, m_device.flashEnd);
    setAddressDigits(m_device.flashEnd > 0xFFFF ? 5 : 4);

    m_simulatingBsl = projectPropertyValue(m_simulateBsl, true) == QLatin1String("Yes") && m_device.bslStart == 0x1000;
    if (m_simulatingBsl) {
        pokeUint16Array(bslRoutineAddress, 22, bslStartupRoutine);
        addRegion(bslRoutineAddress, bslRoutineAddress + 0x2B);
        m_registers->set(1, m_device.ramEnd + 1);
    }

    m_pendingInterrupts = 0;
    markConnected();
    allocateExecutionCounts(0, MSP430MemoryImage::size);
    connectPeripherals(deviceName);
}

void MSP430Monitor::addRegion(uint32_t first, uint32_t last)
{
    addMemoryDescription(first, last);
    m_image->addRegion(first, last);
}

void MSP430Monitor::releaseDevice()
{
    m_registers.reset();
    m_image.reset();
    settleExecutionCounts();
    m_decodeCache.reset();
    if (m_libraryDevice) {
        releaseDevices();
        m_libraryDevice = false;
    }
    releasePeripherals();
}

void MSP430Monitor::disconnect()
{
    if (deferWhileRunning(true))
        return;
    releaseDevice();
    SimulatedHMonitor::disconnect();
}

uint32_t MSP430Monitor::entryAddress()
{
    if (m_simulatingBsl)
        return bslRoutineAddress;
    return m_image ? imageWord(0xFFFE) : 0;
}

void MSP430Monitor::resetCore()
{
    m_lastPoll = 0;
    m_pendingInterrupts = 0;
    SimulatedHMonitor::resetCore();
    resetPeripherals();
}

void MSP430Monitor::initialiseMemory()
{
    if (!m_image || !m_registers)
        return;
    m_image->fill(m_device.ramStart, m_device.ramEnd, 0xCD);
    codeWritten(m_device.ramStart, m_device.ramEnd);
    m_registers->set(2, 0);
    m_registers->setPC(entryAddress() & ~1u);
}

void MSP430Monitor::go()
{
    if (!m_image || !m_registers)
        throw HException("The simulator is not connected");
    if (imageWord(m_registers->pc()) == breakpointWord)
        m_registers->setPC(m_registers->pc() + 2);
    SimulatedHMonitor::go();
}

int MSP430Monitor::executeInstruction()
{
    const uint32_t pc = m_registers->pc();
    if (m_registers->get(2) & StatusCpuOff)
        return 1;
    if (imageWord(pc) == breakpointWord) {
        m_stopped = true;
        return 0;
    }
    return msp430ExecuteStep(*this);
}

void MSP430Monitor::pollInterrupts(uint32_t sr)
{
    if ((sr & StatusGie) && isActive()) {
        const uint32_t vector = pollForInterrupts(uint32_t(m_cycles - m_lastPoll));
        if (vector >= m_vectorBase && vector <= 0xFFFE)
            m_pendingInterrupts |= uint64_t(1) << ((vector - m_vectorBase) / 2);
    }
    m_lastPoll = m_cycles;
    const uint32_t count = std::min<uint32_t>(m_device.interruptVectorCount, 64);
    const uint64_t pending = m_pendingInterrupts & (count == 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1);
    if (!pending) {
        // Asleep with interrupts disabled and no script that could raise one: nothing but the
        // user can wake it, so the run ends here.
        if ((sr & StatusCpuOff) && !(sr & StatusGie) && !isActive()) {
            m_halted = true;
            m_stopped = true;
        }
        return;
    }
    const int index = 63 - __builtin_clzll(pending);
    m_pendingInterrupts &= ~(uint64_t(1) << index);
    const uint32_t sp = (m_registers->get(1) - 4) & 0xFFFFF;
    m_registers->set(1, sp);
    writeWord(sp + 2, m_registers->pc() & 0xFFFF);
    writeWord(sp, sr & 0xFFFF);
    sr = m_registers->get(2) & ~(StatusGie | StatusCpuOff);
    m_registers->set(2, sr);
    m_registers->setPC(imageWord(m_vectorBase + 2 * uint32_t(index)));
}

void MSP430Monitor::interruptDescription(int index, QString &name, QString &description)
{
    name = QStringLiteral("Priority %1 - 0x%2").arg(index).arg(m_vectorBase + 2 * uint32_t(index), 0, 16);
    description = name;
}

void MSP430Monitor::triggerInterrupt(int index)
{
    // Only the device's own vectors can be raised.
    if (index >= 0 && uint32_t(index) < std::min<uint32_t>(m_device.interruptVectorCount, 64))
        m_pendingInterrupts |= uint64_t(1) << index;
}

void MSP430Monitor::eraseAll()
{
    if (m_image) {
        m_image->eraseAll();
        codeWritten(0, MSP430MemoryImage::size - 1);
    }
}

// ---- Processor accesses

uint32_t MSP430Monitor::peripheralRead(uint32_t address, uint32_t size, bool debug)
{
    const int offset = m_image->multiplierOffset(address);
    if (offset >= 0)
        return m_image->multiplier().read(uint32_t(offset)) & (size == 1 ? 0xFF : 0xFFFF);
    if (isActive())
        return uint32_t(loadPeripheral(address, size, debug)) & (size == 1 ? 0xFF : 0xFFFF);
    return size == 1 ? m_image->bytes()[address] : imageWord(address);
}

void MSP430Monitor::peripheralWrite(uint32_t address, uint32_t size, uint32_t value)
{
    const int offset = m_image->multiplierOffset(address);
    if (offset >= 0) {
        m_image->multiplier().write(uint32_t(offset), value);
        return;
    }
    if (isActive()) {
        storePeripheral(address, size, value);
        return;
    }
    noteWritten(address, size);
    uint8_t *bytes = m_image->bytes();
    bytes[address] = uint8_t(value);
    if (size == 2)
        bytes[address + 1] = uint8_t(value >> 8);
}

bool MSP430Monitor::isNeverWritten(uint32_t address, uint32_t length)
{
    // A script answers for every register it is asked about, with values of its own.
    if (!m_image || isActive() || length == 0)
        return false;
    for (uint32_t a = address; a - address < length; ++a)
        if (!m_image->isPeripheral(a) || m_image->multiplierOffset(a) >= 0 || isWrittenSinceReset(a))
            return false;
    return true;
}

uint32_t MSP430Monitor::readByte(uint32_t address)
{
    if (!m_image->accepts(address, 1)) {
        recordError(ReadOutsideMemory, address);
        return 0;
    }
    const uint32_t value = m_image->isPeripheral(address) ? peripheralRead(address, 1, false) : m_image->bytes()[address];
    checkDataAccess(address, 1, value, true);
    return value;
}

uint32_t MSP430Monitor::readWord(uint32_t address)
{
    if (address & 1) {
        recordError(UnalignedWordRead, address);
        return 0;
    }
    if (!m_image->accepts(address, 2)) {
        recordError(ReadOutsideMemory, address);
        return 0;
    }
    const uint32_t value = m_image->isPeripheral(address) ? peripheralRead(address, 2, false) : imageWord(address);
    checkDataAccess(address, 2, value, true);
    return value;
}

void MSP430Monitor::writeByte(uint32_t address, uint32_t value)
{
    if (!m_image->accepts(address, 1)) {
        recordError(WriteOutsideMemory, address);
        return;
    }
    if (m_image->isPeripheral(address))
        peripheralWrite(address, 1, value & 0xFF);
    else {
        m_image->bytes()[address] = uint8_t(value);
        codeWritten(address, address);
    }
    checkDataAccess(address, 1, value, false);
}

void MSP430Monitor::writeWord(uint32_t address, uint32_t value)
{
    if (address & 1) {
        recordError(UnalignedWordWrite, address);
        return;
    }
    if (!m_image->accepts(address, 2)) {
        recordError(WriteOutsideMemory, address);
        return;
    }
    if (m_image->isPeripheral(address)) {
        peripheralWrite(address, 2, value & 0xFFFF);
    } else {
        uint8_t *bytes = m_image->bytes();
        bytes[address] = uint8_t(value);
        bytes[address + 1] = uint8_t(value >> 8);
        codeWritten(address, address + 1);
    }
    checkDataAccess(address, 2, value, false);
}

// ---- Debugger and download accesses

void MSP430Monitor::writeBytes(uint32_t address, uint32_t length, const uint8_t *bytes)
{
    if (!m_image)
        throw HException("The simulator is not connected");
    if (address >= MSP430MemoryImage::size || length > MSP430MemoryImage::size - address)
        throw HException("Address outside the simulated memory");
    const MSP430MemoryImage::Layout &l = m_image->layout();
    uint32_t i = 0;
    while (i < length) {
        const uint32_t a = address + i;
        if (a > l.peripheralEnd) {
            std::copy(bytes + i, bytes + length, m_image->bytes() + a);
            codeWritten(a, address + length - 1);
            return;
        }
        if (a < l.wordPeripheralStart) {
            peripheralWrite(a, 1, bytes[i]);
            ++i;
        } else {
            // A trailing single byte goes as a word whose high byte is 0.
            const uint32_t value = bytes[i] | (i + 1 < length ? uint32_t(bytes[i + 1]) << 8 : 0);
            peripheralWrite(a, 2, value);
            i += 2;
        }
    }
}

bool MSP430Monitor::readBytes(uint32_t address, uint32_t length, uint8_t *buffer)
{
    if (!m_image || address >= MSP430MemoryImage::size || length > MSP430MemoryImage::size - address) {
        std::fill(buffer, buffer + length, 0);
        return false;
    }
    const MSP430MemoryImage::Layout &l = m_image->layout();
    uint32_t i = 0;
    while (i < length) {
        const uint32_t a = address + i;
        if (a > l.peripheralEnd) {
            std::copy(m_image->bytes() + a, m_image->bytes() + address + length, buffer + i);
            return true;
        }
        if (a < l.wordPeripheralStart) {
            buffer[i++] = uint8_t(peripheralRead(a, 1, true));
        } else {
            const uint32_t value = peripheralRead(a, 2, true);
            buffer[i++] = uint8_t(value);
            if (i < length)
                buffer[i++] = uint8_t(value >> 8);
        }
    }
    return true;
}

void MSP430Monitor::pokeUint16Array(uint32_t address, uint32_t count, const uint16_t *values)
{
    if (!m_image)
        throw HException("The simulator is not connected");
    if (address >= MSP430MemoryImage::size || count > (MSP430MemoryImage::size - address) / 2)
        throw HException("Address outside the simulated memory");
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t a = address + 2 * i;
        if (m_image->isPeripheral(a)) {
            peripheralWrite(a, 2, values[i]);
        } else {
            m_image->bytes()[a] = uint8_t(values[i]);
            m_image->bytes()[a + 1] = uint8_t(values[i] >> 8);
            codeWritten(a, a + 1);
        }
    }
}

bool MSP430Monitor::peekUint16Array(uint32_t address, uint32_t count, uint16_t *values)
{
    if (!m_image || address >= MSP430MemoryImage::size || count > (MSP430MemoryImage::size - address) / 2)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t a = address + 2 * i;
        values[i] = uint16_t(m_image->isPeripheral(a) ? peripheralRead(a, 2, true) : imageWord(a));
    }
    return true;
}

void MSP430Monitor::eraseRange(uint32_t address, uint32_t length, uint32_t *outStart, uint32_t *outLength)
{
    if (m_image && length && address < MSP430MemoryImage::size) {
        const uint32_t last = std::min<uint32_t>(address + length - 1, MSP430MemoryImage::size - 1);
        m_image->fill(address, last, 0xFF);
        codeWritten(address, last);
    }
    if (outStart)
        *outStart = address;
    if (outLength)
        *outLength = length;
}

// One decoded instruction of the run loop's straight path, decoded from its instruction word
// and after an extension word from the word that follows it too: operand words are read where
// the instruction runs. A write to either word, by the program, a download or the debugger,
// drops the entry (DecodeCache::written), so the next run of it decodes what is there; an entry
// without handlers is one to decode.
struct MSP430Monitor::DecodedEntry {
    using Handler = int (*)(RunCore &, const DecodedEntry &, uint32_t pc);
    // The handler run as one round of a chain of straight rounds: it runs the instruction, ends
    // the round and jumps to the next instruction's own, so that each instruction's dispatch is
    // an indirect jump of its own, as the host predicts it, and nothing returns in between.
    // What the chain ends with: its rounds run out, a round that must be an ordinary one (an
    // interrupt poll with something to do), the straight path left.
    enum Chain : int { Exhausted, Ordinary, Left };
    // The chain's cycles ride along in a register, written to the run where a hand-back can come.
    // The run it keeps up to date is the core's own (RunCore::chain), so that no register holds it.
    using Threaded = int (*)(RunCore &, const DecodedEntry &, uint32_t pc, uint32_t rounds, uint64_t cycles);
    struct Handlers {
        Handler step = nullptr;
        Threaded threaded = nullptr;
        explicit operator bool() const { return step != nullptr; }
    };
    Handler handler;
    Threaded threaded;
    // Runs of its address by a chain not yet added to the execution counts (see
    // foldHeldCounts): one increment beside the handler the round loads anyway. It stays
    // across drops and decodings, as the address does.
    uint32_t count;
    uint16_t key; // the instruction word it was decoded from
    uint16_t writes; // registers written, as the register set's changed mask counts them
    uint8_t cycles;
    uint8_t source; // source register (or the single operand's)
    uint8_t destination;
    bool keepsExtended; // value is the index of its description among the extended ones
    uint32_t value; // a constant source (masked to the operand size), a jump's target, or where
                    // an extended instruction's description is kept
    uint32_t sourceBase; // symbolic and absolute operands: what the index adds to; the word after
                         // an extension word
    uint32_t destinationBase;

    void set(Handlers h)
    {
        handler = h.step;
        threaded = h.threaded;
    }
    // Decoded again at its next run; what a running handler reads of it stays.
    void drop()
    {
        handler = nullptr;
        threaded = nullptr;
    }
};

struct MSP430Monitor::DecodeCache {
    static constexpr uint8_t PlainByte = 1, PlainWord = 2;

    // Code pages: 256 bytes each.
    static constexpr unsigned pageShift = 8;

    DecodeCache(bool extended, const MSP430MemoryImage &image)
        : entries(static_cast<DecodedEntry *>(std::calloc(MSP430MemoryImage::size / 2, sizeof(DecodedEntry)))),
          extendedCpu(extended), plain(std::make_unique<uint8_t[]>(MSP430MemoryImage::size)),
          codePages(std::make_unique<uint8_t[]>(MSP430MemoryImage::size >> pageShift)),
          countPages(std::make_unique<uint8_t[]>(MSP430MemoryImage::size >> pageShift))
    {
        if (!entries)
            throw std::bad_alloc();
        // Plain memory by address, as the regions and the peripheral range of the device make it:
        // a byte in a region outside the peripherals; a word at an even address whose two bytes
        // are in one region, starting outside the peripherals.
        const uint8_t *regions = image.regions();
        const uint32_t first = image.layout().peripheralStart, last = image.layout().peripheralEnd;
        for (uint32_t a = 0; a < MSP430MemoryImage::size; ++a) {
            // Most of the space is in no region: eight addresses at a time there.
            uint64_t eight;
            if (!(a & 7) && a + 8 <= MSP430MemoryImage::size && (std::memcpy(&eight, regions + a, 8), eight == 0)) {
                a += 7;
                continue;
            }
            if (regions[a] == 0 || (a >= first && a <= last))
                continue;
            plain[a] = PlainByte;
            if (!(a & 1) && a + 1 < MSP430MemoryImage::size && regions[a + 1] == regions[a])
                plain[a] |= PlainWord;
        }
    }
    ~DecodeCache() { std::free(entries); }
    DecodeCache(const DecodeCache &) = delete;
    DecodeCache &operator=(const DecodeCache &) = delete;

    // Zeroed pages cost nothing until an instruction there is decoded.
    DecodedEntry *entries;
    bool extendedCpu;
    // The instructions that start with an extension word, as decoded; an entry keeps the index
    // of its own, which a new decoding at the same address reuses.
    std::vector<MSP430DecodedInstruction> extendedInstructions;
    // What the run loop reads and writes in place: PlainByte and PlainWord by address. The
    // regions and the peripheral range are fixed from connect on, as the cache is.
    std::unique_ptr<uint8_t[]> plain;
    // By page, whether an entry was decoded from a word in it: a write elsewhere drops nothing.
    std::unique_ptr<uint8_t[]> codePages;
    // By page, whether an entry in it was ever decoded, outside plain memory too: only those can
    // hold counts.
    std::unique_ptr<uint8_t[]> countPages;
    // The registers the entries' handlers write, marked changed in the register set as each was
    // decoded rather than at every run.
    uint32_t markedWrites = 0;

    // The counts the entries hold, added to the table of the counts of the whole space (from
    // 0, as the chains that keep them require), and the entries' set to 0.
    void foldCounts(uint32_t *counts, uint32_t base, uint32_t size)
    {
        for (uint32_t page = 0; page < (MSP430MemoryImage::size >> pageShift); ++page) {
            if (!countPages[page])
                continue;
            for (uint32_t w = page << pageShift; w < (page + 1) << pageShift; w += 2) {
                DecodedEntry &entry = entries[w >> 1];
                if (entry.count == 0)
                    continue;
                if (counts && w - base < size)
                    counts[w - base] += entry.count;
                entry.count = 0;
            }
        }
    }
    // Every entry decoded again at its next run.
    void dropAll()
    {
        for (uint32_t page = 0; page < (MSP430MemoryImage::size >> pageShift); ++page)
            if (codePages[page])
                for (uint32_t w = page << pageShift; w < (page + 1) << pageShift; w += 2)
                    entries[w >> 1].drop();
        markedWrites = 0;
    }

    // An entry at pc reads the words at pc and pc + 2.
    void decodedAt(uint32_t pc)
    {
        codePages[(pc & 0xFFFFF) >> pageShift] = 1;
        codePages[((pc + 2) & 0xFFFFF) >> pageShift] = 1;
    }
    bool holdsCode(uint32_t address) const { return codePages[(address & 0xFFFFF) >> pageShift] != 0; }
    // Bytes [first, last] written: the entries decoded from any of their words are dropped (the
    // one at each word, and the one before it, whose extension word it may follow).
    void written(uint32_t first, uint32_t last)
    {
        last = std::min<uint32_t>(last, MSP430MemoryImage::size - 1);
        for (uint32_t w = first & ~1u; w <= last;) {
            if (!holdsCode(w)) {
                w = ((w >> pageShift) + 1) << pageShift;
                continue;
            }
            entries[w >> 1].drop();
            entries[((w - 2) & 0xFFFFF) >> 1].drop();
            w += 2;
        }
    }
};

void MSP430Monitor::foldHeldCounts(uint32_t *counts, uint32_t base, uint32_t size)
{
    if (m_decodeCache)
        m_decodeCache->foldCounts(counts, base, size);
}

void MSP430Monitor::codeWritten(uint32_t first, uint32_t last)
{
    if (m_decodeCache)
        m_decodeCache->written(first, last);
}

// What the run loop executes with: the registers in an array of its own (handed back to the
// register set wherever anyone else may look at them: interrupts, the host's events, trace,
// the end of the run) and RAM, flash and information memory read and written in place. Every
// other access goes through the target's own operations, so the errors, peripherals and
// breakpoint conditions of an access stay exactly what they are there.
struct MSP430Monitor::RunCore {
    explicit RunCore(MSP430Monitor &monitor)
        : m(monitor), bytes(monitor.m_image->bytes()), extendedCpu(monitor.extendedCpu),
          addressMask(extendedCpu ? 0xFFFFF : 0xFFFF), unusualPc(~addressMask | 1)
    {
        take();
    }

    // ---- The owner's operations of the execution step.
    [[gnu::always_inline]] uint32_t readRegister(int number)
    {
        const uint32_t value = r[number & 15];
        if (registerConditions)
            m.checkRegisterAccess(uint32_t(number), value, true);
        return value;
    }
    [[gnu::always_inline]] void writeRegister(int number, uint32_t value)
    {
        value &= extendedCpu ? 0xFFFFF : 0xFFFF;
        if (number == 0)
            value &= ~1u;
        r[number & 15] = value;
        changed |= 1u << (number & 15);
        if (registerConditions)
            m.checkRegisterAccess(uint32_t(number), value, false);
    }
    bool plainByte(uint32_t address) const
    {
        return address < MSP430MemoryImage::size && (plain[address] & DecodeCache::PlainByte);
    }
    bool plainWord(uint32_t address) const
    {
        return address < MSP430MemoryImage::size && (plain[address] & DecodeCache::PlainWord);
    }
    [[gnu::always_inline]] uint32_t readByte(uint32_t address)
    {
        if (!plainByte(address))
            return outside([&] { return m.readByte(address); });
        const uint32_t value = bytes[address];
        if (dataConditions)
            m.checkDataAccess(address, 1, value, true);
        return value;
    }
    [[gnu::always_inline]] uint32_t readWord(uint32_t address)
    {
        if (!plainWord(address))
            return outside([&] { return m.readWord(address); });
        const uint32_t value = codeWord(address);
        if (dataConditions)
            m.checkDataAccess(address, 2, value, true);
        return value;
    }
    [[gnu::always_inline]] void writeByte(uint32_t address, uint32_t value)
    {
        if (!plainByte(address)) {
            outside([&] { m.writeByte(address, value); return 0u; });
            return;
        }
        bytes[address] = uint8_t(value);
        if (codePages[address >> DecodeCache::pageShift]) [[unlikely]]
            codeWritten(address);
        if (dataConditions)
            m.checkDataAccess(address, 1, value, false);
    }
    [[gnu::always_inline]] void writeWord(uint32_t address, uint32_t value)
    {
        if (!plainWord(address)) {
            outside([&] { m.writeWord(address, value); return 0u; });
            return;
        }
        storeWord(bytes, address, value);
        if (codePages[address >> DecodeCache::pageShift]) [[unlikely]]
            codeWritten(address);
        if (dataConditions)
            m.checkDataAccess(address, 2, value, false);
    }
    // A word of code written while running: its entries are decoded again at their next run.
    [[gnu::noinline]] void codeWritten(uint32_t address) { m.m_decodeCache->written(address, address); }
    void unsupportedOpcode(uint32_t opcode)
    {
        leave();
        m.recordError(UnsupportedOpcode, opcode);
    }
    // As the core's own call, callAddress, read20 and write20 do them.
    void call(uint32_t target)
    {
        const uint32_t sp = readRegister(MSP430SP) & 0xFFFFF;
        writeWord(sp, readRegister(MSP430PC) & 0xFFFF);
        writeRegister(MSP430PC, target);
    }
    void callAddress(uint32_t target)
    {
        const uint32_t sp = (readRegister(MSP430SP) - 4) & 0xFFFFF;
        writeRegister(MSP430SP, sp);
        write20(sp, readRegister(MSP430PC) & 0xFFFFF);
        writeRegister(MSP430PC, target & 0xFFFFF);
    }
    uint32_t read20(uint32_t address)
    {
        const uint32_t high = readWord((address + 2) & 0xFFFFF) & 0xF;
        return (high << 16) | (readWord(address & 0xFFFFF) & 0xFFFF);
    }
    void write20(uint32_t address, uint32_t value)
    {
        writeWord(address & 0xFFFFF, value & 0xFFFF);
        writeWord((address + 2) & 0xFFFFF, (value >> 16) & 0xF);
    }

    // ---- The run loop's operations, as MSP430Monitor answers them.
    void serviceInterrupts()
    {
        const uint32_t sr = r[2];
        if ((sr & StatusCpuOff) || m.m_cycles - m.m_lastPoll >= m.m_pollInterval) {
            give();
            m.pollInterrupts(sr);
            take();
        }
    }
    uint32_t nextPc() const { return r[0]; }
    int executeInstruction()
    {
        if (r[2] & StatusCpuOff)
            return 1;
        // With no conditions to check, the decoded instruction is the same step.
        if (canRunStraight())
            return straightStep(r[0]);
        return ordinaryStep();
    }
    // The breakpoint word, or the execution step over these operations.
    int ordinaryStep()
    {
        const uint32_t pc = r[0] & 0xFFFFF;
        if ((bytes[pc] | uint32_t(bytes[(pc + 1) & 0xFFFFF]) << 8) == breakpointWord) {
            m.m_stopped = true;
            leave();
            return 0;
        }
        return msp430ExecuteStep(*this);
    }
    void singleStep()
    {
        give();
        m.SimulatedHMonitor::singleStep();
        take();
    }
    void beforeEvents() { give(); }
    void afterEvents() { take(); }

    // The register set's values become the run's, and the conditions to check are noted.
    void take()
    {
        const uint32_t *values = m.m_registers->values();
        std::copy(values, values + 16, r);
        // The handlers mark what they write once, when decoded: if someone cleared those marks
        // in the register set, every entry is decoded (and marks) again.
        if (cache && (m.m_registers->changedMask() & m.m_decodeCache->markedWrites) != m.m_decodeCache->markedWrites)
            m.m_decodeCache->dropAll();
        dataConditions = m.hasDataConditions();
        registerConditions = m.hasRegisterConditions();
        owned = true;
    }
    // The run's values go back to the register set, with the registers written marked changed.
    void give()
    {
        if (!owned)
            return;
        std::copy(r, r + 16, m.m_registers->values());
        m.m_registers->setChangedMask(m.m_registers->changedMask() | changed);
        changed = 0;
        owned = false;
    }
    // An access outside plain memory: a peripheral script may look at the registers.
    template <class Access>
    uint32_t outside(Access access)
    {
        leave();
        if (running)
            running->handBack();
        if (!m.isActive())
            return access();
        give();
        const uint32_t value = access();
        take();
        return value;
    }

    // ---- The straight path of the run loop: instructions decoded ahead of time.
    bool canRunStraight() const { return cache && !dataConditions && !registerConditions; }
    uint64_t pollDue() const
    {
        return m.m_cycles < m.m_lastPoll ? 0 : m.m_lastPoll + m.m_pollInterval;
    }
    // A poll due now would only note its time: no interrupt can be asked for (interrupts
    // disabled, or no peripheral to ask), none is pending and the CPU runs. Then it notes it.
    bool quietPoll()
    {
        const uint32_t sr = r[2];
        if ((sr & StatusCpuOff) || m.m_pendingInterrupts != 0 || ((sr & StatusGie) && m.isActive()))
            return false;
        m.m_lastPoll = m.m_cycles;
        return true;
    }
    bool asleep() const { return r[2] & StatusCpuOff; }
    void beginStraight() { offPath = false; }
    // Whether the last straight step went where only the loop's ordinary round looks: an access
    // outside plain memory (errors, peripherals), an opcode not executed, the breakpoint word,
    // the CPU put to sleep.
    bool leftStraightPath() const { return offPath; }
    // The straight path left: a chain running ends at the start of its next round, where the
    // poll it falls due for looks at why.
    void leave()
    {
        offPath = true;
        if (running)
            running->pollDue = 0;
    }
    [[gnu::always_inline]] int straightStep(uint32_t pc) { return straightStepper()(pc); }
    // The straight step with the core's fixed pointers copied out, so that a loop keeps them in
    // registers across the handlers it calls.
    struct StraightStepper {
        RunCore &c;
        const uint8_t *bytes;
        char *cache;
        uint32_t unusualPc;

        [[gnu::always_inline]] int operator()(uint32_t pc) const
        {
            // An odd PC, or one beyond what the core addresses, takes the ordinary step.
            if (pc & unusualPc) [[unlikely]]
                return c.unusualStep();
            static_assert(sizeof(DecodedEntry) % 2 == 0);
            // The entry of an even address: its index is half the address, so its offset is
            // the address times half an entry.
            DecodedEntry &entry = *reinterpret_cast<DecodedEntry *>(cache + size_t(pc) * (sizeof(DecodedEntry) / 2));
            if (!entry.handler) [[unlikely]]
                c.decode(entry, pc, uint16_t(wordAt(bytes, pc)));
            return entry.handler(c, entry, pc);
        }
    };
    StraightStepper straightStepper() { return {*this, bytes, reinterpret_cast<char *>(cache), unusualPc}; }
    [[gnu::noinline]] int unusualStep()
    {
        const int cycles = ordinaryStep();
        if (r[2] & StatusCpuOff)
            leave();
        return cycles;
    }

    // ---- Straight rounds as a chain (see DecodedEntry::Threaded): each round as the monitor's
    // straight loop runs it, in the same order. A chain is as long as its rounds; where the
    // compiler may not turn the jumps into tail calls, every call stays on the stack until the
    // chain ends, so there a chain is kept short.
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    static constexpr uint32_t chainLength = 1u << 16;
#else
    static constexpr uint32_t chainLength = 32;
#endif
    bool runThreaded(uint32_t rounds, StraightRun &run)
    {
        // The chain keeps the core's copy of the run, handed back to the caller's however it ends.
        struct Running {
            RunCore &c;
            StraightRun &run;
            Running(RunCore &core, StraightRun &caller) : c(core), run(caller)
            {
                c.chain = run;
                c.running = &c.chain;
            }
            ~Running()
            {
                run = c.chain;
                c.running = nullptr;
            }
        } running(*this, run);
        for (;;) {
            const uint32_t length = std::min(rounds, chainLength);
            // The count the chain's rounds end at; until then it is that less the rounds left.
            chain.instructionCount += length;
            chain.roundsLeft = length;
            switch (DecodedEntry::Chain(nextRound<true>(*this, length, chain.cycles))) {
            case DecodedEntry::Left: return true;
            case DecodedEntry::Ordinary: return false;
            case DecodedEntry::Exhausted:
                // The last round may have left the straight path as it ended the chain.
                if (offPath)
                    return true;
                break;
            }
            rounds -= length;
            if (rounds == 0)
                return false;
        }
    }
    // The run's own cycles and rounds left, where a hand-back can come: rounds are those after
    // the round now running, so that its instruction counts.
    [[gnu::always_inline]] static void holdAt(StraightRun &run, uint32_t rounds, uint64_t cycles)
    {
        run.cycles = cycles;
        run.roundsLeft = rounds;
    }
    // The start of a round: the poll when it is due (or the straight path left), the count, then
    // the instruction's handler. Only the first round of a chain can find an odd PC or one beyond
    // what the core addresses: every handler leaves it even and inside, or leaves the path (an
    // access outside plain memory, where a peripheral script may set the PC).
    template <bool First>
    [[gnu::always_inline]] static int nextRound(RunCore &c, uint32_t rounds, uint64_t cycles)
    {
        StraightRun &run = c.chain;
        if (cycles >= run.pollDue) [[unlikely]] {
            holdAt(run, rounds, cycles);
            if (c.offPath)
                return DecodedEntry::Left;
            run.handBack(); // the poll reads the monitor's cycles
            if (!c.quietPoll())
                return DecodedEntry::Ordinary;
            run.pollDue = c.pollDue();
        }
        const uint32_t pc = c.r[0];
        // An odd PC, or one beyond what the core addresses, takes the ordinary step; any other
        // is inside the counts.
        if (First && (pc & c.unusualPc)) [[unlikely]]
            return unusualRound(c, pc, rounds, cycles);
        DecodedEntry &entry = *reinterpret_cast<DecodedEntry *>(reinterpret_cast<char *>(c.cache) +
                                                                size_t(pc) * (sizeof(DecodedEntry) / 2));
        ++entry.count;
        const DecodedEntry::Threaded threaded = entry.threaded;
        if (!threaded) [[unlikely]]
            return decodedRound(c, entry, pc, rounds, cycles);
        return threaded(c, entry, pc, rounds, cycles);
    }
    // Out of line, so that the rounds of decoded instructions need no stack frame.
    [[gnu::noinline]] static int decodedRound(RunCore &c, DecodedEntry &entry, uint32_t pc, uint32_t rounds, uint64_t cycles)
    {
        holdAt(c.chain, rounds - 1, cycles);
        c.decode(entry, pc, uint16_t(wordAt(c.bytes, pc)));
        return entry.threaded(c, entry, pc, rounds, cycles);
    }
    // The end of a round: its cycles, then whether the chain goes on.
    [[gnu::always_inline]] static int endRound(RunCore &c, int cycles, uint32_t rounds, uint64_t total)
    {
        total += uint64_t(cycles);
        if (--rounds == 0) {
            holdAt(c.chain, 0, total);
            return DecodedEntry::Exhausted;
        }
        return nextRound<false>(c, rounds, total);
    }
    // Plain: the handler touches registers only (no access that can leave plain memory and hand
    // the run back), so the run needs not be up to date while it runs.
    template <DecodedEntry::Handler H, bool Plain>
    static int threaded(RunCore &c, const DecodedEntry &e, uint32_t pc, uint32_t rounds, uint64_t cycles)
    {
        if constexpr (!Plain)
            holdAt(c.chain, rounds - 1, cycles);
        return endRound(c, H(c, e, pc), rounds, cycles);
    }
    [[gnu::noinline]] static int unusualRound(RunCore &c, uint32_t pc, uint32_t rounds, uint64_t cycles)
    {
        if (pc < wholeCountSpace)
            ++c.chain.counts[pc];
        holdAt(c.chain, rounds - 1, cycles);
        return endRound(c, c.unusualStep(), rounds, cycles);
    }
    template <DecodedEntry::Handler H, bool Plain = false>
    static constexpr DecodedEntry::Handlers with()
    {
        return {H, &threaded<H, Plain>};
    }
    // A word of plain memory at an even address, in one load where the host is little-endian.
    static uint32_t wordAt(const uint8_t *bytes, uint32_t address)
    {
        if constexpr (std::endian::native == std::endian::little) {
            uint16_t word;
            std::memcpy(&word, bytes + address, 2);
            return word;
        } else {
            return bytes[address] | uint32_t(bytes[address + 1]) << 8;
        }
    }
    uint32_t codeWord(uint32_t address) const { return wordAt(bytes, address); }
    static void storeWord(uint8_t *bytes, uint32_t address, uint32_t value)
    {
        if constexpr (std::endian::native == std::endian::little) {
            const uint16_t word = uint16_t(value);
            std::memcpy(bytes + address, &word, 2);
        } else {
            bytes[address] = uint8_t(value);
            bytes[address + 1] = uint8_t(value >> 8);
        }
    }
    void decode(DecodedEntry &entry, uint32_t pc, uint16_t word);
    void decodeForm(DecodedEntry &entry, uint32_t pc, uint16_t word);

    // ---- Handlers of decoded instructions. Each does what the ordinary step does for its
    // form, in the same order of register and memory accesses (an access outside plain memory
    // may hand the registers to a peripheral script), with what the words fix read from the
    // entry. The PC is written after every word fetched, as the step's fetch writes it; no
    // instruction decoded for one reaches the top of what the core addresses, so the PC steps
    // past its words without wrapping.
    enum class Source : uint8_t { Register, Constant, Immediate, Indexed, Fixed, Indirect, Increment };
    // ProgramCounter for MOV (branches, RET), StatusRegister for MOV, BIC and BIS (the flag and
    // mode bit instructions), which set no flags of their own.
    enum class Destination : uint8_t { Register, ProgramCounter, StatusRegister, Indexed, Fixed };
    static constexpr uint32_t Carry = 0x1, Zero = 0x2, Negative = 0x4, Overflow = 0x100;
    static constexpr uint32_t Flags = Carry | Zero | Negative | Overflow;

    static uint32_t signExtend16(uint32_t w) { return uint32_t(int32_t(int16_t(uint16_t(w)))); }

    // A step that puts the CPU to sleep leaves the straight path.
    static int generic(RunCore &c, const DecodedEntry &, uint32_t)
    {
        const int cycles = msp430ExecuteStep(c);
        if (c.r[2] & StatusCpuOff)
            c.leave();
        return cycles;
    }
    // The forms without a handler of their own (DADD, the address instructions, PUSHM, POPM,
    // RRCM..RRUM, CALLA, RETI and the rest) run the ordinary step from their description, which
    // after an extension word is decoded once here rather than at every run.
    static int decodedWord(RunCore &c, const DecodedEntry &e, uint32_t)
    {
        const int cycles = msp430ExecuteDecoded(c, msp430DecodedWord(uint16_t(e.key)));
        if (c.r[2] & StatusCpuOff)
            c.leave();
        return cycles;
    }
    // An instruction outside plain memory, where a peripheral may answer anything: the ordinary
    // step, which reads it afresh each time.
    static int uncached(RunCore &c, const DecodedEntry &, uint32_t) { return c.unusualStep(); }
    static int extendedInstruction(RunCore &c, const DecodedEntry &e, uint32_t)
    {
        const int cycles = msp430ExecuteDecoded(c, (*c.extendedInstructions)[e.value]);
        if (c.r[2] & StatusCpuOff)
            c.leave();
        return cycles;
    }
    // MSP430X double-operand instructions on a register (not PC or SR), run once, from a
    // register, a constant or an immediate: MOVX.A #imm20,Rn, ADDX.A Rs,Rd and the like. Sizes
    // by Z: 0 byte, 1 word, 2 address (20 bits).
    template <unsigned Op, unsigned Z, Source S>
    static int extendedRegister(RunCore &c, const DecodedEntry &e, uint32_t pc)
    {
        constexpr uint32_t mask = Z == 0 ? 0xFF : Z == 1 ? 0xFFFF : 0xFFFFF;
        constexpr bool writesResult = Op != 9 && Op != 11;
        constexpr bool setsFlags = Op != 4 && Op != 12 && Op != 13;
        c.r[0] = pc + 4;
        uint32_t src;
        if constexpr (S == Source::Register) {
            src = c.r[e.source] & mask;
        } else if constexpr (S == Source::Constant) {
            src = e.value;
        } else {
            src = (e.destinationBase | c.codeWord(pc + 4)) & mask;
            c.r[0] = pc + 6;
        }
        const uint32_t dst = c.r[e.destination] & mask;
        uint32_t flags = 0;
        const uint32_t result = operation<Op, Z == 0 ? 8 : Z == 1 ? 16 : 20>(c, src, dst, flags);
        if constexpr (writesResult)
            c.r[e.destination] = result & mask;
        if constexpr (setsFlags)
            c.r[2] = (c.r[2] & ~Flags) | flags;
        return e.cycles;
    }
    template <unsigned Op, unsigned Z>
    static DecodedEntry::Handlers pickExtendedSource(Source s)
    {
        switch (s) {
        case Source::Register: return with<&extendedRegister<Op, Z, Source::Register>, true>();
        case Source::Constant: return with<&extendedRegister<Op, Z, Source::Constant>, true>();
        case Source::Immediate: return with<&extendedRegister<Op, Z, Source::Immediate>, true>();
        default: return {};
        }
    }
    template <unsigned Op>
    static DecodedEntry::Handlers pickExtendedSize(MSP430Size size, Source s)
    {
        return size == MSP430Size::Byte   ? pickExtendedSource<Op, 0>(s)
               : size == MSP430Size::Word ? pickExtendedSource<Op, 1>(s)
                                          : pickExtendedSource<Op, 2>(s);
    }
    static DecodedEntry::Handlers pickExtendedRegister(unsigned op, MSP430Size size, Source s)
    {
        switch (op) {
        case 4: return pickExtendedSize<4>(size, s);
        case 5: return pickExtendedSize<5>(size, s);
        case 6: return pickExtendedSize<6>(size, s);
        case 7: return pickExtendedSize<7>(size, s);
        case 8: return pickExtendedSize<8>(size, s);
        case 9: return pickExtendedSize<9>(size, s);
        case 11: return pickExtendedSize<11>(size, s);
        case 12: return pickExtendedSize<12>(size, s);
        case 13: return pickExtendedSize<13>(size, s);
        case 14: return pickExtendedSize<14>(size, s);
        case 15: return pickExtendedSize<15>(size, s);
        default: return {};
        }
    }
    // MOVA, CMPA, ADDA and SUBA (Kind 0 to 3) on a 20-bit core, in the order of accesses of the
    // ordinary step: the PC past each word as it is read, then the operand, then the result.
    template <MSP430AddressSyntax S, unsigned Kind>
    static int addressInstruction(RunCore &c, const DecodedEntry &e, uint32_t pc)
    {
        c.r[0] = pc + 2;
        const unsigned s = e.source, t = e.destination;
        // A register written as the core writes it: 20 bits, the PC even.
        const auto set = [&c](unsigned n, uint32_t value) { c.r[n] = value & (n == 0 ? 0xFFFFEu : 0xFFFFFu); };
        // The operand word after the instruction word, the PC past it.
        const auto word = [&c, pc] {
            c.r[0] = pc + 4;
            return c.codeWord(pc + 2);
        };
        if constexpr (S == MSP430AddressSyntax::IndirectToRegister) {
            set(t, c.read20(c.r[s] & 0xFFFFF));
        } else if constexpr (S == MSP430AddressSyntax::IncrementToRegister) {
            const uint32_t base = c.r[s] & 0xFFFFF;
            set(t, c.read20(base));
            set(s, base + 4);
        } else if constexpr (S == MSP430AddressSyntax::AbsoluteToRegister) {
            const uint32_t address = s << 16 | word();
            set(t, c.read20(address));
        } else if constexpr (S == MSP430AddressSyntax::IndexedToRegister) {
            const uint32_t offset = signExtend16(word());
            set(t, c.read20((c.r[s] + offset) & 0xFFFFF));
        } else if constexpr (S == MSP430AddressSyntax::RegisterToAbsolute) {
            const uint32_t address = t << 16 | word();
            c.write20(address, c.r[s] & 0xFFFFF);
        } else if constexpr (S == MSP430AddressSyntax::RegisterToIndexed) {
            const uint32_t offset = signExtend16(word());
            c.write20((c.r[t] + offset) & 0xFFFFF, c.r[s] & 0xFFFFF);
        } else {
            const uint32_t operand = S == MSP430AddressSyntax::ImmediateToRegister ? (s << 16 | word()) : c.r[s] & 0xFFFFF;
            if constexpr (Kind == 0) {
                set(t, operand);
            } else {
                uint32_t flags;
                const uint32_t result = hostAddressArithmetic<Kind != 2>(c, c.r[t], operand, flags);
                // Not to PC: the arithmetic forms on PC take the ordinary step.
                if constexpr (Kind != 1)
                    c.r[t] = result;
                c.r[2] = ((c.r[2] & ~Flags) | flags) & 0xFFFFF;
            }
        }
        return e.cycles;
    }
    // The immediate and register forms, which touch registers only.
    template <MSP430AddressSyntax S>
    static DecodedEntry::Handlers pickAddressKind(unsigned kind)
    {
        switch (kind) {
        case 0: return with<&addressInstruction<S, 0>, true>();
        case 1: return with<&addressInstruction<S, 1>, true>();
        case 2: return with<&addressInstruction<S, 2>, true>();
        default: return with<&addressInstruction<S, 3>, true>();
        }
    }
    static DecodedEntry::Handlers pickAddress(MSP430AddressSyntax syntax, unsigned kind)
    {
        using AS = MSP430AddressSyntax;
        switch (syntax) {
        case AS::IndirectToRegister: return with<&addressInstruction<AS::IndirectToRegister, 0>>();
        case AS::IncrementToRegister: return with<&addressInstruction<AS::IncrementToRegister, 0>>();
        case AS::AbsoluteToRegister: return with<&addressInstruction<AS::AbsoluteToRegister, 0>>();
        case AS::IndexedToRegister: return with<&addressInstruction<AS::IndexedToRegister, 0>>();
        case AS::RegisterToAbsolute: return with<&addressInstruction<AS::RegisterToAbsolute, 0>>();
        case AS::RegisterToIndexed: return with<&addressInstruction<AS::RegisterToIndexed, 0>>();
        case AS::ImmediateToRegister: return pickAddressKind<AS::ImmediateToRegister>(kind);
        case AS::RegisterToRegister: return pickAddressKind<AS::RegisterToRegister>(kind);
        case AS::Rotate: break;
        }
        return {};
    }
    static int breakpoint(RunCore &c, const DecodedEntry &, uint32_t)
    {
        c.m.m_stopped = true;
        c.leave();
        return 0;
    }

    // The address of a memory source (indexed, absolute or symbolic, indirect, autoincrement),
    // reading its offset word and moving the PC past it; autoincrement steps the register.
    template <bool Byte, Source S>
    static uint32_t sourceAddress(RunCore &c, const DecodedEntry &e, uint32_t &next)
    {
        if constexpr (S == Source::Indexed || S == Source::Fixed) {
            const uint32_t offset = signExtend16(c.codeWord(next));
            next += 2;
            c.r[0] = next;
            return ((S == Source::Indexed ? c.r[e.source] : e.sourceBase) + offset) & 0xFFFF;
        } else {
            const uint32_t address = c.r[e.source] & 0xFFFF;
            if constexpr (S == Source::Increment)
                c.r[e.source] = (address + (Byte ? 1 : 2)) & 0xFFFFF & c.addressMask;
            return address;
        }
    }

    // ADD, or SUB and CMP, without a carry in, on operands of 8, 16 or 20 bits: the result, and
    // in flags C (after a subtraction "no borrow"), Z, N and V where SR holds them. On an x86-64
    // host all four come from the host's own operation (20 bits at the top of 32): its carry,
    // zero and sign flags in one instruction (LAHF), and its overflow; elsewhere from the bits
    // where they arise.
#if defined(__x86_64__) && defined(__GNUC__)
    // The host's add or subtraction of s into d, with its carry (a borrow after a subtraction),
    // zero, sign and overflow flags where SR holds C, Z, N and V.
    // C, Z, N and V where SR holds them, by the host's flags as LAHF leaves them in AH (SF ZF -
    // AF - PF - CF) with OF beside them (bit 8): one load where the bits' moves took six
    // instructions. After a subtraction C is "no borrow", the host's carry inverted.
    using FlagTable = std::array<uint16_t, 512>;
    static constexpr FlagTable hostFlags(bool subtract)
    {
        FlagTable table{};
        for (unsigned i = 0; i < 512; ++i)
            table[i] = uint16_t(((i & 0x01) != subtract ? Carry : 0) | (i & 0x40 ? Zero : 0) | (i & 0x80 ? Negative : 0) |
                                (i & 0x100 ? Overflow : 0));
        return table;
    }
    // The table read through the core, where it costs no register of its own (the handlers'
    // tail jumps leave none to hold a table's address). SETO puts OF in AL, beside AH, and the
    // rotation makes them OF:AH, the table's index, in the one register.
    template <bool Subtract, class T>
    [[gnu::always_inline]] static uint32_t hostOperation(const RunCore &c, T &d, T s)
    {
        uint32_t ax;
        if constexpr (Subtract)
            asm("sub %[s], %[d]\n\tlahf\n\tseto %%al\n\trolw $8, %%ax" : [d] "+r"(d), "=a"(ax) : [s] "r"(s) : "cc");
        else
            asm("add %[s], %[d]\n\tlahf\n\tseto %%al\n\trolw $8, %%ax" : [d] "+r"(d), "=a"(ax) : [s] "r"(s) : "cc");
        return c.flagTables[Subtract][ax & 0x1FF];
    }
#endif
    template <unsigned Bits, bool Subtract>
    [[gnu::always_inline]] static uint32_t hostArithmetic([[maybe_unused]] const RunCore &c, uint32_t dst, uint32_t src,
                                                          uint32_t &flags)
    {
#if defined(__x86_64__) && defined(__GNUC__)
        using Unsigned = std::conditional_t<Bits == 8, uint8_t, std::conditional_t<Bits == 16, uint16_t, uint32_t>>;
        constexpr unsigned shift = Bits == 20 ? 12 : 0;
        Unsigned d = Unsigned(dst << shift);
        const Unsigned s = Unsigned(src << shift);
        flags = hostOperation<Subtract>(c, d, s);
        return uint32_t(d) >> shift;
#else
        constexpr uint32_t mask = (1u << Bits) - 1;
        constexpr uint32_t sign = (mask >> 1) + 1;
        dst &= mask;
        src &= mask;
        const uint32_t result = Subtract ? dst + (~src & mask) + 1 : dst + src;
        const uint32_t overflow = (Subtract ? (src ^ dst) : ~(src ^ dst)) & (result ^ dst) & sign;
        flags = (result >> Bits & Carry) | (result & sign ? Negative : 0) | ((result & mask) == 0 ? Zero : 0) |
                (overflow ? Overflow : 0);
        return result & mask;
#endif
    }
    // ADDA, SUBA and CMPA: msp430AddressArithmetic, the operands sign-extended to 32 bits, with
    // N, Z and V of the host's own operation on x86-64.
    template <bool Subtract>
    [[gnu::always_inline]] static uint32_t hostAddressArithmetic([[maybe_unused]] const RunCore &c, uint32_t target,
                                                                 uint32_t operand, uint32_t &flags)
    {
#if defined(__x86_64__) && defined(__GNUC__)
        uint32_t a = uint32_t(int32_t((target & 0xFFFFF) << 12) >> 12);
        const uint32_t b = uint32_t(int32_t((operand & 0xFFFFF) << 12) >> 12);
        flags = (hostOperation<Subtract>(c, a, b) & ~Carry) | (a >> 20 & Carry);
        return a & 0xFFFFF;
#else
        return msp430AddressArithmetic(target, operand, Subtract, flags);
#endif
    }

    // The operation of a double-operand instruction on its operands (masked to its size, 8, 16
    // or 20 bits): the result, and its flags where SR holds them.
    template <unsigned Op, unsigned Bits>
    [[gnu::always_inline]] static uint32_t operation(const RunCore &c, uint32_t src, uint32_t dst, uint32_t &flags)
    {
        constexpr uint32_t mask = (1u << Bits) - 1;
        constexpr uint32_t sign = 1u << (Bits - 1);
        constexpr unsigned top = Bits;
        // The sign bit where SR holds V (bit 8).
        const auto overflowBit = [](uint32_t bit) { return Bits == 8 ? bit << 1 : bit >> (Bits - 9); };
        constexpr bool addition = Op >= 5 && Op <= 9;
        constexpr bool subtract = Op >= 7 && Op <= 9;
        uint32_t result;
        if constexpr (Op == 4) {
            result = src;
        } else if constexpr (Op == 12) {
            result = dst & ~src & mask;
        } else if constexpr (Op == 13) {
            result = src | dst;
        } else if constexpr (Op == 5 || Op == 8 || Op == 9) {
            result = hostArithmetic<Bits, Op != 5>(c, dst, src, flags);
        } else if constexpr (addition) {
            const uint32_t addend = subtract ? (~src & mask) : src;
            uint32_t in;
            if constexpr (Op == 6 || Op == 7)
                in = c.r[2] & Carry;
            else
                in = subtract ? 1 : 0;
            result = dst + addend + in;
            // The flags from the bits where they arise: carry out of the top bit, the sign bit
            // (N is bit 2), and overflow when the operands' signs agree (after the inversion a
            // subtraction makes) and the result's does not (V is bit 8).
            const uint32_t overflow = (subtract ? (src ^ dst) : ~(src ^ dst)) & (result ^ dst) & sign;
            flags = (result >> top & Carry) | (result >> (top - 3) & Negative) | ((result & mask) == 0 ? Zero : 0) |
                    overflowBit(overflow);
        } else {
            result = Op == 14 ? (src ^ dst) : (src & dst);
            flags = (result >> (top - 3) & Negative) | (result == 0 ? Zero : Carry);
            if constexpr (Op == 14)
                flags |= overflowBit(src & dst & sign);
        }
        return result;
    }

    // Double-operand instructions by bits 15-12: 4 MOV, 5 ADD, 6 ADDC, 7 SUBC, 8 SUB, 9 CMP,
    // 11 BIT, 12 BIC, 13 BIS, 14 XOR, 15 AND (DADD takes the ordinary step).
    // Inlined into its chained round even where it is long (MOV between two indexed operands),
    // so that the round makes no call.
    template <unsigned Op, bool Byte, Source S, Destination D>
    [[gnu::always_inline]] static int doubleOperand(RunCore &c, const DecodedEntry &e, uint32_t pc)
    {
        constexpr uint32_t mask = Byte ? 0xFF : 0xFFFF;
        constexpr bool writesResult = Op != 9 && Op != 11;
        constexpr bool setsFlags = Op != 4 && Op != 12 && Op != 13;
        uint32_t next = pc + 2;
        c.r[0] = next;

        uint32_t src;
        if constexpr (S == Source::Register) {
            src = c.r[e.source] & mask;
        } else if constexpr (S == Source::Constant) {
            src = e.value;
        } else if constexpr (S == Source::Immediate) {
            src = c.codeWord(next) & mask;
            next += 2;
            c.r[0] = next;
        } else {
            const uint32_t address = sourceAddress<Byte, S>(c, e, next);
            src = Byte ? (c.readByte(address) & 0xFF) : (c.readWord(address) & 0xFFFF);
        }

        uint32_t dst, address = 0;
        if constexpr (D == Destination::Register || D == Destination::ProgramCounter || D == Destination::StatusRegister) {
            dst = c.r[e.destination] & mask;
        } else {
            constexpr bool sourceAccess = S == Source::Indexed || S == Source::Fixed || S == Source::Indirect || S == Source::Increment;
            if (sourceAccess && c.r[0] != next) {
                // A peripheral script moved the PC during the source access: the index comes
                // from there, as the step's fetch takes it.
                const uint32_t at = c.r[0] & c.addressMask;
                const uint32_t offset = signExtend16(c.readWord(at));
                c.r[0] = (at + 2) & c.addressMask & ~1u;
                const uint32_t base = D == Destination::Indexed ? c.r[e.destination]
                                      : e.destination == MSP430PC ? c.r[0] - 2 : 0;
                address = (base + offset) & 0xFFFF;
            } else {
                const uint32_t offset = signExtend16(c.codeWord(next));
                next += 2;
                c.r[0] = next;
                address = ((D == Destination::Indexed ? c.r[e.destination] : e.destinationBase) + offset) & 0xFFFF;
            }
            dst = Byte ? (c.readByte(address) & 0xFF) : (c.readWord(address) & 0xFFFF);
        }

        uint32_t flags = 0;
        const uint32_t result = operation<Op, Byte ? 8 : 16>(c, src, dst, flags);

        if constexpr (writesResult) {
            if constexpr (D == Destination::Indexed || D == Destination::Fixed) {
                if constexpr (Byte)
                    c.writeByte(address, result & mask);
                else
                    c.writeWord(address, result & mask);
            } else {
                registerResult<Byte, D>(c, e, result);
            }
        }
        if constexpr (setsFlags)
            c.r[2] = ((c.r[2] & ~Flags) | flags) & c.addressMask;
        return e.cycles;
    }
    // A double-operand result into a register destination.
    template <bool Byte, Destination D>
    [[gnu::always_inline]] static void registerResult(RunCore &c, const DecodedEntry &e, uint32_t result)
    {
        constexpr uint32_t mask = Byte ? 0xFF : 0xFFFF;
        if constexpr (D == Destination::Register) {
            c.r[e.destination] = result & mask;
        } else if constexpr (D == Destination::ProgramCounter) {
            c.r[0] = result & mask & ~1u;
        } else {
            static_assert(D == Destination::StatusRegister);
            c.r[2] = result & mask;
            // A CPU put to sleep leaves the straight path.
            if (c.r[2] & StatusCpuOff)
                c.leave();
        }
    }

    // A double-operand instruction with a memory operand as a chained round, where its operands
    // are in plain memory: their addresses first, from what the registers hold before anything is
    // written, then the instruction with plain loads and stores, and no call (so the round keeps
    // no register of its own across one). Where an operand is elsewhere it is the ordinary
    // handler's round from the start: nothing is written before.
    template <unsigned Op, bool Byte, Source S, Destination D>
    static int plainMemoryRound(RunCore &c, const DecodedEntry &e, uint32_t pc, uint32_t rounds, uint64_t cycles)
    {
        constexpr uint32_t mask = Byte ? 0xFF : 0xFFFF;
        constexpr bool writesResult = Op != 9 && Op != 11;
        constexpr bool setsFlags = Op != 4 && Op != 12 && Op != 13;
        constexpr bool memorySource = S == Source::Indexed || S == Source::Fixed || S == Source::Indirect ||
                                      S == Source::Increment;
        constexpr bool memoryDestination = D == Destination::Indexed || D == Destination::Fixed;
        static_assert(memorySource || memoryDestination);
        const auto plainAt = [&c](uint32_t address) {
            return (c.plain[address] & (Byte ? DecodeCache::PlainByte : DecodeCache::PlainWord)) != 0;
        };
        const auto load = [&c](uint32_t address) { return Byte ? uint32_t(c.bytes[address]) : wordAt(c.bytes, address); };
        // The words after the instruction word: the source's index (or immediate), then the
        // destination's index. Every word of a decoded instruction is in plain memory.
        uint32_t next = pc + 2;
        uint32_t sourceAt = 0, stepped = 0;
        if constexpr (S == Source::Indexed || S == Source::Fixed) {
            sourceAt = ((S == Source::Indexed ? c.r[e.source] : e.sourceBase) + signExtend16(c.codeWord(next))) & 0xFFFF;
            next += 2;
        } else if constexpr (S == Source::Indirect || S == Source::Increment) {
            sourceAt = c.r[e.source] & 0xFFFF;
            stepped = (sourceAt + (Byte ? 1 : 2)) & 0xFFFFF & c.addressMask;
        } else if constexpr (S == Source::Immediate) {
            next += 2;
        }
        uint32_t destinationAt = 0;
        if constexpr (memoryDestination) {
            // After an autoincrement of its own register, the index adds to the stepped value.
            uint32_t base = e.destinationBase;
            if constexpr (D == Destination::Indexed)
                base = S == Source::Increment && e.destination == e.source ? stepped : c.r[e.destination];
            destinationAt = (base + signExtend16(c.codeWord(next))) & 0xFFFF;
        }
        if ((memorySource && !plainAt(sourceAt)) || (memoryDestination && !plainAt(destinationAt))) [[unlikely]]
            return ordinaryRound<&doubleOperand<Op, Byte, S, D>>(c, e, pc, rounds, cycles);

        // As doubleOperand does it, in its order.
        c.r[0] = pc + 2;
        uint32_t src;
        if constexpr (S == Source::Register) {
            src = c.r[e.source] & mask;
        } else if constexpr (S == Source::Constant) {
            src = e.value;
        } else if constexpr (S == Source::Immediate) {
            src = c.codeWord(pc + 2) & mask;
        } else {
            if constexpr (S == Source::Increment)
                c.r[e.source] = stepped;
            src = load(sourceAt);
        }
        uint32_t dst;
        if constexpr (memoryDestination)
            dst = load(destinationAt);
        else
            dst = c.r[e.destination] & mask;
        uint32_t flags = 0;
        const uint32_t result = operation<Op, Byte ? 8 : 16>(c, src, dst, flags);
        c.r[0] = memoryDestination ? next + 2 : next;
        if constexpr (writesResult) {
            if constexpr (!memoryDestination)
                registerResult<Byte, D>(c, e, result);
            else if constexpr (Byte)
                c.bytes[destinationAt] = uint8_t(result);
            else
                storeWord(c.bytes, destinationAt, result);
        }
        if constexpr (setsFlags)
            c.r[2] = ((c.r[2] & ~Flags) | flags) & c.addressMask;
        if constexpr (memoryDestination && writesResult) {
            if (c.codePages[destinationAt >> DecodeCache::pageShift]) [[unlikely]]
                return codeWrittenRound(c, e, destinationAt, rounds, cycles);
        }
        return endRound(c, e.cycles, rounds, cycles);
    }
    // The handler's own round, out of line: where it is taken the fast round keeps no stack frame.
    template <DecodedEntry::Handler H>
    [[gnu::noinline]] static int ordinaryRound(RunCore &c, const DecodedEntry &e, uint32_t pc, uint32_t rounds, uint64_t cycles)
    {
        return threaded<H, false>(c, e, pc, rounds, cycles);
    }
    // The end of a round that wrote into a page of code: the entries of the word written go.
    [[gnu::noinline]] static int codeWrittenRound(RunCore &c, const DecodedEntry &e, uint32_t address, uint32_t rounds,
                                                  uint64_t cycles)
    {
        const int own = e.cycles;
        c.codeWritten(address);
        return endRound(c, own, rounds, cycles);
    }
    template <unsigned Op, bool Byte, Source S, Destination D>
    static constexpr DecodedEntry::Handlers withPlainMemory()
    {
        return {&doubleOperand<Op, Byte, S, D>, &plainMemoryRound<Op, Byte, S, D>};
    }

    // Jumps by condition: JNZ, JZ, JNC, JC, JN, JGE, JL, JMP.
    template <unsigned Condition>
    static int jump(RunCore &c, const DecodedEntry &e, uint32_t pc)
    {
        const uint32_t sr = c.r[2];
        const bool n = sr & Negative, v = sr & Overflow;
        bool taken;
        if constexpr (Condition == 0)
            taken = !(sr & Zero);
        else if constexpr (Condition == 1)
            taken = sr & Zero;
        else if constexpr (Condition == 2)
            taken = !(sr & Carry);
        else if constexpr (Condition == 3)
            taken = sr & Carry;
        else if constexpr (Condition == 4)
            taken = n;
        else if constexpr (Condition == 5)
            taken = n == v;
        else if constexpr (Condition == 6)
            taken = n != v;
        else
            taken = true;
        c.r[0] = taken ? e.value : pc + 2;
        return 2;
    }

    // PUSH and CALL with a register, constant or immediate operand.
    template <bool Byte, Source S>
    static uint32_t singleSource(RunCore &c, const DecodedEntry &e, uint32_t pc)
    {
        constexpr uint32_t mask = Byte ? 0xFF : 0xFFFF;
        if constexpr (S == Source::Register)
            return c.r[e.source] & mask;
        else if constexpr (S == Source::Constant)
            return e.value;
        c.r[0] = pc + 4;
        return c.codeWord(pc + 2) & mask;
    }
    // PUSH and CALL step the PC past their first word and lower SP before their operand is read,
    // as the ordinary step does; the lowered SP is where they write.
    static uint32_t openStackWord(RunCore &c, uint32_t pc)
    {
        c.r[0] = pc + 2;
        const uint32_t sp = (c.r[1] - 2) & c.addressMask;
        c.r[1] = sp;
        return sp;
    }
    template <bool Byte, Source S>
    static int push(RunCore &c, const DecodedEntry &e, uint32_t pc)
    {
        const uint32_t sp = openStackWord(c, pc);
        const uint32_t value = singleSource<Byte, S>(c, e, pc);
        if constexpr (Byte)
            c.writeByte(sp, value & 0xFF);
        else
            c.writeWord(sp, value & 0xFFFF);
        return e.cycles;
    }
    template <Source S>
    static int callTo(RunCore &c, const DecodedEntry &e, uint32_t pc)
    {
        const uint32_t sp = openStackWord(c, pc);
        const uint32_t target = singleSource<false, S>(c, e, pc);
        c.writeWord(sp & 0xFFFFF, c.r[0] & 0xFFFF);
        c.r[0] = target & c.addressMask & ~1u;
        return e.cycles;
    }

    // PUSH and CALL as chained rounds where the word below SP is plain memory: as push and callTo
    // do it, with a plain store and no call; elsewhere their own round, nothing written before.
    template <bool Byte, Source S, bool Call>
    static int plainStackRound(RunCore &c, const DecodedEntry &e, uint32_t pc, uint32_t rounds, uint64_t cycles)
    {
        const uint32_t sp = (c.r[1] - 2) & c.addressMask;
        if (!(c.plain[sp] & (Byte ? DecodeCache::PlainByte : DecodeCache::PlainWord))) [[unlikely]] {
            if constexpr (Call)
                return ordinaryRound<&callTo<S>>(c, e, pc, rounds, cycles);
            else
                return ordinaryRound<&push<Byte, S>>(c, e, pc, rounds, cycles);
        }
        c.r[0] = pc + 2;
        c.r[1] = sp;
        const uint32_t value = singleSource<Byte, S>(c, e, pc);
        if constexpr (Call) {
            storeWord(c.bytes, sp, c.r[0]);
            c.r[0] = value & c.addressMask & ~1u;
        } else if constexpr (Byte) {
            c.bytes[sp] = uint8_t(value);
        } else {
            storeWord(c.bytes, sp, value);
        }
        if (c.codePages[sp >> DecodeCache::pageShift]) [[unlikely]]
            return codeWrittenRound(c, e, sp, rounds, cycles);
        return endRound(c, e.cycles, rounds, cycles);
    }
    template <bool Byte, Source S>
    static constexpr DecodedEntry::Handlers withPlainPush()
    {
        return {&push<Byte, S>, &plainStackRound<Byte, S, false>};
    }
    template <Source S>
    static constexpr DecodedEntry::Handlers withPlainCall()
    {
        return {&callTo<S>, &plainStackRound<false, S, true>};
    }

    // RRC, RRA, SWPB and SXT on a register (not PC or SR) or a memory operand.
    template <MSP430SingleKind K, bool Byte, Source S>
    static int shift(RunCore &c, const DecodedEntry &e, uint32_t pc)
    {
        constexpr uint32_t mask = Byte ? 0xFF : 0xFFFF;
        constexpr uint32_t sign = Byte ? 0x80 : 0x8000;
        constexpr unsigned top = Byte ? 8 : 16;
        uint32_t next = pc + 2;
        c.r[0] = next;
        uint32_t v, address = 0;
        if constexpr (S == Source::Register) {
            v = c.r[e.source] & mask;
        } else {
            address = sourceAddress<Byte, S>(c, e, next);
            v = Byte ? (c.readByte(address) & 0xFF) : (c.readWord(address) & 0xFFFF);
        }
        uint32_t result, flags = 0;
        if constexpr (K == MSP430SingleKind::Swap) {
            result = ((v & 0xFF) << 8) | ((v >> 8) & 0xFF);
        } else {
            const uint32_t sr = c.r[2];
            if constexpr (K == MSP430SingleKind::SignExtend) {
                result = (v & 0x80) ? (mask & ~0xFFu) | (v & 0xFF) : (v & 0xFF);
                flags = (result >> (top - 3) & Negative) | (result == 0 ? Zero : Carry);
            } else {
                if constexpr (K == MSP430SingleKind::RotateCarry)
                    result = (v >> 1) | ((sr & Carry) ? sign : 0);
                else
                    result = (v >> 1) | (v & sign);
                flags = (result >> (top - 3) & Negative) | (result == 0 ? Zero : 0) | (v & Carry);
                if (K == MSP430SingleKind::RotateCarry && !(v & sign) && (sr & Carry))
                    flags |= Overflow;
            }
        }
        if constexpr (S == Source::Register)
            c.r[e.source] = result & mask;
        else if constexpr (Byte)
            c.writeByte(address, result & mask);
        else
            c.writeWord(address, result & mask);
        if constexpr (K != MSP430SingleKind::Swap)
            c.r[2] = ((c.r[2] & ~Flags) | flags) & c.addressMask;
        return e.cycles;
    }
    template <MSP430SingleKind K, bool Byte>
    static DecodedEntry::Handlers pickShiftSource(Source s)
    {
        switch (s) {
        case Source::Register: return with<&shift<K, Byte, Source::Register>, true>();
        case Source::Indexed: return with<&shift<K, Byte, Source::Indexed>>();
        case Source::Fixed: return with<&shift<K, Byte, Source::Fixed>>();
        case Source::Indirect: return with<&shift<K, Byte, Source::Indirect>>();
        case Source::Increment: return with<&shift<K, Byte, Source::Increment>>();
        default: return {};
        }
    }
    template <MSP430SingleKind K>
    static DecodedEntry::Handlers pickShiftSize(bool byte, Source s)
    {
        return byte ? pickShiftSource<K, true>(s) : pickShiftSource<K, false>(s);
    }
    static DecodedEntry::Handlers pickShift(MSP430SingleKind kind, bool byte, Source s)
    {
        switch (kind) {
        case MSP430SingleKind::RotateCarry: return pickShiftSize<MSP430SingleKind::RotateCarry>(byte, s);
        case MSP430SingleKind::RotateArithmetic: return pickShiftSize<MSP430SingleKind::RotateArithmetic>(byte, s);
        case MSP430SingleKind::Swap: return pickShiftSize<MSP430SingleKind::Swap>(byte, s);
        case MSP430SingleKind::SignExtend: return pickShiftSize<MSP430SingleKind::SignExtend>(byte, s);
        default: return {};
        }
    }

    template <unsigned Op, bool Byte, Source S>
    static DecodedEntry::Handlers pickDestination(Destination d)
    {
        constexpr bool plain = S == Source::Register || S == Source::Constant || S == Source::Immediate;
        // Registers only; else with a memory operand, the round of plain memory first.
        const auto pick = []<Destination D>() {
            if constexpr (plain && D != Destination::Indexed && D != Destination::Fixed)
                return with<&doubleOperand<Op, Byte, S, D>, true>();
            else
                return withPlainMemory<Op, Byte, S, D>();
        };
        switch (d) {
        case Destination::Register: return pick.template operator()<Destination::Register>();
        case Destination::ProgramCounter:
            if constexpr (Op == 4)
                return pick.template operator()<Destination::ProgramCounter>();
            else
                return {};
        case Destination::StatusRegister:
            if constexpr (Op == 4 || Op == 12 || Op == 13)
                return pick.template operator()<Destination::StatusRegister>();
            else
                return {};
        case Destination::Indexed: return pick.template operator()<Destination::Indexed>();
        case Destination::Fixed: return pick.template operator()<Destination::Fixed>();
        }
        return {};
    }
    template <unsigned Op, bool Byte>
    static DecodedEntry::Handlers pickSource(Source s, Destination d)
    {
        switch (s) {
        case Source::Register: return pickDestination<Op, Byte, Source::Register>(d);
        case Source::Constant: return pickDestination<Op, Byte, Source::Constant>(d);
        case Source::Immediate: return pickDestination<Op, Byte, Source::Immediate>(d);
        case Source::Indexed: return pickDestination<Op, Byte, Source::Indexed>(d);
        case Source::Fixed: return pickDestination<Op, Byte, Source::Fixed>(d);
        case Source::Indirect: return pickDestination<Op, Byte, Source::Indirect>(d);
        case Source::Increment: return pickDestination<Op, Byte, Source::Increment>(d);
        }
        return {};
    }
    template <unsigned Op>
    static DecodedEntry::Handlers pickSize(bool byte, Source s, Destination d)
    {
        return byte ? pickSource<Op, true>(s, d) : pickSource<Op, false>(s, d);
    }
    static DecodedEntry::Handlers pickDoubleOperand(unsigned op, bool byte, Source s, Destination d)
    {
        switch (op) {
        case 4: return pickSize<4>(byte, s, d);
        case 5: return pickSize<5>(byte, s, d);
        case 6: return pickSize<6>(byte, s, d);
        case 7: return pickSize<7>(byte, s, d);
        case 8: return pickSize<8>(byte, s, d);
        case 9: return pickSize<9>(byte, s, d);
        case 11: return pickSize<11>(byte, s, d);
        case 12: return pickSize<12>(byte, s, d);
        case 13: return pickSize<13>(byte, s, d);
        case 14: return pickSize<14>(byte, s, d);
        case 15: return pickSize<15>(byte, s, d);
        default: return {};
        }
    }

    MSP430Monitor &m;
    uint8_t *bytes;
    bool extendedCpu;
    uint32_t addressMask; // of PC and registers: 20 bits on an MSP430X core, else 16
    uint32_t unusualPc;
    DecodedEntry *cache = nullptr;
    const uint8_t *plain = nullptr;
    const uint8_t *codePages = nullptr;
    std::vector<MSP430DecodedInstruction> *extendedInstructions = nullptr;
    const MSP430DecodedInstruction *decodedWords = msp430DecodedWords(); // for the ordinary step
    uint32_t r[16] = {};
    uint32_t changed = 0;
    bool owned = false;
    bool dataConditions = false;
    bool registerConditions = false;
    bool offPath = false;
    StraightRun *running = nullptr; // while runThreaded runs its chain: chain
    StraightRun chain{};
#if defined(__x86_64__) && defined(__GNUC__)
    FlagTable flagTables[2] = {hostFlags(false), hostFlags(true)};
#endif
    // The step's scratch state, as the core keeps it.
    uint32_t destinationAddress = 0, destinationMode = 0, destinationRegister = 0, sourceMode = 0, sourceRegister = 0;
};

void MSP430Monitor::RunCore::decode(DecodedEntry &e, uint32_t pc, uint16_t word)
{
    decodeForm(e, pc, word);
    // The registers a handler of its own writes are marked changed once, as it is decoded to
    // run: the mask only grows (see take). The other forms' steps mark what they write.
    if (e.handler != &generic && e.handler != &decodedWord && e.handler != &extendedInstruction && e.handler != &uncached &&
        e.handler != &breakpoint) {
        changed |= e.writes;
        m.m_decodeCache->markedWrites |= e.writes;
    }
}

void MSP430Monitor::RunCore::decodeForm(DecodedEntry &e, uint32_t pc, uint16_t word)
{
    // An extended instruction decoded here before keeps its place among the descriptions.
    const bool hadExtended = e.keepsExtended;
    const uint32_t extendedIndex = e.value;
    const uint32_t count = e.count;
    m.m_decodeCache->countPages[(pc & 0xFFFFF) >> DecodeCache::pageShift] = 1;
    e = DecodedEntry{};
    e.count = count;
    e.key = word;
    if (!plainWord(pc)) {
        e.set(with<&uncached>());
        return;
    }
    m.m_decodeCache->decodedAt(pc);
    e.set(with<&generic>());
    if (word == breakpointWord) {
        e.set(with<&breakpoint>());
        return;
    }
    const bool extended = msp430IsExtensionWord(word);
    // Every word of the instruction in plain memory, without the PC wrapping inside it.
    if (extended && (pc + 3 > addressMask || !plainWord(pc + 2)))
        return;
    const uint16_t second = extended ? uint16_t(codeWord(pc + 2)) : 0;
    const MSP430DecodedInstruction d = extended ? msp430DecodeInstruction(word, second) : msp430DecodedWord(word);
    // Nor at the top of what the core addresses: the handlers step the PC past the instruction
    // without wrapping it.
    if (pc + d.length > addressMask)
        return;
    for (uint32_t a = pc; a < pc + d.length; a += 2)
        if (!plainWord(a))
            return;
    if (extended) {
        e.sourceBase = second;
        // Once, on a register, from a register, a constant or an immediate: a handler of its own
        // (on a 20-bit core: a 16-bit one keeps 16 bits of every register).
        const unsigned t = d.destinationRegister;
        if (extendedCpu && d.format == MSP430Format::DoubleOperand && d.destinationMode == 0 && t != MSP430PC && t != MSP430SR &&
            t != MSP430CG && d.repeat == 0 && !d.repeatFromRegister && !d.zeroCarry && d.cycles != 0) {
            const unsigned op = second >> 12;
            Source source = Source::Indexed;
            if (d.sourceIsConstant)
                source = Source::Constant;
            else if (d.sourceMode == MSP430ModeRegister)
                source = Source::Register;
            else if (d.sourceMode == MSP430ModeIncrement && d.sourceRegister == MSP430PC)
                source = Source::Immediate;
            if (const DecodedEntry::Handlers handler = pickExtendedRegister(op, d.size, source)) {
                e.set(handler);
                e.cycles = d.cycles;
                e.source = d.sourceRegister;
                e.destination = uint8_t(t);
                e.value = uint32_t(d.constant) & msp430SizeMask(d.size);
                e.destinationBase = uint32_t(d.sourceHigh) << 16;
                e.writes = 1;
                if (op != 9 && op != 11)
                    e.writes |= uint16_t(1u << t);
                if (op != 4 && op != 12 && op != 13)
                    e.writes |= 1u << MSP430SR;
                return;
            }
        }
        e.keepsExtended = true;
        if (hadExtended && extendedIndex < extendedInstructions->size()) {
            e.value = extendedIndex;
            (*extendedInstructions)[extendedIndex] = d;
        } else {
            e.value = uint32_t(extendedInstructions->size());
            extendedInstructions->push_back(d);
        }
        e.set(with<&extendedInstruction>());
        return;
    }
    e.set(with<&decodedWord>());
    if (d.format == MSP430Format::Address && extendedCpu) {
        // MOVA, CMPA, ADDA and SUBA, not to SR or from or to CG, nor MOVA #imm20 to PC (a cycle
        // more); ADDA, SUBA and CMPA not on PC.
        const MSP430AddressForm &form = msp430AddressForm(word);
        const unsigned s = d.sourceRegister, t = d.destinationRegister;
        const bool arithmetic = form.flags != MSP430Flags::None;
        const bool toRegister = form.syntax != MSP430AddressSyntax::RegisterToAbsolute &&
                                form.syntax != MSP430AddressSyntax::RegisterToIndexed;
        if (!form.name || s == MSP430CG || t == MSP430CG || (toRegister && t == MSP430SR) || (arithmetic && t == MSP430PC) ||
            (form.syntax == MSP430AddressSyntax::ImmediateToRegister && t == MSP430PC))
            return;
        const unsigned kind = !arithmetic ? 0 : !form.writesResult ? 1 : form.flags == MSP430Flags::Addition ? 2 : 3;
        if (const DecodedEntry::Handlers handler = pickAddress(form.syntax, kind)) {
            e.set(handler);
            e.cycles = form.cycles;
            e.source = uint8_t(s);
            e.destination = uint8_t(t);
            e.writes = 1;
            if (toRegister && kind != 1)
                e.writes |= uint16_t(1u << t);
            if (form.syntax == MSP430AddressSyntax::IncrementToRegister)
                e.writes |= uint16_t(1u << s);
            if (arithmetic)
                e.writes |= 1u << MSP430SR;
        }
        return;
    }
    if (d.cycles == 0)
        return;
    e.cycles = d.cycles;
    e.source = d.sourceRegister;
    e.destination = d.destinationRegister;
    const bool byte = d.size == MSP430Size::Byte;
    const uint32_t mask = msp430SizeMask(d.size);
    e.value = uint32_t(d.constant) & mask;

    // The source as the handlers take it; false for a form left to the ordinary step.
    Source source = Source::Register;
    auto sourceKind = [&](uint32_t wordAddress) {
        const unsigned reg = d.sourceRegister;
        if (d.sourceIsConstant) {
            source = Source::Constant;
            return true;
        }
        switch (d.sourceMode) {
        case MSP430ModeRegister:
            source = Source::Register;
            return true;
        case MSP430ModeIndexed:
            source = reg == MSP430PC || reg == MSP430SR ? Source::Fixed : Source::Indexed;
            e.sourceBase = reg == MSP430PC ? wordAddress : 0;
            return reg != MSP430CG;
        case MSP430ModeIndirect:
            source = Source::Indirect;
            return reg != MSP430PC;
        default:
            source = reg == MSP430PC ? Source::Immediate : Source::Increment;
            if (source == Source::Increment)
                e.writes |= uint16_t(1u << reg);
            return true;
        }
    };

    switch (d.format) {
    case MSP430Format::Jump: {
        const int32_t offset = int32_t(uint32_t(word) << 22) >> 22;
        e.value = uint32_t(int32_t((pc + 2) & addressMask) + 2 * offset) & addressMask;
        e.writes = 1;
        static constexpr DecodedEntry::Handlers jumps[8] = {with<&jump<0>, true>(), with<&jump<1>, true>(), with<&jump<2>, true>(),
                                                            with<&jump<3>, true>(), with<&jump<4>, true>(), with<&jump<5>, true>(),
                                                            with<&jump<6>, true>(), with<&jump<7>, true>()};
        e.set(jumps[msp430ConditionIndex(word)]);
        return;
    }
    case MSP430Format::DoubleOperand: {
        if (!sourceKind(pc + 2))
            return;
        const unsigned op = word >> 12;
        const unsigned reg = d.destinationRegister;
        Destination destination;
        if (d.destinationMode == 0) {
            const bool noFlags = op == 4 || op == 12 || op == 13;
            if (reg == MSP430CG || (reg == MSP430PC && op != 4) || (reg == MSP430SR && !noFlags))
                return;
            destination = reg == MSP430PC   ? Destination::ProgramCounter
                          : reg == MSP430SR ? Destination::StatusRegister
                                            : Destination::Register;
            if (op != 9 && op != 11)
                e.writes |= uint16_t(1u << reg);
        } else {
            if (reg == MSP430CG)
                return;
            destination = reg == MSP430PC || reg == MSP430SR ? Destination::Fixed : Destination::Indexed;
            // The destination's index word follows the source's, if the source has one.
            const uint32_t sourceWords = d.length - 4;
            e.destinationBase = reg == MSP430PC ? pc + 2 + sourceWords : 0;
        }
        if (op != 4 && op != 12 && op != 13)
            e.writes |= 1u << MSP430SR;
        e.writes |= 1;
        if (const DecodedEntry::Handlers handler = pickDoubleOperand(op, byte, source, destination))
            e.set(handler);
        return;
    }
    case MSP430Format::SingleOperand: {
        const MSP430SingleKind kind = msp430SingleOperation(word).kind;
        if (kind == MSP430SingleKind::RotateCarry || kind == MSP430SingleKind::RotateArithmetic ||
            kind == MSP430SingleKind::Swap || kind == MSP430SingleKind::SignExtend) {
            // The operand is read and written back; PC and SR as the operand, constants and
            // immediates take the ordinary step.
            const unsigned reg = d.sourceRegister;
            if (!sourceKind(pc + 2) || source == Source::Constant || source == Source::Immediate ||
                (source == Source::Register && (reg == MSP430PC || reg == MSP430SR)))
                return;
            e.writes |= 1;
            if (source == Source::Register)
                e.writes |= uint16_t(1u << reg);
            if (kind != MSP430SingleKind::Swap)
                e.writes |= 1u << MSP430SR;
            if (const DecodedEntry::Handlers handler = pickShift(kind, byte, source))
                e.set(handler);
            return;
        }
        if (kind != MSP430SingleKind::Push && kind != MSP430SingleKind::Call)
            return;
        if (!sourceKind(pc + 2) || (source != Source::Register && source != Source::Constant && source != Source::Immediate))
            return;
        e.writes = 1 | 1u << MSP430SP;
        if (kind == MSP430SingleKind::Push) {
            static constexpr DecodedEntry::Handlers pushes[2][3] = {
                {withPlainPush<false, Source::Register>(), withPlainPush<false, Source::Constant>(),
                 withPlainPush<false, Source::Immediate>()},
                {withPlainPush<true, Source::Register>(), withPlainPush<true, Source::Constant>(),
                 withPlainPush<true, Source::Immediate>()}};
            e.set(pushes[byte][unsigned(source)]);
        } else if (source != Source::Constant) {
            e.set(source == Source::Register ? withPlainCall<Source::Register>() : withPlainCall<Source::Immediate>());
        }
        return;
    }
    default:
        return;
    }
}

// Instantiated here, with every access operation in view, so that the run loop calls them
// directly.
void MSP430Monitor::runInstructions()
{
    if (!m_decodeCache || m_decodeCache->extendedCpu != extendedCpu) {
        settleExecutionCounts();
        m_decodeCache = std::make_unique<DecodeCache>(extendedCpu, *m_image);
    }
    // The chains count in the entries.
    noteCountsHeld();
    RunCore core(*this);
    core.cache = m_decodeCache->entries;
    core.plain = m_decodeCache->plain.get();
    core.codePages = m_decodeCache->codePages.get();
    core.take();
    core.extendedInstructions = &m_decodeCache->extendedInstructions;
    try {
        runLoop(core);
    } catch (...) {
        core.give();
        throw;
    }
    core.give();
}
