#include "CommandsTestSupport.h"

#include "core/ProductIdentity.h"
#include "ide/commands/GUIBuilder.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(TARVEX_TEST_DATA "/") + QLatin1String(name);
}

struct LoadedBuilder : ::testing::Test {
    QApplication &app = commandsTestApp();  // before any widget member
    GUIBuilder builder;
    void SetUp() override
    {
        commandsTestApp();
        ASSERT_TRUE(builder.load(fixture("schemes.xml")));
    }
};

} // namespace

TEST(GUIBuilderFixtures, AreWellFormedForAnIndependentParser)
{
    const QString xmllint = QStringLiteral("xmllint");
    for (const char *name : {"schemes.xml", "commands.xml", "building.xml"}) {
        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--noout"), fixture(name)});
        ASSERT_TRUE(lint.waitForFinished(60000)) << name;
        EXPECT_EQ(lint.exitCode(), 0) << name << lint.readAllStandardError().constData();
    }
    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), fixture("broken.xml")});
    ASSERT_TRUE(lint.waitForFinished(60000));
    EXPECT_NE(lint.exitCode(), 0);
}

TEST_F(LoadedBuilder, MessageSchemeTextsExpandOnlyTheProductAndOwner)
{
    EXPECT_EQ(builder.text(QStringLiteral("BuildBuildProject.text")), QStringLiteral("&Build Project"));
    EXPECT_EQ(builder.text(QStringLiteral("BuildBuildProject.tip")), QStringLiteral("Build with Kestrum"));
    EXPECT_EQ(builder.text(QStringLiteral("BuildBuildProject.status")),
              QStringLiteral("Built by Drevik Limited into $(KestDir)/bin"));
    // A field without character data is an empty text, not a missing one.
    EXPECT_TRUE(builder.hasText(QStringLiteral("BuildBuildProject.empty")));
    EXPECT_TRUE(builder.text(QStringLiteral("BuildBuildProject.empty")).isEmpty());
}

TEST_F(LoadedBuilder, OnlyTheFirstMessageSchemeIsRead)
{
    EXPECT_TRUE(builder.text(QStringLiteral("SecondScheme.text")).isNull());
    EXPECT_TRUE(builder.text(QStringLiteral("Ignored.text")).isNull());
    EXPECT_TRUE(builder.text(QStringLiteral("NoSuchCommand.text")).isNull());
    EXPECT_FALSE(builder.hasText(QStringLiteral("NoSuchCommand.text")));
}

TEST_F(LoadedBuilder, KeySchemeOverridesMessagesAndIsNotExpanded)
{
    EXPECT_EQ(builder.text(QStringLiteral("BuildBuildProject.key")), QStringLiteral("F7 $(KEST_NAME)"));
    EXPECT_EQ(builder.text(QStringLiteral("BuildBuildProject.alt")), QStringLiteral("Ctrl+Shift+B"));
}

TEST_F(LoadedBuilder, OnlyTheOffice2007ColourSchemeIsRead)
{
    EXPECT_EQ(builder.color(QStringLiteral("border")), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(builder.color(QStringLiteral("face")), QColor(0, 255, 0));  // the later entry wins
    EXPECT_FALSE(builder.color(QStringLiteral("missing")).isValid());
    EXPECT_EQ(builder.classEntry(QStringLiteral("QToolButton")).attribute(QStringLiteral("background")),
              QStringLiteral("face"));
    EXPECT_EQ(builder.elementEntry(QStringLiteral("MainRibbon")).attribute(QStringLiteral("background")),
              QStringLiteral("border"));
    EXPECT_TRUE(builder.elementEntry(QStringLiteral("x")).isNull());
}

TEST_F(LoadedBuilder, InstallsItselfAsStringProviderAndColourScheme)
{
    ASSERT_EQ(guiBuilder(), &builder);
    ASSERT_NE(stringProvider(), nullptr);
    EXPECT_EQ(stringProvider()->text(QStringLiteral("FileOpen.text")), QStringLiteral("&Open..."));
    EXPECT_TRUE(stringProvider()->text(QStringLiteral("FileOpen.missing")).isEmpty());
    EXPECT_EQ(kitColorScheme(), static_cast<KitColorScheme *>(&builder));
    EXPECT_EQ(kitColor(QStringLiteral("border"), Qt::black), QColor(0x10, 0x20, 0x30));
    const KestLinearGradient gradient = builder.schemeGradient(QStringLiteral("t=border/0.5=face"));
    EXPECT_EQ(gradient.edgeColor(KestLinearGradient::TopEdge), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(gradient.stops().value(0.5f), QColor(0, 255, 0));
}

TEST(GUIBuilderLoad, GivesUpItsGlobalRolesWhenDestroyed)
{
    {
        GUIBuilder builder;
        EXPECT_EQ(guiBuilder(), &builder);
    }
    EXPECT_EQ(guiBuilder(), nullptr);
    EXPECT_EQ(stringProvider(), nullptr);
    EXPECT_EQ(kitColorScheme(), nullptr);
    EXPECT_TRUE(guiText(QStringLiteral("FileOpen.text")).isNull());
}

TEST_F(LoadedBuilder, ADefinitionAddedToTheDocumentIsFound)
{
    // A look-up first, so that the names are indexed before the document changes.
    EXPECT_TRUE(builder.findDefinition(QStringLiteral("Added")).isNull());
    QDomDocument &document = builder.document();
    QDomElement added = document.createElement(QStringLiteral("definemenu"));
    added.setAttribute(QStringLiteral("name"), QStringLiteral("Added"));
    document.documentElement().appendChild(added);
    EXPECT_EQ(builder.findDefinition(QStringLiteral("Added")), added);
    EXPECT_EQ(builder.findDefinition(QStringLiteral("Nested")).attribute(QStringLiteral("caption")), QStringLiteral("First"));
    // Loading again reads the file's definitions alone.
    ASSERT_TRUE(builder.load(fixture("schemes.xml")));
    EXPECT_TRUE(builder.findDefinition(QStringLiteral("Added")).isNull());
}

TEST(GUIBuilderLoad, MissingOrIllFormedDescriptionFails)
{
    GUIBuilder builder;
    EXPECT_FALSE(builder.load(fixture("no-such-file.xml")));
    EXPECT_FALSE(builder.load(fixture("broken.xml")));
    EXPECT_TRUE(builder.text(QStringLiteral("A.text")).isNull());
}

TEST_F(LoadedBuilder, FindsTheFirstDefinitionInDocumentOrder)
{
    const QDomElement nested = builder.findDefinition(QStringLiteral("Nested"));
    EXPECT_EQ(nested.tagName(), QStringLiteral("defineanything"));
    EXPECT_EQ(nested.attribute(QStringLiteral("caption")), QStringLiteral("First"));
    EXPECT_TRUE(builder.findDefinition(QStringLiteral("Nowhere")).isNull());
    EXPECT_EQ(builder.definitionNames(QStringLiteral("definetoolbar")),
              QStringList({QStringLiteral("Standard"), QStringLiteral("Debug")}));
    EXPECT_EQ(builder.toolbarNames(), builder.definitionNames(QStringLiteral("definetoolbar")));
}

TEST(GUIBuilderDictionary, NamesUpToTheFirstColonAndLastEntryWins)
{
    commandsTestApp();
    GUIBuilder::clearDictionary();
    QObject flat;
    flat.setObjectName(QStringLiteral("FindLineEdit:flat"));
    GUIBuilder::registerObject(&flat);
    EXPECT_EQ(GUIBuilder::findObject(QStringLiteral("FindLineEdit")), &flat);
    EXPECT_EQ(GUIBuilder::findObject(QStringLiteral("FindLineEdit:flat")), nullptr);

    QObject first;
    auto second = std::make_unique<QObject>();
    first.setObjectName(QStringLiteral("Twice"));
    second->setObjectName(QStringLiteral("Twice"));
    GUIBuilder::registerObject(&first);
    GUIBuilder::registerObject(second.get());
    EXPECT_EQ(GUIBuilder::findObject(QStringLiteral("Twice")), second.get());
    // A destroyed entry drops out instead of dangling.
    second.reset();
    EXPECT_EQ(GUIBuilder::findObject(QStringLiteral("Twice")), &first);

    GUIBuilder::registerObjectAs(&first, QStringLiteral("Alias"));
    EXPECT_EQ(GUIBuilder::findObject(QStringLiteral("Alias")), &first);
    GUIBuilder::clearDictionary();
}

TEST_F(LoadedBuilder, MenuPathsNameEveryCaptionWithoutAmpersands)
{
    MessageCatcher messages;
    EXPECT_EQ(actionMenuPath(QStringLiteral("Deep")), QStringLiteral("File > Deep Menu > Inner > &Deep"));
    EXPECT_EQ(actionMenuPath(QStringLiteral("FileOpen")), QStringLiteral("File > &Open..."));
    EXPECT_TRUE(messages.debugs.isEmpty());

    EXPECT_EQ(actionMenuPath(QStringLiteral("TopLevel")), QStringLiteral("Top"));
    EXPECT_TRUE(actionMenuPath(QStringLiteral("Orphan")).isNull());
    EXPECT_TRUE(actionMenuPath(QStringLiteral("Unknown")).isNull());
    EXPECT_EQ(messages.debugs,
              QStringList({QStringLiteral("Unprocessed tagdefinemenubar"), QStringLiteral("Can't find Orphan in any menu"),
                           QStringLiteral("Can't find Unknown in message scheme")}));
}

TEST(UserInterfaceLog, KeepsTheToolkitsMessagesInTheUserDirectory)
{
    QTemporaryDir home;
    setRootUserDirectory(home.path());
    qunsetenv("TARVEX_UI_DEBUG");
    const QString path = installUserInterfaceMessageLog();
    qWarning("GUIBuilder::iterateAndPopulate(): bad tag name <Item>");
    qInstallMessageHandler(nullptr);
    setRootUserDirectory(QString());
    EXPECT_TRUE(path.startsWith(home.path()));
    QFile log(path);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("warning: GUIBuilder::iterateAndPopulate(): bad tag name <Item>\n"));
}

TEST(UserInterfaceLog, GoesToStandardErrorOnRequest)
{
    qputenv("TARVEX_UI_DEBUG", "1");
    EXPECT_TRUE(installUserInterfaceMessageLog().isEmpty());
    qInstallMessageHandler(nullptr);
    qunsetenv("TARVEX_UI_DEBUG");
}

TEST(ProductIdentity, AboutTextAndDownloadAreas)
{
    EXPECT_STREQ(aboutVersionText(), "3.1.2.2020020304.41266");
    EXPECT_EQ(aboutVersionText(), aboutVersionText());  // built once and kept
    EXPECT_TRUE(packagesUrl(true).endsWith(QStringLiteral("/msp430/packages")));
    EXPECT_TRUE(packagesUrl(false).endsWith(QStringLiteral("/msp430/packages")));
    EXPECT_NE(packagesUrl(true), packagesUrl(false));
    EXPECT_TRUE(releasesUrl(false).endsWith(QStringLiteral("/msp430/releases")));
    EXPECT_TRUE(webSiteUrl().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(helpLinkUrl(QStringLiteral("faq")).endsWith(QStringLiteral("/redirect.php?faq")));
    EXPECT_STREQ(addressFormat(), "%05x");
    EXPECT_STREQ(assemblerFileExtension(), "s43");
}
