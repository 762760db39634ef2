// The two memory blocks of debug values and their bit-field arithmetic. Every size, offset and
// count is checked in 64-bit arithmetic, so odd requests from an expression never reach past
// a buffer.
#include "core/MemoryBlock.h"

#include "core/ByteOrder.h"

#include <cstring>

namespace {

bool validSize(int size)
{
    return size >= 1 && size <= 8;
}

// The shift of the field inside a size-byte value, or -1 when the field does not fit.
int fieldShift(int size, int bitOffset, int bitCount, bool lsbNumbered)
{
    if (!validSize(size) || bitOffset < 0 || bitCount < 1 || bitCount > 64)
        return -1;
    const int bits = size * 8;
    const int shift = lsbNumbered ? bitOffset : bits - bitOffset % bits - bitCount;
    if (shift < 0 || shift + bitCount > bits)
        return -1;
    return shift;
}

std::uint64_t fieldMask(int bitCount)
{
    return bitCount >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bitCount) - 1;
}

} // namespace

MemoryBlockInterface::~MemoryBlockInterface() = default;

std::uint64_t extractBitField(const std::uint8_t *data, int offset, int size, int bitOffset,
                              int bitCount, bool bigEndian, bool lsbNumbered)
{
    const int shift = fieldShift(size, bitOffset, bitCount, lsbNumbered);
    if (shift < 0 || offset < 0)
        return 0;
    return (readUIntN(data, std::size_t(offset), size, bigEndian) >> shift) & fieldMask(bitCount);
}

void insertBitField(std::uint8_t *data, int offset, std::uint64_t value, int size, int bitOffset,
                    int bitCount, bool bigEndian, bool lsbNumbered)
{
    const int shift = fieldShift(size, bitOffset, bitCount, lsbNumbered);
    if (shift < 0 || offset < 0)
        return;
    const std::uint64_t mask = fieldMask(bitCount) << shift;
    std::uint64_t whole = readUIntN(data, std::size_t(offset), size, bigEndian);
    whole = (whole & ~mask) | ((value << shift) & mask);
    writeUIntN(data, std::size_t(offset), whole, size, bigEndian);
}

// ---------------------------------------------------------------------------------------------

MemoryBlock::MemoryBlock(std::uint32_t capacity, int initialOffset, bool bigEndian)
    : m_capacity(capacity), m_data(new std::uint8_t[capacity ? capacity : 1]()),
      m_cursor(initialOffset), m_bigEndian(bigEndian)
{
}

bool MemoryBlock::inside(std::int64_t offset, std::int64_t count) const
{
    const std::int64_t start = m_cursor + offset;
    return count >= 0 && start >= 0 && start + count <= std::int64_t(m_capacity);
}

int MemoryBlock::position() const
{
    return int(m_cursor);
}

void MemoryBlock::setPosition(int offset)
{
    m_cursor = offset;
}

void MemoryBlock::rewind()
{
    m_cursor = 0;
}

int MemoryBlock::skip(int count)
{
    m_cursor += count;
    return count;
}

std::uint64_t MemoryBlock::readValue(int size)
{
    if (!validSize(size) || !inside(0, size))
        return 0;
    std::uint64_t value = readUIntN(m_data.get(), std::size_t(m_cursor), size, m_bigEndian);
    m_cursor += size;
    return value;
}

void MemoryBlock::writeValue(std::uint64_t value, int size)
{
    if (!validSize(size) || !inside(0, size))
        return;
    writeUIntN(m_data.get(), std::size_t(m_cursor), value, size, m_bigEndian);
    m_cursor += size;
}

void MemoryBlock::readBytes(int count, std::uint8_t *destination)
{
    if (!inside(0, count) || (count > 0 && !destination))
        return;
    std::memcpy(destination, m_data.get() + m_cursor, std::size_t(count));
    m_cursor += count;
}

void MemoryBlock::writeBytes(int count, const std::uint8_t *source)
{
    if (!inside(0, count) || (count > 0 && !source))
        return;
    std::memcpy(m_data.get() + m_cursor, source, std::size_t(count));
    m_cursor += count;
}

void MemoryBlock::readString(int length, char *destination)
{
    if (length <= 0 || !destination)
        return;
    std::memset(destination, 0, std::size_t(length));
    if (!inside(0, length))
        return;
    std::memcpy(destination, m_data.get() + m_cursor, std::size_t(length));
    if (!std::memchr(destination, 0, std::size_t(length)))
        destination[length - 1] = 0;
}

std::uint64_t MemoryBlock::readBitField(int offset, int size, int bitOffset, int bitCount)
{
    if (!validSize(size) || !inside(offset, size))
        return 0;
    return extractBitField(m_data.get() + m_cursor + offset, 0, size, bitOffset, bitCount, m_bigEndian,
                           false);
}

void MemoryBlock::writeBitField(std::uint64_t value, int offset, int size, int bitOffset, int bitCount)
{
    if (!validSize(size) || !inside(offset, size))
        return;
    insertBitField(m_data.get() + m_cursor + offset, 0, value, size, bitOffset, bitCount, m_bigEndian,
                   false);
}

// ---------------------------------------------------------------------------------------------

LazyMemoryBlock::LazyMemoryBlock(DebugExpressionParser &evaluator, std::uint32_t memoryKind,
                                 std::uint32_t address, bool bigEndian)
    : m_evaluator(evaluator), m_bigEndian(bigEndian), m_memoryKind(memoryKind), m_address(address)
{
}

int LazyMemoryBlock::skip(int count)
{
    m_position += count;
    return count;
}

void LazyMemoryBlock::transfer(std::int64_t offset, int count, std::uint8_t *read, const std::uint8_t *write)
{
    // Target addresses wrap like the target's own address arithmetic.
    const std::uint32_t address = m_address + std::uint32_t(std::int64_t(m_position) + offset);
    switch (m_memoryKind) {
    case 0:
        read ? m_evaluator.readMemorySpace0(address, count, read) : m_evaluator.writeMemorySpace0(address, count, write);
        break;
    case 1:
        read ? m_evaluator.readMemorySpace1(address, count, read) : m_evaluator.writeMemorySpace1(address, count, write);
        break;
    case 2:
        read ? m_evaluator.readMemorySpace2(address, count, read) : m_evaluator.writeMemorySpace2(address, count, write);
        break;
    case 3:
        read ? m_evaluator.readMemorySpace3(address, count, read) : m_evaluator.writeMemorySpace3(address, count, write);
        break;
    default:
        break;
    }
}

void LazyMemoryBlock::readBytes(int count, std::uint8_t *destination)
{
    if (count < 0 || (count > 0 && !destination))
        return;
    if (count > 0)
        transfer(0, count, destination, nullptr);
    m_position += count;
}

void LazyMemoryBlock::writeBytes(int count, const std::uint8_t *source)
{
    if (count < 0 || (count > 0 && !source))
        return;
    if (count > 0)
        transfer(0, count, nullptr, source);
    m_position += count;
}

std::uint64_t LazyMemoryBlock::readValue(int size)
{
    if (!validSize(size))
        return 0;
    std::uint8_t buffer[8] = {};
    readBytes(size, buffer);
    return readUIntN(buffer, 0, size, m_bigEndian);
}

void LazyMemoryBlock::writeValue(std::uint64_t value, int size)
{
    if (!validSize(size))
        return;
    std::uint8_t buffer[8] = {};
    writeUIntN(buffer, 0, value, size, m_bigEndian);
    writeBytes(size, buffer);
}

void LazyMemoryBlock::readString(int length, char *destination)
{
    if (length <= 0 || !destination)
        return;
    std::memset(destination, 0, std::size_t(length));
    transfer(0, length, reinterpret_cast<std::uint8_t *>(destination), nullptr);
    if (!std::memchr(destination, 0, std::size_t(length)))
        destination[length - 1] = 0;
}

// The field's value is fetched where it lies, cursor + offset, so an offset past the cursor
// needs no larger buffer.
std::uint64_t LazyMemoryBlock::readBitField(int offset, int size, int bitOffset, int bitCount)
{
    if (!validSize(size))
        return 0;
    std::uint8_t buffer[8] = {};
    transfer(offset, size, buffer, nullptr);
    return extractBitField(buffer, 0, size, bitOffset, bitCount, m_bigEndian, false);
}

void LazyMemoryBlock::writeBitField(std::uint64_t value, int offset, int size, int bitOffset, int bitCount)
{
    if (!validSize(size) || fieldShift(size, bitOffset, bitCount, false) < 0)
        return;
    std::uint8_t buffer[8] = {};
    transfer(offset, size, buffer, nullptr);
    insertBitField(buffer, 0, value, size, bitOffset, bitCount, m_bigEndian, false);
    transfer(offset, size, nullptr, buffer);
}
