// Integers of 1 to 8 bytes read from and stored into byte buffers in either byte order: object
// files are big-endian, the MSP430 is little-endian, and debug values come in both.
#pragma once

#include <cstddef>
#include <cstdint>

// Sizes other than 1, 2, 4 and 8 are assembled byte by byte in the same order; 0 gives 0.
// Sizes above 8 are a caller error and read (or store) only 8 bytes.
inline std::uint64_t readUIntN(const std::uint8_t *buffer, std::size_t offset, int size, bool bigEndian)
{
    if (size > 8)
        size = 8;
    const std::uint8_t *p = buffer + offset;
    std::uint64_t value = 0;
    if (bigEndian) {
        for (int i = 0; i < size; ++i)
            value = (value << 8) | p[i];
    } else {
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | p[i];
    }
    return value;
}

inline std::uint16_t readUInt16(const std::uint8_t *buffer, std::size_t offset, bool bigEndian)
{
    return static_cast<std::uint16_t>(readUIntN(buffer, offset, 2, bigEndian));
}

inline std::uint32_t readUInt32(const std::uint8_t *buffer, std::size_t offset, bool bigEndian)
{
    return static_cast<std::uint32_t>(readUIntN(buffer, offset, 4, bigEndian));
}

// Stores the low size bytes of value.
inline void writeUIntN(std::uint8_t *buffer, std::size_t offset, std::uint64_t value, int size,
                       bool bigEndian)
{
    if (size > 8)
        size = 8;
    std::uint8_t *p = buffer + offset;
    for (int i = 0; i < size; ++i) {
        const std::uint8_t byte = static_cast<std::uint8_t>(value >> (8 * i));
        p[bigEndian ? size - 1 - i : i] = byte;
    }
}

inline void writeUInt16(std::uint8_t *buffer, std::size_t offset, std::uint16_t value, bool bigEndian)
{
    writeUIntN(buffer, offset, value, 2, bigEndian);
}

inline void writeUInt32(std::uint8_t *buffer, std::size_t offset, std::uint32_t value, bool bigEndian)
{
    writeUIntN(buffer, offset, value, 4, bigEndian);
}

// Sets every bit above signBit when signBit is set; callers pass size * 8 - 1. An index outside
// 0..63 returns the value unchanged.
inline std::uint64_t signExtend(int signBit, std::uint64_t value)
{
    if (signBit < 0 || signBit >= 64 || !((value >> signBit) & 1))
        return value;
    return value | (~std::uint64_t(0) << signBit);
}
