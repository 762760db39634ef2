// The hardware multiplier of a simulated MSP430: the 16-bit block (MPY, MPYS, MAC, MACS) and
// the 32-bit block that extends it, as registers at byte offsets from the multiplier base.
#pragma once

#include <cstdint>

class MSP430HardwareMultiplier {
public:
    enum Mode : uint8_t { Mpy, Mpys, Mac, Macs, Mpy32, Mpys32, Mac32, Macs32 };

    explicit MSP430HardwareMultiplier(bool wide) : m_wide(wide) {}

    // Bytes the register block covers: 16 for the 16-bit model, 46 for the 32-bit one.
    uint32_t blockSize() const { return m_wide ? 46 : 16; }
    bool isWide() const { return m_wide; }
    // A register by byte offset; odd offsets and offset 44 read 0.
    uint32_t read(uint32_t offset) const;
    // Writes a register; writing the second operand starts the product.
    void write(uint32_t offset, uint32_t value);

    Mode mode() const { return m_mode; }
    uint64_t result() const { return m_result; }
    uint32_t sumExtension() const { return m_sumext; }

private:
    void compute();

    bool m_wide;
    uint32_t m_op1 = 0;
    uint32_t m_op2 = 0;
    uint64_t m_result = 0;
    uint32_t m_sumext = 0;
    Mode m_mode = Mpy;
};
