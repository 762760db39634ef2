// The Git provider: porcelain status of the whole working copy kept in one map, file
// operations run as one client call per batch.
#pragma once

#include "plugins/scc/core/SccProviderCore.h"
#include "plugins/scc/core/StatusMap.h"

#include <string>
#include <vector>

class Sccgit : public SccProviderCore {
public:
    bool repositoryRoot(const char *directory, RepositoryInfo &info) override;
    bool setSetting(const char *name, const char *value) override;
    bool userIdentity(Credentials &credentials) override;
    bool login(const Credentials &credentials, const RepositoryInfo &info) override;
    bool logout() override;
    bool supportsLocking() override { return false; }
    bool refreshStatus() override;
    bool fileStatus(const char *path, FileStatusRecord *status) override;
    bool add(const char *path) override;
    bool refreshFileStatus(const char *path) override;
    bool update(const char *path) override;
    bool showRevision(const char *path, const char *revision, const char *outputFile) override;
    bool revert(const char *path) override;
    bool lock(const char *, const char *) override { return false; }
    bool unlock(const char *) override { return false; }
    bool resolved(const char *) override { return false; }
    bool commit(const char *path, const char *comment) override;
    bool markMerged(const char *, const char *) override { return false; }
    bool remove(const char *path) override;
    const char *browseRoot() override { return ""; }
    bool refreshDirectory(const char *) override { return true; }
    bool list(const char *directory, bool directories, int &count) override;
    bool makeDirectory(const char *, const char *) override { return false; }
    bool finish() override;

    // Reads porcelain status lines into the map.
    static void parsePorcelain(const std::vector<std::string> &lines, SccStatusMap &map);
    const SccStatusMap &statusMap() const { return m_statusMap; }

protected:
    const char *missingExecutableMessage() const override
    {
        return "You haven't set the Git executable path in Tools > Options > Source Control";
    }
    // Every path is a plain name: a file called "*" or ":(glob)**" names that file alone. A
    // working copy's own fsmonitor hook would run a command of its choosing at every status
    // query of a folder the user merely opened.
    void addLeadingWords(std::vector<std::string> &words) const override
    {
        words.insert(words.end(), {"-c", "core.fsmonitor=false", "--literal-pathspecs"});
    }

private:
    std::string preferredUserEmail;
    // Who commits the pending changes: the login's name, else the working copy's user.name.
    std::string m_author;
    SccStatusMap m_statusMap;
    bool refreshPending = false;
};
