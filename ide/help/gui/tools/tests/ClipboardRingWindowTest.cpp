#include "ide/help/gui/tools/ClipboardRingWindow.h"

#include "ide/help/gui/tools/tests/HelpToolsTestApp.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class RingWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        helpToolsTestApp();
        qputenv("TARVEX_ROOT_USER_DIR", home.path().toUtf8() + "/root");
        setRootUserDirectory(QString());
        settings = std::make_unique<EnvironmentSettings>();
        settings->setSaveEnabled(false);
        settings->defineSettings();
        ring = makeRing();
    }
    void TearDown() override
    {
        delete ring;
        settings.reset();
        setRootUserDirectory(QString());
    }
    ClipboardRingWindow *makeRing()
    {
        ShellContext context;
        EnvironmentSettings *env = settings.get();
        context.settings = [env] { return env; };
        auto *made = new ClipboardRingWindow(QStringLiteral("Clipboard &Ring"), QPixmap(),
                                             QStringLiteral("ClipboardRingWindow"), &main,
                                             QStringLiteral("$ide_clipboard_ring"), context);
        main.resize(300, 400);
        made->resize(300, 400);
        return made;
    }
    EnvironmentPropertyValue *setting(const char *key) const { return settings->catalogueSetting(QLatin1String(key)); }
    QStringList stored() const { return setting("Environment/Clipboard Ring/Contents")->toStringList(false); }
    QStringList texts() const
    {
        QStringList all;
        for (ClipboardToolButton *entry : ring->entries())
            all << entry->fullText();
        return all;
    }

    HelpToolsApp app;
    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;
    QWidget main;
    ClipboardRingWindow *ring = nullptr;
};

} // namespace

TEST_F(RingWindow, AddsTextsOnceInARowAndIgnoresLoneLineBreaks)
{
    EXPECT_EQ(ring->currentText(), QString());
    ring->addClipboardItem(QStringLiteral("A"));
    ring->addClipboardItem(QStringLiteral("A"));
    EXPECT_EQ(texts(), QStringList({"A"})) << "the same text twice gives one entry";
    ring->addClipboardItem(QStringLiteral("B"));
    ring->addClipboardItem(QStringLiteral("A"));
    EXPECT_EQ(texts(), QStringList({"A", "B", "A"}));
    for (const char *ignored : {"", "\n", "\r"})
        ring->addClipboardItem(QString::fromLatin1(ignored));
    EXPECT_EQ(ring->entries().size(), 3);
    EXPECT_EQ(stored(), QStringList({"A", "B", "A"})) << "the setting mirrors the entries, oldest first";
    EXPECT_EQ(ring->currentText(), QStringLiteral("A"));
    EXPECT_EQ(ring->currentEntry(), ring->entries().last());
    EXPECT_EQ(ring->allItemsText(), QStringLiteral("ABA"));
    EXPECT_EQ(ring->objectName(), QStringLiteral("$ide_clipboard_ring"));
    EXPECT_EQ(ring->defaultDockSite(QStringLiteral("Debug")), QStringLiteral("DockRightMiddle"));
}

TEST_F(RingWindow, HoldsOneEntryOverTheMaximum)
{
    setting("Environment/Clipboard Ring/Max Entries")->setValue(5);
    for (int i = 1; i <= 7; ++i)
        ring->addClipboardItem(QStringLiteral("text %1").arg(i));
    EXPECT_EQ(texts(), QStringList({"text 2", "text 3", "text 4", "text 5", "text 6", "text 7"}));
    EXPECT_EQ(stored(), texts());

    // Cleared and filled past the maximum again: nothing deleted is touched twice.
    ring->clearRing();
    EXPECT_TRUE(ring->entries().isEmpty());
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(ring->currentText(), QString());
    for (int i = 1; i <= 9; ++i)
        ring->addClipboardItem(QStringLiteral("again %1").arg(i));
    EXPECT_EQ(ring->entries().size(), 6);
    EXPECT_EQ(texts().first(), QStringLiteral("again 4"));
}

TEST_F(RingWindow, CycleWalksBackAndWrapsToTheNewest)
{
    ring->cycle();  // nothing to cycle through
    for (const char *text : {"old", "middle", "new"})
        ring->addClipboardItem(QString::fromLatin1(text));
    ring->cycle();
    EXPECT_EQ(ring->currentText(), QStringLiteral("middle"));
    ring->selectPreviousItem();
    EXPECT_EQ(ring->currentItemText(), QStringLiteral("old"));
    ring->cycle();
    EXPECT_EQ(ring->currentText(), QStringLiteral("new")) << "from the oldest to the newest";
}

TEST_F(RingWindow, ButtonsShowTheFirstThreeLinesNewestOnTop)
{
    ring->addClipboardItem(QStringLiteral("one line"));
    ring->addClipboardItem(QStringLiteral("a\n\nb\nc\nd\n"));
    main.show();
    ring->show();
    QApplication::processEvents();
    ClipboardToolButton *single = ring->entries().at(0);
    ClipboardToolButton *several = ring->entries().at(1);
    EXPECT_EQ(several->shownLines(), QStringList({"a", "b", "c"}));
    const int line = single->fontMetrics().lineSpacing();
    EXPECT_EQ(single->height(), line + 4);
    EXPECT_EQ(several->height(), 3 * line + 4);
    EXPECT_LT(several->y(), single->y()) << "the newest entry is on top";
    EXPECT_EQ(several->objectName(), QStringLiteral("clipboard-ring-button"));
    EXPECT_GT(several->width(), 200) << "the entries take the ring's width";
}

TEST_F(RingWindow, ClickAndMenuPasteAndDelete)
{
    ring->addClipboardItem(QStringLiteral("first"));
    ring->addClipboardItem(QStringLiteral("second\r\nline"));
    main.show();
    ring->show();
    QApplication::processEvents();
    QSignalSpy pasted(ring, &ClipboardRingWindow::pasteText);
    ClipboardToolButton *first = ring->entries().at(0);
    QTest::mouseClick(first, Qt::LeftButton);
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted.at(0).at(0).toString(), QStringLiteral("first"));
    EXPECT_EQ(ring->currentText(), QStringLiteral("first")) << "the clicked entry is switched on";

    ClipboardToolButton *second = ring->entries().at(1);
    EXPECT_EQ(second->entryMenu()->actions().at(0)->text(), QStringLiteral("&Paste"));
    second->pasteAction()->trigger();
    ASSERT_EQ(pasted.size(), 2);
    EXPECT_EQ(pasted.at(1).at(0).toString(), QStringLiteral("second\r\nline")) << "the full text, as copied";

    QPointer<ClipboardToolButton> gone = first;
    first->deleteAction()->trigger();
    EXPECT_EQ(texts(), QStringList({"second\r\nline"}));
    EXPECT_EQ(stored(), texts());
    EXPECT_EQ(ring->currentText(), QString()) << "the deleted entry was current: none is now";
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    ring->cycle();
    EXPECT_EQ(ring->currentText(), QStringLiteral("second\r\nline"));
}

TEST_F(RingWindow, StartUpKeepsTheRingOnlyWhenSaveIsOn)
{
    for (const char *text : {"x", "y", "z"})
        ring->addClipboardItem(QString::fromLatin1(text));
    delete ring;
    ring = makeRing();
    ring->restoreContents();
    EXPECT_TRUE(ring->entries().isEmpty()) << "Save is off by default";
    EXPECT_TRUE(stored().isEmpty());

    for (const char *text : {"x", "y", "z"})
        ring->addClipboardItem(QString::fromLatin1(text));
    setting("Environment/Clipboard Ring/Save")->setValue(true);
    delete ring;
    ring = makeRing();
    ring->restoreContents();
    EXPECT_EQ(texts(), QStringList({"x", "y", "z"}));
    EXPECT_EQ(ring->currentText(), QStringLiteral("z"));
    EXPECT_EQ(stored(), texts());
}
