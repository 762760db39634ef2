// The simulator's peripheral script: loaded into its own context at connect, called with the
// protocol's texts on reads, writes, resets and interrupt polls, its errors as HException.
#include "SimulatorHost.h"

#include "core/HException.h"
#include "target/simulator/MSP430DeviceLibrary.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PeripheralScript : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (monitor && monitor->isConnected())
            monitor->disconnect();
        MSP430DeviceLibrary::release();
    }
    MSP430Monitor &connect(const char *script, bool enabled = true)
    {
        const QString path = directory.filePath(QStringLiteral("peripherals.js"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        host.byName[QStringLiteral("Target")] = QStringLiteral("MSP430F149");
        host.properties[QStringLiteral("peripheralFile")] = path;
        host.properties[QStringLiteral("enablePeripheralFile")] = enabled ? QStringLiteral("Yes") : QStringLiteral("No");
        monitor = std::make_unique<MSP430Monitor>(&host);
        monitor->connect(QString(), false);
        return *monitor;
    }
    // What the script echoed, one log line per Echo.
    QStringList echoed() const { return host.linesStartingWith(QStringLiteral("msg ")); }
    std::string failure(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const HException &e) {
            return e.message();
        }
        return "(no exception)";
    }

    QTemporaryDir directory;
    SimulatorHost host;
    std::unique_ptr<MSP430Monitor> monitor;
};

const char echoingScript[] =
    "function connect(device) { WScript.Echo('connect ' + device); }\n"
    "function reset() { WScript.Echo('reset'); }\n"
    "function loadPeripheral(address, size, debug) {\n"
    "  WScript.Echo('load ' + address + ' ' + size + ' ' + debug); return 0x1234; }\n"
    "function storePeripheral(address, size, value) { WScript.Echo('store ' + address + ' ' + size + ' ' + value); }\n"
    "function pollForInterrupts(elapsed) { return -1; }\n";

TEST_F(PeripheralScript, DisabledNothingIsEvaluated)
{
    MSP430Monitor &f1 = connect(echoingScript, false);
    EXPECT_FALSE(f1.isActive());
    f1.image()->bytes()[0x21] = 0x5A;
    EXPECT_EQ(f1.peekByte(0x21), 0x5Au);
    EXPECT_TRUE(echoed().isEmpty()) << echoed().join(u'\n').toStdString();
}

TEST_F(PeripheralScript, CallsCarryTheProtocolsArguments)
{
    EXPECT_EQ(PeripheralScriptCalls::loadPeripheral(0x21, 1, true), QStringLiteral("loadPeripheral(0x21, 0x1, true)\n"));
    EXPECT_EQ(PeripheralScriptCalls::loadPeripheral(0x120, 2, false),
              QStringLiteral("loadPeripheral(0x120, 0x2, false)\n"));
    MSP430Monitor &f1 = connect(echoingScript);
    EXPECT_TRUE(f1.isActive());
    EXPECT_EQ(f1.peekByte(0x21), 0x34u); // the low byte of the answer
    // MOV &0x0120,R5; MOV #0x5A80,&0x0120; breakpoint word.
    loadWords(f1, 0x1100, {0x4215, 0x0120, 0x40B2, 0x5A80, 0x0120, 0x4343});
    f1.go();
    EXPECT_EQ(f1.registerInterface()->get(5), 0x1234u);
    QStringList calls = echoed();
    calls.removeDuplicates();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("msg connect MSP430F149"), QStringLiteral("msg load 33 1 true"),
                                  QStringLiteral("msg reset"), QStringLiteral("msg load 288 2 false"),
                                  QStringLiteral("msg store 288 2 23168")}));
}

// Each access the program makes is one call of the script, so peripherals whose reads have
// side effects (a receive buffer, a flag cleared on read) see each read once. The core reads
// the destination of every double-operand instruction, MOV included, so a MOV to a peripheral
// is a load followed by a store, as a read-modify-write is.
TEST_F(PeripheralScript, EachProgramAccessIsOneCallOfTheScript)
{
    MSP430Monitor &f1 = connect(echoingScript);
    const struct {
        std::vector<uint16_t> code;
        QStringList calls;
    } cases[] = {
        // MOV &0x0120,R5
        {{0x4215, 0x0120}, {QStringLiteral("msg load 288 2 false")}},
        // MOV.B &0x0021,R5
        {{0x4255, 0x0021}, {QStringLiteral("msg load 33 1 false")}},
        // MOV #0x5A80,&0x0120
        {{0x40B2, 0x5A80, 0x0120}, {QStringLiteral("msg load 288 2 false"), QStringLiteral("msg store 288 2 23168")}},
        // MOV.B R5,&0x0021
        {{0x45C2, 0x0021}, {QStringLiteral("msg load 33 1 false"), QStringLiteral("msg store 33 1 52")}},
        // MOV @R6,R5 with R6 at the peripheral
        {{0x4625}, {QStringLiteral("msg load 288 2 false")}},
        // BIS #1,&0x0120
        {{0xD392, 0x0120}, {QStringLiteral("msg load 288 2 false"), QStringLiteral("msg store 288 2 4661")}},
        // CMP #0,&0x0120
        {{0x9382, 0x0120}, {QStringLiteral("msg load 288 2 false")}},
    };
    for (const auto &entry : cases) {
        std::vector<uint16_t> code = entry.code;
        code.push_back(0x4343);
        SCOPED_TRACE(QString::number(code.front(), 16).toStdString());
        f1.pokeUint16Array(0x1100, uint32_t(code.size()), code.data());
        // The run loop, then a single step.
        for (int pass = 0; pass < 2; ++pass) {
            f1.registerInterface()->set(5, 0x34);
            f1.registerInterface()->set(6, 0x120);
            f1.registerInterface()->setPC(0x1100);
            const qsizetype before = echoed().size();
            if (pass == 0)
                f1.go();
            else
                f1.singleStep();
            EXPECT_EQ(echoed().mid(before).join(u'|').toStdString(), entry.calls.join(u'|').toStdString()) << "pass " << pass;
        }
    }
}

TEST_F(PeripheralScript, AnUndefinedAnswerReads205)
{
    MSP430Monitor &f1 = connect("function connect() {}\nfunction loadPeripheral() {}\n");
    EXPECT_EQ(f1.peekByte(0x21), 205u);
    EXPECT_EQ(f1.peekUint16(0x120), 205u);
}

TEST_F(PeripheralScript, ScriptErrorsBecomeExceptions)
{
    MSP430Monitor &f1 = connect("function connect() {}\n"
                                "function loadPeripheral(a) { if (a == 0x21) throw new Error('sensor broken');"
                                " throw 'plain'; }\n"
                                "function storePeripheral() { nosuchfunction(); }\n");
    // An error object's message comes with its place in the script.
    const std::string place = directory.filePath(QStringLiteral("peripherals.js")).toStdString() + ":2: ";
    EXPECT_EQ(failure([&] { f1.peekByte(0x21); }), place + "sensor broken");
    EXPECT_EQ(failure([&] { f1.peekByte(0x22); }), "Uncaught exception: plain");
    EXPECT_NE(failure([&] { f1.pokeByte(0x22, 1); }), "(no exception)");
    // The context survives its errors.
    EXPECT_EQ(failure([&] { f1.peekByte(0x21); }), place + "sensor broken");
}

// Endless recursion exhausts the engine's stack: that run of the script ends with the error and
// its place, the simulator goes on and the script answers the next access.
TEST_F(PeripheralScript, TheEnginesFatalErrorEndsOnlyThatRun)
{
    MSP430Monitor &f1 = connect("function connect() {}\n"
                                "function deep(n) {\n  return deep(n + 1) + 1;\n}\n"
                                "function loadPeripheral(a) { return a == 0x21 ? deep(0) : 7; }\n");
    const std::string place = directory.filePath(QStringLiteral("peripherals.js")).toStdString() + ":3: ";
    EXPECT_EQ(failure([&] { f1.peekByte(0x21); }), place + "virtual machine stack too small");
    EXPECT_EQ(f1.peekByte(0x22), 7u);
    EXPECT_EQ(failure([&] { f1.peekByte(0x21); }), place + "virtual machine stack too small");
}

TEST_F(PeripheralScript, AScriptWithoutConnectFailsTheConnection)
{
    EXPECT_EQ(failure([&] { connect("var x = 1;\n"); }),
              "peripheral script " + directory.filePath(QStringLiteral("peripherals.js")).toStdString() +
                  " defines no function connect(device)");
    EXPECT_FALSE(monitor->isActive());
}

TEST_F(PeripheralScript, ARaisedVectorWakesTheProgram)
{
    MSP430Monitor &f1 = connect("var polls = 0;\nfunction connect() {}\nfunction reset() { polls = 0; }\n"
                                "function pollForInterrupts(elapsed) { return ++polls < 3 ? -1 : 0xFFEA; }\n");
    // 1100: MOV #0xA00,SP; 1104: BIS #0xF8,SR (asleep with interrupts on); 1108: JMP 1104.
    // The handler of vector 5 (0xFFEA) is the breakpoint word at 0x1200.
    loadWords(f1, 0x1100, {0x4031, 0x0A00, 0xD032, 0x00F8, 0x3FFD});
    const uint16_t handler[] = {0x4343};
    f1.pokeUint16Array(0x1200, 1, handler);
    const uint16_t vector = 0x1200;
    f1.pokeUint16Array(0xFFEA, 1, &vector);
    f1.go();
    EXPECT_EQ(f1.registerInterface()->pc(), 0x1200u);
    EXPECT_EQ(f1.peekUint16(0x9FE), 0x1108u);
}

TEST_F(PeripheralScript, AMinusOnePollRaisesNothing)
{
    MSP430Monitor &f1 = connect("var polls = 0;\nfunction connect() {}\nfunction reset() {}\n"
                                "function pollForInterrupts(elapsed) { polls++; return -1; }\n"
                                "function loadPeripheral() { return polls; }\n");
    loadWords(f1, 0x1100, {0x4031, 0x0A00, 0xD032, 0x00F8, 0x3FFD});
    host.onEvents = [&] { f1.stop(); };
    f1.go();
    EXPECT_NE(f1.registerInterface()->pc(), 0x1200u);
    EXPECT_GT(f1.peekByte(0x21), 0u);
}

// A busy program with interrupts on, and a script that raises a vector at every seventh poll:
// the polls that must do something end the straight rounds in the middle. The run without trace
// (straight rounds) and the traced one (an ordinary step each) must take the same interrupts at
// the same instructions and leave the same registers, cycles, count and memory.
TEST_F(PeripheralScript, InterruptsRaisedWhileRunningStraightComeAtTheOrdinaryStepsTimes)
{
    struct Outcome {
        uint32_t registers[16];
        uint64_t cycles;
        uint32_t instructions;
        uint32_t handled;
    };
    const auto run = [&](bool traced) {
        host.properties[QStringLiteral("traceBufferSize")] = QStringLiteral("0");
        MSP430Monitor &f1 = connect("var polls = 0;\nfunction connect() {}\nfunction reset() { polls = 0; }\n"
                                    "function pollForInterrupts(elapsed) { return ++polls % 7 == 0 ? 0xFFEA : -1; }\n");
        // 1100: MOV #0xA00,SP; EINT; 1106: ADD R5,R6; XOR R6,R7; INC R5; JMP 1106.
        // The handler of vector 5: INC &0x0200; RETI.
        loadWords(f1, 0x1100, {0x4031, 0x0A00, 0xD232, 0x5506, 0xE607, 0x5315, 0x3FFC});
        const uint16_t handler[] = {0x5392, 0x0200, 0x1300};
        f1.pokeUint16Array(0x1200, 3, handler);
        const uint16_t vector = 0x1200;
        f1.pokeUint16Array(0xFFEA, 1, &vector);
        f1.setTraceEnabled(traced);
        host.eventCalls = 0;
        host.onEvents = [&] {
            if (host.eventCalls >= 12)
                f1.stop();
        };
        f1.go();
        Outcome outcome{};
        for (int r = 0; r < 16; ++r)
            outcome.registers[r] = f1.registerInterface()->get(r);
        outcome.cycles = f1.cycleCount();
        outcome.instructions = f1.instructionCount();
        outcome.handled = f1.peekUint16(0x200);
        f1.disconnect();
        host.onEvents = nullptr;
        return outcome;
    };
    const Outcome straight = run(false);
    const Outcome ordinary = run(true);
    EXPECT_GT(straight.handled, 10u);
    EXPECT_EQ(straight.handled, ordinary.handled);
    EXPECT_EQ(straight.cycles, ordinary.cycles);
    EXPECT_EQ(straight.instructions, ordinary.instructions);
    for (int r = 0; r < 16; ++r)
        EXPECT_EQ(straight.registers[r], ordinary.registers[r]) << "R" << r;
}

} // namespace
