// The core simulator target: device selection at connect, the memory and peripheral rules of
// every access, interrupts and the bootstrap-loader start-up.
#include "target/simulator/monitor/MSP430Monitor.h"

#include "core/HException.h"
#include "properties/PropertyClass.h"
#include "target/TargetInterfaceHelperFunctions.h"
#include "target/simulator/Msp430Step.h"

#include <algorithm>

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
    d.name = name;
    *found = true;
    if (name == QLatin1String("MSP430F149")) {
        d.ramStart = 0x200, d.ramEnd = 0x9FF;
        d.flashStart = 0x1100, d.flashEnd = 0xFFFF;
        d.infoStart = 0x1000, d.infoEnd = 0x10FF, d.infoSegmentSize = 128;
        d.extendedCpu = false;
        d.interruptVectorCount = 16;
        d.peripheralStart = 0, d.wordPeripheralStart = 0x100, d.peripheralEnd = 0x1FF;
        d.multiplierBase = 0x130;
        d.bslStart = 0, d.bslEnd = 0;
    } else if (name == QLatin1String("MSP430F5335")) {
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
    setDeviceType(deviceName);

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
    if (m_image)
        m_image->eraseAll();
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
    uint8_t *bytes = m_image->bytes();
    bytes[address] = uint8_t(value);
    if (size == 2)
        bytes[address + 1] = uint8_t(value >> 8);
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
    else
        m_image->bytes()[address] = uint8_t(value);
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
    if (m_image && length && address < MSP430MemoryImage::size)
        m_image->fill(address, std::min<uint32_t>(address + length - 1, MSP430MemoryImage::size - 1), 0xFF);
    if (outStart)
        *outStart = address;
    if (outLength)
        *outLength = length;
}

// What the run loop executes with: the registers in an array of its own (handed back to the
// register set wherever anyone else may look at them: interrupts, the host's events, trace,
// the end of the run) and RAM, flash and information memory read and written in place. Every
// other access goes through the target's own operations, so the errors, peripherals and
// breakpoint conditions of an access stay exactly what they are there.
struct MSP430Monitor::RunCore {
    explicit RunCore(MSP430Monitor &monitor)
        : m(monitor), bytes(monitor.m_image->bytes()), regions(monitor.m_image->regions()),
          peripheralStart(monitor.m_image->layout().peripheralStart),
          peripheralEnd(monitor.m_image->layout().peripheralEnd), extendedCpu(monitor.extendedCpu)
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
        return address < MSP430MemoryImage::size && regions[address] != 0
               && (address < peripheralStart || address > peripheralEnd);
    }
    bool plainWord(uint32_t address) const
    {
        return !(address & 1) && address + 1 < MSP430MemoryImage::size && regions[address] != 0
               && regions[address + 1] == regions[address] && (address < peripheralStart || address > peripheralEnd);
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
        const uint32_t value = bytes[address] | uint32_t(bytes[address + 1]) << 8;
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
        if (dataConditions)
            m.checkDataAccess(address, 1, value, false);
    }
    [[gnu::always_inline]] void writeWord(uint32_t address, uint32_t value)
    {
        if (!plainWord(address)) {
            outside([&] { m.writeWord(address, value); return 0u; });
            return;
        }
        bytes[address] = uint8_t(value);
        bytes[address + 1] = uint8_t(value >> 8);
        if (dataConditions)
            m.checkDataAccess(address, 2, value, false);
    }
    void unsupportedOpcode(uint32_t opcode) { m.recordError(UnsupportedOpcode, opcode); }
    // As the core's own call, callAddress, read20 and write20 do them.
    void call(uint32_t target)
    {
        const uint32_t sp = readRegister(Msp430SP) & 0xFFFFF;
        writeWord(sp, readRegister(Msp430PC) & 0xFFFF);
        writeRegister(Msp430PC, target);
    }
    void callAddress(uint32_t target)
    {
        const uint32_t sp = (readRegister(Msp430SP) - 4) & 0xFFFFF;
        writeRegister(Msp430SP, sp);
        write20(sp, readRegister(Msp430PC) & 0xFFFFF);
        writeRegister(Msp430PC, target & 0xFFFFF);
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
        const uint32_t pc = r[0] & 0xFFFFF;
        if ((bytes[pc] | uint32_t(bytes[(pc + 1) & 0xFFFFF]) << 8) == breakpointWord) {
            m.m_stopped = true;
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
        if (!m.isActive())
            return access();
        give();
        const uint32_t value = access();
        take();
        return value;
    }

    MSP430Monitor &m;
    uint8_t *bytes;
    const uint8_t *regions;
    uint32_t peripheralStart, peripheralEnd;
    bool extendedCpu;
    uint32_t r[16] = {};
    uint32_t changed = 0;
    bool owned = false;
    bool dataConditions = false;
    bool registerConditions = false;
    // The step's scratch state, as the core keeps it.
    uint32_t destinationAddress = 0, destinationMode = 0, destinationRegister = 0, sourceMode = 0, sourceRegister = 0;
};

// Instantiated here, with every access operation in view, so that the run loop calls them
// directly.
void MSP430Monitor::runInstructions()
{
    RunCore core(*this);
    try {
        runLoop(core);
    } catch (...) {
        core.give();
        throw;
    }
    core.give();
}
