// The environment settings against real settings files in a temporary user directory: where
// the files are, what is written and when, sharing a file with a second instance, the
// catalogue's contents and order, and the find options taken from the settings.
#include "core/Settings.h"
#include "properties/EditorSettingChoices.h"
#include "properties/gui/EnvironmentAction.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/FindOptions.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValueList.h"
#include "properties/SourceControlSettings.h"

#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "properties_tests";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeText(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A string table of a few entries, standing in for the user-interface description.
class TableProvider : public StringProvider {
public:
    QMap<QString, QString> entries;
    QString text(const QString &key) override { return entries.value(key); }
};

class EnvironmentSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        ASSERT_TRUE(home.isValid());
        const QByteArray base = QFile::encodeName(home.path());
        for (const char *name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"})
            qunsetenv(name);
        qputenv("HOME", base);
        qputenv("XDG_CONFIG_HOME", base + "/config");
        qputenv("XDG_DATA_HOME", base + "/data");
        qputenv("TARVEX_ROOT_USER_DIR", base + "/root");
        setRootUserDirectory(QString());
        setStringProvider(nullptr);
    }

    void TearDown() override
    {
        setRootUserDirectory(QString());
        qunsetenv("TARVEX_ROOT_USER_DIR");
    }

    std::unique_ptr<EnvironmentSettings> makeSettings()
    {
        auto settings = std::make_unique<EnvironmentSettings>();
        settings->defineSettings();
        return settings;
    }

    QString root() const { return home.path() + "/root"; }
    QString versionFile() const { return root() + "/Tarvex for MSP430/v3/settings.xml"; }
    QString rootFile() const { return root() + "/settings.xml"; }

    QTemporaryDir home;
};

TEST_F(EnvironmentSettingsTest, RootUserDirectoryPrefersOptionThenVariableThenDefault)
{
    EXPECT_EQ(rootUserDirectory(), root());
    setRootUserDirectory(home.path() + "/given");
    EXPECT_EQ(rootUserDirectory(), home.path() + "/given");
    EXPECT_EQ(userSettingsDirectory(), home.path() + "/given/Tarvex for MSP430/v3");

    setRootUserDirectory(QString());
    qunsetenv("TARVEX_ROOT_USER_DIR");
    EXPECT_EQ(rootUserDirectory(), home.path() + "/config/Drevik Limited");
}

TEST_F(EnvironmentSettingsTest, EachSettingIsSavedInItsOwnFile)
{
    auto settings = makeSettings();
    EXPECT_EQ(settings->store(EnvironmentSettings::VersionStore)->file().path(), versionFile());
    EXPECT_EQ(settings->store(EnvironmentSettings::RootStore)->file().path(), rootFile());
    EXPECT_EQ(settings->store(2), nullptr);

    settings->setting(EnvironmentSettings::LauncherEnabled)->setValue(QStringLiteral("Yes"));
    settings->setting(EnvironmentSettings::LauncherUseLatestInstallationsOnly)->setValue(QStringLiteral("Yes"));
    settings->setting(EnvironmentSettings::BuildBuildingThreads)->setValue(4);
    ASSERT_TRUE(settings->saveSettings());

    const QString rootText = fileText(rootFile());
    const QString versionText = fileText(versionFile());
    EXPECT_TRUE(rootText.contains("name=\"Environment/Launcher Enabled\">Yes<"));
    EXPECT_TRUE(rootText.contains("Environment/Launcher Use Latest Installations Only"));
    EXPECT_FALSE(rootText.contains("Building Threads"));
    EXPECT_TRUE(versionText.startsWith("<!DOCTYPE Tarvex_Settings_File>\n<settings>\n"));
    EXPECT_TRUE(versionText.contains("<setting name=\"Environment/Build/Building Threads\">4</setting>"));
    EXPECT_FALSE(versionText.contains("Launcher"));

    settings.reset();
    auto again = makeSettings();
    EXPECT_EQ(again->setting(EnvironmentSettings::BuildBuildingThreads)->toInt(), 4);
    EXPECT_TRUE(again->setting(EnvironmentSettings::LauncherEnabled)->toBool());
}

TEST_F(EnvironmentSettingsTest, DefaultValuesAreNeverStoredAndRepeatsAreSilent)
{
    auto settings = makeSettings();
    EnvironmentPropertyValue *threads = settings->setting(EnvironmentSettings::BuildBuildingThreads);
    QStringList keys;
    int changes = 0;
    QObject::connect(settings.get(), &EnvironmentSettings::settingChanged,
                     [&](const QString &key) { keys.append(key); });
    QObject::connect(threads, &EnvironmentPropertyValue::changed, [&](EnvironmentPropertyValue *value) {
        EXPECT_EQ(value, threads);
        ++changes;
    });
    Settings *store = settings->store(EnvironmentSettings::VersionStore);

    threads->setValue(QStringLiteral("8"));
    threads->setValue(QStringLiteral("8"));
    EXPECT_EQ(keys, QStringList{"Environment/Build/Building Threads"});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(store->readEntry("Environment/Build/Building Threads", "absent"), "8");

    threads->setValue(QStringLiteral("0"));
    EXPECT_EQ(keys.size(), 2);
    EXPECT_EQ(store->readEntry("Environment/Build/Building Threads", "absent"), "absent");
    settings->saveSettings();
    EXPECT_FALSE(fileText(versionFile()).contains("Building Threads"));
}

// A key once written with a trailing blank: a file of an earlier version still gives its value,
// and storing the setting again leaves only the new spelling in the file.
TEST_F(EnvironmentSettingsTest, ValueStoredUnderAFormerKeyIsStillRead)
{
    const QString key = "Text Editor/Formatting/AlignConsecutiveAssignments";
    {
        auto settings = makeSettings();
        settings->store(EnvironmentSettings::VersionStore)->writeEntry(key + ' ', "Yes");
        ASSERT_TRUE(settings->saveSettings());
    }
    auto settings = makeSettings();
    EnvironmentPropertyValue *value = settings->catalogueSetting(key);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->propertyClass()->name(), key);
    EXPECT_EQ(value->value(), "Yes");

    value->setValue(QStringLiteral("No"));
    ASSERT_TRUE(settings->saveSettings());
    EXPECT_FALSE(fileText(versionFile()).contains("AlignConsecutiveAssignments "));
    settings.reset();
    EXPECT_EQ(makeSettings()->catalogueSetting(key)->value(), "No");
}

TEST_F(EnvironmentSettingsTest, ValuesAreReadWhenFirstUsedSoLaterSetSettingsCount)
{
    auto settings = makeSettings();
    EnvironmentPropertyValue *threads = settings->setting(EnvironmentSettings::BuildBuildingThreads);
    EXPECT_FALSE(threads->isLoaded());
    int notices = 0;
    QObject::connect(settings.get(), &EnvironmentSettings::settingChanged, [&](const QString &) { ++notices; });
    settings->writeSetting(QStringLiteral("Environment/Build/Building Threads"), QStringLiteral("12"));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(threads->value(), "12");
    EXPECT_TRUE(threads->isLoaded());
}

TEST_F(EnvironmentSettingsTest, SetSettingWritesTheStoreThatOwnsTheSetting)
{
    auto settings = makeSettings();
    settings->writeSetting(QStringLiteral("Environment/Launcher Enabled"), QStringLiteral("No"));
    EXPECT_EQ(settings->store(EnvironmentSettings::RootStore)->readEntry("Environment/Launcher Enabled"), "No");
    EXPECT_EQ(settings->setting(EnvironmentSettings::LauncherEnabled)->value(), "No");
    // A key nobody registered goes to the per-version file.
    settings->writeSetting(QStringLiteral("Unknown/Key"), QStringLiteral("x"));
    EXPECT_EQ(settings->store(EnvironmentSettings::VersionStore)->readEntry("Unknown/Key"), "x");
}

TEST_F(EnvironmentSettingsTest, InstancesSharingTheFileKeepEachOthersChanges)
{
    auto first = makeSettings();
    auto second = makeSettings();
    EnvironmentPropertyValue *firstThreads = first->setting(EnvironmentSettings::BuildBuildingThreads);
    EnvironmentPropertyValue *secondThreads = second->setting(EnvironmentSettings::BuildBuildingThreads);
    EnvironmentPropertyValue *secondTimeout = second->setting(EnvironmentSettings::ErrorDisplayTimeout);
    ASSERT_NE(firstThreads, secondThreads);
    EXPECT_EQ(secondThreads->value(), "0");

    firstThreads->setValue(5);
    first->saveSettings();
    secondTimeout->setValue(7); // not saved yet
    second->saveSettings();

    EXPECT_EQ(secondThreads->value(), "5");
    EXPECT_EQ(secondTimeout->value(), "7");
    const QString text = fileText(versionFile());
    EXPECT_TRUE(text.contains("Building Threads\">5<"));
    EXPECT_TRUE(text.contains("Error Display Timeout\">7<"));

    // And the first instance takes up the second one's change at its next tick.
    first->saveSettings();
    EXPECT_EQ(first->setting(EnvironmentSettings::ErrorDisplayTimeout)->value(), "7");
}

TEST_F(EnvironmentSettingsTest, SavingSwitchedOffNeverWritesNotEvenAtExit)
{
    {
        auto settings = makeSettings();
        settings->setSaveEnabled(false);
        settings->setting(EnvironmentSettings::BuildBuildingThreads)->setValue(3);
        settings->setting(EnvironmentSettings::LauncherEnabled)->setValue(QStringLiteral("Yes"));
        EXPECT_TRUE(settings->saveSettings());
    }
    EXPECT_FALSE(QFileInfo::exists(root()));
}

TEST_F(EnvironmentSettingsTest, UnsavedChangesAreSavedAtExitWhenSavingIsOn)
{
    {
        auto settings = makeSettings();
        settings->setting(EnvironmentSettings::BuildBuildingThreads)->setValue(3);
    }
    EXPECT_TRUE(fileText(versionFile()).contains("Building Threads\">3<"));
}

TEST_F(EnvironmentSettingsTest, MissingOrGarbledFilesLeaveEveryDefault)
{
    for (const QByteArray &bytes : {QByteArray(), QByteArray("<settings><setting name=\"Environment/Bui"),
                                    QByteArray("\x00\xff garbage", 10)}) {
        writeText(versionFile(), bytes);
        auto settings = makeSettings();
        EXPECT_EQ(settings->setting(EnvironmentSettings::BuildBuildingThreads)->value(), "0");
        EXPECT_EQ(settings->setting(EnvironmentSettings::ErrorDisplayTimeout)->toInt(), 3);
    }
}

TEST_F(EnvironmentSettingsTest, InternalSettingsAreHiddenButSavedThroughTheirReference)
{
    {
        auto settings = makeSettings();
        EXPECT_EQ(settings->findSetting("Environment/Main Window/State"), nullptr);
        EnvironmentPropertyValue *state = settings->setting(EnvironmentSettings::MainWindowState);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->value(), "Maximized");
        state->setValue(QStringLiteral("Normal"));
    }
    auto settings = makeSettings();
    EXPECT_EQ(settings->setting(EnvironmentSettings::MainWindowState)->value(), "Normal");
    for (const QString &name : settings->pageNames())
        EXPECT_NE(name, "(Internal)");
    // The package site is an internet option a user sets in the Options dialog.
    PropertyValue *site = settings->findSetting("Environment/Package/Source URL");
    ASSERT_NE(site, nullptr) << "the package site is hidden from the Options dialog";
    EXPECT_EQ(site->propertyClass()->page(), QStringLiteral("Environment"));
    EXPECT_EQ(site->propertyClass()->group(), QStringLiteral("Internet"));
}

TEST_F(EnvironmentSettingsTest, RemovingAndResettingReturnValuesToTheirDefaults)
{
    auto settings = makeSettings();
    EnvironmentPropertyValue *geometry = settings->setting(EnvironmentSettings::MainWindowGeometry);
    EnvironmentPropertyValue *threads = settings->setting(EnvironmentSettings::BuildBuildingThreads);
    geometry->setValue(QStringLiteral("1,2,3,4"));
    threads->setValue(2);
    settings->saveSettings();

    settings->removeSettings(QStringLiteral("Environment/Main Window/*"));
    settings->saveSettings();
    EXPECT_FALSE(fileText(versionFile()).contains("Main Window"));
    EXPECT_EQ(threads->value(), "2");

    threads->resetToDefault();
    EXPECT_EQ(threads->value(), "0");
    threads->setValue(6);
    settings->saveSettings();
    settings->resetAll();
    EXPECT_EQ(threads->value(), "0");
    EXPECT_FALSE(QFileInfo::exists(versionFile()));
    EXPECT_TRUE(fileText(versionFile() + ".bak").contains("Building Threads\">6<"));
}

TEST_F(EnvironmentSettingsTest, SaveTimerTicksEveryMinute)
{
    auto settings = makeSettings();
    QTimer *timer = settings->saveTimer();
    EXPECT_EQ(timer->objectName(), "environment-settings-save-timer");
    EXPECT_EQ(timer->interval(), 60000);
    EXPECT_TRUE(timer->isActive());
    EXPECT_FALSE(timer->isSingleShot());
}

// The catalogue.

TEST_F(EnvironmentSettingsTest, CatalogueHasEverySettingOnceInCreationOrder)
{
    auto settings = makeSettings();
    std::set<QString> keys;
    for (int id = 0; id < EnvironmentSettings::SettingCount; ++id) {
        EnvironmentPropertyValue *value = settings->setting(id);
        ASSERT_NE(value, nullptr) << id;
        EXPECT_TRUE(keys.insert(value->propertyClass()->name()).second) << qPrintable(value->propertyClass()->name());
        EXPECT_EQ(value->propertyClass()->order(), 0);
    }
    EXPECT_EQ(EnvironmentSettings::catalogueSize, 295);
    EXPECT_EQ(keys.size(), 304u);

    const struct {
        int id;
        const char *key;
    } positions[] = {
        {0, "Environment/Main Window/State"},
        {6, "Text Editor/Color Scheme V4"},
        {55, "Text Editor/Formatting/AlignConsecutiveAssignments"},
        {176, "Environment/Project Explorer/Middle Click Action"},
        {294, "Environment/Load Last Project On Startup"},
        {295, "Environment/Source Code Control/Immediate Commit"},
        {303, "Environment/Source Code Control/Immediate Get"},
    };
    for (const auto &position : positions)
        EXPECT_EQ(settings->setting(position.id)->propertyClass()->name(), position.key);

    // A page lists its settings in creation order.
    const PropertyValueList *building = settings->page("Building");
    ASSERT_NE(building, nullptr);
    QStringList names;
    for (PropertyValue *value : *building)
        names.append(value->propertyClass()->name());
    ASSERT_GE(names.size(), 3);
    EXPECT_EQ(names.mid(0, 3), (QStringList{"Environment/Build/Building Threads",
                                            "Environment/Build/Parallel Project Building",
                                            "Environment/Build/Tool Chain Root Directory"}));
}

struct BoundsCase {
    const char *key;
    int type;
    int minimum;
    int maximum;
    const char *defaultText;
    const char *specialValue;
    const char *unit;
};

class CatalogueBoundsTest : public EnvironmentSettingsTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(CatalogueBoundsTest, ClassHasTheTablesBoundsAndTexts)
{
    const BoundsCase &c = GetParam();
    auto settings = makeSettings();
    PropertyValue *value = settings->findSetting(c.key);
    if (!value) {
        for (int id = 0; id < EnvironmentSettings::SettingCount && !value; ++id) {
            if (settings->setting(id)->propertyClass()->name() == c.key)
                value = settings->setting(id);
        }
    }
    ASSERT_NE(value, nullptr) << c.key;
    const PropertyClass *propertyClass = value->propertyClass();
    EXPECT_EQ(propertyClass->type(), c.type);
    EXPECT_EQ(propertyClass->minimum(), c.minimum);
    EXPECT_EQ(propertyClass->maximum(), c.maximum);
    EXPECT_EQ(propertyClass->defaultText(), c.defaultText);
    EXPECT_EQ(propertyClass->specialValue(), c.specialValue);
    EXPECT_EQ(propertyClass->suffix(), c.unit);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, CatalogueBoundsTest,
    ::testing::Values(
        BoundsCase{"Environment/Build/Building Threads", PropertyClass::IntegerRange, 0, 16, "0", "Auto", ""},
        BoundsCase{"Environment/Error Display Timeout", PropertyClass::IntegerRange, 2, 10, "3", "None", "seconds"},
        BoundsCase{"Environment/Debugger/Array Elements Prompt Size", PropertyClass::IntegerRange, 1, 2147483647,
                   "256", "", "elements"},
        BoundsCase{"Environment/Printing/Left Margin", PropertyClass::IntegerRange, 0, 2450, "25", "", "mm"},
        BoundsCase{"Environment/Clipboard Ring/Max Entries", PropertyClass::IntegerRange, 5, 20, "12", "", ""},
        // From the string table, with the bounds, special value and unit the catalogue fixes.
        BoundsCase{"Text Editor/Backup File Depth", PropertyClass::IntegerRange, 0, 9, "", "No", "files"},
        BoundsCase{"Text Editor/Auto Recovery Keep Time", PropertyClass::IntegerRange, 0, 365, "", "Disabled", "days"},
        BoundsCase{"Environment/Max Window Menu Items", PropertyClass::IntegerRange, 1, 9, "", "", ""},
        BoundsCase{"Text Editor/Formatting/PenaltyBreakComment", PropertyClass::IntegerRange, 1, 1000000, "", "", ""},
        BoundsCase{"Text Editor/Margins/Top", PropertyClass::IntegerRange, 0, 20, "5", "", "lines"},
        BoundsCase{"Environment/Perspectives", PropertyClass::StringList, 0, 0, "Browse;Help;Hide Docks", "", ""},
        BoundsCase{"Environment/Package/Destination Directory", PropertyClass::String, 0, 0, "$(KestUserDir)/packages",
                   "", ""},
        BoundsCase{"Environment/Main Window/State", PropertyClass::String, 0, 0, "Maximized", "", ""},
        BoundsCase{"Text Editor/Line Number Mode", PropertyClass::Enumeration, 0, 0, "Every 10 Lines", "", ""},
        BoundsCase{"Environment/Project Explorer/Alt+Left Click Action", PropertyClass::Enumeration, 0, 0,
                   "Go To Definition", "", ""},
        BoundsCase{"Environment/Debugger/Floating Point Format Display", PropertyClass::Custom, 0, 0, "%g", "", ""}));

TEST_F(EnvironmentSettingsTest, ComputedTextsOfTheCatalogue)
{
    auto settings = makeSettings();
    auto cls = [&](int id) { return settings->setting(id)->propertyClass(); };
    EXPECT_EQ(cls(EnvironmentSettings::GeneralSkin)->description(), "The theme that Kestrum uses.");
    EXPECT_EQ(cls(EnvironmentSettings::ClipboardRingSave)->description(), "Save the clipboard ring across Kestrum runs.");
    EXPECT_TRUE(cls(EnvironmentSettings::GeneralSolutionDirectory)->defaultText().endsWith("/Tarvex Projects/"));
    EXPECT_EQ(cls(EnvironmentSettings::BookmarkDefaultFill)->defaultText(), "Green");
    const QStringList fills = cls(EnvironmentSettings::BookmarkDefaultFill)->enumerates();
    EXPECT_EQ(fills.size(), 20);
    EXPECT_FALSE(fills.contains("Dark Steel"));
    EXPECT_TRUE(fills.contains("Dark Maroon"));
    EXPECT_EQ(cls(EnvironmentSettings::TextEditorDefaultCodec)->enumerates().size(), 43);
    EXPECT_EQ(cls(EnvironmentSettings::TextEditorDefaultCodec)->defaultText(), "Default");
    // The six extended data tips, in table order.
    const char *modes[] = {"ASCII", "Binary", "Octal", "Decimal", "Unsigned Decimal", "Hexadecimal"};
    const char *defaults[] = {"Yes", "Yes", "No", "Yes", "No", "Yes"};
    for (int i = 0; i < 6; ++i) {
        const PropertyClass *mode = cls(EnvironmentSettings::DebuggerExtendedTooltipDisplayModeASCII + i);
        EXPECT_EQ(mode->name(), QString("Environment/Debugger/Extended Tooltip Display Mode/") + modes[i]);
        EXPECT_EQ(mode->defaultText(), defaults[i]);
        EXPECT_EQ(mode->description(), QString("Selects ") + modes[i] + " extended datatips.");
    }
}

TEST_F(EnvironmentSettingsTest, ProxyDefaultsComeFromTheEnvironment)
{
    const struct {
        const char *variable;
        const char *value;
        const char *host;
        const char *port;
    } cases[] = {
        {nullptr, nullptr, "", "0"},
        {"http_proxy", "proxy.example:3128", "proxy.example", "3128"},
        {"HTTP_PROXY", "http://cache.example/", "cache.example", "80"},
    };
    for (const auto &c : cases) {
        for (const char *name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"})
            qunsetenv(name);
        if (c.variable)
            qputenv(c.variable, c.value);
        auto settings = makeSettings();
        EXPECT_EQ(settings->setting(EnvironmentSettings::InternetHTTPProxyServer)->value(), c.host);
        EXPECT_EQ(settings->setting(EnvironmentSettings::InternetHTTPProxyPort)->value(), c.port);
    }
    for (const char *name : {"http_proxy", "HTTP_PROXY"})
        qunsetenv(name);
}

TEST_F(EnvironmentSettingsTest, StringTableSettingsTakeTheirTextsFromTheProvider)
{
    TableProvider provider;
    provider.entries = {
        {"Environment/Splash Screen.page", "Environment"},
        {"Environment/Splash Screen.group", "Startup Options"},
        {"Environment/Splash Screen.short", "Splash Screen"},
        {"Environment/Splash Screen.default", "Always"},
        {"Environment/Splash Screen.enumerates", "Never;Always;Debug"},
        {"Environment/Browser/Text Size.page", "Help"},
        {"Environment/Max Window Menu Items.minimum", "3"},
    };
    setStringProvider(&provider);
    auto settings = makeSettings();
    setStringProvider(nullptr);

    PropertyValue *splash = settings->findSetting("Environment/Splash Screen");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->value(), "Always");
    EXPECT_EQ(splash->propertyClass()->enumerates(), (QStringList{"Never", "Always", "Debug"}));
    EXPECT_EQ(splash->propertyClass()->group(), "Startup");
    EXPECT_TRUE(settings->page("Environment")->contains(splash));

    // Registered on its own page and once more on "Environment".
    PropertyValue *textSize = settings->findSetting("Environment/Browser/Text Size");
    ASSERT_NE(textSize, nullptr);
    EXPECT_TRUE(settings->page("Help")->contains(textSize));
    EXPECT_TRUE(settings->page("Environment")->contains(textSize));

    // The catalogue's own bounds win over the table's.
    EXPECT_EQ(settings->setting(EnvironmentSettings::MaxWindowMenuItems)->propertyClass()->minimum(), 1);
}

TEST_F(EnvironmentSettingsTest, WithoutAStringTableSettingsStillExistAndStoreText)
{
    auto settings = makeSettings();
    EnvironmentPropertyValue *splash = settings->setting(EnvironmentSettings::SplashScreen);
    EXPECT_TRUE(splash->propertyClass()->shortText().isEmpty());
    EXPECT_EQ(splash->propertyClass()->maximum(), 0);
    EXPECT_EQ(settings->findSetting("Environment/Splash Screen"), nullptr);
    splash->setValue(QStringLiteral("Whatever"));
    EXPECT_EQ(settings->store(EnvironmentSettings::VersionStore)->readEntry("Environment/Splash Screen"), "Whatever");
}

TEST_F(EnvironmentSettingsTest, MouseOptionsAreEditorPageEnumerations)
{
    auto settings = makeSettings();
    EnvironmentPropertyValue *altLeft = settings->setting(EnvironmentSettings::ProjectExplorerAltLeftClickAction);
    EXPECT_EQ(altLeft->value(), "Go To Definition");
    EXPECT_EQ(altLeft->propertyClass()->group(), "Mouse");
    EXPECT_EQ(altLeft->propertyClass()->enumerates().size(), 8);
    EXPECT_TRUE(settings->page("Text Editor")->contains(altLeft));
    altLeft->setValue(QStringLiteral("Paste"));
    settings->saveSettings();
    EXPECT_TRUE(fileText(versionFile()).contains("Alt+Left Click Action\">Paste<"));
}

TEST_F(EnvironmentSettingsTest, SourceControlSettingsAreMadeOnce)
{
    auto settings = makeSettings();
    EnvironmentPropertyValue *commit = sourceControlImmediateSetting(0);
    EXPECT_EQ(commit, settings->setting(EnvironmentSettings::SourceCodeControlImmediateCommit));
    EXPECT_EQ(sourceControlImmediateSetting(0), commit);
    EXPECT_EQ(commit->storeIndex(), EnvironmentSettings::VersionStore);
    EXPECT_EQ(commit->propertyClass()->type(), PropertyClass::Boolean);
    EXPECT_EQ(sourceControlImmediateSetting(9), nullptr);
    EXPECT_EQ(sourceControlImmediateSetting(-1), nullptr);
}

// Find options.

struct FindCase {
    const char *key;
    quint32 bit;
    bool inFiles;
};

class FindOptionsTest : public EnvironmentSettingsTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindOptionsTest, EachSettingSetsAndClearsItsBit)
{
    const FindCase &c = GetParam();
    auto settings = makeSettings();
    auto fill = [&] {
        FindOptions options;
        options.flags = 0xFFFF;
        options.context = 4;
        if (c.inFiles)
            settings->currentFindInFilesOptions(options);
        else
            settings->currentFindOptions(options);
        EXPECT_EQ(options.context, 0);
        return options.flags;
    };
    EXPECT_EQ(fill(), 0u);
    settings->findSetting(c.key)->setValue(true);
    EXPECT_EQ(fill(), c.bit);
}

INSTANTIATE_TEST_SUITE_P(Bits, FindOptionsTest,
                         ::testing::Values(FindCase{"Text Editor/Find/Match Case", 4, false},
                                           FindCase{"Text Editor/Find/Match Whole Word", 2, false},
                                           FindCase{"Text Editor/Find/Use RegExp", 1, false},
                                           FindCase{"Find In Files/Match Case", 4, true},
                                           FindCase{"Find In Files/Match Whole Word", 2, true},
                                           FindCase{"Find In Files/Use RegExp", 1, true},
                                           FindCase{"Find In Files/Search Dependencies", 0x80, true}));

TEST_F(EnvironmentSettingsTest, FindTextsAreTheLatestHistoryEntries)
{
    auto settings = makeSettings();
    settings->findSetting("Text Editor/Find/History")->setValue(QStringList{"", "needle", "older"});
    settings->findSetting("Text Editor/Replace/History")->setValue(QStringList{"", "thread"});
    FindOptions options;
    settings->currentFindOptions(options);
    EXPECT_EQ(options.findText, "needle");
    EXPECT_EQ(options.replaceText, "");

    settings->findSetting("Find In Files/Find History")->setValue(QStringList{"a;b", "c"});
    settings->currentFindInFilesOptions(options);
    EXPECT_EQ(options.findText, "a;b");
}

// Actions and value lifetime.

TEST_F(EnvironmentSettingsTest, ActionGroupFollowsTheSettingBothWays)
{
    auto settings = makeSettings();
    EnvironmentPropertyValue *mode = settings->setting(EnvironmentSettings::TextEditorLineNumberMode);
    QActionGroup *group = mode->actionGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(mode->actionGroup(), group);
    EXPECT_TRUE(group->isExclusive());
    ASSERT_EQ(group->actions().size(), 5);
    EXPECT_EQ(group->checkedAction()->text(), "Every 10 Lines");
    EXPECT_FALSE(settings->store(EnvironmentSettings::VersionStore)->isDirty());

    auto *off = static_cast<EnvironmentAction *>(group->actions().at(0));
    off->setOn(true);
    EXPECT_EQ(mode->value(), "Off");
    group->actions().at(2)->trigger(); // a click on "All Lines"
    EXPECT_EQ(mode->value(), "All Lines");

    mode->setValue(QStringLiteral("Current Line"));
    EXPECT_EQ(group->checkedAction()->text(), "Current Line");
    EXPECT_EQ(settings->setting(EnvironmentSettings::BuildBuildingThreads)->actionGroup(), nullptr);

    // The group and its actions go with the value.
    const QPointer<QActionGroup> watchedGroup(group);
    const QPointer<QAction> watchedAction(group->actions().at(0));
    settings.reset();
    EXPECT_TRUE(watchedGroup.isNull());
    EXPECT_TRUE(watchedAction.isNull());
}

TEST_F(EnvironmentSettingsTest, ValueMadeLaterRegistersAndUnregistersItself)
{
    auto settings = makeSettings();
    PropertyClass geometryClass(QStringLiteral("Environment/Some Dialog/Geometry"), PropertyClass::String,
                                QStringLiteral("(Internal)"), QString(), QString(), QString());
    PropertyClass columnsClass(QStringLiteral("Environment/Some View/Headers/Name"), PropertyClass::String,
                               QStringLiteral("Windows"), QString(), QString(), QString());
    auto *geometry = new EnvironmentPropertyValue(&geometryClass, EnvironmentSettings::VersionStore);
    auto *columns = new EnvironmentPropertyValue(&columnsClass, EnvironmentSettings::VersionStore);
    EXPECT_EQ(settings->findSetting(geometryClass.name()), nullptr);
    EXPECT_EQ(settings->findSetting(columnsClass.name()), columns);
    EXPECT_EQ(columns->clone(), columns);
    delete columns;
    delete geometry;
    EXPECT_EQ(settings->findSetting(columnsClass.name()), nullptr);
    EXPECT_FALSE(settings->page("Windows") && settings->page("Windows")->contains(columns));
}

// The editor's shared choice lists.

TEST(EditorSettingChoices, TextEncodingForms)
{
    const QStringList plain = textEncodingChoices(true, false);
    ASSERT_EQ(plain.size(), 44);
    EXPECT_EQ(plain.mid(0, 3), (QStringList{"Default", "UTF-8", "ISO-8859-1"}));
    EXPECT_EQ(plain.last(), "HP-Roman8");
    const QStringList categorised = textEncodingChoices(false, true);
    ASSERT_EQ(categorised.size(), 43);
    EXPECT_EQ(categorised.first(), "UTF-8~~Common");
    EXPECT_TRUE(categorised.contains("CP 1252~~Code Pages"));
    EXPECT_TRUE(categorised.contains("Shift-JIS~~Eastern"));
}

TEST(EditorSettingChoices, FormattingStyleNamesComeFromTheInstalledStyleFile)
{
    QTemporaryDir installation;
    ASSERT_TRUE(installation.isValid());
    MacroSystem macros;
    MacroSystem *previous = macroSystem();
    setMacroSystem(&macros);
    macros.addSystemMacro(QStringLiteral("KestDir"), installation.path(), QString());
    EXPECT_TRUE(formattingStyleNames().isEmpty());

    writeText(installation.path() + "/bin/styles.xml",
              "<styles>\n  <style name=\"LLVM\"/>\n  <style name=\"GNU\" IndentWidth=\"2\"/>\n"
              "  <style name=\"WebKit\"/>\n</styles>\n");
    EXPECT_EQ(formattingStyleNames(), (QStringList{"LLVM", "GNU", "WebKit"}));

    writeText(installation.path() + "/bin/styles.xml", "<styles><style name=\"LLVM\"");
    EXPECT_TRUE(formattingStyleNames().isEmpty());
    setMacroSystem(previous);
}

// A style of the file sets every formatting setting: from its attribute, to its default
// where the attribute is missing, and a Boolean only "true" makes "Yes".
TEST_F(EnvironmentSettingsTest, FormattingStyleSetsEveryFormattingSetting)
{
    auto settings = makeSettings();
    const QString styles = home.path() + "/bin/styles.xml";
    writeText(styles, "<styles>\n"
                      "  <style name=\"LLVM\" IndentWidth=\"2\"/>\n"
                      "  <style name=\"Mine\" IndentWidth=\"3\" UseTab=\"Always\" IndentCaseLabels=\"true\"\n"
                      "         SpacesInParentheses=\"TRUE\" CommentPragmas=\"^ keep\"\n"
                      "         AlignConsecutiveAssignments=\"true\"/>\n"
                      "  <style name=\"Mine\" IndentWidth=\"9\"/>\n"
                      "</styles>\n");
    auto value = [&](const char *key) {
        return settings->catalogueSetting(QStringLiteral("Text Editor/Formatting/") + QLatin1String(key))->value();
    };
    EnvironmentPropertyValue *columns = settings->catalogueSetting("Text Editor/Formatting/ColumnLimit");
    const QString columnDefault = columns->value();
    columns->setValue(QStringLiteral("132"));
    ASSERT_EQ(value("ColumnLimit"), "132");

    ASSERT_TRUE(loadFormattingStyles(*settings, "Mine", styles));
    EXPECT_EQ(value("IndentWidth"), "3");
    EXPECT_EQ(value("UseTab"), "Always");
    EXPECT_EQ(value("IndentCaseLabels"), "Yes");
    EXPECT_EQ(value("SpacesInParentheses"), "No");
    EXPECT_EQ(value("CommentPragmas"), "^ keep");
    EXPECT_EQ(value("AlignConsecutiveAssignments"), "Yes");
    EXPECT_EQ(value("ColumnLimit"), columnDefault);

    // A style the file does not hold, or no file, leaves every setting as it was.
    EXPECT_FALSE(loadFormattingStyles(*settings, "Missing", styles));
    EXPECT_FALSE(loadFormattingStyles(*settings, "Mine", home.path() + "/none.xml"));
    EXPECT_EQ(value("IndentWidth"), "3");
    EXPECT_EQ(value("UseTab"), "Always");

    MacroSystem macros;
    macros.addSystemMacro(QStringLiteral("KestDir"), home.path(), QString());
    EXPECT_EQ(formattingStylesPath(&macros), styles);
    EXPECT_EQ(formattingStylesPath(nullptr), "$(KestDir)/bin/styles.xml");
}

// The system macros need the user directory, so they are tested with the settings.
TEST_F(EnvironmentSettingsTest, SystemMacrosNameTheProductAndTheUsersDirectories)
{
    MacroSystem macros;
    MacroSystem *previous = macroSystem();
    setMacroSystem(&macros);
    auto settings = makeSettings();
    settings->setting(EnvironmentSettings::MacrosGlobalMacros)->setValue(QStringList{"Board=EVB", "Speed=8MHz"});

    defineSystemMacros(home.path() + "/install/");
    const struct {
        const char *name;
        QString value;
    } cases[] = {
        {"KestMajorVersion", "3"},
        {"KestNameShort", "Kestrum"},
        {"Platform", "msp430"},
        {"ProductNameShort", "Tarvex"},
        {"ProductName", "Tarvex for MSP430"},
        {"KestDir", home.path() + "/install"},
        {"KestUserDir", root() + "/Tarvex for MSP430/v3"},
        {"HomeDir", home.path()},
        {"KestProjectFileExt", "kxp"},
        {"KestBuildToolExeName", "projmake"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(macros.systemMacro(c.name), c.value) << c.name;
    EXPECT_EQ(macros.expandGlobalMacros("$(Board) at $(Speed)"), "EVB at 8MHz");
    // ProductName has no description, so it is the one macro of the set without a class.
    int described = 0;
    for (PropertyClass *propertyClass : macros)
        described += propertyClass->name() == QLatin1String("ProductName");
    EXPECT_EQ(described, 0);
    setMacroSystem(previous);
}

TEST(SystemMacrosWithoutSettings, GlobalMacrosAreLeftAlone)
{
    ASSERT_EQ(environmentSettings(), nullptr);
    MacroSystem macros;
    MacroSystem *previous = macroSystem();
    setMacroSystem(&macros);
    macros.setGlobalMacro(QStringLiteral("Kept"), QStringLiteral("yes"));
    defineSystemMacros(QStringLiteral("/opt/tarvex"));
    EXPECT_EQ(macros.macroValue("Kept"), "yes");
    EXPECT_EQ(macros.systemMacro("KestDir"), "/opt/tarvex");
    setMacroSystem(previous);
}

} // namespace
