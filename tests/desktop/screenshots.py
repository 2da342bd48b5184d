# Takes the user guide's pictures of each window of the program in a typical state, as
# small PNGs. scripts/screenshots.sh runs it in a desktop session of its own.
import subprocess
import sys
from pathlib import Path

import pyatspi

from desktop import (Failure, application, control, descendants, do_action, keys, program,
                     poll, pump, shown_window, shown_windows, wait_for, window)

MAIN = "Генератор случайных чисел. Pell"
GRAPH = "Генератор случайных графиков. Pell"
CD = "Открывалка вашего CD-ROM"
ABOUT = "Информация о данной программе"
COLOUR = "Выбор цвета"  # Qt's own dialog
# A few characters in each panel.
RUNS = [("Числа", 4), ("Символы", 5), ("Числа и символы", 6), ("Двоичные числа", 8)]


class Screen:
    def __init__(self, pid, docs):
        self.pid = pid
        self.docs = docs

    def shown(self, title, at=None):
        """The window's X id once it is on the screen, moved clear of the others."""
        xid = shown_window(self.pid, title)
        if at:
            subprocess.run(["xdotool", "windowmove", "--sync", xid, *map(str, at)], check=True,
                           timeout=10)
        return xid

    def dismiss(self, title, key):
        """Answers a box by a key; one pressed right after the box opened may be lost."""
        self.shown(title)
        for _ in range(5):
            keys(key)
            if poll(lambda: not shown_windows(self.pid, title), 2):
                return
        raise Failure(f"окно «{title}» не закрывается клавишей {key}")

    def focus(self, title):
        subprocess.run(["xdotool", "windowfocus", "--sync", self.shown(title)], check=True,
                       timeout=10)

    def capture(self, title, name):
        pump(0.7)  # the last changes painted
        path = self.docs / name
        subprocess.run(["import", "-window", self.shown(title), str(path)], check=True, timeout=30)
        subprocess.run(["pngquant", "--force", "--skip-if-larger", "--strip", "--quality=50-80",
                        "--output", str(path), str(path)], check=False, timeout=60)
        subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", str(path)], check=True,
                       timeout=120)
        print(f"{path}: {path.stat().st_size // 1024} КБ", flush=True)


def click(accessible, x_share=0.5):
    """A left click on the control, at the given share of its width."""
    x, y, width, height = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x + int(width * x_share)),
                    str(y + height // 2), "click", "1"], check=True, timeout=10)


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def finished_runs(main):
    for panel, length in RUNS:
        # A click chooses the 1 on show, the arrows go on from there.
        click(control(main, f"{panel}, длина результата"), 0.3)
        keys(*["Down"] * (length - 1))
        click(control(main, f"Генерировать, {panel}"))
    for panel, length in RUNS:
        row = control(main, f"{panel}, история, строка 1")
        wait_for(lambda: len(text_of(row)) == length, 30, f"результат панели «{panel}»")


def main(process, docs):
    screen = Screen(process.pid, docs)
    app = application(process)
    main_window = window(app, MAIN)
    screen.capture(MAIN, "main-window.png")

    finished_runs(main_window)
    screen.capture(MAIN, "finished-run.png")

    # Colour: the menu by keyboard (the dialog is modal), then cancel and "Нет".
    screen.focus(MAIN)
    keys("alt", "Right", "Right", "Right", "Return")
    screen.shown(COLOUR, (760, 0))
    screen.capture(COLOUR, "color-dialog.png")
    screen.dismiss(COLOUR, "Escape")
    screen.dismiss("Программа", "Return")

    do_action(control(main_window, "Генератор случайных графиков"), "Press")
    screen.shown(GRAPH, (760, 0))
    graph = window(app, GRAPH)
    do_action(control(graph, "Генерировать"), "Press")
    points = [a for a in descendants(graph) if a.getRole() == pyatspi.ROLE_RADIO_BUTTON]
    wait_for(lambda: all(p.getState().contains(pyatspi.STATE_SHOWING) for p in points), 10,
             "все точки на графике")
    screen.capture(GRAPH, "graph-window.png")

    do_action(control(main_window, "Открыть/Закрыть ваш CD-ROM"), "Press")
    screen.shown(CD, (0, 620))
    do_action(control(window(app, CD), "Открыть лоток дисковода F"), "Press")
    screen.capture(CD, "cd-window.png")

    # About: its two greetings are modal boxes, so the menu by keyboard again.
    screen.focus(MAIN)
    keys("alt", "Return")
    screen.dismiss("Информация", "Return")
    screen.dismiss("Программа", "Return")
    screen.shown(ABOUT, (440, 620))
    screen.capture(ABOUT, "about-window.png")
    about = window(app, ABOUT)
    do_action(control(about, "Не нажимать!!"), "Press")
    letter = control(about, "Письмо пользователям")
    wait_for(lambda: text_of(letter), 20, "письмо пользователям")
    screen.capture(ABOUT, "about-letter.png")
    return 0


if __name__ == "__main__":
    with program(sys.argv[1]) as process:
        sys.exit(main(process, Path(sys.argv[2])))
