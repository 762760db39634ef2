// Cursors over the bytes of one value of the debugged program: integers, byte runs, strings
// and bit fields in the target's byte order, held in memory or fetched from the target on demand.
#pragma once

#include "core/DebugExpressionParser.h"

#include <cstdint>
#include <memory>

// The evaluator reads and writes a value's contents through this interface without caring
// whether the bytes are held or fetched. Values are 1 to 8 bytes; other sizes read 0 and
// change nothing.
class MemoryBlockInterface : public DebugDataContext {
public:
    ~MemoryBlockInterface() override;

    virtual int position() const = 0;
    virtual void setPosition(int offset) = 0;
    virtual void rewind() = 0;
    virtual int skip(int count) = 0;
    // readValue and writeValue come from DebugDataContext: the size-byte integer at the
    // cursor, after which the cursor moves on by size.
    virtual void readBytes(int count, std::uint8_t *destination) = 0;
    virtual void writeBytes(int count, const std::uint8_t *source) = 0;
    // Fills `length` bytes of destination: the bytes at the cursor, the last one replaced by
    // a zero when none of them is zero. The cursor does not move.
    virtual void readString(int length, char *destination) = 0;
    // The field of the size-byte integer at cursor + offset; the bit offset counts from its
    // most significant bit. The cursor does not move.
    virtual std::uint64_t readBitField(int offset, int size, int bitOffset, int bitCount) = 0;
    virtual void writeBitField(std::uint64_t value, int offset, int size, int bitOffset, int bitCount) = 0;
};

// Bit-field arithmetic on a byte array. With `lsbNumbered` false the bit offset counts from
// the most significant bit of the size-byte value, otherwise it is the shift itself. Fields of
// 1 to 64 bits; a field that does not fit in the value reads 0 and is not written.
std::uint64_t extractBitField(const std::uint8_t *data, int offset, int size, int bitOffset,
                              int bitCount, bool bigEndian, bool lsbNumbered);
void insertBitField(std::uint8_t *data, int offset, std::uint64_t value, int size, int bitOffset,
                    int bitCount, bool bigEndian, bool lsbNumbered);

// A copy of the value's bytes. Accesses outside the block do nothing (reads give 0).
class MemoryBlock : public MemoryBlockInterface {
public:
    MemoryBlock(std::uint32_t capacity, int initialOffset, bool bigEndian);

    std::uint32_t capacity() const { return m_capacity; }
    std::uint8_t *data() { return m_data.get(); }
    const std::uint8_t *data() const { return m_data.get(); }

    int position() const override;
    void setPosition(int offset) override;
    void rewind() override;
    int skip(int count) override;
    std::uint64_t readValue(int size) override;
    void writeValue(std::uint64_t value, int size) override;
    void readBytes(int count, std::uint8_t *destination) override;
    void writeBytes(int count, const std::uint8_t *source) override;
    void readString(int length, char *destination) override;
    std::uint64_t readBitField(int offset, int size, int bitOffset, int bitCount) override;
    void writeBitField(std::uint64_t value, int offset, int size, int bitOffset, int bitCount) override;

private:
    // True when [cursor + offset, cursor + offset + count) lies inside the block.
    bool inside(std::int64_t offset, std::int64_t count) const;

    std::uint32_t m_capacity;
    std::unique_ptr<std::uint8_t[]> m_data;
    std::int64_t m_cursor;
    bool m_bigEndian;
};

// Only the address of the value: each access goes through the evaluator's memory operations
// of the block's memory kind (0 to 3); any other kind moves the cursor but transfers nothing.
class LazyMemoryBlock : public MemoryBlockInterface {
public:
    LazyMemoryBlock(DebugExpressionParser &evaluator, std::uint32_t memoryKind, std::uint32_t address,
                    bool bigEndian);

    int position() const override { return m_position; }
    void setPosition(int offset) override { m_position = offset; }
    void rewind() override { m_position = 0; }
    int skip(int count) override;
    std::uint64_t readValue(int size) override;
    void writeValue(std::uint64_t value, int size) override;
    void readBytes(int count, std::uint8_t *destination) override;
    void writeBytes(int count, const std::uint8_t *source) override;
    void readString(int length, char *destination) override;
    std::uint64_t readBitField(int offset, int size, int bitOffset, int bitCount) override;
    void writeBitField(std::uint64_t value, int offset, int size, int bitOffset, int bitCount) override;

private:
    void transfer(std::int64_t offset, int count, std::uint8_t *read, const std::uint8_t *write);

    DebugExpressionParser &m_evaluator;
    bool m_bigEndian;
    std::uint32_t m_memoryKind;
    std::uint32_t m_address;
    int m_position = 0;
};
