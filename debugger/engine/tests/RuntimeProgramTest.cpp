// A program linked with the suite's start-up code and run-time library runs under the engine on
// the simulator: the run-time's own debug I/O client reaches the service only once the engine
// has opened the channel at main, and main's result arrives as the exit status.
#include "EngineTestSupport.h"

#include <QFile>

namespace {

// The run-time's link layout for a 16-bit-code device with 8 KiB of RAM at 0x1100.
const char RuntimeExtension[] = "_soft_double";

const char MainProgram[] = R"(; main over the run-time's console and file functions
#include "runtime.inc"
        .PUBLIC _main, value, name
        .BSS
value:  .DS.W   1
name:   .DS.B   16
        .CONST
hello:  .DB     "hello from the run-time", 0
format: .DB     "%s has %d items, %x hex", 10, 0
what:   .DB     "cart", 0
input:  .DB     "%d %15s", 0
        .CODE
_main:  MOV.W   #hello, R15
        RTCALL  #_puts
        PUSH.W  #0xBEEF
        PUSH.W  #12
        PUSH.W  #what
        MOV.W   #format, R15
        RTCALL  #_printf
        ADD.W   #6, SP
        PUSH.W  #name
        PUSH.W  #value
        MOV.W   #input, R15
        RTCALL  #_scanf
        ADD.W   #4, SP
        ADD.W   #3, R15
        RTRET
)";

class RuntimeProgram : public EngineSession {
protected:
    const char *deviceName() const override { return "MSP430F1611"; }

    void build(QString &executable)
    {
        const QString lib = QStringLiteral(TARVEX_ROOT_DIR "/lib/");
        if (!QFile::exists(lib + QStringLiteral("crt0.kxo")))
            GTEST_SKIP() << "the run-time library is not built";
        const QString source = dir.filePath(QStringLiteral("main.s"));
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(MainProgram);
        file.close();
        const QString object = dir.filePath(QStringLiteral("main.kxo"));
        executable = dir.filePath(QStringLiteral("main.kxx"));
        int code = 0;
        QString output = runTool("has", {"-g", "-I" TARVEX_SOURCE_DIR "/toolchain/runtime", source, "-o", object}, code);
        ASSERT_EQ(code, 0) << output.toStdString();
        QStringList link{"-g", "-l-", lib + "crt0.kxo", object};
        for (const char *part : {"libc", "libm", "libdebugio", "libc_user_libc"})
            link << lib + QLatin1String(part) + QLatin1String(RuntimeExtension) + QStringLiteral(".kxa");
        link << "-TCODE,CONST,ISR=0x8000-0xFFBF" << "-TIDATA0,UDATA0=0x1100-0x28FF" << "-TINTVEC=0xFFE0-0xFFFF"
             << "-D___RAM_Address=0x1100" << "-D___RAM_Size=0x2000" << "-o" << executable;
        output = runTool("mclink", link, code);
        ASSERT_EQ(code, 0) << output.toStdString();
    }
};

TEST_F(RuntimeProgram, ConsoleRequestsOfTheRunTimeReachTheService)
{
    QString executable;
    build(executable);
    if (HasFatalFailure() || IsSkipped())
        return;
    loadExecutable(executable);
    if (HasFatalFailure())
        return;
    terminal.type(QStringLiteral("41 widgets"));

    // The session control's start: the startup-completion point is main.
    DebuggerBreakpoint *startup = debugger->createExpressionBreakpoint(EvaluationContext(), QStringLiteral("main"),
                                                                       QString(), 0, false, false, QString(), QString());
    ASSERT_NE(startup, nullptr);
    debugger->setStartupCompletionBreakpoint(startup);
    debugger->startExecution(QStringLiteral("start"), false);
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_EQ(monitor->registerInterface()->pc(), symbol("_main"));
    ASSERT_TRUE(debugger->checkStartBreakpoints());
    debugger->go();
    for (int i = 0; i < 2000 && ioHelpers.exitStatus == -1000; ++i)
        if (debugger->poll())
            break;

    EXPECT_EQ(ioHelpers.exitStatus, 5);
    EXPECT_EQ(terminal.shown, QStringLiteral("hello from the run-time\ncart has 12 items, beef hex\n"));
    EXPECT_EQ(monitor->peekUint16(symbol("value")), 41u);
    EXPECT_EQ(monitor->peekString(symbol("name"), 16), QStringLiteral("widgets"));
    EXPECT_TRUE(ioHelpers.errors.isEmpty()) << ioHelpers.errors.join(QLatin1Char(',')).toStdString();
}

} // namespace
