#!/usr/bin/env python3
"""Windows of the IDE as a user meets them, in kestrum under openbox, driven only by real key
presses and clicks. Tool windows a solution does not show (Bookmarks, Symbol Browser, Source
Navigator) opened from the View menu by their mnemonics, none of them scrolling sideways. The New Project wizard from an open solution into a new one: the template
searched for by typing, Return on every page up to the last (the old solution still open), then
Escape; the old solution is open and nothing is left in the solution directory; again, and Return
on the last page finishes: the new solution is open. The binary editor's Ctrl+Z: a byte
typed over in a file the solution's session opens in the binary editor, undone with Ctrl+Z,
leaves the document unmodified and the file as it was. Source control: a file of a git working
copy changed on disk by another program shows modified in the explorer and in Pending Changes
without a refresh. The tool windows (road "tools"), the debug windows in a session of helloc
("debug"), the Terminal Emulator with its Port set by the property grid's "..." after a scroll
("terminal"), the Downloads window after a package install from a local site ("downloads"), the
host GCC flavour's wizard and build ("hostwizard") and a Properties-window change that projmake
reads before any build ("properties"), Latest News over a feed served on 127.0.0.1 that is
subscribed to from the Favorites window ("news"), the Favorites window's columns ("favorites"), Recent Files' columns ("recentfiles"), the toolbar's
New and Open menus ("newmenu") and the keys of
the editor margin's menu ("menukeys"): each window opened from its menu by its keys, used once and
shot; Tasks gets a row of Recent Files dragged onto it. Type-ahead: Build Solution (Alt+F7)
pressed while a large solution loads (its language service starting as the load ends) builds it
once the load is done. The main window fits the screen after every step.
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
          "$ide_project_explorer sourceControlText", "$ide_pending_changes rowText"] + \
    ["%s visible" % window for window in ("$ide_bookmarks_window", "$ide_symbols_window", "$ide_file_history_window",
                                          "$ide_clipboard_ring", "$ide_calcpad_window", "$ide_windows_window",
                                          "$ide_references_window", "$ide_errors_window", "$ide_tasks_window")] + \
    ["#Build_Log treeText", "$ide_file_history_window rowText", "$ide_bookmarks_window rowsText",
     "$ide_clipboard_ring allItemsText", "calcpad-display text", "$ide_references_window resultText",
     "$ide_symbols_window symbolsText", "$ide_errors_window rowText", "$ide_tasks_window rowText", "@focus statusText",
     "calcpad-console @screenRect", "@main debugState", "@main stopLocation", "@main buildConfiguration"] + \
    ["%s visible" % window for window in ("$ide_breakpoint_window", "$ide_trace_window", "$ide_execution_count_window",
                                          "$ide_memory_usage_window", "$ide_immediate_window",
                                          "$ide_script_console_window", "$ide_frame_buffer_window")] + \
    ["$ide_breakpoint_window rowsText", "$ide_trace_window rowsText", "$ide_execution_count_window rowsText",
     "$ide_memory_usage_window usageText", "$ide_immediate_window transcript", "$ide_script_console_window transcript",
     "$ide_frame_buffer_window addressText", "$ide_frame_buffer_window pictureText", "immediate-console @screenRect",
     "$ide_script_console_window @screenRect", "$ide_frame_buffer_window>memory-address-line-edit:flat @screenRect",
     "$ide_frame_buffer_window>frame-buffer-width-line-edit:flat @screenRect",
     "$ide_frame_buffer_window>frame-buffer-height-line-edit:flat @screenRect",
     "$ide_symbols_window>symbols-list @screenRect", "$ide_tasks_window @screenRect", "$ide_file_history_window-list @rowRect:main.c"] + \
    ["%s visible" % window for window in ("$ide_terminal_emulator_window", "$ide_downloads_window",
                                          "$ide_pending_changes")] + \
    ["ToolButton-TerminalEmulatorProperties @screenRect", "edit-toolbutton:flat^ @screenRect",
     "edit-toolbutton:flat @screenRect", "ToolButton-TerminalEmulatorConnect toolTip",
     "ToolButton-TerminalEmulatorConnect @screenRect", "terminal-emulator-screen text",
     "terminal-emulator-screen @screenRect", "$ide_downloads_window rowText", "enumeration-combo:flat visible",
     "enumeration-combo:flat @screenRect", "package-manager-list showsEmptyText", "package-manager-list @screenRect",
     "package-finished-view visible", "package-summary-view visible", "wizard-next @screenRect",
     "$ide_properties_window>symbol-browser-filter:flat @screenRect", "$ide_properties_window>edit-toolbutton:flat @screenRect",
     "choice-list visible"]


def step(ide, what):
    ide.check_fits_screen()
    print("step: %s" % what, flush=True)


def shot(x, shots, road, size, label):
    if shots:
        x.screenshot(os.path.join(shots, "windows-road-%s-%s-%s.png" % (road, label, size)))


def open_helloc(ide, work, source_dir, build=False):
    """A copy of examples/helloc opened with File > Open Solution (and built with F7); its path."""
    copy = os.path.join(work, "helloc")
    shutil.copytree(os.path.join(source_dir, "examples", "helloc"), copy)
    ide.open_solution(os.path.join(copy, "helloc.kxp"))
    ide.wait_title(r"(?i)^helloc - Kestrum", 60)
    if build:
        ide.key("F7")
        ide.wait_probe("#Build_Log treeText", r"Build complete", 120)
    return copy


def open_new_project(x, ide):
    """File > New Project... by its key: the wizard, active."""
    ide.key("alt+f")
    ide.wait_menu()
    x.key("w")
    wizard = ide.wait_window(r"New Project")
    x.activate(wizard)
    return wizard


def wizard_to_last_page(x, ide):
    # File > New Project...: with a solution open the wizard asks where the project goes.
    wizard = open_new_project(x, ide)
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
    open_helloc(ide, work, source_dir)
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
    from_menu(x, ide, ["alt+v", "g"], "$ide_pending_changes", "View > Pending Changes")
    shot(x, shots, "scc", size, "pending-changes")
    step(ide, "main.c changed on disk shows modified in the explorer and in Pending Changes")


# Tool windows a solution does not show, each opened from its View menu item by its mnemonic.
MENU_WINDOWS = [("k", "$ide_bookmarks_window", "Bookmarks"), ("y", "$ide_symbols_window", "Symbol Browser"),
                ("n", "$ide_source_navigator", "Source Navigator")]
PROBES += ["%s @sidewaysAreas" % window for _, window, _ in MENU_WINDOWS] + \
    ["%s visible" % window for _, window, _ in MENU_WINDOWS] + \
    ["%s @sidewaysAreas" % window for window in ("$ide_windows_window", "$ide_frame_buffer_window")]


def check_no_sideways(ide, window, title):
    """The window's lists and tool strip fit its dock: nothing in it scrolls sideways."""
    time.sleep(0.3)
    sideways = ide.probe()["%s @sidewaysAreas" % window]
    if sideways:
        raise XInputError("%s scrolls sideways: %s" % (title, sideways))


def menus_road(x, ide, work, source_dir, shots, size):
    open_helloc(ide, work, source_dir)
    for key, window, title in MENU_WINDOWS:
        if ide.probe()["%s visible" % window] != "false":
            raise XInputError("%s is shown before its menu item is chosen" % title)
        ide.key("alt+v")
        ide.wait_menu()
        x.key(key)
        ide.wait_no_menu()
        ide.wait_probe("%s visible" % window, r"^true$", 10)
        shot(x, shots, "menus", size, title.replace(" ", "-").lower())
        check_no_sideways(ide, window, title)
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


def open_file(x, ide, path):
    """File > Open File, the path typed: its editor has the focus."""
    ide.open_file(path)
    ide.wait_probe("@focus statusText", r"\bLn \d+ Col", 20)


def from_menu(x, ide, keys, probe, what):
    """A window opened from its menu with the menu's keys (the menu bar's Alt chord, then each
    mnemonic); it is visible after."""
    ide.key(keys[0])
    ide.wait_menu()
    x.key(*keys[1:])
    ide.wait_no_menu()
    ide.wait_probe("%s visible" % probe, r"^true$", 10)
    step(ide, "%s opened from its menu (%s)" % (what, ", ".join(keys)))


def back_to_editor(x, ide):
    """Quick open (Ctrl+O with an editor open) narrowed to main.c: its editor has the focus."""
    ide.key("ctrl+o")
    ide.wait_menu()
    x.type("main.c")
    x.key("Return")
    ide.wait_no_menu()
    ide.wait_probe("@focus statusText", r"\bLn \d+ Col|^Selected \d+", 10)


def tools_road(x, ide, work, source_dir, shots, size):
    # The tool windows of an open solution, each opened from its menu by its keys and used once.
    copy = open_helloc(ide, work, source_dir, build=True)
    step(ide, "open helloc and build it")
    open_file(x, ide, os.path.join(copy, "main.c"))
    step(ide, "open main.c")

    # Recent Files lists the file just opened.
    from_menu(x, ide, ["alt+v", "h", "f"], "$ide_file_history_window", "View > History > Recent Files")
    ide.wait_probe("$ide_file_history_window rowText", r"main\.c", 10)
    shot(x, shots, "tools", size, "recent-files")

    # Bookmarks: Ctrl+F2 on line 3 of main.c, listed in the window.
    back_to_editor(x, ide)
    ide.key("ctrl+Home")
    x.key("Down", "Down", "ctrl+F2")
    from_menu(x, ide, ["alt+v", "k"], "$ide_bookmarks_window", "View > Bookmarks")
    ide.wait_probe("$ide_bookmarks_window rowsText", r"main\.c", 10)
    shot(x, shots, "tools", size, "bookmarks")

    # Clipboard Ring: a line of main.c copied shows as the ring's newest entry. The editor shows
    # the file from its first column until Shift+End takes the caret to the end of the first line,
    # which scrolls it sideways only where that line is wider than the editor (at 1366 pixels it
    # is, by a character; the caret is then kept in view, ten columns from the edge).
    back_to_editor(x, ide)
    ide.key("ctrl+Home")
    ide.wait_probe("@focus leftColumn", r"^0$", 10)
    x.key("shift+End")
    time.sleep(0.3)
    print("after Shift+End on line 1 the editor's first column shown is %s" % ide.probe()["@focus leftColumn"])
    x.key("ctrl+c")
    from_menu(x, ide, ["alt+v", "i", "r"], "$ide_clipboard_ring", "View > Other Windows > Clipboard Ring")
    first = open(os.path.join(copy, "main.c")).read().split("\n")[0].strip()
    ide.wait_probe("$ide_clipboard_ring allItemsText", re.escape(first[:20]), 10)
    shot(x, shots, "tools", size, "clipboard-ring")

    # Calcpad: "6 7 *" evaluated on its input line (clicked into, as a user does), shown in the
    # pad's radix, hexadecimal at first.
    from_menu(x, ide, ["alt+v", "i", "c"], "$ide_calcpad_window", "View > Other Windows > Calcpad")
    ide.click_widget("calcpad-console")
    ide.wait_probe("@focus objectName", r"calcpad", 10)
    x.type("6 7 *")
    x.key("Return")
    ide.wait_probe("calcpad-display text", r"\b2a\b", 10)
    shot(x, shots, "tools", size, "calcpad")
    step(ide, "Calcpad: 6 7 * gives 2a")

    # Windows lists the open documents.
    from_menu(x, ide, ["alt+v", "i", "w"], "$ide_windows_window", "View > Other Windows > Windows")
    shot(x, shots, "tools", size, "windows")
    check_no_sideways(ide, "$ide_windows_window", "Windows")

    # References: Shift+F12 on main's name lists where it is used.
    back_to_editor(x, ide)
    source = open(os.path.join(copy, "main.c")).read().split("\n")
    line = next(n for n, text in enumerate(source) if re.match(r"int main\b", text))
    ide.key("ctrl+Home")
    x.key(*(["Down"] * line), delay=0.03)
    x.key("Home", "Right", "Right", "Right", "Right", "Right")
    x.key("shift+F12")
    from_menu(x, ide, ["alt+v", "s"], "$ide_references_window", "View > References")
    ide.wait_probe("$ide_references_window resultText", r"main", 20)
    shot(x, shots, "tools", size, "references")

    # Symbol Browser: the built program's symbols, main among them.
    from_menu(x, ide, ["alt+v", "y"], "$ide_symbols_window", "View > Symbol Browser")
    ide.wait_probe("$ide_symbols_window symbolsText", r"main", 20)
    shot(x, shots, "tools", size, "symbol-browser")

    # Error List: a line broken, F7, the error listed.
    back_to_editor(x, ide)
    ide.key("ctrl+End")
    x.type("int broken(void) { return 1 +; }")
    x.key("Return")
    ide.key("F7")
    ide.wait_probe("#Build_Log treeText", r"Build failed", 120)
    from_menu(x, ide, ["alt+v", "e"], "$ide_errors_window", "View > Error List")
    ide.wait_probe("$ide_errors_window rowText", r"main\.c", 20)
    shot(x, shots, "tools", size, "error-list")

    # Tasks: the window of tasks, opened from View > History; main.c's row of Recent Files
    # dragged onto it is a task.
    from_menu(x, ide, ["alt+v", "h", "f"], "$ide_file_history_window", "View > History > Recent Files")
    from_menu(x, ide, ["alt+v", "h", "t"], "$ide_tasks_window", "View > History > Tasks")
    row = ide.wait_probe("$ide_file_history_window-list @rowRect:main.c", r"^-?\d+,-?\d+,\d+,\d+$", 10).string
    target = ide.wait_probe("$ide_tasks_window @screenRect", r"^-?\d+,-?\d+,\d+,\d+$", 10).string
    left, top, width, height = (int(v) for v in row.split(","))
    to_left, to_top, to_width, to_height = (int(v) for v in target.split(","))
    x.drag((left + 30, top + height // 2), (to_left + to_width // 2, to_top + to_height // 2))
    # The dropped link comes in under Inbox, titled with the line the file history holds for it.
    ide.wait_probe("$ide_tasks_window rowText", r"^Inbox\n +\S", 10)
    step(ide, "Tasks: main.c dragged from Recent Files is a task")
    shot(x, shots, "tools", size, "tasks")

    # Tools > Options on its first opening: the Environment page shows its settings' names and
    # values whole (the dialog opens as wide as they need, up to 800 pixels); Escape closes it.
    ide.key("alt+t")
    ide.wait_menu()
    x.key("o")
    dialog = ide.wait_window(r"^Options$")
    x.activate(dialog)
    ide.wait_probe("%s visible" % OPTIONS_LIST, r"^true$", 10)
    shot(x, shots, "tools", size, "options")
    cut = ide.probe()["%s cutCellsText" % OPTIONS_LIST]
    if cut:
        raise XInputError("the Environment options cut %r" % cut.split("\n"))
    _, _, width, _ = x.geometry(dialog)
    step(ide, "Tools > Options: %d pixels wide, the Environment page's names and values whole" % width)
    x.key("Escape")
    ide.wait_no_window(r"^Options$")


OPTIONS_LIST = "$ide_environment_options_dialog>Environment>Environment"
PROBES += ["@focus leftColumn", "%s visible" % OPTIONS_LIST, "%s cutCellsText" % OPTIONS_LIST]


# The tool strips' areas: the four Registers windows share one name, so the first one's is
# reached from its groups button (the strip, its view, the area).
# The area and its overflow button.
LOCALS_STRIP = ("$ide_locals_window>DockToolbarArea", "$ide_locals_window>strip-overflow-button")
REGISTERS_STRIP = ("register-groups-button-1^^^", "register-groups-button-1^^^>strip-overflow-button")
TRACE_STRIP = ("$ide_trace_window>DockToolbarArea", "$ide_trace_window>strip-overflow-button")
PROBES += ["%s @sideways" % area for area, _ in (LOCALS_STRIP, REGISTERS_STRIP, TRACE_STRIP)] + \
    ["%s @screenRect" % button for _, button in (LOCALS_STRIP, REGISTERS_STRIP, TRACE_STRIP)] + \
    ["registers-list-1 @screenRect", "TraceDisplay:flat @screenRect", "TraceDisplay:flat text"]


def check_strip(ide, strip, title):
    """The window's tool strip (in its area) fits its dock, never scrolling sideways; whether
    what does not fit is behind the strip's overflow button."""
    time.sleep(0.3)
    values = ide.probe()
    area, button = strip
    if values["%s @sideways" % area] != "false":
        raise XInputError("%s's tool strip scrolls sideways" % title)
    behind = bool(values["%s @screenRect" % button])
    print("%s: the tool strip fits its dock%s" % (title, ", some of it behind its overflow button" if behind else ""))
    return behind


def tab_to(x, ide, name):
    """Tab pressed once; whether the focus is now on the widget of that name."""
    x.key("Tab", delay=0.1)
    return ide.probe()["@focus objectName"] == name


def debug_windows(x, ide, keys, probe, what):
    """Debug > Windows (the Debug menu's last entry) > the window, by its key."""
    ide.key("alt+d")
    ide.wait_menu()
    x.key("Up", "Right")
    time.sleep(0.3)
    x.key(*keys)
    ide.wait_no_menu()
    ide.wait_probe("%s visible" % probe, r"^true$", 10)
    step(ide, "Debug > Windows > %s opened by its key (%s)" % (what, ", ".join(keys)))


def debug_road(x, ide, work, source_dir, shots, size):
    # The debug windows in a session of helloc on the simulator, each opened from Debug > Windows
    # by its key and used once.
    copy = open_helloc(ide, work, source_dir, build=True)
    open_file(x, ide, os.path.join(copy, "main.c"))
    source = open(os.path.join(copy, "main.c")).read().split("\n")
    stop = next(n for n, text in enumerate(source, 1) if "printf(" in text and "squared" in text)
    ide.key("ctrl+Home")
    x.key(*(["Down"] * (stop - 1)), delay=0.03)
    ide.key("F9")
    # The first F5 connects the simulator and stops at the program's start; the second runs on
    # to the breakpoint.
    ide.key("F5")
    ide.wait_probe("@main stopLocation", r"_main main\.c", 120)
    ide.key("F5")
    ide.wait_probe("@main stopLocation", r"main\.c:%d" % stop, 30)
    ide.wait_probe("@main debugState", r"^3$", 10)
    # The Locals list's columns fill its dock to the edge, not a pixel past it.
    ide.wait_probe("locals-list @sideways", r"^false$", 10)
    step(ide, "F7, F9 on line %d, F5 and F5 stop there" % stop)
    # The tool strips of Locals and Registers 1 fit their docks (what does not fit is behind the
    # strip's overflow button); Registers 1's Copy To Clipboard from that button's menu, reached
    # with the keys: Tab from the register list to the button, Space, Up to the item, Return.
    check_strip(ide, LOCALS_STRIP, "Locals")
    if check_strip(ide, REGISTERS_STRIP, "Registers 1"):
        ide.click_widget("registers-list-1", dx=40, dy=60)
        wait_for("Tab to reach the overflow button", lambda: tab_to(x, ide, "strip-overflow-button"), 30, 0)
        x.key("space")
        ide.wait_menu()
        shot(x, shots, "debug", size, "registers-overflow")
        # Export as Text is the menu's last item, Copy To Clipboard the one before it.
        x.key("Up", "Up", "Return")
        ide.wait_no_menu()
        ide.wait_probe("@clipboard text", r"\bPC\b.*\n.*\bSP\b", 10)
        step(ide, "Registers 1: Copy To Clipboard from the strip's overflow menu by its keys")

    debug_windows(x, ide, ["b"], "$ide_breakpoint_window", "Breakpoints")
    ide.wait_probe("$ide_breakpoint_window rowsText", r"main\.c.*%d|%d.*main\.c" % (stop, stop), 10)
    shot(x, shots, "debug", size, "breakpoints")

    # Execution Trace and Execution Profile after a step over the line.
    ide.key("F10")
    ide.wait_probe("@main debugState", r"^3$", 30)
    debug_windows(x, ide, ["t"], "$ide_trace_window", "Execution Trace")
    ide.wait_probe("$ide_trace_window rowsText", r"\S", 20)
    shot(x, shots, "debug", size, "execution-trace")
    # Its strip fits its dock; its Display field, where it is behind the strip's overflow button,
    # is typed into in the button's menu (clicked open, the field clicked): 5 rows are listed.
    check_strip(ide, TRACE_STRIP, "Execution Trace")
    if not ide.probe()["TraceDisplay:flat @screenRect"]:
        ide.click_widget(TRACE_STRIP[1])
        ide.wait_menu()
    ide.click_widget("TraceDisplay:flat")
    ide.wait_probe("@focus objectName", r"^TraceDisplay:flat$", 10)
    x.key("ctrl+a")
    x.type("5")
    shot(x, shots, "debug", size, "execution-trace-display")
    x.key("Return")
    ide.wait_no_menu()
    wait_for("five trace rows", lambda: len(ide.probe()["$ide_trace_window rowsText"].split("; ")) == 5, 10)
    check_strip(ide, TRACE_STRIP, "Execution Trace")
    step(ide, "Execution Trace: Display 5 lists five rows")
    debug_windows(x, ide, ["x"], "$ide_execution_count_window", "Execution Profile")
    ide.wait_probe("$ide_execution_count_window rowsText", r"main", 20)
    shot(x, shots, "debug", size, "execution-profile")

    # Memory Usage: the program's sections in the device's memory.
    debug_windows(x, ide, ["e"], "$ide_memory_usage_window", "Memory Usage")
    ide.wait_probe("$ide_memory_usage_window usageText", r"\S", 20)
    shot(x, shots, "debug", size, "memory-usage")

    # Immediate: an expression over the stopped program's variable; Script Console: a line of
    # script. Each typed into its input line (clicked into) and answered in its transcript.
    for key, window, field, line, answer, label in (
            ("i", "$ide_immediate_window", "immediate-console", "i * 10", r"i \* 10 \| 0x0*a\b", "Immediate"),
            ("s", "$ide_script_console_window", "$ide_script_console_window", "6 * 7", r"\b42\b", "Script Console")):
        debug_windows(x, ide, [key], window, label)
        ide.click_widget(field)
        x.type(line)
        x.key("Return")
        ide.wait_probe("%s transcript" % window, answer, 20)
        shot(x, shots, "debug", size, label.replace(" ", "-").lower())
        step(ide, "%s evaluates %s" % (label, line))

    # Frame Buffer: the RAM at 0x200 drawn as a picture of 16 by 8 words.
    debug_windows(x, ide, ["m"], "$ide_frame_buffer_window", "Frame Buffer")
    for field, text in (("memory-address-line-edit:flat", "0x200"), ("frame-buffer-width-line-edit:flat", "16"),
                        ("frame-buffer-height-line-edit:flat", "8")):
        ide.click_widget("$ide_frame_buffer_window>%s" % field)
        x.key("ctrl+a")
        x.type(text)
        x.key("Return")
    ide.wait_probe("$ide_frame_buffer_window pictureText", r"^16x8", 10)
    shot(x, shots, "debug", size, "frame-buffer")
    check_no_sideways(ide, "$ide_frame_buffer_window", "Frame Buffer")
    step(ide, "Frame Buffer draws 16 by 8 words from 0x200")

    # Symbol Browser in the debug layout, its code section opened (a click on the list, Home to
    # the first group, Down to CODE, Right opens it).
    debug_windows(x, ide, ["y"], "$ide_symbols_window", "Symbol Browser")
    ide.wait_probe("$ide_symbols_window symbolsText", r"main", 20)
    ide.click_widget("$ide_symbols_window>symbols-list")
    x.key("Home", "Down", "Right")
    shot(x, shots, "debug", size, "symbol-browser")
    ide.key("shift+F5")
    ide.wait_probe("@main debugState", r"^0$", 30)
    step(ide, "Shift+F5 ends the session")


def terminal_road(x, ide, work, source_dir, shots, size):
    # The Terminal Emulator on one side of a pseudo-terminal pair whose other side is a device
    # that answers lines: its Port chosen in its Properties with the grid's "..." button after
    # the grid scrolled, connected, a line typed and the device's answer shown.
    port_file = os.path.join(work, "port")
    device = subprocess.Popen([sys.executable, os.path.join(source_dir, "ide", "windows", "tests", "serial-device.py"),
                               port_file, os.path.join(work, "device.log"), "200"])
    try:
        wait_for("the device's pseudo-terminal", lambda: os.path.exists(port_file), 10)
        port = open(port_file).read().strip()
        from_menu(x, ide, ["alt+v", "i", "m"], "$ide_terminal_emulator_window", "View > Other Windows > Terminal Emulator")
        ide.click_widget("ToolButton-TerminalEmulatorProperties")
        dialog = ide.wait_window(r"^Terminal Emulator Properties$")
        x.activate(dialog)
        shot(x, shots, "terminal", size, "properties")
        # Its default size shows every row; made lower by the user, the grid scrolls.
        _, _, width, _ = x.geometry(dialog)
        x.xdotool("windowsize", dialog, width, 330)
        time.sleep(0.5)
        # The grid's first row clicked, Down to Port (the eighth row): the "..." button is beside it.
        ide.click_widget("edit-toolbutton:flat^", dx=60, dy=8)
        x.key("Home", *(["Down"] * 8), delay=0.1)
        before = ide.wait_probe("edit-toolbutton:flat @screenRect", r"\d", 10).string
        # The wheel over the grid scrolls it: the button moves with its row.
        rect = [int(v) for v in ide.probe()["edit-toolbutton:flat^ @screenRect"].split(",")]
        x.xdotool("mousemove", rect[0] + 60, rect[1] + rect[3] // 2)
        x.xdotool("click", "--repeat", "2", "5")
        time.sleep(0.5)
        after = ide.probe()["edit-toolbutton:flat @screenRect"]
        if after == before:
            raise XInputError("the grid scrolled and the \"...\" button stayed at %s" % before)
        shot(x, shots, "terminal", size, "properties-scrolled")
        step(ide, "Port chosen in the grid; the grid scrolled: the button was at %s, is at %s" % (before, after))
        ide.click_widget("edit-toolbutton:flat")
        # Port's own editor: the list of ports, which takes a name typed into it.
        ide.wait_probe("enumeration-combo:flat visible", r"^true$", 10)
        shot(x, shots, "terminal", size, "port-editor")
        ide.click_widget("enumeration-combo:flat", dx=20)
        x.key("ctrl+a")
        x.type(port)
        x.key("Return")
        ide.wait_probe("enumeration-combo:flat visible", r"^$|^false$", 10)
        x.activate(dialog)
        x.key("Return")
        ide.wait_no_window(r"^Terminal Emulator Properties$")
        ide.wait_probe("ToolButton-TerminalEmulatorConnect toolTip", re.escape(port), 10)
        step(ide, "the \"...\" beside Port edited Port: %s" % port)
        ide.click_widget("ToolButton-TerminalEmulatorConnect")
        ide.wait_probe("terminal-emulator-screen text", r"device ready", 20)
        ide.click_widget("terminal-emulator-screen")
        x.type("ping")
        x.key("Return")
        ide.wait_probe("terminal-emulator-screen text", r"pong: ping", 20)
        shot(x, shots, "terminal", size, "connected")
        step(ide, "connected: ping typed, pong shown")
    finally:
        device.kill()
        device.wait()


def make_package(x, bin_dir, served, name, text):
    """A package bundle NAME.kxq in the served directory, made with the suite's bundletool."""
    stage = os.path.join(x.work, "stage-" + name)
    os.makedirs(os.path.join(stage, "packages"))
    os.makedirs(os.path.join(stage, name))
    with open(os.path.join(stage, name, "file.txt"), "w") as f:
        f.write(text + "\n")
    with open(os.path.join(stage, "packages", name + "_package.xml"), "w") as f:
        f.write('<?xml version="1.0"?>\n<root><package name="%s" version="1.0" type="library" title="Alpha Library"/>'
                '</root>\n' % name)
    subprocess.run([os.path.join(bin_dir, "bundletool"), "-c", os.path.join(served, name + ".kxq"),
                    "packages/%s_package.xml" % name, "%s/file.txt" % name], cwd=stage, check=True,
                   stdout=subprocess.DEVNULL)


def downloads_road(x, ide, work, source_dir, shots, size):
    # A package installed from a site served on 127.0.0.1 through Tools > Packages > Manage
    # Packages: the package list's download is listed in the Downloads window.
    ide.key("alt+t")
    ide.wait_menu()
    x.key("Up", "Up", "Up", "Up", "Right")
    time.sleep(0.3)
    x.key("Return")
    manager = ide.wait_window(r"^Package Manager$", 30)
    x.activate(manager)
    ide.wait_probe("package-manager-list showsEmptyText", r"^false$", 30)
    ide.click_widget("package-manager-list", dx=80, dy=40)
    x.key("End", "Menu")
    ide.wait_menu()
    x.key("i")
    ide.wait_no_menu()
    step(ide, "Package Manager: Alpha Library marked for installation")
    # Next to the summary of what is done, Next again to do it.
    ide.click_widget("wizard-next")
    ide.wait_probe("package-summary-view visible", r"^true$", 30)
    ide.click_widget("wizard-next")
    ide.wait_probe("package-finished-view visible", r"^true$", 60)
    shot(x, shots, "downloads", size, "installed")
    x.key("Return")
    ide.wait_no_window(r"^Package Manager$")
    from_menu(x, ide, ["alt+v", "i", "d"], "$ide_downloads_window", "View > Other Windows > Downloads")
    # The package list fetched from the site is listed; the package's own archive is the
    # manager's hidden transfer.
    ide.wait_probe("$ide_downloads_window rowText", r"available_packages\.xml.*127\.0\.0\.1", 10)
    shot(x, shots, "downloads", size, "downloads")
    step(ide, "the package list's download is in the Downloads window")


def hostwizard_road(x, ide, work, source_dir, shots, size):
    # The host GCC flavour: File > New Project with no solution open, the C program template
    # found by typing, Return on every page; the new solution offers its configurations and F7
    # builds it in Debug.
    wizard = open_new_project(x, ide)
    ide.wait_probe("wizard-title-label text", r"template", 10)
    x.type("runs on this computer")
    time.sleep(0.5)
    # The C program is the first row under its group's heading (the C++ one is below).
    x.click(160, 281, window=wizard)
    ide.wait_probe("wizard-next enabled", r"^true$", 10)
    for _ in range(8):
        if ide.probe()["wizard-next visible"] != "true":
            break
        title = ide.probe()["wizard-title-label text"]
        x.key("Return")
        wait_for("the next page", lambda: ide.probe()["wizard-title-label text"] != title, 10, 0.2)
    x.key("Return")
    ide.wait_no_window(r"New Project")
    ide.wait_title(r"^\S+ - Kestrum", 60)
    ide.wait_probe("@main buildConfiguration", r"^Debug$", 20)
    step(ide, "the wizard's new host solution offers Debug")
    ide.key("F7")
    ide.wait_probe("#Build_Log treeText", r"Build complete", 120)
    if not re.search(r"in configuration .Debug.", ide.probe()["#Build_Log treeText"]):
        raise XInputError("the build ran in no configuration: %r" % ide.probe()["#Build_Log treeText"])
    shot(x, shots, "hostwizard", size, "built")
    step(ide, "F7 builds the new solution in Debug")


def properties_road(x, ide, work, source_dir, shots, size):
    # A project property changed in the Properties window (its search, its "..." and the list of
    # choices, by keys and clicks) is what projmake reads at once, before any build.
    copy = open_helloc(ide, work, source_dir)
    solution = os.path.join(copy, "helloc.kxp")
    bin_dir = os.path.dirname(ide.proc.args[0])

    def projmake():
        return subprocess.run([os.path.join(bin_dir, "projmake"), "-show", "-rebuild", "-config", "Debug",
                               "-rootuserdir", os.path.join(work, "projmake-home"), solution],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
    if re.search(r"mccomp .* -O\+9 .*main\.c", projmake()):
        raise XInputError("helloc is built with -O+9 before the change")
    ide.click_widget("$ide_properties_window>symbol-browser-filter:flat")
    x.type("optimization strategy")
    time.sleep(0.5)
    ide.click_widget("$ide_properties_window>edit-toolbutton:flat")
    ide.wait_probe("choice-list visible", r"^true$", 10)
    x.key("Down", "Return")
    ide.wait_probe("choice-list visible", r"^$|^false$", 10)
    shot(x, shots, "properties", size, "changed")
    step(ide, "Optimization Strategy changed in the Properties window")
    wait_for("projmake to compile with -O+9", lambda: re.search(r"mccomp .* -O\+9 .*main\.c", projmake()), 10, 1)
    step(ide, "projmake, run before any build, compiles main.c with -O+9")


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


# The news road's probes: the clipboard, the favourites and their Pin column, the news list.
PROBES += ["@clipboard text", "$ide_favorites_window visible", "$ide_favorites_window rowText",
           "$ide_favorites_window-list @sectionRect:Pin",
           "$ide_favorites_window-list @screenRect", "$ide_latest_news_window visible",
           "$ide_latest_news_window rowText", "LatestNewsRefresh @screenRect"]

NEWS_ITEMS = [("Release 4.2 of the simulator is out", "release.html"), ("Errata for the F149 board", "errata.html")]


def news_site(x, source_dir):
    """The news road's feed, served on 127.0.0.1 from before the IDE starts (its address is in the
    probes), and the web browser the IDE is set to: a stand-in that notes the address it is
    given. The IDE's extra arguments and the server."""
    served = os.path.join(x.work, "served")
    os.makedirs(served)
    port_file = os.path.join(x.work, "news-server.port")
    server = subprocess.Popen([sys.executable, os.path.join(source_dir, "ide", "downloads", "tests", "data",
                                                            "httpserver.py"), served],
                              stdout=open(port_file, "w"), stderr=subprocess.DEVNULL)
    port = wait_for("the feed's server", lambda: open(port_file).read().strip(), 10).split()[0]
    site = "http://127.0.0.1:%s/files/" % port
    with open(os.path.join(served, "news.rss"), "w") as f:
        f.write('<?xml version="1.0"?>\n<rss version="2.0"><channel><title>Bench News</title>\n')
        # Newest first, an hour apart.
        for age, (title, page) in enumerate(NEWS_ITEMS):
            stamp = time.strftime("%a, %d %b %Y %H:%M:%S GMT", time.gmtime(time.time() - 3600 * age))
            f.write("<item><title>%s</title><link>%s%s</link><description>%s</description>"
                    "<pubDate>%s</pubDate></item>\n" % (title, site, page, title, stamp))
        f.write("</channel></rss>\n")
    with open(os.path.join(x.work, "feeds.ini"), "w") as f:
        f.write(site + "news.rss\n")
    PROBES.extend(["$ide_favorites_window-list @rowRect:Inbox/%snews.rss" % site,
                   "latest-news-list @rowRect:%s" % NEWS_ITEMS[0][0]])
    browser = os.path.join(x.work, "browser")
    with open(browser, "w") as f:
        f.write('#!/bin/sh\nprintf %%s "$1" > %s\n' % os.path.join(x.work, "opened-in-browser"))
    os.chmod(browser, 0o755)
    return ["-set-setting", "Environment/External Web Browser=" + browser], server


def news_road(x, ide, work, source_dir, shots, size):
    # The feed subscribed to as a user does it: its address copied from a note, pasted into the
    # Favorites window (Ctrl+V), pinned with a press on its Pin cell; Latest News opened from
    # View > Other Windows, its refresh button fetches the feed, the items show, and a double
    # click on one opens its page in the web browser.
    note = os.path.join(work, "feeds.ini")
    feed = open(note).read().strip()
    site = feed[:-len("news.rss")]
    # A solution open, so the layout is the standard one, which shows no Latest News.
    open_helloc(ide, work, source_dir)
    if ide.probe()["$ide_latest_news_window visible"] == "true":
        raise XInputError("Latest News is shown before its menu item is chosen")
    open_file(x, ide, note)
    ide.key("ctrl+Home")
    x.key("shift+End", "ctrl+c")
    ide.wait_probe("@clipboard text", "^%s$" % re.escape(feed), 10)
    step(ide, "the feed's address copied from a note")

    from_menu(x, ide, ["alt+v", "h", "a"], "$ide_favorites_window", "View > History > Favorites")
    # A click into the list's empty part below its rows gives it the focus, Ctrl+V pastes.
    list_place = ide.wait_probe("$ide_favorites_window-list @screenRect", r"^\d+,\d+,\d+,\d+$", 10).string
    left, top, width, height = (int(v) for v in list_place.split(","))
    x.click(left + width // 2, top + height - 40)
    ide.wait_probe("@focus objectName", r"favorites", 10)
    x.key("ctrl+v")
    ide.wait_probe("$ide_favorites_window rowText", r"(^|\n)Inbox\n +%s" % re.escape(feed), 10)
    place = ide.wait_probe("$ide_favorites_window-list @rowRect:Inbox/%s" % feed, r"^\d+,\d+,\d+,\d+$", 10).string
    pin = ide.wait_probe("$ide_favorites_window-list @sectionRect:Pin", r"^\d+,\d+,\d+,\d+$", 10).string
    _, top, _, height = (int(v) for v in place.split(","))
    left, _, width, _ = (int(v) for v in pin.split(","))
    x.click(left + min(width // 2, 12), top + height // 2)
    shot(x, shots, "news", size, "favorites")
    step(ide, "Ctrl+V in Favorites adds the feed under Inbox; a press on its Pin cell subscribes to it")

    from_menu(x, ide, ["alt+v", "i", "n"], "$ide_latest_news_window", "View > Other Windows > Latest News")
    ide.click_widget("LatestNewsRefresh")
    for title, _ in NEWS_ITEMS:
        ide.wait_probe("$ide_latest_news_window rowText", re.escape(title), 30)
    shot(x, shots, "news", size, "latest-news")
    step(ide, "the refresh button fetches the pinned feed: its items are listed")

    # A double click on the first item opens its page in the web browser.
    title, page = NEWS_ITEMS[0]
    place = ide.wait_probe("latest-news-list @rowRect:%s" % title, r"^\d+,\d+,\d+,\d+$", 10).string
    left, top, width, height = (int(v) for v in place.split(","))
    x.xdotool("mousemove", left + width // 3, top + height // 2)
    time.sleep(0.2)
    x.xdotool("click", "--repeat", "2", "--delay", "100", "1")
    opened = os.path.join(work, "opened-in-browser")
    wait_for("the browser to be given %s" % page,
             lambda: os.path.exists(opened) and open(opened).read().strip() == site + page, 10)
    step(ide, "a double click on \"%s\" opens %s in the web browser" % (title, site + page))

def screen_rect(text):
    """A probe's "x,y,width,height" as four integers."""
    return tuple(int(v) for v in text.split(","))


PROBES += ["$ide_favorites_window-list cutText", "$ide_favorites_window-list @sectionRect:Title",
           "$ide_favorites_window-list @sectionRect:Rating", "@focus @screenRect"]


def favorites_road(x, ide, work, source_dir, shots, size):
    # View > History > Favorites on the standard layout: the Rating and Pin columns take what
    # their stars and pins need and the Title column the rest, within the list (no scrolling
    # sideways); the installation's short titles read whole on the small screen, every one of
    # them on the large.
    open_helloc(ide, work, source_dir)
    from_menu(x, ide, ["alt+v", "h", "a"], "$ide_favorites_window", "View > History > Favorites")
    ide.wait_probe("$ide_favorites_window rowText", r"Frequently Asked Questions", 10)
    ide.wait_probe("$ide_favorites_window-list @sectionRect:Title", r"^\d+,\d+,\d+,\d+$", 10)
    values = ide.probe()
    listed = screen_rect(values["$ide_favorites_window-list @screenRect"])
    columns = {label: screen_rect(values["$ide_favorites_window-list @sectionRect:%s" % label])
               for label in ("Title", "Rating", "Pin")}
    right = max(left + width for left, _, width, _ in columns.values())
    if right > listed[0] + listed[2]:
        raise XInputError("the columns end at %d, past the list's right edge at %d" % (right, listed[0] + listed[2]))
    cut = [line for line in values["$ide_favorites_window-list cutText"].split("\n") if line]
    whole = ["Getting Started", "Suggestions", "Support"]
    if int(size.split("x")[0]) >= 1600:
        whole.append("Frequently Asked Questions")
    if any(title in cut for title in whole):
        raise XInputError("the Title column (%d pixels of a %d-pixel list) cuts %r"
                          % (columns["Title"][2], listed[2], [t for t in whole if t in cut]))
    shot(x, shots, "favorites", size, "favorites")
    step(ide, "Favorites: Title %d, Rating %d, Pin %d pixels; %s read whole"
         % (columns["Title"][2], columns["Rating"][2], columns["Pin"][2], ", ".join(whole)))


PROBES += ["$ide_file_history_window-list cutText", "$ide_file_history_window-list @sideways",
           "$ide_file_history_window-list @screenRect",
           "$ide_favorites_window-list @sideways", "$ide_project_history_window-list @sideways"] + \
    ["$ide_file_history_window-list @sectionRect:%s" % label for label in ("File", "Rating", "Pin", "Last Visited")]


def recentfiles_road(x, ide, work, source_dir, shots, size):
    # View > History > Recent Files on the standard layout, after three files of helloc were
    # opened: the File column is as wide as the names need and Last Visited has the rest, within
    # the list (it never scrolls sideways); the names read whole. Favorites, which shares the
    # dock and the column fitting, does not scroll sideways either.
    # The first start's Welcome perspective shows Recent Projects, empty: its headings within it.
    ide.wait_probe("$ide_project_history_window-list @sideways", r"^false$", 10)
    shot(x, shots, "recentfiles", size, "recent-projects")
    step(ide, "Recent Projects, empty, does not scroll sideways")
    copy = open_helloc(ide, work, source_dir)
    names = ["memory.xml", "main.c", "vectors.s"]
    open_file(x, ide, os.path.join(copy, names[0]))
    # With an editor open Ctrl+O is the quick open of the solution's files: the name typed,
    # Return opens it.
    for name in names[1:]:
        ide.key("ctrl+o")
        ide.wait_menu()
        x.type(name)
        x.key("Return")
        ide.wait_no_menu()
        ide.wait_probe("@focus statusText", r"\bLn \d+ Col", 10)
    from_menu(x, ide, ["alt+v", "h", "f"], "$ide_file_history_window", "View > History > Recent Files")
    for name in names:
        ide.wait_probe("$ide_file_history_window rowText", re.escape(name), 10)
    ide.wait_probe("$ide_file_history_window-list @sectionRect:Last Visited", r"^\d+,\d+,\d+,\d+$", 10)
    values = ide.probe()
    listed = screen_rect(values["$ide_file_history_window-list @screenRect"])
    columns = {label: screen_rect(values["$ide_file_history_window-list @sectionRect:%s" % label])
               for label in ("File", "Rating", "Pin", "Last Visited")}
    shot(x, shots, "recentfiles", size, "recent-files")
    if values["$ide_file_history_window-list @sideways"] != "false":
        raise XInputError("Recent Files (%d pixels wide) scrolls sideways: columns %r" % (listed[2], columns))
    cut = [line for line in values["$ide_file_history_window-list cutText"].split("\n") if line]
    if any(name in cut for name in names):
        raise XInputError("the File column (%d pixels of a %d-pixel list) cuts %r" % (columns["File"][2], listed[2], cut))
    step(ide, "Recent Files: %s pixels; %s read whole"
         % (", ".join("%s %d" % (label, rect[2]) for label, rect in columns.items()), ", ".join(names)))
    from_menu(x, ide, ["alt+v", "h", "a"], "$ide_favorites_window", "View > History > Favorites")
    ide.wait_probe("$ide_favorites_window rowText", r"Frequently Asked Questions", 10)
    ide.wait_probe("$ide_favorites_window-list @sideways", r"^false$", 10)
    shot(x, shots, "recentfiles", size, "favorites")
    step(ide, "Favorites does not scroll sideways")


PROBES += ["ToolButton-FileNewFileDropdown @screenRect", "ToolButton-FileOpenFileDropdown @screenRect",
           "locals-list @sideways"]


def toolbar_arrow(ide, name):
    """Where the menu arrow of a toolbar's dropdown button is: its right end."""
    left, top, width, height = screen_rect(ide.wait_probe("ToolButton-%s @screenRect" % name, r"^\d+,\d+,\d+,\d+$", 10).string)
    return left + width - 5, top + height // 2, left + 10


def newmenu_road(x, ide, work, source_dir, shots, size):
    # The standard toolbar's New: with nothing open its button makes a blank file; in a solution
    # its arrow opens the New menu, whose New Project (W) starts the wizard. Open's arrow lists
    # the recent files, and main.c chosen there opens again.
    arrow_x, y, face_x = toolbar_arrow(ide, "FileNewFileDropdown")
    x.click(face_x, y)
    ide.wait_probe("@focus statusText", r"\bLn \d+ Col", 10)
    shot(x, shots, "newmenu", size, "blank-file")
    step(ide, "the toolbar's New button makes a blank file")
    ide.key("ctrl+F4")
    ide.wait_probe("@focus statusText", r"^(?!.*\bLn \d+ Col)", 10)
    copy = open_helloc(ide, work, source_dir)
    arrow_x, y, face_x = toolbar_arrow(ide, "FileNewFileDropdown")
    x.click(arrow_x, y)
    ide.wait_menu()
    shot(x, shots, "newmenu", size, "new-menu")
    x.key("w")
    wizard = ide.wait_window(r"New Project")
    x.activate(wizard)
    ide.wait_probe("wizard-title-label text", r"^Create new project$", 10)
    shot(x, shots, "newmenu", size, "new-project")
    x.key("Escape")
    ide.wait_no_window(r"New Project")
    step(ide, "New's menu: New Project starts the wizard")
    open_file(x, ide, os.path.join(copy, "main.c"))
    ide.key("ctrl+F4")
    ide.wait_probe("@focus statusText", r"^(?!.*\bLn \d+ Col)", 10)
    arrow_x, y, face_x = toolbar_arrow(ide, "FileOpenFileDropdown")
    x.click(arrow_x, y)
    ide.wait_menu()
    x.key("f")
    wait_for("the Recent Files menu", lambda: len(ide.menus()) >= 2, 10)
    shot(x, shots, "newmenu", size, "open-menu")
    # The submenu's first row is its "Today" heading; main.c is below it.
    x.key("Down", "Return")
    ide.wait_no_menu()
    ide.wait_probe("@focus statusText", r"\bLn \d+ Col", 10)
    step(ide, "Open's menu: Recent Files opens main.c again")


def menukeys_road(x, ide, work, source_dir, shots, size):
    # The keys of the editor margin's menu, pressed in the open menu as a user does: B toggles a
    # bookmark on the caret's line and T a breakpoint (the two shared T before).
    copy = open_helloc(ide, work, source_dir)
    open_file(x, ide, os.path.join(copy, "main.c"))
    from_menu(x, ide, ["alt+v", "k"], "$ide_bookmarks_window", "View > Bookmarks")
    debug_windows(x, ide, ["b"], "$ide_breakpoint_window", "Breakpoints")
    for key, probe, what in (("b", "$ide_bookmarks_window rowsText", "a bookmark"),
                             ("t", "$ide_breakpoint_window rowsText", "a breakpoint")):
        back_to_editor(x, ide)
        ide.key("ctrl+Home")
        x.key("Down", "Down")
        left, top, _, _ = screen_rect(ide.wait_probe("@focus @screenRect", r"^\d+,\d+,\d+,\d+$", 10).string)
        x.click(left + 6, top + 40, button=3)
        ide.wait_menu()
        shot(x, shots, "menukeys", size, "margin-menu")
        x.key(key)
        ide.wait_no_menu()
        ide.wait_probe(probe, r"main\.c", 10)
        step(ide, "the margin menu's %s sets %s on main.c" % (key.upper(), what))


ROADS = {"favorites": favorites_road, "recentfiles": recentfiles_road, "newmenu": newmenu_road, "menukeys": menukeys_road, "news": news_road, "typeahead": typeahead_road, "properties": properties_road, "hostwizard": hostwizard_road, "debug": debug_road, "terminal": terminal_road, "downloads": downloads_road, "menus": menus_road, "wizard": wizard_road, "binary": binary_road, "scc": scc_road, "tools": tools_road}


def main():
    bin_dir, source_dir, name, size = sys.argv[1:5]
    shots = sys.argv[5] if len(sys.argv) > 5 else None
    if shots:
        os.makedirs(shots, exist_ok=True)
    width, height = (int(v) for v in size.split("x"))
    with XSession(width, height) as x:
        solutions = os.path.join(x.work, "solutions")
        os.makedirs(solutions)
        extra, server = [], None
        if name == "downloads":
            # The package site: a list offering one package and its bundle, on a local server.
            served = os.path.join(x.work, "served")
            os.makedirs(served)
            make_package(x, bin_dir, served, "liba", "alpha one")
            with open(os.path.join(served, "available_packages.xml"), "w") as f:
                f.write('<?xml version="1.0"?>\n<packages>\n  <package name="liba" version="1.0" type="library" '
                        'title="Alpha Library"/>\n</packages>\n')
            port_file = os.path.join(x.work, "server.port")
            server = subprocess.Popen([sys.executable, os.path.join(source_dir, "ide", "downloads", "tests", "data",
                                                                    "httpserver.py"), served],
                                      stdout=open(port_file, "w"), stderr=subprocess.DEVNULL)
            port = wait_for("the package site", lambda: open(port_file).read().strip(), 10)
            extra = ["-packagesdir", os.path.join(x.work, "packages"), "-set-setting",
                     "Environment/Package/Source URL=http://127.0.0.1:%s/files" % port.split()[0],
                     "-set-setting", "Environment/Internet/Check Updates=No"]
        if name == "hostwizard":
            extra = ["-gcc", "-host"]
        if name == "news":
            extra, server = news_site(x, source_dir)
        if name == "properties":
            extra = ["-set-setting", "Environment/Properties Windows/Public Setting Check=No"]
        ide = x.start_kestrum(bin_dir, ["-disable-launcher", "-set-setting", "Environment/Load Last Project On Startup=No",
                                        "-set-setting", "Environment/General/Solution Directory=%s" % solutions] + extra,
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
            if server:
                server.kill()
                server.wait()
    print("windows road %s at %s: ok" % (name, size))


if __name__ == "__main__":
    main()
