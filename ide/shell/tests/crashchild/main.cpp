// Installs the crash handler and crashes the way its first argument names, for the crash
// handler's tests.

#include "core/ApplicationPaths.h"
#include "ide/shell/CrashHandler.h"

#include <QFile>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

// In a build with AddressSanitizer its handlers would meet the faults first: this program is
// there to show the crash handler meeting them, so they stay out of the way.
extern "C" __attribute__((used, visibility("default"))) const char *__asan_default_options()
{
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
}

int main(int argc, char **argv)
{
    setApplicationPaths(argv[0], 1);
    const char *mode = argc > 1 ? argv[1] : "";
    CrashHandler *handler = startCrashHandler(argc, argv);
    if (std::strcmp(mode, "segv") == 0)
        crashOnPurpose();
    if (std::strcmp(mode, "abort") == 0)
        std::abort();
    if (std::strcmp(mode, "terminate") == 0)
        throw std::runtime_error("thrown out of main");
    if (std::strcmp(mode, "thread") == 0) {
        std::thread worker([] { crashOnPurpose(); });
        worker.join();
    }
    if (std::strcmp(mode, "trap") == 0)
        raise(SIGTRAP);
    // A second start hands back the handler installed; status 3 when it does not.
    if (std::strcmp(mode, "twice") == 0)
        return startCrashHandler(argc, argv) == handler && crashHandler() == handler ? 0 : 3;
    if (std::strcmp(mode, "existing") == 0) {
        QFile existing(handler->data().nextDumpPath());
        if (!existing.open(QIODevice::WriteOnly) || existing.write("kept") != 4)
            return 2;
        existing.close();
        crashOnPurpose();
    }
    return 0;
}
