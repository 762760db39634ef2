// The repository explorer over the real git through the installed plug-in, with a provider
// in front of it that counts the listings asked and can fail or answer them.
#include "ide/scc/gui/SourceCodeControlExplorer.h"

#include "ide/scc/SourceControlOperations.h"
#include "ide/scc/tests/LiveClientFixture.h"
#include "kit/KestListView.h"
#include "kit/KestPopupMenu.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace {

void explorerWidgetApplication()
{
    static int argc = 1;
    static char name[] = "sccgui_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

// Hands every call to the real provider, counting the listings and answering a few itself.
class CountingProvider : public SourceCodeControlSystemProviderInterface {
public:
    explicit CountingProvider(SourceCodeControlSystemProviderInterface *inner) : inner(inner) {}

    SourceCodeControlSystemProviderInterface *inner;
    std::map<std::pair<std::string, bool>, int> listings;
    std::optional<std::string> root;
    std::optional<std::string> failFilesOf;  // a path whose file listing fails
    std::function<bool(const char *, const char *)> makeDirectoryAnswer;
    std::vector<std::pair<std::string, std::string>> madeDirectories;
    std::vector<std::string> refreshed;

    int asked(const std::string &directory, bool directories) const
    {
        auto found = listings.find({directory, directories});
        return found == listings.end() ? 0 : found->second;
    }

    void setHelpers(SourceCodeControlSystemProviderInterfaceHelpers *h) override { inner->setHelpers(h); }
    bool repositoryRoot(const char *d, RepositoryInfo &i) override { return inner->repositoryRoot(d, i); }
    bool setSetting(const char *n, const char *v) override { return inner->setSetting(n, v); }
    bool userIdentity(Credentials &c) override { return inner->userIdentity(c); }
    bool login(const Credentials &c, const RepositoryInfo &i) override { return inner->login(c, i); }
    bool logout() override { return inner->logout(); }
    bool supportsLocking() override { return inner->supportsLocking(); }
    bool refreshStatus() override { return inner->refreshStatus(); }
    bool fileStatus(const char *p, FileStatusRecord *s) override { return inner->fileStatus(p, s); }
    bool add(const char *p) override { return inner->add(p); }
    bool refreshFileStatus(const char *p) override { return inner->refreshFileStatus(p); }
    bool update(const char *p) override { return inner->update(p); }
    bool showRevision(const char *p, const char *r, const char *o) override { return inner->showRevision(p, r, o); }
    bool revert(const char *p) override { return inner->revert(p); }
    bool lock(const char *p, const char *c) override { return inner->lock(p, c); }
    bool unlock(const char *p) override { return inner->unlock(p); }
    bool resolved(const char *p) override { return inner->resolved(p); }
    bool commit(const char *p, const char *c) override { return inner->commit(p, c); }
    bool markMerged(const char *p, const char *r) override { return inner->markMerged(p, r); }
    bool remove(const char *p) override { return inner->remove(p); }
    const char *browseRoot() override { return root ? root->c_str() : inner->browseRoot(); }
    bool refreshDirectory(const char *d) override
    {
        refreshed.emplace_back(d);
        return inner->refreshDirectory(d);
    }
    bool list(const char *d, bool directories, int &count) override
    {
        ++listings[{d, directories}];
        if (!directories && failFilesOf && *failFilesOf == d) {
            failed = true;
            return false;
        }
        failed = false;
        return inner->list(d, directories, count);
    }
    const char *nextResult() override { return inner->nextResult(); }
    bool makeDirectory(const char *p, const char *n) override
    {
        madeDirectories.emplace_back(p, n);
        return makeDirectoryAnswer ? makeDirectoryAnswer(p, n) : inner->makeDirectory(p, n);
    }
    const char *commandText() override { return failed ? "ls-tree" : inner->commandText(); }
    const char *messageText() override { return failed ? "no such tree" : inner->messageText(); }
    void reset() override { inner->reset(); }
    bool finish() override { return inner->finish(); }

private:
    bool failed = false;
};

class ExplorerFailures : public SourceControlOperationUi {
public:
    std::vector<std::pair<QString, QString>> failures;
    bool execDialog(int, const std::vector<SourceControlItem *> &, std::vector<bool> &, QString &, bool &) override
    {
        return false;
    }
    bool askFailure(const QString &text, const QString &details) override
    {
        failures.emplace_back(text, details);
        return true;
    }
    void showFailure(const QString &text, const QString &details) override { failures.emplace_back(text, details); }
    void requery(SourceControlItem *) override {}
};

QStringList explorerChildTexts(QTreeWidgetItem *item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

QStringList explorerChildPaths(QTreeWidgetItem *item)
{
    QStringList paths;
    for (int i = 0; i < item->childCount(); ++i)
        paths << static_cast<SourceCodeControlExplorerDirectoryItem *>(item->child(i))->path();
    return paths;
}

QStringList explorerRows(QTreeWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

SourceCodeControlExplorerDirectoryItem *explorerChild(QTreeWidgetItem *item, const QString &name)
{
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->text(0) == name)
            return static_cast<SourceCodeControlExplorerDirectoryItem *>(item->child(i));
    return nullptr;
}

class SourceCodeControlExplorerTest : public LiveClientFixture {
protected:
    static void SetUpTestSuite()
    {
        explorerWidgetApplication();
        prepareClientHome();
    }

    void SetUp() override
    {
        LiveClientFixture::SetUp();
        if (!haveClient("git"))
            GTEST_SKIP() << "git is not installed";
        repo = work.path();
        runShell(repo, "git init -q . && mkdir -p src/deep inc docs && printf 'a\\n' > src/a.c && "
                       "printf 'm\\n' > src/main.c && printf 'b\\n' > src/deep/b.c && printf 'x\\n' > inc/x.h && "
                       "printf 'r\\n' > docs/readme.txt && printf 't\\n' > top.c && printf 'k\\n' > Makefile && "
                       "git add . && git commit -qm initial");
        git = connect(repo, "Git");
        ASSERT_NE(git, nullptr);
        provider = std::make_unique<CountingProvider>(git);
    }

    std::unique_ptr<SourceCodeControlExplorer> open()
    {
        auto explorer = std::make_unique<SourceCodeControlExplorer>(nullptr, QStringLiteral("Repository Explorer"),
                                                                    provider.get(), false, &ui);
        explorer->show();
        return explorer;
    }

    QString repo;
    SourceCodeControlSystemProviderInterface *git = nullptr;
    std::unique_ptr<CountingProvider> provider;
    ExplorerFailures ui;
};

TEST_F(SourceCodeControlExplorerTest, ListsTheRepositoryALevelAtATime)
{
    auto explorer = open();
    EXPECT_EQ(explorer->windowTitle(), QStringLiteral("Repository Explorer"));
    EXPECT_EQ(explorer->directoryList()->headerItem()->text(0), QStringLiteral("Options"));
    EXPECT_EQ(explorer->fileList()->headerItem()->text(0), QStringLiteral("Filename"));
    EXPECT_TRUE(explorer->directoryList()->header()->isHidden());

    // The root opens on its top directories, with the files directly in it on the right; an
    // empty root text names its directories "/name".
    SourceCodeControlExplorerDirectoryItem *root = explorer->rootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QString());
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(explorerChildTexts(root), (QStringList{"docs", "inc", "src"}));
    EXPECT_EQ(explorerChildPaths(root), (QStringList{"/docs", "/inc", "/src"}));
    EXPECT_EQ(explorer->directoryList()->currentItem(), root);
    EXPECT_EQ(explorerRows(explorer->fileList()), (QStringList{"Makefile", "top.c"}));
    EXPECT_EQ(provider->listings.size(), 2u);  // the root's directories and files, nothing deeper

    // A directory's rows are asked for only when it is opened.
    SourceCodeControlExplorerDirectoryItem *src = explorerChild(root, "src");
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src->childCount(), 0);
    EXPECT_EQ(src->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(provider->asked("/src", true), 0);
    explorer->directoryList()->expandItem(src);
    EXPECT_EQ(provider->asked("/src", true), 1);
    EXPECT_TRUE(src->isExpanded());
    EXPECT_EQ(explorerChildTexts(src), QStringList{"deep"});
    EXPECT_EQ(explorerChildPaths(src), QStringList{"/src/deep"});
    EXPECT_EQ(provider->asked("/src", false), 0);

    // Its files when it is chosen, once however often it is chosen again.
    explorer->directoryList()->setCurrentItem(src);
    EXPECT_EQ(explorerRows(explorer->fileList()), (QStringList{"a.c", "main.c"}));
    explorer->directoryList()->setCurrentItem(root);
    EXPECT_EQ(explorerRows(explorer->fileList()), (QStringList{"Makefile", "top.c"}));
    explorer->directoryList()->setCurrentItem(src);
    EXPECT_EQ(explorerRows(explorer->fileList()), (QStringList{"a.c", "main.c"}));
    EXPECT_EQ(provider->asked("/src", false), 1);
    EXPECT_EQ(provider->asked("", false), 1);

    // Closing and opening again asks nothing more.
    explorer->directoryList()->collapseItem(src);
    explorer->directoryList()->expandItem(src);
    EXPECT_EQ(provider->asked("/src", true), 1);
    SourceCodeControlExplorerDirectoryItem *deep = explorerChild(src, "deep");
    explorer->directoryList()->setCurrentItem(deep);
    EXPECT_EQ(explorerRows(explorer->fileList()), QStringList{"b.c"});

    // A directory without sub-directories loses its expander after the first try and stays
    // closed; it is not asked again.
    SourceCodeControlExplorerDirectoryItem *inc = explorerChild(root, "inc");
    explorer->directoryList()->expandItem(inc);
    EXPECT_FALSE(inc->isExpanded());
    EXPECT_EQ(inc->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    explorer->directoryList()->expandItem(inc);
    EXPECT_EQ(provider->asked("/inc", true), 1);
    EXPECT_TRUE(ui.failures.empty()) << (ui.failures.empty() ? std::string() : ui.failures[0].second.toStdString());

    // The keyboard opens a directory as the mouse does.
    SourceCodeControlExplorerDirectoryItem *docs = explorerChild(root, "docs");
    explorer->directoryList()->setCurrentItem(docs);
    EXPECT_EQ(explorerRows(explorer->fileList()), QStringList{"readme.txt"});
    QTest::keyClick(explorer->directoryList(), Qt::Key_Right);
    EXPECT_EQ(provider->asked("/docs", true), 1);
    EXPECT_EQ(docs->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
}

TEST_F(SourceCodeControlExplorerTest, AFailedFileListingShowsEmptyAndIsNotAskedAgain)
{
    provider->failFilesOf = "/src";
    auto explorer = open();
    SourceCodeControlExplorerDirectoryItem *src = explorerChild(explorer->rootItem(), "src");
    ASSERT_NE(src, nullptr);
    explorer->directoryList()->setCurrentItem(src);
    ASSERT_EQ(ui.failures.size(), 1u);
    EXPECT_EQ(ui.failures[0].first, QStringLiteral("Source control operation failed"));
    EXPECT_EQ(ui.failures[0].second, QStringLiteral("Command:\n\nls-tree\n\nError:\n\nno such tree"));
    EXPECT_EQ(explorerRows(explorer->fileList()), QStringList());
    explorer->directoryList()->setCurrentItem(explorer->rootItem());
    explorer->directoryList()->setCurrentItem(src);
    EXPECT_EQ(provider->asked("/src", false), 1);
    EXPECT_EQ(ui.failures.size(), 1u);
    EXPECT_EQ(explorerRows(explorer->fileList()), QStringList());
}

TEST_F(SourceCodeControlExplorerTest, NewAndRefreshFromADirectorysMenu)
{
    auto explorer = open();
    SourceCodeControlExplorerDirectoryItem *root = explorer->rootItem();

    std::unique_ptr<KestPopupMenu> menu(explorer->createContextMenu(root));
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{"New", "Refresh"}));

    // Refresh asks the provider about the directory and leaves the tree as it is.
    menu->actions()[1]->trigger();
    EXPECT_EQ(provider->refreshed, std::vector<std::string>{""});
    EXPECT_EQ(explorerChildTexts(root), (QStringList{"docs", "inc", "src"}));

    // A cancelled name calls nothing.
    explorer->setNameAsker([](QString &) { return false; });
    menu->actions()[0]->trigger();
    EXPECT_TRUE(provider->madeDirectories.empty());

    // git makes no empty directory: the failure is shown and the tree stays.
    explorer->setNameAsker([](QString &name) {
        name = QStringLiteral("lib");
        return true;
    });
    explorer->newDirectory(root);
    ASSERT_EQ(provider->madeDirectories.size(), 1u);
    EXPECT_EQ(provider->madeDirectories[0], (std::pair<std::string, std::string>{"", "lib"}));
    ASSERT_EQ(ui.failures.size(), 1u);
    EXPECT_EQ(ui.failures[0].first, QStringLiteral("Source control operation failed"));
    EXPECT_EQ(explorerChildTexts(root), (QStringList{"docs", "inc", "src"}));

    // A directory the provider makes shows after the directory's children are read again,
    // even when the chosen row was one of them.
    provider->makeDirectoryAnswer = [this](const char *, const char *name) {
        runShell(repo, std::string("mkdir ") + name + " && printf 'l\\n' > " + name + "/l.c && git add . && git commit -qm " + name);
        return true;
    };
    explorer->directoryList()->setCurrentItem(explorerChild(root, "src"));
    explorer->newDirectory(root);
    EXPECT_EQ(explorerChildTexts(root), (QStringList{"docs", "inc", "lib", "src"}));
    EXPECT_EQ(explorer->directoryList()->currentItem(), root);
    EXPECT_EQ(explorerRows(explorer->fileList()), (QStringList{"Makefile", "top.c"}));
    EXPECT_EQ(ui.failures.size(), 1u);
}

TEST(SourceCodeControlExplorerButtons, BrowseModeAddsCancel)
{
    explorerWidgetApplication();
    SourceCodeControlExplorer plain(nullptr, QString(), nullptr, false);
    EXPECT_EQ(plain.buttonCount(), 1);
    EXPECT_EQ(plain.buttonCode(0) & 0xff, int(KestDialog::Ok));
    SourceCodeControlExplorer browse(nullptr, QString(), nullptr, true);
    EXPECT_EQ(browse.buttonCount(), 2);
    EXPECT_EQ(browse.buttonCode(1) & 0xff, int(KestDialog::Cancel));
}

} // namespace
