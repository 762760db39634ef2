// Discovery reads sysfs, where every device directory carries its ids and strings as files; the
// instance-id parser serves the records that arrive in the Windows id form.
#include "target/usb/UsbDeviceInfo.h"

#include <QDir>
#include <QFile>

uint16_t parseUsbId(const QString &text, const QString &pattern)
{
    const qsizetype at = text.indexOf(pattern);
    if (at < 0 || text.size() - at < 8)
        return 0;
    bool ok = false;
    const uint value = text.mid(at + pattern.size(), 4).toUInt(&ok, 16);
    return ok ? uint16_t(value) : 0;
}

std::optional<UsbDeviceInfo> usbDeviceFromInstanceId(const QString &instanceId)
{
    const QStringList parts = instanceId.split(QLatin1Char('\\'));
    if (parts.size() < 3)
        return std::nullopt;
    UsbDeviceInfo info;
    const QString ids = parts[1].toLower();
    info.vendorId = parseUsbId(ids, QStringLiteral("vid_"));
    info.productId = parseUsbId(ids, QStringLiteral("pid_"));
    const QString &third = parts[2];
    if (!(third.size() > 1 && third[1] == QLatin1Char('&')))
        info.serialNumber = third;
    return info;
}

namespace {

QString readAttribute(const QString &directory, const char *name)
{
    QFile file(directory + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Attribute files are small; a bound keeps a strange file from being read whole.
    return QString::fromUtf8(file.read(4096)).trimmed();
}

bool hasHidInterface(const QString &sysfsDevices, const QString &deviceName)
{
    const QDir dir(sysfsDevices);
    const QStringList interfaces = dir.entryList({deviceName + QStringLiteral(":*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : interfaces) {
        if (readAttribute(dir.filePath(name), "bInterfaceClass") == QLatin1String("03"))
            return true;
    }
    return false;
}

} // namespace

UsbDeviceList findUsbDevicesIn(const QString &sysfsDevices, int selector)
{
    UsbDeviceList list;
    const QDir dir(sysfsDevices);
    if (!dir.exists())
        return list;
    // Interfaces are named "bus-port:config.interface"; devices carry no ':'.
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        if (name.contains(QLatin1Char(':')))
            continue;
        const QString path = dir.filePath(name);
        bool vidOk = false;
        bool pidOk = false;
        const uint vendor = readAttribute(path, "idVendor").toUInt(&vidOk, 16);
        const uint product = readAttribute(path, "idProduct").toUInt(&pidOk, 16);
        if (!vidOk || !pidOk)
            continue;
        if (selector == UsbHidDevices && !hasHidInterface(sysfsDevices, name))
            continue;
        bool busOk = false;
        bool devOk = false;
        const int bus = readAttribute(path, "busnum").toInt(&busOk);
        const int device = readAttribute(path, "devnum").toInt(&devOk);
        if (!busOk || !devOk)
            continue;
        UsbDeviceInfo info;
        info.vendorId = uint16_t(vendor);
        info.productId = uint16_t(product);
        info.serialNumber = readAttribute(path, "serial");
        info.manufacturer = readAttribute(path, "manufacturer");
        info.productDescription = readAttribute(path, "product");
        info.devicePath = QStringLiteral("/dev/bus/usb/%1/%2").arg(bus, 3, 10, QLatin1Char('0')).arg(device, 3, 10, QLatin1Char('0'));
        info.driverKey = name;
        list.append(info);
    }
    return list;
}

UsbDeviceList findUsbDevices(int selector)
{
    return findUsbDevicesIn(QStringLiteral("/sys/bus/usb/devices"), selector);
}

UsbDeviceList selectByVendorAndProduct(const UsbDeviceList &list, int vendorId, int productId)
{
    UsbDeviceList selected;
    for (const UsbDeviceInfo &info : list) {
        if (vendorId >= 0 && info.vendorId != vendorId)
            continue;
        if (productId >= 0 && info.productId != productId)
            continue;
        selected.append(info);
    }
    return selected;
}

UsbDeviceList selectBySerialNumber(const UsbDeviceList &list, const QString &serialNumber)
{
    UsbDeviceList selected;
    for (const UsbDeviceInfo &info : list) {
        if (info.serialNumber == serialNumber)
            selected.append(info);
    }
    return selected;
}
