// The fixture of the tests that drive the real git, svn, hg and cvs clients through the
// installed plug-ins: a home of its own (so no configuration of the machine's user is read), the
// build tree's provider list, and the provider of a working copy found and connected as the
// project window does it.
#pragma once

#include "ide/scc/SourceCodeControlSystem.h"
#include "ide/scc/SourceControl.h"
#include "ide/scc/tests/SccTestSupport.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Runs a shell script in a directory; the lines of standard output, or a failed assertion.
inline std::vector<std::string> runShell(const QString &directory, const std::string &script, int expectedStatus = 0)
{
    SourceCodeControlSystemProcess process;
    const int status = process.run({"/bin/sh", "-c", script}, directory.toStdString(), 60000);
    std::string errors;
    for (const std::string &line : process.errorLines())
        errors += line + '\n';
    EXPECT_EQ(status, expectedStatus) << script << '\n' << errors;
    return process.outputLines();
}

// Quotes a word for /bin/sh.
inline std::string shellQuoted(const std::string &word)
{
    std::string result = "'";
    for (char c : word)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

class LiveClientFixture : public ::testing::Test {
protected:
    // The provider's status text and flags of a root-relative path.
    std::string statusText(SourceCodeControlSystemProviderInterface *provider, const std::string &path)
    {
        FileStatusRecord record;
        EXPECT_TRUE(provider->fileStatus(path.c_str(), &record)) << path;
        return record.providerStatus ? record.providerStatus : "";
    }
    std::uint32_t statusFlags(SourceCodeControlSystemProviderInterface *provider, const std::string &path)
    {
        FileStatusRecord record;
        EXPECT_TRUE(provider->fileStatus(path.c_str(), &record)) << path;
        return record.flags;
    }

    // The clients' home, made once per suite; returns its path for further configuration.
    static QString prepareClientHome()
    {
        ensureApplication();
        static QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
        qputenv("GIT_CONFIG_NOSYSTEM", "1");
        qputenv("HGRCPATH", (home.path() + QStringLiteral("/.hgrc")).toUtf8());
        qunsetenv("CVSROOT");
        writeTextFile(home.path() + QStringLiteral("/.gitconfig"),
                      "[user]\n\tname = Test User\n\temail = test@example.invalid\n[init]\n\tdefaultBranch = main\n");
        writeTextFile(home.path() + QStringLiteral("/.hgrc"), "[ui]\nusername = Test User <test@example.invalid>\n");
        return home.path();
    }

    void SetUp() override
    {
        host.setInstallationDirectory(QStringLiteral(TARVEX_ROOT_DIR));
        host.readProviderList();
        host.loadProviders();
    }
    void TearDown() override { host.setActiveProvider(nullptr); }

    // A CVS repository in work/cvsroot whose module "mod" holds the files (names as shell words,
    // each file "base\n"), checked out as work/wc; returns the working copy.
    QString checkOutCvsModule(const std::string &fileWords)
    {
        const std::string root = work.path().toStdString() + "/cvsroot";
        runShell(work.path(), "cvs -Q -d " + root + " init && mkdir import && cd import && for f in " + fileWords +
                                  "; do printf 'base\\n' > ./\"$f\"; done && cvs -Q -d " + root +
                                  " import -m initial mod vendor start && cd .. && cvs -Q -d " + root +
                                  " checkout -d wc mod");
        return work.path() + QStringLiteral("/wc");
    }

    bool haveClient(const char *name) { return !QStandardPaths::findExecutable(QLatin1String(name)).isEmpty(); }

    // Finds and connects the provider of the working copy, as the project window does.
    SourceCodeControlSystemProviderInterface *connect(const QString &directory, const char *expectedName)
    {
        RepositoryInfo info;
        SourceControlProviderRecord *record = host.findProvider(directory, info);
        if (!record)
            return nullptr;
        EXPECT_EQ(record->name, QLatin1String(expectedName));
        host.setActiveProvider(record);
        repository = info;
        SourceCodeControlSystemProviderInterface *provider = record->provider;
        Credentials credentials;
        provider->userIdentity(credentials);
        EXPECT_TRUE(provider->login(credentials, info));
        provider->refreshStatus();
        return provider;
    }

    QTemporaryDir work;
    SourceCodeControlSystem host;
    RepositoryInfo repository;
};
