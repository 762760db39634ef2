// The Downloads window against the downloads tests' local HTTP server: running, finished and
// failed rows, the menu, a partial file that cannot be made, resuming an interrupted transfer
// and the history kept in order across a restart.
#include "ide/packages/gui/DownloadsWindow.h"

#include "core/HException.h"
#include "kit/KestPopupMenu.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

void ensureApplication()
{
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "packagesgui_tests";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

bool waitUntil(const std::function<bool()> &condition, int milliseconds = 20000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QByteArray bytes(int size, char seed)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char(seed + i * 7 + (i >> 8));
    return data;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class DownloadsWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureApplication();
        server = new QProcess;
        serverRoot = new QTemporaryDir;
        server->start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(TARVEX_DOWNLOADS_TEST_DATA "/httpserver.py"), serverRoot->path()});
        if (server->waitForReadyRead(10000))
            port = server->readLine().trimmed().toInt();
    }
    static void TearDownTestSuite()
    {
        server->kill();
        server->waitForFinished(5000);
        delete server;
        delete serverRoot;
    }
    void SetUp() override
    {
        ASSERT_GT(port, 0);
        ASSERT_TRUE(scratch.isValid());
        setRootUserDirectory(scratch.filePath("home"));
        settings = std::make_unique<EnvironmentSettings>();
        settings->defineSettings();
        settings->setSaveEnabled(false);
    }
    void TearDown() override
    {
        settings.reset();
        setRootUserDirectory(QString());
    }

    static QString url(const QString &path) { return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path); }
    static void publish(const QString &name, const QByteArray &data)
    {
        QFile file(serverRoot->filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
    }
    QString directory() const { return scratch.filePath("downloads"); }
    std::unique_ptr<DownloadsWindow> makeWindow(DownloadList *list)
    {
        auto window = std::make_unique<DownloadsWindow>(QStringLiteral("&Downloads"), QPixmap(), "DownloadsWindow",
                                                        nullptr, QStringLiteral("$ide_downloads_window"), list);
        window->resize(480, 320);
        window->show();
        return window;
    }
    static QStringList menuTexts(KestPopupMenu *menu)
    {
        QStringList texts;
        for (QAction *action : menu->actions())
            texts.append(action->text() + (action->isEnabled() ? "" : " (off)"));
        return texts;
    }

    static QProcess *server;
    static QTemporaryDir *serverRoot;
    static int port;
    QTemporaryDir scratch;
    std::unique_ptr<EnvironmentSettings> settings;
};

QProcess *DownloadsWindowTest::server = nullptr;
QTemporaryDir *DownloadsWindowTest::serverRoot = nullptr;
int DownloadsWindowTest::port = 0;

TEST_F(DownloadsWindowTest, RunningFinishedAndFailedRows)
{
    publish("ok.bin", bytes(5000, 1));
    publish("slow.bin", bytes(100000, 2));
    DownloadList list;
    auto window = makeWindow(&list);
    int finishedSignals = 0;
    QObject::connect(window.get(), &DownloadsWindow::finished, [&](const DownloadInfo &) { ++finishedSignals; });

    const DownloadInfo *ok = window->download(QUrl(url("/files/ok.bin")), directory(), QVariant(), 0);
    const DownloadInfo *failed = window->download(QUrl(url("/status/404")), directory(), QVariant(), 0);
    const DownloadInfo *hidden = window->download(QUrl(url("/files/ok.bin")), directory(), QVariant(), DownloadHidden);
    ASSERT_TRUE(ok && failed && hidden);
    ASSERT_TRUE(waitUntil([&] { return ok->finished && failed->finished && hidden->finished; }));
    const DownloadInfo *slow = window->download(QUrl(url("/slow/slow.bin")), directory(), QVariant(), 0);
    ASSERT_TRUE(waitUntil([&] { return slow->total > 0 && slow->done > 0; }));

    DownloadsListView *view = window->listView();
    ASSERT_EQ(view->topLevelItemCount(), 3);
    auto *running = dynamic_cast<DownloadsListViewItem *>(view->topLevelItem(0));
    auto *second = dynamic_cast<DownloadsListViewItem *>(view->topLevelItem(1));
    auto *third = dynamic_cast<DownloadsListViewItem *>(view->topLevelItem(2));
    ASSERT_TRUE(running && second && third);
    // Running above finished; the finished rows in the order they ended below it.
    EXPECT_EQ(running->item()->info().url.path(), "/slow/slow.bin");
    EXPECT_EQ(running->item()->rowHeight(), 64);
    EXPECT_TRUE(running->statusText().endsWith("remaining")) << running->statusText().toStdString();
    EXPECT_EQ(view->visualItemRect(running).height(), 64);
    const DownloadsListViewItem *okRow = second->item()->info().error.isEmpty() ? second : third;
    const DownloadsListViewItem *failedRow = okRow == second ? third : second;
    EXPECT_TRUE(okRow->statusText().endsWith(" 127.0.0.1")) << okRow->statusText().toStdString();
    EXPECT_EQ(readAll(ok->destination), bytes(5000, 1));
    EXPECT_FALSE(failedRow->statusText().isEmpty());
    EXPECT_EQ(failedRow->statusText(), failed->error);
    EXPECT_FALSE(QFileInfo::exists(failed->destination + ".part"));
    EXPECT_EQ(view->visualItemRect(failedRow).height(), 48);
    EXPECT_EQ(finishedSignals, 3);
    EXPECT_EQ(window->rowText().count('\n'), 2);
    // Every row draws, running, finished and failed.
    EXPECT_FALSE(window->grab().isNull());

    ASSERT_TRUE(waitUntil([&] { return slow->finished; }, 60000));
    EXPECT_TRUE(slow->error.isEmpty());
    EXPECT_EQ(readAll(slow->destination), bytes(100000, 2));
    // Only the visible downloads are remembered, the latest first.
    const QStringList history = settings->setting(EnvironmentSettings::InternetDownloadHistory)->toStringList();
    ASSERT_EQ(history.size(), 3);
    EXPECT_TRUE(history.at(0).contains("slow.bin"));
}

TEST_F(DownloadsWindowTest, MenuViewsTheDirectoryAndClearsFinishedRows)
{
    publish("m.bin", bytes(2000, 3));
    publish("long.bin", bytes(60000, 4));
    DownloadList list;
    auto window = makeWindow(&list);
    DownloadsListView *view = window->listView();
    std::unique_ptr<KestPopupMenu> empty(view->createContextMenu(nullptr));
    EXPECT_EQ(menuTexts(empty.get()), (QStringList{"&View Containing Directory (off)", "&Clear History"}));

    const DownloadInfo *done = window->download(QUrl(url("/files/m.bin")), directory(), QVariant(), 0);
    ASSERT_TRUE(waitUntil([&] { return done->finished; }));
    const DownloadInfo *running = window->download(QUrl(url("/slow/long.bin")), directory(), QVariant(), 0);
    ASSERT_EQ(view->topLevelItemCount(), 2);
    auto *row = dynamic_cast<DownloadsListViewItem *>(view->topLevelItem(1));
    std::unique_ptr<KestPopupMenu> menu(view->createContextMenu(row));
    EXPECT_EQ(menuTexts(menu.get()), (QStringList{"&View Containing Directory", "&Clear History"}));

    menu->actions().at(1)->trigger();
    ASSERT_EQ(view->topLevelItemCount(), 1);
    EXPECT_EQ(dynamic_cast<DownloadsListViewItem *>(view->topLevelItem(0))->item()->info().url.path(),
              "/slow/long.bin");
    EXPECT_TRUE(settings->setting(EnvironmentSettings::InternetDownloadHistory)->toStringList().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(done->destination)) << "clearing the history keeps the files";
    ASSERT_TRUE(waitUntil([&] { return running->finished; }, 60000));
}

TEST_F(DownloadsWindowTest, PartialFileThatCannotBeMadeShowsInTheRow)
{
    publish("p.bin", bytes(2000, 5));
    publish("q.bin", bytes(30000, 6));
    QDir().mkpath(directory() + "/p.bin.part");
    DownloadList list;
    auto window = makeWindow(&list);
    try {
        window->download(QUrl(url("/files/p.bin")), directory(), QVariant(), DownloadOverwrite);
        ADD_FAILURE() << "no error";
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), ("cannot open " + directory() + "/p.bin.part for writing").toStdString());
    }
    // A waiting download meets it when its turn comes: its row says so.
    std::vector<const DownloadInfo *> slow;
    for (int i = 0; i < DownloadList::maximumActive; ++i)
        slow.push_back(window->download(QUrl(url("/slow/q.bin")), directory(), QVariant(), 0));
    const DownloadInfo *waiting = window->download(QUrl(url("/files/p.bin")), directory(), QVariant(), DownloadOverwrite);
    EXPECT_EQ(window->listView()->topLevelItemCount(), 4);
    ASSERT_TRUE(waitUntil([&] { return waiting->finished; }, 60000));
    auto *row = window->listView()->rowOf(list.items().isEmpty() ? nullptr : [&]() -> DownloadItem * {
        for (DownloadItem *item : list.items())
            if (&item->info() == waiting)
                return item;
        return nullptr;
    }());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->statusText(), "cannot open " + directory() + "/p.bin.part for writing");
    for (const DownloadInfo *info : slow)
        ASSERT_TRUE(waitUntil([&] { return info->finished; }, 60000));
}

TEST_F(DownloadsWindowTest, ResumesFromThePartialFile)
{
    // The first answer stops half way; the item asks again from the partial file's size.
    const QByteArray body = bytes(200000, 7);
    publish("r.bin", body);
    DownloadList list;
    list.setBackend(QStringLiteral("Qt"));
    auto window = makeWindow(&list);
    qint64 firstTotal = -1;
    const DownloadInfo *info = window->download(QUrl(url("/flaky/r.bin")), directory(), QVariant(), 0);
    QObject::connect(window.get(), &DownloadsWindow::progress, [&](const DownloadInfo &progress) {
        if (firstTotal < 0 && progress.total > 0)
            firstTotal = progress.total;
    });
    ASSERT_TRUE(waitUntil([&] { return info->finished; }, 60000));
    EXPECT_TRUE(info->error.isEmpty()) << info->error.toStdString();
    EXPECT_EQ(firstTotal, body.size());
    EXPECT_EQ(readAll(info->destination), body);
    EXPECT_FALSE(QFileInfo::exists(info->destination + ".part"));
}

TEST_F(DownloadsWindowTest, HistoryKeepsItsOrderAcrossARestart)
{
    for (const char *name : {"h1.bin", "h2.bin", "h3.bin"})
        publish(name, bytes(1000, name[1]));
    QStringList order;
    {
        DownloadList list;
        auto window = makeWindow(&list);
        for (const char *name : {"h1.bin", "h2.bin", "h3.bin"}) {
            const DownloadInfo *info =
                window->download(QUrl(url(QStringLiteral("/files/") + name)), directory(), QVariant(), 0);
            ASSERT_TRUE(waitUntil([&] { return info->finished; }));
        }
        order = window->rowText().split('\n');
        ASSERT_EQ(order.size(), 3);
        EXPECT_TRUE(order.at(0).startsWith("h3.bin | "));
    }
    for (int restart = 0; restart < 2; ++restart) {
        DownloadList list;
        auto window = makeWindow(&list);
        EXPECT_EQ(window->rowText().split('\n'), order) << "restart " << restart;
        // Stored again from the rows, the order stays for the next start.
        list.storeHistory();
    }
    QFile::remove(directory() + "/h2.bin");
    DownloadList list;
    auto window = makeWindow(&list);
    EXPECT_EQ(window->rowText().split('\n'), (QStringList{order.at(0), order.at(2)}));
}

} // namespace
