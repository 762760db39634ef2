// tgtrun on bare load files, without a solution: a C program built by mcdriver, served with
// arguments or run on its own, stopped in a function with its parameters readable, and the
// errors of places that cannot be stopped at; and hand-made images that halt.
#include "cli/tests/CliTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QRegularExpression>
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
// passed; a line breakpoint stops at its line. Typed lines are scripts of the Debug object.
TEST_F(TgtrunLoadFile, BreakpointsInAFunctionSeeItsParameters)
{
    build();
    if (HasFatalFailure())
        return;
    const ToolRun function = tgtrun({QStringLiteral("-break"), QStringLiteral("scale"), QStringLiteral("prog.kxx"),
                                     QStringLiteral("-serve"), QStringLiteral("a")},
                                    "Debug.echo(\"value \" + Debug.evaluate(\"value\"))\nDebug.print(\"factor\", \"d\")\n"
                                    "Debug.where()\n");
    EXPECT_EQ(function.status, 1) << function.err.toStdString();
    EXPECT_TRUE(function.out.startsWith(QStringLiteral("0:\n1:a\n5:\t    int result = value * factor;\nvalue 4\n7\n"
                                                       "0) _scale(value=0x0004, factor=0x0007)\tprog.c:5\n"
                                                       "1) _main(argc=0x0002, argv=0x")))
        << function.out.toStdString();
    EXPECT_TRUE(function.out.endsWith(QStringLiteral(")\tprog.c:14\n2) ???\n"))) << function.out.toStdString();

    // A debugged program is served as well: it sees its (empty) program name.
    const ToolRun line = tgtrun({QStringLiteral("-break"), QStringLiteral("prog.c:%1").arg(scaleReturnLine),
                                 QStringLiteral("prog.kxx")},
                                "Debug.print(\"result\", \"d\")\n");
    EXPECT_EQ(line.status, 1) << line.err.toStdString();
    EXPECT_EQ(line.out, QStringLiteral("0:\n6:\t    return result + 1;\n21\n"));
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

// Scripts given with -script drive the Debug object: numbered breakpoints and their listing,
// run-state errors that end the script, failures that are printed and let it go on, listings
// in disassembly mode, and what a thrown value tells.
TEST_F(TgtrunLoadFile, ScriptFilesDriveTheDebugObject)
{
    build();
    if (HasFatalFailure())
        return;
    const struct {
        const char *script;
        int status;
        const char *out; // a regular expression the whole output must match
        const char *err;
    } cases[] = {
        // Numbers count from 1; a temporary breakpoint gets none and is not listed; deleting
        // a number no breakpoint has changes nothing.
        {"Debug.echo(Debug.breakexpr('_scale') + ' ' + Debug.breakline('prog.c', 6) + ' '\n"
         "           + Debug.breakexpr('_main', true) + ' ' + Debug.breakline('prog.c', 13, true));\n"
         "Debug.deletebreak(7);\nDebug.showbreak(0);\nDebug.showbreak(2);\nDebug.showbreak(3);\n"
         "Debug.deletebreak(1);\nDebug.showbreak(0);\nDebug.quit();\n",
         0, "1 2 undefined undefined\n1\\) _scale 0x[0-9a-f]+\n2\\) prog.c:6 0x[0-9a-f]+\n2\\) prog.c:6 0x[0-9a-f]+\n"
            "2\\) prog.c:6 0x[0-9a-f]+\n", ""},
        // A breakpoint that cannot be set is reported and the script goes on.
        {"Debug.echo(Debug.breakexpr('nowhere'));\nDebug.echo(Debug.breakline('prog.c', 2));\nDebug.quit();\n", 0,
         "nowhere symbol not found\nundefined\nNo code for breakpoint\nundefined\n", ""},
        // Commands that need a stopped program end the script while it runs, and the reverse.
        {"Debug.go();\n", 1, "", "error: not stopped\n\n"},
        {"Debug.where();\n", 1, "", "error: not stopped\n\n"},
        {"Debug.breakexpr('_scale');\nDebug.wait(60000);\nDebug.breaknow();\n", 1,
         "0:\n3:\tint scale\\(int value, int factor\\)\n", "error: already stopped\n\n"},
        // Stepping by instruction in disassembly mode, with the bytes before and after.
        {"Debug.breakexpr('_scale');\nDebug.wait(60000);\nDebug.disassembly(false, false, 0, 2);\n"
         "Debug.stepinto();\nDebug.wait(60000);\nDebug.echo(Debug.getlinenumber());\nDebug.quit();\n",
         0, "0:\n3:\tint scale\\(int value, int factor\\)\n=> 0x[0-9a-f]+  .*\n   0x[0-9a-f]+  .*\n=> 0x[0-9a-f]+  .*\n"
            "   0x[0-9a-f]+  .*\n3\n", ""},
        // The source lines around the location stop at the ends of the file.
        {"Debug.breakexpr('_main');\nDebug.wait(60000);\nDebug.source(2, 3);\nDebug.locate();\nDebug.quit();\n", 0,
         "9:\tint main\\(int argc, char \\*\\*argv\\)\n(7:\t}\n8:\t\n9:\t.*\n10:\t{\n11:\t.*\n12:\t.*\n){2}", ""},
        {"Debug.breakline('prog.c', 14);\nDebug.wait(60000);\nDebug.source(1, 5);\nDebug.quit();\n", 0,
         "0:\n14:\t    return scale\\(argc \\+ 2, 7\\);\n13:\t.*\n14:\t.*\n15:\t}\n", ""},
        // WScript.Echo writes without a line break; script variables live for one evaluation.
        {"WScript.Echo('a');\nWScript.Echo('b');\nvar kept = 1;\nDebug.quit();\n", 0, "ab", ""},
        {"throw new Error('boom');\n", 1, "", "error: boom\n\n"},
        {"throw 3;\n", 1, "", "error: uncaught exception - 3\n\n"},
        // The script engine's stack running out ends the script with the place in it.
        {"function r(n) {\n  return r(n + 1);\n}\nr(0);\n", 1, "", "error: case.js:2: virtual machine stack too small\n\n"},
        {"Debug.breakexpr('_scale');\nDebug.wait(60000);\nDebug.stepout();\nDebug.wait(60000);\nDebug.where();\n"
         "Debug.go();\nDebug.wait(60000);\n",
         22, "0:\n3:\t.*\n14:\t    return scale\\(argc \\+ 2, 7\\);\n0\\) _main\\(argc=0x0001, argv=0x[0-9a-f]+\\)\tprog.c:14\n"
             "1\\) \\?\\?\\?\n", ""},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.script);
        QFile script(dir.filePath(QStringLiteral("case.js")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(entry.script);
        script.close();
        const ToolRun run = tgtrun({QStringLiteral("prog.kxx"), QStringLiteral("-script"), QStringLiteral("case.js")});
        EXPECT_EQ(run.status, entry.status) << run.err.toStdString();
        const QRegularExpression out(QStringLiteral("\\A") + QLatin1String(entry.out) + QStringLiteral("\\z"));
        EXPECT_TRUE(out.match(run.out).hasMatch()) << run.out.toStdString();
        EXPECT_EQ(run.err, QLatin1String(entry.err));
    }

    // A script file that cannot be opened ends the run before anything runs; typed lines are
    // each a script of their own, read while the program is stopped.
    const ToolRun missing = tgtrun({QStringLiteral("prog.kxx"), QStringLiteral("-script"), QStringLiteral("./none/../missing.js")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, QStringLiteral("error: cannot open script file \"missing.js\"\n\n"));
    const ToolRun typed = tgtrun({QStringLiteral("-break"), QStringLiteral("scale"), QStringLiteral("prog.kxx")},
                                 "var kept = 5; Debug.echo(kept)\nDebug.echo(typeof kept)\nDebug.nothing()\n"
                                 "Debug.go()\n");
    EXPECT_EQ(typed.status, 22) << typed.err.toStdString();
    EXPECT_TRUE(typed.out.endsWith(QStringLiteral("5\nundefined\nnot a function object\n"))) << typed.out.toStdString();
}

// The prompt on a real terminal, driven through tmux: commands typed at ">", the history
// recalled with the Up arrow and edited with Left, and the run's end.
TEST_F(TgtrunLoadFile, ThePromptOnATerminal)
{
    if (QStandardPaths::findExecutable(QStringLiteral("tmux")).isEmpty())
        GTEST_SKIP() << "tmux is not installed";
    build();
    if (HasFatalFailure())
        return;
    const QString socket = dir.filePath(QStringLiteral("tmux.socket"));
    const auto tmux = [&](const QStringList &arguments) {
        QProcess process;
        process.start(QStringLiteral("tmux"), QStringList{QStringLiteral("-S"), socket} + arguments);
        process.waitForFinished(30000);
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    };
    const QString command = QStringLiteral("cd '%1' && TARVEX_ROOT_USER_DIR='%1/home' '%2' -quiet -D Target=MSP430F149 "
                                           "-target sim -break scale prog.kxx; echo \"status $?\"; sleep 60")
                                .arg(dir.path(), QStringLiteral(TARVEX_ROOT_DIR "/bin/tgtrun"));
    tmux({QStringLiteral("new-session"), QStringLiteral("-d"), QStringLiteral("-x"), QStringLiteral("100"),
          QStringLiteral("-y"), QStringLiteral("30"), command});
    const auto screen = [&] { return tmux({QStringLiteral("capture-pane"), QStringLiteral("-p")}); };
    // Waits for a text on the screen, for up to a minute on a loaded machine.
    const auto waitFor = [&](const QString &text) {
        QElapsedTimer timer;
        timer.start();
        while (!screen().contains(text) && timer.elapsed() < 60000)
            QThread::msleep(50);
        return screen().contains(text);
    };
    const auto keys = [&](const QStringList &words) { tmux(QStringList{QStringLiteral("send-keys")} + words); };

    EXPECT_TRUE(waitFor(QStringLiteral("int result = value * factor;"))) << screen().toStdString();
    EXPECT_TRUE(waitFor(QStringLiteral(">")));
    keys({QStringLiteral("Debug.print('value', 'x')"), QStringLiteral("Enter")});
    EXPECT_TRUE(waitFor(QStringLiteral("0x0003"))) << screen().toStdString();
    // Up recalls the line; Left moves back over "')" so the format letter can be changed.
    keys({QStringLiteral("Up"), QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("BSpace"),
          QStringLiteral("d"), QStringLiteral("Enter")});
    EXPECT_TRUE(waitFor(QStringLiteral("\n3\n"))) << screen().toStdString();
    keys({QStringLiteral("Debug.go()"), QStringLiteral("Enter")});
    EXPECT_TRUE(waitFor(QStringLiteral("status 22"))) << screen().toStdString();
    tmux({QStringLiteral("kill-server")});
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

// A C program's status is its own however it is run: plain, served or debugged, from its
// executable or from an image.
TEST_F(TgtrunLoadFile, TheStatusIsTheProgramsInEveryMode)
{
    QFile source(dir.filePath(QStringLiteral("seven.c")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("int main(void) { return 7; }\n");
    source.close();
    for (const char *output : {"seven.kxx", "seven.hex"}) {
        const bool image = QLatin1String(output).endsWith(QLatin1String(".hex"));
        const ToolRun built = tool("mcdriver", {QStringLiteral("-mmcu=MSP430F149"), image ? QStringLiteral("-Fhex") : QStringLiteral("-g"),
                                                QStringLiteral("-o"), QLatin1String(output), QStringLiteral("seven.c")});
        ASSERT_EQ(built.status, 0) << built.err.toStdString();
        for (const QStringList &how : {QStringList(), QStringList{QStringLiteral("-serve")}, QStringList{QStringLiteral("-debug")}}) {
            SCOPED_TRACE(std::string(output) + ' ' + how.join(u' ').toStdString());
            const ToolRun run = tgtrun(QStringList{QLatin1String(output)} + how);
            EXPECT_EQ(run.status, 7) << run.err.toStdString();
        }
    }
}

// Without -D Target= the run takes the device the drivers link for by default, so the usage
// text's own example runs a program that mcdriver built without -mmcu=; a device is named in
// any letter case.
TEST_F(TgtrunLoadFile, DeviceNamesAndTheDefaultDevice)
{
    QFile source(dir.filePath(QStringLiteral("seven.c")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("int main(void) { return 7; }\n");
    source.close();
    ASSERT_EQ(tool("mcdriver", {QStringLiteral("-Fhex"), QStringLiteral("-o"), QStringLiteral("MyApp.hex"),
                                QStringLiteral("seven.c")})
                  .status,
              0);
    const ToolRun example = tool("tgtrun", {QStringLiteral("-target"), QStringLiteral("sim"), QStringLiteral("MyApp.hex")});
    EXPECT_EQ(example.status, 7) << example.err.toStdString();
    EXPECT_FALSE(example.err.contains(QStringLiteral("$(Target)"))) << example.err.toStdString();

    build();
    if (HasFatalFailure())
        return;
    for (const char *device : {"Target=msp430f149", "Target=MSP430f149"}) {
        SCOPED_TRACE(device);
        const ToolRun served = tool("tgtrun", {QStringLiteral("-quiet"), QStringLiteral("-D"), QLatin1String(device),
                                               QStringLiteral("-target"), QStringLiteral("sim"), QStringLiteral("prog.kxx"),
                                               QStringLiteral("-serve"), QStringLiteral("one")});
        EXPECT_EQ(served.status, 29) << served.err.toStdString();
        EXPECT_EQ(served.out, QStringLiteral("0:\n1:one\n"));
    }
    const ToolRun unknown = tool("tgtrun", {QStringLiteral("-quiet"), QStringLiteral("-D"), QStringLiteral("Target=MSP430F194"),
                                            QStringLiteral("-target"), QStringLiteral("sim"), QStringLiteral("prog.kxx")});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("Device not supported: MSP430F194"))) << unknown.err.toStdString();
}

// An identify string whose macro nobody defined names what is missing and how to give it,
// instead of calling the macro an unsupported device.
TEST_F(TgtrunLoadFile, AnUndefinedDeviceMacroIsNamed)
{
    QFile solution(dir.filePath(QStringLiteral("board.kxp")));
    ASSERT_TRUE(solution.open(QIODevice::WriteOnly));
    solution.write("<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"Board\" target=\"9\" version=\"2\">\n"
                   "  <configuration Name=\"Debug\" />\n  <project Name=\"Board\">\n"
                   "    <configuration Name=\"Common\" msp430_identify_string=\"$(Board)\" project_type=\"Executable\" />\n"
                   "  </project>\n</solution>\n");
    solution.close();
    build();
    if (HasFatalFailure())
        return;
    const QStringList run = {QStringLiteral("-quiet"), QStringLiteral("-target"), QStringLiteral("sim"), QStringLiteral("-solution"),
                             QStringLiteral("board.kxp"), QStringLiteral("-project"), QStringLiteral("Board"), QStringLiteral("-config"),
                             QStringLiteral("Debug"), QStringLiteral("prog.kxx")};
    const ToolRun missing = tool("tgtrun", run);
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("the identify string \"$(Board)\" names the macro Board, which is not "
                                                    "defined (give the device with -D Board=NAME")))
        << missing.err.toStdString();
    // The property is named as the Properties window shows it, not by its key.
    EXPECT_TRUE(missing.err.contains(QStringLiteral("or set the project's Identify String (Properties: Debugging > Target "
                                                    "Options))")))
        << missing.err.toStdString();
    const ToolRun given = tool("tgtrun", QStringList{QStringLiteral("-D"), QStringLiteral("Board=msp430f149")} + run);
    EXPECT_EQ(given.status, 15) << given.err.toStdString();
}

// An image has no debug I/O symbols: serving it says that no console can be served, and the
// program still runs to its own status.
TEST_F(TgtrunLoadFile, ServingAnImageSaysNoConsoleCanBeServed)
{
    QFile source(dir.filePath(QStringLiteral("hello.c")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("int printf(const char *format, ...);\nint main(void) { printf(\"hi\\n\"); return 4; }\n");
    source.close();
    ASSERT_EQ(tool("mcdriver", {QStringLiteral("-mmcu=MSP430F149"), QStringLiteral("-Fhex"), QStringLiteral("-o"),
                                QStringLiteral("hello.hex"), QStringLiteral("hello.c")})
                  .status,
              0);
    const ToolRun served = tgtrun({QStringLiteral("hello.hex"), QStringLiteral("-serve")});
    EXPECT_EQ(served.status, 4) << served.err.toStdString();
    EXPECT_TRUE(served.err.contains(QStringLiteral("warning: no console can be served: \"hello.hex\" has no debug I/O symbols")))
        << served.err.toStdString();
    const ToolRun plain = tgtrun({QStringLiteral("hello.hex")});
    EXPECT_EQ(plain.status, 4);
    EXPECT_TRUE(plain.err.isEmpty()) << plain.err.toStdString();
}

}  // namespace
