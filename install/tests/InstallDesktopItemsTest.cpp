// Menu entries and file associations in a home of the test's own: what installing writes, the
// default handler taken over and given back (or left to another program that took it since),
// ids without blanks, the state read back from either entry, and a removal that climbs through
// emptied menu folders but never takes the menu root.

#include "core/RegistryStore.h"
#include "install/InstallDesktopItems.h"
#include "install/InstallException.h"
#include "install/InstallMacros.h"
#include "install/InstallStandardInstallerApplication.h"
#include "install/tests/InstallTestSupport.h"
#include "testing/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Installs and removes through the items' own walks (doInstall/doRemove are theirs).
struct DesktopHome : ::testing::Test {
    QTemporaryDir home;
    InstallMacros macros;
    std::unique_ptr<RegistryStore> registry;
    RecordingPrompter prompter;
    std::unique_ptr<InstallStandardInstallerApplication> application;
    std::unique_ptr<InstallConfigurationList> root;

    void SetUp() override
    {
        installTestApp();
        macros.defineDefaults(home.filePath(QStringLiteral("media/bin/setup")));
        macros.setPathMacro(QStringLiteral("OSAppDir"), home.filePath(QStringLiteral("data")));
        macros.setPathMacro(QStringLiteral("OSConfigDir"), home.filePath(QStringLiteral("config")));
        macros.setPathMacro(QStringLiteral("DestDir"), home.filePath(QStringLiteral("Tarvex 3.1")));
        registry = std::make_unique<RegistryStore>(home.filePath(QStringLiteral("config/Drevik/registry.xml")));
        // Custom: what is installed is what the test ticks.
        application = std::make_unique<InstallStandardInstallerApplication>(macros, prompter, *registry);
        application->setMode(InstallApplication::Custom);
        root = std::make_unique<InstallConfigurationList>(macros, *registry);
        root->setInstall(true);
        QDir().mkpath(home.filePath(QStringLiteral("data/applications")));
    }
    InstallWindowsFileAssociationConfigurationItem *association()
    {
        auto *item = new InstallWindowsFileAssociationConfigurationItem(
            1, QStringLiteral(".kxp"), QStringLiteral("Tarvex Project File"), root.get(),
            QStringLiteral(".kxp File Association"), QString(), 3, true, InstallConfigurationItem::allSystems);
        item->addCommand(QStringLiteral("\"$(DestDir)/bin/kestrum\" \"%1\""));
        item->addCommand(QStringLiteral("\"$(DestDir)/bin/kestrum\" -disable-launcher \"%1\""));
        item->setInstall(true);
        return item;
    }
    QString mimeApps() const { return home.filePath(QStringLiteral("config/mimeapps.list")); }
    void write(const QString &path, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void installed(InstallConfigurationItem *item, bool on)
    {
        item->setInstalled(on ? InstallConfigurationItem::fullyInstalled : InstallConfigurationItem::notInstalled);
    }
};

TEST_F(DesktopHome, AnAssociationWritesItsTypeEntryAndDefaultAndGivesThePreviousOneBack)
{
    write(mimeApps(), "[Default Applications]\napplication/x-tarvex-project=other.desktop\ntext/plain=editor.desktop\n");
    const QByteArray before = read(mimeApps());
    InstallWindowsFileAssociationConfigurationItem *item = association();
    EXPECT_EQ(item->progId(), QStringLiteral("TarvexforMSP430.kxp.3.1"));
    EXPECT_EQ(item->openWithProgId(), QStringLiteral("TarvexforMSP430.kxp.openwith.3.1"));
    ASSERT_TRUE(root->install());

    const QString entry = QString::fromUtf8(read(item->desktopEntryPath(item->progId())));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"") + home.filePath(QStringLiteral("Tarvex 3.1/bin/kestrum"))
                               + QStringLiteral("\" %f\n")))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("-disable-launcher %f\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=application/x-tarvex-project;\n")));
    EXPECT_TRUE(QString::fromUtf8(read(item->mimePackagePath())).contains(QStringLiteral("<glob pattern=\"*.kxp\"/>")));
    const QString apps = QString::fromUtf8(read(mimeApps()));
    EXPECT_TRUE(apps.contains(QStringLiteral("application/x-tarvex-project=TarvexforMSP430.kxp.3.1.desktop\n")));
    EXPECT_TRUE(apps.contains(QStringLiteral("text/plain=editor.desktop\n")));
    EXPECT_EQ(RegistryStore(registry->file()).value(item->previousHandlerKey() + QStringLiteral("/Handler")),
              QStringLiteral("other.desktop"));

    // Read back: the state from either entry.
    item->checkInstalled();
    EXPECT_EQ(item->installed(), InstallConfigurationItem::fullyInstalled);
    QFile::rename(item->desktopEntryPath(item->progId()), item->desktopEntryPath(item->openWithProgId()));
    item->checkInstalled();
    EXPECT_EQ(item->installed(), InstallConfigurationItem::fullyInstalled);
    QFile::rename(item->desktopEntryPath(item->openWithProgId()), item->desktopEntryPath(item->progId()));

    item->setInstall(false);
    ASSERT_TRUE(root->uninstall());
    EXPECT_EQ(read(mimeApps()), before);
    EXPECT_FALSE(QFileInfo::exists(item->desktopEntryPath(item->progId())));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("data/mime"))))
        << "with its last package the generated database goes";
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("data/applications"))));
    EXPECT_TRUE(RegistryStore(registry->file()).value(item->previousHandlerKey() + QStringLiteral("/Handler")).isEmpty());
    item->checkInstalled();
    EXPECT_EQ(item->installed(), InstallConfigurationItem::notInstalled);
}

TEST_F(DesktopHome, ATypeTakenByAnotherProgramSinceStaysWithIt)
{
    InstallWindowsFileAssociationConfigurationItem *item = association();
    ASSERT_TRUE(root->install());
    write(mimeApps(), "[Default Applications]\napplication/x-tarvex-project=newer.desktop\n");
    item->setInstall(false);
    ASSERT_TRUE(root->uninstall());
    EXPECT_EQ(read(mimeApps()), QByteArray("[Default Applications]\napplication/x-tarvex-project=newer.desktop\n"));
}

TEST_F(DesktopHome, WithoutAPreviousHandlerTheListGoesWhenNothingIsLeftInIt)
{
    InstallWindowsFileAssociationConfigurationItem *item = association();
    ASSERT_TRUE(root->install());
    EXPECT_TRUE(QFileInfo::exists(mimeApps()));
    item->setInstall(false);
    ASSERT_TRUE(root->uninstall());
    EXPECT_FALSE(QFileInfo::exists(mimeApps()));
}

TEST_F(DesktopHome, AShortcutIsAnEntryInItsMenuFolderAndRemovalKeepsTheMenuRoot)
{
    auto *kept = new InstallWindowsShortcutConfigurationItem(
        QStringLiteral("Drevik Limited/Other 2.0/Tool"), QStringLiteral("/bin/true"), QString(), QString(), 2,
        root.get(), QStringLiteral("Other"), QString(), 4, true, InstallConfigurationItem::allSystems);
    auto *shortcut = new InstallWindowsShortcutConfigurationItem(
        QStringLiteral("$(ProgramFolderDir)/Uninstall $(Product)"), QStringLiteral("$(DestDir)/bin/uninstall"),
        QStringLiteral("$(DestDir)/bin"), QStringLiteral("-remove"), 1 | 2, root.get(), QStringLiteral("Uninstall shortcut"),
        QString(), 4, true, InstallConfigurationItem::allSystems);
    kept->setInstall(true);
    shortcut->setInstall(true);
    ASSERT_TRUE(root->install());
    const QString applications = home.filePath(QStringLiteral("data/applications"));
    EXPECT_EQ(shortcut->linkPath(),
              applications + QStringLiteral("/Drevik Limited/Tarvex for MSP430 3.1/Uninstall Tarvex for MSP430.desktop"));
    const QString entry = QString::fromUtf8(read(shortcut->linkPath()));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"") + home.filePath(QStringLiteral("Tarvex 3.1/bin/uninstall"))
                               + QStringLiteral("\" -remove\n")))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nName=Uninstall Tarvex for MSP430\n")));

    // The program folder goes with its last entry; the company folder holds another program's.
    shortcut->setInstall(false);
    installed(kept, true);
    kept->setUninstall(false);
    ASSERT_TRUE(root->uninstall());
    EXPECT_FALSE(QFileInfo::exists(applications + QStringLiteral("/Drevik Limited/Tarvex for MSP430 3.1")));
    EXPECT_TRUE(QFileInfo::exists(kept->linkPath()));
    // The last one: every emptied folder, never the applications directory itself.
    kept->setUninstall(true);
    kept->setInstall(false);
    ASSERT_TRUE(root->uninstall());
    EXPECT_FALSE(QFileInfo::exists(applications + QStringLiteral("/Drevik Limited")));
    EXPECT_TRUE(QFileInfo::exists(applications));
}

TEST_F(DesktopHome, AShortcutThatCannotBeWrittenSaysWhich)
{
    // A file where the menu folder should be.
    write(home.filePath(QStringLiteral("data/applications/Blocked")), "not a folder");
    new InstallWindowsShortcutConfigurationItem(QStringLiteral("Blocked/Tool"), QStringLiteral("/bin/true"), QString(),
                                                QString(), 2, root.get(), QStringLiteral("Tool"), QString(), 4, true,
                                                InstallConfigurationItem::allSystems);
    root->children().first()->setInstall(true);
    root->install();
    bool said = false;
    for (const AskedQuestion &question : prompter.asked)
        said = said || question.text.contains(QStringLiteral("Cannot create shortcut to Blocked/Tool"));
    EXPECT_TRUE(said);
}

TEST(DesktopExecLine, WordsAreQuotedAsTheDesktopReadsThem)
{
    EXPECT_EQ(desktopExecLine({QStringLiteral("/opt/t/kestrum"), QStringLiteral("%1")}), QStringLiteral("/opt/t/kestrum %f"));
    EXPECT_EQ(desktopExecLine({QStringLiteral("/home/a b/kestrum"), QStringLiteral("-x")}),
              QStringLiteral("\"/home/a b/kestrum\" -x"));
    EXPECT_EQ(desktopExecLine({QStringLiteral("/p/$x`\"")}), QStringLiteral("\"/p/\\\\$x\\\\`\\\\\"\""));
    EXPECT_EQ(desktopExecLine({QStringLiteral("/p/100%")}), QStringLiteral("/p/100%%"));
}

} // namespace
