// The JTAG side of an MSP430 device model, behind the software TAP: the control-signal
// register (IR 0x11 to 0x14), the address and data registers of memory access (0x82 to 0x85),
// instruction feed through the data register (0x41, 0x42) with the CPU clocked by TCLK, flash
// programming and erase through the flash controller registers, the signature register (0x44,
// 0x46), EEM register exchange (0x09, 0x0D) and the release to run (0x15). It models the first
// JTAG generation; what the host procedures observe is what a device would show them.
#pragma once

#include "target/testsupport/jtag/SoftwareTap.h"

#include <cstdint>
#include <deque>
#include <vector>

class MSP430DeviceModel;

class MSP430JtagModel final : public JtagTapDevice {
public:
    explicit MSP430JtagModel(MSP430DeviceModel &device, uint8_t jtagId = 0x89);

    uint8_t captureIR() override { return m_jtagId; }
    void updateIR(uint8_t instruction) override;
    int dataWidth() override;
    uint32_t captureDR() override;
    void updateDR(uint32_t value) override;
    void tclkEdge(int level) override;
    void setRST(int level) override;

    MSP430DeviceModel &device() { return m_device; }
    uint16_t fctl1() const { return m_fctl1; }
    uint16_t fctl3() const { return m_fctl3; }
    // The device runs this many instructions at each status capture while released.
    void setRunSlice(uint32_t instructions) { m_runSlice = instructions; }
    uint64_t tclkCycles() const { return m_tclkCycles; }

private:
    bool extended() const;
    bool instructionLoad() const { return m_feed.empty(); }
    void busCycle();
    uint16_t busRead(uint32_t address, bool byte);
    void busWrite(uint32_t address, uint16_t value, bool byte);
    void feed(uint16_t word);
    void execute();
    void psaStep();

    MSP430DeviceModel &m_device;
    uint8_t m_jtagId;
    uint8_t m_ir = 0;
    uint16_t m_control = 0x2401;
    uint32_t m_address = 0;
    uint32_t m_data = 0;
    bool m_fresh = false;
    uint32_t m_dataBus = 0;
    std::deque<uint32_t> m_busQueue;
    std::vector<uint16_t> m_feed;
    uint32_t m_psa = 0, m_psaAddress = 0;
    uint16_t m_fctl1 = 0, m_fctl3 = 0x10;
    // EEM exchange: the register named by the last address shift, and whether it is read.
    uint32_t m_eemRegister = 0;
    bool m_eemAddressNext = true;
    bool m_eemRead = false;
    uint32_t m_runSlice = 10000;
    bool m_released = false;
    uint64_t m_tclkCycles = 0;
    int m_tclk = 0;
};
