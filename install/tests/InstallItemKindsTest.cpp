// The item kinds on real files and a real registry store, and the product's component tree.

#include "core/Installations.h"
#include "core/RegistryStore.h"
#include "install/InstallApplication.h"
#include "install/InstallComponentTree.h"
#include "install/InstallDesktopItems.h"
#include "install/InstallException.h"
#include "install/InstallItemKinds.h"
#include "install/InstallMacros.h"
#include "install/tests/InstallTestSupport.h"
#include "testing/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class KindsApplication : public InstallApplication {
public:
    using InstallApplication::InstallApplication;
    int cancelState() const override { return 0; }
};

struct KindsFixture : ::testing::Test {
    QTemporaryDir dir;
    InstallMacros macros;
    RecordingPrompter prompter;
    std::unique_ptr<RegistryStore> registry;
    std::unique_ptr<KindsApplication> application;
    std::unique_ptr<InstallConfigurationList> list;

    void SetUp() override
    {
        installTestApp();
        macros.setPathMacro(QStringLiteral("DestDir"), dir.filePath(QStringLiteral("apps/Product 3.1")));
        registry = std::make_unique<RegistryStore>(dir.filePath(QStringLiteral("registry.xml")));
        application = std::make_unique<KindsApplication>(macros, prompter, *registry);
        list = std::make_unique<InstallConfigurationList>(macros, *registry);
    }
    QString dest(const QString &relative) const { return macros.expand(QStringLiteral("$(DestDir)/")) + relative; }
    void touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    InstallArchiveConfigurationItem *archive(const char *prefix)
    {
        const QString name = QString::fromLatin1(prefix);
        return new InstallArchiveConfigurationItem(name, QStringLiteral("$(DestDir)/") + name, list.get(), name,
                                                   QString(), 0, true, InstallConfigurationItem::allSystems, 3);
    }
};

TEST_F(KindsFixture, AnArchiveCountsItsListedFiles)
{
    auto *bin = archive("bin");
    bin->setFiles({});
    list->checkInstalled();
    EXPECT_EQ(bin->installed(), InstallConfigurationItem::fullyInstalled) << "an empty list is all there";
    bin->setFiles({QStringLiteral("a"), QStringLiteral("sub/b")});
    touch(dest(QStringLiteral("bin/a")));
    list->checkInstalled();
    EXPECT_EQ(bin->installed(), InstallConfigurationItem::partiallyInstalled);
    touch(dest(QStringLiteral("bin/sub/b")));
    list->checkInstalled();
    EXPECT_EQ(bin->installed(), InstallConfigurationItem::fullyInstalled);
}

TEST_F(KindsFixture, RemovalDeletesOnlyListedFilesAndStopsAtTheDestinationsParent)
{
    application->setMode(InstallApplication::Remove);
    auto *bin = archive("bin");
    auto *include = archive("include");
    bin->setFiles({QStringLiteral("a"), QStringLiteral("deep/er/b")});
    include->setFiles({QStringLiteral("x.h")});
    for (const char *file : {"bin/a", "bin/deep/er/b", "include/x.h", "include/user.h"})
        touch(dest(QString::fromLatin1(file)));
    // Recorded names that would lead out of the destination are never followed.
    bin->setFiles(bin->files() + QStringList{QStringLiteral("../../outside"), QStringLiteral("/etc/absolute")});
    touch(dir.filePath(QStringLiteral("outside")));
    bin->setInstalled(InstallConfigurationItem::fullyInstalled);
    include->setInstalled(InstallConfigurationItem::fullyInstalled);

    EXPECT_TRUE(list->uninstall());
    EXPECT_FALSE(QFileInfo::exists(dest(QStringLiteral("bin"))));
    EXPECT_FALSE(QFileInfo::exists(dest(QStringLiteral("include/x.h"))));
    EXPECT_TRUE(QFileInfo::exists(dest(QStringLiteral("include/user.h"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("outside"))));

    QFile::remove(dest(QStringLiteral("include/user.h")));
    include->setFiles({QStringLiteral("x.h")});
    include->setInstalled(InstallConfigurationItem::fullyInstalled);
    EXPECT_TRUE(list->uninstall());
    EXPECT_FALSE(QFileInfo::exists(dest(QString()))) << "the emptied destination goes";
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("apps")))) << "its empty parent stays";
    EXPECT_TRUE(prompter.asked.isEmpty());
}

// A file that will not go, asked of nobody: with no prompter every answer would be the closed
// box's Retry, so the file is skipped and the rest of the removal goes on.
TEST_F(KindsFixture, AFileThatWillNotGoIsSkippedWhenNobodyCanBeAsked)
{
    application->setMode(InstallApplication::Remove);
    auto *bin = archive("bin");
    bin->setFiles({QStringLiteral("held"), QStringLiteral("a")});
    touch(dest(QStringLiteral("bin/held/inside")));
    touch(dest(QStringLiteral("bin/a")));
    bin->setInstalled(InstallConfigurationItem::fullyInstalled);
    setInstallPrompter(nullptr);
    const bool removed = list->uninstall();
    setInstallPrompter(&prompter);
    EXPECT_TRUE(removed);
    EXPECT_FALSE(QFileInfo::exists(dest(QStringLiteral("bin/a"))));
    EXPECT_TRUE(QFileInfo::exists(dest(QStringLiteral("bin/held/inside"))));
}

TEST_F(KindsFixture, RemoveModeLeavesTheRemoversFilesAndUpgradeTakesThem)
{
    macros.setPathMacro(QStringLiteral("InstallerDir"), QStringLiteral("$(DestDir)/bin"));
    auto *files = new InstallFilesConfigurationItem(
        {{QStringLiteral("$(SrcDir)/setup"), QStringLiteral("$(InstallerDir)/uninstall"),
          InstallFileEntryFlag::KeptForRemover},
         {QStringLiteral("$(SrcDir)/notes"), QStringLiteral("$(InstallerDir)/notes"), 0}},
        list.get(), QStringLiteral("Installer"), QString(), 0, false, InstallConfigurationItem::allSystems);
    touch(dest(QStringLiteral("bin/uninstall")));
    touch(dest(QStringLiteral("bin/notes")));
    files->setInstalled(InstallConfigurationItem::fullyInstalled);
    application->setMode(InstallApplication::Remove);
    EXPECT_TRUE(list->uninstall());
    EXPECT_TRUE(QFileInfo::exists(dest(QStringLiteral("bin/uninstall"))));
    EXPECT_FALSE(QFileInfo::exists(dest(QStringLiteral("bin/notes"))));

    files->setInstalled(InstallConfigurationItem::fullyInstalled);
    application->setMode(InstallApplication::Upgrade);
    EXPECT_TRUE(list->uninstall());
    EXPECT_FALSE(QFileInfo::exists(dest(QStringLiteral("bin"))));
}

TEST_F(KindsFixture, FilesAreCopiedAndAFailedCopySaysWhich)
{
    macros.setPathMacro(QStringLiteral("SrcDir"), dir.filePath(QStringLiteral("media")));
    touch(dir.filePath(QStringLiteral("media/setup")));
    auto *files = new InstallFilesConfigurationItem(
        {{QStringLiteral("$(SrcDir)/setup"), QStringLiteral("$(DestDir)/bin/uninstall"), 0},
         {QStringLiteral("$(SrcDir)/skipped"), QStringLiteral("$(DestDir)/bin/skipped"), InstallFileEntryFlag::NotCopied}},
        list.get(), QStringLiteral("Installer"), QString(), 0, false, InstallConfigurationItem::allSystems);
    application->setMode(InstallApplication::Typical);
    EXPECT_TRUE(list->install());
    EXPECT_TRUE(QFileInfo::exists(dest(QStringLiteral("bin/uninstall"))));
    EXPECT_EQ(files->installed(), InstallConfigurationItem::fullyInstalled);

    // A folder where a file must go cannot be made.
    touch(dir.filePath(QStringLiteral("blocked")));
    macros.setPathMacro(QStringLiteral("DestDir"), dir.filePath(QStringLiteral("blocked/inside")));
    files->setInstalled(InstallConfigurationItem::notInstalled);
    prompter.answers = {InstallButton::No};
    EXPECT_TRUE(list->install());
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_TRUE(prompter.asked[0].text.contains(QStringLiteral("Cannot create folder ") + dir.filePath(QStringLiteral("blocked/inside/bin"))))
        << prompter.asked[0].text.toStdString();
}

TEST_F(KindsFixture, SettingKeysWriteOnlyRegisteredValues)
{
    macros.setMacro(QStringLiteral("Version"), QStringLiteral("3.1"));
    auto *key = new InstallSettingKeyConfigurationItem(QStringLiteral("Drevik\\Product/Installer/$(Version)"),
                                                       list.get(), QStringLiteral("Installer Settings"), QString(), 0,
                                                       false);
    key->registerValue(QStringLiteral("DestDir"));
    key->registerValue(QStringLiteral("SrcDir"));
    EXPECT_EQ(key->valueKey(QStringLiteral("DestDir")), QStringLiteral("Drevik/Product/Installer/3.1/DestDir"));
    try {
        key->writeString(QStringLiteral("Other"), QStringLiteral("x"));
        FAIL() << "an unregistered name was written";
    } catch (const InstallException &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Unregistered key: Other"));
    }
    list->checkInstalled();
    EXPECT_EQ(key->installed(), InstallConfigurationItem::notInstalled);
    key->writeString(QStringLiteral("DestDir"), QStringLiteral("$(DestDir)"));
    list->checkInstalled();
    EXPECT_EQ(key->installed(), InstallConfigurationItem::partiallyInstalled);
    key->writeInteger(QStringLiteral("SrcDir"), 42);

    RegistryStore reread(registry->file());
    EXPECT_EQ(reread.value(QStringLiteral("Drevik/Product/Installer/3.1/DestDir")), macros.expand(QStringLiteral("$(DestDir)")));
    EXPECT_EQ(reread.value(QStringLiteral("Drevik/Product/Installer/3.1/SrcDir")), QStringLiteral("42"));
    EXPECT_FALSE(reread.value(QStringLiteral("Drevik/Product/Installer/3.1/Other"), QStringLiteral("none")) != QStringLiteral("none"));

    key->setInstalled(InstallConfigurationItem::fullyInstalled);
    application->setMode(InstallApplication::Remove);
    EXPECT_TRUE(list->uninstall());
    RegistryStore removed(registry->file());
    EXPECT_EQ(removed.value(QStringLiteral("Drevik/Product/Installer/3.1/DestDir"), QStringLiteral("gone")), QStringLiteral("gone"));
}

TEST_F(KindsFixture, TheProductTree)
{
    macros.defineDefaults(dir.filePath(QStringLiteral("media/bin/setup")));
    ConfigurationList tree(macros, *registry);
    struct Row {
        const char *className;
        const char *name;
        bool visible;
    };
    const Row rows[] = {
        {"InstallConfigurationList", "Install Configuration List", true},
        {"InstallFilesConfigurationItem", "Installer", false},
        {"InstallFileRemovalConfigurationItem", "System File Remover", false},
        {"InstallSettingKeyConfigurationItem", "Installer Settings", false},
        {"InstallSettingKeyConfigurationItem", "Uninstall Settings", false},
        {"InstallWindowsShortcutConfigurationItem", "Uninstall shortcut", false},
        {"InstallConfigurationItem", "Tarvex for MSP430 3.1", true},
        {"InstallArchiveConfigurationItem", "Binary Files", true},
        {"InstallArchiveConfigurationItem", "Help Files", true},
        {"InstallArchiveConfigurationItem", "Include Files", true},
        {"InstallArchiveConfigurationItem", "Library Files", true},
        {"InstallArchiveConfigurationItem", "LLVM Files", true},
        {"InstallArchiveConfigurationItem", "Source Files", true},
        {"InstallArchiveConfigurationItem", "Target Definition Files", true},
        {"InstallArchiveConfigurationItem", "Tutorial Files", true},
        {"InstallWindowsShortcutConfigurationItem", "Kestrum Shortcut", false},
        {"InstallWindowsFileAssociationConfigurationItem", ".kxp File Association", true},
        {"InstallWindowsFileAssociationConfigurationItem", ".kxq File Association", true},
        {"InstallWindowsFileAssociationConfigurationItem", ".kxr File Association", true},
        {"InstallFileRemovalConfigurationItem", "File Remover", false},
    };
    QList<InstallConfigurationItem *> items;
    tree.findItems("InstallConfigurationItem", items);
    ASSERT_EQ(items.size(), int(std::size(rows)));
    for (int i = 0; i < items.size(); ++i) {
        EXPECT_STREQ(items[i]->metaObject()->className(), rows[i].className) << i;
        EXPECT_EQ(items[i]->name(), QString::fromLatin1(rows[i].name)) << i;
        EXPECT_EQ(items[i]->isVisible(), rows[i].visible) << i;
    }
    EXPECT_EQ(tree.children().size(), 6);
    EXPECT_EQ(tree.children().last()->children().size(), 13);
    EXPECT_EQ(items[7]->description(), QStringLiteral("Executable files required to run Tarvex for MSP430"));
    EXPECT_EQ(tree.installerSettings()->valueKey(QStringLiteral("DestDir")),
              installerRegistryKey(QStringLiteral("Drevik"), QStringLiteral("Tarvex for MSP430")) + QStringLiteral("/3.1/DestDir"));
    EXPECT_EQ(tree.uninstallSettings()->valueKey(QStringLiteral("UninstallString")),
              QStringLiteral("Uninstall/Drevik Limited Tarvex for MSP430 3.1/UninstallString"));
    QList<InstallConfigurationItem *> associations;
    tree.findItems("InstallFileAssociationConfigurationItem", associations);
    EXPECT_EQ(associations.size(), 3);
    EXPECT_FALSE(tree.hasLevelChoice());
}

} // namespace
