// Growth of the byte stream: geometric, so large object files are written in linear time,
// while the first growth of a new stream still lands on 2048 bytes.
#include "core/HByteStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace {
constexpr size_t initialCapacity = 1024;
}

HByteStream::HByteStream(int32_t growStep)
    : m_growStep(growStep > 0 ? growStep : defaultGrowStep),
      m_start(std::make_unique_for_overwrite<uint8_t[]>(initialCapacity)),
      m_end(m_start.get()), m_read(m_start.get()), m_limit(m_start.get() + initialCapacity)
{
}

HByteStream::~HByteStream()
{
    m_end = m_read = m_limit = nullptr;
}

void HByteStream::putBytes(const void *bytes, size_t count)
{
    if (count == 0)
        return;
    // Grows also when the run would fill the buffer exactly, as the byte-wise form does on
    // the next byte anyway.
    if (count >= static_cast<size_t>(m_limit - m_end))
        grow(count);
    std::memcpy(m_end, bytes, count);
    m_end += count;
}

void HByteStream::grow(size_t extra)
{
    const size_t oldCapacity = capacity();
    const size_t step = static_cast<size_t>(m_growStep);
    if (extra > SIZE_MAX / 2 - oldCapacity - step)
        throw std::bad_alloc();
    const size_t newCapacity = std::max(oldCapacity * 2, oldCapacity + step + extra);

    auto buffer = std::make_unique_for_overwrite<uint8_t[]>(newCapacity);
    const size_t used = size();
    const size_t readOffset = static_cast<size_t>(m_read - m_start.get());
    if (used > 0)
        std::memcpy(buffer.get(), m_start.get(), used);
    m_start = std::move(buffer);
    m_end = m_start.get() + used;
    m_read = m_start.get() + readOffset;
    m_limit = m_start.get() + newCapacity;
}

size_t HByteStream::getBytes(void *buffer, size_t count)
{
    const size_t n = std::min(count, bytesAvailable());
    if (n > 0)
        std::memcpy(buffer, m_read, n);
    m_read += n;
    return n;
}

uint8_t *HByteStream::resetToSize(size_t size)
{
    m_start = std::make_unique_for_overwrite<uint8_t[]>(size);
    m_read = m_start.get();
    m_end = m_limit = m_start.get() + size;
    return m_start.get();
}
