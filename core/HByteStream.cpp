// Growth of the byte stream: geometric, so large object files are written in linear time,
// while the first growth of a new stream still lands on 2048 bytes. Large buffers are
// memory mappings that grow by remapping, with huge pages asked for: fresh memory is
// expensive to touch page by page, and remapping moves no bytes at all.
#include "core/HByteStream.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace {

constexpr size_t initialCapacity = 1024;
constexpr size_t mappedMinimum = size_t(2) << 20;  // one huge page

uint8_t *allocateHeap(size_t capacity)
{
    void *bytes = std::malloc(capacity > 0 ? capacity : 1);
    if (bytes == nullptr)
        throw std::bad_alloc();
    return static_cast<uint8_t *>(bytes);
}

void adviseHugePages(void *bytes, size_t size)
{
    (void)::madvise(bytes, size, MADV_HUGEPAGE);  // only a hint
}

} // namespace

HByteStream::HByteStream(int32_t growStep)
    : m_growStep(growStep > 0 ? growStep : defaultGrowStep)
{
    m_start = m_end = m_read = allocateHeap(initialCapacity);
    m_limit = m_start + initialCapacity;
}

HByteStream::~HByteStream()
{
    release();
}

void HByteStream::release()
{
    if (m_mapped)
        ::munmap(m_start, capacity());
    else
        std::free(m_start);
    m_start = m_end = m_read = m_limit = nullptr;
    m_mapped = false;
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
    if (extra > SIZE_MAX / 4 - oldCapacity - step)
        throw std::bad_alloc();
    size_t newCapacity = std::max(oldCapacity * 2, oldCapacity + step + extra);
    const size_t used = size();
    const size_t readOffset = static_cast<size_t>(m_read - m_start);

    uint8_t *buffer;
    if (newCapacity < mappedMinimum) {
        buffer = allocateHeap(newCapacity);
        if (used > 0)
            std::memcpy(buffer, m_start, used);
        std::free(m_start);
    } else {
        newCapacity = (newCapacity + mappedMinimum - 1) & ~(mappedMinimum - 1);
        void *mapped;
        if (m_mapped) {
            mapped = ::mremap(m_start, oldCapacity, newCapacity, MREMAP_MAYMOVE);
        } else {
            mapped = ::mmap(nullptr, newCapacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        }
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        adviseHugePages(mapped, newCapacity);
        buffer = static_cast<uint8_t *>(mapped);
        if (!m_mapped) {
            if (used > 0)
                std::memcpy(buffer, m_start, used);
            std::free(m_start);
            m_mapped = true;
        }
    }
    m_start = buffer;
    m_end = m_start + used;
    m_read = m_start + readOffset;
    m_limit = m_start + newCapacity;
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
    uint8_t *buffer = allocateHeap(size);
    release();
    m_start = m_read = buffer;
    m_end = m_limit = m_start + size;
    return m_start;
}
