// termios and poll() stand in for the console's key-waiting calls; the saved mode lives in
// plain statics so the signal handler can put it back without any allocation.
#include "cli/tgtrun/ConsoleKeyboard.h"

#include "core/RemoveOnInterrupt.h"

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct termios savedMode;
volatile sig_atomic_t savedFd = -1;
bool handlersInstalled = false;
const int handledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

void restoreOnSignal(int signalNumber)
{
    ConsoleKeyboard::restoreAll();
    // This handler stands in for the temporary files' own, which step aside for it.
    RemoveOnInterrupt::removeCovered();
    // The default action ends the process as the signal would have without us.
    std::signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void installHandlers()
{
    if (handlersInstalled)
        return;
    handlersInstalled = true;
    std::atexit(ConsoleKeyboard::restoreAll);
    for (int signalNumber : handledSignals) {
        struct sigaction action = {};
        action.sa_handler = restoreOnSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signalNumber, &action, nullptr);
    }
}

}  // namespace

void ConsoleKeyboard::restoreAll()
{
    const int fd = savedFd;
    if (fd >= 0) {
        tcsetattr(fd, TCSANOW, &savedMode);
        savedFd = -1;
    }
}

ConsoleKeyboard::ConsoleKeyboard(int fd) : m_fd(fd)
{
    m_terminal = isatty(fd) != 0;
    if (!m_terminal || savedFd >= 0)
        return;
    struct termios mode;
    if (tcgetattr(fd, &mode) != 0)
        return;
    savedMode = mode;
    installHandlers();
    savedFd = fd;
    mode.c_lflag &= ~tcflag_t(ICANON | ECHO);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &mode);
}

ConsoleKeyboard::~ConsoleKeyboard()
{
    if (m_terminal && savedFd == m_fd)
        restoreAll();
}

void ConsoleKeyboard::fill()
{
    // Piped input is read ahead only this far; the rest waits in the pipe until it is taken.
    constexpr size_t readAhead = 4096;
    while (!m_end && m_raw.size() < readAhead) {
        struct pollfd entry = {m_fd, POLLIN, 0};
        if (poll(&entry, 1, 0) <= 0 || !(entry.revents & (POLLIN | POLLHUP)))
            return;
        unsigned char buffer[256];
        const ssize_t count = read(m_fd, buffer, sizeof buffer);
        if (count <= 0) {
            // A terminal never ends; piped input does, and then it stays ended.
            if (!m_terminal)
                m_end = true;
            return;
        }
        for (ssize_t i = 0; i < count; ++i)
            m_raw.push_back(buffer[i]);
        if (count < ssize_t(sizeof buffer))
            return;
    }
}

void ConsoleKeyboard::translate()
{
    // Piped input holds bytes, not keys: ESC and the rest reach the program as they are.
    if (!m_terminal) {
        m_keys.insert(m_keys.end(), m_raw.begin(), m_raw.end());
        m_raw.clear();
        return;
    }
    while (!m_raw.empty()) {
        const int code = m_raw.front();
        if (code != 27) {
            m_raw.pop_front();
            m_keys.push_back(code);
            continue;
        }
        if (m_raw.size() < 3)
            fill();
        // Only the cursor keys mean something here; any other escape sequence, and a lone
        // ESC, is dropped rather than taken as the prefix of the next key.
        if (m_raw.size() >= 3 && m_raw[1] == '[') {
            const int final = m_raw[2];
            const int mapped = final == 'A'   ? upCode
                               : final == 'B' ? downCode
                               : final == 'C' ? rightCode
                               : final == 'D' ? leftCode
                                              : 0;
            m_raw.erase(m_raw.begin(), m_raw.begin() + 3);
            if (mapped) {
                m_keys.push_back(prefixCode);
                m_keys.push_back(mapped);
            }
        } else {
            m_raw.pop_front();
        }
    }
}

bool ConsoleKeyboard::hasKey()
{
    if (m_keys.empty()) {
        fill();
        translate();
    }
    return !m_keys.empty();
}

int ConsoleKeyboard::next()
{
    if (!hasKey())
        return noKey;
    const int code = m_keys.front();
    m_keys.pop_front();
    return code;
}
