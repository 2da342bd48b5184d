# What the desktop checks share: the program on the accessibility bus, its windows and
# controls, events received against a deadline, and keys typed through xdotool.
import contextlib
import ctypes
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

# Qt's containers and the pieces of a control that carry no name of their own.
UNNAMED_ROLES = {pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_MENU_BAR,
                 pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_SCROLL_BAR,
                 pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_APPLICATION}
# A read-only line: Qt has called it a text and an entry.
TEXT_ROLES = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY}


class Failure(Exception):
    pass


@contextlib.contextmanager
def program(path):
    """Runs the program for the block and ends it after; yields its process."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))  # the block's end runs on SIGTERM too
    process = subprocess.Popen([path])
    try:
        yield process
    finally:
        stop(process)


def stop(process):
    """Ends a process: asked first, killed if it does not end within ten seconds."""
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def pump(seconds=0.0):
    """Receives and dispatches the events that come within the given time."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def poll(condition, seconds):
    """The first true value of condition() within the time, or None."""
    end = time.monotonic() + seconds
    while True:
        pump()
        value = condition()
        if value or time.monotonic() >= end:
            return value or None
        time.sleep(0.01)


def wait_for(condition, seconds, what):
    """The first true value of condition() within the deadline; a failure without one."""
    value = poll(condition, seconds)
    if value is None:
        raise Failure(f"за {seconds} с не дождались: {what}")
    return value


def ended_message(process):
    return f"программа завершилась сама, код {process.returncode}"


def check_running(process):
    if process.poll() is not None:
        raise Failure(ended_message(process))


def application(process, seconds=20):
    """The program on the accessibility bus, once its main window is there."""
    def found():
        check_running(process)
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == process.pid and app.childCount > 0:
                return app
        return None
    return wait_for(found, seconds, "программа на шине специальных возможностей")


def window(app, title, seconds=10):
    def found():
        for child in app:
            if child is not None and child.name == title:
                return child
        return None
    return wait_for(found, seconds, f"окно «{title}»")


def descendants(root):
    for child in root:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def control(root, name):
    for accessible in descendants(root):
        if accessible.name == name:
            return accessible
    raise Failure(f"нет элемента «{name}»")


def do_action(accessible, action):
    actions = accessible.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == action:
            actions.doAction(i)
            return
    raise Failure(f"у «{accessible.name}» нет действия {action}")


def shown_windows(pid, title):
    """The program's X windows with exactly this title that are on the screen."""
    pattern = "^" + "".join("\\" + c if c in ".?*+()[]{}^$|\\" else c for c in title) + "$"
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                            "--name", pattern], capture_output=True, text=True, timeout=5)
    return found.stdout.split()


def shown_window(pid, title, seconds=10):
    return wait_for(lambda: shown_windows(pid, title), seconds, f"окно «{title}» на экране")[0]


def focus_window(pid, title):
    """Makes the program's window active, as Alt+Tab does with a window manager (Xvfb has
    none)."""
    subprocess.run(["xdotool", "windowfocus", "--sync", shown_window(pid, title)], check=True,
                   timeout=10)


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]  # an XEvent's size


def close_window(x_window):
    """Asks an X window to close, as a window manager's close button does: the
    WM_DELETE_WINDOW message of the window's own protocols (Xvfb has no window manager)."""
    xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.c_void_p]
    xlib.XFlush.argtypes = xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        raise Failure("нет связи с X-сервером")
    try:
        message = _ClientMessage(type=33, send_event=1, display=display, window=int(x_window),
                                 message_type=xlib.XInternAtom(display, b"WM_PROTOCOLS", 0),
                                 format=32)
        message.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        xlib.XSendEvent(display, int(x_window), 0, 0, ctypes.byref(message))
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)


def keys(*names):
    """Types keys into the focused window, as a person at the keyboard would."""
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


class Checks:
    """Collects failed checks, so that one run reports all of them."""

    def __init__(self):
        self.failures = []

    @contextlib.contextmanager
    def steps(self, process):
        """Steps that stop at the first failure, which is recorded; the program must live on."""
        failed = None
        try:
            yield
        except (Failure, GLib.Error) as failure:
            failed = str(failure)
            self.check(False, failed)
        if process.poll() is not None:
            ended = ended_message(process)
            self.check(ended == failed, ended)

    def check(self, ok, message):
        if not ok:
            self.failures.append(message)
            print(f"ОШИБКА: {message}", flush=True)
        return ok

    def report(self, title):
        if self.failures:
            print(f"{title}: ошибок {len(self.failures)}", flush=True)
            return 1
        print(f"{title}: всё в порядке", flush=True)
        return 0
