// The installer's macros: the start set, expansion to a fixed point, path cleaning, registry
// keys, the bound on self-reference, and the locate loop.

#include "install/InstallException.h"
#include "install/InstallMacros.h"
#include "install/tests/InstallTestSupport.h"
#include "testing/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(InstallMacros, TheStartMacrosExistWithTheirKinds)
{
    InstallMacros macros;
    macros.defineDefaults(QStringLiteral("/opt/media/bin/setup"));
    const QStringList plain{"Company", "Product", "Version"};
    const QStringList paths{"SrcDir",     "DestDir", "ProgramFolderDir", "InstallerDir", "ProductRegKey",
                            "SrcInstallerDir", "CurrentDir", "OSRootDir", "OSDir", "OSArch", "OSAppDir",
                            "OSConfigDir", "HomeDir", "TmpDir"};
    EXPECT_EQ(macros.names().size(), 17);
    for (const QString &name : plain)
        EXPECT_EQ(macros.kind(name), InstallMacros::Plain) << name.toStdString();
    for (const QString &name : paths)
        EXPECT_EQ(macros.kind(name), InstallMacros::Path) << name.toStdString();
    EXPECT_EQ(macros.value(QStringLiteral("Company")), QStringLiteral("Drevik Limited"));
    EXPECT_EQ(macros.value(QStringLiteral("Product")), QStringLiteral("Tarvex for MSP430"));
    EXPECT_EQ(macros.value(QStringLiteral("Version")), QStringLiteral("3.1"));
    EXPECT_EQ(macros.expand(QStringLiteral("$(SrcDir)")), QStringLiteral("/opt/media"));
    EXPECT_EQ(macros.expand(QStringLiteral("$(OSRootDir)")), QStringLiteral("/"));
    EXPECT_EQ(macros.expand(QStringLiteral("$(DestDir)")),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                  + QStringLiteral("/Drevik Limited/Tarvex for MSP430 3.1"));
    EXPECT_EQ(macros.expand(QStringLiteral("$(InstallerDir)")), macros.expand(QStringLiteral("$(DestDir)/bin")));
    EXPECT_EQ(macros.expand(QStringLiteral("$(ProductRegKey)")), QStringLiteral("Drevik/Tarvex for MSP430"));
    EXPECT_EQ(macros.expand(QStringLiteral("$(HomeDir)")), QDir::homePath());
}

TEST(InstallMacros, ExpansionReachesAFixedPointWhateverTheOrder)
{
    // "A" sorts first but names the last one defined; plain values keep their references too.
    InstallMacros macros;
    macros.setMacro(QStringLiteral("A"), QStringLiteral("[$(M)]"));
    macros.setMacro(QStringLiteral("M"), QStringLiteral("$(Z)-$(Z)"));
    macros.setMacro(QStringLiteral("Z"), QStringLiteral("z"));
    EXPECT_EQ(macros.expand(QStringLiteral("$(A) and $(Z)")), QStringLiteral("[z-z] and z"));
    EXPECT_EQ(macros.value(QStringLiteral("A")), QStringLiteral("[$(M)]"));
}

TEST(InstallMacros, UnknownNamesStayAsWritten)
{
    InstallMacros macros;
    macros.setMacro(QStringLiteral("Known"), QStringLiteral("k"));
    const struct {
        const char *text;
        const char *expanded;
    } cases[] = {
        {"$(Unknown)/$(Known)", "$(Unknown)/k"},
        {"$(Known", "$(Known"},
        {"$()$(Known)", "$()k"},
        {"$$(Known))", "$k)"},
        {"no macros", "no macros"},
        {"$(known)", "$(known)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(macros.expand(QString::fromLatin1(c.text)), QString::fromLatin1(c.expanded)) << c.text;
    // Looking the name up makes an empty entry; expanding never does.
    EXPECT_FALSE(macros.contains(QStringLiteral("Unknown")));
    EXPECT_EQ(macros.value(QStringLiteral("Unknown")), QString());
    EXPECT_TRUE(macros.contains(QStringLiteral("Unknown")));
    EXPECT_EQ(macros.kind(QStringLiteral("Unknown")), InstallMacros::Plain);
}

TEST(InstallMacros, PathMacrosAreCleanedAndPlainOnesKeptAsStored)
{
    InstallMacros macros;
    macros.setPathMacro(QStringLiteral("P"), QStringLiteral("/a/./b/../c//d/"));
    macros.setMacro(QStringLiteral("T"), QStringLiteral("/a/./b/../c"));
    EXPECT_EQ(macros.value(QStringLiteral("P")), QStringLiteral("/a/c/d"));
    EXPECT_EQ(macros.expand(QStringLiteral("$(P)")), QStringLiteral("/a/c/d"));
    EXPECT_EQ(macros.expand(QStringLiteral("$(T)")), QStringLiteral("/a/./b/../c"));
    // Setting a path macro again keeps its kind.
    macros.setMacro(QStringLiteral("P"), QStringLiteral("x\\y/./z"));
    EXPECT_EQ(macros.kind(QStringLiteral("P")), InstallMacros::Path);
    EXPECT_EQ(macros.value(QStringLiteral("P")), QStringLiteral("x/y/z"));
    // ".." in a value climbs over what the reference names, not over the reference.
    macros.setPathMacro(QStringLiteral("Base"), QStringLiteral("/srv/tree/sub"));
    macros.setPathMacro(QStringLiteral("Up"), QStringLiteral("$(Base)/../other"));
    EXPECT_EQ(macros.expand(QStringLiteral("$(Up)")), QStringLiteral("/srv/tree/other"));
}

TEST(InstallMacros, RegistryKeysUseSlashesAndStartAtTheRoot)
{
    EXPECT_EQ(InstallMacros::registryKey(QStringLiteral("A\\B/C")), QStringLiteral("/A/B/C"));
    EXPECT_EQ(InstallMacros::registryKey(QStringLiteral("Drevik Limited\\Tarvex for MSP430/Installer/3.1")),
              QStringLiteral("/Drevik Limited/Tarvex for MSP430/Installer/3.1"));
    EXPECT_EQ(InstallMacros::registryKey(QStringLiteral("/x")), QStringLiteral("/x"));
}

TEST(InstallMacros, AMacroThatRefersToItselfIsRefused)
{
    InstallMacros macros;
    // DestDir as a user might type it on the destination page.
    macros.setPathMacro(QStringLiteral("DestDir"), QStringLiteral("$(DestDir)/more"));
    EXPECT_THROW(macros.expand(QStringLiteral("$(DestDir)/bin")), InstallException);
    // Through another macro, and growing on each round.
    macros.setMacro(QStringLiteral("A"), QStringLiteral("$(B)$(B)"));
    macros.setMacro(QStringLiteral("B"), QStringLiteral("$(A)"));
    try {
        macros.expand(QStringLiteral("$(A)"));
        FAIL() << "no exception";
    } catch (const InstallException &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("refers to itself"))) << error.message().toStdString();
    }
    // The same macro twice side by side is no self-reference.
    macros.setMacro(QStringLiteral("C"), QStringLiteral("c"));
    macros.setMacro(QStringLiteral("D"), QStringLiteral("$(C)$(C)"));
    EXPECT_EQ(macros.expand(QStringLiteral("$(D)")), QStringLiteral("cc"));
}

TEST(InstallMacros, ExpansionThatGrowsWithoutBoundStops)
{
    InstallMacros macros;
    // Twenty-one levels that each double: two million characters.
    macros.setMacro(QStringLiteral("L0"), QStringLiteral("x"));
    for (int i = 1; i <= 21; ++i)
        macros.setMacro(QStringLiteral("L%1").arg(i), QStringLiteral("$(L%1)$(L%1)").arg(i - 1));
    EXPECT_THROW(macros.expand(QStringLiteral("$(L21)")), InstallException);
    EXPECT_EQ(macros.expand(QStringLiteral("$(L4)")).size(), 16);
}

TEST(InstallMacros, LocatingAFileChangesTheFolderMacroOrGivesUp)
{
    QTemporaryDir media;
    ASSERT_TRUE(QDir().mkpath(media.filePath(QStringLiteral("disk/bin"))));
    QFile file(media.filePath(QStringLiteral("disk/bin/kestrum")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    InstallMacros macros;
    macros.setPathMacro(QStringLiteral("SrcDir"), media.filePath(QStringLiteral("elsewhere")));
    RecordingPrompter prompter;
    // The dialog of the installation folder changes the macro and hands the path back as it was.
    prompter.locator = [&](QString &) {
        macros.setMacro(QStringLiteral("SrcDir"), media.filePath(QStringLiteral("disk")));
        return true;
    };
    EXPECT_EQ(macros.locateFile(QStringLiteral("$(SrcDir)/bin/kestrum")), file.fileName());
    EXPECT_EQ(prompter.located, QStringList{QStringLiteral("$(SrcDir)/bin/kestrum")});

    // An existing file asks nothing.
    prompter.located.clear();
    EXPECT_EQ(macros.locateFile(QStringLiteral("$(SrcDir)/bin/kestrum")), file.fileName());
    EXPECT_TRUE(prompter.located.isEmpty());

    // Cancel names the file that is missing.
    prompter.locator = nullptr;
    try {
        macros.locateFile(QStringLiteral("$(SrcDir)/bin/missing-tool"));
        FAIL() << "no exception";
    } catch (const InstallException &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Cannot find file 'missing-tool'"));
    }
}

TEST(InstallMacros, AOneFileLocateHandsBackTheNewPath)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("found.txt"));
    QFile file(real);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    InstallMacros macros;
    RecordingPrompter prompter;
    int rounds = 0;
    // The first answer names another missing file: the loop asks again.
    prompter.locator = [&](QString &path) {
        path = ++rounds == 1 ? dir.filePath(QStringLiteral("still-missing")) : real;
        return true;
    };
    EXPECT_EQ(macros.locateFile(dir.filePath(QStringLiteral("lost.txt"))), real);
    EXPECT_EQ(rounds, 2);
}
