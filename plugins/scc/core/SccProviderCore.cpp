// The provider machinery shared by the Git, Subversion, Mercurial and CVS plug-ins.
#include "plugins/scc/core/SccProviderCore.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <unordered_set>

const char *SccProviderCore::nextResult()
{
    if (listCursor >= listResults.size())
        return "";
    return listResults[listCursor++].c_str();
}

void SccProviderCore::reset()
{
    batchOpen = true;
    batchCommand.clear();
    batchOptions.clear();
    batchFiles.clear();
    batchTakesFiles = true;
    lastMessage.clear();
}

void SccProviderCore::splitPath(const std::string &path, std::string &directoryKey, std::string &fileName) const
{
    directoryKey = repository.root;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        fileName = path;
        return;
    }
    directoryKey += '/';
    directoryKey.append(path, 0, slash);
    fileName = path.substr(slash + 1);
}

bool SccProviderCore::runClient(const std::string &workingDirectory, const std::vector<std::string> &arguments,
                                std::vector<std::string> &output)
{
    return runWords(workingDirectory, arguments, output, nullptr);
}

bool SccProviderCore::runClientToFile(const std::string &workingDirectory, const std::vector<std::string> &arguments,
                                      const char *outputFile)
{
    std::vector<std::string> none;
    return runWords(workingDirectory, arguments, none, outputFile ? outputFile : "");
}

bool SccProviderCore::runClientForRecords(const std::string &workingDirectory,
                                          const std::vector<std::string> &arguments, std::vector<std::string> &records)
{
    const char *directory = std::getenv("TMPDIR");
    std::string name = std::string(directory && *directory ? directory : "/tmp") + "/tarvex-scc-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        lastMessage = "Cannot make a temporary file in " + name.substr(0, name.rfind('/'));
        return false;
    }
    ::close(fd);
    const bool ran = runClientToFile(workingDirectory, arguments, name.c_str());
    std::string bytes;
    if (ran) {
        std::ifstream file(name, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    ::unlink(name.c_str());
    if (!ran)
        return false;
    records.clear();
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        records.push_back(bytes.substr(start, end - start));
    // A record cut short (a client that stopped mid-way) is no name.
    return true;
}

bool SccProviderCore::runWords(const std::string &workingDirectory, const std::vector<std::string> &arguments,
                               std::vector<std::string> &output, const char *outputFile)
{
    lastMessage.clear();
    if (executablePath.empty()) {
        lastMessage = missingExecutableMessage();
        return false;
    }
    std::vector<std::string> words;
    words.reserve(arguments.size() + 5);
    words.push_back(executablePath);
    addLeadingWords(words);
    words.insert(words.end(), arguments.begin(), arguments.end());

    int status = -1;
    std::vector<std::string> errors;
    std::vector<std::string> lines;
    if (m_helpers) {
        const std::string input = clientInput();
        if (outputFile)
            status = m_helpers->runCommandToFile(std::move(words), workingDirectory.c_str(), input, outputFile);
        else if (input.empty())
            status = m_helpers->runCommand(std::move(words), workingDirectory.c_str());
        else
            status = m_helpers->runCommandWithInput(std::move(words), workingDirectory.c_str(), input);
        lines = m_helpers->lastOutput();
        errors = m_helpers->lastErrorOutput();
    }
    if (status != 0 || (!errors.empty() && errorOutputFails())) {
        if (arguments.empty())
            lastCommand = executablePath;
        else
            lastCommand = arguments.front() + ' ' + arguments.back();
        for (std::size_t i = 0; i < errors.size(); ++i) {
            if (i > 0)
                lastMessage += '\n';
            lastMessage += errors[i];
        }
        return false;
    }
    output = std::move(lines);
    return true;
}

bool SccProviderCore::runClientDiscardingOutput(const std::string &workingDirectory,
                                                const std::vector<std::string> &arguments)
{
    std::vector<std::string> discarded;
    return runClient(workingDirectory, arguments, discarded);
}

bool SccProviderCore::queueCommand(const std::string &subcommand, const std::vector<std::string> &firstOptions,
                                   const char *path)
{
    lastMessage.clear();
    if (!batchOpen) {
        reset();
        queueCommand(subcommand, firstOptions, path);
        return finish();
    }
    if (batchCommand.empty()) {
        batchCommand = subcommand;
        batchOptions.insert(batchOptions.end(), firstOptions.begin(), firstOptions.end());
    }
    batchFiles.push_back(text(path));
    return true;
}

bool SccProviderCore::queueWithComment(const std::string &subcommand, const std::vector<std::string> &leading,
                                       const char *comment, const std::vector<std::string> &trailing, const char *path)
{
    std::vector<std::string> options = leading;
    if (comment) {
        options.emplace_back("-m");
        options.emplace_back(comment);
    }
    options.insert(options.end(), trailing.begin(), trailing.end());
    return queueCommand(subcommand, options, path);
}

bool SccProviderCore::queueWorkingCopyCommand(const std::string &subcommand,
                                              const std::vector<std::string> &firstOptions, const char *path)
{
    lastMessage.clear();
    if (!batchOpen) {
        reset();
        queueWorkingCopyCommand(subcommand, firstOptions, path);
        return finish();
    }
    if (batchCommand.empty())
        batchTakesFiles = false;
    return queueCommand(subcommand, firstOptions, path);
}

bool SccProviderCore::runBatch(const char *separator, bool keepRunTexts, bool refreshOnSuccessOnly)
{
    bool result = true;
    if (!batchFiles.empty()) {
        std::vector<std::string> arguments;
        arguments.reserve(batchOptions.size() + batchFiles.size() + 2);
        arguments.push_back(batchCommand);
        arguments.insert(arguments.end(), batchOptions.begin(), batchOptions.end());
        if (batchTakesFiles) {
            if (separator)
                arguments.emplace_back(separator);
            for (const std::string &file : batchFiles)
                arguments.push_back(fileWord(file));
        }
        result = runClientDiscardingOutput(repository.root, arguments);

        if (result || !refreshOnSuccessOnly) {
            const std::string savedCommand = lastCommand;
            const std::string savedMessage = lastMessage;
            // Copied: a refresh never queues, but the list must not move under the loop.
            const std::vector<std::string> files = batchFiles;
            for (const std::string &file : files)
                refreshFileStatus(file.c_str());
            if (keepRunTexts) {
                lastCommand = savedCommand;
                lastMessage = savedMessage;
            }
        }
    }
    batchOpen = false;
    return result;
}

bool SccProviderCore::listWith(const std::vector<std::string> &arguments, const std::string &workingDirectory,
                               bool directories, int &count)
{
    listResults.clear();
    listCursor = 0;
    count = 0;
    std::vector<std::string> lines;
    if (!runClient(workingDirectory, arguments, lines))
        return false;
    for (const std::string &line : lines) {
        const std::size_t slash = line.rfind('/');
        if (directories) {
            if (slash != std::string::npos)
                listResults.push_back(line.substr(0, slash));
        } else if (slash == std::string::npos) {
            listResults.push_back(line);
        }
    }
    count = static_cast<int>(listResults.size());
    return true;
}

bool SccProviderCore::listFromPaths(const std::vector<std::string> &arguments, const std::string &directory,
                                    bool directories, int &count)
{
    listResults.clear();
    listCursor = 0;
    count = 0;
    std::vector<std::string> lines;
    if (!runClient(repository.root, arguments, lines))
        return false;
    std::string prefix = withoutTrailingSlashes(directory);
    if (!prefix.empty())
        prefix += '/';
    std::unordered_set<std::string> seen;
    for (const std::string &line : lines) {
        if (line.compare(0, prefix.size(), prefix) != 0 || line.size() == prefix.size())
            continue;
        const std::string rest = line.substr(prefix.size());
        const std::size_t slash = rest.find('/');
        if (directories != (slash != std::string::npos))
            continue;
        std::string entry = directories ? rest.substr(0, slash) : rest;
        if (seen.insert(entry).second)
            listResults.push_back(std::move(entry));
    }
    count = static_cast<int>(listResults.size());
    return true;
}

std::string SccProviderCore::withoutTrailingSlashes(std::string path)
{
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

std::string SccProviderCore::browsedDirectory(std::string path)
{
    path = withoutTrailingSlashes(std::move(path));
    const std::size_t start = path.find_first_not_of('/');
    return start == std::string::npos ? std::string() : path.substr(start);
}
