// One instance per id and scope, with the hand-over of a message from a later start.

#include "core/instance/SingleInstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QUuid>

#include <unistd.h>

#include <atomic>
#include <memory>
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

// The socket layer needs an event loop, nothing more.
struct SingleInstanceApp {
    SingleInstanceApp()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "singleinstance_tests";
            static char *argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }
};

} // namespace

TEST(SingleInstance, ASecondStartHandsItsFileToTheFirst)
{
    SingleInstanceApp app;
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
    SingleInstanceApp app;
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
    SingleInstanceApp app;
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
    SingleInstanceApp app;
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
    SingleInstanceApp app;
    const QString id = freshId();
    {
        SingleInstance first(id, QString());
        ASSERT_TRUE(first.listen());
    }
    SingleInstance next(id, QString());
    EXPECT_FALSE(next.isRunning());
    EXPECT_TRUE(next.listen());
}
