// The Mercurial provider: runs hg through the IDE's helper and reads status -A.
#include "plugins/scc/hg/Scchg.h"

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

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string withForwardSlashes(std::string text)
{
    for (char &c : text)
        if (c == '\\')
            c = '/';
    return text;
}

} // namespace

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
        std::size_t start = 2;
        while (start < line.size() && isBlank(line[start]))
            ++start;
        if (start >= line.size())
            continue;
        const std::string path = withForwardSlashes(line.substr(start));
        SccStatusEntry &entry = map[path];
        entry.flags = letter->flags;
        entry.path = path;
        entry.statusText = letter->text;
    }
}

bool Scchg::repositoryRoot(const char *directory, RepositoryInfo &info)
{
    const std::string dir = text(directory);
    std::vector<std::string> lines;
    if (!runClient(dir, {"root"}, lines) || lines.size() != 1)
        return false;
    info.root = withForwardSlashes(lines.front());
    lines.clear();
    if (!runClient(dir, {"paths"}, lines))
        return false;
    for (const std::string &line : lines)
        if (line.compare(0, 10, "default = ") == 0)
            info.url = line.substr(10);
    return true;
}

bool Scchg::setSetting(const char *name, const char *value)
{
    lastMessage.clear();
    const std::string key = text(name);
    if (key == "Environment/Source Code Control/HGExecutable")
        executablePath = text(value);
    else if (key == "Environment/Source Code Control/HGPreferredUserName")
        preferredUserName = text(value);
    else if (key == "Environment/Source Code Control/HGPreferredUserEmail")
        preferredUserEmail = text(value);
    else
        return false;
    return true;
}

bool Scchg::userIdentity(Credentials &identity)
{
    identity.userName = preferredUserName.empty() ? std::string()
                                                  : preferredUserName + " <" + preferredUserEmail + ">";
    identity.password.clear();
    return true;
}

bool Scchg::login(const Credentials &newCredentials, const RepositoryInfo &info)
{
    lastCommand = "Mercurial login";
    lastMessage.clear();
    batchOpen = false;
    batchCommand.clear();
    repository = info;
    credentials = newCredentials;
    return true;
}

bool Scchg::logout()
{
    lastMessage.clear();
    m_statusMap.clear();
    return true;
}

bool Scchg::refreshStatus()
{
    lastMessage.clear();
    std::vector<std::string> lines;
    if (!runClient(repository.root, {"status", "-A", "."}, lines))
        return false;
    m_statusMap.clear();
    parseStatus(lines, m_statusMap);
    return true;
}

bool Scchg::fileStatus(const char *path, FileStatusRecord *status)
{
    lastMessage.clear();
    if (!status)
        return false;
    *status = FileStatusRecord();
    const auto found = m_statusMap.find(text(path));
    if (found != m_statusMap.end()) {
        status->flags = found->second.flags;
        status->providerStatus = found->second.statusText.c_str();
        status->localRevision = "<unknown>";
        status->remoteRevision = "HEAD";
        status->lastAuthor = "<unknown>";
    } else {
        status->flags = 0;
        status->providerStatus = "Not Controlled";
        status->localRevision = "";
        status->remoteRevision = "";
        status->lastAuthor = "";
    }
    return true;
}

bool Scchg::refreshFileStatus(const char *path)
{
    lastMessage.clear();
    const std::string relative = text(path);
    m_statusMap.erase(relative);
    std::vector<std::string> lines;
    if (!runClient(repository.root, {"status", "-A", "--", fileWord(relative)}, lines))
        return false;
    parseStatus(lines, m_statusMap);
    return true;
}

bool Scchg::add(const char *path)
{
    return queueCommand("add", {}, path);
}

// hg updates the working copy to a revision, never a single file: files come up to date by
// pulling from the default path and updating the whole working copy.
bool Scchg::update(const char *path)
{
    return queueWorkingCopyCommand("pull", {"-q", "-u"}, path);
}

bool Scchg::revert(const char *path)
{
    return queueCommand("revert", {}, path);
}

bool Scchg::remove(const char *path)
{
    return queueCommand("rm", {}, path);
}

bool Scchg::commit(const char *path, const char *comment)
{
    std::vector<std::string> options;
    if (!credentials.userName.empty()) {
        options.emplace_back("-u");
        options.push_back(credentials.userName);
    }
    options.emplace_back("-m");
    options.emplace_back(comment ? comment : "<no comment>");
    return queueCommand("commit", options, path);
}

bool Scchg::showRevision(const char *path, const char *, const char *outputFile)
{
    lastMessage.clear();
    return runClientDiscardingOutput(repository.root,
                                     {"cat", "-r", "tip", "-o", text(outputFile), "--", fileWord(text(path))});
}

// The repository's directory as the working copy's parent revision holds it.
bool Scchg::list(const char *directory, bool directories, int &count)
{
    const std::string below = browsedDirectory(text(directory));
    std::vector<std::string> arguments = {"files", "-r", "."};
    if (!below.empty())
        arguments.push_back("path:" + below);
    return listFromPaths(arguments, below, directories, count);
}

bool Scchg::finish()
{
    return runBatch("--", true, false);
}
