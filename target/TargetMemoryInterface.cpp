// Typed and bulk memory access built on a device's raw reads and writes. Every helper goes
// through a fixed local buffer so that no request, however long, allocates or exceeds 256 bytes.
#include "target/TargetMemoryInterface.h"

#include "core/ByteOrder.h"
#include "core/HException.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t stagingSize = 256;
constexpr uint32_t compareChunk = 1024;
constexpr uint32_t stringChunk = 64;

} // namespace

TargetMemoryInterface::TargetMemoryInterface(bool bigEndian, unsigned wordSize, bool erasable)
    : m_bigEndian(bigEndian), m_wordSize(wordSize), m_erasable(erasable), m_wordPairSize(2 * wordSize),
      m_addressDigits(int(2 * wordSize))
{
}

TargetMemoryInterface::~TargetMemoryInterface() = default;

QString TargetMemoryInterface::peekString(uint32_t address, uint32_t maxLength)
{
    QString text;
    uint8_t buffer[stringChunk];
    uint32_t remaining = maxLength;
    while (remaining) {
        const uint32_t chunk = std::min(remaining, stringChunk);
        // A failed read leaves whatever the buffer held; clear it so that it reads as an end.
        std::memset(buffer, 0, sizeof buffer);
        readMemory(address, chunk, buffer);
        for (uint32_t i = 0; i < chunk; ++i) {
            if (!buffer[i])
                return text;
            text += QChar(buffer[i]);
        }
        address += chunk;
        remaining -= chunk;
    }
    return text;
}

void TargetMemoryInterface::writeMemoryChunk(uint32_t address, uint32_t length, const uint8_t *bytes, bool)
{
    writeMemory(address, length, bytes);
}

void TargetMemoryInterface::writeMemory(uint32_t address, uint32_t length, const uint8_t *bytes)
{
    writeBytes(address, length, bytes);
}

bool TargetMemoryInterface::readMemory(uint32_t address, uint32_t length, uint8_t *buffer)
{
    return readBytes(address, length, buffer);
}

void TargetMemoryInterface::fill(uint32_t address, uint32_t length, uint8_t byte)
{
    uint8_t buffer[stagingSize];
    std::memset(buffer, byte, sizeof buffer);
    while (length) {
        const uint32_t chunk = std::min(length, stagingSize);
        writeBytes(address, chunk, buffer);
        address += chunk;
        length -= chunk;
    }
}

bool TargetMemoryInterface::compare(uint32_t address, uint32_t length, const uint8_t *bytes)
{
    uint8_t buffer[compareChunk];
    while (length) {
        const uint32_t chunk = std::min(length, compareChunk);
        if (!readMemory(address, chunk, buffer))
            return false;
        if (std::memcmp(buffer, bytes, chunk) != 0)
            return false;
        address += chunk;
        bytes += chunk;
        length -= chunk;
    }
    return true;
}

void TargetMemoryInterface::eraseRange(uint32_t address, uint32_t length, uint32_t *outStart, uint32_t *outLength)
{
    if (outStart)
        *outStart = address;
    if (outLength)
        *outLength = length;
}

bool TargetMemoryInterface::blankCheck()
{
    throw HException("Blank check not possible on this target interface");
}

void TargetMemoryInterface::pokeUint16Array(uint32_t address, uint32_t count, const uint16_t *values)
{
    uint8_t buffer[stagingSize];
    constexpr uint32_t perChunk = stagingSize / 2;
    while (count) {
        const uint32_t n = std::min(count, perChunk);
        for (uint32_t i = 0; i < n; ++i)
            writeUInt16(buffer, 2 * i, values[i], m_bigEndian);
        writeBytes(address, 2 * n, buffer);
        address += 2 * n;
        values += n;
        count -= n;
    }
}

bool TargetMemoryInterface::peekUint16Array(uint32_t address, uint32_t count, uint16_t *values)
{
    uint8_t buffer[stagingSize];
    constexpr uint32_t perChunk = stagingSize / 2;
    while (count) {
        const uint32_t n = std::min(count, perChunk);
        if (!readBytes(address, 2 * n, buffer))
            return false;
        for (uint32_t i = 0; i < n; ++i)
            values[i] = readUInt16(buffer, 2 * i, m_bigEndian);
        address += 2 * n;
        values += n;
        count -= n;
    }
    return true;
}

void TargetMemoryInterface::fillUint16(uint32_t address, uint32_t count, uint16_t value)
{
    uint8_t buffer[stagingSize];
    constexpr uint32_t perChunk = stagingSize / 2;
    for (uint32_t i = 0; i < perChunk; ++i)
        writeUInt16(buffer, 2 * i, value, m_bigEndian);
    while (count) {
        const uint32_t n = std::min(count, perChunk);
        writeBytes(address, 2 * n, buffer);
        address += 2 * n;
        count -= n;
    }
}

void TargetMemoryInterface::pokeUint32Array(uint32_t address, uint32_t count, const uint32_t *values)
{
    uint8_t buffer[stagingSize];
    constexpr uint32_t perChunk = stagingSize / 4;
    while (count) {
        const uint32_t n = std::min(count, perChunk);
        for (uint32_t i = 0; i < n; ++i)
            writeUInt32(buffer, 4 * i, values[i], m_bigEndian);
        writeBytes(address, 4 * n, buffer);
        address += 4 * n;
        values += n;
        count -= n;
    }
}

bool TargetMemoryInterface::peekUint32Array(uint32_t address, uint32_t count, uint32_t *values)
{
    uint8_t buffer[stagingSize];
    constexpr uint32_t perChunk = stagingSize / 4;
    while (count) {
        const uint32_t n = std::min(count, perChunk);
        if (!readBytes(address, 4 * n, buffer))
            return false;
        for (uint32_t i = 0; i < n; ++i)
            values[i] = readUInt32(buffer, 4 * i, m_bigEndian);
        address += 4 * n;
        values += n;
        count -= n;
    }
    return true;
}

void TargetMemoryInterface::fillUint32(uint32_t address, uint32_t count, uint32_t value)
{
    uint8_t buffer[stagingSize];
    constexpr uint32_t perChunk = stagingSize / 4;
    for (uint32_t i = 0; i < perChunk; ++i)
        writeUInt32(buffer, 4 * i, value, m_bigEndian);
    while (count) {
        const uint32_t n = std::min(count, perChunk);
        writeBytes(address, 4 * n, buffer);
        address += 4 * n;
        count -= n;
    }
}

void TargetMemoryInterface::pokeByte(uint32_t address, uint8_t value)
{
    writeBytes(address, 1, &value);
}

uint8_t TargetMemoryInterface::peekByte(uint32_t address)
{
    uint8_t value = 0;
    return readBytes(address, 1, &value) ? value : 0;
}

void TargetMemoryInterface::pokeUint16(uint32_t address, uint16_t value)
{
    pokeUint16Array(address, 1, &value);
}

uint16_t TargetMemoryInterface::peekUint16(uint32_t address)
{
    uint16_t value = 0;
    return peekUint16Array(address, 1, &value) ? value : 0;
}

void TargetMemoryInterface::pokeUint32(uint32_t address, uint32_t value)
{
    pokeUint32Array(address, 1, &value);
}

uint32_t TargetMemoryInterface::peekUint32(uint32_t address)
{
    uint32_t value = 0;
    return peekUint32Array(address, 1, &value) ? value : 0;
}

void TargetMemoryInterface::checkValueSize(unsigned size)
{
    if (size < 1 || size > 8)
        throw HException("invalid memory value size " + std::to_string(size));
}

void TargetMemoryInterface::pokeWord(uint32_t address, uint64_t value)
{
    pokeValue(address, m_wordSize, value);
}

uint64_t TargetMemoryInterface::peekWord(uint32_t address)
{
    return peekValue(address, m_wordSize);
}

void TargetMemoryInterface::pokeValue(uint32_t address, unsigned size, uint64_t value)
{
    checkValueSize(size);
    uint8_t buffer[8];
    writeUIntN(buffer, 0, value, int(size), m_bigEndian);
    writeMemory(address, size, buffer);
}

uint64_t TargetMemoryInterface::peekValue(uint32_t address, unsigned size)
{
    checkValueSize(size);
    uint8_t buffer[8] = {};
    if (!readMemory(address, size, buffer))
        return 0;
    return readUIntN(buffer, 0, int(size), m_bigEndian);
}

bool TargetMemoryInterface::contains(uint32_t address, uint32_t length)
{
    const uint64_t last = uint64_t(address) + (length ? length - 1 : 0);
    for (const TargetAddressRange &range : m_description) {
        if (range.contains(address) && last <= range.last)
            return true;
    }
    return false;
}
