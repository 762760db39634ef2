// The JTAG monitor over a subclass whose primitives drive the device model directly: trigger
// allocation and every refusal, software breakpoints beside the triggers, flash segments, the
// state storage read as a trace and the cycle counter.
#include "core/HException.h"
#include "debugger/DebuggerTypes.h"
#include "target/devicemodel/MSP430DeviceModel.h"
#include "target/jtag/MSP430JTAGMonitorInterface.h"
#include "target/testsupport/RecordingHelperFunctions.h"

#include <gtest/gtest.h>

#include <optional>

#include <memory>
#include <vector>

namespace {

class ModelTarget : public MSP430JTAGMonitorInterface {
public:
    explicit ModelTarget(TargetInterfaceHelperFunctions *helpers) : MSP430JTAGMonitorInterface(QStringLiteral("Model"), helpers) {}
    ~ModelTarget() override
    {
        if (isConnected())
            disconnect();
    }

    void connect(const QString &device, bool) override
    {
        loadDevices(false, QStringLiteral(TARVEX_ROOT_DIR "/targets/msp430/MSP430_v3.so"));
        const MSP430DeviceList *list = MSP430DeviceLibrary::devices();
        MSP430ModelLayout layout;
        for (int32_t i = 0; i < list->count(list); ++i)
            if (device == QLatin1String(list->name(list, i))) {
                ASSERT_TRUE(MSP430ModelLayout::fromDeviceList(list, i, layout));
            }
        ASSERT_EQ(layout.name, device.toStdString());
        model = std::make_unique<MSP430DeviceModel>(layout);
        setupConnectedDevice(true);
    }
    void disconnect() override
    {
        releaseConnection();
        releaseDevices();
        model.reset();
    }

    uint32_t readEEMRegister(uint32_t reg) override { return model->readEem(reg | 1); }
    int writeEEMRegister(uint32_t reg, uint32_t value) override
    {
        model->writeEem(reg, value);
        return 0;
    }
    void resetProcessor(bool stop) override
    {
        model->reset();
        if (!stop)
            model->run(false);
    }
    void pucReset() override { model->reset(); }
    void deviceReadMemory(uint32_t address, uint32_t length, uint8_t *buffer) override
    {
        if (!model->readMemory(address, buffer, length))
            throw HException("Memory read failed: outside");
    }
    void eraseFlash(uint32_t address, uint32_t length) override
    {
        erased.push_back({address, length});
        model->eraseSegments(address, length);
    }
    void deviceWriteMemory(uint32_t address, uint32_t length, const uint8_t *bytes) override
    {
        model->writeMemory(address, bytes, length);
    }
    void writeBack()
    {
        for (int i = 0; i < 16; ++i)
            if (registerSet()->changedMask() >> i & 1)
                model->setRegisterValue(i, registerSet()->get(i));
    }
    void readBack()
    {
        for (int i = 0; i < 16; ++i)
            registerSet()->values()[i] = model->registerValue(i);
        registerSet()->setChangedMask(0);
    }
    void run(bool free) override
    {
        writeBack();
        model->run(!free);
    }
    void runMode(bool step) override
    {
        writeBack();
        if (step)
            model->step();
        else
            model->run(true);
    }
    TargetRegisterInterface *getState() override
    {
        model->halt();
        readCycleCounter();
        readBack();
        return registerSet();
    }
    void endDebugSession(bool) override {}
    using TargetInterface::endDebugSession;
    bool isHalted() override
    {
        const auto state = model->isRunning() ? model->runSlice(20000) : model->state();
        const bool halted = state != MSP430DeviceModel::Running;
        if (halted)
            readBack();
        readCycleCounter();
        return halted;
    }

    std::unique_ptr<MSP430DeviceModel> model;
    std::vector<std::pair<uint32_t, uint32_t>> erased;
};

class JTAGMonitor : public ::testing::Test {
protected:
    void connect(const char *device, bool softwareBreakpoints = false)
    {
        helpers.properties[QStringLiteral("enableSoftwareBreakpoints")] =
            softwareBreakpoints ? QStringLiteral("Yes") : QStringLiteral("No");
        target = std::make_unique<ModelTarget>(&helpers);
        target->connect(QString::fromLatin1(device), true);
    }
    void TearDown() override { target.reset(); }
    QString refusal(TargetBreakpoint &bp)
    {
        try {
            target->setBreakpoint(&bp);
        } catch (const DebuggerBreakpointFailure &failure) {
            return failure.message();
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
        target->model->writeMemory(address, bytes.data(), uint32_t(bytes.size()));
    }
    // The word in the device itself, breakpoint words included.
    uint16_t deviceWord(uint32_t address)
    {
        uint8_t bytes[2] = {};
        EXPECT_TRUE(target->model->readMemory(address, bytes, 2));
        return uint16_t(bytes[0] | bytes[1] << 8);
    }
    int usedTriggers()
    {
        int used = 0;
        for (int i = 0; i < target->triggerCount(); ++i)
            used += target->isTriggerUsed(i);
        return used;
    }

    RecordingHelperFunctions helpers;
    std::unique_ptr<ModelTarget> target;
};

TEST_F(JTAGMonitor, ReportsTheEemAtConnect)
{
    connect("MSP430F5335");
    const QStringList expected = {
        QStringLiteral("group EEM Capabilities 0x0"),
        QStringLiteral("msg Number of MAB/MDB Triggers 8"),
        QStringLiteral("msg Full Mask Supported on MAB/MDB"),
        QStringLiteral("msg Number of Register Write Triggers 2"),
        QStringLiteral("msg Number of Combination Triggers 10"),
        QStringLiteral("msg Trigger Sequencer Present"),
        QStringLiteral("msg Trace Present"),
        QStringLiteral("msg Module Clock Control Present"),
        QStringLiteral("end "),
    };
    EXPECT_EQ(helpers.log.mid(helpers.log.indexOf(expected[0]), expected.size()), expected);
    EXPECT_EQ(target->actionTypeCount(), 3);
    EXPECT_EQ(target->triggerCount(), 10);
    EXPECT_EQ(target->addressDigits(), 5);
    target.reset();
    helpers.log.clear();
    connect("MSP430F149");
    EXPECT_TRUE(helpers.log.contains(QStringLiteral("msg Global Clock Control Present")));
    EXPECT_FALSE(helpers.log.contains(QStringLiteral("msg Trace Present")));
    EXPECT_EQ(target->actionTypeCount(), 1) << "only Stop is offered";
    EXPECT_EQ(target->actionTypeName(0), QStringLiteral("Stop"));
    EXPECT_EQ(target->accessTypeName(9), QStringLiteral("DMA (Read or Write)"));
    EXPECT_EQ(target->defaultDataAccessType(), 3);
    EXPECT_EQ(target->memoryRegionNames(), QStringList{QStringLiteral("Flash")});
}

TEST_F(JTAGMonitor, EveryRefusalReleasesWhatItTook)
{
    auto code = [](uint32_t address) { return TargetBreakpoint(address); };
    auto data = [](uint32_t address, uint32_t length, uint32_t comparison, uint32_t mask) {
        TargetBreakpoint bp(address);
        bp.accessType = 7;
        bp.length = length;
        bp.dataValued = true;
        bp.comparison = comparison;
        bp.mask = mask;
        bp.value = 0x1234;
        return bp;
    };
    auto range = [](uint32_t address, uint32_t length, uint8_t mode) {
        TargetBreakpoint bp(address);
        bp.accessType = 3;
        bp.length = length;
        bp.rangeMode = mode;
        return bp;
    };
    auto reg = [](uint32_t number, uint32_t comparison) {
        TargetBreakpoint bp(number);
        bp.isRegister = true;
        bp.comparison = comparison;
        return bp;
    };
    TargetBreakpoint fixedInverse = range(0x200, 16, 1);
    fixedInverse.fixedTrigger = true;
    fixedInverse.triggerNumber = 3;
    const struct {
        const char *device;
        TargetBreakpoint bp;
        const char *message;
    } cases[] = {
        {"MSP430F149", reg(5, 0), "No register breakpoints available"},
        {"MSP430F5335", reg(5, 4), "Unsupported comparison ==, >=, <=, != supported"},
        {"MSP430F149", data(0x200, 4, 0, 0xFFFF), "Data valued breakpoints only supported on words"},
        {"MSP430F149", data(0x200, 2, 1, 0xFFFF), "No ranged breakpoints available"},
        {"MSP430F5335", data(0x200, 2, 4, 0xFFFF), "Unsupported comparison ==, >=, <= and != are supported"},
        {"MSP430F149", data(0x200, 2, 0, 0x0F0F), "Unsupported mask 0x00ff and 0xff00 are supported"},
        {"MSP430F149", range(0x200, 64, 0), "No ranged breakpoints available"},
        {"MSP430F149", range(0x200, 16, 1), "No ranged breakpoints available"},
        {"MSP430F5335", fixedInverse, "Inverse range breakpoints cannot have fixed breakpoint numbers"},
        {"MSP430F149", range(0x200, 256, 0), nullptr},
        {"MSP430F149", data(0x200, 2, 0, 0xFF00), nullptr},
        {"MSP430F5335", range(0x200, 64, 0), nullptr},
        {"MSP430F5335", reg(5, 0), nullptr},
        {"MSP430F5335", range(0x200, 16, 1), nullptr},
        {"MSP430F5335", code(0x8000), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message ? c.message : c.device);
        connect(c.device);
        TargetBreakpoint bp = c.bp;
        const QString message = refusal(bp);
        EXPECT_EQ(message, c.message ? QString::fromLatin1(c.message) : QString());
        if (c.message) {
            EXPECT_EQ(usedTriggers(), 0);
        } else {
            EXPECT_GT(usedTriggers(), 0);
        }
        target->clearBreakpoint(&bp);
        EXPECT_EQ(usedTriggers(), 0);
        target.reset();
    }
}

TEST_F(JTAGMonitor, TriggersRunOutAndFixedNumbersConflict)
{
    connect("MSP430F149");
    TargetBreakpoint first(0xC000), second(0xC002), third(0xC004);
    EXPECT_EQ(refusal(first), QString());
    EXPECT_EQ(refusal(second), QString());
    EXPECT_EQ(refusal(third), QStringLiteral("No more breakpoints available"));
    target->clearBreakpoint(&first);
    TargetBreakpoint fixed(0xC006);
    fixed.fixedTrigger = true;
    fixed.triggerNumber = 1;
    EXPECT_EQ(refusal(fixed), QStringLiteral("Required hardware breakpoint is already in use"));
    fixed.triggerNumber = 0;
    EXPECT_EQ(refusal(fixed), QString());
    EXPECT_TRUE(target->isTriggerUsed(0));
    try {
        target->prepareDebugIO(0x200);
        ADD_FAILURE();
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "No breakpoints available to implement debugIO");
    }
    target->clearBreakpoints(false);
    EXPECT_EQ(usedTriggers(), 0);
    target->prepareDebugIO(0x200);
    EXPECT_EQ(usedTriggers(), 1);
    EXPECT_EQ(target->readEEMRegister(0), 0x4343u);
    EXPECT_EQ(target->readEEMRegister(2), 1u) << "data bus, instruction fetch, equal";
}

TEST_F(JTAGMonitor, SoftwareBreakpointsBesideTheTriggers)
{
    connect("MSP430F149", true);
    EXPECT_TRUE(target->isTriggerUsed(0)) << "trigger 0 serves the breakpoint word";
    TargetBreakpoint plain(0xC000), hardware(0xC002), fetchOnly(0xC004);
    hardware.fixedTrigger = true;
    fetchOnly.accessType = 1;
    EXPECT_EQ(refusal(plain), QString());
    EXPECT_EQ(target->softwareBreakpointCount(), 1);
    EXPECT_EQ(usedTriggers(), 1) << "a plain code breakpoint takes no trigger";
    EXPECT_EQ(refusal(hardware), QString());
    EXPECT_EQ(usedTriggers(), 2);
    target->clearBreakpoint(&hardware);
    EXPECT_EQ(refusal(fetchOnly), QString());
    EXPECT_EQ(usedTriggers(), 2);
    target->clearBreakpoints(false);
    EXPECT_EQ(usedTriggers(), 1) << "trigger 0 stays reserved";
    EXPECT_TRUE(target->isTriggerUsed(0));
    EXPECT_EQ(target->softwareBreakpointCount(), 0);
}

TEST_F(JTAGMonitor, BreakpointWordsComeOutWhereTheyWentInAfterTheRecordsAreGone)
{
    // The debugger frees its records before the session's last clear: the words go back at the
    // addresses they were set at, whatever the records' storage holds by then.
    connect("MSP430F149", true);
    writeWords(0xC000, {0x1111, 0x2222, 0x3333});
    writeWords(0x0300, {0x5555});
    std::optional<TargetBreakpoint> flashRecord(std::in_place, 0xC002);
    std::optional<TargetBreakpoint> ramRecord(std::in_place, 0x0300);
    EXPECT_EQ(refusal(*flashRecord), QString());
    EXPECT_EQ(refusal(*ramRecord), QString());
    EXPECT_EQ(deviceWord(0xC002), MSP430JTAGMonitorInterface::breakpointWord);
    EXPECT_EQ(deviceWord(0x0300), MSP430JTAGMonitorInterface::breakpointWord);
    flashRecord.reset();
    ramRecord.reset();
    flashRecord.emplace(0xC004);
    ramRecord.emplace(0x0302);
    target->clearBreakpoints(true);
    EXPECT_EQ(target->softwareBreakpointCount(), 0);
    EXPECT_EQ(deviceWord(0xC000), 0x1111);
    EXPECT_EQ(deviceWord(0xC002), 0x2222);
    EXPECT_EQ(deviceWord(0xC004), 0x3333);
    EXPECT_EQ(deviceWord(0x0300), 0x5555);
    EXPECT_NE(deviceWord(0x0302), 0x5555);
}

TEST_F(JTAGMonitor, FlashSegments)
{
    const struct {
        const char *device;
        uint32_t address, start, size;
        bool flash;
    } cases[] = {
        {"MSP430F149", 0x1180, 0x1100, 0x100, true},  {"MSP430F149", 0x1200, 0x1200, 0x200, true},
        {"MSP430F149", 0x13FF, 0x1200, 0x200, true},  {"MSP430F149", 0x1040, 0x1000, 0x80, true},
        {"MSP430F149", 0x0C00, 0, 0, false},          {"MSP430F149", 0x0200, 0, 0, false},
        {"MSP430F5335", 0x1234, 0x1200, 0x200, true}, {"MSP430F5335", 0x1880, 0x1880, 0x80, true},
        {"MSP430F5335", 0x47FFE, 0x47E00, 0x200, true}, {"MSP430FR5969", 0x4400, 0, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        connect(c.device);
        uint32_t start = 0, size = 0;
        EXPECT_EQ(target->flashSegmentOf(c.address, start, size), c.flash);
        if (c.flash) {
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(size, c.size);
        }
        target.reset();
    }
    connect("MSP430FR5969");
    EXPECT_FALSE(target->eraseAllBeforeDownload());
    EXPECT_FALSE(target->canEraseAll());
    EXPECT_EQ(target->memoryRegionNames(), QStringList{QStringLiteral("FRAM")});
}

TEST_F(JTAGMonitor, WritesRewriteWholeSegments)
{
    connect("MSP430F149");
    writeWords(0x1100, {0x1111, 0x2222});
    const uint8_t bytes[2] = {0x34, 0x12};
    target->writeBytes(0x1102, 2, bytes);
    ASSERT_EQ(target->erased.size(), 1u);
    EXPECT_EQ(target->erased[0], std::make_pair(0x1100u, 0x100u));
    EXPECT_EQ(target->peekUint16(0x1100), 0x1111) << "the rest of the segment is kept";
    EXPECT_EQ(target->peekUint16(0x1102), 0x1234);
    // A write across a segment end rewrites both segments.
    target->erased.clear();
    const uint8_t across[4] = {1, 2, 3, 4};
    target->writeBytes(0x11FE, 4, across);
    EXPECT_EQ(target->erased.size(), 2u);
    EXPECT_EQ(target->peekUint16(0x11FE), 0x0201);
    EXPECT_EQ(target->peekUint16(0x1200), 0x0403);
    uint32_t start = 0, length = 0;
    target->erased.clear();
    target->eraseRange(0x1000, 0x180, &start, &length);
    EXPECT_EQ(start, 0x1000u);
    EXPECT_EQ(length, 0x200u);
    try {
        target->eraseRange(0x0A00, 2, &start, &length);
        ADD_FAILURE();
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "Address 0x00a00 not in flash range");
    }
}

TEST_F(JTAGMonitor, WrappedStateStorageReadsFromTheWritePosition)
{
    connect("MSP430F5335");
    // Twelve NOPs (MOV R3,R3) then JMP $ at 0x8000.
    std::vector<uint16_t> program(12, 0x4303);
    program.push_back(0x3FFF);
    writeWords(0x8000, program);
    target->registerSet()->setPC(0x8000);
    target->setTraceEnabled(true);
    EXPECT_TRUE(target->isTraceEnabled());
    target->writeBack();
    target->model->run(true);
    target->model->runSlice(11);
    target->startTraceRead();
    std::vector<uint32_t> addresses;
    uint32_t address = 0, value = 0;
    uint64_t cycles = 0;
    while (target->nextTraceEntry(address, value, cycles)) {
        addresses.push_back(address);
        EXPECT_EQ(value, 0x4303u);
    }
    // Eleven stored in eight places: the oldest three were overwritten.
    const std::vector<uint32_t> expected = {0x8006, 0x8008, 0x800A, 0x800C, 0x800E, 0x8010, 0x8012, 0x8014};
    EXPECT_EQ(addresses, expected);
    target->clearTrace();
    target->startTraceRead();
    EXPECT_FALSE(target->nextTraceEntry(address, value, cycles));
}

// Two sequencer steps: the output stops the device only once step A came before step B.
TEST_F(JTAGMonitor, TheSequencerStopsAfterBothStepsInOrder)
{
    for (const bool inOrder : {true, false}) {
        connect("MSP430F5335");
        writeWords(0x8000, {0x4303, 0x4303, 0x4303, 0x4303, 0x3FFF});
        TargetBreakpoint a(inOrder ? 0x8002 : 0x8006), b(inOrder ? 0x8006 : 0x8002);
        a.action = b.action = 2; // Sequencer: no reaction of their own
        // The sequencer's inputs "4" and "5" of a device with ten combination triggers.
        a.fixedTrigger = b.fixedTrigger = true;
        a.triggerNumber = 4;
        b.triggerNumber = 5;
        ASSERT_EQ(refusal(a), QString());
        ASSERT_EQ(refusal(b), QString());
        // State0: "4" leads to State1, "6" stays; State1: "5" leads to State3, "6" stays.
        target->configureSequencer(1, 0x9781, 0, QStringLiteral("Stop"));
        EXPECT_TRUE(target->isTriggerUsed(7)) << "the output of a device with ten combination triggers";
        EXPECT_EQ(target->readEEMRegister(0x80), 1u << 7);
        target->startAt(true, 0x8000, false);
        bool stopped = false;
        for (int i = 0; i < 3 && !stopped; ++i)
            stopped = target->isStopped();
        EXPECT_EQ(stopped, inOrder);
        if (inOrder) {
            EXPECT_EQ(target->registerInterface()->pc(), 0x8006u);
            EXPECT_EQ(target->readEEMRegister(0xA6) & 0x300, 0x300u);
        }
        target->configureSequencer(0, 0, 0, QStringLiteral("Stop"));
        EXPECT_FALSE(target->isTriggerUsed(7));
        EXPECT_EQ(target->readEEMRegister(0x80), 0u);
        target.reset();
    }
}

// The triggers the monitor programs stop the device where the conditions say: a write of a
// value, a write into a masked range, an outside range and a register value.
TEST_F(JTAGMonitor, ProgrammedConditionsStopTheDevice)
{
    // MOV #1,&0x0200; MOV #3,&0x0200; MOV #5,&0x0230; MOV #7,R12; MOV #9,&0x0300; JMP $
    const std::vector<uint16_t> program = {0x40B2, 0x0001, 0x0200, 0x40B2, 0x0003, 0x0200, 0x40B2, 0x0005, 0x0230,
                                           0x403C, 0x0007, 0x40B2, 0x0009, 0x0300, 0x3FFF};
    auto valueWrite = [] {
        TargetBreakpoint bp(0x0200);
        bp.accessType = 7;
        bp.length = 2;
        bp.dataValued = true;
        bp.value = 3;
        bp.mask = 0xFFFF;
        return bp;
    };
    auto rangeWrite = [] {
        TargetBreakpoint bp(0x0220);
        bp.accessType = 7;
        bp.length = 32;
        return bp;
    };
    auto outside = [] {
        TargetBreakpoint bp(0x0200);
        bp.accessType = 7;
        bp.length = 0x40;
        bp.rangeMode = 1;
        return bp;
    };
    auto registerValue = [] {
        TargetBreakpoint bp(12);
        bp.isRegister = true;
        bp.dataValued = true;
        bp.value = 7;
        bp.mask = 0xFFFF;
        return bp;
    };
    const struct {
        const char *what;
        TargetBreakpoint bp;
        uint32_t pc;
    } cases[] = {
        {"value write", valueWrite(), 0x800C},
        {"range write", rangeWrite(), 0x8012},
        {"outside write", outside(), 0x801C},
        {"register value", registerValue(), 0x8016},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        connect("MSP430F5335");
        writeWords(0x8000, program);
        TargetBreakpoint bp = c.bp;
        ASSERT_EQ(refusal(bp), QString());
        target->startAt(true, 0x8000, false);
        bool stopped = false;
        for (int i = 0; i < 3 && !stopped; ++i)
            stopped = target->isStopped();
        ASSERT_TRUE(stopped);
        EXPECT_EQ(target->registerInterface()->pc(), c.pc);
        target->clearBreakpoint(&bp);
        target.reset();
    }
}

TEST_F(JTAGMonitor, CycleCounterOfDevicesWithTheLoaderAt1000)
{
    connect("MSP430F5335");
    writeWords(0x8000, {0x4303, 0x4303, 0x3FFF});
    target->registerSet()->setPC(0x8000);
    target->writeBack();
    target->model->run(false);
    target->model->runSlice(1000);
    target->readCycleCounter();
    EXPECT_EQ(target->cycleCount(), target->model->cycles());
    EXPECT_GT(target->cycleCount(), 1000u);
    target.reset();
    connect("MSP430F149");
    target->model->run(false);
    target->model->runSlice(10);
    target->readCycleCounter();
    EXPECT_EQ(target->cycleCount(), 0u) << "no counter to read";
}

TEST_F(JTAGMonitor, ABreakpointWordOfTheProgramIsPassedOver)
{
    connect("MSP430F149");
    target->prepareDebugIO(0x200);
    // NOP; .DW 0x4343; MOV #7,R12; JMP $
    writeWords(0xC000, {0x4303, 0x4343, 0x403C, 0x0007, 0x3FFF});
    target->startAt(true, 0xC000, false);
    bool stopped = false;
    for (int i = 0; i < 10 && !stopped; ++i)
        stopped = target->isStopped();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(target->registerInterface()->pc(), 0xC002u) << "the PC is set back onto the word";
    std::set<TargetBreakpoint *> hit;
    target->copyHitBreakpoints(hit);
    EXPECT_TRUE(hit.empty());
    target->go();
    EXPECT_FALSE(target->isStopped());
    target->stop();
    EXPECT_EQ(target->registerInterface()->get(12), 7u);
}

} // namespace

namespace {

TEST(JTAGMonitorUnconnected, RunControlNeedsAConnection)
{
    RecordingHelperFunctions helpers;
    ModelTarget target(&helpers);
    EXPECT_FALSE(target.isStopped());
    for (auto call : {+[](ModelTarget &t) { t.go(); }, +[](ModelTarget &t) { t.singleStep(); },
                      +[](ModelTarget &t) { t.goFrom(true, 0x8000); }, +[](ModelTarget &t) { t.startAt(true, 0x8000, false); }}) {
        try {
            call(target);
            ADD_FAILURE();
        } catch (const HException &e) {
            EXPECT_EQ(e.message(), "target interface not connected");
        }
    }
}

} // namespace
