// The core simulator target: device maps at connect, the run loop with breakpoints, errors,
// trace and counts, interrupts, the multiplier, the debugger's memory path, and whole
// programs built by the suite run to the software breakpoint word.
#include "SimulatorHost.h"

#include "core/HException.h"
#include "objfile/LoadFile.h"
#include "target/TargetBreakpoint.h"
#include "target/simulator/MSP430DeviceLibrary.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Simulator : public ::testing::Test {
protected:
    // A run that never stops ends the test instead of hanging it.
    void SetUp() override
    {
        host.onEvents = [this] {
            if (host.eventCalls >= int(6000000 / SimulatedHMonitor::eventInterval) && monitor)
                monitor->stop();
        };
    }
    void TearDown() override
    {
        if (monitor && monitor->isConnected())
            monitor->disconnect();
        MSP430DeviceLibrary::release();
    }

    MSP430Monitor &connect(const QString &device)
    {
        host.byName[QStringLiteral("Target")] = device;
        monitor = std::make_unique<MSP430Monitor>(&host);
        monitor->connect(QString(), false);
        return *monitor;
    }

    std::string connectFailure(const QString &device)
    {
        try {
            connect(device);
        } catch (const HException &e) {
            return e.message();
        }
        return "(connected)";
    }

    SimulatorHost host;
    std::unique_ptr<MSP430Monitor> monitor;
};

TEST_F(Simulator, BuiltInDevicesHaveTheirMaps)
{
    MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
    EXPECT_EQ(f1.ramStart(), 0x200u);
    EXPECT_EQ(f1.ramEnd(), 0x9FFu);
    EXPECT_EQ(f1.flashStart(), 0x1100u);
    EXPECT_EQ(f1.interruptVectorCount(), 16u);
    EXPECT_EQ(f1.wordPeripheralStart(), 0x100u);
    EXPECT_EQ(f1.multiplierBase(), 0x130u);
    EXPECT_FALSE(f1.isExtendedCpu());
    EXPECT_EQ(f1.addressDigits(), 4);
    EXPECT_EQ(f1.vectorBase(), 0xFFE0u);
    EXPECT_EQ(f1.deviceType(), QStringLiteral("MSP430F149"));
    EXPECT_EQ(f1.image()->bytes()[0x200], 0xCD);
    EXPECT_EQ(f1.image()->bytes()[0x1000], 0xFF);
    EXPECT_EQ(f1.image()->bytes()[0xFFFF], 0xFF);
    QString name, description;
    f1.interruptDescription(0, name, description);
    EXPECT_EQ(name, QStringLiteral("Priority 0 - 0xffe0"));
    EXPECT_EQ(description, name);
    f1.disconnect();

    MSP430Monitor &f5 = connect(QStringLiteral("MSP430F5335"));
    EXPECT_EQ(f5.ramStart(), 0x1C00u);
    EXPECT_EQ(f5.flashEnd(), 0x47FFFu);
    EXPECT_TRUE(f5.isExtendedCpu());
    EXPECT_EQ(f5.addressDigits(), 5);
    EXPECT_EQ(f5.vectorBase(), 0xFF80u);
    EXPECT_EQ(f5.interruptCount(), 64);
    EXPECT_FALSE(MSP430DeviceLibrary::isLoaded());
}

TEST_F(Simulator, OtherDevicesComeFromTheDeviceLibrary)
{
    MSP430Monitor &g2 = connect(QStringLiteral("MSP430G2553"));
    EXPECT_TRUE(MSP430DeviceLibrary::isLoaded());
    EXPECT_EQ(g2.ramEnd(), 0x3FFu);
    EXPECT_EQ(g2.flashStart(), 0xC000u);
    EXPECT_EQ(g2.vectorBase(), 0xFFC0u);
    g2.disconnect();
    EXPECT_FALSE(MSP430DeviceLibrary::isLoaded());
    EXPECT_EQ(connectFailure(QStringLiteral("MSP430X999")), "Device not supported: MSP430X999");
    MSP430DeviceLibrary::release();
    EXPECT_EQ(connectFailure(QString()), "No target device specified: set the project's Identify String (Properties: Debugging > Target Options)");
}

TEST_F(Simulator, FailedSelectionDoesNotLeaveAWrongDeviceBehind)
{
    EXPECT_EQ(connectFailure(QStringLiteral("MSP430X999")), "Device not supported: MSP430X999");
    EXPECT_FALSE(MSP430DeviceLibrary::isLoaded());
    MSP430Monitor &fr = connect(QStringLiteral("MSP430FR5969"));
    EXPECT_EQ(fr.ramStart(), 0x1C00u);
    EXPECT_EQ(fr.flashStart(), 0x4400u);
}

TEST_F(Simulator, RunControlWhileDisconnectedIsAnError)
{
    host.byName[QStringLiteral("Target")] = QStringLiteral("MSP430F149");
    MSP430Monitor idle(&host);
    EXPECT_THROW(idle.singleStep(), HException);
    EXPECT_THROW(idle.go(), HException);
    EXPECT_THROW(idle.goFrom(true, 0x1100), HException);
    uint8_t byte = 1;
    EXPECT_FALSE(idle.readBytes(0x200, 1, &byte));
    EXPECT_EQ(idle.cycleCount(), 0u);
}

TEST_F(Simulator, ResetStartsAtTheResetVectorOrTheLoaderStartUp)
{
    MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
    loadWords(f1, 0x1100, {0x4303});
    EXPECT_EQ(f1.registerInterface()->pc(), 0x1100u);
    EXPECT_EQ(f1.registerInterface()->get(2), 0u);
    f1.disconnect();

    host.properties[QStringLiteral("simulateBSL")] = QStringLiteral("Yes");
    MSP430Monitor &f1Bsl = connect(QStringLiteral("MSP430F149"));
    loadWords(f1Bsl, 0x1100, {0x4303});
    EXPECT_FALSE(f1Bsl.isSimulatingBsl());
    EXPECT_EQ(f1Bsl.registerInterface()->pc(), 0x1100u);
    f1Bsl.disconnect();

    MSP430Monitor &f5 = connect(QStringLiteral("MSP430F5335"));
    loadWords(f5, 0x8000, {0x3FFF});
    EXPECT_TRUE(f5.isSimulatingBsl());
    EXPECT_EQ(f5.registerInterface()->pc(), 0x1A00u);
    EXPECT_EQ(f5.registerInterface()->sp(), 0x6400u);
    EXPECT_EQ(f5.peekUint16(0x1A00), 0x403Cu);
    EXPECT_EQ(f5.peekUint16(0x1A2A), 0xFFFEu);
    // No loader signature in the erased information memory: the routine branches to the
    // reset vector, where the program waits in a jump to itself.
    TargetBreakpoint atProgram(0x8000);
    f5.setBreakpoint(&atProgram);
    f5.go();
    EXPECT_EQ(f5.registerInterface()->pc(), 0x8000u);
}

TEST_F(Simulator, BreakpointWordStopsALaterRunButNotTheOneStartingOnIt)
{
    MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
    // NOP; 0x4343; NOP; 0x4343
    loadWords(f1, 0x1100, {0x4343, 0x4303, 0x4303, 0x4343});
    f1.go();
    EXPECT_EQ(f1.registerInterface()->pc(), 0x1106u);
    EXPECT_EQ(f1.cycleCount(), 2u);
    EXPECT_TRUE(f1.isStopped());
}

TEST_F(Simulator, RunStopsAfterTheInstructionThatHitsABreakpoint)
{
    MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
    // 1100: MOV #5,R5   1104: MOV R5,&0x200   1108: INC R5   110A: JMP 1104
    loadWords(f1, 0x1100, {0x4035, 5, 0x4582, 0x0200, 0x5315, 0x3FFC});
    TargetBreakpoint start(0x1100);
    f1.setBreakpoint(&start);
    TargetBreakpoint write(0x200);
    write.accessType = 2;
    write.length = 2;
    f1.setBreakpoint(&write);
    // A breakpoint at the PC where the run starts does not stop it there.
    f1.go();
    EXPECT_EQ(f1.registerInterface()->pc(), 0x1108u);
    std::set<TargetBreakpoint *> hit;
    f1.copyHitBreakpoints(hit);
    EXPECT_EQ(hit, std::set<TargetBreakpoint *>{&write});
    EXPECT_EQ(f1.peekUint16(0x200), 5u);
    uint32_t address = 0;
    EXPECT_TRUE(f1.lastStopReason(address).isNull());
    // A data-valued condition: only the write of 7 matches.
    write.dataValued = true;
    write.mask = 0xFFFF;
    write.value = 7;
    f1.go();
    EXPECT_EQ(f1.peekUint16(0x200), 7u);
    EXPECT_EQ(f1.registerInterface()->get(5), 7u);
}

// Conditions set at a host event while a run goes on (as the debugger sets them on a running
// target): the rounds after it look for them, an execute condition and a write condition alike,
// and the run stops where the traced run, an ordinary step each round, stops.
TEST_F(Simulator, ConditionsSetWhileRunningStopItWhereTheOrdinaryStepStops)
{
    struct Stop {
        uint32_t pc, instructions, r5, r6, hits;
        uint64_t cycles;
        bool operator==(const Stop &) const = default;
    };
    for (const bool write : {false, true}) {
        SCOPED_TRACE(write ? "write condition" : "execute condition");
        const auto run = [&](bool traced) {
            host.properties[QStringLiteral("traceBufferSize")] = QStringLiteral("0");
            MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
            // 1100: MOV #0,R5; 1104: ADD R5,R6; MOV R5,R4; AND #0xFE,R4; 110C: MOV R6,0x200(R4);
            // 1110: INC R5; JMP 1104.
            loadWords(f1, 0x1100, {0x4035, 0, 0x5506, 0x4504, 0xF034, 0x00FE, 0x4684, 0x0200, 0x5315, 0x3FF8});
            f1.setTraceEnabled(traced);
            TargetBreakpoint condition(0x110C);
            host.eventCalls = 0;
            host.onEvents = [&] {
                if (host.eventCalls == 2) {
                    if (write) {
                        // A word the loop writes some rounds on.
                        condition.address = 0x200 + ((f1.registerInterface()->get(5) + 10) & 0xFE);
                        condition.accessType = 2;
                        condition.length = 2;
                    }
                    f1.setBreakpoint(&condition);
                } else if (host.eventCalls >= 20) {
                    f1.stop();
                }
            };
            f1.go();
            std::set<TargetBreakpoint *> hit;
            f1.copyHitBreakpoints(hit);
            const Stop stop{f1.registerInterface()->pc(), f1.instructionCount(), f1.registerInterface()->get(5),
                            f1.registerInterface()->get(6), uint32_t(hit.size()), f1.cycleCount()};
            host.onEvents = nullptr;
            f1.disconnect();
            return stop;
        };
        const Stop straight = run(false), ordinary = run(true);
        EXPECT_EQ(straight, ordinary);
        EXPECT_EQ(straight.hits, 1u);
        EXPECT_GT(straight.instructions, 2 * SimulatedHMonitor::eventInterval);
        EXPECT_LT(straight.instructions, 3 * SimulatedHMonitor::eventInterval);
        EXPECT_EQ(straight.pc, write ? 0x1110u : 0x110Cu);
    }
}

// The start of a program is not a run from a stop: a breakpoint on its first instruction (a
// session's stop at its entry) stops before that instruction runs; a go from there steps off it.
TEST_F(Simulator, AStartOnABreakpointStopsBeforeItsFirstInstruction)
{
    const struct {
        const char *name;
        bool enabled;
        uint32_t startsAt;
        uint32_t stopsAt;
        uint64_t cycles;
    } cases[] = {
        {"on the breakpoint", true, 0x1100, 0x1100, 0},
        {"on a disabled breakpoint", false, 0x1100, 0x1108, 6},
        {"before the breakpoint", true, 0x1104, 0x1108, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
        // 1100: MOV #5,R5   1104: MOV R5,&0x200   1108: INC R5   110A: JMP 1104
        loadWords(f1, 0x1100, {0x4035, 5, 0x4582, 0x0200, 0x5315, 0x3FFC});
        TargetBreakpoint entry(0x1100);
        entry.enabled = c.enabled;
        f1.setBreakpoint(&entry);
        TargetBreakpoint write(0x200);
        write.accessType = 2;
        write.length = 2;
        f1.setBreakpoint(&write);
        f1.startAt(true, c.startsAt, false);
        EXPECT_TRUE(f1.isStopped());
        EXPECT_EQ(f1.registerInterface()->pc(), c.stopsAt);
        EXPECT_EQ(f1.cycleCount(), c.cycles);
        std::set<TargetBreakpoint *> hit;
        f1.copyHitBreakpoints(hit);
        EXPECT_EQ(hit, std::set<TargetBreakpoint *>{c.stopsAt == 0x1100 ? &entry : &write});
        if (c.stopsAt == 0x1100) {
            f1.go();
            EXPECT_EQ(f1.registerInterface()->pc(), 0x1108u) << "the go steps off the entry's breakpoint";
        }
        f1.disconnect();
    }
}

TEST_F(Simulator, TraceActionRecordsWithoutStopping)
{
    host.properties[QStringLiteral("traceBufferSize")] = QStringLiteral("0");
    MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
    // MOV #1,&0x200; MOV #2,&0x200; 0x4343
    loadWords(f1, 0x1100, {0x4392, 0x0200, 0x43A2, 0x0200, 0x4343});
    TargetBreakpoint traced(0x200);
    traced.accessType = 2;
    traced.length = 2;
    traced.action = 1;
    f1.setBreakpoint(&traced);
    f1.go();
    EXPECT_EQ(f1.registerInterface()->pc(), 0x1108u);
    f1.startTraceRead();
    uint32_t address = 0, value = 0;
    uint64_t cycles = 0;
    ASSERT_TRUE(f1.nextTraceEntry(address, value, cycles));
    // "traceBufferSize" 0 keeps exactly the newest entry.
    EXPECT_EQ(address, 0x200u);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(cycles, 4u);
    EXPECT_FALSE(f1.nextTraceEntry(address, value, cycles));
}

TEST_F(Simulator, SelectedErrorClassesStopTheRunWithTheirName)
{
    struct ErrorCase {
        std::initializer_list<uint16_t> code;
        const char *name;
        uint32_t address;
    };
    const ErrorCase cases[] = {
        {{0x4215, 0x0A00}, "Address outside memory range on read", 0xA00},      // MOV &0xA00,R5
        {{0x4382, 0x0A00}, "Address outside memory range on write", 0xA00},     // MOV #0,&0xA00
        {{0x4215, 0x0201}, "Unaligned access on word read", 0x201},             // MOV &0x201,R5
        {{0x4382, 0x0201}, "Unaligned access on word write", 0x201},            // MOV #0,&0x201
        {{0x10C0}, "Unsupported opcode", 0x10C0},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.name);
        MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
        std::vector<uint16_t> words(c.code);
        words.push_back(0x4303);
        words.push_back(0x4343);
        f1.pokeUint16Array(0x1100, uint32_t(words.size()), words.data());
        const uint16_t vector = 0x1100;
        f1.pokeUint16Array(0xFFFE, 1, &vector);
        f1.reset(true, false);
        // Not selected: the run goes on to the breakpoint word.
        f1.go();
        EXPECT_EQ(f1.registerInterface()->pc(), 0x1100u + 2 * uint32_t(words.size() - 1));
        uint32_t address = 0;
        EXPECT_EQ(f1.lastStopReason(address), QStringLiteral(""));
        f1.reset(true, false);
        f1.setStopOnError(QString::fromLatin1(c.name), true);
        EXPECT_TRUE(f1.isStopOnErrorEnabled(QString::fromLatin1(c.name)));
        f1.go();
        EXPECT_EQ(f1.registerInterface()->pc(), 0x1100u + 2 * uint32_t(c.code.size()));
        EXPECT_EQ(f1.lastStopReason(address), QString::fromLatin1(c.name));
        EXPECT_EQ(address, c.address);
        f1.disconnect();
    }
}

TEST_F(Simulator, ErrorClassNamesAndSelections)
{
    MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
    EXPECT_EQ(f1.errorClassCount(), 8);
    EXPECT_EQ(f1.errorClassName(3), QStringLiteral("Address outsize memory range on instruction fetch"));
    EXPECT_EQ(f1.errorClassName(9), QStringLiteral("Invalid Error"));
    f1.setStopOnError(QStringLiteral("Misc error"), true);
    EXPECT_TRUE(f1.isStopOnErrorEnabled(QStringLiteral("no such class")));
    EXPECT_EQ(SimulatedHMonitor::errorClassOf(QStringLiteral("Uninitialised memory read")), 4);
    EXPECT_EQ(f1.accessTypeName(3), QStringLiteral("Read/Write"));
    EXPECT_EQ(f1.accessTypeName(7), QStringLiteral("Execute"));
    EXPECT_EQ(f1.actionTypeName(1), QStringLiteral("Trace"));
    EXPECT_EQ(f1.defaultDataAccessType(), 2);
}

TEST_F(Simulator, ClearBreakpointsAlsoClearsTraceCountsAndSelections)
{
    MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
    loadWords(f1, 0x1100, {0x4303, 0x4303, 0x4343});
    f1.setTraceEnabled(true);
    f1.setStopOnError(QStringLiteral("Unsupported opcode"), true);
    f1.go();
    uint32_t address = 0, count = 0, zero = 1;
    f1.rewindExecutionCounts();
    ASSERT_TRUE(f1.nextExecutionCount(address, count, zero));
    EXPECT_EQ(address, 0x1100u);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(zero, 0u);
    ASSERT_TRUE(f1.nextExecutionCount(address, count, zero));
    EXPECT_EQ(address, 0x1102u);
    // The step that meets the breakpoint word counts its address, though nothing runs there.
    ASSERT_TRUE(f1.nextExecutionCount(address, count, zero));
    EXPECT_EQ(address, 0x1104u);
    EXPECT_FALSE(f1.nextExecutionCount(address, count, zero));
    f1.clearBreakpoints(true);
    f1.rewindExecutionCounts();
    EXPECT_FALSE(f1.nextExecutionCount(address, count, zero));
    f1.startTraceRead();
    uint32_t value = 0;
    uint64_t cycles = 0;
    EXPECT_FALSE(f1.nextTraceEntry(address, value, cycles));
    EXPECT_FALSE(f1.isStopOnErrorEnabled(QStringLiteral("Unsupported opcode")));
}

TEST_F(Simulator, EventsArePumpedEveryFewThousandInstructionsAndAStopThereEndsTheRun)
{
    MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
    loadWords(f1, 0x1100, {0x3FFF}); // JMP $
    host.onEvents = [&] {
        if (host.eventCalls == 3)
            f1.stop();
    };
    f1.go();
    const uint32_t interval = SimulatedHMonitor::eventInterval;
    EXPECT_GE(interval, 1000u);
    EXPECT_LE(interval, 10000u);
    EXPECT_EQ(host.eventCalls, 3);
    EXPECT_EQ(f1.instructionCount(), 3 * interval);
    EXPECT_EQ(f1.cycleCount(), 2u * (3 * interval - 1));
}

// Execute conditions of every shape stop where they hold, and only there: a word, a range
// that starts on an odd address, a long range, one that holds outside its range, and one
// that is disabled.
TEST_F(Simulator, ExecuteConditionsStopWhereTheyHold)
{
    // 1100: MOV #3,R5; 1104-110E: NOPs; 1110: DEC R5; 1112: JNZ 1104; 1114: 0x4343
    const std::initializer_list<uint16_t> code = {0x4035, 3, 0x4303, 0x4303, 0x4303, 0x4303, 0x4303, 0x4303,
                                                  0x8315, 0x23F8, 0x4343};
    struct Case {
        const char *name;
        uint32_t address, length;
        uint8_t rangeMode;
        bool enabled;
        uint32_t stopPc; // 0x1114: the run ran to the breakpoint word
    };
    const Case cases[] = {
        {"word", 0x1110, 1, 0, true, 0x1110},
        {"odd range", 0x1107, 4, 0, true, 0x1108},
        {"long range", 0x0000, 0x8000, 0, true, 0x1104},
        {"outside", 0x1100, 0x10, 1, true, 0x1110},
        {"disabled", 0x1110, 1, 0, false, 0x1114},
        {"nowhere", 0x2000, 2, 0, true, 0x1114},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
        loadWords(f1, 0x1100, code);
        TargetBreakpoint bp(c.address);
        bp.length = c.length;
        bp.rangeMode = c.rangeMode;
        bp.enabled = c.enabled;
        f1.setBreakpoint(&bp);
        f1.go();
        EXPECT_EQ(f1.registerInterface()->pc(), c.stopPc);
        std::set<TargetBreakpoint *> hit;
        f1.copyHitBreakpoints(hit);
        EXPECT_EQ(hit.size(), c.stopPc == 0x1114 ? 0u : 1u);
        f1.clearBreakpoint(&bp);
        // Cleared, it no longer stops the run.
        f1.reset(true, false);
        f1.go();
        EXPECT_EQ(f1.registerInterface()->pc(), 0x1114u);
        f1.disconnect();
    }
}

// Asleep with interrupts disabled and nothing pending, the processor can never go on: the run
// ends and the target says it has halted. Asleep with interrupts enabled it only waits.
TEST_F(Simulator, ASleepWithInterruptsDisabledHaltsTheRun)
{
    MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
    // 1100: MOV #0xA00,SP; 1104: BIS #0xF0,SR; 1108: JMP 1104. Vector 5 handler: 0x4343.
    loadWords(f1, 0x1100, {0x4031, 0x0A00, 0xD032, 0x00F0, 0x3FFD});
    const uint16_t handler[] = {0x4343};
    f1.pokeUint16Array(0x1200, 1, handler);
    const uint16_t vector = 0x1200;
    f1.pokeUint16Array(0xFFEA, 1, &vector);
    f1.go();
    EXPECT_TRUE(f1.isStopped());
    EXPECT_TRUE(f1.hasHalted());
    EXPECT_EQ(f1.registerInterface()->pc(), 0x1108u);
    EXPECT_EQ(host.eventCalls, 0);
    // A raised interrupt wakes it.
    f1.triggerInterrupt(5);
    f1.go();
    EXPECT_FALSE(f1.hasHalted());
    EXPECT_EQ(f1.registerInterface()->pc(), 0x1200u);

    // With interrupts enabled the sleep lasts until the host stops it.
    loadWords(f1, 0x1100, {0x4031, 0x0A00, 0xD032, 0x00F8, 0x3FFD});
    host.onEvents = [&] { f1.stop(); };
    f1.go();
    EXPECT_FALSE(f1.hasHalted());
    EXPECT_EQ(host.eventCalls, 1);
}

// A disconnect while the run is pumping events must not free what the loop still uses.
TEST_F(Simulator, DisconnectDuringARunWaitsForTheRunToReturn)
{
    MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
    loadWords(f1, 0x1100, {0x3FFF});
    host.onEvents = [&] { f1.disconnect(); };
    f1.go();
    EXPECT_FALSE(f1.isConnected());
    EXPECT_EQ(f1.image(), nullptr);
    EXPECT_EQ(host.eventCalls, 1);
    EXPECT_THROW(f1.go(), HException);
}

TEST_F(Simulator, ResetDuringARunIsCarriedOutAfterIt)
{
    MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
    loadWords(f1, 0x1100, {0x4303, 0x3FFE}); // NOP; JMP back to the NOP
    host.onEvents = [&] { f1.reset(false, false); };
    f1.go();
    EXPECT_TRUE(f1.isConnected());
    EXPECT_EQ(f1.registerInterface()->pc(), 0x1100u);
    EXPECT_EQ(f1.cycleCount(), 0u);
}

TEST_F(Simulator, LowPowerModeCostsOneCyclePerStep)
{
    MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
    loadWords(f1, 0x1100, {0xD032, 0x0010, 0x4303}); // BIS #CPUOFF,SR
    f1.singleStep();
    for (int i = 0; i < 5; ++i)
        f1.singleStep();
    EXPECT_EQ(f1.cycleCount(), 2u + 5u);
    EXPECT_EQ(f1.registerInterface()->pc(), 0x1104u);
}

TEST_F(Simulator, RaisedInterruptIsTakenEvenWithInterruptsDisabled)
{
    MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
    // Main: MOV #0xA00,SP; JMP $. Handler for vector 5 (0xFFEA) at 0x1200: 0x4343.
    loadWords(f1, 0x1100, {0x4031, 0x0A00, 0x3FFF});
    const uint16_t handler[] = {0x4343};
    f1.pokeUint16Array(0x1200, 1, handler);
    const uint16_t vector = 0x1200;
    f1.pokeUint16Array(0xFFEA, 1, &vector);
    TargetBreakpoint loop(0x1104);
    f1.setBreakpoint(&loop);
    f1.go();
    f1.clearBreakpoint(&loop);
    f1.triggerInterrupt(5);
    f1.triggerInterrupt(64); // no such vector: ignored
    f1.go();
    EXPECT_EQ(f1.registerInterface()->pc(), 0x1200u);
    EXPECT_EQ(f1.registerInterface()->sp(), 0x9FCu);
    EXPECT_EQ(f1.peekUint16(0x9FE), 0x1104u);
}

TEST_F(Simulator, MultiplierAnswersInsideThePeripherals)
{
    MSP430Monitor &f5 = connect(QStringLiteral("MSP430F5335"));
    // MOV #0x5678,&0x4D0; MOV #0x1234,&0x4D2; MOV #0,&0x4E0; MOV #1,&0x4E2;
    // MOV &0x4E8,R5; MOV.B &0x4E9,R6
    loadWords(f5, 0x8000, {0x40B2, 0x5678, 0x04D0, 0x40B2, 0x1234, 0x04D2, 0x4382, 0x04E0, 0x4392, 0x04E2,
                           0x4215, 0x04E8, 0x4256, 0x04E9, 0x4343});
    f5.go();
    EXPECT_EQ(f5.registerInterface()->get(5), 0x1234u);
    EXPECT_EQ(f5.registerInterface()->get(6), 0u); // odd offsets read 0
}

// An unmodelled peripheral register holds the simulator's fill until the program or the
// debugger writes it, and a reset forgets every write; the multiplier and a peripheral script
// model their registers, which therefore always hold a value.
TEST_F(Simulator, PeripheralRegistersAreNeverWrittenUntilAWriteAndAgainAfterAReset)
{
    MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
    // MOV.B #1,&P1DIR; MOV #0x5A80,&WDTCTL; MOV #3,&MPY; breakpoint word
    loadWords(f1, 0x1100, {0x40F2, 0x0001, 0x0022, 0x40B2, 0x5A80, 0x0120, 0x40B2, 0x0003, 0x0130, 0x4343});
    struct Range {
        uint32_t address, length;
        bool neverWritten;
    };
    const auto expectRanges = [&f1](const char *when, std::initializer_list<Range> ranges) {
        for (const Range &r : ranges)
            EXPECT_EQ(f1.isNeverWritten(r.address, r.length), r.neverWritten)
                << when << ": 0x" << std::hex << r.address << " length " << std::dec << r.length;
    };
    expectRanges("after the reset", {{0x22, 1, true},   // P1DIR
                                     {0x21, 2, true},   // P1OUT and P1DIR
                                     {0x120, 2, true},  // WDTCTL
                                     {0x130, 2, false}, // MPY: the multiplier's own register
                                     {0x13A, 2, false}, // RESLO
                                     {0x1FE, 4, false}, // runs out of the peripherals
                                     {0x200, 2, false}, // RAM
                                     {0x1100, 2, false},
                                     {0x22, 0, false}});
    uint8_t read[2] = {};
    ASSERT_TRUE(f1.readBytes(0x21, 2, read));
    EXPECT_EQ(read[0], 0xCD) << "the fill";
    EXPECT_TRUE(f1.isNeverWritten(0x21, 2)) << "reading writes nothing";

    f1.go();
    ASSERT_EQ(f1.registerInterface()->pc(), 0x1112u);
    expectRanges("after the program's writes", {{0x22, 1, false},
                                                {0x21, 1, true},
                                                {0x21, 2, false}, // a written byte: the register holds a value
                                                {0x120, 2, false},
                                                {0x121, 1, false},
                                                {0x124, 2, true},
                                                {0x130, 2, false}});
    const uint8_t out = 0x01;
    f1.writeBytes(0x21, 1, &out);
    expectRanges("after the debugger's write", {{0x21, 1, false}});

    f1.reset(true, false);
    expectRanges("after another reset", {{0x21, 1, true}, {0x22, 1, true}, {0x120, 2, true}, {0x130, 2, false}});

    // A peripheral script answers for every register with values of its own.
    struct AnyScript : PeripheralScriptInterpreter {
        int32_t evaluate(const QString &) override { return 0; }
    };
    f1.setInterpreter(std::make_unique<AnyScript>());
    expectRanges("with a script", {{0x22, 1, false}, {0x120, 2, false}});
    f1.setInterpreter(nullptr);
    EXPECT_TRUE(f1.isNeverWritten(0x22, 1));

    // A new connection is a new device.
    f1.go();
    f1.disconnect();
    EXPECT_FALSE(f1.isNeverWritten(0x22, 1)) << "disconnected: no memory to tell of";
    f1.connect(QString(), false);
    EXPECT_TRUE(f1.isNeverWritten(0x22, 1));
}

TEST_F(Simulator, DebuggerWritesWordPeripheralsAsWords)
{
    MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
    const uint8_t bytes[] = {0x11, 0x22, 0x33};
    f1.writeBytes(0x100, 3, bytes);
    EXPECT_EQ(f1.image()->bytes()[0x100], 0x11);
    EXPECT_EQ(f1.image()->bytes()[0x101], 0x22);
    EXPECT_EQ(f1.image()->bytes()[0x102], 0x33);
    EXPECT_EQ(f1.image()->bytes()[0x103], 0x00);
    uint8_t back[3] = {};
    EXPECT_TRUE(f1.readBytes(0x100, 3, back));
    EXPECT_EQ(back[2], 0x33);
    // Past the end of the simulated address space the debugger gets a failure, not a copy
    // from beyond the image.
    uint8_t tail[4] = {1, 1, 1, 1};
    EXPECT_FALSE(f1.readBytes(0xFFFFE, 4, tail));
    EXPECT_THROW(f1.writeBytes(0xFFFFE, 4, tail), HException);
    EXPECT_TRUE(f1.readBytes(0xFFFFC, 4, tail));
}

// Assembles and links a program with the reset vector, into Intel hex at path.
void buildSumProgram(const QString &directory, const QString &image)
{
    QFile source(directory + QStringLiteral("/p.s"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("        .PUBLIC start\n"
                 "        .CODE\n"
                 "start:  MOV.W   #0x0A00, SP\n"
                 "        CLR.W   R6\n"
                 "        MOV.W   #10, R5\n"
                 "loop:   ADD.W   R5, R6\n"
                 "        DEC.W   R5\n"
                 "        JNZ     loop\n"
                 "        MOV.W   R6, &0x0200\n"
                 "        .DW     0x4343\n"
                 "        .PUBLIC vector\n"
                 "        .CONST\n"
                 "        .KEEP\n"
                 "vector: .DW     start\n");
    source.close();
    const QString object = directory + QStringLiteral("/p.kxo");
    QProcess has;
    has.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/has"), {source.fileName(), "-o", object});
    ASSERT_TRUE(has.waitForFinished(60000));
    ASSERT_EQ(has.exitCode(), 0) << has.readAllStandardError().toStdString();
    QProcess mclink;
    mclink.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/mclink"),
                 {"-l-", "-TCODE=0x1100-0xFFDF", "-TCONST=0xFFFE-0xFFFF", "-Fhex", "-o", image, object});
    ASSERT_TRUE(mclink.waitForFinished(60000));
    ASSERT_EQ(mclink.exitCode(), 0) << mclink.readAllStandardError().toStdString();
}

// A program assembled and linked by the suite, downloaded through the generic engine as
// Intel hex, runs to its breakpoint word with the expected registers and cycles.
TEST_F(Simulator, DownloadedProgramRunsToTheBreakpointWord)
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("p.hex"));
    buildSumProgram(dir.path(), image);
    if (HasFatalFailure())
        return;
    MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
    IntelHexLoadFile file(image);
    f1.downloadLoadFile(&file, image, false, false);
    f1.reset(true, false);
    EXPECT_EQ(f1.registerInterface()->pc(), 0x1100u);
    f1.go();
    EXPECT_EQ(f1.peekUint16(0x200), 55u);
    EXPECT_EQ(f1.registerInterface()->get(6), 55u);
    // 2 + 1 + 2 set-up, ten rounds of 1 + 1 + 2, then MOV R6,&0x200 (4).
    EXPECT_EQ(f1.cycleCount(), 49u);
    EXPECT_EQ(f1.peekUint16(f1.registerInterface()->pc()), 0x4343u);
}

// The same image on mspdebug's simulator, stopped at the breakpoint word's address: the
// registers agree, and so do the cycles of its tracer once its count for the constant #1
// (3 cycles where the core counts every constant-generator source as a register, 1) is
// taken out: DEC.W R5 runs ten times, 2 cycles more each.
TEST_F(Simulator, MatchesMspdebugOnTheSameImage)
{
    const QString mspdebug = QStandardPaths::findExecutable(QStringLiteral("mspdebug"));
    if (mspdebug.isEmpty())
        GTEST_SKIP() << "mspdebug is not installed";
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("p.hex"));
    buildSumProgram(dir.path(), image);
    if (HasFatalFailure())
        return;
    MSP430Monitor &f1 = connect(QStringLiteral("MSP430F149"));
    IntelHexLoadFile file(image);
    f1.downloadLoadFile(&file, image, false, false);
    f1.reset(true, false);
    f1.go();
    const uint32_t stop = f1.registerInterface()->pc();

    QProcess oracle;
    oracle.start(mspdebug, {"-n", "-q", "sim", "prog " + image, "reset", "simio add tracer t",
                            QStringLiteral("setbreak 0x%1").arg(stop, 0, 16), "run", "regs", "simio info t"});
    ASSERT_TRUE(oracle.waitForFinished(60000));
    const QString output = QString::fromUtf8(oracle.readAllStandardOutput());
    static const QRegularExpression regPattern(QStringLiteral("\\(\\s*(PC|SP|SR|R\\d+):\\s*([0-9a-f]+)\\)"));
    uint32_t registers[16] = {};
    int seen = 0;
    auto it = regPattern.globalMatch(output);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1);
        const int number = name == "PC" ? 0 : name == "SP" ? 1 : name == "SR" ? 2 : name.mid(1).toInt();
        registers[number] = m.captured(2).toUInt(nullptr, 16);
        ++seen;
    }
    ASSERT_GE(seen, 16) << output.toStdString();
    for (int r = 0; r < 16; ++r) {
        if (r == 3)
            continue; // the constant generator's own contents differ between the two
        EXPECT_EQ(f1.registerInterface()->get(r), registers[r]) << "R" << r;
    }
    static const QRegularExpression clockPattern(QStringLiteral("MCLK:\\s+(\\d+)"));
    const QRegularExpressionMatch clock = clockPattern.match(output);
    ASSERT_TRUE(clock.hasMatch()) << output.toStdString();
    EXPECT_EQ(f1.cycleCount() + 10 * 2, clock.captured(1).toULongLong());
}

} // namespace
