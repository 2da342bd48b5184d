# The power items against a system bus that never answers: a socket that takes the
# connection and never says a word, and a bus daemon stopped as a hung one is. The failure
# box comes within the program's bound and says how long it waited, screen readers get
# their answers all along, and closing the main window while a request waits ends the
# program at once. Nothing here reaches the machine's own system bus.
# Usage: power.py PROGRAM (in a session of its own, see session.sh)
import contextlib
import os
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

from desktop import (Checks, Failure, application, close_window, control, descendants,
                     do_action, poll, program, pump, shown_window, wait_for, window)
from gi.repository import Atspi, GLib

MAIN_TITLE = "Генератор случайных чисел. Pell"
BOX_TITLE = "Программа"
# The program's bound for a bus to take a request, and what the box then says.
BOUND = 10
UNANSWERED = "Система не ответила за 10 секунд: просьба выключить компьютер не отправлена"
# Built with the sanitizers, the program starts, answers and ends slowly.
SLOW = 3 if os.environ.get("ASAN_OPTIONS") else 1
# Longest a screen reader's question may wait for its answer while the bus keeps silent.
ANSWER_WITHIN = 1.0 * SLOW
EXIT_WITHIN = 2.0 * SLOW


@contextlib.contextmanager
def silent_socket(folder):
    """A socket that takes every connection and never says a word."""
    path = os.path.join(folder, "silent_bus")
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(16)
    held = []
    stop = threading.Event()

    def take():
        server.settimeout(0.2)
        while not stop.is_set():
            try:
                held.append(server.accept()[0])
            except OSError:
                pass

    taker = threading.Thread(target=take, daemon=True)
    taker.start()
    try:
        yield "unix:path=" + path
    finally:
        stop.set()
        taker.join()
        for peer in held:
            peer.close()
        server.close()


@contextlib.contextmanager
def stopped_daemon(folder):
    """A bus daemon of the check's own, stopped once it listens: its socket still takes
    connections, and nothing answers."""
    config = os.path.join(folder, "bus.conf")
    path = os.path.join(folder, "stopped_bus")
    with open(config, "w", encoding="utf-8") as file:
        file.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"'
                   ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                   f"<busconfig><type>session</type><listen>unix:path={path}</listen>"
                   "<auth>EXTERNAL</auth><policy context=\"default\">"
                   "<allow send_destination=\"*\"/><allow own=\"*\"/></policy></busconfig>\n")
    daemon = subprocess.Popen(["dbus-daemon", "--nofork", "--nopidfile", "--print-address",
                               f"--config-file={config}"], stdout=subprocess.PIPE, text=True)
    try:
        if not daemon.stdout.readline().startswith("unix:path="):
            raise Failure("частный dbus-daemon не запустился")
        daemon.send_signal(signal.SIGSTOP)
        yield f"unix:path={path}"
    finally:
        daemon.send_signal(signal.SIGCONT)
        daemon.terminate()
        daemon.wait(timeout=10)


def ask_to_shut_down(app, main):
    """«Выключить компьютер», «Да», then OK to the notice: the request is on its way."""
    press(main, "Выключить компьютер")
    for button in ("Да", "OK"):
        press(wait_for(lambda: box_with(app, button), 10 * SLOW, f"окошко с кнопкой «{button}»"),
              button)
    # The main window takes the user again (closing it included) once the notice is gone.
    wait_for(lambda: not box_with(app, "OK"), 10 * SLOW, "уведомление закрыто")
    return time.monotonic()


def box_with(app, button):
    """The program's box on the screen with this button (a closed one may linger in the
    accessibility tree)."""
    for win in app:
        if (win is not None and win.name == BOX_TITLE and
                win.getState().contains(Atspi.StateType.SHOWING) and
                any(a.name == button for a in descendants(win))):
            return win
    return None


def press(box, button):
    """Presses a button of a box; the press returns only when what it runs is done, and is
    not waited for."""
    Atspi.set_timeout(1000, -1)
    try:
        do_action(control(box, button), "Press")
    except GLib.Error:
        pass
    finally:
        Atspi.set_timeout(25000, -1)


def failure_box(app):
    """The text of the error box, once one is shown."""
    for win in app:
        if (win is None or win.name != BOX_TITLE or
                not win.getState().contains(Atspi.StateType.SHOWING)):
            continue
        for accessible in descendants(win):
            if accessible.name.startswith("Система не ответила"):
                return accessible.name
    return None


def against(checks, program_path, bus, what):
    os.environ["DBUS_SYSTEM_BUS_ADDRESS"] = bus
    # The program ends here by its window's closing: not through Checks.steps, for which an
    # end is a failure.
    with program(program_path) as process:
        app = application(process)
        main = window(app, MAIN_TITLE)
        clock = next(a for a in descendants(main) if a.name.startswith("Часы"))
        asked = ask_to_shut_down(app, main)

        # While the bus keeps silent, every question a screen reader asks is answered.
        slowest = 0.0
        said = None
        while said is None and time.monotonic() - asked < BOUND + 15 * SLOW:
            started = time.monotonic()
            Atspi.set_timeout(int(5000 * SLOW), -1)
            try:
                clock.name  # noqa: B018: a question over the bus
                said = failure_box(app)
            except GLib.Error as error:
                raise Failure(f"программа не ответила экранному диктору: {error}")
            finally:
                Atspi.set_timeout(25000, -1)
            slowest = max(slowest, time.monotonic() - started)
            pump(0.3)
        waited = time.monotonic() - asked
        checks.check(said == UNANSWERED, f"{what}: окошко «{said}», ждали «{UNANSWERED}»")
        checks.check(BOUND - 1 <= waited <= BOUND + 5 * SLOW,
                     f"{what}: окошко через {waited:.1f} с, а срок {BOUND} с")
        checks.check(slowest <= ANSWER_WITHIN,
                     f"{what}: экранный диктор ждал ответа {slowest:.2f} с")
        print(f"{what}: «{said}» через {waited:.1f} с; экранный диктор ждал ответа не больше "
              f"{slowest:.2f} с", flush=True)
        press(box_with(app, "OK"), "OK")
        wait_for(lambda: not box_with(app, "OK"), 10 * SLOW, "окошко с ошибкой закрыто")

        # Asked again, then the main window closed while the bus keeps silent.
        ask_to_shut_down(app, main)
        closed = time.monotonic()
        close_window(shown_window(process.pid, MAIN_TITLE))
        ended = poll(lambda: process.poll() is not None, EXIT_WITHIN + 5)
        took = time.monotonic() - closed
        checks.check(ended and took <= EXIT_WITHIN,
                     f"{what}: программа {'завершилась' if ended else 'не завершилась'} через "
                     f"{took:.1f} с после закрытия окна (нужно не больше {EXIT_WITHIN:.0f} с)")
        checks.check(process.returncode == 0, f"{what}: код завершения {process.returncode}")
        print(f"{what}: окно закрыто, программа завершилась через {took:.2f} с", flush=True)


def main(program_path):
    checks = Checks()
    with tempfile.TemporaryDirectory() as folder:
        for source, what in ((silent_socket, "молчащий сокет"),
                             (stopped_daemon, "остановленная шина")):
            try:
                with source(folder) as bus:
                    against(checks, program_path, bus, what)
            except Failure as failure:
                checks.check(False, f"{what}: {failure}")
    return checks.report("Выключение при молчащей шине")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
