// The clients' own rules for names, in throw-away repositories of the real clients: svn's peg
// revisions, hg's "%" patterns, names with leading or trailing blanks and backslashes, cvs remove
// of files it does not control, repository copies shown byte for byte, queries that run nothing
// a working copy's configuration names, and a CVS password that never reaches an argument.
#include "ide/scc/tests/LiveClientFixture.h"

#include <gtest/gtest.h>

namespace {

// Every byte a line reader would lose: CR LF, a NUL inside, no final line end.
const QByteArray kAwkwardBytes("one\r\ntwo\0three\r\nno end", 22);


class ClientNameRules : public LiveClientFixture {
protected:
    static void SetUpTestSuite() { prepareClientHome(); }

    QByteArray bytes(const QString &directory, const std::string &name)
    {
        return readTextFile(directory + QLatin1Char('/') + QString::fromStdString(name));
    }
    // Writes the awkward bytes into each named file of the directory.
    void writeAwkward(const QString &directory, const std::vector<std::string> &names)
    {
        for (const std::string &name : names)
            writeTextFile(directory + QLatin1Char('/') + QString::fromStdString(name), kAwkwardBytes);
    }
    // The repository copy the provider shows, read back from the file it wrote.
    QByteArray shown(SourceCodeControlSystemProviderInterface *provider, const std::string &path,
                     const char *revision, const std::string &outputName)
    {
        const QString output = work.path() + QStringLiteral("/out/") + QString::fromStdString(outputName);
        QDir().mkpath(work.path() + QStringLiteral("/out"));
        EXPECT_TRUE(provider->showRevision(path.c_str(), revision, output.toUtf8().constData()))
            << path << ": " << provider->messageText();
        return readTextFile(output);
    }
};

const std::vector<std::string> kBlankNames = {" lead.c", "trail.c ", "  both  "};

TEST_F(ClientNameRules, SubversionPegRevisionsBlanksAndBytes)
{
    if (!haveClient("svn") || !haveClient("svnadmin"))
        GTEST_SKIP() << "subversion is not installed";
    const QString base = work.path();
    runShell(base, "svnadmin create repo && svn mkdir -q -m init file://$PWD/repo/trunk && "
                  "svn checkout -q file://$PWD/repo/trunk wc");
    const QString wc = base + QStringLiteral("/wc");
    std::vector<std::string> names = {"a.c", "a.c@", "c.c", "c.c@", "icon@2x.c", "b.c"};
    names.insert(names.end(), kBlankNames.begin(), kBlankNames.end());
    writeAwkward(wc, names);
    std::string add = "svn add -q --";
    for (const std::string &name : names)
        add += ' ' + shellQuoted(name + '@');
    runShell(wc, add + " && svn commit -q -m base && for f in a.c a.c@ b.c icon@2x.c; do printf 'mine\\n' > \"$f\"; done");
    SourceCodeControlSystemProviderInterface *svn = connect(wc, "Subversion");
    ASSERT_NE(svn, nullptr);

    // Names with blanks of their own get their own status, the rest of the directory too.
    writeTextFile(wc + QStringLiteral("/ lead.c"), "changed\n");
    svn->refreshStatus();
    EXPECT_EQ(statusFlags(svn, " lead.c"), Controlled | Modified);
    EXPECT_EQ(statusFlags(svn, "trail.c "), unsigned(Controlled));
    EXPECT_EQ(statusFlags(svn, "  both  "), unsigned(Controlled));
    EXPECT_EQ(statusFlags(svn, "icon@2x.c"), Controlled | Modified);
    EXPECT_TRUE(svn->refreshFileStatus("icon@2x.c")) << svn->messageText();
    EXPECT_EQ(statusFlags(svn, "icon@2x.c"), Controlled | Modified);

    // "a.c@" read as a.c at an empty peg would discard a.c's edit.
    EXPECT_TRUE(svn->revert("a.c@")) << svn->messageText();
    EXPECT_EQ(bytes(wc, "a.c@"), kAwkwardBytes);
    EXPECT_EQ(bytes(wc, "a.c"), QByteArray("mine\n"));

    EXPECT_TRUE(svn->commit("icon@2x.c", "only the icon")) << svn->messageText();
    EXPECT_EQ(runShell(wc, "svn log -q -v -r HEAD | grep '^   M'"),
              std::vector<std::string>{"   M /trunk/icon@2x.c"});
    EXPECT_EQ(statusFlags(svn, "a.c"), Controlled | Modified);

    EXPECT_TRUE(svn->remove("c.c@")) << svn->messageText();
    EXPECT_TRUE(QFileInfo::exists(wc + QStringLiteral("/c.c")));
    EXPECT_FALSE(QFileInfo::exists(wc + QStringLiteral("/c.c@")));

    // The repository copy as it is stored, whatever its bytes and name.
    for (const std::string &name : {std::string("b.c"), std::string(" lead.c"), std::string("trail.c ")})
        EXPECT_EQ(shown(svn, name, "HEAD", "svn-show"), kAwkwardBytes) << name;
}

TEST_F(ClientNameRules, GitBytesAndBlankNames)
{
    if (!haveClient("git"))
        GTEST_SKIP() << "git is not installed";
    const QString repo = work.path() + QStringLiteral("/repo");
    QDir().mkpath(repo);
    std::vector<std::string> names = {"a.c", "back\\slash.c"};
    names.insert(names.end(), kBlankNames.begin(), kBlankNames.end());
    writeAwkward(repo, names);
    // A text conversion the repository names would change what show hands to compare.
    runShell(repo, "git init -q . && git config diff.upper.textconv 'tr a-z A-Z <' && "
                  "printf '*.c diff=upper\\n' > .gitattributes && git add -- . && git commit -qm base");
    SourceCodeControlSystemProviderInterface *git = connect(repo, "Git");
    ASSERT_NE(git, nullptr);
    for (const std::string &name : names)
        EXPECT_EQ(shown(git, name, "HEAD", "git-show"), kAwkwardBytes) << name;

    writeTextFile(repo + QStringLiteral("/ lead.c"), "changed\n");
    git->refreshStatus();
    EXPECT_EQ(statusText(git, " lead.c"), "Not Updated");
    EXPECT_EQ(statusText(git, "trail.c "), "Clean");
    EXPECT_TRUE(git->remove("  both  ")) << git->messageText();
    EXPECT_EQ(statusText(git, "  both  "), "Deleted from Index");
    EXPECT_EQ(statusText(git, " lead.c"), "Not Updated");
}

TEST_F(ClientNameRules, MercurialPatternsBlanksAndBackslashes)
{
    if (!haveClient("hg"))
        GTEST_SKIP() << "mercurial is not installed";
    const QString repo = work.path() + QStringLiteral("/repo");
    QDir().mkpath(repo);
    std::vector<std::string> names = {"p%d.c", "back\\slash.c", "plain.c"};
    names.insert(names.end(), kBlankNames.begin(), kBlankNames.end());
    writeAwkward(repo, names);
    std::string add = "hg init && hg add -q --";
    for (const std::string &name : names)
        add += ' ' + shellQuoted("path:" + name);
    runShell(repo, add + " 2>/dev/null && hg commit -q -m base");
    SourceCodeControlSystemProviderInterface *hg = connect(repo, "Mercurial");
    ASSERT_NE(hg, nullptr);

    // hg expands "%" in what -o names: the copy must reach the file asked for, and only it.
    const QString output = work.path() + QStringLiteral("/out/p%s-%d_remote");
    QDir().mkpath(work.path() + QStringLiteral("/out"));
    EXPECT_TRUE(hg->showRevision("p%d.c", "", output.toUtf8().constData())) << hg->messageText();
    EXPECT_EQ(readTextFile(output), kAwkwardBytes);
    EXPECT_EQ(QDir(work.path() + QStringLiteral("/out")).entryList(QDir::Files), QStringList{"p%s-%d_remote"});

    writeTextFile(repo + QStringLiteral("/ lead.c"), "changed\n");
    writeTextFile(repo + QStringLiteral("/back\\slash.c"), "changed\n");
    hg->refreshStatus();
    EXPECT_EQ(statusText(hg, " lead.c"), "Modified");
    EXPECT_EQ(statusText(hg, "back\\slash.c"), "Modified");
    EXPECT_EQ(statusText(hg, "trail.c "), "Clean");
    EXPECT_EQ(statusText(hg, "  both  "), "Clean");
    EXPECT_TRUE(hg->remove("trail.c ")) << hg->messageText();
    EXPECT_EQ(statusText(hg, "trail.c "), "Removed");
    EXPECT_EQ(statusText(hg, " lead.c"), "Modified");
}

TEST_F(ClientNameRules, QueriesRunNothingTheWorkingCopyConfigures)
{
    const QString witness = work.path() + QStringLiteral("/ran");
    const std::string touch = "touch " + shellQuoted(witness.toStdString());
    if (haveClient("git")) {
        const QString repo = work.path() + QStringLiteral("/git");
        QDir().mkpath(repo);
        runShell(repo, "git init -q . && printf 'a\\n' > a.c && git add a.c && git commit -qm base && "
                      "git config core.fsmonitor " + shellQuoted(touch + "; false"));
        SourceCodeControlSystemProviderInterface *git = connect(repo, "Git");
        ASSERT_NE(git, nullptr);
        EXPECT_EQ(statusText(git, "a.c"), "Clean");
        EXPECT_TRUE(git->refreshFileStatus("a.c")) << git->messageText();
        EXPECT_FALSE(QFileInfo::exists(witness)) << "git";
    }
    if (haveClient("hg")) {
        const QString repo = work.path() + QStringLiteral("/hg");
        QDir().mkpath(repo);
        const QString extension = work.path() + QStringLiteral("/ext.py");
        writeTextFile(extension, "open(" + QByteArray::fromStdString(shellQuoted(witness.toStdString())) + ", 'w').close()\n");
        runShell(repo, "hg init && printf 'a\\n' > a.c && hg add -q a.c && hg commit -q -m base");
        const QByteArray touchLine = QByteArray::fromStdString(touch);
        writeTextFile(repo + QStringLiteral("/.hg/hgrc"),
                      "[hooks]\npre-status = " + touchLine + "\npre-root.mine = " + touchLine +
                          "\n[extensions]\nmine = " + extension.toUtf8() + "\n%include ../included.rc\n");
        // A file the working copy's configuration includes, and the user's own configuration.
        writeTextFile(work.path() + QStringLiteral("/included.rc"),
                      "[hooks]\npre-paths.included = " + touchLine + "\n[extensions]\nincluded = " +
                          extension.toUtf8() + "\n");
        const QString userConfiguration = QString::fromUtf8(qgetenv("HGRCPATH"));
        const QByteArray userText = readTextFile(userConfiguration);
        writeTextFile(userConfiguration, userText + "[hooks]\npre-config.user = " + touchLine + "\n");
        SourceCodeControlSystemProviderInterface *hg = connect(repo, "Mercurial");
        ASSERT_NE(hg, nullptr);
        EXPECT_EQ(statusText(hg, "a.c"), "Clean");
        EXPECT_TRUE(hg->refreshFileStatus("a.c")) << hg->messageText();
        writeTextFile(userConfiguration, userText);
        EXPECT_FALSE(QFileInfo::exists(witness)) << "hg";
    }
}

// A name holding a line end, written as a line reader would read status lines of other files.
TEST_F(ClientNameRules, NamesWithLineEndsAndLongAuthors)
{
    if (haveClient("git")) {
        const QString repo = work.path() + QStringLiteral("/git");
        QDir().mkpath(repo);
        runShell(repo, "git init -q . && printf 'a\\n' > a.c && printf 'b\\n' > b.c && git add -- . && "
                      "git commit -qm base && printf 'new\\n' > b.c && printf 'x\\n' > 'n\n M a.c' && "
                      "printf 'x\\n' > 'l\nine.c'");
        SourceCodeControlSystemProviderInterface *git = connect(repo, "Git");
        ASSERT_NE(git, nullptr);
        EXPECT_EQ(statusText(git, "a.c"), "Clean");
        EXPECT_EQ(statusText(git, "b.c"), "Not Updated");
        EXPECT_EQ(statusText(git, "n\n M a.c"), "Untracked");
        EXPECT_TRUE(git->add("l\nine.c")) << git->messageText();
        EXPECT_EQ(statusText(git, "l\nine.c"), "Added to Index");
    }
    if (haveClient("hg")) {
        const QString repo = work.path() + QStringLiteral("/hg");
        QDir().mkpath(repo);
        // Clean files come last: the false line would turn b.c's edit into "Clean".
        runShell(repo, "hg init && printf 'a\\n' > a.c && printf 'b\\n' > b.c && hg add -q a.c b.c && "
                      "hg commit -q -m base && printf 'new\\n' > b.c && printf 'x\\n' > 'n\nC b.c'");
        SourceCodeControlSystemProviderInterface *hg = connect(repo, "Mercurial");
        ASSERT_NE(hg, nullptr);
        EXPECT_EQ(statusText(hg, "b.c"), "Modified");
        EXPECT_EQ(statusText(hg, "a.c"), "Clean");
        EXPECT_EQ(statusText(hg, "n\nC b.c"), "Not Controlled");
        EXPECT_TRUE(hg->refreshFileStatus("b.c")) << hg->messageText();
        EXPECT_EQ(statusText(hg, "b.c"), "Modified");
    }
    if (haveClient("svn") && haveClient("svnadmin")) {
        const QString base = work.path() + QStringLiteral("/svn");
        QDir().mkpath(base);
        const std::string author = "averyveryverylongname";
        runShell(base, "svnadmin create repo && svn mkdir -q -m init file://$PWD/repo/trunk && "
                       "svn checkout -q file://$PWD/repo/trunk wc && cd wc && printf 'a\\n' > ' lead.c' && "
                       "printf 'b\\n' > b.c && svn add -q -- ' lead.c@' b.c@ && svn commit -q -m base --username " +
                           author + " && svn update -q");
        const QString wc = base + QStringLiteral("/wc");
        // The directory's query leaves unversioned names out; asked for itself, the name's second
        // line would replace b.c's own.
        const std::string hostile = "z\nM                2        2 eve          b.c";
        writeTextFile(wc + QLatin1Char('/') + QString::fromStdString(hostile), "x\n");
        SourceCodeControlSystemProviderInterface *svn = connect(wc, "Subversion");
        ASSERT_NE(svn, nullptr);
        EXPECT_EQ(statusFlags(svn, " lead.c"), unsigned(Controlled));
        EXPECT_EQ(statusFlags(svn, "b.c"), unsigned(Controlled));
        FileStatusRecord record;
        ASSERT_TRUE(svn->fileStatus(" lead.c", &record));
        EXPECT_STREQ(record.lastAuthor, author.c_str());
        EXPECT_TRUE(svn->refreshFileStatus(hostile.c_str())) << svn->messageText();
        EXPECT_EQ(statusFlags(svn, "b.c"), unsigned(Controlled));
        EXPECT_TRUE(svn->refreshFileStatus("b.c")) << svn->messageText();
        EXPECT_EQ(statusFlags(svn, "b.c"), unsigned(Controlled));
    }
    if (haveClient("cvs")) {
        const QString wc = checkOutCvsModule("a.c");
        writeTextFile(wc + QStringLiteral("/n\nl.c"), "x\n");
        SourceCodeControlSystemProviderInterface *cvs = connect(wc, "CVS");
        ASSERT_NE(cvs, nullptr);
        const QByteArray entries = readTextFile(wc + QStringLiteral("/CVS/Entries"));
        EXPECT_FALSE(cvs->add("n\nl.c"));
        EXPECT_NE(std::string(cvs->messageText()), "");
        EXPECT_EQ(readTextFile(wc + QStringLiteral("/CVS/Entries")), entries);
        EXPECT_FALSE(QFileInfo::exists(wc + QStringLiteral("/CVS/Entries.Log")));
        EXPECT_EQ(statusText(cvs, "a.c"), "Up-to-date");
    }
}

TEST_F(ClientNameRules, CvsRemovesOnlyItsOwnFilesAndKeepsTrailingBlanks)
{
    if (!haveClient("cvs"))
        GTEST_SKIP() << "cvs is not installed";
    const QString base = work.path();
    const QString wc = checkOutCvsModule("a.c 'trail.c ' ' lead.c'");
    writeTextFile(base + QStringLiteral("/outside.c"), "keep\n");
    runShell(wc, "printf 'new\\n' > new.c && printf 'mine\\n' > 'trail.c '");
    SourceCodeControlSystemProviderInterface *cvs = connect(wc, "CVS");
    ASSERT_NE(cvs, nullptr);

    EXPECT_EQ(statusText(cvs, "trail.c "), "Locally Modified");
    EXPECT_EQ(statusText(cvs, " lead.c"), "Up-to-date");

    // "remove -f" deletes before it asks: files it does not control stay where they are.
    for (const std::string &name : {std::string("new.c"), std::string("../outside.c"), base.toStdString() + "/outside.c"}) {
        EXPECT_FALSE(cvs->remove(name.c_str())) << name;
        EXPECT_NE(std::string(cvs->messageText()), "") << name;
    }
    EXPECT_TRUE(QFileInfo::exists(wc + QStringLiteral("/new.c")));
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("/outside.c")));

    EXPECT_TRUE(cvs->remove("trail.c ")) << cvs->messageText();
    EXPECT_FALSE(QFileInfo::exists(wc + QStringLiteral("/trail.c ")));
    EXPECT_EQ(statusText(cvs, "trail.c "), "Locally Removed");
    EXPECT_EQ(statusText(cvs, " lead.c"), "Up-to-date");
}

TEST_F(ClientNameRules, CvsLoginPasswordOnStandardInput)
{
    if (!haveClient("cvs"))
        GTEST_SKIP() << "cvs is not installed";
    const QString base = work.path();
    // The client as the provider starts it, recording its arguments and what it reads.
    const QString client = base + QStringLiteral("/cvs-recording");
    writeTextFile(client, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + base.toUtf8() + "/arguments'\n"
                          "cat > '" + base.toUtf8() + "/input'\nexit 0\n");
    QFile(client).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    SourceCodeControlSystemProviderInterface *cvs = host.providers()[3]->provider;
    ASSERT_NE(cvs, nullptr);
    cvs->setSetting("Environment/Source Code Control/CVSExecutable", client.toUtf8().constData());
    cvs->setSetting("Environment/Source Code Control/CVSLoginRequired", "Yes");
    const RepositoryInfo info{base.toStdString(), ":pserver:alice@cvs.example.invalid:/cvs", ""};
    EXPECT_TRUE(cvs->login(Credentials{"alice", "pw-Zq81"}, info)) << cvs->messageText();
    const QByteArray arguments = readTextFile(base + QStringLiteral("/arguments"));
    EXPECT_EQ(arguments, QByteArray("-d\n:pserver:alice@cvs.example.invalid:/cvs\nlogin\n"));
    EXPECT_EQ(readTextFile(base + QStringLiteral("/input")), QByteArray("pw-Zq81\n"));
    cvs->setSetting("Environment/Source Code Control/CVSLoginRequired", "No");
    cvs->setSetting("Environment/Source Code Control/CVSExecutable", "cvs");
}

} // namespace
