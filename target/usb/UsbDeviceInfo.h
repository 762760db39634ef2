// The USB devices that are plugged in, as records the adapter targets choose from.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

struct UsbDeviceInfo {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    QString serialNumber;
    QString manufacturer;
    QString productDescription;
    int32_t kind = 0;
    // What the USB layer opens: "/dev/bus/usb/BBB/DDD" for a device found in sysfs.
    QString devicePath;
    QString driverKey;
};

using UsbDeviceList = QList<UsbDeviceInfo>;

// Selectors of findUsbDevices.
constexpr int UsbHidDevices = 3;

// The four hexadecimal digits after pattern ("vid_", "pid_") in an already lower-cased text;
// 0 when the pattern is absent or fewer than eight characters remain from its start.
uint16_t parseUsbId(const QString &text, const QString &pattern);

// A record from a device instance id ("USB\VID_7A5E&PID_0004\QL0001"); nothing when the id has
// fewer than three parts. A third part with '&' as its second character is a generated id,
// not a serial number.
std::optional<UsbDeviceInfo> usbDeviceFromInstanceId(const QString &instanceId);

// Present USB devices (selector UsbHidDevices: only those with a HID interface), in the order
// of their sysfs names. Never throws: a missing or unreadable sysfs gives fewer records.
UsbDeviceList findUsbDevices(int selector);
UsbDeviceList findUsbDevicesIn(const QString &sysfsDevices, int selector);

// A negative id matches any device.
UsbDeviceList selectByVendorAndProduct(const UsbDeviceList &list, int vendorId, int productId);
// Exact and case-sensitive.
UsbDeviceList selectBySerialNumber(const UsbDeviceList &list, const QString &serialNumber);
