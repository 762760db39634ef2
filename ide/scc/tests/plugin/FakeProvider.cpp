// A provider for the host tests: it answers from fixed rules and reports the calls it got
// through browseRoot, so a test sees what the host did to it across the plug-in boundary.
#include "plugins/scc/SourceCodeControlSystemProviderInterface.h"

#include <cstdlib>
#include <string>

namespace {

class FakeProvider : public SourceCodeControlSystemProviderInterface {
public:
    // Counts its ends in the environment, which outlives the library.
    ~FakeProvider() override
    {
        const char *count = std::getenv("TARVEX_FAKE_PROVIDERS_RELEASED");
        ::setenv("TARVEX_FAKE_PROVIDERS_RELEASED", std::to_string((count ? std::atoi(count) : 0) + 1).c_str(), 1);
    }
    void setHelpers(SourceCodeControlSystemProviderInterfaceHelpers *helpers) override
    {
        m_calls += helpers ? "setHelpers;" : "setHelpers(null);";
    }
    bool repositoryRoot(const char *directory, RepositoryInfo &info) override
    {
        const std::string dir = directory ? directory : "";
        if (dir.find("fake-controlled") == std::string::npos)
            return false;
        info.root = dir;
        info.url = "fake://" + dir;
        info.path.clear();
        return true;
    }
    bool setSetting(const char *name, const char *value) override
    {
        m_calls += std::string("setSetting(") + (name ? name : "") + '=' + (value ? value : "") + ");";
        return true;
    }
    bool userIdentity(Credentials &) override { return false; }
    bool login(const Credentials &, const RepositoryInfo &) override { return true; }
    bool logout() override { return true; }
    bool supportsLocking() override { return false; }
    bool refreshStatus() override { return true; }
    bool fileStatus(const char *, FileStatusRecord *) override { return false; }
    bool add(const char *) override { return false; }
    bool refreshFileStatus(const char *) override { return true; }
    bool update(const char *) override { return false; }
    bool showRevision(const char *, const char *, const char *) override { return false; }
    bool revert(const char *) override { return false; }
    bool lock(const char *, const char *) override { return false; }
    bool unlock(const char *) override { return false; }
    bool resolved(const char *) override { return false; }
    bool commit(const char *, const char *) override { return false; }
    bool markMerged(const char *, const char *) override { return false; }
    bool remove(const char *) override { return false; }
    const char *browseRoot() override { return m_calls.c_str(); }
    bool refreshDirectory(const char *) override { return true; }
    bool list(const char *, bool, int &count) override
    {
        count = 0;
        return true;
    }
    const char *nextResult() override { return ""; }
    bool makeDirectory(const char *, const char *) override { return false; }
    const char *commandText() override { return ""; }
    const char *messageText() override { return ""; }
    void reset() override {}
    bool finish() override { return true; }

private:
    std::string m_calls;
};

} // namespace

SCC_PROVIDER_EXPORTS(FakeProvider)
