// A whole MSP430 device as a debug probe sees it, without a probe: the execution core over a
// 1 MiB memory whose flash keeps its erase rules, and an Enhanced Emulation Module register
// file with bus and register triggers, combination triggers, the stop, trace and counter
// reactions, the state storage and the cycle counter. The stand-in debug library and the
// adapter fakes drive the same model, so every JTAG target is tested against one device.
#pragma once

#include "target/simulator/MSP430DeviceList.h"
#include "target/simulator/MSP430HardwareMultiplier.h"
#include "target/simulator/MSP430InstructionSetSimulator.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct MSP430ModelLayout {
    std::string name;
    uint32_t ramStart = 0x200, ramEnd = 0x9FF;
    uint32_t infoStart = 0x1000, infoEnd = 0x10FF, infoSegmentSize = 128;
    uint32_t flashStart = 0x1100, flashEnd = 0xFFFF;
    uint32_t bslStart = 0, bslEnd = 0;
    uint32_t peripheralEnd = 0x1FF;
    uint32_t multiplierBase = 0;
    int busTriggers = 2, registerTriggers = 0, combinationTriggers = 2;
    bool extendedCpu = false;
    bool fram = false;
    bool cycleCounter = false;

    // The device at index of a device description list; false for an index it does not have.
    static bool fromDeviceList(const MSP430DeviceList *list, int32_t index, MSP430ModelLayout &layout);
};

// A peripheral added to the model (a flash controller, a JTAG mailbox): asked first for every CPU
// access at or below the peripheral end, and told of every CPU write into flash, which only a
// flash controller may turn into programming or erasing.
class MSP430ModelPeripheral {
public:
    virtual ~MSP430ModelPeripheral();
    // True when the peripheral owns the address; size is 1 or 2 bytes.
    virtual bool read(uint32_t address, uint32_t size, uint32_t &value) = 0;
    virtual bool write(uint32_t address, uint32_t size, uint32_t value) = 0;
    virtual void flashWrite(uint32_t, uint32_t, uint32_t) {}
};

class MSP430DeviceModel : private MSP430InstructionSetSimulator {
public:
    // Run states as the debug library reports them: 0, 2 and 3 are halted.
    enum State { Stopped = 0, Running = 1, SingleStepped = 2, BreakpointHit = 3 };
    // Bits of the state storage control register (0x9E written, 0x9F read).
    enum StorageBits : uint32_t { StorageEnable = 0x1, StorageClear = 0x40, StorageHasEntries = 0x100, StorageWrapped = 0x200 };
    static constexpr int stateStorageEntries = 8;

    explicit MSP430DeviceModel(const MSP430ModelLayout &layout);
    ~MSP430DeviceModel() override;

    const MSP430ModelLayout &layout() const { return m_layout; }
    // The model does not own the peripheral; it must outlive the model's use of it.
    void addPeripheral(MSP430ModelPeripheral *peripheral) { m_peripherals.push_back(peripheral); }

    // ---- Debug access. Reads see memory as it is; writes into flash or information memory
    // only clear bits, as programming does, so a write over unerased flash leaves the AND of
    // both. False for a range outside the address space.
    bool readMemory(uint32_t address, uint8_t *buffer, uint32_t length) const;
    bool writeMemory(uint32_t address, const uint8_t *bytes, uint32_t length);
    // Erases the flash segments that [address, address + length) touches; false when the
    // range touches no flash.
    bool eraseSegments(uint32_t address, uint32_t length);
    // Main memory and information memory back to 0xFF.
    void eraseAll();
    bool isFlash(uint32_t address) const;
    // The flash segment holding the address: start and size, false outside flash.
    bool segmentOf(uint32_t address, uint32_t &start, uint32_t &size) const;

    uint32_t registerValue(int number) const { return m_registers[number & 15]; }
    void setRegisterValue(int number, uint32_t value);

    // ---- Run control.
    // A power-up clear: registers 0, PC from the reset vector, the device stopped.
    void reset();
    // Starts running; with breakpoints the stop reactions of the EEM are armed, and the first
    // instruction runs without looking at the triggers, so a run may start on a breakpoint.
    void run(bool breakpoints);
    // Executes one instruction without triggers and reports SingleStepped.
    void step();
    void halt() { m_state = Stopped; }
    // Runs at most the given number of instructions while running and answers the state.
    State runSlice(uint32_t maxInstructions);
    State state() const { return m_state; }
    bool isRunning() const { return m_state == Running; }
    uint64_t cycles() const { return m_cycles; }

    // ---- EEM registers by their numbers. Reads name the odd number of a pair (an even one is
    // taken as its odd partner): 0x9B, 0x9D, 0x9F and 0xB3 answer the storage and counter state.
    uint32_t readEem(uint32_t reg);
    void writeEem(uint32_t reg, uint32_t value);

    // The base-15 code of a cycle count as register 0xB2 shows it: eight 4-bit digits.
    static uint32_t encodeCycleCount(uint64_t cycles);
    static uint64_t decodeCycleCount(uint32_t code);

private:
    enum Access : unsigned { OpcodeFetch = 1, OperandFetch = 2, Read = 4, Write = 8 };
    // The access of a stored entry, in its third word: a fetch, else a write or read of a word
    // or byte.
    enum StorageSignals : uint32_t { StorageFetch = 0x1, StorageRead = 0x2, StorageByte = 0x4 };

    uint32_t readRegister(int number) override { return m_registers[number & 15]; }
    void writeRegister(int number, uint32_t value) override;
    uint32_t readByte(uint32_t address) override;
    void writeByte(uint32_t address, uint32_t value) override;
    uint32_t readWord(uint32_t address) override;
    void writeWord(uint32_t address, uint32_t value) override;

    uint8_t *bytes() { return m_memory.data(); }
    uint32_t rawWord(uint32_t address) const
    {
        return m_memory[address & 0xFFFFF] | uint32_t(m_memory[(address + 1) & 0xFFFFF]) << 8;
    }
    bool cpuWritable(uint32_t address) const;
    uint32_t peripheralRead(uint32_t address, uint32_t size);
    bool peripheralWrite(uint32_t address, uint32_t size, uint32_t value);
    // Bus triggers that match one access, as trigger bits.
    uint32_t matchBus(uint32_t address, uint32_t value, unsigned access) const;
    uint32_t matchRegister(int number, uint32_t value) const;
    // `kind`: the access as the state storage records it (StorageFetch, StorageRead, StorageByte).
    void note(uint32_t bits, uint32_t address, uint32_t value, uint32_t kind)
    {
        if (bits) {
            m_matched |= bits;
            m_lastAddress = address;
            m_lastValue = value;
            m_lastSignals = kind;
        }
    }
    static bool compare(uint32_t operand, uint32_t reference, uint32_t mask, unsigned comparison);
    // Combination triggers that fire on the matched trigger bits.
    uint32_t firedCombinations(uint32_t matched) const;
    void react(uint32_t fired, uint32_t address, uint32_t value, uint32_t kind);
    // The sequencer's step on fired combination triggers; the output trigger's bit at its end.
    uint32_t sequence(uint32_t fired);
    void store(uint32_t address, uint32_t value, uint32_t kind);
    void rearm();
    // One instruction; false when a stop reaction stopped the device before or after it.
    bool executeOne(bool checkTriggers);

    MSP430ModelLayout m_layout;
    std::vector<uint8_t> m_memory;
    std::array<uint32_t, 16> m_registers{};
    std::array<uint32_t, 0x100> m_eem{};
    State m_state = Stopped;
    uint64_t m_cycles = 0;
    uint64_t m_counterBase = 0;
    bool m_counterRunning = true;
    bool m_breakpointsArmed = false;
    bool m_triggersActive = false;
    bool m_skipTriggers = false;
    // Within executeOne: the accesses of the instruction so far.
    bool m_inInstruction = false;
    bool m_opcodeSeen = false;
    uint32_t m_matched = 0;
    uint32_t m_lastAddress = 0, m_lastValue = 0, m_lastSignals = 0;
    // State storage: entries of address, value and control; write position; wrapped flag.
    std::array<std::array<uint32_t, 3>, stateStorageEntries> m_storage{};
    uint32_t m_storageWrite = 0;
    bool m_storageWrapped = false;
    bool m_storageAny = false;
    uint32_t m_eventCount = 0;
    uint32_t m_sequencerState = 0; // 0 at the start; entering 3 fires the output
    MSP430HardwareMultiplier m_multiplier;
    std::vector<MSP430ModelPeripheral *> m_peripherals;
};
