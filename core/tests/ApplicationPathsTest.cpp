// The executable, installation and user-folder paths, with the user's folders pointed
// into a temporary directory so that nothing touches the real home.
#include "core/ApplicationPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/stat.h>

namespace {

class EnvironmentVariable {
public:
    EnvironmentVariable(const char *name, const char *value) : m_name(name)
    {
        if (const char *old = std::getenv(name))
            m_old = old, m_had = true;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentVariable()
    {
        if (m_had)
            ::setenv(m_name, m_old.c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char *m_name;
    std::string m_old;
    bool m_had = false;
};

TEST(ApplicationPaths, ModuleAndApplicationPaths)
{
    const QString module = moduleFilePath();
    EXPECT_TRUE(module.endsWith("/core_tests")) << module.toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    ASSERT_TRUE(QDir(root).mkpath("install/bin"));
    ASSERT_TRUE(QFile::link(root + "/install", root + "/link"));

    setApplicationPaths(QFile::encodeName(root + "/link/bin/../bin/program").constData(), 1);
    EXPECT_EQ(applicationDirectory(), root + "/install/bin");
    EXPECT_EQ(installationDirectory(), root + "/install");

    setApplicationPaths(QFile::encodeName(module).constData(), 1);
    EXPECT_EQ(applicationDirectory(), QFileInfo(module).canonicalPath());
}

TEST(ApplicationPaths, TempDirectoryFollowsTheEnvironment)
{
    EnvironmentVariable tmp("TMP", nullptr), temp("TEMP", nullptr), tmpdir("TMPDIR", nullptr);
    EXPECT_EQ(tempDirectory(), "/tmp");
    EnvironmentVariable setDir("TMPDIR", "/var/third");
    EXPECT_EQ(tempDirectory(), "/var/third");
    EnvironmentVariable setTemp("TEMP", "/var/second");
    EXPECT_EQ(tempDirectory(), "/var/second");
    EnvironmentVariable setTmp("TMP", "/var/first");
    EXPECT_EQ(tempDirectory(), "/var/first");
}

TEST(ApplicationPaths, TempFileNamesAreCreatedExclusively)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = makeTempFileName(dir.path());
    const QString b = makeTempFileName(dir.path());
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(dir.path() + "/tmp"));
    EXPECT_EQ(a.size(), dir.path().size() + 10);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_TRUE(makeTempFileName(dir.path() + "/missing").isEmpty());
}

TEST(ApplicationPaths, ShellFoldersAreXdgLocations)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    EnvironmentVariable homeVar("HOME", QFile::encodeName(home.path()).constData());
    EnvironmentVariable data("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data").constData());
    EnvironmentVariable config("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config").constData());
    EnvironmentVariable root("TARVEX_ROOT_USER_DIR", QFile::encodeName(home.path() + "/user").constData());

    EXPECT_EQ(userProfileDirectory(), home.path());
    EXPECT_EQ(desktopDirectory(), home.path() + "/Desktop");
    EXPECT_EQ(documentsDirectory(), home.path() + "/Documents");
    EXPECT_EQ(localAppDataPath("Drevik"), home.path() + "/data/Drevik");
    EXPECT_TRUE(shellFolderPath(0x7777).isNull());
}

TEST(ApplicationPaths, SetCurrentDirectory)
{
    const QString before = QDir::currentPath();
    EXPECT_TRUE(setCurrentDirectory("/"));
    EXPECT_EQ(QDir::currentPath(), "/");
    EXPECT_FALSE(setCurrentDirectory("/no/such/directory"));
    EXPECT_TRUE(setCurrentDirectory(before));
}

} // namespace
