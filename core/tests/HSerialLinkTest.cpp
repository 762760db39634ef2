// The serial link over a pseudo-terminal pair: the test holds the master side and plays the
// device, the link opens the slave side by its name.
#include "core/HException.h"
#include "core/HSerialLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

int openFileCount()
{
    int n = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

class HSerialLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[128];
        int slave = -1;
        ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
        slaveName = name;
        ::close(slave);  // the link opens it again by name, as it would a real port
        termios raw;
        ASSERT_EQ(::tcgetattr(master, &raw), 0);
        ::cfmakeraw(&raw);
        ASSERT_EQ(::tcsetattr(master, TCSANOW, &raw), 0);
    }
    void TearDown() override
    {
        if (master >= 0)
            ::close(master);
    }

    void deviceSends(const std::string &bytes)
    {
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the line discipline pass it on
    }

    std::string deviceReceives()
    {
        std::string got;
        char buffer[256];
        for (;;) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                return got;
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                return got;
            got.append(buffer, static_cast<size_t>(n));
        }
    }

    int master = -1;
    std::string slaveName;
};

struct LineCase {
    int baud, dataBits, parity, stopBits, flow;
    speed_t speed;
    tcflag_t size;
    bool parityOn, parityOdd, twoStops, rtsCts, xonXoff;
};

void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.baud << ' ' << c.dataBits << '/' << c.parity << '/' << c.stopBits << " flow " << c.flow;
}

const LineCase lineCases[] = {
    // 8N1, no flow control
    {9600, 8, 0, 0, 0, B9600, CS8, false, false, false, false, false},
    // 7E2 with XON/XOFF
    {115200, 7, 1, 2, 1, B115200, CS7, true, false, true, false, true},
    // 8O1 with RTS/CTS
    {19200, 8, 2, 0, 2, B19200, CS8, true, true, false, true, false},
    // 5 data bits and one and a half stop bits; an unknown flow code means none
    {110, 5, 0, 1, 9, B110, CS5, false, false, true, false, false},
};

class HSerialLineSettings : public HSerialLinkTest, public ::testing::WithParamInterface<LineCase> {};

// What the link asks of the port, all of it: a pseudo-terminal keeps only part of a state
// (it always reports 8 data bits without parity).
TEST_P(HSerialLineSettings, PortStateCarriesTheCodes)
{
    const LineCase &c = GetParam();
    termios state;
    ASSERT_EQ(::tcgetattr(master, &state), 0);
    state.c_cflag |= PARENB | PARODD | CSTOPB | CRTSCTS;  // all of it must be decided afresh
    state.c_iflag |= IXON | IXOFF;
    ASSERT_TRUE(setSerialBaudRate(state, c.baud));
    ASSERT_TRUE(setSerialLineSettings(state, c.dataBits, c.parity, c.stopBits, c.flow));
    EXPECT_EQ(::cfgetospeed(&state), c.speed);
    EXPECT_EQ(state.c_cflag & CSIZE, c.size);
    EXPECT_EQ((state.c_cflag & PARENB) != 0, c.parityOn);
    EXPECT_EQ((state.c_iflag & INPCK) != 0, c.parityOn);
    if (c.parityOn) {
        EXPECT_EQ((state.c_cflag & PARODD) != 0, c.parityOdd);
    }
    EXPECT_EQ((state.c_cflag & CSTOPB) != 0, c.twoStops);
    EXPECT_EQ((state.c_cflag & CRTSCTS) != 0, c.rtsCts);
    EXPECT_EQ((state.c_iflag & IXON) != 0, c.xonXoff);
    EXPECT_EQ((state.c_iflag & IXOFF) != 0, c.xonXoff);
}

// And what the opened port holds of it.
TEST_P(HSerialLineSettings, AppliedToThePort)
{
    const LineCase &c = GetParam();
    HSerialLink link(slaveName, c.baud, c.dataBits, c.parity, c.stopBits, c.flow);
    termios state;
    ASSERT_EQ(::tcgetattr(link.handle(), &state), 0);
    EXPECT_EQ(::cfgetospeed(&state), c.speed);
    EXPECT_EQ((state.c_cflag & CSTOPB) != 0, c.twoStops);
    EXPECT_EQ((state.c_cflag & CRTSCTS) != 0, c.rtsCts);
    EXPECT_EQ((state.c_iflag & IXON) != 0, c.xonXoff);
    EXPECT_EQ(state.c_lflag & (ICANON | ECHO | ISIG), 0u);  // raw bytes
    EXPECT_EQ(state.c_oflag & OPOST, 0u);
    EXPECT_EQ(state.c_cc[VMIN], 0);
}

INSTANTIATE_TEST_SUITE_P(Table, HSerialLineSettings, ::testing::ValuesIn(lineCases));

TEST(HSerialLinkSettings, UnknownCodesKeepTheSettingAndBadDataBitsFail)
{
    termios state{};
    state.c_cflag = CS8 | PARENB | PARODD | CSTOPB;
    ASSERT_TRUE(setSerialLineSettings(state, 8, 7, 7, 0));
    EXPECT_EQ(state.c_cflag & (PARENB | PARODD | CSTOPB), static_cast<tcflag_t>(PARENB | PARODD | CSTOPB));
    EXPECT_FALSE(setSerialLineSettings(state, 9, 0, 0, 0));
    EXPECT_FALSE(setSerialLineSettings(state, 4, 0, 0, 0));
}

TEST_F(HSerialLinkTest, UnknownStopCodeKeepsThePortsSetting)
{
    {
        HSerialLink first(slaveName, 9600, 8, 0, HSerialLink::TwoStopBits, 0);
    }
    HSerialLink link(slaveName, 9600, 8, 0, 7, 0);
    termios state;
    ASSERT_EQ(::tcgetattr(link.handle(), &state), 0);
    EXPECT_TRUE(state.c_cflag & CSTOPB);
}

TEST_F(HSerialLinkTest, RateWithoutATermiosCodeStillOpens)
{
    HSerialLink link(slaveName, 256000, 8, 0, 0, 0);
    deviceSends("ok");
    char buffer[4];
    link.setTimeouts(0, 100);
    EXPECT_EQ(link.read(buffer, 4), 2);
}

TEST_F(HSerialLinkTest, OpenFailuresThrowAndLeaveNothingOpen)
{
    // Not a tty, and one that any user may open for writing.
    char plainFile[] = "/tmp/serial-link-plain-XXXXXX";
    const int plain = ::mkstemp(plainFile);
    ASSERT_GE(plain, 0);
    ::close(plain);
    const int before = openFileCount();
    const struct {
        std::string port;
        int dataBits;
        std::string message;
    } cases[] = {
        {"ttyNoSuchPort", 8, "Cannot open serial link 'ttyNoSuchPort'"},
        {plainFile, 8, "Cannot get serial link communication state"},
        {slaveName, 9, "Cannot set serial link communication state"},
    };
    for (const auto &c : cases) {
        try {
            HSerialLink link(c.port, 9600, c.dataBits, 0, 0, 0);
            ADD_FAILURE() << "no exception for " << c.port;
        } catch (const HException &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    EXPECT_EQ(openFileCount(), before);
    ::unlink(plainFile);
}

// The port is the link's alone while it is open, and free again once it closes, whether it
// closed normally or on a failed open: the lock outlives a close while the device side stays
// open, and only root could open the port again.
TEST_F(HSerialLinkTest, ClosingReleasesTheExclusiveLock)
{
    auto locked = [this] {
        const int fd = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        EXPECT_GE(fd, 0) << slaveName;
        int exclusive = -1;
        EXPECT_EQ(::ioctl(fd, TIOCGEXCL, &exclusive), 0);
        ::close(fd);
        return exclusive != 0;
    };
    {
        HSerialLink link(slaveName, 9600, 8, 0, 0, 0);
        if (::geteuid() == 0)
            EXPECT_TRUE(locked());  // only root gets past the lock to look
        else {
            const int second = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            EXPECT_LT(second, 0);
            if (second >= 0)
                ::close(second);
        }
    }
    EXPECT_FALSE(locked());
    EXPECT_THROW(HSerialLink(slaveName, 9600, 9, 0, 0, 0), HException);
    EXPECT_FALSE(locked());
    HSerialLink again(slaveName, 9600, 8, 0, 0, 0);
    EXPECT_GE(again.handle(), 0);
}

TEST_F(HSerialLinkTest, ZeroReadTimeOutReturnsAtOnceWithWhatArrived)
{
    HSerialLink link(slaveName, 9600, 8, 0, 0, 0);
    link.setTimeouts(0, 100);  // as the serial terminal sets it
    EXPECT_EQ(link.readTimeout(), 0u);
    EXPECT_EQ(link.writeTimeout(), 100u);
    char buffer[16];

    // "At once" against the default second a link would otherwise wait; the bound leaves
    // room for a busy machine.
    auto start = Clock::now();
    EXPECT_EQ(link.read(buffer, 16), 0);
    EXPECT_LT(msSince(start), 500);

    deviceSends("abc");
    start = Clock::now();
    ASSERT_EQ(link.read(buffer, 16), 3);
    EXPECT_LT(msSince(start), 500);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_EQ(link.read(buffer, 0), 0);
}

TEST_F(HSerialLinkTest, ReadWaitsForTheRestUntilTheTimeOut)
{
    HSerialLink link(slaveName, 9600, 8, 0, 0, 0);
    link.setTimeout(3000);
    std::thread device([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        deviceSends("12345");
    });
    char buffer[10];
    auto start = Clock::now();
    EXPECT_EQ(link.read(buffer, 5), 5);  // complete: returns as soon as all arrived
    EXPECT_LT(msSince(start), 2000);
    device.join();

    link.setTimeout(300);
    deviceSends("678");
    start = Clock::now();
    EXPECT_EQ(link.read(buffer, 10), 3);  // short: after the time-out
    EXPECT_GE(msSince(start), 290);
    EXPECT_EQ(std::string(buffer, 3), "678");
}

TEST_F(HSerialLinkTest, WritesReachTheDevice)
{
    HSerialLink link(slaveName, 9600, 8, 0, 0, 0);
    const std::string text = "line\r\n\x00\xff";
    EXPECT_EQ(link.write(text.data(), static_cast<int>(text.size())), static_cast<int>(text.size()));
    EXPECT_EQ(deviceReceives(), text);  // byte for byte, no newline translation
}

TEST_F(HSerialLinkTest, PartialWriteReturnsItsCount)
{
    HSerialLink link(slaveName, 9600, 8, 0, 0, 0);
    link.setTimeouts(0, 100);
    const std::string big(4 << 20, 'w');  // far more than the pseudo-terminal buffers
    const auto start = Clock::now();
    const int written = link.write(big.data(), static_cast<int>(big.size()));
    EXPECT_GT(written, 0);
    EXPECT_LT(written, static_cast<int>(big.size()));
    EXPECT_LT(msSince(start), 800);
}

TEST_F(HSerialLinkTest, FlushDropsWhatArrived)
{
    HSerialLink link(slaveName, 9600, 8, 0, 0, 0);
    link.setTimeouts(0, 100);
    deviceSends("stale");
    EXPECT_TRUE(link.flush());
    char buffer[8];
    EXPECT_EQ(link.read(buffer, 8), 0);
}

TEST_F(HSerialLinkTest, DtrOnAPortWithoutModemLinesFailsQuietly)
{
    HSerialLink link(slaveName, 9600, 8, 0, 0, 0);
    EXPECT_FALSE(link.setDtr(true));
    EXPECT_FALSE(link.setDtr(false));
    EXPECT_EQ(link.write("x", 1), 1);  // the link is unharmed
    EXPECT_EQ(deviceReceives(), "x");
}

TEST_F(HSerialLinkTest, HangUpIsAFailureNotATimeOut)
{
    HSerialLink link(slaveName, 9600, 8, 0, 0, 0);
    link.setTimeout(5000);
    ::close(master);
    master = -1;
    char buffer[4];
    const auto start = Clock::now();
    EXPECT_EQ(link.read(buffer, 4), -1);
    EXPECT_LT(msSince(start), 2000);  // at once, not after the time-out
}

TEST_F(HSerialLinkTest, ThrowingTransfers)
{
    HSerialLink link(slaveName, 9600, 8, 0, 0, 0);
    link.setTimeouts(50, 50);
    deviceSends("ab");
    char buffer[4];
    EXPECT_EQ(dataLinkRead(link, buffer, 2), 2);
    try {
        dataLinkRead(link, buffer, 4);
        ADD_FAILURE() << "short read accepted";
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "hardware error: target JTAG adapter data link read timed out");
    }
    dataLinkWrite(link, "xyz", 3);
    EXPECT_EQ(deviceReceives(), "xyz");

    struct ShortLink : HDataLink {
        int read(void *, int count) override { return count - 1; }
        int write(const void *, int count) override { return count - 1; }
    } shortLink;
    EXPECT_THROW(dataLinkWrite(shortLink, "xyz", 3), HException);
    try {
        dataLinkWrite(shortLink, "xyz", 3);
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "write timed out");
    }
}

TEST(HDataLink, DefaultsAndPlainTimeOuts)
{
    struct Link : HDataLink {
        int read(void *, int) override { return 0; }
        int write(const void *, int) override { return 0; }
    } link;
    EXPECT_EQ(link.readTimeout(), 1000u);
    EXPECT_EQ(link.writeTimeout(), 1000u);
    link.setTimeout(250);
    EXPECT_EQ(link.readTimeout(), 250u);
    EXPECT_EQ(link.writeTimeout(), 250u);
    EXPECT_TRUE(link.flush());
    EXPECT_FALSE(link.hasCapability(1));
    EXPECT_FALSE(link.isPacketOriented() || link.isAsynchronous() || link.isHighSpeed());
}

// A made-up sysfs tty class with the kinds of node a machine has.
class ListSerialPorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ttyclass-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        ttyClass = root + "/class/tty";
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void text(const std::string &path, const std::string &content)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << content << "\n";
    }
    void node(const std::string &name, const std::string &device = {}, const char *type = nullptr)
    {
        std::filesystem::create_directories(ttyClass + "/" + name);
        if (!device.empty()) {
            std::filesystem::create_directories(root + "/devices/" + device);
            std::filesystem::create_directory_symlink(root + "/devices/" + device, ttyClass + "/" + name + "/device");
        }
        if (type)
            text(ttyClass + "/" + name + "/type", type);
    }

    std::string root, ttyClass;
};

TEST_F(ListSerialPorts, ListsRealSerialDevicesWithTheirDescriptions)
{
    node("ttyUSB0", "usb1/1-1/1-1:1.0/ttyUSB0");
    text(root + "/devices/usb1/1-1/product", "CP2102 USB to UART");
    text(root + "/devices/usb1/1-1/manufacturer", "Silicon Labs");
    node("ttyACM1", "usb1/1-2/1-2:1.0");
    text(root + "/devices/usb1/1-2/product", "Debug Probe");
    node("ttyS0", "pnp0/00:01", "4");
    node("ttyS2", "pnp0/00:02", "4");
    node("ttyS10", "pnp0/00:0a", "4");
    node("ttyS1", "platform/serial8250", "0");  // no UART answered
    node("ttyUSB1");                            // gone: no device behind it
    node("tty0", "virtual/tty0");
    node("console");
    node("ptmx");

    const std::vector<std::string> expected = {
        "Debug Probe (ttyACM1)", "ttyS0", "ttyS2", "ttyS10", "Silicon Labs CP2102 USB to UART (ttyUSB0)"};
    EXPECT_EQ(listSerialPorts(ttyClass), expected);
}

TEST_F(ListSerialPorts, NoClassDirectoryGivesAnEmptyList)
{
    EXPECT_TRUE(listSerialPorts(root + "/nothing").empty());
    (void)listSerialPorts();  // the machine's own list: whatever it holds, no failure
}

} // namespace
