// Search histories and the find fields: recording rules, the field following its history,
// the fragment menus and the fragment button following the regular-expression setting.
#include "SearchGuiTestApp.h"

#include "ide/search/gui/FindComboBox.h"
#include "ide/search/gui/SearchHistory.h"
#include "kit/KestLineEdit.h"
#include "properties/EnvironmentPropertyValue.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(SearchHistory, RecordingRules)
{
    SearchSettings s;
    EnvironmentPropertyValue *finds = s.value("Text Editor/Find/History");
    for (int i = 0; i < 12; ++i)
        addToHistory(finds, QStringLiteral("t%1").arg(i), false);
    QStringList list = finds->toStringList();
    ASSERT_EQ(list.size(), 10);
    EXPECT_EQ(list.first(), "t11");
    EXPECT_EQ(list.last(), "t2");
    addToHistory(finds, QStringLiteral("t5"), false);
    list = finds->toStringList();
    EXPECT_EQ(list.size(), 10);
    EXPECT_EQ(list.mid(0, 3), (QStringList{"t5", "t11", "t10"}));
    EXPECT_EQ(list.count("t5"), 1);
    addToHistory(finds, QString(), false);
    EXPECT_EQ(finds->toStringList().first(), "t5");
    addToHistory(finds, QStringLiteral("T5"), false); // case-sensitive: a different text
    EXPECT_EQ(finds->toStringList().mid(0, 2), (QStringList{"T5", "t5"}));

    EnvironmentPropertyValue *replaces = s.value("Text Editor/Replace/History");
    addToHistory(replaces, QStringLiteral("r1"), true);
    addToHistory(replaces, QString(), true);
    EXPECT_EQ(replaces->toStringList(true), (QStringList{"", "r1"}));
    addToHistory(replaces, QStringLiteral("r2"), true);
    EXPECT_EQ(replaces->toStringList(true), (QStringList{"r2", "r1"}));
}

TEST(FindComboBox, ShowsAndFollowsItsHistory)
{
    SearchSettings s;
    s.value("Text Editor/Find/History")->setValue(QStringList{"newest", "older"});
    FindStringComboBox a(s.settings.get(), nullptr, QStringLiteral("find-a"));
    FindStringComboBox b(s.settings.get(), nullptr, QStringLiteral("find-b"));
    EXPECT_EQ(a.currentText(), "newest");
    EXPECT_EQ(a.comboBox()->description(), "Find");
    a.setCurrentText(QStringLiteral("typed"));
    EXPECT_EQ(s.value("Text Editor/Find/History")->toStringList().first(), "newest"); // only the text
    QSignalSpy edits(&a, &FindComboBox::textChanged);
    QTest::keyClicks(a.comboBox()->lineEdit(), "X");
    ASSERT_FALSE(edits.isEmpty());
    EXPECT_EQ(edits.last()[0].toString(), "typedX");
    a.appendHistory();
    EXPECT_EQ(b.currentText(), "typedX");
    EXPECT_EQ(b.comboBox()->count(), 3);

    a.setCurrentText(QString());
    a.appendHistory();
    EXPECT_EQ(s.value("Text Editor/Find/History")->toStringList().size(), 3);

    ReplaceStringComboBox r(s.settings.get(), nullptr, QStringLiteral("replace"));
    EXPECT_EQ(r.comboBox()->description(), "Replace");
    r.setCurrentText(QStringLiteral("with"));
    r.appendHistory();
    r.setCurrentText(QString());
    r.appendHistory();
    EXPECT_EQ(s.value("Text Editor/Replace/History")->toStringList(true), (QStringList{"", "with"}));
}

TEST(FindComboBox, ASetTextFromTheHistorySelectsItsEntry)
{
    SearchSettings s;
    s.value("Text Editor/Find/History")->setValue(QStringList{"newest", "older"});
    FindStringComboBox box(s.settings.get(), nullptr, QStringLiteral("find"));
    box.setCurrentText(QStringLiteral("older"));
    EXPECT_EQ(box.comboBox()->currentIndex(), 1);
    EXPECT_EQ(box.currentText(), "older");
    box.setCurrentText(QStringLiteral("Older"));
    EXPECT_EQ(box.currentText(), "Older") << "another case is a text of its own";
    EXPECT_EQ(box.comboBox()->count(), 2);
}

TEST(FindComboBox, FragmentListsAndInsertion)
{
    SearchSettings s;
    FindStringComboBox find(s.settings.get(), nullptr, QStringLiteral("find"));
    ReplaceStringComboBox replace(s.settings.get(), nullptr, QStringLiteral("replace"));
    auto entries = [](const FindComboBox &box) {
        int n = 0;
        for (const FindShortcut &f : box.shortcuts())
            n += !f.label.isEmpty();
        return n;
    };
    EXPECT_EQ(entries(find), 22);
    EXPECT_EQ(find.shortcuts().size(), 25);
    EXPECT_EQ(entries(replace), 10);
    EXPECT_EQ(replace.shortcuts().last().text, "\\9");

    const struct {
        const char *label;
        const char *text;
        int caret;
    } cases[] = {{"At Least n Matches", "{,}", 1}, {"At Most n Matches", "{,}", 2}, {"Capture Text", "()", 1},
                 {"Digit Character", "\\d", 2}};
    for (const auto &c : cases) {
        find.setCurrentText(QString());
        int index = -1;
        for (int i = 0; i < find.shortcuts().size(); ++i)
            if (find.shortcuts()[i].label == QLatin1String(c.label))
                index = i;
        ASSERT_GE(index, 0) << c.label;
        find.shortcutSelected(index);
        EXPECT_EQ(find.currentText(), c.text) << c.label;
        EXPECT_EQ(find.comboBox()->lineEdit()->cursorPosition(), c.caret) << c.label;
    }
}

TEST(FindComboBox, FragmentMenuFromTheButton)
{
    SearchSettings s;
    s.value("Text Editor/Find/Use RegExp")->setValue(true);
    FindStringComboBox find(s.settings.get(), nullptr, QStringLiteral("find"));
    find.setCurrentText(QStringLiteral("a"));
    find.show();
    int items = 0;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions()) {
            items += !a->isSeparator();
            if (a->text() == QLatin1String("1 or More Matches"))
                menu->setActiveAction(a);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(find.fragmentButton(), Qt::LeftButton);
    EXPECT_EQ(items, 22);
    EXPECT_EQ(find.currentText(), "a+");
}

TEST(FindComboBox, FragmentButtonFollowsTheRegExpSetting)
{
    SearchSettings s;
    EnvironmentPropertyValue *regexp = s.value("Text Editor/Find/Use RegExp");
    regexp->setValue(true);
    FindStringComboBox find(s.settings.get(), nullptr, QStringLiteral("find"));
    ReplaceStringComboBox replace(s.settings.get(), nullptr, QStringLiteral("replace"));
    find.show();
    replace.show();
    EXPECT_TRUE(find.fragmentButton()->isVisible());
    regexp->setValue(false);
    EXPECT_FALSE(find.fragmentButton()->isVisible());
    EXPECT_FALSE(replace.fragmentButton()->isVisible());
    regexp->setValue(true);
    EXPECT_TRUE(replace.fragmentButton()->isVisible());
}

} // namespace
