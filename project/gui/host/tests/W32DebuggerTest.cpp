// The Win32-style flavour's debugger on real programs: small C programs built with the
// workstation's gcc raise each fault signal; the debugger stops on each as gdb does (gdb -batch
// is the oracle of the stop reason), Continue passes the fault on so the program ends as it
// would unattended, Stop leaves no process behind, and programs that exit, make threads or
// handle their own signals run to their end without a stop.
#include "core/ExpressionValue.h"
#include "debugger/DebuggerTypes.h"
#include "project/gui/host/W32Debugger.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <csignal>

namespace {

struct Program {
    const char *name;
    const char *source;
    // The stop the debugger and gdb see; 0 for none.
    int signal;
    const char *gdbName;
};

const Program faultPrograms[] = {
    {"segv", "int main(void) { *(volatile int *)0 = 1; return 0; }\n", SIGSEGV, "SIGSEGV"},
    {"fpe", "int main(void) { volatile int a = 1, b = 0; return a / b; }\n", SIGFPE, "SIGFPE"},
    {"ill", "int main(void) { __builtin_trap(); return 0; }\n", SIGILL, "SIGILL"},
    {"bus",
     "#include <stdio.h>\n#include <sys/mman.h>\n#include <unistd.h>\n"
     "int main(void) { FILE *f = tmpfile(); if (!f) return 2;\n"
     "  volatile char *p = mmap(0, 4096, PROT_READ, MAP_SHARED, fileno(f), 0);\n"
     "  if (p == MAP_FAILED) return 3; return p[0]; }\n",
     SIGBUS, "SIGBUS"},
    {"trap", "int main(void) { __asm__ volatile(\"int3\"); return 3; }\n", SIGTRAP, "SIGTRAP"},
};

// Built once per test program run, in a directory of its own.
class Programs {
public:
    static Programs &get()
    {
        static Programs programs;
        return programs;
    }
    QString build(const char *name, const char *source, const QStringList &extra = {})
    {
        const QString c = dir.filePath(QLatin1String(name) + QStringLiteral(".c"));
        const QString out = dir.filePath(QLatin1String(name));
        if (QFileInfo::exists(out))
            return out;
        QFile file(c);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(source);
        file.close();
        QProcess gcc;
        gcc.start(QStringLiteral("gcc"), QStringList{QStringLiteral("-O0"), QStringLiteral("-o"), out, c} + extra);
        if (!gcc.waitForFinished(60000) || gcc.exitCode() != 0)
            return QString();
        return out;
    }
    QTemporaryDir dir;
};

// Polls as the window's timer does, a millisecond apart, until the debugger stops or the
// program ends.
bool pollUntilStoppedOrEnded(W32Debugger &debugger, int milliseconds = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        if (debugger.poll() || debugger.processEnded())
            return true;
        QThread::msleep(1);
    }
    return false;
}

// What the program does unattended: its exit code, or -signal when a signal ends it.
int unattendedStatus(const QString &path)
{
    QProcess process;
    process.start(path, QStringList());
    process.waitForFinished(10000);
    if (process.exitStatus() == QProcess::CrashExit) {
        // QProcess does not say which signal: the shell does.
        QProcess shell;
        shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("\"$0\"; echo $?"), path});
        shell.waitForFinished(10000);
        const int code = QString::fromLatin1(shell.readAllStandardOutput()).trimmed().split(u'\n').last().toInt();
        return code > 128 ? -(code - 128) : code;
    }
    return process.exitCode();
}

QString gdbStop(const QString &path)
{
    QProcess gdb;
    gdb.start(QStringLiteral("gdb"), {QStringLiteral("-batch"), QStringLiteral("-nx"), QStringLiteral("-ex"),
                                      QStringLiteral("run"), path});
    gdb.waitForFinished(60000);
    return QString::fromLocal8Bit(gdb.readAllStandardOutput() + gdb.readAllStandardError());
}

bool processExists(pid_t pid) { return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)); }

QString processState(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("State:"))
            return QString::fromLatin1(line.mid(6)).trimmed();
    return QString();
}

TEST(W32Debugger, StopsOnEachFaultAsGdbDoesAndContinuePassesItOn)
{
    for (const Program &program : faultPrograms) {
        SCOPED_TRACE(program.name);
        const QString path = Programs::get().build(program.name, program.source);
        ASSERT_FALSE(path.isEmpty()) << "gcc could not build the program";
        EXPECT_TRUE(gdbStop(path).contains(QStringLiteral("Program received signal ") + QLatin1String(program.gdbName)))
            << gdbStop(path).toStdString();

        W32Debugger debugger;
        QString reason;
        ASSERT_TRUE(debugger.startProcess(path, &reason)) << reason.toStdString();
        debugger.go();
        ASSERT_TRUE(pollUntilStoppedOrEnded(debugger));
        ASSERT_TRUE(debugger.isStopped());
        EXPECT_EQ(debugger.process().stopSignal(), program.signal);
        const pid_t pid = debugger.process().pid();
        EXPECT_TRUE(processState(pid).startsWith(u't')) << processState(pid).toStdString();
        // Further polls keep the stop until the user goes on.
        EXPECT_TRUE(debugger.poll());

        debugger.go();
        EXPECT_FALSE(debugger.isStopped());
        ASSERT_TRUE(pollUntilStoppedOrEnded(debugger));
        EXPECT_TRUE(debugger.processEnded());
        EXPECT_FALSE(debugger.isStopped());
        // A trap is a breakpoint: the program goes on past it. Every other fault ends it as
        // it would unattended.
        const int expected = program.signal == SIGTRAP ? 3 : unattendedStatus(path);
        EXPECT_EQ(debugger.process().exitStatus(), expected);
        EXPECT_FALSE(processExists(pid));
    }
}

TEST(W32Debugger, StopLeavesNoProcessBehind)
{
    const QString path = Programs::get().build("segv", faultPrograms[0].source);
    ASSERT_FALSE(path.isEmpty());
    W32Debugger debugger;
    ASSERT_TRUE(debugger.startProcess(path));
    ASSERT_TRUE(pollUntilStoppedOrEnded(debugger));
    const pid_t pid = debugger.process().pid();
    ASSERT_TRUE(processExists(pid));
    debugger.stopProcess();
    EXPECT_FALSE(processExists(pid));
    EXPECT_FALSE(debugger.isStopped());
    // Nothing is left to poll or to continue; no signal goes anywhere.
    EXPECT_FALSE(debugger.poll());
    debugger.go();
    debugger.stopProcess();

    // A program still running when the debugger goes is ended with it.
    const QString loop = Programs::get().build("loop", "int main(void) { for (;;) ; }\n");
    pid_t running = 0;
    {
        W32Debugger other;
        ASSERT_TRUE(other.startProcess(loop));
        running = other.process().pid();
        EXPECT_FALSE(other.poll());
        EXPECT_TRUE(processExists(running));
    }
    EXPECT_FALSE(processExists(running));
}

TEST(W32Debugger, ProgramsThatEndByThemselvesNeverStop)
{
    struct Case {
        const char *name;
        const char *source;
        QStringList extra;
        int status;
    };
    const Case cases[] = {
        {"exit7", "int main(void) { return 7; }\n", {}, 7},
        // Its own handler takes the signal: it is passed on at once, not a stop.
        {"handled",
         "#include <signal.h>\nstatic volatile int seen;\nstatic void on(int s) { (void)s; seen = 5; }\n"
         "int main(void) { signal(SIGUSR1, on); raise(SIGUSR1); return seen; }\n",
         {}, 5},
        // Threads are traced and continued.
        {"threads",
         "#include <pthread.h>\nstatic void *work(void *a) { return a; }\n"
         "int main(void) { pthread_t t[4]; for (int i = 0; i < 4; ++i) pthread_create(&t[i], 0, work, 0);\n"
         "  for (int i = 0; i < 4; ++i) pthread_join(t[i], 0); return 9; }\n",
         {QStringLiteral("-pthread")}, 9},
        // A program that runs another keeps going through the exec.
        {"execs", "#include <unistd.h>\nint main(void) { execl(\"/bin/sh\", \"sh\", \"-c\", \"exit 4\", (char *)0); return 1; }\n",
         {}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Programs::get().build(c.name, c.source, c.extra);
        ASSERT_FALSE(path.isEmpty());
        W32Debugger debugger;
        ASSERT_TRUE(debugger.startProcess(path));
        debugger.go();
        ASSERT_TRUE(pollUntilStoppedOrEnded(debugger));
        EXPECT_FALSE(debugger.isStopped()) << "stopped on signal " << debugger.process().stopSignal();
        EXPECT_TRUE(debugger.processEnded());
        EXPECT_EQ(debugger.process().exitStatus(), c.status);
    }
}

TEST(W32Debugger, ProgramsThatCannotRunFailAtOnce)
{
    QTemporaryDir dir;
    // A program for another system: executable, but not a native program.
    const QString foreign = dir.filePath("foreign.exe");
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("MZ\x90\0\3\0\0\0\4\0\0\0\xff\xff\0", 16) + QByteArray(200, '\0'));
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QString &path : {dir.filePath("missing"), foreign}) {
        SCOPED_TRACE(path.toStdString());
        W32Debugger debugger;
        QString reason;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(debugger.startProcess(path, &reason));
        EXPECT_LT(clock.elapsed(), 2000);
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_FALSE(debugger.process().isRunning());
        EXPECT_FALSE(debugger.poll());
        EXPECT_FALSE(TracedProcess::startDetached(path));
    }
}

TEST(W32Debugger, EvaluatesNumbersInCNotation)
{
    W32Debugger debugger;
    const struct {
        const char *text;
        unsigned value;
    } cases[] = {{"0x1F", 31}, {"017", 15}, {"12abc", 12}, {"abc", 0}, {"31", 31}, {"", 0}, {"0xffffffff", 0xffffffffu}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ExpressionValue value;
        EXPECT_TRUE(debugger.evaluate(EvaluationContext(), QLatin1String(c.text), value));
        EXPECT_EQ(value.toUInt64(), c.value);
    }
    // The rest is the stub debugger's: no frame ever, so nobody indexes one.
    EXPECT_EQ(debugger.frameCount(), 0);
    EXPECT_EQ(debugger.frame(0), nullptr);
    EXPECT_EQ(debugger.frame(-1), nullptr);
    EXPECT_EQ(debugger.interruptState(), 0);
    EXPECT_EQ(debugger.memoryBlockSizeAt(QString(), 0), SymbolicDebuggerInterface::noAddress);
}

} // namespace
