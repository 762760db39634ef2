// The quick-open popup driven by keys and clicks over a store with the solution's files in
// memory and real folders on disk: narrowing, the current row, the rows shown, the places
// typed or clicked, back, forward and up, and what choosing an entry does.
#include "SearchGuiTestApp.h"

#include "ide/search/gui/QuickOpenDialog.h"
#include "kit/KestLineEdit.h"
#include "kit/KestModelListView.h"
#include "kit/SearchBox.h"
#include "kit/WidgetStrip.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <QToolButton>

namespace {

class SolutionFileSources : public VirtualStoreSources {
public:
    bool solutionLoaded() const override { return true; }
    QStringList projectFiles(bool) const override { return files; }
    QStringList files;
};

class QuickOpenTest : public testing::Test {
protected:
    void SetUp() override
    {
        searchGuiTestApp();
        for (const char *name : {"src/domain.c", "inc/Mainboard.h", "remain.txt", "src/main.c", "a b.c", "ab.c"})
            addFile(name);
    }
    void addFile(const QString &name)
    {
        const QString path = disk.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile(path).open(QIODevice::WriteOnly);
        sources.files << path;
    }
    QuickOpenDialog *open(int place = VirtualStorePlace::SolutionFiles)
    {
        popup = new QuickOpenDialog(place, &sources, nullptr, "QuickOpenDialog");
        popup->setAttribute(Qt::WA_DeleteOnClose);
        popup->setFixedWidth(350);
        popup->show();
        return popup;
    }
    void TearDown() override { delete popup.data(); }
    QStringList rows() const
    {
        const QString text = popup->rowsText();
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    QString current() const
    {
        const int row = popup->currentIndex();
        return row < 0 ? QString() : popup->list()->text(row);
    }
    void type(const char *text) { QTest::keyClicks(popup->searchField(), text); }

    QTemporaryDir disk;
    SolutionFileSources sources;
    QPointer<QuickOpenDialog> popup;
};

TEST_F(QuickOpenTest, AnEmptyFieldListsThePlaceWithTheFirstEntryCurrent)
{
    open();
    EXPECT_EQ(popup->searchField()->description(), "Solution Files");
    EXPECT_EQ(rows().size(), 6);
    EXPECT_EQ(popup->currentIndex(), 0);
    EXPECT_TRUE(popup->list()->isVisible());
    EXPECT_EQ(popup->searchBox()->buttonMode(), int(SearchBox::NoButton));
}

TEST_F(QuickOpenTest, NarrowsInAnyCaseAndPrefersAnEntryBeginningInLowerCase)
{
    open();
    type("MAIN");
    EXPECT_EQ(popup->filter(), "main");
    QStringList shown = rows();
    shown.sort();
    EXPECT_EQ(shown, QStringList({"Mainboard.h", "domain.c", "main.c", "remain.txt"}));
    EXPECT_EQ(current(), "main.c");
    const int row = popup->currentIndex();
    EXPECT_EQ(popup->matchAt(row).start, 0);
    EXPECT_EQ(popup->matchAt(row).length, 4);
}

TEST_F(QuickOpenTest, BlanksAroundAndBetweenWordsCountAsOne)
{
    open();
    type("  A   B ");
    EXPECT_EQ(popup->filter(), "a b");
    EXPECT_EQ(rows(), QStringList({"a b.c"}));
}

TEST_F(QuickOpenTest, ShowsAtMostTwentyRowsAndShrinksToFit)
{
    for (int i = 0; i < 22; ++i)
        addFile(QStringLiteral("many/unit%1.c").arg(i, 2, 10, QLatin1Char('0')));
    open();
    type("c");
    ASSERT_EQ(rows().size(), 26);  // the 22, domain.c, main.c, "a b.c" and ab.c
    const int rowHeight = popup->list()->sizeHintForRow(0);
    EXPECT_EQ(popup->list()->height(), 20 * rowHeight + 1);
    EXPECT_GT(popup->list()->verticalScrollBar()->maximum(), 0);
    const int tall = popup->height();
    type(".h");  // "c.h": nothing; then back to three rows
    QTest::keyClick(popup->searchField(), Qt::Key_Backspace);
    QTest::keyClick(popup->searchField(), Qt::Key_Backspace);
    QTest::keyClick(popup->searchField(), Qt::Key_Backspace);
    type("ain");
    ASSERT_EQ(rows().size(), 4);
    EXPECT_EQ(popup->list()->height(), 4 * rowHeight + 1);
    EXPECT_EQ(tall - popup->height(), 16 * rowHeight);
}

TEST_F(QuickOpenTest, NoMatchHidesTheListAndSaysSo)
{
    open();
    type("zzz");
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(popup->list()->isVisible());
    EXPECT_EQ(popup->badgeText(), "No match");
    QTest::keyClick(popup->searchField(), Qt::Key_Backspace);
    QTest::keyClick(popup->searchField(), Qt::Key_Backspace);
    QTest::keyClick(popup->searchField(), Qt::Key_Backspace);
    EXPECT_EQ(popup->badgeText(), "");
}

TEST_F(QuickOpenTest, DollarAndTildeTypedGoToTheirPlacesWithAnEmptyField)
{
    open();
    type("$");
    EXPECT_EQ(popup->store().currentPlace().kind(), int(VirtualStorePlace::MacroDirectories));
    EXPECT_EQ(popup->searchField()->text(), "");
    EXPECT_EQ(popup->searchField()->description(), "Macros");
    type("~");
    EXPECT_EQ(popup->store().currentPlace().kind(), int(VirtualStorePlace::Home));
    EXPECT_EQ(popup->searchField()->description(), "Home");
    EXPECT_EQ(popup->searchField()->text(), "");
}

TEST_F(QuickOpenTest, AFolderIsEnteredAndBackAndForwardFollow)
{
    open();
    EXPECT_FALSE(popup->backButton()->isEnabled());
    EXPECT_FALSE(popup->forwardButton()->isEnabled());
    EXPECT_FALSE(popup->upAction()->isEnabled());  // a list, not a folder
    popup->store().changePlace(VirtualStorePlace::fromDirectory(disk.path()));
    EXPECT_TRUE(popup->upAction()->isEnabled());
    type("sr");
    ASSERT_EQ(rows(), QStringList({"src"}));
    QTest::keyClick(popup->searchField(), Qt::Key_Return);
    EXPECT_EQ(popup->store().currentPlace().directory(), disk.filePath("src"));
    EXPECT_EQ(popup->searchField()->text(), "");
    EXPECT_EQ(popup->searchField()->description(), "src");
    type(".c");
    EXPECT_EQ(rows(), QStringList({"domain.c", "main.c"}));
    EXPECT_TRUE(popup->backButton()->isEnabled());

    QTest::mouseClick(popup->backButton(), Qt::LeftButton);
    EXPECT_EQ(popup->store().currentPlace().directory(), QDir::cleanPath(disk.path()));
    EXPECT_TRUE(popup->forwardButton()->isEnabled());
    QTest::mouseClick(popup->forwardButton(), Qt::LeftButton);
    EXPECT_EQ(popup->store().currentPlace().directory(), disk.filePath("src"));

    popup->upAction()->trigger();
    EXPECT_EQ(popup->store().currentPlace().directory(), QDir::cleanPath(disk.path()));
    popup->store().changePlace(VirtualStorePlace::fromDirectory("/"));
    popup->upAction()->trigger();
    EXPECT_EQ(popup->store().currentPlace().kind(), int(VirtualStorePlace::Computer));
    EXPECT_FALSE(popup->upAction()->isEnabled());

    popup->placeAction(VirtualStorePlace::SolutionFiles)->trigger();
    EXPECT_EQ(popup->searchField()->description(), "Solution Files");
    EXPECT_EQ(popup->placeAction(VirtualStorePlace::Desktop), nullptr);  // no button of its own
}

TEST_F(QuickOpenTest, TabWrapsBothWays)
{
    open();
    type("main");
    ASSERT_EQ(rows().size(), 4);
    popup->setCurrentIndex(3);
    QTest::keyClick(popup->searchField(), Qt::Key_Tab);
    EXPECT_EQ(popup->currentIndex(), 0);
    QTest::keyClick(popup->searchField(), Qt::Key_Backtab);
    EXPECT_EQ(popup->currentIndex(), 3);
    QTest::keyClick(popup->searchField(), Qt::Key_Up);
    EXPECT_EQ(popup->currentIndex(), 2);
}

TEST_F(QuickOpenTest, AChosenFileIsHandedOnAndThePopupCloses)
{
    open();
    QSignalSpy chosen(popup.data(), &QuickOpenDialog::fileChosen);
    type("main.");
    ASSERT_EQ(current(), "main.c");
    QTest::keyClick(popup->searchField(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toString(), disk.filePath("src/main.c"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup.isNull());
}

TEST_F(QuickOpenTest, AFileThatIsGoneDoesNothing)
{
    open();
    QSignalSpy chosen(popup.data(), &QuickOpenDialog::fileChosen);
    QFile::remove(disk.filePath("remain.txt"));
    type("remain");
    QTest::keyClick(popup->searchField(), Qt::Key_Return);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_TRUE(popup->isVisible());
}

TEST_F(QuickOpenTest, ControlOAsksForTheFullOpenDialogAndEscapeCloses)
{
    open();
    QSignalSpy full(popup.data(), &QuickOpenDialog::openDialogRequested);
    QTest::keyClick(popup->searchField(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(full.size(), 1);
    EXPECT_FALSE(popup->isVisible());
    delete popup.data();
    open();
    QTest::keyClick(popup->searchField(), Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(QuickOpenTest, TheTipOfARowIsItsPath)
{
    open();
    type("ab.");
    ASSERT_EQ(rows(), QStringList({"ab.c"}));
    QWidget *viewport = popup->list()->viewport();
    const QPoint at = popup->list()->visualRowRect(0).center();
    QHelpEvent tip(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &tip);
    EXPECT_EQ(QToolTip::text(), disk.filePath("ab.c"));
}

TEST_F(QuickOpenTest, OpenFilesHasNoPlaceStrip)
{
    open(VirtualStorePlace::OpenDocuments);
    EXPECT_FALSE(popup->strip()->isVisible());
    EXPECT_EQ(popup->searchField()->description(), "Open Files");
}

} // namespace
