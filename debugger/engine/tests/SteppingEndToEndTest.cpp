// Source-level debugging of an assembled program with nested calls on the simulator: line
// breakpoints, steps over, into and out of calls, the call stack, conditional data breakpoints,
// expressions and disassembly, all through the engine as the IDE drives it.
#include "EngineTestSupport.h"

#include "debugger/engine/MSP430DebuggerEvaluator.h"
#include "target/TargetBreakpoint.h"
#include "target/testsupport/FakeTarget.h"
#include "target/testsupport/RecordingHelperFunctions.h"

#include <algorithm>

namespace {

// Line numbers below are those of this text.
const char NestedProgram[] = R"(; nested calls: start -> main -> outer -> inner, five passes
        .PUBLIC start, main, loop, outer, inner, after, done, counter, level
        .BSS
counter:        .DS.W   1
level:          .DS.W   1
        .CODE
start:  MOV.W   #0x0A00, SP
        CLR.W   &counter
        CALL    #main
done:   JMP     done
main:   CALL    #outer
loop:   INC.W   &counter
        CMP.W   #5, &counter
        JNZ     main
        RET
outer:  MOV.W   #1, &level
        CALL    #inner
after:  MOV.W   #3, &level
        RET
inner:  MOV.W   #2, &level
        MOV.W   &counter, R12
        RET
        .VECTORS
        .KEEP
vector: .DW     start
)";

constexpr int CallInnerLine = 17;
constexpr int InnerLine = 20;

class SteppingTest : public EngineSession {
protected:
    void SetUp() override
    {
        EngineSession::SetUp();
        if (!HasFatalFailure())
            load("nest", NestedProgram);
        // The file as the program names it (the tools record it in lower case).
        const QStringList files = debugger->sourceFileNames(QString());
        ASSERT_EQ(files.size(), 1);
        source = FilePath(files.front());
    }

    DebuggerBreakpoint *lineBreakpoint(int line)
    {
        return debugger->createSourceBreakpoint(QString(), source, line, 0, false, false, QString(), QString());
    }
    uint32_t pc() { return uint32_t(debugger->frame(0)->registerValue(0)); }
    uint16_t word(const char *name) { return uint16_t(monitor->peekUint16(symbol(name))); }

    FilePath source;
};

TEST_F(SteppingTest, LineBreakpointStopsAtTheLineAndTheCallStackShowsEveryFrame)
{
    DebuggerBreakpoint *breakpoint = lineBreakpoint(InnerLine);
    ASSERT_NE(breakpoint, nullptr);
    EXPECT_EQ(breakpoint->address(), symbol("inner"));
    debugger->startExecution(QStringLiteral("start"), false);
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_EQ(pc(), symbol("inner"));
    EXPECT_EQ(debugger->breakpointAddressMap(), QList<DebuggerBreakpoint *>{breakpoint});

    // inner <- outer (at after) <- main (at loop) <- start (at done).
    ASSERT_GE(debugger->frameCount(), 4);
    EXPECT_EQ(debugger->frame(1)->registerValue(0), symbol("after"));
    EXPECT_EQ(debugger->frame(2)->registerValue(0), symbol("loop"));
    EXPECT_EQ(debugger->frame(3)->registerValue(0), symbol("done"));
    EXPECT_EQ(debugger->frame(1)->registerValue(1), 0x9FCu);
    EXPECT_EQ(debugger->frame(3)->registerValue(1), 0xA00u);
    QString function;
    int line = 0;
    ASSERT_TRUE(frameLine(*debugger, 1, line, &function));
    EXPECT_EQ(line, CallInnerLine); // the call, not the line after it
    EXPECT_EQ(function, QStringLiteral("after")); // the nearest code label
}

TEST_F(SteppingTest, StepOverIntoAndOutOfCalls)
{
    DebuggerBreakpoint *breakpoint = lineBreakpoint(CallInnerLine);
    ASSERT_NE(breakpoint, nullptr);
    debugger->startExecution(QStringLiteral("start"), false);
    ASSERT_TRUE(pollUntilStopped());
    ASSERT_EQ(pc(), breakpoint->address());

    // Over the call: inner has run and the stop is on the next line.
    debugger->stepOver(false);
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_EQ(pc(), symbol("after"));
    EXPECT_EQ(word("level"), 2u);
    EXPECT_EQ(debugger->breakpointAddressMap().size(), 0);

    // The next pass: into the call, then out of it again.
    debugger->go();
    ASSERT_TRUE(pollUntilStopped());
    ASSERT_EQ(pc(), breakpoint->address());
    debugger->stepInto(false);
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_EQ(pc(), symbol("inner"));
    EXPECT_EQ(word("level"), 1u);
    debugger->stepInto(false);
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_EQ(pc(), symbol("inner") + 4); // MOV.W #2,&level: a constant generator and the address
    debugger->stepOut(debugger->frame(1));
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_EQ(pc(), symbol("after"));
    EXPECT_EQ(word("level"), 2u);
    ASSERT_GE(debugger->frameCount(), 3);
    EXPECT_EQ(debugger->frame(1)->registerValue(0), symbol("loop"));

    // By instruction: one instruction at a time, over a call as one.
    debugger->stepOver(true);
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_EQ(pc(), symbol("after") + 6);
    EXPECT_EQ(word("level"), 3u);
}

TEST_F(SteppingTest, StepOutStopsFirstAtABreakpointOnTheWay)
{
    DebuggerBreakpoint *inner = lineBreakpoint(InnerLine);
    ASSERT_NE(inner, nullptr);
    debugger->startExecution(QStringLiteral("start"), false);
    ASSERT_TRUE(pollUntilStopped());
    debugger->deleteBreakpoint(inner);
    DebuggerBreakpoint *ret = debugger->createExpressionBreakpoint(EvaluationContext(), QStringLiteral("after"),
                                                                   QString(), 0, false, false, QString(), QString());
    ASSERT_NE(ret, nullptr);
    // Out of outer to loop: the breakpoint at after comes first and takes the run-to with it.
    debugger->stepOut(debugger->frame(2));
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_EQ(pc(), symbol("after"));
    debugger->deleteBreakpoint(ret);
    debugger->go();
    // Nothing is left to stop at: the run ends at the loop's end only by the test's limit.
    for (int i = 0; i < 200 && !debugger->poll(); ++i) {
    }
    EXPECT_EQ(word("counter"), 5u);
}

TEST_F(SteppingTest, ConditionalBreakpointStopsOnlyWhenTheConditionHolds)
{
    DebuggerBreakpoint *breakpoint = debugger->createExpressionBreakpoint(
        EvaluationContext(), QStringLiteral("counter == 3"), QStringLiteral("Write"), 0, false, false, QString(),
        QString());
    ASSERT_NE(breakpoint, nullptr);
    debugger->startExecution(QStringLiteral("start"), false);
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_EQ(word("counter"), 3u);
    // The stop comes right after the write, in main.
    EXPECT_EQ(pc(), symbol("loop") + 4);
    debugger->go();
    for (int i = 0; i < 200 && !debugger->poll(); ++i) {
    }
    EXPECT_EQ(word("counter"), 5u);
}

TEST_F(SteppingTest, WithoutAnAccessKindCodeIsAPlaceAndDataIsWatched)
{
    auto create = [&](const char *text) {
        return dynamic_cast<VobjBreakpoint *>(debugger->createExpressionBreakpoint(
            EvaluationContext(), QString::fromLatin1(text), QString(), 0, false, false, QString(), QString()));
    };
    VobjBreakpoint *code = create("inner");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->record->accessType, uint32_t(monitor->defaultCodeAccessType()));
    EXPECT_EQ(code->record->length, 1u);
    VobjBreakpoint *data = create("counter == 2");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->record->accessType, uint32_t(monitor->defaultDataAccessType()));
    EXPECT_EQ(data->record->length, 2u);

    debugger->startExecution(QStringLiteral("start"), false);
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_EQ(pc(), symbol("inner"));
    debugger->deleteBreakpoint(code);
    debugger->go();
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_EQ(word("counter"), 2u);
}

TEST_F(SteppingTest, MaskedConditionStopsOnlyWhenTheMaskedBitsMatch)
{
    // counter runs 1 to 5: only 2 has the low bits 10.
    ASSERT_NE(debugger->createExpressionBreakpoint(EvaluationContext(), QStringLiteral("(counter & 3) == 2"),
                                                   QStringLiteral("Write"), 0, false, false, QString(), QString()),
              nullptr);
    debugger->startExecution(QStringLiteral("start"), false);
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_EQ(word("counter"), 2u);
    debugger->go();
    bool stopped = false;
    for (int i = 0; i < 200 && !stopped; ++i)
        stopped = debugger->poll();
    EXPECT_EQ(word("counter"), 5u);
    EXPECT_EQ(pc(), symbol("done"));
}

TEST_F(SteppingTest, BreakpointConditionsBecomeChainsOfTerms)
{
    auto record = [&](const char *text) {
        auto *breakpoint = dynamic_cast<VobjBreakpoint *>(debugger->createExpressionBreakpoint(
            EvaluationContext(), QString::fromLatin1(text), QStringLiteral("Write"), 0, false, false, QString(),
            QString()));
        return breakpoint ? breakpoint->record : nullptr;
    };
    TargetBreakpoint *equal = record("counter == 3");
    ASSERT_NE(equal, nullptr);
    EXPECT_EQ(equal->comparison, uint32_t(TargetBreakpoint::Equal));
    EXPECT_TRUE(equal->dataValued);
    EXPECT_EQ(equal->address, symbol("counter"));
    EXPECT_EQ(equal->value, 3u);
    TargetBreakpoint *negated = record("!level");
    ASSERT_NE(negated, nullptr);
    EXPECT_EQ(negated->rangeMode, 1);
    EXPECT_FALSE(negated->dataValued);
    // The head of a chain is its last term.
    TargetBreakpoint *chain = record("counter > 1 && level == 2");
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->address, symbol("level"));
    ASSERT_NE(chain->nextAnd, nullptr);
    EXPECT_EQ(chain->nextAnd->address, symbol("counter"));
    EXPECT_EQ(chain->nextAnd->comparison, uint32_t(TargetBreakpoint::Greater));

    // With || at the top the terms are joined as alternatives.
    TargetBreakpoint *either = record("counter && level || !counter");
    ASSERT_NE(either, nullptr);
    EXPECT_EQ(either->rangeMode, 1);
    EXPECT_EQ(either->nextAnd, nullptr);
    ASSERT_NE(either->nextOr, nullptr);
    EXPECT_EQ(either->nextOr->address, symbol("level"));
    ASSERT_NE(either->nextOr->nextOr, nullptr);
    EXPECT_EQ(either->nextOr->nextOr->address, symbol("counter"));

    // A masked comparison compares only the mask's bits; a plain number is one byte there.
    TargetBreakpoint *masked = record("(counter & 0xF0) == 0x10");
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->address, symbol("counter"));
    EXPECT_EQ(masked->length, 2u);
    EXPECT_EQ(masked->mask, 0xF0u);
    EXPECT_EQ(masked->value, 0x10u);
    EXPECT_EQ(masked->comparison, uint32_t(TargetBreakpoint::Equal));
    TargetBreakpoint *unmasked = record("counter != 2");
    ASSERT_NE(unmasked, nullptr);
    EXPECT_EQ(unmasked->mask, 0xFFFFFFFFu);
    TargetBreakpoint *range = record("0x200");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->address, 0x200u);
    EXPECT_EQ(range->length, 1u);
    EXPECT_FALSE(range->dataValued);

    struct Failure {
        const char *text;
        const char *message;
    };
    for (const Failure &f : {Failure{"!(counter == 3)", "! only applicable to range expressions"},
                             Failure{"1.5", "Expression has no address"},
                             Failure{"(counter & level) == 1", "Constant required for rhs of mask"},
                             Failure{"counter == level", "Constant required for rhs"},
                             Failure{"5 == 3", "Symbol required for lhs"},
                             Failure{"nothing == 1", "nothing symbol not found"}}) {
        try {
            debugger->createExpressionBreakpoint(EvaluationContext(), QString::fromLatin1(f.text),
                                                 QStringLiteral("Write"), 0, false, false, QString(), QString());
            ADD_FAILURE() << f.text << ": no failure";
        } catch (const DebuggerBreakpointFailure &failure) {
            EXPECT_EQ(failure.message(), QString::fromLatin1(f.message)) << f.text;
        }
    }
}

TEST_F(SteppingTest, ExpressionsAndDisassemblyAtAStop)
{
    ASSERT_NE(lineBreakpoint(InnerLine), nullptr);
    debugger->startExecution(QStringLiteral("start"), false);
    ASSERT_TRUE(pollUntilStopped());
    ExpressionValue value;
    ASSERT_TRUE(debugger->evaluate(EvaluationContext(), QStringLiteral("level + 10"), value));
    EXPECT_EQ(value.toInt64(), 11);
    ASSERT_TRUE(debugger->evaluate(EvaluationContext(), QStringLiteral("*(int *)&level"), value));
    EXPECT_EQ(value.toInt64(), 1);
    debugger->assign(EvaluationContext(), QStringLiteral("counter"), QStringLiteral("4"));
    EXPECT_EQ(word("counter"), 4u);
    ASSERT_TRUE(debugger->evaluate(EvaluationContext(), QStringLiteral("@SP"), value));
    EXPECT_EQ(value.toUInt64(), 0x9FAu);
    // Registers of a caller's frame are read but not written.
    EvaluationContext caller;
    caller.frame = debugger->frame(1);
    ASSERT_TRUE(debugger->evaluate(caller, QStringLiteral("@PC"), value));
    EXPECT_EQ(value.toUInt64(), symbol("after"));
    try {
        debugger->assign(caller, QStringLiteral("@R12"), QStringLiteral("1"));
        ADD_FAILURE() << "no failure";
    } catch (const ParserException &failure) {
        EXPECT_EQ(failure.message(), QStringLiteral("cannot change the register value in this context"));
    }

    int length = 0;
    bool isBranch = false;
    unsigned target = 0;
    const QString line = debugger->disassembleInstruction(symbol("after") - 4, length, isBranch, target);
    EXPECT_EQ(line.mid(20).simplified(), QStringLiteral("CALL #0x%1").arg(symbol("inner"), 4, 16, QLatin1Char('0')));
    EXPECT_EQ(length, 4);
    EXPECT_TRUE(isBranch);
    EXPECT_EQ(target, symbol("inner"));
}

// The nested program over a target that has no breakpoint to give and records its reads.
class FakeTargetSession : public FakeTargetEngine {
protected:
    void SetUp() override
    {
        loadProgram("nest", NestedProgram);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(debugger->symbolValue(QStringLiteral("outer"), outer));
        ASSERT_TRUE(debugger->symbolValue(QStringLiteral("inner"), inner));
        target.registers.setPC(outer);
    }
    long singleSteps() const { return std::count(target.calls.begin(), target.calls.end(), "singleStep"); }

    uint32_t outer = 0;
    uint32_t inner = 0;
};

TEST_F(FakeTargetSession, LineStepWithoutABreakpointSingleStepsUntilTheLineIsLeft)
{
    if (HasFatalFailure())
        return;
    // Without hardware steps the failure reaches the caller and nothing runs.
    EXPECT_THROW(debugger->stepInto(false), DebuggerBreakpointFailure);
    EXPECT_EQ(singleSteps(), 0);

    debugger->hardwareStep = true;
    // Over a call the step needs its breakpoint after the call.
    EXPECT_THROW(debugger->stepOver(false), DebuggerBreakpointFailure);
    debugger->stepInto(false);
    EXPECT_EQ(singleSteps(), 1);
    // Still on the line (MOV.W #1,&level: a constant generator and the address, four bytes):
    // another single step, no stop.
    target.registers.setPC(outer + 2);
    EXPECT_FALSE(debugger->poll());
    EXPECT_EQ(singleSteps(), 2);
    target.registers.setPC(outer + 4);
    EXPECT_TRUE(debugger->poll());
    EXPECT_EQ(singleSteps(), 2);

    // An instruction step into uses the target's step alone.
    target.registers.setPC(inner);
    debugger->stepInto(true);
    EXPECT_EQ(singleSteps(), 3);
    EXPECT_TRUE(debugger->poll());
}

TEST_F(FakeTargetSession, UnwindingReadsTheStackInOneWindow)
{
    if (HasFatalFailure())
        return;
    uint32_t after = 0, loop = 0, done = 0;
    ASSERT_TRUE(debugger->symbolValue(QStringLiteral("after"), after));
    ASSERT_TRUE(debugger->symbolValue(QStringLiteral("loop"), loop));
    ASSERT_TRUE(debugger->symbolValue(QStringLiteral("done"), done));
    // Stopped at inner: the return addresses into outer, main and start, then nothing.
    target.code->setBytes(0x9F8, {uint8_t(after), uint8_t(after >> 8), uint8_t(loop), uint8_t(loop >> 8),
                                  uint8_t(done), uint8_t(done >> 8), 0, 0});
    target.registers.setPC(inner);
    target.registers.set(1, 0x9F8);
    target.code->calls.clear();
    debugger->refreshCallStack();
    ASSERT_EQ(debugger->frameCount(), 4);
    EXPECT_EQ(debugger->frame(1)->registerValue(0), after);
    EXPECT_EQ(debugger->frame(3)->registerValue(0), done);
    EXPECT_EQ(debugger->frame(3)->registerValue(1), 0x9FEu);
    EXPECT_EQ(target.code->callsStartingWith("read").size(), 1u);

    // A return address whose instruction before it is no call ends the list there.
    target.code->setBytes(0x9F8, {uint8_t(after + 4), uint8_t((after + 4) >> 8)});
    debugger->refreshCallStack();
    EXPECT_EQ(debugger->frameCount(), 1);
}

} // namespace
