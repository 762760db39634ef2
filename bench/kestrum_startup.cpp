// Starting the real kestrum offscreen with all 49 tool windows until its event loop runs the
// first step, which quits (goal under 3 s). The figure is the whole run, start to exit, so it
// bounds the time to the event loop from above; run by hand on a quiet machine. Measured: median
// 0.50 s (best 0.43 s) on the shared 8-core machine at load 9.
// With the spelling dictionary read at the first word checked and the description's definitions
// indexed by name, pinned to one core of the shared 15-core machine (load average 40-50), two
// runs each: median 415-465 ms (best 377-406 ms) before, 247-250 ms (best 235 ms) after; host
// instructions of the whole run (callgrind) 999 M before, 826 M with the dictionary deferred,
// 750 M with the index.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    // "wait 1" puts the quit behind the events that start-up delivers itself.
    QFile steps(work.filePath(QStringLiteral("steps.txt")));
    if (!steps.open(QIODevice::WriteOnly) || steps.write("wait 1\nquit\n") < 0)
        return 1;
    steps.close();
    const QString kestrum = QStringLiteral(TARVEX_BINARY_DIR "/bin/kestrum");

    const int rounds = 6;
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("TARVEX_ROOT_USER_DIR"), work.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), work.path());
        environment.insert(QStringLiteral("TARVEX_GUI_STEPS"), steps.fileName());
        environment.insert(QStringLiteral("TARVEX_UI_DEBUG"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        process.start(kestrum, {QStringLiteral("-disable-launcher")});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            std::fprintf(stderr, "kestrum failed (status %d)\n", process.exitCode());
            return 1;
        }
        times.push_back(double(timer.elapsed()));
    }
    // The first run warms the file cache; it is reported apart.
    const double first = times.front();
    times.erase(times.begin());
    std::sort(times.begin(), times.end());
    std::printf("kestrum start with 49 tool windows to exit: first %.0f ms, median %.0f ms, best %.0f ms "
                "(goal < 3000 ms)\n",
                first, times[times.size() / 2], times.front());
    return 0;
}
