// The "MSP430 Core Simulator" target: a whole MSP430 or MSP430X device on the host, with the
// selected device's memory map, the hardware multiplier, interrupts, the 5xx/6xx bootstrap
// loader start-up and the software breakpoint word.
#pragma once

#include "target/MSP430Registers.h"
#include "target/TargetMemoryInterface.h"
#include "target/simulator/MSP430InstructionSetSimulator.h"
#include "target/simulator/MSP430MemoryImage.h"
#include "target/msp430/MSP430MonitorInterface.h"
#include "target/simulator/monitor/PeripheralSimulator.h"
#include "target/simulator/monitor/SimulatedHMonitor.h"

#include <array>
#include <memory>

class MSP430Monitor final : public SimulatedHMonitor,
                            public MSP430MonitorInterface,
                            public MSP430InstructionSetSimulator,
                            public TargetMemoryInterface,
                            public PeripheralSimulator {
public:
    static constexpr uint16_t breakpointWord = 0x4343;
    static constexpr uint32_t bslRoutineAddress = 0x1A00;

    explicit MSP430Monitor(TargetInterfaceHelperFunctions *helpers);
    ~MSP430Monitor() override;

    // CALL of the core and the script method call of the target are different things.
    using HMonitor::call;
    using MSP430InstructionSetSimulator::call;
    using TargetInterface::eraseAll;

    // ---- Target.
    void connect(const QString &connection, bool identify) override;
    void disconnect() override;
    TargetMemoryInterface *codeMemoryInterface() override { return this; }
    TargetMemoryInterface *memoryInterface() override { return this; }
    TargetRegisterInterface *registerInterface() override { return m_registers.get(); }
    void go() override;
    void eraseAll() override;
    bool eraseAllBeforeDownload() override { return true; }
    // The simulated device's flash, the one memory a program is written to: what the memory
    // commands of the explorer and the Targets window offer.
    QStringList memoryRegionNames() override { return {QStringLiteral("Flash")}; }
    int interruptCount() override { return int(m_device.interruptVectorCount); }
    void interruptDescription(int index, QString &name, QString &description) override;
    void triggerInterrupt(int index) override;

    // ---- Device description, cached at connect.
    uint32_t ramStart() override { return m_device.ramStart; }
    uint32_t ramEnd() override { return m_device.ramEnd; }
    uint32_t flashStart() override { return m_device.flashStart; }
    uint32_t flashEnd() override { return m_device.flashEnd; }
    uint32_t infoStart() override { return m_device.infoStart; }
    uint32_t infoEnd() override { return m_device.infoEnd; }
    bool isExtendedCpu() override { return m_device.extendedCpu; }
    uint32_t interruptVectorCount() override { return m_device.interruptVectorCount; }
    uint32_t peripheralStart() override { return m_device.peripheralStart; }
    uint32_t wordPeripheralStart() override { return m_device.wordPeripheralStart; }
    uint32_t peripheralEnd() override { return m_device.peripheralEnd; }
    uint32_t multiplierBase() override { return m_device.multiplierBase; }
    uint32_t bslStart() override { return m_device.bslStart; }
    uint32_t bslEnd() override { return m_device.bslEnd; }
    uint32_t entryAddress() override;

    // ---- Instruction-set core: the simulated registers and memory with their checks.
    uint32_t readRegister(int number) override
    {
        const uint32_t value = m_registers->MSP430Registers::get(number & 15);
        checkRegisterAccess(uint32_t(number), value, true);
        return value;
    }
    void writeRegister(int number, uint32_t value) override
    {
        value &= extendedCpu ? 0xFFFFF : 0xFFFF;
        if (number == 0)
            value &= ~1u; // instructions start on word boundaries
        m_registers->MSP430Registers::set(number & 15, value);
        checkRegisterAccess(uint32_t(number), value, false);
    }
    uint32_t readByte(uint32_t address) override;
    void writeByte(uint32_t address, uint32_t value) override;
    uint32_t readWord(uint32_t address) override;
    void writeWord(uint32_t address, uint32_t value) override;
    void unsupportedOpcode(uint32_t opcode) override { recordError(UnsupportedOpcode, opcode); }

    // ---- Memory interface of the debugger and the download.
    void writeBytes(uint32_t address, uint32_t length, const uint8_t *bytes) override;
    bool readBytes(uint32_t address, uint32_t length, uint8_t *buffer) override;
    void pokeUint16Array(uint32_t address, uint32_t count, const uint16_t *values) override;
    bool peekUint16Array(uint32_t address, uint32_t count, uint16_t *values) override;
    void eraseRange(uint32_t address, uint32_t length, uint32_t *outStart, uint32_t *outLength) override;
    using TargetInterface::eraseRange;
    // Peripheral registers without a model (no script, not the multiplier) that nothing wrote
    // since the reset: the simulator holds no reset value for them.
    bool isNeverWritten(uint32_t address, uint32_t length) override;

    // The simulated device, for tests and tools; null while disconnected. Code written into it
    // directly, not through the memory interface, is not seen by instructions run before.
    MSP430MemoryImage *image() { return m_image.get(); }
    bool isSimulatingBsl() const { return m_simulatingBsl; }
    uint32_t vectorBase() const { return m_vectorBase; }

protected:
    void resetCore() override;
    void initialiseMemory() override;
    // Cheap until a poll is due (every "interruptPollInterval" cycles) or the CPU is off.
    void serviceInterrupts() override
    {
        const uint32_t sr = m_registers->MSP430Registers::get(2);
        if ((sr & 0x10) || m_cycles - m_lastPoll >= m_pollInterval)
            pollInterrupts(sr);
    }
    int executeInstruction() override;
    void readRunSettings() override { m_pollInterval = interruptPollInterval(); }
    void runInstructions() override;
    void foldHeldCounts(uint32_t *counts, uint32_t base, uint32_t size) override;
    uint32_t nextPc() const { return m_registers->MSP430Registers::pc(); }

private:
    friend class SimulatedHMonitor;
    // The run's own copy of the registers and the plain memory path, for the run loop.
    struct RunCore;
    // Instructions decoded ahead of time, by word address, with the handler that runs each.
    struct DecodedEntry;
    struct DecodeCache;
    // Asks the peripherals for an interrupt, takes the most urgent pending one, and notes a
    // processor that sleeps with nothing left to wake it: the program has halted.
    void pollInterrupts(uint32_t sr);
    void releaseDevice();
    // One access inside the peripheral region, by the peripheral rules.
    uint32_t peripheralRead(uint32_t address, uint32_t size, bool debug);
    void peripheralWrite(uint32_t address, uint32_t size, uint32_t value);
    void addRegion(uint32_t first, uint32_t last);
    // Bytes [first, last] of the image written: instructions decoded from them are decoded
    // again at their next run. Every write into the image goes through here.
    void codeWritten(uint32_t first, uint32_t last);
    uint32_t imageWord(uint32_t address) const
    {
        const uint8_t *bytes = m_image->bytes();
        return bytes[address & 0xFFFFF] | uint32_t(bytes[(address + 1) & 0xFFFFF]) << 8;
    }

    MSP430DeviceDescription m_device;
    bool m_libraryDevice = false;
    bool m_simulatingBsl = false;
    uint32_t m_vectorBase = 0xFFE0;
    // Pending interrupts by vector index, one bit each.
    uint64_t m_pendingInterrupts = 0;
    uint64_t m_lastPoll = 0;
    uint32_t m_pollInterval = 100;
    std::unique_ptr<MSP430Registers> m_registers;
    std::unique_ptr<MSP430MemoryImage> m_image;
    // Made by the first run after connect; it belongs to the device's memory map.
    std::unique_ptr<DecodeCache> m_decodeCache;
    PropertyClass *m_simulateBsl;
};
