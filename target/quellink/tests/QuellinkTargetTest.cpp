// The operation-table target and the USB adapter target end to end: the table runs the host
// procedures over the pins of a software TAP in front of the JTAG model of a device, so
// connection, identification, memory with the watchdog rule, flash, signature verification,
// run, stop and single steps meet a device that keeps what they do.
#include "core/HException.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"
#include "script/engine/ESContext.h"
#include "target/devicemodel/MSP430DeviceModel.h"
#include "target/quellink/MSP430USBQuellinkTargetInterface.h"
#include "target/simulator/MSP430DeviceLibrary.h"
#include "target/testsupport/RecordingHelperFunctions.h"
#include "target/testsupport/jtag/FakeAdapters.h"
#include "target/usb/AdapterImages.h"
#include "target/usb/UsbLayer.h"
#include "target/testsupport/jtag/MSP430JtagModel.h"
#include "target/testsupport/jtag/SoftwareTap.h"
#include "target/usb/JtagOperations.h"
#include "target/usb/JtagProcedures.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString deviceLibrary = QStringLiteral(TARVEX_ROOT_DIR "/targets/msp430/MSP430_v3.so");

// One device on a pin-level adapter: the table's connect succeeds when the adapter is willing.
struct Bench {
    std::unique_ptr<MSP430DeviceModel> device;
    std::unique_ptr<MSP430JtagModel> jtag;
    std::unique_ptr<SoftwareTap> tap;
    bool accepts = true;
    int connects = 0;
    std::map<std::string, int> calls;
    std::vector<std::string> order;
};

Bench *bench = nullptr;

void count(const char *entry)
{
    ++bench->calls[entry];
    bench->order.push_back(entry);
}

std::unique_ptr<JtagOperations> pinTable(const UsbDeviceInfo &)
{
    auto ops = std::make_unique<JtagOperations>();
    bindPinsToTap(ops.get(), *bench->tap, *bench->jtag);
    ops->connect = [](JtagOperations *o, const UsbDeviceInfo &, int, char *version) {
        ++bench->connects;
        if (!bench->accepts) {
            o->setLastError("cannot open device driver");
            return 0;
        }
        if (version)
            std::strcpy(version, "2.7 QL");
        return 1;
    };
    ops->disconnect = [](JtagOperations *) {
        count("disconnect");
        return 1;
    };
    ops->enableSBWJTAG = nullptr;
    // A first-generation device: the settings keep the counting entries below in place.
    ops->setTargetSettings = [](JtagOperations *o, uint32_t flags) { o->flags = flags; };
    ops->setTargetPower = [](JtagOperations *, int on) { count(on ? "power on" : "power off"); };
    ops->getTargetVoltage = [](JtagOperations *) { return 330; };
    ops->peekBytes = [](JtagOperations *o, uint32_t a, uint32_t n, uint8_t *b) {
        count("peekBytes");
        return jtaghost::peekBytes(o, a, n, b);
    };
    ops->peekWords = [](JtagOperations *o, uint32_t a, uint32_t n, uint16_t *w) {
        count("peekWords");
        return jtaghost::peekWords(o, a, n, w);
    };
    ops->verifyPSAWords = [](JtagOperations *o, uint32_t a, uint32_t n) {
        count("verifyPSAWords");
        return jtaghost::verifyPSAWords(o, a, n);
    };
    return ops;
}

class QuellinkTarget : public ::testing::Test {
protected:
    void SetUp() override
    {
        bench = &m_bench;
        useDevice("MSP430F449", 0xF4, 0x49);
        MSP430USBQuellinkTargetInterface::setDeviceSource([this] { return adapters; });
        MSP430USBQuellinkTargetInterface::setTableFactory(pinTable);
        adapters = {adapter(16, "QL0001")};
        helpers.properties[QStringLiteral("msp430_identify_string")] = QStringLiteral("MSP430F449");
        target = std::make_unique<MSP430USBQuellinkTargetInterface>(&helpers);
        setProperty("targetMSP430Path", deviceLibrary);
    }
    void TearDown() override
    {
        if (target && target->isConnected())
            target->disconnect();
        target.reset();
        MSP430USBQuellinkTargetInterface::setDeviceSource(nullptr);
        MSP430USBQuellinkTargetInterface::setTableFactory(nullptr);
        bench = nullptr;
    }
    static UsbDeviceInfo adapter(uint16_t product, const char *serial)
    {
        UsbDeviceInfo d;
        d.vendorId = 0x7A5E;
        d.productId = product;
        d.serialNumber = QLatin1String(serial);
        return d;
    }
    // A device of the description's layout with the identification bytes at 0x0FF0.
    void useDevice(const char *name, uint8_t id0, uint8_t id1)
    {
        MSP430DeviceLibrary::load(deviceLibrary);
        const MSP430DeviceList *list = MSP430DeviceLibrary::devices();
        MSP430ModelLayout layout;
        for (int32_t i = 0; i < list->count(list); ++i)
            if (QByteArray(list->name(list, i)) == name)
                MSP430ModelLayout::fromDeviceList(list, i, layout);
        m_bench.tap.reset();
        m_bench.jtag.reset();
        m_bench.device = std::make_unique<MSP430DeviceModel>(layout);
        m_bench.device->eraseAll();
        const uint8_t id[2] = {id0, id1};
        m_bench.device->writeMemory(0x0FF0, id, 2);
        const uint8_t vector[2] = {0x00, 0x11};
        m_bench.device->writeMemory(0xFFFE, vector, 2);
        m_bench.jtag = std::make_unique<MSP430JtagModel>(*m_bench.device);
        m_bench.tap = std::make_unique<SoftwareTap>(*m_bench.jtag);
    }
    PropertyValue *value(const char *name)
    {
        PropertyValueList values(false);
        target->propertyValues(values);
        for (PropertyValue *v : values)
            if (v->propertyClass()->name() == QLatin1String(name))
                return v;
        return nullptr;
    }
    void setProperty(const char *name, const QString &text)
    {
        PropertyValue *v = value(name);
        ASSERT_NE(v, nullptr) << name;
        v->setValue(text);
    }
    QString connectError(const QString &port = QString(), bool identify = true)
    {
        try {
            target->connect(port, identify);
        } catch (const HException &e) {
            return QString::fromStdString(e.message());
        }
        return QString();
    }
    MSP430DeviceModel &device() { return *m_bench.device; }
    uint16_t deviceWord(uint32_t address)
    {
        uint8_t b[2];
        device().readMemory(address, b, 2);
        return uint16_t(b[0] | b[1] << 8);
    }

    Bench m_bench;
    UsbDeviceList adapters;
    RecordingHelperFunctions helpers;
    std::unique_ptr<MSP430USBQuellinkTargetInterface> target;
};

} // namespace

TEST_F(QuellinkTarget, ConnectsAndIdentifiesFromMemory)
{
    ASSERT_EQ(connectError(), QString());
    EXPECT_TRUE(target->isConnected());
    EXPECT_EQ(target->deviceTypeValue()->value(), QStringLiteral("MSP430F449"));
    JtagOperations *ops = target->operations();
    EXPECT_EQ(ops->flags & JtagOperations::SaveRam, uint32_t(JtagOperations::SaveRam));
    EXPECT_EQ(ops->ramAddress, 0x0200u);
    EXPECT_EQ(value("connectedSerialNumber")->value(), QStringLiteral("QL0001"));
    EXPECT_EQ(value("firmwareVersion")->value(), QStringLiteral("2.7 QL"));
    EXPECT_EQ(value("operatingVoltage")->value(), QStringLiteral("3.3V"));
    EXPECT_EQ(connectError(), QStringLiteral("Target interface already connected."));
    target->disconnect();
    EXPECT_FALSE(target->isConnected());
    EXPECT_EQ(value("connectedSerialNumber"), nullptr);
    EXPECT_EQ(m_bench.calls["disconnect"], 1);
}

TEST_F(QuellinkTarget, DevicesThatAreNotFoundAreRefused)
{
    // Identification bytes nobody has; then by name without identification: an unknown name,
    // and the first device of the list, whose index is never taken.
    useDevice("MSP430F449", 0x12, 0x34);
    EXPECT_EQ(connectError(), QStringLiteral("Unknown MSP430 device"));
    EXPECT_EQ(m_bench.calls["disconnect"], 1);
    helpers.properties[QStringLiteral("msp430_identify_string")] = QStringLiteral("MSP430X999");
    EXPECT_EQ(connectError(QString(), false), QStringLiteral("Unknown MSP430 device"));
    helpers.properties[QStringLiteral("msp430_identify_string")] = QStringLiteral("MSP430F149;MSP430F449");
    EXPECT_EQ(connectError(QString(), false), QStringLiteral("Unknown MSP430 device"));
    helpers.properties[QStringLiteral("msp430_identify_string")] = QStringLiteral("MSP430F449");
    EXPECT_EQ(connectError(QString(), false), QString());
    EXPECT_EQ(target->deviceTypeValue()->value(), QStringLiteral("MSP430F449"));
}

TEST_F(QuellinkTarget, FiveFailedAttemptsSwitchTheRegulatorOff)
{
    MSP430USBQuellinkTargetInterface::setTableFactory([](const UsbDeviceInfo &d) {
        auto ops = pinTable(d);
        ops->fuseBlown = [](JtagOperations *) {
            count("fuseBlown");
            return 1;
        };
        ops->setRST = [](JtagOperations *, int level) { count(level ? "rst 1" : "rst 0"); };
        return ops;
    });
    EXPECT_EQ(connectError(), QStringLiteral("Cannot connect to target."));
    EXPECT_EQ(m_bench.calls["fuseBlown"], 5);
    EXPECT_EQ(m_bench.calls["rst 0"], 4);
    const std::vector<std::string> &order = m_bench.order;
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[order.size() - 2], "power off");
    EXPECT_EQ(order.back(), "disconnect");
    EXPECT_FALSE(target->isConnected());
}

TEST_F(QuellinkTarget, TheWatchdogWordStaysAwayFromTheDevice)
{
    ASSERT_EQ(connectError(), QString());
    target->reset(true, false);
    const uint16_t saved = target->savedWatchdog();
    EXPECT_EQ(deviceWord(0x0120), 0x5A80);
    uint8_t bytes[6] = {};
    ASSERT_TRUE(target->readBytes(0x011E, 6, bytes));
    EXPECT_EQ(bytes[2] | bytes[3] << 8, saved);

    const uint8_t words[6] = {0x11, 0x11, 0x68, 0x5A, 0x22, 0x22};
    target->writeBytes(0x011E, 6, words);
    EXPECT_EQ(target->savedWatchdog(), 0x5A68);
    EXPECT_EQ(deviceWord(0x0120), 0x5A80);
    EXPECT_EQ(deviceWord(0x011E), 0x1111);
    EXPECT_EQ(deviceWord(0x0122), 0x2222);
}

TEST_F(QuellinkTarget, WordArraysKeepTheWatchdogRuleAndStopARunningDevice)
{
    ASSERT_EQ(connectError(), QString());
    target->reset(true, false);
    const uint16_t words[3] = {0x1111, 0x5A68, 0x2222};
    target->pokeUint16Array(0x011E, 3, words);
    EXPECT_EQ(target->savedWatchdog(), 0x5A68);
    EXPECT_EQ(deviceWord(0x0120), 0x5A80);
    EXPECT_EQ(deviceWord(0x0122), 0x2222);
    m_bench.calls.clear();
    uint16_t back[3] = {};
    ASSERT_TRUE(target->peekUint16Array(0x011E, 3, back));
    EXPECT_EQ(std::vector<uint16_t>(back, back + 3), std::vector<uint16_t>(words, words + 3));
    EXPECT_EQ(m_bench.calls["peekWords"], 1);
    // Nothing to move: no traffic at all.
    m_bench.calls.clear();
    EXPECT_TRUE(target->peekUint16Array(0x0200, 0, back));
    EXPECT_TRUE(m_bench.calls.empty());

    // A running program is stopped for the transfer and goes on afterwards.
    const uint8_t loop[] = {0x15, 0x53, 0xFE, 0x3F}; // inc r5; jmp $
    target->writeBytes(0x2000, sizeof loop, loop);
    target->registerInterface()->setPC(0x2000);
    target->go();
    ASSERT_FALSE(target->isStopped());
    const uint16_t value = 0xBEEF;
    target->pokeUint16Array(0x0300, 1, &value);
    EXPECT_EQ(deviceWord(0x0300), 0xBEEF);
    EXPECT_FALSE(target->isStopped());
    EXPECT_EQ(target->peekUint16(0x0300), 0xBEEF);
    target->stop();
}

TEST_F(QuellinkTarget, BlankCheckComparesEachRegionByChecksum)
{
    ASSERT_EQ(connectError(), QString());
    target->reset(true, false);
    target->beginOperation();
    target->eraseAll();
    target->endOperation();
    m_bench.calls.clear();
    EXPECT_TRUE(target->blankCheck());
    EXPECT_GT(m_bench.calls["verifyPSAWords"], 0);
    EXPECT_EQ(m_bench.calls["peekWords"], 0);
    EXPECT_TRUE(helpers.log.join(QLatin1Char('\n')).contains(QStringLiteral("Device is blank")));
    const uint8_t zero = 0;
    device().writeMemory(0x1040, &zero, 1);
    EXPECT_FALSE(target->blankCheck());
    EXPECT_TRUE(helpers.log.join(QLatin1Char('\n')).contains(QStringLiteral("Device is not blank!")));
}

TEST_F(QuellinkTarget, PinScriptMethodsDriveResetAndTest)
{
    ASSERT_EQ(connectError(), QString());
    ESContext context;
    createESContext(&context);
    ESObject *object = target->install(&context);
    ASSERT_NE(object, nullptr);
    auto method = [&](const char *name) { return context.getProperty(object, internAtom(QString::fromLatin1(name))).objectOrNull(); };
    // The register methods of the debug targets are not among them.
    EXPECT_EQ(method("getRegister"), nullptr);
    static std::vector<std::pair<char, int>> pins;
    pins.clear();
    target->operations()->setRST = [](JtagOperations *, int level) { pins.push_back({'R', level}); };
    target->operations()->setTST = [](JtagOperations *, int level) { pins.push_back({'T', level}); };
    const struct {
        const char *name;
        int number;
        ESValue argument;
        std::pair<char, int> pin;
    } cases[] = {
        {"setNRST", 42, ESValue::fromNumber(0), {'R', 0}},
        {"setNRST", 42, ESValue::fromText(QStringLiteral("x")), {'R', 1}},
        {"setTEST", 43, ESValue::fromBoolean(true), {'T', 1}},
        {"setTEST", 43, ESValue::fromNumber(0), {'T', 0}},
    };
    for (const auto &c : cases) {
        ESObject *function = method(c.name);
        ASSERT_NE(function, nullptr) << c.name;
        EXPECT_EQ(function->nativeMethodId, c.number);
        EXPECT_EQ(function->value.text(), QStringLiteral("MSP430TargetInterface2.prototype.") + QLatin1String(c.name));
        ESValue result;
        context.callWithArguments(function, object, 1, &c.argument, result);
        EXPECT_TRUE(result.isUndefined());
        ASSERT_FALSE(pins.empty());
        EXPECT_EQ(pins.back(), c.pin) << c.name;
    }
    EXPECT_EQ(pins.size(), 4u);
}

TEST_F(QuellinkTarget, MemoryAbove0xFFMovesAsWords)
{
    ASSERT_EQ(connectError(), QString());
    target->reset(true, false);
    m_bench.calls.clear();
    uint8_t bytes[3] = {};
    ASSERT_TRUE(target->readBytes(0x00FF, 3, bytes));
    EXPECT_EQ(m_bench.calls["peekBytes"], 1);
    EXPECT_EQ(m_bench.calls["peekWords"], 1);
}

TEST_F(QuellinkTarget, FlashIsProgrammedAndVerifiedByOneChecksumPerRange)
{
    ASSERT_EQ(connectError(), QString());
    target->reset(true, false);
    std::vector<uint8_t> image(301);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(i * 13 + 1);
    target->writeBytes(0x2001, uint32_t(image.size()), image.data());
    std::vector<uint8_t> back(image.size());
    ASSERT_TRUE(target->readBytes(0x2001, uint32_t(back.size()), back.data()));
    EXPECT_EQ(back, image);

    // An odd start and an odd end: two single bytes around one checksum of two words.
    m_bench.calls.clear();
    EXPECT_TRUE(target->compare(0x2001, 6, image.data()));
    EXPECT_EQ(m_bench.calls["peekBytes"], 2);
    EXPECT_EQ(m_bench.calls["verifyPSAWords"], 1);
    m_bench.calls.clear();
    EXPECT_TRUE(target->compare(0x2001, 5, image.data()));
    EXPECT_EQ(m_bench.calls["peekBytes"], 1);
    EXPECT_EQ(m_bench.calls["verifyPSAWords"], 1);
    std::vector<uint8_t> changed(image.begin(), image.begin() + 5);
    for (int i = 0; i < 5; ++i) {
        changed[size_t(i)] ^= 0x40;
        EXPECT_FALSE(target->compare(0x2001, 5, changed.data())) << i;
        changed[size_t(i)] ^= 0x40;
    }
    EXPECT_TRUE(target->compare(0x2001, uint32_t(image.size()), image.data()));
}

TEST_F(QuellinkTarget, RunsStopsAndSingleSteps)
{
    ASSERT_EQ(connectError(), QString());
    target->reset(true, false);
    // At 0x0300: inc r5; inc r6; jmp back to the start.
    const uint8_t program[] = {0x15, 0x53, 0x16, 0x53, 0xFD, 0x3F};
    target->writeBytes(0x0300, sizeof program, program);
    target->registerInterface()->setPC(0x0300);
    target->singleStep();
    bool stopped = false;
    for (int i = 0; i < 5 && !stopped; ++i)
        stopped = target->isStopped();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(target->registerInterface()->pc(), 0x0302u);
    EXPECT_EQ(target->registerInterface()->get(5), 1u);

    target->go();
    EXPECT_FALSE(target->isStopped());
    target->stop();
    const uint32_t r5 = target->registerInterface()->get(5);
    EXPECT_GT(r5, 1u);
    const uint32_t pc = target->registerInterface()->pc();
    EXPECT_TRUE(pc == 0x0300 || pc == 0x0302 || pc == 0x0304) << std::hex << pc;
}

TEST_F(QuellinkTarget, TheFirstAdapterThatConnectsIsUsed)
{
    adapters = {adapter(2, "QL0002"), adapter(1, "QL0003"), adapter(5, "QL0004")};
    EXPECT_EQ(target->connectionNames(), (QStringList{QStringLiteral("QL0003"), QStringLiteral("QL0004")}));
    int tables = 0;
    MSP430USBQuellinkTargetInterface::setTableFactory([&](const UsbDeviceInfo &d) -> std::unique_ptr<JtagOperations> {
        if (!createJtagOperationsForProduct(d.productId))
            return nullptr;
        ++tables;
        auto ops = pinTable(d);
        if (d.serialNumber == QLatin1String("QL0003"))
            ops->connect = [](JtagOperations *o, const UsbDeviceInfo &, int, char *) {
                o->setLastError("cannot open device driver");
                return 0;
            };
        return ops;
    });
    ASSERT_EQ(connectError(), QString());
    EXPECT_EQ(tables, 2);
    EXPECT_EQ(value("connectedSerialNumber")->value(), QStringLiteral("QL0004"));
}

TEST_F(QuellinkTarget, AdapterChoiceMessages)
{
    adapters = {};
    EXPECT_EQ(connectError(), QStringLiteral("No USB Quellinks are connected."));
    adapters = {adapter(16, "QL0001")};
    EXPECT_EQ(connectError(QStringLiteral("QL9")), QStringLiteral("No USB Quellinks are connected that have the serial number \"QL9\"."));
    m_bench.accepts = false;
    EXPECT_EQ(connectError(), QStringLiteral("Suitable USB Quellink not found."));
    adapters = {adapter(2, "QL0002")};
    MSP430USBQuellinkTargetInterface::setTableFactory(nullptr);
    EXPECT_EQ(connectError(), QStringLiteral("Suitable USB Quellink not found."));
    // Here the bus has no adapter at all.
    MSP430USBQuellinkTargetInterface::setDeviceSource(nullptr);
    EXPECT_EQ(connectError(), QStringLiteral("No USB Quellinks are connected."));
}

TEST_F(QuellinkTarget, VoltageTextsAndFastFlashing)
{
    for (auto [reading, text] : {std::pair{330, "3.3V"}, {185, "1.85V"}, {0, "0V"}, {-1, "Not Available"}}) {
        target->adapterInfo(reading);
        EXPECT_EQ(target->operatingVoltageValue()->value(), QLatin1String(text));
    }
    ASSERT_EQ(connectError(), QString());
    JtagOperations *ops = target->operations();
    ops->capabilities = 7;
    EXPECT_TRUE(target->fastFlashEnabled());
    EXPECT_TRUE(target->regulatorEnabled());
    ops->capabilities = 3;
    EXPECT_FALSE(target->fastFlashEnabled());
    ops->capabilities = 4;
    EXPECT_FALSE(target->regulatorEnabled());
    EXPECT_TRUE(target->fastFlashEnabled());
    setProperty("fast_flash_writes", QStringLiteral("No"));
    EXPECT_FALSE(target->fastFlashEnabled());
}

// The adapter families end to end: the real tables over the real links, the fake adapters'
// firmware driving the device model through its pins. The same program gives the same device
// state through each of them.
TEST_F(QuellinkTarget, EveryFamilyProgramsVerifiesAndRunsTheDevice)
{
    // Product, adapter firmware's version as the target shows it (null: none is reported).
    const struct {
        int product;
        const char *version;
    } families[] = {{16, "2.7"}, {5, "1.7 QL"}, {4, "Not Available"}, {3, "Not Available"}, {1, nullptr}};
    for (const auto &family : families) {
        const int product = family.product;
        SCOPED_TRACE(product);
        useDevice("MSP430F449", 0xF4, 0x49);
        JtagOperations firmware;
        bindPinsToTap(&firmware, *m_bench.tap, *m_bench.jtag);
        firmware.resetTap(&firmware);
        FakeStreamAdapter stream(firmware);
        FakeImageAdapter image(firmware);
        FakePacketAdapter packet(firmware);
        // Products 3 and 5 sit behind an FTDI chip.
        FakeFtdiChip streamChip(stream), imageChip(image);
        FakeAdapterBus bus;
        const int imageChoice = product == 3 ? 1 : 0;
        if (product == 16 || product == 5) {
            if (product == 5)
                stream.majorVersion = 1;
            bus.add(QStringLiteral("QL0016"), product == 5 ? static_cast<FakeAdapter *>(&streamChip) : &stream);
        } else if (product == 1) {
            bus.add(QStringLiteral("QL0016"), &packet);
        } else {
            const QByteArray elf = standInAdapterImage();
            if (elf.isEmpty()) {
                std::printf("clang-14 and ld.lld are needed for the stand-in adapter image\n");
                continue;
            }
            const std::vector<uint8_t> bytes(elf.begin(), elf.end());
            setAdapterImage(imageChoice, 1, bytes);
            setAdapterImage(imageChoice, 2, bytes);
            image.setImage(elf);
            bus.add(QStringLiteral("QL0016"), product == 3 ? static_cast<FakeAdapter *>(&imageChip) : &image);
        }
        setUsbLayer(&bus);
        MSP430USBQuellinkTargetInterface::setTableFactory(nullptr);
        adapters = {adapter(uint16_t(product), "QL0016")};
        ASSERT_EQ(connectError(), QString());
        EXPECT_EQ(target->deviceTypeValue()->value(), QStringLiteral("MSP430F449"));
        if (family.version) {
            EXPECT_EQ(value("firmwareVersion")->value(), QLatin1String(family.version));
        }
        target->reset(true, false);

        // Flash: inc r5; inc r6; jmp back, at 0x2000, with the reset vector.
        const uint8_t program[] = {0x15, 0x53, 0x16, 0x53, 0xFD, 0x3F};
        target->beginOperation();
        target->eraseAll();
        QElapsedTimer timer;
        timer.start();
        std::vector<uint8_t> block(1024);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = uint8_t(i);
        target->writeBytes(0x3000, uint32_t(block.size()), block.data());
        const double seconds = std::max<qint64>(timer.nsecsElapsed(), 1) / 1e9;
        std::printf("product %d: flash download %.1f KiB/s\n", product, block.size() / 1024.0 / seconds);
        target->writeBytes(0x2000, sizeof program, program);
        target->endOperation();
        EXPECT_TRUE(target->compare(0x3000, uint32_t(block.size()), block.data()));
        block[100] ^= 1;
        EXPECT_FALSE(target->compare(0x3000, uint32_t(block.size()), block.data()));
        uint8_t back[sizeof program] = {};
        ASSERT_TRUE(target->readBytes(0x2000, sizeof back, back));
        EXPECT_EQ(std::vector<uint8_t>(back, back + sizeof back), std::vector<uint8_t>(program, program + sizeof program));

        target->registerInterface()->setPC(0x2000);
        target->singleStep();
        bool stopped = false;
        for (int i = 0; i < 5 && !stopped; ++i)
            stopped = target->isStopped();
        ASSERT_TRUE(stopped);
        EXPECT_EQ(target->registerInterface()->pc(), 0x2002u);
        target->go();
        EXPECT_FALSE(target->isStopped());
        target->stop();
        EXPECT_GT(target->registerInterface()->get(6), 0u);
        target->disconnect();
        setUsbLayer(nullptr);
        setAdapterImage(imageChoice, 1, {});
        setAdapterImage(imageChoice, 2, {});
        // The chip was set up (latency timer, purges) through vendor requests.
        if (product == 5 || product == 3) {
            const FakeFtdiChip &chip = product == 5 ? streamChip : imageChip;
            ASSERT_GE(chip.requests.size(), 3u);
            EXPECT_EQ(chip.requests[0], (std::vector<int>{9, 1, 1}));
        }
        if (product == 1) {
            // Flash data went as block writes or flash-write packets.
            const auto &sent = packet.commands;
            EXPECT_TRUE(std::find(sent.begin(), sent.end(), 0x07) != sent.end() || std::find(sent.begin(), sent.end(), 0x03) != sent.end());
            EXPECT_NE(std::find(packet.commands.begin(), packet.commands.end(), 0x29), packet.commands.end());
        }
        if (product == 5) {
            EXPECT_NE(std::find(stream.commands.begin(), stream.commands.end(), 0x3A), stream.commands.end());
        }
    }
}
