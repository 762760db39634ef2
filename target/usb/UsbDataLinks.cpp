// Bulk transfers in time-limited loops: an adapter answers in packets, so one request may
// arrive in several pieces.
#include "target/usb/UsbDataLinks.h"

#include "core/HException.h"
#include "target/usb/UsbLayer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

int UsbQuellinkDataLink::readEndpoint(int, void *, int)
{
    return 0;
}

void UsbQuellinkDataLink::resetDevice() {}

int UsbQuellinkDataLink::readAux(void *, int)
{
    return 0;
}

UsbQuellinkLibusbDataLink::UsbQuellinkLibusbDataLink(const UsbDeviceInfo &device) : UsbQuellinkLibusbDataLink(device, usbLayer()) {}

UsbQuellinkLibusbDataLink::UsbQuellinkLibusbDataLink(const UsbDeviceInfo &device, UsbLayer &layer)
{
    m_connection = layer.open(device);
    if (!m_connection)
        throw HException("cannot find USB device");
    setTimeouts(10000, 10000);
}

UsbQuellinkLibusbDataLink::~UsbQuellinkLibusbDataLink() = default;

namespace {

using Clock = std::chrono::steady_clock;

bool expired(Clock::time_point start, uint32_t limitMs)
{
    return Clock::now() - start > std::chrono::milliseconds(limitMs);
}

} // namespace

int UsbQuellinkLibusbDataLink::read(void *buffer, int count)
{
    auto *bytes = static_cast<unsigned char *>(buffer);
    int done = 0;
    const auto start = Clock::now();
    while (done < count) {
        const int chunk = std::min(count - done, maxTransfer);
        const int got = m_connection->bulkRead(inEndpoint, bytes + done, chunk, int(readTimeout()));
        if (got == UsbConnection::TimedOut)
            throw HException("read operation timed out");
        if (got < 0)
            throw HException("read operation failed");
        done += std::min(got, chunk);
        if (got == 0 && expired(start, readTimeout()))
            throw HException("read operation timed out");
    }
    return count;
}

int UsbQuellinkLibusbDataLink::write(const void *buffer, int count)
{
    const auto *bytes = static_cast<const unsigned char *>(buffer);
    int done = 0;
    const auto start = Clock::now();
    while (done < count) {
        const int chunk = std::min(count - done, maxTransfer);
        const int sent = m_connection->bulkWrite(outEndpoint, bytes + done, chunk, int(writeTimeout()));
        if (sent == UsbConnection::TimedOut)
            throw HException("write operation timed out");
        if (sent < 0)
            throw HException("write operation failed");
        done += std::min(sent, chunk);
        if (sent == 0 && expired(start, writeTimeout()))
            throw HException("write operation timed out");
    }
    return count;
}

int UsbQuellinkLibusbDataLink::readRaw(void *buffer, int count)
{
    return m_connection->bulkRead(inEndpoint, buffer, count, int(readTimeout()));
}

int UsbQuellinkLibusbDataLink::writeRaw(const void *buffer, int count)
{
    return m_connection->bulkWrite(outEndpoint, buffer, count, int(writeTimeout()));
}

int UsbQuellinkLibusbDataLink::readEndpoint(int endpoint, void *buffer, int count)
{
    return m_connection->bulkRead(endpoint | 0x80, buffer, count, int(readTimeout()));
}

int UsbQuellinkLibusbDataLink::readAux(void *buffer, int count)
{
    return m_connection->bulkRead(auxEndpoint, buffer, count, int(readTimeout()));
}

void UsbQuellinkLibusbDataLink::resetDevice()
{
    m_connection->reset();
}

ConnectDataLinkWithPseudoZLP::ConnectDataLinkWithPseudoZLP(std::unique_ptr<UsbQuellinkDataLink> inner) : m_inner(std::move(inner))
{
    HDataLink::setTimeouts(m_inner->readTimeout(), m_inner->writeTimeout());
}

namespace {
const unsigned char pseudoZeroLengthPacket = 0xFF;
}

int ConnectDataLinkWithPseudoZLP::read(void *buffer, int count)
{
    if (m_lastWrite % 64 == 0)
        m_inner->write(&pseudoZeroLengthPacket, 1);
    m_lastWrite = 1;
    return m_inner->read(buffer, count);
}

int ConnectDataLinkWithPseudoZLP::readRaw(void *buffer, int count)
{
    if (m_lastWrite % 64 == 0)
        m_inner->writeRaw(&pseudoZeroLengthPacket, 1);
    m_lastWrite = 1;
    return m_inner->readRaw(buffer, count);
}

int ConnectDataLinkWithPseudoZLP::write(const void *buffer, int count)
{
    m_lastWrite = count;
    return m_inner->write(buffer, count);
}

int ConnectDataLinkWithPseudoZLP::writeRaw(const void *buffer, int count)
{
    m_lastWrite = count;
    return m_inner->writeRaw(buffer, count);
}

void ConnectDataLinkWithPseudoZLP::resetDevice()
{
    m_inner->resetDevice();
}

void ConnectDataLinkWithPseudoZLP::setTimeouts(uint32_t readMs, uint32_t writeMs)
{
    HDataLink::setTimeouts(readMs, writeMs);
    m_inner->setTimeouts(readMs, writeMs);
}

std::unique_ptr<UsbQuellinkDataLink> createAdapterDataLink(const UsbDeviceInfo &device, bool useLibusb, bool)
{
    auto link = std::make_unique<UsbQuellinkLibusbDataLink>(device);
    if (!useLibusb && device.productId == 16)
        return std::make_unique<ConnectDataLinkWithPseudoZLP>(std::move(link));
    return link;
}

PacketWriteBuffer::PacketWriteBuffer(std::unique_ptr<HDataLink> link) : m_link(std::move(link)) {}

PacketWriteBuffer::~PacketWriteBuffer() = default;

int PacketWriteBuffer::write(const void *source, int count)
{
    if (count + m_count > capacity - 1)
        flush();
    if (count < capacity) {
        std::memcpy(m_staged + m_count, source, size_t(count));
        m_count += count;
        return count;
    }
    return m_link->write(source, count);
}

int PacketWriteBuffer::flush()
{
    if (m_count == 0)
        return 0;
    const int count = m_count;
    m_count = 0;
    return m_link->write(m_staged, count);
}

int PacketWriteBuffer::read(void *destination, int count)
{
    flush();
    return m_link->read(destination, count);
}
