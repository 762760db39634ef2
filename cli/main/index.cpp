// The index server: runs libclang for the IDE in a process of its own, so that a crash or hang
// inside libclang never takes the IDE with it. It opens the channel the IDE created, performs one
// command per call and ends on command 23, or by itself about a second after the IDE has gone.
#include "core/ApplicationPaths.h"
#include "core/HException.h"
#include "core/IndexChannel.h"
#include "core/Semaphore.h"
#include "core/SharedMemory.h"
#include "ide/language/ClangDLL.h"
#include "ide/language/IndexCommands.h"

#include <QString>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const char kUsage[] = "usage: index 'libclang.dll' 'shared_memory_name' 'call_semaphore_name' "
                      "'return_semaphore_name' 'parent_pid'";

// Whether the IDE still runs. A pidfd also notices a parent that has ended but not yet been
// collected, and cannot be fooled by a new process that got the same number.
class ParentWatch {
public:
    explicit ParentWatch(pid_t pid) : m_pid(pid)
    {
        m_fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        m_goneAtStart = m_fd < 0 && errno == ESRCH;
    }
    ~ParentWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool alive() const
    {
        if (m_goneAtStart)
            return false;
        if (m_fd >= 0) {
            pollfd p = {m_fd, POLLIN, 0};
            return ::poll(&p, 1, 0) == 0;
        }
        return ::kill(m_pid, 0) == 0 || errno == EPERM;
    }

private:
    pid_t m_pid;
    int m_fd = -1;
    bool m_goneAtStart = false;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    setApplicationPaths(argv[0], 1);
    try {
        ClangDLL clang(QString::fromUtf8(argv[1]));
        SharedMemory block;
        Semaphore callSemaphore, returnSemaphore;
        if (!block.open(argv[2], kIndexChannelSize) || !callSemaphore.open(argv[3]) || !returnSemaphore.open(argv[4]))
            return 1;
        // Process 0 and negative numbers would make the parent check ask about a whole group.
        char *end = nullptr;
        errno = 0;
        const unsigned long parentPid = std::strtoul(argv[5], &end, 0);
        if (errno || end == argv[5] || *end || parentPid == 0 || parentPid > static_cast<unsigned long>(INT_MAX))
            return 1;
        const ParentWatch parent(static_cast<pid_t>(parentPid));

        IndexCommandServer server(clang, block.address(), block.size(), clang.hasIndex() ? 1 : 0,
                                  [&clang] { clang.disposeIndex(); });
        // A long command looks up now and then too: nobody waits for the answer of a gone IDE
        // (the command ends with IndexClientGone, and the program with status 1).
        server.setClientCheck([&parent] { return parent.alive(); });
        for (;;) {
            if (callSemaphore.wait(1000)) {
                if (server.perform() == IndexQuit) {
                    clang.disposeIndex();
                    returnSemaphore.release();
                    return 0;
                }
                returnSemaphore.release();
            } else if (!parent.alive()) {
                return 1;
            }
        }
    } catch (const HException &e) {
        std::fprintf(stderr, "%s\n", e.message().c_str());
        return 1;
    } catch (const std::exception &) {
        return 1;
    }
}
