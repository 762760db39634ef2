#!/usr/bin/env python3
"""The device at the other end of the serial terminal's line in the kestrum runs: a
pseudo-terminal pair whose slave's name goes into NAME_FILE; the device greets in colours
until the terminal sends something, and answers each line (ended by CR) with "pong: " and the
line. Everything it received goes into LOG_FILE. Ends after SECONDS.

usage: serial-device.py NAME_FILE LOG_FILE [SECONDS]
"""
import os
import select
import sys
import termios
import time
import tty


def main():
    name_file, log_file = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 120
    master, slave = os.openpty()
    tty.setraw(slave, termios.TCSANOW)
    # Held open, so the line stays up while the terminal closes and opens it again.
    name = os.ttyname(slave)
    with open(name_file + '.tmp', 'w') as f:
        f.write(name)
    os.rename(name_file + '.tmp', name_file)
    greeting = (b'\x1b[1;32mdevice ready\x1b[0m on \x1b[33m' + name.encode() +
                b'\x1b[0m\r\n\x1b[31mred\x1b[0m \x1b[34mblue\x1b[0m \x1b[4munderlined\x1b[0m\r\n')
    received = b''
    line = b''
    next_greeting = 0.0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        now = time.monotonic()
        if not received and now >= next_greeting:
            os.write(master, greeting)
            next_greeting = now + 1.0
        ready, _, _ = select.select([master], [], [], 0.05)
        if not ready:
            continue
        try:
            data = os.read(master, 4096)
        except OSError:
            continue
        received += data
        with open(log_file, 'wb') as f:
            f.write(received)
        for byte in data:
            if byte == 13:
                os.write(master, b'pong: ' + line + b'\r\n')
                line = b''
            else:
                line += bytes([byte])


if __name__ == '__main__':
    main()
