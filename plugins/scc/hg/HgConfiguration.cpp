// A reader of hg's configuration files for their section keys only: hg's own rules for
// sections, items, continuation lines, comments and %include, nothing of the values.
#include "plugins/scc/hg/HgConfiguration.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sys/stat.h>

namespace {

// A chain of files including each other ends here; hg itself would recurse until it fails.
constexpr int kMaximumIncludeDepth = 32;

std::string trimmed(const std::string &text)
{
    const std::size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos)
        return {};
    return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

bool isDirectory(const std::string &path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string directoryOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The *.rc files of a directory in name order, as hg reads a directory it is given.
std::vector<std::string> rcFiles(const std::string &directory)
{
    std::vector<std::string> files;
    if (DIR *dir = ::opendir(directory.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 3 && name.compare(name.size() - 3, 3, ".rc") == 0)
                files.push_back(directory + '/' + name);
        }
        ::closedir(dir);
    }
    std::sort(files.begin(), files.end());
    return files;
}

class Reader {
public:
    Reader(const char *(*environment)(const char *), HgConfiguredNames &names) : m_environment(environment), m_names(names) {}

    // One file and what it includes; fromWorkingCopy: its extensions are switched off too.
    void read(const std::string &path, bool fromWorkingCopy, int depth = 0)
    {
        if (depth > kMaximumIncludeDepth || isDirectory(path))
            return;
        std::ifstream file(path);
        std::string section;
        for (std::string line; std::getline(file, line);) {
            // A line that begins with a blank continues the value before it.
            if (line.empty() || line[0] == ' ' || line[0] == '\t' || line[0] == '#' || line[0] == ';')
                continue;
            line = trimmed(line);
            if (line.empty())
                continue;
            if (line.compare(0, 8, "%include") == 0 && line.size() > 8 && (line[8] == ' ' || line[8] == '\t')) {
                std::string included = expanded(trimmed(line.substr(9)));
                if (!included.empty() && included[0] != '/')
                    included = directoryOf(path) + '/' + included;
                read(included, fromWorkingCopy, depth + 1);
                continue;
            }
            if (line[0] == '%')
                continue;
            if (line[0] == '[') {
                const std::size_t close = line.find(']');
                if (close != std::string::npos)
                    section = trimmed(line.substr(1, close - 1));
                continue;
            }
            const std::size_t equals = line.find('=');
            const std::string key = trimmed(line.substr(0, equals));
            if (equals == std::string::npos || key.empty())
                continue;
            if (section == "hooks")
                add(m_names.hooks, key);
            else if (section == "extensions" && fromWorkingCopy)
                add(m_names.extensions, key);
        }
    }

    // hg's expandpath: environment variables ($NAME, ${NAME}), then a leading "~".
    std::string expanded(const std::string &path) const
    {
        std::string result;
        for (std::size_t i = 0; i < path.size();) {
            if (path[i] != '$') {
                result += path[i++];
                continue;
            }
            const bool braced = i + 1 < path.size() && path[i + 1] == '{';
            std::size_t start = i + (braced ? 2 : 1), end = start;
            while (end < path.size() && (std::isalnum(static_cast<unsigned char>(path[end])) || path[end] == '_'))
                ++end;
            const bool closed = !braced || (end < path.size() && path[end] == '}');
            const char *value = end > start && closed ? m_environment(path.substr(start, end - start).c_str()) : nullptr;
            if (!value) {
                result += path[i++];
                continue;
            }
            result += value;
            i = end + (braced ? 1 : 0);
        }
        if (!result.empty() && result[0] == '~' && (result.size() == 1 || result[1] == '/')) {
            const char *home = m_environment("HOME");
            if (home)
                result = home + result.substr(1);
        }
        return result;
    }

private:
    static void add(std::vector<std::string> &list, const std::string &key)
    {
        if (std::find(list.begin(), list.end(), key) == list.end())
            list.push_back(key);
    }

    const char *(*m_environment)(const char *);
    HgConfiguredNames &m_names;
};

} // namespace

std::string hgWorkingCopyTop(const std::string &directory)
{
    std::string top = directory;
    while (!top.empty() && !isDirectory(top + "/.hg")) {
        const std::size_t slash = top.rfind('/');
        top = slash == std::string::npos ? std::string() : top.substr(0, slash);
    }
    return top;
}

HgConfiguredNames hgConfiguredNames(const std::string &top, const char *(*environment)(const char *))
{
    HgConfiguredNames names;
    Reader reader(environment, names);
    // HGRCPATH, when set, replaces the system's and the user's files: files, and directories
    // whose *.rc files count.
    if (const char *list = environment("HGRCPATH")) {
        std::string entries = list;
        for (std::size_t start = 0; start <= entries.size();) {
            std::size_t end = entries.find(':', start);
            if (end == std::string::npos)
                end = entries.size();
            const std::string entry = reader.expanded(entries.substr(start, end - start));
            if (isDirectory(entry)) {
                for (const std::string &file : rcFiles(entry))
                    reader.read(file, false);
            } else if (!entry.empty()) {
                reader.read(entry, false);
            }
            start = end + 1;
        }
    } else {
        for (const char *prefix : {"/etc/mercurial", "/usr/etc/mercurial"}) {
            reader.read(std::string(prefix) + "/hgrc", false);
            for (const std::string &file : rcFiles(std::string(prefix) + "/hgrc.d"))
                reader.read(file, false);
        }
        if (const char *home = environment("HOME"))
            reader.read(std::string(home) + "/.hgrc", false);
        const char *configHome = environment("XDG_CONFIG_HOME");
        if (configHome && *configHome)
            reader.read(std::string(configHome) + "/hg/hgrc", false);
        else if (const char *home = environment("HOME"))
            reader.read(std::string(home) + "/.config/hg/hgrc", false);
    }
    if (!top.empty()) {
        // A share reads the configuration of the repository it shares as well.
        std::ifstream shared(top + "/.hg/sharedpath");
        std::string source;
        if (std::getline(shared, source) && !source.empty()) {
            if (source[0] != '/')
                source = top + "/.hg/" + source;
            reader.read(source + "/hgrc", true);
        }
        reader.read(top + "/.hg/hgrc", true);
        reader.read(top + "/.hg/hgrc-not-shared", true);
    }
    return names;
}
