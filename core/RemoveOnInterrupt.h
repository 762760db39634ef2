// Temporary files that must not outlive a run cut short by the user: while one of these guards
// lives, SIGINT, SIGTERM, SIGHUP or SIGPIPE (a reader that went away) first removes its file
// and then ends the program as the signal would have. Outputs are written beside their target under a hidden temporary name and
// renamed into place, so without this a break leaves those names lying about.
#pragma once

#include <memory>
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
    // The same for a directory from a mkdtemp pattern: it goes together with the files directly
    // in it. Null, with errno set, when the directory cannot be made.
    static std::unique_ptr<RemoveOnInterrupt> makeDirectory(std::string &pattern);
    // The file is the caller's again: renamed into place, removed, or to be kept.
    ~RemoveOnInterrupt();
    RemoveOnInterrupt(const RemoveOnInterrupt &) = delete;
    RemoveOnInterrupt &operator=(const RemoveOnInterrupt &) = delete;

    bool isCovered() const { return m_slot >= 0; }

    // Removes every covered file now; async-signal-safe, for a program's own handler of a
    // signal that ends the run (the guards' handlers stand aside for it).
    static void removeCovered();

private:
    RemoveOnInterrupt() = default;
    void cover(const std::string &path, bool directory);

    int m_slot = -1;
};
