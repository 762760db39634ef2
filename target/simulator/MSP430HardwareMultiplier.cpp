// The multiplier's register map and its eight products, including the accumulate modes'
// carry into SUMEXT.
#include "target/simulator/MSP430HardwareMultiplier.h"

namespace {

uint32_t low16(uint64_t v) { return uint32_t(v & 0xFFFF); }

int64_t signed16(uint32_t v) { return int16_t(uint16_t(v)); }

} // namespace

uint32_t MSP430HardwareMultiplier::read(uint32_t offset) const
{
    if ((offset & 1) || offset >= blockSize())
        return 0;
    switch (offset) {
    case 0: case 2: case 4: case 6:
    case 16: case 20: case 24: case 28:
        return low16(m_op1);
    case 8: case 32:
        return low16(m_op2);
    case 10: case 36:
        return low16(m_result);
    case 12: case 38:
        return low16(m_result >> 16);
    case 14:
        return low16(m_sumext);
    case 18: case 22: case 26: case 30:
        return low16(m_op1 >> 16);
    case 34:
        return low16(m_op2 >> 16);
    case 40:
        return low16(m_result >> 32);
    case 42:
        return low16(m_result >> 48);
    default:
        return 0;
    }
}

void MSP430HardwareMultiplier::write(uint32_t offset, uint32_t value)
{
    if ((offset & 1) || offset >= blockSize())
        return;
    value &= 0xFFFF;
    switch (offset) {
    case 0: case 2: case 4: case 6:
        m_op1 = value;
        m_mode = Mode(offset / 2);
        break;
    case 16: case 20: case 24: case 28:
        m_op1 = value;
        m_mode = Mode((offset - 16) / 4);
        break;
    case 18: case 22: case 26: case 30:
        m_op1 = (m_op1 & 0xFFFF) | value << 16;
        m_mode = Mode(4 + (offset - 18) / 4);
        break;
    case 8:
        m_op2 = value;
        compute();
        break;
    case 32:
        m_op2 = value;
        break;
    case 34:
        m_op2 = (m_op2 & 0xFFFF) | value << 16;
        compute();
        break;
    case 10:
        m_result = value | (m_result & 0xFFFF0000u);
        break;
    case 12:
        m_result = (m_result & 0xFFFF) | uint64_t(value) << 16;
        break;
    case 14:
        m_sumext = value;
        break;
    case 36: case 38: case 40: case 42: {
        const unsigned shift = (offset - 36) * 8;
        m_result = (m_result & ~(uint64_t(0xFFFF) << shift)) | uint64_t(value) << shift;
        break;
    }
    default:
        break; // 44 and beyond are not registers
    }
}

void MSP430HardwareMultiplier::compute()
{
    const uint32_t a16 = m_op1 & 0xFFFF, b16 = m_op2 & 0xFFFF;
    switch (m_mode) {
    case Mpy:
        m_result = uint64_t(a16) * b16;
        m_sumext = 0;
        break;
    case Mpys:
        m_result = uint32_t(int32_t(signed16(a16) * signed16(b16)));
        m_sumext = (m_result & 0x80000000u) ? 0xFFFFFFFFu : 0;
        break;
    case Mac: {
        const uint64_t sum = (m_result & 0xFFFFFFFFu) + uint64_t(a16) * b16;
        m_sumext = (sum >> 32) ? 1 : 0;
        m_result = sum & 0xFFFFFFFFu;
        break;
    }
    case Macs: {
        const uint32_t sum = uint32_t(m_result) + uint32_t(int32_t(signed16(a16) * signed16(b16)));
        m_sumext = (sum & 0x80000000u) ? 0xFFFFFFFFu : 0;
        m_result = sum;
        break;
    }
    case Mpy32:
        m_result = uint64_t(m_op1) * m_op2;
        m_sumext = 0;
        break;
    case Mpys32:
        m_result = uint64_t(int64_t(int32_t(m_op1)) * int64_t(int32_t(m_op2)));
        m_sumext = (m_result >> 63) ? 0xFFFFFFFFu : 0;
        break;
    case Mac32:
    case Macs32: {
        const uint64_t product = uint64_t(m_op1) * m_op2;
        const uint64_t sum = m_result + product;
        m_sumext = sum < m_result ? 1 : 0;
        m_result = sum;
        break;
    }
    }
}
