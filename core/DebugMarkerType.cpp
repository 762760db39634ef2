// Location text, identity and ordering of debugger locations, shared by every window that lists
// variables, registers or memory cells.
#include "core/DebugMarkerType.h"

DebugMarkerType::DebugMarkerType(int locationKind, bool bitOrder, int addressWidth,
                                 uint64_t address, int offset, int byteSize, int bitOffset,
                                 int bitSize)
    : m_locationKind(locationKind), m_bitOrder(bitOrder), m_addressWidth(addressWidth),
      m_address(address), m_offset(offset), m_byteSize(byteSize), m_bitOffset(bitOffset),
      m_bitSize(bitSize)
{
}

QString DebugMarkerType::text(int offset) const
{
    QString text;
    if (m_locationKind == RegisterLocation) {
        text = registerName();
    } else if (m_locationKind != ConstantLocation) {
        const uint32_t address = uint32_t(m_address + uint64_t(int64_t(m_offset)) +
                                          uint64_t(int64_t(offset)));
        text = QStringLiteral("0x") +
               QString::number(address, 16).rightJustified(2 * m_addressWidth, u'0');
    }
    const QByteArray space = spaceName();
    if (!space.isNull())
        text += u':' + QString::fromUtf8(space);
    if (isBitField()) {
        const int low = 8 * m_byteSize - m_bitOffset - m_bitSize;
        const int high = 8 * m_byteSize - m_bitOffset - 1;
        text += QStringLiteral(" <%1-%2>").arg(low).arg(high);
    }
    return text;
}

bool DebugMarkerType::equals(const MarkerType &other) const
{
    const auto *that = dynamic_cast<const DebugMarkerType *>(&other);
    return that && m_locationKind == that->m_locationKind && m_address == that->m_address &&
           m_offset == that->m_offset && m_byteSize == that->m_byteSize &&
           m_bitOffset == that->m_bitOffset && m_bitSize == that->m_bitSize;
}

bool DebugMarkerType::lessThan(const MarkerType &other) const
{
    const auto *that = dynamic_cast<const DebugMarkerType *>(&other);
    if (!that)
        return false;
    if (m_locationKind != that->m_locationKind)
        return m_locationKind < that->m_locationKind;
    if (m_locationKind == RegisterLocation ? registerLess(m_address, that->m_address)
                                           : m_address < that->m_address)
        return true;
    if (m_address != that->m_address)
        return false;
    if (uint32_t(m_offset) != uint32_t(that->m_offset))
        return uint32_t(m_offset) < uint32_t(that->m_offset);
    return m_bitOrder ? m_bitOffset > that->m_bitOffset : m_bitOffset < that->m_bitOffset;
}

bool DebugMarkerType::registerLess(uint64_t first, uint64_t second) const
{
    return first < second;
}

QByteArray DebugMarkerType::spaceName() const
{
    return QByteArray();
}
