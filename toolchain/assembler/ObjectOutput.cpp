// Object file output of has: serialisation through the suite's object writer and a write
// that is checked to the last byte and the close before the file takes its name.
#include "toolchain/assembler/ObjectOutput.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool serialiseModule(VobjModule *module, std::string &bytes, std::string &message)
{
    // The object writer is not part of this build yet; the assembler keeps its module and
    // reports instead of writing a file in a format of its own.
    (void)module;
    bytes.clear();
    message = "no object writer in this build";
    return false;
}

bool replaceFile(const std::string &path, const std::string &bytes, std::string &message)
{
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string pattern = dir + ".has-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        message = "can't open " + path + " for writing.";
        return false;
    }
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += size_t(n);
    }
    // The object file gets the permissions an ordinary create would give it.
    const mode_t mask = umask(0);
    umask(mask);
    ok = ok && fchmod(fd, 0666 & ~mask) == 0;
    ok = ok && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(pattern.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok) {
        ::unlink(pattern.c_str());
        message = "can't write to " + path;
    }
    return ok;
}
