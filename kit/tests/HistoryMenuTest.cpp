// History menus over an in-memory history and presenter, and the forward/back box, driven as
// the user drives them.
#include "kit/ForwardBackBox.h"
#include "kit/HistoryMenu.h"
#include "kit/KestLineEdit.h"
#include "kit/KestToolButton.h"
#include "KitSettings.h"
#include "KitTestApp.h"
#include "properties/PropertyClass.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QWidgetAction>

namespace {

class FakeHistory : public HistorySource {
public:
    QList<Bookmark> query(const HistoryQuery &query, int maximum) const override
    {
        lastKind = query.kind;
        return entries.mid(0, maximum);
    }
    void add(const QString &text, const QString &heading = QString())
    {
        Bookmark link(QStringLiteral("/src/") + text, 1, 1, text, Bookmark::None);
        link.category = heading;
        entries.append(link);
    }
    QList<Bookmark> entries;
    mutable int lastKind = -1;
};

// Headings from the category, texts from the message, tips from the location.
class FakePresenter : public BookmarkPresenter {
public:
    QString groupText(const Bookmark &link) const override { return link.category; }
    QString itemText(const Bookmark &link) const override { return link.text; }
    QString tipText(const Bookmark &link) const override { return link.location; }
};

// The menu's rows as text: a title row in brackets, a disabled item with a leading '-'.
QStringList rows(const QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions()) {
        if (auto *title = qobject_cast<QWidgetAction *>(action)) {
            auto *label = qobject_cast<QLabel *>(title->defaultWidget());
            texts.append(QLatin1Char('[') + (label ? label->text() : QString()) + QLatin1Char(']'));
        } else if (!action->isSeparator()) {
            texts.append((action->isEnabled() ? QString() : QStringLiteral("-")) + action->text());
        }
    }
    return texts;
}

class HistoryMenuTest : public ::testing::Test {
protected:
    void SetUp() override { kitTestApp(); }
    KitSettings settings;
    FakeHistory history;
    FakePresenter presenter;
    HistoryQuery query{7, 20, 0};
};

TEST_F(HistoryMenuTest, ShowsAtMostTheMaximumWithNumbersWhenMenusAreNumbered)
{
    for (int i = 1; i <= 25; ++i)
        history.add(QStringLiteral("file%1.c").arg(i));
    HistoryMenu menu(&history, &query, &presenter, nullptr, QStringLiteral("RecentFilesMenu"), 20, nullptr);
    menu.populateMenu();
    EXPECT_EQ(history.lastKind, 7);
    QStringList expected;
    for (int i = 1; i <= 20; ++i)
        expected.append(QStringLiteral("file%1.c").arg(i));
    EXPECT_EQ(rows(menu), expected);
    EXPECT_EQ(menu.listedEntries().size(), 20);
    EXPECT_EQ(menu.itemTip(menu.actions().at(3)), "/src/file4.c");

    settings.settings->writeSetting(QStringLiteral("Environment/Number Menus"), QStringLiteral("Yes"));
    menu.populateMenu();
    const QStringList numbered = rows(menu);
    ASSERT_EQ(numbered.size(), 20);
    EXPECT_EQ(numbered.at(0), "&1 file1.c");
    EXPECT_EQ(numbered.at(8), "&9 file9.c");
    EXPECT_EQ(numbered.at(9), "file10.c");
}

TEST_F(HistoryMenuTest, EmptyHistoryShowsOneDisabledItemAndNoManageEntry)
{
    QAction manage(QStringLiteral("&Favorites..."));
    HistoryMenu menu(&history, &query, &presenter, nullptr, QStringLiteral("FavoritesMenu"), 20, &manage);
    menu.populateMenu();
    EXPECT_EQ(rows(menu), QStringList({"-(No History)"}));
}

TEST_F(HistoryMenuTest, EachHeadingOnceAndTheManageCommandLast)
{
    history.add("a1", "Today");
    history.add("a2", "Today");
    history.add("b1", "Yesterday");
    history.add("a3", "Today");
    history.add("n1");
    history.add("c1", "Last Week");
    QAction manage(QStringLiteral("&Favorites..."));
    HistoryMenu menu(&history, &query, &presenter, nullptr, QStringLiteral("FavoritesMenu"), 20, &manage);
    menu.populateMenu();
    EXPECT_EQ(rows(menu), QStringList({"[Today]", "a1", "a2", "[Yesterday]", "b1", "a3", "n1", "[Last Week]", "c1",
                                       "[Manage Favorites...  ]", "&Favorites..."}));
    // Refilled on every show, the rows do not pile up.
    menu.populateMenu();
    EXPECT_EQ(rows(menu).size(), 11);
    EXPECT_EQ(manage.parent(), nullptr);
}

TEST_F(HistoryMenuTest, ChoiceOpensTheEntryShownEvenAfterTheHistoryChanged)
{
    history.add("first.c");
    history.add("second.c");
    HistoryMenu menu(&history, &query, &presenter, nullptr, QString(), 20, nullptr);
    QStringList followed;
    QObject::connect(&menu, &HistoryMenu::linkClicked, [&](const Bookmark &link) { followed.append(link.text); });

    menu.popup(QPoint(10, 10));  // filled as it shows
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
    EXPECT_EQ(rows(menu), QStringList({"first.c", "second.c"}));
    history.entries.prepend(Bookmark(QStringLiteral("/src/new.c"), 1, 1, QStringLiteral("new.c"), Bookmark::None));
    history.entries.removeLast();
    menu.actions().at(1)->trigger();
    menu.selectMenuItem(2);
    menu.selectMenuItem(-1);
    menu.hide();
    EXPECT_EQ(followed, QStringList({"second.c"}));
}

class HistoryFakeTexts : public StringProvider {
public:
    QString text(const QString &key) override
    {
        return key == QLatin1String("TraceFindBox.description") ? QStringLiteral("Find in trace") : QString();
    }
};

TEST(ForwardBackBoxTest, ButtonsSignalsHintAndFocus)
{
    kitTestApp();
    HistoryFakeTexts texts;
    setStringProvider(&texts);
    ForwardBackBox box(nullptr, QStringLiteral("TraceFindBox:flat"));
    ForwardBackBox unnamed;
    setStringProvider(nullptr);
    EXPECT_EQ(box.lineEdit()->description(), "Find in trace");
    EXPECT_TRUE(unnamed.lineEdit()->description().isEmpty());
    EXPECT_EQ(box.focusProxy(), box.lineEdit());
    EXPECT_EQ(box.frameStyle(), QFrame::Box | QFrame::Plain);

    const struct {
        KestToolButton *button;
        const char *name, *tip;
    } buttons[] = {{box.backButton(), "back-toolbutton-no-background", "Back"},
                   {box.forwardButton(), "forward-toolbutton-no-background", "Forward"}};
    for (const auto &b : buttons) {
        EXPECT_EQ(b.button->objectName(), b.name);
        EXPECT_EQ(b.button->toolTip(), b.tip);
        EXPECT_TRUE(b.button->autoRaise());
        EXPECT_EQ(b.button->minimumSize(), QSize(16, 16));
        EXPECT_EQ(b.button->maximumSize(), QSize(16, 16));
    }

    QStringList signalsSeen;
    QObject::connect(&box, &ForwardBackBox::backClicked, [&] { signalsSeen.append("back"); });
    QObject::connect(&box, &ForwardBackBox::forwardClicked, [&] { signalsSeen.append("forward"); });
    QObject::connect(&box, &ForwardBackBox::badgeClicked, [&] { signalsSeen.append("badge"); });
    box.resize(240, box.sizeHint().height());
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.forwardButton(), Qt::LeftButton);
    QTest::mouseClick(box.backButton(), Qt::LeftButton);
    emit box.lineEdit()->badgeClicked();
    EXPECT_EQ(signalsSeen, QStringList({"forward", "back", "badge"}));
    EXPECT_LT(box.backButton()->x(), box.forwardButton()->x());
    EXPECT_LT(box.lineEdit()->geometry().right(), box.backButton()->x());

    box.lineEdit()->setText(QStringLiteral("timer"));
    box.activateWindow();
    box.clearAndFocus();
    EXPECT_TRUE(box.lineEdit()->text().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.lineEdit()->hasFocus(); }));
}

} // namespace
