// tgtrun on bare load files, without a solution: a C program built by mcdriver, served with
// arguments or run on its own, stopped in a function with its parameters readable, and the
// errors of places that cannot be stopped at; and hand-made images that halt.
#include "cli/tests/CliTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The line of `scale` whose statement the test stops at.
constexpr int scaleReturnLine = 6;

const char program[] = "int printf(const char *format, ...);\n"
                       "\n"
                       "int scale(int value, int factor)\n"
                       "{\n"
                       "    int result = value * factor;\n"
                       "    return result + 1;\n"
                       "}\n"
                       "\n"
                       "int main(int argc, char **argv)\n"
                       "{\n"
                       "    int i;\n"
                       "    for (i = 0; i < argc; ++i)\n"
                       "        printf(\"%d:%s\\n\", i, argv[i]);\n"
                       "    return scale(argc + 2, 7);\n"
                       "}\n";

class TgtrunLoadFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile source(dir.filePath(QStringLiteral("prog.c")));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write(program);
    }
    ToolRun tool(const char *name, const QStringList &arguments, const QByteArray &input = QByteArray())
    {
        return runInstalledTool(name, dir.path(), arguments, input);
    }
    void build()
    {
        // The MSP430F149's flash and RAM, the sections that the download loads, and the stack
        // at the top of RAM.
        const QStringList link = {"-TCODE,CONST=0x1100-0xFFDF", "-TIDATA0,UDATA0=0x200-0x9FF", "-Wl,-GCODE=L",
                                  "-Wl,-GCONST=L", "-Wl,-GIDATA0=L", "-Wl,-D___RAM_Address=0x200",
                                  "-Wl,-D___RAM_Size=0x800"};
        const ToolRun built = tool("mcdriver", QStringList{QStringLiteral("-g")} + link
                                                   + QStringList{QStringLiteral("-o"), QStringLiteral("prog.kxx"),
                                                                 QStringLiteral("prog.c")});
        ASSERT_EQ(built.status, 0) << built.err.toStdString() << built.out.toStdString();
    }
    // The device comes from the command line; the load file is all there is.
    ToolRun tgtrun(const QStringList &arguments, const QByteArray &input = QByteArray())
    {
        return tool("tgtrun",
                    QStringList{QStringLiteral("-quiet"), QStringLiteral("-D"), QStringLiteral("Target=MSP430F149"),
                                QStringLiteral("-target"), QStringLiteral("sim")}
                        + arguments,
                    input);
    }

    QTemporaryDir dir;
};

TEST_F(TgtrunLoadFile, ServedWithArgumentsAndOnItsOwnEndsWithTheExitCode)
{
    build();
    if (HasFatalFailure())
        return;
    const ToolRun served = tgtrun({QStringLiteral("prog.kxx"), QStringLiteral("-serve"), QStringLiteral("one"),
                                   QStringLiteral("two")});
    EXPECT_EQ(served.status, 36) << served.err.toStdString();
    EXPECT_EQ(served.out, QStringLiteral("0:\n1:one\n2:two\n"));
    EXPECT_TRUE(served.err.isEmpty()) << served.err.toStdString();

    // Alone the program has no arguments and no console, and halts in the run-time's exit.
    const ToolRun alone = tgtrun({QStringLiteral("prog.kxx")});
    EXPECT_EQ(alone.status, 15) << alone.err.toStdString();
    EXPECT_TRUE(alone.out.isEmpty()) << alone.out.toStdString();
    EXPECT_TRUE(alone.err.isEmpty()) << alone.err.toStdString();
}

// A function breakpoint stops past the code that moves the parameters home, so they read as
// passed; a line breakpoint stops at its line.
TEST_F(TgtrunLoadFile, BreakpointsInAFunctionSeeItsParameters)
{
    build();
    if (HasFatalFailure())
        return;
    const ToolRun function = tgtrun({QStringLiteral("-break"), QStringLiteral("scale"), QStringLiteral("prog.kxx"),
                                     QStringLiteral("-serve"), QStringLiteral("a")},
                                    "value\nfactor\n");
    EXPECT_EQ(function.status, 1) << function.err.toStdString();
    EXPECT_TRUE(function.out.startsWith(QStringLiteral("0:\n1:a\nStopped at 0x"))) << function.out.toStdString();
    EXPECT_TRUE(function.out.contains(QStringLiteral("(_scale)\n"))) << function.out.toStdString();
    EXPECT_TRUE(function.out.contains(QStringLiteral("value = 0x0004 (4)\n"))) << function.out.toStdString();
    EXPECT_TRUE(function.out.contains(QStringLiteral("factor = 0x0007 (7)\n"))) << function.out.toStdString();

    // A debugged program is served as well: it sees its (empty) program name.
    const ToolRun line = tgtrun({QStringLiteral("-break"), QStringLiteral("prog.c:%1").arg(scaleReturnLine),
                                 QStringLiteral("prog.kxx")},
                                "result\n");
    EXPECT_EQ(line.status, 1) << line.err.toStdString();
    EXPECT_TRUE(line.out.startsWith(QStringLiteral("0:\nStopped at 0x"))) << line.out.toStdString();
    EXPECT_TRUE(line.out.contains(QStringLiteral("(_scale)\n"))) << line.out.toStdString();
    EXPECT_TRUE(line.out.contains(QStringLiteral("result = 0x0015 (21)\n"))) << line.out.toStdString();
}

TEST_F(TgtrunLoadFile, PlacesThatCannotBeStoppedAtFailTheRun)
{
    build();
    if (HasFatalFailure())
        return;
    const struct {
        const char *place;
        const char *message;
    } cases[] = {
        {"nosuch", "error: cannot stop at \"nosuch\": the program has no function or symbol of that name\n\n"},
        {"prog.c:2", "error: cannot stop at \"prog.c:2\": no code at line 2 of \"prog.c\"\n\n"},
        {"other.c:5", "error: cannot stop at \"other.c:5\": the program has no source file \"other.c\"\n\n"},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.place);
        const ToolRun run = tgtrun({QStringLiteral("-break"), QLatin1String(entry.place), QStringLiteral("prog.kxx")});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, QLatin1String(entry.message));
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

// An image that halts (asleep with interrupts disabled) ends the run with R15 as its exit
// code, however it is run.
TEST_F(TgtrunLoadFile, AHaltedImageEndsWithItsCode)
{
    QFile source(dir.filePath(QStringLiteral("halt.s")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("        .PUBLIC start\n        .CODE\nstart:  MOV.W   #5, R15\n        DINT\n        NOP\n"
                 "halt:   BIS.W   #0x00F0, SR\n        JMP     halt\n        .SECT   \"RESET\"\n        .KEEP\n"
                 "        .WORD   start\n");
    source.close();
    const ToolRun built = tool("mcdriver", {QStringLiteral("-s-"), QStringLiteral("-l-"), QStringLiteral("-TCODE=0xF800-0xFFDF"),
                                            QStringLiteral("-TRESET=0xFFFE-0xFFFF"), QStringLiteral("-Fhex"),
                                            QStringLiteral("-o"), QStringLiteral("halt.hex"), QStringLiteral("halt.s")});
    ASSERT_EQ(built.status, 0) << built.err.toStdString() << built.out.toStdString();
    for (const QStringList &how : {QStringList(), QStringList{QStringLiteral("-serve")}, QStringList{QStringLiteral("-debug")}}) {
        SCOPED_TRACE(how.join(u' ').toStdString());
        const ToolRun run = tgtrun(QStringList{QStringLiteral("halt.hex")} + how);
        EXPECT_EQ(run.status, 5) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

}  // namespace
