// The installer's operations driven without the pages, on a small installation tree in a
// temporary home: install, the registry records and the IDE's view of them, the check of an
// existing installation, removal, and the remover taking the installer's own files.

#include "core/Installations.h"
#include "core/ProductIdentity.h"
#include "core/RegistryStore.h"
#include "install/InstallComponentTree.h"
#include "install/InstallException.h"
#include "install/InstallItemKinds.h"
#include "install/InstallMacros.h"
#include "install/InstallMedia.h"
#include "install/InstallStandardInstallerApplication.h"
#include "install/tests/InstallTestSupport.h"
#include "testing/QtPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The payload: one file or more in each directory the tree installs, a name that is not ASCII,
// a link, and the installer's two programs in bin/ with the rest, as in a build tree.
const char *const payloadFiles[] = {
    "bin/kestrum", "bin/version.txt", "html/index.htm", "html/contents.bin", "include/msp430.h",
    "lib/crt0.o", "llvm/README", "src/main.c", "targets/msp430f149.xml", "tutorial/Überblick.txt",
};

struct OperationsHome : ::testing::Test {
    QTemporaryDir home;
    RecordingPrompter prompter;

    void SetUp() override
    {
        installTestApp();
        for (const char *file : payloadFiles)
            write(media(QString::fromUtf8(file)), QByteArray("payload of ") + file);
        write(media(QStringLiteral("bin/version.txt")), "3.1.7\n");
        ASSERT_TRUE(QFile::link(QStringLiteral("msp430.h"), media(QStringLiteral("include/io.h"))));
        write(media(QStringLiteral("bin/setup")), "installer program");
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_ROOT_DIR "/bin/remover"), media(QStringLiteral("bin/remover"))));
    }
    QString media(const QString &relative) const { return home.filePath(QStringLiteral("media/") + relative); }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The macros a fresh start of the installer defines, with this home's data directory.
    void defineMacros(InstallMacros &macros)
    {
        macros.defineDefaults(media(QStringLiteral("bin/setup")));
        macros.setPathMacro(QStringLiteral("OSAppDir"), home.filePath(QStringLiteral("data")));
        macros.setPathMacro(QStringLiteral("OSConfigDir"), home.filePath(QStringLiteral("config")));
        macros.setPathMacro(QStringLiteral("TmpDir"), home.filePath(QStringLiteral("tmp")));
        QDir().mkpath(home.filePath(QStringLiteral("tmp")));
    }
    QString registryFile() const { return home.filePath(QStringLiteral("config/Drevik/registry.xml")); }
};

struct Session {
    InstallMacros macros;
    RegistryStore registry;
    InstallStandardInstallerApplication application;
    ConfigurationList tree;
    Session(OperationsHome &home, InstallApplication::Mode mode)
        : registry(home.registryFile()), application((home.defineMacros(macros), macros), home.prompter, registry),
          tree(macros, registry)
    {
        application.setMedia(std::make_unique<FileStoreInstallMedia>(QStringLiteral("$(SrcDir)"), macros));
        application.setConfigurationList(&tree);
        application.setMode(mode);
    }
    QString dest(const QString &relative) const { return macros.expand(QStringLiteral("$(DestDir)/")) + relative; }
};

QStringList filesBelow(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
}

TEST_F(OperationsHome, InstallCheckRemoveAndTheRemover)
{
    QString destination;
    {
        Session install(*this, InstallApplication::Typical);
        destination = install.dest(QString());
        EXPECT_EQ(destination, home.filePath(QStringLiteral("data/Drevik Limited/Tarvex for MSP430 3.1/")));
        install.application.nextFromPage(InstallStandardInstallerApplication::StartInstallationPage);
        EXPECT_EQ(install.application.resultHeading(), QStringLiteral("Installation Complete"));
        EXPECT_EQ(install.application.resultText(),
                  QStringLiteral("Tarvex for MSP430 3.1 has now been installed.<p>Click Finish to terminate the installer."));
        EXPECT_TRUE(prompter.asked.isEmpty());

        QStringList expected;
        for (const char *file : payloadFiles)
            expected.append(QString::fromUtf8(file));
        expected << QStringLiteral("bin/IConf.xml") << QStringLiteral("bin/remover") << QStringLiteral("bin/uninstall")
                 << QStringLiteral("include/io.h");
        expected.sort();
        EXPECT_EQ(filesBelow(destination), expected);
        EXPECT_TRUE(QFileInfo(install.dest(QStringLiteral("include/io.h"))).isSymLink());

        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), install.dest(QStringLiteral("bin/IConf.xml"))});
        ASSERT_TRUE(lint.waitForFinished(10000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().constData();
    }

    // Both records, as another program reads them from the store's file.
    {
        RegistryStore store(registryFile());
        const QString installer = installerRegistryKey(QStringLiteral("Drevik"), QStringLiteral("Tarvex for MSP430"))
                                  + QStringLiteral("/3.1/");
        EXPECT_EQ(store.value(installer + QStringLiteral("DestDir")) + QLatin1Char('/'), destination);
        EXPECT_EQ(store.value(installer + QStringLiteral("SrcDir")), home.filePath(QStringLiteral("media")));
        const QString uninstall = QStringLiteral("Uninstall/Drevik Limited Tarvex for MSP430 3.1/");
        EXPECT_EQ(store.value(uninstall + QStringLiteral("UninstallString")),
                  QLatin1Char('"') + destination + QStringLiteral("bin/uninstall\" -remove"));
        EXPECT_EQ(store.value(uninstall + QStringLiteral("DisplayName")), QStringLiteral("Tarvex for MSP430 3.1"));
        EXPECT_EQ(store.value(uninstall + QStringLiteral("Publisher")), QStringLiteral("Drevik Limited"));
        EXPECT_EQ(store.value(uninstall + QStringLiteral("VersionMajor")), QStringLiteral("3"));
        EXPECT_EQ(store.value(uninstall + QStringLiteral("VersionMinor")), QStringLiteral("1"));
        InstallMacros macros;
        defineMacros(macros);
        FileStoreInstallMedia payload(QStringLiteral("$(SrcDir)"), macros);
        EXPECT_EQ(store.value(uninstall + QStringLiteral("EstimatedSize")), QString::number(payload.totalSize() / 1024));

        KestInstallations installations;
        installations.scan(store, 0, false);
        bool listed = false;
        for (const auto &installation : installations.installations()) {
            if (installation->executable() == destination + QStringLiteral("bin/kestrum")) {
                listed = true;
                EXPECT_EQ(installation->productName(), QStringLiteral("Tarvex for MSP430"));
                EXPECT_EQ(installation->version().toString(true), QStringLiteral("3.1.7"));
            }
        }
        EXPECT_TRUE(listed);
    }

    // The installed copy started to remove: it finds the installation and reads its states back.
    write(destination + QStringLiteral("include/user.h"), "the user's own file");
    Session removal(*this, InstallApplication::Remove);
    removal.application.start();
    EXPECT_EQ(removal.application.shownPage(), InstallStandardInstallerApplication::StartRemovalPage);
    EXPECT_EQ(removal.application.mode(), InstallApplication::Remove);
    QList<InstallConfigurationItem *> archives;
    removal.tree.findItems("InstallArchiveConfigurationItem", archives);
    ASSERT_EQ(archives.size(), 8);
    for (InstallConfigurationItem *archive : archives)
        EXPECT_EQ(archive->installed(), InstallConfigurationItem::fullyInstalled) << archive->name().toStdString();
    EXPECT_EQ(static_cast<InstallArchiveConfigurationItem *>(archives[7])->files(),
              QStringList{QStringLiteral("Überblick.txt")});

    removal.application.nextFromPage(InstallStandardInstallerApplication::StartRemovalPage);
    EXPECT_EQ(removal.application.resultHeading(), QStringLiteral("Uninstall Complete"));
    EXPECT_EQ(filesBelow(destination), (QStringList{QStringLiteral("bin/remover"), QStringLiteral("bin/uninstall"),
                                                    QStringLiteral("include/user.h")}));
    EXPECT_FALSE(QFileInfo::exists(destination + QStringLiteral("lib")));
    {
        RegistryStore store(registryFile());
        EXPECT_EQ(store.value(QStringLiteral("Uninstall/Drevik Limited Tarvex for MSP430 3.1/UninstallString"),
                              QStringLiteral("gone")),
                  QStringLiteral("gone"));
        KestInstallations installations;
        installations.scan(store, 0, false);
        for (const auto &installation : installations.installations())
            EXPECT_NE(installation->executable(), destination + QStringLiteral("bin/kestrum"));
    }

    // Finish: the process becomes the remover, which takes the installer's own files.
    // With the user's file gone too, the remover's climb takes the destination itself.
    QFile::remove(destination + QStringLiteral("include/user.h"));
    QDir().rmdir(destination + QStringLiteral("include"));
    const pid_t child = fork();
    if (child == 0) {
        removal.application.launchRemover();
        _exit(99);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the remover always ends with 1";
    EXPECT_FALSE(QFileInfo::exists(destination));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("data/Drevik Limited"))));
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral("tmp"))).isEmpty()) << "the remover's copy takes itself away";
}

TEST_F(OperationsHome, ACancelledInstallationIsReportedAndStillRecorded)
{
    Session install(*this, InstallApplication::Typical);
    write(install.dest(QStringLiteral("bin/kestrum")), "an older, different kestrum");
    {
        QFile old(install.dest(QStringLiteral("bin/kestrum")));
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        old.setFileTime(QDateTime::fromSecsSinceEpoch(1000), QFileDevice::FileModificationTime);
    }
    prompter.answers = {InstallButton::Cancel};
    install.application.nextFromPage(InstallStandardInstallerApplication::StartInstallationPage);
    EXPECT_EQ(install.application.resultHeading(), QStringLiteral("Installation Failed"));
    EXPECT_EQ(install.application.resultText(),
              QStringLiteral("Installation has been cancelled by user.<p>Click Finish to terminate the installer."));
    EXPECT_TRUE(QFileInfo::exists(install.dest(QStringLiteral("bin/IConf.xml"))));
    RegistryStore store(registryFile());
    EXPECT_FALSE(store.value(installerRegistryKey(QStringLiteral("Drevik"), QStringLiteral("Tarvex for MSP430"))
                             + QStringLiteral("/3.1/DestDir"))
                     .isEmpty())
        << "the records are written before the first file";
}

TEST_F(OperationsHome, MaintenanceWithoutARegisteredFolderEndsWhenNoneIsLocated)
{
    Session removal(*this, InstallApplication::Remove);
    try {
        removal.application.start();
        FAIL() << "started without an installation";
    } catch (const InstallException &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Tarvex for MSP430 folder not located"));
    }
}

TEST_F(OperationsHome, TheRemoverIsRunOnlyFromAFreshCopyThatCarriesItsRecord)
{
    Session session(*this, InstallApplication::Remove);
    write(session.dest(QStringLiteral("bin/remover")), "not a remover at all");
    // Something planted where older installers looked is neither run nor reused.
    write(home.filePath(QStringLiteral("tmp/remover")), "planted");
    EXPECT_TRUE(session.application.prepareRemover().program.isEmpty());
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("remover")});

    QFile::remove(session.dest(QStringLiteral("bin/remover")));
    ASSERT_TRUE(QFile::copy(media(QStringLiteral("bin/remover")), session.dest(QStringLiteral("bin/remover"))));
    const InstallRemoverLaunch launch = session.application.prepareRemover();
    ASSERT_FALSE(launch.program.isEmpty());
    EXPECT_NE(launch.directory, home.filePath(QStringLiteral("tmp")));
    // Private to this user: no group or other bits.
    EXPECT_EQ(int(QFileInfo(launch.directory).permissions() & 0x0077), 0);
    const QString destination = QDir::cleanPath(session.dest(QString()));
    EXPECT_EQ(launch.arguments,
              (QStringList{launch.program, QStringLiteral("--keep"), QFileInfo(destination).absolutePath(),
                           QStringLiteral("--"), destination + QStringLiteral("/bin/uninstall"),
                           destination + QStringLiteral("/bin/remover"), launch.program, launch.directory}));
    EXPECT_TRUE(InstallStandardInstallerApplication::holdsRemoverRecord(QByteArray("Drevik UnInstaller", 18)
                                                                        + QByteArray(14, '\0')
                                                                        + QByteArray("\1\0\0\0\4\0\0\0", 8)));
    EXPECT_FALSE(InstallStandardInstallerApplication::holdsRemoverRecord(QByteArray("Drevik UnInstaller", 18)
                                                                         + QByteArray(14, '\0')
                                                                         + QByteArray("\1\0\0\0\5\0\0\0", 8)));
}

TEST_F(OperationsHome, QuittingDuringAnInstallationStillSavesTheRecord)
{
    Session install(*this, InstallApplication::Typical);
    write(install.dest(QStringLiteral("bin/kestrum")), "an older, different kestrum");
    {
        QFile old(install.dest(QStringLiteral("bin/kestrum")));
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        old.setFileTime(QDateTime::fromSecsSinceEpoch(1000), QFileDevice::FileModificationTime);
    }
    // The window is closed while the overwrite question is up.
    struct QuittingPrompter : RecordingPrompter {
        InstallApplication *application = nullptr;
        int ask(const QString &, const QString &, int, int) override
        {
            application->quit();
            return 0;
        }
    } quitting;
    quitting.application = &install.application;
    EXPECT_THROW(install.application.nextFromPage(InstallStandardInstallerApplication::StartInstallationPage),
                 InstallShutdownException);
    EXPECT_TRUE(QFileInfo::exists(install.dest(QStringLiteral("bin/IConf.xml"))));
}

TEST_F(OperationsHome, TheEstimatedSizeIsInKibibytes)
{
    QDir(media(QString())).removeRecursively();
    QFile big(media(QStringLiteral("lib/payload.bin")));
    QDir().mkpath(media(QStringLiteral("lib")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(10 << 20));
    big.close();
    Session install(*this, InstallApplication::Typical);
    install.application.writeRegistration();
    RegistryStore store(registryFile());
    EXPECT_EQ(store.value(QStringLiteral("Uninstall/Drevik Limited Tarvex for MSP430 3.1/EstimatedSize")),
              QStringLiteral("10240"));
}

// A listed file that cannot be deleted (here a directory that still holds something) asks
// Retry/Ignore/Cancel; Cancel during an upgrade's removal leaves the records in place.
TEST_F(OperationsHome, AFileThatCannotBeRemovedAsksAndCancelStopsTheUpgrade)
{
    QString destination;
    {
        Session install(*this, InstallApplication::Typical);
        install.application.nextFromPage(InstallStandardInstallerApplication::StartInstallationPage);
        destination = install.dest(QString());
    }
    ASSERT_TRUE(QFile::remove(destination + QStringLiteral("tutorial/Überblick.txt")));
    write(destination + QStringLiteral("tutorial/Überblick.txt/inside"), "in the way");

    Session upgrade(*this, InstallApplication::Upgrade);
    upgrade.application.start();
    EXPECT_EQ(upgrade.application.shownPage(), InstallStandardInstallerApplication::UpgradeWelcomePage);
    prompter.answers = {InstallButton::Cancel};
    upgrade.application.nextFromPage(InstallStandardInstallerApplication::StartUpgradePage);
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].heading, QStringLiteral("Cannot remove Überblick.txt"));
    EXPECT_EQ(prompter.asked[0].buttons, InstallButton::Retry | InstallButton::Ignore | InstallButton::Cancel);
    EXPECT_EQ(prompter.asked[0].defaultButton, InstallButton::Retry);
    EXPECT_EQ(upgrade.application.resultHeading(), QStringLiteral("Upgrade Failed"));
    EXPECT_EQ(upgrade.application.resultText(),
              QStringLiteral("Upgrade has been cancelled by user.<p>Click Finish to terminate the installer."));
    RegistryStore store(registryFile());
    EXPECT_FALSE(store.value(QStringLiteral("Uninstall/Drevik Limited Tarvex for MSP430 3.1/UninstallString")).isEmpty());

    // Ignore skips the file and the rest of the removal goes on.
    Session removal(*this, InstallApplication::Remove);
    removal.application.start();
    prompter.asked.clear();
    prompter.answers = {InstallButton::Ignore};
    removal.application.nextFromPage(InstallStandardInstallerApplication::StartRemovalPage);
    EXPECT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(removal.application.resultHeading(), QStringLiteral("Uninstall Complete"));
    EXPECT_EQ(filesBelow(destination), (QStringList{QStringLiteral("bin/remover"), QStringLiteral("bin/uninstall"),
                                                    QStringLiteral("tutorial/Überblick.txt/inside")}));
}

// The build tree is an installation tree: the parts of this build that the test needs, copied
// with the layout they have in it, are installed by the setup program's own start macros, the
// IDE's scan lists the installation, the installed kestrum runs, and removal takes back exactly
// what was installed, leaving everything above the destination alone.
TEST_F(OperationsHome, ABuiltTreeInstallsRunsAndGoesAway)
{
    const QString built = QStringLiteral(TARVEX_ROOT_DIR);
    QDir(media(QString())).removeRecursively();
    QStringList expected;
    for (const char *program : {"kestrum", "setup", "remover"}) {
        const QString name = QStringLiteral("bin/") + QString::fromLatin1(program);
        QDir().mkpath(media(QStringLiteral("bin")));
        ASSERT_TRUE(QFile::copy(built + QLatin1Char('/') + name, media(name))) << name.toStdString();
    }
    expected << QStringLiteral("bin/kestrum");
    for (const char *directory : {"include", "lib", "targets"}) {
        QDirIterator it(built + QLatin1Char('/') + QString::fromLatin1(directory), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString relative = QDir(built).relativeFilePath(file);
            if (QFileInfo(relative).fileName().startsWith(QLatin1Char('.')))
                continue;
            QDir().mkpath(QFileInfo(media(relative)).absolutePath());
            ASSERT_TRUE(QFile::copy(file, media(relative))) << relative.toStdString();
            expected << relative;
        }
    }
    expected << QStringLiteral("bin/IConf.xml") << QStringLiteral("bin/remover") << QStringLiteral("bin/uninstall");
    expected.sort();

    QString destination;
    {
        Session install(*this, InstallApplication::Typical);
        EXPECT_EQ(install.macros.expand(QStringLiteral("$(SrcDir)")), QDir::cleanPath(media(QString())))
            << "the medium is the tree above the installer's bin/";
        destination = install.dest(QString());
        install.application.nextFromPage(InstallStandardInstallerApplication::StartInstallationPage);
        EXPECT_EQ(install.application.resultHeading(), QStringLiteral("Installation Complete"));
        EXPECT_TRUE(prompter.asked.isEmpty());
        EXPECT_EQ(filesBelow(destination), expected);
    }
    write(home.filePath(QStringLiteral("data/Drevik Limited/beside")), "not the installer's");

    {
        RegistryStore store(registryFile());
        KestInstallations installations;
        installations.scan(store, 0, false);
        bool listed = false;
        for (const auto &installation : installations.installations()) {
            if (installation->executable() != destination + QStringLiteral("bin/kestrum"))
                continue;
            listed = true;
            EXPECT_EQ(installation->productName(), productFamilyTitle());
            EXPECT_EQ(installation->version().toString(true), versionPrefix() + minorVersionText());
        }
        EXPECT_TRUE(listed);
    }

    QProcess kestrum;
    kestrum.start(destination + QStringLiteral("bin/kestrum"), {QStringLiteral("-version")});
    ASSERT_TRUE(kestrum.waitForFinished(30000));
    EXPECT_EQ(kestrum.exitCode(), 0);
    const QString said = QString::fromUtf8(kestrum.readAllStandardOutput());
    EXPECT_TRUE(said.startsWith(QStringLiteral("Kestrum ") + versionPrefix() + minorVersionText())) << said.toStdString();

    Session removal(*this, InstallApplication::Remove);
    removal.application.start();
    removal.application.nextFromPage(InstallStandardInstallerApplication::StartRemovalPage);
    EXPECT_EQ(removal.application.resultHeading(), QStringLiteral("Uninstall Complete"));
    // Only the running installer and the remover stay, for the remover to take.
    EXPECT_EQ(filesBelow(destination), (QStringList{QStringLiteral("bin/remover"), QStringLiteral("bin/uninstall")}));
    EXPECT_EQ(filesBelow(home.filePath(QStringLiteral("data"))),
              (QStringList{QStringLiteral("Drevik Limited/Tarvex for MSP430 3.1/bin/remover"),
                           QStringLiteral("Drevik Limited/Tarvex for MSP430 3.1/bin/uninstall"),
                           QStringLiteral("Drevik Limited/beside")}));
    EXPECT_EQ(filesBelow(media(QString())).size(), expected.size() - 3 + 2) << "the medium is left as it was";
}

} // namespace
