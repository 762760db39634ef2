// The CVS provider on recorded status and editors reports, its settings and its command words.
#include "plugins/scc/cvs/Scccvs.h"
#include "plugins/scc/tests/ScriptedHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Words = std::vector<std::string>;

const Words kStatusReport = {
    "===================================================================",
    "File: a.c              \tStatus: Needs Merge",
    "",
    "   Working revision:\t1.2\tThu Dec 17 10:00:00 2026",
    "   Repository revision:\t1.3\t/cvsroot/mod/a.c,v",
    "   Commit Identifier:\tabc",
    "   Sticky Tag:\t\t(none)",
    "",
    "===================================================================",
    "File: b.c              \tStatus: Up-to-date",
    "",
    "   Working revision:\t1.1\tThu Dec 17 10:00:00 2026",
    "   Repository revision:\t1.1\t/cvsroot/mod/b.c,v",
    "",
    "===================================================================",
    "File: c.c              \tStatus: Locally Modified",
    "",
    "   Working revision:\t1.4\tThu Dec 17 10:00:00 2026",
    "   Repository revision:\t1.4\t/cvsroot/mod/c.c,v",
    "",
    "===================================================================",
    "File: d.c              \tStatus: File had conflicts on merge",
    "",
    "   Working revision:\t1.5\tResult of merge",
    "   Repository revision:\t1.6\t/cvsroot/mod/d.c,v",
    "",
    "===================================================================",
    "File: e.c              \tStatus: Needs Patch",
    "",
    "   Working revision:\t1.1",
    "   Repository revision:\t1.2\t/cvsroot/mod/e.c,v",
    "",
    "===================================================================",
    "File: new.c            \tStatus: Locally Added",
    "",
    "   Working revision:\tNew file!",
    "   Repository revision:\tNo revision control file",
    "",
    "===================================================================",
    "File: no file old.c    \tStatus: Locally Removed",
    "",
    "   Working revision:\t-1.1\tThu Dec 17 10:00:00 2026",
    "   Repository revision:\t1.1\t/cvsroot/mod/old.c,v",
    "",
    "===================================================================",
    "File: odd.c            \tStatus: Something Else",
    "",
    "   Working revision:\t1.1",
    "   Repository revision:\t1.1\t/cvsroot/mod/odd.c,v",
    "",
    "File: cut.c            \tStatus: Up-to-date",
    "",
};

TEST(CvsStatus, RecordedReport)
{
    ScccvsFileMap files;
    Scccvs::parseStatus(kStatusReport, files);
    struct Case {
        const char *name;
        std::uint32_t flags;
        const char *text;
        const char *working;
        const char *repository;
    } cases[] = {
        {"a.c", Modified | UpdateAvailable, "Needs Merge", "1.2", "1.3"},
        {"b.c", 0, "Up-to-date", "1.1", "1.1"},
        {"c.c", Modified, "Locally Modified", "1.4", "1.4"},
        {"d.c", Modified | InConflict, "File had conflicts on merge", "1.5", "1.6"},
        {"e.c", UpdateAvailable, "Needs Patch", "1.1", "1.2"},
        {"new.c", Added, "Locally Added", "New", "No"},
        {"old.c", Removed, "Locally Removed", "-1.1", "1.1"},
    };
    EXPECT_EQ(files.size(), std::size(cases));
    for (const Case &c : cases) {
        ASSERT_TRUE(files.count(c.name)) << c.name;
        const ScccvsEntry &entry = files[c.name];
        EXPECT_EQ(entry.flags, c.flags) << c.name;
        EXPECT_EQ(entry.statusText, c.text) << c.name;
        EXPECT_EQ(entry.workingRevision, c.working) << c.name;
        EXPECT_EQ(entry.repositoryRevision, c.repository) << c.name;
    }
}

TEST(CvsStatus, EditorsMarkLockedFiles)
{
    ScccvsFileMap files;
    Scccvs::parseStatus(kStatusReport, files);
    Scccvs::markEditors({"b.c\talice\tThu Dec 17 10:00:00 2026 GMT\thost\t/w/mod", "zz.c\tbob\tdate\th\t/w",
                         "c.c\t\tcarol\tdate\thost\t/w/mod"},
                        files);
    EXPECT_EQ(files["b.c"].flags, unsigned(Locked));
    EXPECT_EQ(files["c.c"].flags, Modified | Locked);
    EXPECT_FALSE(files.count("zz.c"));
}

class CvsProvider : public ::testing::Test {
protected:
    void SetUp() override
    {
        cvs.setHelpers(&helpers);
        cvs.setSetting("Environment/Source Code Control/CVSExecutable", "cvs");
    }
    ScriptedHelpers helpers;
    Scccvs cvs;
};

TEST_F(CvsProvider, LoginOnlyWhenRequiredInExactCase)
{
    EXPECT_TRUE(cvs.setSetting("Environment/Source Code Control/CVSLoginRequired", "yes"));
    EXPECT_TRUE(cvs.login(Credentials{"u", "pw"}, RepositoryInfo{"/w", ":local:/cvsroot", ""}));
    EXPECT_TRUE(cvs.logout());
    EXPECT_TRUE(helpers.commands.empty());
    cvs.setSetting("Environment/Source Code Control/CVSLoginRequired", "Yes");
    helpers.add(1, {}, {"cvs login: bad password"});
    EXPECT_FALSE(cvs.login(Credentials{"u", "pw"}, RepositoryInfo{"/w", ":local:/cvsroot", ""}));
    // The password reaches the client on its standard input, never in an argument.
    EXPECT_EQ(helpers.arguments(0), (Words{"-d", ":local:/cvsroot", "login"}));
    EXPECT_EQ(helpers.commands[0].input, "pw\n");
    EXPECT_STREQ(cvs.messageText(), "cvs login: bad password");
    cvs.logout();
    EXPECT_EQ(helpers.arguments(1), (Words{"logout"}));
    Credentials identity{"x", "y"};
    EXPECT_FALSE(cvs.userIdentity(identity));
    EXPECT_EQ(identity.userName, "");
}

TEST_F(CvsProvider, OperationWords)
{
    // remove asks the working copy's entries first.
    char root[] = "/tmp/scccvsXXXXXX";
    ASSERT_NE(::mkdtemp(root), nullptr);
    const std::string entries = std::string(root) + "/CVS/Entries";
    ASSERT_EQ(::mkdir((std::string(root) + "/CVS").c_str(), 0700), 0);
    std::ofstream(entries) << "/a.c/1.1/date//\nD/sub////\n";
    cvs.login(Credentials{"vendor", ""}, RepositoryInfo{root, ":local:/cvsroot", "mod"});
    cvs.reset();
    cvs.revert("src/a.c");
    cvs.add("b.c");
    ASSERT_TRUE(cvs.finish());
    EXPECT_EQ(helpers.arguments(0), (Words{"update", "-C", "./src/a.c", "./b.c"}));
    EXPECT_EQ(helpers.commands[0].workingDirectory, root);
    helpers.commands.clear();
    cvs.lock("a.c", "editing");
    EXPECT_EQ(helpers.arguments(0), (Words{"edit", "-m", "editing", "./a.c"}));
    helpers.commands.clear();
    cvs.remove("a.c");
    EXPECT_EQ(helpers.arguments(0), (Words{"remove", "-f", "./a.c"}));
    helpers.commands.clear();
    // "remove -f" deletes before it asks: a file the entries do not list never reaches it.
    for (const char *refused : {"b.c", "sub", "../a.c", "./a.c", "sub/../a.c", "/etc/passwd", ""}) {
        EXPECT_FALSE(cvs.remove(refused)) << refused;
        EXPECT_NE(std::string(cvs.messageText()), "") << refused;
    }
    EXPECT_TRUE(helpers.commands.empty());
    std::remove(entries.c_str());
    ::rmdir((std::string(root) + "/CVS").c_str());
    ::rmdir(root);
    cvs.commit("a.c", nullptr);
    EXPECT_EQ(helpers.arguments(0), (Words{"commit", "./a.c"}));
    helpers.commands.clear();
    EXPECT_TRUE(cvs.makeDirectory(nullptr, "newmod"));
    EXPECT_EQ(helpers.arguments(0),
              (Words{"-d", ":local:/cvsroot", "import", "-m", "Tarvex Generated", "--", "newmod", "vendor", "start"}));
    EXPECT_NE(helpers.commands[0].workingDirectory, "");
    helpers.commands.clear();
    cvs.makeDirectory("mod", "sub");
    EXPECT_EQ(helpers.arguments(0)[6], "mod/sub");
    EXPECT_STREQ(cvs.browseRoot(), ".");
    EXPECT_FALSE(cvs.showRevision("a.c", "1.1", "/tmp/x"));
}

TEST_F(CvsProvider, StatusIsReadPerDirectoryOnFirstQuestion)
{
    cvs.login(Credentials{}, RepositoryInfo{"/w", ":local:/cvsroot", "mod"});
    EXPECT_FALSE(cvs.fileStatus("a.c", nullptr));
    EXPECT_TRUE(helpers.commands.empty());
    helpers.add(0, kStatusReport);
    helpers.add(0, {"a.c\talice\tdate\thost\t/w"});
    FileStatusRecord status;
    ASSERT_TRUE(cvs.fileStatus("a.c", &status));
    EXPECT_EQ(helpers.arguments(0), (Words{"status", "-l"}));
    EXPECT_EQ(helpers.commands[0].workingDirectory, "/w");
    EXPECT_EQ(helpers.arguments(1), (Words{"editors", "-l"}));
    EXPECT_EQ(status.flags, Controlled | Modified | UpdateAvailable | Locked);
    EXPECT_STREQ(status.localRevision, "1.2");
    EXPECT_STREQ(status.remoteRevision, "1.3");
    EXPECT_TRUE(cvs.fileStatus("a.c", nullptr));
    cvs.fileStatus("unknown.c", &status);
    EXPECT_EQ(status.flags, 0u);
    EXPECT_STREQ(status.providerStatus, "Not Controlled");
    EXPECT_EQ(helpers.commands.size(), 2u);
}

TEST_F(CvsProvider, ListReadsEntriesLines)
{
    cvs.login(Credentials{}, RepositoryInfo{"/w", ":local:/cvsroot", "mod"});
    helpers.add(0, {"/a.c/1.1/Thu Dec 17 10:00:00 2026//", "D/sub////", "/b.c/1.2/date//"});
    int count = 0;
    ASSERT_TRUE(cvs.list("mod", false, count));
    EXPECT_EQ(helpers.arguments(0), (Words{"-Q", "-d", ":local:/cvsroot", "rls", "-e", "--", "mod"}));
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(cvs.nextResult(), "a.c");
    EXPECT_STREQ(cvs.nextResult(), "b.c");
    helpers.add(0, {"/a.c/1.1/date//", "D/sub////"});
    ASSERT_TRUE(cvs.list("mod", true, count));
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(cvs.nextResult(), "sub");
}

TEST_F(CvsProvider, ProgressOnErrorOutputIsNoFailure)
{
    cvs.login(Credentials{}, RepositoryInfo{"/w", ":local:/cvsroot", "mod"});
    helpers.add(0, {}, {"cvs add: scheduling file `b.c' for addition"});
    EXPECT_TRUE(cvs.add("b.c"));
    helpers.add(1, {}, {"cvs commit: Up-to-date check failed for `a.c'"});
    EXPECT_FALSE(cvs.commit("a.c", "x"));
    EXPECT_STREQ(cvs.commandText(), "commit ./a.c");
}

} // namespace
