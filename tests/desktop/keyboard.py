# A run by keyboard alone: Tab round the panels (history rows, buttons and lists, never a
# result cell), choose a length by typing it, generate, copy the filed result, open the
# graph window from the menu. AT-SPI only tells where the focus is.
import re
import subprocess
import sys
import time

import pyatspi

from desktop import (Checks, Failure, application, control, descendants, focus_window, keys,
                     poll, program, shown_window, shown_windows, wait_for, window)

MAIN_TITLE = "Генератор случайных чисел. Pell"
GRAPH_TITLE = "Генератор случайных графиков. Pell"
PANELS = ["Числа", "Символы", "Числа и символы", "Двоичные числа"]
SYMBOLS = re.compile("[И-Яа-ж]+")  # what the symbols panel's cells settle on


def tab_ring():
    """The controls in the order Tab takes: down each panel, panels left to right."""
    ring = []
    for panel in PANELS:
        ring += [f"{panel}, история, строка {k}" for k in range(1, 8)]
        ring += [f"Удалить результат, {panel}", f"{panel}, длина результата",
                 f"Генерировать, {panel}", f"Удалить историю, {panel}"]
    return ring


class Focus:
    """Follows the focus through the program's focus events."""

    def __init__(self, main):
        self.events = 0
        self.name = None
        self.seen = []
        pyatspi.Registry.registerEventListener(self._moved, "object:state-changed:focused")
        # The first in the tree: a focused list comes before its current item.
        for accessible in descendants(main):
            if accessible.getState().contains(pyatspi.STATE_FOCUSED):
                self.name = accessible.name
                break

    def _moved(self, event):
        if event.detail1:
            self.events += 1
            self.name = event.source.name
            self.seen.append(self.name)

    def press(self, key, expected):
        """Types the key and waits until the focus has moved, which must be to expected.
        On a busy machine an event of the step before may come first: the focus has until
        the deadline to arrive."""
        before = self.events
        self.seen = []
        start = time.monotonic()
        keys(key)
        wait_for(lambda: self.events > before, 5, f"фокус сдвинулся после {key}")
        if expected is not None and poll(lambda: self.name == expected, 5) is None:
            raise Failure(f"после {key} фокус на «{self.name}», а не на «{expected}» "
                          f"(ждали {time.monotonic() - start:.1f} с; фокус побывал на "
                          f"{self.seen})")

    def press_until(self, key, target, most):
        for _ in range(most):
            if self.name == target:
                return
            self.press(key, None)
        if self.name != target:
            raise Failure(f"{key} ×{most} не довели фокус до «{target}»")


def alt(focus):
    """Alt: the focus on the menu bar's first item."""
    try:
        focus.press("alt", "О программе")
    except Failure as failure:
        # On a busy machine Qt (6.4, xcb) can deliver Alt's press after its release: the
        # menu bar takes the focus at the release and gives it back at the late press.
        # Seen in the program's own event log; once, Alt is pressed again.
        if focus.seen[:1] != ["О программе"]:
            raise
        print(f"Alt открыл меню и тут же закрыл: {failure}; ещё раз", flush=True)
        focus.press("alt", "О программе")


def clipboard():
    copied = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                            text=True, timeout=5)
    return copied.stdout if copied.returncode == 0 else ""


def main(process):
    checks = Checks()
    pid = process.pid
    with checks.steps(process):
        app = application(process)
        main_window = window(app, MAIN_TITLE)
        focus_window(pid, MAIN_TITLE)
        focus = Focus(main_window)
        ring = tab_ring()
        wait_for(lambda: focus.name in ring, 5, "фокус на элементе главного окна")

        # Focus starts on the digits panel's length, and Tab takes it once round the
        # window, never to a result cell.
        first = "Числа, длина результата"
        checks.check(focus.name == first, f"сначала фокус на «{focus.name}», а не на «{first}»")
        start = ring.index(focus.name)
        for step in range(1, len(ring) + 1):
            focus.press("Tab", ring[(start + step) % len(ring)])

        # Typing "1" then "2" chooses 12; once Tab has moved on, every key has been taken.
        focus.press_until("Tab", "Символы, длина результата", len(ring))
        keys("1", "2")
        focus.press("Tab", "Генерировать, Символы")
        listbox = control(main_window, "Символы, длина результата")
        chosen = listbox.queryTable().getSelectedRows()
        if not chosen:
            raise Failure("набранные цифры не выбрали длину в списке")
        length = int(listbox[chosen[0]].name)
        checks.check(length == 12, f"набрано «1», «2», а выбрана длина {length}")
        checks.check(listbox.description == f"выбрано {length}",
                     f"после выбора у списка описание «{listbox.description}»")
        keys("Return")

        row = control(main_window, "Символы, история, строка 1").queryText()
        filed = wait_for(lambda: row.getText(0, row.characterCount), 30 + length,
                         "результат в первой строке истории")
        print(f"Длина {length}, в истории «{filed}»", flush=True)
        checks.check(len(filed) == length and SYMBOLS.fullmatch(filed),
                     f"в историю записано «{filed}», ожидалось {length} букв от И до ж")

        focus.press_until("shift+Tab", "Символы, история, строка 1", 12)
        keys("ctrl+a", "ctrl+c")
        copied = wait_for(clipboard, 5, "текст в буфере обмена")
        checks.check(copied == filed, f"скопировано «{copied}», а в строке «{filed}»")

        # The colour chooser from the menu, cancelled, and «Нет»: the keyboard goes back to
        # the row it came from once the window is active again (a window manager makes it
        # so; Xvfb has none, so the check does it).
        alt(focus)
        focus.press_until("Right", "Выбрать Цвет", 4)
        focus.press("Return", None)  # into the colour chooser
        keys("Escape")
        wait_for(lambda: focus.name == "Нет", 10, "вопрос об изменении цвета")
        keys("Escape")
        wait_for(lambda: not shown_windows(pid, "Программа"), 10, "вопрос закрыт")
        focus_window(pid, MAIN_TITLE)
        back = "Символы, история, строка 1"
        if poll(lambda: focus.name == back, 5) is None:
            raise Failure(f"после выбора цвета фокус на «{focus.name}», а не на «{back}»")
        focus.press("Tab", "Символы, история, строка 2")

        # Alt reaches the menu bar, Right the graph item, Enter opens it after the splash.
        alt(focus)
        focus.press("Right", "Генератор случайных графиков")
        keys("Return")
        window(app, GRAPH_TITLE)
        shown_window(pid, GRAPH_TITLE)
    return checks.report("Клавиатура")


if __name__ == "__main__":
    with program(sys.argv[1]) as process:
        sys.exit(main(process))
