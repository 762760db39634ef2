// The serial link over termios: raw line settings, poll-timed transfer loops that keep the
// link's time-out semantics, and the discovery of serial ports through sysfs.
#include "core/HSerialLink.h"

#include "core/HException.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// Sets a rate that termios has no code for (HSerialLinkBaudRate.cpp).
bool setSerialExactBaudRate(int portHandle, int baud);

namespace {

const char *const getStateFailed = "Cannot get serial link communication state";
const char *const setStateFailed = "Cannot set serial link communication state";

void configurePort(int fd, int baudRate, int dataBits, int parity, int stopBits, int flowControl)
{
    termios state;
    if (::tcgetattr(fd, &state) != 0)
        throw HException(getStateFailed);

    // Binary transfer: no line editing, echo, signals or character translation.
    state.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    state.c_oflag &= ~OPOST;
    state.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // The modem status lines do not gate the port (no carrier wait, no hang-up on DCD).
    state.c_cflag |= CREAD | CLOCAL;

    const bool baudInState = setSerialBaudRate(state, baudRate);
    if (!setSerialLineSettings(state, dataBits, parity, stopBits, flowControl))
        throw HException(setStateFailed);

    if (::tcsetattr(fd, TCSANOW, &state) != 0)
        throw HException(setStateFailed);
    if (!baudInState && !setSerialExactBaudRate(fd, baudRate))
        throw HException(setStateFailed);

    // DTR starts low, and RTS too unless the handshake drives it. Ports without modem lines
    // (pseudo-terminals) refuse this, which is no reason to refuse the port.
    int lines = TIOCM_DTR | (flowControl == HSerialLink::RtsCtsFlowControl ? 0 : TIOCM_RTS);
    (void)::ioctl(fd, TIOCMBIC, &lines);
}

void releasePort(int fd)
{
    // The lock belongs to the port, not to this descriptor: it outlives the close wherever the
    // port's state does (a pseudo-terminal whose other side stays open, a port another program
    // holds), and would keep every later open by a user other than root out.
    (void)::ioctl(fd, TIOCNXCL);
    ::close(fd);
}

} // namespace

HSerialLink::HSerialLink(const std::string &portName, int baudRate, int dataBits, int parity,
                         int stopBits, int flowControl)
{
    const std::string device =
        portName.find('/') == std::string::npos ? "/dev/" + portName : portName;
    // Non-blocking: the transfer loops wait with poll, and opening never waits for carrier.
    m_fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        throw HException("Cannot open serial link '" + portName + "'");
    try {
        // Not shared: a second open of the port fails while this link holds it.
        (void)::ioctl(m_fd, TIOCEXCL);
        configurePort(m_fd, baudRate, dataBits, parity, stopBits, flowControl);
        setSerialTimeouts(m_fd, readTimeout(), readTimeout());
    } catch (...) {
        releasePort(m_fd);
        m_fd = -1;
        throw;
    }
}

HSerialLink::~HSerialLink()
{
    if (m_fd >= 0)
        releasePort(m_fd);
}

int HSerialLink::read(void *buffer, int count)
{
    return transfer(Direction::In, static_cast<uint8_t *>(buffer), count);
}

int HSerialLink::write(const void *buffer, int count)
{
    return transfer(Direction::Out, static_cast<uint8_t *>(const_cast<void *>(buffer)), count);
}

int HSerialLink::transfer(Direction direction, uint8_t *bytes, int count)
{
    if (count <= 0)
        return count;
    if (m_fd < 0)
        return -1;

    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    auto elapsedMs = [started] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
    };
    const long long limit = readTimeout();  // governs both directions
    const int writeWait = static_cast<int>(std::min<uint32_t>(std::max<uint32_t>(writeTimeout(), 1), 1u << 30));
    const bool reading = direction == Direction::In;

    int done = 0;
    bool first = true;
    for (;;) {
        const long long budget = std::max(0LL, limit - elapsedMs());
        // A write may wait its own time-out for room once; after that only what is left of
        // the loop's limit.
        long long wait = reading ? budget : (first ? writeWait : std::min<long long>(writeWait, budget));
        first = false;
        pollfd ready{m_fd, static_cast<short>(reading ? POLLIN : POLLOUT), 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(std::min<long long>(wait, 1LL << 30)));
        if (polled < 0 && errno != EINTR)
            return -1;
        if (polled > 0) {
            if (ready.revents & POLLNVAL)
                return -1;
            const ssize_t n = reading ? ::read(m_fd, bytes + done, static_cast<size_t>(count - done))
                                      : ::write(m_fd, bytes + done, static_cast<size_t>(count - done));
            if (n < 0) {
                if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                    return -1;
            } else if (n == 0) {
                // Ready but nothing moved: the device has hung up.
                if (ready.revents & (POLLHUP | POLLERR))
                    return -1;
            } else {
                done += static_cast<int>(n);
                if (done == count)
                    return count;
            }
        }
        if (elapsedMs() >= limit)
            return done;
    }
}

bool HSerialLink::flush()
{
    return m_fd >= 0 && ::tcflush(m_fd, TCIOFLUSH) == 0;
}

void HSerialLink::setTimeouts(uint32_t readMs, uint32_t writeMs)
{
    setSerialTimeouts(m_fd, readMs, writeMs);
    HDataLink::setTimeouts(readMs, writeMs);
}

bool HSerialLink::setDtr(bool on)
{
    int line = TIOCM_DTR;
    return m_fd >= 0 && ::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0;
}

void setSerialTimeouts(int portHandle, uint32_t, uint32_t)
{
    // The time-outs themselves are kept by the link, whose loops wait with poll; the port
    // only has to hand over what has arrived without blocking.
    termios state;
    if (portHandle < 0 || ::tcgetattr(portHandle, &state) != 0)
        throw HException("Cannot set serial link timeout");
    state.c_cc[VMIN] = 0;
    state.c_cc[VTIME] = 0;
    if (::tcsetattr(portHandle, TCSANOW, &state) != 0)
        throw HException("Cannot set serial link timeout");
}

bool setSerialBaudRate(termios &state, int baud)
{
    // By value, not by cfsetspeed's own reading of small numbers as speed codes.
    static const struct {
        int baud;
        speed_t code;
    } rates[] = {
        {50, B50}, {75, B75}, {110, B110}, {134, B134}, {150, B150}, {200, B200},
        {300, B300}, {600, B600}, {1200, B1200}, {1800, B1800}, {2400, B2400},
        {4800, B4800}, {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600},
        {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
        {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000},
        {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
        {3500000, B3500000}, {4000000, B4000000},
    };
    for (const auto &rate : rates) {
        if (rate.baud == baud)
            return ::cfsetspeed(&state, rate.code) == 0;
    }
    return false;
}

bool setSerialLineSettings(termios &state, int dataBits, int parity, int stopBits, int flowControl)
{
    tcflag_t size;
    switch (dataBits) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: return false;
    }
    state.c_cflag = (state.c_cflag & ~CSIZE) | size;

    switch (parity) {
    case HSerialLink::NoParity: state.c_cflag &= ~(PARENB | PARODD); break;
    case HSerialLink::EvenParity: state.c_cflag = (state.c_cflag | PARENB) & ~PARODD; break;
    case HSerialLink::OddParity: state.c_cflag |= PARENB | PARODD; break;
    default: break;
    }
    if (state.c_cflag & PARENB)
        state.c_iflag |= INPCK;
    else
        state.c_iflag &= ~INPCK;

    // A UART gives one and a half stop bits for 5-bit characters when asked for two.
    switch (stopBits) {
    case HSerialLink::OneStopBit: state.c_cflag &= ~CSTOPB; break;
    case HSerialLink::OneAndAHalfStopBits:
    case HSerialLink::TwoStopBits: state.c_cflag |= CSTOPB; break;
    default: break;
    }

    state.c_cflag &= ~CRTSCTS;
    state.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (flowControl == HSerialLink::XonXoffFlowControl)
        state.c_iflag |= IXON | IXOFF;
    else if (flowControl == HSerialLink::RtsCtsFlowControl)
        state.c_cflag |= CRTSCTS;
    return true;
}

namespace {

std::string readSysfsText(const std::string &path)
{
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r'))
        text.pop_back();
    return text;
}

bool startsWith(const std::string &text, const char *prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// What a user recognises the port by: the USB product (with its maker) when there is one.
std::string portDescription(const std::string &deviceLink)
{
    char resolved[PATH_MAX];
    if (::realpath(deviceLink.c_str(), resolved) == nullptr)
        return {};
    std::string dir = resolved;
    // The USB device that carries "product" is at most a few levels above the tty's device
    // (port, interface, device).
    for (int level = 0; level < 4 && dir.size() > 1; ++level) {
        const std::string product = readSysfsText(dir + "/product");
        if (!product.empty()) {
            const std::string maker = readSysfsText(dir + "/manufacturer");
            return maker.empty() || startsWith(product, maker.c_str()) ? product : maker + ' ' + product;
        }
        dir.erase(dir.find_last_of('/'));
    }
    return {};
}

// ttyS2 before ttyS10, ttyACM0 before ttyS0 before ttyUSB0.
bool portNameLess(const std::string &a, const std::string &b)
{
    auto split = [](const std::string &s) {
        size_t digits = s.size();
        while (digits > 0 && s[digits - 1] >= '0' && s[digits - 1] <= '9')
            --digits;
        const std::string number = s.substr(digits);
        return std::make_pair(s.substr(0, digits), number.empty() ? -1L : std::strtol(number.c_str(), nullptr, 10));
    };
    return split(a) < split(b);
}

} // namespace

std::vector<std::string> listSerialPorts()
{
    return listSerialPorts("/sys/class/tty");
}

std::vector<std::string> listSerialPorts(const std::string &ttyClassDirectory)
{
    std::vector<std::string> names;
    if (DIR *dir = ::opendir(ttyClassDirectory.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (!startsWith(name, "ttyS") && !startsWith(name, "ttyUSB") && !startsWith(name, "ttyACM"))
                continue;
            const std::string base = ttyClassDirectory + '/' + name;
            // Only nodes with hardware behind them; the kernel makes ttyS nodes for every
            // possible legacy port, with UART type 0 where none answered.
            if (::access((base + "/device").c_str(), F_OK) != 0)
                continue;
            if (startsWith(name, "ttyS") && readSysfsText(base + "/type") == "0")
                continue;
            names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end(), portNameLess);

    std::vector<std::string> ports;
    for (const std::string &name : names) {
        const std::string description = portDescription(ttyClassDirectory + '/' + name + "/device");
        ports.push_back(description.empty() ? name : description + " (" + name + ')');
    }
    return ports;
}
