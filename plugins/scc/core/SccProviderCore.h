// What the four providers share: settings and session fields, running the client through the
// IDE's helper with the failure rule (non-zero exit or any error output), the two texts of the
// last failure, batches of file operations, and listing repository directories.
#pragma once

#include "plugins/scc/SourceCodeControlSystemProviderInterface.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SccProviderCore : public SourceCodeControlSystemProviderInterface {
public:
    void setHelpers(SourceCodeControlSystemProviderInterfaceHelpers *helpers) override { m_helpers = helpers; }
    const char *commandText() override { return lastCommand.c_str(); }
    const char *messageText() override { return lastMessage.c_str(); }
    // Past the end of the last list: an empty text.
    const char *nextResult() override;
    void reset() override;
    // No provider merges by itself or keeps anything of a browsed directory to refresh.
    bool markMerged(const char *, const char *) override { return false; }
    bool refreshDirectory(const char *) override { return true; }

    // Splits a root-relative path into the directory key (root, or root + "/" + directory
    // part) and the file name.
    void splitPath(const std::string &path, std::string &directoryKey, std::string &fileName) const;

    // Only a valid UTF-8/byte text: null counts as empty.
    static std::string text(const char *value) { return value ? std::string(value) : std::string(); }

protected:
    // The texts for a client that is not set; each provider has its own.
    virtual const char *missingExecutableMessage() const = 0;
    // Words placed right after the program path, before the subcommand (Subversion's
    // authentication, Git's literal paths).
    virtual void addLeadingWords(std::vector<std::string> &) const {}
    // What the client reads on its standard input; empty: nothing (Subversion's password,
    // which in an argument word every local user could read).
    virtual std::string clientInput() const { return {}; }
    // The word that names a queued root-relative file to the client after the batch's
    // separator: as it stands, or in a form the client cannot read as an option or a pattern.
    virtual std::string fileWord(const std::string &path) const { return path; }
    // Whether a line on the client's error output fails a command that exited with 0. CVS
    // reports its progress there, so only its exit status counts.
    virtual bool errorOutputFails() const { return true; }

    bool runClient(const std::string &workingDirectory, const std::vector<std::string> &arguments,
                   std::vector<std::string> &output);
    bool runClientDiscardingOutput(const std::string &workingDirectory, const std::vector<std::string> &arguments);
    // The same with the client's standard output written byte for byte into the file.
    bool runClientToFile(const std::string &workingDirectory, const std::vector<std::string> &arguments,
                         const char *outputFile);
    // The same with the output read back as records that each end in a NUL (a client's -0 or
    // -z form): the only form in which a name holding a line end stays one name. The output
    // passes through a temporary file of its own, removed after.
    bool runClientForRecords(const std::string &workingDirectory, const std::vector<std::string> &arguments,
                             std::vector<std::string> &records);

    // Queues one file operation. firstOptions are the options the first operation of a batch
    // sets (the provider puts "-m" and the comment where its client wants them). Outside a
    // batch it opens one, queues and returns the batch's finish.
    bool queueCommand(const std::string &subcommand, const std::vector<std::string> &firstOptions,
                      const char *path);
    // queueCommand with the first options made of leading, then "-m" and the comment when there
    // is one, then trailing.
    bool queueWithComment(const std::string &subcommand, const std::vector<std::string> &leading, const char *comment,
                          const std::vector<std::string> &trailing, const char *path);
    // Queues a file operation whose client command works on the whole working copy and takes
    // no file names (a distributed client brings files up to date by pulling every change);
    // the batch runs it once and then refreshes each queued file.
    bool queueWorkingCopyCommand(const std::string &subcommand, const std::vector<std::string> &firstOptions,
                                 const char *path);

    // The shared finish: runs subcommand, options, separator (when not null) and files (each as
    // its fileWord) in the
    // root, then refreshes each queued file. With keepRunTexts the run's failure texts survive
    // the refreshes; with refreshOnSuccessOnly a failed run refreshes nothing.
    bool runBatch(const char *separator, bool keepRunTexts, bool refreshOnSuccessOnly);

    // Lists sub-directories ("docs/" gives "docs") or files of a repository directory.
    bool listWith(const std::vector<std::string> &arguments, const std::string &workingDirectory,
                  bool directories, int &count);
    // Lists the entries of one directory from a client that prints every file path below it,
    // relative to the root ("dir/a.c", "dir/sub/b.c"): the files directly in it, or its
    // sub-directories, each once.
    bool listFromPaths(const std::vector<std::string> &arguments, const std::string &directory, bool directories,
                       int &count);
    static std::string withoutTrailingSlashes(std::string path);
    // A browsed directory relative to the working copy's root: the explorer names the root's
    // directories "/name" when the root text is empty.
    static std::string browsedDirectory(std::string path);

    // Fills a status record with the flags and its four texts (the provider keeps them alive).
    static void fillStatus(FileStatusRecord &record, std::uint32_t flags, const char *providerStatus,
                           const char *localRevision = "", const char *remoteRevision = "", const char *lastAuthor = "")
    {
        record.flags = flags;
        record.providerStatus = providerStatus;
        record.localRevision = localRevision;
        record.remoteRevision = remoteRevision;
        record.lastAuthor = lastAuthor;
    }

    // Takes a Yes/No setting: true only for the exact text "Yes".
    static bool yesNo(const char *value) { return text(value) == "Yes"; }

private:
    // runClient's work; with an output file the output goes there and output stays empty.
    bool runWords(const std::string &workingDirectory, const std::vector<std::string> &arguments,
                  std::vector<std::string> &output, const char *outputFile);

protected:

    SourceCodeControlSystemProviderInterfaceHelpers *m_helpers = nullptr;
    std::string executablePath;
    Credentials credentials;
    RepositoryInfo repository;
    std::string lastCommand;
    std::string lastMessage;
    std::string preferredUserName;
    bool batchOpen = false;
    std::string batchCommand;
    std::vector<std::string> batchOptions;
    std::vector<std::string> batchFiles;
    bool batchTakesFiles = true;
    std::vector<std::string> listResults;
    std::size_t listCursor = 0;
};
