// The link dispatcher of the main window: internal addresses, pages of the IDE's browser and
// their history, the external browser (a recording script stands in for it) and the desktop
// opener, and links on pages that did not come from this machine.

#include "core/ApplicationPaths.h"
#include "core/ProductIdentity.h"
#include "ide/commands/Actions.h"
#include "ide/commands/KestAction.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/shell/ShellDialogs.h"
#include "kit/KestStatusBar.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"
#include "BrowsingTestSupport.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

struct LinksFixture : BrowsingFixture {
    void setBrowser(const QString &command)
    {
        PropertyValue *browser = env->settings->findSetting(QStringLiteral("Environment/External Web Browser"));
        ASSERT_NE(browser, nullptr);
        browser->setValue(command);
    }
    QString page(const QString &name) { return write(name, "<html><body>page</body></html>\n"); }
};

// Waits for the detached program to have written its arguments.
QStringList argumentsOf(const ArgvRecorder &recorder)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.ran(); }, 20000));
    return recorder.arguments();
}

TEST_F(LinksFixture, ActionAddressActivatesTheEnabledCommandOfThatName)
{
    BrowsingWindow &w = make();
    KestAction *save = Actions::instance()->FileSave;
    ASSERT_NE(save, nullptr);
    save->setEnabled(true);
    QSignalSpy activated(save, &KestAction::activated);
    w.focusURL(QStringLiteral("action://FileSave/"));
    EXPECT_EQ(activated.size(), 1);
    w.focusURL(QStringLiteral("action://File\\Save"));
    EXPECT_EQ(activated.size(), 2);
    // Unknown and disabled commands do nothing.
    w.focusURL(QStringLiteral("action://NoSuchCommand/"));
    save->setEnabled(false);
    w.focusURL(QStringLiteral("action://FileSave/"));
    EXPECT_EQ(activated.size(), 2);
}

TEST_F(LinksFixture, WebAndRedirectAddressesRunTheBrowserCommandWithTheAddress)
{
    BrowsingWindow &w = make();
    {
        ArgvRecorder browser;
        setBrowser(QStringLiteral("\"%1\" --new-tab").arg(browser.program));
        w.focusURL(QStringLiteral("external-redirect://faq/"));
        EXPECT_EQ(argumentsOf(browser), (QStringList{QStringLiteral("--new-tab"), helpLinkUrl(QStringLiteral("faq"))}));
    }
    {
        ArgvRecorder browser(QStringLiteral("my browser"));
        setBrowser(QStringLiteral("\"%1\"").arg(browser.program));
        w.focusURL(QStringLiteral("https://www.drevik.example/a b?x=1&y=2"));
        EXPECT_EQ(argumentsOf(browser), QStringList{QStringLiteral("https://www.drevik.example/a b?x=1&y=2")});
    }
    // A redirect name is query text, whatever it holds.
    EXPECT_EQ(w.redirectURL(QStringLiteral("a&b c")), helpLinkUrl(QStringLiteral("a%26b%20c")));
}

TEST_F(LinksFixture, ABrowserThatCannotStartIsReportedWithWhereToSetIt)
{
    BrowsingWindow &w = make();
    setBrowser(files.filePath(QStringLiteral("no-such-browser")));
    BoxAnswerer boxes({QStringLiteral("OK")});
    EXPECT_FALSE(w.externalBrowserShowURL(QStringLiteral("https://www.drevik.example/")));
    EXPECT_EQ(boxes.answered, 1);
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Cannot start external web browser"))) << boxes.seen.toStdString();
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("<b>Environment > Web Browser Options > External Web Browser</b>")));
    EXPECT_FALSE(w.externalBrowserShowURL(QString()));
}

// Stands in for the desktop's opener.
class DesktopOpener : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << url.toString(); }
};

TEST_F(LinksFixture, WithoutABrowserCommandTheDesktopOpensWebAddressesOnly)
{
    BrowsingWindow &w = make();
    setBrowser(QString());
    DesktopOpener opener;
    for (const char *scheme : {"https", "action", "sw"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &opener, "open");
    // The IDE's own schemes mean nothing to the desktop.
    EXPECT_FALSE(w.externalBrowserShowURL(QStringLiteral("action://FileSave/")));
    EXPECT_FALSE(w.externalBrowserShowURL(QStringLiteral("sw://install-package/x")));
    EXPECT_TRUE(w.externalBrowserShowURL(QStringLiteral("https://www.drevik.example/news")));
    for (const char *scheme : {"https", "action", "sw"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    EXPECT_EQ(opener.opened, QStringList{QStringLiteral("https://www.drevik.example/news")});
}

TEST_F(LinksFixture, PagesShowInTheBrowserAndTheSamePageTwiceAddsOneBackEntry)
{
    BrowsingWindow &w = make();
    auto *browser = new FakeWebBrowser(&w);
    QSignalSpy messages(&w, &KestWindow::message);
    const QString first = QUrl::fromLocalFile(page(QStringLiteral("first.htm"))).toString();
    const QString second = QUrl::fromLocalFile(page(QStringLiteral("second.html"))).toString() + QStringLiteral("#part");
    // A name with two dots is still a page: its last extension decides.
    const QString dotted = QUrl::fromLocalFile(page(QStringLiteral("notes.v2.htm"))).toString();

    w.linkClicked(first);
    EXPECT_TRUE(w.browserBack.isEmpty());
    w.linkClicked(second);
    w.linkClicked(second);
    EXPECT_EQ(w.browserBack, QStringList{first});
    EXPECT_EQ(w.browserUrl, second);
    EXPECT_TRUE(Actions::instance()->Browser_Back->isEnabled());
    EXPECT_FALSE(Actions::instance()->Browser_Forward->isEnabled());
    w.linkClicked(dotted);
    EXPECT_EQ(browser->shown, (QStringList{first, second, second, dotted}));
    EXPECT_EQ(w.browserBack, (QStringList{second, first}));
    EXPECT_EQ(messages.size(), 4);
    EXPECT_TRUE(w.editorController().edits().isEmpty());

    // Words to find go to the page shown.
    w.linkClicked(first, {QStringLiteral("page")});
    EXPECT_EQ(browser->found, QStringList{QStringLiteral("page")});

    // An empty address only refreshes the browse commands.
    w.browserBack.clear();
    w.linkClicked(QString());
    EXPECT_FALSE(Actions::instance()->Browser_Back->isEnabled());
    EXPECT_EQ(browser->shown.size(), 5);
}

TEST_F(LinksFixture, HelpPagesShowUnderTheirContentsEntryAndGoIntoTheBrowserHistory)
{
    struct Contents : QObject, HelpContentsRole {
        using QObject::QObject;
        HelpContentsEntry findEntry(const QString &address) const override
        {
            if (address.endsWith(QLatin1String("/ide.htm")))
                return {QStringLiteral("The IDE"), QStringLiteral("help://ide.htm")};
            return {};
        }
        void selectEntry(const QString &) override {}
        void reloadContents() override {}
        void populatePackages() override {}
    };
    BrowsingWindow &w = make();
    auto *browser = new FakeWebBrowser(&w);
    new Contents(&w);
    KestAction *sync = Actions::instance()->HelpSyncContents;
    HistoryManager *visits = history(History::Browser);
    const int before = visits->links().size();

    w.focusURL(QStringLiteral("help://x/ide.htm#start"));
    EXPECT_TRUE(sync->isEnabled());
    w.focusURL(QStringLiteral("help://x/other.htm"));
    EXPECT_FALSE(sync->isEnabled());
    EXPECT_EQ(browser->shown, (QStringList{QStringLiteral("help://ide.htm#start | The IDE"),
                                           QStringLiteral("help://x/other.htm")}));
    ASSERT_EQ(visits->links().size(), before + 1);
    EXPECT_EQ(visits->items(7, 1).first().location, QStringLiteral("help://ide.htm"));
    // Help pages are not kept for going back.
    EXPECT_TRUE(w.browserBack.isEmpty());
    EXPECT_EQ(w.browserUrl, QStringLiteral("help://x/other.htm"));
}

// A plain path that names an existing file is that file whole, '#' and '?' included: a page in a
// "C#" folder is that page, and a source named "what?.c" opens in an editor.
TEST_F(LinksFixture, PlainPathsOfExistingFilesKeepTheirHashAndQuestionMark)
{
    BrowsingWindow &w = make();
    auto *browser = new FakeWebBrowser(&w);
    ASSERT_TRUE(QDir(files.path()).mkdir(QStringLiteral("C#")));
    const QString notes = page(QStringLiteral("C#/notes.htm"));
    const QString source = write(QStringLiteral("what?.c"), "int x;\n");
    w.linkClicked(notes);
    ASSERT_EQ(browser->shown.size(), 1);
    EXPECT_TRUE(browser->shown.first().endsWith(QStringLiteral("C#/notes.htm"))) << browser->shown.first().toStdString();
    w.linkClicked(source);
    ASSERT_EQ(w.editorController().edits().size(), 1);
    EXPECT_EQ(w.editorController().edits().first()->fileName().path(), source);
}

TEST_F(LinksFixture, SolutionsOpenByTheirLastExtensionAsWritten)
{
    BrowsingWindow &w = make();
    const QString upper = files.filePath(QStringLiteral("BIG.KXP"));
    QFile(upper).open(QIODevice::WriteOnly);
    w.focusURL(QStringLiteral("/work/my.app.kxp"));
    w.focusURL(QStringLiteral("project://demo/demo.kxp"));
    EXPECT_EQ(w.solutions, (QStringList{QStringLiteral("/work/my.app.kxp"),
                                        installationDirectory() + QStringLiteral("/demo/demo.kxp")}));
    // Capital letters are another extension: the file is opened as text.
    w.focusURL(upper);
    EXPECT_EQ(w.solutions.size(), 2);
    ASSERT_EQ(w.editorController().edits().size(), 1);
    EXPECT_EQ(w.editorController().edits().first()->fileName().path(), upper);
}

// Installed Packages asks the dialog set for the packages page and shows it, again when the
// browser already shows it, so a page built before an installation never stays.
TEST_F(LinksFixture, InstalledPackagesShowsThePackagesPageAfresh)
{
    struct Pages : ShellDialogs {
        QStringList asked;
        bool dynamicPage(const QString &address, QString &title, QString &html) override
        {
            asked.append(address);
            title = QStringLiteral("Installed Packages");
            html = QStringLiteral("<p>%1</p>").arg(asked.size());
            return true;
        }
    };
    BrowsingWindow &w = make();
    auto *browser = new FakeWebBrowser(&w);
    auto pages = std::make_unique<Pages>();
    Pages *seen = pages.get();
    w.setDialogs(std::move(pages));
    w.viewPackages();
    w.viewPackages();
    EXPECT_EQ(seen->asked, QStringList(2, QStringLiteral("dynamic://packages")));
    EXPECT_EQ(browser->shown, (QStringList{QStringLiteral("html dynamic://packages | Installed Packages | <p>1</p>"),
                                           QStringLiteral("html dynamic://packages | Installed Packages | <p>2</p>")}));
}

TEST_F(LinksFixture, LinksThatActAreFollowedOnlyFromLocalPages)
{
    BrowsingWindow &w = make();
    KestAction *save = Actions::instance()->FileSave;
    save->setEnabled(true);
    QSignalSpy activated(save, &KestAction::activated);
    ArgvRecorder browser;
    setBrowser(QStringLiteral("\"%1\"").arg(browser.program));

    w.browserUrl = QStringLiteral("dynamic://packages");
    w.focusURL(QStringLiteral("action://FileSave/"));
    EXPECT_EQ(activated.size(), 1);

    // A page of search results holds text from anywhere.
    w.browserUrl = QStringLiteral("search://results");
    w.focusURL(QStringLiteral("action://FileSave/"));
    EXPECT_EQ(argumentsOf(browser), QStringList{QStringLiteral("action://FileSave/")});
    browser.forget();
    w.focusURL(QStringLiteral("project://evil.kxp"));
    EXPECT_EQ(argumentsOf(browser), QStringList{QStringLiteral("project://evil.kxp")});
    EXPECT_EQ(activated.size(), 1);
    EXPECT_TRUE(w.solutions.isEmpty());
}

TEST_F(LinksFixture, ExternalFilesOpenOnceTheirPackagesAreThere)
{
    BrowsingWindow &w = make();
    ArgvRecorder browser;
    setBrowser(QStringLiteral("\"%1\"").arg(browser.program));
    // Packages nobody knows need no installing.
    w.focusURL(QStringLiteral("external-file:///opt/doc/guide.pdf?package_dependencies=unknown;other&x=1"));
    EXPECT_EQ(argumentsOf(browser), QStringList{QStringLiteral("file:///opt/doc/guide.pdf?package_dependencies=unknown;other&x=1")});
    EXPECT_TRUE(w.managerRuns.isEmpty());
}

TEST_F(LinksFixture, HighlightedLinksShowOnTheStatusBar)
{
    BrowsingWindow &w = make();
    w.linkHighlighted(QStringLiteral("https://www.drevik.example/"));
    EXPECT_EQ(w.furniture().statusBarWidget->currentMessage(), QStringLiteral("https://www.drevik.example/"));
    EXPECT_EQ(w.highlightedLink, QStringLiteral("https://www.drevik.example/"));
    w.linkHighlighted(QString());
    EXPECT_TRUE(w.furniture().statusBarWidget->currentMessage().isEmpty());
}

} // namespace

#include "KestWindowLinksTest.moc"
