// Programs built by projmake with the suite's own tools and run-time, then run by tgtrun on
// the simulator: their debug I/O output, their input from a pipe and their exit codes.
#include "cli/tests/CliTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TgtrunServe : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/examples/hello/");
        for (const char *name : {"hello.kxp", "memory.xml", "hello.s"})
            ASSERT_TRUE(QFile::copy(source + QLatin1String(name), dir.filePath(QLatin1String(name)))) << name;
    }
    ToolRun run(const char *tool, const QStringList &arguments, const QByteArray &input = QByteArray())
    {
        return runInstalledTool(tool, dir.path(), arguments, input, false);
    }
    void build(const QByteArray &program = QByteArray())
    {
        if (!program.isEmpty()) {
            QFile source(dir.filePath(QStringLiteral("hello.s")));
            ASSERT_TRUE(source.open(QIODevice::WriteOnly | QIODevice::Truncate));
            source.write(program);
        }
        const ToolRun built = run("projmake", {QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-rebuild"),
                                                QStringLiteral("hello.kxp")});
        ASSERT_EQ(built.status, 0) << built.out.toStdString() << built.err.toStdString();
    }
    ToolRun tgtrun(const QStringList &extra, const QByteArray &input = QByteArray())
    {
        return run("tgtrun",
                   QStringList({QStringLiteral("-quiet"), QStringLiteral("-target"), QStringLiteral("sim"),
                                QStringLiteral("-solution"), QStringLiteral("hello.kxp"), QStringLiteral("-project"),
                                QStringLiteral("Hello"), QStringLiteral("-config"), QStringLiteral("Debug")})
                       + extra,
                   input);
    }

    QTemporaryDir dir;
};

TEST_F(TgtrunServe, TheExamplePrintsAndExitsWithItsCode)
{
    build();
    if (HasFatalFailure())
        return;
    const ToolRun served = tgtrun({QStringLiteral("-serve")});
    EXPECT_EQ(served.status, 3) << served.err.toStdString();
    EXPECT_EQ(served.out, QStringLiteral("Hello from the MSP430 simulator\n6 times 7 is 42\n"));
    EXPECT_TRUE(served.err.isEmpty()) << served.err.toStdString();
}

// Five programs over the run-time's console calls: output, piped input and exit codes.
TEST_F(TgtrunServe, ProgramsMatchTheirExpectedOutputAndStatus)
{
    const struct {
        const char *name;
        const char *body;  // main, then its constants
        const char *input;
        const char *output;
        int status;
    } programs[] = {
        {"exit zero", "_main:  MOV.W   #text, R15\n        CALL    #_puts\n        CLR.W   R15\n        RET\n"
                      "        .CONST\ntext:   .DB     \"done\", 0\n",
         "", "done\n", 0},
        {"characters", "_main:  MOV.W   #'a', R15\n        CALL    #_putchar\n        MOV.W   #'b', R15\n"
                       "        CALL    #_putchar\n        MOV.W   #10, R15\n        CALL    #_putchar\n"
                       "        MOV.W   #7, R15\n        RET\n",
         "", "ab\n", 7},
        {"echo a line", "_main:  MOV.W   #line, R15\n        CALL    #_gets\n        MOV.W   #line, R15\n"
                        "        CALL    #_puts\n        MOV.W   #1, R15\n        RET\n"
                        "        .BSS\nline:   .DS.B   32\n",
         "typed text\n", "typed text\n", 1},
        {"formatted", "_main:  PUSH.W  #name\n        PUSH.W  #255\n        MOV.W   #format, R15\n"
                      "        CALL    #_printf\n        ADD.W   #4, SP\n        MOV.W   #42, R15\n        RET\n"
                      "        .CONST\nformat: .DB     \"%x %s\", 10, 0\nname:   .DB     \"MSP430\", 0\n",
         "", "ff MSP430\n", 42},
        {"read a character", "_main:  CALL    #_getchar\n        RET\n", "A", "", 65},
    };
    for (const auto &program : programs) {
        SCOPED_TRACE(program.name);
        const QByteArray source = QByteArray("        .PUBLIC _main\n        .EXTERN _puts, _putchar, _gets, _getchar, "
                                             "_printf, start\n        .CODE\n")
                                  + program.body
                                  + "        .SECT   \"RESET\"\n        .KEEP\n        .WORD   start\n";
        build(source);
        if (HasFatalFailure())
            return;
        const ToolRun served = tgtrun({QStringLiteral("-serve")}, program.input);
        EXPECT_EQ(served.status, program.status) << served.err.toStdString();
        EXPECT_EQ(served.out, QLatin1String(program.output));
    }
}

TEST_F(TgtrunServe, ArgumentsAfterServeAndTheDebugPrompt)
{
    build();
    if (HasFatalFailure())
        return;
    // An unknown break symbol stops at the entry point instead; typed lines are expressions
    // over the program's symbols and registers, and once the piped input has ended a stopped
    // program can go no further.
    const ToolRun debugged = tgtrun({QStringLiteral("-debug"), QStringLiteral("-break"), QStringLiteral("nowhere")},
                                     "_main\n\nnothing_here\n2 + 3 * 4\n(int)@PC == (int)start\n");
    EXPECT_EQ(debugged.status, 1) << debugged.err.toStdString();
    EXPECT_TRUE(debugged.out.contains(QStringLiteral("- stopping at entry point\n"))) << debugged.out.toStdString();
    EXPECT_TRUE(debugged.out.contains(QStringLiteral("_main = 0x"))) << debugged.out.toStdString();
    EXPECT_TRUE(debugged.out.contains(QStringLiteral("cannot evaluate \"nothing_here\"\n"))) << debugged.out.toStdString();
    EXPECT_TRUE(debugged.out.contains(QStringLiteral("2 + 3 * 4 = 0x000000000000000e (14)\n"))) << debugged.out.toStdString();
    EXPECT_TRUE(debugged.out.contains(QStringLiteral("(int)@PC == (int)start = 0x0001 (1)\n")))
        << debugged.out.toStdString();

    const ToolRun stopped = tgtrun({QStringLiteral("-debug"), QStringLiteral("-break"), QStringLiteral("_main")});
    EXPECT_EQ(stopped.status, 1);
    EXPECT_TRUE(stopped.out.startsWith(QStringLiteral("Stopped at 0x"))) << stopped.out.toStdString();
    EXPECT_FALSE(stopped.out.contains(QStringLiteral("Hello"))) << "stopped before main ran";

    const ToolRun served = tgtrun({QStringLiteral("-serve"), QStringLiteral("one"), QStringLiteral("two")});
    EXPECT_EQ(served.status, 3);
}

}  // namespace

namespace {

// The C example: compiled by mccomp, linked with the run-time, served by tgtrun.
TEST(TgtrunServeC, TheCExamplePrintsAndExitsWithItsCode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/examples/helloc/");
    for (const char *name : {"helloc.kxp", "memory.xml", "main.c", "vectors.s"})
        ASSERT_TRUE(QFile::copy(source + QLatin1String(name), dir.filePath(QLatin1String(name)))) << name;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TARVEX_ROOT_USER_DIR"), dir.filePath(QStringLiteral("home")));
    QProcess build;
    build.setWorkingDirectory(dir.path());
    build.setProcessEnvironment(environment);
    build.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/projmake"), {QStringLiteral("-config"), QStringLiteral("Debug"),
                                                                  QStringLiteral("helloc.kxp")});
    ASSERT_TRUE(build.waitForFinished(60000));
    ASSERT_EQ(build.exitCode(), 0) << build.readAllStandardOutput().toStdString() << build.readAllStandardError().toStdString();
    QProcess run;
    run.setWorkingDirectory(dir.path());
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/tgtrun"),
              {QStringLiteral("-quiet"), QStringLiteral("-target"), QStringLiteral("sim"), QStringLiteral("-solution"),
               QStringLiteral("helloc.kxp"), QStringLiteral("-project"), QStringLiteral("HelloC"), QStringLiteral("-config"),
               QStringLiteral("Debug"), QStringLiteral("-serve")});
    run.closeWriteChannel();
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 3) << run.readAllStandardError().toStdString();
    EXPECT_EQ(run.readAllStandardOutput(), QByteArray("Hello from C on the MSP430 simulator\n1 squared is 1\n"
                                                      "2 squared is 4\n3 squared is 9\n"));
}

}  // namespace
