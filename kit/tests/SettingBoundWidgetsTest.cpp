// The check box and the history combo box that are settings: they show their setting, follow
// it when it changes elsewhere without writing it back, and the check box writes a click.
#include "kit/PropertyCheckBox.h"
#include "kit/PropertyHistoryComboBox.h"

#include "kit/tests/KitSettings.h"
#include "kit/tests/KitTestApp.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/PropertyClass.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kMatchCase = QStringLiteral("Text Editor/Find/Match Case");
const QString kHistory = QStringLiteral("Text Editor/Find/History");

TEST(SettingCheckBox, ShowsFollowsAndWritesItsSetting)
{
    kitTestApp();
    KitSettings kit;
    EnvironmentPropertyValue *setting = kit.settings->catalogueSetting(kMatchCase);
    ASSERT_NE(setting, nullptr);
    setting->setValue(true);
    PropertyCheckBox box(QStringLiteral("Match &case"), setting, nullptr, QStringLiteral("match-case"));
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(box.whatsThis(), setting->propertyClass()->description());

    // Changed elsewhere: the box follows quietly, and nothing is written back.
    QSignalSpy toggled(&box, &QCheckBox::toggled);
    QSignalSpy changed(setting, &EnvironmentPropertyValue::changed);
    setting->setValue(false);
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_EQ(changed.count(), 1);

    box.click();
    EXPECT_TRUE(setting->toBool());
    EXPECT_EQ(kit.stored(kMatchCase), QStringLiteral("Yes"));
    // A partly checked box counts as on.
    box.setTristate(true);
    setting->setValue(false);
    box.setCheckState(Qt::PartiallyChecked);
    EXPECT_TRUE(setting->toBool());
}

TEST(SettingHistoryComboBox, ListsTheSettingAndFollowsIt)
{
    kitTestApp();
    KitSettings kit;
    EnvironmentPropertyValue *history = kit.settings->catalogueSetting(kHistory);
    ASSERT_NE(history, nullptr);
    history->setValue(QStringList{QStringLiteral("second"), QStringLiteral("first")});
    PropertyHistoryComboBox combo(history, nullptr, false, QStringLiteral("find-history"));
    EXPECT_TRUE(combo.isEditable());
    EXPECT_EQ(combo.objectName(), QStringLiteral("find-history"));
    EXPECT_EQ(combo.sizeHint().width(), 150);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("second"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("first"));
    EXPECT_TRUE(combo.currentText().isEmpty());

    // Typed entries go to the top, once.
    combo.show();
    combo.lineEdit()->setText(QStringLiteral("third"));
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("third"));
    combo.lineEdit()->setText(QStringLiteral("first"));
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo.count(), 3);
    // Typing stores nothing: the owner keeps the history.
    EXPECT_EQ(history->toStringList().size(), 2);

    history->setValue(QStringList{QStringLiteral("only")});
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("only"));
    EXPECT_TRUE(combo.currentText().isEmpty());

    // An empty history leaves what is typed.
    combo.lineEdit()->setText(QStringLiteral("typed"));
    history->setValue(QStringList());
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentText(), QStringLiteral("typed"));
}

} // namespace
