// The simulated address space: creation with the erased and uninitialised patterns, and the
// region map that decides which accesses are errors.
#include "target/simulator/MSP430MemoryImage.h"

#include <algorithm>

MSP430MemoryImage::MSP430MemoryImage(const Layout &layout)
    : m_layout(layout), m_bytes(size, 0xCD), m_region(size, 0), m_multiplier(layout.wideMultiplier)
{
    eraseAll();
}

void MSP430MemoryImage::clearRegions()
{
    std::fill(m_region.begin(), m_region.end(), 0);
    m_regionCount = 0;
}

void MSP430MemoryImage::addRegion(uint32_t first, uint32_t last)
{
    if (first > last || first >= size)
        return;
    last = std::min(last, size - 1);
    // Region numbers wrap past 255; only neighbours need telling apart.
    m_regionCount = uint8_t(m_regionCount == 255 ? 1 : m_regionCount + 1);
    // An earlier region keeps the bytes it already holds, as the first matching entry does.
    for (uint32_t a = first; a <= last; ++a)
        if (!m_region[a])
            m_region[a] = m_regionCount;
}

void MSP430MemoryImage::fill(uint32_t first, uint32_t last, uint8_t value)
{
    if (first > last || first >= size)
        return;
    last = std::min(last, size - 1);
    std::fill(m_bytes.begin() + first, m_bytes.begin() + last + 1, value);
}

void MSP430MemoryImage::eraseAll()
{
    if (m_layout.infoEnd > m_layout.infoStart)
        fill(m_layout.infoStart, m_layout.infoEnd, 0xFF);
    if (m_layout.flashEnd > m_layout.flashStart)
        fill(m_layout.flashStart, m_layout.flashEnd, 0xFF);
}
