// The registry store and the installations finder against real files: fixture registries
// written as the installer writes them, installation roots with and without "version.txt",
// solution files, and the facts the launcher decides with.
#include "core/ApplicationPaths.h"
#include "core/Installations.h"
#include "core/ProductIdentity.h"
#include "core/RegistryStore.h"
#include "testing/FakeInstallations.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

const QString msp430 = QStringLiteral("Tarvex for MSP430");

QStringList describe(const KestInstallations &installations)
{
    QStringList rows;
    for (const auto &installation : installations.installations())
        rows.append(installation->productName() + QLatin1Char(' ') + installation->version().toString(true, true, true)
                    + (installation->isRunningProgram() ? QStringLiteral(" (running)") : QString()));
    return rows;
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

TEST(RegistryStoreTest, KeepsKeysAndListsSubkeysAcrossSaves)
{
    FakeInstallations fake;
    EXPECT_EQ(RegistryStore::defaultFile(), fake.path() + "/config/Drevik/registry.xml");
    {
        RegistryStore registry;
        registry.setValue("Drevik/B/Installer/1.0/DestDir", "/opt/b");
        registry.setValue("Drevik/A/Installer/2.0/DestDir", "/opt/a2");
        registry.setValue("Drevik/A/Installer/1.5/DestDir", "/opt/a1");
        registry.setValue("Drevik/A/Value", "direct");
        ASSERT_TRUE(registry.save());
    }
    RegistryStore registry;
    EXPECT_EQ(registry.subkeys("Drevik"), QStringList({"A", "B"}));
    EXPECT_EQ(registry.subkeys("Drevik/A/"), QStringList({"Installer"}));
    EXPECT_EQ(registry.subkeys("Drevik/A/Installer"), QStringList({"1.5", "2.0"}));
    EXPECT_EQ(registry.subkeys("Drevik/Missing"), QStringList());
    EXPECT_EQ(registry.value("Drevik/A/Installer/2.0/DestDir"), "/opt/a2");
    EXPECT_EQ(registry.value("Drevik/A/Installer/9.9/DestDir", "none"), "none");

    registry.removeKey("Drevik/A/Installer/1.5");
    EXPECT_EQ(registry.subkeys("Drevik/A/Installer"), QStringList({"2.0"}));
    ASSERT_TRUE(registry.save());
    EXPECT_EQ(RegistryStore().subkeys("Drevik/A/Installer"), QStringList({"2.0"}));
}

TEST(RegistryStoreTest, SavingKeepsWhatAnotherProgramStoredMeanwhile)
{
    FakeInstallations fake;
    RegistryStore launcher;
    fake.record("Tarvex for AVR", "3.0", "/opt/avr");  // the installer, after the launcher read the file
    launcher.setValue("Drevik/Kestrum Launcher/Last Selected/9/Product", msp430);
    ASSERT_TRUE(launcher.save());
    RegistryStore after;
    EXPECT_EQ(after.value("Drevik/Tarvex for AVR/Installer/3.0/DestDir"), "/opt/avr");
    EXPECT_EQ(after.value("Drevik/Kestrum Launcher/Last Selected/9/Product"), msp430);
}

TEST(RegistryStoreTest, DamagedFileGivesAnEmptyStore)
{
    FakeInstallations fake;
    QDir().mkpath(fake.path() + "/config/Drevik");
    writeFile(RegistryStore::defaultFile(), "<settings><setting name=");
    RegistryStore registry;
    EXPECT_TRUE(registry.subkeys("Drevik").isEmpty());
}

TEST(InstallationsTest, ScanListsEveryProductByNameThenNewestFirst)
{
    FakeInstallations fake;
    fake.record("Tarvex for AVR", "3.0", fake.makeRoot("avr30"));
    fake.record("Tarvex for AVR", "3.2", fake.makeRoot("avr32"));
    fake.record("Tarvex for 8051", "2.1", fake.makeRoot("c51"));
    fake.record(msp430, "3.1", fake.makeRoot("msp"));

    KestInstallations all;
    all.scan(0, false);
    EXPECT_EQ(describe(all), QStringList({"Tarvex for 8051 2.1", "Tarvex for AVR 3.2", "Tarvex for AVR 3.0",
                                          "Tarvex for MSP430 3.1"}));
    EXPECT_EQ(all.at(1)->executable(), fake.path() + "/avr32/bin/kestrum");

    KestInstallations latest;
    latest.scan(0, true);
    EXPECT_EQ(describe(latest), QStringList({"Tarvex for 8051 2.1", "Tarvex for AVR 3.2", "Tarvex for MSP430 3.1"}));

    KestInstallations avr;
    avr.scan(2, false);
    EXPECT_EQ(describe(avr), QStringList({"Tarvex for AVR 3.2", "Tarvex for AVR 3.0"}));
}

TEST(InstallationsTest, RunningProgramIsAddedOnlyWhenNotFoundAndWanted)
{
    const QString running = msp430 + QLatin1Char(' ') + QStringLiteral("3.1.2.2020020304.41266 (running)");
    FakeInstallations fake;
    fake.record("Tarvex for AVR", "3.0", fake.makeRoot("avr"));

    KestInstallations all;
    all.scan(0, false);
    EXPECT_EQ(describe(all), QStringList({"Tarvex for AVR 3.0", running}));
    EXPECT_EQ(all.at(1)->executable(), moduleFilePath());
    EXPECT_TRUE(isRunningInstallation(*all.at(1)));

    KestInstallations ours;
    ours.scan(productNumber(), false);
    EXPECT_EQ(describe(ours), QStringList({running}));

    KestInstallations other;
    other.scan(2, false);
    EXPECT_EQ(describe(other), QStringList({"Tarvex for AVR 3.0"}));

    // Registered under the running two-part version: found, not added again.
    fake.record(msp430, versionText(), fake.makeRoot("msp"));
    KestInstallations found;
    found.scan(0, false);
    EXPECT_EQ(describe(found), QStringList({"Tarvex for AVR 3.0", "Tarvex for MSP430 3.1"}));
    EXPECT_TRUE(isRunningInstallation(*found.at(1)));
    EXPECT_FALSE(isRunningInstallation(*found.at(0)));
}

TEST(InstallationsTest, AddInstallationAnswersFoundSelf)
{
    FakeInstallations fake;
    const QString executable = fake.makeRoot("msp") + "/bin/kestrum";
    KestInstallations installations;
    EXPECT_TRUE(installations.addInstallation(msp430, "3.1", executable));
    EXPECT_FALSE(installations.addInstallation(msp430, "3.0", executable));
    EXPECT_FALSE(installations.addInstallation("Tarvex for AVR", "3.1", executable));
    EXPECT_FALSE(installations.addInstallation(msp430, "3.1", fake.path() + "/nowhere/bin/kestrum"));
    EXPECT_EQ(installations.size(), 3u);
}

TEST(InstallationsTest, EqualRecordsPutTheLaterArrivalFirst)
{
    FakeInstallations fake;
    KestInstallations installations;
    installations.addInstallation("P", "1.0", fake.makeRoot("first") + "/bin/kestrum");
    installations.addInstallation("P", "1.0", fake.makeRoot("second") + "/bin/kestrum");
    installations.addInstallation("P", "2.0", fake.makeRoot("third") + "/bin/kestrum");
    ASSERT_EQ(installations.size(), 3u);
    EXPECT_EQ(installations.at(0)->executable(), fake.path() + "/third/bin/kestrum");
    EXPECT_EQ(installations.at(1)->executable(), fake.path() + "/second/bin/kestrum");
    EXPECT_EQ(installations.at(2)->executable(), fake.path() + "/first/bin/kestrum");
}

TEST(InstallationsTest, VersionFileAndBadRecords)
{
    FakeInstallations fake;
    const QByteArray stated = "3.4.7\nnotes\n";
    const QByteArray empty = "";
    fake.record("Tarvex for AVR", "3.0", fake.makeRoot("stated", &stated));
    fake.record("Tarvex for Z80", "1.2", fake.makeRoot("empty", &empty));
    fake.record("Tarvex for 6502", "1.0", fake.path() + "/not-installed");
    RegistryStore registry;
    registry.setValue("Drevik/Tarvex for 68000/Installer/2.0/Other", "no root");  // no DestDir
    registry.save();

    KestInstallations installations;
    installations.scan(0, false);
    const QString running = msp430 + QLatin1Char(' ') + QStringLiteral("3.1.2.2020020304.41266 (running)");
    EXPECT_EQ(describe(installations), QStringList({"Tarvex for AVR 3.4.7", running, "Tarvex for Z80 1.2"}));
}

TEST(InstallationsTest, ProductNamesForTargets)
{
    EXPECT_EQ(productNamesForTarget(0).size(), 19);
    EXPECT_EQ(productNamesForTarget(0).removeDuplicates(), 0);
    EXPECT_EQ(productNamesForTarget(productNumber()), QStringList({productFamilyTitle()}));
    EXPECT_EQ(productNamesForTarget(19).size(), 1);
    EXPECT_TRUE(productNamesForTarget(20).isEmpty());
    EXPECT_TRUE(productNamesForTarget(-1).isEmpty());
}

TEST(InstallationsTest, SolutionFilesAndTheirTarget)
{
    EXPECT_TRUE(isSolutionFile("/p/my.app.kxp"));
    EXPECT_TRUE(isSolutionFile("/p/app.kxp"));
    EXPECT_FALSE(isSolutionFile("/p/app.kxp.bak"));
    EXPECT_FALSE(isSolutionFile("/p.kxp/app"));
    EXPECT_FALSE(isSolutionFile("/p/kxp"));

    FakeInstallations fake;
    const struct {
        const char *content;
        int target;
    } cases[] = {
        {"<Kestrum_Project_File target=\"9\"/>", 9},
        {"<Kestrum_Project_File target=\"2\"><project/></Kestrum_Project_File>", 2},
        {"<Kestrum_Project_File target=\"nine\"/>", 0},
        {"<Kestrum_Project_File target=\"9x\"/>", 0},
        {"<Kestrum_Project_File/>", 0},
        {"<Kestrum_Project_File target=\"9\"", 0},
        {"", 0},
    };
    for (const auto &c : cases) {
        const QString file = writeFile(fake.path() + "/case.kxp", c.content);
        EXPECT_EQ(solutionTargetId(file), c.target) << c.content;
    }
    EXPECT_EQ(solutionTargetId(fake.path() + "/missing.kxp"), 0);
}

TEST(InstallationsTest, DisableLauncherFromVersion21WithRevision)
{
    const struct {
        const char *version;
        bool accepts;
    } cases[] = {{"2.1", false}, {"2.1.5", true}, {"2.1.0", true}, {"3.0", true}, {"2.2", true},
                 {"2.0.9", false}, {"1.9", false}, {"3", true}, {"2", false}};
    for (const auto &c : cases)
        EXPECT_EQ(acceptsDisableLauncher(PackageVersion::parse(c.version)), c.accepts) << c.version;
}

TEST(InstallationsTest, LaunchStartsTheExecutableWithTheArguments)
{
    FakeInstallations fake;
    const QString root = fake.makeRoot("avr");
    const Installation installation("Tarvex for AVR", PackageVersion::parse("3.0"), root + "/bin/kestrum");
    ASSERT_TRUE(installation.launch({"/p/my file.kxp", "-disable-launcher"}));
    EXPECT_EQ(FakeInstallations::startedWith(root), QStringList({"/p/my file.kxp", "-disable-launcher"}));

    const Installation missing("X", PackageVersion::parse("1.0"), fake.path() + "/none/bin/kestrum");
    EXPECT_FALSE(missing.launch({"/p/a.kxp"}));
}

} // namespace
