// The Mercurial provider: built like the Git provider over status -A, with Mercurial's words.
#pragma once

#include "plugins/scc/core/SccProviderCore.h"
#include "plugins/scc/core/StatusMap.h"

#include <string>
#include <vector>

class Scchg : public SccProviderCore {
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

    static void parseStatus(const std::vector<std::string> &lines, SccStatusMap &map);
    const SccStatusMap &statusMap() const { return m_statusMap; }

protected:
    const char *missingExecutableMessage() const override
    {
        return "You haven't set the Mercurial executable path in Tools > Options > Source Control";
    }
    // hg reads a name as a pattern ("glob:*", "listfile:x") unless it says it is a path; the
    // commands run in the root, where "path:" names are relative to.
    std::string fileWord(const std::string &path) const override { return "path:" + path; }

private:
    // Options that switch off, for one query, every hook and extension the configuration of the
    // working copy holding directory names: hg would run them as soon as it starts there.
    static std::vector<std::string> queryOptions(const std::string &directory);
    // The arguments of a query in the working copy holding directory: its safe options first.
    static std::vector<std::string> query(const std::string &directory, std::vector<std::string> arguments);

    std::string preferredUserEmail;
    // Who commits the pending changes: the login's name, else the working copy's ui.username.
    std::string m_author;
    SccStatusMap m_statusMap;
};
