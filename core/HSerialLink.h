// A device link over a serial port (termios), used by the serial terminal, and the list of
// serial ports the machine has.
#pragma once

#include "core/HDataLink.h"

#include <string>
#include <vector>

struct termios;

class HSerialLink : public HDataLink {
public:
    enum Parity { NoParity = 0, EvenParity = 1, OddParity = 2 };
    enum StopBits { OneStopBit = 0, OneAndAHalfStopBits = 1, TwoStopBits = 2 };
    enum FlowControl { NoFlowControl = 0, XonXoffFlowControl = 1, RtsCtsFlowControl = 2 };

    // Opens the port exclusively and sets it to raw bytes with the given line settings; a
    // parity or stop-bit code outside the enums keeps the port's own setting, another flow
    // code means none. A bare name ("ttyUSB0") is looked up in /dev. Throws HException
    // "Cannot open serial link '<name>'", "Cannot get serial link communication state",
    // "Cannot set serial link communication state" or "Cannot set serial link timeout";
    // the port is closed again when it throws.
    HSerialLink(const std::string &portName, int baudRate, int dataBits, int parity, int stopBits,
                int flowControl);
    ~HSerialLink() override;

    // Waits for the bytes until the read time-out has passed since the call began, then
    // returns what arrived; -1 when the port fails. A read time-out of 0 returns at once.
    int read(void *buffer, int count) override;
    // The same loop for writing; a single wait for room lasts at most the write time-out.
    int write(const void *buffer, int count) override;
    bool flush() override;
    void setTimeouts(uint32_t readMs, uint32_t writeMs) override;

    // Raises or lowers DTR; false when the port has no modem lines (a pseudo-terminal).
    bool setDtr(bool on);

    int handle() const { return m_fd; }

private:
    enum class Direction { In, Out };
    int transfer(Direction direction, uint8_t *bytes, int count);

    int m_fd = -1;
};

// Prepares an open port for the link's time-outs: the port hands over what has arrived
// without blocking (VMIN and VTIME 0) and the link's loops do the waiting, so the values
// themselves stay with the link. Throws HException "Cannot set serial link timeout".
void setSerialTimeouts(int portHandle, uint32_t readMs, uint32_t writeMs);
// Stores the baud rate in the port state; false when termios has no code for that rate (the
// link then asks the driver for the exact rate after the state is written).
bool setSerialBaudRate(termios &state, int baud);

// Sets data bits (5 to 8), parity, stop bits and flow control in a port state, by the codes
// of HSerialLink; false for an impossible number of data bits.
bool setSerialLineSettings(termios &state, int dataBits, int parity, int stopBits, int flowControl);

// The serial ports present: "description (name)", or the bare name when the device has no
// description. Only real serial devices (ttyS with a UART, ttyUSB, ttyACM) are listed; an
// empty list when the tty class cannot be read.
std::vector<std::string> listSerialPorts();
// The same over a given sysfs tty class directory (normally /sys/class/tty).
std::vector<std::string> listSerialPorts(const std::string &ttyClassDirectory);
