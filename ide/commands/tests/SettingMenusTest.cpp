// Settings straight in popup menus and the code templates of the description: a switch in two
// menus stays in step, a destroyed menu is left alone by later changes, the range slider, its
// title and the setting follow each other, and templates are listed and inserted as written.
#include "CommandsTestSupport.h"

#include "ide/commands/GUIBuilder.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestScrollBar.h"
#include "kit/tests/KitSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "testing/QtPrinters.h"

#include <QMainWindow>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct SettingMenusTest : ::testing::Test {
    QApplication &app = commandsTestApp();
    KitSettings env;
    GUIBuilder builder;
    void SetUp() override
    {
        GUIBuilder::clearDictionary();
        ASSERT_TRUE(builder.load(QStringLiteral(TARVEX_TEST_DATA "/setting-menus.xml")));
    }
    void TearDown() override { GUIBuilder::setTemplateInserter({}); }
    PropertyValue *setting(const char *key) { return env.settings->findSetting(QLatin1String(key)); }
    std::unique_ptr<KestPopupMenu> menu(const char *name)
    {
        auto popup = std::make_unique<KestPopupMenu>();
        EXPECT_TRUE(builder.build(popup.get(), QLatin1String(name)));
        return popup;
    }
    static QAction *item(QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    template <class W>
    static W *widgetItem(QMenu *menu)
    {
        for (QAction *action : menu->actions())
            if (auto *widgetAction = qobject_cast<QWidgetAction *>(action))
                if (auto *widget = dynamic_cast<W *>(widgetAction->defaultWidget()))
                    return widget;
        return nullptr;
    }
};

} // namespace

TEST_F(SettingMenusTest, ASwitchInTwoMenusStaysInStep)
{
    auto first = menu("BuildOptions");
    auto second = menu("MoreOptions");
    QAction *one = item(first.get(), QStringLiteral("Keep Going On Error"));
    QAction *two = item(second.get(), QStringLiteral("Keep Going On Error"));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_FALSE(one->isChecked());
    one->trigger();
    EXPECT_TRUE(setting("Environment/Build/Keep Going On Error")->toBool());
    EXPECT_TRUE(one->isChecked());
    EXPECT_TRUE(two->isChecked());
    setting("Environment/Build/Keep Going On Error")->setValue(false);  // the options dialog
    EXPECT_FALSE(one->isChecked());
    EXPECT_FALSE(two->isChecked());

    // An unknown key adds nothing; an enumeration shows its choices, a titled switch too.
    EXPECT_NE(item(first.get(), QStringLiteral("Yes")), nullptr);
    EXPECT_NE(widgetItem<MenuTitle>(first.get()), nullptr);
}

TEST_F(SettingMenusTest, AfterItsMenuIsDestroyedASettingChangeTouchesNothing)
{
    auto first = menu("BuildOptions");
    auto second = menu("MoreOptions");
    QAction *kept = item(second.get(), QStringLiteral("Keep Going On Error"));
    first.reset();
    setting("Environment/Build/Keep Going On Error")->setValue(true);
    setting("Environment/Build/Building Threads")->setValue(5);
    EXPECT_TRUE(kept->isChecked());
    second.reset();
    setting("Environment/Build/Keep Going On Error")->setValue(false);
    EXPECT_EQ(setting("Environment/Build/Building Threads")->toInt(), 5);
}

TEST_F(SettingMenusTest, TheSliderTheSettingAndTheTitleFollowEachOther)
{
    auto popup = menu("BuildOptions");
    auto *strip = widgetItem<KestSlider>(popup.get());
    ASSERT_NE(strip, nullptr);
    QSlider *slider = strip->slider();
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 16);
    EXPECT_EQ(slider->pageStep(), 5);
    EXPECT_EQ(strip->increaseButton()->toolTip(), QStringLiteral("More threads (better performance)"));
    EXPECT_EQ(strip->decreaseButton()->toolTip(), QStringLiteral("Fewer threads (better response)"));
    MenuTitle *title = nullptr;
    for (QAction *action : popup->actions())
        if (auto *w = qobject_cast<QWidgetAction *>(action))
            if (auto *t = dynamic_cast<MenuTitle *>(w->defaultWidget()); t && t->text() == QStringLiteral("Threads"))
                title = t;
    ASSERT_NE(title, nullptr);

    slider->setValue(7);
    EXPECT_EQ(setting("Environment/Build/Building Threads")->toInt(), 7);
    EXPECT_EQ(title->valueText(), QStringLiteral("7"));
    setting("Environment/Build/Building Threads")->setValue(3);
    EXPECT_EQ(slider->value(), 3);
    EXPECT_EQ(title->valueText(), QStringLiteral("3"));
    EXPECT_EQ(setting("Environment/Build/Building Threads")->toInt(), 3);
}

TEST_F(SettingMenusTest, HighlightingASwitchShowsItsDescriptionInTheStatusBar)
{
    QMainWindow window;
    window.statusBar();
    builder.setMainWindow(&window);
    auto popup = menu("BuildOptions");
    emit popup->hovered(item(popup.get(), QStringLiteral("Keep Going On Error")));
    EXPECT_EQ(window.statusBar()->currentMessage(),
              setting("Environment/Build/Keep Going On Error")->propertyClass()->description());
}

TEST_F(SettingMenusTest, TemplatesAreListedAndInsertedAsWritten)
{
    auto popup = menu("Templates");
    const QList<TemplateItem> &templates = builder.templates();
    ASSERT_EQ(templates.size(), 4);
    EXPECT_EQ(templates[0].key, QStringLiteral("for"));
    EXPECT_EQ(templates[0].name, QStringLiteral("For & Loop"));
    EXPECT_EQ(templates[0].text, QStringLiteral("for (|;;)\n{\n}"));
    EXPECT_EQ(templates[1].name, QStringLiteral("while (\u2026) x++;"));
    EXPECT_EQ(templates[2].key, QStringLiteral("second key"));
    EXPECT_EQ(templates[3].name, QString());

    QStringList texts;
    for (QAction *action : popup->actions())
        texts << action->text();
    EXPECT_EQ(texts, QStringList({QStringLiteral("For && Loop\u21E5for"), QStringLiteral("while (\u2026) x++;"),
                                  QStringLiteral("Keyless\u21E5second key"), QString()}));

    // Without an editor nothing happens; with one the expansion goes in with real line breaks.
    popup->actions().at(0)->trigger();
    QStringList inserted;
    GUIBuilder::setTemplateInserter([&inserted](const QString &text) { inserted << text; });
    popup->actions().at(0)->trigger();
    popup->actions().at(3)->trigger();
    EXPECT_EQ(inserted, QStringList({QStringLiteral("for (|;;)\n{\n}"), QString()}));
}
