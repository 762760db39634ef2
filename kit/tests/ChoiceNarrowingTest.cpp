#include "kit/ChoiceNarrowingWidget.h"
#include "kit/KestModelListView.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// A source over a fixed list: entries containing the text, in list order; remembers what it
// was asked.
class ListSource : public MatchIterator {
public:
    explicit ListSource(QStringList entries, QStringList *asked = nullptr)
        : m_entries(std::move(entries)), m_asked(asked) {}
    QList<MatchData> matches(const QString &text) override
    {
        if (m_asked)
            *m_asked << text;
        QList<MatchData> found;
        for (const QString &entry : m_entries) {
            const qsizetype at = entry.indexOf(text);
            if (at >= 0)
                found.append(MatchData{int(at), int(text.size()), entry, QStringLiteral("/src/") + entry, {}});
        }
        return found;
    }

private:
    QStringList m_entries;
    QStringList *m_asked;
};

// Records what the overridable hooks receive.
class RecordingChooser : public ChoiceNarrowingWidget {
public:
    RecordingChooser(MatchIterator *source, QWidget *parent, bool popup)
        : ChoiceNarrowingWidget(source, parent, QString(), {}, popup) {}
    QList<int> synced;
    QStringList clicked;
    int nullClicks = 0;

protected:
    void itemClicked(int row) override
    {
        if (row >= 0)
            clicked << list()->text(row);
        else
            ++nullClicks;
    }
    void syncItem(int index) override { synced << index; }
};

QStringList numbered(int n, const QString &stem)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << stem + QString::number(i);
    return list;
}

}  // namespace

TEST(ChoiceNarrowingWidget, AsksTheSourceWithLowerCasedTrimmedText)
{
    kitTestApp();
    QStringList asked;
    ChoiceNarrowingWidget chooser(new ListSource({"main.c", "mainloop.h", "Makefile"}, &asked));
    chooser.show();
    chooser.searchField()->setFocus();
    QTest::keyClicks(chooser.searchField(), "  MA ");
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last(), "ma");
    EXPECT_EQ(chooser.count(), 2);
    EXPECT_EQ(chooser.currentMatch().text, "main.c");
    EXPECT_EQ(chooser.currentMatch().badge, "/src/main.c");
}

TEST(ChoiceNarrowingWidget, PrefersAnEntryThatStartsWithTheText)
{
    kitTestApp();
    ChoiceNarrowingWidget chooser(new ListSource({"timer_a.c", "a_timer.c", "atimer.c"}));
    chooser.searchField()->setText("ti");
    EXPECT_EQ(chooser.count(), 3);
    EXPECT_EQ(chooser.currentIndex(), 0);
    chooser.searchField()->setText("at");
    EXPECT_EQ(chooser.currentMatch().text, "atimer.c");  // not the first entry
    chooser.searchField()->setText("mer");
    EXPECT_EQ(chooser.currentIndex(), 0);  // none starts with it: the first
}

TEST(ChoiceNarrowingWidget, TheEntryThatStartsWithTheTextInAnyCaseBecomesCurrent)
{
    kitTestApp();
    // The source is asked with the lower-cased text but lists the entries as they are written.
    class AnyCaseSource : public MatchIterator {
    public:
        QList<MatchData> matches(const QString &text) override
        {
            QList<MatchData> found;
            for (const QString &entry : {QStringLiteral("Calibrate"), QStringLiteral("Library"), QStringLiteral("LIBS")})
                if (const qsizetype at = entry.indexOf(text, 0, Qt::CaseInsensitive); at >= 0)
                    found.append(MatchData{int(at), int(text.size()), entry, {}, {}, {}});
            return found;
        }
    };
    ChoiceNarrowingWidget chooser(new AnyCaseSource);
    chooser.show();
    chooser.searchField()->setFocus();
    QTest::keyClicks(chooser.searchField(), "lib");
    ASSERT_EQ(chooser.count(), 3);
    EXPECT_EQ(chooser.currentMatch().text, "Library");
    QTest::keyClicks(chooser.searchField(), "s");
    EXPECT_EQ(chooser.currentMatch().text, "LIBS");
    chooser.searchField()->setText("BRA");
    ASSERT_EQ(chooser.count(), 2);
    EXPECT_EQ(chooser.currentMatch().text, "Calibrate");  // none starts with it: the first
}

TEST(ChoiceNarrowingWidget, PopupSizesToItsEntriesAndShowsNoMatch)
{
    kitTestApp();
    QWidget holder;
    auto *chooser = new ChoiceNarrowingWidget(new ListSource(numbered(25, "entry") + QStringList{"other"}), &holder,
                                              QString(), {}, true);
    holder.show();
    chooser->searchField()->setText("entry");
    ASSERT_EQ(chooser->count(), 25);
    const int row = chooser->list()->sizeHintForRow(0);
    EXPECT_EQ(chooser->list()->height(), 20 * row + 1);
    EXPECT_EQ(chooser->height(), chooser->searchBox()->sizeHint().height() + 8 + 20 * row);
    EXPECT_TRUE(chooser->list()->isVisible());
    EXPECT_TRUE(chooser->searchField()->badge().isEmpty());

    chooser->searchField()->setText("oth");
    EXPECT_EQ(chooser->list()->height(), row + 1);

    chooser->searchField()->setText("zzz");
    EXPECT_EQ(chooser->count(), 0);
    EXPECT_FALSE(chooser->list()->isVisible());
    EXPECT_EQ(chooser->searchField()->badge(), "No match");
    EXPECT_EQ(chooser->height(), chooser->searchBox()->sizeHint().height() + 8);

    chooser->searchField()->setText("entry1");
    EXPECT_TRUE(chooser->list()->isVisible());
    EXPECT_TRUE(chooser->searchField()->badge().isEmpty());
}

TEST(ChoiceNarrowingWidget, TabWrapsAndSyncs)
{
    kitTestApp();
    QWidget holder;
    auto *chooser = new RecordingChooser(new ListSource({"a1", "a2", "a3"}), &holder, false);
    holder.show();
    chooser->searchField()->setText("a");
    chooser->setCurrentIndex(2);
    QTest::keyClick(chooser->searchField(), Qt::Key_Tab);
    EXPECT_EQ(chooser->currentIndex(), 0);
    EXPECT_EQ(chooser->synced, (QList<int>{0}));
    QTest::keyClick(chooser->searchField(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(chooser->currentIndex(), 2);
    EXPECT_EQ(chooser->synced, (QList<int>{0, 2}));
    EXPECT_EQ(chooser->searchField()->text(), "a");  // the keys were consumed
}

TEST(ChoiceNarrowingWidget, KeysOfTheFieldMoveThroughTheList)
{
    kitTestApp();
    QWidget holder;
    auto *chooser = new RecordingChooser(new ListSource(numbered(60, "n")), &holder, false);
    chooser->resize(200, 300);
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    chooser->searchField()->setFocus();
    chooser->searchField()->setText("n");
    QLineEdit *field = chooser->searchField();
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(chooser->currentIndex(), 2);
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(chooser->currentIndex(), 1);
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(chooser->currentIndex(), 59);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(chooser->currentIndex(), 59);
    QTest::keyClick(field, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(chooser->currentIndex(), 0);
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(chooser->currentIndex(), 0);
    QTest::keyClick(field, Qt::Key_PageDown);
    const int page = chooser->currentIndex();
    EXPECT_GT(page, 1);
    QTest::keyClick(field, Qt::Key_PageUp);
    EXPECT_EQ(chooser->currentIndex(), 0);
    // Home and End stay with the field while it has the focus.
    QTest::keyClick(field, Qt::Key_End);
    EXPECT_EQ(chooser->currentIndex(), 0);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(chooser->clicked, QStringList{"n1"});
}

TEST(ChoiceNarrowingWidget, DropsRepeatedTextsOnlyWhenAsked)
{
    kitTestApp();
    ChoiceNarrowingWidget chooser(new ListSource({"util.c", "util.c", "utils.h"}));
    chooser.refill(true);
    EXPECT_EQ(chooser.count(), 3);
    chooser.refill(false);
    EXPECT_EQ(chooser.count(), 2);
}

TEST(ChoiceNarrowingWidget, ReturnOnAnEmptyListReportsNoItem)
{
    kitTestApp();
    QWidget holder;
    auto *chooser = new RecordingChooser(new ListSource({}), &holder, false);
    holder.show();
    chooser->refill(true);
    QTest::keyClick(chooser->searchField(), Qt::Key_Return);
    EXPECT_EQ(chooser->nullClicks, 1);
    EXPECT_TRUE(chooser->clicked.isEmpty());
    EXPECT_EQ(chooser->currentMatch().text, QString());

    ChoiceNarrowingWidget without(nullptr);  // no source: an empty list and no crash
    without.searchField()->setText("x");
    EXPECT_EQ(without.count(), 0);
}

TEST(ChoiceNarrowingWidget, EscapeAndTheCloseButtonCloseThePopup)
{
    kitTestApp();
    for (int way = 0; way < 2; ++way) {
        QMenu menu;
        auto *chooser = new ChoiceNarrowingWidget(new ListSource({"one", "two"}), nullptr, QString(), {}, true);
        auto *item = new QWidgetAction(&menu);
        item->setDefaultWidget(chooser);
        menu.addAction(item);
        menu.popup(QPoint(20, 20));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        chooser->refill(true);
        if (way == 0)
            QTest::keyClick(chooser->searchField(), Qt::Key_Escape);
        else
            QTest::mouseClick(chooser->searchBox()->clearButton(), Qt::LeftButton);
        EXPECT_FALSE(menu.isVisible()) << way;
    }
}

TEST(SearchBox, ClearsInTheEmbeddedForm)
{
    kitTestApp();
    SearchBox box(nullptr, QString(), SearchBox::Embedded);
    box.setHintText("Search Projects");
    EXPECT_EQ(box.lineEdit()->description(), "Search Projects");
    box.show();
    EXPECT_FALSE(box.clearButton()->isVisible());
    box.lineEdit()->setText("abc");
    EXPECT_TRUE(box.clearButton()->isVisible());
    int cancelled = 0, closed = 0;
    QObject::connect(&box, &SearchBox::cancelClicked, [&] { ++cancelled; });
    QObject::connect(&box, &SearchBox::closeClicked, [&] { ++closed; });
    QTest::mouseClick(box.clearButton(), Qt::LeftButton);
    EXPECT_TRUE(box.lineEdit()->text().isEmpty());
    EXPECT_EQ(cancelled, 0); // clearing is all the clear button does
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(box.clearButton()->isVisible());
}
