#!/usr/bin/env python3
"""The debug road as a user meets it, in kestrum under openbox, driven only by real key presses
and clicks: a copy of a shipped example opened with File > Open Solution; F7; a line broken, F7,
F4 to the error, the line mended, F7; F5 with no target connected stops at the program's start;
for helloc, Registers 1 lists Port1 and the watchdog from its Groups popup with pointer clicks,
and their registers, which nothing wrote since the reset, say "not reset"; F9 on a line and F5 continue to it; a watch added on a name of that line with the text cursor
moved onto it and Ctrl+Alt+Q; Locate Memory on it from the editor's menu; Breakpoints and
Execution Trace opened from Debug > Windows; F10, F11, Shift+F11; the breakpoint removed and F5
runs to the end, where the target log and the status bar say "Program exited with code 3" and
the Debug menu is back to idle. The assembly program of blinklib stops where its code starts,
steps into its library and never ends: Shift+F5 ends the session. The main window never grows
wider than the screen: its geometry is checked after every step.
With --reload the road ends after its first build instead: the solution file is changed outside
while it is open, "Yes" reloads it, and the window must still paint (the build's log reaches the
screen).
Usage: debug-road.py [--reload] <bin directory> <source directory> <example> <WIDTHxHEIGHT> [screenshot dir]"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "testing", "xinput"))
from xsession import XSession, XInputError, wait_for  # noqa: E402

# What each example's road needs: its solution, the source file of the road, the line text the
# road breaks, the line of the breakpoint, the name on that line that is watched and located in
# memory (with the text just before it on the line), where F5 stops first, and the exit code
# (None: the program never ends).
EXAMPLES = {
    "helloc": dict(solution="helloc.kxp", source="main.c", broken="return 3;", breakpoint="printf(\"%d squared",
                   watch=("i", '\\n", '), start="_main main.c:", exit=3,
                   # Registers 1 lists these groups at main, where nothing has written their
                   # registers since the reset (the program never does).
                   registers=(("Port1", "Watchdog_Timer"),
                              ("Port1/P1DIR=not reset", "Watchdog_Timer/WDTCTL=not reset",
                               "Watchdog_Timer/WDTCTL/WDTHOLD=not reset"))),
    "twofiles": dict(solution="twofiles.kxp", source="main.c", broken="return total - 11;",
                     breakpoint="total = sum_of_squares", watch=("total", ""), start="_main main.c:", exit=3,
                     steps=("F11", "shift+F11", "F10"), into="squares.c:"),
    "blinklib": dict(solution="blinklib.kxp", source="blink/main.s", broken="MOV.W   #1000, R15", typed=" @@",
                     breakpoint="CALL    #delay", watch=("delay", "#"), start="start main.s:", exit=None,
                     # A label, not a variable: its address is not checked (the engine gives an
                     # assembly label's address as 0).
                     variable=False,
                     steps=("F11", "shift+F11", "F10"), into="delay.s:"),
}

PROBES = ["@main updatesEnabled", "@focus statusText", "@main debugState", "@main stopLocation", "@main windowTitle", "KestStatusBar currentMessage",
          "#Target_Log treeText", "#Build_Log treeText", "watch-list-1 rowsText",
          "memory-view-1^ visible", "memory-view-1 cellsText", "$ide_breakpoint_window visible",
          "$ide_breakpoint_window rowsText", "$ide_trace_window visible", "$ide_debug_terminal_window visible",
          "@action:Debug.StartActive enabled", "@action:Debug.Stop enabled", "@action:Debug.StepOver enabled",
          "registers-list-1 visible", "registers-list-1 rowsText", "registers-list-1 @screenRect",
          "register-groups-button-1 @screenRect",
          "register-groups-popup-1>Port1 @screenRect", "register-groups-popup-1>Watchdog_Timer @screenRect"]

IDLE, RUNNING, STOPPED = "0", "2", "3"


class Road:
    def __init__(self, x, ide, shots, name, size):
        self.x, self.ide, self.shots, self.name, self.size = x, ide, shots, name, size
        self.steps = 0

    def step(self, what):
        """After every step: the window fits the screen."""
        self.steps += 1
        try:
            self.ide.check_fits_screen()
        except XInputError as e:
            raise XInputError("after %s: %s" % (what, e))
        print("step %d: %s" % (self.steps, what), flush=True)

    def shot(self, label):
        if self.shots:
            self.x.screenshot(os.path.join(self.shots, "debug-road-%s-%s-%s.png" % (self.name, label, self.size)))

    def state(self):
        return self.ide.probe()

    def wait_state(self, state, timeout=60):
        return self.ide.wait_probe("@main debugState", "^%s$" % state, timeout)

    def wait_stopped_at(self, where, timeout=60):
        self.wait_state(STOPPED, timeout)
        return self.ide.wait_probe("@main stopLocation", re.escape(where), 10)

    def build_log(self):
        return self.state()["#Build_Log treeText"]

    def wait_build(self, before, timeout=120):
        """The build's end: a log other than the one before it, whose last group says how it ended."""
        def ended():
            log = self.build_log()
            return log != before and ("Build failed" in log or "Build complete" in log or "up to date" in log) and log
        log = wait_for("the build to end", ended, timeout, 0.3)
        return "failed" if "Build failed" in log else "built"

    def f7(self, fails, what):
        """F7, and the build it starts ends as expected."""
        before = self.build_log()
        self.ide.key("F7")
        if (self.wait_build(before) == "failed") != fails:
            raise XInputError("%s %s" % (what, "built" if fails else "failed"))


def line_of(path, text):
    with open(path) as f:
        for number, line in enumerate(f, 1):
            if text in line:
                return number
    raise XInputError("%s holds no line with %r" % (path, text))


def go_to_line(ide, number):
    """The cursor to the start of the line's text, as a user does with the keys."""
    ide.key("ctrl+Home")
    ide.x.key(*(["Down"] * (number - 1)), delay=0.03)
    ide.x.key("Home")


def choose(ide, status, first_selected=False, limit=40):
    """In the open menu, Down until the entry whose status text the status bar shows is the one
    wanted (as a user reads the entries), then Return."""
    for n in range(limit):
        if n or not first_selected:
            ide.x.key("Down", delay=0.05)
        if ide.probe()["KestStatusBar currentMessage"] == status:
            ide.x.key("Return")
            ide.wait_no_menu()
            return
    raise XInputError("no menu entry says %r" % status)


def bring_forward(ide, name):
    """Quick open (Ctrl+O with an editor open) narrowed to the file's name: its editor comes
    forward with the focus."""
    ide.key("ctrl+o")
    ide.wait_menu()
    ide.x.type(name)
    ide.x.key("Return")
    ide.wait_no_menu()
    ide.wait_probe("@focus statusText", r"\bLn \d+ Col", 10)


def show_registers(r, groups):
    """Debug > Windows > Registers > Registers 1, then each group switched on in its Groups
    popup with a click on its slider, as a user lists a device's peripherals."""
    ide, x = r.ide, r.x
    # The debug layout may show it already.
    if r.state()["registers-list-1 visible"] != "true":
        ide.key("alt+d")
        ide.wait_menu()
        x.key("Up", "Right")
        x.key("r")  # the Registers submenu
        choose(ide, "Show the Registers 1 window", first_selected=True)
        ide.wait_probe("registers-list-1 visible", "^true$", 20)
    ide.click_widget("register-groups-button-1", timeout=20)
    ide.wait_menu()
    for group in groups:
        ide.click_widget("register-groups-popup-1>%s" % group, timeout=20)
        ide.wait_probe("registers-list-1 rowsText", r"(^|; )%s/" % re.escape(group), 20)
    x.key("Escape")
    ide.wait_no_menu()
    # A click on the names (a click on a value edits it), then End: the groups just listed,
    # the last rows, come into view however small the window is.
    place = ide.wait_probe("registers-list-1 @screenRect", r"^(-?\d+),(-?\d+),(\d+),(\d+)$", 20)
    left, top, width, height = (int(v) for v in place.groups())
    x.click(left + 12, top + height // 2)
    x.key("End")


def check_registers(r, shown):
    rows = r.state()["registers-list-1 rowsText"]
    for row in shown:
        if not re.search(r"(^|; )%s(;|$)" % re.escape(row), rows, re.I):
            raise XInputError("Registers 1 does not show %r: %r" % (row, rows))


def reload_solution(r, solution):
    """The solution file rewritten (a comment added) while the window is elsewhere (File > Open
    File's dialog, cancelled), then "Yes" to the reload the window offers on its return."""
    ide, x = r.ide, r.x
    with open(solution) as f:
        text = f.read()
    with open(solution, "w") as f:
        f.write(text.replace("<solution ", "<!-- changed outside -->\n<solution ", 1))
    ide.key("ctrl+o")
    ide.wait_window(r"^Open File$")
    x.key("Escape")
    ide.wait_no_window(r"^Open File$")
    box = ide.wait_window(r"^Project System$")
    x.activate(box)
    x.key("Return")
    ide.wait_no_window(r"^Project System$")
    ide.wait_probe("@main updatesEnabled", "^true$", 30)
    r.shot("reloaded")
    r.step("reload the solution changed outside")


def pixels_differing(x, a, b):
    """How many pixels two screenshots of the window's contents differ in (ImageMagick)."""
    result = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, env=x.env)
    return int(float(result.stderr.split()[0]))


def check_idle(r):
    values = r.state()
    if values["@main debugState"] != IDLE or values["@action:Debug.Stop enabled"] != "false" \
            or values["@action:Debug.StartActive enabled"] != "true":
        raise XInputError("the Debug menu is not idle: %r" % values)
    r.shot("ended")
    r.step("the Debug menu is idle")


def road(x, bin_dir, source_dir, name, size, shots, reload=False):
    e = EXAMPLES[name]
    work = x.work
    copy = os.path.join(work, name)
    shutil.copytree(os.path.join(source_dir, "examples", name), copy)
    solution = os.path.join(copy, e["solution"])
    source = os.path.join(copy, e["source"])
    ide = x.start_kestrum(bin_dir, ["-disable-launcher", "-set-setting", "Environment/Load Last Project On Startup=No"],
                          probes=PROBES)
    r = Road(x, ide, shots, name, size)
    try:
        ide.main_window()
        r.step("start")

        # File > Open Solution..., the path typed into the dialog.
        ide.open_solution(solution)
        ide.wait_title(r"(?i)^%s - Kestrum" % re.escape(os.path.splitext(e["solution"])[0]), 60)
        r.step("open the solution")
        r.shot("opened")

        # With --reload: the solution file changed outside while it is open, coming back to the
        # window offers to reload it, and after "Yes" the window still paints (the first build's
        # log must reach the screen, not only the window's own state).
        if reload:
            reload_solution(r, solution)
            before = x.screenshot_of_contents(os.path.join(work, "reloaded.png"))
            r.f7(fails=False, what="the first build")
            after = x.screenshot_of_contents(os.path.join(work, "built.png"))
            if pixels_differing(x, before, after) < 500:
                raise XInputError("the window did not repaint after the reload: the build's log never showed")
            r.step("F7 after the reload, painted")
            return
        r.f7(fails=False, what="the first build")
        r.step("F7")

        # Open the road's source file from the solution, break a line, F7, F4, mend, F7.
        ide.open_file(source)
        # The line's end loses its semicolon, or gets a stray comma in assembly: one error.
        broken = line_of(source, e["broken"])
        go_to_line(ide, broken)
        x.key("End")
        typed = e.get("typed")
        if typed:
            x.type(typed)
        else:
            x.key("BackSpace")
        r.step("break line %d" % broken)
        r.f7(fails=True, what="the build of the broken line")
        r.shot("build-error")
        r.step("F7 with the error")
        # F4 goes to the error: the editor's cursor on the broken line, or on the next one where
        # the compiler finds the missing semicolon missing (the cursor was left on the line's end).
        # The cursor goes away from it first, so that only F4 can bring it there.
        ide.key("ctrl+Home")
        ide.wait_probe("@focus statusText", r"\bLn 1 Col 1\b", 10)
        ide.key("F4")
        ide.wait_probe("@focus statusText", r"\bLn (%d|%d) Col" % (broken, broken + 1), 10)
        r.step("F4 to the error on line %d" % broken)
        go_to_line(ide, broken)
        x.key("End")
        if typed:
            x.key(*(["BackSpace"] * len(typed)))
        else:
            x.type(";")
        r.f7(fails=False, what="the build of the mended line")
        r.step("mend and F7")

        # F5 with no target connected: the simulator connects and the program stops at its start.
        ide.key("F5")
        if e["start"]:
            r.wait_stopped_at(e["start"])
            r.step("F5 stops at %s" % e["start"])
        else:
            # Assembly without a main and without an end: the program runs until Shift+F5.
            r.wait_state(RUNNING)
            r.step("F5 runs")
            r.shot("running")
            ide.key("shift+F5")
            r.wait_state(IDLE)
            r.step("Shift+F5 stops")
            check_idle(r)
            return
        r.shot("stopped-at-start")
        registers = e.get("registers")
        if registers:
            show_registers(r, registers[0])
            check_registers(r, registers[1])
            r.shot("registers-at-start")
            r.step("Registers 1 lists %s, not reset" % ", ".join(registers[0]))
            # Back to the source, as a user would, before its lines take the keys again.
            bring_forward(ide, os.path.basename(source))

        # F9 on the breakpoint's line, F5 continues to it.
        stop = line_of(source, e["breakpoint"])
        go_to_line(ide, stop)
        ide.key("F9")
        ide.key("F5")
        here = "%s:%d" % (os.path.basename(e["source"]), stop)
        if r.state()["@main stopLocation"].endswith(here):
            pass
        r.wait_stopped_at(here)
        r.step("F9 and F5 to line %d" % stop)

        # A watch on a name of the line: the text cursor moved onto it with the arrow keys,
        # Ctrl+Alt+Q (Debug > Variables > Add To Watch). Its row has a value, not an error.
        word, before = e["watch"]
        line = open(source).read().split("\n")[stop - 1]
        column = line.index(before + word) + len(before)
        ide.key("End")
        x.key(*(["Left"] * (len(line) - column - 1)), delay=0.03)
        ide.key("ctrl+alt+q")
        rows = ide.wait_probe("watch-list-1 rowsText", r"(^|; )%s=[^;\[]" % re.escape(word), 20).string
        if "not found" in rows or "cannot" in rows.lower():
            raise XInputError("the watch of %s has no value: %r" % (word, rows))
        r.step("watch %s" % word)

        # Locate Memory on the same name: the editor's own menu (the Menu key) at the cursor,
        # the arrow keys down to Locate Memory, Return. Memory 1 comes up with it.
        ide.key("Menu")
        ide.wait_menu()
        choose(ide, "Show the selected variable in the memory window")
        ide.wait_probe("memory-view-1^ visible", "^true$", 20)
        # A variable the compiler keeps in a register is said to live there; none is at address 0.
        cells = r.state()["memory-view-1 cellsText"]
        if re.match(r"0+:", cells) and e.get("variable", True):
            raise XInputError("Memory 1 shows %s at address 0: %r" % (word, cells))
        r.shot("located")
        r.step("Locate Memory on %s" % word)

        # Debug > Windows (the menu's last entry) > Breakpoints, then > Execution Trace: each
        # window comes up, the breakpoint listed at its line.
        for window, probe in (("Breakpoints", "$ide_breakpoint_window visible"),
                              ("Execution Trace", "$ide_trace_window visible")):
            ide.key("alt+d")
            ide.wait_menu()
            x.key("Up", "Right")
            choose(ide, "Show the %s window" % window, first_selected=True)
            ide.wait_probe(probe, "^true$", 20)
            r.step("Debug > Windows > %s" % window)
        listed = r.state()["$ide_breakpoint_window rowsText"]
        if str(stop) not in listed:
            raise XInputError("the Breakpoints window does not list line %d: %r" % (stop, listed))
        r.shot("windows")

        # F10 over the line, F11 into it and Shift+F11 out of it, in the order the example's lines
        # allow (stepping out of main runs on to the end: its caller has no source). Where the
        # line calls into the other file, F11 stops there.
        for key in e.get("steps", ("F10", "F11", "shift+F11")):
            ide.key(key)
            r.wait_state(STOPPED)
            if key == "F11" and e.get("into"):
                r.wait_stopped_at(e["into"])
            r.step(key)
            if key == "F10":
                r.shot("stepped")

        # The breakpoint off again, then to the end. Stepping may have left the focus in the
        # disassembly or another file: the source is brought forward first, as a user would.
        bring_forward(ide, os.path.basename(source))
        go_to_line(ide, stop)
        ide.key("F9")
        if e["exit"] is None:
            # A program that never ends: on again, and Shift+F5 ends the session while it runs.
            ide.key("F5")
            r.wait_state(RUNNING)
            r.step("F5 runs on")
            ide.key("shift+F5")
            r.wait_state(IDLE)
            r.step("Shift+F5 stops")
        else:
            ide.key("F5")
            text = "Program exited with code %d" % e["exit"]
            ide.wait_probe("KestStatusBar currentMessage", re.escape(text), 60)
            values = r.state()
            if text not in values["#Target_Log treeText"]:
                raise XInputError("the target log does not say %r: %r" % (text, values["#Target_Log treeText"]))
            # Every example that ends prints: its console stays in sight after the session.
            if values["$ide_debug_terminal_window visible"] != "true":
                raise XInputError("the debug terminal is hidden at the program's end")
            r.step("run to the end")
        check_idle(r)
        # A probe that names no widget reads nothing, and its checks pass on empty text.
        missing = sorted(set(re.findall(r"step: no widget named (\S+)", ide.output()[1])))
        if missing:
            raise XInputError("probes named no widget: %s" % ", ".join(missing))
    except BaseException:
        out, err = ide.output()
        print("--- kestrum stdout (end)\n" + out[-4000:] + "\n--- kestrum stderr (end)\n" + err[-4000:])
        if shots:
            x.screenshot(os.path.join(shots, "debug-road-%s-failed-%s.png" % (name, size)))
        raise
    finally:
        ide.stop()


def main():
    args = [a for a in sys.argv[1:] if a != "--reload"]
    reload = len(args) < len(sys.argv) - 1
    bin_dir, source_dir, name, size = args[0:4]
    shots = args[4] if len(args) > 4 else None
    width, height = (int(v) for v in size.split("x"))
    with tempfile.TemporaryDirectory(prefix="debug-road-") as work, XSession(width, height, work) as x:
        road(x, bin_dir, source_dir, name, size, shots, reload)
    print("debug road %s %s: ok" % (name, size))


if __name__ == "__main__":
    main()
