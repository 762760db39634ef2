// The JTAG side of a second-generation MSP430 device (JTAG identifier 0x91) behind the software
// TAP: the control-signal register (IR 0x13, 0x14), memory access through the 20-bit address
// register (0x83, 0x85), the rotated PC capture (0x84), the register feed of extended address
// moves (0x41, 0x42), the quick read (0x43), the EEM control that stops the CPU (0x0C), the
// release (0x15) and the JTAG mailbox (0x61), whose CPU side it adds to the device model. What
// the second-generation host procedures need of a device, to the level they can observe.
#pragma once

#include "target/devicemodel/MSP430DeviceModel.h"
#include "target/testsupport/jtag/SoftwareTap.h"

#include <cstdint>
#include <deque>
#include <vector>

class MSP430XJtagModel final : public JtagTapDevice, private MSP430ModelPeripheral {
public:
    // Mailbox registers as the CPU sees them.
    enum : uint32_t { MailboxControl = 0x0186, MailboxIn0 = 0x0188, MailboxIn1 = 0x018A, MailboxOut0 = 0x018C, MailboxOut1 = 0x018E };

    explicit MSP430XJtagModel(MSP430DeviceModel &device, uint8_t jtagId = 0x91);

    uint8_t captureIR() override { return m_jtagId; }
    void updateIR(uint8_t instruction) override;
    int dataWidth() override;
    uint32_t captureDR() override;
    void updateDR(uint32_t value) override;
    void tclkEdge(int) override {}

    MSP430DeviceModel &device() { return m_device; }
    // The released CPU runs this many instructions at each mailbox or status capture.
    void setRunSlice(uint32_t instructions) { m_runSlice = instructions; }
    int mailboxWordsIn() const { return m_wordsIn; }

private:
    bool read(uint32_t address, uint32_t size, uint32_t &value) override;
    bool write(uint32_t address, uint32_t size, uint32_t value) override;
    void runReleased();
    void feed(uint16_t word);
    uint16_t memoryWord(uint32_t address) const;

    MSP430DeviceModel &m_device;
    uint8_t m_jtagId;
    uint8_t m_ir = 0;
    uint16_t m_control = 0x0501;
    uint32_t m_address = 0;
    uint32_t m_quickAddress = 0;
    bool m_released = false;
    uint32_t m_runSlice = 2000;
    std::vector<uint16_t> m_feed;
    std::deque<uint16_t> m_dataCapture;
    // Mailbox: the CPU-side registers, the JTAG side's flags and the step of its exchange.
    uint16_t m_mailboxControl = 0;
    uint16_t m_in[2] = {};
    uint16_t m_out[2] = {};
    bool m_outReady = false;
    enum class Exchange { Command, ReadLow, ReadHigh, WriteWord } m_exchange = Exchange::Command;
    int m_wordsIn = 0;
};
