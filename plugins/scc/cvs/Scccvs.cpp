// The CVS provider: runs cvs through the IDE's helper and reads its status and editors reports.
#include "plugins/scc/cvs/Scccvs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

struct CvsStatus {
    const char *text;
    std::uint32_t flags;
};

// Searched in this order; the first found names the file's state. The last three are states the
// client reports for scheduled and conflicted files, which must not read as unversioned.
constexpr CvsStatus kStatuses[] = {
    {"Up-to-date", 0},
    {"Locally Modified", Modified},
    {"File had conflicts on merge", Modified | InConflict},
    {"Needs Merge", Modified | UpdateAvailable},
    {"Needs Checkout", UpdateAvailable},
    {"Needs Patch", UpdateAvailable},
    {"Locally Added", Added},
    {"Locally Removed", Removed},
    {"Unresolved Conflict", Modified | InConflict},
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string revisionAfter(const std::string &line, const char *marker)
{
    const std::size_t at = line.find(marker);
    if (at == std::string::npos)
        return {};
    std::size_t start = at + std::char_traits<char>::length(marker);
    std::size_t end = start;
    while (end < line.size() && !isBlank(line[end]) && line[end] != '\n')
        ++end;
    return line.substr(start, end - start);
}

// The first line of a text file, without its line end; empty when it cannot be read.
std::string firstLine(const std::string &path)
{
    std::FILE *file = std::fopen(path.c_str(), "r");
    if (!file)
        return {};
    std::string line;
    for (int c; (c = std::fgetc(file)) != EOF && c != '\n' && c != '\r';)
        line += static_cast<char>(c);
    std::fclose(file);
    return line;
}

} // namespace

void Scccvs::parseStatus(const std::vector<std::string> &lines, ScccvsFileMap &files)
{
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string &line = lines[i];
        const std::size_t file = line.find("File:");
        const std::size_t status = file == std::string::npos ? file : line.find("Status:", file);
        if (line.empty() || status == std::string::npos) {
            ++i;
            continue;
        }
        const std::string state = status + 8 <= line.size() ? line.substr(status + 8) : std::string();
        const CvsStatus *found = nullptr;
        for (const CvsStatus &candidate : kStatuses) {
            if (state.find(candidate.text) != std::string::npos) {
                found = &candidate;
                break;
            }
        }
        if (!found || i + 3 >= lines.size()) {
            ++i;
            continue;
        }
        std::size_t nameEnd = status;
        while (nameEnd > file + 6 && isBlank(line[nameEnd - 1]))
            --nameEnd;
        std::string name = nameEnd > file + 6 ? line.substr(file + 6, nameEnd - file - 6) : std::string();
        // A file scheduled for removal is reported as "no file <name>".
        if (name.rfind("no file ", 0) == 0)
            name.erase(0, 8);
        ScccvsEntry &entry = files[name];
        entry.flags = found->flags;
        entry.statusText = found->text;
        entry.workingRevision = revisionAfter(lines[i + 2], "Working revision:\t");
        entry.repositoryRevision = revisionAfter(lines[i + 3], "Repository revision:\t");
        i += 5;
    }
}

std::vector<std::string> Scccvs::entryNames(const std::string &entriesFile)
{
    std::vector<std::string> names;
    std::FILE *file = std::fopen(entriesFile.c_str(), "r");
    if (!file)
        return names;
    // "/name/revision/date/options/tag" for files; "D/name////" for directories.
    std::string line;
    for (int c = 0; c != EOF;) {
        c = std::fgetc(file);
        if (c != '\n' && c != EOF) {
            line += static_cast<char>(c);
            continue;
        }
        const std::size_t end = line.find('/', 1);
        if (line.size() > 1 && line[0] == '/' && end != std::string::npos && end > 1)
            names.push_back(line.substr(1, end - 1));
        line.clear();
    }
    std::fclose(file);
    return names;
}

void Scccvs::restoreTrailingBlanks(const std::vector<std::string> &names, ScccvsFileMap &files)
{
    for (const std::string &name : names) {
        std::size_t end = name.size();
        while (end > 0 && isBlank(name[end - 1]))
            --end;
        if (end == name.size() || end == 0 || files.count(name))
            continue;
        const auto found = files.find(name.substr(0, end));
        // Both "a.c" and "a.c " listed: the report cannot tell them apart.
        if (found == files.end() || std::find(names.begin(), names.end(), found->first) != names.end())
            continue;
        files[name] = found->second;
        files.erase(found);
    }
}

void Scccvs::markEditors(const std::vector<std::string> &lines, ScccvsFileMap &files)
{
    for (const std::string &line : lines) {
        const std::size_t tab = line.find('\t');
        const auto found = files.find(line.substr(0, tab));
        if (found != files.end())
            found->second.flags |= Locked;
    }
}

int Scccvs::runCvs(const std::string &command, const std::vector<std::string> &options,
                   const std::string &workingDirectory, const std::vector<std::string> &files,
                   std::vector<std::string> &output, const std::vector<std::string> &globalOptions)
{
    std::vector<std::string> arguments = globalOptions;
    arguments.push_back(command);
    arguments.insert(arguments.end(), options.begin(), options.end());
    // Not every cvs command takes "--": "./" keeps a relative name such as "-l" from reading as
    // an option.
    for (const std::string &file : files)
        if (!file.empty())
            arguments.push_back(file.front() == '/' ? file : "./" + file);
    return runClient(workingDirectory, arguments, output) ? 0 : -1;
}

bool Scccvs::repositoryRoot(const char *directory, RepositoryInfo &info)
{
    std::string current = text(directory);
    while (current.size() > 1 && current.back() == '/')
        current.pop_back();
    const std::string root = firstLine(current + "/CVS/Root");
    if (root.empty())
        return false;
    // The working copy's top is the last directory upwards that still belongs to the same repository.
    for (;;) {
        const std::size_t slash = current.rfind('/');
        if (slash == std::string::npos || slash == 0)
            break;
        const std::string parent = current.substr(0, slash);
        if (firstLine(parent + "/CVS/Root") != root)
            break;
        current = parent;
    }
    info.root = current;
    info.url = root;
    info.path = firstLine(current + "/CVS/Repository");
    return true;
}

bool Scccvs::setSetting(const char *name, const char *value)
{
    const std::string key = text(name);
    if (key == "Environment/Source Code Control/CVSExecutable")
        executablePath = text(value);
    else if (key == "Environment/Source Code Control/CVSLoginRequired")
        loginRequired = yesNo(value);
    else
        return false;
    return true;
}

bool Scccvs::userIdentity(Credentials &identity)
{
    identity.userName.clear();
    identity.password.clear();
    return false;
}

bool Scccvs::login(const Credentials &newCredentials, const RepositoryInfo &info)
{
    batchCommand.clear();
    credentials = newCredentials;
    repository = info;
    if (loginRequired) {
        lastCommand = "CVS login";
        std::vector<std::string> output;
        // Never an argument word, which every local user can read.
        m_input = credentials.password + '\n';
        std::vector<std::string> root;
        if (!repository.url.empty())
            root = {"-d", repository.url};
        const int status = runCvs("login", {}, std::string(), {}, output, root);
        m_input.clear();
        if (status != 0)
            return false;
    }
    return true;
}

bool Scccvs::logout()
{
    if (loginRequired) {
        std::vector<std::string> output;
        runCvs("logout", {}, std::string(), {}, output);
    }
    refreshStatus();
    return true;
}

bool Scccvs::refreshStatus()
{
    statusCache.clear();
    return true;
}

void Scccvs::loadDirectory(const std::string &directoryKey)
{
    ScccvsFileMap &files = statusCache[directoryKey];
    std::vector<std::string> output;
    if (runCvs("status", {"-l"}, directoryKey, {std::string()}, output) != 0)
        return;
    files.clear();
    parseStatus(output, files);
    restoreTrailingBlanks(entryNames(directoryKey + "/CVS/Entries"), files);
    output.clear();
    if (runCvs("editors", {"-l"}, directoryKey, {std::string()}, output) == 0)
        markEditors(output, files);
}

bool Scccvs::fileStatus(const char *path, FileStatusRecord *status)
{
    std::string key, fileName;
    splitPath(text(path), key, fileName);
    if (!status)
        return statusCache.count(key) != 0;
    lastMessage.clear();
    *status = FileStatusRecord();
    if (!statusCache.count(key))
        loadDirectory(key);
    const ScccvsFileMap &files = statusCache[key];
    const auto found = files.find(fileName);
    if (found != files.end()) {
        // The status report lists only files the repository knows.
        fillStatus(*status, found->second.flags | Controlled, found->second.statusText.c_str(),
                   found->second.workingRevision.c_str(), found->second.repositoryRevision.c_str());
    } else {
        fillStatus(*status, 0, "Not Controlled");
    }
    return true;
}

bool Scccvs::refreshFileStatus(const char *path)
{
    std::string key, fileName;
    splitPath(text(path), key, fileName);
    if (statusCache.count(key))
        loadDirectory(key);
    return true;
}

bool Scccvs::queueFileOperation(const char *command, const std::vector<std::string> &ownOptions,
                                const char *path, const char *comment)
{
    return queueWithComment(command, {}, comment, ownOptions, path);
}

bool Scccvs::add(const char *path)
{
    // cvs would write the name as it stands into CVS/Entries, one line per file, and so break
    // the working copy's record of its files.
    const std::string relative = text(path);
    if (relative.find_first_of("\n\r") != std::string::npos) {
        lastCommand = "add " + relative;
        lastMessage = "cvs add: " + relative + " holds a line end, which CVS cannot record";
        return false;
    }
    return queueFileOperation("add", {}, path, nullptr);
}

bool Scccvs::update(const char *path)
{
    return queueFileOperation("update", {}, path, nullptr);
}

bool Scccvs::revert(const char *path)
{
    return queueFileOperation("update", {"-C"}, path, nullptr);
}

bool Scccvs::lock(const char *path, const char *comment)
{
    return queueFileOperation("edit", {}, path, comment);
}

bool Scccvs::unlock(const char *path)
{
    return queueFileOperation("unedit", {}, path, nullptr);
}

bool Scccvs::commit(const char *path, const char *comment)
{
    return queueFileOperation("commit", {}, path, comment);
}

bool Scccvs::remove(const char *path)
{
    // "remove -f" deletes the file before cvs asks whether it knows it: only a file of the
    // working copy that its directory's entries list may reach it.
    const std::string relative = text(path);
    std::string key, fileName;
    splitPath(relative, key, fileName);
    bool controlled = !relative.empty() && relative.front() != '/' && !fileName.empty();
    for (std::size_t start = 0; controlled && start <= relative.size();) {
        const std::size_t slash = std::min(relative.find('/', start), relative.size());
        const std::string component = relative.substr(start, slash - start);
        controlled = !component.empty() && component != "." && component != "..";
        start = slash + 1;
    }
    if (controlled) {
        const std::vector<std::string> names = entryNames(key + "/CVS/Entries");
        controlled = std::find(names.begin(), names.end(), fileName) != names.end();
    }
    if (!controlled) {
        lastCommand = "remove " + relative;
        lastMessage = "cvs remove: " + relative + " is not a controlled file of the working copy";
        return false;
    }
    return queueFileOperation("remove", {"-f"}, path, nullptr);
}

bool Scccvs::list(const char *directory, bool directories, int &count)
{
    listResults.clear();
    listCursor = 0;
    count = 0;
    std::vector<std::string> output;
    // A repository path with "./" aborts rls; this command takes "--" before it instead.
    std::vector<std::string> options = {"-e"};
    if (const std::string below = text(directory); !below.empty())
        options.insert(options.end(), {"--", below});
    if (runCvs("rls", options, std::string(), {}, output, {"-Q", "-d", repository.url}) != 0)
        return false;
    // rls -e writes entries lines: "/name/revision/..." for files, "D/name////" for directories.
    for (const std::string &line : output) {
        const bool isDirectory = line.rfind("D/", 0) == 0;
        const std::size_t start = isDirectory ? 2 : (line.rfind("/", 0) == 0 ? 1 : std::string::npos);
        if (start == std::string::npos || isDirectory != directories)
            continue;
        const std::size_t end = line.find('/', start);
        const std::string name = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!name.empty())
            listResults.push_back(name);
    }
    count = static_cast<int>(listResults.size());
    return true;
}

bool Scccvs::makeDirectory(const char *parent, const char *name)
{
    const std::string target = parent ? text(parent) + '/' + text(name) : text(name);
    // import takes the files of its working directory: an empty fresh one makes the directory alone.
    std::string scratch = "/tmp/scccvs-XXXXXX";
    if (const char *tmp = std::getenv("TMPDIR"); tmp && *tmp)
        scratch = std::string(tmp) + "/scccvs-XXXXXX";
    if (!::mkdtemp(scratch.data())) {
        lastCommand = "import " + target;
        lastMessage = "Cannot create a temporary directory";
        return false;
    }
    std::vector<std::string> output;
    const int result = runCvs("import", {"-m", "Tarvex Generated", "--", target, credentials.userName, "start"}, scratch,
                              {}, output, {"-d", repository.url});
    ::rmdir(scratch.c_str());
    return result == 0;
}

bool Scccvs::finish()
{
    bool result = true;
    if (!batchFiles.empty()) {
        std::vector<std::string> output;
        result = runCvs(batchCommand, batchOptions, repository.root, batchFiles, output) == 0;
        const std::string savedCommand = lastCommand;
        const std::string savedMessage = lastMessage;
        const std::vector<std::string> files = batchFiles;
        for (const std::string &file : files)
            refreshFileStatus(file.c_str());
        lastCommand = savedCommand;
        lastMessage = savedMessage;
    }
    batchOpen = false;
    return result;
}
