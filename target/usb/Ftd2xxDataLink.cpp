// Reads strip the chip's status bytes packet by packet and assemble the payload under the read
// time-out; the chip sends status-only packets while it has no data.
#include "target/usb/Ftd2xxDataLink.h"

#include "core/HException.h"
#include "target/usb/UsbLayer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

Ftd2xxDataLink::Ftd2xxDataLink(int interfaceArgument)
{
    if (interfaceArgument >= 1 && interfaceArgument <= 3) {
        m_interface = interfaceArgument;
        m_requestIndex = interfaceArgument + 1;
        m_outEndpoint = 0x02 + 2 * interfaceArgument;
        m_inEndpoint = 0x81 + 2 * interfaceArgument;
    }
}

int Ftd2xxDataLink::read(void *buffer, int count)
{
    auto *out = static_cast<unsigned char *>(buffer);
    int delivered = 0;
    const auto start = std::chrono::steady_clock::now();
    unsigned char raw[rawReadSize];
    for (;;) {
        const int take = int(std::min<qsizetype>(count - delivered, m_payload.size() - m_position));
        if (take > 0) {
            std::memcpy(out + delivered, m_payload.constData() + m_position, size_t(take));
            delivered += take;
            m_position += take;
            if (m_position == m_payload.size()) {
                m_payload.clear();
                m_position = 0;
            }
        }
        if (delivered == count)
            return count;
        const int got = readRaw(raw, rawReadSize);
        if (got < 0)
            return got;
        const qsizetype before = m_payload.size();
        for (int at = 0; at < got; at += packetSize) {
            const int packet = std::min(packetSize, got - at);
            if (packet > 2)
                m_payload.append(reinterpret_cast<const char *>(raw + at + 2), packet - 2);
        }
        if (m_payload.size() == before && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(readTimeout()))
            return delivered;
    }
}

bool Ftd2xxDataLink::flush()
{
    if (!sendVendorRequest(0, 1, m_requestIndex))
        throw HException("cannot purge RX");
    if (!sendVendorRequest(0, 2, m_requestIndex))
        throw HException("cannot purge TX");
    m_payload.clear();
    m_position = 0;
    return true;
}

void Ftd2xxDataLink::setBitMode(int mask, int mode)
{
    if (!sendVendorRequest(11, (mode << 8) | (mask & 0xFF), m_requestIndex))
        throw HException("cannot set bit mode");
}

UsbdFtd2xxDataLink::UsbdFtd2xxDataLink(const UsbDeviceInfo &device, int interfaceArgument)
    : UsbdFtd2xxDataLink(device, interfaceArgument, usbLayer())
{
}

UsbdFtd2xxDataLink::UsbdFtd2xxDataLink(const UsbDeviceInfo &device, int interfaceArgument, UsbLayer &layer)
    : Ftd2xxDataLink(interfaceArgument)
{
    m_connection = layer.open(device);
    if (!m_connection)
        throw HException("cannot find USB device");
    // The pipe driver's reset-on-pipe option has no counterpart on a claimed libusb device.
    if (!sendVendorRequest(9, 1, requestIndex()))
        throw HException("Cannot set latency timer");
    flush();
}

UsbdFtd2xxDataLink::~UsbdFtd2xxDataLink() = default;

int UsbdFtd2xxDataLink::write(const void *buffer, int count)
{
    const auto *bytes = static_cast<const unsigned char *>(buffer);
    int done = 0;
    while (done < count) {
        const int chunk = std::min(count - done, 65536);
        const int sent = m_connection->bulkWrite(outEndpoint(), bytes + done, chunk, int(readTimeout()));
        if (sent != chunk)
            return -1;
        done += chunk;
    }
    return count;
}

int UsbdFtd2xxDataLink::readRaw(void *buffer, int count)
{
    const int got = m_connection->bulkRead(inEndpoint(), buffer, count, int(readTimeout()));
    // A transfer that timed out brought nothing; read() keeps its own time limit.
    if (got == UsbConnection::TimedOut)
        return 0;
    return got < 0 ? -1 : got;
}

bool UsbdFtd2xxDataLink::sendVendorRequest(int request, int value, int index)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (m_connection->controlTransfer(UsbVendorOut, request, value, index, nullptr, 0, int(writeTimeout())) >= 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}
