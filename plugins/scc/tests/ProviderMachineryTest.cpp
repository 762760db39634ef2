// The machinery all providers share, seen through the Git provider with a scripted client:
// the failure rule and texts, the missing client, batches, listing and writing revisions.
#include "plugins/scc/git/Sccgit.h"
#include "plugins/scc/tests/ScriptedHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using Words = std::vector<std::string>;

class Machinery : public ::testing::Test {
protected:
    void SetUp() override
    {
        git.setHelpers(&helpers);
        git.setSetting("Environment/Source Code Control/GITExecutable", "/usr/bin/git");
        RepositoryInfo info{"/work/app", "", ""};
        git.login(Credentials{}, info);
        git.refreshStatus();  // ends the pending whole reload, so single refreshes run
        helpers.commands.clear();
    }

    ScriptedHelpers helpers;
    Sccgit git;
};

TEST_F(Machinery, ANonZeroExitOrAnyErrorLineFails)
{
    struct Case {
        int status;
        Words errors;
        bool ok;
        const char *message;
    } cases[] = {
        {0, {}, true, ""},
        {1, {}, false, ""},
        {0, {"warning: LF will be replaced", "second"}, false, "warning: LF will be replaced\nsecond"},
        {128, {"fatal: bad"}, false, "fatal: bad"},
    };
    for (const Case &c : cases) {
        helpers.add(c.status, {}, c.errors);
        EXPECT_EQ(git.commit("a.c", "text"), c.ok) << c.status;
        EXPECT_STREQ(git.messageText(), c.message);
    }
}

TEST_F(Machinery, CommandTextIsTheFirstAndLastArgument)
{
    git.reset();
    git.commit("a.c", "text");
    git.commit("b.c", nullptr);
    helpers.add(1, {}, {"boom"});
    EXPECT_FALSE(git.finish());
    EXPECT_STREQ(git.commandText(), "commit b.c");
    EXPECT_STREQ(git.messageText(), "boom");
}

TEST_F(Machinery, AnEmptyExecutableRunsNothingAndKeepsTheCommandText)
{
    helpers.add(1, {}, {"x"});
    git.commit("a.c", "one");
    ASSERT_STREQ(git.commandText(), "commit a.c");
    const std::size_t before = helpers.commands.size();
    git.setSetting("Environment/Source Code Control/GITExecutable", "");
    EXPECT_FALSE(git.refreshStatus());
    EXPECT_EQ(helpers.commands.size(), before);
    EXPECT_STREQ(git.messageText(), "You haven't set the Git executable path in Tools > Options > Source Control");
    EXPECT_STREQ(git.commandText(), "commit a.c");
}

TEST_F(Machinery, ABatchQueuesEveryFileUnderItsFirstOperation)
{
    git.reset();
    EXPECT_TRUE(git.commit("a.c", "first comment"));
    EXPECT_TRUE(git.add("b.c"));
    EXPECT_TRUE(helpers.commands.empty());
    EXPECT_TRUE(git.finish());
    ASSERT_GE(helpers.commands.size(), 1u);
    EXPECT_EQ(helpers.arguments(0), (Words{"-c", "core.fsmonitor=false", "--literal-pathspecs", "commit", "-m", "first comment", "--", "a.c", "b.c"}));
    EXPECT_EQ(helpers.commands[0].workingDirectory, "/work/app");
}

TEST_F(Machinery, ASingleOperationRunsAtOnceAndLeavesTheBatchClosed)
{
    EXPECT_TRUE(git.add("x.c"));
    ASSERT_FALSE(helpers.commands.empty());
    EXPECT_EQ(helpers.arguments(0), (Words{"-c", "core.fsmonitor=false", "--literal-pathspecs", "add", "--", "x.c"}));
    helpers.commands.clear();
    // Closed: finish has nothing to run.
    EXPECT_TRUE(git.finish());
    EXPECT_TRUE(helpers.commands.empty());
}

TEST_F(Machinery, FinishWithoutFilesIsTrueAndRunsNothing)
{
    git.reset();
    EXPECT_TRUE(git.finish());
    EXPECT_TRUE(helpers.commands.empty());
}

TEST_F(Machinery, TheRunTextsSurviveTheRefreshOfTheQueuedFiles)
{
    git.reset();
    git.commit("a.c", "c");
    helpers.add(1, {}, {"commit failed"});
    helpers.add(0, {" M a.c"});
    EXPECT_FALSE(git.finish());
    EXPECT_STREQ(git.messageText(), "commit failed");
    EXPECT_EQ(helpers.arguments(1), (Words{"-c", "core.fsmonitor=false", "--literal-pathspecs", "status", "--porcelain", "--", "a.c"}));
}

TEST_F(Machinery, ListOfEveryPathBelowADirectoryGivesItsOwnEntriesOnce)
{
    int count = -1;
    const Words paths = {"trunk/docs/a.txt", "trunk/docs/b.txt", "trunk/readme.txt", "trunk-old/x.c",
                         "trunk/src/lib/x.c", "trunk/src/y.c"};
    helpers.add(0, paths);
    ASSERT_TRUE(git.list("trunk", true, count));
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(git.nextResult(), "docs");
    EXPECT_STREQ(git.nextResult(), "src");
    EXPECT_STREQ(git.nextResult(), "");
    helpers.add(0, paths);
    ASSERT_TRUE(git.list("trunk/", false, count));
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(git.nextResult(), "readme.txt");
    EXPECT_EQ(helpers.arguments(1),
              (Words{"-c", "core.fsmonitor=false", "--literal-pathspecs", "-c", "core.quotePath=false", "ls-tree", "-r", "--name-only", "HEAD", "--", "trunk/"}));
}

// The repository explorer names the root's directories "/name" when the root text is empty.
TEST_F(Machinery, ABrowsedDirectoryUnderAnEmptyRootIsRelativeToTheWorkingCopy)
{
    int count = -1;
    helpers.add(0, {"src/a.c", "src/deep/b.c", "top.c"});
    ASSERT_TRUE(git.list("/src", true, count));
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(git.nextResult(), "deep");
    EXPECT_EQ(helpers.arguments(0),
              (Words{"-c", "core.fsmonitor=false", "--literal-pathspecs", "-c", "core.quotePath=false", "ls-tree", "-r", "--name-only", "HEAD", "--", "src/"}));
    helpers.add(0, {"src/a.c", "src/deep/b.c", "top.c"});
    ASSERT_TRUE(git.list("/src/", false, count));
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(git.nextResult(), "a.c");
}

TEST_F(Machinery, ShowRevisionWritesTheBlobByteForByte)
{
    char name[] = "/tmp/sccrevXXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::string blob("int a;\r\n\0int b;", 16);
    ScriptedResult result;
    result.bytes = blob;
    helpers.add(result);
    ASSERT_TRUE(git.showRevision("src/a.c", "HEAD", name));
    EXPECT_EQ(helpers.arguments(0), (Words{"-c", "core.fsmonitor=false", "--literal-pathspecs", "show", "--no-textconv", "HEAD:src/a.c"}));
    EXPECT_EQ(helpers.commands[0].outputFile, name);
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), blob);
    // A failed run writes nothing.
    std::remove(name);
    helpers.add(128, {}, {"fatal: invalid object"});
    EXPECT_FALSE(git.showRevision("src/a.c", "HEAD", name));
    EXPECT_FALSE(std::ifstream(name).good());
}

TEST_F(Machinery, ASuccessfulOperationEmptiesTheMessage)
{
    helpers.add(1, {}, {"bad"});
    git.add("a.c");
    helpers.add(0);
    git.add("a.c");
    EXPECT_STREQ(git.messageText(), "");
}

TEST(ProviderExports, SettingsOfAnotherProviderAreRefused)
{
    Sccgit git;
    EXPECT_FALSE(git.setSetting("Environment/Source Code Control/SVNExecutable", "/usr/bin/svn"));
    EXPECT_TRUE(git.setSetting("Environment/Source Code Control/GITExecutable", nullptr));
}

TEST(SplitPath, DirectoryKeyAndFileName)
{
    struct Probe : Sccgit {
        using Sccgit::splitPath;
    } git;
    git.login(Credentials{}, RepositoryInfo{"C:/work/app", "", ""});
    std::string key, name;
    git.splitPath("src/main.c", key, name);
    EXPECT_EQ(key, "C:/work/app/src");
    EXPECT_EQ(name, "main.c");
    git.splitPath("main.c", key, name);
    EXPECT_EQ(key, "C:/work/app");
    EXPECT_EQ(name, "main.c");
}

} // namespace
