// The data link to adapters that speak the USB protocol of FTDI serial chips: two status bytes
// lead every packet the chip sends, and chip settings are vendor requests.
#pragma once

#include "core/HDataLink.h"
#include "target/usb/UsbDeviceInfo.h"

#include <QByteArray>
#include <QString>

#include <memory>

class UsbConnection;
class UsbLayer;

class Ftd2xxDataLinkInterface : public HDataLink {};

class Ftd2xxDataLink : public Ftd2xxDataLinkInterface {
public:
    static constexpr int packetSize = 64;
    static constexpr int rawReadSize = 4096;

    // interfaceArgument 1 to 3 selects that chip interface; anything else (callers pass -1) the
    // first one.
    explicit Ftd2xxDataLink(int interfaceArgument);

    // Payload bytes delivered; fewer than count when the read time-out ran out, negative when the
    // transport failed. Never throws.
    int read(void *buffer, int count) override;
    // Purges both chip buffers ("cannot purge RX", "cannot purge TX") and drops undelivered bytes.
    bool flush() override;
    void setBitMode(int mask, int mode);
    QString getDescription() const { return m_description; }
    virtual int readRaw(void *buffer, int count) = 0;
    virtual bool sendVendorRequest(int request, int value, int index) = 0;

    int interfaceNumber() const { return m_interface; }
    int requestIndex() const { return m_requestIndex; }
    int outEndpoint() const { return m_outEndpoint; }
    int inEndpoint() const { return m_inEndpoint; }

private:
    int m_interface = 0;
    int m_requestIndex = 1;
    int m_outEndpoint = 0x02;
    int m_inEndpoint = 0x81;
    QByteArray m_payload;
    qsizetype m_position = 0;
    QString m_description;
};

// The chip over the USB layer; the chip requests become vendor control transfers.
class UsbdFtd2xxDataLink final : public Ftd2xxDataLink {
public:
    // Throws "Cannot initialise LibUSB, check that it has been installed.", "cannot find USB
    // device", "Cannot set latency timer", "cannot purge RX", "cannot purge TX" or the layer's
    // open failure.
    UsbdFtd2xxDataLink(const UsbDeviceInfo &device, int interfaceArgument);
    UsbdFtd2xxDataLink(const UsbDeviceInfo &device, int interfaceArgument, UsbLayer &layer);
    ~UsbdFtd2xxDataLink() override;

    // count, or -1 when the transport failed.
    int write(const void *buffer, int count) override;
    int readRaw(void *buffer, int count) override;
    // Up to 10 attempts, 10 ms apart.
    bool sendVendorRequest(int request, int value, int index) override;

private:
    std::unique_ptr<UsbConnection> m_connection;
};
