// Starting the real kestrum offscreen, two ways: with all 49 tool windows until its event loop
// runs the first step, which quits (goal under 3 s; the figure is the whole run, start to exit,
// so it bounds the time to the event loop from above), and with a copy of examples/helloc named
// on the command line until the solution is ready to use: its ready line in the build log, the
// window's display on, the explorer's rows listing main.c and main.c, which the session names,
// open and shown in an editor (goal under 1 s). The second figure is taken when the IDE prints its title
// after those steps, so it leaves out the shutdown. Run by hand on a quiet machine.
// Measured: median 0.50 s (best 0.43 s) on the shared 8-core machine at load 9.
// With the spelling dictionary read at the first word checked and the description's definitions
// indexed by name, pinned to one core of the shared 15-core machine (load average 40-50), two
// runs each: median 415-465 ms (best 377-406 ms) before, 247-250 ms (best 235 ms) after; host
// instructions of the whole run (callgrind) 999 M before, 826 M with the dictionary deferred,
// 750 M with the index.
// The helloc start, unpinned at load 20: median 518 ms (best 490 ms), peak 79 MB; host
// instructions of the whole run 887 M, of which the help contents 10.5 M, 6 M of them read
// now only when first asked for; the package list's download (32 M) runs on its own thread.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Run {
    double readyMs = -1; // when the marker line came, or -1 without one
    double exitMs = 0;
    QByteArray output;
};

bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// One run of kestrum with the steps; the marker line, when given, stops the ready clock.
bool runKestrum(const QTemporaryDir &work, const QString &steps, const QStringList &arguments,
                const QByteArray &marker, Run &run)
{
    const QString kestrum = QStringLiteral(TARVEX_BINARY_DIR "/bin/kestrum");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TARVEX_ROOT_USER_DIR"), work.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), work.path());
    environment.insert(QStringLiteral("TARVEX_GUI_STEPS"), steps);
    environment.insert(QStringLiteral("TARVEX_UI_DEBUG"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(kestrum, QStringList{QStringLiteral("-disable-launcher")} + arguments);
    if (!process.waitForStarted(60000))
        return false;
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 120000) {
        process.waitForReadyRead(20);
        run.output += process.readAllStandardOutput();
        if (run.readyMs < 0 && !marker.isEmpty() && run.output.contains(marker))
            run.readyMs = double(timer.nsecsElapsed()) / 1e6;
    }
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(60000);
    if (process.state() != QProcess::NotRunning || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        std::fprintf(stderr, "kestrum failed (status %d)\n%s", process.exitCode(), run.output.constData());
        return false;
    }
    run.output += process.readAllStandardOutput();
    run.exitMs = double(timer.elapsed());
    if (run.readyMs < 0 && !marker.isEmpty() && run.output.contains(marker))
        run.readyMs = run.exitMs;
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    const int rounds = 6;

    // "wait 1" puts the quit behind the events that start-up delivers itself.
    const QString emptySteps = work.filePath(QStringLiteral("steps.txt"));
    if (!writeFile(emptySteps, "wait 1\nquit\n"))
        return 1;
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        Run run;
        if (!runKestrum(work, emptySteps, {}, {}, run))
            return 1;
        times.push_back(run.exitMs);
    }
    // The first run warms the file cache; it is reported apart.
    const double first = times.front();
    times.erase(times.begin());
    std::printf("kestrum start with 49 tool windows to exit: first %.0f ms, median %.0f ms, best %.0f ms "
                "(goal < 3000 ms)\n",
                first, median(times), *std::min_element(times.begin(), times.end()));

    // The solution is copied afresh for every run, so no run finds the session of the last.
    const QString solutionSteps = work.filePath(QStringLiteral("solution-steps.txt"));
    if (!writeFile(solutionSteps, "until 30000 #Build_Log treeText ready to use\n"
                                  "until 30000 @main updatesEnabled true\n"
                                  "rows ProjectListView\n"
                                  "visible $code-edit\n"
                                  "print $code-edit plainText\n"
                                  "print @main windowTitle\n"
                                  "quit\n"))
        return 1;
    std::vector<double> ready;
    long peakKilobytes = 0;
    for (int i = 0; i < rounds; ++i) {
        const QString copy = work.filePath(QStringLiteral("helloc%1").arg(i));
        QDir().mkpath(copy);
        for (const char *name : {"helloc.kxp", "main.c", "memory.xml", "vectors.s"})
            if (!QFile::copy(QStringLiteral(TARVEX_SOURCE_DIR "/examples/helloc/") + QLatin1String(name),
                             copy + QLatin1Char('/') + QLatin1String(name)))
                return 1;
        // The session opens main.c, as a solution's second opening does.
        if (!writeFile(copy + QStringLiteral("/helloc.kxs"),
                       "<!DOCTYPE Kestrum_Session_File>\n<session>\n <Files>\n"
                       "  <SessionOpenFile path=\"main.c\" x=\"1\" y=\"1\" top=\"1\" selected=\"1\" "
                       "codecName=\"Default\" useTextEdit=\"1\"/>\n </Files>\n</session>\n"))
            return 1;
        Run run;
        if (!runKestrum(work, solutionSteps, {copy + QStringLiteral("/helloc.kxp")}, "@main.windowTitle=HelloC", run))
            return 1;
        if (run.readyMs < 0 || !run.output.contains("ProjectListView.row=") || !run.output.contains("main.c")) {
            std::fprintf(stderr, "the solution never became ready:\n%s", run.output.constData());
            return 1;
        }
        ready.push_back(run.readyMs);
    }
    rusage usage{};
    if (getrusage(RUSAGE_CHILDREN, &usage) == 0)
        peakKilobytes = usage.ru_maxrss;
    const double firstReady = ready.front();
    ready.erase(ready.begin());
    std::printf("kestrum start with examples/helloc to a ready solution and editor: first %.0f ms, median %.0f ms, "
                "best %.0f ms (goal < 1000 ms); peak of any run %.1f MB\n",
                firstReady, median(ready), *std::min_element(ready.begin(), ready.end()), double(peakKilobytes) / 1024);
    return 0;
}
