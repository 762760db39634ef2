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

#include <cstdio>

namespace {

const int iterations = 20000000;

class PlainContext : public ESContext {
public:
    PlainContext() { createESContext(this); }
};

QString loopScript(bool echo)
{
    return QStringLiteral("var n = 0; for (var i = 0; i < %1; ++i) n += i & 7;%2")
        .arg(iterations)
        .arg(echo ? QStringLiteral(" WScript.Echo(n + '\\n');") : QStringLiteral(" n"));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget window;
    QTemporaryDir directory;
    const QString file = directory.filePath(QStringLiteral("loop.js"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(loopScript(true).toUtf8());
    }
    KestScriptSystem scripts(&window, nullptr);
    // The system's own pump, timed.
    qint64 pumpNanoseconds = 0;
    int pumps = 0;
    scripts.runner().setEventPump([&] {
        QElapsedTimer pump;
        pump.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        pumpNanoseconds += pump.nsecsElapsed();
        ++pumps;
    });
    // Something for the pump to do: a timer the GUI would have.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    const QString jsrun = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/jsrun");
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        const QStringList result = scripts.evaluateToString(loopScript(false), true, QString());
        const double ide = double(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        scripts.evaluateToString(loopScript(false), false, QString());
        const double quiet = double(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        {
            PlainContext plain;
            plain.evaluate(QString(), loopScript(false));
        }
        const double bare = double(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        QProcess process;
        process.start(jsrun, {QStringLiteral("-load"), file});
        process.waitForFinished(120000);
        const double console = double(timer.nsecsElapsed()) / 1e9;
        std::printf("loop of %d: IDE %.2f s (%.1f M iterations/s, %d timer ticks, result %s), without events "
                    "%.2f s, a bare interpreter %.2f s, jsrun %.2f s (%.1f M/s, exit %d): IDE at %.0f %% of jsrun's rate\n",
                    iterations, ide, iterations / ide / 1e6, ticks, qPrintable(result.value(0)), quiet, bare, console,
                    iterations / console / 1e6, process.exitCode(), 100.0 * console / ide);
        std::printf("  %d pumps, %.1f ms in them\n", pumps, double(pumpNanoseconds) / 1e6);
        ticks = 0;
        pumps = 0;
        pumpNanoseconds = 0;
    }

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
