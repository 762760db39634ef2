// File names that a client could read as options or patterns, in throw-away repositories of
// the real clients: every provider operation acts on the named file alone, runs nothing the name
// asks for, loses no other change and reports the named file's status.
#include "ide/scc/tests/LiveClientFixture.h"

#include <gtest/gtest.h>

namespace {

using NameLines = std::vector<std::string>;

// A hook or tunnel that runs leaves this file in the directory it runs in.
constexpr const char *kWitness = "X";
const std::string kHgHookName = "--config=hooks.pre-status=touch X";
const std::string kHgAddHookName = "--config=hooks.pre-add=touch X";
const std::string kSvnTunnelName = "--config-option=config:tunnels:rel=sh -c touch${IFS}X";



class HostileFileNames : public LiveClientFixture {
protected:
    static void SetUpTestSuite()
    {
        // A tunnel scheme of the user's own: a name that redefines it would run its command.
        writeTextFile(prepareClientHome() + QStringLiteral("/.subversion/config"),
                      "[tunnels]\nrel = sh -c \"exec svnserve -t\"\n");
    }


    // Nothing a name asked for ran: no witness in the working copy, its parent or the home.
    void expectNothingRan(const QString &workingCopy)
    {
        for (const QString &directory : {workingCopy, QFileInfo(workingCopy).absolutePath(),
                                         QString::fromUtf8(qgetenv("HOME"))})
            EXPECT_FALSE(QFileInfo::exists(directory + QLatin1Char('/') + QLatin1String(kWitness))) << directory.toStdString();
    }

    std::string fileText(const QString &directory, const std::string &name)
    {
        return readTextFile(directory + QLatin1Char('/') + QString::fromStdString(name)).toStdString();
    }

};

TEST_F(HostileFileNames, Git)
{
    if (!haveClient("git"))
        GTEST_SKIP() << "git is not installed";
    const QString repo = work.path() + QStringLiteral("/repo");
    QDir().mkpath(repo);
    runShell(repo, "git init -q . && for f in a.c --help --all '*' -l; do printf 'base\\n' > \"$f\"; done && "
                  "git add -- . && git commit -qm base && for f in a.c --help --all '*'; do printf 'mine\\n' > \"$f\"; "
                  "done && printf 'u\\n' > untracked.c && printf 'n\\n' > --new");
    SourceCodeControlSystemProviderInterface *git = connect(repo, "Git");
    ASSERT_NE(git, nullptr);

    // The single refresh of one name asks for that name, not for the client's help.
    EXPECT_TRUE(git->refreshFileStatus("--help")) << git->messageText();
    EXPECT_EQ(statusText(git, "--help"), "Not Updated");

    EXPECT_TRUE(git->revert("--all")) << git->messageText();
    EXPECT_TRUE(git->revert("*")) << git->messageText();
    EXPECT_EQ(fileText(repo, "--all"), "base\n");
    EXPECT_EQ(fileText(repo, "*"), "base\n");
    EXPECT_EQ(fileText(repo, "a.c"), "mine\n");  // a pattern "*" would have reverted it too
    EXPECT_EQ(statusText(git, "*"), "Clean");
    EXPECT_EQ(statusText(git, "a.c"), "Not Updated");

    EXPECT_TRUE(git->add("--new")) << git->messageText();
    EXPECT_EQ(statusText(git, "--new"), "Added to Index");
    EXPECT_EQ(statusText(git, "untracked.c"), "Untracked");

    EXPECT_TRUE(git->commit("--help", "only the help file")) << git->messageText();
    EXPECT_EQ(runShell(repo, "git diff-tree --no-commit-id --name-only -r HEAD"), NameLines{"--help"});
    EXPECT_EQ(statusText(git, "a.c"), "Not Updated");

    EXPECT_TRUE(git->remove("-l")) << git->messageText();
    EXPECT_EQ(statusText(git, "-l"), "Deleted from Index");
    EXPECT_EQ(fileText(repo, "a.c"), "mine\n");
    expectNothingRan(repo);
}

TEST_F(HostileFileNames, Mercurial)
{
    if (!haveClient("hg"))
        GTEST_SKIP() << "mercurial is not installed";
    const QString repo = work.path() + QStringLiteral("/repo");
    QDir().mkpath(repo);
    // hg warns about the ':' of a pattern-like name when it is added; the commands after that don't.
    runShell(repo, "hg init && for f in a.c " + shellQuoted(kHgHookName) + " --all 'glob:*'; do printf 'base\\n' > \"$f\"; "
                  "done && hg add -q -- a.c " + shellQuoted("path:" + kHgHookName) + " path:--all 'path:glob:*' 2>/dev/null && "
                  "hg commit -q -m base && for f in a.c " + shellQuoted(kHgHookName) + " --all 'glob:*'; do "
                  "printf 'mine\\n' > \"$f\"; done && printf 'u\\n' > untracked.c && printf 'n\\n' > " +
                  shellQuoted(kHgAddHookName));
    SourceCodeControlSystemProviderInterface *hg = connect(repo, "Mercurial");
    ASSERT_NE(hg, nullptr);

    // Every operation ends in a status refresh of its files: none of them runs the hook.
    EXPECT_TRUE(hg->refreshFileStatus(kHgHookName.c_str())) << hg->messageText();
    EXPECT_EQ(statusText(hg, kHgHookName), "Modified");

    EXPECT_TRUE(hg->add(kHgAddHookName.c_str())) << hg->messageText();
    EXPECT_EQ(statusText(hg, kHgAddHookName), "Added");
    EXPECT_EQ(statusText(hg, "untracked.c"), "Not Controlled");

    // "--all" as an option, or "glob:*" as a pattern, would revert every modified file.
    EXPECT_TRUE(hg->revert("--all")) << hg->messageText();
    EXPECT_TRUE(hg->revert("glob:*")) << hg->messageText();
    EXPECT_EQ(fileText(repo, "--all"), "base\n");
    EXPECT_EQ(fileText(repo, "glob:*"), "base\n");
    EXPECT_EQ(fileText(repo, "a.c"), "mine\n");
    EXPECT_EQ(statusText(hg, "a.c"), "Modified");

    EXPECT_TRUE(hg->commit(kHgHookName.c_str(), "only the hook-named file")) << hg->messageText();
    EXPECT_EQ(runShell(repo, "hg log -l 1 --template '{join(files, \"|\")}'"), NameLines{kHgHookName});
    EXPECT_EQ(statusText(hg, kHgHookName), "Clean");
    EXPECT_EQ(statusText(hg, "a.c"), "Modified");
    EXPECT_EQ(statusText(hg, kHgAddHookName), "Added");
    expectNothingRan(repo);
}

TEST_F(HostileFileNames, Subversion)
{
    if (!haveClient("svn") || !haveClient("svnadmin") || !haveClient("svnserve"))
        GTEST_SKIP() << "subversion is not installed";
    const QString base = work.path();
    // The working copy reaches its repository through the user's own tunnel scheme.
    runShell(base, "svnadmin create repo && svn mkdir -q -m init file://$PWD/repo/trunk && "
                  "svn checkout -q svn+rel://$PWD/repo/trunk wc");
    const QString wc = base + QStringLiteral("/wc");
    runShell(wc, "for f in a.c " + shellQuoted(kSvnTunnelName) + " -R; do printf 'base\\n' > \"$f\"; done && "
                "svn add -q -- a.c " + shellQuoted(kSvnTunnelName) + " -R && svn commit -q -m base && "
                "for f in a.c " + shellQuoted(kSvnTunnelName) + " -R; do printf 'mine\\n' > \"$f\"; done && "
                "printf 'n\\n' > --depth=infinity");
    SourceCodeControlSystemProviderInterface *svn = connect(wc, "Subversion");
    ASSERT_NE(svn, nullptr);

    EXPECT_EQ(statusFlags(svn, kSvnTunnelName), Controlled | Modified);
    EXPECT_TRUE(svn->refreshFileStatus(kSvnTunnelName.c_str())) << svn->messageText();
    EXPECT_EQ(statusFlags(svn, kSvnTunnelName), Controlled | Modified);

    // An update goes over the tunnel: with the name read as an option it would run its command.
    EXPECT_TRUE(svn->update(kSvnTunnelName.c_str())) << svn->messageText();
    EXPECT_EQ(fileText(wc, kSvnTunnelName), "mine\n");

    EXPECT_TRUE(svn->add("--depth=infinity")) << svn->messageText();
    EXPECT_EQ(statusFlags(svn, "--depth=infinity"), Controlled | Added);

    EXPECT_TRUE(svn->revert("-R")) << svn->messageText();
    EXPECT_EQ(fileText(wc, "-R"), "base\n");
    EXPECT_EQ(fileText(wc, "a.c"), "mine\n");

    EXPECT_TRUE(svn->commit(kSvnTunnelName.c_str(), "only the tunnel-named file")) << svn->messageText();
    svn->refreshStatus();
    EXPECT_EQ(statusFlags(svn, kSvnTunnelName), unsigned(Controlled));
    EXPECT_EQ(statusFlags(svn, "a.c"), Controlled | Modified);
    expectNothingRan(wc);
}

TEST_F(HostileFileNames, SubversionPasswordNeverInTheArgumentVector)
{
    if (!haveClient("svn") || !haveClient("svnadmin"))
        GTEST_SKIP() << "subversion is not installed";
    const QString base = work.path();
    runShell(base, "svnadmin create repo && svn mkdir -q -m init file://$PWD/repo/trunk && "
                  "svn checkout -q file://$PWD/repo/trunk wc && printf 'a\\n' > wc/a.c");
    // The client as the provider starts it, recording what every run was given.
    const QString client = base + QStringLiteral("/svn-recording");
    writeTextFile(client, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + base.toUtf8() +
                              "/arguments\"\nexec svn \"$@\"\n");
    QFile(client).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString wc = base + QStringLiteral("/wc");
    SourceCodeControlSystemProviderInterface *svn = connect(wc, "Subversion");
    ASSERT_NE(svn, nullptr);
    svn->setSetting("Environment/Source Code Control/SVNExecutable", client.toUtf8().constData());
    svn->setSetting("Environment/Source Code Control/SVNAuthentication", "Yes");
    RepositoryInfo info;
    ASSERT_TRUE(svn->repositoryRoot(wc.toUtf8().constData(), info)) << svn->messageText();
    ASSERT_TRUE(svn->login(Credentials{"alice", "pw-Zq81"}, info));

    // The real client takes the password from its standard input next to every other option.
    EXPECT_TRUE(svn->add("a.c")) << svn->messageText();
    EXPECT_TRUE(svn->commit("a.c", "with a password")) << svn->messageText();
    EXPECT_EQ(statusFlags(svn, "a.c"), unsigned(Controlled));
    const std::string arguments = fileText(base, "arguments");
    EXPECT_NE(arguments.find("--password-from-stdin\n"), std::string::npos) << arguments;
    EXPECT_NE(arguments.find("--username\nalice\n"), std::string::npos) << arguments;
    EXPECT_EQ(arguments.find("pw-Zq81"), std::string::npos) << arguments;
}

TEST_F(HostileFileNames, Cvs)
{
    if (!haveClient("cvs"))
        GTEST_SKIP() << "cvs is not installed";
    const QString wc = checkOutCvsModule("a.c b.c -l -A");
    runShell(wc, "printf 'mine\\n' > a.c && printf 'mine\\n' > ./-A && printf 'n\\n' > ./-n");
    SourceCodeControlSystemProviderInterface *cvs = connect(wc, "CVS");
    ASSERT_NE(cvs, nullptr);

    // "remove -f -l" would remove every file of the directory, the edit of a.c with it.
    EXPECT_TRUE(cvs->remove("-l")) << cvs->messageText();
    EXPECT_FALSE(QFileInfo::exists(wc + QStringLiteral("/-l")));
    EXPECT_EQ(fileText(wc, "a.c"), "mine\n");
    EXPECT_EQ(fileText(wc, "b.c"), "base\n");
    EXPECT_EQ(statusText(cvs, "-l"), "Locally Removed");
    EXPECT_EQ(statusText(cvs, "a.c"), "Locally Modified");
    EXPECT_EQ(statusText(cvs, "b.c"), "Up-to-date");

    EXPECT_TRUE(cvs->revert("-A")) << cvs->messageText();
    EXPECT_EQ(fileText(wc, "-A"), "base\n");
    EXPECT_EQ(fileText(wc, "a.c"), "mine\n");

    EXPECT_TRUE(cvs->add("-n")) << cvs->messageText();
    EXPECT_EQ(statusText(cvs, "-n"), "Locally Added");

    cvs->reset();
    cvs->commit("-l", "remove the dash file");
    cvs->commit("-n", nullptr);
    EXPECT_TRUE(cvs->finish()) << cvs->messageText();
    EXPECT_EQ(statusText(cvs, "-n"), "Up-to-date");
    EXPECT_EQ(statusText(cvs, "a.c"), "Locally Modified");
    EXPECT_EQ(fileText(wc, "a.c"), "mine\n");
    expectNothingRan(wc);
}

} // namespace
