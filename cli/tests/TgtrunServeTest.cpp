// Programs built by projmake with the suite's own tools and run-time, then run by tgtrun on
// the simulator: their debug I/O output, their input from a pipe and their exit codes.
#include "cli/tests/CliTestSupport.h"
#include "core/FilePath.h"
#include "core/Settings.h"
#include "properties/EnvironmentSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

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

// A settings file nested 20,000 deep (or cut short) does not stop a run: each store is
// reported with its file and line, kept as a copy, and the run goes on with the defaults; the
// root user directory named by -rootuserdir is read the same way.
TEST_F(TgtrunServe, DamagedSettingsAreSetAsideAndTheRunGoesOn)
{
    build();
    if (HasFatalFailure())
        return;
    const QByteArray deep = "<!DOCTYPE Tarvex_Settings_File>\n<settings>\n<setting name=\"Deep\">"
        + QByteArray("<a>").repeated(20000) + QByteArray("</a>").repeated(20000) + "</setting>\n</settings>\n";
    const QString home = dir.filePath(QStringLiteral("elsewhere"));
    setRootUserDirectory(home);
    const QString store = userSettingsDirectory();
    setRootUserDirectory(QString());
    ASSERT_TRUE(QDir().mkpath(store));
    const QString files[] = {home + QStringLiteral("/settings.xml"), store + QStringLiteral("/settings.xml")};
    const QByteArray cutShort = "<settings><setting name=\"A\">";
    for (const QString &file : files) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file == files[0] ? deep : cutShort);
    }
    const ToolRun served = tgtrun({QStringLiteral("-rootuserdir"), home, QStringLiteral("-serve")});
    EXPECT_EQ(served.status, 3) << served.err.toStdString();
    EXPECT_EQ(served.out, QStringLiteral("Hello from the MSP430 simulator\n6 times 7 is 42\n"));
    EXPECT_TRUE(served.err.contains(files[0] + QStringLiteral(":3: elements nested more than 256 levels deep; kept as ")
                                    + files[0] + QStringLiteral(".damaged")))
        << served.err.toStdString();
    EXPECT_TRUE(served.err.contains(files[1] + QStringLiteral(":1: "))) << served.err.toStdString();
    for (const QString &file : files) {
        QFile kept(file + QStringLiteral(".damaged"));
        EXPECT_TRUE(kept.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(kept.readAll(), file == files[0] ? deep : cutShort);
    }
}

// The served programs of the test data: one directory per program with its project (named
// after the directory), sources and cases. A case NAME has NAME.out (the expected output) and
// NAME.status (the expected exit code), and may have NAME.in (standard input, piped and then
// ended), NAME.args (the program arguments after -serve, one a line) and NAME.settings (the
// user's stored settings for the run, KEY=VALUE a line). The memory map of the data directory
// serves every program. Every run has a temporary directory of its own, which it must leave
// empty. Every target gives the same output.
void runServedPrograms(const QString &target)
{
    const QDir data(QStringLiteral(TARVEX_SOURCE_DIR "/cli/tests/data/served"));
    auto contents = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (const QString &program : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        SCOPED_TRACE(program.toStdString());
        const QDir source(data.filePath(program));
        QTemporaryDir work;
        ASSERT_TRUE(work.isValid());
        for (const QString &name : source.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(source.filePath(name), work.filePath(name))) << name.toStdString();
        ASSERT_TRUE(QFile::copy(data.filePath(QStringLiteral("memory.xml")), work.filePath(QStringLiteral("memory.xml"))));

        const QString project = program + QStringLiteral(".kxp");
        const ToolRun built = runInstalledTool("projmake", work.path(), {QStringLiteral("-config"), QStringLiteral("Debug"), project},
                                               QByteArray(), false);
        ASSERT_EQ(built.status, 0) << built.out.toStdString() << built.err.toStdString();

        const QStringList cases = source.entryList({QStringLiteral("*.status")}, QDir::Files, QDir::Name);
        EXPECT_FALSE(cases.isEmpty());
        for (const QString &statusFile : cases) {
            const QString name = statusFile.chopped(7);
            SCOPED_TRACE(name.toStdString());
            QStringList arguments{QStringLiteral("-quiet"), QStringLiteral("-target"), target,
                                  QStringLiteral("-solution"), project, QStringLiteral("-project"), program,
                                  QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-serve")};
            const QByteArray programArguments = contents(source.filePath(name + QStringLiteral(".args")));
            for (const QByteArray &argument : programArguments.split('\n'))
                if (!argument.isEmpty())
                    arguments << QString::fromUtf8(argument);
            // The user directory that runInstalledTool gives the program.
            const QString home = work.filePath(QStringLiteral("home"));
            QDir(home).removeRecursively();
            const QByteArray settings = contents(source.filePath(name + QStringLiteral(".settings")));
            if (!settings.isEmpty()) {
                setRootUserDirectory(home);
                const QString store = userSettingsDirectory();
                setRootUserDirectory(QString());
                ASSERT_TRUE(QDir().mkpath(store));
                Settings written;
                written.open(FilePath(store + QStringLiteral("/settings.xml")));
                for (const QByteArray &line : settings.split('\n')) {
                    const qsizetype equals = line.indexOf('=');
                    if (equals > 0)
                        written.writeEntry(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
                }
                ASSERT_TRUE(written.save());
            }
            QTemporaryDir temporary;
            ASSERT_TRUE(temporary.isValid());
            const QByteArray savedTemporary = qgetenv("TMPDIR");
            qputenv("TMPDIR", QFile::encodeName(temporary.path()));
            const ToolRun served = runInstalledTool("tgtrun", work.path(), arguments,
                                                    contents(source.filePath(name + QStringLiteral(".in"))), false);
            if (savedTemporary.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", savedTemporary);
            const QStringList left =
                QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
            const QByteArray expectedStatus = contents(source.filePath(statusFile)).trimmed();
            EXPECT_EQ(QByteArray::number(served.status), expectedStatus) << served.err.toStdString();
            EXPECT_EQ(served.out.toStdString(), contents(source.filePath(name + QStringLiteral(".out"))).toStdString());
            EXPECT_TRUE(served.err.isEmpty()) << served.err.toStdString();
        }
    }
}

TEST(TgtrunServedPrograms, MatchTheirExpectedOutputAndExitCodes)
{
    runServedPrograms(QStringLiteral("sim"));
}

// The sensor project of the test data, copied into work and built.
void buildSensorProject(const QTemporaryDir &work)
{
    ASSERT_TRUE(work.isValid());
    const QDir source(QStringLiteral(TARVEX_SOURCE_DIR "/cli/tests/data/peripheral"));
    for (const QString &name : source.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(name), work.filePath(name))) << name.toStdString();
    const ToolRun built = runInstalledTool("projmake", work.path(), {QStringLiteral("-config"), QStringLiteral("Debug"),
                                                                     QStringLiteral("sensor.kxp")});
    ASSERT_EQ(built.status, 0) << built.out.toStdString() << built.err.toStdString();
}

// A C program built by projmake reads a sensor that the project's peripheral script provides
// on the simulator: the script and its switch are project properties, which a project run of
// tgtrun hands to the target. The debugger's reads reach the script too, marked as such.
TEST(TgtrunPeripherals, ACProgramReadsTheProjectsPeripheralScript)
{
    QTemporaryDir work;
    ASSERT_NO_FATAL_FAILURE(buildSensorProject(work));
    const QStringList project{QStringLiteral("-quiet"), QStringLiteral("-target"), QStringLiteral("sim"),
                              QStringLiteral("-solution"), QStringLiteral("sensor.kxp"), QStringLiteral("-project"),
                              QStringLiteral("Sensor"), QStringLiteral("-config"), QStringLiteral("Debug")};

    const ToolRun served = runInstalledTool("tgtrun", work.path(), project + QStringList{QStringLiteral("-serve")});
    EXPECT_EQ(served.status, 34) << served.err.toStdString();
    EXPECT_EQ(served.out, QStringLiteral("sensor 1234 then 1268\n"));

    QFile script(work.filePath(QStringLiteral("look.js")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("Debug.breakline('sensor.c', 10);\nDebug.wait(60000);\nDebug.print('first', 'd');\n"
                 "Debug.print('*(unsigned int *)0x1b0', 'd');\nDebug.print('*(unsigned int *)0x1b0', 'd');\n"
                 "Debug.go();\nDebug.wait(60000);\n");
    script.close();
    const ToolRun debugged =
        runInstalledTool("tgtrun", work.path(), project + QStringList{QStringLiteral("-script"), QStringLiteral("look.js")});
    EXPECT_EQ(debugged.status, 34) << debugged.err.toStdString();
    EXPECT_EQ(debugged.out, QStringLiteral("10:\t    printf(\"sensor %u then %u\\n\", first, second);\n1234\n1268\n1268\n"
                                           "sensor 1234 then 1268\n"));

    // Switched off, the region is plain memory again.
    QFile solution(work.filePath(QStringLiteral("sensor.kxp")));
    ASSERT_TRUE(solution.open(QIODevice::ReadOnly));
    QByteArray text = solution.readAll();
    solution.close();
    text.replace("enablePeripheralFile=\"Yes\"", "enablePeripheralFile=\"No\"");
    ASSERT_TRUE(solution.open(QIODevice::WriteOnly | QIODevice::Truncate));
    solution.write(text);
    solution.close();
    const ToolRun plain = runInstalledTool("tgtrun", work.path(), project + QStringList{QStringLiteral("-serve")});
    EXPECT_EQ(plain.status, 0) << plain.err.toStdString();
    EXPECT_TRUE(plain.out.startsWith(QStringLiteral("sensor "))) << plain.out.toStdString();
}

// A peripheral script that fails ends its run with its error and place, as a script error
// does, also where the engine itself gives up (endless recursion exhausts its stack); a script
// without connect says so. The loader reports the error and ends with a failure, no crash.
TEST(TgtrunPeripherals, AFailingPeripheralScriptEndsWithItsErrorAndPlace)
{
    QTemporaryDir work;
    ASSERT_NO_FATAL_FAILURE(buildSensorProject(work));
    const QString script = work.filePath(QStringLiteral("sensor.js"));
    const struct {
        const char *text;
        QString error;
    } cases[] = {
        {"function connect(device) {}\nfunction reset() {}\nfunction deep(n) {\n  return deep(n + 1) + 1;\n}\n"
         "function loadPeripheral(address, size, debug) { return deep(0); }\n"
         "function storePeripheral(address, size, value) {}\nfunction pollForInterrupts(elapsed) { return -1; }\n",
         QStringLiteral("error: ") + script + QStringLiteral(":4: virtual machine stack too small\n")},
        {"function reset() {}\nfunction loadPeripheral(address, size, debug) {}\n",
         QStringLiteral("error: peripheral script ") + script + QStringLiteral(" defines no function connect(device)\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        const ToolRun served = runInstalledTool(
            "tgtrun", work.path(),
            {QStringLiteral("-quiet"), QStringLiteral("-target"), QStringLiteral("sim"), QStringLiteral("-solution"),
             QStringLiteral("sensor.kxp"), QStringLiteral("-project"), QStringLiteral("Sensor"), QStringLiteral("-config"),
             QStringLiteral("Debug"), QStringLiteral("-serve")});
        EXPECT_EQ(served.status, 1) << served.err.toStdString();
        EXPECT_TRUE(served.err.contains(c.error)) << served.err.toStdString();
        EXPECT_FALSE(served.err.contains(QStringLiteral("abnormal"))) << served.err.toStdString();
    }
}

// The vendor-library target over the suite's stand-in library: a device behind a debug probe,
// with EEM breakpoints serving the debug I/O requests.
TEST(TgtrunServedPrograms, RunTheSameOnTheVendorLibraryTarget)
{
    runServedPrograms(QStringLiteral("msp430_dll"));
}

TEST_F(TgtrunServe, ArgumentsAfterServeAndTheDebugPrompt)
{
    build();
    if (HasFatalFailure())
        return;
    // An unknown break symbol ends the run before anything runs; typed lines are scripts whose
    // Debug object prints expressions over the program's symbols and registers, and once the
    // piped input has ended a stopped program can go no further.
    const ToolRun nowhere = tgtrun({QStringLiteral("-debug"), QStringLiteral("-break"), QStringLiteral("nowhere")});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_TRUE(nowhere.err.contains(QStringLiteral("cannot stop at \"nowhere\": the program has no function or symbol")))
        << nowhere.err.toStdString();
    EXPECT_TRUE(nowhere.out.isEmpty()) << nowhere.out.toStdString();
    const ToolRun debugged = tgtrun({QStringLiteral("-debug"), QStringLiteral("-break"), QStringLiteral("_main")},
                                     "Debug.print(\"_main\")\n\nDebug.print(\"nothing_here\")\n"
                                     "Debug.print(\"2 + 3 * 4\", \"d\")\nDebug.print(\"(int)@PC == (int)_main\")\n"
                                     "Debug.where()\n");
    EXPECT_EQ(debugged.status, 1) << debugged.err.toStdString();
    EXPECT_TRUE(debugged.out.startsWith(QStringLiteral("6:\t_main:"))) << debugged.out.toStdString();
    EXPECT_TRUE(debugged.out.contains(QStringLiteral("\n0x11"))) << debugged.out.toStdString();
    EXPECT_TRUE(debugged.out.contains(QStringLiteral("nothing_here symbol not found\n"))) << debugged.out.toStdString();
    EXPECT_TRUE(debugged.out.contains(QStringLiteral("\n14\n"))) << debugged.out.toStdString();
    EXPECT_TRUE(debugged.out.contains(QStringLiteral("\n0x0001\n"))) << debugged.out.toStdString();
    EXPECT_TRUE(debugged.out.contains(QStringLiteral("\n0) _main()\thello.s:6\n1) ???\n"))) << debugged.out.toStdString();

    const ToolRun stopped = tgtrun({QStringLiteral("-debug"), QStringLiteral("-break"), QStringLiteral("_main")});
    EXPECT_EQ(stopped.status, 1);
    EXPECT_EQ(stopped.out, QStringLiteral("6:\t_main:  MOV.W   #greeting, R15\n")) << "stopped before main ran";

    const ToolRun served = tgtrun({QStringLiteral("-serve"), QStringLiteral("one"), QStringLiteral("two")});
    EXPECT_EQ(served.status, 3);
}

// Breakpoints at the debug prompt on the vendor-library target are EEM triggers of the
// device; the MSP430F5335 has enough of them for the channel, the start-up point and main.
TEST_F(TgtrunServe, TheDebugPromptOnTheVendorLibraryTarget)
{
    build();
    if (HasFatalFailure())
        return;
    qputenv("TARVEX_MSP430_STANDIN_DEVICE", "MSP430F5335");
    const ToolRun debugged =
        run("tgtrun",
            {QStringLiteral("-quiet"), QStringLiteral("-target"), QStringLiteral("msp430_dll"), QStringLiteral("-solution"),
             QStringLiteral("hello.kxp"), QStringLiteral("-project"), QStringLiteral("Hello"), QStringLiteral("-config"),
             QStringLiteral("Debug"), QStringLiteral("-debug"), QStringLiteral("-break"), QStringLiteral("_main")},
            "Debug.print(\"(int)@PC == (int)_main\")\n");
    qunsetenv("TARVEX_MSP430_STANDIN_DEVICE");
    EXPECT_EQ(debugged.status, 1) << debugged.err.toStdString();
    EXPECT_TRUE(debugged.out.startsWith(QStringLiteral("6:\t_main:"))) << debugged.out.toStdString();
    EXPECT_TRUE(debugged.out.contains(QStringLiteral("\n0x0001\n"))) << debugged.out.toStdString();
    EXPECT_FALSE(debugged.out.contains(QStringLiteral("Hello"))) << "stopped before main ran";
}

// Choosing the project and configuration of a solution: each wrong or missing choice names
// the choices there are; a damaged solution file is a load error.
TEST_F(TgtrunServe, SolutionChoiceErrors)
{
    QFile damaged(dir.filePath(QStringLiteral("damaged.kxp")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"D\"><project Name=\"P\">\n");
    damaged.close();
    const struct {
        QStringList arguments;
        const char *message;
    } cases[] = {
        {{"-solution", "hello.kxp"}, "error: no project specified (use -project)\n\nProjects in \"hello.kxp\":\n  Hello\n"},
        {{"-solution", "hello.kxp", "-project", "Nope"}, "error: invalid project \"Nope\"\n\nProjects in \"hello.kxp\":\n  Hello\n"},
        {{"-solution", "hello.kxp", "-project", "Hello"}, "error: no build configuration specified (use -config)\n"},
        {{"-solution", "hello.kxp", "-project", "Hello", "-config", "Nope"}, "error: invalid build configuration \"Nope\"\n"},
        {{"-solution", "damaged.kxp", "-project", "P"}, "load error: "},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.message);
        const ToolRun run = runInstalledTool("tgtrun", dir.path(), QStringList{QStringLiteral("-target"), QStringLiteral("sim")} + entry.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(QLatin1String(entry.message))) << run.err.toStdString();
    }
}

// A start-up completion point that cannot be set is reported and the program still runs; one
// that can is where a -break on the same symbol stops.
TEST_F(TgtrunServe, TheStartupCompletionPoint)
{
    QFile project(dir.filePath(QStringLiteral("hello.kxp")));
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    const QByteArray original = project.readAll();
    project.close();
    for (const char *point : {"nowhere", "_main"}) {
        QByteArray text = original;
        text.replace(QByteArray("project_type=\"Executable\""),
                     QByteArray("project_type=\"Executable\" debug_startup_completion_point=\"") + point + '"');
        ASSERT_TRUE(project.open(QIODevice::WriteOnly | QIODevice::Truncate));
        project.write(text);
        project.close();
        build();
        if (HasFatalFailure())
            return;
        const ToolRun served = tgtrun({QStringLiteral("-serve")});
        EXPECT_EQ(served.status, 3) << point;
        EXPECT_TRUE(served.out.endsWith(QStringLiteral("Hello from the MSP430 simulator\n6 times 7 is 42\n")))
            << served.out.toStdString();
        EXPECT_EQ(served.out.contains(QStringLiteral("- setting startup completion breakpoint\n")),
                  QLatin1String(point) == QLatin1String("nowhere"))
            << served.out.toStdString();
    }
    const ToolRun stopped = tgtrun({QStringLiteral("-debug"), QStringLiteral("-break"), QStringLiteral("_main")});
    EXPECT_EQ(stopped.status, 1);
    EXPECT_TRUE(stopped.out.startsWith(QStringLiteral("6:\t_main:"))) << stopped.out.toStdString();
}

}  // namespace

namespace {

// The C example's project in `dir`, built by projmake, with `mainSource` in place of its main.c
// when given; the user directory lives in `dir` too.
void buildHelloC(const QTemporaryDir &dir, QProcessEnvironment &environment, const char *mainSource = nullptr)
{
    const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/examples/helloc/");
    for (const char *name : {"helloc.kxp", "memory.xml", "vectors.s"})
        ASSERT_TRUE(QFile::copy(source + QLatin1String(name), dir.filePath(QLatin1String(name)))) << name;
    if (mainSource) {
        QFile program(dir.filePath(QStringLiteral("main.c")));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write(mainSource);
    } else {
        ASSERT_TRUE(QFile::copy(source + QStringLiteral("main.c"), dir.filePath(QStringLiteral("main.c"))));
    }
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TARVEX_ROOT_USER_DIR"), dir.filePath(QStringLiteral("home")));
    QProcess build;
    build.setWorkingDirectory(dir.path());
    build.setProcessEnvironment(environment);
    build.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/projmake"), {QStringLiteral("-config"), QStringLiteral("Debug"),
                                                                  QStringLiteral("helloc.kxp")});
    ASSERT_TRUE(build.waitForFinished(60000));
    ASSERT_EQ(build.exitCode(), 0) << build.readAllStandardOutput().toStdString() << build.readAllStandardError().toStdString();
}

// Starts tgtrun serving the built C example.
void serveHelloC(QProcess &run, const QTemporaryDir &dir, const QProcessEnvironment &environment)
{
    run.setWorkingDirectory(dir.path());
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/tgtrun"),
              {QStringLiteral("-quiet"), QStringLiteral("-target"), QStringLiteral("sim"), QStringLiteral("-solution"),
               QStringLiteral("helloc.kxp"), QStringLiteral("-project"), QStringLiteral("HelloC"), QStringLiteral("-config"),
               QStringLiteral("Debug"), QStringLiteral("-serve")});
}

// The C example: compiled by mccomp, linked with the run-time, served by tgtrun.
TEST(TgtrunServeC, TheCExamplePrintsAndExitsWithItsCode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment environment;
    ASSERT_NO_FATAL_FAILURE(buildHelloC(dir, environment));
    QProcess run;
    serveHelloC(run, dir, environment);
    run.closeWriteChannel();
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 3) << run.readAllStandardError().toStdString();
    EXPECT_EQ(run.readAllStandardOutput(), QByteArray("Hello from C on the MSP430 simulator\n1 squared is 1\n"
                                                      "2 squared is 4\n3 squared is 9\n"));
}

// An interrupt function added to the C example links with the example's memory map: its
// vector lands in the device's vector table and points at the handler.
TEST(TgtrunServeC, TheCExampleTakesAnInterruptFunction)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment environment;
    ASSERT_NO_FATAL_FAILURE(buildHelloC(dir, environment, "#include <stdio.h>\n"
                  "volatile int ticks;\n"
                  "#pragma vector = 12\n"
                  "__interrupt void tick(void)\n{\n    ++ticks;\n}\n"
                  "int main(void)\n{\n"
                  "    printf(\"handler in vector %d, ticks %d\\n\", *(const unsigned *)0xFFEC == (unsigned)tick, ticks);\n"
                  "    return 3;\n}\n"));
    QProcess run;
    serveHelloC(run, dir, environment);
    run.closeWriteChannel();
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 3) << run.readAllStandardError().toStdString();
    EXPECT_EQ(run.readAllStandardOutput(), QByteArray("handler in vector 1, ticks 0\n"));
}

// A run broken off while the program holds a temporary name leaves no file behind either.
TEST(TgtrunServeC, ABreakLeavesNoTemporaryNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment environment;
    ASSERT_NO_FATAL_FAILURE(buildHelloC(dir, environment, "#include <stdio.h>\n"
                  "int __dbgio_request(int code, int comm);\n"
                  "int main(void)\n{\n    char name[80];\n    int block[2];\n    FILE *f;\n"
                  "    block[0] = (int)name;\n    block[1] = sizeof name;\n"
                  "    __dbgio_request(81, (int)block);\n"
                  "    f = fopen(name, \"w\");\n    fputs(\"the program's\", f);\n    fclose(f);\n"
                  "    return getchar();\n}\n"));

    // SIGPIPE too: a run whose reader went away ends by it.
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(signalNumber);
        QTemporaryDir temporary;
        ASSERT_TRUE(temporary.isValid());
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        QProcess run;
        serveHelloC(run, dir, environment);
        ASSERT_TRUE(run.waitForStarted());
        // The program waits for input once its temporary file is written.
        auto written = [&] {
            QDirIterator files(temporary.path(), QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext())
                if (QFileInfo(files.next()).size() > 0)
                    return true;
            return false;
        };
        QElapsedTimer waited;
        waited.start();
        while (!written() && run.state() == QProcess::Running && waited.elapsed() < 60000)
            run.waitForFinished(10);
        ASSERT_TRUE(written()) << run.readAllStandardError().toStdString();
        ::kill(pid_t(run.processId()), signalNumber);
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitStatus(), QProcess::CrashExit);
        const QStringList left =
            QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
    }
}

}  // namespace
