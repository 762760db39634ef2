// The Subversion provider: runs svn through the IDE's helper, non-interactively, and reads its
// status one directory at a time.
#include "plugins/scc/svn/Sccsvn.h"

#include <algorithm>
#include <dirent.h>
#include <unordered_map>

namespace {

// svn prints revision, revision and author in columns of this width at most; a longer word
// means the line is not one of its status lines.
constexpr std::size_t kMaximumColumnWord = 31;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool startsWith(const std::string &text, const char *prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The lines a text splits into as the helper reads lines (at LF, CR LF or a lone CR), with
// the line end svn writes after it.
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines(1);
    const std::string ended = text + '\n';
    for (std::size_t i = 0; i < ended.size(); ++i) {
        if (ended[i] != '\n' && ended[i] != '\r') {
            lines.back() += ended[i];
            continue;
        }
        if (ended[i] == '\r' && i + 1 < ended.size() && ended[i + 1] == '\n')
            ++i;
        lines.emplace_back();
    }
    lines.pop_back();
    return lines;
}

} // namespace

std::vector<std::string> Sccsvn::namesWithLineEnds(const std::string &directory)
{
    std::vector<std::string> names;
    if (DIR *dir = ::opendir(directory.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.find_first_of("\n\r") != std::string::npos)
                names.push_back(name);
        }
        ::closedir(dir);
    }
    return names;
}

void Sccsvn::dropNamesWithLineEnds(std::vector<std::string> &lines, const std::vector<std::string> &names)
{
    for (const std::string &name : names) {
        // svn versions no such name: its line is an unversioned one, and the lines its line ends
        // cut off would read as status lines of other files.
        const std::vector<std::string> parts = linesOf(name);
        for (std::size_t i = 0; i + parts.size() <= lines.size(); ++i) {
            const std::string &first = lines[i];
            if (first.empty() || (first[0] != '?' && first[0] != 'I') || first.size() < parts[0].size() ||
                first.compare(first.size() - parts[0].size(), parts[0].size(), parts[0]) != 0 ||
                !std::equal(parts.begin() + 1, parts.end(), lines.begin() + static_cast<std::ptrdiff_t>(i) + 1))
                continue;
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i),
                        lines.begin() + static_cast<std::ptrdiff_t>(i + parts.size()));
            break;
        }
    }
}

void Sccsvn::parseStatus(const std::vector<std::string> &lines, SccsvnEntryList &entries)
{
    // A name found again replaces its entry: positions by name keep that linear in the lines.
    std::unordered_map<std::string, std::size_t> positions;
    for (std::size_t i = 0; i < entries.size(); ++i)
        positions[entries[i]->name] = i;
    std::size_t dropped = 0;
    for (const std::string &line : lines) {
        if (line.size() < 10)
            continue;
        std::uint32_t flags;
        switch (line[0]) {
        case ' ': flags = Controlled; break;
        case 'M':
        case '?':
        case '!': flags = Controlled | Modified; break;
        case 'A': flags = Controlled | Added; break;
        case 'C': flags = Controlled | Modified | InConflict; break;
        case 'D': flags = Controlled | Removed; break;
        default: continue;
        }
        if (line[5] == 'K')
            flags |= Locked;
        if (line[8] == '*')
            flags |= UpdateAvailable;

        std::size_t pos = 9;
        std::string columns[3];
        bool complete = true;
        std::size_t authorStart = 0;
        for (std::string &column : columns) {
            while (pos < line.size() && isBlank(line[pos]))
                ++pos;
            const std::size_t start = pos;
            authorStart = start;
            while (pos < line.size() && !isBlank(line[pos]))
                ++pos;
            if (pos == start || pos - start > kMaximumColumnWord) {
                complete = false;
                break;
            }
            column.assign(line, start, pos - start);
        }
        if (!complete)
            continue;
        // svn pads the author to twelve columns and writes one blank after it (after a longer
        // author only the blank): where that is whole, the name begins right after it, so a
        // name's own leading blanks are kept.
        const std::size_t nameStart = std::max(authorStart + 13, pos + 1);
        if (nameStart < line.size() && line.find_first_not_of(" \t", pos) >= nameStart)
            pos = nameStart;
        else
            while (pos < line.size() && isBlank(line[pos]))
                ++pos;
        if (pos >= line.size())
            continue;

        auto entry = std::make_unique<SccsvnEntry>();
        entry->flags = flags;
        entry->name = line.substr(pos);
        entry->line = line;
        entry->firstColumn = std::move(columns[0]);
        entry->secondColumn = std::move(columns[1]);
        entry->thirdColumn = std::move(columns[2]);
        const auto known = positions.find(entry->name);
        if (known != positions.end()) {
            entries[known->second].reset();
            ++dropped;
        }
        positions[entry->name] = entries.size();
        entries.push_back(std::move(entry));
    }
    // Replaced entries leave gaps; closing them keeps the order of the others.
    if (dropped)
        entries.erase(std::remove(entries.begin(), entries.end(), nullptr), entries.end());
}

bool Sccsvn::sendsPassword() const
{
    return useAuthentication && !credentials.password.empty();
}

void Sccsvn::addLeadingWords(std::vector<std::string> &words) const
{
    if (!useAuthentication)
        return;
    if (!credentials.userName.empty()) {
        words.emplace_back("--username");
        words.push_back(credentials.userName);
    }
    // The password goes on standard input: every local user can read an argument vector.
    if (sendsPassword())
        words.emplace_back("--password-from-stdin");
}

std::string Sccsvn::clientInput() const
{
    return sendsPassword() ? credentials.password + '\n' : std::string();
}

bool Sccsvn::info(const std::string &directory, std::string &url, std::string &repositoryUrl)
{
    std::vector<std::string> lines;
    if (!runClient(directory, {"info", "--non-interactive", "--", fileWord(directory)}, lines))
        return false;
    for (const std::string &line : lines) {
        if (startsWith(line, "URL:"))
            url = line.size() > 5 ? line.substr(5) : std::string();
        else if (startsWith(line, "Repository Root:"))
            repositoryUrl = line.size() > 17 ? line.substr(17) : std::string();
    }
    return true;
}

bool Sccsvn::repositoryRoot(const char *directory, RepositoryInfo &result)
{
    std::string current = text(directory);
    std::string url, repositoryUrl;
    if (!info(current, url, repositoryUrl))
        return false;
    result.root = current;
    result.path = url;
    result.url = repositoryUrl;
    if (result.url.empty())
        return false;
    for (;;) {
        if (current.empty())
            return false;
        const std::size_t slash = current.rfind('/');
        if (slash == std::string::npos)
            return false;
        const std::string parent = current.substr(0, slash);
        std::string parentUrl, parentRepositoryUrl;
        // The walk's last question is expected to fail; its texts are no failure of ours.
        const bool ok = !parent.empty() && info(parent, parentUrl, parentRepositoryUrl);
        lastMessage.clear();
        if (!ok || parentRepositoryUrl != result.url)
            break;
        result.root = parent;
        result.url = parentRepositoryUrl;
        result.path = parentUrl;
        current = parent;
    }
    if (result.path.rfind(result.url, 0) != 0)
        return false;
    result.path = result.path.substr(result.url.size());
    return true;
}

bool Sccsvn::setSetting(const char *name, const char *value)
{
    lastMessage.clear();
    const std::string key = text(name);
    if (key == "Environment/Source Code Control/SVNExecutable")
        executablePath = text(value);
    else if (key == "Environment/Source Code Control/SVNAuthentication")
        useAuthentication = yesNo(value);
    else if (key == "Environment/Source Code Control/SVNShowUpdates")
        showUpdates = yesNo(value);
    else if (key == "Environment/Source Code Control/SVNPreferredUserName")
        preferredUserName = text(value);
    else
        return false;
    return true;
}

bool Sccsvn::userIdentity(Credentials &identity)
{
    identity.userName = preferredUserName;
    identity.password.clear();
    return true;
}

bool Sccsvn::login(const Credentials &newCredentials, const RepositoryInfo &info)
{
    lastCommand = "Subversion login";
    lastMessage.clear();
    batchOpen = false;
    batchCommand.clear();
    credentials = newCredentials;
    repository = info;
    return true;
}

bool Sccsvn::logout()
{
    lastMessage.clear();
    refreshStatus();
    return true;
}

bool Sccsvn::refreshStatus()
{
    lastMessage.clear();
    directoryCache.clear();
    return true;
}

Sccsvn::CachedDirectory *Sccsvn::cachedDirectory(const std::string &key)
{
    for (CachedDirectory &directory : directoryCache)
        if (directory.key == key)
            return &directory;
    return nullptr;
}

const SccsvnEntry *Sccsvn::lookUp(const std::string &path)
{
    std::string key, fileName;
    splitPath(path, key, fileName);
    CachedDirectory *directory = cachedDirectory(key);
    if (!directory) {
        std::vector<std::string> arguments = {"status", "--non-interactive", "-N"};
        if (showUpdates)
            arguments.emplace_back("-u");
        arguments.emplace_back("-q");
        arguments.emplace_back("-v");
        std::vector<std::string> lines;
        CachedDirectory added{key, nullptr};
        if (runClient(key, arguments, lines)) {
            dropNamesWithLineEnds(lines, namesWithLineEnds(key));
            added.entries = std::make_unique<SccsvnEntryList>();
            parseStatus(lines, *added.entries);
        }
        directoryCache.push_back(std::move(added));
        directory = &directoryCache.back();
    }
    if (!directory->entries)
        return nullptr;
    for (const auto &entry : *directory->entries)
        if (entry->name == fileName)
            return entry.get();
    return nullptr;
}

bool Sccsvn::fileStatus(const char *path, FileStatusRecord *status)
{
    lastMessage.clear();
    if (!status) {
        std::string key, fileName;
        splitPath(text(path), key, fileName);
        return cachedDirectory(key) != nullptr;
    }
    *status = FileStatusRecord();
    const SccsvnEntry *entry = lookUp(text(path));
    if (entry) {
        fillStatus(*status, entry->flags, entry->line.c_str(), entry->firstColumn.c_str(), entry->secondColumn.c_str(),
                   entry->thirdColumn.c_str());
    } else {
        fillStatus(*status, 0, "Missing");
    }
    return true;
}

bool Sccsvn::refreshFileStatus(const char *path)
{
    lastMessage.clear();
    std::string key, fileName;
    splitPath(text(path), key, fileName);
    CachedDirectory *directory = cachedDirectory(key);
    if (!directory)
        return true;
    std::vector<std::string> arguments = {"status", "--non-interactive"};
    if (showUpdates)
        arguments.emplace_back("-u");
    arguments.emplace_back("-v");
    arguments.emplace_back("--");
    arguments.push_back(fileWord(fileName));
    std::vector<std::string> lines;
    if (runClient(key, arguments, lines)) {
        dropNamesWithLineEnds(lines, namesWithLineEnds(key));
        if (!directory->entries)
            directory->entries = std::make_unique<SccsvnEntryList>();
        parseStatus(lines, *directory->entries);
    }
    return true;
}

bool Sccsvn::queueFileOperation(const char *subcommand, const char *path, const char *comment)
{
    return queueWithComment(subcommand, {"--non-interactive"}, comment, {}, path);
}

bool Sccsvn::add(const char *path)
{
    return queueFileOperation("add", path, nullptr);
}

bool Sccsvn::update(const char *path)
{
    return queueFileOperation("update", path, nullptr);
}

bool Sccsvn::revert(const char *path)
{
    return queueFileOperation("revert", path, nullptr);
}

bool Sccsvn::lock(const char *path, const char *comment)
{
    return queueFileOperation("lock", path, comment);
}

bool Sccsvn::unlock(const char *path)
{
    return queueFileOperation("unlock", path, nullptr);
}

bool Sccsvn::resolved(const char *path)
{
    return queueFileOperation("resolved", path, nullptr);
}

bool Sccsvn::commit(const char *path, const char *comment)
{
    return queueFileOperation("commit", path, comment ? comment : "<no comment>");
}

bool Sccsvn::remove(const char *path)
{
    return queueFileOperation("delete", path, nullptr);
}

bool Sccsvn::showRevision(const char *path, const char *revision, const char *outputFile)
{
    lastMessage.clear();
    return runClientToFile(repository.root,
                           {"cat", "--non-interactive", "-r", text(revision), "--", fileWord(text(path))}, outputFile);
}

bool Sccsvn::list(const char *directory, bool directories, int &count)
{
    return listWith({"list", "--non-interactive", "--", fileWord(repository.url + '/' + text(directory))}, std::string(),
                    directories, count);
}

bool Sccsvn::makeDirectory(const char *parent, const char *name)
{
    return runClientDiscardingOutput(std::string(), {"mkdir", "--non-interactive", "-m", "Tarvex Generated", "--",
                                                     fileWord(repository.url + '/' + text(parent) + '/' + text(name))});
}

bool Sccsvn::finish()
{
    return runBatch("--", false, true);
}
