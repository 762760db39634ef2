// A replaced file's blocks freed by a child after the program's work: the child shares the
// program's memory (nothing is copied to make it), so it only makes system calls, on a stack of
// its own that stays mapped until the last of the two ends.
#include "core/ReplacedFileRelease.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARVEX_RELEASE_IN_CHILD 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TARVEX_RELEASE_IN_CHILD 0
#endif
#endif
#ifndef TARVEX_RELEASE_IN_CHILD
#define TARVEX_RELEASE_IN_CHILD 1
#endif

namespace {

std::atomic<bool> releaseInChild = false;

// Below this the discard is quicker than making the child.
constexpr off_t smallestReleased = off_t(1) << 20;
constexpr std::size_t childStackSize = std::size_t(64) << 10;

#if TARVEX_RELEASE_IN_CHILD
// Runs in the child, in the program's memory: system calls only, none that sets errno here
// (errno would be the program's own). The program's other descriptors go first, so nothing it
// had open (a pipe to whoever waits for its output) outlives it.
int releaseInTheChild(void *argument)
{
    const auto held = unsigned(reinterpret_cast<std::uintptr_t>(argument));
    if (held > 0)
        ::syscall(SYS_close_range, 0u, held - 1, 0u);
    ::syscall(SYS_close_range, held + 1, ~0u, 0u);
    ::syscall(SYS_close, held);
    return 0;
}
#endif

// Valgrind cannot run a child that shares the program's memory without being a thread: it
// would end the program there. It names its own libraries in LD_PRELOAD, static programs too.
bool underValgrind()
{
    const char *preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "/vgpreload_");
}

} // namespace

void releaseReplacedFilesInBackground(bool on)
{
    releaseInChild.store(on, std::memory_order_relaxed);
}

bool canReleaseReplacedFilesInBackground()
{
    return TARVEX_RELEASE_IN_CHILD != 0;
}

int holdReplacedFile(const std::string &path)
{
    if (!TARVEX_RELEASE_IN_CHILD || !releaseInChild.load(std::memory_order_relaxed) || underValgrind())
        return -1;
    // A path descriptor needs no right to read the file and keeps it alive all the same.
    const int held = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (held < 0)
        return -1;
    struct stat st;
    if (::fstat(held, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_size < smallestReleased) {
        ::close(held);
        return -1;
    }
    return held;
}

void releaseReplacedFile(int held)
{
    if (held < 0)
        return;
#if TARVEX_RELEASE_IN_CHILD
    // Without CLONE_FILES the child has descriptors of its own, so the program's last close of
    // the file is not the last one; without an exit signal it never disturbs the program's own
    // handling of its children. The stack is never unmapped: the child may run on it after the
    // program is gone.
    void *stack = ::mmap(nullptr, childStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK,
                         -1, 0);
    if (stack != MAP_FAILED) {
        const int child = ::clone(releaseInTheChild, static_cast<char *>(stack) + childStackSize, CLONE_VM,
                                  reinterpret_cast<void *>(std::uintptr_t(unsigned(held))));
        if (child < 0)
            ::munmap(stack, childStackSize);
    }
#endif
    // Where no child was made this is the last close, and the file is freed here.
    ::close(held);
}
