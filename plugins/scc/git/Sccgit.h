// The Git provider: porcelain status of the whole working copy kept in one map, file
// operations run as one client call per batch.
#pragma once

#include "plugins/scc/core/SccStatusMapProvider.h"

#include <string>
#include <vector>

class Sccgit : public SccStatusMapProvider {
public:
    Sccgit();
    bool repositoryRoot(const char *directory, RepositoryInfo &info) override;
    bool login(const Credentials &credentials, const RepositoryInfo &info) override;
    bool refreshStatus() override;
    bool refreshFileStatus(const char *path) override;
    bool update(const char *path) override;
    bool showRevision(const char *path, const char *revision, const char *outputFile) override;
    bool list(const char *directory, bool directories, int &count) override;

    // Reads porcelain status lines into the map.
    static void parsePorcelain(const std::vector<std::string> &lines, SccStatusMap &map);

protected:
    // Every path is a plain name: a file called "*" or ":(glob)**" names that file alone. A
    // working copy's own fsmonitor hook would run a command of its choosing at every status
    // query of a folder the user merely opened.
    void addLeadingWords(std::vector<std::string> &words) const override
    {
        words.insert(words.end(), {"-c", "core.fsmonitor=false", "--literal-pathspecs"});
    }
    void beforeFileStatus() override
    {
        if (refreshPending)
            refreshStatus();
    }

private:
    bool refreshPending = false;
};
