// Baud rates that termios has no code for (14400, 56000, 256000 ...), set through the
// kernel's termios2 interface; kept apart because its header clashes with <termios.h>.
#include <asm/ioctls.h>
#include <asm/termbits.h>

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

bool setSerialExactBaudRate(int portHandle, int baud)
{
    if (baud <= 0)
        return false;
    termios2 state;
    if (ioctl(portHandle, TCGETS2, &state) != 0)
        return false;
    state.c_cflag = (state.c_cflag & ~(CBAUD | (CBAUD << IBSHIFT))) | BOTHER | (BOTHER << IBSHIFT);
    state.c_ispeed = static_cast<speed_t>(baud);
    state.c_ospeed = static_cast<speed_t>(baud);
    return ioctl(portHandle, TCSETS2, &state) == 0;
}
