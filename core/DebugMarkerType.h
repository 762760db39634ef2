// The debugger's location object behind marker values: where a variable, register, memory cell
// or bit field is, how it is shown and how locations sort. The debugger supplies the contents.
#pragma once

#include "core/MarkerType.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class DebugMarkerType : public MarkerType {
public:
    enum LocationKind { RegisterLocation = 4, ConstantLocation = 5 };

    // bitOrder: bit offsets sort from high to low. addressWidth: bytes of an address, two hex
    // digits each in the text. For a register the address is the register number.
    DebugMarkerType(int locationKind, bool bitOrder, int addressWidth, uint64_t address,
                    int offset, int byteSize, int bitOffset, int bitSize);

    QString text(int offset) const override;
    bool equals(const MarkerType &other) const override;
    bool lessThan(const MarkerType &other) const override;

    virtual QString registerName() const = 0;
    virtual bool registerLess(uint64_t first, uint64_t second) const;
    // A name for the memory space, shown after the address; null for none.
    virtual QByteArray spaceName() const;

    int locationKind() const { return m_locationKind; }
    bool bitOrder() const { return m_bitOrder; }
    int addressWidth() const { return m_addressWidth; }
    uint64_t address() const { return m_address; }
    int offset() const { return m_offset; }
    int byteSize() const { return m_byteSize; }
    int bitOffset() const { return m_bitOffset; }
    int bitSize() const { return m_bitSize; }
    bool isBitField() const { return m_bitOffset != 0 || m_bitSize != 0; }

protected:
    int m_locationKind;
    bool m_bitOrder;
    int m_addressWidth;
    uint64_t m_address;
    int m_offset;
    int m_byteSize;
    // Counted from the high end of the containing object.
    int m_bitOffset;
    int m_bitSize;
};
