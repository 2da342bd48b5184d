# What Orca itself says to a user who drives the program by keyboard alone. Orca runs with
# its debug log, where every utterance it sends to speech stands as "SPEECH OUTPUT: '...'".
# Usage: orca.py PROGRAM (in a session of its own, see session.sh)
import os
import re
import shlex
import subprocess
import sys
import tempfile

from accessibility import spelled, text_of
from desktop import (Checks, Failure, application, control, focus_window, keys, poll, program,
                     shown_windows, stop, wait_for, window)

MAIN_TITLE = "Генератор случайных чисел. Pell"
# Built with the sanitizers, the program answers Orca's questions about each key slowly.
SLOW = 3 if os.environ.get("ASAN_OPTIONS") else 1
# An utterance, and its voice settings (a list of them for flat review).
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\[?\{")


class Speech:
    """What Orca has said, from its debug log."""

    def __init__(self, log):
        self.log = log
        self.read = 0

    def all(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as file:
                return [m[1] for m in map(SPOKEN.search, file.read().splitlines()) if m]
        except FileNotFoundError:
            return []

    def mark(self):
        """From now on: what is said after this point."""
        self.read = len(self.all())

    def since(self):
        return self.all()[self.read:]

    def wait(self, wanted, seconds, what):
        """Waits until an utterance satisfies wanted; returns it."""
        def found():
            return next((said for said in self.since() if wanted(said)), None)
        return wait_for(found, seconds * SLOW, f"Orca сказал {what}; сказано: {self.since()}")

    def after(self, key, wanted, seconds, what):
        """Presses key and waits for what Orca says of it; returns that."""
        self.mark()
        keys(key)
        return self.wait(wanted, seconds, what)

    def saying(self, text):
        """The first utterance since the mark that holds text, or None after ten seconds."""
        return poll(lambda: next((s for s in self.since() if text in s), None), 10 * SLOW)

    def step_to(self, key, target, most):
        """Presses key until Orca speaks target: a press is repeated when nothing but its echo
        was said (a key lost on the way), never while an item is still to be spoken."""
        for _ in range(most):
            self.mark()
            keys(key)
            said = poll(lambda: next((s for s in self.since() if not s.endswith(" ")), None),
                        4 * SLOW)
            if said and said.startswith(target):
                return
        raise Failure(f"{key} ×{most} не довели до «{target}»; сказано: {self.since()}")


def back_on_row(checks, speech, process, row, when):
    """The main window active again: Orca speaks the row that had the keyboard before the
    menu."""
    focus_window(process.pid, MAIN_TITLE)
    checks.check(speech.saying(row) is not None,
                 f"{when} Orca не сказал о «{row}» в главном окне: {speech.since()}")


def open_menu(speech):
    """Alt: the menu bar's first item spoken. Once more if the bar let Alt go at once: Qt 6.4
    on X can take its press after its release (see keyboard.py)."""
    for _ in range(3):
        # Held a moment, as a hand does: Orca looks at each key before the program does.
        subprocess.run(["xdotool", "keydown", "alt", "sleep", "0.2", "keyup", "alt"],
                       check=True, timeout=10)
        if poll(lambda: any(s.startswith("О программе") for s in speech.since()), 5 * SLOW):
            return
    raise Failure(f"Alt не открыл меню; сказано: {speech.since()}")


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
    running = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                             capture_output=True, text=True, timeout=10).stdout.split()
    if running:
        raise CannotRun(f"у пользователя уже работает Orca (PID {', '.join(running)}), а "
                        "отдельного пространства процессов система не даёт; чужой экранный "
                        "диктор проверка не останавливает")
    return orca


def main(path):
    checks = Checks()
    with tempfile.TemporaryDirectory() as folder:
        log = os.environ.get("ORCA_LOG") or os.path.join(folder, "orca.log")
        try:
            command = orca_command(log)
        except CannotRun as reason:
            print(f"Пропускаю проверку с Orca: {reason}", flush=True)
            return 1 if os.environ.get("CI") == "true" else 77
        orca = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        speech = Speech(log)
        try:
            speech.wait(lambda said: said.startswith("Screen reader on"), 30, "о запуске")
            with program(path) as process, checks.steps(process):
                app = application(process)
                main_window = window(app, MAIN_TITLE)
                focus_window(process.pid, MAIN_TITLE)
                speech.wait(lambda said: said.startswith("Числа, длина результата"), 20,
                            "о списке длины в фокусе")

                # The first choice is heard, though " 1" was the current item already.
                # (Orca speaks the item as " 1."; a key it echoes as "1 ".)
                first = speech.after("space", lambda said: said == " 1.", 10, "о выборе « 1»")
                # Length 3; back on the list, it says which length is chosen.
                keys("3")
                speech.wait(lambda said: said == " 3.", 10, "о выборе « 3»")
                keys("Tab")
                speech.wait(lambda said: said.startswith("Генерировать, Числа"), 10,
                            "о кнопке «Генерировать»")
                chosen = speech.after("shift+Tab", lambda said: "выбрано" in said, 10,
                                      "о выбранной длине, вернувшись к списку")
                checks.check(chosen.strip(" .") == "выбрано 3",
                             f"вернувшись к списку, Orca сказал «{chosen}»")
                print(f"Orca: первый выбор «{first}», снова на списке «{chosen}»", flush=True)
                keys("Tab")
                speech.wait(lambda said: said.startswith("Генерировать, Числа"), 10,
                            "снова о кнопке «Генерировать»")

                # Generate: the filed result is spoken character by character.
                said = speech.after("Return", lambda said: said.startswith("notification Числа: "),
                                    30, "результат панели «Числа»")
                filed = text_of(control(main_window, "Числа, история, строка 1"))
                checks.check(said == f"notification Числа: {spelled(filed)}.",
                             f"Orca сказал «{said}», а в истории «{filed}»")
                print(f"Orca: записано «{filed}», сказано «{said}»", flush=True)

                # A history row is spoken on its very first visit.
                keys("Tab")
                speech.wait(lambda said: said.startswith("Удалить историю, Числа"), 10,
                            "о кнопке «Удалить историю»")
                speech.mark()
                keys("Tab")
                row = "Символы, история, строка 1"
                said = speech.saying(row)
                checks.check(said is not None,
                             f"на первом заходе в «{row}» Orca сказал лишь {speech.since()}")

                # About: its greetings answered, its button pressed, the letter says how it
                # begins as it takes the keyboard.
                speech.mark()
                open_menu(speech)
                keys("Return")
                for greeting in ("Автор программы", "Посетите сайт"):
                    speech.wait(lambda said: greeting in said, 15, f"приветствие «{greeting}…»")
                    keys("Return")
                speech.wait(lambda said: said.startswith("Не нажимать"), 15,
                            "о кнопке «Не нажимать!!»")
                letter = speech.after("space", lambda said: "Письмо пользователям" in said, 20,
                                      "начало письма")
                checks.check("Дорогой пользователь!" in letter,
                             f"о письме Orca сказал «{letter}»")
                print(f"Orca: письмо — «{letter}»", flush=True)

                # Back in the main window (Alt+Tab with a window manager; Xvfb has none), the
                # keyboard is where it was before the menu: on the row.
                speech.mark()
                back_on_row(checks, speech, process, row, "после письма")

                # The colour chooser from the menu, cancelled, and «Нет»: the keyboard is
                # back on the row once the main window is active again.
                speech.mark()
                open_menu(speech)
                speech.step_to("Right", "Выбрать Цвет", 5)
                keys("Return")
                speech.wait(lambda said: "frame" in said or "dialog" in said, 15,
                            "об окне выбора цвета")
                speech.after("Escape", lambda said: "изменить цвет" in said, 15,
                             "вопрос об изменении цвета")
                speech.mark()
                keys("Escape")
                wait_for(lambda: not shown_windows(process.pid, "Программа"), 10 * SLOW,
                         "вопрос закрыт")
                back_on_row(checks, speech, process, row, "после выбора цвета")

                # The CD window says what it asks and where it stands as it opens (its
                # buttons are never pressed here).
                speech.mark()
                open_menu(speech)
                speech.step_to("Right", "Полезности", 4)
                speech.step_to("Down", "Открыть/Закрыть ваш CD-ROM", 3)
                opened = speech.after("Return", lambda said: "CD-ROM должно быть" in said, 15,
                                      "текст окошка дисковода")
                print(f"Orca: окошко дисковода — «{opened}»", flush=True)
        except Failure as failure:
            checks.check(False, str(failure))
        finally:
            stop(orca)
    return checks.report("Orca")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
