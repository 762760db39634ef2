// An IEEE 1149.1 TAP controller driven pin by pin, in front of whatever device answers its
// instruction and data registers. TDO changes on falling TCK edges and registers shift on
// rising ones, as on a chip; while the TAP rests in Run-Test/Idle, TDI is the MSP430's target
// clock TCLK and its edges go to the device.
#pragma once

#include <cstdint>
#include <memory>

struct JtagOperations;

class JtagTapDevice {
public:
    virtual ~JtagTapDevice();
    // The instruction register's capture as the host reads it (the JTAG identifier).
    virtual uint8_t captureIR() = 0;
    virtual void updateIR(uint8_t instruction) = 0;
    // The instruction register's width, and its capture and update as shifted bits (the
    // first bit out or in at bit 0). The MSP430's register is eight bits whose capture the host
    // reads first bit as the most significant.
    virtual int irLength() { return 8; }
    virtual uint32_t captureIRBits();
    virtual void updateIRBits(uint32_t bits) { updateIR(uint8_t(bits)); }
    // The TAP passed through Test-Logic-Reset.
    virtual void tapReset() {}
    // The MSP430 shifts its data registers most significant bit first; IEEE 1149.1 devices
    // shift least significant first.
    virtual bool dataMsbFirst() { return true; }
    // The selected data register: its width and captured value.
    virtual int dataWidth() = 0;
    virtual uint32_t captureDR() = 0;
    virtual void updateDR(uint32_t value) = 0;
    virtual void tclkEdge(int level) = 0;
    // Pins outside the TAP.
    virtual void setRST(int) {}
    virtual void setTST(int) {}
};

class SoftwareTap {
public:
    enum State {
        TestLogicReset, RunTestIdle,
        SelectDR, CaptureDR, ShiftDR, Exit1DR, PauseDR, Exit2DR, UpdateDR,
        SelectIR, CaptureIR, ShiftIR, Exit1IR, PauseIR, Exit2IR, UpdateIR,
    };

    explicit SoftwareTap(JtagTapDevice &device) : m_device(device) {}
    // The IEEE 1149.1 state diagram: the state after a rising TCK edge with this TMS.
    static State next(State state, int tms);

    void setTMS(int level) { m_tms = level & 1; }
    void setTDI(int level);
    void setTCK(int level);
    int tdo() const { return m_tdo; }
    JtagTapDevice &device() { return m_device; }
    State state() const { return m_state; }
    int tdi() const { return m_tdi; }
    // Pin changes seen so far (a measure of traffic).
    uint64_t pinChanges() const { return m_pinChanges; }

private:
    void rising();
    void falling();
    void enter(State state);

    JtagTapDevice &m_device;
    State m_state = TestLogicReset;
    int m_tms = 1, m_tck = 0, m_tdi = 0, m_tdo = 0;
    int m_tclk = 0;
    uint32_t m_shift = 0;
    int m_width = 0;
    bool m_msbFirst = true;
    uint64_t m_pinChanges = 0;
};

// Points a table's pin entries (TDI, TMS, TCK, TDO, TCLK, getTCLK, strobeTCLK, RST, TST) at a
// TAP; every other entry keeps what the table has, so the host procedures run over the pins.
void bindPinsToTap(JtagOperations *ops, SoftwareTap &tap, JtagTapDevice &device);
