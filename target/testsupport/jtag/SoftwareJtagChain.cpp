// Every TAP of the chain sees the same TMS and TCK; on a rising edge each samples the TDO its
// TDI-side neighbour drove since the last falling edge, so bits move one device per clock.
#include "target/testsupport/jtag/SoftwareJtagChain.h"

#include <deque>

JtagIdcodeDevice::JtagIdcodeDevice(int irLength, uint32_t idcode, uint32_t irCapture)
    : m_irLength(irLength), m_idcode(idcode), m_capture(irCapture), m_idcodeSelected(idcode != 0)
{
}

void SoftwareJtagChain::add(JtagTapDevice &device) { m_taps.push_back(std::make_unique<SoftwareTap>(device)); }

JtagIdcodeDevice &SoftwareJtagChain::addDevice(int irLength, uint32_t idcode, uint32_t irCapture)
{
    m_owned.push_back(std::make_unique<JtagIdcodeDevice>(irLength, idcode, irCapture));
    add(*m_owned.back());
    return *m_owned.back();
}

void SoftwareJtagChain::setTMS(int level)
{
    for (auto &tap : m_taps)
        tap->setTMS(level);
}

void SoftwareJtagChain::setTCK(int level)
{
    level &= 1;
    if (level == m_tck)
        return;
    m_tck = level;
    if (level) {
        // Inputs first: a TAP's rising edge must not see its neighbour's new output.
        const size_t n = m_taps.size();
        std::vector<int> inputs(n);
        for (size_t i = 0; i < n; ++i)
            inputs[i] = i + 1 < n ? m_taps[i + 1]->tdo() : m_tdi;
        for (size_t i = 0; i < n; ++i)
            m_taps[i]->setTDI(inputs[i]);
        ++m_clocks;
    }
    for (auto &tap : m_taps)
        tap->setTCK(level);
}

int SoftwareJtagChain::clock(int tms, int tdi)
{
    setTMS(tms);
    setTDI(tdi);
    const int out = tdo();
    setTCK(1);
    setTCK(0);
    return out;
}

// ---- The target.

SoftwareJtagTarget::SoftwareJtagTarget(SoftwareJtagChain &chain, TargetInterfaceHelperFunctions *helpers, int bufferBits)
    : FakeTarget(helpers, QStringLiteral("Software JTAG Chain")), m_chain(chain), m_in(size_t(bufferBits)), m_out(size_t(bufferBits))
{
}

void SoftwareJtagTarget::setChainPosition(int irBefore, int irAfter, int drBefore, int drAfter)
{
    chainPosition = {irBefore, irAfter, drBefore, drAfter};
}

void SoftwareJtagTarget::resetTap()
{
    for (int i = 0; i < 5; ++i)
        m_chain.clock(1, 0);
    m_chain.clock(0, 0);
}

void SoftwareJtagTarget::moveTo(SoftwareTap::State target)
{
    using S = SoftwareTap::State;
    // Breadth first over the diagram: the TMS path of fewest clocks.
    std::vector<int> via(16, -1), from(16, -1);
    std::deque<S> queue{state()};
    via[state()] = 2;
    while (!queue.empty() && via[target] < 0) {
        const S s = queue.front();
        queue.pop_front();
        for (int tms = 0; tms < 2; ++tms) {
            const S n = SoftwareTap::next(s, tms);
            if (via[n] < 0) {
                via[n] = tms;
                from[n] = s;
                queue.push_back(n);
            }
        }
    }
    std::vector<int> path;
    for (int s = target; s != state(); s = from[s])
        path.insert(path.begin(), via[s]);
    for (int tms : path)
        m_chain.clock(tms, 0);
}

void SoftwareJtagTarget::setScanBits(int value, int first, int last)
{
    for (int i = std::max(first, 0); i <= last && i < int(m_in.size()); ++i)
        m_in[size_t(i)] = uint8_t(value & 1);
}

uint32_t SoftwareJtagTarget::scanBits(int first, int last)
{
    uint32_t value = 0;
    for (int i = first; i <= last && i - first < 32; ++i)
        if (i >= 0 && i < int(m_out.size()) && m_out[size_t(i)])
            value |= 1u << (i - first);
    return value;
}

void SoftwareJtagTarget::scan(bool ir, int bits)
{
    bits = std::min(bits, int(m_in.size()));
    moveTo(SoftwareTap::RunTestIdle);
    moveTo(ir ? SoftwareTap::ShiftIR : SoftwareTap::ShiftDR);
    for (int i = 0; i < bits; ++i)
        m_out[size_t(i)] = uint8_t(m_chain.clock(i == bits - 1 ? 1 : 0, m_in[size_t(i)]));
    moveTo(ir ? SoftwareTap::UpdateIR : SoftwareTap::UpdateDR);
}
