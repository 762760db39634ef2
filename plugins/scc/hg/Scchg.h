// The Mercurial provider: built like the Git provider over status -A, with Mercurial's words.
#pragma once

#include "plugins/scc/core/SccStatusMapProvider.h"

#include <string>
#include <vector>

class Scchg : public SccStatusMapProvider {
public:
    Scchg();
    bool repositoryRoot(const char *directory, RepositoryInfo &info) override;
    bool login(const Credentials &credentials, const RepositoryInfo &info) override;
    bool refreshStatus() override;
    bool refreshFileStatus(const char *path) override;
    bool update(const char *path) override;
    bool showRevision(const char *path, const char *revision, const char *outputFile) override;
    bool list(const char *directory, bool directories, int &count) override;

    static void parseStatus(const std::vector<std::string> &lines, SccStatusMap &map);

protected:
    // hg reads a name as a pattern ("glob:*", "listfile:x") unless it says it is a path; the
    // commands run in the root, where "path:" names are relative to.
    std::string fileWord(const std::string &path) const override { return "path:" + path; }

private:
    // Options that switch off, for one query, every hook hg's configuration names (the
    // system's, the user's, the working copy's and what they include) and every extension the
    // working copy's own files name: hg would run them as soon as it starts there.
    static std::vector<std::string> queryOptions(const std::string &directory);
    // The arguments of a query in the working copy holding directory: its safe options first.
    static std::vector<std::string> query(const std::string &directory, std::vector<std::string> arguments);
};
