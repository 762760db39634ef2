// The configuration tree: which items a mode installs, the walks with their failure prompts and
// counts, and the IConf.xml record written and read back.

#include "core/RegistryStore.h"
#include "install/InstallApplication.h"
#include "install/InstallConfigurationItem.h"
#include "install/InstallException.h"
#include "install/InstallItemKinds.h"
#include "install/InstallMacros.h"
#include "install/tests/InstallTestSupport.h"
#include "testing/QtPrinters.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ConfModeApplication : public InstallApplication {
public:
    using InstallApplication::InstallApplication;
    int cancelState() const override { return 0; }
};

// An item whose work fails, or whose check stops the walk.
class ConfFailingItem : public InstallConfigurationItem {
public:
    using InstallConfigurationItem::InstallConfigurationItem;
    bool failInstall = false;
    bool stopCheck = false;
    int installs = 0;
    bool checkInstalled() override { return stopCheck ? false : InstallConfigurationItem::checkInstalled(); }

protected:
    void doInstall() override
    {
        ++installs;
        if (failInstall)
            throw InstallException(QStringLiteral("disk full"));
    }
};

struct ConfTree : ::testing::Test {
    QTemporaryDir dir;
    InstallMacros macros;
    RecordingPrompter prompter;
    std::unique_ptr<RegistryStore> registry;
    std::unique_ptr<ConfModeApplication> application;
    std::unique_ptr<InstallConfigurationList> list;

    void SetUp() override
    {
        installTestApp();
        registry = std::make_unique<RegistryStore>(dir.filePath(QStringLiteral("registry.xml")));
        application = std::make_unique<ConfModeApplication>(macros, prompter, *registry);
        list = std::make_unique<InstallConfigurationList>(macros, *registry);
        application->setConfigurationList(list.get());
    }
    ConfFailingItem *item(InstallConfigurationItem *parent, const char *name, int level)
    {
        return new ConfFailingItem(parent, QString::fromLatin1(name), QString(), level, true,
                                   InstallConfigurationItem::allSystems);
    }
};

TEST_F(ConfTree, WhatEachModeInstalls)
{
    auto *group = item(list.get(), "group", 0);
    auto *full = item(group, "full", 2);
    auto *optional = item(group, "optional", 3);
    auto *windowsOnly = new InstallConfigurationItem(group, QStringLiteral("old"), QString(), 0, true, 1);

    application->setMode(InstallApplication::Typical);
    EXPECT_FALSE(full->willInstall());
    EXPECT_FALSE(windowsOnly->willInstall()) << "an item for Windows 95 only never applies here";
    application->setMode(InstallApplication::Full);
    EXPECT_TRUE(full->willInstall());
    application->setMode(InstallApplication::Custom);
    EXPECT_FALSE(full->willInstall()) << "level 2 starts unselected";
    full->setInstall(true);
    EXPECT_TRUE(full->willInstall());
    group->setInstall(false);
    EXPECT_FALSE(full->willInstall()) << "an unselected group takes its parts with it";

    group->setInstall(true);
    optional->setInstall(true);
    application->setMode(InstallApplication::Remove);
    EXPECT_FALSE(group->willInstall());
    EXPECT_FALSE(optional->willInstall()) << "its group is not installed in Remove mode";
    // A level-3 item with its flag set is kept in Remove mode (standing alone: the root is level 0).
    ConfFailingItem keptAlone(nullptr, QStringLiteral("kept"), QString(), 3, true, InstallConfigurationItem::allSystems);
    keptAlone.setInstall(true);
    EXPECT_TRUE(keptAlone.willInstall());
    EXPECT_FALSE(keptAlone.willUninstall());

    for (InstallApplication::Mode mode : {InstallApplication::Repair, InstallApplication::Upgrade}) {
        application->setMode(mode);
        EXPECT_TRUE(keptAlone.willUninstall()) << mode;
    }
}

TEST_F(ConfTree, SelectingAGroupSelectsItsRequiredPartsAndReportsOnlyChanges)
{
    application->setMode(InstallApplication::Custom);
    auto *group = item(list.get(), "group", 3);
    auto *required = item(group, "required", 0);
    auto *typical = item(group, "typical", 1);
    auto *full = item(group, "full", 2);
    QList<int> changes;
    QObject::connect(required, &InstallConfigurationItem::willInstallChanged, [&](int now) { changes.append(now); });
    required->setInstall(false);
    typical->setInstall(false);
    list->checkWillInstall();
    group->setInstall(true);
    EXPECT_TRUE(required->installFlag());
    EXPECT_TRUE(typical->installFlag());
    EXPECT_FALSE(full->installFlag());
    list->checkWillInstall();
    list->checkWillInstall();
    EXPECT_EQ(changes, (QList<int>{0, 1}));
}

TEST_F(ConfTree, AFailedItemAsksAndNoGoesOnWhileYesStops)
{
    application->setMode(InstallApplication::Typical);
    auto *first = item(list.get(), "First", 0);
    auto *second = item(list.get(), "Second", 0);
    first->failInstall = true;
    prompter.answers = {InstallButton::No};
    EXPECT_TRUE(list->install());
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].heading, QStringLiteral("First Installation Failed"));
    EXPECT_TRUE(prompter.asked[0].text.contains(QStringLiteral("component has failed.</p><p>disk full.</p>")));
    EXPECT_EQ(prompter.asked[0].buttons, InstallButton::Yes | InstallButton::No);
    EXPECT_EQ(first->installed(), InstallConfigurationItem::notInstalled);
    EXPECT_EQ(second->installed(), InstallConfigurationItem::fullyInstalled);

    second->setInstalled(InstallConfigurationItem::notInstalled);
    prompter.answers = {InstallButton::Yes};
    EXPECT_THROW(list->install(), InstallUserCancelException);
    EXPECT_EQ(second->installs, 1) << "nothing after the terminated item is touched";
}

TEST_F(ConfTree, AStoppedCheckSkipsTheRestOfItsParent)
{
    auto *group = item(list.get(), "group", 0);
    for (const char *name : {"a", "b", "c", "d"})
        item(group, name, 0);
    // Children are checked from last to first: "b" is the third.
    static_cast<ConfFailingItem *>(group->children()[1])->stopCheck = true;
    QList<int> skipped;
    QObject::connect(list.get(), &InstallConfigurationList::skipped, [&](int count) { skipped.append(count); });
    EXPECT_FALSE(list->checkInstalled());
    EXPECT_EQ(skipped, (QList<int>{4, 5}));
}

TEST_F(ConfTree, TheRecordIsUtf8XmlAndReadsBack)
{
    application->setMode(InstallApplication::Typical);
    auto *group = item(list.get(), "group", 0);
    auto *archive = new InstallArchiveConfigurationItem(QStringLiteral("bin"), QStringLiteral("$(DestDir)/bin"),
                                                        group, QStringLiteral("Binary Files"), QString(), 0, true,
                                                        InstallConfigurationItem::allSystems, 3);
    const QStringList names{QStringLiteral("kestrum"), QStringLiteral("données/Ωmega é.txt"),
                            QStringLiteral("with & <markup> \"quotes\"")};
    archive->setFiles(names);
    archive->setInstalled(InstallConfigurationItem::partiallyInstalled);
    const QString path = dir.filePath(QStringLiteral("IConf.xml"));
    ASSERT_TRUE(list->saveConfiguration(path));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<!DOCTYPE Install>"));
    EXPECT_TRUE(text.contains("<configuration>"));
    EXPECT_TRUE(text.contains("<InstallConfigurationList "));
    EXPECT_TRUE(text.contains("<InstallArchiveConfigurationItem "));
    EXPECT_TRUE(text.contains("installed=\"1\""));
    EXPECT_TRUE(text.contains("name=\"unnamed\""));
    EXPECT_TRUE(text.contains(QStringLiteral("Ωmega").toUtf8()));
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    if (!lint.waitForFinished(10000))
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().constData();

    InstallConfigurationList again(macros, *registry);
    auto *againGroup = item(&again, "group", 0);
    auto *againArchive = new InstallArchiveConfigurationItem(
        QStringLiteral("bin"), QStringLiteral("$(DestDir)/bin"), againGroup, QStringLiteral("Binary Files"), QString(),
        0, true, InstallConfigurationItem::allSystems, 3);
    EXPECT_TRUE(again.loadConfiguration(path));
    EXPECT_EQ(againArchive->files(), names);
    EXPECT_TRUE(againArchive->filesKnown());
    EXPECT_EQ(againArchive->installed(), InstallConfigurationItem::partiallyInstalled);
}

TEST_F(ConfTree, ARecordOfAnotherShapeReadsUpToTheDifference)
{
    auto *first = item(list.get(), "first", 0);
    item(list.get(), "second", 0);
    item(list.get(), "third", 0);
    for (InstallConfigurationItem *child : list->children())
        child->setInstalled(InstallConfigurationItem::fullyInstalled);
    const QString path = dir.filePath(QStringLiteral("IConf.xml"));
    ASSERT_TRUE(list->saveConfiguration(path));
    (void)first;

    // One item fewer reads everything it has; one item more stops at it.
    InstallConfigurationList smaller(macros, *registry);
    item(&smaller, "first", 0);
    EXPECT_TRUE(smaller.loadConfiguration(path));

    InstallConfigurationList other(macros, *registry);
    auto *a = item(&other, "first", 0);
    auto *b = new InstallArchiveConfigurationItem(QStringLiteral("x"), QStringLiteral("$(DestDir)/x"), &other,
                                                  QStringLiteral("x"), QString(), 0, true,
                                                  InstallConfigurationItem::allSystems, 3);
    EXPECT_FALSE(other.loadConfiguration(path));
    EXPECT_EQ(a->installed(), InstallConfigurationItem::fullyInstalled);
    EXPECT_EQ(b->installed(), InstallConfigurationItem::notInstalled);

    EXPECT_FALSE(other.loadConfiguration(dir.filePath(QStringLiteral("missing.xml"))));
    QFile broken(dir.filePath(QStringLiteral("broken.xml")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray("<configuration>").repeated(1) + QByteArray(5000, 'x'));
    broken.close();
    EXPECT_FALSE(other.loadConfiguration(broken.fileName()));
}

} // namespace
