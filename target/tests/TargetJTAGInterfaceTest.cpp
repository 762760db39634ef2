// The chain measurement, exploration and device table lookup over a software JTAG chain of
// IEEE 1149.1 devices: positions, IR lengths (from the table or guessed from the IR captures),
// BYPASS-only devices and the cut at 256 devices or the scan buffer.
#include "target/TargetJTAGInterface.h"
#include "properties/PropertyClass.h"
#include "target/testsupport/RecordingHelperFunctions.h"
#include "target/testsupport/jtag/SoftwareJtagChain.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Device {
    int irLength;
    uint32_t idcode;
    uint32_t capture;
};

struct Chain {
    SoftwareJtagChain chain;
    RecordingHelperFunctions helpers;
    SoftwareJtagTarget target;
    std::vector<JtagDeviceRecord> devices;
    int totalIR = -1;
    // Devices listed from TDO, as the records come out.
    explicit Chain(const std::vector<Device> &list, int bufferBits = 8192) : target(chain, &helpers, bufferBits)
    {
        for (const Device &d : list)
            chain.addDevice(d.irLength, d.idcode, d.capture);
        target.tablePath = QStringLiteral("/nonexistent/devices.xml");
    }
    int explore() { return target.exploreChain(devices, totalIR); }
    QStringList row(int index) { return jtagDeviceColumnTexts(devices[size_t(index)], index); }
};

} // namespace

TEST(JtagChain, MeasuresTheIRChainAndCountsDevicesInBypass)
{
    Chain c({{4, 0x4BA00477, 1}, {5, 0, 1}, {8, 0x0B7B302F, 0x11}});
    c.target.resetTap();
    EXPECT_EQ(c.target.measureChain(true), 17);
    EXPECT_EQ(c.target.measureChain(false), 3);
    Chain empty({});
    EXPECT_EQ(empty.target.measureChain(false), 0);
    EXPECT_EQ(empty.explore(), 0);
    EXPECT_TRUE(empty.devices.empty());
}

TEST(JtagChain, OneDeviceWithAFourBitIR)
{
    Chain c({{4, 0x4BA00477, 1}});
    ASSERT_EQ(c.explore(), 1);
    EXPECT_EQ(c.totalIR, 4);
    EXPECT_EQ(c.row(0), (QStringList{"#0", "0x4BA00477", "", "0x23b", "0xba00", "4", "DR=0/0   IR=0/0", "4", "0x1"}));
    EXPECT_TRUE(c.devices[0].irLengthGuessed);
    EXPECT_EQ(c.target.beginScans, c.target.endScans);
}

TEST(JtagChain, PositionsOfTwoDevices)
{
    // Device 0 (IR 4) is nearest TDO.
    Chain c({{4, 0x1000000F, 0x1}, {5, 0x2000001F, 0x3}});
    ASSERT_EQ(c.explore(), 2);
    EXPECT_EQ(c.totalIR, 9);
    const struct {
        int drBefore, drAfter, irBefore, irAfter, irLength;
        uint32_t idcode, capture;
    } expected[] = {{1, 0, 5, 0, 4, 0x1000000F, 0x1}, {0, 1, 0, 4, 5, 0x2000001F, 0x3}};
    for (int i = 0; i < 2; ++i) {
        const JtagDeviceRecord &d = c.devices[size_t(i)];
        EXPECT_EQ(d.drBefore, expected[i].drBefore) << i;
        EXPECT_EQ(d.drAfter, expected[i].drAfter) << i;
        EXPECT_EQ(d.irBefore, expected[i].irBefore) << i;
        EXPECT_EQ(d.irAfter, expected[i].irAfter) << i;
        EXPECT_EQ(d.irLength, expected[i].irLength) << i;
        EXPECT_EQ(d.idcode, expected[i].idcode) << i;
        EXPECT_EQ(d.irCapture, expected[i].capture) << i;
    }
    EXPECT_EQ(c.row(0)[6], QStringLiteral("DR=1/0   IR=5/0"));
    EXPECT_EQ(c.row(1)[6], QStringLiteral("DR=0/1   IR=0/4"));
}

TEST(JtagChain, BypassOnlyAndMixedDevices)
{
    // A guessed length ends at the next set bit of the captures: only the last device may
    // capture more ones than the standard's lowest bit.
    Chain c({{2, 0, 1}, {7, 0x3000002F, 0x1}, {4, 0, 0x9}});
    ASSERT_EQ(c.explore(), 3);
    EXPECT_EQ(c.totalIR, 13);
    EXPECT_EQ(c.row(0).mid(1, 1), QStringList{"0x00000000"});
    EXPECT_EQ(c.row(0)[4], QStringLiteral("0x0000"));
    EXPECT_EQ(c.row(0)[5], QStringLiteral("0"));
    const int lengths[] = {2, 7, 4};
    const uint32_t ids[] = {0, 0x3000002F, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.devices[size_t(i)].irLength, lengths[i]) << i;
        EXPECT_EQ(c.devices[size_t(i)].idcode, ids[i]) << i;
    }
    EXPECT_EQ(c.devices[1].irAfter, 2);
    EXPECT_EQ(c.devices[1].irBefore, 4);
    EXPECT_EQ(c.devices[2].irCapture, 0x9u);
}

TEST(JtagChain, TwoUnknownDevicesOfFourAndTwoBits)
{
    // Captured IR bits in shift-out order 1, 0, 0, 0 and then 1, 0.
    Chain c({{4, 0x1000000F, 0x1}, {2, 0x2000001F, 0x1}});
    ASSERT_EQ(c.explore(), 2);
    EXPECT_EQ(c.totalIR, 6);
    EXPECT_EQ(c.devices[0].irLength, 4);
    EXPECT_EQ(c.devices[1].irLength, 2);
    EXPECT_TRUE(c.devices[0].irLengthGuessed && c.devices[1].irLengthGuessed);
}

TEST(JtagChain, LongChainsAreCutToTheListAndTheBuffer)
{
    std::vector<Device> many(300, Device{3, 0x0000100F, 1});
    Chain c(many);
    EXPECT_EQ(c.explore(), 256);
    EXPECT_EQ(c.devices.size(), 256u);
    EXPECT_EQ(c.devices[255].idcode, 0x0000100Fu);
    // A buffer of 1024 bits holds the IDCODEs of 32 devices.
    Chain small(std::vector<Device>(40, Device{3, 0x0000100F, 1}), 1024);
    EXPECT_EQ(small.explore(), 32);
    EXPECT_EQ(small.devices[31].idcode, 0x0000100Fu);
}

TEST(JtagChain, DeviceTableNamesTypesAndManufacturers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("devices.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<devices>\n"
               " <device idcode='0x0B7B302F' type='ARM11'>Exact Part</device>\n"
               " <device idcode='0BA00477' mask='0FFFFFFF' type='ADIv5'>Any Version</device>\n"
               " <device idcode='1234501F' type='ARM7' irlen='x'>Bad Length</device>\n"
               " <device idcode='2234501F' type='Other' irlen='6'>Own Length</device>\n"
               " <device idcode='3234501F' type='ARM7'></device>\n"
               " <manufacturer code='23B'>Maker B</manufacturer>\n"
               "</devices>\n");
    file.close();
    Chain c({});
    c.target.tablePath = path;
    const struct {
        uint32_t idcode;
        bool found;
        int type;
        const char *name, *manufacturer;
        int irLength;
    } cases[] = {
        {0x0B7B302F, true, TargetJTAGInterface::ARM11, "Exact Part", "0x017", 5},
        {0x1B7B302F, false, 10, "", "0x017", -1},
        {0x4BA00477, true, TargetJTAGInterface::ADIv5, "Any Version", "Maker B", 4},
        {0x1234501F, true, TargetJTAGInterface::ARM7, "Bad Length", "0x00f", 4},
        {0x2234501F, true, 10, "Own Length", "0x00f", 6},
        {0x3234501F, false, 10, "", "0x00f", -1},
    };
    for (const auto &k : cases) {
        int type = -5, irLength = -5;
        QString name, manufacturer;
        EXPECT_EQ(c.target.loadDeviceTable(k.idcode, type, name, manufacturer, irLength), k.found) << std::hex << k.idcode;
        EXPECT_EQ(type, k.type) << std::hex << k.idcode;
        EXPECT_EQ(name, QLatin1String(k.name)) << std::hex << k.idcode;
        EXPECT_EQ(manufacturer, QLatin1String(k.manufacturer)) << std::hex << k.idcode;
        EXPECT_EQ(irLength, k.irLength) << std::hex << k.idcode;
    }

    // A known device's IR length comes from the table, not from the captures.
    Chain known({{4, 0x4BA00477, 1}, {5, 0x0B7B302F, 1}});
    known.target.tablePath = path;
    ASSERT_EQ(known.explore(), 2);
    EXPECT_FALSE(known.devices[0].irLengthGuessed);
    EXPECT_EQ(known.devices[0].name, QStringLiteral("Any Version"));
    EXPECT_EQ(known.devices[1].irLength, 5);
    EXPECT_EQ(known.devices[1].type, TargetJTAGInterface::ARM11);
}

TEST(JtagChain, DeviceReportPropertiesHaveNamesOfTheirOwn)
{
    const auto classes = createJtagDeviceReportClasses();
    QStringList names;
    for (const auto &c : classes) {
        names << c->name();
        EXPECT_TRUE(c->readOnly()) << c->name().toStdString();
    }
    EXPECT_EQ(names, (QStringList{"ir_length", "dr_pre", "dr_post", "ir_pre", "ir_post", "idcode", "ir_print", "device_name",
                                  "manufacturer_name"}));
    Chain c({{4, 0x1000000F, 0x1}, {5, 0x2000001F, 0x3}});
    ASSERT_EQ(c.explore(), 2);
    const JtagDeviceRecord &d = c.devices[1];
    const QStringList texts = {"5", "0", "1", "0", "4", "0x2000001F", "0x3", "", "0x00f"};
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(jtagDeviceReportText(names[i], d), texts[i]) << names[i].toStdString();
    EXPECT_EQ(jtagDeviceReportText(QStringLiteral("other"), d), QString());
}
