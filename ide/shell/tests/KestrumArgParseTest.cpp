// The IDE's command line: options acting in their pass, -D and -set-setting forms, the file
// argument, and the error text start-up shows in its "Command Line Error" box.

#include "ide/commands/Actions.h"
#include "ide/shell/KestrumArgParse.h"
#include "properties/EnvironmentSettings.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Both passes of start-up over the words; returns the error count after pass 0.
int parseBoth(KestrumArgParse &parser, std::vector<const char *> words)
{
    parser.parse(int(words.size()), words.data(), 0);
    const int errors = parser.errorCount();
    parser.parse(int(words.size()), words.data(), 1);
    return errors;
}

using Pairs = QList<QPair<QString, QString>>;

} // namespace

TEST(KestrumArgParse, OptionsSetTheirMembers)
{
    KestrumArgParse parser;
    setCrashTestEnabled(false);
    EXPECT_EQ(parseBoth(parser, {"-gcc", "-noclang", "-noindex", "-nostyle", "-disable-launcher", "-save-settings-off",
                                 "-permit-multiple-kest-instances", "-disable-crash-handler", "-enable-crash-test",
                                 "-templatesfile", "t.xml", "-packagesdir", "/opt/packages"}),
              0);
    EXPECT_TRUE(parser.gccFlavour);
    EXPECT_FALSE(parser.clFlavour);
    EXPECT_FALSE(parser.hostFlavour);
    EXPECT_TRUE(parser.noClang);
    EXPECT_TRUE(parser.noIndex);
    EXPECT_TRUE(parser.noStyle);
    EXPECT_FALSE(parser.launcherEnabled);
    EXPECT_FALSE(parser.saveSettings);
    EXPECT_TRUE(parser.permitMultipleInstances);
    EXPECT_TRUE(parser.disableCrashHandler);
    EXPECT_TRUE(crashTestEnabled());
    EXPECT_EQ(parser.templatesFile, QStringLiteral("t.xml"));
    EXPECT_EQ(parser.packagesDir, QStringLiteral("/opt/packages"));
    setCrashTestEnabled(false);
}

TEST(KestrumArgParse, EachOptionActsInItsOwnPass)
{
    KestrumArgParse parser;
    std::vector<const char *> words = {"-gcc", "-packagesdir", "/p"};
    parser.parse(int(words.size()), words.data(), 0);
    EXPECT_FALSE(parser.gccFlavour) << "a pass-1 switch";
    EXPECT_EQ(parser.packagesDir, QStringLiteral("/p")) << "a pass-0 option";
    parser.parse(int(words.size()), words.data(), 1);
    EXPECT_TRUE(parser.gccFlavour);
}

TEST(KestrumArgParse, DefinesAndSettingOverrides)
{
    KestrumArgParse parser;
    EXPECT_EQ(parseBoth(parser, {"-D", "BOARD=launchpad", "-D", "DEBUG", "-D", "EMPTY=", "-D", "BOARD=custom", "-D",
                                 "A=b=c", "-set-setting", "Environment/Splash Screen=0", "-set-setting", "a=b=c",
                                 "-set-setting", "key=", "-set-setting", "Environment/Status Bar=false"}),
              0);
    EXPECT_EQ(parser.defines, (Pairs{{"BOARD", "launchpad"}, {"DEBUG", ""}, {"EMPTY", ""}, {"BOARD", "custom"},
                                     {"A", "b=c"}}));
    EXPECT_EQ(parser.settingOverrides,
              (Pairs{{"Environment/Splash Screen", "0"}, {"Environment/Status Bar", "false"}}));
}

TEST(KestrumArgParse, TheLastPlainArgumentIsTheFileMadeAbsolute)
{
    KestrumArgParse parser;
    EXPECT_EQ(parseBoth(parser, {"first.c", "sub/../second.c"}), 0);
    EXPECT_EQ(parser.fileName, QDir::cleanPath(QDir::currentPath() + QStringLiteral("/second.c")));
}

TEST(KestrumArgParse, ErrorsAreCountedInPassZeroWithTheirText)
{
    struct Case {
        std::vector<const char *> words;
        const char *text;
    };
    const Case cases[] = {
        {{"-nosuch", "main.c"}, "kestrum: error: unrecognised option -nosuch\n"},
        {{"main.c", "-D"}, "kestrum: error: expected argument for option -D\n"},
    };
    for (const Case &c : cases) {
        KestrumArgParse parser;
        std::vector<const char *> words = c.words;
        parser.parse(int(words.size()), words.data(), 0);
        EXPECT_EQ(parser.errorCount(), 1) << c.text;
        EXPECT_EQ(parser.errorText(), QString::fromLatin1(c.text));
    }
}

TEST(KestrumArgParse, RootUserDirectoryReplacesTheEnvironment)
{
    QTemporaryDir dir;
    KestrumArgParse parser;
    const QByteArray path = dir.path().toLocal8Bit();
    std::vector<const char *> words = {"-rootuserdir", path.constData()};
    parser.parse(int(words.size()), words.data(), 0);
    EXPECT_EQ(rootUserDirectory(), dir.path());
    setRootUserDirectory(QString());
}
