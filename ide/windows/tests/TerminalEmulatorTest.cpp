// The serial terminal over a pseudo-terminal pair whose other side the test drives: the screen's
// receive, typing and colour rules on the real log, the pace at which it drains the port, and
// the dock window with its settings, reopening, target coupling, Send Control and Send File.
#include "ide/windows/TerminalEmulatorWindow.h"
#include "ide/windows/TerminalWidget.h"
#include "ide/windows/core/TerminalChannel.h"
#include "properties/PropertyClass.h"

#include "core/HException.h"
#include "core/HSerialLink.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/PropertyValueAction.h"
#include "ide/windows/tests/ToolWindowsTestApp.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "kit/tests/KitSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// The device's side of the line: the master of a pair whose slave the terminal opens by name.
struct Device {
    int master = -1;
    int slave = -1;
    QString port;

    Device()
    {
        char name[128];
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return;
        port = QString::fromLatin1(name);
        termios raw;
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~Device()
    {
        ::close(master);
        ::close(slave);
    }
    void send(const QByteArray &bytes) const
    {
        ASSERT_EQ(::write(master, bytes.constData(), size_t(bytes.size())), bytes.size());
        // The line discipline passes it on to the slave's side.
        QTest::qWait(30);
    }
    QByteArray received(int waitMs = 200) const
    {
        QByteArray got;
        char buffer[4096];
        for (;;) {
            pollfd ready{master, POLLIN, 0};
            if (::poll(&ready, 1, waitMs) <= 0)
                return got;
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                return got;
            got.append(buffer, int(n));
            waitMs = 50;
        }
    }
};

struct Screen {
    QApplication &app = toolWindowsTestApp();
    SerialTerminalWidgetIOImplementation channel;
    TerminalWidget widget;

    explicit Screen(const Device &device)
    {
        channel.portName = device.port;
        channel.baudRate = 115200;
        widget.setIOInterface(&channel);
        widget.resize(480, 200);
    }
    QStringList lines() const { return widget.text().split(QLatin1Char('\n')); }
};

TEST(TerminalWidget, ShowsWhatArrivesByTheTerminalRules)
{
    Device device;
    ASSERT_FALSE(device.port.isEmpty());
    Screen screen(device);
    ASSERT_TRUE(screen.widget.open(3));
    EXPECT_FALSE(screen.widget.open(3));
    EXPECT_TRUE(screen.widget.pollTimer()->isActive());
    EXPECT_EQ(screen.widget.pollTimer()->interval(), 100);
    device.send("AB\rC");
    screen.widget.poll();
    EXPECT_EQ(screen.lines(), QStringList{"C"});
    device.send("\r\nabc\r\nd");
    screen.widget.poll();
    EXPECT_EQ(screen.lines(), (QStringList{"C", "abc", "d"}));
    device.send(QByteArray("\x80\xff\x01\x1f", 4) + "e\n\b");
    screen.widget.poll();
    EXPECT_EQ(screen.lines(), (QStringList{"C", "abc", "de"}));
    EXPECT_TRUE(screen.widget.close());
    EXPECT_FALSE(screen.widget.close());
    EXPECT_FALSE(screen.widget.pollTimer()->isActive());
}

// The log's palette colour 1 (red) on the screen after ESC[31m; ESC[2J empties it.
TEST(TerminalWidget, ColourEscapesReachTheLog)
{
    Device device;
    Screen screen(device);
    screen.widget.show();
    ASSERT_TRUE(screen.widget.open(3));
    device.send("plain \x1b[31mREDREDRED\x1b[0m\r\n");
    screen.widget.poll();
    EXPECT_EQ(screen.lines(), (QStringList{"plain REDREDRED", ""}));
    const QColor red = screen.widget.paletteColor(1, false);
    const QImage shot = screen.widget.grab().toImage();
    int redPixels = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            redPixels += shot.pixelColor(x, y) == red;
    EXPECT_GT(redPixels, 20);
    device.send("more\x1b[2Jafter");
    screen.widget.poll();
    EXPECT_EQ(screen.lines(), QStringList{"after"});
}

TEST(TerminalWidget, ABurstShowsInOneTick)
{
    Device device;
    Screen screen(device);
    ASSERT_TRUE(screen.widget.open(3));
    device.send(QByteArray(250, 'x'));
    screen.widget.poll();
    EXPECT_EQ(screen.widget.lineText(0).size(), 250);
}

TEST(TerminalWidget, TypedKeysGoToThePortAndEchoByTheRules)
{
    Device device;
    Screen screen(device);
    screen.widget.setLocalEcho(true);
    // Closed: nothing is sent and nothing echoed.
    QTest::keyClicks(&screen.widget, QStringLiteral("lost"));
    EXPECT_TRUE(device.received(100).isEmpty());
    EXPECT_EQ(screen.widget.text(), QString());
    ASSERT_TRUE(screen.widget.open(3));
    QTest::keyClicks(&screen.widget, QStringLiteral("hi"));
    QTest::keyClick(&screen.widget, Qt::Key_Return);
    EXPECT_EQ(screen.widget.carriageReturnState(), 1);
    EXPECT_EQ(screen.widget.text(), QStringLiteral("hi"));
    QTest::keyClick(&screen.widget, Qt::Key_Tab);
    QTest::keyClick(&screen.widget, Qt::Key_Escape);
    QTest::keyClick(&screen.widget, Qt::Key_Shift);
    QTest::keyClick(&screen.widget, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&screen.widget, Qt::Key_Backspace);
    QTest::keyClick(&screen.widget, Qt::Key_Delete);
    QTest::keyClicks(&screen.widget, QStringLiteral("Z"));
    screen.widget.pasteText(QStringLiteral("p\u00e9"));
    EXPECT_EQ(device.received(), QByteArray("hi\r\b\x7fZp\xe9"));
    // The echoed backspace took the "i" and the pending CR with it; DEL shows as received, the
    // Latin-1 letter is hidden as received bytes from 0x80 up are.
    EXPECT_EQ(screen.widget.text(), QStringLiteral("h\x7fZp"));
}

// The port at 115,200 baud for 30 seconds: the device writes at the line's pace from a thread
// of its own and a full buffer (the write would have to wait) counts as lost bytes, as a UART
// would drop them; everything written is on the screen, in order.
TEST(TerminalWidget, KeepsUpWithAFullLineFor30Seconds)
{
    Device device;
    Screen screen(device);
    ASSERT_TRUE(screen.widget.open(3));
    constexpr int bytesPerSecond = 115200 / 10;
    constexpr int seconds = 30;
    std::atomic<bool> done{false};
    std::atomic<long long> lost{0};
    QByteArray expected;
    for (int line = 0; expected.size() < bytesPerSecond * seconds; ++line)
        expected += QByteArray::number(line).rightJustified(6, '0') + " the quick brown fox jumps over the lazy dog\r\n";
    std::thread writer([&] {
        QElapsedTimer clock;
        clock.start();
        qsizetype written = 0;
        while (written < expected.size()) {
            const qsizetype due = std::min<qsizetype>(expected.size(), clock.elapsed() * bytesPerSecond / 1000);
            while (written < due) {
                const ssize_t n = ::write(device.master, expected.constData() + written, size_t(due - written));
                if (n <= 0) {
                    lost += due - written;
                    written = due;
                } else {
                    written += n;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        done = true;
    });
    while (!done)
        QTest::qWait(50);
    writer.join();
    const int expectedLines = int(expected.count('\n'));
    QElapsedTimer settle;
    settle.start();
    while (screen.widget.lineCount() <= expectedLines && settle.elapsed() < 10000)
        QTest::qWait(100);
    EXPECT_EQ(lost.load(), 0);
    ASSERT_EQ(screen.widget.lineCount(), expectedLines + 1);
    QStringList lines = QString::fromLatin1(expected).split(QStringLiteral("\r\n"));
    EXPECT_EQ(screen.lines(), lines);
}

// --- The window

// Closes the message box the next call shows and keeps its texts.
struct BoxWatch {
    QStringList texts;
    QTimer timer;
    BoxWatch()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<KestMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->windowTitle();
                for (QLabel *label : box->findChildren<QLabel *>())
                    if (!label->text().isEmpty())
                        texts << label->text();
                box->reject();
            }
        });
        timer.start();
    }
};

struct WindowFixture : ::testing::Test {
    QApplication &app = toolWindowsTestApp();
    KitSettings kit;
    Device device;
    std::unique_ptr<TerminalEmulatorWindow> window;

    void SetUp() override
    {
        GUIBuilder::clearDictionary();
        window = std::make_unique<TerminalEmulatorWindow>(QStringLiteral("Ter&minal Emulator"), QPixmap(),
                                                          QStringLiteral("TerminalEmulatorWindow"), nullptr,
                                                          QStringLiteral("TerminalEmulatorWindow"), kit.settings.get());
    }
    void set(const QString &key, const QString &text) { window->setting(key)->setValue(text); }
    void usePort() { set(QStringLiteral("Terminal Emulator/Communications/Port"), device.port); }
};

TEST_F(WindowFixture, RegistersItsSettingsAndNamedCommands)
{
    EXPECT_EQ(window->values().size(), 11);
    QStringList keys;
    for (PropertyValue *value : window->values()) {
        keys << value->propertyClass()->name();
        EXPECT_EQ(value->propertyClass()->page(), QStringLiteral("Windows"));
        // The settings list the group without its " Options".
        EXPECT_TRUE(value->propertyClass()->group().startsWith(QStringLiteral("Terminal Emulator")));
        EXPECT_EQ(kit.settings->findSetting(value->propertyClass()->name()), value);
        // The descriptions are shown as plain text (the Properties window, the Set Port dialog).
        EXPECT_FALSE(value->propertyClass()->longText().contains(u'<')) << keys.last().toStdString();
    }
    EXPECT_EQ(keys.first(), QStringLiteral("Terminal Emulator/Local Echo"));
    EXPECT_EQ(keys.last(), QStringLiteral("Terminal Emulator/Communications/Port Used By Target Interface"));
    EXPECT_EQ(window->setting(QStringLiteral("Terminal Emulator/Communications/Port"))->propertyClass()->type(), 17);
    for (const char *name : {"TerminalEmulatorConnect", "TerminalEmulatorDisconnect", "TerminalEmulatorProperties",
                             "TerminalEmulator115200Baud", "TerminalEmulatorNoParity", "TerminalEmulatorOddParity",
                             "TerminalEmulator5DataBits", "TerminalEmulator1.5StopBits"})
        EXPECT_NE(GUIBuilder::findCommand(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(GUIBuilder::findObject(QStringLiteral("TerminalEmulatorSendMenu")), window->sendMenu());
    auto *odd = qobject_cast<PropertyValueAction *>(GUIBuilder::findCommand(QStringLiteral("TerminalEmulatorOddParity")));
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->statusTip(), QStringLiteral("Sets the terminal emulator to odd parity"));
    EXPECT_EQ(odd->text(), QStringLiteral("Odd"));
    EXPECT_TRUE(GUIBuilder::findCommand(QStringLiteral("TerminalEmulator9600Baud"))->isChecked());
    odd->trigger();
    EXPECT_EQ(window->setting(QStringLiteral("Terminal Emulator/Communications/Parity"))->value(), QStringLiteral("Odd"));
    EXPECT_FALSE(GUIBuilder::findCommand(QStringLiteral("TerminalEmulatorNoParity"))->isChecked());
    // A second window finds the settings the first registered.
    TerminalEmulatorWindow again(QStringLiteral("Ter&minal Emulator"), QPixmap(), QStringLiteral("TerminalEmulatorWindow"),
                                 nullptr, QStringLiteral("TerminalEmulatorWindow2"), kit.settings.get());
    EXPECT_EQ(again.values(), window->values());
}

TEST_F(WindowFixture, TheConnectTextNamesThePortAndLine)
{
    const QString port = TerminalEmulatorWindow::defaultPortName();
    const std::vector<std::string> ports = listSerialPorts();
    if (ports.empty()) {
        EXPECT_EQ(port, QStringLiteral("/dev/ttyUSB0"));
    }
    EXPECT_EQ(window->connectAction()->menuText(), QStringLiteral("&Connect ") + port + QStringLiteral(" (9600,N,8,1)"));
    EXPECT_EQ(window->connectAction()->toolTip(), QStringLiteral("Connect ") + port + QStringLiteral(" (9600,N,8,1)"));
    EXPECT_EQ(window->disconnectAction()->toolTip(), QStringLiteral("Disconnect ") + port);
    set(QStringLiteral("Terminal Emulator/Communications/Baud Rate"), QStringLiteral("14400"));
    set(QStringLiteral("Terminal Emulator/Communications/Parity"), QStringLiteral("Even"));
    EXPECT_EQ(window->connectAction()->menuText(), QStringLiteral("&Connect ") + port + QStringLiteral(" (14400,E,8,1)"));
    EXPECT_EQ(window->channel()->baudRate, 14400);
    EXPECT_EQ(window->channel()->parity, 1);
    // Texts outside the lists configure the defaults.
    set(QStringLiteral("Terminal Emulator/Communications/Baud Rate"), QStringLiteral("12345"));
    set(QStringLiteral("Terminal Emulator/Communications/Data Bits"), QStringLiteral("9"));
    set(QStringLiteral("Terminal Emulator/Communications/Stop Bits"), QStringLiteral("1.5"));
    set(QStringLiteral("Terminal Emulator/Communications/Flow Control"), QStringLiteral("Hardware"));
    EXPECT_EQ(window->channel()->baudRate, 9600);
    EXPECT_EQ(window->channel()->dataBits, 8);
    EXPECT_EQ(window->channel()->stopBits, 1);
    EXPECT_EQ(window->channel()->flowControl, 2);
    set(QStringLiteral("Terminal Emulator/Backscroll Buffer Lines"), QStringLiteral("42"));
    EXPECT_EQ(window->terminal()->maximumLines(), 42);
}

TEST_F(WindowFixture, ConnectsAndReopensWhenALineSettingChanges)
{
    usePort();
    set(QStringLiteral("Terminal Emulator/Communications/Baud Rate"), QStringLiteral("14400"));
    window->connectAction()->trigger();
    ASSERT_TRUE(window->terminal()->isOpen());
    EXPECT_FALSE(window->connectAction()->isEnabled());
    EXPECT_TRUE(window->disconnectAction()->isEnabled());
    EXPECT_TRUE(window->sendMenu()->isEnabled());
    EXPECT_EQ(window->channel()->baudRate, 14400);
    set(QStringLiteral("Terminal Emulator/Communications/Baud Rate"), QStringLiteral("19200"));
    ASSERT_TRUE(window->terminal()->isOpen());
    termios state;
    ASSERT_EQ(::tcgetattr(window->channel()->link()->handle(), &state), 0);
    EXPECT_EQ(::cfgetospeed(&state), speed_t(B19200));
    // The line is changed behind the window's back; only a port opened again is set afresh.
    ::cfsetspeed(&state, B1200);
    ASSERT_EQ(::tcsetattr(device.slave, TCSANOW, &state), 0);
    set(QStringLiteral("Terminal Emulator/Communications/Parity"), QStringLiteral("Odd"));
    EXPECT_TRUE(window->terminal()->isOpen());
    EXPECT_EQ(window->channel()->parity, 2);
    ASSERT_EQ(::tcgetattr(window->channel()->link()->handle(), &state), 0);
    EXPECT_EQ(::cfgetospeed(&state), speed_t(B19200));
    device.send("after\r\n");
    window->terminal()->poll();
    EXPECT_EQ(window->terminal()->lineText(0), QStringLiteral("after"));
    window->disconnectAction()->trigger();
    EXPECT_FALSE(window->terminal()->isOpen());
    EXPECT_FALSE(window->sendMenu()->isEnabled());
    // Closed, a change only updates the texts.
    set(QStringLiteral("Terminal Emulator/Communications/Parity"), QStringLiteral("None"));
    EXPECT_FALSE(window->terminal()->isOpen());
    EXPECT_TRUE(window->connectAction()->menuText().endsWith(QStringLiteral("(19200,N,8,1)")));
}

TEST_F(WindowFixture, AMissingOrBusyPortIsReported)
{
    set(QStringLiteral("Terminal Emulator/Communications/Port"), QStringLiteral("/dev/ttyTarvexMissing"));
    {
        BoxWatch watch;
        window->connectPort();
        EXPECT_TRUE(watch.texts.contains(QStringLiteral("Terminal Emulator"))) << watch.texts.join(u'|').toStdString();
        EXPECT_TRUE(watch.texts.contains(QStringLiteral("Connect failed")));
        EXPECT_TRUE(watch.texts.join(u'|').contains(QStringLiteral("Cannot open serial link '/dev/ttyTarvexMissing'.")));
    }
    EXPECT_FALSE(window->terminal()->isOpen());
    EXPECT_TRUE(window->connectAction()->isEnabled());
    // Held by another link: opened exclusively.
    HSerialLink holder(device.port.toStdString(), 9600, 8, 0, 0, 0);
    usePort();
    if (::geteuid() != 0) {
        BoxWatch watch;
        window->connectPort();
        EXPECT_TRUE(watch.texts.join(u'|').contains(QStringLiteral("Cannot open serial link")));
        EXPECT_FALSE(window->terminal()->isOpen());
    }
}

TEST_F(WindowFixture, GivesThePortUpWhileTheTargetInterfaceIsConnected)
{
    usePort();
    window->connectPort();
    ASSERT_TRUE(window->terminal()->isOpen());
    // Not shared: the target's connection leaves it open.
    window->preConnect();
    window->onDisconnect();
    EXPECT_TRUE(window->terminal()->isOpen());
    set(QStringLiteral("Terminal Emulator/Communications/Port Used By Target Interface"), QStringLiteral("Yes"));
    window->preConnect();
    EXPECT_FALSE(window->terminal()->isOpen());
    EXPECT_TRUE(window->reconnectPending());
    window->onDisconnect();
    EXPECT_TRUE(window->terminal()->isOpen());
    // Closed at the connection, it stays closed after it.
    window->disconnectPort();
    window->preConnect();
    window->onDisconnect();
    EXPECT_FALSE(window->terminal()->isOpen());
}

TEST_F(WindowFixture, SendControlSendsTheCodeWithoutEcho)
{
    usePort();
    set(QStringLiteral("Terminal Emulator/Local Echo"), QStringLiteral("Yes"));
    ASSERT_EQ(window->controlButtons().size(), 32);
    EXPECT_EQ(window->controlButtons()[9]->text(), QStringLiteral("TAB"));
    EXPECT_EQ(window->controlButtons()[27]->toolTip(), QStringLiteral("Send ESC"));
    EXPECT_FALSE(window->sendMenu()->isEnabled());
    window->connectPort();
    EXPECT_TRUE(window->sendMenu()->isEnabled());
    window->controlButtons()[27]->click();
    EXPECT_EQ(device.received(), QByteArray("\x1b"));
    EXPECT_EQ(window->terminal()->text(), QString());
    // The window's context menu holds the popup, enabled while open.
    KestPopupMenu menu;
    window->populateContextMenu(&menu);
    QStringList texts;
    for (QAction *item : menu.actions())
        texts << item->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Send &Control")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Send &File")));
    EXPECT_TRUE(window->sendMenu()->menuAction()->isEnabled());
}

TEST_F(WindowFixture, SendsAFileInSlicesAndRefusesAMissingOne)
{
    usePort();
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("nothing.txt"));
    try {
        window->sendFile(missing);
        FAIL() << "sent a missing file";
    } catch (const HException &error) {
        EXPECT_EQ(QString::fromStdString(error.message()), QStringLiteral("cannot open ") + missing);
    }
    QFile file(dir.filePath(QStringLiteral("data.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += char(i % 251);
    file.write(bytes);
    file.close();
    // Closed: nothing goes out.
    window->sendFile(file.fileName());
    EXPECT_TRUE(device.received(100).isEmpty());
    set(QStringLiteral("Terminal Emulator/Local Echo"), QStringLiteral("Yes"));
    window->connectPort();
    window->sendFile(file.fileName());
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < bytes.size() && clock.elapsed() < 10000) {
        QTest::qWait(20);
        got += device.received(20);
    }
    EXPECT_EQ(got, bytes);
    EXPECT_FALSE(window->isSendingFile());
    EXPECT_EQ(window->terminal()->text(), QString());
}

} // namespace
