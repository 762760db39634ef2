// Temporary files that must not outlive a run cut short by the user: while one of these guards
// lives, SIGINT, SIGTERM or SIGHUP first removes its file and then ends the program as the
// signal would have. Outputs are written beside their target under a hidden temporary name and
// renamed into place, so without this a break leaves those names lying about.
#pragma once

#include <string>

class RemoveOnInterrupt {
public:
    // Installs the handlers on first use, for the signals whose action is still the default
    // (a signal the program ignores or handles itself is left to it). A path too long for the
    // handler's table, or a full table, is simply not covered.
    explicit RemoveOnInterrupt(const std::string &path);
    // Creates the file from a mkstemp pattern (the X's are replaced in `pattern`) with the extra
    // open flags, and covers it; the break signals are held back in between, so a break can
    // never fall after the file exists and before it is covered. `fd` is the new descriptor, or
    // -1 with errno set.
    RemoveOnInterrupt(std::string &pattern, int flags, int &fd);
    // The file is the caller's again: renamed into place, removed, or to be kept.
    ~RemoveOnInterrupt();
    RemoveOnInterrupt(const RemoveOnInterrupt &) = delete;
    RemoveOnInterrupt &operator=(const RemoveOnInterrupt &) = delete;

    bool isCovered() const { return m_slot >= 0; }

private:
    void cover(const std::string &path);

    int m_slot = -1;
};
