# What Orca itself says to a user who drives the program by keyboard alone. Orca runs with
# its debug log, where every utterance it sends to speech stands as "SPEECH OUTPUT: '...'".
# Keys are pressed as a blind user presses them: each once what the last one brought has
# been heard. Usage: orca.py PROGRAM (in a session of its own, see session.sh)
import os
import re
import shlex
import subprocess
import sys
import tempfile

import pyatspi
from accessibility import spelled, text_of
from desktop import (Checks, Failure, application, control, descendants, focus_window, keys,
                     poll, program, shown_windows, stop, wait_for, window)

MAIN_TITLE = "Генератор случайных чисел. Pell"
GRAPH_TITLE = "Генератор случайных графиков. Pell"
# The points in the order of the rows that list them.
POINTS = ["Белая", "Чёрная", "Красная", "Голубая", "Розовая", "Зелёная", "Синяя"]
# Built with the sanitizers, the program answers Orca's questions about each key slowly.
SLOW = 3 if os.environ.get("ASAN_OPTIONS") else 1
# An utterance, and its voice settings (a list of them for flat review).
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\[?\{")


def echo(said):
    """Orca's echo of a key ("tab "), as against what the key brought."""
    return said.endswith(" ")


class Speech:
    """What Orca has said, from its debug log, read as it grows."""

    def __init__(self, log):
        self.log = log
        self.heard = []
        self.offset = 0
        self.rest = b""
        self.read = 0

    def all(self):
        try:
            with open(self.log, "rb") as file:
                file.seek(self.offset)
                data = self.rest + file.read()
        except FileNotFoundError:
            return self.heard
        self.offset += len(data) - len(self.rest)
        *lines, self.rest = data.split(b"\n")
        for line in lines:
            if match := SPOKEN.search(line.decode("utf-8", errors="replace")):
                self.heard.append(match[1])
        return self.heard

    def mark(self):
        """From now on: what is said after this point."""
        self.read = len(self.all())

    def since(self):
        return self.all()[self.read:]

    def wait(self, wanted, seconds, what):
        """Waits until an utterance since the mark satisfies wanted; returns it."""
        def found():
            return next((said for said in self.since() if wanted(said)), None)
        return wait_for(found, seconds * SLOW, f"Orca сказал {what}; сказано: {self.since()}")

    def press(self, key, wanted, what, seconds=10):
        """Presses the key and waits until Orca says what it brings; returns that. A key that
        brought nothing but its echo within the time is pressed once more, as a user does:
        Qt 6.4 can lose a key that Orca answers late."""
        for attempt in range(2):
            self.mark()
            keys(key)
            said = poll(lambda: next((s for s in self.since() if wanted(s)), None),
                        seconds * SLOW)
            if said:
                return said
            if any(not echo(s) for s in self.since()):
                break
        raise Failure(f"{key}: Orca не сказал {what}; сказано: {self.since()}")

    def press_to(self, key, name, what=None, seconds=10):
        """Presses the key and waits until Orca names what it moved to."""
        return self.press(key, lambda said: said.startswith(name), what or f"«{name}»", seconds)


def other_orcas():
    """The Orcas of this user already running: a screen reader of the user's own, or another
    run of this check."""
    return subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                          capture_output=True, text=True, timeout=10).stdout.split()


class CannotRun(Exception):
    pass


# A process namespace of its own, as root or as a user of the system's user namespaces.
NAMESPACES = (["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"],
              ["unshare", "--user", "--map-root-user", "--pid", "--fork", "--mount-proc",
               "--kill-child"])


def orca_command(log):
    """Orca with its debug log, where it disturbs no one. Orca looks for other Orcas of the
    same user among the processes it sees, and does not start beside one (asked to replace
    them, it kills them): it runs in a process namespace of its own, where it sees none. Where
    the system gives none, it runs only if this user has no Orca running."""
    # Orca writes its log through a buffer, flushed at its end, unless the log is a terminal:
    # it runs in one (script), and the terminal's output is the log.
    orca = ["script", "--quiet", "--flush", "--command", "orca --debug-file=/dev/stdout", log]
    for namespace in NAMESPACES:
        if subprocess.run(namespace + ["true"], capture_output=True, timeout=10).returncode == 0:
            # The namespace's first process reaps every orphan in it (speech-dispatcher's
            # spawner among them), which script does not expect: a shell stands first.
            return namespace + ["sh", "-c", shlex.join(orca) + "; exit $?"]
    running = other_orcas()
    if running:
        raise CannotRun(f"у пользователя уже работает Orca (PID {', '.join(running)}), а "
                        "отдельного пространства процессов система не даёт; чужой экранный "
                        "диктор проверка не останавливает")
    return orca


def open_menu(speech):
    """Alt: the menu bar's first item spoken. Once more if the bar let Alt go at once: Qt 6.4
    on X can take its press after its release (see keyboard.py)."""
    for _ in range(3):
        speech.mark()
        # Held a moment, as a hand does: Orca looks at each key before the program does.
        subprocess.run(["xdotool", "keydown", "alt", "sleep", "0.2", "keyup", "alt"],
                       check=True, timeout=10)
        if poll(lambda: any(s.startswith("О программе") for s in speech.since()), 5 * SLOW):
            return
    raise Failure(f"Alt не открыл меню; сказано: {speech.since()}")


def menu_item(speech, *path):
    """Alt, then the arrows along the menu bar and down its submenu to the item, each item
    heard before the next key; Enter is left to the caller."""
    bar = ["О программе", "Генератор случайных графиков", "Полезности", "Выбрать Цвет",
           "Как пользоваться программой?"]
    open_menu(speech)
    for item in bar[1:bar.index(path[0]) + 1]:
        speech.press_to("Right", item)
    for item in path[1:]:
        speech.press_to("Down", item)


def row_heard(checks, speech, row, filed, when):
    """Orca names the row and reads its result whole."""
    speech.wait(lambda said: said.startswith(row), 10, f"о «{row}» {when}")
    said = poll(lambda: next((s for s in speech.since() if filed in s), None), 5 * SLOW)
    checks.check(said is not None,
                 f"{when} Orca не прочёл «{filed}» из «{row}» целиком: {speech.since()}")
    return said


def back_on_row(checks, speech, process, row, filed, when):
    """The main window active again (Alt+Tab with a window manager; Xvfb has none): Orca
    speaks the row that had the keyboard before the menu, its result whole."""
    speech.mark()
    focus_window(process.pid, MAIN_TITLE)
    row_heard(checks, speech, row, filed, when)


def main_window(checks, speech, process, main):
    """A length chosen and generated by keyboard; the filed row read whole as the keyboard
    comes up to it. Returns the row and what it holds."""
    focus_window(process.pid, MAIN_TITLE)
    speech.wait(lambda said: said.startswith("Числа, длина результата"), 20,
                "о списке длины в фокусе")
    # The first choice is heard, though " 1" was the current item already. (Orca speaks the
    # item as " 1."; a key it echoes as "1 ".)
    first = speech.press("space", lambda said: said == " 1.", "о выборе « 1»")
    speech.press("6", lambda said: said == " 6.", "о выборе « 6»")
    speech.press_to("Tab", "Генерировать, Числа")
    chosen = speech.press("shift+Tab", lambda said: "выбрано" in said,
                          "о выбранной длине, вернувшись к списку")
    checks.check(chosen.strip(" .") == "выбрано 6", f"вернувшись к списку, Orca сказал «{chosen}»")
    print(f"Orca: первый выбор «{first}», снова на списке «{chosen}»", flush=True)
    speech.press_to("Tab", "Генерировать, Числа")

    # Generate: the filed result is spoken character by character.
    said = speech.press("Return", lambda said: said.startswith("notification Числа: "),
                        "результат панели «Числа»", 30)
    row = "Числа, история, строка 1"
    filed = text_of(control(main, row))
    checks.check(said == f"notification Числа: {spelled(filed)}.",
                 f"Orca сказал «{said}», а в истории «{filed}»")
    print(f"Orca: записано «{filed}», сказано «{said}»", flush=True)

    # Up the panel to its first row: each row spoken on its very first visit, the filed one
    # read whole.
    for name in ["Числа, длина результата", "Удалить результат, Числа",
                 *(f"Числа, история, строка {k}" for k in range(7, 1, -1))]:
        speech.press_to("shift+Tab", name)
    speech.press_to("shift+Tab", row)
    whole = row_heard(checks, speech, row, filed, "на строке истории")
    print(f"Orca: строка истории — «{whole}»", flush=True)
    return row, filed


def about(checks, speech, app):
    """About: its greetings answered, its button pressed; the letter's first line is heard
    whole as the letter takes the keyboard, and the first Down reads the second."""
    menu_item(speech, "О программе")
    speech.press("Return", lambda said: "Автор программы" in said, "приветствие «Автор…»", 15)
    speech.press("Return", lambda said: "Посетите сайт" in said, "приветствие «Посетите…»", 15)
    speech.press_to("Return", "Не нажимать", seconds=15)
    letter = speech.press("space", lambda said: "Письмо пользователям" in said, "начало письма",
                          20)
    text = control(window(app, "Информация о данной программе"),
                   "Письмо пользователям").queryText()
    first, _, end = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)
    first = first.strip()
    # Orca ends what it says of a notification with a full stop.
    checks.check(first.startswith("Дорогой пользователь! Если") and
                 letter.rstrip(".") == f"notification Письмо пользователям: {first}",
                 f"о письме Orca сказал «{letter}», а первая строка «{first}»")
    # Qt ends a wrapped line before the blank that breaks it.
    second = text.getTextAtOffset(end + 1, pyatspi.TEXT_BOUNDARY_LINE_START)[0].strip()
    speech.press_to("Down", second, f"вторую строку письма «{second}»")
    print(f"Orca: письмо — «{letter}», вниз — «{second}»", flush=True)


def colour_chooser(checks, speech, app):
    """The colour chooser: its basic colours named as the arrows move; cancelled, and «Нет»."""
    menu_item(speech, "Выбрать Цвет")
    speech.press("Return", lambda said: "dialog" in said, "об окне выбора цвета", 15)
    wells = [a for a in descendants(window(app, "Выбор цвета")) if a.name == "Основные цвета"]
    if not wells:
        raise Failure("в окне выбора цвета нет списка «Основные цвета»")
    # The window's colour is black: the keyboard comes into the basic colours there, and
    # moves down each column of six.
    heard = []
    for key, index in (("Right", 6), ("Right", 12), ("Down", 13)):
        heard.append(speech.press_to(key, wells[0][index].name))
    print(f"Orca: основные цвета — {heard}", flush=True)
    speech.press("Escape", lambda said: "изменить цвет" in said, "вопрос об изменении цвета", 15)
    speech.mark()
    keys("Escape")


def cd_window(checks, speech):
    """The CD window says what it asks and where it stands as it opens, and its buttons what
    they move; they are never pressed here."""
    menu_item(speech, "Полезности", "Открыть/Закрыть ваш CD-ROM")
    opened = speech.press("Return", lambda said: "CD-ROM должно быть" in said,
                          "текст окошка дисковода", 15)
    speech.wait(lambda said: said.startswith("Открыть лоток дисковода F"), 10,
                "о кнопке «Открыть» в фокусе")
    speech.press_to("Tab", "Закрыть лоток дисковода F")
    print(f"Orca: окошко дисковода — «{opened}»", flush=True)


def graph_window(checks, speech, app):
    """The graph: every point's colour and place heard by keyboard after the buttons, and
    every coordinate in Orca's flat review of the window."""
    menu_item(speech, "Генератор случайных графиков")
    speech.press_to("Return", "Генератор случайных графиков. Pell frame", seconds=20)
    speech.wait(lambda said: said.startswith("Генерировать"), 10, "о кнопке «Генерировать»")
    speech.press("Return", lambda said: said.startswith("notification Точки нанесены"),
                 "о нанесённых точках", 20)
    # What the rows show, as a screen reader reads the rows' labels: "Белая точка, X: 4957".
    shown = [a.name for a in descendants(window(app, GRAPH_TITLE))]
    values = {colour: [next(name.split(": ")[1] for name in shown
                            if name.startswith(f"{colour} точка, {axis}: "))
                       for axis in ("X", "Y")] for colour in POINTS}
    for k, colour in enumerate(POINTS):
        x, y = values[colour]
        speech.press_to("Tab" if k == 0 else "Down", f"{colour} точка: X {x}, Y {y}")
    print(f"Orca: точки с клавиатуры — {values}", flush=True)

    # Flat review (Orca's keys on the keypad, Num Lock off): from the window's top left down
    # to its bottom line by line, until a line brings nothing more.
    reviewed = [speech.press("Insert+KP_Home", lambda said: not echo(said), "верх окна")]
    while len(reviewed) < 60:
        speech.mark()
        keys("KP_Page_Up")
        said = poll(lambda: next((s for s in speech.since() if not echo(s)), None), 2 * SLOW)
        if not said:
            break
        reviewed.append(said)
    text = " ".join(reviewed)
    missing = [f"{colour} {axis} {value}" for colour, (x, y) in values.items()
               for axis, value in (("X", x), ("Y", y)) if value not in text]
    checks.check(not missing, f"в обзоре окна Orca не прочёл {missing}: {reviewed}")
    print(f"Orca: обзор окна графика — строк {len(reviewed)}, все 14 координат"
          f"{'' if not missing else ' — нет ' + str(missing)}", flush=True)


def main(path):
    checks = Checks()
    with tempfile.TemporaryDirectory() as folder:
        # ORCA_LOG keeps the log for a developer; it starts empty.
        log = os.environ.get("ORCA_LOG") or os.path.join(folder, "orca.log")
        if os.path.exists(log):
            os.remove(log)
        try:
            command = orca_command(log)
        except CannotRun as reason:
            print(f"Проверка с Orca пропущена: {reason}", flush=True)
            return 77
        others = other_orcas()
        orca = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        speech = Speech(log)
        try:
            speech.wait(lambda said: said.startswith("Screen reader on"), 30, "о запуске")
            with program(path) as process, checks.steps(process):
                app = application(process)
                main = window(app, MAIN_TITLE)
                row, filed = main_window(checks, speech, process, main)
                about(checks, speech, app)
                back_on_row(checks, speech, process, row, filed, "после письма")
                colour_chooser(checks, speech, app)
                wait_for(lambda: not shown_windows(process.pid, "Программа"), 10 * SLOW,
                         "вопрос закрыт")
                back_on_row(checks, speech, process, row, filed, "после выбора цвета")
                cd_window(checks, speech)
                focus_window(process.pid, MAIN_TITLE)
                graph_window(checks, speech, app)
        except Failure as failure:
            checks.check(False, str(failure))
        finally:
            stop(orca)
        stopped = [pid for pid in others if not os.path.exists(f"/proc/{pid}")]
        checks.check(not stopped, f"остановлены Orca, запущенные до проверки: {stopped}")
    return checks.report("Orca")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
