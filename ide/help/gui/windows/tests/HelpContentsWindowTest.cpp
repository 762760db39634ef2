// The help system and its contents window on real contents files: the tree and its order, the
// external and page rules, the package groups, clicks, synchronisation, topics, the toolbar
// search and the word search with its scores.
#include "ide/help/gui/windows/HelpSystem.h"

#include "ide/commands/KestAction.h"
#include "ide/downloads/HistoryManager.h"
#include "kit/KestLineEdit.h"
#include "kit/KestLabel.h"
#include "kit/KestMessageBox.h"
#include "kit/SearchBox.h"
#include "ide/help/gui/windows/tests/HelpTestApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

HelpContentsNode node(const QString &title, const QString &location, qint32 number,
                      std::vector<HelpContentsNode> children = {})
{
    return HelpContentsNode{title, location, number, std::move(children)};
}

void writeContents(const QString &path, const HelpContentsNode &root, std::vector<HelpIndexWord> words = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(writeHelpContents(HelpContents{{}, root, std::move(words)}));
}

class HelpContentsTest : public testing::Test {
protected:
    void SetUp() override
    {
        helpTestApp();
        html = install.path() + QStringLiteral("/html");
        // The installation's set: a guide with a heading and an external page.
        writeContents(html + "/contents.bin",
                      node("Guide", "guide.htm", 1,
                           {node("1.2 Getting started", "start.htm", 2), node("Heading", "", 3, {node("Deep", "deep.htm#part", 4)}),
                            node("Site", "http://example.org/x", 5), node("Manual", "manual.PDF", 6),
                            node("Print", "print.pdf", 7)}),
                      {{"blinker", {{2, 3}, {4, 1}}}, {"Build", {{2, 1}, {1, 5}}}, {"only_one", {{4, 2}}}});
        HelpContentsHost host;
        host.installationDirectory = install.path();
        host.productTitle = QStringLiteral("Tarvex");
        host.linkClicked = [this](const QString &link) { opened << link; };
        host.externalBrowserShowURL = [this](const QString &link) { external << link; };
        host.documentedFiles = &documents;
        previousCommand = std::make_unique<KestAction>(nullptr, QStringLiteral("HelpPrevTopic"));
        nextCommand = std::make_unique<KestAction>(nullptr, QStringLiteral("HelpNextTopic"));
        host.previousTopic = previousCommand.get();
        host.nextTopic = nextCommand.get();
        system = std::make_unique<HelpSystem>(nullptr, QPixmap(), host);
        system->addContentsFile(html + "/contents.xml");
        system->addContentsFile(html + "/contents.xml");
        system->initialize();
        window()->resize(300, 500);
        window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }
    void TearDown() override { delete system->contentsWindow(); }

    HelpContentsWindow *window() const { return system->contentsWindow(); }
    ContentsListView *list() const { return window()->contentsList(); }
    QTreeWidgetItem *guide() const { return list()->topLevelItem(list()->topLevelItemCount() - 1); }
    ContentsListViewItem *child(const QString &title) const
    {
        for (ContentsListViewItem *item : list()->allItems())
            if (item->title() == title)
                return item;
        return nullptr;
    }
    void search(const QString &text)
    {
        window()->searchBox()->lineEdit()->setText(text);
        QTest::keyClick(window()->searchBox()->lineEdit(), Qt::Key_Return);
    }
    Bookmark document(const QString &package, const QString &kind, const QString &category, const QString &title,
                      const QString &location)
    {
        Bookmark link(location, 0, 0, title, Bookmark::None);
        link.category = category;
        link.tag = package + QLatin1Char(';') + kind;
        return link;
    }

    QTemporaryDir install;
    QString html;
    HistoryManager documents;
    std::unique_ptr<KestAction> previousCommand, nextCommand;
    std::unique_ptr<HelpSystem> system;
    QStringList opened, external;
};

TEST_F(HelpContentsTest, TheTreeOfAFileReadsInReverseWithItsPagesAndExternalEntries)
{
    EXPECT_EQ(system->contentsFiles().size(), 1);
    EXPECT_EQ(HelpSystem::contentsBinaryPath("d/guide.release.xml"), QStringLiteral("d/guide.bin"));
    // No package links: the three groups are gone, the guide is the only top-level item.
    ASSERT_EQ(list()->topLevelItemCount(), 1);
    QTreeWidgetItem *root = guide();
    EXPECT_EQ(root->text(0), QStringLiteral("Guide"));
    EXPECT_TRUE(root->isExpanded());
    QStringList children;
    for (int i = 0; i < root->childCount(); ++i)
        children << root->child(i)->text(0);
    EXPECT_EQ(children, QStringList({"Print", "Manual", "Site", "Heading", "1.2 Getting started"}));
    EXPECT_TRUE(child("Site")->isExternal());
    EXPECT_EQ(child("Site")->url(), QStringLiteral("http://example.org/x"));
    EXPECT_TRUE(child("Print")->isExternal());
    EXPECT_FALSE(child("Manual")->isExternal());
    EXPECT_EQ(child("Manual")->url(), html + "/manual.PDF");
    EXPECT_TRUE(child("Heading")->url().isEmpty());
    EXPECT_EQ(child("Deep")->url(), html + "/deep.htm#part");

    const struct {
        const char *location;
        QString resolved;
    } cases[] = {
        {"intro.htm#top", html + "/intro.htm"},
        {"dynamic://packages", "dynamic://packages"},
        {"http://example.org/a/../b", "http://example.org/a/../b"},
        {"/opt/x/./y/../z.htm", "/opt/x/z.htm"},
        {"sub//dir/./p.htm", html + "/sub/dir/p.htm"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(resolveHelpURL(QString::fromLatin1(c.location), install.path()), c.resolved) << c.location;
}

TEST_F(HelpContentsTest, ClicksOpenPagesExternalOnesOnlyOnDoubleClickAndSolutionsAskFirst)
{
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(child("1.2 Getting started")).center());
    EXPECT_EQ(opened, QStringList({html + "/start.htm"}));
    const QRect site = list()->visualItemRect(child("Site"));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, site.center());
    EXPECT_EQ(opened.size(), 1);
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, site.center());
    EXPECT_EQ(opened.last(), QStringLiteral("http://example.org/x"));

    writeContents(html + "/contents.bin", node("Set", "", 1, {node("Example", "examples/a.kxp", 2)}));
    system->initialize();
    QStringList asked;
    for (bool yes : {false, true}) {
        QTimer::singleShot(0, [yes, &asked] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<KestMessageBox *>(top)) {
                    asked << box->windowTitle() + "|" + box->textLabel()->text();
                    yes ? box->done(1) : box->done(2);
                }
        });
        opened.clear();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(child("Example")).center());
        EXPECT_EQ(opened.size(), yes ? 1 : 0);
    }
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].contains("Continue and load 'Example'?")) << asked[0].toStdString();
}

TEST_F(HelpContentsTest, SyncTrailTopicsAndTheToolbarSearch)
{
    EXPECT_EQ(window()->syncContents(html + "/deep.htm#part"), child("Deep"));
    // Not an entry with this fragment: the page without it.
    EXPECT_EQ(window()->syncContents("start.htm#nowhere"), child("1.2 Getting started"));
    EXPECT_EQ(window()->syncContents("missing.htm"), nullptr);
    EXPECT_EQ(window()->findEntry(html + "/start.htm#x").title, QStringLiteral("1.2 Getting started"));
    EXPECT_EQ(window()->trailForItem(child("Deep")),
              QStringList({"Guide", html + "/guide.htm", "Heading", "", "Deep", html + "/deep.htm#part"}));

    // Next topic from Print: Manual, Site, then past the heading without a page to Deep; with
    // the heading closed, past it to the first entry.
    list()->setCurrentItem(child("Print"));
    QStringList walked;
    for (int i = 0; i < 4; ++i) {
        QMetaObject::invokeMethod(window(), "nextTopic");
        walked << list()->currentItem()->text(0);
    }
    EXPECT_EQ(walked, QStringList({"Manual", "Site", "Deep", "1.2 Getting started"}));
    EXPECT_FALSE(nextCommand->isEnabled());
    child("Heading")->setExpanded(false);
    list()->setCurrentItem(child("Site"));
    QMetaObject::invokeMethod(window(), "nextTopic");
    EXPECT_EQ(list()->currentItem()->text(0), QStringLiteral("1.2 Getting started"));
    EXPECT_TRUE(previousCommand->isEnabled());

    HistoryManager results;
    window()->spotlightSearch(QStringLiteral("getting"), results);
    ASSERT_EQ(results.links().size(), 1);
    EXPECT_EQ(results.links().first().text, QStringLiteral("Getting started"));
    EXPECT_EQ(results.links().first().project, QStringLiteral("Contents"));
}

TEST_F(HelpContentsTest, WordSearchScoresMergesAndFallsBackToTheContents)
{
    search(QStringLiteral("blinker+BUILD"));
    EXPECT_TRUE(window()->showsResults());
    // start.htm: 3 + 1; guide.htm: 5; deep.htm: 1.
    EXPECT_EQ(window()->resultTitles(), QStringLiteral("Guide|1.2 Getting started|Deep"));
    search(QStringLiteral("blinker BLINKER"));
    EXPECT_EQ(window()->resultTitles(), QStringLiteral("1.2 Getting started|Deep"));
    search(QStringLiteral("only_one"));
    EXPECT_EQ(window()->resultTitles(), QStringLiteral("Deep"));
    search(QStringLiteral("only one"));
    EXPECT_EQ(window()->resultTitles(), QString());
    EXPECT_TRUE(window()->resultList()->showsEmptyText() || window()->resultList()->topLevelItemCount() == 0);
    EXPECT_EQ(window()->resultList()->emptyText(), QStringLiteral("No results"));
    window()->searchBox()->lineEdit()->setText(QStringLiteral(" +.; "));
    EXPECT_FALSE(window()->showsResults());

    // A second set indexing the same word adds its pages to the word.
    writeContents(install.path() + "/more/contents.bin", node("More", "more.htm", 40), {{"blinker", {{40, 9}}}});
    system->addContentsFile(install.path() + "/more/contents.xml");
    system->initialize();
    search(QStringLiteral("blinker"));
    EXPECT_EQ(window()->resultTitles(), QStringLiteral("More|1.2 Getting started|Deep"));

    // Keyword help opens the best page.
    opened.clear();
    system->showHelpOnKeyword(QStringLiteral("  blinker "));
    EXPECT_EQ(opened, QStringList({install.path() + "/more/more.htm"}));
}

TEST_F(HelpContentsTest, PackageDocumentationIsGroupedAndRepopulatedOnceASecond)
{
    writeContents(install.path() + "/pkg/contents.bin", node("Pkg Guide", "index.htm", 70), {{"register", {{70, 2}}}});
    documents.insert(document("msp430-lib", "Libraries", "", "Notes", "/p/notes.txt"));
    documents.insert(document("msp430-lib", "Libraries", "ZZ", "Readme", "/p/readme.txt"));
    documents.insert(document("f149", "CPU Support Package", "Package Documentation", "Datasheet", "/p/ds.htm"));
    documents.insert(document("board", "Board Support", "", "Contents", install.path() + "/pkg/contents.bin"));
    EXPECT_TRUE(window()->packageTimer()->isActive());
    EXPECT_EQ(window()->packageTimer()->interval(), 1000);
    window()->populatePackages();
    EXPECT_EQ(window()->topLevelTitles(), QStringLiteral("Board Support|CPU Support|Libraries|Guide"));
    ContentsListViewItem *libraries = window()->groupItem(0);
    ASSERT_EQ(libraries->childCount(), 1);
    QTreeWidgetItem *lib = libraries->child(0);
    EXPECT_EQ(lib->text(0), QStringLiteral("msp430-lib"));
    EXPECT_EQ(static_cast<ContentsListViewItem *>(lib)->url(), QStringLiteral("dynamic://packages/docs/msp430-lib"));
    ASSERT_EQ(lib->childCount(), 2);
    EXPECT_EQ(lib->child(0)->text(0), QStringLiteral("Other Files"));
    EXPECT_EQ(lib->child(1)->text(0), QStringLiteral("Uncategorized"));
    EXPECT_FALSE(static_cast<ContentsListViewItem *>(lib->child(1))->isDragEnabled());
    ContentsListViewItem *cpu = window()->groupItem(1);
    ASSERT_EQ(cpu->childCount(), 1);
    EXPECT_EQ(static_cast<ContentsListViewItem *>(cpu->child(0)->child(0))->url(),
              QStringLiteral("dynamic://packages/docs/f149"));
    // The board package's own contents file hangs under its package item, and its words search.
    ASSERT_EQ(window()->groupItem(2)->child(0)->childCount(), 1);
    EXPECT_EQ(window()->groupItem(2)->child(0)->child(0)->text(0), QStringLiteral("Pkg Guide"));
    search(QStringLiteral("register"));
    EXPECT_EQ(window()->resultTitles(), QStringLiteral("Pkg Guide"));

    // The package goes: its word finds nothing and touches no removed item.
    for (const QUuid &identifier : documents.links().keys())
        documents.remove(identifier);
    window()->populatePackages();
    EXPECT_EQ(window()->topLevelTitles(), QStringLiteral("Guide"));
    search(QStringLiteral("register"));
    EXPECT_EQ(window()->resultTitles(), QString());
}

TEST_F(HelpContentsTest, ACorruptOrMissingFileIsSkippedQuietly)
{
    QFile bad(html + "/contents.bin");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write(QByteArray::fromHex("00000000fffffff0"));
    bad.close();
    system->addContentsFile(install.path() + "/nowhere/contents.xml");
    system->initialize();
    EXPECT_EQ(list()->topLevelItemCount(), 0);
}

} // namespace

// Start-up's help system reads its contents when they are first asked for: the hidden window
// holds nothing until then, an entry selected meanwhile is selected once they are read, and
// showing the window, a search or a page's place reads them.
TEST_F(HelpContentsTest, ContentsAreReadOnFirstUse)
{
    const auto fresh = [this] {
        HelpContentsHost host;
        host.installationDirectory = install.path();
        host.productTitle = QStringLiteral("Tarvex");
        auto help = std::make_unique<HelpSystem>(nullptr, QPixmap(), host);
        help->addContentsFile(html + "/contents.xml");
        help->initializeOnFirstUse();
        return help;
    };
    const struct {
        const char *use;
        std::function<void(HelpContentsWindow *)> ask;
    } uses[] = {
        {"show", [](HelpContentsWindow *w) { w->show(); }},
        {"find entry", [this](HelpContentsWindow *w) { EXPECT_FALSE(w->findEntry(html + "/deep.htm#part").title.isEmpty()); }},
        {"spotlight",
         [](HelpContentsWindow *w) {
             HistoryManager results;
             w->spotlightSearch(QStringLiteral("getting"), results);
             EXPECT_EQ(results.links().size(), 1);
         }},
        {"titles", [](HelpContentsWindow *w) { EXPECT_EQ(w->topLevelTitles(), QStringLiteral("Guide")); }},
    };
    for (const auto &use : uses) {
        std::unique_ptr<HelpSystem> help = fresh();
        HelpContentsWindow *w = help->contentsWindow();
        EXPECT_TRUE(w->contentsPending()) << use.use;
        w->selectEntry(html + "/start.htm");
        EXPECT_TRUE(w->contentsPending()) << use.use;
        use.ask(w);
        EXPECT_FALSE(w->contentsPending()) << use.use;
        EXPECT_EQ(w->currentTitle(), QStringLiteral("1.2 Getting started")) << use.use;
        delete w;
    }
    // A reload reads them at once.
    std::unique_ptr<HelpSystem> help = fresh();
    help->contentsWindow()->reloadContents();
    EXPECT_FALSE(help->contentsWindow()->contentsPending());
    delete help->contentsWindow();
}
