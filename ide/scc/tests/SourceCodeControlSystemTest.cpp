// The host: the provider list, loading plug-ins across the binary interface, forwarding
// settings, and running clients (output, prompts, time limit, the echoed and masked log).
#include "ide/scc/SourceCodeControlSystem.h"
#include "ide/scc/SourceControl.h"
#include "ide/scc/SourceControlLog.h"
#include "ide/scc/tests/SccTestSupport.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValueList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dlfcn.h>
#include <memory>

namespace {

const QString kFakeBin = QStringLiteral(TARVEX_SCC_FAKE_INSTALL "/bin");

QByteArray providerList(const char *dll, const char *extra = "")
{
    return QByteArray("<providers>\n  <provider name=\"Fake\" dll=\"") + dll
           + "\" repositoryname=\"Fake repository\" browse=\"b\">\n"
             "    <setting name=\"Environment/Source Code Control/FakeExecutable\" type=\"FileName\" "
             "group=\"Fake\" short=\"Executable\" default=\"/bin/fake\"/>\n"
             "    <setting name=\"Environment/Source Code Control/FakeUser\" type=\"String\" group=\"Fake\" "
             "short=\"User\" default=\"ann\"/>\n"
             "  </provider>\n"
           + extra + "</providers>\n";
}

class Host : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        host.setInstallationDirectory(install.path());
    }
    std::string browse(SourceControlProviderRecord *record) { return record->provider->browseRoot(); }

    TemporaryInstallation install;
    SourceCodeControlSystem host;
};

TEST_F(Host, MissingOrMalformedListMeansNoProviders)
{
    host.readProviderList();
    EXPECT_TRUE(host.providers().empty());
    install.writeList("<providers><provider name=\"x\" dll=\"a.so\"></providers>");
    host.readProviderList();
    EXPECT_TRUE(host.providers().empty());
}

TEST_F(Host, MissingLibrariesGiveRecordsWithoutProviders)
{
    install.writeList("<list><a name=\"One\" dll=\"libnone1.so\"/><b name=\"Two\" dll=\"libnone2.so\"/></list>");
    host.readProviderList();
    host.loadProviders();
    ASSERT_EQ(host.providers().size(), 2u);
    EXPECT_EQ(host.providers()[1]->name, QStringLiteral("Two"));
    for (const auto &record : host.providers()) {
        EXPECT_EQ(record->library, nullptr);
        EXPECT_EQ(record->provider, nullptr);
    }
    RepositoryInfo info;
    EXPECT_EQ(host.findProvider(QStringLiteral("/any/fake-controlled"), info), nullptr);
    EXPECT_EQ(activeSourceControlProvider(), nullptr);
}

TEST_F(Host, APluginGetsTheHelpersThenEverySettingInOrder)
{
    install.link(kFakeBin + QStringLiteral("/libsccFakeProvider.so"));
    install.writeList(providerList("libsccFakeProvider.so"));
    host.readProviderList();
    host.loadProviders();
    ASSERT_EQ(host.providers().size(), 1u);
    SourceControlProviderRecord *record = host.providers()[0].get();
    EXPECT_EQ(record->repositoryName, QStringLiteral("Fake repository"));
    EXPECT_EQ(record->browse, QStringLiteral("b"));
    ASSERT_NE(record->provider, nullptr);
    EXPECT_EQ(browse(record), "setHelpers;setSetting(Environment/Source Code Control/FakeExecutable=/bin/fake);"
                              "setSetting(Environment/Source Code Control/FakeUser=ann);");

    RepositoryInfo info;
    EXPECT_EQ(host.findProvider(QStringLiteral("/w/other"), info), nullptr);
    EXPECT_EQ(host.findProvider(QStringLiteral("/w/fake-controlled"), info), record);
    EXPECT_EQ(info.url, "fake:///w/fake-controlled");
    host.setActiveProvider(record);
    EXPECT_EQ(activeSourceControlProvider(), record->provider);

    // Only an exact key reaches the provider.
    host.settingChanged(QStringLiteral("Environment/Source Code Control/fakeuser"));
    host.settingChanged(QStringLiteral("Environment/Source Code Control/FakeUser"));
    const std::string calls = browse(record);
    EXPECT_EQ(calls.substr(calls.rfind("setSetting")), "setSetting(Environment/Source Code Control/FakeUser=ann);");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), ';'), 4);

    host.releaseProvider(record);
    EXPECT_EQ(record->provider, nullptr);
    EXPECT_EQ(activeSourceControlProvider(), nullptr);
}

TEST_F(Host, TwoObjectsOfOnePluginShareNoState)
{
    install.link(kFakeBin + QStringLiteral("/libsccFakeProvider.so"));
    // The same library listed twice: one object each.
    install.writeList(providerList("libsccFakeProvider.so",
                                   "<provider name=\"Second\" dll=\"libsccFakeProvider.so\"/>\n"));
    host.readProviderList();
    host.loadProviders();
    ASSERT_EQ(host.providers().size(), 2u);
    SourceControlProviderRecord *first = host.providers()[0].get();
    SourceControlProviderRecord *second = host.providers()[1].get();
    ASSERT_NE(first->provider, nullptr);
    ASSERT_NE(second->provider, nullptr);
    EXPECT_NE(first->provider, second->provider);
    EXPECT_EQ(browse(second), "setHelpers;");
    // Release(null) does nothing.
    auto release = reinterpret_cast<ReleaseSourceCodeControlSystemInterfaceFunction>(
        dlsym(first->library, "ReleaseSourceCodeControlSystemInterface"));
    ASSERT_NE(release, nullptr);
    release(nullptr);
}

TEST_F(Host, TheHostReleasesEveryProviderWhenItGoes)
{
    install.link(kFakeBin + QStringLiteral("/libsccFakeProvider.so"));
    install.writeList(providerList("libsccFakeProvider.so",
                                   "<provider name=\"Second\" dll=\"libsccFakeProvider.so\"/>\n"));
    qunsetenv("TARVEX_FAKE_PROVIDERS_RELEASED");
    {
        SourceCodeControlSystem ending;
        ending.setInstallationDirectory(install.path());
        ending.readProviderList();
        ending.loadProviders();
        ASSERT_EQ(ending.providers().size(), 2u);
        ASSERT_NE(ending.providers()[1]->provider, nullptr);
    }
    EXPECT_EQ(qgetenv("TARVEX_FAKE_PROVIDERS_RELEASED"), "2");
    sourceControl().setHost(&host);
}

TEST_F(Host, AMissingExportKeepsTheLibraryAndANullFactoryReleasesIt)
{
    install.link(kFakeBin + QStringLiteral("/libsccFakeProviderNull.so"));
    install.link(kFakeBin + QStringLiteral("/libsccFakeProviderNoExport.so"));
    install.writeList("<p><a name=\"Null\" dll=\"libsccFakeProviderNull.so\"/>"
                      "<b name=\"NoExport\" dll=\"libsccFakeProviderNoExport.so\"/></p>");
    host.readProviderList();
    host.loadProviders();
    ASSERT_EQ(host.providers().size(), 2u);
    EXPECT_EQ(host.providers()[0]->library, nullptr);
    EXPECT_EQ(host.providers()[0]->provider, nullptr);
    EXPECT_NE(host.providers()[1]->library, nullptr);
    EXPECT_EQ(host.providers()[1]->provider, nullptr);
}

TEST_F(Host, SettingsAppearUnderSourceControlEvenWithoutTheLibrary)
{
    QTemporaryDir user;
    qputenv("TARVEX_ROOT_USER_DIR", user.path().toUtf8());
    setRootUserDirectory(QString());
    {
        EnvironmentSettings settings;
        settings.setSaveEnabled(false);
        install.writeList(providerList("libmissing.so"));
        SourceCodeControlSystem local;
        local.setInstallationDirectory(install.path());
        local.readProviderList();
        local.loadProviders();
        const PropertyValueList *page = settings.page(QStringLiteral("Source Control"));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->count(), 2);
        EXPECT_NE(settings.findSetting(QStringLiteral("Environment/Source Code Control/FakeUser")), nullptr);
        ASSERT_EQ(local.providers().size(), 1u);
        EXPECT_EQ(local.providers()[0]->settings.size(), 2u);
        EXPECT_EQ(local.providers()[0]->settings[1]->value(), QStringLiteral("ann"));
        // A record without a provider is skipped.
        local.settingChanged(QStringLiteral("Environment/Source Code Control/FakeUser"));
    }
    qunsetenv("TARVEX_ROOT_USER_DIR");
    setRootUserDirectory(QString());
}

using Words = std::vector<std::string>;

TEST_F(Host, RunCommandReturnsTheStatusAndKeepsOnlyTheLastLines)
{
    EXPECT_TRUE(host.lastOutput().empty());
    EXPECT_TRUE(host.lastErrorOutput().empty());
    EXPECT_EQ(host.runCommand({"/bin/sh", "-c", "echo one; echo two; echo bad >&2; exit 3"}, nullptr), 3);
    EXPECT_EQ(host.lastOutput(), (Words{"one", "two"}));
    EXPECT_EQ(host.lastErrorOutput(), (Words{"bad"}));
    EXPECT_EQ(host.runCommand({"/bin/sh", "-c", "pwd"}, "/tmp"), 0);
    EXPECT_EQ(host.lastOutput(), (Words{"/tmp"}));
    EXPECT_TRUE(host.lastErrorOutput().empty());
    EXPECT_EQ(host.runCommand({"/nonexistent/client"}, nullptr), -1);
    EXPECT_TRUE(host.lastOutput().empty());
}

TEST_F(Host, ClientsCannotPrompt)
{
    // stdin is at its end, no terminal is reachable, git's prompts are off.
    const char *script =
        "read answer; echo \"read:$answer:$?\"; "
        "echo \"prompt:$GIT_TERMINAL_PROMPT askpass:$GIT_ASKPASS:${GIT_ASKPASS+set} ssh:${SSH_ASKPASS+set}\"; "
        "(: < /dev/tty) 2>/dev/null && echo tty || echo notty";
    ASSERT_EQ(host.runCommand({"/bin/sh", "-c", script}, nullptr), 0);
    ASSERT_EQ(host.lastOutput().size(), 3u);
    EXPECT_EQ(host.lastOutput()[0], "read::1");
    EXPECT_EQ(host.lastOutput()[1], "prompt:0 askpass::set ssh:set");
    EXPECT_EQ(host.lastOutput()[2], "notty");
}

TEST_F(Host, InputReachesTheClientFromAFileNoOneElseCanOpen)
{
    // The descriptor names no file on disk: an anonymous memory file, gone with its last user.
    const char *script = "read -r secret; echo \"read:$secret\"; readlink /proc/self/fd/0; "
                         "stat -L -c %a /proc/self/fd/0";
    ASSERT_EQ(host.runCommandWithInput({"/bin/sh", "-c", script}, "/tmp", "s3cret\n"), 0);
    ASSERT_EQ(host.lastOutput().size(), 3u) << host.lastErrorOutput().size();
    EXPECT_EQ(host.lastOutput()[0], "read:s3cret");
    EXPECT_EQ(host.lastOutput()[1].rfind("/memfd:", 0), 0u) << host.lastOutput()[1];
    EXPECT_EQ(host.lastOutput()[2], "600");
    // The next run reads an empty input again.
    ASSERT_EQ(host.runCommand({"/bin/sh", "-c", "read -r x; echo \"read:$x:$?\""}, nullptr), 0);
    EXPECT_EQ(host.lastOutput(), Words{"read::1"});
}

TEST_F(Host, EveryWordReachesTheClientAsItStands)
{
    // A file name such as ">" or "out>" is no redirection of the client's output.
    QTemporaryDir dir;
    ASSERT_EQ(host.runCommand({"/bin/echo", "a.c", ">", "victim", "out>", "b.c"}, dir.path().toUtf8().constData()), 0);
    EXPECT_EQ(host.lastOutput(), Words{"a.c > victim out> b.c"});
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/victim")));
}

TEST_F(Host, AClientThatOutlastsTheLimitIsStopped)
{
    host.setCommandTimeLimit(300);
    const int status = host.runCommand({"/bin/sh", "-c", "echo started; sleep 30 & sleep 30; echo never"}, nullptr);
    EXPECT_NE(status, 0);
    EXPECT_EQ(host.lastOutput(), (Words{"started"}));
    ASSERT_EQ(host.lastErrorOutput().size(), 1u);
    EXPECT_EQ(host.lastErrorOutput()[0], "The command did not end within 300 ms and was stopped");
}

TEST_F(Host, CommandsAreEchoedOnlyWhileTheLogHasAGroupAndPasswordsAreMasked)
{
    SourceControl &control = sourceControl();
    control.setLogFactory(nullptr);
    host.runCommand({"/bin/true"}, "/tmp");
    EXPECT_TRUE(host.takeCommandLog().isEmpty());
    control.beginGroup(QStringLiteral("Performing Commit"), 0);
    host.runCommand({"/bin/echo", "--username", "ann", "--password", "s3cret", "commit", "--password=x y"}, "/tmp");
    host.runCommand({"/bin/echo", "-p", "pw"}, "");
    control.endGroup(QString());
    host.runCommand({"/bin/true"}, "/tmp");
    const QStringList log = host.takeCommandLog();
    EXPECT_EQ(log, (QStringList{QStringLiteral("cd /tmp"),
                                QStringLiteral("/bin/echo --username ann --password ******** commit --password=********"),
                                QStringLiteral("/bin/echo -p ********")}));
    EXPECT_TRUE(host.takeCommandLog().isEmpty());
}

} // namespace
