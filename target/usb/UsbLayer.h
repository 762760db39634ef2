// The one seam between the adapter links and the USB stack: the links talk to an open device
// through UsbConnection, and tests put a layer of fake adapters in place of libusb.
#pragma once

#include "target/usb/UsbDeviceInfo.h"

#include <memory>

class UsbConnection {
public:
    // libusb 0.1's time-out result; a bulk transfer that returns it moved nothing.
    static constexpr int TimedOut = -110;

    virtual ~UsbConnection();
    // Bytes moved, or a negative error code.
    virtual int bulkWrite(int endpoint, const void *data, int count, int timeoutMs) = 0;
    virtual int bulkRead(int endpoint, void *data, int count, int timeoutMs) = 0;
    // Negative on failure.
    virtual int controlTransfer(int requestType, int request, int value, int index, void *data, int count, int timeoutMs) = 0;
    virtual int reset() = 0;
};

class UsbLayer {
public:
    virtual ~UsbLayer();
    // The open and claimed device that matches the record's vendor and product id and (when
    // the record has one) serial number. Null when no device matches; throws HException when
    // the stack cannot be used ("Cannot initialise LibUSB, check that it has been installed.")
    // or the device cannot be opened.
    virtual std::unique_ptr<UsbConnection> open(const UsbDeviceInfo &device) = 0;
};

// libusb 0.1 unless a test put another layer in place (null restores libusb).
UsbLayer &usbLayer();
void setUsbLayer(UsbLayer *layer);

// Vendor request to the device, host to device, without data.
constexpr int UsbVendorOut = 0x40;
