// The Mercurial provider: runs hg through the IDE's helper and reads status -A, each name ending
// in a NUL (a name may hold a line end).
#include "plugins/scc/hg/Scchg.h"

#include "plugins/scc/hg/HgConfiguration.h"

#include <cstdlib>

namespace {

struct StatusLetter {
    char letter;
    std::uint32_t flags;
    const char *text;
};

constexpr StatusLetter kStatusLetters[] = {
    {'M', Controlled | Modified, "Modified"},
    {'A', Controlled | Added, "Added"},
    {'R', Controlled | Removed, "Removed"},
    {'!', Controlled, "Missing"},
    {'C', Controlled, "Clean"},
};

// The name a -o pattern writes: hg expands "%" sequences in it.
std::string literalOutputPattern(const std::string &path)
{
    std::string pattern;
    for (char c : path) {
        if (c == '%')
            pattern += '%';
        pattern += c;
    }
    return pattern;
}

const char *environmentValue(const char *name)
{
    return std::getenv(name);
}

} // namespace

// hg status -A lists every file it knows: a file it does not name is not controlled.
Scchg::Scchg()
    : SccStatusMapProvider({"HG", "Mercurial login", "revert", "-u", 0, "Not Controlled",
                            "You haven't set the Mercurial executable path in Tools > Options > Source Control"})
{
}

void Scchg::parseStatus(const std::vector<std::string> &lines, SccStatusMap &map)
{
    for (const std::string &line : lines) {
        if (line.size() < 3)
            continue;
        const StatusLetter *letter = nullptr;
        for (const StatusLetter &candidate : kStatusLetters)
            if (candidate.letter == line[0])
                letter = &candidate;
        if (!letter)
            continue;
        // "L PATH": the name, blanks and backslashes included, follows one blank.
        if (line[1] != ' ')
            continue;
        const std::string path = line.substr(2);
        SccStatusEntry &entry = map[path];
        entry.flags = letter->flags;
        entry.path = path;
        entry.statusText = letter->text;
    }
}

std::vector<std::string> Scchg::queryOptions(const std::string &directory)
{
    const HgConfiguredNames names = hgConfiguredNames(hgWorkingCopyTop(directory), environmentValue);
    std::vector<std::string> options;
    for (const std::string &hook : names.hooks)
        options.insert(options.end(), {"--config", "hooks." + hook + '='});
    for (const std::string &extension : names.extensions)
        options.insert(options.end(), {"--config", "extensions." + extension + "=!"});
    return options;
}

std::vector<std::string> Scchg::query(const std::string &directory, std::vector<std::string> arguments)
{
    std::vector<std::string> words = queryOptions(directory);
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
}

bool Scchg::repositoryRoot(const char *directory, RepositoryInfo &info)
{
    const std::string dir = text(directory);
    std::vector<std::string> lines;
    if (!runClient(dir, query(dir, {"root"}), lines) || lines.size() != 1)
        return false;
    info.root = lines.front();
    lines.clear();
    if (!runClient(dir, query(dir, {"paths"}), lines))
        return false;
    for (const std::string &line : lines)
        if (line.compare(0, 10, "default = ") == 0)
            info.url = line.substr(10);
    return true;
}

bool Scchg::login(const Credentials &newCredentials, const RepositoryInfo &info)
{
    beginSession(newCredentials, info);
    return true;
}

bool Scchg::refreshStatus()
{
    lastMessage.clear();
    std::vector<std::string> lines;
    if (!runClientForRecords(repository.root, query(repository.root, {"status", "-A", "-0", "."}), lines))
        return false;
    m_statusMap.clear();
    parseStatus(lines, m_statusMap);
    readAuthor(query(repository.root, {"config", "ui.username"}));
    return true;
}

bool Scchg::refreshFileStatus(const char *path)
{
    lastMessage.clear();
    const std::string relative = text(path);
    m_statusMap.erase(relative);
    std::vector<std::string> lines;
    if (!runClientForRecords(repository.root, query(repository.root, {"status", "-A", "-0", "--", fileWord(relative)}),
                             lines))
        return false;
    parseStatus(lines, m_statusMap);
    return true;
}

// hg updates the working copy to a revision, never a single file: files come up to date by
// pulling from the default path and updating the whole working copy.
bool Scchg::update(const char *path)
{
    return queueWorkingCopyCommand("pull", {"-q", "-u"}, path);
}

bool Scchg::showRevision(const char *path, const char *, const char *outputFile)
{
    lastMessage.clear();
    return runClientDiscardingOutput(repository.root,
                                     query(repository.root, {"cat", "-r", "tip", "-o", literalOutputPattern(text(outputFile)),
                                                             "--", fileWord(text(path))}));
}

// The repository's directory as the working copy's parent revision holds it.
bool Scchg::list(const char *directory, bool directories, int &count)
{
    const std::string below = browsedDirectory(text(directory));
    std::vector<std::string> arguments = {"files", "-r", "."};
    if (!below.empty())
        arguments.push_back("path:" + below);
    return listFromPaths(query(repository.root, arguments), below, directories, count);
}
