// Non-blocking key input on a terminal for the loader's debug-I/O console: raw mode while keys
// are read, and the terminal's own mode restored on every way out, signals included.
#pragma once

#include <deque>

class ConsoleKeyboard {
public:
    // Key codes of the cursor keys, each delivered after a prefix code of 224.
    static constexpr int prefixCode = 224;
    static constexpr int upCode = 72, downCode = 80, leftCode = 75, rightCode = 77;
    // What next() answers when no key waits, and once piped input has ended.
    static constexpr int noKey = -1;

    // fd is the input to read; a terminal is switched to non-canonical mode without echo.
    explicit ConsoleKeyboard(int fd = 0);
    ConsoleKeyboard(const ConsoleKeyboard &) = delete;
    ConsoleKeyboard &operator=(const ConsoleKeyboard &) = delete;
    ~ConsoleKeyboard();

    bool isTerminal() const { return m_terminal; }
    // True when a key (or a byte of piped input) waits; never blocks.
    bool hasKey();
    // The next key code; ESC [ A/B/C/D arrive as the prefix and the cursor key's code. Piped
    // input gives its bytes (0 to 255) unchanged.
    int next();
    // Piped input has reached its end.
    bool atEnd() const { return m_end; }

    // Puts every terminal this process switched back into its saved mode; safe in a signal
    // handler and at exit.
    static void restoreAll();

private:
    void fill();
    void translate();

    int m_fd;
    bool m_terminal = false;
    bool m_end = false;
    std::deque<int> m_raw;
    std::deque<int> m_keys;
};
