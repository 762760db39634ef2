// The vendor-library target against the suite's stand-in library: connect and identification
// with every refusal, the binding and its callbacks, flash programming and the blank check,
// and running to EEM, software and library breakpoints. The stand-in's environment variables
// choose the device and inject failures; its call log shows what the target asked for.
#include "core/HException.h"
#include "debugger/DebuggerTypes.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"
#include "target/testsupport/RecordingHelperFunctions.h"
#include "target/vendorlib/MSP430DllBinding.h"
#include "target/vendorlib/MSP430TargetInterface.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const QString standIn = QStringLiteral(TARVEX_ROOT_DIR "/targets/msp430/MSP430.so");
const QString deviceLibrary = QStringLiteral(TARVEX_ROOT_DIR "/targets/msp430/MSP430_v3.so");

QString variant(const char *name)
{
    return QStringLiteral(TARVEX_ROOT_DIR "/tests/msp430variants/") + QLatin1String(name) + QStringLiteral("/MSP430.so");
}

const char *const standInVariables[] = {"TARVEX_MSP430_STANDIN_DEVICE", "TARVEX_MSP430_STANDIN_NAME",
                                        "TARVEX_MSP430_STANDIN_DEVICE_ID", "TARVEX_MSP430_STANDIN_FIRMWARE",
                                        "TARVEX_MSP430_STANDIN_FAIL", "TARVEX_MSP430_STANDIN_USB",
                                        "TARVEX_MSP430_STANDIN_EVENT", "TARVEX_MSP430_STANDIN_SLICE"};

// The target with a view of its cached device, for memory maps the device list does not have.
class TestTarget : public MSP430DLLTargetInterface {
public:
    using MSP430DLLTargetInterface::MSP430DLLTargetInterface;
    MSP430DeviceDescription &device() { return m_device; }
};

// A macro that expands to nothing, as an unset one may.
class Helpers : public RecordingHelperFunctions {
public:
    QString expandSystemMacros(const QString &text) override
    {
        return text == QLatin1String("$(Nothing)") ? QString() : RecordingHelperFunctions::expandSystemMacros(text);
    }
};

class VendorTarget : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : standInVariables)
            qunsetenv(name);
        // The test variants of the library find the device list through the installation.
        if (qEnvironmentVariableIsEmpty("TARVEX_ROOT"))
            qputenv("TARVEX_ROOT", TARVEX_ROOT_DIR);
        ASSERT_TRUE(dir.isValid());
        qputenv("TARVEX_MSP430_STANDIN_LOG", callLogPath().toLocal8Bit());
        qputenv("TARVEX_MSP430_STANDIN_DEVICE", "MSP430F5335");
        helpers.properties[QStringLiteral("msp430_identify_string")] = QStringLiteral("MSP430F5335");
        target = std::make_unique<TestTarget>(&helpers);
        setProperty("targetDllPath", standIn);
        setProperty("targetMSP430Path", deviceLibrary);
    }
    void TearDown() override
    {
        if (target && target->isConnected())
            target->disconnect();
        target.reset();
        MSP430Dll::releaseMsp430Dll();
        for (const char *name : standInVariables)
            qunsetenv(name);
        qunsetenv("TARVEX_MSP430_STANDIN_LOG");
    }
    QString callLogPath() const { return dir.filePath(QStringLiteral("calls.log")); }
    QStringList calls() const
    {
        QFile file(callLogPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void clearCalls() const { QFile::remove(callLogPath()); }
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
    // The text connect raises, or empty when it connects.
    QString connectError(bool identify = true)
    {
        try {
            target->connect(QString(), identify);
        } catch (const HException &e) {
            return QString::fromStdString(e.message());
        }
        return QString();
    }
    void writeWords(uint32_t address, const std::vector<uint16_t> &words)
    {
        std::vector<uint8_t> bytes;
        for (uint16_t w : words) {
            bytes.push_back(uint8_t(w));
            bytes.push_back(uint8_t(w >> 8));
        }
        target->writeMemory(address, uint32_t(bytes.size()), bytes.data());
    }
    bool waitStopped()
    {
        for (int i = 0; i < 200; ++i)
            if (target->isStopped())
                return true;
        return false;
    }

    QTemporaryDir dir;
    Helpers helpers;
    std::unique_ptr<TestTarget> target;
};

TEST_F(VendorTarget, ConnectsAndIdentifiesTheDevices)
{
    for (const char *device : {"MSP430F5335", "MSP430F149"}) {
        qputenv("TARVEX_MSP430_STANDIN_DEVICE", device);
        clearCalls();
        helpers.log.clear();
        ASSERT_EQ(connectError(), QString()) << device;
        EXPECT_EQ(target->deviceType(), QLatin1String(device));
        EXPECT_TRUE(calls().contains(QStringLiteral("MSP430_Initialize USB"))) << calls().join(u'\n').toStdString();
        EXPECT_TRUE(calls().contains(QStringLiteral("MSP430_VCC 3300")));
        // "Automatic" leaves the interface to the library.
        EXPECT_FALSE(calls().join(u'\n').contains(QStringLiteral("MSP430_Configure 8 ")));
        EXPECT_EQ(value("version")->value(), QStringLiteral("30000000"));
        EXPECT_TRUE(helpers.log.contains(QStringLiteral("group EEM Capabilities 0x0")));
        EXPECT_TRUE(MSP430Dll::isBound());
        EXPECT_EQ(connectError(), QStringLiteral("target interface already connected"));
        clearCalls();
        target->disconnect();
        const QStringList after = calls();
        const qsizetype off = after.indexOf(QStringLiteral("MSP430_VCC 0"));
        EXPECT_GE(off, 0) << "the supply goes off before the library closes";
        EXPECT_LT(off, after.indexOf(QStringLiteral("MSP430_Close 0")));
        EXPECT_FALSE(MSP430Dll::isBound());
        EXPECT_EQ(MSP430Dll::currentLibraryTarget(), nullptr);
        EXPECT_EQ(value("version"), nullptr) << "the version is listed only while connected";
    }
}

TEST_F(VendorTarget, ConnectRefusalsSayWhy)
{
    const QString noFile = dir.filePath(QStringLiteral("none/MSP430.so"));
    const struct {
        const char *what;
        QString path;
        const char *variable;
        const char *value;
        const char *interface;
        QString expected;
        bool prefixOnly;
    } cases[] = {
        {"empty path", QStringLiteral("$(Nothing)"), nullptr, nullptr, nullptr, QStringLiteral("MSP430 target driver DLL path not specified"), false},
        {"no library", noFile, nullptr, nullptr, nullptr, QStringLiteral("Cannot load target driver DLL ") + noFile + QStringLiteral(" : Can't load DLL"), true},
        {"no MSP430_Secure", variant("no_MSP430_Secure"), nullptr, nullptr, nullptr,
         QStringLiteral("Cannot load target driver DLL ") + variant("no_MSP430_Secure") + QStringLiteral(" : missing MSP430Secure"), false},
        {"no identify path", variant("noopen"), nullptr, nullptr, nullptr, QStringLiteral("Can't identify target device: "), true},
        {"probe refuses", standIn, "TARVEX_MSP430_STANDIN_FAIL", "MSP430_Initialize", nullptr,
         QStringLiteral("Can't connect to target USB: Failure injected for testing"), false},
        {"supply refused", standIn, "TARVEX_MSP430_STANDIN_FAIL", "MSP430_VCC", nullptr,
         QStringLiteral("Can't set VCC: Failure injected for testing"), false},
        {"interface refused", standIn, "TARVEX_MSP430_STANDIN_FAIL", "MSP430_Configure", "JTAG",
         QStringLiteral("Can't set target interface type: Failure injected for testing"), false},
        {"identification fails", standIn, "TARVEX_MSP430_STANDIN_FAIL", "MSP430_Identify", nullptr,
         QStringLiteral("Can't identify target device: Failure injected for testing"), false},
        {"identifier 0", standIn, "TARVEX_MSP430_STANDIN_DEVICE_ID", "0", nullptr, QStringLiteral("Can't identify target device: "), true},
        {"unlisted device", standIn, "TARVEX_MSP430_STANDIN_NAME", "MSP430X999", nullptr,
         QStringLiteral("Device not supported: MSP430X999"), false},
    };
    for (const auto &c : cases) {
        if (c.variable)
            qputenv(c.variable, c.value);
        setProperty("targetDllPath", c.path);
        setProperty("interfaceType", c.interface ? QString::fromLatin1(c.interface) : QStringLiteral("Automatic"));
        const QString error = connectError();
        if (c.prefixOnly)
            EXPECT_TRUE(error.startsWith(c.expected)) << c.what << ": " << error.toStdString();
        else
            EXPECT_EQ(error, c.expected) << c.what;
        EXPECT_FALSE(target->isConnected()) << c.what;
        if (c.variable)
            qunsetenv(c.variable);
        // A failed bind leaves nothing bound; a later failure leaves the library to the next
        // connect, which binds afresh.
        if (c.path.startsWith(u'$') || c.path == noFile || c.path == variant("no_MSP430_Secure")) {
            EXPECT_FALSE(MSP430Dll::isBound()) << c.what;
        }
    }
}

TEST_F(VendorTarget, AFailedConnectGivesTheLibraryBackWithTheTarget)
{
    qputenv("TARVEX_MSP430_STANDIN_FAIL", "MSP430_VCC");
    EXPECT_EQ(connectError(), QStringLiteral("Can't set VCC: Failure injected for testing"));
    EXPECT_TRUE(MSP430Dll::isBound()) << "the next connect or the target's end releases it";
    EXPECT_EQ(MSP430Dll::currentLibraryTarget(), target.get());
    target.reset();
    EXPECT_FALSE(MSP430Dll::isBound());
    EXPECT_EQ(MSP430Dll::currentLibraryTarget(), nullptr);
}

// A library without a required entry point does not bind, whatever the entry point; the
// optional ones may be missing.
TEST_F(VendorTarget, EveryRequiredEntryPointIsNamedWhenMissing)
{
    const struct {
        const char *entry;
        const char *message;
    } required[] = {
        {"MSP430_Initialize", "missing MSP430Initialize"},
        {"MSP430_Close", "missing MSP430Close"},
        {"MSP430_Device", "missing MSP430Device"},
        {"MSP430_Configure", "missing MSP430Configure"},
        {"MSP430_VCC", "missing MSP430VCC"},
        {"MSP430_Reset", "missing MSP430Reset"},
        {"MSP430_Erase", "missing MSP430Erase"},
        {"MSP430_Memory", "missing MSP430Memory"},
        {"MSP430_VerifyMem", "missing MSP430VerifyMem"},
        {"MSP430_Secure", "missing MSP430Secure"},
        {"MSP430_Error_Number", "missing MSP430Error_Number"},
        {"MSP430_Error_String", "missing MSP430Error_String"},
        {"MSP430_Registers", "missing MSP430Registers"},
        {"MSP430_Run", "missing MSP430Run"},
        {"MSP430_State", "missing MSP430State"},
        {"MSP430_FET_FwUpdate", "missing MSP430FET_FwUpdate"},
        {"MSP430_FET_GetFwVersion", "missing MSP430FET_GetFwVersion"},
        {"MSP430_GetNumberOfUsbIfs", "missing MSP430GetNumberOfUsbIfs"},
        {"MSP430_GetNameOfUsbIf", "missing MSP430GetNameOfUsbIf"},
    };
    for (const auto &r : required) {
        const QString path = variant((std::string("no_") + r.entry).c_str());
        EXPECT_EQ(MSP430Dll::bindMsp430DllEntryPoints(path), QString::fromLatin1(r.message)) << r.entry;
        EXPECT_FALSE(MSP430Dll::isBound()) << r.entry;
    }
    for (const char *optional : {"noidentify", "noopen"}) {
        EXPECT_EQ(MSP430Dll::bindMsp430DllEntryPoints(variant(optional)), std::nullopt) << optional;
        EXPECT_TRUE(MSP430Dll::isBound());
    }
}

TEST_F(VendorTarget, IdentifiesThroughOpenDeviceWithoutIdentify)
{
    setProperty("targetDllPath", variant("noidentify"));
    ASSERT_EQ(connectError(), QString());
    EXPECT_EQ(target->deviceType(), QStringLiteral("MSP430F5335"));
    EXPECT_TRUE(calls().contains(QStringLiteral("MSP430_OpenDevice DEVICE_UNKNOWN")));
    EXPECT_TRUE(calls().contains(QStringLiteral("MSP430_GetFoundDevice 172")));
}

TEST_F(VendorTarget, WithoutIdentifyTheProjectsDeviceIsLookedUp)
{
    qunsetenv("TARVEX_MSP430_STANDIN_DEVICE");
    helpers.properties[QStringLiteral("msp430_identify_string")] = QStringLiteral("MSP430G2553;MSP430F149");
    ASSERT_EQ(connectError(false), QString());
    EXPECT_EQ(target->deviceType(), QStringLiteral("MSP430G2553"));
    EXPECT_FALSE(target->isHaltedFlag());
}

TEST_F(VendorTarget, InterfaceTypesMapToTheLibrarysValues)
{
    const struct {
        const char *type;
        const char *call;
    } cases[] = {{"JTAG", "MSP430_Configure 8 0"}, {"Spy-Bi-Wire", "MSP430_Configure 8 1"},
                 {"JTAG on Spy-Bi-Wire devices", "MSP430_Configure 8 2"}};
    for (const auto &c : cases) {
        clearCalls();
        setProperty("interfaceType", QString::fromLatin1(c.type));
        ASSERT_EQ(connectError(), QString()) << c.type;
        EXPECT_TRUE(calls().contains(QLatin1String(c.call))) << c.type;
        target->disconnect();
    }
}

TEST_F(VendorTarget, FirmwareVersionsThatCallForAnUpdate)
{
    for (const char *version : {"-1", "56"}) {
        qputenv("TARVEX_MSP430_STANDIN_FIRMWARE", version);
        helpers.log.clear();
        ASSERT_EQ(connectError(), QString());
        EXPECT_TRUE(helpers.linesStartingWith(QStringLiteral("ask ")).isEmpty()) << "no question without upgradeFW";
        EXPECT_EQ(value("version")->value(), QLatin1String(version));
        target->disconnect();
    }
    setProperty("upgradeFW", QStringLiteral("Yes"));
    helpers.yesNoAnswer = false;
    helpers.log.clear();
    ASSERT_EQ(connectError(), QString());
    EXPECT_TRUE(helpers.log.contains(QStringLiteral("ask Firmware Upgrade Required\nPress Yes To Upgrade")));
    EXPECT_TRUE(helpers.log.contains(QStringLiteral("error Firmware upgrade required")));
    EXPECT_EQ(value("version")->value(), QStringLiteral("56")) << "the version is read again";
    target->disconnect();

    helpers.yesNoAnswer = true;
    helpers.progressCalls.clear();
    ASSERT_EQ(connectError(), QString());
    EXPECT_EQ(value("version")->value(), QStringLiteral("30000000"));
    const QStringList expected = {
        QStringLiteral("progress 0 100 Initializing Bootloader..."),
        QStringLiteral("progress 100 -1"),
        QStringLiteral("progress 0 100 Erasing Interrupt Vectors..."),
        QStringLiteral("progress 100 -1"),
        QStringLiteral("progress 0 100 Erasing Firmware..."),
        QStringLiteral("progress 100 -1"),
        QStringLiteral("progress 0 100 Programming New Firmware..."),
        QStringLiteral("progress 50 -1"),
        QStringLiteral("progress 100 -1"),
        QStringLiteral("progress 100 -1"), // 150 % is reported as 100
        QStringLiteral("progress 100 -1"),
        QStringLiteral("progress 0 100 Finishing..."),
        QStringLiteral("progress 100 -1"),
    };
    EXPECT_EQ(helpers.progressCalls, expected);
}

TEST_F(VendorTarget, FirmwareMessagesSevenAndEightAndOthers)
{
    ASSERT_EQ(connectError(), QString());
    helpers.progressCalls.clear();
    helpers.log.clear();
    MSP430Dll::firmwareUpdateCallback(7, 0, 0, nullptr);
    MSP430Dll::firmwareUpdateCallback(8, 0, 0, nullptr);
    MSP430Dll::firmwareUpdateCallback(9, 0, 0, nullptr);
    EXPECT_EQ(helpers.log, QStringList{QStringLiteral("error Update error: No error")});
    EXPECT_EQ(helpers.progressCalls, (QStringList{QStringLiteral("progress 100 -1"),
                                                  QStringLiteral("progress 0 100 Wait for Bootloader to timeout (ca. 10s)..."),
                                                  QStringLiteral("progress 100 -1"), QStringLiteral("progress 0 100")}));
}

TEST_F(VendorTarget, SystemEventsAreReportedAndThreadsQueued)
{
    ASSERT_EQ(connectError(), QString());
    const char *const texts[] = {"System event FET connection is lost", "System event device connection is lost",
                                 "System event FET restart needed", nullptr, nullptr,
                                 "System event - overcurrent detection on JTAG lines or VCC line",
                                 "System event - Timout occourt during FPGA DR/IR shift", nullptr};
    for (int event = 0; event < 8; ++event) {
        helpers.log.clear();
        MSP430Dll::systemEventCallback(event);
        if (texts[event])
            EXPECT_EQ(helpers.log, QStringList{QStringLiteral("msg ") + QLatin1String(texts[event])}) << event;
        else
            EXPECT_TRUE(helpers.log.isEmpty()) << event;
    }
    target->disconnect();

    // An event from the library's own thread waits for the application's thread.
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    qputenv("TARVEX_MSP430_STANDIN_EVENT", "1");
    helpers.log.clear();
    ASSERT_EQ(connectError(), QString());
    EXPECT_FALSE(helpers.log.contains(QStringLiteral("msg System event device connection is lost")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(helpers.log.contains(QStringLiteral("msg System event device connection is lost")));
}

TEST_F(VendorTarget, ConnectionNamesKeepAConnectionsLibrary)
{
    qputenv("TARVEX_MSP430_STANDIN_USB", "HID1,-,HID3");
    EXPECT_EQ(target->connectionNames(), (QStringList{QStringLiteral("HID1"), QStringLiteral("HID3")}));
    EXPECT_FALSE(MSP430Dll::isBound()) << "the listing releases a library it bound itself";
    qputenv("TARVEX_MSP430_STANDIN_FAIL", "MSP430_GetNumberOfUsbIfs");
    EXPECT_EQ(target->connectionNames(), QStringList());
    qunsetenv("TARVEX_MSP430_STANDIN_FAIL");
    ASSERT_EQ(connectError(), QString());
    EXPECT_EQ(target->connectionNames().size(), 3 - 1);
    EXPECT_TRUE(MSP430Dll::isBound()) << "a connection's library stays bound";
    EXPECT_TRUE(target->isStopped());
}

TEST_F(VendorTarget, BindingReleasesAndClears)
{
    EXPECT_FALSE(MSP430Dll::releaseMsp430Dll());
    EXPECT_EQ(MSP430Dll::bindMsp430DllEntryPoints(standIn), std::nullopt);
    EXPECT_EQ(MSP430Dll::bindMsp430DllEntryPoints(variant("noidentify")), std::nullopt) << "a second bind replaces the first";
    EXPECT_TRUE(MSP430Dll::releaseMsp430Dll());
    EXPECT_FALSE(MSP430Dll::releaseMsp430Dll());
    int32_t version = 0;
    EXPECT_EQ(MSP430Dll::initialize("USB", &version), -1) << "no call reaches unloaded code";
    EXPECT_EQ(MSP430Dll::identifyDevice(nullptr, 0, 0), -1);
    EXPECT_EQ(MSP430Dll::bindMsp430DllEntryPoints(variant("no_MSP430_Secure")), QStringLiteral("missing MSP430Secure"));
    EXPECT_FALSE(MSP430Dll::isBound());
    EXPECT_EQ(MSP430Dll::close(0), -1);
}

TEST_F(VendorTarget, ErasesProgramsVerifiesAndBlankChecks)
{
    qputenv("TARVEX_MSP430_STANDIN_DEVICE", "MSP430F149");
    ASSERT_EQ(connectError(), QString());
    target->eraseAll();
    helpers.log.clear();
    EXPECT_TRUE(target->blankCheck());
    EXPECT_TRUE(helpers.log.contains(QStringLiteral("group Device is blank 0x0")));
    // 8 KiB a comparison: 0x1100-0xFFFF in eight, each information segment in one.
    EXPECT_EQ(helpers.linesStartingWith(QStringLiteral("msg Checking addresses")).size(), 8 + 2);
    EXPECT_TRUE(helpers.log.contains(QStringLiteral("msg Checking addresses 0f100 -- 0ffff")))
        << helpers.linesStartingWith(QStringLiteral("msg Checking")).join(u'\n').toStdString();
    EXPECT_TRUE(helpers.log.contains(QStringLiteral("group Blank checking information segment 1 -- 128 bytes 0xc100")))
        << helpers.linesStartingWith(QStringLiteral("group")).join(u'\n').toStdString();
    const std::vector<uint8_t> program = {0x31, 0x40, 0x00, 0x0A, 0x3F, 0xFF};
    target->writeMemory(0x1100, uint32_t(program.size()), program.data());
    EXPECT_TRUE(target->compare(0x1100, uint32_t(program.size()), program.data()));
    helpers.log.clear();
    EXPECT_FALSE(target->blankCheck());
    EXPECT_TRUE(helpers.log.contains(QStringLiteral("error Region is not blank")));
    EXPECT_TRUE(helpers.log.contains(QStringLiteral("group Device is not blank! 0x0")));
    EXPECT_EQ(helpers.linesStartingWith(QStringLiteral("msg Checking addresses")).size(), 1 + 2)
        << "main memory stops at its first chunk, both information segments are checked";

    // A two-byte write into flash rewrites its whole segment.
    clearCalls();
    const uint8_t patch[2] = {0x12, 0x34};
    target->writeBytes(0x1102, 2, patch);
    EXPECT_TRUE(calls().contains(QStringLiteral("MSP430_Erase 0 0x1100 256"))) << calls().join(u'\n').toStdString();
    EXPECT_TRUE(calls().contains(QStringLiteral("MSP430_Memory 0x1100 256 0")));
    uint8_t back[6] = {};
    target->readBytes(0x1100, 6, back);
    EXPECT_EQ(back[0], 0x31);
    EXPECT_EQ(back[2], 0x12);
    EXPECT_EQ(back[3], 0x34);

    // Segment erase by range, and its refusal outside flash.
    uint32_t start = 0, length = 0;
    target->eraseRange(0x1180, 0x100, &start, &length);
    EXPECT_EQ(start, 0x1100u);
    EXPECT_EQ(length, 0x300u);
    try {
        target->eraseRange(0x0300, 2, &start, &length);
        ADD_FAILURE() << "RAM has no flash segment";
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "Address 0x00300 not in flash range");
    }
}

TEST_F(VendorTarget, FlashWriteFailuresAreReportedAfterEverySegmentWasTried)
{
    qputenv("TARVEX_MSP430_STANDIN_DEVICE", "MSP430F149");
    ASSERT_EQ(connectError(), QString());
    qputenv("TARVEX_MSP430_STANDIN_FAIL", "MSP430_Erase");
    clearCalls();
    helpers.log.clear();
    const uint8_t bytes[4] = {1, 2, 3, 4};
    try {
        target->writeBytes(0x11FE, 4, bytes);
        ADD_FAILURE() << "the failure is not swallowed";
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "FLASH erase failed: Failure injected for testing");
    }
    EXPECT_TRUE(calls().contains(QStringLiteral("MSP430_Erase 0 0x1100 256")));
    EXPECT_TRUE(calls().contains(QStringLiteral("MSP430_Erase 0 0x1200 512"))) << "the second segment is tried too";
    EXPECT_EQ(helpers.linesStartingWith(QStringLiteral("error FLASH erase failed")).size(), 2);
}

TEST_F(VendorTarget, BlankCheckLeavesAnInformationRemainderUnchecked)
{
    qputenv("TARVEX_MSP430_STANDIN_DEVICE", "MSP430F149");
    ASSERT_EQ(connectError(), QString());
    target->eraseAll();
    target->device().infoSegmentSize = 96; // 256 bytes: two segments and 64 bytes left over
    const uint8_t used = 0;
    target->writeMemory(0x10F0, 1, &used);
    helpers.log.clear();
    EXPECT_TRUE(target->blankCheck());
    EXPECT_EQ(helpers.linesStartingWith(QStringLiteral("group Blank checking information")).size(), 2);
}

// MOV #0x0A00,SP; MOV #1,R12; INC R12; INC R12; MOV R12,&0x0200; JMP $ at 0x8000 of an F5335
// (or 0x1100 of an F149 with the vector at 0xFFFE).
const std::vector<uint16_t> counting = {0x4031, 0x0A00, 0x431C, 0x531C, 0x531C, 0x4C82, 0x0200, 0x3FFF};

TEST_F(VendorTarget, RunsToEemAndSoftwareBreakpointsAndSteps)
{
    for (const bool software : {false, true}) {
        helpers.properties[QStringLiteral("enableSoftwareBreakpoints")] = software ? QStringLiteral("Yes") : QStringLiteral("No");
        ASSERT_EQ(connectError(), QString());
        target->eraseAll();
        writeWords(0x8000, counting);
        writeWords(0xFFFE, {0x8000});
        target->reset(true, false);
        ASSERT_EQ(target->registerInterface()->pc(), 0x8000u);
        TargetBreakpoint at(0x8008);
        ASSERT_TRUE(target->setBreakpoint(&at));
        if (software) {
            uint8_t raw[2] = {};
            target->deviceReadMemory(0x8008, 2, raw);
            EXPECT_EQ(raw[0] | raw[1] << 8, 0x4343) << "the breakpoint word is in flash";
            uint8_t seen[2] = {};
            target->readBytes(0x8008, 2, seen);
            EXPECT_EQ(seen[0] | seen[1] << 8, 0x531C) << "reads give back the saved word";
        }
        target->startAt(false, 0, false);
        ASSERT_TRUE(waitStopped()) << software;
        EXPECT_EQ(target->registerInterface()->pc(), 0x8008u) << software;
        std::set<TargetBreakpoint *> hit;
        target->copyHitBreakpoints(hit);
        EXPECT_EQ(hit, std::set<TargetBreakpoint *>{&at}) << software;
        EXPECT_EQ(target->registerInterface()->get(12), 2u);
        // A step runs the instruction under the breakpoint (on the host for a software one).
        target->singleStep();
        ASSERT_TRUE(waitStopped());
        EXPECT_EQ(target->registerInterface()->pc(), 0x800Au) << software;
        EXPECT_EQ(target->registerInterface()->get(12), 3u) << software;
        EXPECT_GT(target->cycleCount(), 0u) << "the F5335 has a cycle counter";
        const uint64_t before = target->cycleCount();
        target->singleStep();
        ASSERT_TRUE(waitStopped());
        EXPECT_GT(target->cycleCount(), before);
        target->clearBreakpoint(&at);
        uint8_t raw[2] = {};
        target->deviceReadMemory(0x8008, 2, raw);
        EXPECT_EQ(raw[0] | raw[1] << 8, 0x531C) << "the breakpoint word is gone";
        target->go();
        EXPECT_FALSE(target->isStopped());
        target->stop();
        uint8_t stored[2] = {};
        target->readBytes(0x0200, 2, stored);
        EXPECT_EQ(stored[0], 3);
        target->disconnect();
    }
}

TEST_F(VendorTarget, GoFromASoftwareBreakpointRunsTheSavedInstruction)
{
    helpers.properties[QStringLiteral("enableSoftwareBreakpoints")] = QStringLiteral("Yes");
    ASSERT_EQ(connectError(), QString());
    target->eraseAll();
    writeWords(0x8000, counting);
    writeWords(0xFFFE, {0x8000});
    target->reset(true, false);
    TargetBreakpoint first(0x8006), store(0x800A);
    ASSERT_TRUE(target->setBreakpoint(&first));
    ASSERT_TRUE(target->setBreakpoint(&store));
    target->startAt(false, 0, false);
    ASSERT_TRUE(waitStopped());
    EXPECT_EQ(target->registerInterface()->pc(), 0x8006u);
    target->go();
    ASSERT_TRUE(waitStopped());
    EXPECT_EQ(target->registerInterface()->pc(), 0x800Au);
    EXPECT_EQ(target->registerInterface()->get(12), 3u);
}

TEST_F(VendorTarget, SoftwareBreakpointsWaitForTheDownload)
{
    helpers.properties[QStringLiteral("enableSoftwareBreakpoints")] = QStringLiteral("Yes");
    ASSERT_EQ(connectError(), QString());
    target->eraseAll();
    target->reset(true, true);
    TargetBreakpoint at(0x8008);
    ASSERT_TRUE(target->setBreakpoint(&at));
    uint8_t raw[2] = {};
    target->deviceReadMemory(0x8008, 2, raw);
    EXPECT_EQ(raw[0] | raw[1] << 8, 0xFFFF) << "nothing is written before the download";
    writeWords(0x8000, counting);
    target->deviceReadMemory(0x8008, 2, raw);
    EXPECT_EQ(raw[0] | raw[1] << 8, 0x4343) << "the download writes the breakpoint word";
    uint8_t seen[2] = {};
    target->readBytes(0x8008, 2, seen);
    EXPECT_EQ(seen[0] | seen[1] << 8, 0x531C);
    // Verifying the download sees the program, not the breakpoint word.
    std::vector<uint8_t> image;
    for (uint16_t w : counting) {
        image.push_back(uint8_t(w));
        image.push_back(uint8_t(w >> 8));
    }
    EXPECT_TRUE(target->compare(0x8000, uint32_t(image.size()), image.data()));
    target->clearBreakpoint(&at);
    EXPECT_TRUE(target->compare(0x8000, uint32_t(image.size()), image.data()));
}

TEST_F(VendorTarget, LibraryBreakpoints)
{
    setProperty("DLLBreakpoints", QStringLiteral("Yes"));
    ASSERT_EQ(connectError(), QString());
    EXPECT_TRUE(calls().contains(QStringLiteral("MSP430_EEM_Init")));
    target->eraseAll();
    writeWords(0x8000, counting);
    writeWords(0xFFFE, {0x8000});
    target->reset(true, false);
    TargetBreakpoint at(0x8008), data(0x0200);
    data.accessType = 7;
    ASSERT_TRUE(target->setBreakpoint(&at));
    try {
        target->setBreakpoint(&data);
        ADD_FAILURE();
    } catch (const DebuggerBreakpointFailure &failure) {
        EXPECT_EQ(failure.message(), QStringLiteral("Only hardware code breakpoints supported"));
    }
    target->startAt(false, 0, false);
    ASSERT_TRUE(waitStopped());
    EXPECT_EQ(target->registerInterface()->pc(), 0x8008u);
    std::set<TargetBreakpoint *> hit;
    target->copyHitBreakpoints(hit);
    EXPECT_EQ(hit, std::set<TargetBreakpoint *>{&at});
    EXPECT_TRUE(target->clearBreakpoint(&at));
    EXPECT_FALSE(target->clearBreakpoint(&at));

    qputenv("TARVEX_MSP430_STANDIN_FAIL", "MSP430_EEM_SetBreakpoint");
    try {
        target->setBreakpoint(&at);
        ADD_FAILURE();
    } catch (const DebuggerBreakpointFailure &failure) {
        EXPECT_EQ(failure.message(), QStringLiteral("EEM_SetBreakpoint failed: Failure injected for testing"));
    }
    qunsetenv("TARVEX_MSP430_STANDIN_FAIL");
    helpers.properties[QStringLiteral("enableSoftwareBreakpoints")] = QStringLiteral("Yes");
    try {
        target->setBreakpoint(&at);
        ADD_FAILURE();
    } catch (const DebuggerBreakpointFailure &failure) {
        EXPECT_EQ(failure.message(), QStringLiteral("Only hardware code breakpoints supported"));
    }
}

TEST_F(VendorTarget, FailingCallsRaiseTheirPrefixes)
{
    ASSERT_EQ(connectError(), QString());
    const struct {
        const char *entry;
        const char *expected;
        void (*call)(TestTarget &);
    } cases[] = {
        {"MSP430_Reset", "Processor reset failed: ", [](TestTarget &t) { t.resetProcessor(true); }},
        {"MSP430_Reset", "PUC reset failed: ", [](TestTarget &t) { t.pucReset(); }},
        {"MSP430_Memory_Read", "Memory read failed: ", [](TestTarget &t) { uint8_t b[2]; t.deviceReadMemory(0x200, 2, b); }},
        {"MSP430_Memory_Write", "FLASH programming failed: ", [](TestTarget &t) { const uint8_t b[2] = {}; t.deviceWriteMemory(0x200, 2, b); }},
        {"MSP430_Erase", "FLASH erase failed: ", [](TestTarget &t) { t.eraseFlash(0x8000, 512); }},
        {"MSP430_Erase", "FLASH erase failed: ", [](TestTarget &t) { t.eraseAll(); }},
        {"MSP430_Run", "Processor run failed: ", [](TestTarget &t) { t.run(true); }},
        {"MSP430_Run", "Processor run failed: ", [](TestTarget &t) { t.runMode(true); }},
        {"MSP430_State", "Get state failed: ", [](TestTarget &t) { t.getState(); }},
        {"MSP430_State", "Get processor state failed: ", [](TestTarget &t) { t.isHalted(); }},
        {"MSP430_Configure", "Can't configure locked flash access: ", [](TestTarget &t) { t.beginAccess(); }},
    };
    helpers.properties[QStringLiteral("unlockSegmentA")] = QStringLiteral("Yes");
    for (const auto &c : cases) {
        qputenv("TARVEX_MSP430_STANDIN_FAIL", c.entry);
        try {
            c.call(*target);
            ADD_FAILURE() << c.expected;
        } catch (const HException &e) {
            EXPECT_EQ(e.message(), std::string(c.expected) + "Failure injected for testing");
        }
    }
    helpers.properties[QStringLiteral("unlockSegmentA")] = QStringLiteral("No");
    helpers.properties[QStringLiteral("unlockBSL")] = QStringLiteral("Yes");
    try {
        target->beginAccess();
        ADD_FAILURE();
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "Can't configure unlock BSL mode: Failure injected for testing");
    }
    qunsetenv("TARVEX_MSP430_STANDIN_FAIL");
    EXPECT_EQ(target->readEEMRegister(0x80), 0u);
    qputenv("TARVEX_MSP430_STANDIN_FAIL", "MSP430_EEM_Read_Register_Test");
    EXPECT_EQ(target->readEEMRegister(0x80), 0xFFFFFFFFu);
    qunsetenv("TARVEX_MSP430_STANDIN_FAIL");
}

TEST_F(VendorTarget, DisconnectWithoutSupplyLeavesItOn)
{
    setProperty("vcc", QStringLiteral("0"));
    ASSERT_EQ(connectError(), QString());
    clearCalls();
    target->disconnect();
    EXPECT_FALSE(calls().contains(QStringLiteral("MSP430_VCC 0")));
    EXPECT_TRUE(calls().contains(QStringLiteral("MSP430_Close 0")));
    try {
        target->disconnect();
        ADD_FAILURE();
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "target interface not connected");
    }
}

} // namespace
