// The do-nothing defaults of a device link and the all-or-nothing transfer helpers.
#include "core/HDataLink.h"

#include "core/HException.h"

HIOInterface::~HIOInterface() = default;

HDataLink::~HDataLink() = default;

bool HDataLink::flush()
{
    return true;
}

void HDataLink::setTimeouts(uint32_t readMs, uint32_t writeMs)
{
    m_readTimeout = readMs;
    m_writeTimeout = writeMs;
}

bool HDataLink::hasCapability(int) const
{
    return false;
}

bool HDataLink::isPacketOriented() const
{
    return false;
}

bool HDataLink::isAsynchronous() const
{
    return false;
}

bool HDataLink::isHighSpeed() const
{
    return false;
}

int dataLinkRead(HDataLink &link, void *buffer, int count)
{
    if (link.read(buffer, count) != count)
        throw HException("hardware error: target JTAG adapter data link read timed out");
    return count;
}

void dataLinkWrite(HDataLink &link, const void *buffer, int count)
{
    if (link.write(buffer, count) != count)
        throw HException("write timed out");
}
