// The commands that stand for the choices of one setting in an exclusive group: triggering one
// stores its choice, and a change made elsewhere switches on the command of the new choice.
#include "CommandsTestSupport.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/PropertyValueAction.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QActionGroup>

#include <gtest/gtest.h>

TEST(PropertyValueActionTest, ChoicesOfOneSettingStoreAndFollowIt)
{
    commandsTestApp();
    GUIBuilder::clearDictionary();
    QObject owner;
    PropertyClass parity(QStringLiteral("Test/Parity"), PropertyClass::Enumeration,
                         QStringList{QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even")},
                         QStringLiteral("Page"), QStringLiteral("Group"), QStringLiteral("Parity"),
                         QStringLiteral("The parity."), QStringLiteral("None"));
    SimplePropertyValue value(&parity, QStringLiteral("None"));
    auto *group = new QActionGroup(&owner);
    group->setExclusive(true);
    QList<PropertyValueAction *> commands;
    for (const QString &choice : parity.ownEnumerates()) {
        auto *command = new PropertyValueAction(&value, choice, choice, QKeySequence(), &owner,
                                                QStringLiteral("Test%1Parity").arg(choice), nullptr);
        command->setToggleAction(true);
        group->addAction(command);
        command->settingChanged();
        commands << command;
    }
    EXPECT_EQ(commands[0]->statusTip(), QStringLiteral("The parity."));
    EXPECT_EQ(GUIBuilder::findCommand(QStringLiteral("TestOddParity")), commands[1]);
    EXPECT_TRUE(commands[0]->isOn());
    EXPECT_EQ(value.value(), QStringLiteral("None"));

    commands[2]->trigger();
    EXPECT_EQ(value.value(), QStringLiteral("Even"));
    EXPECT_FALSE(commands[0]->isOn());

    value.setValue(QStringLiteral("Odd"));
    EXPECT_TRUE(commands[2]->isOn());  // nothing said yet that a setting changed
    for (PropertyValueAction *command : commands)
        command->settingChanged();
    EXPECT_TRUE(commands[1]->isOn());
    EXPECT_FALSE(commands[2]->isOn());
    // A value away from every choice switches none off by itself.
    value.setValue(QStringLiteral("Mark"));
    for (PropertyValueAction *command : commands)
        command->settingChanged();
    EXPECT_TRUE(commands[1]->isOn());
    EXPECT_EQ(value.value(), QStringLiteral("Mark"));
}
