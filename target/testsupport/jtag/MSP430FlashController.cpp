// Registers read with the key 0x96 in the high byte and take writes only with 0xA5 there; a
// 1 written to LOCKA toggles it, as on the devices, so software that wants it set or clear
// must look first.
#include "target/testsupport/jtag/MSP430FlashController.h"

MSP430FlashController::MSP430FlashController(MSP430DeviceModel &device, uint32_t fctl1, uint32_t segmentA)
    : m_device(device), m_base(fctl1), m_segmentA(segmentA)
{
}

bool MSP430FlashController::read(uint32_t address, uint32_t, uint32_t &value)
{
    if (address == m_base)
        value = 0x9600u | m_fctl1;
    else if (address == m_base + 2)
        value = 0x9642u;
    else if (address == m_base + 4)
        value = 0x9600u | m_fctl3;
    else
        return false;
    return true;
}

bool MSP430FlashController::write(uint32_t address, uint32_t size, uint32_t value)
{
    if (address != m_base && address != m_base + 2 && address != m_base + 4)
        return false;
    if (size != 2 || (value >> 8) != 0xA5) {
        m_fctl3 |= KeyViolation;
        return true;
    }
    if (address == m_base) {
        m_fctl1 = uint16_t(value & 0xC6);
    } else if (address == m_base + 4) {
        const uint16_t lockA = uint16_t((m_fctl3 ^ value) & LockA);
        m_fctl3 = uint16_t((m_fctl3 & ~(Lock | LockA | KeyViolation | AccessViolation)) | (value & (Lock | KeyViolation | AccessViolation)) | lockA);
    }
    return true;
}

void MSP430FlashController::flashWrite(uint32_t address, uint32_t size, uint32_t value)
{
    if (m_fctl3 & Lock) {
        m_fctl3 |= AccessViolation;
        return;
    }
    uint32_t start = 0, length = 0;
    if (m_fctl1 & MassErase) {
        // Main memory only; with ERASE as well the information memory goes too, except a locked
        // segment A.
        const MSP430ModelLayout &layout = m_device.layout();
        m_device.eraseSegments(layout.flashStart, layout.flashEnd - layout.flashStart + 1);
        if ((m_fctl1 & Erase) && layout.infoStart)
            for (uint32_t at = layout.infoStart; at <= layout.infoEnd; at += layout.infoSegmentSize)
                if (!(m_segmentA >= at && m_segmentA < at + layout.infoSegmentSize && (m_fctl3 & LockA)))
                    m_device.eraseSegments(at, 1);
        ++m_erases;
    } else if (m_fctl1 & Erase) {
        if (m_device.segmentOf(address, start, length) && !(start == m_segmentA && (m_fctl3 & LockA)))
            m_device.eraseSegments(start, 1);
        else
            m_fctl3 |= AccessViolation;
        ++m_erases;
    } else if (m_fctl1 & (Write | BlockWrite)) {
        if (m_device.segmentOf(address, start, length) && start == m_segmentA && (m_fctl3 & LockA)) {
            m_fctl3 |= AccessViolation;
            return;
        }
        const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
        m_device.writeMemory(address, bytes, size);
        ++m_writes;
    } else {
        m_fctl3 |= AccessViolation;
    }
}
