// repoexplorergallery: the Repository Explorer over a repository shaped like examples/blinklib,
// its "blink" directory opened and chosen, for repository-explorer.png.
#include "ide/scc/gui/SourceCodeControlExplorer.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "kit/KestListView.h"
#include "plugins/scc/SourceCodeControlSystemProviderInterface.h"

#include <map>
#include <string>
#include <vector>

namespace {

// A provider that answers only the explorer's listings, from a fixed tree.
class FixedTreeProvider : public SourceCodeControlSystemProviderInterface {
public:
    void setHelpers(SourceCodeControlSystemProviderInterfaceHelpers *) override {}
    bool repositoryRoot(const char *, RepositoryInfo &) override { return false; }
    bool setSetting(const char *, const char *) override { return true; }
    bool userIdentity(Credentials &) override { return false; }
    bool login(const Credentials &, const RepositoryInfo &) override { return true; }
    bool logout() override { return true; }
    bool supportsLocking() override { return false; }
    bool refreshStatus() override { return true; }
    bool fileStatus(const char *, FileStatusRecord *) override { return false; }
    bool add(const char *) override { return false; }
    bool refreshFileStatus(const char *) override { return false; }
    bool update(const char *) override { return false; }
    bool showRevision(const char *, const char *, const char *) override { return false; }
    bool revert(const char *) override { return false; }
    bool lock(const char *, const char *) override { return false; }
    bool unlock(const char *) override { return false; }
    bool resolved(const char *) override { return false; }
    bool commit(const char *, const char *) override { return false; }
    bool markMerged(const char *, const char *) override { return false; }
    bool remove(const char *) override { return false; }
    const char *browseRoot() override { return "blinklib"; }
    bool refreshDirectory(const char *) override { return true; }
    bool list(const char *directory, bool directories, int &count) override
    {
        results = (directories ? subdirectories : files)[directory];
        cursor = 0;
        count = int(results.size());
        return true;
    }
    const char *nextResult() override { return cursor < results.size() ? results[cursor++].c_str() : ""; }
    bool makeDirectory(const char *, const char *) override { return false; }
    const char *commandText() override { return ""; }
    const char *messageText() override { return ""; }
    void reset() override {}
    bool finish() override { return true; }

private:
    std::map<std::string, std::vector<std::string>> subdirectories = {
        {"blinklib", {"blink", "lib", "docs"}},
        {"blinklib/blink", {"include"}},
        {"blinklib/lib", {"delay", "gpio"}},
    };
    std::map<std::string, std::vector<std::string>> files = {
        {"blinklib", {"blinklib.ksln", "README.txt"}},
        {"blinklib/blink", {"blink.kpj", "main.s", "startup.s", "link.cmd"}},
        {"blinklib/lib", {"lib.kpj", "delay.c", "delay.h"}},
    };
    std::vector<std::string> results;
    std::size_t cursor = 0;
};

} // namespace

int main(int argc, char **argv)
{
    GalleryApplication gallery(argc, argv);
    if (!gallery.ready())
        return 1;
    FixedTreeProvider provider;
    SourceCodeControlExplorer explorer(nullptr, QStringLiteral("Repository Explorer"), &provider, false);
    explorer.setObjectName(QStringLiteral("repository-explorer-gallery"));
    auto *root = explorer.rootItem();
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == QLatin1String("blink")) {
            explorer.directoryList()->expandItem(root->child(i));
            explorer.directoryList()->setCurrentItem(root->child(i));
        }
    return gallery.run(&explorer);
}
