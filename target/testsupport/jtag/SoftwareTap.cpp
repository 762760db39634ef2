// The TAP walks its sixteen states on rising TCK edges; the register being shifted is a plain
// shift register of the device's width (instruction register LSB first, data MSB first).
#include "target/testsupport/jtag/SoftwareTap.h"

#include "target/usb/JtagOperations.h"

JtagTapDevice::~JtagTapDevice() = default;

namespace {
uint8_t reversed8(uint8_t v);
} // namespace

uint32_t JtagTapDevice::captureIRBits() { return reversed8(captureIR()); }

namespace {

uint8_t reversed8(uint8_t v)
{
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (v & (1u << i))
            r |= uint8_t(0x80u >> i);
    return r;
}

} // namespace

SoftwareTap::State SoftwareTap::next(State s, int tms)
{
    using S = SoftwareTap;
    static const S::State table[16][2] = {
        {S::RunTestIdle, S::TestLogicReset}, // TestLogicReset
        {S::RunTestIdle, S::SelectDR},       // RunTestIdle
        {S::CaptureDR, S::SelectIR},         // SelectDR
        {S::ShiftDR, S::Exit1DR},            // CaptureDR
        {S::ShiftDR, S::Exit1DR},            // ShiftDR
        {S::PauseDR, S::UpdateDR},           // Exit1DR
        {S::PauseDR, S::Exit2DR},            // PauseDR
        {S::ShiftDR, S::UpdateDR},           // Exit2DR
        {S::RunTestIdle, S::SelectDR},       // UpdateDR
        {S::CaptureIR, S::TestLogicReset},   // SelectIR
        {S::ShiftIR, S::Exit1IR},            // CaptureIR
        {S::ShiftIR, S::Exit1IR},            // ShiftIR
        {S::PauseIR, S::UpdateIR},           // Exit1IR
        {S::PauseIR, S::Exit2IR},            // PauseIR
        {S::ShiftIR, S::UpdateIR},           // Exit2IR
        {S::RunTestIdle, S::SelectDR},       // UpdateIR
    };
    return table[s][tms & 1];
}

void SoftwareTap::setTDI(int level)
{
    level &= 1;
    if (level != m_tdi)
        ++m_pinChanges;
    m_tdi = level;
    if (m_state == RunTestIdle && m_tdi != m_tclk) {
        m_tclk = m_tdi;
        m_device.tclkEdge(m_tclk);
    }
}

void SoftwareTap::setTCK(int level)
{
    level &= 1;
    if (level == m_tck)
        return;
    ++m_pinChanges;
    m_tck = level;
    if (level)
        rising();
    else
        falling();
}

void SoftwareTap::falling()
{
    if (m_state == ShiftDR)
        m_tdo = int(m_msbFirst ? (m_shift >> (m_width - 1)) & 1 : m_shift & 1);
    else if (m_state == ShiftIR)
        m_tdo = int(m_shift & 1);
}

void SoftwareTap::rising()
{
    switch (m_state) {
    case ShiftDR: {
        const uint32_t mask = m_width >= 32 ? 0xFFFFFFFFu : ((1u << m_width) - 1);
        if (m_msbFirst)
            m_shift = ((m_shift << 1) | uint32_t(m_tdi)) & mask;
        else
            m_shift = ((m_shift >> 1) | (uint32_t(m_tdi) << (m_width - 1))) & mask;
        break;
    }
    case ShiftIR:
        m_shift = (m_shift >> 1) | (uint32_t(m_tdi) << (m_width - 1));
        break;
    default:
        break;
    }
    enter(next(m_state, m_tms));
}

void SoftwareTap::enter(State state)
{
    const bool reset = state == TestLogicReset && m_state != TestLogicReset;
    m_state = state;
    if (reset)
        m_device.tapReset();
    switch (m_state) {
    case CaptureDR:
        m_width = m_device.dataWidth();
        m_msbFirst = m_device.dataMsbFirst();
        m_shift = m_device.captureDR();
        break;
    case CaptureIR:
        m_width = m_device.irLength();
        m_shift = m_device.captureIRBits();
        break;
    case UpdateDR:
        m_device.updateDR(m_shift);
        break;
    case UpdateIR:
        m_device.updateIRBits(m_shift);
        break;
    case RunTestIdle:
        // TDI may have moved while shifting; the target clock follows it only from here.
        if (m_tdi != m_tclk) {
            m_tclk = m_tdi;
            m_device.tclkEdge(m_tclk);
        }
        break;
    default:
        break;
    }
}

namespace {

struct TapBinding final : JtagAdapterState {
    SoftwareTap *tap = nullptr;
    JtagTapDevice *device = nullptr;
    int tclk = 0;
};

TapBinding &binding(JtagOperations *ops) { return *static_cast<TapBinding *>(ops->adapter.get()); }

void pinTDI(JtagOperations *ops, int level) { binding(ops).tap->setTDI(level); }
void pinTMS(JtagOperations *ops, int level) { binding(ops).tap->setTMS(level); }
void pinTCK(JtagOperations *ops, int level) { binding(ops).tap->setTCK(level); }
int pinTDO(JtagOperations *ops) { return binding(ops).tap->tdo(); }
void pinTCLK(JtagOperations *ops, int level)
{
    binding(ops).tclk = level & 1;
    binding(ops).tap->setTDI(level);
}
int pinGetTCLK(JtagOperations *ops) { return binding(ops).tclk; }
void pinStrobe(JtagOperations *ops, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        pinTCLK(ops, 0);
        pinTCLK(ops, 1);
    }
}
void pinRST(JtagOperations *ops, int level) { binding(ops).device->setRST(level); }
void pinTST(JtagOperations *ops, int level) { binding(ops).device->setTST(level); }

} // namespace

void bindPinsToTap(JtagOperations *ops, SoftwareTap &tap, JtagTapDevice &device)
{
    auto state = std::make_unique<TapBinding>();
    state->tap = &tap;
    state->device = &device;
    ops->adapter = std::move(state);
    ops->setTDI = pinTDI;
    ops->setTMS = pinTMS;
    ops->setTCK = pinTCK;
    ops->getTDO = pinTDO;
    ops->setTCLK = pinTCLK;
    ops->getTCLK = pinGetTCLK;
    ops->strobeTCLK = pinStrobe;
    ops->setRST = pinRST;
    ops->setTST = pinTST;
}
