// The base answers of the debugger interface against the fake debugger: neutral results,
// address arithmetic at both ends of the address space, breakpoint texts and the session
// breakpoints, and the fake's own contract that later window tests rely on.
#include "testing/FakeDebugger.h"

#include <gtest/gtest.h>

namespace {

TEST(DebuggerInterface, BaseAnswers)
{
    FakeDebugger d;
    EXPECT_TRUE(d.disassemblyModes().isEmpty());
    d.setDisassemblyMode(QStringLiteral("Mixed"));
    EXPECT_EQ(d.disassemblyMode(), QStringLiteral("Mixed"));
    EXPECT_EQ(d.executeLabel(), QStringLiteral("Execute"));
    EXPECT_EQ(d.wordSize(), d.addressSize());
    EXPECT_EQ(d.programCounterName(), QStringLiteral("PC"));
    EXPECT_EQ(d.stackPointerName(), QStringLiteral("SP"));
    EXPECT_TRUE(d.breakpointAccessTypeNames().isEmpty());
    EXPECT_TRUE(d.breakpointActionNames().isEmpty());
    EXPECT_TRUE(d.hardwareTriggerList(QString()).isEmpty());
    EXPECT_TRUE(d.traceSourceNames().isEmpty());
    EXPECT_FALSE(d.supportsExecutionCounts());
    EXPECT_FALSE(d.isTraceEnabled());
    EXPECT_EQ(d.traceEntryCount(0xFF), 0u);
    unsigned address = 0, count = 0, index = 0;
    std::uint64_t timestamp = 0;
    int kind = 0;
    QString text = QStringLiteral("stale");
    EXPECT_FALSE(d.nextExecutionCount(address, count, 0, text));
    EXPECT_FALSE(d.nextTraceEntry(0xFF, address, timestamp, text, kind, index));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(d.supportsInterruptControl());
    EXPECT_TRUE(d.supportsListDisplay());
    EXPECT_FALSE(d.hostFlag());
    EXPECT_EQ(d.hostLimit1(), 256);
    EXPECT_EQ(d.hostLimit2(), 256);
    EXPECT_FALSE(d.stepUsingHardwareStep());
    EXPECT_EQ(d.threadLocalStorage(), 0u);
    EXPECT_TRUE(d.threadsScriptName(0x1234).isEmpty());
    EXPECT_EQ(d.reserved129(7), 0);
}

struct AddressCase {
    unsigned address, n, before, after;
};

class AddressArithmetic : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressArithmetic, SaturatesAtTheEnds)
{
    FakeDebugger d;
    const AddressCase &c = GetParam();
    EXPECT_EQ(d.addressBefore(c.address, c.n), c.before);
    EXPECT_EQ(d.addressAfter(c.address, c.n), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressArithmetic,
                         ::testing::Values(AddressCase{0x10, 0x100, 0, 0x110},
                                           AddressCase{0xFFFFFF80, 0x100, 0xFFFFFE80, 0xFFFFFFFF},
                                           AddressCase{0x100, 0x100, 0, 0x200},
                                           AddressCase{0xFFFFFEFF, 0x100, 0xFFFFFDFF, 0xFFFFFFFF},
                                           AddressCase{0, 0, 0, 0}));

TEST(DebuggerBreakpoint, Texts)
{
    DebuggerBreakpoint one(0x4400, 1);
    EXPECT_EQ(one.rangeText(), QStringLiteral("0x4400"));
    EXPECT_EQ(one.addressText(), QStringLiteral("0x4400"));
    DebuggerBreakpoint none(0x4400, 0);
    EXPECT_EQ(none.rangeText(), QStringLiteral("0x4400"));
    DebuggerBreakpoint word(0x200, 2);
    EXPECT_EQ(word.rangeText(), QStringLiteral("0x200-0x201"));
    DebuggerBreakpoint reg(0, 2);
    reg.setRegister(5);
    EXPECT_EQ(reg.addressText(), QStringLiteral("@r5"));
    EXPECT_TRUE(one.isSet());
    EXPECT_TRUE(one.isValid());
    EXPECT_FALSE(one.isPermanent());
}

TEST(DebuggerInterface, SessionBreakpointsAreKeptUnsetAndForgotten)
{
    FakeDebugger d;
    DebuggerBreakpoint *startup = d.createExpressionBreakpoint({}, QStringLiteral("0x4400"), {}, 0, false, true, {}, {});
    DebuggerBreakpoint *initial = d.createExpressionBreakpoint({}, QStringLiteral("0x4410"), {}, 0, false, true, {}, {});
    ASSERT_TRUE(startup->isSet());
    d.setStartupCompletionBreakpoint(startup);
    d.setInitialBreakpoint(initial);
    EXPECT_FALSE(startup->isSet());
    EXPECT_FALSE(initial->isSet());
    EXPECT_EQ(d.startupCompletionBreakpoint(), startup);
    EXPECT_EQ(d.initialBreakpoint(), initial);
    d.resetSession(0);
    EXPECT_EQ(d.startupCompletionBreakpoint(), nullptr);
    EXPECT_EQ(d.initialBreakpoint(), nullptr);
}

TEST(FakeDebugger, ContractOfTheScriptableFake)
{
    FakeDebugger d;
    d.frames.push_back(std::make_unique<Frame>());
    d.frames[0]->setRegister(0, 0x4400);
    d.frames[0]->setRegister(1, 0x2400);
    EXPECT_EQ(d.frame(-1), nullptr);
    EXPECT_EQ(d.frame(d.frameCount()), nullptr);
    ASSERT_NE(d.frame(0), nullptr);
    EXPECT_EQ(d.frame(0)->registerValue(0), 0x4400u);
    EXPECT_EQ(d.frame(0)->registerValue(9), 0u);

    QString program, function;
    FilePath file;
    int line = 0;
    unsigned call = 0, sp = 0;
    EXPECT_FALSE(d.frameSourceLocation(nullptr, program, file, function, line, call, sp));
    EXPECT_TRUE(d.frameSourceLocation(d.frame(0), program, file, function, line, call, sp));
    EXPECT_EQ(sp, 0x2400u);

    EXPECT_EQ(d.registerIndex(QStringLiteral("SP")), 1);
    EXPECT_EQ(d.registerIndex(QStringLiteral("R2")), 2);
    EXPECT_EQ(d.registerIndex(QStringLiteral("nope")), -1);

    try {
        d.createExpressionBreakpoint({}, QStringLiteral("main +"), {}, 0, false, false, {}, {});
        FAIL() << "no failure thrown";
    } catch (const DebuggerBreakpointFailure &failure) {
        EXPECT_EQ(failure.message(), QStringLiteral("Invalid expression"));
    }
    EXPECT_THROW(d.createSourceBreakpoint({}, FilePath("main.c"), 3, 0, false, false, {}, {}),
                 DebuggerBreakpointFailure);
    EXPECT_THROW(d.readMemoryElements({}, 0, 4, 1, false, nullptr), MemoryAccessException);

    d.createExpressionBreakpoint({}, QStringLiteral("0x10"), {}, 0, false, false, {}, {});
    d.createExpressionBreakpoint({}, QStringLiteral("0x20"), {}, 0, false, false, {}, {});
    d.deleteBreakpoint(nullptr);
    EXPECT_EQ(d.breakpointCount(), 0u);
}

TEST(DebuggerInterface, SourceLocationRangeUsesTheLineStart)
{
    FakeDebugger d;
    d.sourceLines[0x4400] = {QStringLiteral("/src/main.c"), 12};
    FilePath file;
    int line = 0;
    unsigned start = 0;
    EXPECT_TRUE(d.sourceLocationRange(0x4400, file, line, start));
    EXPECT_EQ(file.path(), QStringLiteral("/src/main.c"));
    EXPECT_EQ(line, 12);
    EXPECT_EQ(start, 0x4400u);
    EXPECT_FALSE(d.sourceLocationRange(0x5000, file, line, start));
}

} // namespace
