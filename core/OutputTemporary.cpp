// A temporary is stale when the process its name records no longer exists: a live writer of
// the same output (a parallel build) keeps its temporary.
#include "core/OutputTemporary.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

namespace {

// The writer's process number when `name` is a temporary of some output, with that output's
// name in `output`: ".<output>.<pid>.tmp.XXXXXX" exactly; 0 for any other name.
long temporaryWriter(const char *name, std::string &output)
{
    const std::size_t length = std::strlen(name);
    // "." + at least one character + "." + a digit + ".tmp." + six characters.
    if (name[0] != '.' || length < 15 || std::strncmp(name + length - 11, ".tmp.", 5) != 0)
        return 0;
    std::size_t digits = length - 11;
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    if (digits == length - 11 || digits < 3 || name[digits - 1] != '.')
        return 0;
    errno = 0;
    const long pid = std::strtol(name + digits, nullptr, 10);
    if (errno != 0 || pid <= 0)
        return 0;
    output.assign(name + 1, digits - 2);
    return pid;
}

// Removes the temporary when its writer has gone and it is a file of this user's.
void removeIfStale(int directoryFd, const char *name, long pid)
{
    if (pid == long(::getpid()) || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
        return;
    struct stat st;
    if (::fstatat(directoryFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid())
        ::unlinkat(directoryFd, name, 0);
}

} // namespace

void removeStaleOutputTemporaries(const std::string &target)
{
    const SplitPath path = splitPath(target);
    if (path.name.empty())
        return;
    DIR *directory = ::opendir(path.directory.empty() ? "." : path.directory.c_str());
    if (!directory)
        return;
    const int fd = ::dirfd(directory);
    std::string output;
    while (const struct dirent *entry = ::readdir(directory)) {
        const long pid = temporaryWriter(entry->d_name, output);
        if (pid != 0 && output == path.name)
            removeIfStale(fd, entry->d_name, pid);
    }
    ::closedir(directory);
}

namespace {

// The attribute that holds the temporary's name (its last part) while it has one.
constexpr const char *namedTemporaryAttribute = "user.tarvex.renaming";

} // namespace

bool recordNamedTemporary(const std::string &target, const std::string &temporary)
{
    const std::string name = splitPath(temporary).name;
    return ::lsetxattr(target.c_str(), namedTemporaryAttribute, name.data(), name.size(), 0) == 0;
}

void clearNamedTemporaryRecord(const std::string &target)
{
    (void)::lremovexattr(target.c_str(), namedTemporaryAttribute);
}

bool removeRecordedStaleTemporary(const std::string &target)
{
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    char name[NAME_MAX + 1];
    const ssize_t length = ::lgetxattr(target.c_str(), namedTemporaryAttribute, name, sizeof name - 1);
    if (length < 0)
        return errno == ENODATA;
    name[length] = '\0';
    const SplitPath path = splitPath(target);
    std::string output;
    const long pid = temporaryWriter(name, output);
    // Only a temporary of this very output is taken: the record is text anyone who may write
    // the target could have put there.
    if (pid != 0 && output == path.name && std::strchr(name, '/') == nullptr) {
        const int fd = ::open(path.directory.empty() ? "." : path.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            removeIfStale(fd, name, pid);
            ::close(fd);
        }
        // A live writer's record stays: it is that writer's until its rename.
        if (pid == long(::getpid()) || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            return true;
    }
    clearNamedTemporaryRecord(target);
    return true;
}

void OutputBatch::removeStale(const std::string &target)
{
    const SplitPath path = splitPath(target);
    if (path.name.empty())
        return;
    const std::string directoryName = path.directory.empty() ? std::string(".") : path.directory;
    auto found = m_directories.find(directoryName);
    if (found == m_directories.end()) {
        found = m_directories.emplace(directoryName, Directory()).first;
        if (DIR *directory = ::opendir(directoryName.c_str())) {
            struct stat st;
            if (::fstat(::dirfd(directory), &st) == 0 && m_devices.insert(st.st_dev).second)
                m_syncPaths.insert(directoryName);
            std::string output;
            while (const struct dirent *entry = ::readdir(directory)) {
                if (const long pid = temporaryWriter(entry->d_name, output))
                    found->second.temporaries[output].emplace_back(entry->d_name, pid);
            }
            ::closedir(directory);
        }
    }
    const auto temporaries = found->second.temporaries.find(path.name);
    if (temporaries == found->second.temporaries.end())
        return;
    const int fd = ::open(directoryName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        for (const auto &[name, pid] : temporaries->second)
            removeIfStale(fd, name.c_str(), pid);
        ::close(fd);
    }
    found->second.temporaries.erase(temporaries);
}

bool OutputBatch::finish()
{
    bool ok = true;
    for (const std::string &path : m_syncPaths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = fd >= 0 && ::syncfs(fd) == 0 && ok;
        if (fd >= 0)
            ::close(fd);
    }
    m_syncPaths.clear();
    return ok;
}
