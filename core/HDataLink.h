// A device link with the two time-outs every transport carries, and the throwing forms of a
// transfer that the adapter drivers use when a short transfer means the hardware is gone.
#pragma once

#include "core/HIOInterface.h"

#include <cstdint>

class HDataLink : public HIOInterface {
public:
    static constexpr uint32_t defaultTimeoutMs = 1000;

    ~HDataLink() override;

    // Drops what is buffered in both directions; true on success. Nothing to do here.
    virtual bool flush();
    virtual void setTimeouts(uint32_t readMs, uint32_t writeMs);
    virtual void setTimeout(uint32_t ms) { setTimeouts(ms, ms); }

    // Queries no link of the suite answers yes to; they exist so every link offers the same
    // operations.
    virtual bool hasCapability(int capability) const;
    virtual bool isPacketOriented() const;
    virtual bool isAsynchronous() const;
    virtual bool isHighSpeed() const;

    // The elapsed-time limit of a transfer loop (reads and writes alike).
    uint32_t readTimeout() const { return m_readTimeout; }
    uint32_t writeTimeout() const { return m_writeTimeout; }

private:
    uint32_t m_readTimeout = defaultTimeoutMs;
    uint32_t m_writeTimeout = defaultTimeoutMs;
};

// Reads exactly count bytes or throws HException
// "hardware error: target JTAG adapter data link read timed out".
int dataLinkRead(HDataLink &link, void *buffer, int count);
// Writes exactly count bytes or throws HException "write timed out".
void dataLinkWrite(HDataLink &link, const void *buffer, int count);
