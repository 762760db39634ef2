// A temporary is stale when the process its name records no longer exists: a live writer of
// the same output (a parallel build) keeps its temporary.
#include "core/OutputTemporary.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct SplitPath {
    std::string directory;  // with its trailing '/', empty for the working directory
    std::string name;
};

SplitPath splitPath(const std::string &target)
{
    const std::size_t slash = target.rfind('/');
    if (slash == std::string::npos)
        return {std::string(), target};
    return {target.substr(0, slash + 1), target.substr(slash + 1)};
}

} // namespace

std::string outputTemporaryPattern(const std::string &target)
{
    const SplitPath path = splitPath(target);
    return path.directory + "." + path.name + "." + std::to_string(::getpid()) + ".tmp.XXXXXX";
}

void removeStaleOutputTemporaries(const std::string &target)
{
    const SplitPath path = splitPath(target);
    if (path.name.empty())
        return;
    const std::string prefix = "." + path.name + ".";
    DIR *directory = ::opendir(path.directory.empty() ? "." : path.directory.c_str());
    if (!directory)
        return;
    const int fd = ::dirfd(directory);
    while (const struct dirent *entry = ::readdir(directory)) {
        const char *name = entry->d_name;
        if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0)
            continue;
        // The rest must be "<pid>.tmp.XXXXXX" exactly: any other hidden file is not ours.
        const char *rest = name + prefix.size();
        char *afterPid = nullptr;
        errno = 0;
        const long pid = std::strtol(rest, &afterPid, 10);
        if (errno != 0 || afterPid == rest || pid <= 0 || *rest < '0' || *rest > '9')
            continue;
        if (std::strncmp(afterPid, ".tmp.", 5) != 0 || std::strlen(afterPid + 5) != 6)
            continue;
        if (pid == long(::getpid()) || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        struct stat st;
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid())
            ::unlinkat(fd, name, 0);
    }
    ::closedir(directory);
}
