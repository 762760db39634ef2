// The engine on the simulator: the program list, entry points, stops with ignore counts, the
// start breakpoints, symbol and line lookups, address arithmetic and the memory operations.
#include "EngineTestSupport.h"

#include "debugger/engine/MSP430DebuggerEvaluator.h"
#include "target/TargetBreakpoint.h"
#include "target/testsupport/FakeTarget.h"

#include <QThread>

#include <map>

namespace {

const char CountingProgram[] = R"(; counts five passes; a channel control word but no comm word
        .PUBLIC start, main, loop, done, vector, _dbgCntrlWord, ___dbgEnabled, counter
        .BSS
_dbgCntrlWord:  .DS.W   1
___dbgEnabled:  .DS.W   1
counter:        .DS.W   1
        .CODE
start:  MOV.W   #0x0A00, SP
        CLR.W   &counter
        CLR.W   &___dbgEnabled
main:   MOV.W   #5, R15
loop:   INC.W   &counter
        DEC.W   R15
        JNZ     loop
done:   .DW     0x4343
        JMP     done
        .VECTORS
        .KEEP
vector: .DW     start
)";

class VobjDebuggerTest : public EngineSession {
protected:
    void SetUp() override
    {
        EngineSession::SetUp();
        if (!HasFatalFailure())
            load("count", CountingProgram);
    }
};

TEST_F(VobjDebuggerTest, EntryPoints)
{
    const uint32_t start = symbol("start");
    const uint32_t main = symbol("main");
    struct Case {
        QString entry;
        uint32_t pc;
        QString error;
    } const cases[] = {
        {QString(), start, QString()},
        {QStringLiteral("0x%1").arg(main, 0, 16), main, QString()},
        {QStringLiteral("main"), main, QString()},
        {QStringLiteral("nosuch"), start, QStringLiteral("entry point symbol nosuch not found")},
    };
    for (const Case &c : cases) {
        debugger->errors.clear();
        monitor->registerInterface()->setPC(0x2000);
        debugger->startExecution(c.entry, true);
        EXPECT_EQ(monitor->registerInterface()->pc(), c.pc) << c.entry.toStdString();
        EXPECT_EQ(debugger->errors, c.error.isNull() ? QStringList() : QStringList{c.error}) << c.entry.toStdString();
        EXPECT_FALSE(debugger->isStopped());
    }
    // Started without staying stopped, the program runs to its breakpoint word.
    debugger->startExecution(QString(), false);
    EXPECT_TRUE(debugger->poll());
    EXPECT_EQ(monitor->peekUint16(symbol("counter")), 5u);
    EXPECT_EQ(monitor->registerInterface()->pc(), symbol("done"));
    ASSERT_EQ(debugger->frameCount(), 1);
    EXPECT_EQ(debugger->frame(0)->registerValue(0), symbol("done"));
    EXPECT_EQ(debugger->frame(1), nullptr);
    EXPECT_EQ(debugger->frame(-1), nullptr);
}

TEST_F(VobjDebuggerTest, IgnoreCountLetsEarlierHitsRunOn)
{
    DebuggerBreakpoint *breakpoint = debugger->createExpressionBreakpoint(EvaluationContext(), QStringLiteral("loop"),
                                                                          QString(), 2, false, false, QString(),
                                                                          QString());
    ASSERT_NE(breakpoint, nullptr);
    EXPECT_EQ(breakpoint->currentCount(), 2);
    EXPECT_EQ(breakpoint->addressText(), QStringLiteral("0x%1").arg(symbol("loop"), 0, 16));
    debugger->startExecution(QStringLiteral("start"), false);
    ASSERT_TRUE(pollUntilStopped());
    // The third arrival at the loop: two passes are done.
    EXPECT_EQ(monitor->peekUint16(symbol("counter")), 2u);
    EXPECT_EQ(breakpoint->currentCount(), 0);
    EXPECT_EQ(debugger->breakpointAddressMap(), QList<DebuggerBreakpoint *>{breakpoint});
    debugger->go();
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_EQ(monitor->peekUint16(symbol("counter")), 3u);
}

TEST_F(VobjDebuggerTest, TemporaryBreakpointGoesAtTheStopThatAcceptsIt)
{
    DebuggerBreakpoint *temporary = debugger->createExpressionBreakpoint(
        EvaluationContext(), QStringLiteral("done"), QString(), 0, false, true, QString(), QString());
    ASSERT_NE(temporary, nullptr);
    debugger->startExecution(QStringLiteral("start"), false);
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_TRUE(debugger->breakpointAddressMap().isEmpty());
    EXPECT_THROW(debugger->createExpressionBreakpoint(EvaluationContext(), QStringLiteral("no such thing"), QString(),
                                                      0, false, false, QString(), QString()),
                 DebuggerBreakpointFailure);
    try {
        debugger->createSourceBreakpoint(QString(), FilePath(QStringLiteral("elsewhere.c")), 3, 0, false, false,
                                         QString(), QString());
        ADD_FAILURE() << "no exception";
    } catch (const DebuggerBreakpointFailure &failure) {
        EXPECT_EQ(failure.message(), QStringLiteral("No code for breakpoint"));
    }
}

// Which start breakpoints a stop at main hits, and whether the stop is passed over.
struct StartCase {
    const char *name;
    bool initialIsStartup;
    bool otherBreakpoint;
    bool expected;
};

class StartBreakpoints : public VobjDebuggerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartBreakpoints, OnlyTheStartupPointAloneIsPassedOver)
{
    const StartCase &c = GetParam();
    auto make = [&] {
        return debugger->createExpressionBreakpoint(EvaluationContext(), QStringLiteral("main"), QString(), 0, false,
                                                    false, QString(), QString());
    };
    DebuggerBreakpoint *startup = make();
    ASSERT_NE(startup, nullptr);
    debugger->setStartupCompletionBreakpoint(startup);
    if (c.initialIsStartup)
        debugger->setInitialBreakpoint(startup);
    DebuggerBreakpoint *other = c.otherBreakpoint ? make() : nullptr;
    debugger->startExecution(QStringLiteral("start"), false);
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_EQ(debugger->breakpointAddressMap().size(), c.otherBreakpoint ? 2 : 1);
    EXPECT_EQ(debugger->checkStartBreakpoints(), c.expected);
    EXPECT_EQ(debugger->startupCompletionBreakpoint(), nullptr);
    EXPECT_EQ(debugger->initialBreakpoint(), nullptr);
    // Only the other breakpoint is left.
    const QList<DebuggerBreakpoint *> left = other ? QList<DebuggerBreakpoint *>{other} : QList<DebuggerBreakpoint *>();
    EXPECT_EQ(debugger->breakpointAddressMap(), left);
    // The program has a control word but no comm word: no channel, and the enable word is
    // left alone.
    EXPECT_FALSE(debugger->isDebugIOEnabled());
    EXPECT_EQ(monitor->peekUint16(symbol("___dbgEnabled")), 0u);
}

INSTANTIATE_TEST_SUITE_P(Stops, StartBreakpoints,
                         ::testing::Values(StartCase{"alone", false, false, true},
                                           StartCase{"alsoInitial", true, false, false},
                                           StartCase{"withAnother", false, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EngineSession, AnAddressWithoutAnyProgramIsAPlaceToStop)
{
    auto *breakpoint = dynamic_cast<VobjBreakpoint *>(debugger->createExpressionBreakpoint(
        EvaluationContext(), QStringLiteral("0x1100"), QString(), 0, false, false, QString(), QString()));
    ASSERT_NE(breakpoint, nullptr);
    EXPECT_EQ(breakpoint->record->accessType, uint32_t(monitor->defaultCodeAccessType()));
    EXPECT_EQ(breakpoint->record->address, 0x1100u);
}

TEST_F(VobjDebuggerTest, SourceLineWithCodeOnlyInTheSecondProgram)
{
    const uint32_t loop = symbol("loop");
    QString program;
    FilePath file;
    const int line = debugger->sourceLineOfAddress(loop, program, file);
    ASSERT_GT(line, 0);
    // A later program comes first in the list and knows nothing of the first one's file.
    QString other;
    buildProgram(dir.path(), QStringLiteral("other"),
                 "        .PUBLIC start\n        .CODE\nstart:  NOP\n        NOP\n        NOP\n", other);
    if (HasFatalFailure())
        return;
    debugger->loadSymbols(other, 0);
    ASSERT_EQ(debugger->programs().size(), 2u);
    ASSERT_NE(debugger->programs().front()->path(), path);
    DebuggerBreakpoint *breakpoint =
        debugger->createSourceBreakpoint(QString(), file, line, 0, false, false, QString(), QString());
    ASSERT_NE(breakpoint, nullptr);
    EXPECT_EQ(breakpoint->address(), loop);
}

TEST_F(VobjDebuggerTest, ProgramListKeepsOneEntryPerProgramAndPath)
{
    VobjDebugProgram *first = debugger->programs().front();
    debugger->loadSymbols(path, 0);
    ASSERT_EQ(debugger->programs().size(), 1u);
    EXPECT_EQ(debugger->programs().front(), first);
    EXPECT_EQ(debugger->loadedFileNames(), QStringList{path});

    // A rewritten file is a new program that replaces the old one of the same path.
    QThread::msleep(20);
    QString again;
    buildProgram(dir.path(), QStringLiteral("count"), QByteArray(CountingProgram) + "        .CODE\nextra:  NOP\n",
                 again);
    ASSERT_EQ(again, path);
    QFile(path).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    debugger->loadSymbols(path, 0);
    ASSERT_EQ(debugger->programs().size(), 1u);
    EXPECT_NE(debugger->programs().front(), first);

    ObjectFileInterface *objectFile = debugger->objectFileInterface(path);
    EXPECT_EQ(debugger->objectFileInterface(path), objectFile);
    debugger->unloadSymbols(path);
    EXPECT_TRUE(debugger->programs().empty());
    EXPECT_EQ(debugger->programAt(0x1100), nullptr);
}

TEST_F(VobjDebuggerTest, SymbolsLinesAndConstants)
{
    const uint32_t loop = symbol("loop");
    QString name;
    unsigned address = 0;
    debugger->codeSymbolAt(loop + 2, name, address);
    EXPECT_EQ(name, QStringLiteral("loop"));
    EXPECT_EQ(address, loop);
    debugger->dataSymbolAt(symbol("counter"), name, address);
    EXPECT_EQ(name, QStringLiteral("counter"));

    // The line of the loop label's instruction, both ways, and only at its start.
    QString program;
    FilePath file;
    const int line = debugger->sourceLineOfAddress(loop, program, file);
    EXPECT_EQ(line, 12);
    EXPECT_EQ(debugger->addressOfSourceLine(QString(), file, line), loop);
    EXPECT_EQ(debugger->addressOfSourceLine(QString(), file, 2), SymbolicDebuggerInterface::noAddress);
    // The toolchain records paths in comparison form: a backslash spelling of the path finds
    // the same line, another case names another file.
    QString spelled = file.path();
    spelled.replace(QLatin1Char('/'), QLatin1Char('\\'));
    EXPECT_EQ(debugger->addressOfSourceLine(QString(), FilePath(spelled), line), loop);
    EXPECT_EQ(debugger->addressOfSourceLine(QString(), FilePath(file.path().toUpper()), line),
              SymbolicDebuggerInterface::noAddress);
    int atLine = 0;
    FilePath atFile;
    EXPECT_TRUE(debugger->sourceLineAt(loop, atFile, atLine));
    EXPECT_EQ(atLine, 12);
    EXPECT_FALSE(debugger->sourceLineAt(loop + 2, atFile, atLine));
    QList<int> lines;
    debugger->linesWithCode(QString(), file.path(), lines);
    EXPECT_TRUE(lines.contains(12));
    EXPECT_TRUE(debugger->sourceFileNames(QString()).contains(file.path()));
    DebuggerBreakpoint *existing = nullptr;
    EXPECT_TRUE(debugger->hasCodeAtLine(QString(), file, line, existing));
    EXPECT_EQ(existing, nullptr);
    DebuggerBreakpoint *set = debugger->createSourceBreakpoint(QString(), file, line, 0, false, false, QString(),
                                                               QString());
    EXPECT_TRUE(debugger->hasCodeAtLine(QString(), file, line, existing));
    EXPECT_EQ(existing, set);

    // INC.W &counter: the opcode word, then the address word.
    unsigned value = 0;
    ASSERT_TRUE(debugger->constantValue(loop, true, value));
    EXPECT_EQ(value, 0x5392u);
    ASSERT_TRUE(debugger->constantValue(loop, false, value));
    EXPECT_EQ(value, 0x5392u | symbol("counter") << 16);
    EXPECT_FALSE(debugger->constantValue(loop + 2, true, value));
    EXPECT_FALSE(debugger->constantValue(symbol("counter"), true, value)); // reserved, no bytes

    EXPECT_EQ(debugger->addressText(0x1234), QStringLiteral("0x001234"));
}

TEST_F(VobjDebuggerTest, AddressArithmeticStaysInItsBlock)
{
    // MSP430F149: flash 0x1100-0xFFFF, RAM 0x0200-0x09FF, nothing at 0x0A00.
    EXPECT_EQ(debugger->addressAfter(0xFFF0, 0x100), 0xFFFFu);
    EXPECT_EQ(debugger->addressAfter(0x1100, 0x10), 0x1110u);
    EXPECT_EQ(debugger->addressBefore(0x1110, 0x100), 0x1100u);
    EXPECT_EQ(debugger->addressBefore(0x0210, 0xFFFFFFFF), 0x0200u);
    EXPECT_EQ(debugger->addressAfter(0x09F0, 0xFFFFFFFF), 0x09FFu);
    EXPECT_EQ(debugger->addressAfter(0x0A10, 4), 0x0A10u);
    EXPECT_EQ(debugger->addressBefore(0x0A10, 4), 0x0A10u);
}

TEST_F(VobjDebuggerTest, ForwardsToTheTarget)
{
    EXPECT_EQ(debugger->exceptionGroups(), QStringList{QStringLiteral("Exceptions")});
    const QStringList classes = debugger->exceptionsOfGroup(QStringLiteral("Exceptions"));
    ASSERT_FALSE(classes.isEmpty());
    debugger->setExceptionEnabled(classes.front(), true);
    EXPECT_TRUE(debugger->isExceptionEnabled(classes.front()));
    EXPECT_EQ(debugger->breakpointAccessTypeNames().size(), 4);
    EXPECT_EQ(debugger->breakpointActionNames().size(), 2);

    debugger->setTraceEnabled(true);
    EXPECT_TRUE(debugger->isTraceEnabled());
    debugger->startExecution(QStringLiteral("main"), false);
    ASSERT_TRUE(debugger->poll());
    const unsigned entries = debugger->traceEntryCount(1);
    EXPECT_GT(entries, 5u);
    debugger->startTraceRead(1, 1);
    unsigned address = 0;
    uint64_t timestamp = 0;
    QString text;
    int kind = 0;
    unsigned index = 0;
    ASSERT_TRUE(debugger->nextTraceEntry(1, address, timestamp, text, kind, index));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(index, 1u);
    EXPECT_FALSE(text.isEmpty());
}

// The variable view's List command stays disabled over the object-file debugger, which lays out
// no pointed-to object as a list.
TEST_F(VobjDebuggerTest, OffersNoListDisplay)
{
    EXPECT_FALSE(debugger->supportsListDisplay());
}

// An evaluation's thread-local data lies at the base the debugger's host answers (in the IDE,
// the threads window's script for the selected thread).
TEST_F(VobjDebuggerTest, ThreadLocalBaseIsTheHostAnswer)
{
    MSP430DebuggerEvaluator evaluator(debugger.get());
    EXPECT_EQ(evaluator.threadLocalBase(), 0u);
    debugger->threadStorage = 0x1C00;
    EXPECT_EQ(evaluator.threadLocalBase(), 0x1C00u);
}

// The memory operations of the target-side base over a fake memory with two ranges.
class MemoryOperations : public ::testing::Test {
protected:
    class Dump : public MemoryDump {
    public:
        void beginDump(unsigned s, int digits, unsigned size, unsigned &count) override
        {
            start = s;
            addressDigits = digits;
            elementSize = size;
            announced = count;
        }
        void dumpEntry(unsigned address, unsigned value) override { entries[address] = value; }
        unsigned start = 0;
        int addressDigits = 0;
        unsigned elementSize = 0;
        unsigned announced = 0;
        std::map<unsigned, unsigned> entries;
    };

    void SetUp() override
    {
        target.code->addMemoryDescription(0x200, 0x2FF);
        target.code->addMemoryDescription(0x1000, 0x10FF);
        for (unsigned i = 0; i < 0x100; ++i)
            target.code->pokeByte(0x200 + i, uint8_t(i));
    }

    RecordingHelperFunctions host;
    FakeTarget target{&host};
    VobjProgramCache cache;
    TestDebugger debugger{&cache, &target, nullptr};
};

TEST_F(MemoryOperations, BlockSizesAndElementReads)
{
    EXPECT_EQ(debugger.memoryBlockSizeAt(QString(), 0x2F0), 0x10u);
    EXPECT_EQ(debugger.memoryBlockSizeAt(QString(), 0x300), 0u);

    Dump outside;
    debugger.readMemoryElements(QString(), 0x400, 16, 2, true, &outside);
    EXPECT_EQ(outside.announced, 0u);
    EXPECT_TRUE(outside.entries.empty());

    // Aligned 16-bit reads at an odd address start at the even address below.
    Dump aligned;
    debugger.readMemoryElements(QString(), 0x211, 4, 2, true, &aligned);
    EXPECT_EQ(aligned.start, 0x210u);
    EXPECT_EQ(aligned.announced, 2u);
    EXPECT_EQ(aligned.entries, (std::map<unsigned, unsigned>{{0x210, 0x1110}, {0x212, 0x1312}}));

    // The count is cut to the rest of the range.
    Dump tail;
    debugger.readMemoryElements(QString(), 0x2FC, 100, 4, false, &tail);
    EXPECT_EQ(tail.announced, 1u);
    EXPECT_EQ(tail.entries, (std::map<unsigned, unsigned>{{0x2FC, 0xFFFEFDFC}}));

    Dump odd;
    debugger.readMemoryElements(QString(), 0x200, 6, 3, true, &odd);
    EXPECT_EQ(odd.announced, 2u);
    EXPECT_TRUE(odd.entries.empty());
}

TEST_F(MemoryOperations, ValueWrites)
{
    debugger.writeMemoryValue(QString(), 0x220, 0xA1B2C3D4, 4, true);
    EXPECT_EQ(target.code->peekUint32(0x220), 0xA1B2C3D4u);
    debugger.writeMemoryValue(QString(), 0x220, 0x55, 1, true);
    EXPECT_EQ(target.code->peekUint32(0x220), 0xA1B2C355u);
    debugger.writeMemoryValue(QString(), 0x220, 0x1234, 3, true);
    EXPECT_EQ(target.code->peekUint32(0x220), 0xA1B2C355u);
    debugger.writeMemoryValue(QString(), 0x220, 0x123456, 3, false);
    EXPECT_EQ(target.code->peekUint32(0x220), 0xA1123456u);
    uint8_t bytes[2] = {};
    EXPECT_EQ(debugger.readMemory(QString(), 0x221, 2, bytes), 2u);
    EXPECT_EQ(bytes[0], 0x34);
    target.code->readsBeforeFailure = 0;
    EXPECT_EQ(debugger.readMemory(QString(), 0x221, 2, bytes), 0u);
    Dump failing;
    EXPECT_THROW(debugger.readMemoryElements(QString(), 0x200, 4, 1, false, &failing), MemoryAccessException);
}

} // namespace
