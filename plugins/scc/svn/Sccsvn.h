// The Subversion provider: status read per directory on first question and cached, locking,
// conflict resolution and repository directories.
#pragma once

#include "plugins/scc/core/SccProviderCore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SccsvnEntry {
    std::uint32_t flags = 0;
    std::string name;
    std::string line;
    std::string firstColumn;   // working revision
    std::string secondColumn;  // last-changed revision
    std::string thirdColumn;   // last-changed author
};

using SccsvnEntryList = std::vector<std::unique_ptr<SccsvnEntry>>;

class Sccsvn : public SccProviderCore {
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
    bool showRevision(const char *path, const char *revision, const char *outputFile) override;
    bool revert(const char *path) override;
    bool lock(const char *path, const char *comment) override;
    bool unlock(const char *path) override;
    bool resolved(const char *path) override;
    bool commit(const char *path, const char *comment) override;
    bool remove(const char *path) override;
    const char *browseRoot() override { return ""; }
    bool list(const char *directory, bool directories, int &count) override;
    bool makeDirectory(const char *parent, const char *name) override;
    bool finish() override;

    // Reads status lines into the list; an entry of the same name is replaced.
    static void parseStatus(const std::vector<std::string> &lines, SccsvnEntryList &entries);
    // svn prints a name as it stands, line ends included. The names of the directory that hold
    // one (svn refuses to version them), and the status lines without the lines such a name
    // splits into.
    static std::vector<std::string> namesWithLineEnds(const std::string &directory);
    static void dropNamesWithLineEnds(std::vector<std::string> &lines, const std::vector<std::string> &names);

protected:
    const char *missingExecutableMessage() const override
    {
        return "You haven't set the Subversion executable path in Tools > Options > Source Control";
    }
    void addLeadingWords(std::vector<std::string> &words) const override;
    std::string clientInput() const override;
    // svn reads the last "@" of a path or URL as a peg revision, also after "--": the empty peg
    // makes "a.c@" and "icon@2x.c" name themselves.
    std::string fileWord(const std::string &path) const override { return path + '@'; }

private:
    struct CachedDirectory {
        std::string key;
        std::unique_ptr<SccsvnEntryList> entries;  // null: the directory's query failed
    };

    bool queueFileOperation(const char *subcommand, const char *path, const char *comment);
    bool sendsPassword() const;
    CachedDirectory *cachedDirectory(const std::string &key);
    const SccsvnEntry *lookUp(const std::string &path);
    bool info(const std::string &directory, std::string &url, std::string &repositoryUrl);

    bool useAuthentication = false;
    bool showUpdates = false;
    std::vector<CachedDirectory> directoryCache;
};
