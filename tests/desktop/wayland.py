# The program in a Wayland session with no X server for it: Weston (its X11 back end on the
# session's virtual X server gives it a seat), Qt choosing Wayland by itself. Its windows
# open with a title bar that offers closing only and ask for one size, least and largest;
# Weston's kiosk shows the main window as it is, in the middle, the program running.
# On GNOME's own compositor, Mutter, a screen hardly larger than the main window leaves it as
# it is, a window chosen again with the mouse comes forward, and a box opened by a quick
# click opens over the window whose menu opened it.
# Usage: wayland.py PROGRAM (in a session of its own, see session.sh)
import contextlib
import os
import re
import subprocess
import sys

import pyatspi
from desktop import (Checks, Failure, application, control, do_action, keys, poll, stop,
                     wait_for, window)
from gi.repository import Atspi, GLib  # after pyatspi, which asks for their versions

MAIN_TITLE = "Генератор случайных чисел. Pell"
# Built with the sanitizers, the program takes its time over every window and key.
SLOW = 3 if os.environ.get("ASAN_OPTIONS") else 1
GRAPH_TITLE = "Генератор случайных графиков. Pell"
ABOUT_MENU = "О программе"
ABOUT_TITLE = "Информация о данной программе"
INSTRUCTIONS_MENU = "Как пользоваться программой?"
INSTRUCTIONS_TITLE = "Программа"
GREETINGS = ["Информация", "Программа"]  # the boxes' titles
DEFAULT_TIMEOUT = 25000
OUTPUT = (1000, 800)
# Qt 6.4's own title bar on Wayland draws close, maximize and minimize in the last 72 pixels
# of a 30-pixel bar (buttons 18 wide, 5 apart, 8 from the right edge), maximize the second.
MAXIMIZE_FROM_RIGHT = 8 + 18 + 5 + 9
TITLE_MIDDLE = 15
BUTTONS_FROM_RIGHT = 100
CLOSE_FROM_RIGHT = 30
CLOSE_MIDDLE = 1 + 4 + 10  # frame, padding, half the button
# The program's own title bar: a frame of 1 pixel, of this colour on the active window, over
# a bar 26 pixels high.
ACTIVE_FRAME = bytes((112, 112, 112))
BAR = (1, 27)
MUTTER_OUTPUT = (1200, 1000)
MUTTER_SMALL_OUTPUT = (800, 600)


def scene(socket):
    """Weston's top-level windows: title -> (left, top, right, bottom) on its output."""
    env = dict(os.environ, WAYLAND_DISPLAY=socket)
    try:
        text = subprocess.run(["weston-debug", "scene-graph"], env=env, capture_output=True,
                              text=True, timeout=2).stdout
    except subprocess.TimeoutExpired as stopped:
        text = (stopped.stdout or b"").decode("utf-8", "replace")
    views = {}
    for match in re.finditer(r"top-level window '([^']*)'.*?\n\s*position: \((-?\d+), (-?\d+)\)"
                             r" -> \((-?\d+), (-?\d+)\)", text):
        views[match[1]] = tuple(int(match[k]) for k in range(2, 6))
    return views


def view(socket, title, seconds=10):
    return wait_for(lambda: scene(socket).get(title), seconds * SLOW, f"окно «{title}» у Weston")


def size_of(accessible):
    box = accessible.queryComponent().getExtents(0)
    return box.width, box.height


def focus_output(output):
    """Keys typed on the X server go to the compositor's output window, which hands them to
    its focused window."""
    subprocess.run(["xdotool", "windowfocus", "--sync", output], check=True, timeout=5)


def window_size(x_window):
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", x_window],
                              capture_output=True, text=True, timeout=5).stdout
    size = dict(line.split("=", 1) for line in geometry.split())
    return int(size["WIDTH"]), int(size["HEIGHT"])


def click(output, x, y):
    """A click at a place of the compositor's output. Weston's X11 back end takes the
    pointer's place as it enters the output window and then follows only its motion, which
    it may have clamped at an edge: the pointer leaves the window first, so that it enters
    where the click is."""
    width, height = window_size(output)
    subprocess.run(["xdotool", "mousemove", "--sync", "--window", output, str(width + 5),
                    str(height + 5)], check=True, timeout=5)
    subprocess.run(["xdotool", "mousemove", "--sync", "--window", output, str(x), str(y),
                    "click", "1"], check=True, timeout=5)


def bar_buttons(output, socket, title):
    """The groups of dark columns at the right end of a window's title bar, each as its
    distance from the window's right edge, nearest first: the buttons drawn there."""
    left, top, right, _ = view(socket, title)
    width, height = BUTTONS_FROM_RIGHT, 16
    pixels = subprocess.run(
        ["import", "-window", output, "-crop",
         f"{width}x{height}+{right - width - 2}+{top + 6}", "-depth", "8", "txt:-"],
        capture_output=True, text=True, timeout=30, check=True).stdout
    dark = set()
    for match in re.finditer(r"^(\d+),\d+: \((\d+),(\d+),(\d+)", pixels, re.M):
        if sum(int(match[k]) for k in (2, 3, 4)) < 3 * 128:
            dark.add(match[1])
    groups = []
    for column in sorted(int(c) for c in dark):
        if groups and column == groups[-1][1] + 1:
            groups[-1][1] = column
        else:
            groups.append([column, column])
    return [(width + 2 - last, width + 2 - first) for first, last in reversed(groups)]


def check_bar(checks, output, socket, title):
    """Closing is all the title bar offers: one button, at the right end."""
    # A window is in Weston's scene before its first frame is drawn, and until its bar is
    # drawn what lies beneath shows there: the bar is read until it shows one button.
    seen = []

    def closing_only():
        seen[:] = bar_buttons(output, socket, title)
        return len(seen) == 1 and seen[0][1] <= CLOSE_FROM_RIGHT

    checks.check(poll(closing_only, 10 * SLOW),
                 f"«{title}»: кнопки в заголовке {seen} (от правого края), нужна одна "
                 f"«закрыть» в последних {CLOSE_FROM_RIGHT} точках")
    return seen


@contextlib.contextmanager
def compositor(command, socket, program, env=None, x_class=None, protocol_log=None):
    """A compositor nested in the session's X server, listening on socket, and the program
    started on it as in a Wayland session without Xwayland: no X server, and Qt chooses by
    itself. Yields the compositor's output window on the X server (of that class, or else
    of its process) and the program's process. With protocol_log, the program's side of the
    Wayland protocol is written there (WAYLAND_DEBUG)."""
    server = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    process = None
    try:
        wait_for(lambda: os.path.exists(os.path.join(os.environ["XDG_RUNTIME_DIR"], socket)),
                 20, command[0])
        search = ["--class", x_class] if x_class else ["--pid", str(server.pid)]
        output = wait_for(lambda: subprocess.run(
            ["xdotool", "search", *search], capture_output=True, text=True,
            timeout=5).stdout.split(), 10, f"окно {command[0]} на X-сервере")[0]
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
        env.update(WAYLAND_DISPLAY=socket, XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="GNOME")
        if protocol_log:
            env["WAYLAND_DEBUG"] = "client"
        with open(protocol_log or os.devnull, "w", encoding="utf-8") as log:
            process = subprocess.Popen([program], env=env,
                                       stderr=log if protocol_log else None)
        yield output, process
    finally:
        for running in (process, server):
            if running is not None:
                stop(running)


def weston(shell, program, protocol_log=None):
    """Weston with the shell named; yields its socket too, for its scene graph."""
    socket = f"randgen-wayland-{os.getpid()}-{shell}"
    return socket, compositor(
        ["weston", "--backend=x11-backend.so", f"--shell={shell}-shell.so", "--debug",
         f"--socket={socket}", f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}", "--idle-time=0"],
        socket, program, x_class="^Weston Compositor$", protocol_log=protocol_log)


def size_limits(protocol_log, title):
    """The least and largest sizes the program asked for the window of this title, as its
    side of the protocol shows them: ((width, height), (width, height))."""
    with open(protocol_log, encoding="utf-8", errors="replace") as file:
        text = file.read()
    named = re.search(rf"(xdg_toplevel@\d+)\.set_title\(\"{re.escape(title)}\"\)", text)
    if not named:
        raise Failure(f"окно «{title}» не найдено в протоколе Wayland")
    limits = []
    for kind in ("min", "max"):
        found = re.findall(rf"{named[1]}\.set_{kind}_size\((\d+), (\d+)\)", text)
        limits.append(tuple(map(int, found[-1])) if found else None)
    return tuple(limits)


def mutter(program, output):
    """Mutter, GNOME's compositor, with an output of the size given."""
    socket = f"randgen-mutter-{os.getpid()}-{output[0]}"
    return compositor(["mutter", "--wayland", "--nested", "--no-x11",
                       f"--wayland-display={socket}"], socket, program,
                      env=dict(os.environ,
                               MUTTER_DEBUG_DUMMY_MODE_SPECS="x".join(map(str, output))))


def on_the_desktop(checks, program):
    """Weston's desktop: the title bars, a click where Qt's own would maximize, and the other
    windows. Gives the size of a button of the main window."""
    protocol = os.path.join(os.environ["XDG_RUNTIME_DIR"], "wayland-protocol.log")
    socket, session = weston("desktop", program, protocol)
    with session as (output, process), checks.steps(process):
        app = application(process)
        main_window = window(app, MAIN_TITLE)
        generate = control(main_window, "Генерировать, Числа")
        button = size_of(generate)
        before = view(socket, MAIN_TITLE)
        buttons = check_bar(checks, output, socket, MAIN_TITLE)
        # A window that cannot grow says so: its largest size is its least, and no
        # compositor offers to maximize it.
        least, largest = size_limits(protocol, MAIN_TITLE)
        checks.check(least is not None and largest == least,
                     f"главное окно просит размер не меньше {least} и не больше {largest}")

        # Where Qt's own title bar has maximize, this one has nothing to press.
        left, top, right, _ = before
        click(output, right - MAXIMIZE_FROM_RIGHT, top + TITLE_MIDDLE)
        if poll(lambda: process.poll() is not None, 1 * SLOW):
            raise Failure(f"после щелчка в заголовке программа завершилась, код {process.returncode}")
        after = view(socket, MAIN_TITLE)
        checks.check(after[2] - after[0] == before[2] - before[0] and
                     after[3] - after[1] == before[3] - before[1],
                     f"окно было {before}, после щелчка в заголовке {after}")
        if os.environ.get("RANDGEN_SHOT"):
            subprocess.run(["import", "-window", "root", os.environ["RANDGEN_SHOT"]], check=False)
        print(f"Wayland: главное окно {before}, размер от {least} до {largest}, в заголовке "
              f"кнопки {buttons} от правого края", flush=True)

        # Its other windows open over it, with the same title bar.
        do_action(control(main_window, "Генератор случайных графиков"), "Press")
        view(socket, GRAPH_TITLE)
        check_bar(checks, output, socket, GRAPH_TITLE)
        # About greets with two boxes first: the press returns only once they are
        # answered, so it is not waited for; Enter answers each.
        Atspi.set_timeout(1000, -1)
        try:
            do_action(control(main_window, ABOUT_MENU), "Press")
        except GLib.Error:
            pass
        finally:
            Atspi.set_timeout(DEFAULT_TIMEOUT, -1)
        for box in GREETINGS:
            view(socket, box)
            # Weston gives a new window the keyboard once it is mapped: a key that
            # came before that is lost, and is pressed again. On a busy machine it was
            # seen to give it to no window at all: then the box is clicked on its bar.
            for attempt in range(5):
                if attempt:
                    left, top, _, _ = view(socket, box)
                    click(output, left + 40, top + TITLE_MIDDLE)
                focus_output(output)
                keys("Return")
                if poll(lambda: None if box in scene(socket) else True, 3 * SLOW):
                    break
            else:
                raise Failure(f"«{box}» не закрылось по Enter")
        view(socket, ABOUT_TITLE)
        check_bar(checks, output, socket, ABOUT_TITLE)
        print(f"Wayland: окна {', '.join(sorted(scene(socket)))}", flush=True)

        # Its close button closes it (the press and the release both on it), and only it.
        _, top, right, _ = view(socket, ABOUT_TITLE)
        click(output, right - CLOSE_MIDDLE, top + TITLE_MIDDLE)
        checks.check(poll(lambda: ABOUT_TITLE not in scene(socket), 5 * SLOW),
                     f"«{ABOUT_TITLE}» не закрылось своей кнопкой: {sorted(scene(socket))}")
        checks.check(MAIN_TITLE in scene(socket) and process.poll() is None,
                     f"после закрытия «{ABOUT_TITLE}» осталось {sorted(scene(socket))}")
        return button


def filling_the_screen(checks, program, button):
    """Weston's kiosk shell, which gives every window the whole screen that can take it,
    shows the main window as it is, in the middle: the program lives on, its layout as it
    was."""
    socket, session = weston("kiosk", program)
    with session as (_, process), checks.steps(process):
        app = application(process)
        generate = control(window(app, MAIN_TITLE), "Генерировать, Числа")
        shown = view(socket, MAIN_TITLE)
        # A program that keeps its size against the state it was given ends at once.
        if poll(lambda: process.poll() is not None, 1):
            raise Failure(f"в киоске программа завершилась, код {process.returncode}")
        left, top, right, bottom = shown
        off_centre = (left + right - OUTPUT[0], top + bottom - OUTPUT[1])
        checks.check(all(abs(d) <= 2 for d in off_centre),
                     f"в киоске окно {shown} не посередине экрана {OUTPUT}")
        checks.check(button is None or size_of(generate) == button,
                     f"кнопка «Генерировать» была {button}, в киоске {size_of(generate)}")
        print(f"Wayland: в киоске окно {shown} посередине, программа работает, "
              f"кнопка «Генерировать» {size_of(generate)}", flush=True)


def active(accessible):
    return accessible.getState().contains(pyatspi.STATE_ACTIVE)


def grab(x_window):
    """The rows of the X window's pixels, as RGB bytes. The pointer, which Mutter draws on
    its output, is moved out of the way first: to the last pixel."""
    width, height = window_size(x_window)
    subprocess.run(["xdotool", "mousemove", "--window", x_window, str(width - 1),
                    str(height - 1)], check=True, timeout=5)
    raw = subprocess.run(["import", "-window", x_window, "-depth", "8", "rgb:-"],
                         capture_output=True, timeout=30, check=True).stdout
    return [raw[y * width * 3:(y + 1) * width * 3] for y in range(height)]


def active_window_at(x_window, width):
    """Where the active window of this width is on the compositor's output: the top left
    corner of its frame, found on a screenshot (Wayland tells no program where it is)."""
    rows = grab(x_window)
    edge = ACTIVE_FRAME * width
    for y, row in enumerate(rows):
        at = row.find(edge)
        while at >= 0 and at % 3:
            at = row.find(edge, at + 1)
        if at >= 0:
            return at // 3, y
    return None


def window_frame(output, accessible):
    """Where a window is on Mutter's output, once it is active and drawn."""
    wait_for(lambda: active(accessible), 10 * SLOW, f"«{accessible.name}» активно")
    width = accessible.queryComponent().getExtents(pyatspi.WINDOW_COORDS).width + 2 * BAR[0]
    return wait_for(lambda: active_window_at(output, width), 10 * SLOW,
                    f"«{accessible.name}» на экране")


def small_screen_on_gnome(checks, program, button):
    """On a screen hardly larger than the main window, Mutter leaves a window that cannot
    grow as it is (it would maximize one that can): the program lives on, its layout as it
    was."""
    with mutter(program, MUTTER_SMALL_OUTPUT) as (output, process), checks.steps(process):
        app = application(process)
        main_window = window(app, MAIN_TITLE)
        frame = window_frame(output, main_window)
        width = main_window.queryComponent().getExtents(pyatspi.WINDOW_COORDS).width + 2 * BAR[0]
        if poll(lambda: process.poll() is not None, 1):
            raise Failure(f"на маленьком экране программа завершилась, код {process.returncode}")
        checks.check(width < MUTTER_SMALL_OUTPUT[0],
                     f"Mutter развернул окно, которое не может расти: ширина {width}")
        generate = control(main_window, "Генерировать, Числа")
        checks.check(button is None or size_of(generate) == button,
                     f"кнопка «Генерировать» была {button}, на маленьком экране "
                     f"{size_of(generate)}")
        print(f"GNOME (Mutter): на экране {MUTTER_SMALL_OUTPUT} окно в {frame}, ширина {width}, "
              f"кнопка «Генерировать» {size_of(generate)}", flush=True)


def on_gnome(checks, program):
    """About chosen again with the mouse while it is open behind the main window comes
    forward and takes the keyboard."""
    with mutter(program, MUTTER_OUTPUT) as (output, process), checks.steps(process):
        app = application(process)
        main_window = window(app, MAIN_TITLE)
        frame = window_frame(output, main_window)
        # Qt on Wayland gives places within the window; the bar is above them.
        item = control(main_window, ABOUT_MENU).queryComponent().getExtents(
            pyatspi.WINDOW_COORDS)
        menu_at = (frame[0] + BAR[0] + item.x + item.width // 2,
                   frame[1] + BAR[1] + item.y + item.height // 2)

        click(output, *menu_at)
        for box in GREETINGS:
            wait_for(lambda: active(window(app, box)), 10 * SLOW, f"«{box}» активно")
            subprocess.run(["xdotool", "windowfocus", "--sync", output], check=True, timeout=5)
            keys("Return")
        about = window(app, ABOUT_TITLE)
        wait_for(lambda: active(about), 10 * SLOW, "окно «О программе» активно")

        # The main window clicked on its bar, About chosen again from its menu.
        click(output, frame[0] + 300, frame[1] + BAR[1] // 2)
        wait_for(lambda: active(main_window), 10 * SLOW, "главное окно снова активно")
        click(output, *menu_at)
        came = poll(lambda: active(about), 5 * SLOW)
        checks.check(came, "«О программе» выбрано снова, а окно осталось позади")
        print(f"GNOME (Mutter): главное окно в {frame}, «О программе» снова — "
              f"{'впереди' if came else 'позади'}", flush=True)

        # A quick click (a touchpad's tap) on the main window's menu while About is active:
        # the box is the main window's, active and centred over it, not over About.
        item = control(main_window, INSTRUCTIONS_MENU).queryComponent().getExtents(
            pyatspi.WINDOW_COORDS)
        click(output, frame[0] + BAR[0] + item.x + item.width // 2,
              frame[1] + BAR[1] + item.y + item.height // 2)
        box = window(app, INSTRUCTIONS_TITLE)
        wait_for(lambda: active(box), 10 * SLOW, f"«{INSTRUCTIONS_TITLE}» активно")
        at = window_frame(output, box)
        width = box.queryComponent().getExtents(pyatspi.WINDOW_COORDS).width + 2 * BAR[0]
        main_width = (main_window.queryComponent().getExtents(pyatspi.WINDOW_COORDS).width +
                      2 * BAR[0])
        off_centre = (at[0] + width // 2) - (frame[0] + main_width // 2)
        checks.check(abs(off_centre) <= 2 and at[1] > frame[1],
                     f"окошко «{INSTRUCTIONS_TITLE}» в {at}, главное окно в {frame}: не над ним "
                     f"посередине (смещение {off_centre})")
        print(f"GNOME (Mutter): окошко по быстрому щелчку в {at}, над главным окном "
              f"(смещение от середины {off_centre})", flush=True)
        focus_output(output)
        keys("Return")


def main(program):
    checks = Checks()
    button = None
    try:
        button = on_the_desktop(checks, program)
    except Failure as failure:
        checks.check(False, str(failure))
    try:
        filling_the_screen(checks, program, button)
    except Failure as failure:
        checks.check(False, str(failure))
    try:
        small_screen_on_gnome(checks, program, button)
    except Failure as failure:
        checks.check(False, str(failure))
    try:
        on_gnome(checks, program)
    except Failure as failure:
        checks.check(False, str(failure))
    return checks.report("Wayland")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
