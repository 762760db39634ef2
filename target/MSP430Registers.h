// The sixteen registers of an MSP430 or MSP430X core, with the mask of registers written
// since the last full read, so that a hardware target writes back only what changed.
#pragma once

#include "target/TargetRegisterInterface.h"

class MSP430Registers : public TargetRegisterInterface {
public:
    static constexpr int registerCount = 16;

    explicit MSP430Registers(bool extendedCore);
    MSP430Registers(const uint32_t (&values)[registerCount], bool extendedCore);
    MSP430Registers(const MSP430Registers &other);
    // Copies the values through another set's get; the program counter is kept even.
    MSP430Registers(const TargetRegisterInterface &other, bool extendedCore);
    MSP430Registers &operator=(const MSP430Registers &) = default;

    int count() const override { return registerCount; }
    QString name(int index) const override;
    int indexOf(const QString &text) const override;
    int valueBytes(int flag) const override { return flag != 0 || !m_extendedCore ? 2 : 3; }
    uint32_t get(int index) const override { return m_registers[index]; }
    void set(int index, uint32_t value) override
    {
        m_registers[index] = value;
        m_changedMask |= 1u << index;
    }
    int frameRegister() const override { return 0; }
    uint32_t pc() const override { return m_registers[0]; }
    uint32_t sp() const override { return m_registers[1]; }
    void setPC(uint32_t value) override
    {
        m_registers[0] = value;
        m_changedMask |= 1u;
    }

    bool isExtendedCore() const { return m_extendedCore; }
    uint32_t changedMask() const { return m_changedMask; }
    void setChangedMask(uint32_t mask) { m_changedMask = mask; }
    // The raw block hardware targets transfer as a whole.
    uint32_t *values() { return m_registers; }
    const uint32_t *values() const { return m_registers; }

private:
    bool m_extendedCore;
    uint32_t m_registers[registerCount] = {};
    uint32_t m_changedMask = 0;
};
