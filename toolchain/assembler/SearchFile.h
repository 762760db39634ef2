// A list of directories searched in order for a file that an INCLUDE or INCLUDEBIN names;
// the assembler keeps one for -I and one for -J.
#pragma once

#include <fstream>
#include <string>
#include <vector>

class SearchFile {
public:
    void addDirectory(const std::string &directory) { m_directories.push_back(directory); }
    const std::vector<std::string> &directories() const { return m_directories; }

    // Opens the name in the first directory that has it; on success fullPath() is the
    // absolute path of that file.
    bool open(const std::string &name, std::ifstream &file, bool binary);
    const std::string &fullPath() const { return m_fullPath; }

private:
    std::vector<std::string> m_directories;
    std::string m_fullPath;
};
