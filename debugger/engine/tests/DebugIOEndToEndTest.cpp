// A program assembled and linked with line information by the suite's own tools runs on the
// simulator under the engine: it stops at its startup-completion line, and its printf, scanf,
// getchar, host file and exit requests go through the channel words to the debug I/O service.
#include "EngineTestSupport.h"

#include "core/HException.h"
#include "target/testsupport/FakeTarget.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string wordsOf(const void *bytes, size_t size)
{
    std::string text;
    const auto *p = static_cast<const uint8_t *>(bytes);
    for (size_t i = 0; i < size; i += 2) {
        char word[16];
        std::snprintf(word, sizeof word, "%s0x%04X", i ? ", " : "", unsigned(p[i] | p[i + 1] << 8));
        text += word;
    }
    return text;
}

std::string doubleWords(double value)
{
    return wordsOf(&value, 8);
}

std::string floatWords(float value)
{
    return wordsOf(&value, 4);
}

const char IntegerFormat[] = "d=%d i=%i u=%u o=%o x=%x X=%X c=%c s=%s w=[%6d|%-6d|%06d|%+d|% d] "
                             "l=%ld ll=%lld lu=%lu hx=%hx hhd=%hhd p=%p pct=%% s3=%.3s\n";
const char DoubleFormat[] = "f=%f e=%e E=%E g=%g G=%G F=%F f2=%.2f e10=[%10.3e] g4=%.4g\n";
const char FloatFormat[] = "float %.3f %g\n";
const double Doubles[] = {3.14159, -1234.5, 6.02e23, 0.0001, 1e-10, 42.25, 2.5, 12345.678, 100000.0};
const float Floats[] = {1.5f, -0.25f};

// The request client is the few instructions a run-time library needs: the comm word, the
// request code, the software breakpoint word that stops the target, then the answer.
QByteArray channelProgram()
{
    std::string doubles;
    for (double d : Doubles)
        doubles += "        .DW     " + doubleWords(d) + "\n";
    std::string floats;
    for (float f : Floats)
        floats += "        .DW     " + floatWords(f) + "\n";
    const std::string source = R"(; Debug I/O round trips from main, after the start-up code.
        .PUBLIC start, main, vector, dbgio, _dbgCntrlWord, _dbgCommWord, ___dbgEnabled
        .PUBLIC scanned, word, chr, path, line, enabled, counted
        .BSS
_dbgCntrlWord:  .DS.W   1
_dbgCommWord:   .DS.W   1
___dbgEnabled:  .DS.W   1
handle: .DS.W   1
blk:    .DS.W   8
scanned: .DS.W  2
word:   .DS.B   16
chr:    .DS.W   1
enabled: .DS.W  1
line:   .DS.B   64
path:   .DS.B   256
counted: .DS.W  3
        .CODE
start:  MOV.W   #0x0A00, SP
        CALL    #main
        MOV.W   #46, R13
        CALL    #dbgio
halt:   JMP     halt
; R12 is the comm word and R13 the request code; the answer comes back in R12.
dbgio:  MOV.W   R12, &_dbgCommWord
        MOV.W   R13, &_dbgCntrlWord
        .DW     0x4343
        MOV.W   &_dbgCommWord, R12
        RET
main:   MOV.W   &___dbgEnabled, &enabled
        MOV.W   #pf1, R12
        MOV.W   #10, R13
        CALL    #dbgio
        MOV.W   #pf2, R12
        MOV.W   #10, R13
        CALL    #dbgio
        MOV.W   #pf3, R12
        MOV.W   #12, R13
        CALL    #dbgio
        MOV.W   #pf5, R12
        MOV.W   #10, R13
        CALL    #dbgio
        MOV.W   #sf1, R12
        MOV.W   #14, R13
        CALL    #dbgio
        MOV.W   #21, R13
        CALL    #dbgio
        MOV.W   R12, &chr
        MOV.W   #fo1, R12
        MOV.W   #6, R13
        CALL    #dbgio
        MOV.W   R12, &handle
        MOV.W   R12, &blk
        MOV.W   #ff1, &blk+2
        MOV.W   #sanswer, &blk+4
        MOV.W   #42, &blk+6
        MOV.W   #blk, R12
        MOV.W   #9, R13
        CALL    #dbgio
        MOV.W   &handle, R12
        MOV.W   #8, R13
        CALL    #dbgio
        MOV.W   #fo2, R12
        MOV.W   #6, R13
        CALL    #dbgio
        MOV.W   R12, &handle
        MOV.W   #line, &blk
        MOV.W   #64, &blk+2
        MOV.W   R12, &blk+4
        MOV.W   #blk, R12
        MOV.W   #18, R13
        CALL    #dbgio
        MOV.W   &handle, R12
        MOV.W   #8, R13
        CALL    #dbgio
        MOV.W   #pf4, R12
        MOV.W   #10, R13
        CALL    #dbgio
        MOV.W   #3, R12
        RET
        .CONST
pf1:    .DW     fmt1, 0xFFD6, 42, 40000, 8, 0xBEEF, 0xBEEF, 0x51, stext, 42, 42, 42, 42, 42
        .DW     0x7960, 0xFFFE, 0x04CB, 0x71FB, 0x011F, 0x0000, 0x5E00, 0xB2D0, 0xABCD, 0x01FF, 0x1234, sabc
pf2:    .DW     fmt2
)" + doubles + R"(pf3:    .DW     fmt3
)" + floats + R"(sf1:    .DW     fmt4, scanned, word, scanned+2
fo1:    .DW     path, smodew
fo2:    .DW     path, smoder
pf4:    .DW     fmt5, line
pf5:    .DW     fmt6, counted, counted+2
fmt1:   .DB     ")" + std::string(IntegerFormat, sizeof IntegerFormat - 2) + R"(", 10, 0
fmt2:   .DB     ")" + std::string(DoubleFormat, sizeof DoubleFormat - 2) + R"(", 10, 0
fmt3:   .DB     ")" + std::string(FloatFormat, sizeof FloatFormat - 2) + R"(", 10, 0
fmt4:   .DB     "%d %15s %x", 0
fmt5:   .DB     "read: %s", 0
fmt6:   .DB     "12345%n%ln", 10, 0
ff1:    .DB     "%s=%d", 10, 0
stext:  .DB     "text", 0
sabc:   .DB     "abcdef", 0
sanswer: .DB    "answer", 0
smodew: .DB     "w", 0
smoder: .DB     "r", 0
        .VECTORS
        .KEEP
vector: .DW     start
)";
    return QByteArray::fromStdString(source);
}

// The same conversions through the host C library, with the target's value widths.
QString hostExpectedOutput()
{
    char integers[512];
    std::snprintf(integers, sizeof integers,
                  "d=%d i=%i u=%u o=%o x=%x X=%X c=%c s=%s w=[%6d|%-6d|%06d|%+d|% d] "
                  "l=%ld ll=%lld lu=%lu hx=%hx hhd=%hhd p=00001234 pct=%% s3=%.3s\n",
                  int(int16_t(0xFFD6)), 42, 40000u, 8u, 0xBEEFu, 0xBEEFu, 'Q', "text", 42, 42, 42, 42, 42,
                  long(int32_t(0xFFFE7960)), 1234567890123LL, 3000000000UL, (unsigned short)0xABCD,
                  (signed char)0xFF, "abcdef");
    char doubles[512];
    std::snprintf(doubles, sizeof doubles, DoubleFormat, Doubles[0], Doubles[1], Doubles[2], Doubles[3], Doubles[4],
                  Doubles[5], Doubles[6], Doubles[7], Doubles[8]);
    char floats[128];
    std::snprintf(floats, sizeof floats, FloatFormat, double(Floats[0]), double(Floats[1]));
    return QString::fromLatin1(integers) + QString::fromLatin1(doubles) + QString::fromLatin1(floats)
           + QStringLiteral("12345\n");
}

class DebugIOEndToEnd : public EngineSession {
protected:
    // Polls until the program exits (its control word then stays at the exit request).
    bool runToExit(int limit = 200)
    {
        for (int i = 0; i < limit && ioHelpers.exitStatus == -1000; ++i)
            if (debugger->poll())
                return false;
        return ioHelpers.exitStatus != -1000;
    }
};

TEST_F(DebugIOEndToEnd, ProgramServesItsRequestsAfterTheStartupCompletionPoint)
{
    load("channel", channelProgram());
    if (HasFatalFailure())
        return;
    const QString file = dir.filePath(QStringLiteral("out.txt"));
    const QByteArray hostPath = QFile::encodeName(file);
    ASSERT_LT(hostPath.size(), 255);
    monitor->writeMemory(symbol("path"), uint32_t(hostPath.size() + 1),
                         reinterpret_cast<const uint8_t *>(hostPath.constData()));
    // %ln stores the target's whole 4-byte long over this.
    monitor->pokeUint32(symbol("counted") + 2, 0xFFFFFFFF);
    terminal.type(QStringLiteral("-17 word ff"));
    terminal.type(QStringLiteral("Z"));

    // The startup-completion point is main's first line, found through the line map.
    QString program;
    FilePath source;
    const int mainLine = debugger->sourceLineOfAddress(symbol("main"), program, source);
    ASSERT_GT(mainLine, 0);
    EXPECT_EQ(program, path);
    EXPECT_TRUE(source.path().endsWith(QStringLiteral("channel.s"))) << source.path().toStdString();
    EXPECT_EQ(debugger->addressOfSourceLine(QString(), source, mainLine), symbol("main"));
    DebuggerBreakpoint *startup = debugger->createSourceBreakpoint(QString(), source, mainLine, 0, false, false,
                                                                   QString(), QString());
    ASSERT_NE(startup, nullptr);
    debugger->setStartupCompletionBreakpoint(startup);

    debugger->startExecution(QStringLiteral("start"), false);
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_EQ(monitor->registerInterface()->pc(), symbol("main"));
    EXPECT_FALSE(debugger->isDebugIOEnabled());
    EXPECT_TRUE(debugger->checkStartBreakpoints());
    EXPECT_TRUE(debugger->isDebugIOEnabled());
    EXPECT_EQ(monitor->peekUint16(symbol("___dbgEnabled")), 1u);
    EXPECT_EQ(debugger->startupCompletionBreakpoint(), nullptr);

    debugger->go();
    ASSERT_TRUE(runToExit());
    EXPECT_EQ(ioHelpers.exitStatus, 3);
    // The exit request stays posted and the program is not continued.
    EXPECT_EQ(monitor->peekUint16(symbol("_dbgCntrlWord")), 46u);
    EXPECT_EQ(monitor->peekUint16(symbol("enabled")), 1u);

    EXPECT_EQ(terminal.shown, hostExpectedOutput() + QStringLiteral("read: answer=42\n"));
    EXPECT_EQ(int16_t(monitor->peekUint16(symbol("scanned"))), -17);
    EXPECT_EQ(monitor->peekString(symbol("word"), 16), QStringLiteral("word"));
    EXPECT_EQ(monitor->peekUint16(symbol("scanned") + 2), 0xFFu);
    EXPECT_EQ(monitor->peekUint16(symbol("chr")), uint16_t('Z'));
    EXPECT_EQ(monitor->peekUint16(symbol("counted")), 5u);
    EXPECT_EQ(monitor->peekUint32(symbol("counted") + 2), 5u);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("answer=42\n"));
    EXPECT_TRUE(ioHelpers.errors.isEmpty()) << ioHelpers.errors.join(QLatin1Char(',')).toStdString();

    // Ending the session tells the program that nobody serves its requests.
    debugger->resetSession(0);
    EXPECT_EQ(monitor->peekUint16(symbol("___dbgEnabled")), 0u);
    EXPECT_FALSE(debugger->isDebugIOEnabled());
}

// The poll over a target that records its calls: code 46 keeps the control word and does not
// continue; any other request is cleared and the program goes on.
class PollOverFakeTarget : public FakeTargetEngine {
protected:
    void SetUp() override
    {
        loadProgram("channel", channelProgram());
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(debugger->symbolValue(QStringLiteral("_dbgCntrlWord"), control));
        ASSERT_TRUE(debugger->symbolValue(QStringLiteral("_dbgCommWord"), comm));
        debugger->setupDebugIO();
        ASSERT_TRUE(debugger->isDebugIOEnabled());
    }

    uint32_t control = 0;
    uint32_t comm = 0;
};

TEST_F(PollOverFakeTarget, ExitKeepsTheControlWordAndOtherRequestsContinue)
{
    target.code->pokeUint16(control, 23);
    target.code->pokeUint16(comm, 'x');
    target.calls.clear();
    EXPECT_FALSE(debugger->poll());
    EXPECT_EQ(target.code->peekUint16(control), 0u);
    EXPECT_EQ(target.calls, std::vector<std::string>{"go"});
    EXPECT_EQ(terminal.shown, QStringLiteral("x"));

    target.code->pokeUint16(control, 46);
    target.code->pokeUint16(comm, 0xFFFE);
    target.calls.clear();
    EXPECT_FALSE(debugger->poll());
    EXPECT_EQ(target.code->peekUint16(control), 46u);
    EXPECT_TRUE(target.calls.empty());
    EXPECT_EQ(ioHelpers.exitStatus, -2);

    // A stop without a request is accepted as a stop.
    target.code->pokeUint16(control, 0);
    EXPECT_TRUE(debugger->poll());
}

// The JTAG targets reserve a breakpoint for the channel; when none is left the failure reaches
// the caller of setupDebugIO.
class RefusingTarget : public FakeTarget, public MSP430MonitorInterface {
public:
    explicit RefusingTarget(TargetInterfaceHelperFunctions *helpers)
        : FakeTarget(helpers), MSP430MonitorInterface(helpers)
    {
    }
    void prepareDebugIO(uint32_t controlWordAddress) override
    {
        prepared = controlWordAddress;
        throw HException("No breakpoints available to implement debugIO");
    }
    uint32_t prepared = 0;
};

TEST_F(PollOverFakeTarget, PreparationFailurePropagates)
{
    RefusingTarget refusing(&host);
    TestDebugger other(&cache, &refusing, &server);
    other.loadSymbols(debugger->loadedFileNames().front(), 0);
    try {
        other.setupDebugIO();
        ADD_FAILURE() << "no exception";
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "No breakpoints available to implement debugIO");
    }
    EXPECT_EQ(refusing.prepared, control);
    other.unloadSymbols(QString());
}

} // namespace
