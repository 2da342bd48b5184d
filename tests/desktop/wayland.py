# The program in a Wayland session with no X server for it: Weston (its X11 back end on the
# session's virtual X server gives it a seat), Qt choosing Wayland by itself. Its windows
# open, and maximizing the main window from its title bar leaves the program running with
# its layout as it was. Usage: wayland.py PROGRAM (in a session of its own, see session.sh)
import os
import re
import subprocess
import sys

from desktop import (Checks, Failure, application, control, do_action, keys, poll, stop,
                     wait_for, window)
from gi.repository import Atspi, GLib  # after pyatspi, which asks for their versions

MAIN_TITLE = "Генератор случайных чисел. Pell"
# Built with the sanitizers, the program takes its time over every window and key.
SLOW = 3 if os.environ.get("ASAN_OPTIONS") else 1
GRAPH_TITLE = "Генератор случайных графиков. Pell"
ABOUT_MENU = "О программе"
ABOUT_TITLE = "Информация о данной программе"
GREETINGS = ["Информация", "Программа"]  # the boxes' titles
DEFAULT_TIMEOUT = 25000
OUTPUT = (1000, 800)
# Qt's own title bar on Wayland (the "bradient" decoration of Qt 6.4): 30 pixels high, its
# buttons 18 pixels wide, 5 apart, 8 from the right edge; maximize is the second from the right.
MAXIMIZE_FROM_RIGHT = 8 + 18 + 5 + 9
TITLE_MIDDLE = 15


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


def output_window():
    """Weston's output: a window on the session's X server."""
    found = subprocess.run(["xdotool", "search", "--class", "^Weston Compositor$"],
                           capture_output=True, text=True, timeout=5).stdout.split()
    if not found:
        raise Failure("окна Weston нет на X-сервере")
    return found[0]


def focus_output():
    """Keys typed on the X server go to Weston, which hands them to its focused window."""
    subprocess.run(["xdotool", "windowfocus", "--sync", output_window()], check=True, timeout=5)


def click(x, y):
    """A click on Weston's output."""
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", output_window()],
                              capture_output=True, text=True, timeout=5).stdout
    at = dict(line.split("=", 1) for line in geometry.split())
    subprocess.run(["xdotool", "mousemove", str(int(at["X"]) + x), str(int(at["Y"]) + y),
                    "click", "1"], check=True, timeout=5)


def main(program):
    checks = Checks()
    socket = f"randgen-wayland-{os.getpid()}"
    weston = subprocess.Popen(
        ["weston", "--backend=x11-backend.so", "--debug", f"--socket={socket}",
         f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}", "--idle-time=0"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    process = None
    try:
        wait_for(lambda: os.path.exists(os.path.join(os.environ["XDG_RUNTIME_DIR"], socket)),
                 20, "Weston")
        # As in a Wayland session without Xwayland: no X server, and Qt chooses by itself.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
        env.update(WAYLAND_DISPLAY=socket, XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="GNOME")
        process = subprocess.Popen([program], env=env)
        with checks.steps(process):
            app = application(process)
            main_window = window(app, MAIN_TITLE)
            before = view(socket, MAIN_TITLE)
            generate = control(main_window, "Генерировать, Числа")
            button = size_of(generate)

            # Maximize from the title bar, as a user would.
            left, top, right, _ = view(socket, MAIN_TITLE)
            click(right - MAXIMIZE_FROM_RIGHT, top + TITLE_MIDDLE)
            def larger():
                now = scene(socket).get(MAIN_TITLE)
                return now if now and now[2] - now[0] > before[2] - before[0] else None
            grown = poll(larger, 5 * SLOW)
            # A program that keeps its size against the maximized state ends at once.
            if poll(lambda: process.poll() is not None, 1):
                raise Failure(f"после «развернуть» программа завершилась, код {process.returncode}")
            checks.check(grown is not None, f"окно не развернулось: {scene(socket).get(MAIN_TITLE)}")
            checks.check(size_of(generate) == button,
                         f"кнопка «Генерировать» была {button}, стала {size_of(generate)}")
            if os.environ.get("RANDGEN_SHOT"):
                subprocess.run(["import", "-window", "root", os.environ["RANDGEN_SHOT"]], check=False)
            print(f"Wayland: окно {before} развёрнуто в {grown}, программа работает, "
                  f"кнопка «Генерировать» {size_of(generate)}", flush=True)

            # Its other windows open over it.
            do_action(control(main_window, "Генератор случайных графиков"), "Press")
            view(socket, GRAPH_TITLE)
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
                # came before that is lost, and is pressed again.
                for _ in range(5):
                    focus_output()
                    keys("Return")
                    if poll(lambda: None if box in scene(socket) else True, 3 * SLOW):
                        break
                else:
                    raise Failure(f"«{box}» не закрылось по Enter")
            view(socket, ABOUT_TITLE)
            print(f"Wayland: окна {', '.join(sorted(scene(socket)))}", flush=True)
    except Failure as failure:
        checks.check(False, str(failure))
    finally:
        for running in (process, weston):
            if running is not None:
                stop(running)
    return checks.report("Wayland")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
