# What a screen reader finds in the main and graph windows: a Russian name for every
# control, unique in its window, the right roles, and one announcement per filed result.
import re
import sys

import pyatspi
from gi.repository import Atspi

from desktop import (TEXT_ROLES, UNNAMED_ROLES, Checks, application, control, descendants,
                     do_action, program, pump, wait_for, window)

MAIN_TITLE = "Генератор случайных чисел. Pell"
GRAPH_TITLE = "Генератор случайных графиков. Pell"
RUSSIAN = re.compile("[А-Яа-яЁё]")
POINTS = ["Белая", "Чёрная", "Красная", "Голубая", "Розовая", "Зелёная", "Синяя"]

MAIN_ROLES = {
    "Числа, история, строка 3": TEXT_ROLES,
    "Двоичные числа, символ 15": TEXT_ROLES,
    "Числа, генерировать": {pyatspi.ROLE_PUSH_BUTTON},
    "Символы, удалить историю": {pyatspi.ROLE_PUSH_BUTTON},
    "Числа, длина результата": {pyatspi.ROLE_LIST},
    "Часы": {pyatspi.ROLE_LABEL},
    "День недели": {pyatspi.ROLE_LABEL},
    "Генератор случайных графиков": {pyatspi.ROLE_MENU_ITEM},
    "Перезагрузить компьютер": {pyatspi.ROLE_MENU_ITEM},
}
GRAPH_ROLES = {
    "Генерировать": {pyatspi.ROLE_PUSH_BUTTON},
    "Удалить результат": {pyatspi.ROLE_PUSH_BUTTON},
    "Сумма координат X": {pyatspi.ROLE_LABEL},
    "Настройка цвета": {pyatspi.ROLE_MENU_ITEM},
    **{f"{colour} точка на графике": {pyatspi.ROLE_RADIO_BUTTON} for colour in POINTS},
}


def check_window(checks, win, roles):
    """Every control named in Russian, no name twice, the given controls in their roles."""
    title = win.name
    checks.check(RUSSIAN.search(title), f"заголовок окна «{title}» не по-русски")
    seen = {}
    for accessible in descendants(win):
        role = accessible.getRole()
        if role in UNNAMED_ROLES:
            continue
        name = accessible.name
        where = f"{title}: {accessible.getRoleName()} «{name}»"
        checks.check(RUSSIAN.search(name), f"{where}: имя пустое или не по-русски")
        if name:
            checks.check(name not in seen, f"{where}: то же имя у другого элемента")
            seen[name] = accessible
    clock = next((shown for shown in seen if shown.startswith("Часы")), "")
    if title == MAIN_TITLE:
        checks.check(re.fullmatch(r"Часы: (\d\d:\d\d:\d\d|www\.example\.com)", clock),
                     f"часы читаются как «{clock}», без времени")
    for name, expected in roles.items():
        # A label that shows a value is named by what it is, then the value: "Часы: 10:00:01".
        found = seen.get(name) or next(
            (accessible for shown, accessible in seen.items() if shown.startswith(name + ": ")),
            None)
        if checks.check(found is not None, f"{title}: нет элемента «{name}»"):
            checks.check(found.getRole() in expected,
                         f"{title}: «{name}» — {found.getRoleName()}, ожидалась роль "
                         + " или ".join(Atspi.role_get_name(role) for role in expected))


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def choose(listbox, item):
    """Selects an item of a list as an assistive tool would."""
    names = [child.name for child in listbox]
    index = names.index(item)
    try:
        listbox.querySelection().selectChild(index)
    except NotImplementedError:  # Qt 6.4 offers lists as one-column tables
        listbox.queryTable().addRowSelection(index)


def check_filing(checks, main):
    """Generate with a length of 3: one announcement from the row filed, none from cells."""
    changes = []
    pyatspi.Registry.registerEventListener(
        lambda event: changes.append((event.source.name, event.source.description)),
        "object:property-change:accessible-description")
    pump(0.2)
    changes.clear()

    listbox = control(main, "Числа, длина результата")
    choose(listbox, " 3")
    wait_for(lambda: listbox.description == "", 5, "подсказка списка длины исчезает после выбора")
    do_action(control(main, "Числа, генерировать"), "Press")

    row = "Числа, история, строка 1"
    wait_for(lambda: any(name == row for name, _ in changes), 15, f"объявление от «{row}»")
    pump(1.5)  # a second announcement or a late one from the cells would come by now

    filed = text_of(control(main, row))
    cells = "".join(text_of(control(main, f"Числа, символ {k}")) for k in range(1, 16))
    print(f"В клетках «{cells}», в истории «{filed}»", flush=True)
    checks.check(re.fullmatch("[0-9]{3}", filed), f"«{row}»: записано «{filed}», а не 3 цифры")
    checks.check(cells == filed, f"в клетках «{cells}», а в истории «{filed}»")
    from_row = [data for name, data in changes if name == row]
    checks.check(from_row == [f"Записан результат: {filed}"],
                 f"«{row}»: объявления {from_row}, ожидалось одно «Записан результат: {filed}»")
    from_cells = [name for name, _ in changes if ", символ " in name]
    checks.check(not from_cells, f"объявления от клеток: {from_cells}")
    others = [name for name, _ in changes if ", история, " in name and name != row]
    checks.check(not others, f"объявления от других строк истории: {others}")


def main(process):
    checks = Checks()
    with checks.steps(process):
        app = application(process)
        checks.check(app.name == "randgen", f"программа называется «{app.name}», а не randgen")
        main_window = window(app, MAIN_TITLE)
        check_window(checks, main_window, MAIN_ROLES)
        check_filing(checks, main_window)
        do_action(control(main_window, "Генератор случайных графиков"), "Press")
        check_window(checks, window(app, GRAPH_TITLE), GRAPH_ROLES)
    return checks.report("Специальные возможности")


if __name__ == "__main__":
    with program(sys.argv[1]) as process:
        sys.exit(main(process))
