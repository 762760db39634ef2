// IDE scripts: a script loop run by the IDE's script system with its event pumping beside the
// same script run by jsrun (goal: at least 80 % of jsrun's rate), and a threads script that
// loops until the window's poll limit of 1,000,000 polls ends it (goal under 2 s).
#include "debugger/gui/ThreadsWindow.h"
#include "script/engine/ESContext.h"
#include "script/gui/KestScriptSystem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class PlainContext : public ESContext {
public:
    PlainContext() { createESContext(this); }
};

QString loopScript(int iterations, bool echo)
{
    return QStringLiteral("var n = 0; for (var i = 0; i < %1; ++i) n += i & 7;%2")
        .arg(iterations)
        .arg(echo ? QStringLiteral(" WScript.Echo(n + '\\n');") : QStringLiteral(" n"));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool writeFile(const QString &path, const QString &text)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(text.toUtf8()) >= 0;
}

// Seconds that jsrun takes for the script file.
double timeJsrun(const QString &jsrun, const QString &file, int *exitCode = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(jsrun, {QStringLiteral("-load"), file});
    process.waitForFinished(300000);
    if (exitCode)
        *exitCode = process.exitCode();
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

// bench_ide_scripts [rounds [iterations]]: rounds of the loop in the IDE's script system and in
// jsrun, the two alternating in order so that a change of the machine's load falls on both, then
// the threads script to the poll limit. Pin it to one core (taskset); jsrun inherits the pinning.
// bench_ide_scripts -once ide|bare ITERATIONS: one loop only, in the IDE's script system or a
// bare interpreter, for an instruction count (valgrind --tool=callgrind) beside jsrun's on the
// same loop (loopScript with WScript.Echo); two counts of different lengths give the count of
// one iteration without the start-up.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget window;
    KestScriptSystem scripts(&window, nullptr);
    // Something for the pump to do: a timer the GUI would have.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);

    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("-once")) {
        const int count = arguments.at(3).toInt();
        QString result;
        if (arguments.at(2) == QLatin1String("bare")) {
            PlainContext plain;
            const ESEvalResult value = plain.evaluate(QString(), loopScript(count, false));
            result = plain.toString(value.value);
        } else {
            result = scripts.evaluateToString(loopScript(count, false), true, QString()).value(0);
        }
        std::printf("%s loop of %d: %s\n", qPrintable(arguments.at(2)), count, qPrintable(result));
        return 0;
    }
    const int rounds = arguments.size() > 1 ? std::max(1, arguments.at(1).toInt()) : 15;
    const int iterations = arguments.size() > 2 ? std::max(1, arguments.at(2).toInt()) : 5000000;

    QTemporaryDir directory;
    const QString file = directory.filePath(QStringLiteral("loop.js"));
    const QString empty = directory.filePath(QStringLiteral("empty.js"));
    if (!writeFile(file, loopScript(iterations, true)) || !writeFile(empty, QStringLiteral("0;")))
        return 1;
    const QString jsrun = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/jsrun");

    // The system's own pump, counted.
    int pumps = 0;
    scripts.runner().setEventPump([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        ++pumps;
    });
    std::vector<double> ideTimes, jsrunTimes, bareTimes, startTimes, ratios;
    QString ideResult;
    int jsrunExit = 0;
    for (int round = 0; round < rounds; ++round) {
        double ide = 0, console = 0, bare = 0;
        const auto runIde = [&] {
            QElapsedTimer timer;
            timer.start();
            ideResult = scripts.evaluateToString(loopScript(iterations, false), true, QString()).value(0);
            ide = double(timer.nsecsElapsed()) / 1e9;
        };
        const auto runJsrun = [&] { console = timeJsrun(jsrun, file, &jsrunExit); };
        if (round % 2 == 0) {
            runIde();
            runJsrun();
        } else {
            runJsrun();
            runIde();
        }
        {
            QElapsedTimer timer;
            timer.start();
            PlainContext plain;
            plain.evaluate(QString(), loopScript(iterations, false));
            bare = double(timer.nsecsElapsed()) / 1e9;
        }
        startTimes.push_back(timeJsrun(jsrun, empty));
        ideTimes.push_back(ide);
        jsrunTimes.push_back(console);
        bareTimes.push_back(bare);
        ratios.push_back(console / ide);
        std::printf("round %2d (%s first): IDE %.3f s, jsrun %.3f s, bare interpreter %.3f s: IDE at %.0f %%\n",
                    round + 1, round % 2 == 0 ? "IDE" : "jsrun", ide, console, bare, 100.0 * console / ide);
    }
    const double ide = median(ideTimes), console = median(jsrunTimes), start = median(startTimes);
    std::printf("loop of %d, %d rounds (result %s, jsrun exit %d, %d pumps, %d timer ticks), medians: IDE %.3f s "
                "(%.1f M iterations/s), jsrun %.3f s (%.1f M/s, of which %.3f s start-up), bare interpreter %.3f s\n",
                iterations, rounds, qPrintable(ideResult), jsrunExit, pumps, ticks, ide, iterations / ide / 1e6,
                console, iterations / console / 1e6, start, median(bareTimes));
    std::printf("IDE at %.0f %% of jsrun's rate (ratio of medians; %.0f %% without jsrun's start-up); median of the "
                "rounds' ratios %.0f %%, range %.0f-%.0f %%\n",
                100.0 * console / ide, 100.0 * (console - start) / ide, 100.0 * median(ratios),
                100.0 * *std::min_element(ratios.begin(), ratios.end()),
                100.0 * *std::max_element(ratios.begin(), ratios.end()));

    const QString threads = directory.filePath(QStringLiteral("threads.js"));
    {
        QFile out(threads);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write("var n = 0;\nwhile (true) { ++n; }\n");
    }
    ThreadsWindow window2(QStringLiteral("T&hreads"), QPixmap(), QStringLiteral("ThreadsWindow"), &window,
                          QStringLiteral("$ide_threads_window"), ShellContext(), nullptr);
    for (int round = 0; round < 3; ++round) {
        window2.reset();
        QElapsedTimer timer;
        timer.start();
        window2.switchedTo(QStringLiteral("Demo"), threads, 0);
        std::printf("threads script to the poll limit (%d polls): %.0f ms\n", ThreadsWindow::pollLimit,
                    double(timer.nsecsElapsed()) / 1e6);
    }
    return 0;
}
