// A software JTAG scan chain: IEEE 1149.1 devices with chosen instruction-register lengths
// (an IDCODE register or BYPASS only) and any other TAP device, each behind a software TAP,
// wired TDI to TDO; and a target that offers raw JTAG scans over it, for the chain exploration
// and the STAPL player.
#pragma once

#include "target/TargetJTAGInterface.h"
#include "target/testsupport/FakeTarget.h"
#include "target/testsupport/jtag/SoftwareTap.h"

#include <memory>
#include <vector>

// After reset it selects its IDCODE register, or BYPASS when its IDCODE is 0. Instruction 2 is
// IDCODE, every other one BYPASS (all ones among them).
class JtagIdcodeDevice final : public JtagTapDevice {
public:
    static constexpr uint32_t idcodeInstruction = 2;

    JtagIdcodeDevice(int irLength, uint32_t idcode, uint32_t irCapture = 1);

    uint8_t captureIR() override { return uint8_t(m_capture); }
    void updateIR(uint8_t instruction) override { updateIRBits(instruction); }
    int irLength() override { return m_irLength; }
    uint32_t captureIRBits() override { return m_capture; }
    void updateIRBits(uint32_t bits) override { m_idcodeSelected = m_idcode != 0 && bits == idcodeInstruction; }
    int dataWidth() override { return m_idcodeSelected ? 32 : 1; }
    uint32_t captureDR() override { return m_idcodeSelected ? m_idcode : 0; }
    void updateDR(uint32_t) override {}
    void tclkEdge(int) override {}
    void tapReset() override { m_idcodeSelected = m_idcode != 0; }
    bool dataMsbFirst() override { return false; }

private:
    int m_irLength;
    uint32_t m_idcode, m_capture;
    bool m_idcodeSelected;
};

class SoftwareJtagChain {
public:
    // Device 0 is nearest TDO; each added device goes on the TDI side of those before.
    void add(JtagTapDevice &device);
    // Makes and keeps an IEEE 1149.1 device.
    JtagIdcodeDevice &addDevice(int irLength, uint32_t idcode, uint32_t irCapture = 1);
    int size() const { return int(m_taps.size()); }
    SoftwareTap &tap(int index) { return *m_taps[size_t(index)]; }

    void setTMS(int level);
    void setTDI(int level) { m_tdi = level & 1; }
    void setTCK(int level);
    int tdo() const { return m_taps.empty() ? m_tdi : m_taps.front()->tdo(); }
    // One TCK period with these TMS and TDI; the TDO sampled before the rising edge.
    int clock(int tms, int tdi);
    uint64_t clocks() const { return m_clocks; }

private:
    std::vector<std::unique_ptr<SoftwareTap>> m_taps;
    std::vector<std::unique_ptr<JtagIdcodeDevice>> m_owned;
    int m_tdi = 0, m_tck = 0;
    uint64_t m_clocks = 0;
};

// A target that offers raw JTAG over a software chain. Scans start in Run-Test/Idle (a scan
// made elsewhere is walked there first) and end in the update state.
class SoftwareJtagTarget final : public FakeTarget, public TargetJTAGInterface {
public:
    SoftwareJtagTarget(SoftwareJtagChain &chain, TargetInterfaceHelperFunctions *helpers, int bufferBits = 8192);

    void setChainPosition(int irBefore, int irAfter, int drBefore, int drAfter) override;
    void beginScan() override { ++beginScans; }
    void endScan() override { ++endScans; }
    void resetTap() override;
    int scanBufferBits() override { return int(m_in.size()); }
    void setScanBits(int value, int first, int last) override;
    void scanIR(int bits, int) override { scan(true, bits); }
    void scanDR(int bits, int) override { scan(false, bits); }
    uint32_t scanBits(int first, int last) override;
    bool supportsDevice(int type) override { return type == supportedType; }
    void setTms(int level) override { m_tms = level & 1; }
    void pulseTck() override { m_chain.clock(m_tms, 0); }
    QString deviceTablePath() override { return tablePath; }

    // Walks the TAPs from where they are to a state along the shortest TMS path.
    void moveTo(SoftwareTap::State state);
    SoftwareTap::State state() { return m_chain.size() ? m_chain.tap(0).state() : SoftwareTap::TestLogicReset; }

    QString tablePath;
    int supportedType = TargetJTAGInterface::ARM7;
    int beginScans = 0, endScans = 0;
    std::vector<int> chainPosition;

private:
    void scan(bool ir, int bits);

    SoftwareJtagChain &m_chain;
    std::vector<uint8_t> m_in, m_out;
    int m_tms = 1;
};
