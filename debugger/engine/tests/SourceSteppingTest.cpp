// Source positions while a C program built with the run-time library is stepped on the
// simulator: the line table ends where the program's own code ends, step into passes over
// run-time helpers and a function's prologue, and a caller's frame shows the line of its call.
#include "EngineTestSupport.h"

#include "target/TargetRegisterInterface.h"

namespace {

const char SteppingProgram[] = R"(/* stepping through source */
int total;

int square(int n)
{
    int cells[2];
    cells[0] = n;               /* square body */
    cells[1] = n * n;
    return cells[0] + cells[1];
}

int main(void)
{
    int i;
    for (i = 1; i <= 3; ++i)    /* loop */
        total += i * i;         /* multiply */
    total = square(total);      /* call */
    return 3;                   /* done */
}
)";

int lineInProgram(const char *marker)
{
    return lineOfMarker(SteppingProgram, marker);
}

class SourceStepping : public EngineSession {
protected:
    const char *deviceName() const override { return "MSP430F1611"; }

    void SetUp() override
    {
        EngineSession::SetUp();
        if (HasFatalFailure())
            return;
        loadCProgram("steps", SteppingProgram, {}, "crt0", "_soft_double",
                     {"-TCODE,CONST,ISR=0x8000-0xFFBF", "-TIDATA0,UDATA0=0x1100-0x28FF", "-TINTVEC=0xFFE0-0xFFFF",
                      "-D___RAM_Address=0x1100", "-D___RAM_Size=0x2000"},
                     source);
    }

    void runToLine(const char *marker)
    {
        DebuggerBreakpoint *breakpoint = debugger->createSourceBreakpoint(QString(), source, lineInProgram(marker), 0, false,
                                                                          false, QString(), QString());
        ASSERT_NE(breakpoint, nullptr) << marker;
        debugger->startExecution(QStringLiteral("start"), false);
        ASSERT_TRUE(pollUntilStopped());
        debugger->deleteBreakpoint(breakpoint);
    }
    uint32_t pc() { return monitor->registerInterface()->pc(); }
    // The line of the innermost frame's address, -1 without one.
    int currentLine()
    {
        QString program;
        FilePath file;
        const int line = debugger->sourceLineOfAddress(pc(), program, file);
        return line >= 0 && file.path() == source.path() ? line : -1;
    }

    FilePath source;
};

TEST_F(SourceStepping, TheLineTableEndsWhereTheProgramsCodeEnds)
{
    if (IsSkipped())
        return;
    // The run-time's code follows main in the image; none of it is main's last line.
    VobjDebugProgram *program = debugger->programs().front();
    int checked = 0;
    for (const char *name : {"_exit", "___int16_mul", "___dbgio_request", "___terminate"}) {
        uint32_t entry = 0;
        if (!debugger->symbolValue(QString::fromLatin1(name), entry))
            continue;
        ++checked;
        for (uint32_t address = entry; address < entry + 16;) {
            const VobjDebugProgram::Instruction *insn = program->instructionAt(address);
            if (!insn)
                break;
            QString where;
            FilePath file;
            EXPECT_EQ(debugger->sourceLineOfAddress(address, where, file), -1)
                << name << " at " << std::hex << address << " has a line of " << file.path().toStdString();
            address += uint32_t(insn->size);
        }
    }
    EXPECT_GE(checked, 2);
    // The last line of main still has its code.
    QString where;
    FilePath file;
    uint32_t start = 0, length = 0;
    const unsigned done = debugger->addressOfSourceLine(QString(), source, lineInProgram("done"));
    ASSERT_TRUE(program->lineRangeAt(done, start, length));
    EXPECT_GT(length, 0u);
}

TEST_F(SourceStepping, StepIntoPassesOverRunTimeHelpersWithoutSource)
{
    if (IsSkipped())
        return;
    runToLine("multiply");
    ASSERT_EQ(currentLine(), lineInProgram("multiply"));
    const uint16_t before = uint16_t(monitor->peekUint16(symbol("_total")));
    debugger->stepInto(false);
    ASSERT_TRUE(pollUntilStopped());
    // The multiply ran inside the helper; the stop is back in the program's source.
    EXPECT_EQ(currentLine(), lineInProgram("loop")) << std::hex << pc();
    EXPECT_EQ(uint16_t(monitor->peekUint16(symbol("_total"))), uint16_t(before + 1));
}

TEST_F(SourceStepping, StepIntoAFunctionStopsAtItsFirstStatementAndTheCallerShowsTheCall)
{
    if (IsSkipped())
        return;
    runToLine("call");
    debugger->stepInto(false);
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_EQ(currentLine(), lineInProgram("square body")) << std::hex << pc();
    ASSERT_GE(debugger->frameCount(), 2);
    int line = 0;
    ASSERT_TRUE(frameLine(*debugger, 1, line));
    EXPECT_EQ(line, lineInProgram("call"));
    // The innermost frame keeps its own line.
    ASSERT_TRUE(frameLine(*debugger, 0, line));
    EXPECT_EQ(line, lineInProgram("square body"));

    // Out through the return: the rest of the caller's line runs and the stop is on the next.
    debugger->stepOver(false);
    ASSERT_TRUE(pollUntilStopped());
    debugger->stepOver(false);
    ASSERT_TRUE(pollUntilStopped());
    debugger->stepInto(false);
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_EQ(currentLine(), lineInProgram("done")) << std::hex << pc();
    EXPECT_EQ(monitor->peekUint16(symbol("_total")), 14u * 14u + 14u);
}

} // namespace
