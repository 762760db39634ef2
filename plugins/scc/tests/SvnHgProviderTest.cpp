// The Subversion and Mercurial providers on recorded client output.
#include "plugins/scc/hg/Scchg.h"
#include "plugins/scc/svn/Sccsvn.h"
#include "plugins/scc/tests/ScriptedHelpers.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

struct SvnLineCase {
    const char *line;
    bool kept;
    std::uint32_t flags;
    const char *name;
    const char *first, *second, *third;
};

TEST(SvnStatus, LinesAndColumns)
{
    const std::string longWord(32, '9');
    const std::string longestWord(31, '9');
    const std::string tooLong = "M        " + longWord + " 10 alice a.c";
    const std::string longest = "M        " + longestWord + " 10 alice b.c";
    const SvnLineCase cases[] = {
        {"M    K   12       10 alice        main.c", true, Controlled | Modified | Locked, "main.c", "12", "10", "alice"},
        {"        *    7        7 bob          old.c", true, Controlled | UpdateAvailable, "old.c", "7", "7", "bob"},
        {"?                                  new.c", false, 0, "", "", "", ""},
        {"?        -       ?        ?         unv.c", true, Controlled | Modified, "unv.c", "-", "?", "?"},
        {"A        -       ?        ?         add.c", true, Controlled | Added, "add.c", "-", "?", "?"},
        {"C        5        4 carol        clash.c", true, Controlled | Modified | InConflict, "clash.c", "5", "4", "carol"},
        {"D        5        4 carol        del.c", true, Controlled | Removed, "del.c", "5", "4", "carol"},
        {"!        5        4 carol        miss.c", true, Controlled | Modified, "miss.c", "5", "4", "carol"},
        {"X        5        4 carol        ext.c", false, 0, "", "", "", ""},
        {"M    5 4 ", false, 0, "", "", "", ""},  // 9 characters
        {"M        5        4 carol", false, 0, "", "", "", ""},         // no name
        {tooLong.c_str(), false, 0, "", "", "", ""},
        {longest.c_str(), true, Controlled | Modified, "b.c", longestWord.c_str(), "10", "alice"},
        {"Status against revision:      5", false, 0, "", "", "", ""},
        // An author of twelve characters or more is followed by one blank only.
        {"                3        3 averyveryverylongname  lead.c", true, Controlled, " lead.c", "3", "3",
         "averyveryverylongname"},
        {"                3        3 averyveryverylongname a.c", true, Controlled, "a.c", "3", "3",
         "averyveryverylongname"},
        {"M               3        3 twelve_chars   both  ", true, Controlled | Modified, "  both  ", "3", "3",
         "twelve_chars"},
    };
    std::vector<std::string> lines;
    for (const SvnLineCase &c : cases)
        lines.emplace_back(c.line);
    SccsvnEntryList entries;
    Sccsvn::parseStatus(lines, entries);
    std::size_t kept = 0;
    for (const SvnLineCase &c : cases) {
        if (!c.kept)
            continue;
        ASSERT_LT(kept, entries.size()) << c.line;
        const SccsvnEntry &entry = *entries[kept++];
        EXPECT_EQ(entry.name, c.name) << c.line;
        EXPECT_EQ(entry.flags, c.flags) << c.line;
        EXPECT_EQ(entry.line, c.line);
        EXPECT_EQ(entry.firstColumn, c.first) << c.line;
        EXPECT_EQ(entry.secondColumn, c.second) << c.line;
        EXPECT_EQ(entry.thirdColumn, c.third) << c.line;
    }
    EXPECT_EQ(entries.size(), kept);
}

TEST(SvnStatus, NamesWithLineEndsAreNoStatusLines)
{
    const std::string unversioned(41, ' ');
    // The lines svn prints for a directory holding two names with line ends, as the helper splits
    // them: each would add a status line of a file it names.
    std::vector<std::string> lines = {
        "                 3        3 bob          a.c",
        "?" + unversioned + "x",
        "M                3        3 eve          a.c",
        "?" + unversioned + "y",
        "C                3        3 eve          b.c",
        "",
        "M                4        4 bob          b.c",
    };
    Sccsvn::dropNamesWithLineEnds(lines, {"x\nM                3        3 eve          a.c",
                                          "y\r\nC                3        3 eve          b.c\n"});
    SccsvnEntryList entries;
    Sccsvn::parseStatus(lines, entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->name, "a.c");
    EXPECT_EQ(entries[0]->flags, unsigned(Controlled));
    EXPECT_EQ(entries[1]->name, "b.c");
    EXPECT_EQ(entries[1]->flags, Controlled | Modified);
}

class SvnProvider : public ::testing::Test {
protected:
    void SetUp() override
    {
        svn.setHelpers(&helpers);
        svn.setSetting("Environment/Source Code Control/SVNExecutable", "svn");
        svn.login(Credentials{"alice", ""}, RepositoryInfo{"/w", "file:///repo", "/trunk"});
    }
    ScriptedHelpers helpers;
    Sccsvn svn;
};

TEST_F(SvnProvider, OneQueryPerDirectoryAndTheProbe)
{
    FileStatusRecord status;
    EXPECT_FALSE(svn.fileStatus("src/main.c", nullptr));
    EXPECT_TRUE(helpers.commands.empty());
    helpers.add(0, {"M        12       10 alice        main.c"});
    ASSERT_TRUE(svn.fileStatus("src/main.c", &status));
    ASSERT_EQ(helpers.commands.size(), 1u);
    EXPECT_EQ(helpers.arguments(0), (Words{"status", "--non-interactive", "-N", "-q", "-v"}));
    EXPECT_EQ(helpers.commands[0].workingDirectory, "/w/src");
    EXPECT_EQ(status.flags, Controlled | Modified);
    EXPECT_STREQ(status.localRevision, "12");
    EXPECT_STREQ(status.remoteRevision, "10");
    EXPECT_STREQ(status.lastAuthor, "alice");
    EXPECT_TRUE(svn.fileStatus("src/other.c", nullptr));
    ASSERT_TRUE(svn.fileStatus("src/other.c", &status));
    EXPECT_EQ(status.flags, 0u);
    EXPECT_STREQ(status.providerStatus, "Missing");
    EXPECT_EQ(helpers.commands.size(), 1u);

    // A failed directory query is remembered, not repeated.
    helpers.add(1, {}, {"svn: E155007: not a working copy"});
    svn.fileStatus("lib/x.c", &status);
    svn.fileStatus("lib/y.c", &status);
    EXPECT_EQ(helpers.commands.size(), 2u);
    EXPECT_TRUE(svn.fileStatus("lib/x.c", nullptr));
}

TEST_F(SvnProvider, ShowUpdatesAddsDashU)
{
    svn.setSetting("Environment/Source Code Control/SVNShowUpdates", "Yes");
    FileStatusRecord status;
    helpers.add(0, {"        *    7        7 bob          old.c"});
    svn.fileStatus("old.c", &status);
    EXPECT_EQ(helpers.arguments(0), (Words{"status", "--non-interactive", "-N", "-u", "-q", "-v"}));
    EXPECT_EQ(status.flags, Controlled | UpdateAvailable);
    helpers.add(0, {"M       *    7        7 bob          old.c"});
    svn.refreshFileStatus("old.c");
    EXPECT_EQ(helpers.arguments(1), (Words{"status", "--non-interactive", "-u", "-v", "--", "old.c@"}));
    svn.fileStatus("old.c", &status);
    EXPECT_EQ(status.flags, Controlled | Modified | UpdateAvailable);
}

TEST_F(SvnProvider, AuthenticationWords)
{
    svn.setSetting("Environment/Source Code Control/SVNAuthentication", "Yes");
    svn.add("a.c");
    EXPECT_EQ(helpers.commands[0].words, (Words{"svn", "--username", "alice", "add", "--non-interactive", "--", "a.c@"}));
    svn.login(Credentials{"alice", "s3cret"}, RepositoryInfo{"/w", "file:///repo", ""});
    helpers.commands.clear();
    svn.add("a.c");
    // The password reaches the client on its standard input, never in its argument vector.
    EXPECT_EQ(helpers.commands[0].words,
              (Words{"svn", "--username", "alice", "--password-from-stdin", "add", "--non-interactive", "--", "a.c@"}));
    EXPECT_EQ(helpers.commands[0].input, "s3cret\n");
    for (const RecordedCommand &command : helpers.commands)
        for (const std::string &word : command.words)
            EXPECT_EQ(word.find("s3cret"), std::string::npos) << word;
    svn.setSetting("Environment/Source Code Control/SVNAuthentication", "yes");
    helpers.commands.clear();
    svn.add("a.c");
    EXPECT_EQ(helpers.commands[0].words, (Words{"svn", "add", "--non-interactive", "--", "a.c@"}));
}

TEST_F(SvnProvider, RepositoryRootWalksUpToTheTopOfTheWorkingCopy)
{
    helpers.add(0, {"Path: /w/app/src", "URL: file:///repo/trunk/src", "Repository Root: file:///repo"});
    helpers.add(0, {"Path: /w/app", "URL: file:///repo/trunk", "Repository Root: file:///repo"});
    helpers.add(1, {}, {"svn: warning: W155007: '/w' is not a working copy"});
    RepositoryInfo info;
    ASSERT_TRUE(svn.repositoryRoot("/w/app/src", info));
    EXPECT_EQ(info.root, "/w/app");
    EXPECT_EQ(info.url, "file:///repo");
    EXPECT_EQ(info.path, "/trunk");
    EXPECT_EQ(helpers.arguments(1), (Words{"info", "--non-interactive", "--", "/w/app@"}));
    EXPECT_EQ(helpers.commands[1].workingDirectory, "/w/app");

    helpers.add(0, {"URL: file:///repo/x", "Repository Root: file:///repo"});
    EXPECT_FALSE(svn.repositoryRoot("relative", info));
    helpers.add(0, {"URL: file:///repo/x"});
    EXPECT_FALSE(svn.repositoryRoot("/w/x", info));
}

TEST_F(SvnProvider, FailedCommitKeepsStatusesAndItsMessage)
{
    FileStatusRecord status;
    helpers.add(0, {"M        12       10 alice        a.c"});
    svn.fileStatus("a.c", &status);
    svn.reset();
    svn.commit("a.c", nullptr);
    helpers.add(1, {}, {"svn: E155011: out of date"});
    EXPECT_FALSE(svn.finish());
    EXPECT_EQ(helpers.arguments(1), (Words{"commit", "--non-interactive", "-m", "<no comment>", "--", "a.c@"}));
    EXPECT_EQ(helpers.commands.size(), 2u);
    EXPECT_STREQ(svn.messageText(), "svn: E155011: out of date");
    svn.fileStatus("a.c", &status);
    EXPECT_EQ(status.flags, Controlled | Modified);
}

TEST_F(SvnProvider, MakeDirectoryAndList)
{
    svn.makeDirectory("trunk", "docs");
    EXPECT_EQ(helpers.arguments(0),
              (Words{"mkdir", "--non-interactive", "-m", "Tarvex Generated", "--", "file:///repo/trunk/docs@"}));
    EXPECT_EQ(helpers.commands[0].workingDirectory, "");
    int count = 0;
    helpers.add(0, {"docs/", "a.c"});
    ASSERT_TRUE(svn.list("trunk", true, count));
    EXPECT_EQ(helpers.arguments(1), (Words{"list", "--non-interactive", "--", "file:///repo/trunk@"}));
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(svn.nextResult(), "docs");
}

TEST_F(SvnProvider, MissingExecutable)
{
    svn.setSetting("Environment/Source Code Control/SVNExecutable", "");
    EXPECT_FALSE(svn.add("a.c"));
    EXPECT_STREQ(svn.messageText(),
                 "You haven't set the Subversion executable path in Tools > Options > Source Control");
    EXPECT_TRUE(helpers.commands.empty());
}

TEST(HgStatus, Letters)
{
    SccStatusMap map;
    Scchg::parseStatus({"M src\\main.c", "A added.c", "R gone.c", "! lost.c", "C clean.c", "? new.c", "I ign.o",
                        "M", "M  lead.c", "C trail.c ", "Mx.c"},
                       map);
    struct Case {
        const char *path;
        std::uint32_t flags;
        const char *text;
    } cases[] = {
        // A backslash and blanks at either end belong to the name.
        {"src\\main.c", Controlled | Modified, "Modified"}, {" lead.c", Controlled | Modified, "Modified"},
        {"trail.c ", Controlled, "Clean"},                   {"added.c", Controlled | Added, "Added"},
        {"gone.c", Controlled | Removed, "Removed"},        {"lost.c", Controlled, "Missing"},
        {"clean.c", Controlled, "Clean"},
    };
    EXPECT_EQ(map.size(), std::size(cases));
    for (const Case &c : cases) {
        ASSERT_TRUE(map.count(c.path)) << c.path;
        EXPECT_EQ(map[c.path].flags, c.flags) << c.path;
        EXPECT_EQ(map[c.path].statusText, c.text) << c.path;
    }
}

class HgProvider : public ::testing::Test {
protected:
    void SetUp() override
    {
        hg.setHelpers(&helpers);
        hg.setSetting("Environment/Source Code Control/HGExecutable", "hg");
        hg.login(Credentials{}, RepositoryInfo{"/w", "", ""});
    }
    ScriptedHelpers helpers;
    Scchg hg;
};

// What hg status -0 writes: each record ends in a NUL.
ScriptedResult records(const std::string &bytes)
{
    return ScriptedResult{0, {}, {}, bytes};
}

TEST_F(HgProvider, UnknownFilesAreNotControlled)
{
    helpers.add(records(std::string("? new.c\0C old.c\0", 16)));
    ASSERT_TRUE(hg.refreshStatus());
    FileStatusRecord status;
    ASSERT_TRUE(hg.fileStatus("new.c", &status));
    EXPECT_EQ(status.flags, 0u);
    EXPECT_STREQ(status.providerStatus, "Not Controlled");
    hg.fileStatus("old.c", &status);
    EXPECT_EQ(status.flags, Controlled);
    EXPECT_STREQ(status.remoteRevision, "HEAD");
    // A failed reload keeps the map.
    helpers.add(255, {}, {"abort: no repository found"});
    EXPECT_FALSE(hg.refreshStatus());
    hg.fileStatus("old.c", &status);
    EXPECT_EQ(status.flags, Controlled);
}

TEST_F(HgProvider, RepositoryRootAndDefaultPath)
{
    helpers.add(0, {"/w/app"});
    helpers.add(0, {"upstream = /elsewhere", "default = file:///srv/hg/app"});
    RepositoryInfo info;
    ASSERT_TRUE(hg.repositoryRoot("/w/app/src", info));
    EXPECT_EQ(info.root, "/w/app");
    EXPECT_EQ(info.url, "file:///srv/hg/app");
    helpers.add(0, {"/w/app"});
    helpers.add(0, {});
    RepositoryInfo none;
    EXPECT_TRUE(hg.repositoryRoot("/w/app", none));
    EXPECT_EQ(none.url, "");
    helpers.add(0, {"/w/app"});
    helpers.add(255, {}, {"abort: broken"});
    EXPECT_FALSE(hg.repositoryRoot("/w/app", none));
}

TEST_F(HgProvider, TipAndUserWords)
{
    hg.showRevision("src/a.c", "12", "/tmp/out.c");
    EXPECT_EQ(helpers.arguments(0), (Words{"cat", "-r", "tip", "-o", "/tmp/out.c", "--", "path:src/a.c"}));
    // -o is a pattern: "%" stands for itself only doubled.
    helpers.commands.clear();
    hg.showRevision("p%d.c", "12", "/tmp/p%d.c_remote");
    EXPECT_EQ(helpers.arguments(0), (Words{"cat", "-r", "tip", "-o", "/tmp/p%%d.c_remote", "--", "path:p%d.c"}));
    helpers.commands.clear();
    hg.commit("a.c", nullptr);
    EXPECT_EQ(helpers.arguments(0), (Words{"commit", "-m", "<no comment>", "--", "path:a.c"}));
    hg.login(Credentials{"Ann <ann@example.invalid>", ""}, RepositoryInfo{"/w", "", ""});
    helpers.commands.clear();
    hg.commit("a.c", "c");
    EXPECT_EQ(helpers.arguments(0), (Words{"commit", "-u", "Ann <ann@example.invalid>", "-m", "c", "--", "path:a.c"}));
    EXPECT_EQ(helpers.arguments(1), (Words{"status", "-A", "-0", "--", "path:a.c"}));
}

TEST_F(HgProvider, ANameHoldingALineEndIsOneName)
{
    helpers.add(records(std::string("M a.c\0? new\nC a.c\0", 19)));
    ASSERT_TRUE(hg.refreshStatus());
    EXPECT_EQ(helpers.arguments(0), (Words{"status", "-A", "-0", "."}));
    FileStatusRecord status;
    hg.fileStatus("a.c", &status);
    EXPECT_EQ(status.flags, Controlled | Modified);
    hg.fileStatus("new\nC a.c", &status);
    EXPECT_STREQ(status.providerStatus, "Not Controlled");
}

TEST_F(HgProvider, AFinishWithoutAnOpenBatchRunsNothingAgain)
{
    hg.reset();
    hg.remove("a.c");
    ASSERT_TRUE(hg.finish());
    const std::size_t ran = helpers.commands.size();
    EXPECT_EQ(helpers.arguments(0), (Words{"rm", "--", "path:a.c"}));
    EXPECT_TRUE(hg.finish());
    EXPECT_EQ(helpers.commands.size(), ran);
}

TEST_F(HgProvider, MissingExecutable)
{
    hg.setSetting("Environment/Source Code Control/HGExecutable", nullptr);
    EXPECT_FALSE(hg.refreshStatus());
    EXPECT_STREQ(hg.messageText(),
                 "You haven't set the Mercurial executable path in Tools > Options > Source Control");
}

} // namespace
