#!/usr/bin/env python3
"""Windows of the IDE as a user meets them, in kestrum under openbox, driven only by real key
presses and clicks. Tool windows a solution does not show (Bookmarks, Symbol Browser) opened
from the View menu by their mnemonics. The New Project wizard from an open solution into a new one: the template
searched for by typing, Return on every page up to the last (the old solution still open), then
Escape; the old solution is open and nothing is left in the solution directory; again, and Return
on the last page finishes: the new solution is open. The binary editor's Ctrl+Z: a byte
typed over in a file the solution's session opens in the binary editor, undone with Ctrl+Z,
leaves the document unmodified and the file as it was. Source control: a file of a git working
copy changed on disk by another program shows modified in the explorer and in Pending Changes
without a refresh. Type-ahead: Build Solution (Alt+F7) pressed while a large solution loads (its
language service starting as the load ends) builds it once the load is done. The main window fits
the screen after every step.
Usage: windows-road.py <bin directory> <source directory> <road> <WIDTHxHEIGHT> [screenshot dir]"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "testing", "xinput"))
from xsession import XSession, XInputError, wait_for  # noqa: E402

PROBES = ["@main windowTitle", "wizard-title-label text", "wizard-next enabled", "wizard-next visible",
          "wizard-finish visible", "$ide_binary_edit modified", "$ide_binary_edit canUndo", "@focus objectName",
          "$ide_project_explorer sourceControlText", "$ide_pending_changes rowText", "#Build_Log treeText"] + \
    ["%s visible" % window for window in ("$ide_bookmarks_window", "$ide_symbols_window")]


def step(ide, what):
    ide.check_fits_screen()
    print("step: %s" % what, flush=True)


def shot(x, shots, road, size, label):
    if shots:
        x.screenshot(os.path.join(shots, "windows-road-%s-%s-%s.png" % (road, label, size)))


def wizard_to_last_page(x, ide):
    # File > New Project...: with a solution open the wizard asks where the project goes.
    ide.key("alt+f")
    ide.wait_menu()
    x.key("w")
    wizard = ide.wait_window(r"New Project")
    x.activate(wizard)
    ide.wait_probe("wizard-title-label text", r"^Create new project$", 10)
    x.key("alt+c")  # "&Create the project in a new solution"
    ide.wait_probe("wizard-title-label text", r"template", 10)
    # The template typed into the search field, which has the focus: the assembly and the C
    # program of the device are left, and a click takes the second row (its place below the
    # page's fields is the same at every dialog size).
    x.type("Executable MSP430F149")
    time.sleep(0.5)
    x.click(160, 297, window=wizard)
    ide.wait_probe("wizard-next enabled", r"^true$", 10)
    pages = []
    for _ in range(12):
        values = ide.probe()
        pages.append(values["wizard-title-label text"])
        if values["wizard-next visible"] != "true":
            break
        x.key("Return")
        wait_for("the next page", lambda: ide.probe()["wizard-title-label text"] != pages[-1], 10, 0.2)
    else:
        raise XInputError("Return never reached the last page: %r" % pages)
    if len(pages) < 2:
        raise XInputError("Return moved through no page: %r" % pages)
    if ide.probe()["wizard-finish visible"] != "true":
        raise XInputError("the last page (%r) offers no Finish" % pages[-1])
    return wizard, pages


def wizard_road(x, ide, work, source_dir, shots, size):
    copy = os.path.join(work, "helloc")
    shutil.copytree(os.path.join(source_dir, "examples", "helloc"), copy)
    ide.open_solution(os.path.join(copy, "helloc.kxp"))
    ide.wait_title(r"(?i)^helloc - Kestrum", 60)
    step(ide, "open helloc")
    wizard, pages = wizard_to_last_page(x, ide)
    shot(x, shots, "wizard", size, "last-page")
    # Nothing is closed before Finish: the old solution is still the open one on the last page.
    title = ide.probe()["@main windowTitle"]
    if not re.match(r"(?i)^helloc - Kestrum", title):
        raise XInputError("on the wizard's last page the window reads %r: the old solution was closed" % title)
    step(ide, "Return through %d pages: %s" % (len(pages), " > ".join(pages)))
    # Cancel (Escape) on the last page: nothing is made, the old solution stays open.
    x.key("Escape")
    ide.wait_no_window(r"New Project")
    title = ide.probe()["@main windowTitle"]
    if not re.match(r"(?i)^helloc - Kestrum", title):
        raise XInputError("after Cancel the window reads %r, not the old solution" % title)
    made = os.listdir(os.path.join(work, "solutions"))
    if made:
        raise XInputError("Cancel left %r in the solution directory" % made)
    step(ide, "Escape cancels: helloc still open, nothing written")
    # Return on the last page is Finish: the old solution goes only now, and the new one opens.
    wizard, pages = wizard_to_last_page(x, ide)
    x.key("Return")
    ide.wait_no_window(r"New Project")
    title = ide.wait_title(r"(?i)^(?!helloc)\S+ - Kestrum", 60)
    made = os.listdir(os.path.join(work, "solutions"))
    if len(made) != 1:
        raise XInputError("Finish made %r in the solution directory" % made)
    step(ide, "Return on the last page finishes: the new solution %s is open" % made[0])


def scc_road(x, ide, work, source_dir, shots, size):
    # A copy of helloc made a git working copy, everything committed.
    copy = os.path.join(work, "helloc")
    shutil.copytree(os.path.join(source_dir, "examples", "helloc"), copy)
    env = dict(os.environ, HOME=ide.user_dir, GIT_CONFIG_NOSYSTEM="1")
    for args in (["init", "-q", "."], ["add", "."],
                 ["-c", "user.name=Test User", "-c", "user.email=test@example.invalid", "commit", "-qm", "initial"]):
        subprocess.run(["git"] + args, cwd=copy, env=env, check=True)
    ide.open_solution(os.path.join(copy, "helloc.kxp"))
    ide.wait_title(r"(?i)^helloc - Kestrum", 60)
    ide.wait_probe("$ide_project_explorer sourceControlText", r"main\.c: Clean", 60)
    step(ide, "open the working copy: main.c is clean")
    # Changed on disk behind the IDE's back, by another program: no refresh is asked for.
    with open(os.path.join(copy, "main.c"), "a") as f:
        f.write("/* changed outside the IDE */\n")
    ide.wait_probe("$ide_project_explorer sourceControlText", r"main\.c: Modified", 20)
    ide.wait_probe("$ide_pending_changes rowText", r"main\.c", 20)
    shot(x, shots, "scc", size, "modified")
    step(ide, "main.c changed on disk shows modified in the explorer and in Pending Changes")


# Tool windows a solution does not show, each opened from its View menu item by its mnemonic.
MENU_WINDOWS = [("k", "$ide_bookmarks_window", "Bookmarks"), ("y", "$ide_symbols_window", "Symbol Browser")]


def menus_road(x, ide, work, source_dir, shots, size):
    copy = os.path.join(work, "helloc")
    shutil.copytree(os.path.join(source_dir, "examples", "helloc"), copy)
    ide.open_solution(os.path.join(copy, "helloc.kxp"))
    ide.wait_title(r"(?i)^helloc - Kestrum", 60)
    for key, window, title in MENU_WINDOWS:
        if ide.probe()["%s visible" % window] != "false":
            raise XInputError("%s is shown before its menu item is chosen" % title)
        ide.key("alt+v")
        ide.wait_menu()
        x.key(key)
        ide.wait_no_menu()
        ide.wait_probe("%s visible" % window, r"^true$", 10)
        shot(x, shots, "menus", size, title.replace(" ", "-").lower())
        step(ide, "View > %s shows it" % title)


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
    ide.open_solution(solution)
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


def large_solution(root, source_dir, projects=20, folders=40, files=50):
    """A solution of helloc's program many times over, each project with folders of headers:
    long enough to load that a key can be typed while it does."""
    lines = ['<!DOCTYPE Kestrum_Project_File>', '<solution Name="Large" target="9" version="2">',
             '  <configuration Name="Common" />', '  <configuration Name="Debug" build_debug_information="Yes" />',
             '  <configuration Name="Release" build_debug_information="No" />']
    for p in range(projects):
        directory = os.path.join(root, "p%d" % p)
        os.makedirs(directory)
        for name in ("main.c", "vectors.s", "memory.xml"):
            shutil.copy(os.path.join(source_dir, "examples", "helloc", name), directory)
        lines += ['  <project Name="P%d">' % p,
                  '    <configuration Name="Common" project_directory="p%d" linker_memory_map_file="$(ProjectDir)/memory.xml"'
                  ' msp430_identify_string="MSP430F149" project_type="Executable" />' % p,
                  '    <file file_name="$(KestDir)/lib/crt0.kxo" />', '    <file file_name="vectors.s" />',
                  '    <file file_name="main.c" />']
        for g in range(folders):
            lines.append('    <folder Name="F%d">' % g)
            for i in range(files):
                name = "h%d_%d.h" % (g, i)
                with open(os.path.join(directory, name), "w") as f:
                    f.write("extern int v%d_%d;\n" % (g, i))
                lines.append('      <file file_name="%s" />' % name)
            lines.append('    </folder>')
        lines.append('  </project>')
    lines.append('</solution>')
    path = os.path.join(root, "large.kxp")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


def typeahead_road(x, ide, work, source_dir, shots, size):
    solution = large_solution(os.path.join(work, "large"), source_dir)
    # File > Open Solution..., the path typed, Return; Alt+F7 a moment later, while it loads.
    ide.key("alt+f")
    ide.wait_menu()
    x.key("i")
    dialog = ide.wait_window(r"Open Solution")
    x.activate(dialog)
    x.key("ctrl+a")
    x.type(solution)
    x.key("Return", delay=0.5)
    x.key("alt+F7", delay=0)
    if re.match(r"(?i)^large - ", ide.title_safe()):
        raise XInputError("the solution had loaded before the key: nothing was typed ahead")
    ide.wait_title(r"(?i)^large - Kestrum", 120)
    step(ide, "large solution open")
    ide.wait_probe("#Build_Log treeText", r"Build complete", 60)
    shot(x, shots, "typeahead", size, "built")
    step(ide, "the key typed during the load built the solution")


ROADS = {"typeahead": typeahead_road, "menus": menus_road, "wizard": wizard_road, "binary": binary_road, "scc": scc_road}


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
