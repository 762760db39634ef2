// A flash controller for the device model: FCTL1 and FCTL3 behind their password, the segment
// and mass erase a dummy write starts, word and byte programming, the lock and the segment-A
// lock. Operations finish at once, so BUSY never shows; a violation sets ACCVIFG or KEYV.
#pragma once

#include "target/devicemodel/MSP430DeviceModel.h"

class MSP430FlashController final : public MSP430ModelPeripheral {
public:
    enum : uint16_t { Erase = 0x02, MassErase = 0x04, Write = 0x40, BlockWrite = 0x80 };
    enum : uint16_t { Busy = 0x01, KeyViolation = 0x02, AccessViolation = 0x04, Lock = 0x10, LockA = 0x40 };

    // fctl1 is the address of FCTL1; FCTL3 is four bytes above it.
    MSP430FlashController(MSP430DeviceModel &device, uint32_t fctl1, uint32_t segmentA);

    bool read(uint32_t address, uint32_t size, uint32_t &value) override;
    bool write(uint32_t address, uint32_t size, uint32_t value) override;
    void flashWrite(uint32_t address, uint32_t size, uint32_t value) override;

    uint16_t fctl1() const { return m_fctl1; }
    uint16_t fctl3() const { return m_fctl3; }
    int erases() const { return m_erases; }
    int writes() const { return m_writes; }

private:
    MSP430DeviceModel &m_device;
    uint32_t m_base, m_segmentA;
    uint16_t m_fctl1 = 0, m_fctl3 = Lock | LockA;
    int m_erases = 0, m_writes = 0;
};
