// A device source over a pipe for the tests of USB notifications: each byte written to the
// pipe is one event, '+' an arrival, '-' a removal, anything else an event of no interest.
#pragma once

#include "ide/shell/DeviceMonitor.h"

#include <unistd.h>

class PipeDeviceSource : public DeviceEventSource {
public:
    // Takes the read end of the pipe (opened non-blocking) and closes it.
    explicit PipeDeviceSource(int readEnd) : m_fd(readEnd) {}
    ~PipeDeviceSource() override { ::close(m_fd); }
    int fileDescriptor() const override { return m_fd; }
    Event readEvent() override
    {
        char c = 0;
        if (::read(m_fd, &c, 1) != 1)
            return None;
        return c == '+' ? Arrival : c == '-' ? Removal : None;
    }

private:
    int m_fd;
};
