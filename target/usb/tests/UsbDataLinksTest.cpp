// Discovery records, the bulk links, the pseudo zero-length packets, write combining and the
// FTDI-protocol link, against a fake USB layer.
#include "FakeUsb.h"

#include "core/HException.h"
#include "target/usb/Ftd2xxDataLink.h"
#include "target/usb/UsbDataLinks.h"
#include "target/usb/UsbDeviceInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

std::unique_ptr<UsbConnection> FakeUsbLayer::open(const UsbDeviceInfo &)
{
    if (missing)
        throw HException("Cannot initialise LibUSB, check that it has been installed.");
    if (absent)
        return nullptr;
    if (device.open)
        throw HException("device already in use");
    return std::make_unique<FakeUsbConnection>(device);
}

namespace {

std::string linkMessageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const HException &e) {
        return e.message();
    }
    return "(no exception)";
}

UsbDeviceInfo adapter(uint16_t product)
{
    UsbDeviceInfo info;
    info.vendorId = 0x7A5E;
    info.productId = product;
    return info;
}

} // namespace

TEST(UsbDiscovery, InstanceIds)
{
    struct Case {
        const char *id;
        bool made;
        uint16_t vendor;
        uint16_t product;
        const char *serial;
    };
    const Case cases[] = {
        {"USB\\VID_7A5E&PID_0004\\QL0001", true, 0x7A5E, 4, "QL0001"},
        {"usb\\vid_7a5e&pid_0004\\QL0001", true, 0x7A5E, 4, "QL0001"},
        {"USB\\VID_7A5E&PID_0010\\6&2A3B4C5D&0&2", true, 0x7A5E, 16, ""},
        {"USB\\VID_7A5E&PID_0004", false, 0, 0, ""},
        {"USB\\VID_7A5\\X", true, 0, 0, "X"},
        {"USB\\PID_0003&VID_7A5E\\S", true, 0x7A5E, 3, "S"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const auto info = usbDeviceFromInstanceId(QString::fromLatin1(c.id));
        ASSERT_EQ(info.has_value(), c.made);
        if (!c.made)
            continue;
        EXPECT_EQ(info->vendorId, c.vendor);
        EXPECT_EQ(info->productId, c.product);
        EXPECT_EQ(info->serialNumber, QString::fromLatin1(c.serial));
        EXPECT_EQ(info->kind, 0);
    }
    EXPECT_EQ(parseUsbId(QStringLiteral("vid_7a5"), QStringLiteral("vid_")), 0);
    EXPECT_EQ(parseUsbId(QStringLiteral("vid_7a5e"), QStringLiteral("vid_")), 0x7A5E);
}

TEST(UsbDiscovery, Selection)
{
    UsbDeviceList list;
    for (const char *id : {"USB\\VID_7A5E&PID_0004\\QL0001", "USB\\VID_1234&PID_0004\\QL0002", "USB\\VID_7A5E&PID_0010\\QL0003"})
        list.append(*usbDeviceFromInstanceId(QString::fromLatin1(id)));
    EXPECT_EQ(selectByVendorAndProduct(list, -1, -1).size(), 3);
    EXPECT_EQ(selectByVendorAndProduct(list, 0x7A5E, -1).size(), 2);
    EXPECT_EQ(selectByVendorAndProduct(list, -1, 4).size(), 2);
    ASSERT_EQ(selectByVendorAndProduct(list, 0x7A5E, 16).size(), 1);
    EXPECT_EQ(selectBySerialNumber(list, QStringLiteral("QL0001")).size(), 1);
    EXPECT_TRUE(selectBySerialNumber(list, QStringLiteral("ql0001")).isEmpty());
    EXPECT_TRUE(selectBySerialNumber(list, QStringLiteral("QL000")).isEmpty());
    EXPECT_TRUE(selectByVendorAndProduct({}, -1, -1).isEmpty());
}

TEST(UsbDiscovery, SysfsRecords)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    auto put = [&](const QString &dir, const char *name, const char *text) {
        QDir(root.path()).mkpath(dir);
        QFile f(root.path() + QLatin1Char('/') + dir + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    put(QStringLiteral("1-1"), "idVendor", "7a5e\n");
    put(QStringLiteral("1-1"), "idProduct", "0010\n");
    put(QStringLiteral("1-1"), "serial", "QL0001\n");
    put(QStringLiteral("1-1"), "busnum", "1\n");
    put(QStringLiteral("1-1"), "devnum", "5\n");
    put(QStringLiteral("1-1:1.0"), "bInterfaceClass", "ff\n");
    put(QStringLiteral("2-1"), "idVendor", "046d\n");
    put(QStringLiteral("2-1"), "idProduct", "c077\n");
    put(QStringLiteral("2-1"), "busnum", "2\n");
    put(QStringLiteral("2-1"), "devnum", "3\n");
    put(QStringLiteral("2-1:1.0"), "bInterfaceClass", "03\n");
    put(QStringLiteral("usb3"), "idVendor", "zz\n");

    const UsbDeviceList all = findUsbDevicesIn(root.path(), 0);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].vendorId, 0x7A5E);
    EXPECT_EQ(all[0].productId, 16);
    EXPECT_EQ(all[0].serialNumber, QStringLiteral("QL0001"));
    EXPECT_EQ(all[0].devicePath, QStringLiteral("/dev/bus/usb/001/005"));
    EXPECT_TRUE(all[1].serialNumber.isEmpty());
    const UsbDeviceList hid = findUsbDevicesIn(root.path(), UsbHidDevices);
    ASSERT_EQ(hid.size(), 1);
    EXPECT_EQ(hid[0].vendorId, 0x046D);
    EXPECT_TRUE(findUsbDevicesIn(root.path() + QStringLiteral("/none"), 0).isEmpty());
}

TEST(UsbDiscovery, NoAdapterIsAttachedHere)
{
    EXPECT_TRUE(selectByVendorAndProduct(findUsbDevices(0), 0x7A5E, -1).isEmpty());
}

TEST(UsbLinks, ReadsAssembleTransfersAndTimeOut)
{
    FakeUsbLayer layer;
    layer.device.inTransfers[0x81] = {QByteArray(64, 'a'), QByteArray(36, 'b')};
    UsbQuellinkLibusbDataLink link(adapter(4), layer);
    EXPECT_EQ(link.readTimeout(), 10000u);
    EXPECT_EQ(link.writeTimeout(), 10000u);
    char buffer[100];
    EXPECT_EQ(link.read(buffer, 100), 100);
    EXPECT_EQ(buffer[63], 'a');
    EXPECT_EQ(buffer[64], 'b');
    EXPECT_EQ(linkMessageOf([&] { link.read(buffer, 1); }), "read operation timed out");
    EXPECT_EQ(link.readRaw(buffer, 1), UsbConnection::TimedOut);
    EXPECT_EQ(link.write("xyz", 3), 3);
    EXPECT_EQ(layer.device.written[0x02], QByteArray("xyz"));
    layer.device.inTransfers[0x83] = {QByteArray("aux")};
    EXPECT_EQ(link.readAux(buffer, 10), 3);
    layer.device.inTransfers[0x82] = {QByteArray("e")};
    EXPECT_EQ(link.readEndpoint(2, buffer, 10), 1);
    link.resetDevice();
    EXPECT_EQ(layer.device.resets, 1);
}

TEST(UsbLinks, TransfersSplitAt64KiB)
{
    FakeUsbLayer layer;
    UsbQuellinkLibusbDataLink link(adapter(4), layer);
    const QByteArray big(65536 * 2 + 10, 'x');
    EXPECT_EQ(link.write(big.constData(), int(big.size())), big.size());
    EXPECT_EQ(layer.device.writeSizes, (QList<int>{65536, 65536, 10}));
}

TEST(UsbLinks, OpeningFailures)
{
    FakeUsbLayer layer;
    layer.missing = true;
    EXPECT_EQ(linkMessageOf([&] { UsbQuellinkLibusbDataLink link(adapter(4), layer); }), "Cannot initialise LibUSB, check that it has been installed.");
    layer.missing = false;
    layer.absent = true;
    EXPECT_EQ(linkMessageOf([&] { UsbQuellinkLibusbDataLink link(adapter(4), layer); }), "cannot find USB device");
    layer.absent = false;
    UsbQuellinkLibusbDataLink first(adapter(4), layer);
    EXPECT_EQ(linkMessageOf([&] { UsbQuellinkLibusbDataLink second(adapter(4), layer); }), "device already in use");
}

TEST(UsbLinks, PseudoZeroLengthPacketFollowsFullPackets)
{
    FakeUsbLayer layer;
    layer.device.inTransfers[0x81] = {QByteArray("r"), QByteArray("s"), QByteArray("t")};
    ConnectDataLinkWithPseudoZLP link(std::make_unique<UsbQuellinkLibusbDataLink>(adapter(16), layer));
    char buffer[1];
    // Nothing written yet: the last length starts at 1.
    link.read(buffer, 1);
    EXPECT_TRUE(layer.device.written[0x02].isEmpty());
    link.write(QByteArray(128, 'c').constData(), 128);
    link.read(buffer, 1);
    EXPECT_EQ(layer.device.written[0x02], QByteArray(128, 'c') + QByteArray(1, '\xFF'));
    link.write(QByteArray(100, 'd').constData(), 100);
    link.readRaw(buffer, 1);
    EXPECT_EQ(layer.device.written[0x02].size(), 229);
    EXPECT_EQ(layer.device.written[0x02].back(), 'd');
}

TEST(UsbLinks, WriteBufferCombinesAndFlushesFirst)
{
    FakeUsbLayer layer;
    PacketWriteBuffer buffer(std::make_unique<UsbQuellinkLibusbDataLink>(adapter(1), layer));
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(buffer.write("0123456789", 10), 10);
    EXPECT_TRUE(layer.device.writeSizes.isEmpty());
    EXPECT_EQ(buffer.flush(), 2000);
    EXPECT_EQ(buffer.flush(), 0);
    buffer.write("0123456789", 10);
    const QByteArray big(8192, 'z');
    EXPECT_EQ(buffer.write(big.constData(), 8192), 8192);
    EXPECT_EQ(layer.device.writeSizes, (QList<int>{2000, 10, 8192}));
    // 8,181 staged plus 11 would pass 8,191: the staged bytes go first.
    buffer.write(QByteArray(8181, 'y').constData(), 8181);
    buffer.write(QByteArray(11, 'w').constData(), 11);
    EXPECT_EQ(layer.device.writeSizes.size(), 4);
    EXPECT_EQ(layer.device.writeSizes.back(), 8181);
    layer.device.inTransfers[0x81] = {QByteArray("k")};
    char k;
    EXPECT_EQ(buffer.read(&k, 1), 1);
    EXPECT_EQ(layer.device.writeSizes.back(), 11);
}

TEST(FtdiLink, OpeningSetsLatencyAndPurges)
{
    FakeUsbLayer layer;
    UsbdFtd2xxDataLink link(adapter(3), -1, layer);
    EXPECT_EQ(layer.device.controls, (QList<QList<int>>{{0x40, 9, 1, 1}, {0x40, 0, 1, 1}, {0x40, 0, 2, 1}}));
    link.setBitMode(0xF3, 2);
    EXPECT_EQ(layer.device.controls.back(), (QList<int>{0x40, 11, 0x2F3, 1}));
    EXPECT_EQ(link.write("ab", 2), 2);
    EXPECT_EQ(layer.device.written[0x02], QByteArray("ab"));
    EXPECT_TRUE(link.getDescription().isEmpty());
}

TEST(FtdiLink, InterfaceTable)
{
    struct Case {
        int argument, number, index, out, in;
    };
    for (const Case &c : {Case{1, 1, 2, 0x04, 0x83}, Case{2, 2, 3, 0x06, 0x85}, Case{3, 3, 4, 0x08, 0x87}, Case{-1, 0, 1, 0x02, 0x81}, Case{4, 0, 1, 0x02, 0x81}}) {
        FakeUsbLayer layer;
        UsbdFtd2xxDataLink link(adapter(5), c.argument, layer);
        EXPECT_EQ(link.interfaceNumber(), c.number);
        EXPECT_EQ(link.requestIndex(), c.index);
        EXPECT_EQ(link.outEndpoint(), c.out);
        EXPECT_EQ(link.inEndpoint(), c.in);
    }
}

TEST(FtdiLink, ReadsStripStatusBytes)
{
    FakeUsbLayer layer;
    UsbdFtd2xxDataLink link(adapter(3), -1, layer);
    QByteArray raw;
    for (int i = 0; i < 130; ++i)
        raw.append(char(i));
    layer.device.inTransfers[0x81] = {raw};
    unsigned char buffer[124];
    EXPECT_EQ(link.read(buffer, 100), 100);
    EXPECT_EQ(buffer[0], 2);
    EXPECT_EQ(buffer[61], 63);
    EXPECT_EQ(buffer[62], 66);
    // The rest stays for the next read; the 2-byte last packet gave nothing.
    EXPECT_EQ(link.read(buffer, 24), 24);
    EXPECT_EQ(buffer[23], 127);
}

TEST(FtdiLink, ReadTimesOutWithShortCount)
{
    FakeUsbLayer layer;
    UsbdFtd2xxDataLink link(adapter(3), -1, layer);
    link.setTimeout(50);
    layer.device.inTransfers[0x81] = {QByteArray("\x01\x60xyz", 5)};
    char buffer[10];
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.read(buffer, 10), 3);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_EQ(link.read(buffer, 10), 0);
}

TEST(FtdiLink, VendorRequestRetries)
{
    FakeUsbLayer layer;
    UsbdFtd2xxDataLink link(adapter(3), -1, layer);
    layer.device.controlFailures = 9;
    EXPECT_TRUE(link.sendVendorRequest(0, 1, 1));
    layer.device.controlFailures = 10;
    EXPECT_FALSE(link.sendVendorRequest(0, 1, 1));
    layer.device.controlFailures = 10;
    EXPECT_EQ(linkMessageOf([&] { link.setBitMode(0, 0); }), "cannot set bit mode");
    layer.device.controlFailures = 10;
    EXPECT_EQ(linkMessageOf([&] { link.flush(); }), "cannot purge RX");
    layer.device.controlSuccesses = 1;
    layer.device.controlFailures = 10;
    EXPECT_EQ(linkMessageOf([&] { link.flush(); }), "cannot purge TX");
}

TEST(FtdiLink, OpeningFailures)
{
    FakeUsbLayer layer;
    layer.device.controlFailures = 10;
    EXPECT_EQ(linkMessageOf([&] { UsbdFtd2xxDataLink link(adapter(3), -1, layer); }), "Cannot set latency timer");
    EXPECT_FALSE(layer.device.open);
    layer.device.controlFailures = 0;
    layer.missing = true;
    EXPECT_EQ(linkMessageOf([&] { UsbdFtd2xxDataLink link(adapter(3), -1, layer); }), "Cannot initialise LibUSB, check that it has been installed.");
}
