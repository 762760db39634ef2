// The Git provider: runs git through the IDE's helper and reads its porcelain status.
#include "plugins/scc/git/Sccgit.h"

#include <cstring>
#include <iterator>
#include <unistd.h>

namespace {

struct PorcelainCode {
    char x, y;
    const char *text;
};

constexpr PorcelainCode kPorcelainCodes[] = {
    {' ', 'M', "Not Updated"},
    {' ', 'D', "Not Updated"},
    {'M', ' ', "Updated in Index"},
    {'M', 'M', "Updated in Index"},
    {'M', 'D', "Updated in Index"},
    {'A', ' ', "Added to Index"},
    {'A', 'M', "Added to Index"},
    {'A', 'D', "Added to Index"},
    {'D', ' ', "Deleted from Index"},
    {'D', 'M', "Deleted from Index"},
    {'R', ' ', "Renamed in Index"},
    {'R', 'M', "Renamed in Index"},
    {'R', 'D', "Renamed in Index"},
    {'D', 'D', "Unmerged, Both Deleted"},
    {'A', 'U', "Unmerged, Added by Us"},
    {'U', 'D', "Unmerged, Deleted by Them"},
    {'U', 'A', "Unmerged, Added by Them"},
    {'D', 'U', "Unmerged, Deleted by Us"},
    {'A', 'A', "Unmerged, Both Added"},
    {'U', 'U', "Unmerged, Both Modified"},
    {'?', '?', "Untracked"},
    {'!', '!', "Ignored"},
};

const char *porcelainText(char x, char y)
{
    for (const PorcelainCode &code : kPorcelainCodes)
        if (code.x == x && code.y == y)
            return code.text;
    return "";  // a code the table does not name, such as a copy
}

std::uint32_t porcelainFlags(char x, char y)
{
    std::uint32_t flags = 0;
    switch (x) {
    case ' ':
    case '!':
    case 'M':
        flags = Controlled;
        break;
    case 'A':
    case 'C':
        flags = Controlled | Added;
        break;
    case 'D':
        flags = Controlled | Removed;
        break;
    default:
        break;
    }
    if (y == 'M')
        flags |= Modified;
    return flags;
}

// git writes a path with blanks, quotes or bytes it does not print as a C string literal.
std::string unquotePath(const std::string &path)
{
    if (path.size() < 2 || path.front() != '"' || path.back() != '"')
        return path;
    std::string result;
    for (std::size_t i = 1; i + 1 < path.size(); ++i) {
        char c = path[i];
        if (c != '\\' || i + 2 >= path.size()) {
            result += c;
            continue;
        }
        c = path[++i];
        if (c >= '0' && c <= '7') {
            int value = 0;
            int digits = 0;
            while (digits < 3 && i + 1 < path.size() && path[i] >= '0' && path[i] <= '7') {
                value = value * 8 + (path[i] - '0');
                ++i;
                ++digits;
            }
            --i;
            result += static_cast<char>(value);
            continue;
        }
        switch (c) {
        case 'n': result += '\n'; break;
        case 't': result += '\t'; break;
        case 'a': result += '\a'; break;
        case 'b': result += '\b'; break;
        case 'f': result += '\f'; break;
        case 'r': result += '\r'; break;
        case 'v': result += '\v'; break;
        default: result += c; break;
        }
    }
    return result;
}

} // namespace

// git lists only what differs from the commit: a file it does not name is clean.
Sccgit::Sccgit()
    : SccStatusMapProvider({"GIT", "Git login", "checkout", "--author", Controlled, "Clean",
                            "You haven't set the Git executable path in Tools > Options > Source Control"})
{
}

void Sccgit::parsePorcelain(const std::vector<std::string> &lines, SccStatusMap &map)
{
    for (const std::string &line : lines) {
        if (line.size() < 3)
            continue;
        const char x = line[0];
        const char y = line[1];
        // "XY PATH": the name begins after exactly one blank and may itself begin with one.
        if (line.size() < 4 || line[2] != ' ')
            continue;
        std::string path = line.substr(3);
        // A rename keeps its whole "old -> new" text; only a single quoted name is unquoted.
        if (x != 'R' && x != 'C')
            path = unquotePath(path);
        // git prints paths in order, so a new path usually goes at the end of the map.
        auto at = map.end();
        if (map.empty() || std::prev(at)->first < path)
            at = map.emplace_hint(at, path, SccStatusEntry());
        else
            at = map.try_emplace(path).first;
        SccStatusEntry &entry = at->second;
        entry.flags = porcelainFlags(x, y);
        entry.path = std::move(path);
        entry.statusText = porcelainText(x, y);
    }
}

bool Sccgit::repositoryRoot(const char *directory, RepositoryInfo &info)
{
    const std::string dir = text(directory);
    std::vector<std::string> lines;
    if (!runClient(dir, {"rev-parse", "--show-toplevel"}, lines) || lines.size() != 1)
        return false;
    info.root = lines.front();
    info.url.clear();
    info.path.clear();
    lines.clear();
    if (runClient(dir, {"config", "--get", "remote.origin.url"}, lines) && lines.size() == 1) {
        std::string url = lines.front();
        while (!url.empty() && url.back() == '/')
            url.pop_back();
        info.url = url;
    }
    // A missing remote makes config fail; that is no failure of the question asked.
    lastMessage.clear();
    return true;
}

bool Sccgit::login(const Credentials &newCredentials, const RepositoryInfo &info)
{
    m_statusMap.clear();
    beginSession(newCredentials, info);
    refreshPending = true;
    return true;
}

bool Sccgit::refreshStatus()
{
    lastMessage.clear();
    m_statusMap.clear();
    refreshPending = false;
    std::vector<std::string> lines;
    if (!runClient(repository.root, {"status", "--porcelain", "."}, lines))
        return false;
    parsePorcelain(lines, m_statusMap);
    readAuthor({"config", "user.name"});
    return true;
}

bool Sccgit::refreshFileStatus(const char *path)
{
    if (refreshPending)
        return true;
    lastMessage.clear();
    std::string directoryKey, fileName;
    const std::string relative = text(path);
    splitPath(relative, directoryKey, fileName);
    m_statusMap.erase(relative);
    // Removing a directory's last file (git rm) removes the directory too: the client is then
    // asked from the root, where the relative path names the same file.
    if (::access(directoryKey.c_str(), F_OK) != 0) {
        directoryKey = repository.root;
        fileName = relative;
    }
    std::vector<std::string> lines;
    if (!runClient(directoryKey, {"status", "--porcelain", "--", fileName}, lines))
        return false;
    parsePorcelain(lines, m_statusMap);
    return true;
}

// git has no per-file update: files come up to date by pulling the upstream branch into the
// whole working copy, and only when that is a fast-forward, so an update never makes a merge.
bool Sccgit::update(const char *path)
{
    return queueWorkingCopyCommand("pull", {"-q", "--ff-only"}, path);
}

bool Sccgit::showRevision(const char *path, const char *revision, const char *outputFile)
{
    lastMessage.clear();
    // The blob as stored, never through a text conversion the repository names.
    return runClientToFile(repository.root, {"show", "--no-textconv", text(revision) + ':' + text(path)}, outputFile);
}

// The repository's directory as the current commit holds it; git lists every path below it.
bool Sccgit::list(const char *directory, bool directories, int &count)
{
    const std::string below = browsedDirectory(text(directory));
    std::vector<std::string> arguments = {"-c", "core.quotePath=false", "ls-tree", "-r", "--name-only", "HEAD"};
    if (!below.empty())
        arguments.insert(arguments.end(), {"--", below + '/'});
    return listFromPaths(arguments, below, directories, count);
}
