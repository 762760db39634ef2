// The simulator inside the IDE: simulated cycles per second while kestrum's MSP430 window runs
// a loop of the debug demo's build (from main to the program's exit, the debug timer polling
// and the event pump every few milliseconds), beside tgtrun running the same executable;
// while it runs, how late a 10 ms timer fires and how long a posted key press and a repaint
// wait, and how long Break takes to stop it; and the process's CPU while the session stands
// stopped (no timer may run then).
//
// Recorded on the shared 15-core machine with other builds running (load average 15-17, pinned
// with taskset -c 3, best of 3 alternated runs; noisy): 160 M cycles from main to exit;
//   tgtrun, whole process             2.284 s   70.1 M cycles/s
//   kestrum, continue to exit         2.558 s   62.6 M cycles/s   89 % of tgtrun
//     (with a key press and a repaint asked for every 10 ms; without them 101 %)
//   10 ms timer while running         p50 1.5 ms late, p99 3.2 ms, max 4.7 ms (274 ticks)
//   posted key press while running    p50 0.1 ms, p99 0.5 ms, max 1.6 ms
//   repaint while running             p50 1.3 ms, p99 2.7 ms, max 3.0 ms
//   Break to the stopped state        26.7 ms (the wait loop polls every 5-20 ms)
//   stopped at main, 2 s              1.6 % CPU, debug timer stopped
#include "testing/IdeSession.h"

#include "target/TargetInterface.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The loop: about 9 cycles a round of the inner statement on the MSP430F149.
const char loopSource[] = R"(volatile unsigned int sink;
int main(void)
{
    unsigned long i;
    unsigned int acc = 0;
    for (i = 0; i < 10000000UL; ++i)
        acc += (unsigned int)i ^ (acc >> 1);
    sink = acc;
    return 27;
}
)";

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Demo {
    QTemporaryDir dir;
    bool built = false;
    QString solution() const { return dir.filePath(QStringLiteral("dbgdemo.kxp")); }
};

void buildLoop(Demo &demo)
{
    const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/testing/fixtures/dbgdemo");
    for (const QString &name : QDir(source).entryList(QDir::Files))
        QFile::copy(source + u'/' + name, demo.dir.filePath(name));
    QFile main(demo.dir.filePath(QStringLiteral("main.c")));
    main.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    main.open(QIODevice::WriteOnly | QIODevice::Truncate);
    main.write(loopSource);
    main.close();
    QProcess projmake;
    projmake.setWorkingDirectory(demo.dir.path());
    projmake.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/projmake"),
                   {QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-kestdir"),
                    QStringLiteral(TARVEX_ROOT_DIR), QStringLiteral("-rootuserdir"),
                    demo.dir.filePath(QStringLiteral("home")), QStringLiteral("dbgdemo.kxp")});
    demo.built = projmake.waitForFinished(300000) && projmake.exitCode() == 0;
    if (!demo.built)
        std::fprintf(stderr, "%s\n", projmake.readAll().constData());
}

double tgtrunSeconds(const Demo &demo)
{
    QProcess tgtrun;
    tgtrun.setWorkingDirectory(demo.dir.path());
    tgtrun.setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    tgtrun.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/tgtrun"),
                 {QStringLiteral("-quiet"), QStringLiteral("-target"), QStringLiteral("sim"), QStringLiteral("-solution"),
                  QStringLiteral("dbgdemo.kxp"), QStringLiteral("-project"), QStringLiteral("DbgDemo"),
                  QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-serve")});
    if (!tgtrun.waitForFinished(600000) || tgtrun.exitCode() != 27) {
        std::fprintf(stderr, "tgtrun: %d\n", tgtrun.exitCode());
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

// Records how long a posted key press and an asked-for repaint of a widget of the window wait.
class LatencyProbe final : public QWidget {
public:
    explicit LatencyProbe(QWidget *parent) : QWidget(parent)
    {
        setGeometry(0, 0, 8, 8);
        show();
        clock.start();
    }
    void ask()
    {
        keyAsked = clock.nsecsElapsed();
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_F24, Qt::NoModifier));
        paintAsked = clock.nsecsElapsed();
        update();
    }
    std::vector<double> keys, paints; // ms
    QElapsedTimer clock;

protected:
    void keyPressEvent(QKeyEvent *) override { keys.push_back(double(clock.nsecsElapsed() - keyAsked) / 1e6); }
    void paintEvent(QPaintEvent *) override
    {
        if (paintAsked)
            paints.push_back(double(clock.nsecsElapsed() - paintAsked) / 1e6);
        paintAsked = 0;
    }

private:
    qint64 keyAsked = 0, paintAsked = 0;
};

struct IdeRun {
    double seconds = -1;
    uint64_t cycles = 0;
    std::vector<double> lateness; // ms
    std::vector<double> keys, paints; // ms
    double breakMs = -1;
    double idleCpu = -1;
    bool idleTimer = true;
};

IdeRun ideRun(const Demo &demo, bool breakIn)
{
    IdeRun run;
    IdeSession ide;
    if (!ide.open(demo.solution()) || !ide.connect())
        return run;
    KestrumWindow &window = ide.window();
    ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    if (!IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 60000))
        return run;
    // Stopped at main: the CPU the process takes in two seconds of standing still.
    const double before = cpuSeconds();
    {
        QEventLoop loop;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    run.idleCpu = (cpuSeconds() - before) / 2.0;
    run.idleTimer = window.isPolling();

    TargetInterface *target = window.connectedTarget();
    const uint64_t startCycles = target->cycleCount();
    QElapsedTimer posted;
    QTimer probe;
    probe.setInterval(10);
    qint64 due = 0;
    LatencyProbe *latency = new LatencyProbe(&window);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = posted.nsecsElapsed();
        if (due)
            run.lateness.push_back(double(now - due) / 1e6);
        due = now + 10'000'000;
        latency->ask();
    });
    QElapsedTimer timer;
    timer.start();
    posted.start();
    probe.start();
    window.debugController().continueRun();
    if (breakIn) {
        IdeSession::waitFor([&] { return timer.elapsed() > 500; }, 2000);
        QElapsedTimer stopping;
        stopping.start();
        window.debugBreak();
        if (IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 10000))
            run.breakMs = double(stopping.nsecsElapsed()) / 1e6;
        probe.stop();
        return run;
    }
    IdeSession::waitFor([&] { return window.programHasExited(); }, 600000);
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    probe.stop();
    run.keys = latency->keys;
    run.paints = latency->paints;
    run.cycles = target->cycleCount() - startCycles;
    return run;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

} // namespace

int main(int, char **)
{
    ideSessionApplication();
    Demo demo;
    buildLoop(demo);
    if (!demo.built)
        return 1;
    double bestTgtrun = 1e9, bestIde = 1e9;
    uint64_t cycles = 0;
    IdeRun last;
    for (int round = 0; round < 3; ++round) {
        const double t = tgtrunSeconds(demo);
        IdeRun ide = ideRun(demo, false);
        if (t > 0)
            bestTgtrun = std::min(bestTgtrun, t);
        if (ide.seconds > 0) {
            bestIde = std::min(bestIde, ide.seconds);
            cycles = ide.cycles;
            last = ide;
        }
    }
    IdeRun broken = ideRun(demo, true);
    std::printf("cycles from main to exit      %llu\n", (unsigned long long)cycles);
    std::printf("tgtrun (whole process)        %.3f s  %.1f M cycles/s\n", bestTgtrun, double(cycles) / bestTgtrun / 1e6);
    std::printf("kestrum (continue to exit)    %.3f s  %.1f M cycles/s  %.0f %% of tgtrun\n", bestIde,
                double(cycles) / bestIde / 1e6, 100.0 * bestTgtrun / bestIde);
    std::printf("timer lateness while running  p50 %.1f ms  p99 %.1f ms  max %.1f ms  (%zu ticks)\n",
                percentile(last.lateness, 0.5), percentile(last.lateness, 0.99), percentile(last.lateness, 1.0),
                last.lateness.size());
    std::printf("key press while running       p50 %.1f ms  p99 %.1f ms  max %.1f ms  (%zu keys)\n",
                percentile(last.keys, 0.5), percentile(last.keys, 0.99), percentile(last.keys, 1.0), last.keys.size());
    std::printf("repaint while running         p50 %.1f ms  p99 %.1f ms  max %.1f ms  (%zu paints)\n",
                percentile(last.paints, 0.5), percentile(last.paints, 0.99), percentile(last.paints, 1.0),
                last.paints.size());
    std::printf("Break to stopped              %.1f ms\n", broken.breakMs);
    std::printf("idle CPU, stopped at main     %.1f %%  debug timer %s\n", 100.0 * last.idleCpu,
                last.idleTimer ? "running" : "stopped");
    return 0;
}
