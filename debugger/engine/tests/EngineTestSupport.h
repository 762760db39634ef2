// What the engine tests share: programs assembled and linked by the suite's own tools with line
// information, a debugger whose host answers are recorded, and a simulator session around it.
#pragma once

#include "debugger/VobjDebugProgram.h"
#include "debugger/VobjProgramCache.h"
#include "debugger/engine/MSP430Debugger.h"
#include "target/TargetIOServer.h"
#include "target/simulator/MSP430DeviceLibrary.h"
#include "target/simulator/monitor/tests/SimulatorHost.h"
#include "target/testsupport/FakeDebugIO.h"
#include "target/testsupport/FakeTarget.h"
#include "target/testsupport/RecordingHelperFunctions.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// The host answers of the IDE or the loader, recorded.
class TestDebugger : public MSP430Debugger {
public:
    using MSP430Debugger::MSP430Debugger;
    using VobjDebugger::handleStop;
    using VobjDebugger::serviceDebugIO;

    void reportError(const QString &message) override { errors << message; }
    FilePath locateSourceFile(const FilePath &file) override { return file; }
    QString sourceLineText(const FilePath &, int) override { return QString(); }
    int maximumBacktraceCalls() override { return backtraceLimit; }
    bool stepUsingHardwareStep() override { return hardwareStep; }
    bool showLabelsInDisassembly() override { return false; }
    bool showSourceInDisassembly() override { return false; }
    unsigned threadLocalStorage() override { return threadStorage; }

    QStringList errors;
    unsigned threadStorage = 0;
    int backtraceLimit = 100;
    bool hardwareStep = false;
};

inline QString runTool(const char *tool, const QStringList &arguments, int &exitCode)
{
    QProcess process;
    process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/") + QLatin1String(tool), arguments);
    if (!process.waitForFinished(60000)) {
        exitCode = -1;
        return QStringLiteral("timed out");
    }
    exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
}

// The line (from 1) of a program's text that holds the marker; -1 when none does.
inline int lineOfMarker(const char *program, const char *marker)
{
    const QStringList lines = QString::fromLatin1(program).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(QLatin1String(marker)))
            return i + 1;
    return -1;
}

// Writes a program's source into the directory as name + suffix, for the tools to read.
inline void writeSource(const QString &directory, const QString &name, const char *suffix, const QByteArray &text,
                        QString &path)
{
    path = directory + QLatin1Char('/') + name + QLatin1String(suffix);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The source line a frame of the call stack shows, and the function it names; false when the
// frame has no source.
inline bool frameLine(MSP430Debugger &debugger, int index, int &line, QString *function = nullptr)
{
    QString program, name;
    FilePath file;
    unsigned callAddress = 0, stackPointer = 0;
    const bool found =
        debugger.frameSourceLocation(debugger.frame(index), program, file, name, line, callAddress, stackPointer);
    if (function)
        *function = name;
    return found;
}

// Assembles and links the source with line information for an MSP430F149: code from 0x1100,
// constants below the vectors, the reset vector section at 0xFFFE and zeroed data in RAM.
inline void buildProgram(const QString &directory, const QString &name, const QByteArray &source, QString &executable)
{
    QString sourcePath;
    writeSource(directory, name, ".s", source, sourcePath);
    if (::testing::Test::HasFatalFailure())
        return;
    const QString object = directory + QLatin1Char('/') + name + QStringLiteral(".kxo");
    executable = directory + QLatin1Char('/') + name + QStringLiteral(".kxx");
    int code = 0;
    QString output = runTool("has", {"-g", sourcePath, "-o", object}, code);
    ASSERT_EQ(code, 0) << output.toStdString();
    output = runTool("mclink", {"-g", "-l-", "-TCODE=0x1100-0xEFFF", "-TCONST=0xF000-0xFFDF", "-TINTVEC=0xFFFE-0xFFFF",
                                "-TUDATA0=0x0200-0x07FF", "-GCODE=RXL", "-GCONST=RL", "-GINTVEC=RL", "-GUDATA0=RW",
                                "-o", executable, object},
                     code);
    ASSERT_EQ(code, 0) << output.toStdString();
}

// Compiles one C source with full debug information and links it with the start-up code and
// the run-time libraries of the extension ("_soft_double"), with the link's own layout options.
// Skips the test when the run-time library is not built.
inline void buildCProgram(const QString &directory, const QString &name, const QByteArray &text,
                          const QStringList &compile, const QString &startup, const QString &libraries,
                          const QStringList &layout, QString &executable)
{
    const QString lib = QStringLiteral(TARVEX_ROOT_DIR "/lib/");
    const QString startupObject = lib + startup + QStringLiteral(".kxo");
    if (!QFile::exists(startupObject))
        GTEST_SKIP() << "the run-time library is not built";
    QString source;
    writeSource(directory, name, ".c", text, source);
    if (::testing::Test::HasFatalFailure())
        return;
    const QString object = directory + QLatin1Char('/') + name + QStringLiteral(".kxo");
    executable = directory + QLatin1Char('/') + name + QStringLiteral(".kxx");
    int code = 0;
    QString output = runTool("mccomp", QStringList{"-g"} + compile + QStringList{source, "-o", object}, code);
    ASSERT_EQ(code, 0) << output.toStdString();
    QStringList link = QStringList{"-g", "-l-"} + compile + QStringList{startupObject, object};
    for (const char *part : {"libc", "libm", "libdebugio", "libc_user_libc"})
        link << lib + QLatin1String(part) + libraries + QStringLiteral(".kxa");
    link << layout << "-o" << executable;
    output = runTool("mclink", link, code);
    ASSERT_EQ(code, 0) << output.toStdString();
}

// A connected simulated MSP430F149 with a debugger and a debug I/O service over fakes.
class EngineSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A program that never stops ends the test instead of hanging it.
        host.onEvents = [this] {
            if (host.eventCalls >= 20000 && monitor)
                monitor->stop();
        };
        host.byName[QStringLiteral("Target")] = QString::fromLatin1(deviceName());
        monitor = std::make_unique<MSP430Monitor>(&host);
        monitor->connect(QString(), false);
        server = std::make_unique<TargetIOServer>(&ioHelpers, &terminal);
        debugger = std::make_unique<TestDebugger>(&cache, monitor.get(), server.get());
    }
    void TearDown() override
    {
        if (debugger) {
            debugger->resetSession(0);
            debugger->unloadSymbols(QString());
        }
        debugger.reset();
        server.reset();
        if (monitor && monitor->isConnected())
            monitor->disconnect();
        monitor.reset();
        MSP430DeviceLibrary::release();
    }

    virtual const char *deviceName() const { return "MSP430F149"; }

    // Builds, loads the symbols of and programs the target with a program.
    void load(const char *name, const QByteArray &source)
    {
        QString executable;
        buildProgram(dir.path(), QString::fromLatin1(name), source, executable);
        if (::testing::Test::HasFatalFailure())
            return;
        loadExecutable(executable);
    }

    // Builds a C program with the run-time library (buildCProgram), loads and downloads it with
    // its initialised data, and names its one source file.
    void loadCProgram(const char *name, const char *text, const QStringList &compile, const char *startup,
                      const char *libraries, const QStringList &layout, FilePath &source)
    {
        QString executable;
        buildCProgram(dir.path(), QString::fromLatin1(name), text, compile, QLatin1String(startup),
                      QLatin1String(libraries), layout, executable);
        if (::testing::Test::HasFatalFailure() || ::testing::Test::IsSkipped())
            return;
        loadExecutable(executable);
        if (::testing::Test::HasFatalFailure())
            return;
        // The reset after the download filled RAM; the initialised data goes in again.
        monitor->programSections(debugger->programs().front()->module());
        const QStringList files = debugger->sourceFileNames(QString());
        ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(',')).toStdString();
        source = FilePath(files.front());
    }

    void loadExecutable(const QString &executable)
    {
        debugger->loadSymbols(executable, 0);
        ASSERT_FALSE(debugger->programs().empty());
        monitor->programSections(debugger->programs().front()->module());
        monitor->reset(true, false);
        path = executable;
    }

    uint32_t symbol(const char *name)
    {
        uint32_t value = 0;
        EXPECT_TRUE(debugger->symbolValue(QString::fromLatin1(name), value)) << name;
        return value;
    }

    // Polls as the session control's timer would, until the engine accepts a stop.
    bool pollUntilStopped(int limit = 1000)
    {
        for (int i = 0; i < limit; ++i)
            if (debugger->poll())
                return true;
        return false;
    }

    QTemporaryDir dir;
    SimulatorHost host;
    std::unique_ptr<MSP430Monitor> monitor;
    VobjProgramCache cache;
    FakeDebugTerminal terminal;
    RecordingIOServerHelpers ioHelpers;
    std::unique_ptr<TargetIOServer> server;
    std::unique_ptr<TestDebugger> debugger;
    QString path;
};

// A program's symbols in a debugger over a target that records its calls instead of running.
class FakeTargetEngine : public ::testing::Test {
protected:
    // Builds the program and loads its symbols; a failure is fatal to the test.
    void loadProgram(const char *name, const QByteArray &source)
    {
        ASSERT_TRUE(dir.isValid());
        QString executable;
        buildProgram(dir.path(), QString::fromLatin1(name), source, executable);
        if (HasFatalFailure())
            return;
        debugger = std::make_unique<TestDebugger>(&cache, &target, &server);
        debugger->loadSymbols(executable, 0);
    }
    void TearDown() override
    {
        if (debugger) {
            debugger->resetSession(0);
            debugger->unloadSymbols(QString());
        }
    }

    QTemporaryDir dir;
    RecordingHelperFunctions host;
    FakeTarget target{&host};
    VobjProgramCache cache;
    FakeDebugTerminal terminal;
    RecordingIOServerHelpers ioHelpers;
    TargetIOServer server{&ioHelpers, &terminal};
    std::unique_ptr<TestDebugger> debugger;
};
