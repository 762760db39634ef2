// Goes through the IDE's restart wrapper with a main of its own: each run appends its arguments
// to the log named by TARVEX_RESTART_LOG, and the first run asks for a restart as the reset
// commands do.

#include "app/kestrum/startup/IdeMain.h"
#include "ide/shell/KestWindow.h"
#include "ide/shell/SessionController.h"

#include <QByteArray>
#include <QFile>

namespace {

int recordingMain(int argc, char **argv)
{
    QFile log(QString::fromLocal8Bit(qgetenv("TARVEX_RESTART_LOG")));
    if (!log.open(QIODevice::ReadWrite | QIODevice::Append))
        return 2;
    const bool first = log.size() == 0;
    // One line per run; the arguments apart by a unit separator, so blanks inside stay visible.
    QByteArray line;
    for (int i = 1; i < argc; ++i)
        line += (i > 1 ? "\x1f" : "") + QByteArray(argv[i]);
    log.write(line + '\n');
    log.close();
    SessionController::setRestartRequested(first);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return runAndRestart(argc, argv, recordingMain);
}
