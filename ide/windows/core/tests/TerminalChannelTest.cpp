// The terminal's receive rules on a screen of plain lines, and the serial channel over a
// pseudo-terminal pair whose other side the test drives.
#include "ide/windows/core/TerminalChannel.h"

#include "core/HException.h"
#include "core/HSerialLink.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// Lines as the log keeps them; removal follows the log's rule (an empty last line gives up the
// break before it when breaks count).
class LineScreen : public TerminalScreen {
public:
    void appendText(const QString &text) override
    {
        const QStringList pieces = text.split(QLatin1Char('\n'));
        lines.last() += pieces.first();
        for (int i = 1; i < pieces.size(); ++i)
            lines << pieces[i];
    }
    void removeLastCharacters(int count, bool countLineBreaks) override
    {
        while (lines.last().size() < count && lines.size() > 1) {
            count -= int(lines.last().size()) + (countLineBreaks ? 1 : 0);
            lines.removeLast();
        }
        if (count > 0)
            lines.last().chop(count);
    }
    int lastLineLength() const override { return int(lines.last().size()); }

    QStringList lines{QString()};
};

struct ReceiveCase {
    const char *name;
    QByteArray bytes;
    bool lineFeedOnCarriageReturn;
    QStringList lines;
};

void PrintTo(const ReceiveCase &c, std::ostream *os)
{
    *os << c.name;
}

const ReceiveCase receiveCases[] = {
    {"CR rewrites the line", "AB\rC", false, {"C"}},
    {"CR LF is one new line", "abc\r\nd", false, {"abc", "d"}},
    {"CR CR LF is one new line", "abc\r\r\nd", false, {"abc", "d"}},
    {"CR LF is two with line feed on CR", "abc\r\nd", true, {"abc", "", "d"}},
    {"high bytes and controls hidden", QByteArray("a\x80\xff\x01\x07\tb", 7), false, {"ab"}},
    {"ESC passes", "a\x1b[31mb", false, {"a\x1b[31mb"}},
    {"ESC after a pending CR is dropped", "abc\r\x1b[31mb", false, {"[31mb"}},
    {"BS removes one character", "abc\bd", false, {"abd"}},
    {"BS on an empty line joins it to the one above", "abc\n\bd", false, {"abcd"}},
    {"CR then BS forgets the CR", "abc\r\bd", false, {"abd"}},
    {"a pending CR ends with the data", "abc\r", false, {"abc"}},
};

class TerminalReceive : public ::testing::TestWithParam<ReceiveCase> {};

TEST_P(TerminalReceive, ShowsTheLines)
{
    const ReceiveCase &c = GetParam();
    LineScreen screen;
    TerminalReceiveRules rules;
    rules.setLineFeedOnCarriageReturn(c.lineFeedOnCarriageReturn);
    for (const char byte : c.bytes)
        rules.receiveChar(screen, byte);
    EXPECT_EQ(screen.lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Table, TerminalReceive, ::testing::ValuesIn(receiveCases));

TEST(TerminalReceiveRules, TheCarriageReturnWaitsAcrossCalls)
{
    LineScreen screen;
    TerminalReceiveRules rules;
    rules.receiveChar(screen, 'x');
    rules.receiveChar(screen, '\r');
    EXPECT_EQ(rules.carriageReturnState(), 1);
    rules.receiveChar(screen, 'y');
    EXPECT_EQ(rules.carriageReturnState(), 0);
    EXPECT_EQ(screen.lines, QStringList{"y"});
}

class SerialChannel : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[128];
        int slave = -1;
        ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
        portName = QString::fromLatin1(name);
        ::close(slave);
        termios raw;
        ASSERT_EQ(::tcgetattr(master, &raw), 0);
        ::cfmakeraw(&raw);
        ASSERT_EQ(::tcsetattr(master, TCSANOW, &raw), 0);
    }
    void TearDown() override { ::close(master); }

    int master = -1;
    QString portName;
};

TEST_F(SerialChannel, ReadsWithoutWaitingAndWritesBytes)
{
    SerialTerminalWidgetIOImplementation channel;
    channel.portName = portName;
    channel.baudRate = 115200;
    EXPECT_EQ(channel.getChar(), -1);
    EXPECT_EQ(channel.putChar('a'), -1);
    ASSERT_TRUE(channel.open(3));
    ASSERT_NE(channel.link(), nullptr);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(channel.getChar(), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(50));
    ASSERT_EQ(::write(master, "\xe9z", 2), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(channel.getChar(), 0xe9);
    EXPECT_EQ(channel.getChar(), 'z');
    EXPECT_EQ(channel.getChar(), -1);
    EXPECT_EQ(channel.putChar(0x141), 0x141);
    char got = 0;
    pollfd ready{master, POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 1000), 1);
    ASSERT_EQ(::read(master, &got, 1), 1);
    EXPECT_EQ(got, 0x41);
    EXPECT_TRUE(channel.close());
    EXPECT_EQ(channel.link(), nullptr);
}

TEST_F(SerialChannel, OddRatesGoThroughTheDriver)
{
    SerialTerminalWidgetIOImplementation channel;
    channel.portName = portName;
    channel.baudRate = 14400;
    channel.parity = 2;
    channel.stopBits = 2;
    ASSERT_TRUE(channel.open(3));
    termios state;
    ASSERT_EQ(::tcgetattr(channel.link()->handle(), &state), 0);
    EXPECT_TRUE(state.c_cflag & CSTOPB);
    channel.close();
}

TEST(SerialChannelFailure, AMissingPortThrowsAndStaysClosed)
{
    SerialTerminalWidgetIOImplementation channel;
    channel.portName = QStringLiteral("/dev/ttyTarvexMissing");
    try {
        channel.open(3);
        FAIL() << "opened a missing port";
    } catch (const HException &error) {
        EXPECT_EQ(error.message(), "Cannot open serial link '/dev/ttyTarvexMissing'");
    }
    EXPECT_EQ(channel.link(), nullptr);
    EXPECT_EQ(channel.getChar(), -1);
}

} // namespace
