// Directory search for included files: each directory joined to the name with '/', the
// first that opens wins, and its absolute path is kept for the dependency record.
#include "toolchain/assembler/SearchFile.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

SourceFileKind sourceFileKind(const std::string &path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return SourceFileKind::Missing;
    return S_ISREG(info.st_mode) ? SourceFileKind::Regular : SourceFileKind::NotRegular;
}

bool SearchFile::open(const std::string &name, std::ifstream &file, bool binary)
{
    m_refusedPath.clear();
    for (const std::string &directory : m_directories) {
        const std::string path =
            directory.empty() || directory.back() == '/' ? directory + name : directory + '/' + name;
        const SourceFileKind kind = sourceFileKind(path);
        if (kind == SourceFileKind::Missing)
            continue;
        if (kind == SourceFileKind::NotRegular) {
            m_refusedPath = path;
            return false;
        }
        file.clear();
        file.open(path, binary ? std::ios::in | std::ios::binary : std::ios::in);
        if (!file)
            continue;
        char buffer[PATH_MAX];
        m_fullPath = realpath(path.c_str(), buffer) ? buffer : path;
        return true;
    }
    return false;
}
