// What the Git and Mercurial providers share: a distributed client whose status of the whole
// working copy is kept in one map, with no locking, no repository directories of its own, the
// identity built from the preferred name and e-mail, and commits that name their author.
#pragma once

#include "plugins/scc/core/SccProviderCore.h"
#include "plugins/scc/core/StatusMap.h"

#include <cstdint>
#include <string>
#include <vector>

class SccStatusMapProvider : public SccProviderCore {
public:
    bool setSetting(const char *name, const char *value) override;
    bool userIdentity(Credentials &credentials) override;
    bool logout() override;
    bool supportsLocking() override { return false; }
    bool fileStatus(const char *path, FileStatusRecord *status) override;
    bool add(const char *path) override;
    bool revert(const char *path) override;
    bool remove(const char *path) override;
    bool commit(const char *path, const char *comment) override;
    bool lock(const char *, const char *) override { return false; }
    bool unlock(const char *) override { return false; }
    bool resolved(const char *) override { return false; }
    const char *browseRoot() override { return ""; }
    bool makeDirectory(const char *, const char *) override { return false; }
    // Runs the open batch; without one there is nothing to run (the last batch stays run once).
    bool finish() override;

    const SccStatusMap &statusMap() const { return m_statusMap; }

protected:
    // What tells one client from the other.
    struct ClientWords {
        const char *settingPrefix;    // the settings' keys: "Environment/Source Code Control/" + this + "Executable"
        const char *loginText;        // the command text a login leaves
        const char *revertCommand;    // the subcommand that puts a file back as committed
        const char *authorOption;     // the commit option before the author's name
        std::uint32_t unlistedFlags;  // a file the map does not list: git lists only what differs
        const char *unlistedStatus;
        const char *missingExecutable;  // the message while the client's path is not set
    };
    explicit SccStatusMapProvider(const ClientWords &words) : m_words(words) {}

    // The start of a session: the login's name and repository, no batch open.
    void beginSession(const Credentials &credentials, const RepositoryInfo &info);
    // Who commits the pending changes: the login's name, else the first line the client prints
    // for the arguments (its configured user name); an e-mail part in "<>" is left out. A failure
    // of that question is none of the status asked for.
    void readAuthor(const std::vector<std::string> &arguments);
    const char *missingExecutableMessage() const override { return m_words.missingExecutable; }
    // Called before every status answer (Git's whole reload that a login leaves pending).
    virtual void beforeFileStatus() {}

    SccStatusMap m_statusMap;

private:
    const ClientWords m_words;
    std::string preferredUserEmail;
    std::string m_author;
};
