// The MSP430's 64 KiB address space as one flat host array, addresses wrapping at 64 KiB: no
// limits and no record of calls, so what runs over it costs only its own work.
#pragma once

#include "target/TargetMemoryInterface.h"

#include <cstdint>
#include <cstring>

class FlatTargetMemory : public TargetMemoryInterface {
public:
    FlatTargetMemory() : TargetMemoryInterface(false, 2, false) {}
    void writeBytes(uint32_t address, uint32_t length, const uint8_t *bytes) override
    {
        for (uint32_t i = 0; i < length; ++i)
            m_bytes[(address + i) & 0xFFFF] = bytes[i];
    }
    bool readBytes(uint32_t address, uint32_t length, uint8_t *buffer) override
    {
        for (uint32_t i = 0; i < length; ++i)
            buffer[i] = m_bytes[(address + i) & 0xFFFF];
        return true;
    }
    void clear() { std::memset(m_bytes, 0, sizeof m_bytes); }

private:
    uint8_t m_bytes[0x10000] = {};
};
