// Section items: their byte buffers, sizes, encodings, marking and the label text.
#include "objfile/VobjInsn.h"

#include "objfile/VobjModule.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

int32_t g_nextPrintNumber = 0;

} // namespace

void VobjInsn::markReached(bool value, VobjMarkWalk &walk)
{
    if (marked == value)
        return;
    marked = value;
    // Reached from its fragment, as nearly every item is, the fragment is marked already and
    // would return at once: a link marks hundreds of thousands of items.
    if (fragment && fragment->marked != value)
        walk.follow(fragment);
    for (VobjExpr *operand : operands) {
        // A constant or a register refers to nothing, and taking the mark is all a visit
        // would do: it takes it here, without going through the walk's list.
        if (operand && (operand->objectClass() == VobjClass::ConstExpr
                        || operand->objectClass() == VobjClass::RegisterExpr))
            operand->marked = value;
        else
            walk.follow(operand);
    }
}

MemoryArena *VobjInsn::ownArena() const
{
    // Grown buffers go where the item's fragment lives, whatever arena is current, so they
    // are released with the item's module and not with some other owner's arena.
    return fragment ? fragment->items.get_allocator().arena() : vobjCurrentArena();
}

void VobjInsn::reserveBytes(uint64_t needed)
{
    unsigned shift = m_capacityShift;
    while (needed >= (uint64_t(1) << shift))
        ++shift;
    if ((uint64_t(1) << shift) > uint64_t(INT32_MAX))
        throw std::bad_alloc();
    auto *grown = static_cast<uint8_t *>(ownArena()->allocate(size_t(1) << shift));
    std::memcpy(grown, bytes(), size_t(byteCount));
    m_bytes.grown = grown;
    m_capacityShift = uint8_t(shift);
}

void VobjInsn::appendByte(uint8_t byte)
{
    if (byteCount + 1 >= byteCapacity())
        reserveBytes(uint64_t(byteCount) + 1);
    bytes()[byteCount++] = byte;
}

void VobjInsn::appendBytes(const uint8_t *data, uint32_t count)
{
    if (count && uint64_t(byteCount) + count + 1 >= uint64_t(byteCapacity()))
        reserveBytes(uint64_t(byteCount) + count + 1);
    std::memcpy(bytes() + byteCount, data, count);
    byteCount += int32_t(count);
}

void VobjInsn::appendValue(int64_t value, int count, bool bigEndian)
{
    if (bigEndian) {
        if (count < 1 || count > 4)
            return;
        for (int i = count - 1; i >= 0; --i)
            appendByte(uint8_t(uint64_t(value) >> (8 * i)));
        return;
    }
    const int n = std::min(count, 8);
    // An instruction's words, encoded again for every item of a link, nearly always fit the
    // room the item has (appendByte keeps one byte spare): they go in without a test a byte.
    if (n > 0 && byteCount + n < byteCapacity()) {
        uint8_t *at = bytes() + byteCount;
        for (int i = 0; i < n; ++i)
            at[i] = uint8_t(uint64_t(value) >> (8 * i));
        byteCount += n;
        return;
    }
    for (int i = 0; i < count && i < 8; ++i)
        appendByte(uint8_t(uint64_t(value) >> (8 * i)));
}

std::string VobjInsn::addressText()
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04X", unsigned(address));
    return buffer;
}

std::string VobjMarker::text()
{
    if (m_name)
        return vobjNameText(m_name);
    // Unnamed labels are numbered the first time they are printed, once per program run.
    if (printNumber < 0)
        printNumber = g_nextPrintNumber++;
    return "@" + std::to_string(printNumber);
}

void VobjDefBytesInsn::encode()
{
    clearBytes();
    const VobjValue v = operands[0] ? operands[0]->evaluate() : VobjValue();
    appendValue(v.value, width, false);
}

void VobjDefAddrInsn::encode()
{
    clearBytes();
    const VobjValue v = operands[0] ? operands[0]->evaluate() : VobjValue();
    appendValue(v.value & 0xFFFFF, 2, false);
}

int32_t VobjAlignInsn::size()
{
    if (address < 0 || alignment == 0)
        return 0;
    const uint32_t rest = uint32_t(address) % alignment;
    return rest ? int32_t(alignment - rest) : 0;
}

int32_t VobjSpaceInsn::size()
{
    if (!operands[0])
        return 0;
    const VobjValue v = operands[0]->evaluate();
    return v.undefined ? 0 : int32_t(v.value);
}

void VobjSpaceInsn::markReached(bool value, VobjMarkWalk &walk)
{
    marked = value;
    walk.follow(operands[0]);
}

VobjSection *VobjInitInsn::resolve()
{
    if (!module)
        return nullptr;
    if (module->linkResolver)
        return module->linkResolver->linkSection(sectionName);
    return module->findSectionInfo(sectionName);
}

int32_t VobjInitInsn::size()
{
    if (m_sizing)
        return 0;
    section = resolve();
    if (!section)
        return 0;
    m_sizing = true;
    section->computeAddressRange();
    const int32_t sectionSize = section->size();
    m_sizing = false;
    return sectionSize;
}

uint8_t VobjInitInsn::byteAt(int32_t i)
{
    if (!image && !m_copying) {
        m_copying = true;
        const int32_t n = size();
        if (section && n > 0) {
            MemoryArena *arena = module ? module->arena() : vobjCurrentArena();
            image = static_cast<uint8_t *>(arena->allocate(uint32_t(n)));
            // Offsets that no placed item covers read as 0, not as stale arena bytes.
            std::memset(image, 0, size_t(n));
            imageSize = n;
            section->copyImage(image, uint32_t(n));
        }
        m_copying = false;
    }
    return image && i >= 0 && i < imageSize ? image[i] : 0;
}
