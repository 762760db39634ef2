// The services start-up sets up before the main window: one instance per user and version with
// the hand-over of a file, USB device notifications, and the one extension rule.

#include "ide/shell/DeviceMonitor.h"
#include "ide/shell/LastExtension.h"
#include "ide/shell/SingleInstance.h"
#include "ide/shell/testing/PipeDeviceSource.h"
#include "ide/shell/tests/ShellTestSupport.h"
#include "testing/QtPrinters.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

// Every test gets ids of its own, so parallel runs never meet.
QString freshId(const QString &version = QStringLiteral("3.1"))
{
    return QStringLiteral("Drevik Limited Kestrum %1 %2").arg(version, QUuid::createUuid().toString(QUuid::Id128));
}

// Sends from another thread while this one runs the event loop, as a second process would.
struct Sender {
    std::atomic<int> answer{-1};
    std::thread thread;
    Sender(const QString &id, const QString &scope, const QString &message, int timeoutMs)
    {
        thread = std::thread([=, this] {
            SingleInstance second(id, scope);
            answer = second.sendMessage(message, timeoutMs) ? 1 : 0;
        });
    }
    ~Sender() { thread.join(); }
};

} // namespace

TEST(SingleInstance, ASecondStartHandsItsFileToTheFirst)
{
    ShellApp app;
    const QString id = freshId();
    SingleInstance first(id, QString());
    ASSERT_FALSE(first.isRunning());
    ASSERT_TRUE(first.listen());
    QSignalSpy received(&first, &SingleInstance::messageReceived);

    SingleInstance second(id, QString());
    EXPECT_TRUE(second.isRunning());
    const QString file = QStringLiteral("/work/a b/my.app.c");
    {
        Sender sender(id, QString(), file, 20000);
        ASSERT_TRUE(received.wait(20000));
    }
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toString(), file);
}

TEST(SingleInstance, OtherVersionsAndUserDirectoriesIgnoreEachOther)
{
    ShellApp app;
    const QString id = freshId();
    SingleInstance first(id, QStringLiteral("/tmp/home-a"));
    ASSERT_FALSE(first.isRunning());
    ASSERT_TRUE(first.listen());
    SingleInstance otherVersion(QString(id).replace(QStringLiteral(" 3.1 "), QStringLiteral(" 3.2 ")),
                                QStringLiteral("/tmp/home-a"));
    EXPECT_FALSE(otherVersion.isRunning());
    SingleInstance otherHome(id, QStringLiteral("/tmp/home-b"));
    EXPECT_FALSE(otherHome.isRunning());
    SingleInstance same(id, QStringLiteral("/tmp/home-a"));
    EXPECT_TRUE(same.isRunning());
}

TEST(SingleInstance, AHandOverNobodyTakesFails)
{
    ShellApp app;
    const QString id = freshId();
    // Holds the id but never listens, like an instance that hangs during its start.
    SingleInstance stuck(id, QString());
    ASSERT_FALSE(stuck.isRunning());
    SingleInstance second(id, QString());
    ASSERT_TRUE(second.isRunning());
    EXPECT_FALSE(second.sendMessage(QStringLiteral("main.c"), 300));
    EXPECT_FALSE(second.listen());
}

TEST(SingleInstance, OnlyTheUserCanReachTheSocket)
{
    ShellApp app;
    SingleInstance first(freshId(), QString());
    ASSERT_TRUE(first.listen());
    const QFileInfo socket(first.socketPath());
    ASSERT_TRUE(socket.exists());
    EXPECT_EQ(socket.ownerId(), ::getuid());
    const QFileInfo directory(socket.absolutePath());
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(socket.permissions() & others) << int(socket.permissions());
    EXPECT_FALSE(directory.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

TEST(SingleInstance, TheIdOfAFinishedInstanceIsFreeAgain)
{
    ShellApp app;
    const QString id = freshId();
    {
        SingleInstance first(id, QString());
        ASSERT_TRUE(first.listen());
    }
    SingleInstance next(id, QString());
    EXPECT_FALSE(next.isRunning());
    EXPECT_TRUE(next.listen());
}

TEST(DeviceMonitor, ArrivalsAndRemovalsBecomeDeviceChanges)
{
    ShellApp app;
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
    DeviceMonitor monitor(std::make_unique<PipeDeviceSource>(fds[0]));
    QSignalSpy changes(&monitor, &DeviceMonitor::deviceChange);
    ASSERT_EQ(::write(fds[1], "+x-", 3), 3);
    for (int i = 0; i < 100 && changes.count() < 2; ++i)
        changes.wait(100);
    ::close(fds[1]);
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(0), (QList<QVariant>{0, 0}));
    EXPECT_EQ(changes.at(1), (QList<QVariant>{0, 1}));
}

TEST(DeviceMonitor, TheUdevSourceWatchesUsbDevices)
{
    // Containers may have no netlink access; then there is simply no source.
    std::unique_ptr<DeviceEventSource> source = createUsbDeviceSource();
    if (!source)
        GTEST_SKIP() << "no udev monitor here";
    EXPECT_GE(source->fileDescriptor(), 0);
}

TEST(LastExtension, TheLastDotOfTheFileNameDecides)
{
    const struct {
        const char *path;
        const char *extension;
    } cases[] = {
        {"app.kxp", "kxp"},   {"my.app.kxp", "kxp"}, {"/a.b/solution", ""}, {"/x/y/Blink.KXP", "KXP"},
        {"a.b.htm", "htm"},   {"noext", ""},         {"trailing.", ""},     {"/dir.d/pkg.v2.kxq", "kxq"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lastExtension(QString::fromUtf8(c.path)), QString::fromUtf8(c.extension)) << c.path;
}
