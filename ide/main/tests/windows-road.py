#!/usr/bin/env python3
"""Windows of the IDE as a user meets them, in kestrum under openbox, driven only by real key
presses. The binary editor's Ctrl+Z: a byte typed over in a file the solution's session opens
in the binary editor, undone with Ctrl+Z, leaves the document unmodified and the file as it was.
The main window fits the screen after every step.
Usage: windows-road.py <bin directory> <source directory> <road> <WIDTHxHEIGHT> [screenshot dir]"""

import os
import shutil
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "testing", "xinput"))
from xsession import XSession, XInputError  # noqa: E402

PROBES = ["@main windowTitle", "$ide_binary_edit modified", "$ide_binary_edit canUndo", "@focus objectName"]


def step(ide, what):
    ide.check_fits_screen()
    print("step: %s" % what, flush=True)


def shot(x, shots, road, size, label):
    if shots:
        x.screenshot(os.path.join(shots, "windows-road-%s-%s-%s.png" % (road, label, size)))


def open_solution(x, ide, solution):
    """File > Open Solution..., the path typed into its dialog."""
    ide.key("alt+f")
    ide.wait_menu()
    x.key("i")
    dialog = ide.wait_window(r"Open Solution")
    x.activate(dialog)
    x.key("ctrl+a")
    x.type(solution)
    x.key("Return")
    ide.wait_no_window(r"Open Solution")


def binary_road(x, ide, work, source_dir, shots, size):
    # helloc with a data file, which its session opens in the binary editor.
    copy = os.path.join(work, "helloc")
    shutil.copytree(os.path.join(source_dir, "examples", "helloc"), copy)
    solution = os.path.join(copy, "helloc.kxp")
    with open(solution) as f:
        text = f.read()
    with open(solution, "w") as f:
        f.write(text.replace('<file file_name="main.c" />', '<file file_name="main.c" />\n    <file file_name="data.dat" />'))
    with open(os.path.join(copy, "helloc.kxs"), "w") as f:
        f.write('<!DOCTYPE Kestrum_Session_File>\n<session>\n  <Files>\n'
                '    <SessionOpenFile path="data.dat" useBinaryEdit="1" selected="1" />\n  </Files>\n</session>\n')
    data = os.path.join(copy, "data.dat")
    original = bytes(range(64))
    with open(data, "wb") as f:
        f.write(original)
    open_solution(x, ide, solution)
    ide.wait_title(r"(?i)^helloc - Kestrum", 60)
    ide.wait_probe("@focus objectName", r"^\$ide_binary_edit$", 20)
    step(ide, "open data.dat in the binary editor")
    x.key("4", "1")
    ide.wait_probe("$ide_binary_edit modified", r"^true$", 10)
    ide.wait_probe("$ide_binary_edit canUndo", r"^true$", 10)
    shot(x, shots, "binary", size, "typed")
    step(ide, "type 41 over the first byte")
    for _ in range(2):
        x.key("ctrl+z")
    ide.wait_probe("$ide_binary_edit canUndo", r"^false$", 10)
    ide.wait_probe("$ide_binary_edit modified", r"^false$", 10)
    step(ide, "Ctrl+Z undoes it: the document is as it was saved")
    # Saved now (Ctrl+S), the file holds its own bytes still.
    x.key("ctrl+s")
    with open(data, "rb") as f:
        if f.read() != original:
            raise XInputError("the file changed")
    shot(x, shots, "binary", size, "undone")
    step(ide, "the file is unchanged")


ROADS = {"binary": binary_road}


def main():
    bin_dir, source_dir, name, size = sys.argv[1:5]
    shots = sys.argv[5] if len(sys.argv) > 5 else None
    if shots:
        os.makedirs(shots, exist_ok=True)
    width, height = (int(v) for v in size.split("x"))
    with XSession(width, height) as x:
        solutions = os.path.join(x.work, "solutions")
        os.makedirs(solutions)
        ide = x.start_kestrum(bin_dir, ["-disable-launcher", "-set-setting", "Environment/Load Last Project On Startup=No",
                                        "-set-setting", "Environment/General/Solution Directory=%s" % solutions],
                              probes=PROBES)
        try:
            ide.main_window()
            step(ide, "start")
            ROADS[name](x, ide, x.work, source_dir, shots, size)
        except Exception:
            if shots:
                x.screenshot(os.path.join(shots, "windows-road-%s-failed-%s.png" % (name, size)))
            out, err = ide.output()
            sys.stderr.write(err[-4000:])
            raise
        finally:
            ide.stop()
    print("windows road %s at %s: ok" % (name, size))


if __name__ == "__main__":
    main()
