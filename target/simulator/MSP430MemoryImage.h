// The simulated address space of one MSP430 device: 1 MiB of bytes addressed by the 20-bit
// address, the regions an access may touch, and the hardware multiplier in the peripherals.
#pragma once

#include "target/simulator/MSP430HardwareMultiplier.h"

#include <cstdint>
#include <vector>

class MSP430MemoryImage {
public:
    static constexpr uint32_t size = 0x100000;

    struct Layout {
        uint32_t peripheralStart = 0, wordPeripheralStart = 0, peripheralEnd = 0;
        uint32_t ramStart = 0, ramEnd = 0;
        uint32_t flashStart = 0, flashEnd = 0;
        uint32_t infoStart = 0, infoEnd = 0;
        uint32_t multiplierBase = 0;
        bool wideMultiplier = true;
    };

    // Every byte 0xCD, then information memory and flash 0xFF (erased).
    explicit MSP430MemoryImage(const Layout &layout);

    const Layout &layout() const { return m_layout; }
    uint8_t *bytes() { return m_bytes.data(); }
    const uint8_t *bytes() const { return m_bytes.data(); }

    // Regions an access may touch; an access is accepted when one region holds all its bytes.
    void clearRegions();
    void addRegion(uint32_t first, uint32_t last);
    bool accepts(uint32_t address, uint32_t length) const
    {
        if (address >= size || length == 0 || length > size - address)
            return false;
        const uint8_t region = m_region[address];
        return region != 0 && (length == 1 || (m_region[address + length - 1] == region && spanSame(address, length)));
    }
    // The region number of every byte (0 outside every region), as accepts reads it.
    const uint8_t *regions() const { return m_region.data(); }
    bool isPeripheral(uint32_t address) const
    {
        return address >= m_layout.peripheralStart && address <= m_layout.peripheralEnd;
    }
    // The multiplier's byte offset for an address in its block, or -1; a base of 0 means the
    // device has none (its SFRs and ports stay memory).
    int multiplierOffset(uint32_t address) const
    {
        if (m_layout.multiplierBase == 0 || address < m_layout.multiplierBase || address - m_layout.multiplierBase >= m_multiplier.blockSize())
            return -1;
        return int(address - m_layout.multiplierBase);
    }
    MSP430HardwareMultiplier &multiplier() { return m_multiplier; }

    void fill(uint32_t first, uint32_t last, uint8_t value);
    // Information memory and flash back to 0xFF.
    void eraseAll();

private:
    bool spanSame(uint32_t address, uint32_t length) const
    {
        const uint8_t region = m_region[address];
        for (uint32_t i = 1; i + 1 < length; ++i)
            if (m_region[address + i] != region)
                return false;
        return true;
    }

    Layout m_layout;
    std::vector<uint8_t> m_bytes;
    std::vector<uint8_t> m_region; // per byte: 0 outside every region, else the region's number
    uint8_t m_regionCount = 0;
    MSP430HardwareMultiplier m_multiplier;
};
