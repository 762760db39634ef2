// A toggle command bound to a Boolean value: its texts and state come from the value, switching
// it stores the value, and it follows changes made elsewhere when told a setting changed.
#include "CommandsTestSupport.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/PropertyAction.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct PropertyActionTest : ::testing::Test {
    QApplication &app = commandsTestApp();
    QObject owner;
    void SetUp() override { GUIBuilder::clearDictionary(); }
};

} // namespace

TEST_F(PropertyActionTest, TakesTextsAndStateFromTheValue)
{
    PropertyClass onByDefault(QStringLiteral("Test/On"), QStringLiteral("Page"), QStringLiteral("Group"),
                              QStringLiteral("Switch On"), QStringLiteral("A switch that is on by default"), true);
    SimplePropertyValue empty(&onByDefault, QString());
    PropertyAction command(&empty, &owner, QStringLiteral("SwitchOn"));
    EXPECT_TRUE(command.isToggleAction());
    EXPECT_TRUE(command.isOn());  // an empty text is the class default, "Yes"
    EXPECT_EQ(command.text(), QStringLiteral("Switch On"));
    EXPECT_EQ(command.statusTip(), QStringLiteral("A switch that is on by default"));
    EXPECT_EQ(GUIBuilder::findObject(QStringLiteral("SwitchOn")), &command);
    // Showing the value wrote nothing back.
    EXPECT_TRUE(empty.value().isEmpty());
}

TEST_F(PropertyActionTest, SwitchingStoresTheValueAndTheValueSwitchesTheCommand)
{
    PropertyClass offByDefault(QStringLiteral("Test/Off"), QStringLiteral("Page"), QStringLiteral("Group"),
                               QStringLiteral("Switch"), QStringLiteral("A switch"), false);
    SimplePropertyValue value(&offByDefault, QStringLiteral("No"));
    PropertyAction command(&value, &owner, QStringLiteral("Switch"));
    QSignalSpy toggled(&command, &QAction::toggled);
    EXPECT_FALSE(command.isOn());

    command.trigger();
    EXPECT_EQ(value.value(), QStringLiteral("Yes"));
    command.setOn(false);
    EXPECT_EQ(value.value(), QStringLiteral("No"));  // off stores the first choice

    value.setValue(QStringLiteral("Yes"));
    EXPECT_FALSE(command.isOn());  // nothing said yet that a setting changed
    command.settingChanged();
    EXPECT_TRUE(command.isOn());
    command.settingChanged();  // a change of some other setting: nothing to do
    EXPECT_EQ(toggled.count(), 3);
}

TEST_F(PropertyActionTest, WithoutAValueItIsAPlainToggle)
{
    PropertyAction command(nullptr, &owner, QStringLiteral("Unbound"));
    EXPECT_TRUE(command.isToggleAction());
    command.trigger();
    EXPECT_TRUE(command.isOn());
    command.settingChanged();
    EXPECT_TRUE(command.isOn());
}
