// The bulk data links to the adapters, the pseudo zero-length-packet wrapper and the write
// combining of the packet protocol.
#pragma once

#include "core/HDataLink.h"
#include "target/usb/UsbDeviceInfo.h"

#include <memory>

class UsbConnection;
class UsbLayer;

class UsbQuellinkDataLink : public HDataLink {
public:
    // Requests are split at this size.
    static constexpr int maxTransfer = 65536;

    virtual int readEndpoint(int endpoint, void *buffer, int count);
    // Single transfers that report failure with a negative count instead of throwing.
    virtual int readRaw(void *buffer, int count) = 0;
    virtual int writeRaw(const void *buffer, int count) = 0;
    virtual void resetDevice();
    // From the second IN endpoint.
    virtual int readAux(void *buffer, int count);
};

// Bulk endpoints through the USB layer: IN 0x81, OUT 0x02, auxiliary IN 0x83.
class UsbQuellinkLibusbDataLink final : public UsbQuellinkDataLink {
public:
    static constexpr int inEndpoint = 0x81;
    static constexpr int outEndpoint = 0x02;
    static constexpr int auxEndpoint = 0x83;

    // Throws "Cannot initialise LibUSB, check that it has been installed.", "cannot find USB
    // device" or the layer's open failure.
    explicit UsbQuellinkLibusbDataLink(const UsbDeviceInfo &device);
    UsbQuellinkLibusbDataLink(const UsbDeviceInfo &device, UsbLayer &layer);
    ~UsbQuellinkLibusbDataLink() override;

    // All of count or an HException ("read operation timed out", "read operation failed").
    int read(void *buffer, int count) override;
    // All of count or "write operation timed out" / "write operation failed".
    int write(const void *buffer, int count) override;
    int readRaw(void *buffer, int count) override;
    int writeRaw(const void *buffer, int count) override;
    int readEndpoint(int endpoint, void *buffer, int count) override;
    int readAux(void *buffer, int count) override;
    void resetDevice() override;

private:
    std::unique_ptr<UsbConnection> m_connection;
};

// Follows a write that ended on a 64-byte packet boundary with one 0xFF byte before the next
// read, so the adapter sees the transfer end before the host waits for the answer.
class ConnectDataLinkWithPseudoZLP final : public UsbQuellinkDataLink {
public:
    explicit ConnectDataLinkWithPseudoZLP(std::unique_ptr<UsbQuellinkDataLink> inner);

    int read(void *buffer, int count) override;
    int write(const void *buffer, int count) override;
    int readRaw(void *buffer, int count) override;
    int writeRaw(const void *buffer, int count) override;
    void resetDevice() override;
    void setTimeouts(uint32_t readMs, uint32_t writeMs) override;

private:
    std::unique_ptr<UsbQuellinkDataLink> m_inner;
    int m_lastWrite = 1;
};

// The link for an adapter record: product 16 gets the pseudo zero-length packets. Both kinds
// of link run over the USB layer here, so the two options change only whether the wrapper is
// used (useLibusb: never, as before).
std::unique_ptr<UsbQuellinkDataLink> createAdapterDataLink(const UsbDeviceInfo &device, bool useLibusb = false, bool useWinUsb = false);

// Stages reply-less command packets so they leave in one bulk write.
class PacketWriteBuffer {
public:
    static constexpr int capacity = 8192;

    explicit PacketWriteBuffer(std::unique_ptr<HDataLink> link);
    ~PacketWriteBuffer();

    int write(const void *source, int count);
    // The link's write result, or 0 when nothing was staged.
    int flush();
    int read(void *destination, int count);
    HDataLink &link() { return *m_link; }

private:
    std::unique_ptr<HDataLink> m_link;
    unsigned char m_staged[capacity];
    int m_count = 0;
};
