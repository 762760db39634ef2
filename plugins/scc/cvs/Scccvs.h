// The CVS provider: status and editors reports read per directory into a cache, locking
// through edit and unedit, listing with rls and directories made by import.
#pragma once

#include "plugins/scc/core/SccProviderCore.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ScccvsEntry {
    std::uint32_t flags = 0;
    std::string statusText;
    std::string workingRevision;
    std::string repositoryRevision;
};

// File name to entry, for one directory.
using ScccvsFileMap = std::map<std::string, ScccvsEntry>;

class Scccvs : public SccProviderCore {
public:
    bool repositoryRoot(const char *directory, RepositoryInfo &info) override;
    bool setSetting(const char *name, const char *value) override;
    bool userIdentity(Credentials &credentials) override;
    bool login(const Credentials &credentials, const RepositoryInfo &info) override;
    bool logout() override;
    bool supportsLocking() override { return true; }
    bool refreshStatus() override;
    bool fileStatus(const char *path, FileStatusRecord *status) override;
    bool add(const char *path) override;
    bool refreshFileStatus(const char *path) override;
    bool update(const char *path) override;
    bool showRevision(const char *, const char *, const char *) override { return false; }
    bool revert(const char *path) override;
    bool lock(const char *path, const char *comment) override;
    bool unlock(const char *path) override;
    bool resolved(const char *) override { return false; }
    bool commit(const char *path, const char *comment) override;
    bool remove(const char *path) override;
    const char *browseRoot() override { return "."; }
    bool list(const char *directory, bool directories, int &count) override;
    bool makeDirectory(const char *parent, const char *name) override;
    bool finish() override;

    // Reads a "cvs status -l" report into the directory's map.
    static void parseStatus(const std::vector<std::string> &lines, ScccvsFileMap &files);
    // Adds Locked to every file a "cvs editors" report names.
    static void markEditors(const std::vector<std::string> &lines, ScccvsFileMap &files);
    // The file names a CVS/Entries file lists.
    static std::vector<std::string> entryNames(const std::string &entriesFile);
    // The status report pads short names with blanks, so a name's own trailing blanks are
    // lost there: each such entry is moved to the one name of the directory's entries that
    // differs from it only by trailing blanks.
    static void restoreTrailingBlanks(const std::vector<std::string> &names, ScccvsFileMap &files);

    // Runs the client: global options, the command word, its options, then the files (empty
    // names are left out, a relative one gets "./"). 0 for success.
    int runCvs(const std::string &command, const std::vector<std::string> &options,
               const std::string &workingDirectory, const std::vector<std::string> &files,
               std::vector<std::string> &output, const std::vector<std::string> &globalOptions = {});

protected:
    const char *missingExecutableMessage() const override
    {
        return "You haven't set the CVS executable path in Tools > Options > Source Control";
    }
    bool errorOutputFails() const override { return false; }
    // The login's password goes on standard input, where cvs reads it without a terminal.
    std::string clientInput() const override { return m_input; }

private:
    bool queueFileOperation(const char *command, const std::vector<std::string> &ownOptions, const char *path,
                            const char *comment);
    // Reads the directory's status (and editors) anew into the cache.
    void loadDirectory(const std::string &directoryKey);

    bool loginRequired = false;
    std::string m_input;
    std::map<std::string, ScccvsFileMap> statusCache;
};
