// The installed plug-ins against the real clients on repositories made in temporary
// directories (file:// and local CVSROOT, no network): the host reads the build tree's provider
// list, finds the provider of a working copy and drives it; what the providers report is held
// against the clients' own status output.
#include "ide/scc/tests/LiveClientFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Lines = std::vector<std::string>;


std::string fileText(const QString &path)
{
    return readTextFile(path).toStdString();
}

class LiveProviders : public LiveClientFixture {
protected:
    static void SetUpTestSuite() { prepareClientHome(); }

    struct Status {
        std::uint32_t flags = 0;
        std::string text;
        std::string local, remote;
    };
    Status status(SourceCodeControlSystemProviderInterface *provider, const char *path)
    {
        FileStatusRecord record;
        EXPECT_TRUE(provider->fileStatus(path, &record)) << path;
        auto text = [](const char *value) { return std::string(value ? value : ""); };
        return {record.flags, text(record.providerStatus), text(record.localRevision), text(record.remoteRevision)};
    }

};

TEST_F(LiveProviders, TheBuildTreeListsFourLoadableProviders)
{
    ASSERT_EQ(host.providers().size(), 4u);
    const char *names[] = {"Git", "Subversion", "Mercurial", "CVS"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(host.providers()[i]->name, QLatin1String(names[i]));
        EXPECT_NE(host.providers()[i]->provider, nullptr) << names[i];
    }
    RepositoryInfo info;
    EXPECT_EQ(host.findProvider(work.path(), info), nullptr);
}

TEST_F(LiveProviders, Git)
{
    if (!haveClient("git"))
        GTEST_SKIP() << "git is not installed";
    const QString repo = work.path() + QStringLiteral("/repo");
    QDir().mkpath(repo + QStringLiteral("/src"));
    runShell(repo, "git init -q . && printf 'int a;\\n' > a.c && printf 'int b;\\n' > src/b.c && printf 'c\\n' > c.c && "
             "git add . && git commit -qm initial");
    runShell(repo, "printf 'int a = 1;\\n' > a.c && printf 'new\\n' > new.c && printf 'staged\\n' > staged.c && "
             "git add staged.c && printf 'x\\n' >> c.c && git add c.c && printf 'y\\n' >> c.c");

    SourceCodeControlSystemProviderInterface *git = connect(repo + QStringLiteral("/src"), "Git");
    ASSERT_NE(git, nullptr);
    EXPECT_EQ(QString::fromStdString(repository.root), QFileInfo(repo).canonicalFilePath());
    EXPECT_EQ(repository.url, "");

    // Every path the client reports has the client's code; the others are clean.
    const std::map<std::string, std::string> codeText = {
        {" M", "Not Updated"}, {"A ", "Added to Index"}, {"MM", "Updated in Index"}, {"??", "Untracked"}};
    const Lines porcelain = runShell(repo, "git status --porcelain");
    EXPECT_EQ(porcelain.size(), 4u);
    for (const std::string &line : porcelain) {
        const std::string path = line.substr(3);
        ASSERT_TRUE(codeText.count(line.substr(0, 2))) << line;
        EXPECT_EQ(status(git, path.c_str()).text, codeText.at(line.substr(0, 2))) << line;
    }
    EXPECT_EQ(status(git, "a.c").flags, Controlled | Modified);
    EXPECT_EQ(status(git, "new.c").flags, 0u);
    EXPECT_EQ(status(git, "staged.c").flags, Controlled | Added);
    EXPECT_EQ(status(git, "c.c").flags, Controlled | Modified);
    EXPECT_EQ(status(git, "src/b.c").text, "Clean");

    // Add, with the command echoed into the log while a group is open.
    sourceControl().beginGroup(QStringLiteral("Performing Add"), 0);
    host.takeCommandLog();
    EXPECT_TRUE(git->add("new.c")) << git->messageText();
    sourceControl().endGroup(QString());
    const QStringList echoed = host.takeCommandLog();
    ASSERT_GE(echoed.size(), 2);
    EXPECT_EQ(echoed[0], QStringLiteral("cd ") + QString::fromStdString(repository.root));
    EXPECT_TRUE(echoed[1].endsWith(QStringLiteral(" add -- new.c"))) << echoed[1].toStdString();
    EXPECT_EQ(status(git, "new.c").flags, Controlled | Added);
    EXPECT_EQ(status(git, "new.c").text, "Added to Index");

    // One commit of two files with the batch's comment.
    git->reset();
    EXPECT_TRUE(git->commit("a.c", "change a and add new"));
    EXPECT_TRUE(git->commit("new.c", "ignored second comment"));
    EXPECT_TRUE(git->finish()) << git->messageText();
    EXPECT_EQ(runShell(repo, "git log -1 --format=%s"), Lines{"change a and add new"});
    EXPECT_EQ(runShell(repo, "git diff-tree --no-commit-id --name-only -r HEAD"), (Lines{"a.c", "new.c"}));
    EXPECT_EQ(status(git, "a.c").text, "Clean");
    EXPECT_EQ(status(git, "new.c").text, "Clean");

    // Revert of a working-tree change.
    runShell(repo, "printf 'broken\\n' > src/b.c");
    EXPECT_TRUE(git->refreshFileStatus("src/b.c"));
    EXPECT_EQ(status(git, "src/b.c").flags, Controlled | Modified);
    EXPECT_TRUE(git->revert("src/b.c")) << git->messageText();
    EXPECT_EQ(fileText(repo + QStringLiteral("/src/b.c")), "int b;\n");
    EXPECT_EQ(status(git, "src/b.c").text, "Clean");

    // A revision for comparison.
    const QString shown = work.path() + QStringLiteral("/shown.c");
    EXPECT_TRUE(git->showRevision("a.c", "HEAD~1", shown.toUtf8().constData())) << git->messageText();
    EXPECT_EQ(fileText(shown), "int a;\n");
    EXPECT_FALSE(git->showRevision("a.c", "no-such-revision", shown.toUtf8().constData()));
    EXPECT_STREQ(git->commandText(), "show no-such-revision:a.c");
    EXPECT_NE(std::string(git->messageText()), "");

    // Update of a branch that follows no upstream: the failure carries the client's words.
    EXPECT_FALSE(git->update("a.c"));
    EXPECT_NE(std::string(git->messageText()), "");

    // Remove.
    EXPECT_TRUE(git->remove("c.c") == false);  // staged and changed: git refuses, as it should
    EXPECT_TRUE(git->remove("src/b.c")) << git->messageText();
    EXPECT_EQ(status(git, "src/b.c").flags, Controlled | Removed);
}

TEST_F(LiveProviders, GitUpdateAndList)
{
    if (!haveClient("git"))
        GTEST_SKIP() << "git is not installed";
    const QString base = work.path();
    runShell(base, "git init -q --bare origin.git && git clone -q origin.git repo 2>/dev/null && cd repo && "
             "mkdir -p src/lib docs && printf 'int a;\\n' > a.c && printf 'b\\n' > src/b.c && "
             "printf 'x\\n' > src/lib/x.c && printf 'd\\n' > docs/d.txt && git add . && git commit -qm initial && "
             "git push -q origin HEAD 2>/dev/null && cd .. && git clone -q origin.git other && cd other && "
             "printf 'int a = 2;\\n' > a.c && git commit -qam theirs && git push -q origin HEAD 2>/dev/null");
    const QString repo = base + QStringLiteral("/repo");
    SourceCodeControlSystemProviderInterface *git = connect(repo, "Git");
    ASSERT_NE(git, nullptr);

    EXPECT_TRUE(git->update("a.c")) << git->messageText();
    EXPECT_EQ(fileText(repo + QStringLiteral("/a.c")), "int a = 2;\n");
    EXPECT_EQ(status(git, "a.c").text, "Clean");

    int count = -1;
    ASSERT_TRUE(git->list("src", false, count)) << git->messageText();
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(git->nextResult(), "b.c");
    ASSERT_TRUE(git->list("", true, count)) << git->messageText();
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(git->nextResult(), "docs");
    EXPECT_STREQ(git->nextResult(), "src");
}

TEST_F(LiveProviders, GitConflict)
{
    if (!haveClient("git"))
        GTEST_SKIP() << "git is not installed";
    const QString repo = work.path() + QStringLiteral("/repo");
    QDir().mkpath(repo);
    runShell(repo, "git init -q . && printf 'base\\n' > c.c && git add c.c && git commit -qm base && "
             "git checkout -qb other && printf 'theirs\\n' > c.c && git commit -qam theirs && "
             "git checkout -q main && printf 'ours\\n' > c.c && git commit -qam ours");
    runShell(repo, "git merge -q other >/dev/null 2>&1", 1);
    SourceCodeControlSystemProviderInterface *git = connect(repo, "Git");
    ASSERT_NE(git, nullptr);
    EXPECT_EQ(runShell(repo, "git status --porcelain"), Lines{"UU c.c"});
    EXPECT_EQ(status(git, "c.c").text, "Unmerged, Both Modified");
    EXPECT_EQ(status(git, "c.c").flags, 0u);
}

TEST_F(LiveProviders, GitNamesWithBlanksAndNonAsciiLetters)
{
    if (!haveClient("git"))
        GTEST_SKIP() << "git is not installed";
    const QString repo = work.path() + QStringLiteral("/repo");
    QDir().mkpath(repo);
    runShell(repo, "git init -q . && mkdir 'na\xc3\xafve dir' && printf 'a\\n' > 'na\xc3\xafve dir/\xc3\xa9.c' && "
             "git add . && git commit -qm base && printf 'b\\n' > 'na\xc3\xafve dir/\xc3\xa9.c' && "
             "printf 'n\\n' > 'new \xc3\xbc.c'");
    SourceCodeControlSystemProviderInterface *git = connect(repo, "Git");
    ASSERT_NE(git, nullptr);
    const std::string modified = "na\xc3\xafve dir/\xc3\xa9.c";
    const std::string added = "new \xc3\xbc.c";
    EXPECT_EQ(status(git, modified.c_str()).flags, Controlled | Modified);
    EXPECT_EQ(status(git, added.c_str()).text, "Untracked");
    EXPECT_TRUE(git->add(added.c_str())) << git->messageText();
    EXPECT_EQ(status(git, added.c_str()).flags, Controlled | Added);
    EXPECT_TRUE(git->revert(modified.c_str())) << git->messageText();
    EXPECT_EQ(status(git, modified.c_str()).text, "Clean");
    EXPECT_EQ(fileText(repo + QStringLiteral("/na\u00efve dir/\u00e9.c")), "a\n");
}

TEST_F(LiveProviders, Subversion)
{
    if (!haveClient("svn") || !haveClient("svnadmin"))
        GTEST_SKIP() << "subversion is not installed";
    const QString base = work.path();
    runShell(base, "svnadmin create repo && svn mkdir -q -m init file://$PWD/repo/trunk && "
             "svn checkout -q file://$PWD/repo/trunk wc && svn checkout -q file://$PWD/repo/trunk other");
    const QString wc = base + QStringLiteral("/wc");
    runShell(wc, "mkdir src && printf 'int a;\\n' > a.c && printf 'int b;\\n' > src/b.c && printf 'c\\n' > c.c && "
           "svn add -q a.c src c.c && svn commit -q -m initial");
    // A change committed from another working copy makes c.c conflict on update.
    runShell(base + QStringLiteral("/other"), "svn update -q && printf 'theirs\\n' > c.c && svn commit -q -m theirs");
    runShell(wc, "printf 'ours\\n' > c.c && printf 'int a = 1;\\n' > a.c && printf 'new\\n' > new.c");

    SourceCodeControlSystemProviderInterface *svn = connect(wc + QStringLiteral("/src"), "Subversion");
    ASSERT_NE(svn, nullptr);
    EXPECT_EQ(QString::fromStdString(repository.root), wc);
    EXPECT_EQ(repository.path, "/trunk");
    EXPECT_EQ(QString::fromStdString(repository.url), QStringLiteral("file://") + base + QStringLiteral("/repo"));

    EXPECT_FALSE(svn->fileStatus("a.c", nullptr));
    EXPECT_EQ(status(svn, "a.c").flags, Controlled | Modified);
    EXPECT_TRUE(svn->fileStatus("a.c", nullptr));
    EXPECT_EQ(status(svn, "a.c").local, "2");
    EXPECT_EQ(status(svn, "src/b.c").flags, unsigned(Controlled));
    EXPECT_EQ(status(svn, "new.c").text, "Missing");  // unversioned files are not listed by -q

    EXPECT_TRUE(svn->add("new.c")) << svn->messageText();
    EXPECT_EQ(status(svn, "new.c").flags, Controlled | Added);

    // Update merges the other commit into c.c and leaves a conflict.
    EXPECT_TRUE(svn->update("c.c")) << svn->messageText();
    EXPECT_EQ(status(svn, "c.c").flags, Controlled | Modified | InConflict);

    // Each status agrees with the client's first column.
    for (const std::string &line : runShell(wc, "svn status")) {
        const std::string name = line.substr(8);
        if (name.find(' ') != std::string::npos || name.find('.') == std::string::npos || line[0] == '?')
            continue;  // conflict artefacts
        const std::uint32_t flags = status(svn, name.c_str()).flags;
        switch (line[0]) {
        case 'M': EXPECT_EQ(flags, Controlled | Modified) << line; break;
        case 'A': EXPECT_EQ(flags, Controlled | Added) << line; break;
        case 'C': EXPECT_EQ(flags, Controlled | Modified | InConflict) << line; break;
        default: ADD_FAILURE() << line;
        }
    }

    EXPECT_TRUE(svn->resolved("c.c")) << svn->messageText();
    EXPECT_EQ(status(svn, "c.c").flags, Controlled | Modified);
    svn->refreshStatus();
    EXPECT_TRUE(svn->revert("c.c")) << svn->messageText();
    EXPECT_EQ(fileText(wc + QStringLiteral("/c.c")), "theirs\n");

    svn->reset();
    svn->commit("a.c", "change a");
    svn->add("new.c");  // queued under the commit
    EXPECT_TRUE(svn->finish()) << svn->messageText();
    svn->refreshStatus();
    EXPECT_EQ(status(svn, "a.c").flags, unsigned(Controlled));
    EXPECT_EQ(status(svn, "new.c").flags, unsigned(Controlled));
    EXPECT_EQ(runShell(wc, "svn log -q -l 1 -v a.c | grep -c '^   M /trunk/a.c'"), Lines{"1"});

    EXPECT_TRUE(svn->lock("a.c", "mine")) << svn->messageText();
    svn->refreshStatus();
    EXPECT_EQ(status(svn, "a.c").flags, Controlled | Locked);
    EXPECT_TRUE(svn->unlock("a.c")) << svn->messageText();

    const QString shown = base + QStringLiteral("/shown.c");
    EXPECT_TRUE(svn->showRevision("a.c", "2", shown.toUtf8().constData())) << svn->messageText();
    EXPECT_EQ(fileText(shown), "int a;\n");

    int count = 0;
    ASSERT_TRUE(svn->list("trunk", true, count)) << svn->messageText();
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(svn->nextResult(), "src");
    EXPECT_TRUE(svn->makeDirectory("trunk", "docs")) << svn->messageText();
    ASSERT_TRUE(svn->list("trunk", true, count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(runShell(wc, "svn log -q -l 1 -v file://" + base.toStdString() + "/repo | grep -c 'A /trunk/docs'"),
              Lines{"1"});
}

TEST_F(LiveProviders, Mercurial)
{
    if (!haveClient("hg"))
        GTEST_SKIP() << "mercurial is not installed";
    const QString base = work.path();
    runShell(base, "hg init origin && hg clone -q origin repo");
    const QString repo = base + QStringLiteral("/repo");
    runShell(repo, "mkdir src && printf 'int a;\\n' > a.c && printf 'int b;\\n' > src/b.c && hg add -q && "
             "hg commit -q -m initial && printf 'int a = 1;\\n' > a.c && printf 'new\\n' > new.c && "
             "printf 'add\\n' > added.c && hg add -q added.c && rm src/b.c");
    SourceCodeControlSystemProviderInterface *hg = connect(repo + QStringLiteral("/src"), "Mercurial");
    ASSERT_NE(hg, nullptr);
    EXPECT_EQ(QString::fromStdString(repository.root), repo);
    EXPECT_EQ(QString::fromStdString(repository.url), base + QStringLiteral("/origin"));

    const std::map<char, std::uint32_t> letterFlags = {
        {'M', Controlled | Modified}, {'A', Controlled | Added}, {'!', Controlled}, {'?', 0}, {'C', Controlled}};
    const Lines statusLines = runShell(repo, "hg status -A");
    EXPECT_EQ(statusLines.size(), 4u);
    for (const std::string &line : statusLines)
        EXPECT_EQ(status(hg, line.substr(2).c_str()).flags, letterFlags.at(line[0])) << line;
    EXPECT_EQ(status(hg, "new.c").text, "Not Controlled");
    EXPECT_EQ(status(hg, "src/b.c").text, "Missing");

    EXPECT_TRUE(hg->add("new.c")) << hg->messageText();
    EXPECT_EQ(status(hg, "new.c").flags, Controlled | Added);
    EXPECT_TRUE(hg->revert("src/b.c")) << hg->messageText();
    EXPECT_EQ(status(hg, "src/b.c").text, "Clean");

    hg->reset();
    hg->commit("a.c", "change a");
    hg->commit("new.c", nullptr);
    EXPECT_TRUE(hg->finish()) << hg->messageText();
    EXPECT_EQ(runShell(repo, "hg log -l 1 --template '{desc}|{files}'"), Lines{"change a|a.c new.c"});
    EXPECT_EQ(status(hg, "a.c").text, "Clean");
    EXPECT_EQ(status(hg, "added.c").text, "Added");

    const QString shown = base + QStringLiteral("/shown.c");
    EXPECT_TRUE(hg->showRevision("a.c", "0", shown.toUtf8().constData())) << hg->messageText();
    EXPECT_EQ(fileText(shown), "int a = 1;\n");  // always the tip

    // Update pulls what another working copy pushed and updates the working copy.
    runShell(repo, "hg push -q");
    runShell(base, "hg clone -q origin other && cd other && printf 'int a = 2;\\n' > a.c && hg commit -q -m theirs && "
             "hg push -q");
    EXPECT_TRUE(hg->update("a.c")) << hg->messageText();
    EXPECT_EQ(fileText(repo + QStringLiteral("/a.c")), "int a = 2;\n");
    EXPECT_EQ(status(hg, "a.c").text, "Clean");

    int count = -1;
    ASSERT_TRUE(hg->list("src", false, count)) << hg->messageText();
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(hg->nextResult(), "b.c");
    ASSERT_TRUE(hg->list("", true, count)) << hg->messageText();
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(hg->nextResult(), "src");
}

TEST_F(LiveProviders, Cvs)
{
    if (!haveClient("cvs"))
        GTEST_SKIP() << "cvs is not installed";
    const QString base = work.path();
    const std::string root = base.toStdString() + "/cvsroot";
    runShell(base, "cvs -Q -d " + root + " init && mkdir import && cd import && printf 'int a;\\n' > a.c && "
             "printf 'c\\n' > c.c && cvs -Q -d " + root + " import -m initial mod vendor start && cd .. && "
             "cvs -Q -d " + root + " checkout -d wc mod && cvs -Q -d " + root + " checkout -d other mod");
    runShell(base + QStringLiteral("/other"), "printf 'theirs\\n' > c.c && cvs -Q commit -m theirs");
    const QString wc = base + QStringLiteral("/wc");
    runShell(wc, "printf 'ours\\n' > c.c && printf 'int a = 1;\\n' > a.c && printf 'new\\n' > new.c");

    SourceCodeControlSystemProviderInterface *cvs = connect(wc, "CVS");
    ASSERT_NE(cvs, nullptr);
    EXPECT_EQ(QString::fromStdString(repository.root), wc);
    EXPECT_EQ(repository.url, root);

    EXPECT_FALSE(cvs->fileStatus("a.c", nullptr));
    Status a = status(cvs, "a.c");
    EXPECT_EQ(a.flags, Controlled | Modified);
    EXPECT_EQ(a.text, "Locally Modified");
    EXPECT_EQ(a.local, "1.1.1.1");
    EXPECT_EQ(status(cvs, "c.c").flags, Controlled | Modified | UpdateAvailable);
    EXPECT_EQ(status(cvs, "c.c").text, "Needs Merge");
    EXPECT_EQ(status(cvs, "new.c").flags, 0u);

    EXPECT_TRUE(cvs->add("new.c")) << cvs->messageText();
    EXPECT_EQ(status(cvs, "new.c").flags, Controlled | Added);

    EXPECT_TRUE(cvs->update("c.c")) << cvs->messageText();
    EXPECT_EQ(status(cvs, "c.c").flags, Controlled | Modified | InConflict);

    // The client's own report agrees.
    const Lines report = runShell(wc, "cvs -q status -l 2>/dev/null | grep '^File:'");
    for (const std::string &line : report) {
        const std::string name = line.substr(6, line.find_first_of(" \t", 6) - 6);
        const std::string state = line.substr(line.find("Status: ") + 8);
        EXPECT_EQ(status(cvs, name.c_str()).text, state) << line;
    }

    // The user edits the conflict, then throws the edit away.
    runShell(wc, "printf 'edited\\n' > c.c && touch -d '2001-01-01 00:00' c.c");
    EXPECT_TRUE(cvs->revert("c.c")) << cvs->messageText();
    EXPECT_EQ(fileText(wc + QStringLiteral("/c.c")), "theirs\n");
    EXPECT_EQ(status(cvs, "c.c").text, "Up-to-date");

    cvs->reset();
    cvs->commit("a.c", "change a");
    cvs->commit("new.c", nullptr);
    EXPECT_TRUE(cvs->finish()) << cvs->messageText();
    EXPECT_EQ(status(cvs, "a.c").text, "Up-to-date");
    EXPECT_EQ(status(cvs, "a.c").local, "1.2");
    EXPECT_EQ(status(cvs, "new.c").text, "Up-to-date");

    EXPECT_TRUE(cvs->lock("a.c", nullptr)) << cvs->messageText();
    EXPECT_EQ(status(cvs, "a.c").flags, Controlled | Locked);
    EXPECT_TRUE(cvs->unlock("a.c")) << cvs->messageText();
    EXPECT_EQ(status(cvs, "a.c").flags, unsigned(Controlled));

    int count = 0;
    ASSERT_TRUE(cvs->list("mod", false, count)) << cvs->messageText();
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.emplace_back(cvs->nextResult());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Lines{"a.c", "c.c", "new.c"}));
}

} // namespace
