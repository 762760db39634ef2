// When a long script lets the host process its events: by time, not per instruction, since
// reading the clock and pumping events at every instruction would cost the script most of its
// speed. The clock is read once every few polls and answers true at most once an interval.
#pragma once

#include <chrono>

class ScriptPumpClock {
public:
    explicit ScriptPumpClock(int intervalMs) : m_interval(std::chrono::milliseconds(intervalMs)) {}

    // About a microsecond of interpretation between two reads of the clock.
    static constexpr int pollsPerClockRead = 64;

    bool due()
    {
        if (++m_polls < pollsPerClockRead)
            return false;
        m_polls = 0;
        return intervalPassed();
    }
    // Reads the clock: true, once an interval has passed since the last true.
    bool intervalPassed()
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_last < m_interval)
            return false;
        m_last = now;
        return true;
    }

private:
    std::chrono::steady_clock::duration m_interval;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
    int m_polls = 0;
};
