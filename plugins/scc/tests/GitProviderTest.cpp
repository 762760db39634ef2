// The Git provider on recorded client output: porcelain codes, the repository question, the
// identity and commit words, and the pending whole reload after a login.
#include "plugins/scc/git/Sccgit.h"
#include "plugins/scc/tests/ScriptedHelpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Words = std::vector<std::string>;

class GitProvider : public ::testing::Test {
protected:
    void SetUp() override
    {
        git.setHelpers(&helpers);
        git.setSetting("Environment/Source Code Control/GITExecutable", "git");
    }
    void loginAt(const char *root, const char *userName = "")
    {
        git.login(Credentials{userName, ""}, RepositoryInfo{root, "", ""});
    }

    ScriptedHelpers helpers;
    Sccgit git;
};

struct PorcelainCase {
    const char *line;
    const char *path;
    std::uint32_t flags;
    const char *text;
};

TEST_F(GitProvider, PorcelainCodes)
{
    const PorcelainCase cases[] = {
        {"?? new.c", "new.c", 0, "Untracked"},
        {" M src/a.c", "src/a.c", Controlled | Modified, "Not Updated"},
        {"M  src/b.c", "src/b.c", Controlled, "Updated in Index"},
        {"AM x.c", "x.c", Controlled | Added | Modified, "Added to Index"},
        {"D  gone.c", "gone.c", Controlled | Removed, "Deleted from Index"},
        {" D lost.c", "lost.c", Controlled, "Not Updated"},
        {"UU both.c", "both.c", 0, "Unmerged, Both Modified"},
        {"AA twice.c", "twice.c", Controlled | Added, "Unmerged, Both Added"},
        {"R  old.c -> new2.c", "old.c -> new2.c", 0, "Renamed in Index"},
        {"!! build.o", "build.o", Controlled, "Ignored"},
        {"C  copy.c", "copy.c", Controlled | Added, ""},
        {"?? \"with blank.c\"", "with blank.c", 0, "Untracked"},
        {"?? \"caf\\303\\251.c\"", "caf\xc3\xa9.c", 0, "Untracked"},
        {" M  lead.c", " lead.c", Controlled | Modified, "Not Updated"},
        {"?? \"trail.c \"", "trail.c ", 0, "Untracked"},
    };
    std::vector<std::string> lines;
    for (const PorcelainCase &c : cases)
        lines.emplace_back(c.line);
    lines.emplace_back("M");      // too short
    lines.emplace_back("M  ");    // nothing after the separator
    lines.emplace_back("MMx.c");  // no separator
    SccStatusMap map;
    Sccgit::parsePorcelain(lines, map);
    EXPECT_EQ(map.size(), std::size(cases));
    for (const PorcelainCase &c : cases) {
        const auto found = map.find(c.path);
        ASSERT_NE(found, map.end()) << c.line;
        EXPECT_EQ(found->second.flags, c.flags) << c.line;
        EXPECT_EQ(found->second.statusText, c.text) << c.line;
    }
}

TEST_F(GitProvider, FileStatusFromTheMapOrClean)
{
    loginAt("/w");
    helpers.add(0, {" M src/a.c", "?? new.c"});
    helpers.add(0, {"Ann Smith"});
    FileStatusRecord status;
    ASSERT_TRUE(git.fileStatus("src/a.c", &status));
    EXPECT_EQ(helpers.arguments(0), (Words{"-c", "core.fsmonitor=false", "--literal-pathspecs", "status", "--porcelain", "."}));
    EXPECT_EQ(helpers.arguments(1), (Words{"-c", "core.fsmonitor=false", "--literal-pathspecs", "config", "user.name"}));
    EXPECT_EQ(status.flags, Controlled | Modified);
    EXPECT_STREQ(status.providerStatus, "Not Updated");
    EXPECT_STREQ(status.localRevision, "<unknown>");
    EXPECT_STREQ(status.remoteRevision, "HEAD");
    // Who will commit the pending change.
    EXPECT_STREQ(status.lastAuthor, "Ann Smith");
    ASSERT_TRUE(git.fileStatus("other.c", &status));
    EXPECT_EQ(status.flags, Controlled);
    EXPECT_STREQ(status.providerStatus, "Clean");
    EXPECT_STREQ(status.remoteRevision, "");
    // A probe never answers at once and fills nothing.
    EXPECT_FALSE(git.fileStatus("src/a.c", nullptr));
    EXPECT_EQ(helpers.commands.size(), 2u);
    // Without user.name set, and with a login's name, which comes first.
    helpers.add(0, {" M src/a.c"});
    helpers.add(1);
    git.refreshStatus();
    git.fileStatus("src/a.c", &status);
    EXPECT_STREQ(status.lastAuthor, "<unknown>");
    EXPECT_STREQ(git.messageText(), "");
    loginAt("/w", "Bo Lind <bo@example.invalid>");
    helpers.add(0, {" M src/a.c"});
    git.refreshStatus();
    git.fileStatus("src/a.c", &status);
    EXPECT_STREQ(status.lastAuthor, "Bo Lind");
}

TEST_F(GitProvider, RepositoryRootAndUrl)
{
    helpers.add(0, {"/work/back\\slash"});
    helpers.add(0, {"https://example.invalid/app.git//"});
    RepositoryInfo info{"keep", "keep", "keep"};
    ASSERT_TRUE(git.repositoryRoot("/work/app/src", info));
    EXPECT_EQ(info.root, "/work/back\\slash");  // a backslash is part of a name here
    EXPECT_EQ(info.url, "https://example.invalid/app.git");
    EXPECT_EQ(info.path, "");
    EXPECT_EQ(helpers.arguments(0), (Words{"-c", "core.fsmonitor=false", "--literal-pathspecs", "rev-parse", "--show-toplevel"}));
    EXPECT_EQ(helpers.commands[0].workingDirectory, "/work/app/src");
    EXPECT_EQ(helpers.arguments(1), (Words{"-c", "core.fsmonitor=false", "--literal-pathspecs", "config", "--get", "remote.origin.url"}));

    // No remote: still controlled.
    helpers.add(0, {"/w"});
    helpers.add(1);
    ASSERT_TRUE(git.repositoryRoot("/w", info));
    EXPECT_EQ(info.url, "");

    for (const Words &printed : {Words{}, Words{"/a", "/b"}}) {
        helpers.add(0, printed);
        RepositoryInfo untouched{"r", "u", "p"};
        EXPECT_FALSE(git.repositoryRoot("/x", untouched));
        EXPECT_EQ(untouched.root, "r");
    }
}

TEST_F(GitProvider, CommitWordsFollowTheIdentity)
{
    Credentials identity;
    EXPECT_TRUE(git.userIdentity(identity));
    EXPECT_EQ(identity.userName, "");
    git.setSetting("Environment/Source Code Control/GITPreferredUserName", "Ann Smith");
    EXPECT_TRUE(git.userIdentity(identity));
    EXPECT_EQ(identity.userName, "Ann Smith <>");
    git.setSetting("Environment/Source Code Control/GITPreferredUserEmail", "ann@example.invalid");
    git.userIdentity(identity);
    EXPECT_EQ(identity.userName, "Ann Smith <ann@example.invalid>");

    loginAt("/w");
    git.commit("a.c", nullptr);
    EXPECT_EQ(helpers.arguments(0), (Words{"-c", "core.fsmonitor=false", "--literal-pathspecs", "commit", "-m", "<no comment>", "--", "a.c"}));
    helpers.commands.clear();
    loginAt("/w", "Ann Smith <ann@example.invalid>");
    git.commit("a.c", "fix");
    EXPECT_EQ(helpers.arguments(0),
              (Words{"-c", "core.fsmonitor=false", "--literal-pathspecs", "commit", "--author", "Ann Smith <ann@example.invalid>", "-m", "fix", "--", "a.c"}));
}

TEST_F(GitProvider, SingleRefreshesWaitForTheFirstWholeReload)
{
    // The client runs in the file's directory, which must exist.
    char root[] = "/tmp/sccgitXXXXXX";
    ASSERT_NE(::mkdtemp(root), nullptr);
    const std::string src = std::string(root) + "/src";
    ASSERT_EQ(::mkdir(src.c_str(), 0700), 0);
    loginAt(root);
    EXPECT_TRUE(git.refreshFileStatus("src/a.c"));
    EXPECT_TRUE(helpers.commands.empty());
    FileStatusRecord status;
    git.fileStatus("src/a.c", &status);
    ASSERT_EQ(helpers.commands.size(), 2u);  // status and user.name
    helpers.add(0, {" M src/a.c"});
    EXPECT_TRUE(git.refreshFileStatus("src/a.c"));
    ASSERT_EQ(helpers.commands.size(), 3u);
    EXPECT_EQ(helpers.arguments(2), (Words{"-c", "core.fsmonitor=false", "--literal-pathspecs", "status", "--porcelain", "--", "a.c"}));
    EXPECT_EQ(helpers.commands[2].workingDirectory, src);
    git.fileStatus("src/a.c", &status);
    EXPECT_EQ(status.flags, Controlled | Modified);

    // Once the directory is gone (its last file removed), the root is asked with the whole path.
    ::rmdir(src.c_str());
    ::rmdir(root);
    helpers.add(0, {"D  src/a.c"});
    EXPECT_TRUE(git.refreshFileStatus("src/a.c"));
    EXPECT_EQ(helpers.arguments(3), (Words{"-c", "core.fsmonitor=false", "--literal-pathspecs", "status", "--porcelain", "--", "src/a.c"}));
    EXPECT_EQ(helpers.commands[3].workingDirectory, root);
    git.fileStatus("src/a.c", &status);
    EXPECT_EQ(status.flags, Controlled | Removed);
}

TEST_F(GitProvider, OperationsWithoutGitAnswerFalseAndTouchNothing)
{
    loginAt("/w");
    helpers.add(1, {}, {"earlier"});
    git.add("a.c");
    EXPECT_FALSE(git.supportsLocking());
    EXPECT_FALSE(git.lock("a.c", "c"));
    EXPECT_FALSE(git.unlock("a.c"));
    EXPECT_FALSE(git.resolved("a.c"));
    EXPECT_FALSE(git.markMerged("a.c", "HEAD"));
    EXPECT_FALSE(git.makeDirectory("a", "b"));
    EXPECT_STREQ(git.messageText(), "earlier");
    EXPECT_STREQ(git.browseRoot(), "");
    EXPECT_TRUE(git.refreshDirectory("x"));
}

TEST_F(GitProvider, FileOperationWords)
{
    loginAt("/w");
    struct Case {
        bool (Sccgit::*operation)(const char *);
        const char *subcommand;
    } cases[] = {
        {&Sccgit::add, "add"},
        {&Sccgit::revert, "checkout"},
        {&Sccgit::remove, "rm"},
    };
    for (const Case &c : cases) {
        helpers.commands.clear();
        (git.*c.operation)("d/f.c");
        ASSERT_FALSE(helpers.commands.empty());
        EXPECT_EQ(helpers.arguments(0), (Words{"-c", "core.fsmonitor=false", "--literal-pathspecs", c.subcommand, "--", "d/f.c"}));
    }
    // Update pulls once into the whole working copy, however many files a batch names.
    helpers.commands.clear();
    git.reset();
    git.update("d/f.c");
    git.update("g.c");
    git.finish();
    ASSERT_FALSE(helpers.commands.empty());
    EXPECT_EQ(helpers.arguments(0), (Words{"-c", "core.fsmonitor=false", "--literal-pathspecs", "pull", "-q", "--ff-only"}));
    for (std::size_t i = 1; i < helpers.commands.size(); ++i)
        EXPECT_NE(helpers.arguments(i).at(3), "pull");
}

} // namespace
