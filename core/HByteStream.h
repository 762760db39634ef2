// A growable byte buffer with a read position: the object-file writer appends to it and the
// object-file reader consumes it, so both sides share one representation of "the bytes".
#pragma once

#include <cstddef>
#include <cstdint>

class HByteStream {
public:
    static constexpr int32_t defaultGrowStep = 1024;

    // The grow step is the least a full buffer grows by; larger buffers grow by doubling,
    // so appending n bytes costs O(n) however large the stream gets.
    explicit HByteStream(int32_t growStep = defaultGrowStep);
    HByteStream(const HByteStream &) = delete;
    HByteStream &operator=(const HByteStream &) = delete;
    virtual ~HByteStream();

    void putByte(uint8_t byte)
    {
        if (m_end == m_limit)
            grow(0);
        *m_end++ = byte;
    }
    void putBytes(const void *bytes, size_t count);
    // Room for count more bytes at the end, filled by the caller and then appended with
    // advance(count): a few bytes without a call per byte.
    uint8_t *room(size_t count)
    {
        if (count >= static_cast<size_t>(m_limit - m_end))
            grow(count);
        return m_end;
    }
    void advance(size_t count) { m_end += count; }
    // Drops the data and keeps the storage, so a writer that hands its bytes on in pieces
    // fills the same pages again.
    void clear() { m_end = m_read = m_start; }

    // The readable data runs from start() to end(); the next byte to consume is at
    // readPosition(). Growing moves the buffer, so these pointers are only good until the
    // next append.
    const uint8_t *start() const { return m_start; }
    const uint8_t *end() const { return m_end; }
    const uint8_t *readPosition() const { return m_read; }
    size_t size() const { return static_cast<size_t>(m_end - m_start); }
    size_t capacity() const { return static_cast<size_t>(m_limit - m_start); }
    size_t bytesAvailable() const { return static_cast<size_t>(m_end - m_read); }
    int32_t growStep() const { return m_growStep; }

    // The next unread byte, or -1 at the end of the data.
    int getByte() { return m_read < m_end ? *m_read++ : -1; }
    // Copies up to count unread bytes; returns how many were copied.
    size_t getBytes(void *buffer, size_t count);

protected:
    // Replaces the buffer by one of exactly `size` bytes, all of them data, read from the
    // first. For streams that are filled once from elsewhere.
    uint8_t *resetToSize(size_t size);

private:
    void grow(size_t extra);  // room for at least `extra` more bytes beyond the grow step
    void release();

    int32_t m_growStep;
    uint8_t *m_start = nullptr;
    uint8_t *m_end = nullptr;
    uint8_t *m_read = nullptr;
    uint8_t *m_limit = nullptr;
    bool m_mapped = false;  // large buffers are memory mappings, small ones heap blocks
};
