# What a screen reader finds in the main and graph windows: a Russian name for every
# control (or the English it shows), unique in its window, the right roles, the contact
# strip's values, and one announcement per filed result in every panel.
import re
import sys

import pyatspi
from gi.repository import Atspi

from desktop import (TEXT_ROLES, UNNAMED_ROLES, Checks, Failure, application, control,
                     descendants, do_action, poll, program, pump, wait_for, window)

MAIN_TITLE = "Генератор случайных чисел. Pell"
GRAPH_TITLE = "Генератор случайных графиков. Pell"
RUSSIAN = re.compile("[А-Яа-яЁё]")
POINTS = ["Белая", "Чёрная", "Красная", "Голубая", "Розовая", "Зелёная", "Синяя"]

PANELS = ["Числа", "Символы", "Числа и символы", "Двоичные числа"]
MAIN_ROLES = {
    "Числа, история, строка 3": TEXT_ROLES,
    "Двоичные числа, символ 15": TEXT_ROLES,
    "Генерировать, Числа": {pyatspi.ROLE_PUSH_BUTTON},
    "Удалить историю, Символы": {pyatspi.ROLE_PUSH_BUTTON},
    "Сайт программы: www.example.com": {pyatspi.ROLE_LABEL},
    "Мессенджер: 123-456-789": {pyatspi.ROLE_LABEL},
    "Почта: pell@example.org": {pyatspi.ROLE_LABEL},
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
    **{f"{colour} точка на графике": {pyatspi.ROLE_IMAGE} for colour in POINTS},
}


def check_window(checks, win, roles):
    """Every control named in Russian, no name twice, the given controls in their roles."""
    title = win.name
    checks.check(RUSSIAN.search(title), f"заголовок окна «{title}» не по-русски")
    seen = {}
    for accessible in descendants(win):
        role = accessible.getRole()
        if role in UNNAMED_ROLES or role == pyatspi.ROLE_NOTIFICATION:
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


def chosen(listbox):
    """The names of the selected items of a list, as an assistive tool reads them."""
    return [listbox[row].name for row in listbox.queryTable().getSelectedRows()]


def choose(listbox, item):
    """Selects an item of a list as an assistive tool would, and waits until the list says
    that this item, and no other, is chosen."""
    names = [child.name for child in listbox]
    index = names.index(item)
    try:
        listbox.querySelection().selectChild(index)
    except NotImplementedError:  # Qt 6.4 offers lists as one-column tables
        listbox.queryTable().addRowSelection(index)
    if poll(lambda: chosen(listbox) == [item], 5) is None:
        raise Failure(f"за 5 с в списке «{listbox.name}» не выбрано «{item}» (строка {index} "
                      f"из {names}): выбрано {chosen(listbox)}")


def spelled(result):
    """A result as it is to be spoken: character by character, capitals named."""
    parts = ["заглавная " + c if c.isupper() else c for c in result]
    return (", " if any(c.isalpha() for c in result) else " ").join(parts)


def check_filing(checks, main, panel, length):
    """Generate: one announcement of the result with its panel, and no more; the row's own
    description says so too, the cells say nothing."""
    said = []
    changes = []
    listeners = [
        (lambda event: said.append(event.source.name)
         if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION else None,
         "object:state-changed:showing"),
        (lambda event: changes.append((event.source.name, event.source.description)),
         "object:property-change:accessible-description"),
    ]
    for listener, kind in listeners:
        pyatspi.Registry.registerEventListener(listener, kind)
    pump(0.2)
    said.clear()
    changes.clear()

    listbox = control(main, f"{panel}, длина результата")
    choose(listbox, f" {length}")
    wait_for(lambda: listbox.description == f"выбрано {length}", 5,
             "в описании списка длины — выбранная длина")
    do_action(control(main, f"Генерировать, {panel}"), "Press")

    row = f"{panel}, история, строка 1"
    wait_for(lambda: said, 30, f"объявление результата панели «{panel}»")
    pump(1.5)  # a second announcement would come by now
    for listener, kind in listeners:
        pyatspi.Registry.deregisterEventListener(listener, kind)

    filed = text_of(control(main, row))
    cells = "".join(text_of(control(main, f"{panel}, символ {k}")) for k in range(1, 16))
    print(f"{panel}: в списке {chosen(listbox)}, в клетках «{cells}», в истории «{filed}», "
          f"объявлено {said}", flush=True)
    checks.check(len(filed) == length, f"«{row}»: записано «{filed}», а не {length} символа")
    checks.check(cells == filed, f"в клетках «{cells}», а в истории «{filed}»")
    checks.check(said == [f"{panel}: {spelled(filed)}"],
                 f"объявления {said}, ожидалось одно «{panel}: {spelled(filed)}»")
    from_row = [data for name, data in changes if name == row]
    checks.check(from_row == [f"Записан результат: {spelled(filed)}"],
                 f"«{row}»: описание {from_row}, ожидалось «Записан результат: {spelled(filed)}»")
    from_cells = [name for name, _ in changes if ", символ " in name]
    checks.check(not from_cells, f"объявления от клеток: {from_cells}")


def main(process):
    checks = Checks()
    with checks.steps(process):
        app = application(process)
        checks.check(app.name == "randgen", f"программа называется «{app.name}», а не randgen")
        main_window = window(app, MAIN_TITLE)
        check_window(checks, main_window, MAIN_ROLES)
        for panel in PANELS:
            check_filing(checks, main_window, panel, 3)
        do_action(control(main_window, "Генератор случайных графиков"), "Press")
        check_window(checks, window(app, GRAPH_TITLE), GRAPH_ROLES)
    return checks.report("Специальные возможности")


if __name__ == "__main__":
    with program(sys.argv[1]) as process:
        sys.exit(main(process))
