// A list of directories searched in order for a file that an INCLUDE or INCLUDEBIN names;
// the assembler keeps one for -I and one for -J.
#pragma once

#include <fstream>
#include <string>
#include <vector>

// What a name leads to: only regular files are read. A device or a FIFO would never end (or
// never begin), and a directory reads as nothing.
enum class SourceFileKind { Missing, Regular, NotRegular };
SourceFileKind sourceFileKind(const std::string &path);

class SearchFile {
public:
    void addDirectory(const std::string &directory) { m_directories.push_back(directory); }
    const std::vector<std::string> &directories() const { return m_directories; }

    // Opens the name in the first directory that has it; on success fullPath() is the
    // absolute path of that file. The search stops at the first directory that has the name
    // as something other than a regular file: open() then fails and refusedPath() names it.
    bool open(const std::string &name, std::ifstream &file, bool binary);
    const std::string &fullPath() const { return m_fullPath; }
    const std::string &refusedPath() const { return m_refusedPath; }

private:
    std::vector<std::string> m_directories;
    std::string m_fullPath;
    std::string m_refusedPath;
};
