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

    void setTMS(int level) { m_tms = level & 1; }
    void setTDI(int level);
    void setTCK(int level);
    int tdo() const { return m_tdo; }
    State state() const { return m_state; }
    int tdi() const { return m_tdi; }
    // Pin changes seen so far (a measure of traffic).
    uint64_t pinChanges() const { return m_pinChanges; }

private:
    void rising();
    void falling();

    JtagTapDevice &m_device;
    State m_state = TestLogicReset;
    int m_tms = 1, m_tck = 0, m_tdi = 0, m_tdo = 0;
    int m_tclk = 0;
    uint32_t m_shift = 0;
    int m_width = 0;
    uint64_t m_pinChanges = 0;
};

// Points a table's pin entries (TDI, TMS, TCK, TDO, TCLK, getTCLK, strobeTCLK, RST, TST) at a
// TAP; every other entry keeps what the table has, so the host procedures run over the pins.
void bindPinsToTap(JtagOperations *ops, SoftwareTap &tap, JtagTapDevice &device);
