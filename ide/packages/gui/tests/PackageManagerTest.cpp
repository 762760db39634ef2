// The package manager's list, actions, selection page and wizard over a registry read from
// description files in a scratch directory, offscreen; downloads from a local HTTP server.
#include "ide/downloads/DownloadList.h"
#include "ide/downloads/UpdateNotifiers.h"
#include "ide/packages/PackageSystem.h"
#include "ide/packages/gui/PackageManagerDialog.h"
#include "ide/packages/gui/PackageManagerListView.h"
#include "ide/packages/gui/PackageManagerPackagesWidget.h"
#include "ide/packages/gui/PackageUpdateIcons.h"

#include "kit/KestFrame.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"
#include "kit/SpecialListItems.h"

#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QHeaderView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

void ensureWidgetApplication()
{
    static int argc = 1;
    static char name[] = "packagesgui_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

bool writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// Answers the boxes that come up, one answer (a button's text) each, and keeps their texts.
class BoxAnswers {
public:
    explicit BoxAnswers(QStringList answers) : m_answers(std::move(answers)) { arm(); }
    QStringList seen;

private:
    void arm()
    {
        QTimer::singleShot(20, &m_guard, [this] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box || qobject_cast<PackageManagerDialog *>(box)) {
                arm();
                return;
            }
            QString text;
            for (QLabel *label : box->findChildren<QLabel *>())
                text += label->text() + QLatin1Char('|');
            seen << text;
            const QString wanted = m_answers.isEmpty() ? QStringLiteral("No") : m_answers.takeFirst();
            bool clicked = false;
            for (QAbstractButton *button : box->findChildren<QAbstractButton *>())
                if (QString(button->text()).remove(QLatin1Char('&')) == wanted) {
                    button->click();
                    clicked = true;
                    break;
                }
            if (!clicked)
                box->close();
            if (!m_answers.isEmpty())
                arm();
        });
    }
    QStringList m_answers;
    QObject m_guard;
};

// Installed: lib 1.0 (offered 1.1) needed by app and tool; old replaced by new; acme.
// Offered only: new, board (needs lib, uninstalls acme), actel, generic, dep-user (needs "CPU X"),
// gone (with its supported targets).
const char installedXml[] = R"(<packages>
  <package name="lib" version="1.0" type="library" title="Core Library" dependents="app;tool"/>
  <package name="app" version="2.0" type="library" title="Application Kit" dependencies="lib"/>
  <package name="tool" version="1.0" type="library" title="Tool Kit" dependencies="lib"/>
  <package name="old" version="1.0" type="library" title="Old Thing"/>
  <package name="acme" version="1.0" cpu_manufacturer="Acme" cpu_name="A1"/>
</packages>)";
const char availableXml[] = R"(<packages>
  <package name="lib" version="1.1" type="library" title="Core Library" dependents="app;tool"/>
  <package name="app" version="2.0" type="library" title="Application Kit" dependencies="lib"/>
  <package name="tool" version="1.0" type="library" title="Tool Kit" dependencies="lib"/>
  <package name="new" version="1.0" type="library" title="New Thing" replaces="old" badge="Beta"/>
  <package name="gone" version="1.0" type="library" title="Gone Thing">
    <targets><category name="Value Line"><cpu name="MSP430G2231"/><cpu name="MSP430G2553"/></category></targets>
  </package>
  <package name="stale" version="0.9" type="library" title="Stale Thing"/>
  <package name="later" version="2.0" type="library" title="Later Thing" replaces="stale"/>
  <package name="board" version="1.0" board_manufacturer="Acme" board_name="Eval Board" cpu_manufacturer="Acme"
           dependencies="lib" uninstalls="acme"/>
  <package name="actel" version="1.0" cpu_manufacturer="Actel" cpu_name="F1"/>
  <package name="cpux" version="1.0" type="library" title="CPU X"/>
  <package name="user" version="1.0" type="library" title="Uses X" dependencies="cpux"/>
</packages>)";

class PackageManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ensureWidgetApplication();
        ASSERT_TRUE(home.isValid());
        setRootUserDirectory(home.path());
        settings = std::make_unique<EnvironmentSettings>();
        settings->setSaveEnabled(false);
        settings->defineSettings();
        setSetting(EnvironmentSettings::InternetCheckPackages, QStringLiteral("No"));
        const QString root = home.filePath(QStringLiteral("pk"));
        ASSERT_TRUE(writeText(root + QStringLiteral("/packages/all_package.xml"), installedXml));
        ASSERT_TRUE(writeText(root + QStringLiteral("/downloads/available_packages.xml"), availableXml));
        packages = std::make_unique<PackageSystem>();
        packages->setPackagesDirectory(root);
    }
    void TearDown() override
    {
        packages.reset();
        settings.reset();
        setRootUserDirectory(QString());
    }
    void setSetting(int id, const QString &value)
    {
        if (EnvironmentPropertyValue *setting = settings->setting(id))
            setting->setValue(value);
    }
    static QStringList visibleNames(const PackageManagerListView &list)
    {
        QStringList names;
        for (const PackageManagerListViewItem *row : list.packageRows())
            if (!row->isHidden())
                names << row->package()->name;
        names.sort();
        return names;
    }
    static QString actions(const PackageManagerListView &list)
    {
        QStringList texts;
        for (const PackageManagerListViewItem *row : list.packageRows())
            if (row->action() != PackageManagerListViewItem::NoAction)
                texts << row->package()->name + QLatin1Char('=') + row->actionName();
        texts.sort();
        return texts.join(QLatin1Char(' '));
    }

    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;
    std::unique_ptr<PackageSystem> packages;
};

using Row = PackageManagerListViewItem;

TEST_F(PackageManagerTest, FiltersByKeywordStatusAndLegacy)
{
    PackageManagerListView list(packages.get());
    list.refresh();
    const struct {
        const char *filter;
        QStringList visible;
    } cases[] = {
        {"Status:update", {"lib"}},
        {"status:Up", {"lib"}},
        {"Status: Update", {}},
        {"Depends:CPU", {"user"}},
        {"Depends:cpu", {}},
        {"Depends:Core", {"app", "board", "tool"}},
        {"Title:core", {"lib"}},
        {"Type:Board", {"board"}},
        {"Action:No", {"acme", "actel", "app", "board", "cpux", "gone", "later", "lib", "new", "old", "tool", "user"}},
        {"kit tool", {"tool"}},
    };
    for (const auto &c : cases) {
        list.filterStringChanged(QString::fromLatin1(c.filter));
        EXPECT_EQ(visibleNames(list), c.visible) << c.filter;
    }
    list.filterStringChanged(QString());
    // Stale is replaced and not installed: hidden until legacy packages are asked for; the
    // installed "old" stays.
    EXPECT_FALSE(visibleNames(list).contains("stale"));
    EXPECT_TRUE(visibleNames(list).contains("old"));
    list.setShowLegacyPackages(true);
    EXPECT_TRUE(visibleNames(list).contains("stale"));
    list.setShowLegacyPackages(false);

    list.setStatusFilter(PackageSystemPackageInfo::Installed);
    EXPECT_EQ(visibleNames(list), (QStringList{"acme", "app", "lib", "old", "tool"}));
    list.setStatusFilter(PackageSystemPackageInfo::NotInstalled);
    EXPECT_FALSE(visibleNames(list).contains("lib"));
    EXPECT_TRUE(visibleNames(list).contains("new"));
    list.clearStatusFilter();
    EXPECT_EQ(list.selectedRows().size(), 1) << "a visible row is kept selected";
}

TEST_F(PackageManagerTest, GroupsByMakerWithBadges)
{
    PackageManagerListView list(packages.get());
    ASSERT_TRUE(list.isGrouped());
    list.refresh();
    QStringList groups;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        auto *group = dynamic_cast<CompanyLogoListViewItem *>(list.topLevelItem(i));
        ASSERT_NE(group, nullptr);
        groups << group->text(0);
    }
    EXPECT_EQ(groups.first(), "Generic");
    EXPECT_TRUE(groups.contains("Microsemi"));
    EXPECT_FALSE(groups.contains("Actel"));
    const Row *board = list.findRow("board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->parent()->text(0), "Acme");
    EXPECT_EQ(board->text(0), "Eval Board Support Package") << "the maker's prefix is dropped";
    EXPECT_EQ(board->text(2), "Board Support");
    EXPECT_EQ(list.findRow("new")->badgeText, "Beta");
    EXPECT_FALSE(list.findRow("new")->decorationPixmap(0, 0).isNull());
    EXPECT_FALSE(list.findRow("old")->decorationPixmap(0, 0).isNull()) << "the Legacy badge";
    EXPECT_TRUE(list.findRow("app")->decorationPixmap(0, 0).isNull());
    EXPECT_EQ(list.findRow("lib")->textColor(3), QColor(244, 151, 88));
    EXPECT_EQ(list.findRow("app")->textColor(3), QColor(134, 210, 126));
    // The package rows alone, under their maker rows in the list's order.
    const std::vector<Row *> items = packageItems(&list);
    EXPECT_EQ(items.size(), packages->packageList().byName().size());
    EXPECT_EQ(items.front()->parent()->text(0), "Generic");
    EXPECT_EQ(packageItems(nullptr).size(), 0u);

    // Smart: typing flattens the list, clearing the box groups it again.
    setSetting(EnvironmentSettings::PackageShowLogos, QStringLiteral("Smart"));
    list.filterStringChanged(QStringLiteral("k"));
    EXPECT_FALSE(list.isGrouped());
    EXPECT_NE(dynamic_cast<Row *>(list.topLevelItem(0)), nullptr);
    list.filterStringChanged(QString());
    EXPECT_TRUE(list.isGrouped());
    EXPECT_NE(dynamic_cast<CompanyLogoListViewItem *>(list.topLevelItem(0)), nullptr);
}

TEST_F(PackageManagerTest, TogglesAndMarksWithQuestions)
{
    PackageManagerListView list(packages.get());
    list.refresh();
    const auto cycle = [&list](const char *name, int times) {
        QStringList seen;
        Row *row = list.findRow(name);
        for (int i = 0; i < times; ++i) {
            list.toggleAction(row);
            seen << row->actionName();
        }
        return seen.join(',');
    };
    EXPECT_EQ(cycle("gone", 2), "Install,No Action");
    EXPECT_EQ(cycle("old", 3), "Remove,Reinstall,No Action");
    {
        // lib has an update: Update, then Remove asks about app and tool (No), which resets it.
        BoxAnswers answers({"No"});
        EXPECT_EQ(cycle("lib", 1), "Update");
        list.toggleAction(list.findRow("lib"));
        EXPECT_EQ(list.findRow("lib")->actionName(), "No Action");
        ASSERT_EQ(answers.seen.size(), 1);
        EXPECT_EQ(answers.seen.first().count("Application Kit"), 1);
        EXPECT_EQ(answers.seen.first().count("Tool Kit"), 1);
        EXPECT_EQ(actions(list), "");
    }
    {
        BoxAnswers answers({"Yes"});
        list.markRemove({list.findRow("lib")});
        EXPECT_EQ(actions(list), "app=Remove lib=Remove tool=Remove");
    }
    list.cancelActions(list.packageRows());
    EXPECT_EQ(actions(list), "");

    // Installing the board marks the out-of-date library for Update and what it uninstalls for Remove.
    list.markInstall({list.findRow("board")});
    EXPECT_EQ(actions(list), "acme=Remove board=Install lib=Update");
    list.cancelActions(list.packageRows());
    list.markInstall({list.findRow("user")});
    EXPECT_EQ(actions(list), "cpux=Install user=Install");
    {
        // Cancelling the dependency's install asks about the package that needs it.
        BoxAnswers answers({"Yes"});
        list.cancelActions({list.findRow("cpux")});
        EXPECT_EQ(actions(list), "");
        EXPECT_EQ(answers.seen.size(), 1);
    }

    for (QTreeWidgetItem *item : list.selectedItems())
        item->setSelected(false);
    list.findRow("lib")->setSelected(true);
    list.findRow("gone")->setSelected(true);
    EXPECT_EQ(list.contextMenuTexts(),
              (QStringList{"&Install Selected Packages", "&Update Selected Packages", "&Remove Selected Packages",
                           "Re&install Selected Packages", "", "Select &All Packages", "Re&fresh Package List"}));
    list.markInstall({list.findRow("gone")});
    EXPECT_TRUE(list.contextMenuTexts().contains("&Cancel Action for Selected Packages"));

    // The menu the user gets: its entries, and choosing one acts on the selection.
    list.show();
    const QStringList expected = list.contextMenuTexts();
    QStringList shown;
    QTimer::singleShot(100, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions())
                shown << (action->isSeparator() ? QString() : action->text());
            for (QAction *action : menu->actions())
                if (action->text() == QLatin1String("&Cancel Action for Selected Packages"))
                    action->trigger();
            menu->close();
        }
    });
    emit list.customContextMenuRequested(list.visualItemRect(list.findRow("gone")).center());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(list.findRow("gone")->actionName(), "No Action");
}

// What the user does with the mouse and keys: typed text narrows the list, a double-click on a
// title and a click on a status cycle the action.
TEST_F(PackageManagerTest, TypingAndClickingOnTheRealList)
{
    PackageManagerPackagesWidget page(packages.get());
    page.resize(800, 600);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    PackageManagerListView *list = page.listView();
    QTest::keyClicks(page.searchBox()->lineEdit(), QStringLiteral("Kit"));
    EXPECT_EQ(list->filterString(), "Kit");
    EXPECT_EQ(visibleNames(*list), (QStringList{"app", "tool"}));
    Row *tool = list->findRow("tool");
    list->scrollToItem(tool);
    const auto cell = [&](int column) {
        QRect rect = list->visualItemRect(tool);
        rect.setLeft(list->header()->sectionViewportPosition(column));
        rect.setWidth(list->header()->sectionSize(column));
        return rect.center();
    };
    // A double-click starts with a click, which does nothing on the title.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell(0));
    EXPECT_EQ(tool->actionName(), "No Action");
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell(0));
    EXPECT_EQ(tool->actionName(), "Remove");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell(3));
    EXPECT_EQ(tool->actionName(), "Reinstall");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell(1));
    EXPECT_EQ(tool->actionName(), "Reinstall") << "the version column does not toggle";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell(2));
    EXPECT_EQ(tool->actionName(), "No Action");
    page.searchBox()->lineEdit()->clear();
    EXPECT_TRUE(visibleNames(*list).contains("gone"));
}

TEST_F(PackageManagerTest, SelectionPaneAndDisplayMenu)
{
    PackageManagerPackagesWidget page(packages.get());
    PackageManagerListView *list = page.listView();
    list->clearSelection();
    EXPECT_EQ(page.informationPane()->toHtml().count("Total "), 3);
    const int builds = page.paneBuilds();
    list->findRow("gone")->setSelected(true);
    EXPECT_EQ(page.paneBuilds(), builds + 1);
    const QString one = page.informationPane()->toPlainText();
    EXPECT_TRUE(one.contains("Latest Version"));
    EXPECT_FALSE(one.contains("Installed Version"));
    // Below the table, the package's own "Supported Targets" entry as its pages show it.
    EXPECT_TRUE(page.informationPane()->toHtml().contains("Supported Targets"));
    EXPECT_TRUE(one.contains("Value Line")) << one.toStdString();
    EXPECT_TRUE(one.contains("MSP430G2231, MSP430G2553.")) << one.toStdString();
    list->findRow("gone")->setSelected(true);
    EXPECT_EQ(page.paneBuilds(), builds + 1) << "the same row again is not rebuilt";
    list->findRow("lib")->setSelected(true);
    EXPECT_EQ(page.informationPane()->toHtml().count("Total "), 6);

    page.optionAction(PackageManagerPackagesWidget::DisplayInstalled)->trigger();
    EXPECT_TRUE(list->statusFilterEnabled());
    EXPECT_TRUE(page.optionAction(1)->isChecked());
    EXPECT_FALSE(page.optionAction(10)->isChecked());
    page.optionAction(PackageManagerPackagesWidget::DisplayAll)->trigger();
    EXPECT_FALSE(list->statusFilterEnabled());
    EXPECT_TRUE(page.optionAction(10)->isChecked());
    EXPECT_FALSE(page.optionAction(1)->isChecked());
    page.optionAction(PackageManagerPackagesWidget::IncludeLegacy)->trigger();
    EXPECT_TRUE(list->showLegacyPackages());
    EXPECT_TRUE(page.optionAction(11)->isChecked());
}

TEST_F(PackageManagerTest, EmptyRegistryExplainsTheSetting)
{
    PackageSystem none;
    none.setPackagesDirectory(home.filePath(QStringLiteral("empty")));
    PackageManagerPackagesWidget off(&none);
    EXPECT_TRUE(off.informationPane()->toPlainText().contains("Automatically Check For Packages"));
    setSetting(EnvironmentSettings::InternetCheckPackages, QStringLiteral("Yes"));
    PackageManagerPackagesWidget on(&none);
    EXPECT_TRUE(on.informationPane()->toPlainText().contains("unable to download a list of available packages"));
}

// The local HTTP server of the downloads tests: files of one directory.
class HttpServer {
public:
    explicit HttpServer(const QString &root)
    {
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        m_process.setArguments({QStringLiteral(TARVEX_SOURCE_DIR "/ide/downloads/tests/data/httpserver.py"), root});
        m_process.start();
        if (m_process.waitForReadyRead(10000))
            m_port = m_process.readLine().trimmed().toInt();
    }
    ~HttpServer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path); }
    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

bool waitFor(const std::function<bool()> &condition, int milliseconds = 20000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TEST_F(PackageManagerTest, WizardSummaryRunAndResults)
{
    QTemporaryDir served;
    ASSERT_TRUE(writeText(served.filePath(QStringLiteral("gone.kxq")), QByteArray(60000, 'x')));
    HttpServer server(served.path());
    ASSERT_GT(server.port(), 0);
    setSetting(EnvironmentSettings::PackageSourceURL, server.url(QStringLiteral("/slow")));
    packages->refreshPackageList(false);
    DownloadList downloads;

    PackageManagerDialog dialog(packages.get(), &downloads);
    dialog.show();
    PackageManagerListView *list = dialog.listView();
    EXPECT_FALSE(dialog.pageRecord(dialog.packagesPage())->nextEnabled) << "no action chosen";
    dialog.showPage(dialog.summaryPage());
    EXPECT_EQ(dialog.summaryPage()->heading()->text(), "<p>No actions have been selected.</p>");
    EXPECT_FALSE(dialog.summaryPage()->view()->isVisible());
    EXPECT_FALSE(dialog.pageRecord(dialog.summaryPage())->nextEnabled);
    dialog.showPage(dialog.packagesPage());

    // One download is served, the other is missing.
    list->markDownloadOnly({list->findRow("gone"), list->findRow("later")});
    EXPECT_TRUE(dialog.pageRecord(dialog.packagesPage())->nextEnabled);
    dialog.showPage(dialog.summaryPage());
    EXPECT_EQ(dialog.summaryPage()->view()->toPlainText().count("Download:"), 1);
    QStringList rates;
    QList<qint64> rateTimes;
    QElapsedTimer clock;
    clock.start();
    // The label as a user sees it, looked at every few milliseconds while the run pumps events.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString rate = dialog.progressPage()->rate()->text();
        if (!rate.isEmpty() && (rates.isEmpty() || rates.last() != rate)) {
            rates << rate;
            rateTimes << clock.elapsed();
        }
    });
    watch.start(5);
    // A refresh asked for while the run holds the records waits for the run's end.
    int listChanges = 0, duringRun = 0;
    QObject::connect(packages.get(), &PackageSystem::packageListChanged, [&] {
        ++listChanges;
        if (dialog.currentPage() != dialog.finishedPage())
            ++duringRun;
    });
    QObject::connect(&downloads, &DownloadList::progress, packages.get(),
                     [&] { packages->refreshPackageList(false); }, Qt::SingleShotConnection);
    dialog.showPage(dialog.progressPage());
    ASSERT_TRUE(waitFor([&] { return dialog.currentPage() == dialog.finishedPage(); }));
    EXPECT_GT(listChanges, 0) << "the refresh ran after the run";
    EXPECT_EQ(duringRun, 0);
    EXPECT_NE(dialog.listView()->findRow("gone"), nullptr);
    // The finished page's rows are rebuilt; the report keeps what the run did.
    const QString html = dialog.finishedPage()->view()->toHtml();
    const QString text = dialog.finishedPage()->view()->toPlainText();
    EXPECT_TRUE(text.contains("Gone Thing : OK")) << text.toStdString();
    EXPECT_TRUE(text.contains("Later Thing : ERROR - Cannot download package: ")) << text.toStdString();
    EXPECT_TRUE(html.contains("#ff0000")) << "the error in red";
    EXPECT_TRUE(dialog.progressPage()->rate()->text().isEmpty()) << "cleared once every download ended";
    EXPECT_FALSE(rates.isEmpty());
    for (const QString &rate : rates)
        EXPECT_TRUE(rate.endsWith("B/sec")) << rate.toStdString();
    for (qsizetype i = 1; i < rateTimes.size(); ++i)
        EXPECT_GE(rateTimes[i] - rateTimes[i - 1], 900) << "the rate changes at most once a second";
    EXPECT_TRUE(QFileInfo::exists(packages->downloadsDirectory() + "/gone.kxq"));
    EXPECT_TRUE(dialog.pageRecord(dialog.finishedPage())->finishEnabled);
}

TEST_F(PackageManagerTest, UpdateWithUnreadableArchiveKeepsTheInstalledVersion)
{
    QTemporaryDir served;
    ASSERT_TRUE(writeText(served.filePath(QStringLiteral("lib.kxq")), "not an archive"));
    HttpServer server(served.path());
    ASSERT_GT(server.port(), 0);
    setSetting(EnvironmentSettings::PackageSourceURL, server.url(QStringLiteral("/files")));
    DownloadList downloads;
    PackageManagerDialog dialog(packages.get(), &downloads);
    dialog.show();
    dialog.prepare(Row::Update, -1, {"lib"}, "lib", true);
    EXPECT_EQ(dialog.currentPage(), dialog.summaryPage());
    EXPECT_TRUE(dialog.summaryPage()->view()->toPlainText().contains("Download and update:"));
    dialog.showPage(dialog.progressPage());
    ASSERT_TRUE(waitFor([&] { return dialog.currentPage() == dialog.finishedPage(); }));
    EXPECT_TRUE(dialog.finishedPage()->view()->toPlainText().contains("ERROR - Cannot read package ("))
        << dialog.finishedPage()->view()->toPlainText().toStdString();
    ASSERT_NE(packages->findPackage("lib"), nullptr);
    EXPECT_FALSE(packages->findPackage("lib")->installedVersion.isNull()) << "the old version stays installed";
}

TEST_F(PackageManagerTest, ModifiedFilesShowBeforeTheRunOncePerPass)
{
    const QString files = home.filePath(QStringLiteral("modfiles"));
    ASSERT_TRUE(writeText(files + QStringLiteral("/m.txt"), "changed"));
    ASSERT_TRUE(writeText(home.filePath(QStringLiteral("pk/packages/mod_package.xml")),
                          ("<packages><package name=\"mod\" version=\"1.0\" type=\"library\" title=\"Modded\" "
                           "installation_directory=\"" + files + "\"><installed_file file_name=\"m.txt\" crc32=\"0x1\"/>"
                           "</package></packages>").toUtf8()));
    packages->refreshPackageList(false);
    PackageManagerDialog dialog(packages.get(), nullptr);
    dialog.show();
    int modifiedPages = 0;
    QObject::connect(&dialog, &KestWizard::selected, [&](const QString &title) {
        if (title == QLatin1String("Modified Files"))
            ++modifiedPages;
    });
    dialog.prepare(Row::Remove, -1, {"mod"}, "mod", true);
    dialog.showPage(dialog.progressPage());
    EXPECT_EQ(dialog.currentPage(), dialog.summaryPage());
    EXPECT_EQ(dialog.pageRecord(dialog.summaryPage())->title, "Modified Files");
    EXPECT_TRUE(dialog.summaryPage()->view()->toPlainText().contains("m.txt"));
    EXPECT_EQ(modifiedPages, 1);
    // Back to the first page and forward again analyses again.
    dialog.showPage(dialog.packagesPage());
    EXPECT_EQ(dialog.pageRecord(dialog.summaryPage())->title, "Summary");
    dialog.showPage(dialog.summaryPage());
    dialog.showPage(dialog.progressPage());
    EXPECT_EQ(modifiedPages, 2);
    // Next from the list of modified files runs without a second analysis.
    dialog.showPage(dialog.progressPage());
    EXPECT_EQ(modifiedPages, 2);
    EXPECT_EQ(dialog.currentPage(), dialog.finishedPage());
    EXPECT_TRUE(dialog.finishedPage()->view()->toPlainText().contains("Modded : OK"));
    EXPECT_TRUE(dialog.progressPage()->rate()->text().isEmpty()) << "removal only: no rate";
    EXPECT_EQ(dialog.progressPage()->progressBar()->totalSteps(), 100);
}

TEST_F(PackageManagerTest, CancelAsksOnlyDuringTheRun)
{
    PackageManagerDialog dialog(packages.get(), nullptr);
    dialog.show();
    dialog.showPage(dialog.summaryPage());
    dialog.reject();
    EXPECT_TRUE(dialog.isCancelled());
    EXPECT_FALSE(dialog.isVisible());

    PackageManagerDialog running(packages.get(), nullptr);
    running.show();
    running.setTitle(running.progressPage(), QStringLiteral("Progress"));
    // Reach the progress page without starting a run: the page's title drives the run.
    running.blockSignals(true);
    running.showPage(running.progressPage());
    running.blockSignals(false);
    {
        BoxAnswers answers({"No"});
        running.reject();
        EXPECT_FALSE(running.isCancelled());
        ASSERT_EQ(answers.seen.size(), 1);
        EXPECT_TRUE(answers.seen.first().contains("Cancel Installation?"));
    }
    {
        BoxAnswers answers({"Yes"});
        running.reject();
        EXPECT_TRUE(running.isCancelled());
        EXPECT_FALSE(running.isVisible());
    }
}

TEST_F(PackageManagerTest, PackageIconFollowsTheRegistry)
{
    QWidget bar;
    PackageUpdateIcon icon(&bar, packages.get());
    int asked = 0;
    QObject::connect(&icon, &PackageUpdateIcon::updatePackagesRequested, [&] { ++asked; });
    icon.refresh();
    EXPECT_FALSE(icon.isHidden()) << "lib has an update";
    icon.activate();
    EXPECT_EQ(asked, 1);
    PackageSystem none;
    PackageUpdateIcon empty(&bar, &none);
    empty.refresh();
    EXPECT_TRUE(empty.isHidden());

    PackageUpdateButton narrow(KestUpdateIcon::image(), &bar, QStringLiteral("ab"), QStringLiteral("sw://x"));
    const int label = QFontMetrics(narrow.font()).horizontalAdvance(QStringLiteral("ab"));
    EXPECT_EQ(narrow.sizeHint().width(), label <= 50 ? label + 31 : 81);
    PackageUpdateButton wide(QPixmap(), &bar, QString(200, QLatin1Char('m')), QString());
    EXPECT_EQ(wide.sizeHint().width(), 81);
}

TEST_F(PackageManagerTest, ReleaseIconShowsACachedOfferAndOpensIt)
{
    setSetting(EnvironmentSettings::InternetCheckUpdates, QStringLiteral("No"));
    const QString directory = home.filePath(QStringLiteral("releases"));
    QWidget bar;
    ReleaseUpdateIcon icon(&bar, nullptr);
    icon.check()->setDirectory(directory);
    icon.check()->setCurrentVersion(PackageVersion::parse(QStringLiteral("3.1.2")));
    QStringList opened;
    QObject::connect(&icon, &ReleaseUpdateIcon::linkClicked, [&](const QString &address) { opened << address; });
    icon.refresh();
    EXPECT_TRUE(icon.isHidden()) << "no list";
    icon.activate();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(writeText(directory + QLatin1Char('/') + ReleaseUpdateCheck::listFileName(),
                          "<r><download version='3.1.4' url='https://d.example/4'/></r>"));
    icon.refresh();
    EXPECT_FALSE(icon.isHidden());
    EXPECT_TRUE(icon.toolTip().contains("Version 3.1.4 Available")) << icon.toolTip().toStdString();
    icon.activate();
    EXPECT_EQ(opened, QStringList{"https://d.example/4"});
}

} // namespace
