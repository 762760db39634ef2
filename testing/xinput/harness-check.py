#!/usr/bin/env python3
"""The X-input harness on its own: kestrum starts on a screen of the given size under openbox,
its main window fits the screen, Alt+F opens the File menu and Escape closes it, a probe reads
the main window's state, a screenshot is taken, and File > Exit ends the program.
Usage: harness-check.py <bin directory> <WIDTHxHEIGHT> [screenshot directory]"""

import os
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import XSession, wait_for  # noqa: E402


def main():
    bin_dir, size = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    width, height = (int(v) for v in size.split("x"))
    with tempfile.TemporaryDirectory(prefix="xinput-") as work, XSession(width, height, work) as x:
        ide = x.start_kestrum(bin_dir, ["-disable-launcher", "-set-setting",
                                        "Environment/Load Last Project On Startup=No"],
                              probes=["@main debugState", "@main perspective"])
        try:
            ide.main_window()
            ide.check_fits_screen()
            assert ide.probe()["@main perspective"] == "Welcome", ide.probe()
            ide.key("alt+f")
            # The File menu is a popup window of the process; Escape closes it again.
            ide.wait_menu()
            if shots:
                x.screenshot(os.path.join(shots, "xinput-file-menu-%s.png" % size))
            x.key("Escape")
            ide.wait_no_menu()
            # The second Escape leaves the menu bar, as a user does.
            x.key("Escape")
            ide.check_fits_screen()
            # File > Exit, the menu's last entry.
            ide.key("alt+f")
            ide.wait_menu()
            x.key("Up", "Return")
            wait_for("kestrum to exit", lambda: ide.proc.poll() is not None, 30)
            if ide.proc.returncode != 0:
                raise AssertionError("kestrum exited with %d" % ide.proc.returncode)
        except BaseException:
            out, err = ide.output()
            print("--- kestrum stdout\n" + out[-3000:] + "\n--- kestrum stderr\n" + err[-3000:])
            raise
        finally:
            ide.stop()
    print("xinput harness %s: ok" % size)


if __name__ == "__main__":
    main()
