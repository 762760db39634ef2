// The operation table and the host-side procedures over a software TAP whose device records
// what reaches it: shift orders, the TAP walks, bounded waits, flash splits and the family
// switch of the default settings entry.
#include "target/testsupport/jtag/SoftwareTap.h"
#include "target/usb/JtagOperations.h"
#include "target/usb/JtagProcedures.h"
#include "target/usb/UsbDeviceInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Records instructions and data updates; captures come from a script by instruction.
class RecordingDevice final : public JtagTapDevice {
public:
    struct Event {
        char kind; // 'I' instruction, 'D' data, 'T' TCLK edge
        uint32_t value;
        bool operator==(const Event &) const = default;
    };
    std::vector<Event> events;
    uint8_t id = 0x89;
    uint8_t ir = 0;
    std::function<uint32_t(uint8_t ir)> capture = [](uint8_t ir) -> uint32_t { return ir == 0x14 ? 0x0280 : 0; };
    std::map<uint8_t, int> widths = {{0x11, 8}, {0x12, 8}, {0x0D, 32}};
    int captures = 0;

    uint8_t captureIR() override { return id; }
    void updateIR(uint8_t instruction) override
    {
        ir = instruction;
        events.push_back({'I', instruction});
    }
    int dataWidth() override
    {
        const auto w = widths.find(ir);
        return w == widths.end() ? 16 : w->second;
    }
    uint32_t captureDR() override
    {
        ++captures;
        return capture(ir);
    }
    void updateDR(uint32_t value) override { events.push_back({'D', value}); }
    void tclkEdge(int level) override { events.push_back({'T', uint32_t(level)}); }
};

struct PinTable {
    RecordingDevice device;
    SoftwareTap tap{device};
    JtagOperations ops;
    PinTable()
    {
        bindPinsToTap(&ops, tap, device);
        // From reset into Run-Test/Idle, as every procedure expects.
        ops.setTMS(&ops, 0);
        ops.setTCK(&ops, 0);
        ops.setTCK(&ops, 1);
        device.events.clear();
    }
    std::vector<RecordingDevice::Event> shifts() const
    {
        std::vector<RecordingDevice::Event> out;
        for (const auto &e : device.events)
            if (e.kind != 'T')
                out.push_back(e);
        return out;
    }
};

using E = RecordingDevice::Event;

} // namespace

TEST(JtagShifts, InstructionResultHasTheFirstSampledBitMostSignificant)
{
    PinTable t;
    EXPECT_EQ(t.ops.shiftInOutIR(&t.ops, 0x84), 0x89);
    EXPECT_EQ(t.device.ir, 0x84);
    t.device.id = 0x91;
    EXPECT_EQ(t.ops.shiftInOutIR(&t.ops, 0x13), 0x91);
    EXPECT_EQ(t.tap.state(), SoftwareTap::RunTestIdle);
}

TEST(JtagShifts, DataGoesMostSignificantFirstInEveryWidth)
{
    struct Case {
        uint8_t ir;
        int width;
        uint32_t in, captured;
    };
    const Case cases[] = {
        {0x41, 16, 0x1234, 0xABCD},
        {0x12, 8, 0xA5, 0x3C},
        {0x83, 20, 0xF1234, 0x8765A},
        {0x0D, 32, 0x89ABCDEF, 0x12345678},
    };
    for (const Case &c : cases) {
        PinTable t;
        t.device.widths[c.ir] = c.width;
        t.device.capture = [&](uint8_t) { return c.captured; };
        t.ops.shiftInIR(&t.ops, c.ir);
        uint32_t out = 0;
        switch (c.width) {
        case 8:
            out = t.ops.shiftInOutDR8(&t.ops, uint8_t(c.in));
            break;
        case 16:
            out = t.ops.shiftInOutDR16(&t.ops, uint16_t(c.in));
            break;
        case 20:
            out = t.ops.shiftInOutDR20(&t.ops, c.in);
            break;
        default:
            out = t.ops.shiftInOutDR32(&t.ops, c.in);
        }
        EXPECT_EQ(out, c.captured) << c.width;
        EXPECT_EQ(t.shifts(), (std::vector<E>{{'I', c.ir}, {'D', c.in}})) << c.width;
        EXPECT_EQ(t.tap.state(), SoftwareTap::RunTestIdle);
    }
}

TEST(JtagShifts, ShiftsLeaveTheTargetClockWhereItWas)
{
    PinTable t;
    t.ops.setTCLK(&t.ops, 1);
    t.device.events.clear();
    t.ops.shiftInIR(&t.ops, 0x00);
    t.ops.shiftInDR16(&t.ops, 0x0000);
    for (const auto &e : t.device.events)
        EXPECT_NE(e.kind, 'T');
}

TEST(JtagShifts, ResetTapWalksThePinsAndEndsInRunTestIdle)
{
    // The TAP starts anywhere: it ends in Run-Test/Idle either way.
    JtagOperations ops;
    std::vector<std::string> pins;
    struct Log final : JtagAdapterState {
        std::vector<std::string> *pins;
    };
    auto log = std::make_unique<Log>();
    log->pins = &pins;
    ops.adapter = std::move(log);
    static auto record = [](JtagOperations *o, const char *pin, int level) {
        static_cast<Log *>(o->adapter.get())->pins->push_back(std::string(pin) + char('0' + level));
    };
    ops.setTMS = [](JtagOperations *o, int l) { record(o, "S", l); };
    ops.setTCK = [](JtagOperations *o, int l) { record(o, "C", l); };
    ops.setTDI = [](JtagOperations *o, int l) { record(o, "D", l); };
    ops.resetTap(&ops);
    const std::vector<std::string> reset = {"S1", "C1", "C0", "C1", "C0", "C1", "C0", "C1", "C0", "C1", "C0", "C1", "C0", "C1", "C0", "S0", "C1"};
    std::vector<std::string> expected = reset;
    for (const char *p : {"D1", "S1", "C1", "S0", "S1", "S0", "S1"})
        expected.push_back(p);
    expected.insert(expected.end(), reset.begin(), reset.end());
    EXPECT_EQ(pins, expected);

    PinTable t;
    t.ops.setTMS(&t.ops, 1);
    t.ops.setTCK(&t.ops, 0);
    t.ops.setTCK(&t.ops, 1);
    t.ops.resetTap(&t.ops);
    EXPECT_EQ(t.tap.state(), SoftwareTap::RunTestIdle);
    EXPECT_EQ(t.ops.shiftInOutIR(&t.ops, 0x84), 0x89);
}

TEST(JtagProcedures, FuseIsBlownOnlyWhenTheCaptureAnswers5555)
{
    PinTable t;
    t.device.capture = [](uint8_t ir) -> uint32_t { return ir == 0x14 ? 0x5555 : 0; };
    EXPECT_EQ(t.ops.fuseBlown(&t.ops), 1);
    EXPECT_EQ(t.shifts(), (std::vector<E>{{'I', 0x14}, {'D', 0xAAAA}}));

    PinTable intact;
    EXPECT_EQ(intact.ops.fuseBlown(&intact.ops), 0);
    EXPECT_EQ(intact.device.captures, 3);
}

TEST(JtagProcedures, BoundedWaitsGiveUpWithZero)
{
    // Never at an instruction fetch: 50 reads.
    PinTable fetch;
    fetch.device.capture = [](uint8_t) -> uint32_t { return 0; };
    EXPECT_EQ(fetch.ops.setInstructionFetch(&fetch.ops), 0);
    EXPECT_EQ(fetch.device.captures, 50);
    EXPECT_EQ(fetch.ops.haltCPU(&fetch.ops), 0);
    uint16_t word = 0;
    EXPECT_EQ(fetch.ops.readWord(&fetch.ops, 0x200, &word), 0);
    EXPECT_EQ(fetch.ops.flashWrite(&fetch.ops, 0x1100, 1, &word), 0);

    // Never synchronised: the first read, one after the stop request and 10 more.
    PinTable sync;
    int controlReads = 0;
    sync.device.capture = [&](uint8_t ir) -> uint32_t {
        controlReads += ir == 0x14;
        return 0;
    };
    uint32_t registers[16] = {};
    EXPECT_EQ(sync.ops.enterDebugState(&sync.ops, registers, 1, nullptr), 0);
    EXPECT_EQ(controlReads, 12);

    // Synchronised, but the instruction load never comes after the stop: 10 clocks.
    PinTable load;
    int reads = 0;
    load.device.capture = [&](uint8_t ir) -> uint32_t {
        if (ir != 0x14)
            return 0;
        // Loaded for the first check after the stop, never afterwards.
        return ++reads <= 2 ? 0x0280 : 0x0200;
    };
    load.ops.flags = JtagOperations::WaitForFetch;
    EXPECT_EQ(load.ops.enterDebugState(&load.ops, registers, 0, nullptr), 0);
}

TEST(JtagProcedures, PeekBytesOfNothingTouchesNothing)
{
    PinTable t;
    const uint64_t before = t.tap.pinChanges();
    EXPECT_EQ(t.ops.peekBytes(&t.ops, 0x200, 0, nullptr), 1);
    EXPECT_EQ(t.tap.pinChanges(), before);
    EXPECT_TRUE(t.device.events.empty());
}

TEST(JtagProcedures, PucResetReportsSuccessOnlyForTheFirstGenerationIdentifier)
{
    for (auto [id, expected] : {std::pair{0x89, 1}, {0x91, 0}, {0x99, 0}}) {
        PinTable t;
        t.device.id = uint8_t(id);
        t.device.capture = [](uint8_t ir) -> uint32_t { return ir == 0x14 ? 0x0280 : ir == 0x84 ? 0x1234 : 0x5A68; };
        uint32_t pc = 0;
        uint16_t watchdog = 0;
        EXPECT_EQ(t.ops.pucReset(&t.ops, &pc, &watchdog), expected) << id;
        EXPECT_EQ(pc, 0x1234u);
        EXPECT_EQ(watchdog, 0x5A68);
        // The watchdog is stopped in every case.
        const auto s = t.shifts();
        const std::vector<E> tail = {{'I', 0x13}, {'D', 0x2408}, {'I', 0x83}, {'D', 0x0120}, {'I', 0x85}, {'D', 0x5A80}};
        ASSERT_GE(s.size(), tail.size());
        EXPECT_TRUE(std::equal(tail.begin(), tail.end(), s.end() - long(tail.size()) - 2)) << id;
    }
}

TEST(JtagProcedures, MemoryReadsAndWritesFollowTheControlSequences)
{
    PinTable t;
    t.device.capture = [](uint8_t ir) -> uint32_t { return ir == 0x14 ? 0x0280 : ir == 0x85 ? 0xBEEF : 0; };
    uint16_t value = 0;
    EXPECT_EQ(t.ops.readWord(&t.ops, 0x0220, &value), 1);
    EXPECT_EQ(value, 0xBEEF);
    const std::vector<E> read = {
        {'I', 0x14}, {'D', 0}, {'I', 0x13}, {'D', 0x2401}, {'I', 0x41}, {'D', 0x3FFF}, {'I', 0x13}, {'D', 0x2409}, // halt
        {'I', 0x13}, {'D', 0x2409}, {'I', 0x83}, {'D', 0x0220}, {'I', 0x85}, {'D', 0}, {'I', 0x12}, {'D', 0x01},
    };
    EXPECT_EQ(t.shifts(), read);

    PinTable x;
    x.ops.flags = JtagOperations::Extended;
    x.device.widths[0x83] = 20;
    const uint16_t words[2] = {0x1111, 0x2222};
    EXPECT_EQ(x.ops.pokeWords(&x.ops, 0x10000, 2, words), 1);
    const std::vector<E> poke = {
        {'I', 0x14}, {'D', 0}, {'I', 0x13}, {'D', 0x2401}, {'I', 0x41}, {'D', 0x3FFF}, {'I', 0x13}, {'D', 0x2409},
        {'I', 0x13}, {'D', 0x2408}, {'I', 0x83}, {'D', 0x10000}, {'I', 0x85}, {'D', 0x1111},
        {'I', 0x83}, {'D', 0x10002}, {'I', 0x85}, {'D', 0x2222}, {'I', 0x12}, {'D', 0x01},
    };
    EXPECT_EQ(x.shifts(), poke);
}

namespace {

// Counts the flash entries flashWriteWords uses and what they were given.
struct FlashCalls final : JtagAdapterState {
    std::vector<std::string> calls;
};

std::vector<std::string> flashWriteWordsCalls(uint32_t address, uint32_t count, uint32_t flags = 0, int blockAllowed = 1)
{
    JtagOperations ops;
    ops.flags = flags;
    auto state = std::make_unique<FlashCalls>();
    FlashCalls *calls = state.get();
    ops.adapter = std::move(state);
    static auto log = [](JtagOperations *o, std::string text) { static_cast<FlashCalls *>(o->adapter.get())->calls.push_back(std::move(text)); };
    ops.flashWrite = [](JtagOperations *o, uint32_t a, uint32_t n, const uint16_t *) {
        log(o, "write " + std::to_string(a) + " " + std::to_string(n));
        return 1;
    };
    ops.flashBlockModeBegin = [](JtagOperations *o) {
        log(o, "begin");
        return 1;
    };
    ops.flashBlockModeWrite = [](JtagOperations *o, uint32_t a, const uint16_t *, uint32_t) {
        log(o, "block " + std::to_string(a));
        return 1;
    };
    ops.flashBlockModeEnd = [](JtagOperations *o) {
        log(o, "end");
        return 1;
    };
    std::vector<uint16_t> words(count, 0x1234);
    EXPECT_EQ(ops.flashWriteWords(&ops, address, count, words.data(), blockAllowed), 1);
    return calls->calls;
}

} // namespace

TEST(JtagProcedures, FlashWriteWordsSplitsIntoBlocksOnlyWhenMoreThanABlockFollowsTheHead)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(flashWriteWordsCalls(0x1000, 64), (V{"write 4096 64"}));
    EXPECT_EQ(flashWriteWordsCalls(0x1000, 65), (V{"begin", "block 4096", "block 4160", "end", "write 4224 1"}));
    EXPECT_EQ(flashWriteWordsCalls(0x103E, 20), (V{"write 4158 20"}));
    EXPECT_EQ(flashWriteWordsCalls(0x103E, 40), (V{"write 4158 1", "begin", "block 4160", "end", "write 4224 7"}));
    EXPECT_EQ(flashWriteWordsCalls(0x1000, 96), (V{"begin", "block 4096", "block 4160", "block 4224", "end"}));
    // No block mode without permission, on the extended CPU or on the second generation.
    EXPECT_EQ(flashWriteWordsCalls(0x1000, 65, 0, 0), (V{"write 4096 65"}));
    EXPECT_EQ(flashWriteWordsCalls(0x1000, 65, JtagOperations::Extended), (V{"write 4096 65"}));
    EXPECT_EQ(flashWriteWordsCalls(0x1000, 65, JtagOperations::SecondGeneration), (V{"write 4096 65"}));
}

TEST(JtagProcedures, FlashWriteBytesCompletesOddEndsWithTheNeighbouringBytes)
{
    JtagOperations ops;
    struct Log final : JtagAdapterState {
        std::vector<std::pair<uint32_t, std::vector<uint16_t>>> writes;
    };
    ops.adapter = std::make_unique<Log>();
    ops.peekBytes = [](JtagOperations *, uint32_t address, uint32_t, uint8_t *b) {
        b[0] = uint8_t(address); // the neighbour's value is its address's low byte
        return 1;
    };
    ops.flashWrite = [](JtagOperations *o, uint32_t a, uint32_t n, const uint16_t *w) {
        static_cast<Log *>(o->adapter.get())->writes.push_back({a, std::vector<uint16_t>(w, w + n)});
        return 1;
    };
    const uint8_t bytes[] = {0x11, 0x22, 0x33, 0x44};
    EXPECT_EQ(ops.flashWriteBytes(&ops, 0x1101, 4, bytes, 1), 1);
    const auto &writes = static_cast<Log *>(ops.adapter.get())->writes;
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0], (std::pair<uint32_t, std::vector<uint16_t>>{0x1100, {0x1100}}));
    EXPECT_EQ(writes[1], (std::pair<uint32_t, std::vector<uint16_t>>{0x1102, {0x3322}}));
    EXPECT_EQ(writes[2], (std::pair<uint32_t, std::vector<uint16_t>>{0x1104, {0x0544}}));
}

TEST(JtagProcedures, EraseModesChoosePulsesAndSecondGenerationPassesTheRamAddress)
{
    struct Case {
        uint32_t flags;
        bool all;
        uint16_t mode;
        uint32_t address, third;
    };
    const Case cases[] = {
        {0, false, 0xA502, 0x1200, 4820},
        {JtagOperations::SecondGeneration, false, 0xA502, 0x1200, 0x0200},
        {0, true, 0xA506, 0x1000, 100700},
        {JtagOperations::Extended, true, 0xA50E, 0x1000, 100700},
        {JtagOperations::SecondGeneration, true, 0xA506, 0xFFFE, 0x0200},
    };
    for (const Case &c : cases) {
        JtagOperations ops;
        ops.flags = c.flags;
        ops.ramAddress = 0x0200;
        static uint32_t seen[3];
        ops.flashErase = [](JtagOperations *, uint16_t mode, uint32_t address, uint32_t third) {
            seen[0] = mode;
            seen[1] = address;
            seen[2] = third;
            return 1;
        };
        EXPECT_EQ(c.all ? ops.eraseAll(&ops) : ops.eraseSegment(&ops, 0x1200), 1);
        EXPECT_EQ(seen[0], c.mode);
        EXPECT_EQ(seen[1], c.address);
        EXPECT_EQ(seen[2], c.third);
    }

    // Mass erase: 19 pulses of 5,300 cycles, or one of 10,600 with the long-pulse flag.
    for (auto [flags, pulses, cycles] : {std::tuple{0u, 19, 5300u}, {uint32_t(JtagOperations::LongMassErase), 1, 10600u}, {0u, 1, 4820u}}) {
        PinTable t;
        t.ops.flags = flags;
        static std::vector<uint32_t> strobes;
        strobes.clear();
        t.ops.strobeTCLK = [](JtagOperations *, uint32_t n) { strobes.push_back(n); };
        const uint16_t mode = cycles == 4820 ? 0xA502 : 0xA506;
        EXPECT_EQ(t.ops.flashErase(&t.ops, mode, 0x1000, 0), 1);
        EXPECT_EQ(strobes, std::vector<uint32_t>(size_t(pulses), cycles));
    }
}

TEST(JtagTable, DefaultsAloneOnlyReportThatTheyAreMissing)
{
    JtagOperations ops;
    testing::internal::CaptureStderr();
    ops.setTDI(&ops, 1);
    EXPECT_NE(ops.getTDO(&ops), 0);
    EXPECT_NE(ops.connect(&ops, UsbDeviceInfo(), 0, nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("msp430d function not implemented\n") + "msp430d function not implemented\nmsp430d function not implemented\n");
    EXPECT_EQ(ops.capabilities, 7u);
    EXPECT_EQ(ops.takeLastError(&ops), nullptr);
}

namespace {

std::vector<void *> entries(const JtagOperations &ops)
{
    std::vector<void *> out(JtagOperations::entryCount);
    std::memcpy(out.data(), &ops, sizeof(void *) * out.size());
    return out;
}

} // namespace

TEST(JtagTable, SettingsSwitchTheGenerationsAndOtherValuesOnlyStoreFlags)
{
    static_assert(offsetof(JtagOperations, takeLastError) == sizeof(void *) * (JtagOperations::entryCount - 1));
    JtagOperations fresh, ops;
    ops.setTargetSettings(&ops, 128);
    EXPECT_EQ(ops.flags, 128u);
    EXPECT_EQ(ops.pucReset, jtaggen2::pucReset);
    EXPECT_EQ(ops.flashWrite, jtaggen2::flashWrite);
    EXPECT_NE(entries(ops), entries(fresh));
    ops.setTargetSettings(&ops, 16);
    EXPECT_EQ(ops.flags, 16u);
    EXPECT_EQ(entries(ops), entries(fresh));
    ops.setTargetSettings(&ops, 0x2A5);
    EXPECT_EQ(ops.flags, 0x2A5u);
    EXPECT_EQ(entries(ops), entries(fresh));
}

TEST(JtagTable, TakeLastErrorHandsTheTextOverOnce)
{
    JtagOperations ops;
    ops.setLastError("cannot open device driver");
    EXPECT_STREQ(ops.takeLastError(&ops), "cannot open device driver");
    EXPECT_EQ(ops.takeLastError(&ops), nullptr);
}

TEST(JtagTable, FamiliesByProduct)
{
    for (int product : {1, 3, 4, 5, 16})
        EXPECT_NE(createJtagOperationsForProduct(product), nullptr) << product;
    for (int product : {0, 2, 6, 17})
        EXPECT_EQ(createJtagOperationsForProduct(product), nullptr) << product;
    EXPECT_EQ(createJtagOperationsForProduct(3)->capabilities, 4u);
    EXPECT_EQ(createJtagOperationsForProduct(3)->imageChoice, 1);
    EXPECT_EQ(createJtagOperationsForProduct(4)->imageChoice, 0);
    EXPECT_EQ(createJtagOperationsForProduct(5)->capabilities, 7u);
}

namespace {

// A second-generation device's mailbox: status reads answer "output ready" only on the chosen
// poll, whose value follows in two halves.
struct Mailbox {
    int readyOnPoll = 0; // 0: never
    uint32_t value = 0;
    int polls = 0;
    int phase = 0; // 0 status, 1 command, 2 low, 3 high
    uint32_t capture()
    {
        switch (phase) {
        case 0: {
            ++polls;
            const bool ready = polls == readyOnPoll;
            phase = ready ? 1 : 0;
            return ready ? 0x0009 : 0x0001;
        }
        case 1:
            phase = 2;
            return 0;
        case 2:
            phase = 3;
            return value & 0xFFFF;
        default:
            phase = 0;
            return value >> 16;
        }
    }
};

void secondGeneration(PinTable &t)
{
    t.device.id = 0x91;
    t.device.widths[0x84] = 20;
    t.device.widths[0x83] = 20;
    t.ops.setTargetSettings(&t.ops, 128);
}

} // namespace

TEST(JtagSecondGeneration, ResetReportsTheRotatedCaptureMinusFour)
{
    PinTable t;
    secondGeneration(t);
    // PC 0x14402 captured as bits 15-0 above bits 19-16.
    t.device.capture = [](uint8_t ir) -> uint32_t { return ir == 0x14 ? 0x0301 : ir == 0x84 ? (0x4402u << 4) | 0x1 : 0; };
    uint32_t pc = 0;
    EXPECT_EQ(t.ops.pucReset(&t.ops, &pc, nullptr), 1);
    EXPECT_EQ(pc, 0x14402u - 4);
}

TEST(JtagSecondGeneration, ExitWithoutAllRegistersWritesOnlyThePC)
{
    PinTable t;
    secondGeneration(t);
    t.device.capture = [](uint8_t ir) -> uint32_t { return ir == 0x14 ? 0x0301 : 0; };
    uint32_t registers[16] = {0x4400};
    EXPECT_EQ(t.ops.exitDebugState(&t.ops, registers, 0, nullptr), 1);
    int registerWrites = 0, pcWrites = 0;
    for (const auto &e : t.shifts()) {
        registerWrites += e.kind == 'D' && e.value == 0x1401;
        pcWrites += e.kind == 'D' && e.value == 0x1400;
    }
    EXPECT_EQ(registerWrites, 0);
    EXPECT_EQ(pcWrites, 1);
    t.device.events.clear();
    EXPECT_EQ(t.ops.exitDebugState(&t.ops, registers, 1, nullptr), 1);
    registerWrites = 0;
    for (const auto &e : t.shifts())
        registerWrites += e.kind == 'D' && e.value == 0x1401;
    EXPECT_EQ(registerWrites, 14);
}

TEST(JtagSecondGeneration, FlashProgramsFailWhenTheirCompletionNeverArrives)
{
    jtaggen2::setFlashPrograms(std::vector<uint8_t>(182, 0), std::vector<uint8_t>(246, 0));
    struct Case {
        bool write;
        int readyOnPoll;
        uint32_t value;
        int expected;
        int polls;
    };
    const Case cases[] = {
        // The mailbox never shows output: the erase polls 3,000 times and fails.
        {false, 0, 0, 0, 3000},
        {false, 17, jtaggen2::eraseDone, 1, 17},
        // Ready only on the last poll: no data goes out and the program never completes.
        {true, 3000, jtaggen2::writeReady, 0, 3000},
    };
    for (const Case &c : cases) {
        PinTable t;
        secondGeneration(t);
        Mailbox mailbox{c.readyOnPoll, c.value};
        t.device.capture = [&](uint8_t ir) -> uint32_t {
            if (ir == 0x61)
                return mailbox.capture();
            return ir == 0x14 ? 0x0301 : 0;
        };
        const uint16_t words[2] = {0x1234, 0x5678};
        const int result = c.write ? t.ops.flashWrite(&t.ops, 0x4400, 2, words) : t.ops.flashErase(&t.ops, 0xA502, 0x4400, 0x1C00);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(mailbox.polls, c.polls);
        int dataWords = 0;
        for (const auto &e : t.shifts())
            dataWords += e.kind == 'D' && (e.value == 0x1234 || e.value == 0x5678);
        EXPECT_EQ(dataWords, 0);
    }
    jtaggen2::setFlashPrograms({}, {});
}
