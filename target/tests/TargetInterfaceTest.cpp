// The generic target's own state: capabilities, connection choice, operation nesting, the
// property set it registers and saves, and the no-load section list.
#include "core/HException.h"
#include "properties/PropertyValueList.h"
#include "target/testsupport/FakeTarget.h"
#include "target/testsupport/RecordingHelperFunctions.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TargetInterfaceFixture : public ::testing::Test {
protected:
    RecordingHelperFunctions helpers;
    FakeTarget target{&helpers};
};

TEST_F(TargetInterfaceFixture, CapabilityWordsOfTheTargetFamilies)
{
    FakeTarget jtag(&helpers, QStringLiteral("JTAG"), 0x80D7F);
    EXPECT_EQ(jtag.capabilities(), 0x80D7Fu);
    EXPECT_EQ(target.capabilities(), 0x2BFu);
    target.setCapability(0x1000 | 0x1, true);
    EXPECT_EQ(target.capabilities(), 0x12BFu);
    target.setCapability(0x1001, false);
    EXPECT_EQ(target.capabilities(), 0x2BEu);
}

TEST_F(TargetInterfaceFixture, ConnectionFallsBackToTheFirstChoiceOnlyWithSeveral)
{
    target.setConnection(QStringLiteral("USB 7"));
    EXPECT_EQ(target.connection(), QStringLiteral("USB 7"));
    target.choices = {QStringLiteral("USB 1")};
    EXPECT_EQ(target.connection(), QStringLiteral("USB 7"));
    target.choices = {QStringLiteral("USB 1"), QStringLiteral("USB 2")};
    EXPECT_EQ(target.connection(), QStringLiteral("USB 1"));
    target.setConnection(QStringLiteral("USB 2"));
    EXPECT_EQ(target.connection(), QStringLiteral("USB 2"));
}

TEST_F(TargetInterfaceFixture, OnlyTheOutermostOperationClearsRangesAndReachesTheDevice)
{
    target.beginOperation();
    target.erasedCodeRanges().addRange(0, 0xFF);
    target.beginOperation();
    EXPECT_EQ(target.erasedCodeRanges().size(), 1u);
    EXPECT_EQ(target.endOperation(), 1);
    EXPECT_EQ(target.endOperation(), 0);
    EXPECT_EQ(target.endOperation(), 0);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"operationStarted", "operationFinished"}));
    EXPECT_EQ(target.erasedCodeRanges().size(), 1u);
    target.beginOperation();
    EXPECT_TRUE(target.erasedCodeRanges().empty());
    target.failOperationFinished = true;
    EXPECT_THROW(target.endOperation(), HException);
    EXPECT_EQ(target.operationDepth(), 0);
}

TEST_F(TargetInterfaceFixture, NoLoadSectionsMatchWholeNamesExactly)
{
    helpers.properties[QStringLiteral("target_loader_no_load_sections")] = QStringLiteral("a;b");
    EXPECT_TRUE(target.isNoLoadSection(QStringLiteral("a")));
    EXPECT_TRUE(target.isNoLoadSection(QStringLiteral("b")));
    EXPECT_FALSE(target.isNoLoadSection(QStringLiteral("a;b")));
    EXPECT_FALSE(target.isNoLoadSection(QStringLiteral("A")));
    helpers.properties.clear();
    EXPECT_FALSE(target.isNoLoadSection(QString()));
}

TEST_F(TargetInterfaceFixture, OnlyTheGenericTargetShowsItsOwnPropertiesOnTheDebuggingPage)
{
    FakeTarget generic(&helpers, QStringLiteral("Generic"));
    EXPECT_EQ(generic.deviceTypeProperty()->page(), QStringLiteral("Debugging"));
    EXPECT_EQ(generic.connectionProperty()->page(), QStringLiteral("Debugging"));
    FakeTarget lower(&helpers, QStringLiteral("generic"));
    EXPECT_TRUE(lower.deviceTypeProperty()->page().isEmpty());
    EXPECT_TRUE(lower.connectionProperty()->page().isEmpty());
    EXPECT_TRUE(generic.deviceTypeProperty()->readOnly());
    EXPECT_EQ(generic.connectionProperty()->name(), QStringLiteral("Connection"));
    EXPECT_EQ(generic.connectionProperty()->order(), -1000);
}

TEST_F(TargetInterfaceFixture, RegistersSeventeenPropertiesInOrderWithTheirDefaults)
{
    const char *const names[] = {"target_loader_erase_all",
                                 "target_loader_no_load_sections",
                                 "arm_linker_jtag_pad_pre_ir",
                                 "arm_linker_jtag_pad_post_ir",
                                 "arm_linker_jtag_pad_pre_dr",
                                 "arm_linker_jtag_pad_post_dr",
                                 "target_script_file",
                                 "target_reset_script",
                                 "target_debug_interface_reset_script",
                                 "target_attach_script",
                                 "target_go_script",
                                 "target_stop_script",
                                 "target_connect_script",
                                 "target_disconnect_script",
                                 "target_debug_begin_script",
                                 "target_debug_end_script",
                                 "target_extras_script"};
    const auto &registered = target.registeredProperties();
    ASSERT_EQ(registered.size(), 17u);
    ASSERT_EQ(helpers.targetPropertyClasses().size(), 17);
    for (std::size_t i = 0; i < 17; ++i) {
        EXPECT_EQ(registered[i]->name(), QString::fromLatin1(names[i]));
        EXPECT_EQ(helpers.targetPropertyClasses()[qsizetype(i)], registered[i]);
        EXPECT_EQ(registered[i]->page(), QStringLiteral("Debugging"));
    }
    EXPECT_EQ(registered[0]->defaultText(), QStringLiteral("Default"));
    EXPECT_EQ(registered[0]->ownEnumerates(), (QStringList{"Yes", "No", "Default"}));
    EXPECT_EQ(registered[1]->order(), -84);
    for (std::size_t i = 2; i < 6; ++i) {
        EXPECT_EQ(registered[i]->minimum(), 0);
        EXPECT_EQ(registered[i]->maximum(), 1024);
        EXPECT_EQ(registered[i]->suffix(), QStringLiteral("bits"));
        EXPECT_EQ(registered[i]->defaultText().toInt(), 0);
    }
    EXPECT_EQ(registered[6]->type(), int(PropertyClass::FileName));
    EXPECT_EQ(registered[16]->type(), int(PropertyClass::JavaScript));
    // A second target of the same kind keeps one list entry per name.
    FakeTarget second(&helpers);
    EXPECT_EQ(helpers.targetPropertyClasses().size(), 17);
}

TEST_F(TargetInterfaceFixture, PropertyValuesDependOnConnectionAndChoices)
{
    PropertyValueList list(false);
    target.propertyValues(list);
    EXPECT_TRUE(list.isEmpty());
    target.connected = true;
    target.choices = {QStringLiteral("one")};
    target.propertyValues(list);
    target.propertyValues(list);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], target.deviceTypeValue());
    EXPECT_EQ(list[1], target.connectionValue());
}

TEST_F(TargetInterfaceFixture, SavesOnlyValuesThatDifferFromTheirDefaultAndLoadsThemBack)
{
    target.connected = true;
    target.choices = {QStringLiteral("USB 1"), QStringLiteral("USB 2")};
    target.setDeviceType(QStringLiteral("MSP430F149"));
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("target"));
    target.saveProperties(element);
    EXPECT_EQ(element.attributes().count(), 0);
    target.setConnection(QStringLiteral("USB 2"));
    target.saveProperties(element);
    EXPECT_EQ(element.attributes().count(), 1);
    EXPECT_EQ(element.attribute(QStringLiteral("Connection")), QStringLiteral("USB 2"));

    FakeTarget copy(&helpers);
    copy.choices = target.choices;
    EXPECT_TRUE(copy.loadProperties(element));
    EXPECT_EQ(copy.connection(), QStringLiteral("USB 2"));
}

TEST_F(TargetInterfaceFixture, EventScriptsRunOnlyWhenTheProjectGivesOne)
{
    EXPECT_TRUE(target.runResetScript(true));
    EXPECT_TRUE(helpers.log.isEmpty());
    helpers.properties[QStringLiteral("target_reset_script")] = QStringLiteral("Reset();");
    helpers.scriptResult = false;
    EXPECT_FALSE(target.runResetScript(true));
    EXPECT_EQ(helpers.log, (QStringList{"group Preparing target for download 0x0", "msg Executing script Reset();",
                                        "end "}));
    EXPECT_EQ(helpers.scriptsRun, (QStringList{"\nReset();"}));
}

TEST_F(TargetInterfaceFixture, ExtrasScriptGivesMenuEntriesInPairs)
{
    helpers.properties[QStringLiteral("target_extras_script")] = QStringLiteral("extras()");
    helpers.evaluateResult = {"a", "b", "c", "d"};
    EXPECT_TRUE(target.menuEntries().isEmpty());
    target.connected = true;
    EXPECT_EQ(target.menuEntries(), (QStringList{"a", "c"}));
    helpers.log.clear();
    helpers.scriptsRun.clear();
    target.executeMenuEntry(QStringLiteral("c"));
    EXPECT_EQ(helpers.log.first(), QStringLiteral("group Executing target extra c 0x0"));
    EXPECT_EQ(helpers.scriptsRun, (QStringList{"\nd"}));
    target.executeMenuEntry(QStringLiteral("zz"));
    EXPECT_EQ(helpers.scriptsRun.size(), 1);
}

// The target script file stands before every event script; it is read from disk only when it
// changed, and a missing one fails the operation with its path.
TEST_F(TargetInterfaceFixture, TheTargetScriptFileIsReadAgainOnlyOnceItChanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("board.js"));
    auto write = [&](const QByteArray &text, const QDateTime &time) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // Written out first: a later flush would stamp the file with the current time.
        file.flush();
        file.setFileTime(time, QFileDevice::FileModificationTime);
    };
    const QDateTime first = QDateTime::currentDateTime().addSecs(-60);
    write("function Reset() {}", first);
    helpers.scriptFile = path;
    helpers.properties[QStringLiteral("target_reset_script")] = QStringLiteral("Reset();");

    target.runResetScript(true);
    // The same time stamp: the text in memory serves, whatever the disk holds now.
    write("function Reset() { changed(); }", first);
    target.runResetScript(true);
    write("function Reset() { changed(); }", first.addSecs(10));
    target.runResetScript(true);
    EXPECT_EQ(helpers.scriptsRun, (QStringList{"function Reset() {}\nReset();", "function Reset() {}\nReset();",
                                               "function Reset() { changed(); }\nReset();"}));

    helpers.scriptFile = dir.filePath(QStringLiteral("gone.js"));
    try {
        target.runResetScript(true);
        FAIL() << "a missing target script file ran";
    } catch (const HException &error) {
        EXPECT_EQ(QString::fromStdString(error.message()), QStringLiteral("Cannot open ") + helpers.scriptFile);
    }
}

TEST_F(TargetInterfaceFixture, FileNamePartTakesTheLastComponent)
{
    EXPECT_EQ(TargetInterface::fileNamePart(QStringLiteral("/a/b/f.kxx")), QStringLiteral("f.kxx"));
    EXPECT_EQ(TargetInterface::fileNamePart(QStringLiteral("c:f.kxx")), QStringLiteral("f.kxx"));
    EXPECT_EQ(TargetInterface::fileNamePart(QStringLiteral("f.kxx")), QStringLiteral("f.kxx"));
}

} // namespace
