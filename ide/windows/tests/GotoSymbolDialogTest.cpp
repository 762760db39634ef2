// The goto-symbol chooser driven by keys over a fake source browser: the state messages while
// there is no project or index, the list filling by itself once indexed, and the choice.
#include "ToolWindowsTestApp.h"

#include "ide/windows/GotoSymbolDialog.h"
#include "ide/windows/SourceBrowserSymbols.h"
#include "kit/KestLineEdit.h"
#include "kit/KestModelListView.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

namespace {

class IndexingBrowser : public SourceBrowserSymbols {
public:
    bool projectLoaded() const override { return loaded; }
    bool indexed() const override { return done; }
    QList<Row> symbolRows() const override
    {
        if (!done)
            return {};
        return {{"open(int)", QPixmap(), &items[0], true},
                {"open(const char*)", QPixmap(), &items[1], true},
                {"close(void)", QPixmap(), &items[2], true}};
    }
    void showSymbol(const void *item) override { shown.append(item); }

    bool loaded = false;
    bool done = false;
    int items[3] = {};
    QList<const void *> shown;
};

QStringList rowTexts(const GotoSymbolDialog &chooser)
{
    QStringList texts;
    for (int i = 0; i < chooser.count(); ++i)
        texts << chooser.list()->text(i);
    return texts;
}

TEST(GotoSymbolDialog, SaysWhatIsMissingThenFillsByItself)
{
    toolWindowsTestApp();
    IndexingBrowser browser;
    GotoSymbolDialog chooser(&browser, nullptr, "GotoSymbol", {}, false);
    chooser.show();
    EXPECT_EQ(chooser.searchField()->description(), "Search Symbols");
    EXPECT_EQ(chooser.searchField()->badge(), "No project loaded");
    EXPECT_TRUE(chooser.polling());
    EXPECT_EQ(chooser.count(), 0);

    browser.loaded = true;
    QTest::qWait(2 * GotoSymbolDialog::pollInterval + 50);
    EXPECT_EQ(chooser.searchField()->badge(), "Not indexed");
    EXPECT_TRUE(chooser.polling());

    browser.done = true;
    QTRY_VERIFY_WITH_TIMEOUT(!chooser.polling(), 1000);
    EXPECT_EQ(rowTexts(chooser), QStringList({"open(int)", "open(const char*)", "close"}));
    EXPECT_EQ(chooser.searchField()->badge(), "");

    QTest::keyClicks(chooser.searchField(), "zz");
    EXPECT_EQ(chooser.count(), 0);
    EXPECT_EQ(chooser.searchField()->badge(), "No matches");
}

TEST(GotoSymbolDialog, IndexedAtOnceDoesNotPollAndTakesTheChosenSymbol)
{
    toolWindowsTestApp();
    IndexingBrowser browser;
    browser.loaded = browser.done = true;
    QPointer<GotoSymbolDialog> chooser = new GotoSymbolDialog(&browser, nullptr, "GotoSymbol", {}, false);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->show();
    EXPECT_FALSE(chooser->polling());
    EXPECT_EQ(chooser->count(), 3);
    QTest::keyClicks(chooser->searchField(), "CLO");
    ASSERT_EQ(rowTexts(*chooser), QStringList({"close"}));
    QTest::keyClick(chooser->searchField(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(chooser.isNull());
    ASSERT_EQ(browser.shown.size(), 1);
    EXPECT_EQ(browser.shown[0], &browser.items[2]);
}

TEST(GotoSymbolDialog, AnEmptyListTextSetByOthersIsLeftAlone)
{
    toolWindowsTestApp();
    IndexingBrowser browser;
    GotoSymbolDialog chooser(&browser, nullptr, "GotoSymbol", {}, false);
    EXPECT_EQ(chooser.stateMessage(), "No project loaded");
    chooser.setNoMatchText("Busy elsewhere");
    browser.loaded = true;
    QTest::qWait(2 * GotoSymbolDialog::pollInterval + 50);
    EXPECT_EQ(chooser.stateMessage(), "Not indexed");
    EXPECT_EQ(chooser.noMatchText(), "Busy elsewhere");
}

} // namespace
