"""Drives kestrum as a user does: on an X server of its own (Xvfb) with a real window manager
(openbox), only through real X input (xdotool's XTEST key presses and pointer clicks), and with
screenshots taken from the screen.

The one thing a user reads that X input cannot return is the text on the screen. A probe reads it:
kestrum runs a step file that does nothing but wait for a request file and then print a few named
properties (the step-file hook's "until @file" and "print"), so the test asks at the moments it
chooses and the program is never driven by it.

    with XSession(1600, 1000, work) as x:
        ide = x.start_kestrum(bin_dir, ["-disable-launcher"], probes=["@main debugState"])
        ide.wait_title(r"Kestrum$")
        ide.key("alt+f", "i")             # File > Open Solution...
        ide.check_fits_screen()
        x.screenshot(path)
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time


class XInputError(AssertionError):
    pass


def _run(args, env, check=True):
    result = subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if check and result.returncode != 0:
        raise XInputError("%s failed (%d): %s" % (" ".join(args), result.returncode, result.stderr.strip()))
    return result.stdout


def wait_for(what, predicate, timeout=30.0, period=0.1):
    """Polls until predicate() returns something true and returns it; fails after the timeout."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise XInputError("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(period)


class XSession:
    """An Xvfb of the given size on a display number it picks itself, with openbox running."""

    def __init__(self, width, height, work=None):
        self.width, self.height = width, height
        self._own_work = work is None
        self.work = work or tempfile.mkdtemp(prefix="xsession-")
        self._procs = []
        self.env = dict(os.environ)
        self.env.pop("QT_QPA_PLATFORM", None)

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % (self.width, self.height),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.work, "xvfb.err"), "w"))
        os.close(write_fd)
        self._procs.append(xvfb)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise XInputError("Xvfb did not start (see %s/xvfb.err)" % self.work)
                number += chunk
        self.display = ":" + number.decode().strip()
        self.env["DISPLAY"] = self.display
        # openbox's own configuration directories stay inside the work directory.
        self.env["XDG_CONFIG_HOME"] = os.path.join(self.work, "config")
        self.env["XDG_CACHE_HOME"] = os.path.join(self.work, "cache")
        run_dir = os.path.join(self.work, "run")
        os.makedirs(run_dir, mode=0o700, exist_ok=True)
        self.env["XDG_RUNTIME_DIR"] = run_dir
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=open(os.path.join(self.work, "openbox.err"), "w"))
        self._procs.append(wm)
        wait_for("the window manager", lambda: "_NET_SUPPORTING_WM_CHECK" in
                 _run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], self.env, check=False)
                 and "not found" not in _run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], self.env, check=False))

    def stop(self):
        for proc in reversed(self._procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self._procs.clear()
        if self._own_work:
            shutil.rmtree(self.work, ignore_errors=True)

    def xdotool(self, *args, check=True):
        return _run(["xdotool"] + [str(a) for a in args], self.env, check)

    def screenshot(self, path):
        """The whole screen, as a user sees it, into a PNG."""
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        _run(["import", "-window", "root", path], self.env)

    def screenshot_of_contents(self, path, top=60):
        """The screen without its top rows (the window manager's title bar and the menu bar),
        which change without the program painting anything."""
        whole = path + ".whole.png"
        self.screenshot(whole)
        _run(["convert", whole, "-crop", "%dx%d+0+%d" % (self.width, self.height - top, top), "+repage", path],
             self.env)
        return path

    def windows(self, name_regex, pid=None):
        """The ids of the visible windows whose name matches, of the process when one is given."""
        # Names are matched here: xdotool's own search misses the windows (popup menus) that
        # carry only the EWMH name.
        out = self.xdotool("search", "--onlyvisible", "--name", "", check=False)
        found = [w for w in out.split() if re.search(name_regex, self.window_name(w))]
        if pid:
            # Popup menus carry no process id; on a server of our own they are the program's.
            found = [w for w in found if self.xdotool("getwindowpid", w, check=False).strip() in (str(pid), "")]
        return found

    def window_name(self, window):
        return self.xdotool("getwindowname", window, check=False).strip()

    def geometry(self, window):
        """(x, y, width, height) of the window on the screen."""
        out = self.xdotool("getwindowgeometry", "--shell", window)
        g = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def window_type(self, window):
        """The EWMH window type ("NORMAL", "DIALOG", "POPUP_MENU", ...), or ""."""
        out = _run(["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"], self.env, check=False)
        m = re.search(r"_NET_WM_WINDOW_TYPE_(\w+)", out)
        return m.group(1) if m else ""

    def minimum_size(self, window):
        """The minimum size the window asks of the window manager (WM_NORMAL_HINTS), or None."""
        out = _run(["xprop", "-id", window, "WM_NORMAL_HINTS"], self.env, check=False)
        m = re.search(r"program specified minimum size: (\d+) by (\d+)", out)
        return (int(m.group(1)), int(m.group(2))) if m else None

    def activate(self, window):
        self.xdotool("windowactivate", "--sync", window, check=False)
        self.xdotool("windowfocus", "--sync", window, check=False)

    def key(self, *keys, delay=0.15):
        """Real key presses (XTEST) into the window that has the focus, one chord after another."""
        for k in keys:
            self.xdotool("key", "--clearmodifiers", k)
            time.sleep(delay)

    def type(self, text):
        self.xdotool("type", "--delay", "20", "--clearmodifiers", text)
        time.sleep(0.2)

    def click(self, x, y, button=1, window=None):
        """A pointer click at (x, y): on the screen, or relative to the window when one is given."""
        if window is not None:
            self.xdotool("mousemove", "--window", window, x, y)
        else:
            self.xdotool("mousemove", x, y)
        time.sleep(0.1)
        self.xdotool("click", button)
        time.sleep(0.2)

    def drag(self, start, end, steps=12):
        """A press at start, the pointer moved in steps to end (so the drag starts and the target
        sees it arrive), and a release there: a drag and drop as a hand makes it."""
        self.xdotool("mousemove", *start)
        time.sleep(0.1)
        self.xdotool("mousedown", 1)
        for n in range(1, steps + 1):
            self.xdotool("mousemove", start[0] + (end[0] - start[0]) * n // steps,
                         start[1] + (end[1] - start[1]) * n // steps)
            time.sleep(0.05)
        time.sleep(0.3)
        self.xdotool("mouseup", 1)
        time.sleep(0.3)


class Kestrum:
    """One kestrum process on an XSession, with a throw-away user directory of its own."""

    ROUNDS = 2000

    def __init__(self, x, bin_dir, args, probes=(), user_dir=None, extra_env=None):
        self.x = x
        self.probes = list(probes)
        self.user_dir = user_dir or tempfile.mkdtemp(prefix="home-", dir=x.work)
        self.request = os.path.join(x.work, "probe.request")
        self.out_path = os.path.join(x.work, "kestrum.out")
        self.err_path = os.path.join(x.work, "kestrum.err")
        self._round = 0
        env = dict(x.env)
        env["TARVEX_ROOT_USER_DIR"] = self.user_dir
        env["TARVEX_UI_DEBUG"] = "1"
        env.update(extra_env or {})
        if self.probes:
            steps = os.path.join(x.work, "probe.steps")
            with open(steps, "w") as f:
                for n in range(1, self.ROUNDS + 1):
                    f.write("until 86400000 @file %s <%d>\n" % (self.request, n))
                    # Each value ends with the request's own text, so values of many lines
                    # come back whole.
                    for p in self.probes:
                        f.write("print %s\n" % p)
                        f.write("print @file %s\n" % self.request)
            env["TARVEX_GUI_STEPS"] = steps
        self.proc = subprocess.Popen([os.path.join(bin_dir, "kestrum")] + list(args), env=env,
                                     stdout=open(self.out_path, "w"), stderr=open(self.err_path, "w"),
                                     start_new_session=True)
        self.pid = str(self.proc.pid)

    # -- the windows ---------------------------------------------------------------------------

    # The caption: "[solution - ]Kestrum for <flavour>[ (HOST-GCC|WIN32-CL)][ (state)]". Popup
    # menus and the splash carry the bare application name.
    MAIN_TITLE = r"Kestrum for [^()]*( \((HOST-GCC|WIN32-CL)\))?( \((Building|Running|Stopped|Stepping)\))?$"

    def main_window(self, timeout=60):
        """The main window: the largest visible window of the process with the main caption."""
        def find():
            found = self.x.windows(self.MAIN_TITLE, self.pid)
            if not found:
                return None
            return max(found, key=lambda w: self.x.geometry(w)[2] * self.x.geometry(w)[3])
        if getattr(self, "_main", None) and self._main in self.x.windows(self.MAIN_TITLE, self.pid):
            return self._main
        self._main = wait_for("kestrum's main window", find, timeout)
        return self._main

    def title(self):
        return self.x.window_name(self.main_window())

    def wait_title(self, regex, timeout=60):
        return wait_for("a main window title matching %r (it is %r)" % (regex, self.title_safe()),
                        lambda: re.search(regex, self.title_safe()), timeout)

    def title_safe(self):
        w = self.x.windows(self.MAIN_TITLE, self.pid)
        return self.x.window_name(w[0]) if w else ""

    def wait_window(self, regex, timeout=30, settle=0.5):
        """A visible window of the process (a dialog, a floating dock) whose name matches, given
        a moment to take the focus as a user would see it come up."""
        found = wait_for("a window named %r" % regex, lambda: (self.x.windows(regex, self.pid) or [None])[0], timeout)
        time.sleep(settle)
        return found

    def menus(self):
        """The popup menus open now: the program's override-redirect windows of a menu's type
        (a reused popup may lose its type hint, so one named as the application counts too)."""
        found = []
        for w in self.x.windows(r"", self.pid):
            info = _run(["xwininfo", "-id", w], self.x.env, check=False)
            if "Override Redirect State: yes" not in info:
                continue
            if self.x.window_type(w).endswith("MENU") or self.x.window_name(w) == "Kestrum":
                found.append(w)
        return found

    def wait_menu(self, timeout=10):
        return wait_for("a popup menu", lambda: (self.menus() or [None])[0], timeout)

    def wait_no_menu(self, timeout=10):
        wait_for("the popup menus to close", lambda: not self.menus(), timeout)

    def wait_no_window(self, regex, timeout=30):
        wait_for("no window named %r" % regex, lambda: not self.x.windows(regex, self.pid), timeout)

    def check_fits_screen(self):
        """The main window and the minimum size it asks for stay inside the screen."""
        w = self.main_window()
        x, y, width, height = self.x.geometry(w)
        if width > self.x.width or height > self.x.height:
            raise XInputError("the main window is %dx%d on a %dx%d screen" % (width, height, self.x.width, self.x.height))
        minimum = self.x.minimum_size(w)
        if minimum and (minimum[0] > self.x.width or minimum[1] > self.x.height):
            raise XInputError("the main window asks for at least %dx%d on a %dx%d screen"
                              % (minimum[0], minimum[1], self.x.width, self.x.height))
        return width, height

    # -- input ---------------------------------------------------------------------------------

    def focus(self):
        self.x.activate(self.main_window())

    def key(self, *keys, delay=0.3):
        """Key chords (xdotool names: "F5", "shift+F11", "ctrl+Home", "alt+f") to the main window."""
        self.focus()
        self.x.key(*keys, delay=delay)

    def click(self, x, y, button=1):
        """A click at (x, y) inside the main window."""
        self.x.click(x, y, button, window=self.main_window())

    def open_file(self, path):
        """File > Open File (Ctrl+O without an editor), the path typed into its File name field
        (the row above the file types, at the dialog's foot)."""
        self.key("ctrl+o")
        picker = self.wait_window(r"^Open File$")
        _, _, width, height = self.x.geometry(picker)
        self.x.click(width // 2, height - 56, window=picker)
        self.x.key("ctrl+a")
        self.x.type(path)
        self.x.key("Return")
        self.wait_no_window(r"^Open File$")

    def click_widget(self, name, button=1, dx=None, dy=None, timeout=10):
        """A click on the named widget where the screen shows it (the middle, or dx, dy from its
        top left corner); "NAME @screenRect" must be one of the probes."""
        rect = self.wait_probe("%s @screenRect" % name, r"^-?\d+,-?\d+,\d+,\d+$", timeout).string
        left, top, width, height = (int(v) for v in rect.split(","))
        self.x.click(left + (width // 2 if dx is None else dx), top + (height // 2 if dy is None else dy), button)

    def open_solution(self, solution):
        """File > Open Solution..., the path typed into its dialog, as a user opens a solution."""
        self.key("alt+f")
        self.wait_menu()
        # Its mnemonic is the menu's only "i", so the key alone takes it.
        self.x.key("i")
        dialog = self.wait_window(r"Open Solution")
        self.x.activate(dialog)
        self.x.key("ctrl+a")
        self.x.type(solution)
        self.x.key("Return")
        self.wait_no_window(r"Open Solution")

    # -- what the screen shows -----------------------------------------------------------------

    def probe(self, timeout=30):
        """The probes' values now: a dict from "NAME PROPERTY" to its text."""
        self._round += 1
        if self._round > self.ROUNDS:
            raise XInputError("out of probe rounds")
        marker = "<%d>" % self._round
        with open(self.request + ".tmp", "w") as f:
            f.write(marker)
        os.replace(self.request + ".tmp", self.request)
        done = "@file.%s=%s" % (self.request, marker)

        def answered():
            with open(self.out_path) as f:
                lines = f.read().split("\n")
            ends = [i for i, line in enumerate(lines) if line == done]
            if len(ends) < len(self.probes):
                return None
            # The block of each probe runs from the line after the previous end to its own.
            start = ends[0]
            while start > 0 and not lines[start - 1].startswith("@file.%s=" % self.request):
                start -= 1
            blocks, begin = [], start
            for end in ends:
                blocks.append("\n".join(lines[begin:end]))
                begin = end + 1
            return blocks
        blocks = wait_for("kestrum to answer the probe", answered, timeout)
        values = {}
        for probe, block in zip(self.probes, blocks):
            # A row's or a column's place names its row or label, which may hold spaces.
            place = re.match(r"^(.*?) (@(?:rowRect|sectionRect):.*)$", probe)
            name, prop = place.groups() if place else probe.rsplit(" ", 1)
            prefix = "%s.%s=" % (name, prop)
            # Anything else the program printed before the value is not part of it.
            at = block.rfind("\n" + prefix)
            values[probe] = block[at + 1 + len(prefix):] if at >= 0 else \
                block[len(prefix):] if block.startswith(prefix) else block
        return values

    def wait_probe(self, probe, regex, timeout=60):
        """Polls one probe until its text matches; returns the match."""
        last = {}

        def check():
            last.update(self.probe())
            return re.search(regex, last.get(probe, ""), re.S)
        try:
            return wait_for("%s to match %r" % (probe, regex), check, timeout, period=0.3)
        except XInputError as e:
            raise XInputError("%s (it is %r)" % (e, last.get(probe)))

    # -- the end -------------------------------------------------------------------------------

    def stop(self, timeout=20):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(timeout)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        return self.proc.returncode

    def output(self):
        with open(self.out_path) as f:
            out = f.read()
        with open(self.err_path) as f:
            return out, f.read()


def start_kestrum(x, bin_dir, args=(), **kw):
    return Kestrum(x, bin_dir, args, **kw)


XSession.start_kestrum = start_kestrum
