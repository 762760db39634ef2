// What the user types while the index server works on a call: it waits for the answer and then
// arrives, in order, rather than being taken inside the call (where a solution load, which
// starts the service, still has its commands switched off and the key would be lost).
#include "LanguageGuiTestApp.h"

#include "ide/language/ClangServer.h"

#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

namespace {

class KeyRecorder : public QWidget {
public:
    explicit KeyRecorder(ClangServer &server) : m_server(server) {}
    QList<bool> busyAtEachKey;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        busyAtEachKey << m_server.isBusy();
        event->accept();
    }

private:
    ClangServer &m_server;
};

} // namespace

TEST(ClangServerInput, KeysTypedDuringACallArriveWhenItHasAnswered)
{
    languageGuiTestApp();
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("load.c"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 400; ++i)
        file.write(QStringLiteral("int f%1(int a) { return a * %1; }\n").arg(i).toUtf8());
    file.close();

    ClangServer server(QStringLiteral(TARVEX_LIBCLANG_PATH), QStringLiteral(TARVEX_ROOT_DIR "/bin/index"));
    ASSERT_FALSE(server.isDead());
    KeyRecorder recorder(server);
    recorder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&recorder));
    recorder.activateWindow();
    recorder.setFocus();
    QApplication::processEvents();

    // Typed once the call is under way, as a user types while the service parses.
    bool typedDuringTheCall = false;
    QTimer::singleShot(0, [&] {
        typedDuringTheCall = server.isBusy();
        for (Qt::Key key : {Qt::Key_A, Qt::Key_B})
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    recorder.windowHandle(), type, key, Qt::NoModifier);
    });
    const uint32_t unit = server.parseTranslationUnit(0, nullptr, 0, {source}, true, false);
    ASSERT_NE(unit, 0u);
    ASSERT_TRUE(typedDuringTheCall) << "the keys were to be typed while the call waited";
    EXPECT_TRUE(recorder.busyAtEachKey.isEmpty()) << "taken inside the call";
    EXPECT_EQ(QWindowSystemInterface::windowSystemEventsQueued(), 4) << "the keys wait";
    // The event loop's next pass takes them (the offscreen platform's dispatcher does not look
    // at input it was told to leave again until something new wakes it: sent here as it would).
    QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
    ASSERT_TRUE(waitUntil([&] { return recorder.busyAtEachKey.size() == 2; }));
    EXPECT_EQ(recorder.busyAtEachKey, (QList<bool>{false, false}));
    server.disposeTranslationUnit(unit);
}
