// The abstract byte channel under every device link, so adapter drivers do not care whether
// the bytes travel over a serial port or a USB pipe.
#pragma once

class HIOInterface {
public:
    virtual ~HIOInterface();
    // Number of bytes moved, or -1 when the channel failed.
    virtual int read(void *buffer, int count) = 0;
    virtual int write(const void *buffer, int count) = 0;
};
