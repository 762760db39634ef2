// The options dialog on a real settings catalogue over an empty user directory: its pages, the
// search over every page, the default-value menu, what OK and Cancel store, and the check
// slider bound to a setting.
#include "ide/windows/EnvironmentOptionsDialog.h"
#include "ide/windows/EnvironmentPropertyCheckSlider.h"
#include "ide/windows/EnvironmentPropertyOptionsWidget.h"
#include "ide/windows/PropertyAcceptors.h"

#include "core/Settings.h"
#include "ide/windows/tests/ToolWindowsTestApp.h"
#include "kit/KestLabel.h"
#include "kit/KestToolBar.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"
#include "project/explorer/PropertyListView.h"
#include "project/explorer/PropertyListViewItem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValueList.h"

#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

const char *const kTimeout = "Environment/Error Display Timeout";

class OptionsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        toolWindowsTestApp();
        qputenv("TARVEX_ROOT_USER_DIR", home.path().toUtf8() + "/root");
        setRootUserDirectory(QString());
        settings = std::make_unique<EnvironmentSettings>();
        settings->setSaveEnabled(false);
        settings->defineSettings();
    }
    void TearDown() override
    {
        settings.reset();
        setRootUserDirectory(QString());
    }
    QString stored(const char *key) const
    {
        return settings->store(EnvironmentSettings::VersionStore)->readEntry(QLatin1String(key), QString());
    }
    EnvironmentPropertyValue *setting(const char *key) const
    {
        return settings->catalogueSetting(QLatin1String(key));
    }
    // The property rows a page shows, by short name.
    static QStringList rowNames(const EnvironmentPropertyOptionsWidget *page)
    {
        QStringList names;
        const PropertyListView *list = page->listView();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            for (int j = 0; j < list->topLevelItem(i)->childCount(); ++j)
                names << list->topLevelItem(i)->child(j)->text(0);
        return names;
    }
    static PropertyListViewItem *row(const EnvironmentPropertyOptionsWidget *page, const QString &shortName)
    {
        const PropertyListView *list = page->listView();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            for (int j = 0; j < list->topLevelItem(i)->childCount(); ++j)
                if (list->topLevelItem(i)->child(j)->text(0) == shortName)
                    return dynamic_cast<PropertyListViewItem *>(list->topLevelItem(i)->child(j));
        return nullptr;
    }

    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;
};

TEST_F(OptionsDialog, OnePagePerSettingsPageThenTheColourSchemes)
{
    EnvironmentOptionsDialog dialog(nullptr, true, settings.get(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("$ide_environment_options_dialog"));
    const QStringList pages = settings->pageNames();
    ASSERT_TRUE(pages.contains(QStringLiteral("Environment"))) << pages.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(dialog.pageCount(), pages.size() + 1);
    for (const QString &name : pages) {
        EnvironmentPropertyOptionsWidget *page = dialog.settingsPage(name);
        ASSERT_NE(page, nullptr) << name.toStdString();
        EXPECT_EQ(rowNames(page).size(), settings->page(name)->size()) << name.toStdString();
    }
    EXPECT_NE(dialog.pageButton(QStringLiteral("Color Schemes")), nullptr);
    EXPECT_NE(dialog.button(KestDialog::Ok), nullptr);
    EXPECT_NE(dialog.findChild<QPushButton *>(QStringLiteral("button2")), nullptr);
    EXPECT_EQ(dialog.searchBox()->lineEdit()->description(), QStringLiteral("Search Options"));

    // The description follows the selected row.
    EnvironmentPropertyOptionsWidget *environment = dialog.settingsPage(QStringLiteral("Environment"));
    PropertyListViewItem *timeout = row(environment, QStringLiteral("Error Display Timeout"));
    ASSERT_NE(timeout, nullptr);
    environment->listView()->setCurrentItem(timeout);
    EXPECT_EQ(environment->descriptionLabel()->text(),
              QStringLiteral("<b>Error Display Timeout</b><p>The minimum time, in seconds, that errors are shown for "
                             "in the status bar."));
    environment->listView()->setCurrentItem(environment->listView()->topLevelItem(0));
    EXPECT_EQ(environment->descriptionLabel()->text(), QStringLiteral("<b>(No Property)</b>"));
}

// A tool bar shown in several perspectives has one "Show ... Toolbar" row per perspective; each
// sits under its perspective's name, so the rows of one tool bar read apart.
TEST_F(OptionsDialog, EveryToolbarRowNamesItsPerspective)
{
    QMainWindow window;
    KestToolBar bar(&window, QStringLiteral("StandardToolbar"));
    bar.setWindowTitle(QStringLiteral("Standard"));
    bar.setPerspectives(QStringLiteral("Standard,Debug,Browse,Help,Welcome"));
    EnvironmentOptionsDialog dialog(nullptr, true, settings.get(), nullptr);
    EnvironmentPropertyOptionsWidget *page = dialog.settingsPage(QStringLiteral("Perspective Settings"));
    ASSERT_NE(page, nullptr);
    QStringList headings;
    const PropertyListView *list = page->listView();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        for (int j = 0; j < list->topLevelItem(i)->childCount(); ++j)
            if (list->topLevelItem(i)->child(j)->text(0) == QStringLiteral("Show Standard Toolbar"))
                headings << list->topLevelItem(i)->text(0);
    headings.sort();
    EXPECT_EQ(headings, QStringList({QStringLiteral("Browse Perspective"), QStringLiteral("Debug Perspective"),
                                     QStringLiteral("Help Perspective"), QStringLiteral("Standard Perspective"),
                                     QStringLiteral("Welcome Perspective")}));
}

TEST_F(OptionsDialog, TheSearchNarrowsEveryPageAtOnce)
{
    EnvironmentOptionsDialog dialog(nullptr, true, settings.get(), nullptr);
    dialog.showPage(QStringLiteral("Environment"));
    QMap<QString, int> before;
    for (const QString &name : settings->pageNames())
        before[name] = rowNames(dialog.settingsPage(name)).size();

    QTest::keyClicks(dialog.searchBox()->lineEdit(), QStringLiteral("ERROR display"));
    EnvironmentPropertyOptionsWidget *environment = dialog.settingsPage(QStringLiteral("Environment"));
    EXPECT_EQ(rowNames(environment), QStringList{QStringLiteral("Error Display Timeout")});
    int shown = 0;
    for (const QString &name : settings->pageNames()) {
        EXPECT_EQ(dialog.settingsPage(name)->searchText(), QStringLiteral("ERROR display")) << name.toStdString();
        shown += int(rowNames(dialog.settingsPage(name)).size());
    }
    // Pages that are not shown were narrowed too.
    EXPECT_LT(shown, before.value(QStringLiteral("Text Editor")) + before.value(QStringLiteral("Environment")));

    dialog.searchBox()->lineEdit()->clear();
    for (const QString &name : settings->pageNames())
        EXPECT_EQ(rowNames(dialog.settingsPage(name)).size(), before.value(name)) << name.toStdString();
}

// The search is over all pages: the pages without a match lose their buttons and the page shown
// moves to one that has a match; clearing the search brings every page back.
TEST_F(OptionsDialog, TheSearchShowsThePagesThatMatch)
{
    EnvironmentOptionsDialog dialog(nullptr, true, settings.get(), nullptr);
    dialog.show();
    dialog.showPage(QStringLiteral("Text Editor"));
    ASSERT_EQ(dialog.currentName(), QStringLiteral("Text Editor"));
    QTest::keyClicks(dialog.searchBox()->lineEdit(), QStringLiteral("ERROR display timeout"));
    EXPECT_EQ(dialog.currentName(), QStringLiteral("Environment")) << "the match is on another page";
    EXPECT_FALSE(dialog.pageButton(QStringLiteral("Environment"))->isHidden());
    EXPECT_TRUE(dialog.pageButton(QStringLiteral("Text Editor"))->isHidden());
    EXPECT_TRUE(dialog.pageButton(QStringLiteral("Color Schemes"))->isHidden());
    dialog.searchBox()->lineEdit()->clear();
    for (const QString &name : settings->pageNames())
        EXPECT_FALSE(dialog.pageButton(name)->isHidden()) << name.toStdString();
    EXPECT_FALSE(dialog.pageButton(QStringLiteral("Color Schemes"))->isHidden());
    EXPECT_EQ(dialog.currentName(), QStringLiteral("Environment"));
}

// A change made in the dialog reaches the settings file at once: another reader of the file sees
// it while the dialog is still open.
TEST_F(OptionsDialog, AChangeIsWrittenToTheSettingsFileAtOnce)
{
    settings->setSaveEnabled(true);
    EnvironmentOptionsDialog dialog(nullptr, true, settings.get(), nullptr);
    dialog.show();
    setting(kTimeout)->setValue(7);
    QCoreApplication::processEvents();
    const FilePath file = settings->store(EnvironmentSettings::VersionStore)->file();
    Settings reader;
    reader.open(file);
    EXPECT_EQ(reader.readEntry(QLatin1String(kTimeout)), QStringLiteral("7"));
}

TEST_F(OptionsDialog, OnlyAChangedSettingHasTheDefaultValueMenu)
{
    EnvironmentOptionsDialog dialog(nullptr, true, settings.get(), nullptr);
    EnvironmentPropertyOptionsWidget *environment = dialog.settingsPage(QStringLiteral("Environment"));
    EXPECT_EQ(environment->makeRowMenu(row(environment, QStringLiteral("Error Display Timeout"))), nullptr);
    EXPECT_EQ(environment->makeRowMenu(environment->listView()->topLevelItem(0)), nullptr);

    setting(kTimeout)->setValue(7);
    EXPECT_EQ(stored(kTimeout), QStringLiteral("7"));
    std::unique_ptr<QMenu> menu(environment->makeRowMenu(row(environment, QStringLiteral("Error Display Timeout"))));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Set to default value"));
    menu->actions().first()->trigger();
    EXPECT_EQ(setting(kTimeout)->value(), QStringLiteral("3"));
    EXPECT_TRUE(stored(kTimeout).isEmpty());
    // The rows were made again, showing the default, with the row still current.
    PropertyListViewItem *again = row(environment, QStringLiteral("Error Display Timeout"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->valueText(), QStringLiteral("3 seconds"));
    EXPECT_EQ(environment->listView()->currentItem(), again);
}

// OK stores what an in-place editor anywhere in the program still holds; Cancel leaves it.
TEST_F(OptionsDialog, OkStoresEveryOpenEditorCancelNone)
{
    for (const bool ok : {false, true}) {
        setting(kTimeout)->setToDefault();
        QWidget elsewhere;
        auto *editor = new IntegerSpinBoxPropertyAcceptor(&elsewhere, setting(kTimeout));
        editor->setValue(9);
        EnvironmentOptionsDialog dialog(nullptr, true, settings.get(), nullptr);
        dialog.showPage(QStringLiteral("Environment"));
        QTimer::singleShot(0, &dialog, [&dialog, ok] {
            if (ok)
                dialog.button(KestDialog::Ok)->click();
            else
                dialog.findChild<QPushButton *>(QStringLiteral("button2"))->click();
        });
        EXPECT_EQ(dialog.exec(), ok ? 1 : 0);
        EXPECT_EQ(setting(kTimeout)->value(), ok ? QStringLiteral("9") : QStringLiteral("3")) << ok;
        EXPECT_EQ(dialog.editors().contains(editor), ok);
        EXPECT_EQ(dialog.currentName(), QStringLiteral("Environment"));
        // The colour schemes were never opened: nothing of theirs is written.
        EXPECT_TRUE(stored("Text Editor/Color Scheme V4").isEmpty());
    }
}

// A row's line edit writes the live setting as it is typed: the change is there before OK.
TEST_F(OptionsDialog, TypingInARowWritesTheSetting)
{
    EnvironmentOptionsDialog dialog(nullptr, true, settings.get(), nullptr);
    EnvironmentPropertyOptionsWidget *page = nullptr;
    PropertyListViewItem *target = nullptr;
    for (const QString &pageName : settings->pageNames()) {
        page = dialog.settingsPage(pageName);
        for (const QString &name : rowNames(page)) {
            PropertyListViewItem *candidate = row(page, name);
            if (candidate->propertyValue()->propertyClass()->type() == PropertyClass::String) {
                target = candidate;
                break;
            }
        }
        if (target) {
            dialog.showPage(pageName);
            break;
        }
    }
    ASSERT_NE(target, nullptr);
    dialog.show();
    page->listView()->setCurrentItem(target);
    auto *edit = page->listView()->viewport()->findChild<QLineEdit *>(QStringLiteral("edit-lineedit:flat"));
    if (!edit)
        edit = page->listView()->findChild<QLineEdit *>(QStringLiteral("edit-lineedit:flat"));
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("typed"));
    EXPECT_EQ(target->propertyValue()->value(), QStringLiteral("typed"));
    EXPECT_EQ(stored(qPrintable(target->propertyValue()->propertyClass()->name())), QStringLiteral("typed"));
}

TEST_F(OptionsDialog, CheckSliderSwitchesAndStoresItsSetting)
{
    EnvironmentPropertyValue *on = nullptr;
    settings->forEachSetting([&on](PropertyValue *value) {
        if (!on && value->propertyClass()->type() == PropertyClass::Boolean && value->toBool()
            && !value->propertyClass()->shortText().isEmpty())
            on = dynamic_cast<EnvironmentPropertyValue *>(value);
    });
    ASSERT_NE(on, nullptr);
    const QString text = on->propertyClass()->shortText();
    EnvironmentPropertyCheckSlider slider(on, nullptr);
    EXPECT_EQ(slider.text(), text);
    EXPECT_EQ(slider.state(), 1);
    EXPECT_EQ(slider.toolTip(), text + QStringLiteral(" Enabled"));
    QTest::mouseClick(&slider, Qt::LeftButton);
    EXPECT_FALSE(on->toBool());
    EXPECT_EQ(slider.state(), 0);
    EXPECT_EQ(slider.toolTip(), text + QStringLiteral(" Disabled"));
    EXPECT_EQ(stored(qPrintable(on->propertyClass()->name())), QStringLiteral("No"));
}

} // namespace

namespace {

// A properties dialog's page made from the caller's values: the rows show them and the page
// leaves them to the caller, who deletes them once the dialog has gone.
TEST_F(OptionsDialog, APageOfHandedValuesLeavesThemToTheirCaller)
{
    PropertyClass name(QStringLiteral("symbol name"), PropertyClass::String, QString(), QStringLiteral("Symbol"),
                       QStringLiteral("(Name)"), QStringLiteral("The name of the symbol."), QString());
    auto value = std::make_unique<SimplePropertyValue>(&name, QStringLiteral("_main"));
    ASSERT_TRUE(value->auxiliaryFlag()) << "the flag that a list takes as its own to delete";
    auto *page = new EnvironmentPropertyOptionsWidget(nullptr, QString(), QList<PropertyValue *>{value.get()}, 5,
                                                      settings.get(), nullptr);
    EXPECT_EQ(rowNames(page), QStringList{"(Name)"});
    delete page;
    EXPECT_EQ(value->value(), QStringLiteral("_main"));
    value.reset();
}

} // namespace

namespace {

// At its first size (it fits a 1366-by-768 screen) every page shows its settings' names and the
// values beside them whole: the names' column is as wide as the names need up to three fifths
// of the list, not as wide as the longest name, so "One Button For All Documents" reads whole
// (it was cut to "One Button For All Do").
TEST_F(OptionsDialog, EveryPageShowsItsNamesAndValuesWhole)
{
    // As on a first start in the user's home (the default follows the user's directory).
    setting("Environment/General/Solution Directory")->setValue(QStringLiteral("/root/Documents/Tarvex Projects/"));
    EnvironmentOptionsDialog dialog(nullptr, true, settings.get(), nullptr);
    dialog.resize(600, 500);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QStringList cutNames, cutValues;
    for (const QString &name : settings->pageNames()) {
        dialog.showPage(name);
        QApplication::processEvents();
        EnvironmentPropertyOptionsWidget *page = dialog.settingsPage(name);
        PropertyListView *list = page->listView();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            for (int j = 0; j < list->topLevelItem(i)->childCount(); ++j) {
                QTreeWidgetItem *item = list->topLevelItem(i)->child(j);
                // Only a name longer than three fifths of the list gives way (it reads whole in
                // its tip); the values have the rest.
                if (list->cuts(item, 0) && list->columnWidth(0) < list->viewport()->width() * 3 / 5)
                    cutNames << name + QLatin1Char('/') + item->text(0);
                if (list->cuts(item, 1))
                    cutValues << name + QLatin1Char('/') + item->text(0) + QStringLiteral(" = ") + item->text(1);
            }
    }
    EXPECT_TRUE(cutNames.isEmpty()) << cutNames.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(cutValues.isEmpty()) << cutValues.join(QLatin1Char('\n')).toStdString();
}

} // namespace
